// The nearest-item table: N + 1 entries, ties, lines entered once with their
// nearest point, shapes scaled by size, the range on entry 0, the filters of
// the set search and of the row search.
#include "placeui/CShSeNear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ShsFixture.h"
#include "placeui/CShsNearIndex.h"

using fixture::Grp;
using fixture::It;
using placeui::CShSeNear;
using runtime::ustring;

namespace {

struct Rows {
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  int32_t best = 0;
  int16_t count = 0;
};

Rows Near(fixture::Slots& slots, int16_t maxno, int16_t mode, int32_t x, int32_t y,
          void (*setUp)(CShSeNear&) = nullptr) {
  CShSeNear s(slots);
  s.setMaxno(maxno);
  s.setMode(mode);
  if (setUp) setUp(s);
  Rows r;
  r.count = s.GetList_Near(x, y, r.llsx, r.llsh, r.best, 100);
  return r;
}

TEST(NearSearch, TableOfNPlusOneNearestFirstAndTiesKeepTheFirstTested) {
  fixture::Slots slots;
  std::vector<It> many;
  for (int i = 1; i <= 12; ++i) many.push_back(It{u"p", u"", 24, i * 10, 0});
  many.push_back(It{u"q", u"", 24, -10, 0});  // as near as the first
  slots.Put(0, {Grp{u"g", many}});
  Rows r = Near(slots, 3, 0, 0, 0);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.llsh, (std::vector<int32_t>{1, 13, 2, 3}));
  EXPECT_EQ(r.best, 10);
  r = Near(slots, 0, 0, 0, 0);
  EXPECT_EQ(r.llsh, (std::vector<int32_t>{1}));
  r = Near(slots, 50, 0, 0, 0);  // fewer candidates than the table holds
  EXPECT_EQ(r.count, 13);
}

TEST(NearSearch, ALineEntersOnceWithItsNearestPoint) {
  fixture::Slots slots;
  const It river{u"川", u"かわ", 201, 0, 0, 1, 0, 0, {{500, 0}, {300, 0}, {90, 0}, {400, 0}, {95, 0}}};
  slots.Put(0, {Grp{u"g", {river, It{u"町", u"", 25, 100, 0}}}});
  slots.Put(1, {Grp{u"l", {river}}});  // the same item number in another slot
  CShSeNear s(slots);
  s.setMaxno(5);
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  int32_t best = 0;
  ASSERT_EQ(s.GetList_Near(0, 0, llsx, llsh, best, 100), 3);
  EXPECT_EQ(llsx, (std::vector<int16_t>{0, 1, 0}));
  EXPECT_EQ(llsh, (std::vector<int32_t>{1, 1, 2}));
  EXPECT_EQ(s.RetLineno(0), 2);  // point 2 at distance 90; the later 95 did not replace it
  EXPECT_EQ(s.RetLineno(1), 2);
  EXPECT_EQ(best, 90);
  // Mode 3 leaves lines out.
  EXPECT_EQ(Near(slots, 5, 3, 0, 0).llsh, (std::vector<int32_t>{2}));
}

TEST(NearSearch, ShapesAreRankedByDistanceOverSize) {
  fixture::Slots slots;
  slots.Put(0, {Grp{u"g", {It{u"町", u"", 25, 30, 0}, It{u"円", u"", 160, 50, 0, 1, 0, 20}}}});
  EXPECT_EQ(Near(slots, 1, 0, 0, 0, [](CShSeNear& s) { s.setKiroPicHos(3); }).llsh,
            (std::vector<int32_t>{2, 1}));  // 50 becomes 25
  EXPECT_EQ(Near(slots, 1, 0, 0, 0).llsh, (std::vector<int32_t>{1, 2}));  // no scale: plain distance
  // At 60 the scale no longer applies (3 x 20 is not greater than 60).
  slots.slot[0]->Item(2)->px = 60;
  EXPECT_EQ(Near(slots, 1, 0, 0, 0, [](CShSeNear& s) { s.setKiroPicHos(3); }).best, 30);
}

