// The names pass over fixture data sets: levels and density words, the
// choice of names at several scales, tilts and densities, list-only mode,
// thinning in live motion, the records handed to the renderer, placement
// on flat and tilted views and of lines, and whole
// pictures of a Japan view and of a world view across the date line.
#include <set>

#include "FakeControls.h"
#include "geo/CMpm.h"
#include "NamesRig.h"

namespace {

using namespace rig;
using composite::CMapShsNames;

constexpr int32_t kDeg = 10000;  // LHT units a degree

struct NoticeLog : CMapShsNames::Events {
  std::vector<std::string> log;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    log.push_back(std::to_string(cmd) + " " + std::to_string(pval) + " " + runtime::ToUtf8(pstr));
  }
};

class NamesPass : public Renderer {
 protected:
  NamesPass() : Renderer(640, 480) {}
  void SetUp() override {
    Renderer::SetUp();
    std::array<int16_t, 251> mpshu{};
    const std::pair<int, int16_t> parts[] = {
        {21, PREF}, {24, CITY}, {25, CITY}, {27, WARD}, {29, PREF}, {52, NATION}, {56, CITY1},
        {101, LAKE}, {102, LAKE}, {105, PREF}, {120, YAMA}, {121, YAMA3D}, {160, CITY},
        {164, CITY}, {168, STAR}, {201, RIVER}, {205, ROAD}};
    for (auto [k, p] : parts) mpshu[std::size_t(k)] = p;
    names.setMpshu(mpshu);
    names.setMappic(&pic);
    names.setEvents(&notices);
    names.setStartUp(true);
    View(1, 138 * kDeg, 36 * kDeg, 300, 0);
  }
  // Prepares the mirror as the map's view of the picture.
  void View(int16_t zuho, int32_t cx, int32_t cy, float bai, float fukaku) {
    mirror.Make_LpxProperty(0, zuho, width / 2, height / 2, cx, cy, bai, 0, fukaku, 15, 15, 0, 0, 0, 0);
  }
  // Prepares the mirror as the map prepares it for a tilted view: the
  // globe seen at depression fukaku, the eye's distance from the view
  // setting fukakubai.
  void Tilt(int32_t cx, int32_t cy, float bai, float fukaku, float fukakubai = 100) {
    geo::CMpm view;
    view.setMappic(&pic);
    view.setSctwX(15);
    view.setSctwY(15);
    view.setZuho(1);
    view.setSbnowx(cx);
    view.setSbnowy(cy);
    view.setBai(bai);
    view.setFukaku(fukaku);
    view.setFukakubai(fukakubai);
    view.Make_LpxProperty(mirror, 0);
  }
  void Pass(float bai) {
    pic.Cls();
    names.MapHyojiSubBaseMaked(0, 0, bai, 0, kSky, kCoast, kLand, kSea);
  }
  std::set<std::u16string> ChosenNames(int16_t slot = 0) {
    std::set<std::u16string> s;
    for (int32_t n : names.Chosen()) s.insert(gn.sets[slot].items[std::size_t(n)].name);
    return s;
  }
  static fake::Item At(uint8_t kind, uint8_t level, double lon, double lat, const ustring& name,
                       int32_t code = 0, float size = 0) {
    fake::Item i;
    i.kind = kind;
    i.level = level;
    i.x = int32_t(lon * kDeg);
    i.y = int32_t(lat * kDeg);
    i.name = name;
    i.code = code;
    i.size = size;
    return i;
  }

  fake::PlaceNames gn;
  geo::CLhtPic mirror;
  fake::MapControl mp{mirror};
  NoticeLog notices;
  CMapShsNames names{gn, mp, mirror, mk};
};

