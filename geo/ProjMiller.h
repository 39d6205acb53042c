#pragma once
// ProjMiller: projection 6, Miller's map as drawn: the Mercator row of 0.8
// of the latitude, y stretched by 1.9 about the centre's row; x the
// longitude difference, a difference below a turn west brought a turn
// east. The poles are drawn on the row of 89.9999 degrees.
#include "geo/ProjMercator.h"
#include "geo/ProjUnit.h"

namespace geo::proj {

class Miller {
 public:
  static constexpr Facts kFacts{1, true, false, true, 899999, 0};
  void prepare(const CentreView& v) {
    x0_ = v.x0;
    const double tl = std::tan((2 * std::abs(static_cast<double>(v.y0)) / 5 + 450000) * k);
    B_ = sgn(v.y0) * (tl > 0 ? std::log(tl) / kLn10 : 0);
  }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    vx = dx(x);
    const int32_t yc = clipped(y);
    const double A = std::log(std::tan((2.0 * std::abs(yc) / 5 + 450000) * k)) / kLn10;
    vy = 1.9 * (B_ - sgn(yc) * A);
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    vx = dx(x);
    const int32_t yc = clipped(y);
    double A, errA;
    if (!log10Tan((twoFifths(std::abs(yc)) + 450000) * k, A, errA)) return false;
    vy = 1.9 * (B_ - sgn(yc) * A);
    err = 1.9 * (errA + 4 * kEps * (std::abs(A) + std::abs(B_)));
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    lat = logTanLatitude(B_ - vy / 1.9, 2.5, kPole);
    lon = x0_ + vx / u;
    return true;
  }
  // As Mercator's (logTanLatitudeQuick), by products.
  bool inverseQuick(double vx, double vy, double& lon, double& lat, double& err) const {
    if (!logTanLatitudeQuick(B_ - vy * (1 / 1.9), 4 * kEps * (std::abs(B_) + std::abs(vy)), 2.5, kPole, lat,
                             err)) {
      return false;
    }
    lon = longitudeQuick(x0_, vx, err);
    return true;
  }
  // dy/dlat = 1.52 k / (ln 10 cos 0.8 lat); a difference more than a turn
  // west is drawn a turn east.
  double reach(double, double, double lon, double lat) const {
    if (!(std::abs(lat) < kFacts.poleLimit - 1) || !(lon - x0_ > 1.0 - kFullTurn)) return kNoReach;
    return 0.505 * std::max(u, 1.52 * k / kLn10 * Projections::secantAbove(0.8 * (std::abs(lat) + 1) * k));
  }

  // 2.0 * n / 5 for 0 <= n <= 900000, bit for bit, without the quotient:
  // 2 (n div 5) plus the double nearest 2 (n mod 5) / 5, whose rounding
  // never moves the sum across a rounding boundary of it (every n is
  // checked in tests/ProjMercator_test.cpp).
  static double twoFifths(int32_t n) {
    static constexpr double kRest[5] = {0, 0.4, 0.8, 1.2, 1.6};
    const int32_t q = n / 5;
    return 2.0 * q + kRest[n - 5 * q];
  }

 private:
  double dx(int32_t x) const {
    int64_t d = static_cast<int64_t>(x) - x0_;
    if (d < -kFullTurn) d += kFullTurn;
    return static_cast<double>(d) * u;
  }
  static int32_t clipped(int32_t y) { return std::abs(y) >= kPole ? sgn(y) * kFacts.poleLimit : y; }
  int32_t x0_ = 0;
  double B_ = 0;
};

}  // namespace geo::proj
