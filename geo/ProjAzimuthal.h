#pragma once
// ProjAzimuthal: projections 1 (azimuthal equidistant) and 2 (Lambert
// azimuthal equal-area), globe units (ProjGlobe.h). The angular distance
// from the centre becomes the radius, in the point's own direction: the
// arc itself, or for the equal-area map the chord 2 sin(arc / 2). Both show
// all but a small cap round the antipode (threshold -0.99); a hidden point
// lies on that cap's circle. A point straight at the centre or the
// antipode keeps its turned (v0, v1).
#include "geo/ProjGlobe.h"

namespace geo::proj {

template <bool kChord>
class Azimuthal : public GlobeTurn {
 public:
  static constexpr Facts kFacts{1.57, false, true, false, kPole, 0};
  void prepare(const CentreView&, const double M[9], double threshold, bool perspective) {
    prepareTurn(M, threshold, perspective);
    // The radius of a hidden point, as the plain step computes it from vz
    // at the threshold.
    const double vz = threshold;
    hiddenArc_ = kHalfPi - std::atan(vz / std::sqrt(1 - vz * vz));
    hiddenRadius_ = kChord ? 2 * std::sin(hiddenArc_ / 2) : hiddenArc_;
    // Across the circle the picture's tangential scale grows to arc / sin
    // (equidistant) or 1 / cos(arc / 2) (equal-area) at the hidden circle.
    const double limit = std::min(hiddenArc_, kPi - 1e-3);
    tangential_ = kChord ? 1 / std::cos(limit / 2) : limit / std::sin(limit);
    const double edge = std::max(0.0, hiddenRadius_ - 1e-5);
    edge2_ = edge * edge;
  }

  double forward(double v[3], double l, double p, int16_t mode, int32_t& quadrant) const {
    const double F = turn(v, l, p, mode, quadrant);
    step(v);
    return F;
  }
  static void step(double v[3]) {
    if (std::abs(v[2]) >= 1) {
      v[2] = sgn(v[2]) * 0.99999999;
      return;
    }
    double a = kHalfPi - std::atan(v[2] / std::sqrt(1 - v[2] * v[2]));
    if (kChord) a = 2 * std::sin(a / 2);
    if (v[0] == 0) {
      v[0] = 0;
      v[1] = sgn(v[1]) * a;
    } else {
      const double t = std::atan(v[1] / v[0]);
      const int s = sgn(v[0]);
      double st, ct;
      sinCos(t, st, ct);
      v[0] = a * ct * s;
      v[1] = a * st * s;
    }
  }

  // The quick radius of a turned vector in its direction. Near the centre
  // and the antipode the plain arc tangent of vz / sqrt(1 - vz^2)
  // magnifies the error of vz by 1 / sqrt(1 - |vz|), and so does the bound.
  [[gnu::always_inline]] bool quickStep(const double v[3], bool visible, double& vx, double& vy,
                                        double& err) const {
    const double v0 = v[0], v1 = v[1], v2 = v[2];
    if (!kChord && visible && v2 >= 0 && v2 < 1 && v0 * v0 + v1 * v1 > 1e-6) {
      // Within 90 degrees of the centre and not next to it, the radius in
      // the point's direction is (vx, vy) times the arc over the parallel's
      // radius sqrt(1 - vz^2), in one polynomial. That radius stands for
      // |(vx, vy)|; the two differ by |v|^2 - 1 (at most 5 kGlobeError)
      // over twice the radius, which with the radius above 1e-3 adds below
      // 1e4 kGlobeError to what the arc and the direction of the route
      // below may carry (below 2e4 kGlobeError there).
      const double g = Projections::arcRatioQuick(v2);
      vx = v0 * g;
      vy = v1 * g;
      err = 3e4 * kGlobeError + 1e-13 + Projections::kQuickArcRatioError;
      return true;
    }
    if (kChord && visible && v2 > -0.9 && v0 * v0 + v1 * v1 > 1e-2) {
      // The chord sqrt(2 (1 - vz)) over the parallel's radius sqrt(1 - vz^2)
      // in one: (vx, vy) sqrt(2 / (1 + vz)). Against the route below (whose
      // own bound there, with the gap above 0.005 and the radius above 0.1,
      // stays below 76 kGlobeError + 1.3e-14) the parallel's radius stands
      // for |(vx, vy)|, as above: with both squares above 1e-2 that adds
      // below 500 kGlobeError, and the roundings below 1e-14.
      const double g = root(2 / (1 + v2));
      vx = v0 * g;
      vy = v1 * g;
      err = 600 * kGlobeError + 3e-14;
      return true;
    }
    double radius, radiusErr;
    if (visible) {
      const double below = 1 - v2, above = 1 + v2;
      const double gap = std::min(below, above);
      if (!(gap > 1e4 * kGlobeError)) return false;
      radius = kChord ? std::sqrt(2 * below) : 2 * Projections::atanQuick(std::sqrt(below / above));
      radiusErr = 1.1 * kGlobeError / std::sqrt(gap) + 1e-14;
    } else {
      // The plain way puts a hidden point at vz = threshold: a fixed radius.
      radius = hiddenRadius_;
      radiusErr = 0;
    }
    const double r = std::sqrt(v0 * v0 + v1 * v1);
    if (!(r > 1e4 * kGlobeError)) return false;
    const double invR = 1 / r;
    const double dirErr = 3 * kGlobeError * invR + 1e-15;
    vx = radius * (v0 * invR);
    vy = radius * (v1 * invR);
    err = radiusErr + std::abs(radius) * (dirErr + 4 * kEps);
    return true;
  }

