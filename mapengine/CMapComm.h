#pragma once
// CMapComm: the drawing context through which every part of the map engine
// draws.
//
// It holds the drawing target (Picprn: 0 the map picture, in pixels; 1 the
// printer, in twips), the projection engine of the view being drawn (lpx)
// and the map palette with its 26 parts. It chooses pens for style codes
// (the rules are MapColors.h), projects lists of positions into target
// points with a clamp, and draws open lines, closed areas and centred texts.
// It also frames every drawing: Maphyoji_PicA prepares the target and
// Maphyoji_PicB finishes it (on the printer with the page decoration).
//
// The map palette parts (MapPaletteParts), numbered from 1; the number is
// the part index of every palette accessor:
//    1 SKY "#空"           sky around the globe (code 1)
//    2 SEA "#海"           sea (code 2, coast and sea styles)
//    3 SEL "*海岸線"       coastlines
//    4 SHA "*影"           land shadow
//    5 LLL "*経緯度"       graticule
//    6 EQU "*赤道"         equator
//    7 KAI "*回帰線"       tropics and polar circles
//    8 DAY "*日付変更線"   date line
//    9 0m- "\0m-"          land below 100 m
//   10..18 100m- .. 6000m- "\100m-" .. "\6000m-"  the elevation classes
//   19 POL "/極地方"       polar regions
//   20 NBD "*国境"         national borders
//   21 SUB "*州境"         state borders
//   22 KBD "*県境"         prefecture borders
//   23 SBD "*市町村境"     municipal borders
//   24 DIS "&距離尺"       distance scale bar
//   25 LOS "+経緯度海上のみ"  graticule over the sea only
//   26 SSH "+正射図法影"   globe shading of the straight-down globe
// The first character of a stored title is the part's kind mark (which
// values the palette editor offers); for "*" parts the img value is the
// width step and the pen width is the step plus one.
//
// The pen. MapColor computes the pen record for a style code, and does
// nothing when the code is the one it last computed, unless C_tune has
// changed since. ColSet writes the pen record to the map picture, each
// of its four values only when it differs from the applied pen (what was
// last written to, or read from, the picture); ColReset reads the picture's
// pen into the applied pen. The pen always goes to the map picture, also
// when printing: the printer takes its state from the picture before each
// output.
//
// Point conversion (LHTtoPICXY_Map, Hyoji_Line, Hyoji_Poly): positions are
// LHT (1/10000 degree) in two parallel arrays; each is projected to an
// offset from the picture centre, held within the clamp limit (4095 pixels
// on the picture; half the printer's drawing area, rounded, on the printer)
// and moved by the centre (lpx psmx, psmy). Mode -1 (areas) keeps every
// point; mode -2 (lines) drops the leading points whose factor is below 0.2
// (behind the eye, hidden globe points) and keeps every point from the
// first kept one on; any other mode converts nothing. Hidden globe points
// go onto the globe's rim and mark their quadrant in Quadrants(). Each
// point is one call of lpx Project with the conversion's mode, whose
// result carries its quadrant: the engine's mode and siho are left alone.
//
// The globe. Where a view's visible side is a cap of the sphere (the flat
// globes, the orthographic globe in the bird's-eye view), the items that
// Hyoji_Poly and Hyoji_Line draw are clipped on the sphere before they are
// projected, on the picture and the printer alike (geo/CLhtPicClip.h): an
// area that goes behind the globe runs along the horizon to where it comes
// back, a line ends at the horizon and starts again there, and nothing
// hidden is projected. So an area drawn on the globe is the land of each
// pixel, whichever quadrants it crosses; one wholly behind draws nothing.
// An item wholly in view is drawn exactly as before. LHTtoPICXY_Map stays
// the plain conversion.
//
// The edge meridian. Bonne's, the Sanson-Flamsteed, Mollweide and Eckert
// maps end at the meridian half a turn from the centre's and draw what lies
// further round outside their outline. There Hyoji_Poly and Hyoji_Line cut
// an item at that meridian before it is projected (MapEdgeCut.h): a line
// ends at the edge, an area is closed along it, and the edge is treated as
// the globe's horizon (filled up to, never stroked). An item within the
// edges is drawn exactly as before.
//
// Where no outline is. A hidden globe point is placed on the rim only so
// that areas close along it; a ring cut to a tile is closed along the
// tile's side by pieces the caller marks as closing. Neither is a line of
// the map, so the lines and outlines drawn (Hyoji_Poly, and Hyoji_Line in
// line mode) leave out every segment between two such points, and every
// segment to a hidden point the view does not put on the rim (the
// bird's-eye view). A line that goes behind the globe therefore ends where
// it meets the rim and starts again where it comes back; an area is still
// filled up to the rim and to the tile's side, with a one-pixel edge of its
// fill colour along the rim and its real outline, and framed by its pen
// only along its real outline. Along a tile's side it has no edge: the
// neighbouring tile's ring shares the side's points, and the two fills
// meet there pixel for pixel, so an edge would only lie over the other
// tile's inside. The layer drawer marks as closing the area pieces of the
// land chapters and the pieces of a tile's relief that run along the
// tile's sides. An item with no such point is
// drawn exactly as before: one polyline, or one polygon with its pen.
//
// Errors never stop a drawing: they are reported as Command 102 with the
// error number and the routine ("Maphyojisubcolor", "z_Color_tune",
// "Maphyojisub2_print", "z_LHTtoPICXY_Map", "maphyojipica",
// "z_Maphyoji_Prnb"), and the next step runs. Printer error 482 is passed
// over in Hyoji_Poly, overflow (6) in the conversion.
//
// The hot path allocates nothing per point or per item: the point list is
// one buffer that only grows.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geo/CLhtPic.h"
#include "geo/Cpal.h"
#include "mapengine/MapColors.h"
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace geo {
class CLhtPic;
class CLhtPicClip;
}
namespace platform {
class PictureBox;
class Printer;
}  // namespace platform