TEST(ViewLevel, ScaleBandsTiltAndDensity) {
  fake::PlaceNames gn;
  geo::CLhtPic mirror;
  fake::MapControl mp{mirror};
  composite::CMapShsMk mk;
  CMapShsNames names{gn, mp, mirror, mk};
  const struct {
    float bai, fukaku;
    int16_t chim;
    float level;
  } cases[] = {
      {2.5f, 0, 0, 12},   {2.50001f, 0, 0, 11}, {12500, 0, 0, 1},  {12500.1f, 0, 0, 0},
      {-1, 0, 0, 0},      {0, 0, 0, 12},        {100, 0.1f, 0, 8}, {100, 0, 3, 10},
      {100, 0, 6, 4},     {100, 30, 7, 50},     {100, 0, 8, -50},  {100, 0, 9, 7},
  };
  for (const auto& c : cases) {
    names.setChimlevel(c.chim);
    EXPECT_EQ(names.LevelFromBai(c.bai, c.fukaku), c.level) << c.bai << " " << c.fukaku << " " << c.chim;
  }
  const std::pair<const char16_t*, int16_t> words[] = {
      {u"標準", 0}, {u"+1", 1}, {u"最小", 6}, {u"listonly", 7}, {u"表示なし", 8}, {u"NON", 8},
      {u" +1", 0},  {u"", 0},   {u"MORE", 0}};
  for (auto [w, n] : words) EXPECT_EQ(CMapShsNames::ChimlevelFromWord(w), n) << runtime::ToUtf8(w);
}

TEST_F(NamesPass, TheChoiceFollowsScaleTiltAndDensity) {
  const double x = 138, y = 36;
  gn.sets[0].AddGroup(u"関東", 0, {
      At(21, 3, x, y, u"東京都", 13000), At(24, 5, x + 0.5, y, u"横浜市"),
      At(27, 8, x - 0.5, y, u"港区"), At(101, 12, x, y + 0.5, u"琵琶湖", 0, 670),
      At(120, 6, x, y - 0.5, u"富士山", 0, 3776), At(52, 1, x + 1, y + 1, u"日本"),
      At(29, 20, x - 1, y - 1, u"現在地")});
  const struct {
    float bai, fukaku;
    int16_t chim;
    int32_t current;
    std::set<std::u16string> want;
  } cases[] = {
      {2000, 0, 0, 0, {u"東京都", u"琵琶湖", u"日本"}},
      {300, 0, 0, 0, {u"東京都", u"横浜市", u"琵琶湖"}},
      {300, 5, 0, 0, {u"東京都", u"横浜市", u"琵琶湖", u"富士山"}},  // any tilt: level 6
      {300, 0, 4, 0, {u"東京都", u"琵琶湖", u"日本"}},
      {300, 0, 3, 0, {u"横浜市", u"港区", u"琵琶湖", u"富士山"}},  // level 8: the band is 5..8
      {300, 0, 8, 0, {}},
      {30000, 0, 0, 0, {u"琵琶湖"}},
      {30000, 0, 0, 7, {u"琵琶湖", u"現在地"}},  // the current item of level 20
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bai) + " " + std::to_string(c.fukaku) + " " + std::to_string(c.chim));
    View(1, int32_t(x * kDeg), int32_t(y * kDeg), c.bai, c.fukaku);
    names.setChimlevel(c.chim);
    gn.currentItem = c.current;
    notices.log.clear();
    Pass(c.bai);
    EXPECT_EQ(ChosenNames(), c.want);
    EXPECT_EQ(notices.log, (std::vector<std::string>{"105 0 ", "106 0 "}));
  }
}

TEST_F(NamesPass, ListOnlyShowsEveryListedItemWideAreasIncluded) {
  gn.sets[0].AddGroup(u"関東", 1, {At(21, 3, 138, 36, u"東京都", 13000), At(24, 5, 138.5, 36, u"横浜市"),
                                   At(52, 1, 139, 37, u"日本"), At(24, 5, 137, 36, u"甲府市")});
  names.setChimlevel(7);
  gn.list = {1, 2, 3};
  Pass(300);
  EXPECT_EQ(ChosenNames(), (std::set<std::u16string>{u"東京都", u"横浜市", u"日本"}));
  EXPECT_GT(Count(pic, kPref, All()), 20);  // the prefecture is drawn
  gn.list.clear();
  Pass(300);
  EXPECT_TRUE(names.Chosen().empty());
  EXPECT_EQ(Count(pic, kPref, All()), 0);
}

