#include "placestore/CShsInMap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using placestore::CShsData;
using placestore::CShsInMap;

namespace {

// A host whose sheet for an item is its px, and which shows the sheets in
// `shown`; it logs the sheets asked about.
struct Host : CShsInMap::Events {
  void GetUsgsMinMax(int16_t& lo, int16_t& hi) override {
    lo = min;
    hi = max;
  }
  void GetUsgsNo(int32_t px, int32_t, int16_t& ret) override { ret = static_cast<int16_t>(px); }
  void InmapUsgs(int16_t uno, bool mode, bool& ret) override {
    asked.push_back(uno);
    ret = mode && shown.count(uno);
  }
  int16_t min = 0, max = 50;
  std::set<int> shown;
  std::vector<int> asked;
};

// Groups 1.. of a set, each holding items on the given sheets and levels.
void Groups(CShsData& s, const std::vector<std::vector<std::pair<int, int>>>& groups) {
  int n = 0;
  for (const auto& g : groups) n += static_cast<int>(g.size());
  s.RedimPreserve_Shs(n);
  s.RedimPreserve_Ken(static_cast<int16_t>(groups.size()));
  int item = 1;
  for (size_t k = 0; k < groups.size(); ++k) {
    s.Let_KenStasno(static_cast<int16_t>(k + 1), item);
    for (const auto& [sheet, level] : groups[k]) {
      s.setSno(item++);
      s.setPx(sheet);
      s.setPlevel(static_cast<uint8_t>(level));
    }
    s.Let_KenEndsno(static_cast<int16_t>(k + 1), item - 1);
  }
  s.SetKs(1, static_cast<int16_t>(groups.size()), 0);
}

}  // namespace

TEST(CShsInMap, MasksAndTopLevelsFromTheItems) {
  CShsData s;
  Groups(s, {{{3, 5}, {31, 3}, {31, 7}}, {{28, 20}, {29, 20}, {46, 20}, {-1, 20}}, {{45, 9}, {27, 9}}, {}});
  Host h;
  CShsInMap(h).Set_UsgsTopl(s);
  EXPECT_EQ(s.Get_KenUsgsMap1(1), 8);
  EXPECT_EQ(s.Get_KenUsgsMap2(1), 2);
  EXPECT_EQ(s.Get_KenToplayer(1), 3);
  EXPECT_EQ(s.Get_KenUsgsMap1(2), 0);  // 28, 29, 46 and -1 are not recorded
  EXPECT_EQ(s.Get_KenUsgsMap2(2), 0);
  EXPECT_EQ(s.Get_KenToplayer(2), 0);  // all at 20
  EXPECT_EQ(s.Get_KenUsgsMap1(3), 1 << 27);
  EXPECT_EQ(s.Get_KenUsgsMap2(3), INT16_MIN);  // sheet 45 is the sign bit
  EXPECT_EQ(s.Get_KenToplayer(4), 100);        // no items
}

TEST(CShsInMap, TheInMapTestAsksOnlyAboutMarkedSheetsAtTheBorders) {
  struct Case {
    int sheet;       // where the group's one item lies
    int16_t lo, hi;  // the host's range
    bool shown;      // the host shows that sheet
    std::vector<int> asked;
    bool inMap;
  };
  const Case cases[] = {
      {27, 0, 45, true, {27}, true},   {30, 0, 45, true, {30}, true},  {42, 0, 45, true, {42}, true},
      {43, 0, 45, true, {43}, true},   {45, 0, 45, true, {45}, true},  {45, 0, 44, true, {}, false},
      {31, 0, 40, false, {31}, false}, {28, 0, 45, true, {}, false},   {3, 5, 4, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    CShsData s;
    Groups(s, {{{c.sheet, 1}}});
    Host h;
    h.min = c.lo;
    h.max = c.hi;
    if (c.shown) h.shown.insert(c.sheet);
    CShsInMap m(h);
    m.Set_UsgsTopl(s);
    h.asked.clear();
    EXPECT_EQ(m.Get_KenInMap(1, s), c.inMap);
    EXPECT_EQ(h.asked, c.asked);
    m.All_KenInMap(s);
    EXPECT_EQ(s.Get_GrpInmap(1), c.inMap);
  }
}

TEST(CShsInMap, GroupsOutsideTheArrayArePassedOver) {
  CShsData s;
  Host h;
  CShsInMap m(h);
  EXPECT_FALSE(m.Get_KenInMap(5, s));
  EXPECT_FALSE(m.Get_KenInMap(-1, s));
  s.SetKs(0, 3, 0);  // a range beyond the groups
  m.Set_UsgsTopl(s);
  m.All_KenInMap(s);
  EXPECT_TRUE(h.asked.empty());
}