  // The radius back to the arc from the centre; beyond the radius where
  // the view hides the points, the hidden circle in the same direction.
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    lift<false>(vx, vy, lon, lat);
    return true;
  }
  [[gnu::always_inline]] bool inverseQuick(double vx, double vy, double& lon, double& lat,
                                            double& err) const {
    if constexpr (kChord) {
      // The chord r = 2 sin(a / 2) gives sin a = r sqrt(1 - r^2 / 4) and
      // cos a = 1 - r^2 / 2 without an angle: the vector within 4e-15 of
      // lift's where 1 - r^2 / 4 is above 0.5, 1e-14 above 0.05 and 3e-14
      // above 0.005 (measured: 3.7e-16, 9.4e-16, 3e-15); nearer the hidden
      // circle (and beyond it) false.
      const double r2 = vx * vx + vy * vy;
      const double w = 1 - r2 / 4;
      if (!(w > 0.005) || !(r2 < edge2_)) return false;
      const double g = root(w);
      const double vecErr = w > 0.5 ? 4e-15 : w > 0.05 ? 1e-14 : 3e-14;
      return toLhtTable(vx * g, vy * g, 1 - r2 / 2, vecErr, lon, lat, err);
    } else {
      lift<true>(vx, vy, lon, lat);
      err = kQuickLhtError;
      return true;
    }
  }
  template <bool kQuick>
  void lift(double vx, double vy, double& lon, double& lat) const {
    const double r = std::hypot(vx, vy);
    double a = kChord ? 2 * std::asin(std::min(1.0, r / 2)) : r;
    const double limit = kChord ? 2 * std::asin(std::min(1.0, hiddenRadius_ / 2)) : hiddenArc_;
    a = std::min(a, limit);
    const double sa = std::sin(a);
    double v0 = 0, v1 = 0;
    if (r > 0) {
      v0 = vx / r * sa;
      v1 = vy / r * sa;
    }
    answer<kQuick>(v0, v1, std::cos(a), lon, lat);
  }
  // Radially a unit moves the point by k, across by k times the
  // tangential scale; on and next to the hidden circle: confirmed.
  double reach(double vx, double vy, double, double) const {
    if (!(vx * vx + vy * vy < edge2_) || !(tangential_ < 1e6)) return kNoReach;
    return 0.51 * k * (1 + tangential_);
  }

 private:
  double hiddenArc_ = 0;
  double hiddenRadius_ = 0;  // arc or chord
  double tangential_ = 0;
  double edge2_ = 0;
};

using AzimuthalEquidistant = Azimuthal<false>;
using LambertAzimuthal = Azimuthal<true>;

}  // namespace geo::proj
