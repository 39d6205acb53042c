// The background: the sea view, the space view with its stars and globe,
// the flight-view sky, tiled pictures (only from the palette folder) and
// the globe's rim shading.
#include "mapengine/CMapFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "MapPartsRig.h"
#include "platform/Picture.h"
#include "runtime/Clock.h"

namespace {

using mapengine::CMapFill;
namespace Colour = mapparts::Colour;
using mapparts::Part;

constexpr int kW = 400, kH = 300;

struct CMapFillTest : ::testing::Test {
  CMapFillTest() : rig(kW, kH) { rig.Palette(); }

  // One background as the pipeline draws it, optionally with the shading
  // pass after it.
  CMapFill& Fill(bool shade = false) {
    fill = std::make_unique<CMapFill>();
    rig.Begin();
    fill->InmapdatFill(rig.comm);
    if (shade) CMapFill().InmapdatFill2(rig.comm);
    return *fill;
  }
  int32_t Radius() const { return static_cast<int32_t>(std::lround(rig.lpx.picbaiptwx() * 900000.0)); }
  int32_t Cx() const { return rig.lpx.psmx(); }
  int32_t Cy() const { return rig.lpx.psmy(); }

  mapparts::Rig rig;
  std::unique_ptr<CMapFill> fill;
};

TEST_F(CMapFillTest, SeaViewCoversThePicture) {
  struct Case {
    const char* what;
    int16_t zuho;
    float bai, fukaku;
  } cases[] = {
      {"flat map", 7, 20000, 0},
      {"Mercator", 5, 20000, 0},
      {"globe larger than the half diagonal", 0, 8000, 0},
      {"globe seen at 10 degrees", 0, 20000, 10},
  };
  for (const Case& c : cases) {
    rig.View(c.zuho, 1350000, 350000, c.bai, c.fukaku);
    CMapFill& f = Fill();
    EXPECT_EQ(rig.Count(Colour::Sea), kW * kH) << c.what;
    EXPECT_FALSE(f.Scattered()) << c.what;
  }
}

TEST_F(CMapFillTest, SpaceViewSkyStarsAndGlobe) {
  // Stars in a row along the top, clear of the globe.
  std::vector<float> script;
  for (int i = 0; i < 200; ++i) {
    script.push_back(static_cast<float>((i % 97) / 100.0));
    script.push_back(0.02f);
  }
  runtime::ScopedRnd rnd(script);
  rig.View(0, 1350000, 350000, 20000);
  CMapFill& f = Fill();
  const int32_t r = Radius();
  ASSERT_GT(r, 50);
  ASSERT_LT(r, 140);
  EXPECT_EQ(f.StarCount(), kW * kH / 2000);
  std::set<std::pair<int, int>> stars;
  for (int i = 0; i <= f.StarCount(); ++i) stars.insert({f.StarAt(i).x, f.StarAt(i).y});
  EXPECT_EQ(rig.Count(Colour::White), static_cast<int>(stars.size()));
  for (const auto& [x, y] : stars) EXPECT_EQ(rig.Px(x, y), Colour::White) << x << "," << y;
  // The globe's edge along the middle row; sky in the corners.
  EXPECT_EQ(rig.Px(Cx(), Cy()), Colour::Sea);
  EXPECT_EQ(rig.Px(Cx() + r - 2, Cy()), Colour::Sea);
  EXPECT_EQ(rig.Px(Cx() + r + 2, Cy()), Colour::Sky);
  EXPECT_EQ(rig.Px(Cx() - r - 2, Cy()), Colour::Sky);
  EXPECT_EQ(rig.Px(kW - 1, kH - 1), Colour::Sky);
}

TEST_F(CMapFillTest, StarCountFollowsThePictureArea) {
  struct Case {
    int w, h;
    int32_t count;
  } cases[] = {{70, 28, 0}, {100, 20, 1}, {400, 300, 60}, {1500, 1400, 1000}};
  for (const Case& c : cases) {
    mapparts::Rig small(c.w, c.h);
    small.Palette();
    small.View(0, 0, 0, 100000);
    small.Begin();
    CMapFill f;
    f.InmapdatFill(small.comm);
    ASSERT_TRUE(f.Scattered()) << c.w << "x" << c.h;
    EXPECT_EQ(f.StarCount(), c.count) << c.w << "x" << c.h;
    for (int i = 0; i <= f.StarCount(); ++i) {
      EXPECT_GE(f.StarAt(i).x, 0);
      EXPECT_LE(f.StarAt(i).x, c.w);
      EXPECT_LE(f.StarAt(i).y, c.h);
    }
  }
}

// Between flat and the bird's-eye view the globe moves down by the
// depression's share of its radius.
TEST_F(CMapFillTest, GlobeMovesDownWithTheDepression) {
  rig.View(0, 1350000, 350000, 20000, 5);
  Fill();
  const int32_t r = Radius();
  const int32_t v = static_cast<int32_t>(std::lround(rig.lpx.Psype() * 900000.0 * rig.lpx.picbaiptwx()));
  ASSERT_GT(v, 5);
  EXPECT_EQ(rig.Px(Cx(), Cy() - r + v + 2), Colour::Sea);
  EXPECT_NE(rig.Px(Cx(), Cy() - r + v - 2), Colour::Sea);
  EXPECT_EQ(rig.Px(Cx(), Cy() + r + v - 2), Colour::Sea);
  EXPECT_NE(rig.Px(Cx(), Cy() + r + v + 2), Colour::Sea);
}

TEST_F(CMapFillTest, FlightSkyDarkensWithTheScale) {
  struct Case {
    float bai;
    int32_t sky;
  } cases[] = {{150, 0xFF0000}, {199, 0xFF0000}, {10000, 0xCD0000}, {50999, 0x010000},
               {51000, 0}, {90000, 0}};
  for (const Case& c : cases) {
    // The globe pushed far below the picture: only the sky shows.
    rig.View(0, 1350000, 350000, c.bai, 0, 15, -1, 30000);
    Fill();
    EXPECT_EQ(rig.Px(5, 5), c.sky) << c.bai;
    EXPECT_EQ(rig.Count(c.sky), kW * kH) << c.bai;
  }
  // A flat projection in flight: the sea covers the sky.
  rig.View(7, 1350000, 350000, 10000, 0, 15, -1);
  Fill();
  EXPECT_EQ(rig.Count(Colour::Sea), kW * kH);
}

// The sky is set directly on the picture; the globe after it must still
// come out in the sea colour when the picture's pen already held it.
TEST_F(CMapFillTest, FlightGlobeIsSeaWhateverThePenWas) {
  rig.View(0, 1350000, 350000, 51000, 0, 15, -1);
  rig.Begin();
  rig.pic.setForeColor(Colour::Sea);
  rig.pic.setFillColor(Colour::Sea);
  CMapFill().InmapdatFill(rig.comm);
  EXPECT_EQ(rig.Px(Cx(), Cy()), Colour::Sea);
  EXPECT_EQ(rig.Px(2, 2), 0);
}

struct CMapFillTiledTest : CMapFillTest {
  // A 16 x 16 picture of one colour in the palette folder.
  std::filesystem::path Tile(const std::string& name, int32_t colour) {
    const std::filesystem::path p = rig.PaletteFolder() / name;
    std::filesystem::create_directories(p.parent_path());
    platform::SavePicture(platform::Picture::Blank(16, 16, colour), p.u16string());
    return p;
  }
};

TEST_F(CMapFillTiledTest, SkyAndSeaPictures) {
  constexpr int32_t kTile = 0x4080C0;
  Tile("sky.bmp", kTile);
  rig.Palette({{"SKY", Part{true, Colour::Sky, 0, "sky.bmp"}}});
  rig.View(0, 1350000, 350000, 20000);
  CMapFill& f = Fill();
  EXPECT_TRUE(f.Scattered());
  EXPECT_EQ(rig.Px(0, 0), kTile);
  EXPECT_EQ(rig.Px(kW - 1, kH - 1), kTile);
  EXPECT_EQ(rig.Count(Colour::White), 0);
  EXPECT_EQ(rig.Px(Cx(), Cy()), Colour::Sea);

  Tile("sea.bmp", kTile);
  rig.Palette({{"SEA", Part{true, Colour::Sea, 0, "sea.bmp"}}});
  rig.View(7, 1350000, 350000, 20000);
  Fill();
  EXPECT_EQ(rig.Count(kTile), kW * kH);
}

// Only plain names of the palette folder are read; anything else, a
// missing file or a picture without size leaves that step undone.
TEST_F(CMapFillTiledTest, PicturesOutsideTheFolderOrBrokenAreNotTiled) {
  constexpr int32_t kTile = 0x4080C0;
  Tile("../outside.bmp", kTile);
  const std::filesystem::path flat = Tile("flat.bmp", kTile);
  {
    // A header whose height reads 0.
    std::fstream f(flat, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(22);
    const char zero[4] = {0, 0, 0, 0};
    f.write(zero, 4);
  }
  struct Case {
    const char* name;
    int32_t sky;
  } cases[] = {
      {"../outside.bmp", Colour::Sky},  // no picture at all: the sky colour
      {"missing.bmp", Colour::White},   // a picture that fails: left unpainted
      {"flat.bmp", Colour::White},
  };
  for (const Case& c : cases) {
    rig.Palette({{"SKY", Part{true, Colour::Sky, 0, c.name}}});
    rig.View(0, 1350000, 350000, 20000);
    Fill();
    EXPECT_EQ(rig.Count(kTile), 0) << c.name;
    EXPECT_EQ(rig.Px(0, 0), c.sky) << c.name;
    EXPECT_EQ(rig.Px(Cx(), Cy()), Colour::Sea) << c.name;  // the globe still drawn
  }
}

TEST_F(CMapFillTiledTest, RimShadingOnlyOnTheStraightDownGlobe) {
  Tile("sea.bmp", 0x4080C0);
  struct Case {
    const char* what;
    int16_t zuho;
    float bai, fukaku;
    int16_t flight;
    bool shading, seaPicture;
    bool shaded;
  } cases[] = {
      {"globe from above", 0, 20000, 0, 0, true, false, true},
      {"scale exactly 2000", 0, 2000, 0, 0, true, false, false},
      {"depression", 0, 20000, 1, 0, true, false, false},
      {"part 26 hidden", 0, 20000, 0, 0, false, false, false},
      {"sea picture", 0, 20000, 0, 0, true, true, false},
      {"flight view", 0, 20000, 0, -1, true, false, false},
      {"flat map", 7, 20000, 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    rig.Palette({{"SSH", Part{c.shading, 0}},
                 {"SEA", Part{true, Colour::Sea, 0, c.seaPicture ? "sea.bmp" : ""}}});
    rig.View(c.zuho, 1350000, 350000, c.bai, c.fukaku, 15, c.flight);
    rig.Begin();
    CMapFill().InmapdatFill(rig.comm);
    const platform::Picture before = rig.pic.Image();
    rig.pic.setDrawWidth(1);
    CMapFill().InmapdatFill2(rig.comm);
    EXPECT_EQ(rig.pic.FillStyle() == platform::vbFSTransparent, c.shaded) << c.what;
    EXPECT_EQ(rig.pic.DrawMode(), platform::vbCopyPen) << c.what;
    if (!c.shaded) {
      EXPECT_EQ(rig.pic.DrawWidth(), 1) << c.what;
      continue;
    }
    const int32_t r = Radius();
    // The lower right rim darkens (each channel ANDed with a grey); the
    // middle of the lit side is untouched.
    const int32_t rim = rig.Px(Cx() + r * 64 / 100, Cy() + r * 64 / 100);
    EXPECT_NE(rim, Colour::Sea) << c.what;
    for (int shift : {0, 8, 16}) EXPECT_LE((rim >> shift) & 0xFF, (Colour::Sea >> shift) & 0xFF);
    EXPECT_EQ(rim & ~Colour::Sea, 0);
    EXPECT_EQ(rig.Px(Cx() - r / 4, Cy() - r / 4), Colour::Sea) << c.what;
    EXPECT_EQ(rig.pic.DrawWidth(), std::max<int>(1, static_cast<int>(std::lround(r * 0.5 / 20))));
    // Outside the globe the sky shows through untouched where no ring lies.
    EXPECT_EQ(rig.Px(kW - 1, kH - 1), before.PixelColor(kW - 1, kH - 1));
  }
}

}  // namespace
