#pragma once
// ProjSanson: projection 8, the Sanson-Flamsteed (sinusoidal) map: x the
// longitude difference times the cosine of the latitude, y the latitude
// (a quarter turn is 1). Defined everywhere; at a pole every longitude
// shares one point, whose inverse is the centre's meridian.
#include "geo/ProjUnit.h"

namespace geo::proj {

class Sanson {
 public:
  static constexpr Facts kFacts{1, false, false, true, kPole, 0};
  void prepare(const CentreView& v) {
    x0_ = v.x0;
    y0_ = v.y0;
  }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    const double dl = static_cast<double>(static_cast<int64_t>(x) - x0_);
    vx = dl * std::cos(y * k) * u;
    vy = static_cast<double>(static_cast<int64_t>(y0_) - y) * u;
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    quickAt(x, y, y, vx, vy, err);
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    lat = y0_ - vy / u;
    lon = x0_ + meridianShare(vx, std::cos(lat * k));
    return true;
  }
  // The same with the quick cosine: the latitude exactly as inverse's, the
  // longitude within err (LHT) of inverse's; false next to a pole, where a
  // small cosine would make the bound useless (inverse answers there).
  [[gnu::always_inline]] bool inverseQuick(double vx, double vy, double& lon, double& lat,
                                           double& err) const {
    lat = y0_ - vy / u;
    const double a = lat * k;
    if (!(std::abs(a) <= kQuickTrigRange)) return false;
    double s, c;
    sinCosQuick(a, s, c);
    if (!(std::abs(c) > 1e-6)) return false;
    const double d = vx / (c * u);
    lon = x0_ + d;
    // The cosine's error relative to itself, and each side's three roundings.
    err = std::abs(d) * (1.01 * kQuickTrigError / std::abs(c) + 4 * kEps) + 4 * kEps * std::abs(lon) +
          1e-300;
    return true;
  }
  // x moves with the latitude by the longitude difference times sin.
  double reach(double, double, double lon, double lat) const {
    if (!(std::abs(cosForBound(lat * k)) > 1e-12)) return kNoReach;
    return 0.505 * u * (1 + std::abs(lon - x0_) * k);
  }

  // The quick vector of the position (xm, ym) with the meridian factor of
  // the latitude y (the inset map draws its moved positions so).
  [[gnu::always_inline]] void quickAt(int64_t xm, int64_t ym, int32_t y, double& vx, double& vy,
                                      double& err) const {
    const double dm = static_cast<double>(xm - x0_);
    double s, cy;
    sinCosQuick(y * k, s, cy);
    vx = dm * cy * u;
    vy = static_cast<double>(y0_ - ym) * u;
    err = std::abs(dm * u) * 1.01 * kQuickTrigError + 6 * kEps * std::abs(vx);
  }
  int32_t x0() const { return x0_; }
  int32_t y0() const { return y0_; }

 private:
  int32_t x0_ = 0, y0_ = 0;
};

}  // namespace geo::proj
