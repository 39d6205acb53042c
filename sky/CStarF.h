#pragma once
// CStarF: the sky engine behind the sky-view control. It keeps the date, the
// time, the observer and the view, derives the sidereal time and the zenith
// from them, and draws the sky THROUGH a composite map control (msX, made by
// the class factory on the hidden form frmMapOc), which takes the celestial
// sphere for its globe and a star catalogue for its gazetteer. The engine
// draws nothing itself: it sets the view on msX, asks it to redraw and adds
// its overlays (horizon, ecliptic, altitude and azimuth grid, the bodies,
// compass letters, Mt Fuji) at the two drawing notices 105 and 106 that msX
// raises inside that redraw.
//
// The sky frame. A sky position is a map-unit pair (1/10000 degree): x is
// the right ascension taken negative and brought into -1,800,000..1,800,000,
// y the declination. Directions on it are azimuths clockwise from the
// celestial north pole as geo::CKyoho gives and takes them; because x runs
// against the right ascension, a direction d taken from the zenith points to
// the observer's azimuth 360 - d (90 is west, 270 east). Distances are
// kilometres of the 6378.14 km sphere: 10019 of them a quarter circle for
// zenith distances and the view centre, 10080 for the drawn altitude circles
// and azimuth lines (so a body on the true horizon shows a little above the
// drawn one; kept so that drawn skies stay as they were).
//
// Time. YMD is a date serial (day 0 = 1899-12-30); Stime the time of day as
// a fraction; the zone hours say how far the host's clock is ahead of
// universal time (from the computer's clock in time-zone mode 0, 0 in mode
// 1), to the minute. The zenith's x is minus the local sidereal time
//   s = d x 1.0027379 + 0.2749397 + KanPx / 3,600,000 turns,
//   d = YMD - 36525 + Stime - zone / 24 (days since 1999-12-31 0 h UT),
// within 0.05 deg of the mean sidereal time between 1980 and 2030 (the
// linear rate drifts by some 0.0014 deg a year away from 2000).
//
// Life. Made with the control; reads section STAR of the control's settings
// file (WinIni, named after the control library) and makes msX. Init1c sets
// msX up; every member that reaches msX before it is error 91. Released, it
// writes STAR again and lets msX go.
//
// Errors are not trapped: a failing call into msX reaches the caller as its
// runtime::Error.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostServices.h"
#include "hostapi/ZarvoBoxControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Strings.h"
#include "sky/CPlanet.h"

namespace sky {

class frmMapOc;
class frmTelSt;

// The sky layers: the parts of the place-name palette that msX takes from
// the engine, and the place of every display option.
enum SkyLayer : int16_t {
  kLayerNone = 0,
  kStarNames = 1,     // STN
  kSeizaNames = 2,    // SZN
  kSeizaLines = 3,    // SZL
  kHoufuka = 4,       // HOU
  kHouiText = 5,      // HOS
  kEcliptic = 6,      // OUD
  kHorizon = 7,       // CHI
  kGrid = 8,          // SEK
  kStarType = 9,      // STS
  kStarBright = 10,   // STV
  kFuji = 11,         // FUJ
};
inline constexpr int16_t kSkyLayerCount = 11;
// The layers' codes and captions as msX takes them at start-up.
extern const char16_t kSkyLayerCodes[];
extern const char16_t kSkyLayerCaptions[];

class CStarF {
 public:
  using ustring = runtime::ustring;

  // Every notice of msX goes to the host services' Command, unchanged and
  // in the order raised; the sky view asks nothing else of its host.
  using Events = hostapi::HostServices;

  explicit CStarF(Events* events);
  ~CStarF();
  CStarF(const CStarF&) = delete;
  CStarF& operator=(const CStarF&) = delete;

  // ---- The model ------------------------------------------------------------

  // Answers 0 and does nothing.
  int16_t Command(int16_t cmd, int32_t pval, const ustring& pstr) { return 0; }

  int32_t YMD() const { return ymd_; }
  void setYMD(int32_t serial) { ymd_ = serial; }
  double Stime() const { return stime_; }
  // A time of 1 or more rolls into the next day once (2.5 stays 1.5); a
  // negative time becomes 23:59:59 of the day before, whatever its size.
  void setStime(double t) { SetStime(t); }
  void SetStime(double t);
  // 0: zone hours from the computer's clock; 1: universal time (0 hours);
  // other modes are stored and keep the zone hours.
  int16_t TimeZone() const { return timeZone_; }
  void setTimeZone(int16_t mode);
  // The zone hours in use (hours, to the minute).
  double ZoneHours() const { return zoneHours_; }
  // 1: positions exchanged with the host are Tokyo datum; 0: WGS84.
  int16_t Sokuchi() const { return sokuchi_; }
  void setSokuchi(int16_t v) { sokuchi_ = v; }

