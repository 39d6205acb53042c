#pragma once
// COnMapLine: great-circle overlays on the map picture or the printer page -
// routes through points with their names and leg distances, circles of equal
// distance with their distance labels, the automatic rings, the eight
// direction lines from a point; and the interactive two-point measuring and
// the two draggable marker images (A and B) of the map tools.
//
// Positions are map units (LHT, 1/10000 degree). The object converts them
// only through its owner (Events): LHTtoPPXY1 into target coordinates
// (visible when ret > 0), PICXYtoLHT back from picture pixels, GetMappara
// for the scale and half the picture's size, W123mode for the map drawn
// three times a turn apart (longitudes are then wrapped towards the centre
// longitude sbnowx). Distances and azimuths come from geo::CKyoho (sphere of
// 6378.14 km); the drawing goes through the picture-or-printer procedures.
//
// Targets (Picprn): 0 the picture in pixels, 1 the printer in twips (the
// pixel offsets and thresholds below are then times the screen's twips per
// pixel, rounded), any other value draws nothing.
//
// Drawing rules worth knowing:
//  - a line is 101 points along the great circle; points that are not
//    visible split it into runs, and so does a jump of more than 200 pixels
//    (a line crossing the date line on a flat map); a run of one point
//    draws nothing. Lines leave the picture's fill style solid.
//  - a circle goes round in steps of 5 degrees (3 for the automatic rings);
//    a jump of more than half the target's width (the picture's in pixels,
//    the printer page's in its own units) splits it; with a solid
//    fill style its last run is a filled polygon, with a transparent one a
//    line; its labels stand at its north point and, below 20,000 km, at its
//    south point. A radius of 0 draws the automatic rings: eight rings out
//    to the largest round distance that fits the picture.
//  - a route draws every leg (no cap on the number of legs) up to the first
//    point at (0, 0); a route of one point draws nothing. Names go beside
//    their points, above or below by the way the route arrives; the leg's
//    distance at its middle ("1234Km", or "mile" with Mile set).
//  - a line width below 1 is taken as 1.
//
// Measuring (NitenOn, Mouse_Niten, NitenOff) draws on the screen layer only
// (AutoRedraw off), so a clear leaves the persistent map. A right press
// fixes point 0; a right move or release draws the line from point 0 to the
// pointer with its length and the circle around point 0 through the pointer
// (not filled; none while the two points coincide). Other buttons do
// nothing.
//
// Markers (Lblp): mode 0 hides them; 1 and 2 show them (A where it lies, B
// centred at (100, 100)) the first time, dragged automatically, so that
// their host receives their drags and drops, and choose the line between them
// (1) or the circle around A through B (2, with "中心" under A and the
// distance under B); 8 and 9 take the grab offset (twips within the
// image); 10 and 11 drag A or B to the pointer (picture pixels); 12 draws.
// Other modes do nothing. Without images the markers only change state.
//
// Errors: no drawing member reports one; a failing step of the measuring is
// skipped and the next one runs. Conversions the owner leaves unanswered
// keep the values given (a point then counts as not visible: ret stays 0).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Image.h"
#include "platform/PictureBox.h"
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace composite {

class COnMapLine {
 public:
  using ustring = runtime::ustring;

  class Events {
   public:
    virtual ~Events() = default;
    // The map scale and half the picture's width and height in pixels.
    virtual void GetMappara(float& bai, int32_t& psmx, int32_t& psmy) {}
    virtual void PICXYtoLHT(int32_t& px, int32_t& py) {}
    virtual void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) {}
    virtual void W123mode(bool& ret) {}
  };

  // One leg of the last route drawn.
  struct Leg {
    double kyori = 0;  // km
    double houi = 0;   // initial azimuth, degrees clockwise from north
  };

  explicit COnMapLine(Events* events);
  COnMapLine(const COnMapLine&) = delete;
  COnMapLine& operator=(const COnMapLine&) = delete;

  void setMappic(platform::PictureBox* pic) { mappic_ = pic; }
  platform::PictureBox* mappic() const { return mappic_; }
  void setImga(platform::Image* img) { img_[0] = img; }
  void setImgb(platform::Image* img) { img_[1] = img; }
  void setSbnowx(int32_t x) { sbnowx_ = x; }
  void setMile(bool on) { mile_ = on; }
  void setPicprn(int16_t picprn) { picprn_ = picprn; }
  // The printer surface for target 1 (null: the program's printer).
  void setPrinter(platform::Surface* printer) { printer_ = printer; }

  // A circle of radius dis (km, or nautical miles with Mile) around (px, py),
  // with its distance labels when kmHyoji is not 0; dis 0: the automatic
  // rings.
  void KyohoLine(int32_t px, int32_t py, double dis, int32_t Linecol, int16_t linedw,
                 int16_t kmHyoji);
  // The eight great-circle lines of distance km from (px, py), every 45
  // degrees from north.
  void EWNSLine(int32_t px, int32_t py, double distance, int32_t Linecol, int16_t linedw);
  // The route through the points with the names (Mname[i] for point i; a
  // missing name is empty) and the leg distances.
  void NitenLineKyoho(std::span<const int32_t> px, std::span<const int32_t> py,
                      std::span<const ustring> Mname, int32_t Linecol, int16_t linedw);

  void NitenOn();
  void NitenOff();
  // mode: 0 press, 1 move, 2 release; only Button 2 (right) acts.
  void Mouse_Niten(int16_t mode, int16_t Button, int16_t shift, float X, float Y, int32_t Linecol,
                   int16_t linedw);
  void Lblp(int16_t mode, int16_t Button, int16_t shift, float mx, float my, int32_t Linecol,
            int16_t linedw);

  // ---- state, for those who look ----
  const std::vector<Leg>& Legs() const { return legs_; }
  int16_t MarkerState() const { return markerState_; }
  platform::PointL MarkerCentre(int i) const { return centre_[i & 1]; }
  platform::PointL MeasurePoint(int i) const { return {nx_[i], ny_[i]}; }

  // "1234Km" (halves to even), or km / 1.852 followed by "mile" with mile.
  static ustring KyoriText(double km, bool mile);
  // The outer ring d (km) and the ring step d \ 8 of the automatic rings
  // for a fitting round distance c (see KyohoLine).
  static void AutoRings(int32_t c, bool mile, int32_t& d, int32_t& step);

 private:
  struct Run;
  int32_t Unit() const;
  bool Convert(int32_t& x, int32_t& y);
  bool ThreeTimes();
  int32_t WrapLine(int32_t lon, bool w123) const;
  int32_t WrapCircle(int32_t lon, bool w123) const;
  void HouiLine(int32_t x, int32_t y, double distance, double azimuth, int32_t colour,
                int16_t width, bool dots);
  void KyohoCircle(int32_t x, int32_t y, double radius, int step, int32_t colour, int16_t width,
                   bool labels);
  void KyohoLineAuto(float bai, int32_t x, int32_t y, int32_t psmx, int32_t psmy, int32_t colour,
                     int16_t width, bool labels);
  void NitenText(const ustring& text, int32_t ax, int32_t ay, int32_t fx, int32_t fy, double d,
                 double azimuth);
  void TextPut(const ustring& text, int32_t x, int32_t y, double c, int32_t rx, int32_t ry);
  void NitenDraw(float X, float Y, int32_t colour, int16_t width, bool labels);
  void LblpShow();
  void LblpDraw(int32_t colour, int16_t width);
  void PlaceMarker(int i, int32_t left, int32_t top);

  Events* events_;
  platform::PictureBox* mappic_ = nullptr;
  platform::Surface* printer_ = nullptr;
  platform::Image* img_[2] = {nullptr, nullptr};
  int32_t sbnowx_ = 0;
  bool mile_ = false;
  int16_t picprn_ = 0;
  std::vector<Leg> legs_;

  // measuring: point 0 fixed by the press, point 1 the pointer, point 2 (0, 0)
  int32_t nx_[3] = {0, 0, 0}, ny_[3] = {0, 0, 0};
  // markers
  int16_t markerState_ = 0;
  platform::PointL centre_[2] = {{0, 0}, {0, 0}};
  float grabX_ = 0, grabY_ = 0;
};

}  // namespace composite
