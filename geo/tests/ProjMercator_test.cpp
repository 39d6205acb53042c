#include "geo/ProjMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "geo/ProjMiller.h"

namespace {

using geo::proj::CentreView;

// The quick inverse's latitude and longitude lie within err of the
// inverse's, over every row from pole to pole and beyond, for
// centres on the equator, in the middle latitudes, next to and at a pole.
template <class U>
void quickInverseHolds() {
  for (int32_t y0 : {0, 350000, -600000, 899999, 900000}) {
    U unit;
    unit.prepare(CentreView{1350000, y0, 10000, 217});
    for (int i = -40000; i <= 40000; ++i) {
      const double vy = i * 1e-4, vx = 0.37 * i * 1e-4;
      double lon, lat, qlon, qlat, err;
      ASSERT_TRUE(unit.inverse(vx, vy, lon, lat));
      ASSERT_TRUE(unit.inverseQuick(vx, vy, qlon, qlat, err));
      ASSERT_LT(err, 1e-6);
      ASSERT_LE(std::abs(qlat - lat), err) << y0 << " " << vy;
      ASSERT_LE(std::abs(qlon - lon), err) << y0 << " " << vx;
    }
    double lon, lat, err;
    EXPECT_FALSE(unit.inverseQuick(0, std::nan(""), lon, lat, err));
  }
}

TEST(ProjMercator, QuickInverseAnswersAsTheInverse) { quickInverseHolds<geo::proj::Mercator>(); }

TEST(ProjMercator, QuickMillerInverseAnswersAsTheInverse) { quickInverseHolds<geo::proj::Miller>(); }

TEST(ProjMercator, MillerTwoFifthsIsTheQuotientForEveryLatitude) {
  for (int32_t n = 0; n <= 900000; ++n) ASSERT_EQ(geo::proj::Miller::twoFifths(n), 2.0 * n / 5) << n;
}

}  // namespace