TEST(NearSearch, RangeLooksAtTheBestEntry) {
  fixture::Slots slots;
  slots.Put(0, {Grp{u"g", {It{u"a", u"", 24, 100, 0}}}});
  auto range = [](CShSeNear& s) { s.setMinhani(100); };
  EXPECT_EQ(Near(slots, 0, 0, 0, 0, range).count, 1);
  Rows r = Near(slots, 0, 0, -1, 0, range);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.best, 101);
}

TEST(NearSearch, WhatTakesPart) {
  fixture::Slots slots;
  slots.Put(0, {Grp{u"on", {It{u"*", u"", 24, 1, 0}, It{u"", u"", 24, 2, 0}, It{u"x", u"", 1, 0, 0},
                             It{u"high", u"", 24, 3, 0, 9}}},
                Grp{u"!hidden", {It{u"h", u"", 24, 0, 0}}},
                Grp{u"off", {It{u"o", u"", 24, 0, 0}}, false},
                Grp{u"disabled", {It{u"d", u"", 24, 0, 0}}, true, true}});
  EXPECT_EQ(Near(slots, 9, 0, 0, 0).llsh, (std::vector<int32_t>{4}));
  EXPECT_EQ(Near(slots, 9, 1, 0, 0).llsh, (std::vector<int32_t>{1, 2, 4}));  // unnamed points in mode 1
  EXPECT_EQ(Near(slots, 9, 1, 0, 0, [](CShSeNear& s) { s.setPlevel(5); }).llsh, (std::vector<int32_t>{1, 2}));
  Rows none = Near(slots, 9, 0, 5000, 0, [](CShSeNear& s) { s.setPlevel(5); });
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.best, CShSeNear::kNoDistance);
}

TEST(NearSearch, RowSearchIgnoresGroupsAndGivesUserSetsTwoLevelsMore) {
  fixture::Slots slots;
  slots.Put(0, {Grp{u"!hidden", {It{u"h", u"", 24, 10, 0}, It{u"lv", u"", 24, 5, 0, 4}}}});
  slots.Put(2, {Grp{u"l", {It{u"u", u"", 140, 7, 0, 4}}}});
  CShSeNear s(slots);
  s.setMaxno(5);
  s.setPlevel(2);
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  EXPECT_EQ(s.GetList_NearList(0, 0, 3, {0, 0, 2}, {1, 2, 1}, llsx, llsh), 2);
  EXPECT_EQ(llsx, (std::vector<int16_t>{2, 0}));  // level 4 = 2 + 2 takes part in slot 2, not in slot 0
  EXPECT_EQ(llsh, (std::vector<int32_t>{1, 1}));
  CShSeNear t(slots);
  t.setMaxno(5);
  EXPECT_EQ(t.GetList_NearList(0, 0, 0, {0}, {1}, llsx, llsh), 0);  // orgsu 0: nothing tested
}

TEST(NearSearch, BrokenLinesAndFarCoordinatesStayInBounds) {
  fixture::Slots slots;
  slots.Put(0, {Grp{u"g", {It{u"川", u"", 201, 0, 0, 1, 0, 0, {{5, 5}}}, It{u"far", u"", 24, INT32_MIN, INT32_MIN}}}});
  slots.slot[0]->Item(1)->py = 2000000000;  // claims two billion points
  Rows r = Near(slots, 5, 0, 0, 0);
  EXPECT_EQ(r.llsh, (std::vector<int32_t>{1}));  // the far item is beyond any distance
}