TEST_F(NamesPass, GroupsOutOfViewOrBelowTheLevelAreLeftOut) {
  fake::DataSet& set = gn.sets[0];
  set.AddGroup(u"見える", 1, {At(29, 1, 138, 36, u"甲")});
  set.AddGroup(u"細かい", 9, {At(29, 1, 138, 36, u"乙")});  // top layer above the view
  set.AddGroup(u"外", 1, {At(29, 1, 138, 36, u"丙")});
  set.groups.back().inMap = false;
  set.AddGroup(u"切", 1, {At(29, 1, 138, 36, u"丁")});
  set.groups.back().disabled = true;
  // A group of rivers whose layer is hidden is left out with its points.
  set.AddGroup(u"川", 1, {set.Line(201, 1, {{138 * kDeg, 36 * kDeg}, {139 * kDeg, 36 * kDeg}}),
                          At(29, 1, 138, 36, u"戊")});
  mk.Pal().Set_sel(RIVER, 0);
  Pass(300);
  EXPECT_EQ(ChosenNames(), (std::set<std::u16string>{u"甲"}));
  EXPECT_EQ(gn.commands51, 1);
}

TEST_F(NamesPass, LiveMotionThinsEachGroup) {
  std::vector<fake::Item> many;
  for (int i = 0; i < 150; ++i) many.push_back(At(29, 1, 138 + i * 0.01, 36, u"点"));
  gn.sets[0].AddGroup(u"多", 1, many);
  names.MapHyojiSubBaseMaked(0, 0, 300, 2, kSky, kCoast, kLand, kSea);
  EXPECT_EQ(names.Chosen().size(), 15u);  // every 10th
  names.MapHyojiSubBaseMaked(0, 0, 300, 0, kSky, kCoast, kLand, kSea);
  EXPECT_EQ(names.Chosen().size(), 150u);
}

TEST_F(NamesPass, RecordsCarryTheKindsSlotStyleSizeAndName) {
  gn.sets[0].AddGroup(u"色々", 1, {
      At(21, 3, 138, 36, u"東京都", 13000), At(21, 3, 138.2, 36, u"北海道", 1000),
      At(25, 3, 138.4, 36, u"町"), At(52, 3, 138, 36.2, u"日本"),
      At(160, 3, 138.2, 36.2, u"円", 0xFF, -55), At(29, 3, 138.4, 36.2, u"*")});
  View(1, 138 * kDeg, 36 * kDeg, 300, 0);
  Pass(300);
  std::map<std::u16string, composite::PsItem> got;
  for (int32_t i = 0; i <= mk.PsnMax() && i < 6; ++i) got[mk.Item(i).Sname] = mk.Item(i);
  ASSERT_EQ(got.count(u"東京"), 1u);  // the suffix goes at a scale of 25 and above
  EXPECT_EQ(got[u"東京"].Kaku, 47);
  EXPECT_EQ(got[u"東京"].ItemHyojiStyle, 1);
  EXPECT_EQ(got.count(u"北海道"), 1u);  // code 1000 keeps its name
  EXPECT_EQ(got.count(u"町"), 1u);      // one character stays
  EXPECT_EQ(got[u"日本"].Kaku, 51);     // a nation of level 3
  EXPECT_EQ(got[u"円"].ItemHyojiStyle, 6);
  EXPECT_DOUBLE_EQ(got[u"円"].Offxd, 5.5);
  EXPECT_EQ(got[u"円"].Col, 0xFF);
  EXPECT_EQ(got.count(u""), 1u);  // "*": a mark without a name
  View(1, 138 * kDeg, 36 * kDeg, 20, 0);
  names.setKoikihani(10);  // wide areas down to level -1 at this scale
  Pass(20);
  bool whole = false;
  for (int32_t i = 0; i <= mk.PsnMax(); ++i) whole = whole || mk.Item(i).Sname == u"東京都";
  EXPECT_TRUE(whole);
}

