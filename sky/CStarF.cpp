// The sky engine's model: time, observer, view, geometry, settings, and the
// events of the controls it holds.
#include "sky/CStarF.h"

#include <cmath>

#include "geo/CKyoho.h"
#include "geo/CZahyo.h"
#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "hostkit/WinIni.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "sky/frmMapOc.h"

namespace sky {

using geo::CKyoho;
using geo::CZahyo;
using runtime::ustring;

namespace {

constexpr char16_t kSection[] = u"STAR";
// Kilometres of the sky globe a quarter circle, for zenith distances and the
// view centre, and for the drawn altitude circles and azimuth lines.
constexpr double kQuarter = 10019;
constexpr double kDrawnQuarter = 10080;
constexpr double kTurn = 3600000;

// The sky layer of each place kind that the sky hands to msX.
struct KindLayer {
  uint8_t kind;
  int16_t layer;
};
constexpr KindLayer kKindLayers[] = {
    {168, kStarNames}, {104, kSeizaNames}, {203, kSeizaLines},
    {105, kHouiText},  {163, kStarType},   {23, kFuji},
};

}  // namespace

const char16_t kSkyLayerCodes[] = u"STN,SZN,SZL,HOU,HOS,OUD,CHI,SEK,STS,STV,FUJ";
const char16_t kSkyLayerCaptions[] =
    u"-星名,-星座名,*星座線,*方位線,-方位文字,*黄道,*地平線,*赤経緯,$星タイプ,$星輝度,&富士山";

// ---- The events of msX --------------------------------------------------------

class CStarF::BoxSink final : public hostapi::ZarvoBoxControl::Events {
 public:
  explicit BoxSink(CStarF& f) : f_(f) {}
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    f_.OnBoxCommand(cmd, pval, pstr);
  }
  void StarMouseMove(int32_t& px, int32_t& py, double& houi) override {
    f_.OnStarMouseMove(px, py, houi);
  }
  void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku) override {
    f_.OnMapHyojiSub1(sbnowx, sbnowy, bai, houi, fukaku);
  }

 private:
  CStarF& f_;
};

// While the place-name control is loaded, the position it hands out through
// its Getpos event becomes the observer's.
class CStarF::GnSink final : public hostapi::ZarvoGnControl::Events {
 public:
  explicit GnSink(CStarF& f) : f_(f) {}
  void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) override {
    f_.TakeObserver(px, py, Datum::WGS84);  // a place of the place-name control
  }

 private:
  CStarF& f_;
};

// ---- Life -----------------------------------------------------------------------

CStarF::CStarF(Events* events) : events_(events), boxSink_(std::make_unique<BoxSink>(*this)) {
  // The control's settings file is named after the control library; the
  // composite control is told the same name at start-up, so both share it.
  hostkit::WinIni::SetIniName(u"TelvarMx");
  LoadSaveSettings(0);
  frmMapOc_ = std::make_unique<frmMapOc>();
  frmMapOc_->msX.Connect(*boxSink_);
}

CStarF::~CStarF() {
  try {
    LoadSaveSettings(1);
  } catch (const runtime::Error&) {
  }
  frmMapOc_.reset();
}

hostapi::ZarvoBoxControl& CStarF::msX() {
  if (!started_) throw runtime::Error(runtime::ErrObjectNotSet, "the sky view is not started (Init1c)");
  return frmMapOc_->msX;
}

// ---- Settings -------------------------------------------------------------------

void CStarF::LoadSaveSettings(int mode) {
  namespace W = hostkit::WinIni;
  if (mode == 0) {
    kanPx_ = W::IniGetInt(kSection, u"PosX", 1383000);
    kanPy_ = W::IniGetInt(kSection, u"PosY", 367000);
    houi_ = W::IniGetInt(kSection, u"Houi", 0);
    gyokaku_ = W::IniGetInt(kSection, u"Gyokaku", 0);
    sokuchi_ = int16_t(W::IniGetInt(kSection, u"Sokuchi", 0));
    return;
  }
  W::IniPutStr(kSection, u"PosX", runtime::CStr(kanPx_));
  W::IniPutStr(kSection, u"PosY", runtime::CStr(kanPy_));
  W::IniPutStr(kSection, u"Houi", runtime::CStr(houi_));
  W::IniPutStr(kSection, u"Gyokaku", runtime::CStr(gyokaku_));
  W::IniPutStr(kSection, u"Sokuchi", runtime::CStr(sokuchi_));
}

