/*
 * Works out two candidate positions for a picture vector, one drawn in place and one moved into
 * the inset, and picks between them.
 */
#include "geo/ProjSansonInset.h"

namespace geo::proj {

bool SansonInset::inverse(double vx, double vy, double& lon, double& lat) const {
  const double x0 = sanson_.x0(), y0 = sanson_.y0();
  const double plainLat = y0 - vy / u;
  const double plainLon = x0 + meridianShare(vx, std::cos(plainLat * k));
  const double islandLat = plainLat - 160000;
  // Divides by the cosine of the unmoved latitude, as plain multiplies by it: a row drawn at
  // 420000 uses that of 260000.
  const double islandLon = x0 + meridianShare(vx, std::cos(islandLat * k)) - 29000;
  auto answerable = [](double x, double y) { return std::abs(x) < kFullTurn && std::abs(y) <= kPole; };
  const bool plainOk = !moved(plainLon, plainLat) && answerable(plainLon, plainLat);
  const bool islandOk = moved(islandLon, islandLat) && answerable(islandLon, islandLat);
  const bool inBox = plainLon > 1150000 && plainLon < 1380000 && plainLat > 380000 && plainLat < 550000;
  const bool island = islandOk && (inBox || !plainOk);
  lon = island ? islandLon : plainLon;
  lat = island ? islandLat : plainLat;
  if (!plainOk && !islandOk) {
    if (islandLat >= -kPole && islandLat < 300000) {
      // 1324999 is the last whole unit that moved accepts; 1325000 below is the first it refuses.
      lon = std::min(islandLon, 1324999.0);
      lat = islandLat;
    } else if (plainLat < 300000) {
      lon = std::max(plainLon, 1325000.0);
    }
  }
  return true;
}

}  // namespace geo::proj
