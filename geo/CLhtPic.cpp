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
  orthoHeading_ = anglesOf(0, 0, h_);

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

  c.orthoCentre = anglesOf(0, y0 * k, sbnowx_ * k);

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

int16_t CLhtPic::PicXYtoLht(int32_t& x, int32_t& y) {
  int32_t ax = 0, ay = 0;
  PicXYtoLht_Estimate(ax, ay, x, y);
  const bool exact = zuho_ == 0 || zuho_ == 1 || zuho_ == 7 || zuho_ == 8;
  if (perspective_ || !exact) PicXYtoLht_Refine(ax, ay, x, y);
  if (ax >= kFullTurn || ax <= -kFullTurn) ax %= kFullTurn;  // keeps the sign
  if (ay > kPole) ay = kPole;
  if (ay < -kPole) ay = -kPole;
  x = ax;
  y = ay;
  return 0;
}

// At most 10 passes of 9 forward projections. A candidate that does not fit
// 32 bits (a step from a far-out estimate, or a view without scale) is left
// out rather than failing the whole inverse.
//
// A position projected once in the search is not projected again: its error
// was no better than the best at the time, and the best only falls since,
// so it cannot be taken. (The kept estimate of each pass is such a
// position, and so are the neighbours two passes share.)
void CLhtPic::PicXYtoLht_Refine(int32_t& ax, int32_t& ay, int32_t bx, int32_t by) {
  double best = 10000;  // pixels
  int n = 1;
  uint64_t seen[90];
  int seenCount = 0;
  auto projectedBefore = [&](int32_t x, int32_t y) {
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 |
                         static_cast<uint32_t>(y);
    for (int j = 0; j < seenCount; ++j) {
      if (seen[j] == key) return true;
    }
    seen[seenCount++] = key;
    return false;
  };
  // Where the picture x follows the longitude alone and the picture y the
  // latitude alone (cylindrical maps, upright, flat, unbanked), a column or
  // row projected once serves every candidate on it: the pixel is the same
  // as the full projection gives. The clamp cannot fail in such a view (the
  // centre lies far enough inside the 32-bit range), so no projection that
  // the search would have made, and failed on, is left out.
  constexpr int64_t kSafeCentre = INT32_MAX - 4096;
  const bool separable = !perspective_ && !globe_ && sh_ == 0 && Zarja_ == 0 &&
                         (zuho_ == 5 || zuho_ == 6 || zuho_ == 7) &&
                         std::abs(static_cast<int64_t>(psmx_)) < kSafeCentre &&
                         std::abs(static_cast<int64_t>(psmy_)) < kSafeCentre;
  int32_t colLht[32], colPix[32], rowLht[32], rowPix[32];
  int cols = 0, rows = 0;
  auto find = [](const int32_t* keys, int count, int32_t key) {
    for (int j = 0; j < count; ++j) {
      if (keys[j] == key) return j;
    }
    return -1;
  };
  auto project = [&](int32_t& px, int32_t& py) {
    if (!separable) {
      LHTtoPICXY1(px, py);
      return;
    }
    const int c = find(colLht, cols, px), r = find(rowLht, rows, py);
    if (c >= 0 && r >= 0) {
      mode_ = 0;
      px = colPix[c];
      py = rowPix[r];
      return;
    }
    const int32_t lx = px, ly = py;
    LHTtoPICXY1(px, py);
    if (c < 0 && cols < 32) {
      colLht[cols] = lx;
      colPix[cols++] = px;
    }
    if (r < 0 && rows < 32) {
      rowLht[rows] = ly;
      rowPix[rows++] = py;
    }
  };
  for (int pass = 0; pass < 10; ++pass) {
    const double s = 100 / picbaiptwx_ / n;  // 100 pixels in the first pass
    if (std::abs(s) < 0.5) return;  // every candidate would be A itself from here on
    int32_t cand[9][2];
    bool usable[9];
    cand[0][0] = ax;
    cand[0][1] = ay;
    usable[0] = true;
    for (int i = 1; i < 9; ++i) {
      usable[i] = toInt32(ax + kCandidates[i][0] * s, cand[i][0]) &&
                  toInt32(ay + kCandidates[i][1] * s, cand[i][1]);
    }
    bool moved = false;
    for (int i = 0; i < 9 && best > 0; ++i) {  // nothing beats an exact hit
      if (!usable[i] || projectedBefore(cand[i][0], cand[i][1])) continue;
      int32_t px = cand[i][0], py = cand[i][1];
      project(px, py);
      const int64_t ex = static_cast<int64_t>(px) - bx, ey = static_cast<int64_t>(py) - by;
      // Exact as long as it matters (errors that could win are below 10000).
      const double err = std::sqrt(static_cast<double>(ex) * ex + static_cast<double>(ey) * ey);
      if (err < best) {
        ax = cand[i][0];
        ay = cand[i][1];
        best = err;
        if (i > 0) moved = true;
      }
    }
    if (best < 10) return;
    if (!moved) n *= 2;
  }
}

CLhtPic::Angles3 CLhtPic::anglesOf(double a0, double a1, double a2) {
  Angles3 a;
  sinCos(a0, a.s0, a.c0);
  sinCos(a1, a.s1, a.c1);
  sinCos(a2, a.s2, a.c2);
  return a;
}

