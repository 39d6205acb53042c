// Areas and lines on the globe, clipped on the sphere before projection:
// pictures of the flat globes and the bird's-eye globe compared pixel by
// pixel with the land found by inverting each pixel and testing it against
// the same rings, and nothing of an item outside the globe, on the picture
// or the printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ItemRig_fixture.h"
#include "MapDrawRig.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapengine/CMapComm.h"
#include "mapengine/MapRecord.h"
#include "platform/Printer.h"

namespace {

using mapengine::CMapComm;
using mapengine::MapStyleCode;
namespace Colour = maptest::Colour;

constexpr int kW = 320, kH = 240;
constexpr int32_t kWhite = 0xFFFFFF;

using Ring = maptest::LonLatRing;
using maptest::DenseBox;

// The rings of the pictures (longitudes within half a turn, so that the
// planar test of a position against them is the map's own reading).
const std::vector<Ring>& Rings() {
  static const std::vector<Ring> rings = {
      DenseBox(200000, 0, 800000, 400000),            // over the western rim of a view at 135 E
      DenseBox(-600000, -500000, -300000, -200000),   // round the antipode of 135 E 35 N
      DenseBox(-1800000, -900000, 1800000, -600000),  // the south polar cap, closed along the pole
      DenseBox(-1600000, -300000, -1200000, 600000),  // over the eastern rim, north and south of it
      DenseBox(1200000, 200000, 1500000, 450000),     // in front
  };
  return rings;
}

struct CMapCommSphereTest : ::testing::Test, maptest::ItemRig {
  CMapCommSphereTest() : ItemRig(kW, kH) {}
  void DrawRings() {
    // The municipal style fills and outlines in its one colour.
    comm.Pal().Set_col(CMapComm::SBD, Colour::Land);
    comm.MapColor(-1);
    comm.MapColor(MapStyleCode(0x45));
    for (const Ring& r : Rings())
      comm.Hyoji_Poly(r.x.data(), r.y.data(), int32_t(r.x.size()), 9, 0, false);
  }

};

// What each pixel should show: off the globe, or land or not by the rings;
// found for every second pixel of every second row (kGrid apart).
enum class Expect : int8_t { Off, Land, Sea };
constexpr int kGrid = 2, kGw = kW / kGrid, kGh = kH / kGrid;

struct Expected {
  explicit Expected(geo::CLhtPic& lpx) : e(size_t(kGw) * kGh) {
    for (int gy = 0; gy < kGh; ++gy) {
      for (int gx = 0; gx < kGw; ++gx) {
        const int px = gx * kGrid, py = gy * kGrid;
        int32_t lon = px, lat = py;
        lpx.PicXYtoLht(lon, lat);
        int32_t fx = lon, fy = lat;
        lpx.LHTtoPICXY1(fx, fy);
        Expect v = Expect::Off;
        if (std::abs(fx - px) <= 1 && std::abs(fy - py) <= 1 && lpx.ShowsOnGlobe(lon, lat)) {
          const double l = std::remainder(double(lon), 3600000.0);
          v = Expect::Sea;
          for (const Ring& r : Rings())
            if (maptest::InsideRing(r, l, lat)) v = Expect::Land;
        }
        e[size_t(gy) * kGw + gx] = v;
      }
    }
  }
  Expect at(int gx, int gy) const { return e[size_t(gy) * kGw + gx]; }
  // Whether every grid point within r steps of (gx, gy) expects v.
  bool all(int gx, int gy, int r, Expect v) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int x = std::clamp(gx + dx, 0, kGw - 1), y = std::clamp(gy + dy, 0, kGh - 1);
        if (at(x, y) != v) return false;
      }
    return true;
  }
  bool any(int gx, int gy, int r, Expect v) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int x = std::clamp(gx + dx, 0, kGw - 1), y = std::clamp(gy + dy, 0, kGh - 1);
        if (at(x, y) == v) return true;
      }
    return false;
  }
  std::vector<Expect> e;
};

