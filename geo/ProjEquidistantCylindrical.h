#pragma once
// ProjEquidistantCylindrical: projection 7, longitude and latitude as x and
// y at the same scale (a quarter turn is 1). Plain, quick and inverse are
// the same exact operations; the map is defined everywhere.
#include "geo/ProjUnit.h"

namespace geo::proj {

class EquidistantCylindrical {
 public:
  static constexpr Facts kFacts{1, false, false, true, kPole, 0};
  void prepare(const CentreView& v) {
    x0_ = v.x0;
    y0_ = v.y0;
  }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    vx = static_cast<double>(static_cast<int64_t>(x) - x0_) * u;
    vy = static_cast<double>(static_cast<int64_t>(y0_) - y) * u;
  }
  bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    plain(x, y, vx, vy);
    err = 0;
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    lon = x0_ + vx / u;
    lat = y0_ - vy / u;
    return true;
  }
  double reach(double, double, double, double) const { return 0.5 * u; }

 private:
  int32_t x0_ = 0, y0_ = 0;
};

}  // namespace geo::proj
