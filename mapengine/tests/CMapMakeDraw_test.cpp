// Layer drawing: a fixture map drawn into an offscreen picture in every
// projection, flat and tilted, with pixels checked where land, borders and
// sea must be; layer order and thresholds; sampling; damaged files.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "MapDrawRig.h"
#include "runtime/Number.h"
#include "MapTestFolder.h"
#include "mapengine/MapWriter.h"

namespace {

using mapengine::CMapComm;
using mapengine::CMapMake;
using maptest::Rig;
using maptest::TestFolder;
namespace Colour = maptest::Colour;
namespace Fx = maptest::Fixture;

std::filesystem::path PicturesDir() {
  return std::filesystem::path(ZARVO_BINARY_DIR) / "pictures";
}

struct Data {
  explicit Data(const maptest::PaletteSetup& setup = {}) {
    maptest::WriteFixtureMap(dir.path());
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal", setup);
  }
  TestFolder dir;
};

// ---- Every projection ---------------------------------------------------------

struct ProjectionCase {
  const char* name;
  int16_t zuho;
  float fukaku;
  bool continent;  // centred on the continent; else on the second land
};

// The inset map moves everything west of 132.5 E and south of 30 N to its
// corner, so it is shown on the second land, which lies wholly there.
constexpr ProjectionCase kProjections[] = {
    {"orthographic", 0, 0, true},    {"azimuthal", 1, 0, true},
    {"lambert", 2, 0, true},         {"conic", 3, 0, true},
    {"bonne", 4, 0, true},           {"mercator", 5, 0, true},
    {"miller", 6, 0, true},          {"equirectangular", 7, 0, true},
    {"sanson", 8, 0, true},          {"mollweide", 9, 0, true},
    {"eckert6", 10, 0, true},        {"sanson_inset", 12, 0, false},
    {"orthographic_tilted", 0, 40, true}, {"equirectangular_tilted", 7, 40, true},
    {"mercator_tilted", 5, 30, true},
};

TEST(CMapMakeDrawTest, FixtureMapInEveryProjection) {
  Data data;
  Rig rig(data.dir.path(), 400, 300);
  for (const ProjectionCase& p : kProjections) {
    SCOPED_TRACE(p.name);
    if (p.continent)
      rig.View(p.zuho, 1125000, 265000, 4500, p.fukaku);
    else
      rig.View(p.zuho, -550000, 0, 4500, p.fukaku);
    rig.Draw();
    maptest::SavePng(rig.pic.Image(), PicturesDir() / (std::string("mapdraw_") + p.name + ".png"));
    EXPECT_TRUE(rig.Errors().empty());
    if (p.continent) {
      // Land away from every line, inside the relief class, the national
      // border, the coast and the sea beside it.
      EXPECT_EQ(rig.At(1030000, 340000), Colour::Land);
      EXPECT_EQ(rig.At(1075000, 210000), Colour::Class);
      EXPECT_TRUE(rig.Near(Fx::NationalX, 330000, Colour::National));
      EXPECT_TRUE(rig.Near(Fx::E, 300000, Colour::Coast));
      EXPECT_EQ(rig.At(1265000, 265000), Colour::Sea);
    } else {
      EXPECT_EQ(rig.At(-550000, 0), Colour::Land);
      EXPECT_TRUE(rig.Near(Fx::BE, 0, Colour::Coast));
      EXPECT_EQ(rig.At(-380000, 0), Colour::Sea);
    }
  }
}

TEST(CMapMakeDrawTest, ShadowOutlinesTheLandAndLeavesItsColour) {
  Data data({.shadow = true, .shadowLevel = 2});
  Rig rig(data.dir.path(), 400, 300);
  rig.View(7, 1125000, 265000, 4500);
  rig.Draw();
  maptest::SavePng(rig.pic.Image(), PicturesDir() / "mapdraw_shadow.png");
  EXPECT_EQ(rig.At(1030000, 340000), Colour::Land);
  // Two pixels off the east coast lies the shadow: 70 % of the sea colour.
  int32_t x = Fx::E, y = 300000;
  rig.lpx.LHTtoPICXY1(x, y);
  EXPECT_EQ(rig.pic.Image().PixelColor(x + 2, y), runtime::RGB(45, 90, 134));
  EXPECT_EQ(rig.pic.Image().PixelColor(x + 8, y), Colour::Sea);
  EXPECT_EQ(rig.comm.Pal().Get_Sel(CMapComm::SHA), -1);  // shown again afterwards
}

TEST(CMapMakeDrawTest, BordersAppearBelowTheirScales) {
  Data data;
  Rig rig(data.dir.path(), 400, 300);
  struct Line {
    const char* what;
    int32_t x, y, colour;
    float below;  // drawn at scales below this
  };
  const Line lines[] = {
      {"state", Fx::PrefX + 20000, Fx::StateY, Colour::State, 2500},
      {"prefecture", Fx::PrefX, Fx::MuniY + 20000, Colour::Prefecture, 1000},
      {"municipal", Fx::PrefX + 20000, Fx::MuniY, Colour::Municipal, 100},
  };
  for (const Line& l : lines) {
    for (float bai : {l.below, l.below - 1}) {
      SCOPED_TRACE(std::string(l.what) + " at " + std::to_string(bai));
      rig.View(7, l.x, l.y, bai);
      rig.Draw();
      EXPECT_EQ(rig.Near(l.x, l.y, l.colour), bai < l.below);
      EXPECT_TRUE(rig.Near(l.x, l.y, Colour::Land));
    }
  }
  // Up close: all borders, the prefecture and municipal ones crossing.
  rig.View(7, Fx::PrefX + 2500, Fx::MuniY, 60);
  rig.Draw();
  maptest::SavePng(rig.pic.Image(), PicturesDir() / "mapdraw_borders_bai60.png");
}

TEST(CMapMakeDrawTest, SamplingFollowsTheScale) {
  Data data;
  Rig rig(data.dir.path(), 400, 300);
  // A nine-point island: too short for the world view's stride, whole up
  // close.
  rig.View(7, Fx::IslandX, Fx::IslandY, 30000);
  rig.Draw();
  EXPECT_GT(rig.make.LineStep(), 4);
  EXPECT_EQ(rig.At(Fx::IslandX, Fx::IslandY), Colour::Sea);
  rig.View(7, Fx::IslandX, Fx::IslandY, 300);
  rig.Draw();
  EXPECT_EQ(rig.make.LineStep(), 1);
  EXPECT_EQ(rig.At(Fx::IslandX, Fx::IslandY), Colour::Land);
  maptest::SavePng(rig.pic.Image(), PicturesDir() / "mapdraw_island.png");
}

TEST(CMapMakeDrawTest, SamplingSteps) {
  Data data;
  Rig rig(data.dir.path(), 400, 300);
  struct Case {
    const char* what;
    int16_t target, style, seido;
    float bai;  // equirectangular: picbai = 56.7 / bai (printer: 56.7 x 15 / bai)
    int32_t tiles;  // SpMapMode
    int16_t line, area;
  };
  const Case cases[] = {
      {"picbai 0.01, precision 0", 0, 0, 0, 5670, 0, 20, 40},
      {"the same with tiles", 0, 0, 0, 5670, 6000, 8, 16},
      {"a moving style doubles", 0, 2, 1, 5670, 0, 10, 20},
      {"precision 2 quarters", 0, 0, 2, 5670, 0, 1, 2},
      {"printer picbai 0.125", 1, 0, 0, 6804, 0, 4, 8},
      {"a huge picbai", 0, 0, 1, 1, 0, 1, 1},
      {"the smallest scale", 0, 0, 1, 100000, 0, 88, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.comm.setPicprn(c.target);
    rig.make.SpMapMode(c.tiles);
    rig.View(7, 1125000, 265000, c.bai);
    rig.make.Maphyoji_PicA1(c.seido, c.style, u"ap00.pal");
    EXPECT_EQ(rig.make.LineStep(), c.line);
    EXPECT_EQ(rig.make.AreaStep(), c.area);
  }
  rig.comm.setPicprn(0);
}

TEST(CMapMakeDrawTest, TilesReplaceTheFirstFileUpClose) {
  Data data;
  // The tile under the whole view holds land only west of 113 E.
  mapwriter::MapWriter a, b;
  maptest::AddLand(a, 51 + 22, maptest::Ring(1050000, 200000, 1130000, 320000), mapengine::MapStyle::LandOutline);
  mapwriter::WriteTilePair(data.dir.path(), "E100N40", a, b);
  Rig rig(data.dir.path(), 400, 300);
  rig.make.SpMapMode(500);
  rig.View(7, 1125000, 265000, 400);
  rig.Draw();
  maptest::SavePng(rig.pic.Image(), PicturesDir() / "mapdraw_tiles.png");
  EXPECT_TRUE(rig.make.TilesInUse());
  EXPECT_EQ(rig.At(1110000, 265000), Colour::Land);
  EXPECT_EQ(rig.At(1140000, 265000), Colour::Sea);  // the first file's land is not drawn
  // At 500 and above the first file is drawn again.
  rig.View(7, 1125000, 265000, 500);
  rig.Draw();
  EXPECT_FALSE(rig.make.TilesInUse());
  EXPECT_EQ(rig.At(1140000, 265000), Colour::Land);
}

TEST(CMapMakeDrawTest, DamagedFilesDrawWhatIsSound) {
  namespace St = mapengine::MapStyle;
  struct Case {
    const char* what;
    std::function<void(std::vector<mapengine::MapRecord>&, mapwriter::MapWriter&)> damage;
    bool land, border;
  };
  auto build = [](mapwriter::MapWriter& w) {
    maptest::AddLand(w, 51 + 22, maptest::Ring(Fx::W, Fx::S, Fx::E, Fx::N), St::LandOutline);
    w.AddEntry(99, w.AddItem(St::NationalBorder, maptest::Run(Fx::NationalX, Fx::S + 10000, Fx::NationalX, Fx::N - 10000)));
  };
  const Case cases[] = {
      {"sound", [](auto&, auto&) {}, true, true},
      {"a chapter reaching past the end",
       [](std::vector<mapengine::MapRecord>& r, auto&) { r[99] = {int32_t(r.size()) - 3, INT32_MAX}; },
       true, false},
      {"an item header past the end",
       [](std::vector<mapengine::MapRecord>& r, auto&) {
         const int32_t f = r[99].a;
         r[f + 2].a = INT32_MAX - 1;
       },
       true, false},
      {"points past the end",
       [](std::vector<mapengine::MapRecord>& r, auto&) {
         const int32_t f = r[99].a;
         r[r[f + 2].a].b = INT32_MAX;
       },
       true, false},
      {"a negative chapter", [](std::vector<mapengine::MapRecord>& r, auto&) { r[73] = {-5, 40}; },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder dir;
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal");
    mapwriter::MapWriter w;
    build(w);
    std::vector<mapengine::MapRecord> r = w.Records();
    c.damage(r, w);
    mapwriter::WriteFile(maptest::MapPath(dir, 1), mapwriter::ToBytes(r));
    Rig rig(dir.path(), 400, 300);
    rig.View(7, 1125000, 265000, 4500);
    rig.Draw();
    EXPECT_EQ(rig.At(1030000, 340000), c.land ? Colour::Land : Colour::Sea);
    EXPECT_EQ(rig.Near(Fx::NationalX, 330000, Colour::National), c.border);
  }
}

TEST(CMapMakeDrawTest, MissingFilesDrawNothingOfTheirs) {
  Data data;
  std::filesystem::remove(data.dir.path() / "mapdata" / "ZARVO2.MAP");
  {
    Rig rig(data.dir.path(), 400, 300);
    rig.View(7, 1125000, 265000, 4500);
    rig.Draw();
    EXPECT_EQ(rig.At(1030000, 340000), Colour::Land);
    EXPECT_EQ(rig.At(1075000, 210000), Colour::Land);  // no relief
    EXPECT_TRUE(rig.Errors().empty());
  }
  // Without the first file the notices still come, in their order.
  std::filesystem::remove(data.dir.path() / "mapdata" / "ZARVO1.MAP");
  Rig rig(data.dir.path(), 400, 300);
  rig.View(7, 1125000, 265000, 4500);
  rig.Draw();
  EXPECT_EQ(rig.At(1030000, 340000), Colour::Sea);
  EXPECT_EQ(rig.NoticeCodes(), (std::vector<int16_t>{999, 116, 116, 115, 114, 116}));
}

// ---- Behind the globe and between tiles ---------------------------------------

// Pixels of a colour in the picture.
std::vector<std::pair<int, int>> PixelsOf(const platform::Picture& img, int32_t colour) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < img.PixelHeight(); ++y)
    for (int x = 0; x < img.PixelWidth(); ++x)
      if (img.PixelColor(x, y) == colour) out.emplace_back(x, y);
  return out;
}

struct BehindCase {
  const char* what;
  int16_t zuho;
  float bai;
  std::vector<maptest::Pts> lines;
  bool shows;  // some of it lies in front
};

TEST(CMapMakeDrawTest, BordersBehindTheGlobeAreNotDrawn) {
  using maptest::Pts;
  using maptest::Run;
  auto join = [](std::initializer_list<Pts> runs) {
    Pts p;
    for (const Pts& r : runs) p.insert(p.end(), r.begin(), r.end());
    return p;
  };
  // The globes are centred on 135 E on the equator; 45 W is the antipode.
  const BehindCase cases[] = {
      {"wholly on the far side", 0, 24000, {Run(2400000, 400000, 3200000, 400000)}, false},
      {"over the horizon and back", 0, 24000,
       {join({Run(1500000, 400000, 3000000, 400000), Run(3000000, 400000, 3000000, -400000),
              Run(3000000, -400000, 1500000, -400000)})},
       true},
      {"through the hidden cap round the antipode", 1, 48000,
       {Run(2800000, 0, 3500000, 0)}, true},
  };
  for (const BehindCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder dir;
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal");
    mapwriter::MapWriter w;
    for (const maptest::Pts& line : c.lines)
      w.AddEntry(99, w.AddItem(mapengine::MapStyle::NationalBorder, line));
    w.Write(maptest::MapPath(dir, 1));
    Rig rig(dir.path(), 320, 320);
    rig.View(c.zuho, 1350000, 0, c.bai);
    rig.Draw();
    const platform::Picture img = rig.pic.Image();
    maptest::SavePng(img, PicturesDir() / (std::string("mapdraw_behind_") +
                                           std::to_string(&c - cases) + ".png"));
    // Every pixel of the border lies beside a position in front; a border
    // that went round the rim, or across the map to the other side of the
    // hidden cap, would leave pixels far from all of them.
    std::vector<char> beside(320 * 320, 0);
    for (const maptest::Pts& line : c.lines)
      for (const mapwriter::Point& q : line) {
        int32_t x = q.x, y = q.y;
        if (rig.lpx.LHTtoPICXY1(x, y) != 1) continue;  // hidden
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx)
            if (x + dx >= 0 && x + dx < 320 && y + dy >= 0 && y + dy < 320)
              beside[(y + dy) * 320 + x + dx] = 1;
      }
    const auto drawn = PixelsOf(img, Colour::National);
    int far = 0;
    for (auto [x, y] : drawn) far += !beside[y * 320 + x];
    EXPECT_EQ(far, 0);
    EXPECT_EQ(!drawn.empty(), c.shows);
  }
}

