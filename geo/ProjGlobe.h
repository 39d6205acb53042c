#pragma once
// ProjGlobe: what the three globe units (orthographic, azimuthal
// equidistant, Lambert azimuthal equal-area) share: the view's 3-D turn
// that brings the centre to the front with the heading straight up, and
// the side hidden behind the globe.
//
// The turn of a position (radians) gives (v0, v1, v2) with the centre at
// (0, 0, 1), v0 along the picture's x and v1 along its y (downwards). The
// point is hidden where v2 lies below the threshold (0 on the
// orthographic globe, -0.99 on the azimuthal maps). How a hidden point is
// drawn follows the drawing mode:
//   0        it stays where the turn puts it, factor 0 (flat view);
//   -1, -2   (areas, lines) it moves onto the rim in its own direction, and
//            its quadrant bit (1, 2, 4, 8) is the result's quadrant;
//   -3       (place names) it goes far outside the picture, factor -1.
// In the bird's-eye view the tilt decides visibility afterwards, and the
// factor of the turn is 0.
#include "geo/ProjUnit.h"

namespace geo::proj {

// The bound on the quick globe vector U(l, p) M: three products of two
// quick factors each, against the library's, through a rotation matrix.
constexpr double kGlobeError = 4 * kQuickTrigError + 1e-15;

// Drawing modes of the per-point call.
constexpr int16_t kModePlain = 0, kModeArea = -1, kModeLine = -2, kModeNames = -3;

// Moves a hidden point onto the horizon: v2 to the threshold and, in the
// area and line modes, (v0, v1) onto the unit circle in the point's own
// direction, its quadrant bit in `quadrant`.
inline void horizonClip(double v[3], double threshold, int16_t mode, int32_t& quadrant) {
  v[2] = threshold;
  if (mode != kModeArea && mode != kModeLine) return;
  if (v[0] != 0 && v[1] != 0) {
    const double alpha = std::atan(v[0] / v[1]);
    double sa, ca;
    sinCos(alpha, sa, ca);
    if (v[1] > 0) {
      v[0] = sa;
      v[1] = ca;
    } else if (v[1] < 0) {
      v[0] = -sa;
      v[1] = -ca;
    }
  } else {
    if (v[0] == 0) v[1] = sgn(v[1]);
    if (v[1] == 0) v[0] = sgn(v[0]);
  }
  // Quadrant bits let area drawing skip areas wrapped around the rim.
  static constexpr int32_t kQuadrant[2][2] = {{1, 2}, {4, 8}};  // [vx < 0][vy < 0]
  quadrant |= kQuadrant[v[0] < 0][v[1] < 0];
}

class GlobeTurn {
 public:
  void prepareTurn(const double M[9], double threshold, bool perspective) {
    for (int i = 0; i < 9; ++i) M_[i] = M[i];
    threshold_ = threshold;
    perspective_ = perspective;
  }
  double threshold() const { return threshold_; }

  // The plain turn of the position (l, p) (radians) with the hidden side
  // as the mode draws it; returns the factor.
  double turn(double v[3], double l, double p, int16_t mode, int32_t& quadrant) const {
    double sl, cl, sp, cp;
    sinCos(l, sl, cl);
    sinCos(p, sp, cp);
    rotate(sl, cl, sp, cp, v);
    if (mode == kModeNames && v[2] < threshold_) {
      v[0] = v[1] = v[2] = -10;
      return -1;
    }
    if (perspective_) return 0;  // the tilt decides
    if (v[2] >= threshold_) return 1;
    horizonClip(v, threshold_, mode, quadrant);
    return 0;
  }

  // The quick turn of an LHT position: false where the visibility is too
  // close to call, or the point is hidden and the mode would move it (the
  // plain way does that).
  [[gnu::always_inline]] bool quickTurn(int32_t lx, int32_t ly, int16_t mode, double v[3],
                                        bool& visible) const {
    double sl, cl, sp, cp;
    Projections::sinCos2Quick(lx * k, ly * k, sl, cl, sp, cp);
    rotate(sl, cl, sp, cp, v);
    visible = v[2] - threshold_ > kGlobeError;
    return visible || (threshold_ - v[2] > kGlobeError && mode == kModePlain);
  }

