#pragma once
// ProjConic: projection 3, the conic map as drawn: radius about the apex
// cot(p1) - tan(latitude - p1), angle sin(p1) times the longitude
// difference, with p1 the standard parallel of the centre's hemisphere
// (ProjUnit.h). The far hemisphere is cut 60 degrees beyond the equator
// (positions beyond lie on the cut's circle, and pixels beyond answer it).
// The angle repeats every two turns of longitude: the inverse answers the
// repeat within a turn of the prime meridian.
#include "geo/ProjUnit.h"

namespace geo::proj {

class Conic {
 public:
  static constexpr Facts kFacts{1.57, false, false, true, kPole, 600000};
  void prepare(const CentreView& v) {
    x0_ = v.x0;
    y0_ = v.y0;
    sp_.prepare(v.y0);
    rho0_ = sp_.coneK - std::tan(v.y0 * k - sp_.p1);
    // The bound of quick where the quick tangent reaches: |t| stays below
    // tan(kTanQuickRange) < 3.01, so |rho| below |K| + 3.01.
    const double t = 3.01, rho = std::abs(sp_.coneK) + t;
    const double errRho = Projections::kQuickTanError * t + 4 * kEps * (t + rho + std::abs(sp_.coneK));
    quickErr_ = rho * kQuickTrigError + errRho + 4 * kEps * (rho + std::abs(rho0_));
    perRadian_ = 1 / k;
    perAngle_ = 1 / (sp_.coneN * k);
    errLat_ = 4 * (Projections::kTableAtanError + 1e-15) / k;
    errLatPerRho_ = 4 * 7e-16 / k;
    errLon_ = 4 * (Projections::kTableAtan2Error + 5e-16) / (std::abs(sp_.coneN) * k);
  }
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    const double rho = sp_.coneK - std::tan(cut(y) * k - sp_.p1);
    const double theta = sp_.coneN * static_cast<double>(static_cast<int64_t>(x) - x0_) * k;
    double st, ct;
    sinCos(theta, st, ct);
    vx = rho * st;
    vy = rho * ct - rho0_;
  }
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    // rho = K - tan(yc k - p1). Nearer the pole of the tangent the quotient
    // of the quick sine and cosine, whose error grows as the cosine goes to 0.
    const double a = cut(y) * k - sp_.p1;
    const double dl = static_cast<double>(static_cast<int64_t>(x) - x0_);
    const double theta = sp_.coneN * dl * k;
    if (std::abs(a) < Projections::kTanQuickRange && std::abs(theta) <= kQuickTrigRange) [[likely]] {
      // The bound of the whole range, prepared with the view.
      const double rho = sp_.coneK - Projections::tanQuick(a);
      double st, ct;
      if (std::abs(theta) <= Projections::kSmallAngle) [[likely]] {
        Projections::sinCosSmall(theta, st, ct);
      } else {
        sinCosQuick(theta, st, ct);
      }
      vx = rho * st;
      vy = rho * ct - rho0_;
      err = quickErr_;
      return true;
    }
    double t, errT;
    if (std::abs(a) < Projections::kTanQuickRange) {
      t = Projections::tanQuick(a);
      errT = Projections::kQuickTanError * std::max(1.0, std::abs(t));
    } else {
      double sa, ca;
      sinCosQuick(a, sa, ca);
      if (!(std::abs(ca) > 1e-3)) return false;
      const double invC = 1 / ca;
      t = sa * invC;
      errT = 1.01 * kQuickTrigError * (1 + std::abs(t)) * std::abs(invC);
    }
    const double rho = sp_.coneK - t;
    const double errRho = errT + 4 * kEps * (std::abs(t) + std::abs(rho) + std::abs(sp_.coneK));
    if (!(std::abs(theta) <= kQuickTrigRange)) return false;
    double st, ct;
    sinCosQuick(theta, st, ct);
    vx = rho * st;
    vy = rho * ct - rho0_;
    err = std::abs(rho) * kQuickTrigError + errRho + 4 * kEps * (std::abs(rho) + std::abs(rho0_));
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const {
    double rho, angle;
    sp_.polar(vx, vy, rho0_, rho, angle);
    answer(angle, std::atan(sp_.coneK - rho), lon, lat);
    return true;
  }
  // The same by the quick square root and angles: the radius within 3 ulp,
  // the arc tangents within theirs, four times over, in LHT, and the
  // products by the prepared reciprocals within 1e-8 LHT of the quotients;
  // false next to the turns where the answer is taken two turns back.
  [[gnu::always_inline]] bool inverseQuick(double vx, double vy, double& lon, double& lat,
                                           double& err) const {
    const double py = vy + rho0_;
    const double sgnP = sp_.p1 < 0 ? -1 : 1;
    const double rho = sgnP * root(vx * vx + py * py);
    if (rho == 0 || !std::isfinite(rho)) return false;
    const double angle = Projections::atan2Table(sgnP * vx, sgnP * py);
    lat = (Projections::atanTable(sp_.coneK - rho) + sp_.p1) * perRadian_;
    lat = y0_ >= 0 ? std::max(lat, -1.0 * kFacts.farCut) : std::min(lat, 1.0 * kFacts.farCut);
    lon = x0_ + angle * perAngle_;
    if (lon >= kFullTurn) lon -= 2.0 * kFullTurn;
    if (lon <= -kFullTurn) lon += 2.0 * kFullTurn;
    err = std::max(errLat_ + errLatPerRho_ * std::abs(rho), errLon_) + 1e-8;
    const double a = std::abs(lon);
    return !(std::abs(a - kFullTurn) <= err);
  }

