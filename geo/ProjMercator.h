#pragma once
// ProjMercator: projection 5, the Mercator map as drawn: y stretched by 1.5
// about the centre's row, x the longitude difference (a quarter turn is 1).
// Rows end at 85 degrees (a position beyond is drawn on that row), so
// pixels beyond answer 85 degrees. The centre term of a centre at a pole
// (whose tangent has no logarithm) is 0.
#include "geo/ProjUnit.h"

namespace geo::proj {

// logTanLatitude(S0, g, clip) by quick forms for any S0 within dS of S,
// within err (LHT): the arc tangent of 10^|S| within
// kQuickAtanTenPowError plus what dS moves it (its slope in S is at most
// ln 10 / 2), over k, and the roundings of both ways (the quotient or
// product by k of values up to 9e5, the scale g: 2.5e-10 each). From
// |S| = 1.5 on every latitude of both maps is held at the clip (their rows
// end near |S| = 1.36 and 0.8). False for a NaN.
[[gnu::always_inline]] inline bool logTanLatitudeQuick(double S, double dS, double g, double clip, double& lat,
                                                       double& err) {
  const double s = std::abs(S);
  if (!(s < Projections::kAtanTenPowTo)) {
    if (std::isnan(s)) return false;
    lat = S < 0 ? -clip : clip;
    err = 0;
    return true;
  }
  const double z = std::clamp(g * (Projections::atanTenPowQuick(s) * (1 / k) - 450000), 0.0, clip);
  lat = S < 0 ? -z : z;
  // (1.0001 / k stands for the quotient by k, a bound needing no division.)
  err = g * ((Projections::kQuickAtanTenPowError + 1.16 * dS) * (1.0001 / k) + 5e-10) + 2.5e-10;
  return true;
}

// x0 + vx / u by a product, and err raised to cover it.
[[gnu::always_inline]] inline double longitudeQuick(int32_t x0, double vx, double& err) {
  const double d = vx * (1 / u);
  err += 4 * kEps * (std::abs(d) + std::abs(static_cast<double>(x0)));
  return x0 + d;
}

class Mercator {
 public:
  static constexpr Facts kFacts{1, true, false, true, 850000, 0};
  void prepare(const CentreView& v) {
    x0_ = v.x0;
    const double tm = std::tan((std::abs(static_cast<double>(v.y0)) / 2 + 450000) * k);
    B_ = sgn(v.y0) * (tm > 0 ? std::log(tm) / kLn10 : 0);
  }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    vx = static_cast<double>(static_cast<int64_t>(x) - x0_) * u;
    const int32_t yc = clipped(y);
    const double A = std::log(std::tan((std::abs(yc) / 2.0 + 450000) * k)) / kLn10;
    vy = 1.5 * (B_ - sgn(yc) * A);
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    vx = static_cast<double>(static_cast<int64_t>(x) - x0_) * u;
    const int32_t yc = clipped(y);
    double A, errA;
    if (!log10Tan((std::abs(yc) / 2.0 + 450000) * k, A, errA)) return false;
    vy = 1.5 * (B_ - sgn(yc) * A);
    err = 1.5 * (errA + 4 * kEps * (std::abs(A) + std::abs(B_)));
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    lat = logTanLatitude(B_ - vy / 1.5, 2.0, kFacts.poleLimit);
    lon = x0_ + vx / u;
    return true;
  }
  // The row term and the longitude by products instead of the quotients
  // (the two differ by at most their roundings, 4 kEps of the terms).
  bool inverseQuick(double vx, double vy, double& lon, double& lat, double& err) const {
    if (!logTanLatitudeQuick(B_ - vy * (1 / 1.5), 4 * kEps * (std::abs(B_) + std::abs(vy)), 2.0,
                             kFacts.poleLimit, lat, err)) {
      return false;
    }
    lon = longitudeQuick(x0_, vx, err);
    return true;
  }
  // dy/dlat = 1.5 k / (ln 10 cos lat); rows beyond the clip hold every
  // latitude beyond.
  double reach(double, double, double, double lat) const {
    if (!(std::abs(lat) < kFacts.poleLimit - 1)) return kNoReach;
    return 0.505 * std::max(u, 1.5 * k / kLn10 * Projections::secantAbove(std::abs(lat) * k + k));
  }

 private:
  static int32_t clipped(int32_t y) {
    return std::abs(y) >= kFacts.poleLimit ? sgn(y) * kFacts.poleLimit : y;
  }
  int32_t x0_ = 0;
  double B_ = 0;  // the centre's row term with its sign
};

}  // namespace geo::proj