  // The same by the quick angles, within kQuickLhtError of toLht's
  // answer; NaN at a pole (the caller then asks toLht).
  void toLhtQuick(double v0, double v1, double v2, double& lon, double& lat) const {
    const double ux = M_[0] * v0 + M_[1] * v1 + M_[2] * v2;
    const double uy = M_[3] * v0 + M_[4] * v1 + M_[5] * v2;
    const double uz = M_[6] * v0 + M_[7] * v1 + M_[8] * v2;
    lon = Projections::atan2Quick(ux, uz) / k;
    lat = Projections::atan2Quick(-uy, std::sqrt(ux * ux + uz * uz)) / k;
  }
  // Both angles within the quick one's bound, the library's own ulp and
  // what the square root leaves against hypot, four times over, in LHT.
  static constexpr double kQuickLhtError = 4 * (Projections::kQuickAtan2Error + 1e-15) / k;

  // The same by the table's arc tangents for a vector within vecErr (in
  // each component) of the one toLht is given: err bounds both answers'
  // distance from toLht's, in LHT. An angle of (y, x) moves by at most
  // 2 |d| / |(x, y)| when either moves by d; the turn's rows move the
  // vector by 2 vecErr and their roundings. False within 1e-3 of the
  // axis, where the longitude's bound grows without limit.
  bool toLhtTable(double v0, double v1, double v2, double vecErr, double& lon, double& lat,
                  double& err) const {
    const double ux = M_[0] * v0 + M_[1] * v1 + M_[2] * v2;
    const double uy = M_[3] * v0 + M_[4] * v1 + M_[5] * v2;
    const double uz = M_[6] * v0 + M_[7] * v1 + M_[8] * v2;
    const double rho = root(ux * ux + uz * uz);  // within 3 ulp of hypot
    if (!(rho > 1e-3)) return false;
    constexpr double kPerRadian = 1 / k;
    lon = Projections::atan2Table(ux, uz) * kPerRadian;
    lat = Projections::atan2Table(-uy, rho) * kPerRadian;
    const double du = 2 * vecErr + 1e-15;
    const double errLat = Projections::kTableAtan2Error + 2 * (du + 7e-16);
    const double errLon = Projections::kTableAtan2Error + 2 * du * 1e3;
    // (The products by 1 / k for the quotients: within 1e-8 LHT.)
    err = std::max(errLat, errLon) * (1.01 / k) + 1e-8;
    return std::isfinite(lon) && std::isfinite(lat);
  }

  template <bool kQuick>
  void answer(double v0, double v1, double v2, double& lon, double& lat) const {
    if constexpr (kQuick) {
      toLhtQuick(v0, v1, v2, lon, lat);
    } else {
      toLht(v0, v1, v2, lon, lat);
    }
  }

  // A vector of the turned space back to longitude and latitude, LHT.
  void toLht(double v0, double v1, double v2, double& lon, double& lat) const {
    const double ux = M_[0] * v0 + M_[1] * v1 + M_[2] * v2;
    const double uy = M_[3] * v0 + M_[4] * v1 + M_[5] * v2;
    const double uz = M_[6] * v0 + M_[7] * v1 + M_[8] * v2;
    lon = std::atan2(ux, uz) / k;
    lat = std::atan2(-uy, std::hypot(ux, uz)) / k;
  }

 private:
  [[gnu::always_inline]] void rotate(double sl, double cl, double sp, double cp, double v[3]) const {
    const double ux = cp * sl, uy = -sp, uz = cp * cl;
    v[0] = ux * M_[0] + uy * M_[3] + uz * M_[6];
    v[1] = ux * M_[1] + uy * M_[4] + uz * M_[7];
    v[2] = ux * M_[2] + uy * M_[5] + uz * M_[8];
  }
  double M_[9] = {};
  double threshold_ = 0;
  bool perspective_ = false;
};

}  // namespace geo::proj
