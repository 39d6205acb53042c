// The sky engine's drawing: the view put into msX, and the overlays drawn
// at msX's notices 105 (horizon, ecliptic, grid, star settings, altitude
// figures) and 106 (bodies, compass letters, Mt Fuji).
#include <algorithm>
#include <cmath>

#include "hostapi/Codes.h"
#include "runtime/Array.h"
#include "runtime/Clock.h"
#include "runtime/Number.h"
#include "sky/CStarF.h"
#include "sky/frmMapOc.h"

namespace sky {

using runtime::ustring;

namespace {

constexpr char16_t kColour[] = u"1";
constexpr char16_t kMark[] = u"2";
constexpr int16_t kMapGraticulePart = 5;
constexpr uint8_t kKindText = 105;
constexpr uint8_t kKindBody = 168;
constexpr uint8_t kKindDisc = 163;
constexpr uint8_t kKindFuji = 23;

// One body as PlaceBodies hands it to msX. The colour class and the magnitude are packed into one
// code there; the size goes through unchanged.
struct BodyRow {
  const char16_t* name;
  const char16_t* reading;
  int colourClass, magnitude, size;
};
// The row order must match the body table that CalcBodies fills: row i takes its position from
// bx_[i] and by_[i], and Kotei n fixes the view on row n - 1. The Sun and the Moon have to stay
// first, because the two discs reuse rows 0 and 1.
const BodyRow kBodies[kBodyCount] = {
    {u" 太陽", u"Sun", 4, 27, 0},      {u" 月", u"Moon", 1, 27, 0},
    {u"水星", u"Mercury", 1, -1, 4},   {u"金星", u"Venus", 6, -4, 4},
    {u"火星", u"Mars", 5, -2, 4},      {u"木星", u"Jupiter", 2, -2, 4},
    {u"土星", u"Saturn", 2, 0, 4},     {u"天王星", u"Uranus", 1, 8, 1},
    {u"海王星", u"Neptune", 1, 15, 1}, {u"冥王星", u"Pluto", 2, 27, 1},
};
constexpr int32_t kDiscColours[2] = {8437759, 15790272};

// The compass letters by direction on the sky (north through west).
const char16_t* const kCompass[8] = {u"北", u"北西", u"西", u"南西", u"南", u"南東", u"東", u"北東"};

// The bounds run from 0 to size - 1, so an empty vector would ask for an upper bound of -1;
// DrawLine returns before it gets that far.
template <class T>
runtime::Array<T> ArrayOf(const std::vector<T>& v) {
  runtime::Array<T> a(0, long(v.size()) - 1);
  std::copy(v.begin(), v.end(), a.begin());
  return a;
}

bool IsDiscStarType(int16_t t) { return t >= 2 && t <= 4; }

}  // namespace

void CStarF::ApplyView() {
  hostapi::ZarvoBoxControl& box = msX();
  // The zenith comes first because both branches below measure the rotation from it, and the
  // overlays raised by the redraw are drawn about it.
  CalcZenith();
  int32_t cx = 0, cy = 0;
  double rot = 0;
  if (kotei_ >= 1 && kotei_ <= 10) {
    // The positions must be computed for the current time before one becomes the centre. Kotei 1
    // takes entry 0, the Sun, and Kotei 10 takes entry 9, Pluto.
    CalcBodies();
    cx = bx_[kotei_ - 1];
    cy = by_[kotei_ - 1];
    ZenithDirFrom(cx, cy, rot);
  } else {
    ViewCenterFromDir(cx, cy, rot);
  }
  // The grid layer's colour and visibility become the map's graticule.
  for (const char16_t* kind : {u"1", u"3"})
    box.Pal_Set(int16_t(0), ustring(kind), kMapGraticulePart, PalGet(kGrid, kind));
  // A changed projection choice reaches msX with the next drawing.
  if (zuhoNumber_ != zuhoSent_ && zuhoNumber_ != 0) {
    box.MP_Zuho(zuhoNumber_);
    zuhoSent_ = zuhoNumber_;
  }
  box.MP_Px(cx);
  box.MP_Py(cy);
  // Only projection 1 is turned to keep the zenith up; 7 and 9 are drawn with rotation 0.
  box.MP_HOUI(float(zuhoNumber_ == 1 ? rot : 0));
  int32_t pic = picNo_;
  box.Command(hostapi::kMapPicSelect, pic);
  // This comes last: msX raises notices 105 and 106 inside the redraw, so centre, rotation and
  // projection must already be set.
  box.Command(hostapi::kMapFullRedraw);
}

void CStarF::SetPen(int16_t layer, int width, int style) {
  const int32_t colour = PalGet(layer, kColour);
  platform::PictureBox* pic = Picture();
  if (!pic) return;
  pic->setForeColor(colour);
  pic->setDrawWidth(width);
  pic->setDrawStyle(style);
}

void CStarF::DrawLine(std::vector<int32_t>& x, std::vector<int32_t>& y) {
  if (x.empty()) return;
  runtime::Array<int32_t> ax = ArrayOf(x), ay = ArrayOf(y);
  msX().Pset_LineMake(ax, ay, int16_t(-2), int32_t(x.size() - 1));
}

void CStarF::PlaceItems(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                        const std::vector<ustring>& names, uint8_t kind) {
  runtime::Array<int32_t> ax = ArrayOf(x), ay = ArrayOf(y);
  runtime::Array<ustring> an = ArrayOf(names);
  runtime::Array<ustring> ar = ArrayOf(std::vector<ustring>(names.size()));
  runtime::Array<uint8_t> ak = ArrayOf(std::vector<uint8_t>(names.size(), kind));
  bool earth = true;
  msX().Pset_Set(ax, ay, an, ar, ak, earth);
}

// Runs at notice 105. The bodies are computed here for two uses: the obliquity serves the ecliptic
// below, and the positions are kept for PlaceBodies at notice 106.
void CStarF::DrawSkyLines() {
  hostapi::ZarvoBoxControl& box = msX();
  CalcBodies();
  std::vector<int32_t> x, y;
  if (Visible(kHorizon)) {
    SetPen(kHorizon, 2, 0);
    // Steps of 1 from 0 to 360 give 361 points, the last repeating the first, which closes the
    // circle.
    AltitudeCircle(0, 0, 360, 1, x, y);
    DrawLine(x, y);
  }
  if (Visible(kEcliptic)) {
    SetPen(kEcliptic, 1, 2);
    EclipticLine(x, y, viewX_, obliquity_);
    DrawLine(x, y);
    if (platform::PictureBox* pic = Picture()) pic->setDrawStyle(0);
  }
  const bool grid = Visible(kHoufuka) != 0;
  if (grid) {
    SetPen(kHoufuka, 1, 2);
    for (int alt = 15; alt <= 75; alt += 15) {
      AltitudeCircle(alt, 0, 360, 5, x, y);
      DrawLine(x, y);
    }
    for (int az = 0; az <= 345; az += 15) {
      // Points at altitudes 0 to 85 by 5, 18 in all, so the lines stop 5 degrees short of the
      // zenith.
      AzimuthLine(az, 0, 85, 5, x, y);
      DrawLine(x, y);
    }
    if (platform::PictureBox* pic = Picture()) pic->setDrawStyle(0);
  }
  int32_t type = PalGet(kStarType, kMark);
  int32_t bright = PalGet(kStarBright, kMark);
  // A brightness outside 0 to 3 becomes level 0 for SHS_ParaSet, while kBoxStarVol below gets the
  // palette value as it is.
  const int16_t level = int16_t(bright >= 0 && bright <= 3 ? bright : 0);
  box.Command(hostapi::kBoxStarPat, type);
  box.Command(hostapi::kBoxStarVol, bright);
  box.SHS_ParaSet(false, level, int16_t(10));
  if (grid) {
    std::vector<int32_t> lx, ly;
    std::vector<ustring> names;
    for (int alt : {30, 60}) {
      AltitudeCircle(alt, 0, 360, 90, x, y);
      // The circle has five points, at 0, 90, 180, 270 and 360; the fifth coincides with the first
      // and would put a second figure on the same spot.
      for (int k = 0; k < 4; ++k) {
        lx.push_back(x[k]);
        ly.push_back(y[k]);
        names.push_back(runtime::Format(alt, u"00"));
      }
    }
    PlaceItems(lx, ly, names, kKindText);
  }
}

void CStarF::DrawSkyLabels() {
  PlaceBodies();
  // A hidden horizon also leaves out the compass letters and Mt Fuji, whatever the Fuji layer
  // says; the bodies are already placed by then.
  if (!Visible(kHorizon)) return;
  std::vector<int32_t> x, y, lx, ly;
  std::vector<ustring> names;
  for (int k = 0; k < 8; ++k) {
    // Directions on the sky run against the observer's azimuth, so k = 2 gives 90, which is west.
    // Of the two points, at altitudes 0 and 5, the letter takes the one on the horizon.
    AzimuthLine(45.0 * k, 0, 5, 5, x, y);
    lx.push_back(x[0]);
    ly.push_back(y[0]);
    names.push_back(kCompass[k]);
  }
  PlaceItems(lx, ly, names, kKindText);
  if (!Visible(kFuji)) return;
  const Fuji fuji = FujiOutline();
  if (!fuji.visible) return;
  SetPen(kFuji, 1, 0);
  std::vector<int32_t> fx(fuji.x.begin(), fuji.x.end()), fy(fuji.y.begin(), fuji.y.end());
  DrawLine(fx, fy);
  PlaceItems({fuji.labelX}, {fuji.labelY}, {u"富士山"}, kKindFuji);
}

void CStarF::CalcBodies() {
  bx_.fill(0);
  by_.fill(0);
  smw_.fill(0);
  CPlanet planet;
  planet.setKanPx(kanPx_);
  planet.setKanPy(kanPy_);
  planet.setLocalTime(zoneHours_);
  planet.GetPlanetPos(int16_t(runtime::Year(ymd_)), int16_t(runtime::Month(ymd_)),
                      int16_t(runtime::Day(ymd_)), stime_, bx_, by_);
  planet.GetSMW(smw_);
  obliquity_ = planet.Se();
  // The discs stand where their bodies do, so that a direction asked of a
  // disc is the body's.
  bx_[kSunDisc] = bx_[kSun], by_[kSunDisc] = by_[kSun];
  bx_[kMoonDisc] = bx_[kMoon], by_[kMoonDisc] = by_[kMoon];
}

// Uses the positions and semidiameters as the last CalcBodies left them and computes none itself.
void CStarF::PlaceBodies() {
  runtime::Array<int32_t> x(0, kBodyTable - 1), y(0, kBodyTable - 1), codes(0, kBodyTable - 1);
  runtime::Array<ustring> names(0, kBodyTable - 1), readings(0, kBodyTable - 1);
  runtime::Array<uint8_t> kinds(0, kBodyTable - 1);
  runtime::Array<int16_t> sizes(0, kBodyTable - 1);
  for (int i = 0; i < kBodyCount; ++i) {
    const BodyRow& b = kBodies[i];
    x[i] = bx_[i];
    y[i] = by_[i];
    names[i] = b.name;
    readings[i] = b.reading;
    kinds[i] = kKindBody;
    // Adding 10 keeps the magnitude part positive for the bright planets: Venus, class 6 and
    // magnitude -4, gives 60000 + 600 = 60600.
    codes[i] = 10000 * b.colourClass + 100 * (b.magnitude + 10);
    sizes[i] = int16_t(b.size);
  }
  // A disc shows its true radius once that covers f pixels; below, it is
  // drawn f pixels across (one pixel is bai / 340 globe kilometres).
  const double f = IsDiscStarType(StarType()) ? 10 : 2;
  for (int n = 0; n < 2; ++n) {
    const int i = kSunDisc + n;
    x[i] = bx_[n];
    y[i] = by_[n];
    names[i] = kBodies[n].name;
    readings[i] = kBodies[n].reading;
    kinds[i] = kKindDisc;
    // For a disc this field carries a colour value, not the packed class and magnitude.
    codes[i] = kDiscColours[n];
    const double sd = smw_[n];
    // A negative size is ten times the true radius, a positive one follows the scale. With sd 30
    // and f 2 the switch lies at bai 5100: bai 3400 gives -300, bai 10200 gives 60.
    sizes[i] = runtime::CInt(sd * 340 / f >= bai_ ? -10 * sd : bai_ / 340.0 * f);
  }
  bool earth = true;
  msX().Pset_Set2(x, y, names, readings, kinds, codes, sizes, earth);
}

}  // namespace sky