namespace mapengine {

class MapEdgeCut;

class CMapComm {
 public:
  // The events, in their order; by-reference parameters carry the host's
  // answers back. The palette's events are these same members: the
  // palette raises them straight to the owner.
  class Events : public geo::Cpal::Events {
   public:
    // A warning for the owner to show with the application's title (this
    // class has no windows of its own).
    virtual void MsgBox(const runtime::ustring& prompt) {}
  };

  static constexpr int kParts = 26;
  // The stored titles and the keys of the 26 parts, joined by commas.
  static constexpr const char16_t* kMappstr =
      u"#空,#海,*海岸線,*影,*経緯度,*赤道,*回帰線,*日付変更線,\\0m-,\\100m-,\\200m-,\\500m-,"
      u"\\1000m-,\\2000m-,\\3000m-,\\4000m-,\\5000m-,\\6000m-,/極地方,*国境,*州境,*県境,"
      u"*市町村境,&距離尺,+経緯度海上のみ,+正射図法影";
  static constexpr const char16_t* kMappkub =
      u"SKY,SEA,SEL,SHA,LLL,EQU,KAI,DAY,0m-,100m-,200m-,500m-,1000m-,2000m-,3000m-,4000m-,"
      u"5000m-,6000m-,POL,NBD,SUB,KBD,SBD,DIS,LOS,SSH";
  static constexpr const char16_t* kPalShu = u"地図パレット";
  static constexpr const char16_t* kMarginWide = u"左右マージンが大きすぎます。";
  static constexpr const char16_t* kMarginTall = u"上下マージンが大きすぎます。";

  // Part numbers by key.
  enum Part : int16_t {
    SKY = 1, SEA, SEL, SHA, LLL, EQU, KAI, DAY, M0, M100, M200, M500, M1000, M2000, M3000,
    M4000, M5000, M6000, POL, NBD, SUB, KBD, SBD, DIS, LOS, SSH
  };

  // Drawing modes of Hyoji_Poly.
  static constexpr int16_t kModeLine = 0;
  static constexpr int16_t kModeArea = 9;
  static constexpr int16_t kModeAreaReversed = 19;
  // Conversion modes.
  static constexpr int16_t kConvArea = -1;
  static constexpr int16_t kConvLine = -2;
  static constexpr int32_t kPictureClamp = 4095;
  // The last style code before any pen was chosen (no code is 0).
  static constexpr int32_t kNoStyle = 0;

  explicit CMapComm(Events* events = nullptr);
  virtual ~CMapComm();
  CMapComm(const CMapComm&) = delete;
  CMapComm& operator=(const CMapComm&) = delete;

  void setEvents(Events* events);

