// The popup menus drawn offscreen: rows of each menu, the highlight, the
// placement against the map's edges, the caps of the nearby lists, and rows
// that no name can shift.
#include "placeui/CShsPop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShsFixture.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/Snapshot.h"
#include "runtime/Cp932.h"

using fixture::Grp;
using fixture::It;
using placeui::CShsPop;
using runtime::ustring;

namespace {

// Answers the menu's request for a set by passing it to the shared slots. It keeps only a
// reference, so the slots have to outlive it.
struct PopHost : CShsPop::Events {
  fixture::Slots& slots;
  explicit PopHost(fixture::Slots& s) : slots(s) {}
  void GetShs(int16_t sxno, placestore::CShsData*& msx) override { slots.GetShs(sxno, msx); }
};

// Puts a popup box inside a 400 by 300 pixel map and gives the menu two sets: slot 0 with two
// groups, slot 1 with a single item. Pop_Show_Menu takes the anchor in pixels, the set number and
// the item number; the tests then read the rows back or ask which row lies at a given y.
class Popup : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Move(0, 0, 9000, 9000);
    map.setScaleMode(platform::vbPixels);
    map.setBorderStyle(0);
    // Move takes twips, 15 to the pixel here, whatever the scale mode is.
    map.Move(0, 0, 400 * 15, 300 * 15);
    popup.setScaleMode(platform::vbPixels);
    popup.setBorderStyle(0);
    popup.setBackColor(platform::ResolveColor(static_cast<int32_t>(0x80000004)));
    popup.setVisible(false);
    It linked{u"富士山", u"ふじさん", 120, 1387300, 353600};
    // Only the second and fourth texts are filled. Empty ones give no row, but the rest keep their
    // place in the code, so these two become PEXEC1 and PEXEC3.
    linked.texts = {u"", u"登山,案内##", u"", u"気象"};
    // Items are numbered through the whole set, not per group: 甲府市 in the second group is item 4
    // and 山梨県 item 5.
    slots.Put(0, {Grp{u"静岡県", {linked, It{u"静岡市", u"しずおかし", 24, 0, 0, 1, 22100}, It{u"浜", u"", 24, 0, 0, 1, 999}}},
                  Grp{u"山梨県", {It{u"甲府市", u"こうふし", 24, 0, 0, 1, 48000}, It{u"山梨県", u"", 21}}}});
    slots.Put(1, {Grp{u"l", {It{u"宿", u"やど", 140}}}});
    pop.setPic(&popup);
    pop.setMappic(&map);
  }
  std::vector<ustring> Labels() const {
    std::vector<ustring> v;
    for (const auto& r : pop.Rows()) v.push_back(r.label);
    return v;
  }
  std::vector<ustring> Codes() const {
    std::vector<ustring> v;
    for (const auto& r : pop.Rows()) v.push_back(r.code);
    return v;
  }
  // The y of the middle of row r as drawn (rows laid out as DrawMenu does).
  double RowMiddle(int r) const {
    // Has to match the row heights of DrawMenu, or the tests click the wrong row. For row 3 below
    // a title and two plain rows with th = 16: 6 + 24 + 18 + 18 + 8 = 74.
    const double th = popup.TextHeight(u"88");
    double y = 6;
    for (int i = 0; i < r; ++i) {
      const auto& row = pop.Rows()[static_cast<std::size_t>(i)];
      y += row.code == u"TITLE" ? th + th / 2 - 2 + 2 : row.label == u"-" ? th - 2 : th + 2;
    }
    return y + th / 2;
  }

  // Members are built in this order and destroyed in reverse: the form before the boxes placed in
  // it, the slots before the host that refers to them, and the host before the menu that calls it.
  platform::Form form{u"frmMap"};
  platform::PictureBox map{form, u"picMap"};
  platform::PictureBox popup{map, u"picPop"};
  fixture::Slots slots;
  PopHost host{slots};
  CShsPop pop{host};
};

TEST_F(Popup, ItemMenusOfReadOnlyAndEditableSets) {
  pop.Pop_Show_Menu(50, 40, 0, 1);
  EXPECT_EQ(Labels(), (std::vector<ustring>{u"富士山", u"登山,案内##", u"気象", u"サーチエンジン", u"プロパティ", u"-",
                                            u"近くのアイテム", u"近くのグループ"}));
  EXPECT_EQ(Codes()[2], u"PEXEC3");
  // A link holding "," and "##" stays one row with its own code.
  int16_t value = -1;
  EXPECT_EQ(pop.Pop_PicUp(RowMiddle(1), value), u"PEXEC1");
  EXPECT_EQ(value, 0);
  pop.Pop_Show_Menu(50, 40, 1, 1);
  EXPECT_EQ(Labels().back(), u"アイテム 追加");
  EXPECT_EQ(Labels()[Labels().size() - 2], u"-");
  // Item 0 asks for the menu of a bare spot on the map, so no title or item rows appear.
  pop.Pop_Show_Menu(50, 40, 1, 0);
  EXPECT_EQ(Labels(), (std::vector<ustring>{u"検索", u"近くのアイテム", u"近くのグループ", u"-", u"アイテム 追加"}));
  EXPECT_EQ(pop.Pop_PicUp(RowMiddle(4), value), u"MYDAT");
  // The value handed back is the set the menu was shown for: 0 above, 1 here.
  EXPECT_EQ(value, 1);
}