void CLhtPic::Rote3D(const Angles3& a, double& X, double& Y, double& Z) {
  const double x = X, y = Y, z = Z;
  X = (a.c1 * a.c2 - a.s0 * a.s1 * a.s2) * x - a.c0 * a.s2 * y +
      (a.s0 * a.c1 * a.s2 + a.s1 * a.c2) * z;
  Y = (a.s0 * a.s1 * a.c2 + a.c1 * a.s2) * x + a.c0 * a.c2 * y +
      (a.s1 * a.s2 - a.s0 * a.c1 * a.c2) * z;
  Z = -a.c0 * a.s1 * x + a.s0 * y + a.c0 * a.c1 * z;
}

double CLhtPic::XY_Houi(double p, double q) {
  if (q == 0) return p > 0 ? 270 : 90;
  double d = std::atan(p / q) / std::atan(1.0) * 45;
  if (q > 0) d += 180;
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
  return d;
}

void CLhtPic::PicXYtoLht_Estimate(int32_t& ax, int32_t& ay, int32_t X, int32_t Y) {
  if (centre_.stale) refreshCentre();
  // Each failing step is skipped; its variable keeps what it had (0).
  const int64_t ddx = static_cast<int64_t>(X) - psmx_, ddy = static_cast<int64_t>(Y) - psmy_;
  const int32_t dx = fits32(ddx) ? static_cast<int32_t>(ddx) : 0;
  const int32_t dy = fits32(ddy) ? static_cast<int32_t>(ddy) : 0;
  const int32_t x0 = sbnowx_, y0 = sbnowy_;

  switch (zuho_) {
    case 0: {
      // The picture point back onto the front of the globe, then both turns
      // undone: first the heading, then the centre.
      const double r2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
      const double z = Dx_ * Dx_ > r2 ? std::sqrt(Dx_ * Dx_ - r2) : 0;
      double a = dx, b = dy, c = z;
      Rote3D(orthoHeading_, a, b, c);
      double zz = c, xx = a, yy = b;
      Rote3D(centre_.orthoCentre, zz, xx, yy);
      // The rotated point stays unrounded: rounding it to whole pixels first
      // is amplified by the arc sines near the poles and the 90-degree
      // meridians into misses of tens of pixels.
      const double DX = xx, DY = yy;
      double s = 0;
      int32_t lat = 0;
      if (DY == 0) {
        lat = 0;
      } else if (std::abs(DY) < Dy_) {
        s = DY / (-sgn(DY) * Dy_);
        const double root = std::sqrt(1 - s * s);
        if (root != 0) toInt32(sgn(DY) * std::atan(s / root) * kLhtPerRadian, lat);
      } else {
        lat = -sgn(DY) * kPole;
      }
      int32_t lon = 0;
      if (DX == 0) {
        // On the prime meridian, or on the one opposite it behind the globe's
        // east-west plane (taking 0 there would be half a turn off).
        lon = zz < 0 ? 1800000 : 0;
      } else if (std::abs(lat) < kPole) {
        const double den = sgn(zz) * Dx_ * std::cos(lat * k);
        if (den != 0) s = DX / den;
        if (std::abs(s) >= 1) s = sgn(s) * 0.9999999;
        toInt32(std::atan(s / std::sqrt(1 - s * s)) * kLhtPerRadian, lon);
        if (zz < 0) lon = lon - sgn(lon) * 1800000;  // beyond 90 degrees from the prime meridian
      } else {
        lon = sgn(DX) * kPole;
      }
      ax = lon;
      ay = lat;
      return;
    }
    case 1:
    case 2: {
      // Distance and azimuth from the centre, walked on the sphere.
      double dist = 0;
      if (picbaiptwx_ != 0) {
        dist = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) /
               picbaiptwx_ / 141;
      }
      double az = houi_ + XY_Houi(-static_cast<double>(dx), dy);
      if (az < 0) az += 360;
      if (az >= 360) az -= 360;
      CKyoho::GetPos_Kyorihoui(x0, y0, dist, az, ax, ay);
      return;
    }
    default: break;
  }

  // The common flat steps: scaled offset, heading undone.
  double up = 0, wp = 0;
  if (Dx_ != 0) up = dx / Dx_;
  const int64_t dyp = static_cast<int64_t>(dy) - psyp_;
  if (Dy_ != 0 && fits32(dyp)) wp = static_cast<double>(dyp) / Dy_;
  double uu = up, ww = wp;
  if (!globe_ && houi_ != 0) {
    uu = up * cosH_ - wp * sinH_;
    ww = up * sinH_ + wp * cosH_;
  }

  switch (zuho_) {
    case 5:
    case 6:
    case 7:
      toInt32(x0 + uu * 900000, ax);
      toInt32(y0 - ww * 900000, ay);
      return;
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 12: {
      int32_t lat = 0, lon = 0;
      toInt32(y0 - ww * 900000, lat);
      toInt32(x0 + uu / std::cos(lat * k) * 900000, lon);
      if (zuho_ == 12 && lon > 1150000 && lon < 1380000 && lat > 380000 && lat < 550000) {
        // A point of the inset goes back to the islands it shows.
        lat -= 160000;
        const double den = std::cos(lat * k) * picbaiptwx_;
        int32_t l = 0;
        if (den != 0 && toInt32(x0 + dx / den, l) && fits32(static_cast<int64_t>(l) - 29000)) {
          lon = l - 29000;
        }
      }
      ax = lon;
      ay = lat;
      return;
    }
    default:
      ax = 0;
      ay = 0;
      return;
  }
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