  // --- members in slot order ---
  // The text printed under the map on the printer.
  void PrnJstr(runtime::ustring_view dd) { prnText_ = runtime::ustring(dd); }
  // Print margins in millimetres: top uu, left ll.
  void Set_Magin(int16_t uu, int16_t ll);
  // The map picture (borrowed).
  void setMappic(platform::PictureBox* pic) { mappic_ = pic; }
  platform::PictureBox* Mappic() const { return mappic_; }
  // The projection engine of the view being drawn (borrowed).
  void setLpx(geo::CLhtPic* lpx) { lpx_ = lpx; }
  geo::CLhtPic* lpx() const { return lpx_; }
  // The map palette.
  geo::Cpal& Pal() { return *mpalX_; }
  const geo::Cpal& Pal() const { return *mpalX_; }
  // Colour adjustment mode (MapColors.h). A change of mode makes the next
  // MapColor compute its pen afresh even for the code it last computed, so
  // that a pass in shadow or pale colours never leaves its pen to the next.
  void setC_tune(int16_t v) {
    if (v != cTune_) lastStyle_ = kNoStyle;
    cTune_ = v;
  }
  int16_t C_tune() const { return cTune_; }
  // Drawing target: 0 the map picture, 1 the printer.
  void setPicprn(int16_t v) { picprn_ = v; }
  int16_t Picprn() const { return picprn_; }
  // Configures the palette for map use (extension "pal", the 26 parts) in
  // the folder ppath, switches to pfname when it is not empty, and loads it.
  void PalSet(runtime::ustring_view ppath, runtime::ustring_view pfname);
  // Chooses the pen for a style code (MapColors.h). Only the codes -1, 24
  // and 999 change the picture at once (solid fill, the pen applied; 24
  // also takes the scale-bar part's font); the others reach it through
  // ColSet or Hyoji_Poly.
  virtual void MapColor(int32_t Line_st);
  // Draws one map item from the positions 0..ppi-1: mode 0 an open line;
  // 9 and 19 a closed area (filled, or with mhyokoline a closed outline),
  // not drawn when it kept fewer than four points, or when it crossed the
  // horizon in more than one quadrant on a globe not clipped on the
  // sphere (the azimuthal bird's-eye views); any other mode nothing. The
  // pen is applied (ColSet) before drawing. linest does not change the
  // drawing. closing, when given, holds one flag per position: non-zero
  // marks a point of a piece that only closes a ring (along a tile's side),
  // which is filled but never stroked (see "Where no outline is").
  virtual void Hyoji_Poly(const int32_t* ppx, const int32_t* ppy, int32_t ppi, int16_t mode,
                          int32_t linest, bool mhyokoline, const uint8_t* closing = nullptr);
  // Draws the text centred on a position, on the map picture, in its
  // current font and colours.
  void Hyoji_Str(int32_t ppx, int32_t ppy, runtime::ustring_view sstr);
  // Draws a line through the positions 0..ysosu converted with lpm_in; the
  // pen is left as the caller set it. Fewer than two positions: nothing.
  // In line mode the line breaks behind the globe as Hyoji_Poly's do; in
  // area mode every point is joined, except on a globe clipped on the
  // sphere, where a line breaks at the horizon in both modes.
  void Hyoji_Line(const int32_t* ppx, const int32_t* ppy, int16_t lpm_in, int32_t ysosu);
  // Converts the positions 0..ysosu as Hyoji_Line would and draws nothing;
  // answers the index of the last point kept (-1 for none).
  int32_t LHTtoPICXY_Map(const int32_t* ppx, const int32_t* ppy, int16_t lpm_in, int32_t ysosu);
  // While on, the layers of one view are being drawn: the view stays as it
  // is, so an item converted again (the shadow passes, the coast lines over
  // the relief draw the same items) takes the points of its first
  // conversion. Off forgets them; each on starts afresh. Items of a few
  // points are converted each time.
  void HoldConversions(bool on);
  // The quadrant bits (1, 2, 4, 8) of the hidden globe points the last
  // conversion moved onto the rim; 0 when it met none.
  int32_t Quadrants() const { return quadrants_; }
  // Refreshes the map picture when more than a second has passed since the
  // last refresh of the shared pacing clock, the view is not the flight
  // view and the drawing is of display style 0.
  void MapRefresh();
  void ColReset();
  void ColSet();
  // Prepares the target for a drawing of display style iHyojiStyle.
  // Picture: persistent drawing on, cleared. Printer: the margins are
  // checked (a left margin of 90 % of the page width or more, or a top one
  // of 90 % of its height, is refused with a warning and answers False) and
  // the origin moved to the margins' corner. Then the pen is reset (code
  // -1), C_tune set to 0 and Command 999 raised. Printer error 482 answers
  // False at once.
  bool Maphyoji_PicA(int16_t iHyojiStyle);
  // Finishes the drawing. Picture: refreshed, persistent drawing off, so
  // the map stays as the background of later temporary drawing. Printer:
  // the page decoration, which ends the print document. The map's
  // rectangle on the page is the picture's outer size less 5 screen pixels
  // (twips, from the margins' corner); everything the drawing put outside
  // it is whited out and it gets a black frame. The print text follows one
  // centimetre below, in the printer's current font: a line per line feed
  // (carriage returns dropped), a third of a line between lines, a line too
  // long for the page less the left margin broken between characters into
  // rows (a character wider than that takes a row of its own), every row
  // starting at the margin. A line that ends below the page (height less
  // the top margin) moves the next one to a new page.
  void Maphyoji_PicB();

