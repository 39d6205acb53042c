// The result list written into a list view offscreen: columns, rows with
// their icons, sub-items, tags and tooltips, tags read back, finding a row,
// and the tooltip of the row under the mouse.
#include "placeui/CShsLview.h"

#include <gtest/gtest.h>

#include "ShsFixture.h"
#include "placeui/CShsList.h"
#include "placeui/modTitem.h"
#include "platform/Form.h"
#include "platform/ListView.h"

using fixture::Grp;
using fixture::It;
using placeui::CShsLview;
using runtime::ustring;

namespace {

class ListViewRows : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Move(0, 0, 9000, 6000);
    lv.Move(0, 0, 8000, 5000);
    slots.Put(2, {Grp{u"l",
                      {It{u"富士山", u"ふじさん", 120, 1387300, 353600, 3},
                       It{u"川", u"かわ", 201, 0, 0, 1, 0, 0, {{1380000, 350000}, {1381000, 351000}, {1382000, 352000}}},
                       It{u"消", u"", 1}, It{u"謎", u"なぞ", 99}}}});
    list.Liststr_AllGet(4, {2, 2, 2, 2}, {1, 2, 3, 4}, 0, false, 2, u"t", true);
    CShsLview v;
    v.setLview(&lv);
    v.Init_ivw(200, nullptr);
    v.Set_Liset(list);
  }
  platform::Form form{u"frmMain"};
  platform::ListView lv{form, u"ivwItem"};
  fixture::Slots slots;
  placeui::CShsList list{slots};
};

TEST_F(ListViewRows, ColumnsRowsTagsAndTooltips) {
  EXPECT_EQ(lv.View(), platform::lvwReport);
  EXPECT_EQ(lv.Tag(), u"0");
  ASSERT_EQ(lv.ColumnHeaders().Count(), 7);
  EXPECT_EQ(lv.ColumnHeaders().Item(2).Text(), u"ちめい");
  EXPECT_NEAR(lv.ColumnHeaders().Item(1).Width(), 7 * 200, 15);  // held in whole pixels
  ASSERT_EQ(lv.ListItems().Count(), 6);  // four items, two more points of the selected line
  const platform::ListItem& fuji = lv.ListItems().Item(1);
  EXPECT_EQ(fuji.Text(), u"富士山");
  EXPECT_EQ(fuji.SmallIcon(), 12);
  EXPECT_EQ(fuji.SubItems(1), u"ふじさん");
  EXPECT_EQ(fuji.SubItems(4), u"山");
  EXPECT_EQ(fuji.SubItems(5), u"3");
  EXPECT_EQ(fuji.SubItems(6), u"0");
  EXPECT_EQ(fuji.Tag(), u"2-1-0");
  EXPECT_EQ(fuji.ToolTipText(), u"富士山(ふじさん) 緯度:" + fuji.SubItems(2) + u",経度:" + fuji.SubItems(3));
  EXPECT_EQ(lv.ListItems().Item(2).SmallIcon(), 8);
  EXPECT_EQ(lv.ListItems().Item(3).Tag(), u"2-2-1");
  EXPECT_EQ(lv.ListItems().Item(4).Tag(), u"2-2-2");
  EXPECT_EQ(lv.ListItems().Item(4).SubItems(6), u"3");
  EXPECT_EQ(lv.ListItems().Item(5).SmallIcon(), 0);   // deleted: no icon
  EXPECT_EQ(lv.ListItems().Item(6).SmallIcon(), 15);  // a kind without an entry
}

TEST_F(ListViewRows, TagsReadBackAndRowsFound) {
  CShsLview v;
  v.setLview(&lv);
  struct Case {
    ustring tag;
    int16_t s;
    int32_t i, p;
  };
  const Case cases[] = {{u"2-15-3", 2, 15, 3}, {u"3-27", 3, 27, 0}, {u"0", 0, 0, 0}, {u"-5-1", 0, 0, 0},
                        {u"0-40000-0", 0, 40000, 0}};
  for (const Case& c : cases) {
    lv.ListItems().Item(1).setTag(c.tag);
    EXPECT_EQ(v.GetItemTagno(&lv.ListItems().Item(1)), c.i);
    EXPECT_EQ(v.RetSxno(), c.s);
    EXPECT_EQ(v.RetItemno(), c.i);
    EXPECT_EQ(v.RetLineno(), c.p);
  }
  platform::ListItem* row = v.List_Icchi(2, 2, 2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Index(), 4);
  EXPECT_TRUE(row->Selected());
  EXPECT_EQ(v.List_Icchi(2, 9, 0), nullptr);
  EXPECT_TRUE(row->Selected());  // the selection stays
  EXPECT_EQ(v.List_next(3), 2);  // any sub-item counts: the level of row 1 is 3
  EXPECT_EQ(v.List_next(4), 6);
  EXPECT_EQ(v.List_next(5), 1);  // after the last row
  EXPECT_EQ(v.List_next(777), 2);
}

TEST_F(ListViewRows, TooltipOfTheRowUnderTheMouse) {
  platform::ListItem& fuji = lv.ListItems().Item(1);
  fuji.EnsureVisible();
  auto stores = [this](int16_t s) { return slots.slot[static_cast<std::size_t>(s)].get(); };
  // Find a point over the first row.
  float y = 0;
  while (y < lv.Height() && lv.HitTest(300, y) != &fuji) y += 15;
  ASSERT_LT(y, lv.Height());
  placeui::modTitem::Litem_MouseMove(lv, 300, y, stores);
  EXPECT_EQ(lv.ToolTipText(), u"富士山/ふじさん");
  lv.setToolTipText(u"kept");
  placeui::modTitem::Litem_MouseMove(lv, 300, lv.Height() - 20, stores);  // below the rows
  EXPECT_EQ(lv.ToolTipText(), u"kept");
}

}  // namespace
