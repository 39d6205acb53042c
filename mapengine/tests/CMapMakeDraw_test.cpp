// Layer drawing: a fixture map drawn into an offscreen picture in every
// projection, flat and tilted, with pixels checked where land, borders and
// sea must be; layer order and thresholds; sampling; damaged files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MapDrawRig.h"
#include "MapTestFolder.h"
#include "tools/mapwriter/MapWriter.h"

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
  explicit Data(const maptest::PaletteSpec& spec = {}) {
    maptest::WriteFixtureMap(dir.path());
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal", spec);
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
  void Hyoji_Poly(const int32_t* ppx, const int32_t* ppy, int32_t ppi, int16_t mode, int32_t,
                  bool) override {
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
  void command(int16_t cmd, int32_t pval, const runtime::ustring&) override {
    log += (cmd == 102 ? "E" + std::to_string(pval) : "N" + std::to_string(cmd)) + " ";
  }
};

struct LayerRig {
  explicit LayerRig(const maptest::PaletteSpec& spec = {}) : make(&rec) {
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
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal", spec);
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
  maptest::PaletteSpec spec;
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
    {"shadow: a wide pass and level + 2 soft ones before the land",
     {.shadow = true, .shadowLevel = 0}, 50, 0, 0, 0,
     "50 50 50 50 73 73 73 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 100 48 M5 M13 N114 "
     "N116"},
    {"contours: borders get the shadow pass", {.land = false, .state = false, .prefecture = false,
                                               .municipal = false, .shadowLevel = 1}, 50, 0, 0, 0,
     "50 73 95 N116 R129 R123 50 73 95 49 96 97 N116 N115 99 99 99 99 99 N114 N116"},
};

TEST(CMapMakeLayersTest, OrderAndThresholds) {
  for (const OrderCase& c : kOrder) {
    SCOPED_TRACE(c.what);
    LayerRig rig(c.spec);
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
  // So may one at a small scale; centred on the prime meridian the second
  // pass lies in place.
  rig.Draw(6000, 2, 0, 0, 7, 0);
  ASSERT_GE(rig.comm.items.size(), 4u);
  EXPECT_EQ(rig.comm.items[2].x, rig.comm.items[3].x);
}

}  // namespace
