#pragma once
// Bringing a position given in map units (1/10000 degree) back into the
// range a position can have: longitude -1,800,000..1,800,000, latitude
// -900,000..900,000. Conversions call these once at their entry, so a value
// read from a damaged file or a run-away computation can neither overflow a
// 32-bit result nor send a loop round and round.
#include <algorithm>
#include <cmath>

namespace geo::LhtRange {

constexpr double kFullTurn = 3600000.0;
constexpr double kHalfTurn = 1800000.0;
constexpr double kQuarterTurn = 900000.0;

// Whole turns are taken off a longitude beyond +-180 degrees. Within
// -5,400,000..5,400,000 this is the classic single step (above 1,800,000
// take one turn off; then below -1,800,000 add one), so +-1,800,000 stay as
// they are and 5,400,000 gives 1,800,000. Beyond, fmod removes the other
// turns first, exactly, without a loop. NaN is given back unchanged: callers
// check finiteness themselves.
inline double WrapLongitude(double a) {
  if (a > kHalfTurn || a < -kHalfTurn) {
    a = std::fmod(a, kFullTurn);
    if (a > kHalfTurn)
      a -= kFullTurn;
    else if (a < -kHalfTurn)
      a += kFullTurn;
  }
  return a;
}

// A latitude beyond a pole is held at that pole.
inline double ClampLatitude(double a) { return std::clamp(a, -kQuarterTurn, kQuarterTurn); }

}  // namespace geo::LhtRange
