#include "geo/ProjMollweide.h"

#include <algorithm>
#include <limits>

namespace geo::proj {

namespace {
// The bisection count comes from the float scale, so it never exceeds 121
// steps (the smallest positive float gives 120); the bound only guards a
// future caller with another type.
constexpr int kMaxThetaSteps = 128;

constexpr double kInvSqrt2 = 0.7071067811865476;  // the doubles nearest 1 / sqrt(2) and 1 / pi
constexpr double kInvPi = 0.3183098861837907;
constexpr double kPerShare = 1 / (1.5707963267948966 * u);  // a longitude unit over (pi/2) u

// The doubt of the quick inverse's t: the arc sine's, and the product by
// 1 / sqrt 2 moves s by 4.4e-16 of it, t by that over cos t > 0.367.
// Another 1.5e-15 allows vy two roundings of its own (2.3e-16 of |vy| <=
// 2.74, as |s| < 0.93), which moves s by 4.5e-16 and t by 1.2e-15.
constexpr double kRowAngleError = Projections::kQuickAsinError + 1.5e-15 + 1.5e-15;

// A row the quick inverse tried: its latitude, the miss e of its row from
// vy and its longitude, within ee and elon of what inverse finds.
struct Row {
  int32_t y = 0;
  double e = 0, ee = 0, lon = 0, elon = 0;
};

}  // namespace

void Mollweide::prepare(const CentreView& v) {
  x0_ = v.x0;
  y0_ = v.y0;
  memoOk_ = false;
  missVy_ = std::numeric_limits<double>::quiet_NaN();
  thetaOk_ = false;
  steps_ = 0;
  int32_t n = 0;
  if (v.bai > 0 && toInt32(std::log(1 / static_cast<double>(v.bai)) + 17, n)) {
    thetaOk_ = true;
    steps_ = n < 0 ? 0 : (n + 1 > kMaxThetaSteps ? kMaxThetaSteps : n + 1);
  }
  y0Row_ = kSqrt2 * std::sin(theta(v.y0));
  enough_ = 0.5 / std::abs(static_cast<double>(v.pixelsY));
  quickOk_ = thetaOk_ && steps_ >= 4 && steps_ <= 30;
  inside_ = std::abs(x0_) < kFullTurn;
  g_ = quickOk_ ? Projections::powerOfTwo(-steps_) : 0;
  cells_ = quickOk_ ? Projections::powerOfTwo(steps_ - 1) : 0;
  s2g_ = std::sin(2 * g_);
  c2g_ = std::cos(2 * g_);
  // As mollweideThetaNear's: the grid's drift and half of a's doubt, and
  // what d0 leaves of a / 2 + c.
  const double drift = (steps_ + 1) * 2.3e-16;
  emTooth_ = drift + 2.5e-14 / 2 + 4e-15 + 4e-15;
  // Clear of a cell's end by 1e-9 and the drift for every a within
  // 2.5e-14 where the slope 2 + 2 cos 2x stays below 4; the sines of the
  // angle sums within 2e-13.
  toothDoubt_ = 4 * (1e-9 + drift) + 2.5e-14 + 2e-13;
  // A row of another tooth is bounded below from six halvings on (g <=
  // 1/64), inside where the bound holds (g <= 1/16).
  otherOk_ = quickOk_ && steps_ >= 6;
  // 2 c / pi = toothShare0 + n toothShare for c = -0.5 + (2n + 1) g.
  toothShare_ = 4 * g_ * kInvPi;
  toothShare0_ = (2 * g_ - 1) * kInvPi;
  // f moves by cells times t's doubt and the roundings of sin 2t as 2 s
  // cos t; a row's latitude (v) by 2 et / pi and the roundings of x (6e-16)
  // through the second arc sine, whose slope stays below 22.4 (|x| <
  // 0.999), by that arc sine's own doubt, and by its roundings over k
  // (4.4e-16 / k = 2.5e-10) and the product by 1 / k (below 2.5e-10).
  constexpr double et = kRowAngleError, trig = 7e-15;
  efTooth_ = cells_ * (et + 1.5e-15);
  evRow_ = (22.4 * (0.64 * et + 6e-16) + Projections::kQuickAsinError) / k + 6e-10;
  // vy's own two roundings move a miss by 6.3e-16 more.
  eeRow_ = kSqrt2 * (emTooth_ + trig + 2e-16) + 8 * kEps * (std::abs(y0Row_) + 2) + 7e-16;
  perLonRow_ = (emTooth_ + trig + 2e-16) * 1.02;
}

// m = a / 2 + c(a) is the bisection's last midpoint, within g (2^-steps)
// of the root and on a grid of spacing 2g laid from a / 2 - 0.5, with c one
// of -0.5 + (2i + 1) g. Near the equator a tooth is long and a = 2 (t - c)
// for the c of the root reaches the angle t the row asks for at once;
// elsewhere the whole latitudes around the root's are halved down to where
// m passes t, the nearest row that exists.
bool Mollweide::inverse(double vx, double vy, double& lon, double& lat) const {
  lat = y0_;
  lon = x0_;
  if (!thetaOk_ || steps_ == 0) return true;  // every point on the centre's row
  const double t = std::asin(std::clamp((y0Row_ - vy) / kSqrt2, -1.0, 1.0));
  const double g = std::ldexp(1.0, -steps_);
  const double enough = enough_;
  double bestErr = std::numeric_limits<double>::infinity(), bestM = t;
  int32_t bestY = y0_;
  auto thetaAt = [&](int32_t y) { return theta(y); };
  // Next to a pole a pixel's width spans many turns of longitude; a
  // latitude whose longitude would lie beyond a turn is the last choice.
  const bool inside = std::abs(x0_) < kFullTurn;
  auto lonOf = [&](double m) { return x0_ + meridianShare(vx, kHalfPi * std::cos(m)); };
  auto tryLatitude = [&](int32_t y) {
    const double m = thetaAt(y);
    double e = std::abs(y0Row_ - kSqrt2 * std::sin(m) - vy);
    if (inside && !(std::abs(lonOf(m)) < kFullTurn)) e += 1e6;
    if (e < bestErr) {
      bestErr = e;
      bestY = y;
      bestM = m;
    }
  };
  auto latitudeOf = [](double angle, int32_t& y) {
    const double a = 2 * angle + std::sin(2 * angle);
    return toInt32(std::asin(std::clamp(a / kPi, -1.0, 1.0)) / k, y);
  };
  // The last latitude lo whose m lies at or below angle and the next, hi:
  // m rises with the latitude apart from its teeth, so they lie between
  // the latitudes of angle -+ 2g (a row or so wider), at most 21 halvings.
  auto halveTo = [&](double angle, int32_t& lo, int32_t& hi) {
    if (!latitudeOf(angle - 2 * g, lo) || !latitudeOf(angle + 2 * g, hi)) return false;
    lo = std::max(lo - 1, -kPole);
    hi = std::min(hi + 1, kPole);
    if (hi < lo) std::swap(lo, hi);
    while (hi - lo > 1) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (thetaAt(mid) <= angle) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    return true;
  };
  const double near = std::floor((-std::sin(2 * t) / 2 + 0.5) / (2 * g));
  for (int j : {0, 1, -1}) {
    int32_t y;
    if (toInt32(std::asin(std::clamp(2 * (t - (-0.5 + (2 * (near + j) + 1) * g)) / kPi, -1.0, 1.0)) / k, y)) {
      tryLatitude(y);
    }
    if (bestErr <= enough) break;
  }
  // Near a pole the midpoint can pass the pole's own angle, so the row is
  // also reached by the angle on the far side of it.
  const double turned = std::copysign(kPi, t) - t;
  for (const double angle : {t, turned}) {
    if (bestErr <= enough) break;
    int32_t lo, hi;
    if (!halveTo(angle, lo, hi)) continue;
    tryLatitude(lo);
    tryLatitude(hi);
    if (std::abs(t) < 1.2) break;
  }
  // Else the latitude nearest the pole whose longitude lies within a turn:
  // where m passes the largest angle whose cosine still allows it.
  if (bestErr >= 1e6 && vx != 0) {
    const double room = kFullTurn - 1 - std::copysign(1.0, vx) * x0_;
    const double cosMin = std::abs(vx) / (kHalfPi * u * room);
    if (room > 0 && cosMin < 1) {
      const double limit = std::copysign(std::acos(cosMin), t);
      int32_t lo, hi;
      if (halveTo(limit, lo, hi)) {
        for (int d = 0; d < 4; ++d) {
          tryLatitude(limit > 0 ? lo - d : hi + d);
        }
      }
    }
  }
  lat = bestY;
  lon = lonOf(bestM);
  return true;
}

int Mollweide::fellowLatitudes(int32_t y, int32_t* out, int max) const {
  if (!thetaOk_ || steps_ == 0 || max <= 0 || !(std::abs(y) <= kPole)) return 0;
  // Rows as sines of their angles: two pixels of vy, and the most a row
  // can fall behind one before it (a midpoint lies within g of its root,
  // the roots rise with the latitude, and the sine's slope is at most 1).
  const double within = 4 * enough_ / kSqrt2;
  const double fall = 2 * std::ldexp(1.0, -steps_);
  const double s0 = std::sin(theta(y));
  struct Fellow {
    int32_t y;
    double d;
  };
  Fellow found[32];
  int n = 0;
  for (const int dir : {1, -1}) {
    for (int32_t i = 1; i <= 4096; ++i) {
      const int64_t f = static_cast<int64_t>(y) + dir * i;
      if (f > kPole || f < -kPole) break;
      const double d = std::sin(theta(static_cast<int32_t>(f))) - s0;
      if (dir * d > within + fall) break;  // no later row comes back
      if (std::abs(d) <= within && n < 32) found[n++] = {static_cast<int32_t>(f), std::abs(d)};
    }
  }
  std::stable_sort(found, found + n, [](const Fellow& a, const Fellow& b) { return a.d < b.d; });
  const int count = std::min(n, max);
  for (int i = 0; i < count; ++i) out[i] = found[i].y;
  return count;
}

// The quick inverse's first step, shared by both of its searches: the
// auxiliary angle t of the row vy (its sine s, cosine ct) within
// kRowAngleError, or false where the quick inverse does not answer. Beyond
// t = 1.19 inverse also looks past the pole.
bool Mollweide::rowAngleQuick(double vy, double& s, double& t, double& ct) const {
  if (!quickOk_) return false;
  s = (y0Row_ - vy) * kInvSqrt2;
  if (!(std::abs(s) < 0.93)) return false;
  t = Projections::asinQuick(s, ct);
  return true;
}

// The steps of inverse, each value by quick forms with a bound, each
// choice taken only where the bounds cannot change it:
//  - t within et (asinQuick, the quotient by sqrt 2 as a product);
//  - the tooth of t (a floor of f, within ef) and the latitudes where the
//    three teeth nearest reach t (roundings of v, within ev);
//  - each row's miss and longitude by thetaNear (for the teeth's rows
//    their a comes from the candidate's own arc sine by a series) and the
//    quick sine, or next to t from t's sine and cosine by a series;
//  - where none of them is within half a pixel: beyond 45 degrees of the
//    root m never falls from one latitude to the next (within a tooth it
//    rises with a / 2, and the tooth's number grows with the root, so a
//    row is only ever raised by 2g where the number changes; a midpoint
//    the bisection judged by its rounding, within 1e-9 of the root, takes
//    the value of one of the two teeth it lies between). The halving of
//    inverse then ends on the one latitude whose row lies at or below t
//    with the next above it, the last of a tooth: found from the tooth's
//    end (the root where sin 2r = 1 - 4gK) and confirmed by its angles.
bool Mollweide::inverseQuickTeeth(double vx, double vy, double& lon, double& lat, double& err) const {
  double s, t, ct;
  if (!rowAngleQuick(vy, s, t, ct)) return false;
  constexpr double et = kRowAngleError;
  const double g = g_, cells = cells_;  // cells = 1 / (2g)
  // sin 2t = 2 s cos t: within 2 et of the library's sine of 2t, and the
  // roundings of cos t and the products (efTooth_).
  const double f = (-(s * ct) + 0.5) * cells;
  const double near = std::floor(f);
  if (!(f - near > efTooth_ && near + 1 - f > efTooth_)) return false;

  const bool inside = std::abs(x0_) < kFullTurn;
  auto rowOf = [&](int32_t y, double m, double em, Row& r) __attribute__((always_inline)) {
    // Next to t the sine and cosine of m come from t's (s and ct, within
    // 6.4e-15 of sin t and cos t) by the series to the square (the next
    // terms stay below 2e-16 for |m - t| < 1e-5); else the quick ones.
    double sm, cm, trig;
    const double d0 = m - t;
    if (std::abs(d0) < 1e-5) {
      const double half = d0 * d0 / 2;
      sm = s + ct * d0 - s * half;
      cm = ct - s * d0 - ct * half;
      trig = 7e-15;
    } else {
      sinCosQuick(m, sm, cm);
      trig = kQuickTrigError;
    }
    if (!(cm > 0.1)) return false;
    r.y = y;
    r.e = std::abs(y0Row_ - kSqrt2 * sm - vy);
    r.ee = kSqrt2 * (em + trig + 2e-16) + 8 * kEps * (std::abs(y0Row_) + 2 + std::abs(vy)) + 7e-16;
    // The longitude by one quotient, 1 / cos m, within 4 roundings of the
    // inverse's.
    const double perCos = 1 / cm;
    const double d = vx * kPerShare * perCos;
    r.lon = x0_ + d;
    r.elon = std::abs(d) * ((em + trig + 2e-16) * perCos * 1.01 + 1.25e-15) + 4e-16 * (std::abs(x0_) + std::abs(d));
    // A longitude beyond a turn would send inverse further.
    return !inside || std::abs(r.lon) + r.elon < kFullTurn;
  };
  Row best;
  bool have = false;
  auto consider = [&](const Row& r) __attribute__((always_inline)) {
    if (!have || r.y == best.y) {
      if (!have) best = r;
      have = true;
      return true;
    }
    if (!(std::abs(r.e - best.e) > r.ee + best.ee)) return false;
    if (r.e < best.e) best = r;
    return true;
  };
  // The grid's angle, or theta itself (em 0) where the grid cannot show it.
  auto angle = [&](int32_t y, double& m, double& em) {
    if (!thetaNear(y, m, em)) {
      m = theta(y);
      em = 0;
    }
  };

  const double enough = enough_;
  bool hit = false;
  for (int j : {0, 1, -1}) {
    const double c = -0.5 + (2 * (near + j) + 1) * g;
    const double x = 2 * (t - c) * kInvPi;
    if (!(std::abs(x) < 0.999)) return false;
    // v within evRow_ (as the three teeth's rows in inverseQuick).
    double cx;
    const double phi = Projections::asinQuick(x, cx);
    const double v = phi * (1 / k);
    int32_t y;
    if (!toInt32(v, y) || !(std::abs(v - y) < 0.5 - evRow_)) return false;
    // The row's a from x: sin(y k) = sin(phi + dp) by the series to the
    // square (dp = y k - phi, exact, below 9e-7), within 6.3e-15 of the
    // library's sine; a within 2.5e-14.
    const double dp = y * k - phi;
    double m, em;
    if (!Projections::mollweideThetaNear(kPi * (x + cx * dp - x * (dp * dp / 2)), 2.5e-14, steps_, m, em)) {
      m = theta(y);
      em = 0;
    }
    Row r;
    if (!rowOf(y, m, em, r) || !consider(r)) return false;
    if (!(std::abs(best.e - enough) > best.ee)) return false;
    if (best.e < enough) {
      hit = true;
      break;
    }
  }
  if (!hit) [[unlikely]] {
    if (!(std::abs(t) - 2 * g - 1e-4 > kQuarterPi)) return false;
    // The tooth's end nearest t: its number K, the root r there and its a.
    const double K = std::nearbyint(f);
    const double q = 1 - 4 * g * K;
    if (!(std::abs(q) < 0.999)) return false;
    double cq, cb;
    const double twoR = std::copysign(kPi, t) - Projections::asinQuick(q, cq);
    const double ab = (twoR + q) * kInvPi;
    if (!(std::abs(ab) < 0.999)) return false;
    int32_t lo;
    if (!toInt32(std::floor(Projections::asinQuick(ab, cb) * (1 / k)), lo)) return false;
    double m1 = 0, e1 = 0, m2 = 0, e2 = 0;
    for (int tries = 0;; ++tries) {
      if (tries == 3) return false;
      angle(lo, m1, e1);
      angle(lo + 1, m2, e2);
      const bool loBelow = m1 + e1 < t - et, hiAbove = m2 - e2 > t + et;
      if (loBelow && hiAbove) break;
      if (m1 - e1 > t + et) {
        --lo;
      } else if (m2 + e2 < t - et) {
        ++lo;
      } else {
        return false;
      }
    }
    Row r1, r2;
    if (!rowOf(lo, m1, e1, r1) || !consider(r1) || !rowOf(lo + 1, m2, e2, r2) || !consider(r2)) return false;
  }
  lat = best.y;
  lon = best.lon;
  err = best.elon;
  keepMiss(best.y, vy, best.e + best.ee);
  return true;
}

// A tooth's row as inverseQuick finds it: clear when the row lies in the
// tooth (its miss e within ee, its longitude within elon), other when it
// lies clearly in another tooth (its miss at least eLow), else doubt.
struct Mollweide::ToothRow {
  enum State { kDoubt, kClear, kOther } state = kDoubt;
  double yd = 0, e = 0, ee = 0, eLow = 0, lon = 0, elon = 0;
  // The bounds inverse's miss of the row lies within.
  double low() const { return state == kClear ? e - ee : eLow; }
  double high() const { return state == kClear ? e + ee : HUGE_VAL; }
};

// What every row the quick inverse tries for one vector is worked out
// from: the row's angle t (sine s, cosine ct, within kRowAngleError), the
// place f of its tooth (near its floor), and the coefficients of each
// row's miss and longitude as polynomials in its offset.
// (No initial values: chainOf sets every one before it answers true.)
struct Mollweide::Chain {
  double s, t, ct;
  double f, near;
  double tau, share, ee, perLon, tShare;
  double missAtT, missByDa, missBySquare, shareByDa, kappaByDa;
  double sinLow, cosLow, sinHigh, cosHigh;
};

double Mollweide::rowMiss(int32_t y, double vy) const { return std::abs(y0Row_ - kSqrt2 * std::sin(theta(y)) - vy); }

// inverseQuickTeeth's steps through the three teeth nearest t, each in one
// chain, and its choice among their rows as inverse makes it. What it
// changes:
//  - a row's angle m is taken as a / 2 + c (the tooth's own c, a the row's
//    a by the series from x) and d0 = m - t straight as (pi / 2) (a / pi -
//    x), which a / 2 + c - t equals to the roundings of x and c (below
//    2e-15);
//  - the tooth of a row by the sign of 2x + sin 2x - a at the ends of the
//    cell m -+ g: rising, it is below 0 at the lower end and above at the
//    upper one exactly where the root lies in the cell (clear of its ends
//    by more than the grid's doubt, mollweideThetaNear's). There it is 2c
//    -+ 2g + sin(2m -+ 2g), each sine from sin and cos of 2t -+ 2g (the
//    angle sums of t's with the view's sin 2g and cos 2g, all before the
//    second arc sine) by the series in 2 d0 to its square: for |d0| < 2e-6
//    the omitted terms stay below 2e-17, and t's own doubt moves the sines
//    by 2 et, well within the test's margin. A row whose root lies
//    clearly outside ends on another cell's midpoint m + 2gi (i != 0),
//    within g of a root, so within pi / 2 + g
//    of 0. As t < 1.195 and g <= 1/16, m + 2g < 1.32 and the sine stays
//    above sin(m + 2g) from there up to pi - 1.32 > pi / 2 + g (and below
//    sin(m - 2g) on the other side): its miss is at least the one of i = 1
//    or -1;
//  - 1 / cos m by the secant's series about t, sec t (1 + tau d0 + (tau^2
//    + 1/2) d0^2) with tau = tan t: for |d0| < 2e-6 and tau < 2.6 the
//    omitted terms stay below 2e-16 of it, the roundings of sec t, tau and
//    the products below 7e-16 (sec t and tau are ready before the second
//    arc sine ends: no quotient waits on a row).
// Anything else, and every choice the bounds leave open, goes to
// inverseQuickTeeth. Nearly every vector is settled by the row of its own
// tooth alone; the rest of the choice is kept out of line so that this
// path stays short.
bool Mollweide::inverseQuick(double vx, double vy, double& lon, double& lat, double& err) const {
  Chain c;
  if (!chainOf(vx, vy, c)) return false;
  const ToothRow first = toothRow<false>(c, 0);
  if (first.state == ToothRow::kClear && first.high() < enough_) [[likely]] {
    return answer(first, vy, lon, lat, err);
  }
  return inverseQuickRest(vx, vy, c.s, c.t, c.ct, lon, lat, err);
}

bool Mollweide::chainOf(double vx, double vy, Chain& c) const {
  return rowAngleQuick(vy, c.s, c.t, c.ct) && chainRows(vx, vy, c);
}

bool Mollweide::chainRows(double vx, double vy, Chain& c) const {
  const double s = c.s, ct = c.ct;
  c.f = (-(s * ct) + 0.5) * cells_;
  // floor(f) as f - 1/2 rounded (0 <= f <= 2^29, f - 1/2 exact): the two
  // differ only within efTooth_ of a whole f, which the test leaves out.
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52: rounds |v| < 2^51
  c.near = ((c.f - 0.5) + kShift) - kShift;
  if (!(c.f - c.near > efTooth_ && c.near + 1 - c.f > efTooth_)) return false;
  // Off the chain: the secant, the tangent (below 2.6 as |s| < 0.93) and
  // the longitude's share at t.
  const double secT = 1 / ct;
  c.tau = s * secT;
  const double kappa = c.tau * c.tau + 0.5;
  c.share = vx * kPerShare * secT;
  c.ee = eeRow_ + 8 * kEps * std::abs(vy);
  // cos m lies within 6e-6 of cos t's ct > 0.367, so sec t stands for
  // 1 / cos m in the longitude's bound.
  c.perLon = perLonRow_ * secT + 2.25e-15;  // with vx's two roundings
  c.tShare = c.t * (2 * kInvPi);
  // y0Row - sqrt(2) sm - vy = missAtT - missByDa da + missBySquare da^2
  // for sm = s + ct d0 - s d0^2 / 2 and d0 = (pi / 2) da; the longitude's
  // d = share (1 + d0 (tau + kappa d0)) likewise.
  c.missAtT = (y0Row_ - vy) - kSqrt2 * s;
  c.missByDa = kSqrt2 * kHalfPi * ct;
  c.missBySquare = kSqrt2 * kHalfPi * kHalfPi / 2 * s;
  c.shareByDa = c.share * kHalfPi;
  c.kappaByDa = kappa * kHalfPi;
  // sin(2t -+ 2g) and cos(2t -+ 2g) for the tooth's test, by the angle
  // sums from sin 2t = 2 s ct and cos 2t = 1 - 2 s^2.
  const double s2t = 2 * s * ct, c2t = 1 - 2 * s * s;
  c.sinLow = s2t * c2g_ - c2t * s2g_;
  c.cosLow = c2t * c2g_ + s2t * s2g_;
  c.sinHigh = s2t * c2g_ + c2t * s2g_;
  c.cosHigh = c2t * c2g_ - s2t * s2g_;
  return true;
}

// The row of tooth near + j. Without kFull a row that is not clearly in
// its tooth is left in doubt: only the first tooth's clear row is asked
// for then.
template <bool kFull>
Mollweide::ToothRow Mollweide::toothRow(const Chain& ch, double j) const {
  constexpr double kShift = 6755399441055744.0;
  ToothRow r;
  const double s = ch.s, ct = ch.ct;
  const double c = -0.5 + (2 * (ch.near + j) + 1) * g_;
  // 2 (t - c) / pi as t's share less the tooth's, each product and sum
  // within 6e-16 all told.
  const double x = ch.tShare - ((ch.near + j) * toothShare_ + toothShare0_);
  if (!(std::abs(x) < 0.999)) return r;
  double cx;
  const double phi = Projections::asinQuick(x, cx);
  const double v = phi * (1 / k);
  r.yd = (v + kShift) - kShift;
  const double dp = r.yd * k - phi;
  // a / pi less x: sin(y k) by the series to the square, as in the teeth.
  const double da = cx * dp - x * (dp * dp / 2);
  const double d0 = kHalfPi * da;
  // The miss sqrt(2) |s - sm| and the longitude as polynomials in da
  // with coefficients from t (the same sums, one product shorter).
  r.e = std::abs(ch.missAtT + da * (ch.missBySquare * da - ch.missByDa));
  r.ee = ch.ee;
  const double d = ch.share + (ch.shareByDa * da) * (ch.tau + ch.kappaByDa * da);
  r.lon = x0_ + d;
  r.elon = std::abs(d) * ch.perLon + 4e-16 * (std::abs(static_cast<double>(x0_)) + std::abs(d));
  if (!(std::abs(v - r.yd) < 0.5 - evRow_) || !(std::abs(d0) < 2e-6)) return r;
  // 2 (c -+ g) + sin(2m -+ 2g) with each sine by its series about 2t -+ 2g
  // to the square of 2 d0.
  const double d2 = 2 * d0;
  const double lowEnd = (2 * (c - g_) + ch.sinLow) + d2 * (ch.cosLow - ch.sinLow * d0);
  const double highEnd = (2 * (c + g_) + ch.sinHigh) + d2 * (ch.cosHigh - ch.sinHigh * d0);
  if (lowEnd < -toothDoubt_ && highEnd > toothDoubt_) {
    if (!inside_ || std::abs(r.lon) + r.elon < kFullTurn) r.state = ToothRow::kClear;
  } else if (kFull && (lowEnd > toothDoubt_ || highEnd < -toothDoubt_)) {
    // The row's sine and cosine from t's.
    const double half = d0 * d0 / 2;
    const double sm = s + ct * d0 - s * half;
    const double cm = ct - s * d0 - ct * half;
    const double up = sm * c2g_ + cm * s2g_, down = sm * c2g_ - cm * s2g_;
    // The angle sums double the doubt of sm and cm at most.
    r.eLow = kSqrt2 * std::min(std::abs(s - up), std::abs(s - down)) - 2 * ch.ee - 4e-15;
    if (otherOk_) r.state = ToothRow::kOther;
  }
  return r;
}

bool Mollweide::answer(const ToothRow& r, double vy, double& lon, double& lat, double& err) const {
  const auto y = static_cast<int32_t>(r.yd);
  lat = y;
  lon = r.lon;
  err = r.elon;
  keepMiss(y, vy, r.e + r.ee);
  return true;
}

bool Mollweide::inverseQuickRest(double vx, double vy, double s, double t, double ct, double& lon, double& lat,
                                 double& err) const {
  Chain c;
  c.s = s;
  c.t = t;
  c.ct = ct;
  if (!chainRows(vx, vy, c)) return false;
  const double g = g_;
  const double enough = enough_;
  // inverse stops at the first row within half a pixel; else it keeps the
  // row of the least miss, the earlier of equal ones. The rows so far: the
  // least of their misses lies within [low, high]; which row has it is
  // known while each new one is clearly above or clearly below all of
  // them.
  ToothRow best;
  double low = HUGE_VAL, high = HUGE_VAL;
  bool known = true;
  double seen[3];
  // A row that beats every row so far, or loses to one, leaves inverse's
  // choice known.
  auto consider = [&](const ToothRow& r) {
    if (r.high() < low) {
      best = r;
      known = true;
    } else if (!(r.low() > high)) {
      known = false;
    }
    low = std::min(low, r.low());
    high = std::min(high, r.high());
  };
  // The teeth in inverse's order; one body for the three keeps this short.
  static constexpr double kTeeth[3] = {0, 1, -1};
#pragma GCC unroll 1
  for (int i = 0; i < 3; ++i) {
    const ToothRow r = toothRow<true>(c, kTeeth[i]);
    if (r.state == ToothRow::kDoubt || std::find(seen, seen + i, r.yd) != seen + i) {
      return inverseQuickTeeth(vx, vy, lon, lat, err);
    }
    seen[i] = r.yd;
    consider(r);
    if (high < enough && known && best.state == ToothRow::kClear) return answer(best, vy, lon, lat, err);
    if (!(low > enough)) return inverseQuickTeeth(vx, vy, lon, lat, err);
  }
  // Between two teeth, beyond 45 degrees: inverse halves down to the last
  // latitude lo of a tooth and the first of the next, whose rows lie below
  // and above t, and takes the nearer of all five rows. The tooth's end
  // (as in inverseQuickTeeth) gives lo; each of the two rows is confirmed
  // in its tooth and on its side of t.
  if (!(std::abs(t) - 2 * g - 1e-4 > kQuarterPi)) return inverseQuickTeeth(vx, vy, lon, lat, err);
  constexpr double kShift = 6755399441055744.0;  // f >= 0: its nearest whole, as nearbyint rounds
  const double K = (c.f + kShift) - kShift;
  const double q = 1 - 4 * g * K;
  if (!(std::abs(q) < 0.999)) return inverseQuickTeeth(vx, vy, lon, lat, err);
  double cq, cb;
  const double twoR = std::copysign(kPi, t) - Projections::asinQuick(q, cq);
  const double ab = (twoR + q) * kInvPi;
  if (!(std::abs(ab) < 0.999)) return inverseQuickTeeth(vx, vy, lon, lat, err);
  const double phiB = Projections::asinQuick(ab, cb);
  const double loD = std::floor(phiB * (1 / k));
  const double em = emTooth_, trig = 7e-15;
  // The rows of lo (tooth K - 1) and lo + 1 (tooth K): a by the series
  // from ab (|dp| <= 1.8e-6, exact), the sine and cosine of m quick.
  auto endRow = [&](double yd, double cell, ToothRow& r, double& m) {
    const double cc = -0.5 + (2 * cell + 1) * g;
    const double dp = yd * k - phiB;
    if (!(std::abs(dp) < 1.8e-6)) return false;
    m = kHalfPi * (ab + cb * dp - ab * (dp * dp / 2)) + cc;
    double sm, cm;
    sinCosQuick(m, sm, cm);
    if (!(cm > 0.1)) return false;
    const double s2m = 2 * sm * cm, c2m = 1 - 2 * sm * sm;
    const double base = 2 * cc + s2m * c2g_, side = 2 * g + c2m * s2g_;
    if (!(base - side < -toothDoubt_ && base + side > toothDoubt_)) return false;
    r.yd = yd;
    r.e = std::abs(y0Row_ - kSqrt2 * sm - vy);
    r.ee = c.ee;
    const double perCos = 1 / cm;
    const double d = vx * kPerShare * perCos;
    r.lon = x0_ + d;
    r.elon = std::abs(d) * ((em + trig + 2e-16) * perCos * 1.01 + 1.25e-15) +
             4e-16 * (std::abs(static_cast<double>(x0_)) + std::abs(d));
    r.state = ToothRow::kClear;
    return !inside_ || std::abs(r.lon) + r.elon < kFullTurn;
  };
  ToothRow r1, r2;
  double m1, m2;
  // m within em of inverse's, a / 2 + c within 2e-15 of m's sum.
  const double side = em + kRowAngleError + 4e-15;
  if (!endRow(loD, K - 1, r1, m1) || !endRow(loD + 1, K, r2, m2) || !(m1 < t - side) || !(m2 > t + side)) {
    return inverseQuickTeeth(vx, vy, lon, lat, err);
  }
  for (const ToothRow* r : {&r1, &r2}) {
    if (std::find(seen, seen + 3, r->yd) != seen + 3) return inverseQuickTeeth(vx, vy, lon, lat, err);
    consider(*r);
  }
  if (known && best.state == ToothRow::kClear) return answer(best, vy, lon, lat, err);
  return inverseQuickTeeth(vx, vy, lon, lat, err);
}

}  // namespace geo::proj
