#pragma once
// ProjEckert: projection 10, Eckert's sixth map as drawn: x the longitude
// difference times 0.31184 (1 + cos latitude), y the latitude times
// 0.62369 (a quarter turn is 1). Defined everywhere; the poles are lines.
#include "geo/ProjUnit.h"

namespace geo::proj {

class Eckert {
 public:
  static constexpr Facts kFacts{0.62369, false, false, true, kPole, 0};
  void prepare(const CentreView& v) {
    x0_ = v.x0;
    y0_ = v.y0;
  }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    const double dl = static_cast<double>(static_cast<int64_t>(x) - x0_);
    vx = dl * 0.31184 * (1 + std::cos(y * k)) * u;
    vy = static_cast<double>(static_cast<int64_t>(y0_) - y) * 0.62369 * u;
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    const double dl = static_cast<double>(static_cast<int64_t>(x) - x0_);
    double s, cy;
    sinCosQuick(y * k, s, cy);
    vx = dl * 0.31184 * (1 + cy) * u;
    vy = static_cast<double>(static_cast<int64_t>(y0_) - y) * 0.62369 * u;
    err = std::abs(dl * 0.31184 * u) * 1.01 * kQuickTrigError + 10 * kEps * std::abs(vx);
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    lat = y0_ - vy / (0.62369 * u);
    lon = x0_ + meridianShare(vx, 0.31184 * (1 + std::cos(lat * k)));
    return true;
  }
  double reach(double, double, double lon, double) const { return 0.505 * u * (0.62369 + 0.31184 * std::abs(lon - x0_) * k); }

 private:
  int32_t x0_ = 0, y0_ = 0;
};

}  // namespace geo::proj