// ---- Time -----------------------------------------------------------------------

void CStarF::SetStime(double t) {
  stime_ = t;
  if (stime_ >= 1) {
    stime_ -= 1;
    ymd_ += 1;
  }
  if (stime_ < 0) {
    ymd_ -= 1;
    stime_ = 1 - 1 / 86400.0;
  }
}

void CStarF::setTimeZone(int16_t mode) {
  timeZone_ = mode;
  if (mode == 0) zoneHours_ = ZoneHoursFromClock();
  else if (mode == 1) zoneHours_ = 0;
}

double CStarF::ZoneHoursFromClock() {
  const runtime::DateTime local = runtime::LocalNow();
  const runtime::DateTime utc = runtime::UtcNow();
  // The two readings' dates differ by a day at most; a zone is never
  // further off than that.
  const int64_t days = CPlanet::DayCount(local.year, local.month, local.day) -
                       CPlanet::DayCount(utc.year, utc.month, utc.day);
  if (days < -1 || days > 1) return 0;
  const int minutes = (local.hour * 60 + local.minute) - (utc.hour * 60 + utc.minute);
  return (minutes + 1440 * days) / 60.0;
}

void CStarF::CalcZenith() {
  const double d = (ymd_ - 36525.0) + stime_ - zoneHours_ / 24;
  const double s = d * 1.0027379 + 0.2749397 + kanPx_ / kTurn;
  double a = std::fmod(-s * kTurn, kTurn);
  if (a < -kTurn / 2) a += kTurn;
  if (a > kTurn / 2) a -= kTurn;
  zenithX_ = std::isfinite(a) ? runtime::CLng(a) : 0;
  zenithY_ = kanPy_;
}

// ---- View -----------------------------------------------------------------------

void CStarF::sethoui(double v) {
  houi_ = v;
  kotei_ = 0;
}

void CStarF::setgyokaku(double v) {
  gyokaku_ = v < -30 ? -30 : v;
  kotei_ = 0;
}

void CStarF::setzuho(int32_t v) {
  constexpr int16_t kNumbers[] = {1, 7, 9};
  if (v >= 0 && v <= 2) zuhoNumber_ = kNumbers[v];
}

void CStarF::ViewCenterFromDir(int32_t& cx, int32_t& cy, double& rot) {
  CKyoho::GetPos_Kyorihoui(zenithX_, zenithY_, (90 - gyokaku_) * kQuarter / 90, 360 - houi_, cx,
                           cy);
  ZenithDirFrom(cx, cy, rot);
}

void CStarF::ZenithDirFrom(int32_t px, int32_t py, double& rot) {
  double dist = 0;
  CKyoho::GetKyoriHoui(px, py, zenithX_, zenithY_, dist, rot);
}

void CStarF::PointToAltAz(int32_t px, int32_t py, double& az, double& alt) {
  double r = 0, z = 0;
  CKyoho::GetKyoriHoui(zenithX_, zenithY_, px, py, r, z);
  az = 360 - z;
  alt = 90 - r / kQuarter * 90;
}

namespace {

// Points from - to by step as the original's counted loop makes them.
int Count(int from, int to, int step) {
  if (step == 0) return 0;
  const int n = (to - from) / step;  // truncates toward zero
  return n < 0 ? 0 : n + 1;
}

}  // namespace

void CStarF::AltitudeCircle(double alt, int16_t from, int16_t to, int16_t step,
                            std::vector<int32_t>& x, std::vector<int32_t>& y) {
  const int n = Count(from, to, step);
  x.assign(n, 0);
  y.assign(n, 0);
  for (int k = 0; k < n; ++k)
    CKyoho::GetPos_Kyorihoui(zenithX_, zenithY_, (90 - alt) / 90 * kDrawnQuarter,
                             from + k * step, x[k], y[k]);
}

void CStarF::AzimuthLine(double az, int16_t from, int16_t to, int16_t step,
                         std::vector<int32_t>& x, std::vector<int32_t>& y) {
  const int n = Count(from, to, step);
  x.assign(n, 0);
  y.assign(n, 0);
  for (int k = 0; k < n; ++k)
    CKyoho::GetPos_Kyorihoui(zenithX_, zenithY_, (90.0 - (from + k * step)) / 90 * kDrawnQuarter,
                             az, x[k], y[k]);
}

