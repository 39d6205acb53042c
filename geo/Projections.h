#pragma once
// Small numeric pieces of the projection engine's per-point path, kept apart
// so that they can be checked on their own. Each gives exactly the result of
// its plain form; it is only cheaper.
#include <cmath>
#include <cstdint>

namespace geo::Projections {

// The 32-bit conversion of a projected value: nearest integer, halves to
// even, exactly as runtime::CLng. Returns false (and leaves `out`) where the
// conversion would overflow or the value is NaN, so that the caller can skip
// the step instead of unwinding an error for every far-off point.
// Adding and taking off 1.5 * 2^52 rounds any value of magnitude below 2^51
// to an integer in the processor's rounding, which the system keeps at its
// default, nearest with ties to even.
inline bool toInt32(double v, int32_t& out) {
  if (!(v >= -2147483648.5 && v < 2147483647.5)) return false;
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  out = static_cast<int32_t>((v + kShift) - kShift);
  return true;
}

inline int sgn(double v) { return (v > 0) - (v < 0); }

// sin(x) for |x| <= 4.5 within 1e-11 (the odd Taylor polynomial to x^15
// after folding into [-pi/2, pi/2], whose next term stays below 6.2e-12),
// evaluated in Estrin's order to keep the chain of dependent operations short.
inline double sinNear(double x) {
  constexpr double kPi = 3.141592653589793;
  constexpr double kHalfPi = 1.5707963267948966;
  const double folded = x > kHalfPi ? kPi - x : x;
  x = folded < -kHalfPi ? -kPi - folded : folded;
  const double z = x * x, z2 = z * z, z4 = z2 * z2;
  const double a0 = 1 + z * (-1.0 / 6), a1 = 1.0 / 120 + z * (-1.0 / 5040);
  const double a2 = 1.0 / 362880 + z * (-1.0 / 39916800);
  const double a3 = 1.0 / 6227020800 + z * (-1.0 / 1307674368000);
  return x * ((a0 + z2 * a1) + z4 * (a2 + z2 * a3));
}

// Whether 2m + sin 2m - a is negative. The cheap sine settles it whenever
// the value lies more than 1e-10 from zero (its error cannot flip the sign
// there); the full sine decides the rest, so the answer is always the one
// the full sine gives.
inline bool mollweideBelow(double m, double a) {
  const double m2 = 2 * m;
  const double g = std::abs(m2) <= 4.5 ? m2 + sinNear(m2) - a : 0;
  bool below = g < 0;
  if (!(std::abs(g) > 1e-10)) below = m2 + std::sin(m2) - a < 0;  // rare
  return below;
}

// The Mollweide auxiliary angle: solves 2t + sin 2t = a by `steps` halvings
// of [a/2 - 0.5, a/2 + 0.5] and returns the last midpoint (0 for no steps).
// Two halvings are taken per round: the midpoint and both midpoints that can
// follow it are tested side by side, which shortens the chain of dependent
// steps without changing a single midpoint.
inline double mollweideTheta(double a, int steps) {
  double lo = a / 2 - 0.5, hi = a / 2 + 0.5, m = 0;
  int i = 0;
  for (; i + 1 < steps; i += 2) {
    m = (lo + hi) / 2;
    const double left = (lo + m) / 2, right = (m + hi) / 2;
    const bool below = mollweideBelow(m, a);
    const bool belowLeft = mollweideBelow(left, a), belowRight = mollweideBelow(right, a);
    // Without branches: the direction of a step cannot be predicted.
    lo = below ? m : lo;
    hi = below ? hi : m;
    const double next = below ? right : left;
    const bool nextBelow = below ? belowRight : belowLeft;
    lo = nextBelow ? next : lo;
    hi = nextBelow ? hi : next;
    m = next;
  }
  if (i < steps) {
    m = (lo + hi) / 2;
    const bool below = mollweideBelow(m, a);
    lo = below ? m : lo;
    hi = below ? hi : m;
  }
  return m;
}

}  // namespace geo::Projections