TEST_F(CMapCommSphereTest, LandOnTheGlobeIsTheLandOfEachPixel) {
  struct Case {
    const char* what;
    int16_t zuho;
    int32_t cx, cy;
    float bai, fukaku;
  };
  const Case cases[] = {
      {"orthographic", 0, 1350000, 350000, 21000, 0},
      {"orthographic round the south", 0, 300000, -200000, 21000, 0},
      {"azimuthal equidistant", 1, 1350000, 350000, 57000, 0},
      {"Lambert azimuthal equal-area", 2, 1350000, 350000, 45000, 0},
      {"orthographic seen at 30 degrees", 0, 1350000, 350000, 21000, 30},
      {"orthographic seen at 60 degrees", 0, 1350000, 350000, 21000, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View(c.zuho, c.cx, c.cy, c.bai, c.fukaku);
    pic.Cls();
    DrawRings();
    const Expected e(lpx);
    const platform::Picture img = pic.Image();
    int checked = 0, outside = 0, wrong = 0, wrongInside = 0;
    for (int gy = 0; gy < kGh; ++gy) {
      for (int gx = 0; gx < kGw; ++gx) {
        // Only where the neighbourhood agrees: outlines and the rim take a
        // pixel or two either way.
        const Expect v = e.at(gx, gy);
        if (!e.all(gx, gy, 1, v)) continue;
        const int32_t col = img.PixelColor(gx * kGrid, gy * kGrid);
        const bool land = col == Colour::Land || col == Colour::Coast;
        ++checked;
        if (v == Expect::Off && col != kWhite) ++outside;
        if (v != Expect::Off && land != (v == Expect::Land)) {
          ++wrong;
          // The bird's-eye globe folds its horizon into a few pixels, where
          // the chords between an item's points part from the curve.
          if (!e.any(gx, gy, 4, Expect::Off)) ++wrongInside;
        }
      }
    }
    EXPECT_GT(checked, kGw * kGh / 2);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrongInside, 0);
    if (c.fukaku == 0) {
      EXPECT_EQ(wrong, 0);
    }
    EXPECT_LE(wrong, checked / 500);
    if (HasFailure()) maptest::SavePng(img, std::filesystem::path("/tmp/proj2_sphere_") += std::string(c.what) + ".png");
  }
}

TEST_F(CMapCommSphereTest, LinesEndAtTheHorizon) {
  // A parallel at 40 N round the whole earth, on the flat and the tilted
  // globe: drawn in front, nothing off the globe, and the host's line in
  // area mode (the graticule) no longer runs along the rim.
  std::vector<int32_t> x, y;
  for (int32_t lon = -1800000; lon <= 1800000; lon += 10000) {
    x.push_back(lon);
    y.push_back(400000);
  }
  const int32_t last = int32_t(x.size()) - 1;
  for (float fukaku : {0.0f, 45.0f}) {
    SCOPED_TRACE(fukaku);
    View(0, 1350000, 350000, 21000, fukaku);
    const Expected e(lpx);
    for (int16_t mode : {CMapComm::kConvLine, CMapComm::kConvArea}) {
      pic.Cls();
      comm.MapColor(MapStyleCode(0x42));
      comm.ColSet();
      comm.Hyoji_Line(x.data(), y.data(), mode, last);
      const platform::Picture img = pic.Image();
      int drawn = 0, outside = 0;
      for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
          if (img.PixelColor(px, py) == kWhite) continue;
          ++drawn;
          outside += e.all(px / kGrid, py / kGrid, 2, Expect::Off);
        }
      EXPECT_GT(drawn, 50) << mode;
      EXPECT_EQ(outside, 0) << mode;
    }
  }
}

TEST_F(CMapCommSphereTest, ThePrinterGetsNothingOffTheGlobe) {
  platform::Printer printer;
  printer.setOutputFile((dir.path() / "page.pdf").u16string());
  comm.setPrinter(&printer);
  comm.setPicprn(1);
  comm.Set_Magin(10, 10);
  ASSERT_TRUE(comm.Maphyoji_PicA(0));
  // The globe in twips; the printer outlines every area.
  const int32_t cx = 3000, cy = 2000;
  lpx.Make_LpxProperty(1, 0, cx, cy, 1350000, 350000, 21000, 0, 0, 15, 15, 0, 0, 0, 0);
  lpx.setPrinterScale(float(printer.ScaleWidth()), float(printer.ScaleHeight()));
  DrawRings();
  const double radius = lpx.picbaiptwx() * 900000.0;  // twips
  const double dots = printer.TwipsPerPixelX();
  const int r = int(radius / dots) + 12;
  const int ox = int((cx + 567) / dots), oy = int((cy + 567) / dots);
  int drawn = 0, outside = 0;
  for (int py = oy - r; py <= oy + r; ++py)
    for (int px = ox - r; px <= ox + r; ++px) {
      const int32_t col = printer.GetPixel(px, py);
      if (col == kWhite || col < 0) continue;
      ++drawn;
      if (std::hypot((px - ox) * dots, (py - oy) * dots) > radius + 3 * dots) ++outside;
    }
  printer.KillDoc();
  EXPECT_GT(drawn, 100);
  EXPECT_EQ(outside, 0);
}

}  // namespace
