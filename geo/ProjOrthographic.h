#pragma once
// ProjOrthographic: projection 0, the globe seen from afar, a globe unit
// (ProjGlobe.h): the turned vector's (v0, v1) is the picture's vector, the
// disc of radius 1 shows the front hemisphere. The inverse lifts a point
// of the disc onto the front of the sphere; beyond the disc it answers the
// rim in the same direction.
#include "geo/ProjGlobe.h"

namespace geo::proj {

class Orthographic : public GlobeTurn {
 public:
  static constexpr Facts kFacts{1.57, false, true, false, kPole, 0};
  void prepare(const CentreView&, const double M[9], double threshold, bool perspective) {
    prepareTurn(M, threshold, perspective);
  }
  double forward(double v[3], double l, double p, int16_t mode, int32_t& quadrant) const {
    return turn(v, l, p, mode, quadrant);
  }
  static void step(double[3]) {}
  [[gnu::always_inline]] bool quickStep(const double v[3], bool, double& vx, double& vy,
                                        double& err) const {
    vx = v[0];
    vy = v[1];
    err = kGlobeError;
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    lift<false>(vx, vy, lon, lat);
    return true;
  }
  // Inside the disc, off its rim: the depth by sqrt(1 - vx^2 - vy^2), which
  // lies within 1e-14 of lift's where that is above 0.01 and within 1e-12
  // where it is above 1e-6 (measured: 1.1e-15 and 1.1e-13), and the table's
  // angles; elsewhere false.
  [[gnu::always_inline]] bool inverseQuick(double vx, double vy, double& lon, double& lat,
                                           double& err) const {
    const double w = 1 - (vx * vx + vy * vy);
    if (!(w > 1e-6)) return false;
    return toLhtTable(vx, vy, root(w), w > 0.01 ? 1e-14 : 1e-12, lon, lat, err);
  }
  // A unit vector moves by at most k per unit of longitude or latitude;
  // beyond the disc the answer is the rim.
  double reach(double vx, double vy, double, double) const {
    return vx * vx + vy * vy < 1 - 1e-9 ? 1.01 * k : kNoReach;
  }

 private:
  template <bool kQuick>
  void lift(double vx, double vy, double& lon, double& lat) const {
    const double r = std::hypot(vx, vy);
    if (r > 1) {
      answer<kQuick>(vx / r, vy / r, 0, lon, lat);
    } else {
      answer<kQuick>(vx, vy, std::sqrt(std::max(0.0, 1 - r * r)), lon, lat);
    }
  }
};

}  // namespace geo::proj
