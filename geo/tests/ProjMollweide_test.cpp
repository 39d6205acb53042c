#include "geo/ProjMollweide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "geo/CLhtPic.h"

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

// The fellows of a latitude are those of other teeth whose rows lie near
// its own row, nearest first.
TEST(ProjMollweide, FellowLatitudesShareTheRowWithinTwoPixels) {
  const View v{1397000, 356000, 2};
  const Mollweide m = prepared(v);
  const int32_t pixels = static_cast<int32_t>(std::lround(56.7 / v.bai / 1.57 / 15 * 900000));
  auto row = [&](int32_t y) {
    double vx, vy;
    m.plain(v.x0, y, vx, vy);
    return vy;
  };
  int32_t out[16];
  const int n = m.fellowLatitudes(356000, out, 16);
  ASSERT_GT(n, 0);
  double last = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_NE(out[i], 356000);
    const double d = std::abs(row(out[i]) - row(356000)) * pixels;
    EXPECT_LE(d, 2.0 + 1e-9) << out[i];
    EXPECT_GE(d, last - 1e-9);
    last = d;
  }
  // Its neighbour within the tooth lies a few pixels away: no fellow.
  EXPECT_GT(std::abs(row(356001) - row(356000)) * pixels, 2.0);
  // Without a scale every row is the centre's: no teeth, no fellows.
  Mollweide none;
  none.prepare(CentreView{0, 0, 0, 1});
  EXPECT_EQ(none.fellowLatitudes(0, out, 16), 0);
}

// At the finest scales a turned or banked Mollweide view brings every drawn
// position back to its own pixel, though the rows of two teeth interleave
// there (a pixel can hold the row of a latitude several units from the one
// nearest its centre's row).
TEST(ProjMollweide, TurnedFinestViewsComeBackToTheirOwnPixel) {
  struct Turned {
    float bai, houi, rbank;
    int16_t zarja;
    int32_t x0, y0;
  };
  const Turned views[] = {
      {1, 30, 0, 0, 1397000, 356000},  {2, 30, 0, 0, 1397000, 356000},
      {2, -30, 0, 0, 1397000, 356000}, {3, 135, 0, 0, 1397000, 356000},
      {5, 10, 0, 0, 1397000, 356000},  {3, 30, 0, 0, 0, 600000},
      {2, 0, -30, -1, 1397000, 356000}, {3, 10, 30, -1, -700000, -450000},
  };
  for (const Turned& t : views) {
    SCOPED_TRACE(std::to_string(t.bai) + " heading " + std::to_string(t.houi) + " bank " +
                 std::to_string(t.rbank));
    geo::CLhtPic p;
    p.Make_LpxProperty(0, 9, 800, 600, t.x0, t.y0, t.bai, t.houi, 0, 15, 15, t.zarja, 0, t.rbank, 0);
    uint64_t s = 0x2545F4914F6CDD1Du;
    auto next = [&s] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      return static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5;
    };
    const double extent = 1.5 * 2 * 800 / p.picbaiptwx();
    int tried = 0, missed = 0;
    for (int i = 0; i < 20000; ++i) {
      const int32_t lon = static_cast<int32_t>(t.x0 + next() * extent);
      const int32_t lat = static_cast<int32_t>(t.y0 + next() * extent);
      int32_t x = lon, y = lat;
      if (p.LHTtoPICXY1(x, y) <= 0.01f || x < 0 || x >= 1600 || y < 0 || y >= 1200) continue;
      ++tried;
      int32_t bx = x, by = y;
      p.PicXYtoLht(bx, by);
      p.LHTtoPICXY1(bx, by);
      if ((bx != x || by != y) && ++missed <= 3)
        ADD_FAILURE() << lon << ", " << lat << " -> pixel " << x << ", " << y << " -> " << bx << ", " << by;
    }
    EXPECT_EQ(missed, 0) << "of " << tried;
    EXPECT_GT(tried, 2000);
  }
}

}  // namespace