  // --- beyond the slots ---
  // The printer of target 1 (borrowed); platform::Printer::Default() until
  // set. All the engine prints goes there, the scale bar included (it is
  // handed to the drawing procedures); a host printing its place names in
  // MapHyojiSubBaseMaked prints them on the program's printer.
  void setPrinter(platform::Printer* printer) { printer_ = printer; }
  platform::Printer& printer();
  // The display style given to the last Maphyoji_PicA.
  int16_t HyojiStyle() const { return hyojiStyle_; }
  int16_t TopMargin() const { return topMargin_; }
  int16_t LeftMargin() const { return leftMargin_; }
  const runtime::ustring& PrintText() const { return prnText_; }
  // The pen record, the applied pen and the code the record was computed for.
  const MapColors::Pen& PenRecord() const { return pen_; }
  const MapColors::Pen& AppliedPen() const { return applied_; }
  int32_t LastStyle() const { return lastStyle_; }
  // The points the last conversion kept (target units), valid until the
  // next conversion.
  const platform::PointL* Points() const { return pts_.data(); }
  // The colour of part k adjusted by the current C_tune.
  int32_t z_Color_tune(int32_t c);

 protected:
  void Report(int number, const char16_t* routine);

 private:
  class PaletteReader;

  void Maphyojisubcolor(int32_t code);
  void Maphyojisub2_print(const int32_t* ppx, const int32_t* ppy, int32_t ppi, int16_t mode,
                          bool mhyokoline, const uint8_t* closing);
  // Room in the point list for points 0..n and one spare place for
  // closing an outline.
  void Room(int32_t n);
  // Converts positions 0..n into the point list; answers the last index
  // kept. Each point kept gets its edge flags (closing from the caller's
  // flags of its position, rim or away from the engine), and anyEdge_ says
  // whether any point has one.
  // edgeFlags: closing holds the edge flags themselves (a clipped list).
  // stopAtHidden: the conversion ends at the first hidden globe position
  // when the view clips on the sphere (cutShort_ then says so; what was
  // converted is to be replaced by the clipped item).
  int32_t z_LHTtoPICXY_Map(const int32_t* ppx, const int32_t* ppy, int16_t mode, int32_t n,
                           const uint8_t* closing = nullptr, bool edgeFlags = false,
                           bool stopAtHidden = false);
  // Whether the view clips on the sphere (the clip prepared for it).
  bool ClipReady();
  // After a conversion that met hidden globe positions: clips positions
  // 0..n on the sphere (geo/CLhtPicClip.h) and converts what is left in
  // mode, the points the clip made on the horizon marked rim. Answers the
  // last index kept, or -2 when the view does not clip (nothing done).
  int32_t ClipOnSphere(const int32_t* ppx, const int32_t* ppy, int32_t n, bool closed,
                       const uint8_t* closing, int16_t mode);
  // On the maps with an edge meridian (MapEdgeCut.h): cuts positions 0..n
  // at the edge and converts what is left in mode, the points on the edge
  // marked rim. Answers the last index kept, or -2 when the view has no
  // edge or the item lies within it (nothing done).
  int32_t CutAtEdge(const int32_t* ppx, const int32_t* ppy, int32_t n, bool closed,
                    const uint8_t* closing, int16_t mode);
  // Positions 0..n of an item converted into the point list as it is
  // drawn: cut at the map's edge meridian, in mode, or clipped on the sphere (converted as an area when
  // closed, else as a line) when the conversion meets a hidden globe
  // position or alwaysClip asks for it and the view clips. clipped says
  // which. Answers the last index kept.
  int32_t ConvertItem(const int32_t* ppx, const int32_t* ppy, int32_t n, int16_t mode,
                      const uint8_t* closing, bool closed, bool alwaysClip, bool& clipped);
  int32_t ConvertItemWhole(const int32_t* ppx, const int32_t* ppy, int32_t n, int16_t mode,
                           const uint8_t* closing, bool closed, bool alwaysClip, bool& clipped);
  // Drops repeated consecutive points 0..n; answers the new last index.
  // The points after it are left as they come.
  static int32_t Compact(platform::PointL* p, int32_t n);
  // Compact of p[0..n] written to out (which must not overlap p).
  static int32_t CompactCopy(const platform::PointL* p, platform::PointL* out, int32_t n);
  void DrawPolyline(const platform::PointL* p, int32_t n);  // points 0..n
  void DrawPolygon(int32_t count);  // points 0..count-1
  // Whether the segment between converted points a and b is stroked.
  bool Stroked(int32_t a, int32_t b) const;
  // Whether the fill's one-pixel edge runs between converted points a and
  // b: everywhere but along a tile's side.
  bool FillEdged(int32_t a, int32_t b) const;
  // Strokes the converted points 0..n (closed: and back to 0) piece by
  // piece, leaving out the segments that are not stroked.
  void DrawStrokes(int32_t n, bool closed);
  // Draws the segments of points 0..n (closed: and back to 0) that keep
  // answers true for, piece by piece in the current pen; with lastPixel,
  // each piece's last point is set in that colour too.
  template <class Keep>
  void DrawSegments(int32_t n, bool closed, Keep keep, std::optional<int32_t> lastPixel);
  // An area with edge points: filled (on the picture, unless as a contour)
  // with a thin edge of its fill colour but along tile sides, then framed
  // where stroked.
  void DrawEdgedArea(int32_t n, bool contour);
  // The printer's side of the two: the picture's drawing state copied to
  // the printer, then a printer polyline through the points (closed: back
  // to point 0; never filled).
  void PrintPolyline(const platform::PointL* p, int32_t count, bool closed);
  void z_Maphyoji_Prnb();

