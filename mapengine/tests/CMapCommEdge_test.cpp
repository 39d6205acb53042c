// Items over the edge meridian of the maps that end there (Bonne,
// Sanson-Flamsteed with and without its inset, Mollweide, Eckert): drawn as
// the layer drawer draws a world view, in the data's longitudes and once
// more a turn away, they are cut at the edge. Pictures compared pixel by
// pixel with the land found by inverting each pixel; nothing drawn beyond
// the map's outline; items within the edges drawn exactly as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ItemRig_fixture.h"
#include "MapDrawRig.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapengine/CMapComm.h"
#include "mapengine/MapEdgeCut.h"
#include "mapengine/MapRecord.h"

namespace {

using mapengine::CMapComm;
using mapengine::MapEdgeCut;
using mapengine::MapStyleCode;
namespace Colour = maptest::Colour;

constexpr int kW = 400, kH = 240;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kTurn = 3600000;
constexpr int32_t kCentre = 1350000;  // Japan's meridian: the edge is 45 W

const std::filesystem::path kPictures = std::filesystem::path(ZARVO_BINARY_DIR) / "pictures";

using Ring = maptest::LonLatRing;
using maptest::DenseBox;

// Longitudes within half a turn, as the data holds them.
const std::vector<Ring>& Rings() {
  static const std::vector<Ring> rings = {
      DenseBox(-700000, -400000, -300000, 100000),  // over the edge at 45 W, like South America
      DenseBox(-600000, 600000, -350000, 820000),   // over it near the pole, like Greenland
      DenseBox(1400000, 300000, 1600000, 450000),   // in the middle, clear of the inset's islands
  };
  return rings;
}

struct CMapCommEdgeTest : ::testing::Test, maptest::ItemRig {
  CMapCommEdgeTest() : ItemRig(kW, kH) {}
  // Each item as the layer drawer hands it over on a world view: as it is,
  // and a turn away on the side the centre lies towards.
  template <class F>
  void TwoPasses(const std::vector<int32_t>& x, F draw) {
    ASSERT_TRUE(lpx.Get_w123mode());
    draw(x);
    std::vector<int32_t> shifted(x);
    for (int32_t& v : shifted) v += kTurn;
    draw(shifted);
  }
  void DrawRings(bool outlines = false) {
    comm.Pal().Set_col(CMapComm::SBD, Colour::Land);
    comm.MapColor(-1);
    comm.MapColor(MapStyleCode(0x45));
    for (const Ring& r : Rings())
      TwoPasses(r.x, [&](const std::vector<int32_t>& x) {
        comm.Hyoji_Poly(x.data(), r.y.data(), int32_t(x.size()), 9, 0, outlines);
      });
  }

};

// What each pixel should show: off the map (no position within half a
// turn of the centre's meridian lands on it), or land or not by the rings.
enum class Expect : int8_t { Off, Land, Sea };

struct Expected {
  explicit Expected(geo::CLhtPic& lpx) : e(size_t(kW) * kH) {
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px) {
        int32_t lon = px, lat = py;
        lpx.PicXYtoLht(lon, lat);
        int32_t fx = lon, fy = lat;
        lpx.LHTtoPICXY1(fx, fy);
        const double d = std::remainder(double(lon) - kCentre, double(kTurn));
        Expect v = Expect::Off;
        if (std::abs(fx - px) <= 1 && std::abs(fy - py) <= 1 &&
            std::abs(double(lon) - kCentre) <= kTurn / 2) {
          const double l = std::remainder(kCentre + d, double(kTurn));
          v = Expect::Sea;
          for (const Ring& r : Rings())
            if (maptest::InsideRing(r, l, lat)) v = Expect::Land;
        }
        e[size_t(py) * kW + px] = v;
      }
  }
  Expect at(int x, int y) const { return e[size_t(y) * kW + x]; }
  bool all(int x, int y, int r, Expect v) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (at(std::clamp(x + dx, 0, kW - 1), std::clamp(y + dy, 0, kH - 1)) != v) return false;
    return true;
  }
  std::vector<Expect> e;
};

struct Case {
  const char* what;
  int16_t zuho;
};
const Case kMaps[] = {
    {"Bonne", 4}, {"Sanson-Flamsteed", 8}, {"Mollweide", 9}, {"Eckert", 10}, {"Sanson inset", 12},
};

TEST_F(CMapCommEdgeTest, AreasOverTheEdgeMeridianStayInsideTheMap) {
  for (const Case& c : kMaps) {
    SCOPED_TRACE(c.what);
    View(c.zuho, kCentre, 0, 52000);
    pic.Cls();
    DrawRings();
    const Expected e(lpx);
    const platform::Picture img = pic.Image();
    maptest::SavePng(img, kPictures / (std::string("edge_") + c.what + ".png"));
    int checked = 0, outside = 0, wrong = 0, land = 0;
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px) {
        // Only where the neighbourhood agrees: outlines and the map's edge
        // take a pixel or two either way.
        const Expect v = e.at(px, py);
        if (!e.all(px, py, 2, v)) continue;
        const int32_t col = img.PixelColor(px, py);
        const bool isLand = col == Colour::Land;
        ++checked;
        land += isLand;
        if (v == Expect::Off && col != kWhite) ++outside;
        if (v != Expect::Off && isLand != (v == Expect::Land)) ++wrong;
      }
    EXPECT_GT(checked, kW * kH / 3);
    EXPECT_GT(land, 300);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(CMapCommEdgeTest, LinesOverTheEdgeMeridianEndThere) {
  // The parallel of 40 N from 90 W to the prime meridian, over the edge.
  std::vector<int32_t> x, y;
  for (int32_t lon = -900000; lon <= 0; lon += 10000) {
    x.push_back(lon);
    y.push_back(400000);
  }
  for (const Case& c : kMaps) {
    SCOPED_TRACE(c.what);
    View(c.zuho, kCentre, 0, 52000);
    const Expected e(lpx);
    for (int route = 0; route < 2; ++route) {
      pic.Cls();
      comm.MapColor(MapStyleCode(0x42));
      comm.ColSet();
      TwoPasses(x, [&](const std::vector<int32_t>& xs) {
        if (route == 0)
          comm.Hyoji_Poly(xs.data(), y.data(), int32_t(xs.size()), 0, 0, false);
        else
          comm.Hyoji_Line(xs.data(), y.data(), CMapComm::kConvLine, int32_t(xs.size()) - 1);
      });
      const platform::Picture img = pic.Image();
      int drawn = 0, outside = 0;
      for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
          if (img.PixelColor(px, py) == kWhite) continue;
          ++drawn;
          outside += e.all(px, py, 2, Expect::Off);
        }
      EXPECT_GT(drawn, 40) << route;
      EXPECT_EQ(outside, 0) << route;
    }
  }
}

