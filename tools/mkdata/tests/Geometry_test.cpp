// Plane geometry of the builder: clipping to boxes, rings across the 180th
// meridian and round the poles, label points, thinning and densifying.
#include "tools/mkdata/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mkdata {
namespace {

TEST(Geometry, ClippingKeepsTheInsideAndMarksTheCut) {
  const Ring sq{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  struct Case {
    Box box;
    double area2;
    size_t cutEdges;
  } cases[] = {
      {{-10, -10, 200, 200}, 20000, 0},  // wholly inside: unchanged
      {{50, -10, 200, 200}, 10000, 1},   // half, cut along x = 50
      {{50, 50, 200, 200}, 5000, 2},     // a quarter, cut along two sides
      {{200, 200, 300, 300}, 0, 0},      // outside: nothing
  };
  for (const Case& c : cases) {
    const Ring r = ClipRing(sq, c.box);
    EXPECT_DOUBLE_EQ(std::fabs(Area2(r)), c.area2);
    size_t cut = 0;
    for (size_t i = 0; i < r.size(); ++i) cut += OnBoxSide(r[i], r[(i + 1) % r.size()], c.box);
    EXPECT_EQ(cut, c.cutEdges);
  }
}

TEST(Geometry, UnwrapRemovesJumpsAndClosesPolarRings) {
  // An island across the 180th meridian: 179 E .. 179 W.
  const Ring island{{1790000, 0}, {-1790000, 0}, {-1790000, 10000}, {1790000, 10000}};
  const Ring u = Unwrap(island);
  ASSERT_EQ(u.size(), 4u);
  EXPECT_EQ(u[1].x, 1810000);
  EXPECT_EQ(u[2].x, 1810000);
  EXPECT_DOUBLE_EQ(std::fabs(Area2(u)), 2.0 * 20000 * 10000);
  // A ring round the south pole at 70 S is closed along 90 S.
  Ring polar;
  for (int i = 0; i < 36; ++i) polar.push_back({-1800000 + 100000 * i, -700000});
  const Ring p = Unwrap(polar);
  ASSERT_EQ(p.size(), polar.size() + 2);
  EXPECT_EQ(p[p.size() - 2].y, -900000);
  EXPECT_EQ(p.back().y, -900000);
  EXPECT_TRUE(Inside(p, {0, -800000}));
  // Lines are cut at the jump.
  const auto parts = SplitAtJumps({{1790000, 0}, {1799000, 0}, {-1799000, 0}, {-1790000, 0}});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].size(), 2u);
}

TEST(Geometry, LabelPointsLieInside) {
  const Ring square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const Ring crescent{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 90}, {90, 90}, {90, 10}, {0, 10}};
  for (const Ring& r : {square, crescent}) EXPECT_TRUE(Inside(r, LabelPoint(r)));
}

TEST(Geometry, ThinningAndDensifyingKeepTheEnds) {
  std::vector<Point> line;
  for (int i = 0; i <= 100; ++i) line.push_back({i * 100, (i % 2) * 3});
  const auto thin = Simplify(line, 10);
  ASSERT_EQ(thin.size(), 2u);
  EXPECT_EQ(thin.back().x, 10000);
  const auto dense = Densify({{0, 0}, {1000, 0}, {1000, 3000}}, 201);
  ASSERT_EQ(dense.size(), 201u);
  EXPECT_EQ(dense.back().y, 3000);
  for (size_t i = 1; i < dense.size(); ++i)
    EXPECT_LE(std::hypot(dense[i].x - dense[i - 1].x, dense[i].y - dense[i - 1].y), 25);
}

}  // namespace
}  // namespace mkdata
