/*
 * Flies a simulated aircraft towards a target speed, heading and altitude, which come from random
 * cruise, from a route, or from elsewhere in mode 1. Each TimerWork call measures the elapsed
 * time, refreshes the targets if the mode requires it, then steers and moves the aircraft in small
 * sub-steps. KoroStart loads a route and places the aircraft at its start; Koro_Check then moves
 * the aim from point to point. The palette choice runs on the step time that TimerWork last
 * stored, so it should follow a tick.
 */
#include "mapextras/CAirCont.h"

#include <algorithm>
#include <cmath>

#include "geo/CKyoho.h"
#include "geo/WinHtml.h"
#include "mapengine/CMapinUS.h"
#include "runtime/Clock.h"
#include "runtime/Number.h"

namespace mapextras {

using runtime::ustring;

namespace {

constexpr int kSubSteps = 10;
constexpr double kPaletteCycle = 300;  // seconds
constexpr int kPaletteSteps = 48;

// Halves to even into 16 bits, held inside the range.
int16_t Nearest16(double v) {
  // NaN would pass through the clamp, and casting it to an integer is undefined.
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// The flight-view palette of a step of the 300-second cycle: the evening
// and night steps by the table, the others by the weather value.
int16_t PaletteOfStep(int s, double weather) {
  struct Band {
    int16_t n;
    std::initializer_list<int> steps;
  };
  static const Band kBands[] = {
      {5, {30, 31, 47}}, {6, {32, 33, 46}}, {7, {34, 35, 45}},
      {8, {36, 37, 44}}, {9, {38, 39, 40, 43}}, {10, {41, 42}},
  };
  for (const Band& b : kBands)
    for (int step : b.steps)
      if (step == s) return b.n;
  // Only steps missing from the table get here, so a weather value of 0.95 gives palette 3 by day
  // and has no effect at step 35.
  if (weather <= 0.6) return 1;
  if (weather <= 0.9) return 2;
  if (weather <= 0.99) return 3;
  return 4;
}

}  // namespace

CAirCont::CAirCont() = default;
CAirCont::~CAirCont() = default;

void CAirCont::setGakaku(double v) {
  gakaku_ = v;
  pendingCode_ = kFlyMoved;
}

double CAirCont::Gakakus() const { return 50 * std::sin(gakaku_ / 2 * CAirPlane::kDeg); }

double CAirCont::ApBankR() const {
  double v = vvsm_;
  return ap_.BankR(v).toDouble();
}

void CAirCont::Gakaku_Kakushuku(int16_t kind) {
  // Steps of 15 stop at the bounds: 70 narrows to 60, not 55. Other kinds change nothing.
  if (kind == 1)
    gakaku_ = std::max(gakaku_ - 15, 60.0);
  else if (kind == 2)
    gakaku_ = std::min(gakaku_ + 15, 180.0);
}

// ---- The timer step ------------------------------------------------------------

int16_t CAirCont::TimerWork() {
  if (automode_ == 1) bankchange_ = true;
  const uint32_t t = runtime::timeGetTime();
  // The first tick in mode 2 draws a target at once; later draws wait for the interval, 45 seconds
  // for an Rnd of 0.5.
  if (automode_ == 2 &&
      (!randomStarted_ || runtime::TickDiff(t, randomLast_) / 1000.0 > randomInterval_)) {
    randomStarted_ = true;
    randomLast_ = t;
    randomInterval_ = runtime::Rnd() * 30 + 30;
    Random_Target();
  }
  // Makes the first step zero seconds long instead of measuring from an unset tick.
  if (!ticked_) {
    ticked_ = true;
    lastTick_ = t;
  }
  stepSec_ = runtime::TickDiff(t, lastTick_) / 1000.0;
  lastTick_ = t;

  // Steering is recomputed from the aircraft's new state in each sub-step, so a 0.5 second tick is
  // flown as ten steps of 0.05. Koro_Check must precede Auto_Steer, which uses the heading it
  // sets.
  if (automode_ >= 1 && automode_ <= 3) {
    for (int i = 0; i < kSubSteps; ++i) {
      const bool arrived = automode_ == 3 && Koro_Check();
      Auto_Steer();
      Auto_Limit();
      bankchange_ = true;
      powerchange_ = true;
      double dt = stepSec_ / kSubSteps;
      ap_.TimerWork(pwc_, sojx_, sojy_, dt, nextKyori_);
      ap_.Overchk();
      // The sub-step of arrival is still flown, the remaining ones are dropped, and a pending code
      // waits for the next call.
      if (arrived) return kFlyArrived;
    }
    pendingCode_ = kFlyMoved;
  }
  const int16_t r = pendingCode_;
  pendingCode_ = 0;
  return r;
}

void CAirCont::Auto_Steer() {
  const double speed = ap_.Speed(), maph = ap_.Maph(), kodo = ap_.kodo();
  // Power accumulates from one sub-step to the next, while both stick values are set afresh. At
  // twice Maph the divisor is 102, so a shortfall of 204 adds 2.
  pwc_ += (autospeed_ - speed) / (speed / maph + 100);
  // An altitude error of 100 gives a deflection of 1 in level flight; vertical speed shrinks it,
  // more so when fast or high.
  sojy_ = ((autokodo_ - kodo) / 100) /
          (std::fabs(ap_.Vspd()) / maph * (std::sqrt(speed) / 5 + std::sqrt(kodo) / 5) + 1);
  double d = autohoui_;
  // Turns the short way round: at heading 350 with target 10, d becomes 370 and the stick gets 20,
  // not -340.
  const double houi = ap_.houi();
  if (houi - d < -180)
    d -= 360;
  else if (houi - d > 180)
    d += 360;
  sojx_ = d - houi;
}

void CAirCont::Auto_Limit() {
  // The speed limit is the product of the two, as the panel has always
  // allowed; it is not the aircraft's own top speed.
  const double top = ap_.Maph() * ap_.MaxSpeedbyKODO();
  if (autospeed_ > top) autospeed_ = top;
  if (autospeed_ < 0) autospeed_ = 0;
  // One turn is added or removed, which suffices for targets less than a turn outside the range.
  if (autohoui_ >= 360) autohoui_ -= 360;
  if (autohoui_ < 0) autohoui_ += 360;
  autokodo_ = std::clamp(autokodo_, ap_.MinKodo(), ap_.MaxKodo());
  pwc_ = std::clamp(pwc_, 0.0, 100.0);
}

// ---- Random cruise ---------------------------------------------------------------

void CAirCont::Random_Target() {
  static const mapengine::CMapinUS area;
  if (area.InJapan(ap_.px(), ap_.py())) {
    // An Rnd of 0.5 gives b = 5.5, so 5.5 times Maph and an altitude up to 1000 below 5500.
    // Auto_Limit later trims targets beyond the aircraft's reach.
    const double b = runtime::Rnd() * 9 + 1;
    autospeed_ = ap_.Maph() * b;
    autohoui_ = Random_Houi();
    autokodo_ = (b - runtime::Rnd()) * 1000;
  } else {
    const double b = runtime::Rnd() * 90 + 10;
    autospeed_ = ap_.Maph() * b;
    autohoui_ = Random_Houi();
    autokodo_ = b * 1000;
  }
}

int16_t CAirCont::Random_Houi() {
  const int32_t a = Nearest16(runtime::Rnd() * 120 - 60);
  const int32_t px = ap_.px(), py = ap_.py();
  // Away from the edges of the islands' box, then along the arc of the
  // islands: south-east off the Sea of Japan side, north-west off the
  // Pacific side.
  const bool southEast = (py > 350000 && px < 1320000) || (py > 360000 && px < 1360000) ||
                         (py > 380000 && px < 1390000) || (px < 1400000 && py > 400000);
  const bool northWest = (py < 420000 && px > 1420000) || (py < 380000 && px > 1410000) ||
                         (py < 350000 && px > 1360000) || (px > 1320000 && py < 330000);
  int32_t h;
  // Order matters: the outer edges win over the diagonal zones, and x is tested before y.
  if (px < 1300000)
    h = a + 90;
  else if (px > 1450000)
    h = a + 270;
  else if (py < 300000)
    h = a;
  else if (py > 450000)
    h = a + 180;
  else if (southEast)
    h = a + 135;
  else if (northWest)
    h = a + 315;
  else
    h = Nearest16(runtime::Rnd() * 120 - 60 + ap_.houi());
  // One correction is enough for the edge cases: 315 + 60 becomes 15, and -60 becomes 300.
  if (h >= 360) h -= 360;
  if (h < 0) h += 360;
  return static_cast<int16_t>(h);
}

// ---- Routes ------------------------------------------------------------------------

bool CAirCont::KoroStart(const ustring& text, double& kodo, int32_t& seconds) {
  // Members change only after the whole text has parsed, so a false return leaves the current
  // flight as it was.
  if (text.empty()) return false;
  // Every field must be an LHT value; an empty one takes the aircraft's.
  auto field = [](const ustring& f, int32_t own, int32_t& out) {
    if (f.empty()) {
      out = own;
      return true;
    }
    double v = 0;
    try {
      v = runtime::Val(f);
    } catch (const runtime::Error&) {
      return false;
    }
    // The negated test also rejects NaN, which a plain "greater than" would let through.
    if (!(std::fabs(v) <= 3600000)) return false;
    out = runtime::CLng(v);
    return true;
  };
  std::vector<KoroPoint> points;
  ustring rest = text;
  const float alt = static_cast<float>(kodo);
  while (!rest.empty()) {
    KoroPoint p;
    // Fields come in pairs, y before x.
    const ustring fy = geo::WinHtml::CommaHead(rest);
    rest = geo::WinHtml::CommaTail(rest);
    const ustring fx = geo::WinHtml::CommaHead(rest);
    rest = geo::WinHtml::CommaTail(rest);
    if (!field(fy, ap_.py(), p.py) || !field(fx, ap_.px(), p.px)) return false;
    p.kodo = alt;
    points.push_back(p);
  }
  // The start needs the second point for its heading and altitude.
  if (points.size() < 2) return false;

  double total = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    double km = 0, az = 0;
    geo::CKyoho::GetKyoriHoui(points[i - 1].px, points[i - 1].py, points[i].px, points[i].py, km,
                              az);
    total += km;
  }
  koro_ = std::move(points);
  automode_ = 3;
  // Kilometres over seconds, scaled to metres: 90 km in 600 seconds gives 150. Below one second
  // the current target speed is kept.
  koroSpeed_ = seconds >= 1 ? total / seconds * 1000 : autospeed_;