// The grid search of the built-in gazetteer against the plain scan of every
// item: random sets with ties on a coarse lattice, shapes, lines, deleted and
// unnamed items, groups off the map, disabled or hidden by name, several
// slots, and every mode, level, table size and shape scale; the grid is kept
// from query to query as the facade keeps it.
TEST(NearSearch, TheGridAnswersAsThePlainScan) {
  std::mt19937 rng(20261227);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const ustring names[] = {u"町", u"", u"  ", u"*", u" * ", u"駅"};
  for (int round = 0; round < 40; ++round) {
    fixture::Slots slots;
    const int spread = std::vector<int>{3, 30, 400}[pick(0, 2)];  // on a tiny lattice almost every distance ties
    for (const int16_t slot : {0, 1, 4}) {
      std::vector<Grp> groups;
      const int ngroups = slot == 1 ? 1 : pick(1, 5);
      for (int g = 0; g < ngroups; ++g) {
        Grp grp{pick(0, 6) == 0 ? ustring(u"!隠") : pick(0, 6) == 0 ? ustring() : ustring(u"県")};
        grp.inmap = pick(0, 5) != 0;
        grp.disabled = pick(0, 8) == 0;
        for (int k = pick(0, 300); k > 0; --k) {
          It it{names[pick(0, 5)], u"", static_cast<uint8_t>(pick(20, 30)), pick(-spread, spread) * 10,
                pick(-spread, spread) * 10, static_cast<uint8_t>(pick(1, 8))};
          const int kind = pick(0, 9);
          if (kind == 0) it.kind = 1;  // deleted
          if (kind == 1) {
            it.kind = static_cast<uint8_t>(pick(160, 168));
            it.size = static_cast<int16_t>(pick(1, 40));
          }
          if (kind == 2) {
            it.kind = static_cast<uint8_t>(pick(201, 214));
            for (int p = pick(1, 6); p > 0; --p)
              it.points.push_back({pick(-spread, spread) * 10, pick(-spread, spread) * 10});
          }
          grp.items.push_back(it);
        }
        groups.push_back(grp);
      }
      slots.Put(slot, groups).setSysFile(slot != 1);
    }
    if (round % 8 == 7) {  // overlapping groups: the grid must step aside
      placestore::CShsData& s = *slots.slot[0];
      if (s.Grpend() > s.GrpSta()) s.Let_KenStasno(s.Grpend(), std::max(1, s.Get_KenStasno(s.Grpend()) - 5));
    }
    placeui::CShsNearIndex grid;
    for (int q = 0; q < 300; ++q) {
      const int16_t maxno = static_cast<int16_t>(std::vector<int>{0, 1, 2, 7, 20, 50}[pick(0, 5)]);
      const auto mode = static_cast<int16_t>(pick(0, 3));
      const auto plevel = static_cast<int16_t>(pick(0, 2) == 0 ? pick(1, 8) : 0);
      const auto kiro = static_cast<int16_t>(pick(0, 2) == 0 ? 3 : 0);
      const int32_t x = pick(-spread - 50, spread + 50) * 10 + pick(0, 9), y = pick(-spread - 50, spread + 50) * 10;
      Rows plain, fast;
      std::vector<CShSeNear::ShsNearEntry> plainTable, fastTable;
      for (placeui::CShsNearIndex* index : {static_cast<placeui::CShsNearIndex*>(nullptr), &grid}) {
        CShSeNear s(slots, index);
        s.setMaxno(maxno);
        s.setMode(mode);
        s.setPlevel(plevel);
        s.setKiroPicHos(kiro);
        Rows& r = index ? fast : plain;
        r.count = s.GetList_Near(x, y, r.llsx, r.llsh, r.best, 100);
        (index ? fastTable : plainTable) = s.Table();
      }
      SCOPED_TRACE(::testing::Message() << "round " << round << " query " << q << " maxno " << maxno << " mode "
                                        << mode << " plevel " << plevel << " kiro " << kiro);
      ASSERT_EQ(fast.count, plain.count);
      ASSERT_EQ(fast.best, plain.best);
      ASSERT_EQ(fast.llsx, plain.llsx);
      ASSERT_EQ(fast.llsh, plain.llsh);
      ASSERT_EQ(fastTable.size(), plainTable.size());
      for (std::size_t e = 0; e < plainTable.size(); ++e) {
        EXPECT_EQ(fastTable[e].sxno, plainTable[e].sxno);
        EXPECT_EQ(fastTable[e].itemno, plainTable[e].itemno);
        EXPECT_EQ(fastTable[e].kyori, plainTable[e].kyori);
        EXPECT_EQ(fastTable[e].lineno, plainTable[e].lineno);
      }
    }
  }
}

}  // namespace
