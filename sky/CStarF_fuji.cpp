// Mt Fuji on the horizon, the direction of a body from the zenith.
#include <cmath>

#include "geo/CKyoho.h"
#include "geo/CZahyo.h"
#include "sky/CStarF.h"

namespace sky {

namespace {

constexpr double kEarthKm = 6378.14;
constexpr double kCurvature = 0.75;
constexpr double kNearKm = 10, kFarKm = 300;
constexpr double kHorizonKm = 10080;

// The silhouette's levels, bottom to top: height and half-width (km).
struct Level {
  double h, w;
};
constexpr Level kLevels[4] = {{0.45, 5.5}, {1.45, 2.8}, {1.95, 1.7}, {2.716, 0.3}};

}  // namespace

CStarF::Fuji CStarF::FujiOutline() {
  Fuji fuji;
  if (StarType() >= 2 && StarType() <= 4) return fuji;
  int32_t sx = 0, sy = 0;
  geo::CZahyo::HTtoLHTA(35.2133f, 138.4403f, sx, sy);
  double D = 0, A = 0;
  geo::CKyoho::GetKyoriHoui(kanPx_, kanPy_, sx, sy, D, A);
  fuji.distanceKm = D;
  const double c = kCurvature * kEarthKm * (1 - std::cos(D / kEarthKm));
  // The arc tangents are scaled as they come (radians), which draws the
  // mountain pi/2 times its angular size: it stays visible on a sky picture.
  double e[4], s[4];
  for (int k = 0; k < 4; ++k) {
    e[k] = std::atan((kLevels[k].h - c) / D) * kHorizonKm;
    s[k] = std::atan(kLevels[k].w / D) * 90;
  }
  for (int k = 0; k < 4; ++k) {
    geo::CKyoho::GetPos_Kyorihoui(zenithX_, zenithY_, kHorizonKm - e[k], 360 - (A - s[k]),
                                  fuji.x[k], fuji.y[k]);
    const int j = 3 - k;  // down the right flank
    geo::CKyoho::GetPos_Kyorihoui(zenithX_, zenithY_, kHorizonKm - e[j], 360 - (A + s[j]),
                                  fuji.x[4 + k], fuji.y[4 + k]);
  }
  geo::CKyoho::GetPos_Kyorihoui(zenithX_, zenithY_, kHorizonKm - e[1], 360 - A, fuji.labelX,
                                fuji.labelY);
  fuji.labelSet = true;
  fuji.visible = D >= kNearKm && D <= kFarKm;
  return fuji;
}

void CStarF::SunMoonRaiseSet(int16_t pno, double& ks, double& hs) {
  CalcZenith();
  int32_t px = 0, py = 0;
  if (pno >= 0 && pno <= kSunDisc) {
    CalcBodies();
    px = bx_[pno];
    py = by_[pno];
  } else if (pno == -1) {
    const Fuji fuji = FujiOutline();
    px = fuji.x[4];
    py = fuji.y[4];
  } else {
    return;
  }
  geo::CKyoho::GetKyoriHoui(zenithX_, zenithY_, px, py, ks, hs);
}

}  // namespace sky