TEST(CMapMakeDrawTest, NeighbouringTilesMeetWithoutASeam) {
  namespace St = mapengine::MapStyle;
  using maptest::Run;
  // A land of 130..150 E, 35..15 S cut at 140 E into the tiles 23 and 26,
  // as a map of tiles holds it: each half a ring of coast pieces and one
  // piece along the cut (the area style), closed by the break.
  constexpr int32_t W = 1300000, Cut = 1400000, E = 1500000, N = -150000, S = -350000;
  auto half = [&](mapwriter::MapWriter& w, int tile, int32_t west, int32_t east, bool cutEast) {
    const int c = 51 + tile;
    const std::vector<std::pair<maptest::Pts, bool>> pieces = {
        {Run(west, N, east, N), false},
        {Run(east, N, east, S), cutEast},
        {Run(east, S, west, S), false},
        {Run(west, S, west, N), !cutEast},
    };
    for (const auto& [pts, cut] : pieces)
      w.AddEntry(c, w.AddItem(cut ? St::LandArea : St::LandOutline, pts), 1);
    w.AddEntry(c, w.BreakItem(), 9);
  };
  struct Case {
    const char* what;
    maptest::PaletteSetup palette;
    int16_t zuho;
    float bai;
  };
  const Case cases[] = {
      {"no shadow", {}, 0, 12000},
      {"a thin shadow", {.shadow = true, .shadowLevel = 0}, 0, 12000},
      {"a wide shadow", {.shadow = true, .shadowLevel = 3}, 0, 12000},
      {"a wide shadow, flat", {.shadow = true, .shadowLevel = 3}, 7, 4500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder dir;
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal", c.palette);
    mapwriter::MapWriter w;
    half(w, 23, W, Cut, true);
    half(w, 26, Cut, E, false);
    w.Write(maptest::MapPath(dir, 1));
    Rig rig(dir.path(), 320, 240);
    rig.View(c.zuho, Cut, -250000, c.bai);
    rig.Draw();
    maptest::SavePng(rig.pic.Image(), PicturesDir() / (std::string("mapdraw_seam_") +
                                                       std::to_string(&c - cases) + ".png"));
    // Along the cut, and three pixels either side, nothing but land.
    const platform::Picture img = rig.pic.Image();
    int other = 0;
    for (int32_t y = N - 20000; y >= S + 20000; y -= 2000) {
      int32_t px = Cut, py = y;
      rig.lpx.LHTtoPICXY1(px, py);
      for (int dx = -3; dx <= 3; ++dx) other += img.PixelColor(px + dx, py) != Colour::Land;
    }
    EXPECT_EQ(other, 0);
    // The real coast keeps its frame, on both sides of the cut and where
    // they meet.
    EXPECT_TRUE(rig.Near(1350000, N, Colour::Coast));
    EXPECT_TRUE(rig.Near(1450000, S, Colour::Coast));
    EXPECT_EQ(rig.At(Cut, N), Colour::Coast);
    EXPECT_EQ(rig.At(Cut, S), Colour::Coast);
  }
}

TEST(CMapMakeDrawTest, ReliefClassesMeetAcrossATileSideWithoutASeam) {
  namespace St = mapengine::MapStyle;
  using maptest::Run;
  // The land of 130..150 E, 35..15 S cut at 140 E into the tiles 23 and 26,
  // and its relief cut the same way, as the map of tiles holds it: in each
  // tile a ring of the lowest class over most of the land and one of the
  // 2000 m class beside the cut, every ring of outline pieces and one piece
  // along the cut, all of the class's own style, closed by the break. On
  // the globe the cut is a slanting curve, whose thin outline would stray
  // over both sides of it.
  constexpr int32_t W = 1300000, Cut = 1400000, E = 1500000, N = -150000, S = -350000;
  constexpr int32_t HighN = -200000, HighS = -300000, HighW = 1350000, HighE = 1450000;
  // A box ring west..east x south..north of a tile, its side along the cut
  // as one piece of style `side`, the rest of style `outline`.
  auto ring = [&](mapwriter::MapWriter& w, int c, int32_t west, int32_t east, int32_t south,
                  int32_t north, int32_t outline, int32_t side) {
    const bool cutEast = east == Cut;
    const std::vector<std::pair<maptest::Pts, bool>> pieces = {
        {Run(west, north, east, north), false},
        {Run(east, north, east, south), cutEast},
        {Run(east, south, west, south), false},
        {Run(west, south, west, north), !cutEast},
    };
    for (const auto& [pts, cut] : pieces) w.AddEntry(c, w.AddItem(cut ? side : outline, pts), 1);
    w.AddEntry(c, w.BreakItem(), 9);
  };
  TestFolder dir;
  maptest::WritePalette(dir.path() / "Palette", "ap00.pal", {.lowClass = true});
  mapwriter::MapWriter land, relief;
  for (const auto& [tile, west, east] : {std::tuple{23, W, Cut}, std::tuple{26, Cut, E}}) {
    ring(land, 51 + tile, west, east, S, N, St::LandOutline, St::LandArea);
    const int32_t k = 101 + tile;
    ring(relief, k, west == W ? W + 20000 : west, east == E ? E - 20000 : east, S + 20000,
         N - 20000, St::Class1, St::Class1);
    ring(relief, k, west == W ? HighW : west, east == E ? HighE : east, HighS, HighN,
         St::Class1 + 4, St::Class1 + 4);
  }
  land.Write(maptest::MapPath(dir, 1));
  relief.Write(maptest::MapPath(dir, 2));
  Rig rig(dir.path(), 320, 240);
  rig.View(0, 1300000, -250000, 6000);
  rig.Draw();
  maptest::SavePng(rig.pic.Image(), PicturesDir() / "mapdraw_seam_relief.png");
  // Along the cut, and three pixels either side, the colour of the class
  // on both sides: the 2000 m class in its band, the lowest class above and
  // below it.
  const platform::Picture img = rig.pic.Image();
  int high = 0, low = 0, slant = 0;
  int32_t firstX = 0, lastX = 0;
  for (int32_t y = N - 30000; y >= S + 30000; y -= 2000) {
    if (std::abs(y - HighN) < 10000 || std::abs(y - HighS) < 10000) continue;
    int32_t px = Cut, py = y;
    rig.lpx.LHTtoPICXY1(px, py);
    if (y == N - 30000) firstX = px;
    lastX = px;
    const bool inHigh = y < HighN && y > HighS;
    for (int dx = -3; dx <= 3; ++dx) {
      const int32_t c = img.PixelColor(px + dx, py);
      (inHigh ? high : low) += c != (inHigh ? Colour::Class : Colour::LowClass);
    }
  }
  slant = std::abs(firstX - lastX);
  EXPECT_GT(slant, 3);  // the cut slants on the picture
  EXPECT_EQ(high, 0);
  EXPECT_EQ(low, 0);
  // The classes keep their outlines away from the cut: the 2000 m ring's
  // edge is its own colour beside the lowest class's.
  EXPECT_TRUE(rig.Near(HighW, (HighN + HighS) / 2, Colour::Class));
  EXPECT_TRUE(rig.Near(HighW, (HighN + HighS) / 2, Colour::LowClass, 3));
}

// ---- Layer order and thresholds, through a recording drawing context -------

std::string Name(int32_t x) {
  const int file = x / 100000, c = (x % 100000) / 100;
  return (file == 2 ? "R" : file == 3 ? "M" : "") + std::to_string(c);
}

// Records every item the layer drawer hands over, into the same log as the
// notices; each fixture item is marked by its first longitude: 100,000 +
// 100 c for chapter c of the first file, 200,000 + ... of the second ("R"),
// 300,000 + ... of the third ("M").
struct RecordingComm : CMapComm {
  struct Item {
    std::vector<int32_t> x;
    int16_t mode;
    int16_t cTune;
  };
  std::string* log = nullptr;
  std::vector<Item> items;
  int failWith = 0;  // an error to raise from the next item drawn
  void Hyoji_Poly(const int32_t* ppx, const int32_t* ppy, int32_t ppi, int16_t mode, int32_t,
                  bool, const uint8_t*) override {
    if (int e = std::exchange(failWith, 0)) throw runtime::Error(e);
    items.push_back({std::vector<int32_t>(ppx, ppx + ppi), mode, C_tune()});
    if (log && ppi > 0) *log += Name(ppx[0]) + " ";
  }
};

struct Recorder : CMapMake::Events {
  std::string log;
  void InmapUsgs(int16_t uno, bool, bool& ret) override { ret = uno == 22; }
  void Inmap4(int32_t, int32_t, int32_t, int32_t, int32_t&, int16_t&, bool& ret) override {
    ret = true;
  }
  void command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override {
    log += (cmd == 102 ? "E" + std::to_string(pval) + ":" + std::string(pstr.begin(), pstr.end())
                       : "N" + std::to_string(cmd)) +
           " ";
  }
};

struct LayerRig {
  explicit LayerRig(const maptest::PaletteSetup& setup = {}) : make(&rec) {
    namespace St = mapengine::MapStyle;
    mapwriter::MapWriter files[3];
    const std::vector<std::vector<int>> chapters = {
        {13, 48, 49, 50, 73, 95, 96, 97, 99, 100}, {123, 129}, {5, 13}};
    for (int f = 0; f < 3; ++f) {
      for (int c : chapters[f]) {
        const int32_t x = 100000 * (f + 1) + 100 * c;
        files[f].AddEntry(c, files[f].AddItem(St::NationalBorder, {{x, 0}, {x, 1}, {x, 2}}));
      }
      files[f].Write(maptest::MapPath(dir, f + 1));
    }
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal", setup);
    comm.PalSet(dir.dd() + u"Palette/", u"ap00.pal");
    comm.setLpx(&lpx);
    comm.log = &rec.log;
    make.mcomX(&comm);
    make.SetProjection(&lpx);
    make.Read_Mapfile(dir.dd(), maptest::kMap1, maptest::kMap2, maptest::kMap3);
  }
  // Draws, and answers the chapters drawn and the notices, in order.
  std::string Draw(float bai, int16_t style = 0, int16_t ken = 0, int16_t target = 0,
                   int16_t zuho = 7, int32_t cx = 500000) {
    comm.setPicprn(target);
    lpx.Make_LpxProperty(target, zuho, 200, 150, cx, 265000, bai, 0, 0, 15, 15, 0, 0, 0, 0);
    rec.log.clear();
    comm.items.clear();
    make.Maphyoji_PicA1(1, style, u"ap00.pal");
    make.Maphyoji_PicA2(bai, style, ken);
    if (!rec.log.empty()) rec.log.pop_back();
    return rec.log;
  }
  TestFolder dir;
  Recorder rec;
  RecordingComm comm;
  geo::CLhtPic lpx;
  CMapMake make;
};

struct OrderCase {
  const char* what;
  maptest::PaletteSetup palette;
  float bai;
  int16_t style, ken, target;
  const char* expected;
};

// Land (tile 22 with the Japan chapter 50, then 95), relief (second file)
// with the coast lines again over it, 49, 96, 97, then the borders and
// municipal borders by scale; 115 the graticule, 114 the globe shading,
// 116 progress.
const OrderCase kOrder[] = {
    {"everything at a large scale", {}, 50, 0, 0, 0,
     "50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 100 48 M5 M13 N114 N116"},
    {"graticule over the sea only: drawn first", {.seaOnly = true}, 50, 0, 0, 0,
     "N115 50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 99 100 48 M5 M13 N114 N116"},
    {"state borders end at 2500", {}, 2500, 0, 0, 0,
     "50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 N114 N116"},
    {"state borders below 2500", {}, 2499, 0, 0, 0,
     "50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 100 N114 N116"},
    {"prefecture borders below 1000", {}, 999, 0, 0, 0,
     "50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 100 48 N114 N116"},
    {"municipal borders end at 100", {}, 100, 0, 0, 0,
     "50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 100 48 N114 N116"},
    {"a moving frame: no relief, no borders, no shading", {}, 50, 2, 0, 0,
     "50 73 95 N116 49 96 97 N116 N116"},
    {"the opening: shading but no borders", {}, 50, 1, 0, 0,
     "50 73 95 N116 49 96 97 N116 N114 N116"},
    {"one prefecture: pale land, then the prefecture", {}, 50, 0, 13, 0,
     "50 73 13 M13 N115 99 100 M5 M13 N114 N116"},
    {"printer: no relief without contours, no 97, no shading", {}, 50, 0, 0, 1,
     "50 73 95 N116 49 96 N116 N115 99 100 48 M5 M13 N116"},
    {"no class shown: no relief", {.classes = false}, 50, 0, 0, 0,
     "50 73 95 N116 49 96 97 N116 N115 99 100 48 M5 M13 N114 N116"},
    {"shadow: a wide pass and level + 2 soft ones, every chapter's before any land",
     {.shadow = true, .shadowLevel = 0}, 50, 0, 0, 0,
     "50 50 50 73 73 73 50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 100 48 M5 M13 N114 "
     "N116"},
    {"contours: borders get the shadow pass", {.land = false, .state = false, .prefecture = false,
                                               .municipal = false, .shadowLevel = 1}, 50, 0, 0, 0,
     "50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 99 99 99 99 N114 N116"},
};

TEST(CMapMakeLayersTest, OrderAndThresholds) {
  for (const OrderCase& c : kOrder) {
    SCOPED_TRACE(c.what);
    LayerRig rig(c.palette);
    const int16_t sha = rig.comm.Pal().Get_Sel(CMapComm::SHA);
    EXPECT_EQ(rig.Draw(c.bai, c.style, c.ken, c.target), c.expected);
    // The drawing leaves the shadow part and the adjustment as it found them.
    EXPECT_EQ(rig.comm.Pal().Get_Sel(CMapComm::SHA), sha);
    EXPECT_EQ(rig.comm.C_tune(), 0);
  }
}

TEST(CMapMakeLayersTest, PaleLandAroundAPrefecture) {
  LayerRig rig;
  rig.Draw(50, 0, 13);
  ASSERT_GE(rig.comm.items.size(), 3u);
  EXPECT_EQ(rig.comm.items[0].cTune, 1);  // chapter 50
  EXPECT_EQ(rig.comm.items[1].cTune, 1);  // chapter 73
  EXPECT_EQ(rig.comm.items[2].cTune, 0);  // the prefecture itself
}

TEST(CMapMakeLayersTest, WrapPassShiftsByATurn) {
  LayerRig rig;
  // A flat map centred far from the prime meridian may show the same
  // longitudes twice.
  rig.Draw(50, 2, 0, 0, 7, 1000000);
  // Chapter 73 twice: in place, then a turn east, held just inside it.
  ASSERT_GE(rig.comm.items.size(), 4u);
  EXPECT_EQ(rig.comm.items[2].x[0], 100000 + 7300);
  EXPECT_EQ(rig.comm.items[3].x[0], 3599999);
  // So may one at a small scale; centred on the prime meridian no side
  // lies a turn away, and a second pass in place would paint the same
  // pixels again: each chapter is drawn once.
  const std::string once = rig.Draw(6000, 2, 0, 0, 7, 0);
  EXPECT_EQ(once, "50 73 95 N116 49 96 97 N116 N116");
  int of73 = 0;
  for (const RecordingComm::Item& item : rig.comm.items) of73 += item.x[0] == 100000 + 7300;
  EXPECT_EQ(of73, 1);
}

TEST(CMapMakeLayersTest, ErrorsAreReportedAndTheDrawingGoesOn) {
  LayerRig rig;
  // Chapter 99 with two borders.
  namespace St = mapengine::MapStyle;
  mapwriter::MapWriter w;
  for (int32_t x : {109900, 109901})
    w.AddEntry(99, w.AddItem(St::NationalBorder, {{x, 0}, {x, 1}, {x, 2}}));
  w.Write(maptest::MapPath(rig.dir, 1));
  ASSERT_TRUE(rig.make.ReRead_Mapfile(rig.dir.dd(), maptest::kMap1, u"", u""));
  struct Case {
    int error;
    const char* expected;
  };
  for (const Case& c : {Case{5, "N116 N116 N115 E5:Maphyojisub 99 N114 N116"},
                        Case{480, "N116 N116 N115 E480:Maphyojisub N114 N116"},
                        Case{63, "N116 N116 N115 N114 N116"}}) {
    SCOPED_TRACE(c.error);
    rig.comm.failWith = c.error;
    EXPECT_EQ(rig.Draw(50), c.expected);
  }
}

}  // namespace