TEST_F(Popup, HighlightFollowsTheMouseButNeverTitlesOrSeparators) {
  pop.Pop_Show_Menu(50, 40, 0, 1);
  EXPECT_TRUE(popup.Visible());
  // Returns the row under the mouse. 0 stands for no row to highlight, which cannot be mixed up
  // with a real choice because row 0 is the title.
  EXPECT_EQ(pop.Pop_PicMove(RowMiddle(3)), 3);
  // The high bit marks a system colour number, which has to be resolved to a real colour before it
  // can be compared with a pixel.
  const int32_t highlight = platform::ResolveColor(static_cast<int32_t>(0x8000000D));
  EXPECT_EQ(popup.GetPixel(7, static_cast<int>(RowMiddle(3))), highlight);
  EXPECT_EQ(pop.Pop_PicMove(RowMiddle(0)), 0);  // the title
  EXPECT_NE(popup.GetPixel(7, static_cast<int>(RowMiddle(3))), highlight);
  EXPECT_EQ(pop.Pop_PicMove(RowMiddle(5)), 0);  // the separator
  pop.Pop_PicMove(RowMiddle(4));
  platform::SavePng(platform::Snapshot(popup), runtime::FromUtf8(ZARVO_BINARY_DIR "/placeui_popup.png"));
}

TEST_F(Popup, PlacedBesideTheAnchorOrAgainstTheMapEdges) {
  pop.Pop_Show_Menu(50, 40, 0, 1);
  // The box starts 5 pixels up and left of the anchor: 50 - 5 = 45 and 40 - 5 = 35.
  EXPECT_EQ(popup.Left(), 45 * 15);
  EXPECT_EQ(popup.Top(), 35 * 15);
  const float w = popup.Width(), h = popup.Height();
  // From 390, 290 only 10 pixels remain to either edge, so the box is moved back until it touches
  // both. The menu is the same as before, so w and h still hold.
  pop.Pop_Show_Menu(395, 295, 0, 1);
  EXPECT_EQ(popup.Left() + w, 400 * 15);
  EXPECT_EQ(popup.Top() + h, 300 * 15);
}

TEST_F(Popup, SearchEngineAndPostalMenus) {
  pop.Pop_Show_SE(0, 0, 0, 2, *slots.slot[0]);
  // The search codes carry the name without its 市. Separators have the code 0.
  EXPECT_EQ(Codes(), (std::vector<ustring>{u"TITLE", u"SEYAH静岡", u"SEGOO静岡", u"SEINF静岡", u"0", u"QBLMN", u"0",
                                           u"ITEMN 2"}));
  EXPECT_EQ(pop.Rows().back().value, 0);
  for (int32_t item : {3, 4}) {  // codes 999 and 48000: no 〒-Tel
    pop.Pop_Show_SE(0, 0, 0, item, *slots.slot[0]);
    const std::vector<ustring> codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), u"QBLMN"), 0);
  }
  pop.Pop_Show_Qbl(0, 0, 0, 2, *slots.slot[0]);
  EXPECT_EQ(Codes(), (std::vector<ustring>{u"TITLE", u"QBLP=2", u"QBLT=2", u"0", u"PSENG"}));
}

TEST_F(Popup, NearbyItemsAndGroupsAreCapped) {
  std::vector<int16_t> sx;
  std::vector<int32_t> sh;
  for (int i = 0; i < 30; ++i) {
    sx.push_back(0);
    sh.push_back(1 + i % 5);  // 富士山, 静岡市, 浜, 甲府市, 山梨県 (a prefecture: left out)
  }
  pop.Pop_Show_Item(10, 10, 30, sx, sh);
  // Of the 30 entries 6 are the prefecture, which leaves 24. The list stops at 20, with repeats
  // kept, then come the separator and the NEARL row: 22.
  ASSERT_EQ(pop.Rows().size(), 22u);
  EXPECT_EQ(Labels()[0], u"富士山(ふじさん)");
  EXPECT_EQ(Codes()[0], u"ITEMN1");
  EXPECT_EQ(Labels()[20], u"-");
  EXPECT_EQ(Codes()[21], u"NEARL");
  int16_t value = -1;
  EXPECT_EQ(pop.Pop_PicUp(RowMiddle(20), value), u"ITEMN1");  // the separator: the first item
  pop.Pop_Show_Grp(10, 10, 30, sh, false);
  // The 30 entries shrink to one row for each group.
  EXPECT_EQ(Codes(), (std::vector<ustring>{u"GRPNOzar://静岡県+kno=001", u"GRPNOzar://山梨県+kno=002"}));
  pop.Pop_Show_Item(10, 10, 0, {}, {});
  EXPECT_TRUE(pop.Rows().empty());
  EXPECT_EQ(pop.Pop_PicUp(10, value), u"");
  EXPECT_EQ(popup.Width(), 16 * 15);  // an empty raised box
}

}  // namespace
