#include "geo/CLhtPic.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "geo/CKyoho.h"
#include "geo/Projections.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace geo {

namespace {

// The angle constants of every picture. They are deliberately the truncated
// values: pictures and stamps of other instances match only with them.
constexpr double k = 1.74533e-06;   // radians per LHT unit
constexpr double kd = 0.0174533;    // radians per degree
constexpr double u = 1.11111e-06;   // LHT unit as a fraction of 90 degrees
constexpr double kLhtPerRadian = 572958;

const double kPi = 4 * std::atan(1.0);
const double kHalfPi = 2 * std::atan(1.0);
const double kQuarterPi = std::atan(1.0);
const double kSqrt2 = std::sqrt(2.0);
const double kLn10 = std::log(10.0);

constexpr int32_t kFullTurn = 3600000;
constexpr int32_t kPole = 900000;
constexpr int32_t kFarOut = 2 * kFullTurn;

// The Mollweide bisection count comes from the float scale, so it never
// exceeds 121 steps (the smallest positive float gives n = 120); the bound
// only guards against a future caller with another type.
constexpr int kMaxThetaSteps = 128;

using Projections::sgn;
using Projections::toInt32;

// A 64-bit intermediate stored into a 32-bit variable: fails outside.
inline bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

inline void sinCos(double a, double& s, double& c) { ::sincos(a, &s, &c); }

// The scale factor rule: divisor of 56.7 / bai and whether the centre
// latitude enters, per projection number 0..12.
struct ScaleRule {
  double divisor;
  bool centreLatitude;
};
constexpr ScaleRule kScaleRules[] = {
    {1.57, false},     // 0 orthographic
    {1.57, false},     // 1 azimuthal equidistant
    {1.57, false},     // 2 Lambert azimuthal equal-area
    {1.57, false},     // 3 conic
    {1.57, false},     // 4 Bonne
    {1, true},         // 5 Mercator
    {1, true},         // 6 Miller
    {1, false},        // 7 equidistant cylindrical
    {1, false},        // 8 Sanson-Flamsteed
    {1.57, false},     // 9 Mollweide
    {0.62369, false},  // 10 Eckert's 6th
    {1, false},        // 11 none
    {1, false},        // 12 Sanson-Flamsteed with the inset
};

// The nine candidates of one search pass, in the order they are tried.
constexpr int kCandidates[9][2] = {{0, 0},  {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                   {0, 1},  {1, -1},  {1, 0},  {1, 1}};

}  // namespace

// ---------------------------------------------------------------------------
// View set-up

void CLhtPic::Make_LpxProperty(int16_t picprn, int16_t zuho, int32_t psmx, int32_t psmy,
                               int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                               float fukaku, int32_t tppx, int32_t tppy, int16_t Zarja,
                               float Kyori, float rbank, int32_t psyp) {
  if (picprn == 1) {
    if (tppx == 0) throw runtime::Error(runtime::ErrDivisionByZero);
    bai_ = static_cast<float>(static_cast<double>(bai) / tppx);
  } else {
    bai_ = bai;
  }
  Mpmbai_ = bai;
  psmx_ = psmx;
  psmy_ = psmy;
  sbnowx_ = sbnowx;
  sbnowy_ = sbnowy;
  zuho_ = zuho;
  houi_ = houi;
  fukaku_ = fukaku;
  Zarja_ = Zarja;
  Kyori_ = Kyori;
  rbank_ = rbank;
  psyp_ = psyp;
  centre_.stale = true;
  MaphyojiXYSRote(tppx, tppy);
}

double CLhtPic::Zuho_Picbai(int16_t z, float s, int32_t y0) const {
  if (s == 0) return 0;
  const double c = 56.7 / s;
  const ScaleRule rule =
      z >= 0 && z < static_cast<int>(std::size(kScaleRules)) ? kScaleRules[z] : ScaleRule{1, false};
  if (rule.centreLatitude) {
    return std::abs(static_cast<int64_t>(y0)) >= 450000 ? c * std::cos(0.7853985)
                                                        : c * std::cos(y0 * k);
  }
  return rule.divisor == 1 ? c : c / rule.divisor;
}

void CLhtPic::MaphyojiXYSRote(int32_t tppx, int32_t tppy) {
  picbai_ = Zuho_Picbai(zuho_, bai_, sbnowy_);
  mpmpicbai_ = runtime::CSng(Zuho_Picbai(zuho_, Mpmbai_, sbnowy_));
  if (tppx == 0 || tppy == 0) throw runtime::Error(runtime::ErrDivisionByZero);
  picbaiptwx_ = picbai_ / tppx;
  picbaiptwy_ = picbai_ / tppy;
  Dx_ = picbaiptwx_ * 900000;
  Dy_ = picbaiptwy_ * 900000;
  Sx_ = runtime::CLng(Dx_);
  Sy_ = runtime::CLng(Dy_);

  perspective_ = fukaku_ >= 10;
  Fukrad_ = std::sin((90 - static_cast<double>(fukaku_)) * kd);
  Psype_ = std::cos((90 - static_cast<double>(fukaku_)) * kd);
  sinCos(Fukrad_, sinFukrad_, cosFukrad_);
  globe_ = zuho_ >= 0 && zuho_ <= 2;
  hiddenThreshold_ = zuho_ >= 1 && zuho_ <= 3 ? -0.99 : 0;

  h_ = houi_ * kd;
  sinCos(-h_, sh_, ch_);
  sinCos(-static_cast<double>(rbank_), sb_, cb_);
  sinCos(h_, sinH_, cosH_);

  // M brings the centre to the front with the direction houi straight up.
  double sL, cL, sP, cP;
  sinCos(sbnowx_ * k, sL, cL);
  sinCos(sbnowy_ * k, sP, cP);
  const double sH = sinH_, cH = cosH_;
  M_[0] = cH * cL + sL * sP * sH;
  M_[1] = sL * sP * cH - sH * cL;
  M_[2] = cP * sL;
  M_[3] = cP * sH;
  M_[4] = cH * cP;
  M_[5] = -sP;
  M_[6] = cL * sP * sH - cH * sL;
  M_[7] = sH * sL + cL * sP * cH;
  M_[8] = cL * cP;

  // T tilts the picture by the true depression angle.
  double sF, cF;
  sinCos(fukaku_ * kd, sF, cF);
  const double T[9] = {1, 0, 0, 0, cF, sF, 0, -sF, cF};
  for (int i = 0; i < 9; ++i) T_[i] = T[i];

  // The centre's own vector after both turns, U(L0, P0) M T.
  const double ux = cP * sL, uy = -sP, uz = cP * cL;
  const double my = ux * M_[1] + uy * M_[4] + uz * M_[7];
  const double mz = ux * M_[2] + uy * M_[5] + uz * M_[8];
  const double s1 = my * T_[4] + mz * T_[7];
  const double s2 = my * T_[5] + mz * T_[8];

  centre_.stale = true;
  if (!perspective_) {
    Kyori_ = 0;
    return;
  }
  Ex_ = 0;
  if (globe_) {
    Ey_ = s1;
    Ez_ = Kyori_ + s2;
    globePerspective_ = 1;
  } else {
    Ey_ = 0;
    Ez_ = Kyori_;
    globePerspective_ = 0;
  }
}

void CLhtPic::MaphyojixyRote2(int32_t o_chipx, int32_t o_chipy) {
  Chipx_ = o_chipx;
  Chipy_ = o_chipy;
}

void CLhtPic::setPrinterScale(float scaleWidth, float scaleHeight) {
  printerLimitX_ = runtime::CLng(scaleWidth) / 2;
  printerLimitY_ = runtime::CLng(scaleHeight) / 2;
}

void CLhtPic::setSbnowx(int32_t v) {
  sbnowx_ = v;
  centre_.stale = true;
}

void CLhtPic::setSbnowy(int32_t v) {
  sbnowy_ = v;
  centre_.stale = true;
}

void CLhtPic::setBai(float v) {
  bai_ = v;
  centre_.stale = true;
}

float CLhtPic::picbaiptwx() const { return runtime::CSng(picbaiptwx_); }
float CLhtPic::picbaiptwy() const { return runtime::CSng(picbaiptwy_); }
float CLhtPic::Fukrad() const { return runtime::CSng(Fukrad_); }
float CLhtPic::Psype() const { return runtime::CSng(Psype_); }

bool CLhtPic::Get_w123mode() const {
  return (Mpmbai_ > 5000 || std::abs(static_cast<int64_t>(sbnowx_)) > 900000) && zuho_ > 2;
}

void CLhtPic::refreshCentre() {
  Centre& c = centre_;
  const int32_t y0 = sbnowy_;
  const double ay0 = std::abs(static_cast<double>(y0));
  c.sgnY0 = sgn(y0);

  // The centre terms of Mercator and Miller. At a pole the Mercator tangent
  // turns negative; its logarithm does not exist and the term stays 0.
  const double tm = std::tan((ay0 / 2 + 450000) * k);
  c.mercatorB = tm > 0 ? std::log(tm) / kLn10 : 0;
  const double tl = std::tan((2 * ay0 / 5 + 450000) * k);
  c.millerB = tl > 0 ? std::log(tl) / kLn10 : 0;

  // Conic and Bonne touch the globe at 30 degrees in the centre's hemisphere.
  const int p1deg = y0 >= 0 ? 30 : -30;
  c.p1 = p1deg * kd;
  c.p1Lht = p1deg * 10000;
  c.coneK = 1 / std::tan(c.p1);
  c.coneN = std::sin(c.p1);
  c.conicRho0 = c.coneK - std::tan(y0 * k - c.p1);
  c.bonneRho0 = c.coneK - (static_cast<double>(static_cast<int64_t>(y0) - c.p1Lht) * u) * kHalfPi;

  // Mollweide: the bisection count follows the scale; a scale without a
  // logarithm (0, negative, NaN) leaves every theta at 0.
  c.thetaOk = false;
  c.thetaSteps = 0;
  int32_t n = 0;
  if (bai_ > 0 && toInt32(std::log(1 / static_cast<double>(bai_)) + 17, n)) {
    c.thetaOk = true;
    c.thetaSteps = n < 0 ? 0 : (n + 1 > kMaxThetaSteps ? kMaxThetaSteps : n + 1);
  }
  double t0 = 0;
  if (c.thetaOk) Mollweide_Theta(kPi * std::sin(y0 * k), t0);
  c.mollweideY0 = kSqrt2 * std::sin(t0);

  // The azimuthal radii of a hidden globe point, as the globe routine
  // computes them from vz at the threshold.
  const double vz = hiddenThreshold_;
  c.hiddenArc = kHalfPi - std::atan(vz / std::sqrt(1 - vz * vz));
  c.hiddenChord = 2 * std::sin(c.hiddenArc / 2);
  c.stale = false;
}

// ---------------------------------------------------------------------------
// Quick forward path
//
// In a flat view every point goes first through cheap polynomial forms of
// the same formulas (Projections.h). Each routine below returns the vector
// together with `err`, a bound on how far either component can lie from the
// vector the plain routines above compute for the same point: the library
// functions' own error, the polynomials' and every rounding of both ways,
// generously. Only when the pixel conversion lies further than that from a
// half (and the visibility test further from its threshold) is the quick
// pixel taken: then it is necessarily the plain one. Anything else (a
// rounding too close to call, a pole, a huge argument, NaN) goes the plain
// way, which stays the definition of every result.

namespace {

using Projections::atanQuick;
using Projections::kQuickTrigError;
using Projections::kQuickTrigRange;
using Projections::sinCosQuick;

constexpr double kEps = 1.2e-16;  // above the relative rounding of one operation

// The bound on the globe vector U(l, p) M: three products of two quick
// factors each, against the library's, through a rotation matrix.
constexpr double kGlobeError = 4 * kQuickTrigError + 1e-15;

// The rounded value when `v` is certain to round there although it may be
// off by `e`; false where the conversion could go either way or fail.
inline bool certainInt32(double v, double e, int32_t& out) {
  if (!(std::abs(v) < 2e9)) return false;
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  const double r = (v + kShift) - kShift;
  if (!(std::abs(v - r) + e < 0.5)) return false;
  out = static_cast<int32_t>(r);
  return true;
}

// log(tan z) / ln 10 as the plain formulas compute it, within errA; false
// outside the quick function's range.
[[gnu::always_inline]] inline bool log10Tan(double z, double& A, double& errA) {
  if (!(z >= Projections::kLog10TanFrom && z < Projections::kLog10TanTo)) return false;
  A = Projections::log10TanQuick(z);
  errA = Projections::kQuickLog10TanError;
  return true;
}

}  // namespace

[[gnu::always_inline]] inline bool CLhtPic::quickForward(int32_t lx, int32_t ly, int32_t& x, int32_t& y, double& F) const {
  double vx = 0, vy = 0, err = 0;
  if (globe_) {
    if (!quickGlobe(lx, ly, vx, vy, err, F)) return false;
  } else {
    if (!quickFlat(lx, ly, vx, vy, err)) return false;
    F = 1;
    if (sh_ != 0) {
      const double rx = vx * ch_ - vy * sh_;
      const double ry = vx * sh_ + vy * ch_;
      err = 1.5 * err + 6 * kEps * (std::abs(vx) + std::abs(vy));
      vx = rx;
      vy = ry;
    }
  }
  const double px = Sx_ * vx, py = Sy_ * vy + psyp_;
  const double ex = std::abs(static_cast<double>(Sx_)) * err + 4 * kEps * std::abs(px);
  const double ey = std::abs(static_cast<double>(Sy_)) * err +
                    4 * kEps * (std::abs(py) + std::abs(static_cast<double>(psyp_)));
  int32_t rx, ry;
  if (!certainInt32(px, ex, rx) || !certainInt32(py, ey, ry)) return false;
  x = rx;
  y = ry;
  return true;
}

[[gnu::always_inline]] inline bool CLhtPic::quickGlobe(int32_t lx, int32_t ly, double& vx, double& vy, double& err,
                         double& F) const {
  double sl, cl, sp, cp;
  sinCosQuick(lx * k, sl, cl);
  sinCosQuick(ly * k, sp, cp);
  const double ux = cp * sl, uy = -sp, uz = cp * cl;
  const double v0 = ux * M_[0] + uy * M_[3] + uz * M_[6];
  const double v1 = ux * M_[1] + uy * M_[4] + uz * M_[7];
  const double v2 = ux * M_[2] + uy * M_[5] + uz * M_[8];

  // Visible, or hidden in mode 0 (which keeps the point where it is); the
  // rim moves of the other modes go the plain way.
  const bool visible = v2 - hiddenThreshold_ > kGlobeError;
  if (!visible && !(hiddenThreshold_ - v2 > kGlobeError && mode_ == 0)) return false;
  F = visible ? 1 : 0;
  if (zuho_ != 1 && zuho_ != 2) {
    vx = v0;
    vy = v1;
    err = kGlobeError;
    return true;
  }

  // The azimuthal radius: the arc arccos vz (1), or the chord
  // sqrt(2 (1 - vz)) (2), in the direction of (vx, vy). Near the centre and
  // the antipode the plain arc tangent of vz / sqrt(1 - vz^2) magnifies the
  // error of vz by 1 / sqrt(1 - |vz|), and so does the bound.
  // Within 90 degrees of the centre and not next to it, the equidistant
  // radius in the point's direction is (vx, vy) times the arc over the
  // parallel's radius sqrt(1 - vz^2), in one polynomial. That radius stands
  // for |(vx, vy)|; the two differ by |v|^2 - 1 (at most 5 kGlobeError)
  // over twice the radius, which with the radius above 1e-3 adds below
  // 1e4 kGlobeError to what the arc and the direction of the route below
  // may carry (below 2e4 kGlobeError there).
  if (zuho_ == 1 && visible && v2 >= 0 && v2 < 1 && v0 * v0 + v1 * v1 > 1e-6) {
    const double g = Projections::arcRatioQuick(v2);
    vx = v0 * g;
    vy = v1 * g;
    err = 3e4 * kGlobeError + 1e-13 + Projections::kQuickArcRatioError;
    return true;
  }
  double radius, radiusErr;
  if (visible) {
    const double below = 1 - v2, above = 1 + v2;
    const double gap = std::min(below, above);
    if (!(gap > 1e4 * kGlobeError)) return false;
    radius = zuho_ == 1 ? 2 * atanQuick(std::sqrt(below / above)) : std::sqrt(2 * below);
    radiusErr = 1.1 * kGlobeError / std::sqrt(gap) + 1e-14;
  } else {
    // The plain way puts a hidden point at vz = threshold: a fixed radius.
    radius = zuho_ == 1 ? centre_.hiddenArc : centre_.hiddenChord;
    radiusErr = 0;
  }
  const double r = std::sqrt(v0 * v0 + v1 * v1);
  if (!(r > 1e4 * kGlobeError)) return false;
  const double invR = 1 / r;
  const double dirErr = 3 * kGlobeError * invR + 1e-15;
  vx = radius * (v0 * invR);
  vy = radius * (v1 * invR);
  err = radiusErr + std::abs(radius) * (dirErr + 4 * kEps);
  return true;
}

[[gnu::always_inline]] inline bool CLhtPic::quickFlat(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
  const Centre& c = centre_;
  const double dl = static_cast<double>(static_cast<int64_t>(x) - sbnowx_);
  switch (zuho_) {
    case 7:  // the same operations as the plain routine
      vx = dl * u;
      vy = static_cast<double>(static_cast<int64_t>(sbnowy_) - y) * u;
      err = 0;
      return true;
    case 8:
    case 12: {
      int64_t xm = x, ym = y;
      if (zuho_ == 12 && x / 10000.0 < 132.5 && y / 10000.0 < 30) {
        xm += 29000;
        ym += 160000;
      }
      const double dm = static_cast<double>(xm - sbnowx_);
      double s, cy;
      sinCosQuick(y * k, s, cy);
      vx = dm * cy * u;
      vy = static_cast<double>(sbnowy_ - ym) * u;
      err = std::abs(dm * u) * 1.01 * kQuickTrigError + 6 * kEps * std::abs(vx);
      return true;
    }
    case 10: {
      double s, cy;
      sinCosQuick(y * k, s, cy);
      vx = dl * 0.31184 * (1 + cy) * u;
      vy = static_cast<double>(static_cast<int64_t>(sbnowy_) - y) * 0.62369 * u;
      err = std::abs(dl * 0.31184 * u) * 1.01 * kQuickTrigError + 10 * kEps * std::abs(vx);
      return true;
    }
    case 5: {
      vx = dl * u;
      int32_t yc = y;
      if (std::abs(y) >= 850000) yc = sgn(y) * 850000;
      double A, errA;
      if (!log10Tan((std::abs(yc) / 2.0 + 450000) * k, A, errA)) return false;
      const double B = c.sgnY0 * c.mercatorB;
      vy = 1.5 * (B - sgn(yc) * A);
      err = 1.5 * (errA + 4 * kEps * (std::abs(A) + std::abs(B)));
      return true;
    }
    case 6: {
      int64_t d = static_cast<int64_t>(x) - sbnowx_;
      if (d < -kFullTurn) d += kFullTurn;
      vx = static_cast<double>(d) * u;
      int32_t yc = y;
      if (std::abs(y) >= kPole) yc = sgn(y) * 899999;
      double A, errA;
      if (!log10Tan((2.0 * std::abs(yc) / 5 + 450000) * k, A, errA)) return false;
      const double B = c.sgnY0 * c.millerB;
      vy = 1.9 * (B - sgn(yc) * A);
      err = 1.9 * (errA + 4 * kEps * (std::abs(A) + std::abs(B)));
      return true;
    }
    case 3: {
      int32_t yc = y;
      if (sbnowy_ >= 0) {
        if (yc < -600000) yc = -600000;
      } else if (yc > 600000) {
        yc = 600000;
      }
      // rho = K - tan(yc k - p1). Nearer the pole of the tangent the
      // quotient of the quick sine and cosine, whose error grows as the
      // cosine goes to 0.
      const double a = yc * k - c.p1;
      double t, errT;
      if (std::abs(a) < Projections::kTanQuickRange) {
        t = Projections::tanQuick(a);
        errT = Projections::kQuickTanError * std::max(1.0, std::abs(t));
      } else {
        double sa, ca;
        sinCosQuick(a, sa, ca);
        if (!(std::abs(ca) > 1e-3)) return false;
        const double invC = 1 / ca;
        t = sa * invC;
        errT = 1.01 * kQuickTrigError * (1 + std::abs(t)) * std::abs(invC);
      }
      const double rho = c.coneK - t;
      const double errRho = errT + 4 * kEps * (std::abs(t) + std::abs(rho) + std::abs(c.coneK));
      const double theta = c.coneN * dl * k;
      if (!(std::abs(theta) <= kQuickTrigRange)) return false;
      double st, ct;
      sinCosQuick(theta, st, ct);
      vx = rho * st;
      vy = rho * ct - c.conicRho0;
      err = std::abs(rho) * kQuickTrigError + errRho +
            4 * kEps * (std::abs(rho) + std::abs(c.conicRho0));
      return true;
    }
    case 4: {
      const double d = static_cast<double>(static_cast<int64_t>(y) - c.p1Lht) * u * kHalfPi;
      const double rho = c.coneK - d;
      if (rho == 0) return false;
      double s, cy;
      sinCosQuick(y * k, s, cy);
      const double g = dl * k / rho;
      const double E = dl * k * cy / rho;
      const double errE = std::abs(g) * 1.01 * kQuickTrigError + 8 * kEps * std::abs(E);
      if (!(std::abs(E) <= kQuickTrigRange)) return false;
      double se, ce;
      sinCosQuick(E, se, ce);
      vx = rho * se;
      vy = rho * ce - c.bonneRho0;
      err = std::abs(rho) * (kQuickTrigError + errE) +
            4 * kEps * (std::abs(rho) + std::abs(c.bonneRho0));
      return true;
    }
    case 9: {
      // theta is the plain one, bit for bit: only its sine and cosine are quick.
      double t = 0;
      if (c.thetaOk) Mollweide_Theta(kPi * std::sin(y * k), t);
      double st, ct;
      sinCosQuick(t, st, ct);
      const double w = dl * kQuarterPi * 2;
      vx = w * ct * u;
      vy = c.mollweideY0 - kSqrt2 * st;
      err = std::abs(w * u) * 1.01 * kQuickTrigError + 6 * kEps * std::abs(vx) +
            kSqrt2 * 1.01 * kQuickTrigError + 4 * kEps * (std::abs(c.mollweideY0) + 2);
      return true;
    }
    default:  // no projection: the centre
      vx = vy = err = 0;
      return true;
  }
}

// ---------------------------------------------------------------------------
// Forward pipeline

inline void CLhtPic::PicClamp(int32_t& x, int32_t& y, int16_t target) const {
  int32_t lx = 0, ly = 0;
  if (target == 0) {
    lx = ly = 4095;
  } else if (target == 1) {
    lx = printerLimitX_;
    ly = printerLimitY_;
  }
  int64_t cx = x, cy = y;
  if (std::abs(cx) > lx) cx = cx < 0 ? -static_cast<int64_t>(lx) : lx;
  if (std::abs(cy) > ly) cy = cy < 0 ? -static_cast<int64_t>(ly) : ly;
  cx += psmx_;
  cy += psmy_;
  if (!fits32(cx) || !fits32(cy)) throw runtime::Error(runtime::ErrOverflow);
  x = static_cast<int32_t>(cx);
  y = static_cast<int32_t>(cy);
}

// The whole per-point pipeline, inlined into each public forward member
// and into the inverse search.
[[gnu::always_inline]] inline float CLhtPic::pipeline(int32_t& x, int32_t& y, int16_t linego) {
  // Positions more than two turns out are brought in once at the entry: a
  // longitude by whole turns, a latitude to its pole. Nearer values stay as
  // they are: the map repeats longitudes a turn away, and the inverse search
  // steps a little beyond the poles on its way.
  int32_t lx = x, ly = y;
  if (lx > kFarOut || lx < -kFarOut) {
    lx = static_cast<int32_t>(std::remainder(static_cast<double>(lx), kFullTurn));
  }
  if (ly > kFarOut || ly < -kFarOut) ly = ly > 0 ? kPole : -kPole;
  if (centre_.stale) refreshCentre();

  double F = 0;
  if (perspective_ || !quickForward(lx, ly, x, y, F)) F = plainForward(lx, ly, linego, x, y);

  if (Zarja_ != 0) {
    if (mode_ == -3 && y < static_cast<int64_t>(Chipy_) - psmy_) y = -1000;
    const double bx = x, by = y;
    int32_t r;
    if (toInt32(bx * cb_ - by * sb_, r)) x = r;
    if (toInt32(bx * sb_ + by * cb_, r)) y = r;
  }

  // The factor as a float; one beyond the float range is not stored.
  if (std::abs(F) > std::numeric_limits<float>::max()) return 0;
  return static_cast<float>(F);
}

double CLhtPic::plainForward(int32_t lx, int32_t ly, int16_t linego, int32_t& x, int32_t& y) {
  double v[3] = {0, 0, 0};
  double F = 0;
  if (globe_) {
    F = LHTtoXY_Globe(v, lx * k, ly * k);
  } else {
    switch (zuho_) {
      case 3: LHTtoXY_Conic(v, lx, ly); break;
      case 4: LHTtoXY_Bonne(v, lx, ly); break;
      case 5: LHTtoXY_Mercator(v, lx, ly); break;
      case 6: LHTtoXY_Miller(v, lx, ly); break;
      case 7: LHTtoXY_EqCyl(v, lx, ly); break;
      case 8: LHTtoXY_Sanson(v, lx, ly); break;
      case 9: LHTtoXY_Mollweide(v, lx, ly); break;
      case 10: LHTtoXY_Eckert(v, lx, ly); break;
      case 12: LHTtoXY_SansonInset(v, lx, ly); break;
      default: break;
    }
    // The globe turns inside M; flat maps turn here.
    if (sh_ != 0) {
      const double vx = v[0] * ch_ - v[1] * sh_;
      const double vy = v[0] * sh_ + v[1] * ch_;
      v[0] = vx;
      v[1] = vy;
    }
  }

  if (perspective_) {
    F = XY_Perspective(v, linego);
  } else if (!(globe_ && (mode_ == 0 || F == -1))) {
    F = 1;
  }

  int32_t r;
  if (toInt32(Sx_ * v[0], r)) x = r;
  if (toInt32(Sy_ * v[1] + psyp_, r)) y = r;
  return F;
}

float CLhtPic::LHTtopicXY_LpsubM(int32_t& x, int32_t& y, int16_t linego) {
  return pipeline(x, y, linego);
}

float CLhtPic::LHTtoPICXY1(int32_t& retx, int32_t& rety) {
  mode_ = 0;
  const float f = pipeline(retx, rety, 0);
  PicClamp(retx, rety, 0);
  return f;
}

float CLhtPic::LHTtoPPXY1(int32_t& retx, int32_t& rety, int16_t target) {
  mode_ = 0;
  const float f = pipeline(retx, rety, 0);
  PicClamp(retx, rety, target);
  return f;
}

// ---------------------------------------------------------------------------
// Perspective view

double CLhtPic::XY_Perspective(double v[3], int16_t linego) {
  const double Q = Psype_;
  if (globePerspective_ == 0) {
    // Flat maps lie in a plane tilted by the stored Fukrad number.
    v[1] = sinFukrad_ * v[1];
    v[2] = cosFukrad_ * v[1];
    if (v[2] < Ez_) {
      const double den = Ez_ - v[2];
      v[0] = v[0] * Ez_ / den;
      v[1] = v[1] * Ez_ / den;
      return Kyori_ / std::abs(v[2] - Ez_);
    }
    v[0] *= 100;
    v[1] *= 100;
    return 0.01;
  }

  const double ty = v[1] * T_[4] + v[2] * T_[7];
  const double tz = v[1] * T_[5] + v[2] * T_[8];
  v[1] = ty;
  v[2] = tz;
  if (linego == 0 && mode_ == -3 && v[2] < 0) {
    v[0] = v[1] = -10;
    return 0.01;
  }
  const bool visible = v[2] >= hiddenThreshold_;
  if (!visible) Horizon_Clip(v);

  const double ex = v[0] - Ex_, ey = v[1] - Ey_, ez = v[2] - Ez_;
  const double d = std::sqrt(ex * ex + ey * ey + ez * ez);
  double q = 0;  // a zero distance leaves no factor
  if (d != 0) {
    const double t = Kyori_ / d;
    if (std::isfinite(t)) q = t;
  }

  if (visible) {
    if (v[1] <= -Q) {
      v[0] = q * v[0];
      v[1] = (Q + v[1]) * q;
    } else if (v[1] > -Q) {
      v[0] = q * v[0];
      if (q < 1) {
        if (q != 0) v[1] = (Q + v[1]) / q;
      } else {
        v[1] = (Q + v[1]) * q;
      }
    }
    return q;
  }
  if (v[1] > -Q && q < 1) {
    if (q != 0) {
      v[0] = v[0] / q;
      v[1] = (Q + v[1]) / q;
    }
  } else {
    v[0] = q * v[0];
    v[1] = (Q + v[1]) * q;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Inverse
//
// Every step of the forward pipeline is undone in the opposite order: the
// centre, the bank, psyp and the integer pixel factors, the perspective,
// the heading, and last the projection's own formula as it draws (its
// truncated constants, its stretched Mercator and Miller, its Mollweide
// and Eckert forms, its conic). What the rounding of pixels and LHT units
// leaves is settled by a search over whole LHT units around the answer.

namespace {

// Where the inverse search stops: a position whose pixel lies this close
// (squared pixels) to the target is the answer.
constexpr int64_t kHitSquared = 0;
constexpr double kTurnInside = kFullTurn - 1;

inline bool finiteBoth(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

int16_t CLhtPic::PicXYtoLht(int32_t& x, int32_t& y) {
  if (centre_.stale) refreshCentre();
  int32_t ax = 0, ay = 0;
  // Positions more than two turns out are brought in by the forward
  // pipeline before they are projected, so only nearer ones can be checked.
  const bool defined = PicXYtoLht_Estimate(ax, ay, x, y);
  if (defined && ax >= -kFarOut && ax <= kFarOut) PicXYtoLht_Refine(ax, ay, x, y);
  mode_ = 0;
  if (ax >= kFullTurn || ax <= -kFullTurn) ax %= kFullTurn;  // keeps the sign
  if (ay > kPole) ay = kPole;
  if (ay < -kPole) ay = -kPole;
  x = ax;
  y = ay;
  return 0;
}

// The unclamped picture offset of an LHT position in mode 0, and its
// squared distance from the target offset (tx, ty).
int64_t CLhtPic::missOf(int32_t ax, int32_t ay, int64_t tx, int64_t ty) {
  mode_ = 0;
  int32_t px = ax, py = ay;
  pipeline(px, py, 0);
  const int64_t ex = px - tx, ey = py - ty;
  // Beyond about 3e9 pixels a miss cannot matter; keeps the square in range.
  const int64_t cx = std::min<int64_t>(std::abs(ex), 3000000000), cy = std::min<int64_t>(std::abs(ey), 3000000000);
  return cx * cx + cy * cy;
}

// The answer of the exact inverse lies within rounding of the target, so
// the search starts with steps of a few pixels and halves them down to
// one LHT unit. Each pass tries the eight neighbours of the best position
// in the Part's order; a neighbour strictly closer is taken, so the first
// of equals wins. Bounded: at most 40 passes of 8 projections.
void CLhtPic::PicXYtoLht_Refine(int32_t& ax, int32_t& ay, int32_t bx, int32_t by) {
  const int64_t tx = static_cast<int64_t>(bx) - psmx_, ty = static_cast<int64_t>(by) - psmy_;
  int64_t best = missOf(ax, ay, tx, ty);
  if (best <= kHitSquared || !(picbaiptwx_ > 0)) return;
  // A step of the miss in pixels (at least two), at the centre's scale;
  // where that ends short (on a fold of the bird's-eye globe, where many
  // positions crowd into a few pixels), the Part's wide steps of 100 pixels.
  best = searchAround(ax, ay, tx, ty, best, std::max(2.0, std::sqrt(static_cast<double>(best))));
  if (best > 1) searchAround(ax, ay, tx, ty, best, 100);
}

int64_t CLhtPic::searchAround(int32_t& ax, int32_t& ay, int64_t tx, int64_t ty, int64_t best,
                              double pixels) {
  double s = pixels / picbaiptwx_;
  if (!(s < 1e8)) s = 1e8;
  const double first = s;
  const bool inside = std::abs(ax) < kFullTurn;
  for (int pass = 0; pass < 40 && best > kHitSquared; ++pass) {
    if (s < 0.5) {
      if (s < 0.25) break;
      s = 1;  // the last passes try the neighbouring units themselves
    }
    bool moved = false;
    const int32_t cx = ax, cy = ay;
    for (int i = 1; i < 9 && best > kHitSquared; ++i) {
      int32_t x, y;
      double nx = cx + kCandidates[i][0] * s;
      if (inside) nx = std::clamp(nx, -kTurnInside, kTurnInside);
      // Not beyond a pole: the answer is held at the pole.
      const double ny = std::clamp(cy + kCandidates[i][1] * s, -1.0 * kPole, 1.0 * kPole);
      if (!toInt32(nx, x) || !toInt32(ny, y)) continue;
      const int64_t m = missOf(x, y, tx, ty);
      if (m < best) {
        best = m;
        ax = x;
        ay = y;
        moved = true;
      }
    }
    // A walk that keeps moving lengthens its step again, up to the first.
    if (moved && s < first) s = std::min(2 * s, first);
    if (!moved) s = s == 1 ? 0 : s / 2;
  }
  return best;
}

// The projected vector of a picture point: the centre, the bank, psyp and
// the integer pixel factors taken off. False for a view without scale.
bool CLhtPic::vectorOfPixel(int32_t X, int32_t Y, double& vx, double& vy) const {
  double dx = static_cast<double>(X) - psmx_, dy = static_cast<double>(Y) - psmy_;
  if (Zarja_ != 0) {
    const double bx = dx * cb_ + dy * sb_, by = -dx * sb_ + dy * cb_;
    dx = bx;
    dy = by;
  }
  if (Sx_ == 0 || Sy_ == 0) return false;
  vx = dx / Sx_;
  vy = (dy - psyp_) / Sy_;
  return finiteBoth(vx, vy);
}

bool CLhtPic::PicXYtoLht_Estimate(int32_t& ax, int32_t& ay, int32_t X, int32_t Y) {
  const int32_t x0 = sbnowx_, y0 = sbnowy_;
  const bool projected = (zuho_ >= 0 && zuho_ <= 10) || zuho_ == 12;
  if (!projected) {
    ax = ay = 0;
    return false;
  }
  ax = x0;
  ay = y0;
  double vx, vy;
  if (!vectorOfPixel(X, Y, vx, vy)) return false;
  double lon = 0, lat = 0;
  bool ok;
  if (globe_) {
    ok = perspective_ ? inverseGlobeTilted(vx, vy, lon, lat) : inverseGlobe(vx, vy, lon, lat);
  } else {
    if (perspective_ && !untilt(vx, vy)) return true;  // level with or behind the eye
    if (sh_ != 0) {
      const double ux = vx * ch_ + vy * sh_, uy = -vx * sh_ + vy * ch_;
      vx = ux;
      vy = uy;
    }
    ok = inverseFlat(vx, vy, lon, lat);
  }
  if (!ok) return true;
  // Answers lie within a turn of the prime meridian: PicXYtoLht takes
  // whole turns off, which would move a pixel beyond them elsewhere.
  // (A centre beyond them keeps its own longitudes.)
  if (std::abs(x0) < kFullTurn) lon = std::clamp(lon, -kTurnInside, kTurnInside);
  lat = std::clamp(lat, -1.0 * kPole, 1.0 * kPole);
  int32_t lx, ly;
  if (toInt32(lon, lx) && toInt32(lat, ly)) {
    ax = lx;
    ay = ly;
  }
  return true;
}

// The tilt of a flat map undone: the plane seen from the eye at Ez.
bool CLhtPic::untilt(double& vx, double& vy) const {
  const double Ez = Ez_;
  if (!(Ez > 0) || sinFukrad_ == 0) return false;
  const double den = Ez + vy * cosFukrad_;
  if (!(den > 0)) return false;
  const double vy1 = vy * Ez / den;
  const double vz = cosFukrad_ * vy1;
  vx = vx * (Ez - vz) / Ez;
  vy = vy1 / sinFukrad_;
  return finiteBoth(vx, vy);
}

// A vector of the globe's own turned space (the centre at (0, 0, 1)) back
// to longitude and latitude, LHT.
void CLhtPic::globeToLht(double v0, double v1, double v2, double& lon, double& lat) const {
  const double ux = M_[0] * v0 + M_[1] * v1 + M_[2] * v2;
  const double uy = M_[3] * v0 + M_[4] * v1 + M_[5] * v2;
  const double uz = M_[6] * v0 + M_[7] * v1 + M_[8] * v2;
  lon = std::atan2(ux, uz) / k;
  lat = std::atan2(-uy, std::hypot(ux, uz)) / k;
}

// The flat globe views: the orthographic disc lifted onto the front of the
// sphere; the azimuthal radius (arc or chord) back to the arc from the
// centre. Beyond the disc, or beyond the radius where the view hides the
// points, the rim or the hidden circle in the same direction.
bool CLhtPic::inverseGlobe(double vx, double vy, double& lon, double& lat) const {
  const double r = std::hypot(vx, vy);
  double v0, v1, v2;
  if (zuho_ == 0) {
    if (r > 1) {
      v0 = vx / r;
      v1 = vy / r;
      v2 = 0;
    } else {
      v0 = vx;
      v1 = vy;
      v2 = std::sqrt(std::max(0.0, 1 - r * r));
    }
  } else {
    double a = zuho_ == 1 ? r : 2 * std::asin(std::min(1.0, r / 2));
    const double limit = zuho_ == 1 ? centre_.hiddenArc : 2 * std::asin(std::min(1.0, centre_.hiddenChord / 2));
    a = std::min(a, limit);
    const double sa = std::sin(a);
    if (r > 0) {
      v0 = vx / r * sa;
      v1 = vy / r * sa;
    } else {
      v0 = v1 = 0;
    }
    v2 = std::cos(a);
  }
  globeToLht(v0, v1, v2, lon, lat);
  return finiteBoth(lon, lat);
}

// The globe in the bird's-eye view: the perspective has no closed inverse,
// so Newton's method walks the forward formulas (unrounded) from the flat
// inverse of the same vector, and from the centre when that start fails.
bool CLhtPic::inverseGlobeTilted(double vx, double vy, double& lon, double& lat) {
  const double tx = vx * Sx_, ty = vy * Sy_ + psyp_;
  double bestErr = std::numeric_limits<double>::infinity(), bestL = 0, bestP = 0;
  auto walk = [&](double l, double p) {
    const double e = newtonGlobe(tx, ty, l, p);
    if (e < bestErr) {
      bestErr = e;
      bestL = l;
      bestP = p;
    }
    return bestErr < 0.5;
  };
  double l0, p0;
  bool done = inverseGlobe(vx, vy, l0, p0) && walk(l0 * k, p0 * k);
  if (!done) done = walk(sbnowx_ * k, sbnowy_ * k);
  // Near the horizon the view folds over, and many positions crowd into a
  // few pixels: the walk may end on the wrong side of the fold. Starts all
  // round the centre find the other side (rare, so the cost is no matter).
  for (int ring = 1; ring <= 5 && !done; ++ring) {
    for (int dir = 0; dir < 8 && !done; ++dir) {
      int32_t x, y;
      CKyoho::GetPos_Kyorihoui(sbnowx_, sbnowy_, ring * 3339.0, dir * 45.0, x, y);
      done = walk(x * k, y * k);
    }
  }
  if (!(bestErr < 2)) return false;
  // The walk may have gone over a pole: back through the unit vector.
  const double cp = std::cos(bestP);
  lon = std::atan2(cp * std::sin(bestL), cp * std::cos(bestL)) / k;
  lat = std::atan2(std::sin(bestP), std::abs(cp)) / k;
  return true;
}

// The unrounded offset of a globe position (radians) in the bird's-eye
// view, before the bank; false where the view hides it.
bool CLhtPic::tiltedOffset(double l, double p, double& X, double& Y) {
  const int16_t keep = mode_;
  mode_ = 0;
  double v[3];
  LHTtoXY_Globe(v, l, p);
  const double F = XY_Perspective(v, 0);
  mode_ = keep;
  X = Sx_ * v[0];
  Y = Sy_ * v[1] + psyp_;
  return F > 0 && finiteBoth(X, Y);
}

double CLhtPic::newtonGlobe(double tx, double ty, double& l, double& p) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double X, Y;
  if (!tiltedOffset(l, p, X, Y)) return kNone;
  double err = std::hypot(X - tx, Y - ty);
  constexpr double h = 1e-7;  // radians, a twentieth of an LHT unit
  for (int it = 0; it < 40 && err > 0.01; ++it) {
    double Xl, Yl, Xp, Yp;
    if (!tiltedOffset(l + h, p, Xl, Yl) || !tiltedOffset(l, p + h, Xp, Yp)) {
      if (!tiltedOffset(l - h, p, Xl, Yl) || !tiltedOffset(l, p - h, Xp, Yp)) return err;
      Xl = 2 * X - Xl, Yl = 2 * Y - Yl, Xp = 2 * X - Xp, Yp = 2 * Y - Yp;
    }
    const double a = (Xl - X) / h, b = (Xp - X) / h, c = (Yl - Y) / h, d = (Yp - Y) / h;
    const double det = a * d - b * c;
    if (!(std::abs(det) > 0)) return err;
    const double rx = tx - X, ry = ty - Y;
    double dl = (d * rx - b * ry) / det, dp = (a * ry - c * rx) / det;
    // Damped: a step that does not bring the point nearer is halved.
    bool better = false;
    for (int half = 0; half < 20; ++half) {
      double nX, nY;
      if (tiltedOffset(l + dl, p + dp, nX, nY)) {
        const double e = std::hypot(nX - tx, nY - ty);
        if (e < err) {
          l += dl;
          p += dp;
          X = nX;
          Y = nY;
          err = e;
          better = true;
          break;
        }
      }
      dl /= 2;
      dp /= 2;
    }
    if (!better) break;
  }
  return err;
}

// The flat projections' own formulas, solved for the position: (vx, vy)
// with the heading already undone; LHT out.
bool CLhtPic::inverseFlat(double vx, double vy, double& lon, double& lat) const {
  const Centre& c = centre_;
  const double x0 = sbnowx_, y0 = sbnowy_;
  switch (zuho_) {
    case 7:
      lon = x0 + vx / u;
      lat = y0 - vy / u;
      break;
    case 8:
      lat = y0 - vy / u;
      lon = x0 + meridianShare(vx, std::cos(lat * k));
      break;
    case 12:
      inverseInset(vx, vy, lon, lat);
      break;
    case 10:
      lat = y0 - vy / (0.62369 * u);
      lon = x0 + meridianShare(vx, 0.31184 * (1 + std::cos(lat * k)));
      break;
    case 5:
    case 6: {
      // vy = f (sign(y0) B - sign(y) A(|y|)), A(z) = log10 tan((z/g + 45 degrees) k).
      const bool mercator = zuho_ == 5;
      const double f = mercator ? 1.5 : 1.9, g = mercator ? 2.0 : 2.5;
      const double clip = mercator ? 850000 : 900000;
      const double S = c.sgnY0 * (mercator ? c.mercatorB : c.millerB) - vy / f;
      double z = g * (std::atan(std::pow(10.0, std::abs(S))) / k - 450000);
      z = std::clamp(z, 0.0, clip);
      lat = S < 0 ? -z : z;
      lon = x0 + vx / u;
      break;
    }
    case 3:
    case 4: {
      // Both lie on circles about the apex: radius rho, angle theta (conic)
      // or E (Bonne); rho has the sign of the standard parallel.
      const double rho0 = zuho_ == 3 ? c.conicRho0 : c.bonneRho0;
      const double py = vy + rho0;
      const double sgnP = c.p1 < 0 ? -1 : 1;
      const double rho = sgnP * std::hypot(vx, py);
      const double angle = rho == 0 ? 0 : std::atan2(sgnP * vx, sgnP * py);
      if (zuho_ == 3) {
        lat = (std::atan(c.coneK - rho) + c.p1) / k;
        lat = y0 >= 0 ? std::max(lat, -600000.0) : std::min(lat, 600000.0);
        // The cone repeats every two turns: the answer within a turn.
        lon = x0 + angle / (c.coneN * k);
        if (lon >= kFullTurn) lon -= 2.0 * kFullTurn;
        if (lon <= -kFullTurn) lon += 2.0 * kFullTurn;
      } else {
        lat = (c.coneK - rho) / (u * kHalfPi) + c.p1Lht;
        lat = std::clamp(lat, -900000.0, 900000.0);
        // The angle of a point more than half a turn of the circle round
        // is another turn of it; the one whose answer lies within a turn.
        const double cy = std::cos(lat * k);
        const double perTurn = cy != 0 ? rho / (k * cy) : 0;
        lon = x0 + angle * perTurn;
        if (lon >= kFullTurn || lon <= -kFullTurn) {
          const double other = lon - std::copysign(2 * kPi * std::abs(perTurn), lon);
          if (std::abs(other) < kFullTurn) lon = other;
        }
      }
      break;
    }
    case 9:
      inverseMollweide(vx, vy, lon, lat);
      break;
    default:
      return false;
  }
  return finiteBoth(lon, lat);
}

// The longitude difference (LHT) whose x is vx on a parallel whose share
// of the equator's width is `share`; 0 at a pole.
double CLhtPic::meridianShare(double vx, double share) {
  return share != 0 ? vx / (share * u) : 0;
}

// The inset map: a picture point shows either a position outside the
// moved region or a moved one inside it. Where both exist the inset box
// decides as the map is read: inside 115-138 E, 38-55 N an island.
void CLhtPic::inverseInset(double vx, double vy, double& lon, double& lat) const {
  const double x0 = sbnowx_, y0 = sbnowy_;
  auto moved = [](double x, double y) { return x / 10000.0 < 132.5 && y / 10000.0 < 30; };
  const double plainLat = y0 - vy / u;
  const double plainLon = x0 + meridianShare(vx, std::cos(plainLat * k));
  const double islandLat = plainLat - 160000;
  const double islandLon = x0 + meridianShare(vx, std::cos(islandLat * k)) - 29000;
  auto answerable = [](double x, double y) { return std::abs(x) < kFullTurn && std::abs(y) <= kPole; };
  const bool plainOk = !moved(plainLon, plainLat) && answerable(plainLon, plainLat);
  const bool islandOk = moved(islandLon, islandLat) && answerable(islandLon, islandLat);
  const bool inBox = plainLon > 1150000 && plainLon < 1380000 && plainLat > 380000 && plainLat < 550000;
  const bool island = islandOk && (inBox || !plainOk);
  lon = island ? islandLon : plainLon;
  lat = island ? islandLat : plainLat;
  // Neither, within the rounding of a pixel (near a pole a pixel spans
  // degrees of longitude) or in the gap the islands left: the nearest
  // position of the one that exists, at its latitude.
  if (!plainOk && !islandOk) {
    if (islandLat >= -kPole && islandLat < 300000) {
      lon = std::min(islandLon, 1324999.0);
      lat = islandLat;
    } else if (plainLat < 300000) {
      lon = std::max(plainLon, 1325000.0);
    }
  }
}

// Mollweide as drawn: the auxiliary angle is the bisection's last midpoint
// m, within g (2^-steps) of the root and on a grid of spacing 2g laid from
// a / 2 - 0.5: m = a / 2 + c(a), with c one of -0.5 + (2i + 1) g. Rows
// therefore follow the latitude in teeth rather than smoothly. Near the
// equator a tooth is long and a = 2 (t - c) for the c of the root reaches
// the angle t the row asks for at once; elsewhere the whole latitudes
// around the root's are halved down to where m passes t, the nearest row
// that exists.
void CLhtPic::inverseMollweide(double vx, double vy, double& lon, double& lat) const {
  const Centre& c = centre_;
  lat = sbnowy_;
  lon = sbnowx_;
  if (!c.thetaOk || c.thetaSteps == 0) return;  // every point on the centre's row
  const double t = std::asin(std::clamp((c.mollweideY0 - vy) / kSqrt2, -1.0, 1.0));
  const double g = std::ldexp(1.0, -c.thetaSteps);
  const double enough = 0.5 / std::abs(static_cast<double>(Sy_));  // half a pixel
  double bestErr = std::numeric_limits<double>::infinity(), bestM = t;
  int32_t bestY = sbnowy_;
  auto thetaAt = [&](int32_t y) {
    double m = 0;
    Mollweide_Theta(kPi * std::sin(y * k), m);
    return m;
  };
  // Next to a pole a pixel's width spans many turns of longitude; a
  // latitude whose longitude would lie beyond a turn is the last choice.
  const bool inside = std::abs(sbnowx_) < kFullTurn;
  auto lonOf = [&](double m) { return sbnowx_ + meridianShare(vx, kHalfPi * std::cos(m)); };
  auto tryLatitude = [&](int32_t y) {
    const double m = thetaAt(y);
    double e = std::abs(c.mollweideY0 - kSqrt2 * std::sin(m) - vy);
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
    if (!latitudeOf(angle - 2 * g, lo) || !latitudeOf(angle + 2 * g, hi)) continue;
    lo = std::max(lo - 1, -kPole);
    hi = std::min(hi + 1, kPole);
    if (hi < lo) std::swap(lo, hi);
    // m rises with the latitude apart from its teeth: at most 21 halvings.
    while (hi - lo > 1) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (thetaAt(mid) <= angle) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    tryLatitude(lo);
    tryLatitude(hi);
    if (std::abs(t) < 1.2) break;
  }
  // Else the latitude nearest the pole whose longitude lies within a turn:
  // where m passes the largest angle whose cosine still allows it.
  if (bestErr >= 1e6 && vx != 0) {
    const double room = kFullTurn - 1 - std::copysign(1.0, vx) * sbnowx_;
    const double cosMin = std::abs(vx) / (kHalfPi * u * room);
    if (room > 0 && cosMin < 1) {
      const double limit = std::copysign(std::acos(cosMin), t);
      int32_t lo, hi;
      if (latitudeOf(limit - 2 * g, lo) && latitudeOf(limit + 2 * g, hi)) {
        lo = std::max(lo - 1, -kPole);
        hi = std::min(hi + 1, kPole);
        while (hi - lo > 1) {
          const int32_t mid = lo + (hi - lo) / 2;
          if (thetaAt(mid) <= limit) {
            lo = mid;
          } else {
            hi = mid;
          }
        }
        for (int d = 0; d < 4; ++d) {
          tryLatitude(limit > 0 ? lo - d : hi + d);
        }
      }
    }
  }
  lat = bestY;
  lon = lonOf(bestM);
}

// ---------------------------------------------------------------------------
// The globe's visible side

CLhtPic::GlobeSide CLhtPic::VisibleSide() const {
  GlobeSide g;
  if (!globe_ || (perspective_ && zuho_ != 0)) return g;
  const double a[3] = {M_[0], M_[3], M_[6]}, b[3] = {M_[1], M_[4], M_[7]};
  const double n[3] = {M_[2], M_[5], M_[8]};
  for (int i = 0; i < 3; ++i) {
    g.a[i] = a[i];
    // The bird's-eye view tilts the picture's y and depth about its x.
    g.b[i] = perspective_ ? T_[4] * b[i] + T_[7] * n[i] : b[i];
    g.n[i] = perspective_ ? T_[5] * b[i] + T_[8] * n[i] : n[i];
  }
  g.c = hiddenThreshold_;
  g.cap = true;
  return g;
}

void CLhtPic::SphereVector(int32_t lx, int32_t ly, double u[3]) {
  double sl, cl, sp, cp;
  sinCos(lx * k, sl, cl);
  sinCos(ly * k, sp, cp);
  u[0] = cp * sl;
  u[1] = -sp;
  u[2] = cp * cl;
}

void CLhtPic::SphereToLht(const double u[3], double& lon, double& lat) {
  lon = std::atan2(u[0], u[2]) / k;
  lat = std::atan2(-u[1], std::hypot(u[0], u[2])) / k;
}

bool CLhtPic::ShowsOnGlobe(int32_t x, int32_t y) const {
  if (!globe_) return true;
  // The entry of the pipeline: far positions brought in.
  int32_t lx = x, ly = y;
  if (lx > kFarOut || lx < -kFarOut) {
    lx = static_cast<int32_t>(std::remainder(static_cast<double>(lx), kFullTurn));
  }
  if (ly > kFarOut || ly < -kFarOut) ly = ly > 0 ? kPole : -kPole;
  // First by the quick forms with their bound, as the quick path decides;
  // where that is too close to call, by the plain formulas.
  auto depth = [&](double sl, double cl, double sp, double cp) {
    const double ux = cp * sl, uy = -sp, uz = cp * cl;
    const double v1 = ux * M_[1] + uy * M_[4] + uz * M_[7];
    const double v2 = ux * M_[2] + uy * M_[5] + uz * M_[8];
    return perspective_ ? v1 * T_[5] + v2 * T_[8] : v2;
  };
  double sl, cl, sp, cp;
  sinCosQuick(lx * k, sl, cl);
  sinCosQuick(ly * k, sp, cp);
  const double quick = depth(sl, cl, sp, cp) - hiddenThreshold_;
  if (std::abs(quick) > 2 * kGlobeError) return quick > 0;
  sinCos(lx * k, sl, cl);
  sinCos(ly * k, sp, cp);
  return depth(sl, cl, sp, cp) >= hiddenThreshold_;
}

// ---------------------------------------------------------------------------
// Globe projections 0, 1 and 2

double CLhtPic::LHTtoXY_Globe(double v[3], double l, double p) {
  double sl, cl, sp, cp;
  sinCos(l, sl, cl);
  sinCos(p, sp, cp);
  const double ux = cp * sl, uy = -sp, uz = cp * cl;
  v[0] = ux * M_[0] + uy * M_[3] + uz * M_[6];
  v[1] = ux * M_[1] + uy * M_[4] + uz * M_[7];
  v[2] = ux * M_[2] + uy * M_[5] + uz * M_[8];

  double F = 0;  // the bird's-eye view decides visibility after the tilt
  if (mode_ == -3 && v[2] < hiddenThreshold_) {
    v[0] = v[1] = v[2] = -10;
    F = -1;
  } else if (!perspective_) {
    if (v[2] >= hiddenThreshold_) {
      F = 1;
    } else {
      Horizon_Clip(v);
      F = 0;
    }
  }

  if (zuho_ == 1 || zuho_ == 2) {
    // The angular distance from the centre becomes the radius, in the
    // point's own direction; equal-area takes the chord instead of the arc.
    if (std::abs(v[2]) >= 1) {
      v[2] = sgn(v[2]) * 0.99999999;
    } else {
      double a = kHalfPi - std::atan(v[2] / std::sqrt(1 - v[2] * v[2]));
      if (zuho_ == 2) a = 2 * std::sin(a / 2);
      if (v[0] == 0) {
        v[0] = 0;
        v[1] = sgn(v[1]) * a;
      } else {
        const double t = std::atan(v[1] / v[0]);
        const int s = sgn(v[0]);
        double st, ct;
        sinCos(t, st, ct);
        v[0] = a * ct * s;
        v[1] = a * st * s;
      }
    }
  }
  return F;
}

void CLhtPic::Horizon_Clip(double v[3]) {
  v[2] = hiddenThreshold_;
  if (mode_ != -1 && mode_ != -2) return;
  if (v[0] != 0 && v[1] != 0) {
    const double alpha = std::atan(v[0] / v[1]);
    double sa, ca;
    sinCos(alpha, sa, ca);
    if (v[1] > 0) {
      v[0] = sa;
      v[1] = ca;
    } else if (v[1] < 0) {
      v[0] = -sa;
      v[1] = -ca;
    }
  } else {
    if (v[0] == 0) v[1] = sgn(v[1]);
    if (v[1] == 0) v[0] = sgn(v[0]);
  }
  // Quadrant bits let area drawing skip areas wrapped around the rim.
  static constexpr int32_t kQuadrant[2][2] = {{1, 2}, {4, 8}};  // [vx < 0][vy < 0]
  siho_ |= kQuadrant[v[0] < 0][v[1] < 0];
}

// ---------------------------------------------------------------------------
// Flat projections. Dl is the longitude difference from the centre; the
// vector's y grows downwards.

void CLhtPic::LHTtoXY_EqCyl(double v[3], int32_t x, int32_t y) const {
  v[0] = static_cast<double>(static_cast<int64_t>(x) - sbnowx_) * u;
  v[1] = static_cast<double>(static_cast<int64_t>(sbnowy_) - y) * u;
}

void CLhtPic::LHTtoXY_Sanson(double v[3], int32_t x, int32_t y) const {
  const double dl = static_cast<double>(static_cast<int64_t>(x) - sbnowx_);
  v[0] = dl * std::cos(y * k) * u;
  v[1] = static_cast<double>(static_cast<int64_t>(sbnowy_) - y) * u;
}

void CLhtPic::LHTtoXY_SansonInset(double v[3], int32_t x, int32_t y) const {
  // South of 30 N and west of 132.5 E moves 2.9 degrees east and 16 north;
  // the meridian factor keeps the unmoved latitude.
  int64_t xm = x, ym = y;
  if (x / 10000.0 < 132.5 && y / 10000.0 < 30) {
    xm += 29000;
    ym += 160000;
  }
  v[0] = static_cast<double>(xm - sbnowx_) * std::cos(y * k) * u;
  v[1] = static_cast<double>(sbnowy_ - ym) * u;
}

void CLhtPic::LHTtoXY_Eckert(double v[3], int32_t x, int32_t y) const {
  const double dl = static_cast<double>(static_cast<int64_t>(x) - sbnowx_);
  v[0] = dl * 0.31184 * (1 + std::cos(y * k)) * u;
  v[1] = static_cast<double>(static_cast<int64_t>(sbnowy_) - y) * 0.62369 * u;
}

void CLhtPic::LHTtoXY_Mercator(double v[3], int32_t x, int32_t y) const {
  v[0] = static_cast<double>(static_cast<int64_t>(x) - sbnowx_) * u;
  int32_t yc = y;
  if (std::abs(y) >= 850000) yc = sgn(y) * 850000;  // clipped at 85 degrees
  const double A = std::log(std::tan((std::abs(yc) / 2.0 + 450000) * k)) / kLn10;
  v[1] = 1.5 * (centre_.sgnY0 * centre_.mercatorB - sgn(yc) * A);
}

void CLhtPic::LHTtoXY_Miller(double v[3], int32_t x, int32_t y) const {
  int64_t dl = static_cast<int64_t>(x) - sbnowx_;
  if (dl < -kFullTurn) dl += kFullTurn;
  v[0] = static_cast<double>(dl) * u;
  int32_t yc = y;
  if (std::abs(y) >= kPole) yc = sgn(y) * 899999;
  const double A = std::log(std::tan((2.0 * std::abs(yc) / 5 + 450000) * k)) / kLn10;
  v[1] = 1.9 * (centre_.sgnY0 * centre_.millerB - sgn(yc) * A);
}

void CLhtPic::LHTtoXY_Conic(double v[3], int32_t x, int32_t y) const {
  // The far hemisphere is cut 60 degrees beyond the equator.
  int32_t yc = y;
  if (sbnowy_ >= 0) {
    if (yc < -600000) yc = -600000;
  } else if (yc > 600000) {
    yc = 600000;
  }
  const double rho = centre_.coneK - std::tan(yc * k - centre_.p1);
  const double theta =
      centre_.coneN * static_cast<double>(static_cast<int64_t>(x) - sbnowx_) * k;
  double st, ct;
  sinCos(theta, st, ct);
  v[0] = rho * st;
  v[1] = rho * ct - centre_.conicRho0;
}

void CLhtPic::LHTtoXY_Bonne(double v[3], int32_t x, int32_t y) const {
  const double d = static_cast<double>(static_cast<int64_t>(y) - centre_.p1Lht) * u * kHalfPi;
  const double rho = centre_.coneK - d;
  double E = 0;  // a zero radius has no angle
  if (rho != 0) {
    E = static_cast<double>(static_cast<int64_t>(x) - sbnowx_) * k * std::cos(y * k) / rho;
  }
  double se, ce;
  sinCos(E, se, ce);
  v[0] = rho * se;
  v[1] = rho * ce - centre_.bonneRho0;
}

void CLhtPic::LHTtoXY_Mollweide(double v[3], int32_t x, int32_t y) const {
  double t = 0;
  if (centre_.thetaOk) Mollweide_Theta(kPi * std::sin(y * k), t);
  double st, ct;
  sinCos(t, st, ct);
  v[0] = static_cast<double>(static_cast<int64_t>(x) - sbnowx_) * kQuarterPi * 2 * ct * u;
  v[1] = centre_.mollweideY0 - kSqrt2 * st;
}

// Solves 2t + sin 2t = a by bisection, with the count of halvings that the
// scale gives (see refreshCentre).
bool CLhtPic::Mollweide_Theta(double a, double& theta) const {
  if (!centre_.thetaOk) return false;
  theta = centre_.thetaSteps == 0 ? 0 : Projections::mollweideThetaQuick(a, centre_.thetaSteps);
  return true;
}

}  // namespace geo
