// The names pass over fixture data sets: levels and density words, the
// choice of names at several scales, tilts and densities, list-only mode,
// thinning in live motion, the records handed to the renderer, and whole
// pictures of a Japan view and of a world view across the date line.
#include <set>

#include "FakeControls.h"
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

}  // namespace