namespace {

TEST(CMapMakeLayersTest, RingPiecesNamingOneItemCostNoMoreThanTheFileHolds) {
  // A hostile file: one long land area and thousands of ring pieces that
  // all name it, then one break. Taken at their word they would make one
  // ring of pieces x points (9 million here) out of 6000 records.
  LayerRig rig;
  namespace St = mapengine::MapStyle;
  mapwriter::MapWriter w;
  std::vector<mapwriter::Point> pts;
  for (int32_t i = 0; i < 3000; ++i) pts.push_back({100000 + i, 10000 + (i % 7)});
  const int32_t item = w.AddItem(St::LandArea, pts);
  w.AddChapter(73);  // the land of tile 22, which the rig's view shows
  for (int i = 0; i < 3000; ++i) w.AddEntry(73, item, 1);
  w.AddEntry(73, w.BreakItem(), 9);
  const size_t records = w.Records().size();
  w.Write(maptest::MapPath(rig.dir, 1));
  ASSERT_TRUE(rig.make.ReRead_Mapfile(rig.dir.dd(), maptest::kMap1, u"", u""));
  const std::string log = rig.Draw(50);
  size_t drawn = 0;
  for (const auto& it : rig.comm.items) drawn += it.x.size();
  // Every pass over the chapter stays within its bound and says so.
  EXPECT_LE(drawn, 16 * records) << drawn << " points from " << records << " records";
  EXPECT_NE(log.find("E7:z_Maphyojisub2_dset2"), std::string::npos) << log;
}

}  // namespace