TEST_F(NamesPass, AJapanViewWithPrefecturesCitiesWardsAndARiver) {
  fake::DataSet& set = gn.sets[0];
  set.AddGroup(u"東京都", 1, {At(21, 3, 139.7, 35.7, u"東京都", 13000), At(27, 5, 139.75, 35.65, u"港区"),
                             At(24, 5, 139.3, 35.65, u"八王子市")});
  set.AddGroup(u"神奈川県", 1, {At(21, 3, 139.35, 35.4, u"神奈川県", 14000), At(24, 5, 139.6, 35.45, u"横浜市")});
  set.AddGroup(u"川", 1, {set.Line(201, 3, {{1389000, 357000}, {1394000, 356000}, {1398000, 354000}})});
  View(1, 1395000, 355000, 200, 0);
  Pass(200);
  Save(pic, "names-japan.bmp");
  EXPECT_GT(Count(pic, kPref, All()), 50);
  EXPECT_GT(Count(pic, kCity, All()), 50);
  EXPECT_GT(Count(pic, kWard, All()), 20);
  EXPECT_GT(Count(pic, kRiver, All()), 30);
  EXPECT_TRUE(owner.log.empty()) << owner.log.front();
}

TEST_F(NamesPass, NamesAcrossTheDateLineShowOnTheRepeatedMap) {
  gn.sets[0].AddGroup(u"太平洋", 0, {At(29, 0, 175, 0, u"西"), At(29, 0, -175, 0, u"東")});
  // A world map centred at 170 E, drawn three times round.
  View(7, 170 * kDeg, 0, 20000, 0);
  ASSERT_TRUE(mirror.Get_w123mode());
  Pass(20000);
  Save(pic, "names-world.bmp");
  auto columnOf = [&](double lon) {
    int32_t x = int32_t(lon * kDeg), y = 0;
    mirror.LHTtoPICXY1(x, y);
    return x;
  };
  const int west = columnOf(175), east = columnOf(185);  // 175 W a turn on
  EXPECT_GT(east, west);
  EXPECT_GT(Count(pic, kPref, {west - 10, height / 2 - 10, west + 10, height / 2 + 10}), 10);
  EXPECT_GT(Count(pic, kPref, {east - 10, height / 2 - 10, east + 10, height / 2 + 10}), 10);
  EXPECT_EQ(names.WrapShift(), 1);
}

TEST_F(NamesPass, NothingBeforeStartUpAndStarsAskForARedraw) {
  gn.sets[0].AddGroup(u"関東", 1, {At(21, 3, 138, 36, u"東京都", 13000)});
  names.setStartUp(false);
  Pass(300);
  EXPECT_EQ(notices.log, (std::vector<std::string>{"105 0 ", "106 0 "}));
  EXPECT_EQ(Count(pic, kPref, All()), 0);
  names.SetStarPat(3);
  EXPECT_EQ(mk.StarPat(), 3);
  EXPECT_EQ(mp.remake, 113);
}