  Events* events_;
  std::unique_ptr<geo::Cpal> mpalX_;
  geo::CLhtPic* lpx_ = nullptr;
  platform::PictureBox* mappic_ = nullptr;
  platform::Printer* printer_ = nullptr;
  int16_t picprn_ = 0;
  int16_t cTune_ = 0;
  int32_t centreX_ = 0, centreY_ = 0;
  int32_t clampX_ = kPictureClamp, clampY_ = kPictureClamp;
  int16_t leftMargin_ = 0, topMargin_ = 0;
  runtime::ustring prnText_;
  int16_t hyojiStyle_ = 0;
  MapColors::Pen pen_;
  MapColors::Pen applied_;
  int32_t lastStyle_ = kNoStyle;
  std::vector<platform::PointL> pts_;
  // Edge flags of the converted points, beside pts_.
  static constexpr uint8_t kEdgeClosing = 1;  // on a piece that only closes a ring
  static constexpr uint8_t kEdgeRim = 2;      // hidden, moved onto the rim
  static constexpr uint8_t kEdgeAway = 4;     // hidden, not on the rim
  std::vector<uint8_t> edge_;
  bool anyEdge_ = false;
  bool convFailed_ = false;  // the last conversion reported an error
  // The conversions kept while the layers of one view are drawn.
  struct Conversions;
  std::unique_ptr<Conversions> held_;
  bool sawHidden_ = false;  // the last conversion met a hidden globe position
  bool cutShort_ = false;   // and ended there
  int32_t quadrants_ = 0;   // and the quadrants it moved them to
  std::unique_ptr<geo::CLhtPicClip> clip_;
  std::unique_ptr<MapEdgeCut> edgeCut_;
  // One piece of a line or outline being drawn, and the fill of an area
  // with edge points; pts_ stays as converted.
  std::vector<platform::PointL> run_;
  // The engine's answers for one run of positions being converted.
  std::vector<geo::CLhtPic::Projected> projected_;
};

}  // namespace mapengine
