// The inverse projection against the forward one: every position a view
// draws on its picture, projected, taken back by PicXYtoLht and projected
// again, lands on the pixel it came from or on one next to it. A table of
// views covers each projection at the finest, a regional, a national and a
// whole-world scale, and the awkward places: high latitudes, the poles, the
// date line, a heading, a banked flight view and the bird's-eye view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "geo/CLhtPic.h"

using geo::CLhtPic;

namespace {

constexpr int32_t kPsmx = 800, kPsmy = 600;  // a 1600 x 1200 picture
constexpr int32_t kTpp = 15;

struct View {
  const char* name;
  int32_t x0, y0;
  float bai, houi = 0, fukaku = 0, kyori = 0, rbank = 0;
  int16_t zarja = 0;
  int32_t psyp = 0;
};

const View kViews[] = {
    {"finest", 1397000, 356000, 1},
    {"regional", 1397000, 356000, 300},
    {"national", 1370000, 370000, 3000},
    {"whole world", 0, 0, 10000},
    {"whole world from Japan", 1350000, 350000, 10000},
    {"80 N, 105 E", 1050000, 790000, 1000},
    {"high south", -700000, -650000, 3000},
    {"north pole", 200000, 900000, 5000},
    {"south pole", -1800000, -900000, 10000},
    {"date line", 1800000, -200000, 3000},
    {"date line, west of it", -1795000, 500000, 500},
    {"heading", 1397000, 356000, 3000, 30, 0, 0, 0, 0, 25},
    {"upside down", -700000, -450000, 3000, 180},
    {"flight, banked", 1350000, 350000, 2000, 10, 0, 0, 0.3f, 1},
    {"bird's-eye", 1350000, 350000, 3000, 0, 40, 3},
    {"bird's-eye turned", 1350000, 350000, 10000, 20, 30, 4},
    {"bird's-eye flight", 1350000, 350000, 2000, 10, 30, 2, 0.2f, 1},
};

const int16_t kProjections[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};

uint32_t nextRandom(uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return static_cast<uint32_t>(s >> 16);
}

// A world grid and a scatter over about the picture's extent around the
// centre.
std::vector<std::pair<int32_t, int32_t>> positions(const CLhtPic& p, const View& v) {
  std::vector<std::pair<int32_t, int32_t>> pts;
  for (int32_t x = -1800000; x <= 1800000; x += 50000) {
    for (int32_t y = -900000; y <= 900000; y += 50000) pts.emplace_back(v.x0 + x, y);
  }
  const double extent = 1.5 * 2 * kPsmx / p.picbaiptwx();
  uint64_t s = 0x2545F4914F6CDD1Du ^ static_cast<uint64_t>(static_cast<int64_t>(v.bai * 7 + v.x0));
  for (int i = 0; i < 3000; ++i) {
    const double a = nextRandom(s) / 4294967296.0 - 0.5, b = nextRandom(s) / 4294967296.0 - 0.5;
    const double y = std::fmax(-900000.0, std::fmin(900000.0, v.y0 + b * extent));
    pts.emplace_back(static_cast<int32_t>(v.x0 + a * extent), static_cast<int32_t>(y));
  }
  // The answers lie within a turn of the prime meridian (PicXYtoLht takes
  // whole turns off), so the positions do too.
  std::erase_if(pts, [](const auto& q) { return q.first <= -3600000 || q.first >= 3600000; });
  return pts;
}

}  // namespace

TEST(CLhtPicRoundTrip, EveryDrawnPixelComesBackWithinOnePixel) {
  for (int16_t zuho : kProjections) {
    for (const View& v : kViews) {
      CLhtPic p;
      p.Make_LpxProperty(0, zuho, kPsmx, kPsmy, v.x0, v.y0, v.bai, v.houi, v.fukaku, kTpp, kTpp,
                         v.zarja, v.kyori, v.rbank, v.psyp);
      int tried = 0, missed = 0, crowded = 0;
      for (const auto& [lon, lat] : positions(p, v)) {
        int32_t x = lon, y = lat;
        const float f = p.LHTtoPICXY1(x, y);
        const bool shown = x >= 0 && x < 2 * kPsmx && y >= 0 && y < 2 * kPsmy;
        if (f <= 0.01f || !shown) continue;  // hidden, behind the eye, off the picture
        ++tried;
        int32_t bx = x, by = y;
        ASSERT_EQ(p.PicXYtoLht(bx, by), 0);
        EXPECT_EQ(p.mode(), 0);
        const int32_t ax = bx, ay = by;
        p.LHTtoPICXY1(bx, by);
        const int64_t ex = bx - x, ey = by - y;
        const int64_t miss = ex * ex + ey * ey;
        // Two places where one pixel holds positions the search cannot
        // tell apart: the fold of the bird's-eye globe along its horizon,
        // and the last degree before a Mollweide pole, where a pixel's
        // width spans more than a turn of longitude. There up to 20 pixels, and rarely.
        const bool fold = zuho <= 2 && v.fukaku >= 10;
        const bool pole = zuho == 9 && std::abs(lat) >= 890000;
        if (miss > 1 && (fold || pole) && miss <= 400) {
          ++crowded;
          continue;
        }
        if (miss > 1 && ++missed <= 3) {
          ADD_FAILURE() << "projection " << zuho << ", " << v.name << ": " << lon << ", " << lat
                        << " -> pixel " << x << ", " << y << " -> " << ax << ", " << ay
                        << " -> pixel " << bx << ", " << by;
        }
      }
      EXPECT_EQ(missed, 0) << "projection " << zuho << ", " << v.name << ": of " << tried;
      EXPECT_LE(crowded * 200, tried) << "projection " << zuho << ", " << v.name;
      EXPECT_GT(tried, 100) << "projection " << zuho << ", " << v.name;
    }
  }
}