 private:
  // The answer of the angle about the apex and the arc tangent of the
  // radius's distance from the apex's.
  void answer(double angle, double arc, double& lon, double& lat) const {
    lat = (arc + sp_.p1) / k;
    lat = y0_ >= 0 ? std::max(lat, -1.0 * kFacts.farCut) : std::min(lat, 1.0 * kFacts.farCut);
    lon = x0_ + angle / (sp_.coneN * k);
    if (lon >= kFullTurn) lon -= 2.0 * kFullTurn;
    if (lon <= -kFullTurn) lon += 2.0 * kFullTurn;
  }

 public:
  // The angle moves by sin(p1) k rho per unit of longitude, the radius by
  // k / c2 per unit of latitude, c2 the squared cosine of the latitude's
  // distance a from p1 a unit further on (less 4k); the cut holds every
  // latitude beyond. The radius of the vector gives tan a = K - rho, and
  // 1 / cos^2 a = 1 + tan^2 a, so no angle is needed: where 4k / cos^2 a
  // stays below 1%, k / c2 lies below 1.0102 k / cos^2 a.
  double reach(double vx, double vy, double, double lat) const {
    const bool cut = y0_ >= 0 ? !(lat > 1.0 - kFacts.farCut) : !(lat < kFacts.farCut - 1.0);
    if (cut) return kNoReach;
    const double py = vy + rho0_;
    const double rho = root(vx * vx + py * py);
    const double t = sp_.coneK - (sp_.p1 < 0 ? -rho : rho);
    const double g = 1 + t * t;  // 1 / cos^2 a
    if (!(g * 4 * k < 0.01)) return kNoReach;
    const double kq = 1.0102 * k * g;
    return 0.505 * ((rho + kq) * std::abs(sp_.coneN) * k + kq);
  }

 private:
  int32_t cut(int32_t y) const {
    if (y0_ >= 0) return y < -kFacts.farCut ? -kFacts.farCut : y;
    return y > kFacts.farCut ? kFacts.farCut : y;
  }
  int32_t x0_ = 0, y0_ = 0;
  StandardParallel sp_;
  double rho0_ = 0;  // the centre's radius
  double quickErr_ = 0;  // quick's bound where the quick tangent reaches
  // For inverseQuick: LHT per radian of latitude and of the angle about
  // the apex, and the parts of its bound.
  double perRadian_ = 0, perAngle_ = 0;
  double errLat_ = 0, errLatPerRho_ = 0, errLon_ = 0;
};

}  // namespace geo::proj
