// The name search on a small built-in set and two user lists: the word rule
// as a table, code search, index characters with kana folding, group and
// whole-set lists, and the address lookup with ward mode.
#include "placeui/CShSeName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShsFixture.h"
#include "placeui/CShsNameIndex.h"
#include "runtime/Cp932.h"

using fixture::Grp;
using fixture::It;
using placeui::CShSeName;
using runtime::ustring;

namespace {

using Hits = std::vector<std::pair<int, int>>;  // (slot, item)

class NameSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    slots.Put(0, {
        Grp{u"東京都",
            {It{u"東京都", u"とうきょうと", 21, 1397000, 356900, 1, 13000},  // 1
             It{u"千代田区", u"ちよだく", 27, 1397500, 356900, 1, 13101},    // 2
             It{u"港区", u"みなとく", 27, 1397400, 356500, 1, 13103},        // 3
             It{u"東京", u"とうきょう", 24, 1397000, 356800, 1, 13999}}},    // 4
        Grp{u"神奈川県",
            {It{u"神奈川県", u"かながわけん", 21, 1394000, 354000, 1, 14000},  // 5
             It{u"横浜市", u"よこはまし", 24, 1396000, 354500, 1, 14100},      // 6
             It{u"中区", u"なかく", 27, 1396300, 354400, 1, 14104},            // 7
             It{u"港", u"みなと", 120, 1396000, 354000},                       // 8
             It{u"London", u"London", 52, -1000, 515000},                       // 9
             It{u"港町", u"みなとまち", 1},                                     // 10, deleted
             It{u"Rome", u"ろーま", 52, 125000, 419000},                        // 11
             It{u"津", u"つ", 24, 1365000, 347000},                             // 12
             It{u"図子", u"づし", 28},                                           // 13
             It{u"学園", u"がくえん", 28},                                       // 14
             It{u"amsterdam", u"amsterdam", 52}}},                              // 15
        Grp{u"大阪府", {It{u"淀川", u"よどがわ", 201, 0, 0, 1, 0, 0, {{1354000, 347000}}}}},  // 16
    });
    slots.Put(2, {Grp{u"list", {It{u"港北", u"こうほく", 140}, It{u"港", u"みなと", 140, 0, 0, 1, 13101}}}});
    slots.Put(11, {Grp{u"far", {It{u"港", u"みなと", 140}}}});
  }

  Hits Words(const ustring& word) {
    CShSeName s(slots, &index);
    std::vector<int16_t> llsx;
    std::vector<int32_t> llsh;
    const int32_t n = s.GetList_SeaWord(word, llsx, llsh);
    return Collect(n, llsx, llsh);
  }
  Hits Index(const ustring& ch) {
    CShSeName s(slots, &index);
    std::vector<int16_t> llsx;
    std::vector<int32_t> llsh;
    return Collect(s.GetList_Index(ch, llsx, llsh), llsx, llsh);
  }
  static Hits Collect(int32_t n, const std::vector<int16_t>& llsx, const std::vector<int32_t>& llsh) {
    Hits h;
    for (int32_t i = 0; i < n; ++i) h.emplace_back(llsx[static_cast<std::size_t>(i)], llsh[static_cast<std::size_t>(i)]);
    return h;
  }

  fixture::Slots slots;
  placeui::CShsNameIndex index;
};

