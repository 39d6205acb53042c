#include "geo/ProjSanson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using geo::proj::CentreView;

// The quick inverse lies within its err of the inverse over rows from
// pole to pole and beyond and meridians up to two turns out; next to a
// pole and on NaN it leaves the answer to the inverse.
TEST(ProjSanson, QuickInverseAnswersAsTheInverse) {
  for (int32_t y0 : {0, 350000, -600000, 899999}) {
    geo::proj::Sanson unit;
    unit.prepare(CentreView{1350000, y0, 10000, 217});
    int answered = 0;
    for (int i = -400; i <= 400; ++i) {
      for (int j = -100; j <= 100; ++j) {
        const double vy = i * 5e-3 + 1e-7 * j, vx = j * 4e-2 + 1e-9 * i;
        double lon, lat, qlon, qlat, err;
        ASSERT_TRUE(unit.inverse(vx, vy, lon, lat));
        if (!unit.inverseQuick(vx, vy, qlon, qlat, err)) continue;
        ++answered;
        ASSERT_GT(err, 0);
        ASSERT_EQ(qlat, lat);
        ASSERT_LE(std::abs(qlon - lon), err) << y0 << " " << vx << " " << vy;
      }
    }
    EXPECT_GT(answered, 100000) << y0;
  }
  geo::proj::Sanson unit;
  unit.prepare(CentreView{0, 0, 10000, 217});
  double lon, lat, err;
  // The row whose latitude is a quarter turn by the map's own constant.
  const double poleRow = -(std::acos(0.0) / geo::proj::k) * geo::proj::u;
  EXPECT_FALSE(unit.inverseQuick(0.5, poleRow, lon, lat, err));
  EXPECT_FALSE(unit.inverseQuick(0, std::nan(""), lon, lat, err));
}

}  // namespace
