// Relief classes traced from a height grid read through the netCDF reader.
#include "tools/mkdata/Relief.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CdfFixture.h"
#include "mapengine/MapFile.h"
#include "tools/mkdata/NetCdf.h"

namespace mkdata {
namespace {

// A cone 3,000 m high at 140 E 35 N, 100 m lower per 0.1 degree, on a grid
// in 0..360 degrees east like the sources; a hole of unknown values far
// away.
HeightGrid Cone() {
  const std::string b = testing::HeightCdf(0, 0.25, 1440, -90, 0.25, 721, [](double lon, double lat) {
    if (lon > 300 && lon < 301) return -9999.0f;
    const double d = std::hypot(lon - 140, lat - 35);
    return static_cast<float>(3000 - 1000 * d);
  });
  return HeightGrid::FromNetCdf(NetCdf::FromBytes(b), "ROSE");
}

TEST(Relief, TheGridReadsBackThroughTheNetCdfReader) {
  const HeightGrid g = Cone();
  EXPECT_EQ(g.nx, 1440u);
  EXPECT_EQ(g.ny, 721u);
  EXPECT_FLOAT_EQ(g.At(140, 35), 3000);
  EXPECT_FLOAT_EQ(g.At(-220, 35), 3000);  // longitudes wrap
  EXPECT_TRUE(std::isnan(g.At(300.5, 0)));
  EXPECT_TRUE(std::isnan(g.At(0, 91)));
}

TEST(Relief, EachClassIsOneRingAroundThePeakShrinkingUpwards) {
  const HeightGrid g = Cone();
  const Box box{1300000, 250000, 1500000, 450000};
  double last = INFINITY;
  for (int level : {100, 1000, 2000, 2500}) {
    const auto rings = ClassRings(g, box, 0.25, level, 0);
    ASSERT_EQ(rings.size(), 1u) << level;
    EXPECT_TRUE(Inside(rings[0], {1400000, 350000}));
    const double area = std::fabs(Area2(rings[0]));
    EXPECT_LT(area, last);
    last = area;
    // The 1000 m ring lies two degrees out (between grid nodes, so within
    // a cell).
    if (level == 1000) {
      for (const Point& p : rings[0])
        EXPECT_NEAR(std::hypot(p.x - 1400000.0, p.y - 350000.0), 20000, 2600);
    }
  }
  EXPECT_TRUE(ClassRings(g, box, 0.25, 3500, 0).empty());
}

TEST(Relief, AClassReachingTheBoxClosesAlongItsSides) {
  const HeightGrid g = Cone();
  // The box cuts the 100 m class (29 degrees across) in half at 140 E.
  const Box box{1400000, 250000, 1700000, 450000};
  const auto rings = ClassRings(g, box, 0.25, 100, 0);
  ASSERT_EQ(rings.size(), 1u);
  size_t onSide = 0;
  for (const Point& p : rings[0]) {
    EXPECT_GE(p.x, box.x1);
    EXPECT_LE(p.y, box.y2);
    onSide += p.x == box.x1 || p.y == box.y1 || p.y == box.y2;
  }
  EXPECT_GT(onSide, 10u);
}

TEST(Relief, ClassesGoToOneChapterInAscendingOrder) {
  const HeightGrid g = Cone();
  mapwriter::MapWriter w;
  EXPECT_GT(AddRelief(w, 101 + 25, g, {1400000, 0, 1800000, 400000}, 0.25, 0), 0u);
  const std::string b = w.Bytes();
  const auto f = mapengine::MapFile::FromBytes({reinterpret_cast<const uint8_t*>(b.data()), b.size()});
  EXPECT_EQ(f.Check(), mapengine::MapFile::Fault::None);
  int last = 0;
  const auto r = f.Chapter(101 + 25);
  for (int32_t i = r.begin; i < r.end; ++i) {
    mapengine::MapEntry e;
    ASSERT_EQ(f.Entry(i, e), mapengine::MapFile::EntryState::Ok);
    const int32_t s = f.Item(e).style;
    if (s == mapengine::MapStyle::Break) continue;
    const int cls = s - mapengine::MapStyle::Class1 + 1;
    EXPECT_GE(cls, last);
    EXPECT_LE(cls, 5);  // the 3,000 m top is a single node: too small to keep
    last = cls;
  }
  EXPECT_EQ(last, 5);
}

TEST(Relief, BrokenNetCdfFilesAreRefused) {
  const std::string good = testing::HeightCdf(0, 1, 4, 0, 1, 3, [](double, double) { return 1.0f; });
  for (const std::string& bad : {std::string("CDF\x03", 4), good.substr(0, 40), good.substr(0, good.size() - 8),
                                 std::string("HDF")}) {
    EXPECT_THROW(
        {
          const NetCdf nc = NetCdf::FromBytes(bad);
          HeightGrid::FromNetCdf(nc, "ROSE");
        },
        NetCdfError);
  }
}

}  // namespace
}  // namespace mkdata