  const KoroPoint& p0 = koro_[0];
  ap_.setPx(p0.px);
  ap_.setPy(p0.py);
  double km = 0, az = 0;
  geo::CKyoho::GetKyoriHoui(p0.px, p0.py, koro_[1].px, koro_[1].py, km, az);
  autohoui_ = az;
  ap_.setHoui(az);
  ap_.setKodo(p0.kodo);
  ap_.setHspd(koroSpeed_);
  // The power that holds the route's speed, by the band of the start's
  // altitude (its own threshold of 4,000 m, not the aircraft's top speed).
  const double a0 = p0.kodo;
  // At 6000 the divisor is 56 * 340 = 19040, so a speed of 1904 needs power 10.
  const double c = (a0 < 0 || a0 > 4000) ? (a0 / 1000 + 50) * 340 : ap_.Maph() * 50;
  pwc_ = koroSpeed_ * 100 / c;
  autokodo_ = koro_[1].kodo;
  autospeed_ = koroSpeed_;
  ap_.setBank(0);
  return true;
}

// Needs a valid koroIndex_. Sets both the heading for Auto_Steer and the distance that Koro_Check
// and the aircraft's own step use.
void CAirCont::KoroAim() {
  const KoroPoint& p = koro_[static_cast<size_t>(koroIndex_)];
  double az = 0;
  geo::CKyoho::GetKyoriHoui(ap_.px(), ap_.py(), p.px, p.py, nextKyori_, az);
  autohoui_ = az;
}

bool CAirCont::Koro_Check() {
  if (koro_.size() < 2) return false;  // route mode set by hand, without a route
  const int16_t last = static_cast<int16_t>(koro_.size() - 1);
  // Point 0 is the start, so aiming begins at 1; the 0 stored on arrival leads back here.
  if (koroIndex_ <= 0 || koroIndex_ > last) koroIndex_ = 1;
  KoroAim();
  // The capture distance grows with speed, so a fast aircraft does not step over the point: at
  // three times Maph it is 3 km.
  if (ap_.Speed() / ap_.Maph() / 1.5 + 1 > nextKyori_) {
    if (koroIndex_ == last) {
      koroIndex_ = 0;
      return true;
    }
    ++koroIndex_;
    // Aims again at once, so this sub-step already steers for the new point.
    KoroAim();
    autokodo_ = koro_[static_cast<size_t>(koroIndex_)].kodo;
  }
  return false;
}

// ---- The flight-view palette ----------------------------------------------------------

ustring CAirCont::MapHyoji_Colset(const ustring& palfname, const ustring&) {
  int16_t n = 1;
  if (automode_ != 3) {
    // Each call adds the last tick's duration, so two calls per tick would run the cycle at double
    // speed.
    colTime_ += stepSec_;
    if (colTime_ > kPaletteCycle) colTime_ = 0;
    // A step lasts 6.25 seconds: at 220 seconds s is 35, which gives palette 7.
    const int s = static_cast<int>(colTime_ / kPaletteCycle * kPaletteSteps);
    // Redrawing on every call here cannot flicker, since these steps always give palette 5; the
    // last draw then holds for the weather steps.
    if (s == 30 || s == 31 || s == 47) colRnd_ = runtime::Rnd();
    n = PaletteOfStep(s, colRnd_);
  }
  // An unchanged palette hands back the caller's name; a change to 7 yields s_fv07.pal.
  if (n == colNo_) return palfname;
  colNo_ = n;
  return u"s_fv" + runtime::Format(static_cast<long long>(n), u"00") + u".pal";
}

}  // namespace mapextras
