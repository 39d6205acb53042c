#pragma once
// ProjBonne: projection 4, Bonne's map as drawn: radius about the apex
// cot(p1) minus the latitude's distance from the standard parallel p1
// (ProjUnit.h), angle the longitude difference times cos(latitude) over
// the radius (no angle where the radius is 0). The angle repeats every turn
// of its circle: the inverse answers the repeat within a turn of the prime
// meridian.
#include "geo/ProjUnit.h"

namespace geo::proj {

class Bonne {
 public:
  static constexpr Facts kFacts{1.57, false, false, true, kPole, 0};
  void prepare(const CentreView& v) {
    x0_ = v.x0;
    sp_.prepare(v.y0);
    rho0_ = sp_.coneK - (static_cast<double>(static_cast<int64_t>(v.y0) - sp_.p1Lht) * u) * kHalfPi;
    perUnit_ = 1 / (u * kHalfPi);
  }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    const double d = static_cast<double>(static_cast<int64_t>(y) - sp_.p1Lht) * u * kHalfPi;
    const double rho = sp_.coneK - d;
    double E = 0;
    if (rho != 0) E = static_cast<double>(static_cast<int64_t>(x) - x0_) * k * std::cos(y * k) / rho;
    double se, ce;
    sinCos(E, se, ce);
    vx = rho * se;
    vy = rho * ce - rho0_;
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    const double d = static_cast<double>(static_cast<int64_t>(y) - sp_.p1Lht) * u * kHalfPi;
    const double rho = sp_.coneK - d;
    if (rho == 0) return false;
    const double dl = static_cast<double>(static_cast<int64_t>(x) - x0_);
    // g does not wait for the cosine: E = g cos differs from the plain
    // quotient by its roundings, which 8 eps |E| covers.
    const double g = dl * k / rho;
    double s, cy;
    sinCosQuick(y * k, s, cy);
    const double E = g * cy;
    const double errE = std::abs(g) * 1.01 * kQuickTrigError + 8 * kEps * std::abs(E);
    double se, ce;
    if (std::abs(E) <= Projections::kSmallAngle) [[likely]] {
      Projections::sinCosSmall(E, se, ce);
    } else {
      if (!(std::abs(E) <= kQuickTrigRange)) return false;
      sinCosQuick(E, se, ce);
    }
    vx = rho * se;
    vy = rho * ce - rho0_;
    err = std::abs(rho) * (kQuickTrigError + errE) + 4 * kEps * (std::abs(rho) + std::abs(rho0_));
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    double rho, angle;
    sp_.polar(vx, vy, rho0_, rho, angle);
    lat = (sp_.coneK - rho) / (u * kHalfPi) + sp_.p1Lht;
    lat = std::clamp(lat, -1.0 * kPole, 1.0 * kPole);
    // The angle of a point more than half a turn of the circle round is
    // another turn of it; the one whose answer lies within a turn.
    const double cy = std::cos(lat * k);
    const double perTurn = cy != 0 ? rho / (k * cy) : 0;
    lon = x0_ + angle * perTurn;
    if (lon >= kFullTurn || lon <= -kFullTurn) {
      const double other = lon - std::copysign(2 * kPi * std::abs(perTurn), lon);
      if (std::abs(other) < kFullTurn) lon = other;
    }
    return true;
  }
  // The same by the quick square root, arc tangent and cosine and by the
  // prepared reciprocal of k': err bounds both answers' distance from
  // inverse's (each step's own error carried through, generously); false
  // next to a pole (where the angle's share of a turn explodes), at the
  // apex and next to the turns where the answer is taken a turn back.
  [[gnu::always_inline]] bool inverseQuick(double vx, double vy, double& lon, double& lat,
                                           double& err) const {
    const double py = vy + rho0_;
    const double sgnP = sp_.p1 < 0 ? -1 : 1;
    const double r = root(vx * vx + py * py);  // within 3 ulp of hypot
    const double rho = sgnP * r;
    const double angle = Projections::atan2Table(sgnP * vx, sgnP * py);
    if (!(r > 0) || !std::isfinite(angle)) return false;
    lat = (sp_.coneK - rho) * perUnit_ + sp_.p1Lht;
    const double errLat = (r + std::abs(sp_.coneK) + 1) * 1e-15 * perUnit_ + 1e-9;
    if (!(std::abs(lat) < kPole - 1)) return false;
    double s, cy;
    sinCosQuick(lat * k, s, cy);
    if (!(std::abs(cy) > 1e-3)) return false;
    // The share of a turn's angle, relative error eP; the cosine within
    // kQuickTrigError and what the latitude's error moves it.
    const double perTurn = rho / (k * cy);
    const double eP = 2e-15 + (kQuickTrigError + 4e-16 + k * errLat) / std::abs(cy);
    const double d = angle * perTurn;
    lon = x0_ + d;
    const double errLon = std::abs(d) * eP + std::abs(perTurn) * Projections::kTableAtan2Error +
                          4.5e-16 * (std::abs(x0_) + 2 * std::abs(d));
    err = std::max(errLat, errLon);
    return std::abs(lon) < kFullTurn - 1 - err;
  }
  // The radius moves by k' = u pi / 2 per unit of latitude, the angle E by
  // k cos / rho per unit of longitude and by |dl| k (k + k' / |rho|) / |rho|
  // per unit of latitude; next to the apex or at a pole: confirmed.
  double reach(double, double, double lon, double lat) const {
    const double rho = std::abs(sp_.coneK - (lat - sp_.p1Lht) * u * kHalfPi);
    // (The cosine vanishes only within a unit of the poles.)
    if (!(rho > 1e-3) || !(std::abs(lat) < kPole - 1)) return kNoReach;
    const double kr = u * kHalfPi, dl = std::abs(lon - x0_) + 1;
    return 0.505 * (k + kr + dl * k * (k + kr / rho)) * 1.01;
  }

 private:
  int32_t x0_ = 0;
  StandardParallel sp_;
  double rho0_ = 0;
  double perUnit_ = 0;  // LHT units of latitude per unit of the radius
};

}  // namespace geo::proj
