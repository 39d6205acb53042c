/*
 * Draws great-circle lines, distance circles and named routes on the map picture or the printer
 * page. A curve is sampled as points at a distance and azimuth from its origin; each is shifted by
 * a whole turn where a map drawn three times needs it, converted by the owner, and gathered in a
 * Run that is drawn in pieces where the curve is hidden or jumps. A route works out its legs
 * first, then draws the lines, then the texts. The methods share the picture, the target number
 * and the distance unit held by the object.
 */
#include "composite/COnMapLine.h"

#include <algorithm>
#include <cmath>

#include "geo/CKyoho.h"
#include "geo/WinPicPr.h"
#include "platform/Application.h"
#include "platform/Printer.h"
#include "runtime/Number.h"

namespace composite {

using platform::PointL;
using runtime::ustring;

namespace {

constexpr int32_t kTurn = 3600000, kHalfTurn = 1800000;
constexpr int kLinePoints = 100;       // a line is points 0..100
constexpr int32_t kLineJump = 200;     // pixels between neighbours that split a line
constexpr double kNoSouthLabel = 20000;  // km: a circle this large shows its north label only
constexpr int32_t kWhite = 0xFFFFFF;

// The automatic rings: the first row whose bound the fitting distance c
// stays below gives the outer ring d; the rings are d \ 8 apart.
struct RingRow {
  int32_t below;
  int32_t d;
};
constexpr RingRow kRings[] = {
    {10, 16},     {25, 40},     {50, 80},     {100, 160},   {200, 200},    {500, 400},
    {1000, 800},  {2000, 2000}, {5000, 4000}, {10000, 8000}, {20000, 16000},
};
constexpr int32_t kRingsBeyond = 20000, kRingsBeyondMile = 8000;

// The line rule of a map drawn three times: longitudes go to the side of
// the centre.
int Sign(int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

// Collects neighbouring visible points of one curve. Flush draws nothing for a single point, which
// makes no segment, but empties the run in either case, so that the next point starts a new piece.
struct COnMapLine::Run {
  std::vector<PointL> pts;
  void Flush(COnMapLine& o) {
    if (pts.size() >= 2 && o.mappic_)
      geo::WinPicPr::DrawPolyline(o.picprn_, *o.mappic_, pts, int32_t(pts.size()) - 1, o.printer_);
    pts.clear();
  }
};

COnMapLine::COnMapLine(Events* events) : events_(events) {}

// The size of one screen pixel in the target's units. A picprn_ other than 0 or 1 gives 0, which
// HouiLine and KyohoCircle take as a reason to draw nothing.
int32_t COnMapLine::Unit() const {
  if (picprn_ == 0) return 1;
  if (picprn_ == 1) return platform::Screen::TwipsPerPixelX();
  return 0;
}

// Overwrites the map position with drawing coordinates, so a caller that still needs the position
// must keep a copy. Without an owner the point counts as hidden.
bool COnMapLine::Convert(int32_t& x, int32_t& y) {
  float ret = 0;
  if (events_) events_->LHTtoPPXY1(x, y, picprn_, ret);
  return ret > 0;
}

bool COnMapLine::ThreeTimes() {
  bool on = false;
  if (events_) events_->W123mode(on);
  return on;
}

// With the centre at -1700000, a longitude of 1750000 becomes -1850000, so a line over the
// 180-degree meridian stays in one piece. A centre at exactly 0 shifts nothing.
int32_t COnMapLine::WrapLine(int32_t lon, bool w123) const {
  if (!w123) return lon;
  const int s = Sign(sbnowx_);
  if (s < 0 && lon > 0) return lon - kTurn;
  if (s > 0 && lon < 0) return lon + kTurn;
  return lon;
}

// Unlike WrapLine, this shifts only points more than half a turn from the centre. With the centre
// at -1700000 the limit is 100000: 1750000 becomes -1850000, but 50000 stays where WrapLine would
// move it. The 64-bit sums cannot overflow.
int32_t COnMapLine::WrapCircle(int32_t lon, bool w123) const {
  if (!w123) return lon;
  const int s = Sign(sbnowx_);
  if (s < 0 && int64_t(lon) > int64_t(sbnowx_) + kHalfTurn) return lon - kTurn;
  if (s > 0 && int64_t(lon) < int64_t(sbnowx_) - kHalfTurn) return lon + kTurn;
  return lon;
}

// Takes kilometres in both units and converts only for display. 2.5 km reads "2Km" and 3.5 km
// "4Km"; a value that is not finite reads as 0.
ustring COnMapLine::KyoriText(double km, bool mile) {
  const double v = mile ? km / geo::CKyoho::kKmPerNauticalMile : km;
  const double r = std::isfinite(v) ? std::nearbyint(v) : 0;  // halves to even
  return runtime::CStr(r) + (mile ? u"mile" : u"Km");
}

// The rows must stay in ascending order, as the first match wins. A c of 312 falls below 500 and
// gives d 400 and step 50. In miles, a c of 10000 or more skips the table and gives d 8000 and
// step 1000.
void COnMapLine::AutoRings(int32_t c, bool mile, int32_t& d, int32_t& step) {
  d = mile ? kRingsBeyondMile : kRingsBeyond;
  if (c < 10000 || !mile) {
    for (const RingRow& r : kRings) {
      if (c < r.below) {
        d = r.d;
        break;
      }
    }
  }
  step = d / 8;
}

// ---- One great-circle line ---------------------------------------------------------------

void COnMapLine::HouiLine(int32_t x, int32_t y, double distance, double azimuth, int32_t colour,
                          int16_t width, bool dots) {
  if (!mappic_ || Unit() == 0) return;
  platform::PictureBox& pic = *mappic_;
  const int32_t fore = pic.ForeColor(), fill = pic.FillColor();
  const int dw = pic.DrawWidth();
  pic.setForeColor(colour);
  pic.setFillColor(colour);
  pic.setDrawWidth(std::max<int>(1, width));
  pic.setFillStyle(platform::vbFSSolid);  // left solid: the dots are filled
  const bool w123 = ThreeTimes();
  const int32_t u = Unit();
  Run run;
  bool prevVisible = false;
  int32_t prevX = 0;
  std::optional<PointL> first, last;
  // Both ends are included: over 5000 km the points lie 50 km apart, and point 100 is the
  // destination.
  for (int i = 0; i <= kLinePoints; ++i) {
    int32_t px = 0, py = 0;
    geo::CKyoho::GetPos_Kyorihoui(x, y, distance * i / kLinePoints, azimuth, px, py);
    px = WrapLine(px, w123);
    const bool visible = Convert(px, py);
    if (!visible) {
      run.Flush(*this);
    } else {
      // Such a sideways jump would otherwise be drawn as a stroke across the map. The limit is
      // scaled by u to mean the same distance on the page.
      if (prevVisible && std::abs(int64_t(px) - prevX) > int64_t(kLineJump) * u) run.Flush(*this);
      run.pts.push_back({px, py});
      prevX = px;
      if (i == 0) first = PointL{px, py};
      if (i == kLinePoints) last = PointL{px, py};
    }
    prevVisible = visible;
  }
  run.Flush(*this);
  if (dots) {
    // The dots come after the line so that they lie on top of it; an end that was not visible gets
    // none.
    for (const auto& p : {first, last})
      if (p) geo::WinPicPr::DrawCircle(picprn_, pic, p->x, p->y, 2 * std::max<int>(1, width) * u, printer_);
  }
  pic.setForeColor(fore);
  pic.setFillColor(fill);
  pic.setDrawWidth(dw);
}

void COnMapLine::EWNSLine(int32_t px, int32_t py, double distance, int32_t Linecol,
                          int16_t linedw) {
  for (int k = 0; k < 8; ++k) HouiLine(px, py, distance, 45.0 * k, Linecol, linedw, false);
}

// ---- Circles -----------------------------------------------------------------------------

void COnMapLine::KyohoLine(int32_t px, int32_t py, double dis, int32_t Linecol, int16_t linedw,
                           int16_t kmHyoji) {
  float bai = 0;
  int32_t psmx = 0, psmy = 0;
  if (events_) events_->GetMappara(bai, psmx, psmy);
  // A distance of 0 asks for the eight automatic rings; any other value is the radius of one
  // circle, in the unit that mile_ selects.
  if (dis != 0) KyohoCircle(px, py, dis, 5, Linecol, linedw, kmHyoji != 0);
  else KyohoLineAuto(bai, px, py, psmx, psmy, Linecol, linedw, kmHyoji != 0);
}

void COnMapLine::KyohoCircle(int32_t x, int32_t y, double radius, int step, int32_t colour,
                             int16_t width, bool labels) {
  if (!mappic_ || Unit() == 0 || step <= 0) return;
  platform::PictureBox& pic = *mappic_;
  const int32_t fore = pic.ForeColor();
  const int dw = pic.DrawWidth();
  pic.setForeColor(colour);
  pic.setDrawWidth(std::max<int>(1, width));
  const double km = mile_ ? radius * geo::CKyoho::kKmPerNauticalMile : radius;
  const ustring label = KyoriText(km, mile_);
  // Half the target's width in its own units (twips on the printer).
  const platform::Surface& target =
      picprn_ == 1 ? (printer_ ? *printer_ : platform::Printer::Default())
                   : static_cast<const platform::Surface&>(pic);
  const int32_t halfW = runtime::CLng(target.ScaleWidth()) / 2;
  Run run;
  bool prevVisible = false;
  int32_t prevX = 0;
  std::optional<PointL> north, south;
  // step must divide 180: otherwise the loop misses the south point, which then gets no label. The
  // callers' steps of 5 and 3 do so, and both also reach 360, which closes the ring.
  for (int a = 0; a <= 360; a += step) {
    int32_t px = 0, py = 0;
    geo::CKyoho::GetPos_Kyorihoui(x, y, km, a, px, py);
    px = WrapCircle(px, ThreeTimes());
    const bool visible = Convert(px, py);
    if (visible) {
      // A jump over half the target's width starts a new piece: on a picture 1000 wide, neighbours
      // 501 apart are not joined.
      if (!(prevVisible && a != 0 && std::abs(int64_t(px) - prevX) <= halfW)) run.Flush(*this);
      run.pts.push_back({px, py});
      prevX = px;
      if (a == 0) north = PointL{px, py};
      if (a == 180) south = PointL{px, py};
    } else {
      run.Flush(*this);
    }
    prevVisible = visible;
  }
  if (prevVisible && !run.pts.empty()) {
    // The caller chooses a filled or an open circle through the picture's FillStyle, and must set
    // it beforehand because HouiLine leaves it solid. With a style other than these two, the last
    // run is not drawn.
    if (pic.FillStyle() == platform::vbFSSolid) {
      // The 360-degree point repeats the first; the polygon closes itself.
      geo::WinPicPr::DrawPolygon(picprn_, pic, run.pts, int32_t(run.pts.size()) - 1, printer_);
      run.pts.clear();
    } else if (pic.FillStyle() == platform::vbFSTransparent) {
      run.Flush(*this);
    }
  }
  pic.setForeColor(fore);
  pic.setDrawWidth(dw);
  if (!labels) return;
  platform::TextSize k{0, 0};
  geo::WinPicPr::GetTextSize(picprn_, k, u"K", pic, printer_);
  if (north) geo::WinPicPr::DrawText(picprn_, north->x + 2, north->y - k.cy, label, pic, -1, printer_);
  if (south && radius < kNoSouthLabel)
    geo::WinPicPr::DrawText(picprn_, south->x + 2, south->y + 1, label, pic, -1, printer_);
}

void COnMapLine::KyohoLineAuto(float bai, int32_t x, int32_t y, int32_t psmx, int32_t psmy,
                               int32_t colour, int16_t width, bool labels) {
  // The largest round distance (halving from 40,000 km) whose length in
  // pixels fits half the picture's width plus half its height; bounded, as
  // c reaches 0 after 16 halvings.
  int32_t c = 40000;
  // With bai 1000 and psmx + psmy 1400, in kilometres, c falls from 40000 to 2500, whose length is
  // 850; AutoRings then gives d 4000 and rings every 500 km.
  const double unit = mile_ ? geo::CKyoho::kKmPerNauticalMile : 1.0;
  while (c > 0 && double(c) * 340.0 / bai * unit > double(psmx) + psmy) c /= 2;
  int32_t d = 0, step = 0;
  AutoRings(c, mile_, d, step);
  for (int k = 1; k <= 8; ++k) KyohoCircle(x, y, double(step) * k, 3, colour, width, labels);
}

// ---- Routes ------------------------------------------------------------------------------

void COnMapLine::NitenLineKyoho(std::span<const int32_t> px, std::span<const int32_t> py,
                                std::span<const ustring> Mname, int32_t Linecol, int16_t linedw) {
  const std::size_t n = std::min(px.size(), py.size());
  auto name = [&](std::size_t i) { return i < Mname.size() ? Mname[i] : ustring(); };
  legs_.clear();
  std::vector<PointL> mids;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // A next point of exactly (0, 0) ends the route, so callers may pass arrays with an unused
    // zero tail.
    if (px[i + 1] == 0 && py[i + 1] == 0) break;
    Leg leg;
    geo::CKyoho::GetKyoriHoui(px[i], py[i], px[i + 1], py[i + 1], leg.kyori, leg.houi);
    PointL mid{0, 0};
    geo::CKyoho::GetPos_Kyorihoui(px[i], py[i], leg.kyori / 2, leg.houi, mid.x, mid.y);
    legs_.push_back(leg);
    mids.push_back(mid);
  }
  // All lines are drawn before the first text, so that no later leg crosses out a name.
  for (std::size_t i = 0; i < legs_.size(); ++i)
    HouiLine(px[i], py[i], legs_[i].kyori, legs_[i].houi, Linecol, linedw, true);
  for (std::size_t i = 0; i < legs_.size(); ++i) {
    const Leg& l = legs_[i];
    // Each leg names its end point, so only the first leg also names its start. The factors place
    // the reference point just inside the leg for the names, and a little past the middle for the
    // distance.
    if (i == 0) NitenText(name(0), px[0], py[0], px[0], py[0], 0.01 * l.kyori, l.houi);
    NitenText(name(i + 1), px[i + 1], py[i + 1], px[i], py[i], 0.99 * l.kyori, l.houi);
    NitenText(KyoriText(l.kyori, mile_), mids[i].x, mids[i].y, px[i], py[i], 0.6 * l.kyori,
              l.houi);
  }
}

void COnMapLine::NitenText(const ustring& text, int32_t ax, int32_t ay, int32_t fx, int32_t fy,
                           double d, double azimuth) {
  const bool w123 = ThreeTimes();
  ax = WrapLine(ax, w123);
  Convert(ax, ay);  // the anchor's own visibility is not asked
  int32_t rx = 0, ry = 0;
  geo::CKyoho::GetPos_Kyorihoui(fx, fy, d, azimuth, rx, ry);
  rx = WrapLine(rx, w123);
  // The text depends on the reference point alone: if that is hidden, the text is left out even
  // where the anchor is visible.
  if (Convert(rx, ry)) TextPut(text, ax, ay, d, rx, ry);
}

// Below the point, unless the reference point says the route comes from
// below (c at least 0.5) or, for a very short reference, leaves upwards.
void COnMapLine::TextPut(const ustring& text, int32_t x, int32_t y, double c, int32_t rx,
                         int32_t ry) {
  if (!mappic_) return;
  (void)rx;
  const int32_t u = Unit();
  platform::TextSize s{0, 0};
  geo::WinPicPr::GetTextSize(picprn_, s, text, *mappic_, printer_);
  const int32_t left = x - s.cx / 2;
  // y grows downwards. With y 200 and ry 195, a c of 1 puts the text below, while a c of 0.4, as
  // at the start of a 40 km leg, puts it above. On the picture a text 16 high then starts at 210
  // or 174.
  const bool above = (c >= 0.5 && y < ry) || (c < 0.5 && y >= ry);
  const int32_t top = above ? y - 10 * u - s.cy : y + 10 * u;
  geo::WinPicPr::DrawText(picprn_, left, top, text, *mappic_, kWhite, printer_);
}

}  // namespace composite
