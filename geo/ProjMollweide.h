#pragma once
// ProjMollweide: projection 9, Mollweide's map as drawn: the auxiliary
// angle t of 2t + sin 2t = pi sin(latitude) found by bisection with a count
// of halvings that follows the scale (log(1 / bai) + 17, at most 128; a
// scale without a logarithm leaves every t at 0, a count below 1 too), x
// the longitude difference times (pi / 2) cos t, y sqrt(2) sin t about the
// centre's row (a quarter turn is 1).
//
// Because t is the bisection's last midpoint, rows follow the latitude in
// teeth. The inverse answers the latitude whose row is nearest (see
// ProjMollweide.cpp); next to a pole, where a pixel spans more than a turn
// of longitude, the latitude nearest the pole whose longitude lies within
// a turn.
#include "geo/ProjUnit.h"

namespace geo::proj {

class Mollweide {
 public:
  static constexpr Facts kFacts{1.57, false, false, true, kPole, 0};
  void prepare(const CentreView& v);
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    const double t = theta(y);
    double st, ct;
    sinCos(t, st, ct);
    vx = static_cast<double>(static_cast<int64_t>(x) - x0_) * kQuarterPi * 2 * ct * u;
    vy = y0Row_ - kSqrt2 * st;
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    // theta is the plain one, bit for bit: only its sine and cosine are quick.
    const double t = theta(y);
    double st, ct;
    sinCosQuick(t, st, ct);
    const double w = static_cast<double>(static_cast<int64_t>(x) - x0_) * kQuarterPi * 2;
    vx = w * ct * u;
    vy = y0Row_ - kSqrt2 * st;
    err = std::abs(w * u) * 1.01 * kQuickTrigError + 6 * kEps * std::abs(vx) +
          kSqrt2 * 1.01 * kQuickTrigError + 4 * kEps * (std::abs(y0Row_) + 2);
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const;
  // The answer's latitude is whole, so its row is the one the inverse
  // chose (its miss from vy counts in full); rounding the longitude moves
  // x by half a unit at most.
  double reach(double, double vy, double, double lat) const {
    const int32_t y = static_cast<int32_t>(lat);
    if (y != lat || !thetaOk_ || steps_ == 0) return kNoReach;
    const double miss = std::abs(y0Row_ - kSqrt2 * std::sin(theta(y)) - vy);
    return std::max(miss, 0.505 * kHalfPi * u) + 1e-12;
  }

 private:
  // The auxiliary angle of a latitude as drawn. The last one is kept: the
  // inverse asks again for the latitude it chose.
  double theta(int32_t y) const {
    if (y == memoY_ && memoOk_) return memoTheta_;
    memoTheta_ = angleOf(kPi * std::sin(y * k));
    memoY_ = y;
    memoOk_ = true;
    return memoTheta_;
  }
  double angleOf(double a) const {
    return thetaOk_ && steps_ != 0 ? Projections::mollweideThetaQuick(a, steps_) : 0;
  }
  int32_t x0_ = 0, y0_ = 0;
  bool thetaOk_ = false;
  int steps_ = 0;        // halvings, or 0 for a result of 0
  double y0Row_ = 0;     // sqrt(2) sin(theta of the centre)
  double enough_ = 0;    // half a pixel of y, in the vector's units
  mutable int32_t memoY_ = 0;
  mutable bool memoOk_ = false;
  mutable double memoTheta_ = 0;
};

}  // namespace geo::proj
