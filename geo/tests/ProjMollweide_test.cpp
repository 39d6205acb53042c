#include "geo/ProjMollweide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using geo::proj::CentreView;
using geo::proj::Mollweide;

// Views from the finest scale to a whole world, as CLhtPic prepares them
// (pixels per quarter turn from the scale, 15 twips a pixel).
struct View {
  int32_t x0, y0;
  float bai;
};
constexpr View kViews[] = {
    {1350000, 350000, 10000}, {1350000, 350000, 1},   {0, 0, 200000},      {-300000, -600000, 3000},
    {1800000, 800000, 50000}, {1350000, 0, 40},      {3000000, 200000, 1e6},
};

Mollweide prepared(const View& v) {
  Mollweide m;
  const auto pixels = static_cast<int32_t>(std::lround(56.7 / v.bai / 1.57 / 15 * 900000));
  m.prepare(CentreView{v.x0, v.y0, v.bai, pixels});
  return m;
}

TEST(ProjMollweide, QuickForwardStaysWithinItsBound) {
  for (const View& v : kViews) {
    const Mollweide m = prepared(v);
    for (int32_t y = -900000; y <= 900000; y += 997) {
      for (int32_t dx : {0, 1, -450001, 1799999}) {
        double px, py, qx, qy, err;
        m.plain(v.x0 + dx, y, px, py);
        ASSERT_TRUE(m.quick(v.x0 + dx, y, qx, qy, err));
        ASSERT_LE(std::abs(qx - px), err) << v.bai << " " << y << " " << dx;
        ASSERT_LE(std::abs(qy - py), err) << v.bai << " " << y << " " << dx;
      }
    }
  }
}

TEST(ProjMollweide, QuickInverseAnswersAsTheInverse) {
  // Every row the map draws and the spaces between, across the width: the
  // quick inverse gives the same latitude and the longitude within err, or
  // leaves the point to the inverse.
  for (const View& v : kViews) {
    const Mollweide m = prepared(v);
    double y0Row, unused;
    m.plain(v.x0, v.y0, unused, y0Row);
    int tried = 0, answered = 0;
    for (int i = -6000; i <= 6000; ++i) {
      const double vy = y0Row - 1.4142 * i / 6000.0;
      for (double vx : {0.0, 0.3, -1.7, 2.9}) {
        double lon, lat, qlon, qlat, err;
        ASSERT_TRUE(m.inverse(vx, vy, lon, lat));
        const bool counted = std::abs(y0Row - vy) < 0.9 * 1.4142;
        tried += counted;
        if (!m.inverseQuick(vx, vy, qlon, qlat, err)) continue;
        answered += counted;
        ASSERT_EQ(qlat, lat) << v.bai << " " << vx << " " << vy;
        ASSERT_LE(std::abs(qlon - lon), err) << v.bai << " " << vx << " " << vy;
        ASSERT_LT(err, 1e-3);
        // The kept bound on the row's miss covers the inverse's own.
        const double reachQuick = m.reach(vx, vy, qlon, qlat);
        Mollweide fresh = prepared(v);
        EXPECT_GE(reachQuick, fresh.reach(vx, vy, lon, lat) - 1e-15);
      }
    }
    // Away from the poles' neighbourhoods most points are answered at the
    // scales that have enough halvings (points beyond the map's edge, more
    // than a turn out, are left to the inverse).
    if (v.bai >= 40 && v.bai <= 10000) {
      EXPECT_GT(answered, tried / 2) << v.bai;
    }
  }
}

// The component two roundings away from v, up or down (0 stays 0: a
// product of 0 is exact).
double roundedTwice(double v, double toward) {
  return v == 0 ? 0 : std::nextafter(std::nextafter(v, toward), toward);
}

TEST(ProjMollweide, QuickInverseAnswersAsTheInverseForAVectorRoundedTwice) {
  // The lean pixel inverse forms its vector by products with the pixel
  // factors' reciprocals, which may lie two roundings from the quotients:
  // the quick answer for either must be the inverse's for the quotient.
  for (const View& v : kViews) {
    const Mollweide m = prepared(v);
    const double pixel = 1.0 / static_cast<double>(std::lround(56.7 / v.bai / 1.57 / 15 * 900000));
    int tried = 0, answered = 0;
    for (int32_t y = -880000; y <= 880000; y += 1009) {
      double unused, row;
      m.plain(v.x0, y, unused, row);
      for (double off : {0.0, 0.5, -0.5, 0.37}) {
        const double vy = row + off * pixel;
        for (double vx : {0.0, 0.8, -2.3}) {
          double lon, lat;
          ASSERT_TRUE(m.inverse(vx, vy, lon, lat));
          for (double toward : {HUGE_VAL, -HUGE_VAL}) {
            double qlon, qlat, err;
            ++tried;
            if (!m.inverseQuick(roundedTwice(vx, toward), roundedTwice(vy, -toward), qlon, qlat, err)) continue;
            ++answered;
            ASSERT_EQ(qlat, lat) << v.bai << " " << y << " " << off << " " << vx;
            ASSERT_LE(std::abs(qlon - lon), err) << v.bai << " " << y << " " << off << " " << vx;
          }
        }
      }
    }
    // The rounded vectors are answered as often as the others are.
    if (v.bai >= 40 && v.bai <= 10000) {
      EXPECT_GT(answered, tried / 2) << v.bai;
    }
  }
}

TEST(ProjMollweide, QuickInverseAnswersAsTheInverseAroundEveryRow) {
  // Each row's own vector and the vectors near half a pixel off it: where
  // the teeth meet, the quick inverse chooses among the rows of three
  // teeth and of a tooth's end, each by a bound.
  for (const View& v : kViews) {
    const Mollweide m = prepared(v);
    const double pixel = 1.0 / static_cast<double>(std::lround(56.7 / v.bai / 1.57 / 15 * 900000));
    int tried = 0, answered = 0;
    for (int32_t y = -880000; y <= 880000; y += 397) {
      double unused, row;
      m.plain(v.x0, y, unused, row);
      for (double off : {0.0, 0.45, -0.45, 0.55, -0.55, 1.5}) {
        const double vy = row + off * pixel;
        for (double vx : {0.0, 1.1}) {
          double lon, lat, qlon, qlat, err;
          ASSERT_TRUE(m.inverse(vx, vy, lon, lat));
          ++tried;
          if (!m.inverseQuick(vx, vy, qlon, qlat, err)) continue;
          ++answered;
          ASSERT_EQ(qlat, lat) << v.bai << " " << y << " " << off << " " << vx;
          ASSERT_LE(std::abs(qlon - lon), err) << v.bai << " " << y << " " << off << " " << vx;
          ASSERT_LT(err, 1e-3);
        }
      }
    }
    if (v.bai >= 40 && v.bai <= 10000) {
      EXPECT_GT(answered, tried / 2) << v.bai;
    }
  }
}

}  // namespace
