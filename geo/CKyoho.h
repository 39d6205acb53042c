#pragma once
// CKyoho: great-circle distance, initial azimuth and destination on a sphere
// of radius 6378.14 km, for positions in map units (1/10000 degree; x
// longitude east positive, y latitude north positive).
//
// Distances are kilometres, azimuths degrees clockwise from north. The two
// members deliberately use different values of pi (the results, and the
// pictures drawn from them, depend on it): GetPos_Kyorihoui 4 atan(1),
// GetKyoriHoui the literal 3.14159265358979. Degrees become radians through
// 0.0174533. Where the interface offers miles they are nautical miles,
// kilometres / 1.852.
//
// Neither member throws, overflows or loops, whatever it is given.
// The class holds no state: every member is static.
#include <cstdint>

namespace geo {

class CKyoho {
 public:
  static constexpr double kRadiusKm = 6378.14;
  static constexpr double kKmPerNauticalMile = 1.852;

  // Destination (dx, dy) reached from (sx, sy) by kyori km along the initial
  // azimuth houi.
  //  - A distance of 0 gives the start; from a pole it stays at that pole.
  //  - The distance counts modulo one circumference (40075.02 km); a negative
  //    distance goes round the other way.
  //  - Reaching a pole, dy is +-900000 and dx carries no meaning. Leaving
  //    the north pole (up to half a circumference) the meridian taken is
  //    sx + 900000 for an azimuth whose sine is not negative, else
  //    sx - 900000; from the south pole it follows the rounding of sin(pi).
  //  - Azimuths go through 0.0174533 rad a degree, so 180 is a hair east of
  //    due south: 10018.76 km from (0, 0) at 180 ends at y = -899999.
  //  - dx is brought into -1800000..1800000 (1750000, 0 with 1000 km at
  //    azimuth 90 gives -1760169).
  //  - A start longitude out of range is wrapped, a start latitude beyond a
  //    pole held at the pole; a distance or azimuth that is NaN or infinite
  //    gives the (wrapped) start back.
  static void GetPos_Kyorihoui(int32_t sx, int32_t sy, double kyori, double houi, int32_t& dx,
                               int32_t& dy);

  // Distance (km) and initial azimuth (degrees, 0 to below 360) from (x1, y1)
  // to (x2, y2).
  //  - Equal positions give 0 km and azimuth 0.
  //  - Antipodes give 6378.14 x 3.14159265358979 = 20037.52 km; their
  //    azimuth is not defined and follows the rounding of the arithmetic.
  //  - Towards a pole the azimuth is 0 (north; possibly a hair below 360) or
  //    180 (south); due east 90, due west 270.
  //  - Positions are used as given, longitudes not normalised: the
  //    trigonometry is periodic, and no input can make it fail.
  static void GetKyoriHoui(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double& kyori,
                           double& houi);
};

}  // namespace geo
