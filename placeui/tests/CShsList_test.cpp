// The result list: the four orders, re-ordering without searching, the
// point rows of the selected line, and identities that the key text cannot
// shift.
#include "placeui/CShsList.h"

#include <gtest/gtest.h>

#include <vector>

#include "ShsFixture.h"
#include "runtime/Cp932.h"

using fixture::Grp;
using fixture::It;
using placeui::CShsList;
using runtime::ustring;

namespace {

class ResultList : public ::testing::Test {
 protected:
  void SetUp() override {
    slots.Put(3, {Grp{u"l",
                      {It{u"港区", u"みなとく", 27, 1397400, 356500, 2, 13103},                       // 1
                       It{u"赤坂", u"あかさか", 28, 1397300, 356700},                                  // 2
                       It{u"川", u"がわ", 201, 0, 0, 1, 0, 0, {{10, 20}, {11, 21}, {0, 0}, {13, 23}}},  // 3
                       It{u"赤坂", u"あかさか", 28, 1, 1}}}});                                         // 4
    slots.Put(1, {Grp{u"k", {It{u"赤坂", u"あかさか", 28}}}});
  }
  std::vector<ustring> Names() const {
    std::vector<ustring> v;
    for (int32_t i = 0; i < list.ListSu(); ++i) v.push_back(list.Get_Name(i));
    return v;
  }
  std::vector<std::pair<int, int>> Ids() const {
    std::vector<std::pair<int, int>> v;
    for (int32_t i = 0; i < list.ListSu(); ++i) v.emplace_back(list.Get_Sxno(i), list.Get_Itemno(i));
    return v;
  }
  fixture::Slots slots;
  CShsList list{slots};
};

TEST_F(ResultList, FourOrdersAndReorderingWithoutSearching) {
  list.Liststr_AllGet(5, {3, 3, 1, 3, 3}, {1, 2, 1, 3, 4}, 0, false, 0, u"hits", false);
  EXPECT_EQ(list.Title(), u"hits");
  EXPECT_EQ(list.KeyText(0, 0), u"港区,みなとく,*_*00001+++003");
  EXPECT_EQ(Ids(), (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {1, 1}, {3, 3}, {3, 4}}));
  // By name: equal names and readings go by item number, then by slot.
  list.ListStr_Remake(0, 1, false);  // 川 < 港 < 赤 by code
  EXPECT_EQ(Ids(), (std::vector<std::pair<int, int>>{{3, 3}, {3, 1}, {1, 1}, {3, 2}, {3, 4}}));
  list.ListStr_Remake(0, 2, false);  // by reading: あかさか, がわ, みなとく
  EXPECT_EQ(Names(), (std::vector<ustring>{u"赤坂", u"赤坂", u"赤坂", u"川", u"港区"}));
  list.ListStr_Remake(0, 3, false);  // by romaji: Akasaka, Gawa, Minatoku; the column holds it
  EXPECT_EQ(list.Get_Yomi(0), u"Akasaka");
  EXPECT_EQ(list.Get_Name(3), u"川");
  std::vector<int32_t> llsh;
  EXPECT_EQ(list.Get_llsh(llsh), 5);
  EXPECT_EQ(llsh, (std::vector<int32_t>{1, 2, 4, 3, 1}));
  EXPECT_EQ(list.Get_Codestr(4), u"13103");
  // A build with lsu 0 changes nothing.
  list.Liststr_AllGet(0, {3}, {2}, 0, false, 0, u"other", false);
  EXPECT_EQ(list.Title(), u"hits");
  EXPECT_EQ(list.ListSu(), 5);
}

TEST_F(ResultList, TheSelectedLineShowsItsPoints) {
  placestore::CShsData& store = *slots.slot[3];
  list.Liststr_OneGet(3, {1, 3, 2}, 0, false, store, 3, u"t", true);
  ASSERT_EQ(list.ListSu(), 6);
  EXPECT_EQ(list.Get_Name(2), u"#1");
  EXPECT_EQ(list.Get_Lineno(2), 1);
  EXPECT_EQ(list.Get_Px(2), 11);
  EXPECT_EQ(list.Get_Name(3), u"");  // a point stored as (0, 0): a row without name or position
  EXPECT_EQ(list.Get_Px(3), 0);
  EXPECT_EQ(list.Get_Name(4), u"#3");
  EXPECT_EQ(list.Get_Kubun(4), 201);
  EXPECT_EQ(list.Get_Itemno(4), 3);
  EXPECT_EQ(list.Get_Px(1), 10);  // the item row stands at the first point
  std::vector<int32_t> llsh;
  EXPECT_EQ(list.Get_llsh(llsh), 3);  // one per item
  list.ListStr_Remake(3, 0, false);
  EXPECT_EQ(list.ListSu(), 3);
  list.ListStr_Remake(2, 0, true);  // another selection: no points
  EXPECT_EQ(list.ListSu(), 3);
}

TEST_F(ResultList, IdentitiesAreNotReadFromTheKeyText) {
  std::vector<It> items(100001, It{u"x", u"x", 28});
  items[99999] = It{u"a*_*00007+++009", u"b+++001", 28};  // item 100000
  items[100000] = It{u"a*_*00007+++009", u"b+++001", 28};  // item 100001
  slots.Put(0, {Grp{u"big", items}});
  list.Liststr_AllGet(2, {0, 0, 0}, {100001, 100000, 7}, 1, false, 0, u"t", false);
  EXPECT_EQ(Ids(), (std::vector<std::pair<int, int>>{{0, 100000}, {0, 100001}, {0, 7}}));
  EXPECT_EQ(list.Get_Name(0), u"a*_*00007+++009");
  std::vector<int16_t> llsx;
  EXPECT_EQ(list.Get_llsx(llsx), 3);
  EXPECT_EQ(llsx, (std::vector<int16_t>{0, 0, 0}));
}

TEST_F(ResultList, MissingStoresGiveNoRowsButKeepTheirPlace) {
  list.Liststr_AllGet(2, {7, 3}, {1, 2}, 0, false, 0, u"t", false);
  EXPECT_EQ(list.ListSu(), 1);
  std::vector<int32_t> llsh;
  EXPECT_EQ(list.Get_llsh(llsh), 2);
  EXPECT_EQ(list.Get_Name(5), u"");  // outside the rows
}

}  // namespace