// Placement on a flat and on a tilted view, each row a scene of its own:
// one point name or one river along the centre meridian, at a latitude
// offset from the view's centre (negative: nearer the eye on the tilted
// view, lower on the picture). The tilted view is the bird's-eye globe at
// 60 degrees, where a name of level L stays only while the view's level 6
// is at least L / sqrt(p / 2) - mpmpicbai, p the point's perspective
// factor: at the centre (p 1) that is level 4 and below, on the near side
// (p 1.39) level 5, on the far side (p 0.76) level 3.
TEST_F(NamesPass, TiltedViewsThinPointNamesByNearnessAndRunLinesOnToTheHorizon) {
  constexpr int32_t cx = 138 * kDeg, cy = 36 * kDeg;
  auto lat = [](double d) { return int32_t(cy + d * kDeg); };
  enum Seen { Flat, Tilted, Slight };
  const struct {
    const char* what;
    Seen view;
    uint8_t level;
    std::vector<double> dlat;  // one point, or the points of a river
    double dlon;
    bool chosen, drawn;
    int records;  // of a river: how many of its points are placed
  } rows[] = {
      {"flat: no level test at placement", Flat, 5, {0}, 0, true, true, 0},
      {"flat: up the picture", Flat, 5, {1.0}, 0, true, true, 0},
      {"tilted: level 4 at the centre", Tilted, 4, {0}, 0, true, true, 0},
      {"tilted: level 5 at the centre is thinned out", Tilted, 5, {0}, 0, true, false, 0},
      {"tilted: level 5 near the eye", Tilted, 5, {-1.8}, 0, true, true, 0},
      {"tilted: level 4 far from the eye is thinned out", Tilted, 4, {1.8}, 0, true, false, 0},
      {"tilted: level 3 far from the eye", Tilted, 3, {1.8}, 0, true, true, 0},
      {"tilted: level 8 is chosen but too detailed anywhere", Tilted, 8, {-2.1}, 0, true, false, 0},
      {"tilted: outside the picture, not even chosen", Tilted, 0, {0}, 4.5, false, false, 0},
      {"tilt below the bird's-eye view still thins", Slight, 5, {0}, 0, true, false, 0},
      {"tilted: a river from beyond the horizon band", Tilted, 8, {26, 22, 16, 6, 0, -1.8}, 0, true, true, 4},
      {"flat: a river clamped far beyond the picture", Flat, 3, {50, 0, -1.8}, 0, true, true, 3},
      {"flat: a river wholly off the map", Flat, 3, {1, 0, -1}, 6, true, false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    gn.sets[0] = fake::DataSet{};
    const bool river = row.dlat.size() > 1;
    const double lon = 138 + row.dlon;
    if (river) {
      std::vector<std::pair<int32_t, int32_t>> pts;
      for (double d : row.dlat) pts.push_back({int32_t(lon * kDeg), lat(d)});
      gn.sets[0].AddGroup(u"川", 1, {gn.sets[0].Line(201, row.level, pts)});
    } else {
      gn.sets[0].AddGroup(u"点", 1, {At(29, row.level, lon, 36 + row.dlat[0], u"地名")});
    }
    const float bai = 300;
    if (row.view == Flat) View(1, cx, cy, bai, 0);
    if (row.view == Tilted) Tilt(cx, cy, bai, 60, 1);
    if (row.view == Slight) Tilt(cx, cy, bai, 5, 1);
    Pass(bai);
    if (river && row.view == Tilted) Save(pic, "names-tilted-river.bmp");
    ASSERT_EQ(names.ShsLevel(), row.view == Flat ? 5 : 6);
    // What the choice keeps and the placement leaves out is thinned on
    // the picture alone.
    ASSERT_EQ(names.Chosen().size(), row.chosen ? 1u : 0u);
    const int32_t colour = river ? kRiver : kPref;
    if (!row.drawn) {
      EXPECT_EQ(Count(pic, colour, All(), 8), 0);
      continue;
    }
    // Where the mirror puts each point on the picture (mode 0, clamped).
    std::vector<composite::PsPoint> at;
    std::vector<float> factor;
    for (double d : row.dlat) {
      int32_t x = int32_t(lon * kDeg), y = lat(d);
      mirror.setMode(-3);
      int32_t ox = x, oy = y;
      factor.push_back(mirror.LHTtopicXY_LpsubM(ox, oy, -1));
      mirror.LHTtoPICXY1(x, y);
      at.push_back({x, y});
    }
    if (!river) {
      const composite::PsItem& r = mk.Item(0);
      EXPECT_EQ(r.Sname, u"地名");
      EXPECT_EQ(r.Plevel, row.level);
      EXPECT_EQ(r.ItemHyojiStyle, 1);
      EXPECT_EQ(mk.Position(0).x, at[0].x);
      EXPECT_EQ(mk.Position(0).y, at[0].y);
      if (row.view == Flat) EXPECT_FLOAT_EQ(r.Pbai, 1);
      if (row.view == Tilted) {
        EXPECT_NEAR(r.Pbai, row.dlat[0] == 0 ? 1 : row.dlat[0] < 0 ? 1.39 : 0.76, 0.01);
        // Near names sit low on the picture, far ones high.
        EXPECT_EQ(row.dlat[0] < 0, at[0].y > height / 2 + 100);
        EXPECT_EQ(row.dlat[0] > 0, at[0].y < height / 2 - 50);
      }
      // The name is drawn there, and nowhere else.
      const Box near{at[0].x - 48, at[0].y - 20, at[0].x + 48, at[0].y + 20};
      const int here = Count(pic, kPref, near, 8);
      EXPECT_GT(here, 20);
      EXPECT_EQ(Count(pic, kPref, All(), 8), here);
      continue;
    }
    // A river: its placed points, in order, the last with the end mark.
    const std::size_t skipped = row.dlat.size() - std::size_t(row.records);
    for (int i = 0; i < row.records; ++i) {
      const std::size_t t = skipped + std::size_t(i);
      const composite::PsItem& r = mk.Item(i);
      EXPECT_EQ(r.Offxd, i + 1 == row.records ? -2 : -1) << i;
      EXPECT_EQ(r.ItemHyojiStyle, 2) << i;
      EXPECT_GE(r.Pbai, 0.2f) << i;
      EXPECT_FLOAT_EQ(r.Pbai, factor[t]) << i;
      EXPECT_EQ(mk.Position(i).x, at[t].x) << i;
      EXPECT_EQ(mk.Position(i).y, at[t].y) << i;
    }
    if (row.view == Flat) EXPECT_EQ(mk.Position(0).y, height / 2 - 4095);  // clamped
    // Before the first taken point, the dropped ones were nearer than 0.2.
    for (std::size_t t = 0; t < skipped; ++t) EXPECT_LT(factor[t], 0.2f) << t;
    // The stroke runs through the points taken on the picture.
    for (std::size_t t = skipped; t < row.dlat.size(); ++t) {
      const composite::PsPoint p = at[t];
      if (p.y < 0 || p.y >= height) continue;
      EXPECT_GT(Count(pic, kRiver, {p.x - 3, p.y - 3, p.x + 3, p.y + 3}, 8), 0) << t;
    }
  }
}

// On a flat globe a river that runs round to the hidden side stops with a
// pen-up where it goes behind the globe; the name after it in the same
// pass is still placed and drawn as a point of its own.
TEST_F(NamesPass, ALineGoingBehindTheGlobeEndsThereAndTheNextNameStands) {
  fake::DataSet& set = gn.sets[0];
  set.AddGroup(u"世界", 0, {set.Line(201, 0, {{138 * kDeg, 36 * kDeg}, {168 * kDeg, 36 * kDeg},
                                               {258 * kDeg, -36 * kDeg}}),
                           At(29, 0, 128, 20, u"地名")});
  View(0, 138 * kDeg, 36 * kDeg, 20000, 0);
  Pass(20000);
  ASSERT_EQ(names.Chosen().size(), 2u);
  const double marks[] = {-1, -1, -3};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mk.Item(i).Offxd, marks[i]) << i;
  EXPECT_LT(mk.Item(2).Pbai, 0);
  EXPECT_EQ(mk.Position(2).x, 0);
  EXPECT_EQ(mk.Position(2).y, 0);
  int32_t x = 128 * kDeg, y = 20 * kDeg;
  mirror.LHTtoPICXY1(x, y);
  const composite::PsItem& name = mk.Item(3);
  EXPECT_EQ(name.Sname, u"地名");
  EXPECT_EQ(mk.Position(3).x, x);
  EXPECT_EQ(mk.Position(3).y, y);
  EXPECT_GT(Count(pic, kPref, {x - 48, y - 20, x + 48, y + 20}, 8), 20);
  EXPECT_GT(Count(pic, kRiver, {width / 2 - 3, height / 2 - 3, width / 2 + 3, height / 2 + 3}, 8), 0);
}

}  // namespace