void CStarF::EclipticLine(std::vector<int32_t>& x, std::vector<int32_t>& y, int32_t centerX,
                          double obliquity) {
  x.assign(361, 0);
  y.assign(361, 0);
  int L = centerX / 10000;  // whole degrees, toward zero
  if (L < 0) L += 360;
  const double rad = 4.0 * std::atan(1.0) / 180;
  int k = 0;
  auto point = [&](int lambda) {
    x[k] = -lambda * 10000;
    y[k] = runtime::CLng(std::sin(lambda * rad) * obliquity * 10019);
    ++k;
  };
  for (int lambda = L; lambda <= 359; ++lambda) point(lambda);
  if (L > 0)
    for (int lambda = 0; lambda <= L; ++lambda) point(lambda);
}

int16_t CStarF::KindToLayer(uint8_t kind) {
  for (const KindLayer& k : kKindLayers)
    if (k.kind == kind) return k.layer;
  return kLayerNone;
}

// ---- Observer --------------------------------------------------------------------

void CStarF::TakeObserver(int32_t x, int32_t y, Datum from) {
  if (from == Datum::Host && sokuchi_ == 1) CZahyo::TokyoToWGS84(x, y);
  kanPx_ = x;
  kanPy_ = y;
}

void CStarF::SetPos(int16_t idod, int16_t idom, int16_t idos, int16_t kdod, int16_t kdom,
                    int16_t kdos) {
  TakeObserver(CZahyo::DMStoLHT(kdod, kdom, kdos), CZahyo::DMStoLHT(idod, idom, idos), Datum::Host);
  CalcZenith();
}

void CStarF::Getpos(int16_t& idod, int16_t& idom, int16_t& idos, int16_t& kdod, int16_t& kdom,
                    int16_t& kdos) const {
  int32_t x = kanPx_, y = kanPy_;
  if (sokuchi_ == 1) CZahyo::WGS84toTokyo(x, y);
  CZahyo::GetIdoHMS(y, idod, idom, idos);
  CZahyo::GetKdoHMS(x, kdod, kdom, kdos);
}

void CStarF::SetPosbyIdoKdo(const ustring& dd) {
  const size_t comma = dd.find(u',');
  if (comma == ustring::npos) return;
  // Both parts are read before anything changes.
  const float lat = runtime::CSng(runtime::CDbl(std::u16string_view(dd).substr(0, comma)));
  const float lon = runtime::CSng(runtime::CDbl(std::u16string_view(dd).substr(comma + 1)));
  int32_t x = 0, y = 0;
  CZahyo::HTtoLHTA(lat, lon, x, y);
  // The host's position is in the host's datum, as for SetPos.
  TakeObserver(x, y, Datum::Host);
}

void CStarF::SetPosFromPlace() {
  const ustring folder =
      geo::WinPath::DataDirFind(u"datafile\\,..\\datafile\\,..\\telvar\\datafile\\", u"japan.dat");
  frmTelSt form;
  GnSink sink(*this);
  form.gnX.Connect(sink);
  int32_t fonth = 120;
  form.gnX.Init0(&form, folder, nullptr, nullptr, nullptr, nullptr, fonth, u"japan.dat",
                 u"world.dat", u"", u"");
  form.gnX.Init1(int16_t(0));
  ustring name;
  int16_t slot = 0;
  int32_t item = 0;
  // The dialog leaves the position as it is when the user cancels it.
  int32_t x = kanPx_, y = kanPy_;
  form.gnX.GetShsSI(u"", name, x, y, slot, item);
  TakeObserver(x, y, Datum::WGS84);
}

// ---- Events of msX ----------------------------------------------------------------

void CStarF::OnBoxCommand(int16_t cmd, int32_t pval, const ustring& pstr) {
  if (events_) events_->Command(cmd, pval, pstr);
  if (cmd == hostapi::kEvNamesBegin) DrawSkyLines();
  else if (cmd == hostapi::kEvNamesDrawn) DrawSkyLabels();
}

// The renderer's new centre becomes the view direction, and the centre and
// rotation go back as that direction gives them (the zenith kept up).
void CStarF::OnStarMouseMove(int32_t& px, int32_t& py, double& houi) {
  double az = 0, alt = 0;
  PointToAltAz(px, py, az, alt);
  houi_ = az;
  gyokaku_ = alt;
  ViewCenterFromDir(px, py, houi);
}

void CStarF::OnMapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku) {
  viewX_ = sbnowx;
  viewY_ = sbnowy;
  bai_ = bai;
  viewHoui_ = houi;
  viewFukaku_ = fukaku;
}

}  // namespace sky