TEST_F(CMapCommEdgeTest, ItemsWithinTheEdgesAndOtherMapsAreDrawnAsBefore) {
  // What the cut leaves alone it answers false for, so the item takes the
  // path it always took.
  const Ring& middle = Rings()[2];
  const Ring& over = Rings()[0];
  MapEdgeCut cut;
  for (const Case& c : kMaps) {
    SCOPED_TRACE(c.what);
    View(c.zuho, kCentre, 0, 52000);
    ASSERT_TRUE(cut.Prepare(lpx));
    EXPECT_FALSE(cut.Cut(middle.x.data(), middle.y.data(), nullptr, int32_t(middle.x.size()) - 1, true));
    EXPECT_TRUE(cut.Cut(over.x.data(), over.y.data(), nullptr, int32_t(over.x.size()) - 1, true));
  }
  // The cylindrical maps repeat the earth, the conic has a cut of its own
  // and the globes are clipped on the sphere: no edge meridian there.
  for (int16_t zuho : {0, 1, 2, 3, 5, 6, 7}) {
    SCOPED_TRACE(zuho);
    View(zuho, kCentre, 350000, 52000);
    EXPECT_FALSE(cut.Prepare(lpx));
    EXPECT_FALSE(cut.Cut(over.x.data(), over.y.data(), nullptr, int32_t(over.x.size()) - 1, true));
  }
}

TEST(MapEdgeCut, CutsLinesAndRingsAtTheStripsEdges) {
  // A strip of 100 W .. 80 E (a view centred on 10 W), in LHT.
  geo::CLhtPic view;
  view.Make_LpxProperty(0, 9, 200, 120, -100000, 0, 52000, 0, 0, 15, 15, 0, 0, 0, 0);
  MapEdgeCut cut;
  ASSERT_TRUE(cut.Prepare(view));
  EXPECT_EQ(cut.West(), -1900000);
  EXPECT_EQ(cut.East(), 1700000);
  struct Line {
    const char* what;
    std::vector<int32_t> x, y;
    std::vector<int32_t> ox, oy;
    std::vector<uint8_t> of;
  };
  const uint8_t E = MapEdgeCut::kEdge;
  const Line lines[] = {
      {"out over the east edge", {1600000, 1800000}, {0, 100000}, {1600000, 1700000}, {0, 50000}, {0, E}},
      {"in over the west edge", {-2000000, -1800000}, {0, 200000}, {-1900000, -1800000}, {100000, 200000}, {E, 0}},
      {"out and back", {1600000, 1800000, 1600000}, {0, 0, 100000}, {1600000, 1700000, 1700000, 1600000},
       {0, 0, 50000, 100000}, {0, E, E, 0}},
      {"wholly beyond", {1750000, 1800000}, {0, 0}, {}, {}, {}},
      {"across the strip", {-2000000, 2000000}, {0, 400000}, {-1900000, -100000, 1700000},
       {10000, 190000, 370000}, {E, 0, E}},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.what);
    ASSERT_TRUE(cut.Cut(l.x.data(), l.y.data(), nullptr, int32_t(l.x.size()) - 1, false));
    EXPECT_EQ(cut.X(), l.ox);
    EXPECT_EQ(cut.Y(), l.oy);
    EXPECT_EQ(cut.Flags(), l.of);
  }
  // A ring over the east edge: cut to it, closed along it every half
  // degree, the tile side's closing flag kept where both ends had it.
  const std::vector<int32_t> rx = {1600000, 1800000, 1800000, 1600000};
  const std::vector<int32_t> ry = {0, 0, 20000, 20000};
  const std::vector<uint8_t> rf = {1, 1, 0, 0};
  ASSERT_TRUE(cut.Cut(rx.data(), ry.data(), rf.data(), 3, true));
  EXPECT_EQ(cut.X(),
            (std::vector<int32_t>{1600000, 1700000, 1700000, 1700000, 1700000, 1700000, 1600000}));
  EXPECT_EQ(cut.Y(), (std::vector<int32_t>{0, 0, 5000, 10000, 15000, 20000, 20000}));
  EXPECT_EQ(cut.Flags(), (std::vector<uint8_t>{1, E | 1, E, E, E, E, 0}));
  // A ring wholly beyond the edge leaves nothing.
  const std::vector<int32_t> bx = {1750000, 1800000, 1800000};
  const std::vector<int32_t> by = {0, 0, 10000};
  ASSERT_TRUE(cut.Cut(bx.data(), by.data(), nullptr, 2, true));
  EXPECT_EQ(cut.Count(), 0);
}

}  // namespace