  // The view direction: azimuth clockwise from north and elevation, degrees.
  // Either let frees the view (Kotei 0); the elevation is held at -30 or
  // above.
  double houi() const { return houi_; }
  void sethoui(double v);
  double gyokaku() const { return gyokaku_; }
  void setgyokaku(double v);
  // 1..10 keep body Kotei - 1 at the view centre; anything else is the free view.
  int16_t Kotei() const { return kotei_; }
  void setKotei(int16_t v) { kotei_ = v; }
  // Sky projection choice 0, 1, 2 (azimuthal equidistant, equidistant
  // cylindrical, Mollweide: projection numbers 1, 7, 9); other values change
  // nothing. Once the view is set up a change goes to msX with the next
  // StarMake.
  void setzuho(int32_t v);
  int16_t ProjectionNumber() const { return zuhoNumber_; }

  // Observer from degrees, minutes, seconds (the sign on the degrees); with
  // Sokuchi 1 the host's Tokyo-datum position becomes WGS84. Updates the zenith.
  void SetPos(int16_t idod, int16_t idom, int16_t idos, int16_t kdod, int16_t kdom, int16_t kdos);
  // The observer in the host's datum, split as the position texts show it.
  void Getpos(int16_t& idod, int16_t& idom, int16_t& idos, int16_t& kdod, int16_t& kdom,
              int16_t& kdos) const;
  // "latitude,longitude" in D.MMSS (35.2133,138.4403). Without a comma
  // nothing changes; a part that is not a number is error 13 and changes
  // nothing. The host's datum is taken as for SetPos.
  void SetPosbyIdoKdo(const ustring& dd);
  // The observer at a place the user picks by name in the place-name
  // control's search dialog (a gazetteer found next to the control library).
  // The gazetteer holds its positions on WGS84, as every data set of the
  // place-name store does (readers shift Tokyo-datum sources when they
  // read them), so the picked place is taken unshifted whatever Sokuchi
  // says; Getpos then hands it to the host in the host's datum.
  void SetPosbyShs() { SetPosFromPlace(); }
  void SetPosFromPlace();
  // Where an observer position comes from, for the one rule that brings
  // it to the engine's WGS84.
  enum class Datum { Host, WGS84 };

  int32_t KanPx() const { return kanPx_; }
  int32_t KanPy() const { return kanPy_; }
  void setObserver(int32_t px, int32_t py) { kanPx_ = px, kanPy_ = py; }
  // The observer at (x, y) given in datum from: the host's datum (Tokyo
  // when Sokuchi is 1) is shifted to WGS84, WGS84 is taken as it is.
  void TakeObserver(int32_t x, int32_t y, Datum from);

  // ---- Geometry on the sky globe -----------------------------------------

  void CalcZenith();
  int32_t ZenithX() const { return zenithX_; }
  int32_t ZenithY() const { return zenithY_; }
  // The free view's centre for houi and gyokaku, and the rotation that keeps
  // the zenith up.
  void ViewCenterFromDir(int32_t& cx, int32_t& cy, double& rot);
  // The direction from (px, py) towards the zenith.
  void ZenithDirFrom(int32_t px, int32_t py, double& rot);
  // Azimuth (clockwise from north) and altitude of a sky point, degrees.
  void PointToAltAz(int32_t px, int32_t py, double& az, double& alt);
  // Polylines of the horizontal grid: points from - to by step (whole steps,
  // (to - from) / step + 1 points; a step of 0 gives none).
  void AltitudeCircle(double alt, int16_t from, int16_t to, int16_t step, std::vector<int32_t>& x,
                      std::vector<int32_t>& y);
  void AzimuthLine(double az, int16_t from, int16_t to, int16_t step, std::vector<int32_t>& x,
                   std::vector<int32_t>& y);
  // 361 points of the ecliptic (right ascension = longitude, declination =
  // obliquity x sin longitude), starting at the whole degree of the centre.
  static void EclipticLine(std::vector<int32_t>& x, std::vector<int32_t>& y, int32_t centerX,
                           double obliquity);
  static int16_t KindToLayer(uint8_t kind);
  // Section STAR: mode 0 reads, 1 writes.
  void LoadSaveSettings(int mode);

  // ---- Start-up and binding to msX ----------------------------------------

  // Sets msX up with the star catalogue "star*.dat" of the data folder found
  // from Finddir and FName, the two pictures and the sky layers.
  void Init1c(const ustring& Finddir, const ustring& FName, platform::Form*& fm,
              platform::PictureBox*& PicS1, platform::PictureBox*& PicS2);
  bool Started() const { return started_; }
  const ustring& DataDir() const { return dataDir_; }

  void setPicNo(int16_t n);
  int16_t PicNo() const { return picNo_; }
  void Set_Pal();
  void Set_Pal2(const ustring& Capstr, runtime::Object* ic);
  void PicCopy();
  void PicSave();