TEST_F(NameSearch, WordRule) {
  struct Case {
    ustring word;
    Hits want;
  };
  const Case cases[] = {
      {u"港", {{0, 3}, {0, 8}, {2, 1}, {2, 2}}},  // slot then item order; deleted 10 and slot 11 left out
      {u"港\u3000", {{0, 8}, {2, 2}}},            // a final ideographic space asks for the whole name
      {u"港 ", {{0, 8}, {2, 2}}},                 // so does a plain blank
      {u" 港", {}},                               // a leading blank matches nothing
      {u"とうきょう", {{0, 1}, {0, 4}}},
      {u"とうきょう\u3000", {{0, 4}}},
      {u"み", {{0, 3}, {0, 8}, {2, 2}}},          // a single kana searches readings and names
      {u"tokyo", {{0, 1}, {0, 4}}},               // Latin: the romanised readings
      {u"TOKYOTO", {{0, 1}}},
      {u"tokyo\u3000", {{0, 4}}},
      {u"lo", {{0, 9}}},                          // a Latin reading is matched as it is
      {u"rome", {}},                              // names play no part for a Latin word
      {u"ro", {{0, 11}}},
      {u"a", {}},                                 // one Latin letter is too short
      {u"13101", {{0, 2}, {2, 2}}},               // a number: one item per set by code
      {u" 13101abc", {{0, 2}, {2, 2}}},
      {u"0abc", {}},                              // a leading 0 searches names
      {u"", {}},
      {u"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.word));
    EXPECT_EQ(Words(c.word), c.want);
  }
}

TEST_F(NameSearch, NoHitsLeaveTheArraysAsTheyWere) {
  CShSeName s(slots);
  std::vector<int16_t> llsx{7, 7};
  std::vector<int32_t> llsh{9, 9};
  EXPECT_EQ(s.GetList_SeaWord(u"xyz", llsx, llsh), 0);
  EXPECT_EQ(llsh, (std::vector<int32_t>{9, 9}));
  EXPECT_EQ(s.GetList_SeaWord(u"津", llsx, llsh), 1);
  EXPECT_EQ(llsh, (std::vector<int32_t>{12}));
  EXPECT_EQ(llsx, (std::vector<int16_t>{0}));
}

TEST_F(NameSearch, SearchName1ContinuesFromTheStartAndSeesDeletedItems) {
  CShSeName s(slots);
  EXPECT_EQ(s.Search_Name1(0, u"港", 0), 3);
  EXPECT_EQ(s.Search_Name1(0, u"港", 4), 8);
  EXPECT_EQ(s.Search_Name1(0, u"港", 9), 10);  // the deleted 港町 too
  EXPECT_EQ(s.Search_Name1(0, u"港", 11), 0);
  EXPECT_EQ(s.Search_Name1(11, u"港", 0), 1);  // whatever the slot
  EXPECT_EQ(s.Search_Name1(5, u"港", 0), 0);   // an empty slot
}

TEST_F(NameSearch, IndexCharactersFoldVoicedAndSmallKana) {
  EXPECT_EQ(Index(u"つ"), (Hits{{0, 12}, {0, 13}}));
  EXPECT_EQ(Index(u"か"), (Hits{{0, 5}, {0, 14}}));
  EXPECT_EQ(Index(u"A"), (Hits{{0, 15}}));
  EXPECT_EQ(Index(u"L"), (Hits{{0, 9}}));
  EXPECT_EQ(Index(u"み"), (Hits{{0, 3}, {0, 8}, {2, 2}}));  // not slot 11, not the deleted item
}

TEST_F(NameSearch, GroupAndWholeSetLists) {
  CShSeName s(slots);
  std::vector<int32_t> llsh;
  EXPECT_EQ(s.GetList_Now(0, 2, llsh), 10);  // group 2 without its deleted item
  EXPECT_EQ(llsh.front(), 5);
  EXPECT_EQ(std::count(llsh.begin(), llsh.end(), 10), 0);
  EXPECT_EQ(s.GetList_All(0, llsh), 15);
  EXPECT_EQ(s.GetList_All(2, llsh), 2);
  EXPECT_EQ(s.GetList_Now(0, 9, llsh), 0);  // no such group
  EXPECT_EQ(llsh.size(), 2u);
}

TEST_F(NameSearch, AddressLookup) {
  struct Case {
    ustring address;
    int32_t want;
  };
  const Case cases[] = {
      {u"東京都千代田区丸の内1", 2},  // ward mode: the ward with code 13101 opens the wards
      {u"東京都港区芝公園", 3},
      {u"横浜市中区本町", 7},         // a city named in the text opens its wards
      {u"中区港", 7},                 // 区 without 市 or 都: the first name the text holds
      {u"神奈川県", 5},               // no item name: the group, its first item
      {u"大阪府", 0},                 // a group whose first item is a line
      {u"北海道", 0},
      {u"ロンドン", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.address));
    EXPECT_EQ(CShSeName(slots).Search_Nameshs(c.address), c.want);
  }
  slots.getShsCalls = 0;
  CShSeName(slots).Search_Nameshs(u"ロンドン");
  EXPECT_EQ(slots.getShsCalls, 0);  // no administrative character: the store is not read
}

TEST_F(NameSearch, AddressLookupThroughTheIndexAnswersAsTheWalk) {
  const ustring addresses[] = {
      u"東京都千代田区丸の内1", u"東京都港区芝公園", u"横浜市中区本町", u"中区港", u"神奈川県", u"大阪府",
      u"北海道", u"津市", u"東京都港区", u"横浜市港区", u"中区", u"港区中区", u"学園町", u"東京都中区",
      u"区市", u"神奈川県横浜市中区港町", u"東京都東京区"};
  for (const ustring& a : addresses) {
    SCOPED_TRACE(runtime::ToUtf8(a));
    const int32_t walked = CShSeName(slots).Search_Nameshs(a);
    EXPECT_EQ(CShSeName(slots, &index).Search_Nameshs(a), walked);
  }
  slots.Put(0, {Grp{u"g",
                    {It{u"横浜市", u"よこはまし", 24}, It{u"港", u"みなと", 120}, It{u"中区", u"なかく", 27},
                     It{u"名古屋市", u"なごやし", 24}, It{u"中区", u"なかく", 27}, It{u"西区", u"にしく", 27},
                     It{u"京都市", u"きょうとし", 24}, It{u"西区", u"にしく", 27}}}});
  for (const ustring& a : {u"横浜市中区", u"名古屋市中区", u"名古屋市西区", u"京都市西区", u"横浜市西区"}) {
    SCOPED_TRACE(runtime::ToUtf8(a));
    EXPECT_EQ(CShSeName(slots, &index).Search_Nameshs(a), CShSeName(slots).Search_Nameshs(a));
  }
  EXPECT_EQ(CShSeName(slots, &index).Search_Nameshs(u"名古屋市西区"), 6);
}

TEST_F(NameSearch, WardModeEndsAtAnItemOfAnotherKind) {
  slots.Put(0, {Grp{u"g",
                    {It{u"横浜市", u"よこはまし", 24}, It{u"港", u"みなと", 120}, It{u"中区", u"なかく", 27},
                     It{u"名古屋市", u"なごやし", 24}, It{u"中区", u"なかく", 27}}}});
  EXPECT_EQ(CShSeName(slots).Search_Nameshs(u"横浜市中区"), 0);
  EXPECT_EQ(CShSeName(slots).Search_Nameshs(u"名古屋市中区"), 5);
}

TEST_F(NameSearch, AddressAnswersItemsBeyondSixteenBits) {
  std::vector<It> many(40000, It{u"村", u"むら", 26});
  many.push_back(It{u"奥多摩町", u"おくたままち", 25});
  slots.Put(0, {Grp{u"東京都", many}});
  EXPECT_EQ(CShSeName(slots).Search_Nameshs(u"東京都西多摩郡奥多摩町"), 40001);
}

}  // namespace
