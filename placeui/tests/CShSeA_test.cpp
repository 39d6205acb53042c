// The search facade: the name search with choice (a single built-in match
// without the dialog, the dialog driven offscreen otherwise), and the three
// nearest-item searches with the host's answers.
#include "placeui/CShSeA.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ShsFixture.h"
#include "platform/Form.h"
#include "platform/Timer.h"

using fixture::Grp;
using fixture::It;
using placeui::CShSeA;
using placeui::frmShssel;
using runtime::ustring;

namespace {

// Answers what the facade asks of its host. The ranges start at 0, which makes the nearest-item
// searches use their own rule until a test sets a value.
struct Host : CShSeA::Events {
  fixture::Slots& slots;
  float lhtPer16 = 0;
  float lhtPer8 = 0;
  int16_t pixelsPerKm = 0;
  std::vector<ustring> positions;
  explicit Host(fixture::Slots& s) : slots(s) {}
  void GetShs(int16_t sxno, placestore::CShsData*& msx) override { slots.GetShs(sxno, msx); }
  void Getshon(int16_t sxno, bool& ret) override { slots.Getshon(sxno, ret); }
  // Only 16 is told apart; a request for another pixel count gets the 8-pixel answer.
  void PicztoLHTz(int16_t pz, float& ret) override { ret = pz == 16 ? lhtPer16 : lhtPer8; }
  void KirotoPicXY(double, int16_t& ret) override { ret = pixelsPerKm; }
  // Leaves the position values as they came and only notes the call, which also shows whether the
  // dialog was opened at all.
  void IniGetForm(platform::Form*, ustring& name, int32_t&, int32_t&, int32_t&, int32_t&) override {
    positions.push_back(u"get " + name);
  }
  void IniPutForm(platform::Form*, ustring& name) override { positions.push_back(u"put " + name); }
};

// Acts on the open dialog from a timer step, as a person would.
struct Person : platform::ControlEvents {
  // Declared before the timer because the timer is built on this form and must be destroyed before
  // it.
  platform::Form owner{u"frmOwner"};
  platform::Timer timer{owner, u"tmrPerson"};
  std::function<void(frmShssel&)> act;
  CShSeA* facade = nullptr;
  Person() {
    timer.setEvents(this);
    timer.setInterval(10);
    timer.setEnabled(false);
  }
  // Detaches first, since the timer member outlives this destructor body and must not call back
  // into an object being destroyed.
  ~Person() override { timer.setEvents(nullptr); }
  // Must be called before the search, which does not return until the dialog is closed. From then
  // on the timer step does the work.
  void Arm(CShSeA& a, std::function<void(frmShssel&)> f) {
    facade = &a;
    act = std::move(f);
    timer.setEnabled(true);
  }
  void Timer(platform::Control&) override {
    frmShssel* dlg = facade ? facade->SearchDialog() : nullptr;
    // Until the dialog is on screen the step does nothing and waits for the next tick.
    if (!dlg || !dlg->Visible()) return;
    // Switched off before acting, so a tick that comes while the action runs cannot start it a
    // second time.
    timer.setEnabled(false);
    act(*dlg);
  }
};

class Facade : public ::testing::Test {
 protected:
  void SetUp() override {
    // Items are numbered from 1 in this order: 港区 is 1, 港 is 2 and 新宿区 is 3.
    slots.Put(0, {Grp{u"東京都",
                      {It{u"港区", u"みなとく", 27, 1397400, 356500}, It{u"港", u"みなと", 120, 1396000, 354000},
                       It{u"新宿区", u"しんじゅくく", 27, 1397000, 356900}}}});
    slots.Put(2, {Grp{u"旅", {It{u"富士山", u"ふじさん", 120, 1387300, 353600}}}});
  }
  fixture::Slots slots;
  Host host{slots};
  CShSeA facade{host};
  Person person;
  // Start values that no search result has, so a test can see which outputs were written.
  ustring name = u"-";
  int32_t x = -1, y = -1, item = -1;
  int16_t slot = -1;
  bool Search(const ustring& word) { return facade.Shs_Search(word, name, x, y, slot, item, u"IPAゴシック", 9, 128); }
};

TEST_F(Facade, OneBuiltInMatchIsTakenWithoutTheDialog) {
  EXPECT_TRUE(Search(u"新宿"));
  EXPECT_EQ(name, u"新宿区");
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(x, 1397000);
  EXPECT_EQ(y, 356900);
  EXPECT_TRUE(Search(u"港\u3000"));  // the whole name: only 港
  EXPECT_EQ(item, 2);
  // Opening the dialog would have asked the host for its position, so an empty list proves it
  // stayed closed.
  EXPECT_TRUE(host.positions.empty());
}

TEST_F(Facade, TheDialogListsUserSetsAndOkTakesRowZero) {
  bool okEnabled = false;
  ustring label, caption;
  person.Arm(facade, [&](frmShssel& d) {
    okEnabled = d.cmd1_1.Enabled();
    label = d.lbl1.Caption();
    caption = d.Caption();
    EXPECT_EQ(d.lst1.ListCount(), 1);
    // A row packs its item and slot into one number, item + slot * 100000. Here 200001 stands for
    // item 1 of slot 2.
    EXPECT_EQ(d.lst1.ItemData(0), 1 + 2 * 100000);
    // No row was selected before this, so OK falls back to the first one.
    d.cmd1_1.setValue(true);
  });
  EXPECT_TRUE(Search(u"ふじ"));
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(label, u"富士山(旅)");  // the name of the list set's one group
  EXPECT_EQ(caption, u"地名検索");
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(name, u"富士山");
  EXPECT_EQ(host.positions, (std::vector<ustring>{u"get Shssel", u"put Shssel"}));
}

TEST_F(Facade, TwoBuiltInMatchesOpenTheDialogAndADoubleClickChoosesNothing) {
  int rows = 0;
  person.Arm(facade, [&](frmShssel& d) {
    rows = d.lst1.ListCount();
    d.lst1.setListIndex(1);
    d.Unload();  // as the double-click does, without OK
  });
  EXPECT_FALSE(Search(u"港"));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(name, u"-");
  // Selecting a row already writes the item number out, while the name waits for OK. A caller must
  // go by the return value and not by item.
  EXPECT_EQ(item, 2);  // the row clicked last, not a choice
}

TEST_F(Facade, ASearchAskedWhileTheDialogIsOpenLeavesItInPlace) {
  // A host's timer step searches while the person still chooses.
  bool inner = true, stillShown = false;
  ustring innerName = u"-";
  person.Arm(facade, [&](frmShssel& d) {
    int32_t ix = -1, iy = -1, iitem = -1;
    int16_t islot = -1;
    // 港 has two matches, so this inner search would need the dialog as well. It answers False at
    // once and leaves its outputs alone.
    inner = facade.Shs_Search(u"港", innerName, ix, iy, islot, iitem, u"IPAゴシック", 9, 128);
    stillShown = facade.SearchDialog() == &d && d.Visible();
    d.lst1.setListIndex(1);
    d.cmd1_1.setValue(true);
  });
  EXPECT_TRUE(Search(u"港"));
  EXPECT_FALSE(inner);
  EXPECT_EQ(innerName, u"-");
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(facade.SearchDialog(), nullptr);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(name, u"港");
}

TEST_F(Facade, ListAndNameSearchesWhileTheDialogIsOpenLeaveItsSearchesWorking) {
  // A host's timer step makes the searches that need no dialog while the
  // person still chooses; the dialog's own searches go on finding rows.
  const std::vector<std::function<void()>> meanwhile = {
      [&] { facade.SeaName(u"港区"); },
      [&] {
        std::vector<int16_t> sx;
        std::vector<int32_t> it;
        EXPECT_GE(facade.GetList_SeaWord(u"港", sx, it), 2);
      },
      [&] {
        std::vector<int32_t> it;
        EXPECT_EQ(facade.GetListAll(2, it), 1);
      },
  };
  for (std::size_t i = 0; i < meanwhile.size(); ++i) {
    SCOPED_TRACE(i);
    int before = -1, after = -1;
    person.Arm(facade, [&](frmShssel& d) {
      before = d.lst1.ListCount();
      meanwhile[i]();
      // The new word has one match, in slot 2, so a row count of 1 shows that the dialog can still
      // reach the sets after the search in between.
      d.txt1.setText(u"ふじ");
      d.cmd1_0.setValue(true);  // 検索
      after = d.lst1.ListCount();
      d.lst1.setListIndex(0);
      d.cmd1_1.setValue(true);
    });
    EXPECT_TRUE(Search(u"港"));
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(name, u"富士山");
  }
}

TEST_F(Facade, NothingFoundGivesAnEmptyListAndADisabledOk) {
  bool okEnabled = true;
  int rows = -1;
  person.Arm(facade, [&](frmShssel& d) {
    okEnabled = d.cmd1_1.Enabled();
    rows = d.lst1.ListCount();
    d.txt1.setText(u"みなと");  // searching again finds two
    d.cmd1_0.setValue(true);
    // Holds both counts in one number: the first in the tens, the second in the units. An empty
    // list followed by two rows gives 0 * 10 + 2 = 2.
    rows = rows * 10 + d.lst1.ListCount();
    d.Unload();
  });
  EXPECT_FALSE(Search(u"大阪"));
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(rows, 2);
}

TEST_F(Facade, TheDialogChoosesItemsBeyondTheSlotFactor) {
  // The fillers take items 1 to 100004, so 遠い山 is item 100006. Split by the factor 100000 its row
  // value would read as slot 1, item 6, yet slot 0 and the full number must come back.
  std::vector<It> many(100004, It{u"x", u"x", 28});
  many.push_back(It{u"遠い島", u"とおいしま", 102});
  many.push_back(It{u"遠い山", u"とおいやま", 120});
  slots.Put(0, {Grp{u"g", many}});
  person.Arm(facade, [&](frmShssel& d) {
    d.lst1.setListIndex(1);
    d.cmd1_1.setValue(true);
  });
  EXPECT_TRUE(Search(u"遠い"));
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(item, 100006);
  EXPECT_EQ(name, u"遠い山");
}

TEST_F(Facade, NearItemListGivesGetSuPlusOneRowsAndNotesJapan) {
  std::vector<It> many;
  // Item i lies i * 10 units from the origin, so the order by distance is the item order. The 町 at
  // 5000 is item 101, farther off than all the others.
  for (int i = 1; i <= 100; ++i) many.push_back(It{u"p", u"", 52, i * 10, 0});
  many.push_back(It{u"町", u"", 25, 5000, 0});
  slots.Put(0, {Grp{u"g", many}});
  slots.slot[2].reset();
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  bool japan = false;
  // Asking for 20 gives items 1 to 21. The 町 is not among them, so the Japan flag stays unset.
  EXPECT_EQ(facade.NearItemList(0, 0, 20, llsx, llsh, japan, 0, 100), 21);
  EXPECT_EQ(llsh.front(), 1);
  EXPECT_EQ(llsh.back(), 21);
  EXPECT_FALSE(japan);
  // Standing on the 町 itself, a request for 0 gives one row, and that item of kind 25 sets the
  // flag.
  EXPECT_EQ(facade.NearItemList(5000, 0, 0, llsx, llsh, japan, 0, 100), 1);
  EXPECT_TRUE(japan);
  japan = true;
  facade.NearItemList(0, 0, 0, llsx, llsh, japan, 0, 100);
  EXPECT_TRUE(japan);  // never set back
}

TEST_F(Facade, NearItemRangeFallsBackTo1000Units) {
  slots.slot[2].reset();
  int32_t sno = -1, lno = -1, best = 0;
  // 港 at (1396000, 354000); 999 units away is within 1000, 1001 is not.
  EXPECT_TRUE(facade.NearItem(1396000 - 999, 354000, sno, lno, best, 10.0f, 100));
  EXPECT_EQ(sno, 2);
  EXPECT_EQ(lno, 0);
  // Beyond the range the nearest is still a candidate found: item 0.
  sno = -1, lno = -1;
  // The distance is 5001 against a range of 1000. The call still returns True, so a caller has to
  // check for item 0 to know that nothing was in range.
  EXPECT_TRUE(facade.NearItem(1396000 - 1001 - 4000, 354000, sno, lno, best, 10.0f, 100));
  EXPECT_EQ(sno, 0);
  EXPECT_EQ(lno, 0);
  EXPECT_GT(best, 1000);
  host.lhtPer16 = 6000;
  EXPECT_TRUE(facade.NearItem(1396000 - 5000, 354000, sno, lno, best, 10.0f, 100));
}

TEST_F(Facade, NearestInTheListHasNoLimitWhenTheHostAnswersZero) {
  int16_t s = 0;
  int32_t sno = 0, lno = 0;
  // The two lists are read in pairs: slot 0 with item 3 is 新宿区, slot 2 with item 1 is 富士山.
  facade.NearItem_InList(0, 0, s, sno, lno, false, 10.0f, 2, {0, 2}, {3, 1});
  EXPECT_EQ(s, 2);  // 富士山 lies nearer (0, 0) than 新宿区
  EXPECT_EQ(sno, 1);
  host.lhtPer8 = 100;
  // Reset to 0 because the call above filled them; both candidates lie over a million units away,
  // far outside a range of 100.
  s = 0;
  sno = 0;
  facade.NearItem_InList(0, 0, s, sno, lno, false, 10.0f, 2, {0, 2}, {3, 1});
  EXPECT_EQ(sno, 0);  // beyond the 8-pixel range: nothing, the values untouched
}

}  // namespace
