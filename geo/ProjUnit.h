#pragma once
// ProjUnit: what the projection units of the engine (CLhtPic) share.
//
// Each projection is one unit (Proj*.h): its constants, its plain formula,
// its quick form with an error bound, the exact inverse of what it draws,
// and its facts. CLhtPic chooses the unit once when a view is prepared (or
// when the centre, scale or projection number change) and then calls it
// through one function chosen with it, never through a switch per point.
//
// A flat unit has this shape (the globe units, ProjGlobe.h, differ in the
// vector they start from):
//   static constexpr Facts kFacts;
//   void prepare(const CentreView& view);
//   void plain(int32_t x, int32_t y, double& vx, double& vy) const;
//   bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const;
//   bool inverse(double vx, double vy, double& lon, double& lat) const;
//   double reach(double vx, double vy, double lon, double lat) const;
//  - plain: the projected vector of an LHT position (y grows downwards,
//    before the heading and the pixel factors), as the picture defines it.
//  - quick: the same vector by cheap polynomials, within err (a bound on
//    either component's distance from plain's); false where the quick
//    forms do not reach (the plain formula then decides).
//  - inverse: the LHT position (unrounded) whose plain vector is (vx, vy),
//    or the nearest one the map reaches; false where no answer exists (the
//    caller then keeps the centre).
//  - reach: for an answer of inverse, a bound on how far either component
//    of the plain vector can move when the answer is rounded to whole LHT
//    units (half a unit each way), or infinity where the answer is not the
//    vector's own position (a clipped row, a cut, the globe's rim, a pole
//    that holds every longitude): the caller then confirms it by
//    projecting it again.
// A unit may add
//   bool inverseQuick(double vx, double vy, double& lon, double& lat, double& err) const;
// the inverse by cheap forms, within err (LHT) of inverse's answer; where
// that could change the rounding to whole units the caller asks inverse.
// Every angle uses the picture's truncated constants below; pictures match
// saved ones only with them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geo/Projections.h"

namespace geo::proj {

constexpr double k = 1.74533e-06;   // radians per LHT unit
constexpr double kd = 0.0174533;    // radians per degree
constexpr double u = 1.11111e-06;   // LHT unit as a fraction of 90 degrees

inline const double kPi = 4 * std::atan(1.0);
inline const double kHalfPi = 2 * std::atan(1.0);
inline const double kQuarterPi = std::atan(1.0);
inline const double kSqrt2 = std::sqrt(2.0);
inline const double kLn10 = std::log(10.0);

constexpr int32_t kFullTurn = 3600000;
constexpr int32_t kPole = 900000;

// The reach of an answer that must be confirmed.
inline constexpr double kNoReach = 1e300;

// Above the relative rounding of one operation.
constexpr double kEps = 1.2e-16;

using Projections::kQuickTrigError;
using Projections::kQuickTrigRange;
using Projections::sgn;
using Projections::sinCosQuick;
using Projections::toInt32;

// What a projection is beside its formulas.
struct Facts {
  // The pixel factor is 56.7 / bai over the divisor; Mercator and Miller
  // take the cosine of the centre latitude instead (45 degrees at most).
  double scaleDivisor;
  bool scaleByCentreLatitude;
  // Turned by the view's 3-D rotation, with a side hidden behind the globe.
  bool globe;
  // The picture may show the same longitudes a turn away again.
  bool repeatsInX;
  // The rows of latitudes beyond it (either sign) are the limit's row.
  int32_t poleLimit;
  // The far hemisphere (from the centre's) is cut this far beyond the
  // equator; 0 where the map has no cut.
  int32_t farCut;
  // inverseQuick's latitude is always a whole unit within the poles, its
  // err a bound on the longitude alone.
  bool wholeQuickLatitude = false;
  // inverseQuick answers as inverse does for every vector within two
  // roundings of each component of the one it is given.
  bool quickInverseInputDoubt = false;
};

// The live values of a view the units read: its centre (LHT), its scale
// and the prepared pixel factor of y (pixels per quarter turn).
struct CentreView {
  int32_t x0, y0;
  float bai;
  int32_t pixelsY;
};

inline void sinCos(double a, double& s, double& c) { ::sincos(a, &s, &c); }

// The square root by the processor alone, for the per-point quick paths:
// the same value as std::sqrt, without its error report (errno), which
// otherwise keeps a call to the library around every root.
inline double root(double v) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(v)));
#else
  return std::sqrt(v);
#endif
}

inline bool finiteBoth(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// The cosine for a bound (reach): the quick one, within 1e-14.
inline double cosForBound(double a) {
  double s, c;
  if (!(std::abs(a) <= kQuickTrigRange)) return std::cos(a);
  sinCosQuick(a, s, c);
  return c;
}

// The longitude difference (LHT) whose x is vx on a parallel whose share
// of the equator's width is `share`; 0 at a pole.
inline double meridianShare(double vx, double share) { return share != 0 ? vx / (share * u) : 0; }

// log(tan z) / ln 10 as the plain formulas compute it, within errA; false
// outside the quick function's range (Mercator and Miller).
[[gnu::always_inline]] inline bool log10Tan(double z, double& A, double& errA) {
  if (!(z >= Projections::kLog10TanFrom && z < Projections::kLog10TanTo)) return false;
  A = Projections::log10TanQuick(z);
  errA = Projections::kQuickLog10TanError;
  return true;
}

// The latitude (LHT) of the Mercator-like row S = sign(y) log10 tan((|y| /
// g + 45 degrees) k), held within the clip.
inline double logTanLatitude(double S, double g, double clip) {
  double z = g * (std::atan(std::pow(10.0, std::abs(S))) / k - 450000);
  z = std::clamp(z, 0.0, clip);
  return S < 0 ? -z : z;
}

// The conic and Bonne maps touch the globe at 30 degrees in the centre's
// hemisphere; both lie on circles about an apex.
struct StandardParallel {
  double p1 = 0;        // radians
  int32_t p1Lht = 0;
  double coneK = 0;     // 1 / tan(p1)
  double coneN = 0;     // sin(p1)
  void prepare(int32_t y0) {
    const int p1deg = y0 >= 0 ? 30 : -30;
    p1 = p1deg * kd;
    p1Lht = p1deg * 10000;
    coneK = 1 / std::tan(p1);
    coneN = std::sin(p1);
  }
  // The radius about the apex (with the sign of the standard parallel) and
  // the angle from the central meridian of the vector (vx, vy), whose apex
  // lies rho0 above the centre.
  void polar(double vx, double vy, double rho0, double& rho, double& angle) const {
    const double py = vy + rho0;
    const double sgnP = p1 < 0 ? -1 : 1;
    rho = sgnP * std::hypot(vx, py);
    angle = rho == 0 ? 0 : std::atan2(sgnP * vx, sgnP * py);
  }
};

// The unit that draws nothing: every point on the picture centre, no
// inverse (the projection numbers without formulas, and a globe number
// left on a view prepared flat).
class NoProjection {
 public:
  static constexpr Facts kFacts{1, false, false, false, kPole, 0};
  void prepare(const CentreView&) {}
  void plain(int32_t, int32_t, double& vx, double& vy) const { vx = vy = 0; }
  bool quick(int32_t, int32_t, double& vx, double& vy, double& err) const {
    vx = vy = err = 0;
    return true;
  }
  bool inverse(double, double, double&, double&) const { return false; }
  double reach(double, double, double, double) const { return kNoReach; }
};

}  // namespace geo::proj