  // Display options, kept in the sky layers of msX's place-name palette
  // (written there and the palette saved on every let).
  int16_t StarName();
  void setStarName(int16_t v);
  int16_t StarType();
  void setStarType(int16_t v);
  int32_t SeizaName() { return Visible(kSeizaNames); }
  void setSeizaName(bool v) { SetVisible(kSeizaNames, v); }
  int32_t SeizaLine() { return Visible(kSeizaLines); }
  void setSeizaLine(bool v) { SetVisible(kSeizaLines, v); }
  int32_t HoufukaLine() { return Visible(kHoufuka); }
  void setHoufukaLine(bool v) { SetVisible(kHoufuka, v); }
  int32_t SekiLine() { return Visible(kGrid); }
  void setSekiLine(bool v) { SetVisible(kGrid, v); }
  int32_t OLine() { return Visible(kEcliptic); }
  void setOLine(bool v) { SetVisible(kEcliptic, v); }

  // Zoom: -1 in, 1 out, -2 and 2 bigger steps; onmap non-zero zooms about
  // the point last pressed. No zoom in below scale 50 or out above 25000.
  void Mapbai(int16_t mode, int16_t onmap);
  void ZoomStep(int16_t mode, const ustring& text);
  void MapmouseCont(int16_t mode, int16_t Button, int16_t shift, float X, float y);
  // Right ascension hhmmss and declination ddmmss to picture coordinates
  // of the last drawing.
  void SEKItoPXY(float sekik, float sekii, int32_t& px, int32_t& py);

  // ---- Drawing -------------------------------------------------------------

  void StarMake() { RedrawSky(); }
  void RedrawSky() { ApplyView(); }
  void ApplyView();
  void DrawSkyLines();
  void DrawSkyLabels();
  // The body table: entries 0..9 from CPlanet, 10 and 11 (the discs) copies
  // of the Sun and the Moon.
  void CalcBodies();
  void PlaceBodies();
  const std::array<int32_t, kBodyTable>& BodyX() const { return bx_; }
  const std::array<int32_t, kBodyTable>& BodyY() const { return by_; }
  const std::array<double, 2>& Semidiameters() const { return smw_; }
  double ObliquityDeg() const { return obliquity_; }
  float LastBai() const { return bai_; }
  int32_t LastCenterX() const { return viewX_; }

  // ---- Mt Fuji, body direction, zone hours ------------------------------

  struct Fuji {
    std::array<int32_t, 8> x{}, y{};
    int32_t labelX = 0, labelY = 0;
    bool labelSet = false;
    bool visible = false;
    double distanceKm = 0;
  };
  Fuji FujiOutline();
  // Distance from the zenith (globe km) and direction of body pno (0..11) or
  // of the top of Mt Fuji (-1); other pno leave ks and hs as they came.
  void SunMoonRaiseSet(int16_t pno, double& ks, double& hs);
  // Local time minus universal time of the computer's clock, hours to the
  // minute, across a date change.
  static double ZoneHoursFromClock();

 private:
  class BoxSink;
  class GnSink;

  hostapi::ZarvoBoxControl& msX();
  platform::PictureBox* Picture() const;
  int32_t PalGet(int16_t layer, const char16_t* kind);
  int32_t Visible(int16_t layer);
  void SetVisible(int16_t layer, bool v);
  void SetPen(int16_t layer, int width, int style);
  void DrawLine(std::vector<int32_t>& x, std::vector<int32_t>& y);
  void PlaceItems(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                  const std::vector<ustring>& names, uint8_t kind);
  int16_t StarTypeValue();

  // Events of msX.
  void OnBoxCommand(int16_t cmd, int32_t pval, const ustring& pstr);
  void OnStarMouseMove(int32_t& px, int32_t& py, double& houi);
  void OnMapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku);

  Events* events_;
  // Observer as the astronomy takes it (WGS84).
  int32_t kanPx_ = 1383000, kanPy_ = 367000;
  int32_t zenithX_ = 0, zenithY_ = 0;
  double houi_ = 0, gyokaku_ = 0;
  int32_t ymd_ = 0;
  double stime_ = 0;
  int16_t zuhoNumber_ = 0;
  int16_t zuhoSent_ = 0;
  int16_t kotei_ = 0;
  int16_t timeZone_ = 0;
  double zoneHours_ = 0;
  int16_t sokuchi_ = 0;

  // The renderer's last view.
  int32_t viewX_ = 0, viewY_ = 0;
  float bai_ = 0, viewHoui_ = 0, viewFukaku_ = 0;

  std::array<int32_t, kBodyTable> bx_{}, by_{};
  std::array<double, 2> smw_{};
  double obliquity_ = 0;

  platform::PictureBox* pic1_ = nullptr;
  platform::PictureBox* pic2_ = nullptr;
  int16_t picNo_ = 0;
  ustring fontName_;
  float fontSize_ = 0;
  int16_t fontCharset_ = 0;
  ustring dataDir_;
  bool started_ = false;

  std::unique_ptr<BoxSink> boxSink_;
  std::unique_ptr<frmMapOc> frmMapOc_;
};

}  // namespace sky
