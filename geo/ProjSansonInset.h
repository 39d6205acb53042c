#pragma once
// ProjSansonInset: projection 12, the Sanson-Flamsteed map with the
// south-western islands (south of 30 N, west of 132.5 E) moved 2.9 degrees
// east and 16 degrees north into an inset; a moved position keeps the
// meridian factor of its own latitude.
//
// Inverse: a picture point may show both a mainland position and a moved
// one. Inside the inset box (115-138 E, 38-55 N) it is the island; where
// neither exists (the gap the islands left, or the rounding next to a
// pole) the nearest position of the one that exists, at its latitude.
#include "geo/ProjSanson.h"

namespace geo::proj {

class SansonInset {
 public:
  static constexpr Facts kFacts{1, false, false, true, kPole, 0};
  void prepare(const CentreView& v) { sanson_.prepare(v); }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    int64_t xm = x, ym = y;
    if (moved(x, y)) {
      xm += 29000;
      ym += 160000;
    }
    vx = static_cast<double>(xm - sanson_.x0()) * std::cos(y * k) * u;
    vy = static_cast<double>(sanson_.y0() - ym) * u;
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    int64_t xm = x, ym = y;
    if (moved(x, y)) {
      xm += 29000;
      ym += 160000;
    }
    sanson_.quickAt(xm, ym, y, vx, vy, err);
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const;
  // Next to the moved region's edges a rounding may move the position in
  // or out of it: confirmed there.
  double reach(double, double, double lon, double lat) const {
    if (std::abs(lon - 1325000) < 2 || std::abs(lat - 300000) < 2) return kNoReach;
    const bool island = moved(lon, lat);
    return sanson_.reach(0, 0, island ? lon + 29000 : lon, lat);
  }

 private:
  static bool moved(double x, double y) { return x / 10000.0 < 132.5 && y / 10000.0 < 30; }
  Sanson sanson_;
};

}  // namespace geo::proj
