#include "geo/ProjMollweide.h"

#include <limits>

namespace geo::proj {

namespace {
// The bisection count comes from the float scale, so it never exceeds 121
// steps (the smallest positive float gives 120); the bound only guards a
// future caller with another type.
constexpr int kMaxThetaSteps = 128;
}  // namespace

void Mollweide::prepare(const CentreView& v) {
  x0_ = v.x0;
  y0_ = v.y0;
  memoOk_ = false;
  thetaOk_ = false;
  steps_ = 0;
  int32_t n = 0;
  if (v.bai > 0 && toInt32(std::log(1 / static_cast<double>(v.bai)) + 17, n)) {
    thetaOk_ = true;
    steps_ = n < 0 ? 0 : (n + 1 > kMaxThetaSteps ? kMaxThetaSteps : n + 1);
  }
  y0Row_ = kSqrt2 * std::sin(theta(v.y0));
  enough_ = 0.5 / std::abs(static_cast<double>(v.pixelsY));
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
    const double room = kFullTurn - 1 - std::copysign(1.0, vx) * x0_;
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
  return true;
}

}  // namespace geo::proj
