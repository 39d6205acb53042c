// The place-name manager on small hand-made sets: item keys, the slot
// table, settings, requests, selection announcements, the map follow, the
// drawing arrays, name lists, list stepping, the result list and the
// information pane (drawn offscreen).
#include "placecontrol/CShsA.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "placestore/ShsItemKey.h"
#include "placeui/CShsAEdit.h"
#include "placeui/tests/EditFixture.h"
#include "placeui/CShsList.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "platform/Snapshot.h"
#include "runtime/Number.h"

namespace {

namespace fs = std::filesystem;
using placecontrol::CShsA;
using placestore::CShsData;
using runtime::ustring;
using runtime::Variant;
namespace Key = placestore::ShsItemKey;

struct It {
  ustring name;
  uint8_t kind = 28;
  int32_t x = 0, y = 0;
  uint8_t level = 1;
  int16_t size = 0;
  std::vector<std::pair<int32_t, int32_t>> points = {};
};

// Fills a store: items 1.. in the given groups (numbered from 1 for the
// built-in set, the one group 0 for a list); a line's points go to the
// shared point array from point 1 on.
void Fill(CShsData& s, const std::vector<std::vector<It>>& groups) {
  const bool builtIn = s.Tagno() == 0;
  int32_t n = 0;
  for (const auto& g : groups) n += static_cast<int32_t>(g.size());
  s.RedimPreserve_Shs(n);
  s.RedimPreserve_Ken(static_cast<int16_t>(groups.size()));
  int32_t item = 1, point = 1;
  int16_t k = builtIn ? 1 : 0;
  for (const auto& g : groups) {
    s.Let_GrpName(k, u"G" + runtime::CStr(int(k)));
    s.Let_KenStasno(k, item);
    for (const It& it : g) {
      s.setSno(item);
      s.setName(it.name);
      s.setKubun(it.kind);
      s.setPlevel(it.level);
      s.setVsize_Real(it.size);
      s.setPx(it.x), s.setPy(it.y);
      if (!it.points.empty()) {
        s.RedimPreserve_Line(point + static_cast<int32_t>(it.points.size()));
        s.setPx(point), s.setPy(point + static_cast<int32_t>(it.points.size()) - 1);
        for (auto [x, y] : it.points) *s.Point(point++) = {x, y};
      }
      ++item;
    }
    s.Let_KenEndsno(k, item - 1);
    s.Let_GrpInmap(k, true);
    ++k;
  }
  s.SetKs(builtIn ? 1 : 0, static_cast<int16_t>(k - 1), point - 1);
}

struct Host : CShsA::Events {
  std::map<std::pair<ustring, ustring>, Variant> ini;
  std::vector<int16_t> remakes;
  std::vector<std::pair<int16_t, int32_t>> items;  // ItemChange (slot, item)
  std::vector<ustring> names;
  std::vector<std::pair<int16_t, int32_t>> notices;
  int16_t vsbval = -1, vsbmax = -1;
  // A flat view, 10 map units a pixel, map point (0, 0) at pixel (200, 150).
  void LHTtoPICXY(int32_t& px, int32_t& py, float& bai) override {
    px = 200 + px / 10, py = 150 - py / 10, bai = 1;
  }
  void PicXYtoLht(int32_t& px, int32_t& py) override { px = (px - 200) * 10, py = (150 - py) * 10; }
  void PicztoLHTz(int16_t pz, float& ret) override { ret = pz * 10.0f; }
  void SetMapremake(int16_t& dd) override { remakes.push_back(dd); }
  void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring&, int32_t, int32_t, uint8_t,
                  uint8_t, int16_t, int32_t) override {
    items.push_back({sxno, Itemno});
    names.push_back(sname);
  }
  void Command(int16_t cmd, int32_t pval, const ustring&) override { notices.push_back({cmd, pval}); }
  void ShsJohoHyoji(int16_t v, int16_t m) override { vsbval = v, vsbmax = m; }
  // When set, map sheet 0 (and only it) is shown.
  bool sheet0Shown = false;
  void GetUsgsMinMax(int16_t& Min, int16_t& max) override {
    if (sheet0Shown) Min = 0, max = 0;
  }
  void InmapUsgs(int16_t uno, bool, bool& ret) override {
    if (sheet0Shown) ret = uno == 0;
  }
  void IniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) override {
    auto it = ini.find({Tname, Kom});
    dd = it != ini.end() ? it->second : defs;
  }
  void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) override { ini[{Tname, Kom}] = Variant(dd); }
};

struct Rig {
  Rig() : m(host) {
    platform::EnsureApplication();
    int32_t fonth = 12;
    m.Init0(nullptr, u"", nullptr, nullptr, nullptr, nullptr, fonth, u"", u"", u"", u"");
  }
  CShsData& User(const std::vector<std::vector<It>>& groups) {
    CShsData& s = *m.Slot(m.Sx_Alloc());
    Fill(s, groups);
    return s;
  }
  int16_t Request(int16_t shu, int32_t pval = 0, ustring text = {}) { return m.Command(shu, pval, text); }
  ustring RequestText(int16_t shu, int32_t pval) {
    ustring text = u"-";
    m.Command(shu, pval, text);
    return text;
  }
  void Follow(int16_t startup = -1, float fukaku = 0, int16_t hold = 0) {
    cx = cy = 0;
    holdFlag = hold;
    m.Timer_Mapout(startup, 0, fukaku, cx, cy, holdFlag, kenonly, 400, 300);
  }
  Host host;
  CShsA m;
  int32_t cx = 0, cy = 0;
  int16_t holdFlag = 0, kenonly = -1;
};

// ---- Item keys -----------------------------------------------------------------------------------

TEST(ShsItemKey, KeepsTheClassicFormBelow20000AndNeverCollides) {
  struct Case {
    int16_t slot;
    int32_t item, key;
  };
  for (const Case& c : {Case{0, 123, 123}, Case{2, 7, 40007}, Case{1, 5, 20005}, Case{100, 19999, 2019999},
                        Case{0, 20000, 2020000}, Case{0, 123456, 12469056}, Case{1, 20000, 2020001},
                        Case{-1, 5, -1}, Case{101, 5, -1}, Case{0, -1, -1}, Case{0, Key::kMaxItem + 1, -1}}) {
    EXPECT_EQ(Key::Encode(c.slot, c.item), c.key) << c.slot << "/" << c.item;
  }
  std::map<int32_t, std::pair<int16_t, int32_t>> seen;
  for (int16_t slot = 0; slot <= 100; ++slot) {
    for (int32_t item : {0, 1, 19999, 20000, 20001, 40000, 123456, Key::kMaxItem}) {
      const int32_t key = Key::Encode(slot, item);
      ASSERT_GE(key, 0);
      EXPECT_TRUE(seen.insert({key, {slot, item}}).second) << "key " << key << " twice";
      int16_t s = -1;
      int32_t i = -1;
      ASSERT_TRUE(Key::Decode(key, s, i));
      EXPECT_EQ(std::pair(s, i), std::pair(slot, item));
    }
  }
  EXPECT_EQ(Key::Entry(123, u"港区"), u"00123港区");
  EXPECT_EQ(Key::Entry(12469056, u"港区"), u"12469056港区");
}

// ---- Slots and settings --------------------------------------------------------------------------

TEST(CShsA, TheSlotTableFillsUpAndReleasesAsAsked) {
  Rig r;
  EXPECT_TRUE(r.m.Shon(0));
  EXPECT_FALSE(r.m.Shon(1));
  EXPECT_FALSE(r.m.Shon(101));
  EXPECT_FALSE(r.m.OpenfileFull());
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(r.m.Sx_Alloc(), i);
  EXPECT_TRUE(r.m.OpenfileFull());
  EXPECT_EQ(r.m.Sx_Alloc(), -1);
  r.m.Slot(7)->setfFileName(u"a.zml");
  EXPECT_EQ(r.m.Sx_FindFile(u"a.zml"), 7);
  EXPECT_EQ(r.m.Sx_FindFile(u"A.zml"), 0);
  EXPECT_EQ(r.m.Sx_Release(0), 100);
  EXPECT_TRUE(r.m.Shon(0));
  EXPECT_EQ(r.m.Sx_Release(100), 99);
  EXPECT_EQ(r.m.Slot(r.m.Sx_Alloc())->Tagno(), 100);
}

TEST(CShsA, SettingsRoundTripAndAValueThatIsNoNumberIsPassedOverSilently) {
  Rig r;
  r.m.setAutorun(true);
  r.m.setAutorunLine(false);
  r.m.setAutorunTime(6);
  r.m.Term();
  EXPECT_EQ((r.host.ini[{u"AUTORUN", u"Autorun2"}].toString()), u"True");
  CShsA again(r.host);
  again.IniRead();
  EXPECT_TRUE(again.Autorun());
  EXPECT_FALSE(again.AutorunLine());
  EXPECT_EQ(again.AutorunTime(), 6);
  r.host.ini[{u"AUTORUN", u"AutorunTime"}] = Variant(ustring(u"abc"));
  r.host.notices.clear();
  again.IniRead();
  EXPECT_EQ(again.AutorunTime(), 6);
  EXPECT_TRUE(r.host.notices.empty());
}

// ---- Requests ------------------------------------------------------------------------------------

TEST(CShsA, KeyedPositionsNameTheirItemInSetsOfAnySize) {
  Rig r;
  Fill(*r.m.Slot(0), {{It{u"a", 28, 10, 20}, It{u"b", 28, 30, 40}, It{u"c", 28, 50, 60}, It{u"d", 28, 70, 80},
                       It{u"e", 28, 90, 100}}});
  CShsData& big = r.User({{It{u"x", 28, 1, 2}}});
  CShsData& next = r.User({{It{u"y", 28, 3, 4}}});
  big.RedimPreserve_Shs(25000);
  big.setSno(25000), big.setPx(777), big.setPy(-888);
  next.RedimPreserve_Shs(5), next.setSno(5), next.setPx(555);
  EXPECT_EQ(r.RequestText(82, 5), u"90");
  EXPECT_EQ(r.RequestText(82, 40005), u"555");  // slot 2, item 5
  // Item 25,000 of slot 1: the classic key would have named slot 2.
  EXPECT_EQ(r.RequestText(82, Key::Encode(1, 25000)), u"777");
  EXPECT_EQ(r.RequestText(83, Key::Encode(1, 25000)), u"-888");
  // A key of a free slot leaves the text alone.
  EXPECT_EQ(r.RequestText(82, Key::Encode(9, 1)), u"-");
  EXPECT_EQ(r.RequestText(82, -1), u"-");
}

TEST(CShsA, SmallRequestsDoWhatTheirTableSays) {
  Rig r;
  EXPECT_EQ(r.Request(67), 0);
  EXPECT_EQ(r.Request(75), 0);
  EXPECT_EQ(r.Request(99), 0);
  r.Request(84, 0, u"zar://+sea=港");
  EXPECT_EQ(r.m.CboNewFile(), u"zar://+sea=港");
  // Request 86 takes the whole item number.
  r.Request(86, 65536);
  EXPECT_EQ(r.m.sxno(), 0);
  EXPECT_EQ(r.m.Itemno(), 65536);
  r.Request(86, 40000);
  EXPECT_EQ(r.m.Itemno(), 40000);
  EXPECT_FALSE(r.m.SelectedOnMap());
  // The list-file requests wait for their side; without it they do nothing.
  EXPECT_EQ(r.Request(65), 0);
  EXPECT_EQ(r.m.OpenSetCount(), 0);
}

// ---- Selection announcements ---------------------------------------------------------------------

TEST(CShsA, ASelectionThatMovesToAnotherSlotUnderTheSameNumberIsAnnounced) {
  Rig r;
  Fill(*r.m.Slot(0), {{It{u"零1"}, It{u"零2"}, It{u"零3"}}});
  r.User({{It{u"一1"}, It{u"一2"}, It{u"一3"}}});
  r.m.Select(0, 3, 0);
  r.m.setSxno(1);
  r.m.Select(1, 3, 0);  // nothing new
  r.m.Select(0, 3, 0);  // back, same number
  EXPECT_EQ(r.host.items, (std::vector<std::pair<int16_t, int32_t>>{{0, 3}, {1, 3}, {0, 3}}));
  EXPECT_EQ(r.host.names, (std::vector<ustring>{u"零3", u"一3", u"零3"}));
  // A new slot with a new item: one announcement.
  r.host.items.clear();
  r.m.Select(1, 2, 0);
  EXPECT_EQ(r.host.items, (std::vector<std::pair<int16_t, int32_t>>{{1, 2}}));
}

// ---- Map follow ----------------------------------------------------------------------------------

TEST(CShsA, TheMapFollowsTheSelectionAsItsDecisionTableSays) {
  Rig r;
  std::vector<It> group;
  for (int i = 1; i <= 60; ++i) group.push_back(It{u"p" + runtime::CStr(i), 28, 100 * i, 100});
  group[9].level = 20;                       // item 10: drawn only while selected
  group[10].kind = 169;                      // item 11: a paint area
  group[11].x = 50000, group[11].y = 50000;  // item 12: far out of view
  Fill(*r.m.Slot(0), {group});
  r.m.setItemno(1);
  r.Follow();
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{114}));  // first sight of the set
  // A display level of 20 asks for a redraw on every step.
  r.m.setItemno(10);
  r.Follow();
  r.host.remakes.clear();
  r.Follow();
  r.Follow();
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{114, 114}));
  // A paint area: 108, and the hold flag keeps its value.
  r.host.remakes.clear();
  r.m.setItemno(11);
  r.Follow(-1, 0, -1);
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{108}));
  EXPECT_EQ(r.holdFlag, -1);
  // Out of view: re-centred on it, the hold flag cleared; held: not moved.
  r.host.remakes.clear();
  r.m.setItemno(12);
  r.Follow();
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{115}));
  EXPECT_EQ(std::pair(r.cx, r.cy), std::pair(50000, 50000));
  r.m.setItemno(1);
  r.Follow();
  r.host.remakes.clear();
  r.m.setItemno(12);
  r.Follow(-1, 0, -1);
  EXPECT_TRUE(r.host.remakes.empty());
  EXPECT_EQ(r.holdFlag, 0);
  // In the bird's-eye view a point near the top edge counts as out:
  // 300 x 0.1 x 45 / 90 = 15 pixels; item 2 lies at y = 140 (in view).
  r.m.setItemno(2);
  r.host.remakes.clear();
  r.Follow(-1, 45);
  EXPECT_TRUE(r.host.remakes.empty());
  // Before start-up every new item re-centres.
  r.m.setItemno(3);
  r.Follow(0);
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{115}));
}

TEST(CShsA, ThePlusShsbBranchGivesTheItemsPlaceInItsGroup) {
  // No part of the system writes "+shsb" into the pending text (the
  // composite host empties it before the map step), so this is reached
  // only by a host that sets the text itself.
  Rig r;
  std::vector<It> group;
  for (int i = 1; i <= 60; ++i) group.push_back(It{u"p", 28, 100, 100});
  Fill(*r.m.Slot(0), {group});
  r.m.setCboNewFile(u"zar://+shsb");
  r.m.setItemno(5);
  r.Follow();
  EXPECT_EQ(r.kenonly, 5);
  r.m.setItemno(60);
  r.Follow();
  EXPECT_EQ(r.kenonly, 47);
  r.m.setCboNewFile(u"");
  r.m.setItemno(6);
  r.Follow();
  EXPECT_EQ(r.kenonly, 0);
}

// ---- Drawing arrays and name lists ---------------------------------------------------------------

TEST(CShsA, DrawingArraysCopyTheStoredFields) {
  Rig r;
  std::vector<std::pair<int32_t, int32_t>> river;
  for (int i = 0; i < 13; ++i) river.push_back({1000 + i, 2000 + i});
  CShsData& s = r.User({{It{u"湖", 101, 5, 6, 3, 250}, It{u"円", 160, 7, 8, 4, 250}, It{u"川", 201, 0, 0, 5, 0, river}}});
  r.m.sd_Xno(1);
  runtime::Array<int32_t> llsh = runtime::Array<int32_t>::Of({1, 2, 3}), pxr, pyr, code, lipx, lipy;
  runtime::Array<uint8_t> kub, plv;
  runtime::Array<float> vsize;
  r.m.SHS_Getllsh(3, llsh, kub, pxr, pyr, plv, code, vsize);
  EXPECT_FLOAT_EQ(vsize(0), 2.5f);
  EXPECT_FLOAT_EQ(vsize(1), 250.0f);
  EXPECT_EQ(kub(2), 201);
  EXPECT_EQ(std::pair(pxr(2), pyr(2)), std::pair(1, 13));
  EXPECT_EQ(r.m.sd_Name(), u"川");  // the batch's last item stays current
  r.m.SHS_GetLineXY(pxr(2), pyr(2), lipx, lipy);
  EXPECT_EQ(lipx.UBound(), 12);
  EXPECT_EQ(lipy(12), 2012);
  r.m.SHS_GetLineXY(5, 4, lipx, lipy);
  EXPECT_EQ(lipx.UBound(), -1);
  EXPECT_THROW(r.m.SHS_GetLineXY(0, s.TotalLineEnd() + 1, lipx, lipy), runtime::Error);
  // The do-nothing query set of a free slot.
  r.m.sd_Xno(50);
  r.m.SHS_Getllsh(3, llsh, kub, pxr, pyr, plv, code, vsize);
  EXPECT_EQ(kub.UBound(), 2);
  EXPECT_EQ(r.m.sd_Name(), u"");
}

TEST(CShsA, NameListsKeepTheEntryBehindTheirLastAndLayerWordsEndEmpty) {
  Rig r;
  Fill(*r.m.Slot(0), {{It{u"港区"}, It{u"中央区"}, It{u"千代田区"}}});
  r.User({{It{u"一"}}});
  runtime::Array<ustring> names(0, 10);
  for (int i = 0; i <= 10; ++i) names(i) = u"old";
  EXPECT_EQ(r.m.Shs_ListSelect(1, names), 3);
  EXPECT_EQ(names.UBound(), 3);
  EXPECT_EQ(names(0), u"00001港区");
  EXPECT_EQ(names(3), u"old");
  // One group above the built-in set's last: the first group of slot 1.
  EXPECT_EQ(r.m.Shs_ListSelect(2, names), 1);
  EXPECT_EQ(names(0), u"20001一");
  runtime::Array<ustring> none;
  EXPECT_EQ(r.m.Shs_ListSearch(u"a", none), 0);
  EXPECT_EQ(none.UBound(), 0);
  runtime::Array<ustring> lay;
  r.m.GetMenu_Layer(lay);
  ASSERT_EQ(lay.UBound(), 9);
  EXPECT_EQ(lay(0), u"標準");
  EXPECT_EQ(lay(9), u"");
}

// ---- Stepping, the result list and the information pane -------------------------------------------

TEST(CShsA, ListStepWithSeveralUserSetsAlwaysMovesForward) {
  Rig r;
  for (int i = 1; i <= 9; ++i) r.User({{It{u"x"}}});
  for (int16_t i : {1, 3, 4, 6, 7, 8}) r.m.Sx_Release(i);
  r.m.Sx_Change(9);
  r.Request(54, 1);
  EXPECT_EQ(r.m.sxno(), 2);
  r.Request(54, 0);
  EXPECT_EQ(r.m.sxno(), 5);
}

struct ListRig : Rig {
  ListRig() : form(u"frmList"), lview(form, u"lvwList") {
    int32_t fonth = 12;
    m.Init0(nullptr, u"", nullptr, nullptr, &lview, nullptr, fonth, u"", u"", u"", u"");
    std::vector<It> g;
    for (int i = 1; i <= 7; ++i) g.push_back(It{u"r" + runtime::CStr(i), 28, 10 * i, 10});
    Fill(*m.Slot(0), {g});
  }
  platform::Form form;
  platform::ListView lview;
};

TEST(CShsA, TheResultListFollowsTheGroupAndItsRowsBecomeTheSelection) {
  ListRig r;
  r.m.setAutorunLine(false);
  r.m.List_GroupOfItem(3, 0);
  EXPECT_EQ(r.m.List().ListSu(), 7);
  EXPECT_EQ(r.lview.ListItems().Count(), 7);
  EXPECT_TRUE(r.m.Onread());
  r.host.notices.clear();
  r.Request(80, 4);
  EXPECT_EQ(r.m.Itemno(), 5);
  EXPECT_EQ(r.host.notices, (std::vector<std::pair<int16_t, int32_t>>{{112, 0}, {111, 0}}));
  // "地名" steps the sort type 0, 1, 2, 3, 0.
  for (ustring want : {u"1", u"2", u"3", u"0"}) {
    r.Request(78, 0, u"地名");
    EXPECT_EQ(r.lview.Tag(), want);
  }
  runtime::Array<int32_t> llsh, lipx, lipy;
  EXPECT_EQ(r.m.SHS_Listllsh(llsh), 7);
  uint8_t top = 0;
  EXPECT_EQ(r.m.GetListPos(lipx, lipy, top), 7);
  EXPECT_EQ(lipx(6), 70);
  EXPECT_EQ(top, 28);
}

TEST(CShsA, TheAutorunRowStartsAgainWhenTheListShrinks) {
  ListRig r;
  r.m.setAutorunLine(false);
  r.m.setAutorun(true);
  r.m.setAutorunTime(1);
  r.m.List_GroupOfItem(1, 0);
  for (int i = 0; i < 7; ++i) r.Request(55, 1, u"0");
  EXPECT_EQ(r.m.Itemno(), 7);
  EXPECT_EQ(r.m.Follow().autorunRow, 7);
  // A list of five rows: the next step takes row 0.
  std::vector<int32_t> five = {1, 2, 3, 4, 5};
  r.m.Lview_OneSet(5, five, 1, 0, u"five");
  r.Request(55, 1, u"0");
  EXPECT_EQ(r.m.Itemno(), 1);
  // A pending redraw text that is no number is reported, and the step goes on.
  r.host.notices.clear();
  r.Request(55, 1, u"x");
  EXPECT_EQ(r.host.notices.front(), (std::pair<int16_t, int32_t>{102, runtime::ErrTypeMismatch}));
  EXPECT_EQ(r.m.Itemno(), 2);
}

// Counts that cross the control's interface are 16-bit, the lists behind
// them 32-bit: a long result list is stepped through to its end, and the
// arrays answered hold as many entries as the count says.
TEST(CShsA, ResultListsBeyond32767RowsAreSteppedAndAnsweredWithCountsThatAgree) {
  Rig r;
  platform::Form form(u"frmList");
  platform::ListView lview(form, u"lvwList");
  lview.setVisible(false);  // a shown list is searched for each step's row
  int32_t fonth = 12;
  r.m.Init0(nullptr, u"", nullptr, nullptr, &lview, nullptr, fonth, u"", u"", u"", u"");
  std::vector<It> g;
  for (int i = 1; i <= 33000; ++i) g.push_back(It{u"東京" + runtime::CStr(i), 28, i, -i});
  Fill(*r.m.Slot(0), {g});
  r.m.setAutorunLine(false);
  r.m.List_GroupOfItem(1, 0);
  ASSERT_EQ(r.m.List().ListSu(), 33000);

  runtime::Array<int32_t> lipx, lipy;
  uint8_t top = 0;
  EXPECT_EQ(r.m.GetListPos(lipx, lipy, top), 32767);
  EXPECT_EQ(lipx.UBound(), 32766);
  EXPECT_EQ(lipy.UBound(), 32766);
  EXPECT_EQ(lipx(32766), 32767);

  runtime::Array<int16_t> llsx;
  runtime::Array<int32_t> llsh;
  EXPECT_EQ(r.m.Shs_SearchList(u"東京", llsx, llsh), 32767);
  EXPECT_EQ(llsx.UBound(), 32766);
  EXPECT_EQ(llsh.UBound(), 32766);

  // The autorun row goes past 32,767 and takes the rows that follow.
  r.m.setAutorun(true);
  r.m.setAutorunTime(1);
  for (int i = 0; i < 32769; ++i) r.Request(55, 1, u"0");
  EXPECT_EQ(r.m.Follow().autorunRow, 32769);
  EXPECT_EQ(r.m.Itemno(), 32769);
  r.Request(55, 1, u"0");
  EXPECT_EQ(r.m.Itemno(), 32770);
}

// The resting mouse over a map with a result list: only the list's rows are
// candidates; an item picked on the map stays selected up to 16 pixels
// away, after a pick in the list only 8 pixels select; beyond that the item
// is cleared and the set kept; a user set's rows pass a level filter two
// higher than the map's (level offset + 2).
TEST(CShsA, TheRestingMouseSelectsAmongTheResultListsRows) {
  ListRig r;
  // A user set (slot 1): a at (0, 0), b 200 pixels east, c 100 pixels north
  // at level 5. One pixel is 10 map units; (0, 0) is pixel (200, 150).
  r.User({{It{u"a", 28, 0, 0, 1}, It{u"b", 28, 2000, 0, 1}, It{u"c", 28, 0, 1000, 5}}});
  r.m.setAutorunLine(false);
  r.m.List_GroupOfItem(0, 1);
  r.m.Select(1, 0, 0);
  ASSERT_EQ(r.m.List().ListSu(), 3);
  const struct Step {
    const char* what;
    int32_t listRow;  // a row picked in the list first, or -1
    int32_t x, y;     // the resting mouse, pixels
    float offset;     // the map's level offset
    int32_t item;
    bool onMap;
  } steps[] = {
      {"12 px from a, nothing picked yet: 8 px count", -1, 212, 150, 10, 0, false},
      {"5 px from a", -1, 205, 150, 10, 1, true},
      {"12 px from a picked on the map: 16 px count", -1, 212, 150, 10, 1, true},
      {"15 px", -1, 215, 150, 10, 1, true},
      {"17 px: cleared, the set kept", -1, 217, 150, 10, 0, false},
      {"12 px from a picked in the list: 8 px count", 0, 212, 150, 10, 0, false},
      {"7 px from a picked in the list", 0, 207, 150, 10, 1, true},
      {"c at level 5, offset 1: a user set's limit is 1 + 2 + 2", -1, 200, 52, 1, 3, true},
      {"c at level 5, offset 0.5: 2 + 2 is too low", -1, 200, 52, 0.5f, 0, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.listRow >= 0) {
      r.m.ListRowSelect(s.listRow);
      ASSERT_FALSE(r.m.SelectedOnMap());
    }
    r.m.MouseMovePosS(s.x, s.y);
    r.m.MapMouseNormal(s.offset);
    EXPECT_EQ(r.m.Itemno(), s.item);
    EXPECT_EQ(r.m.sxno(), 1);
    EXPECT_EQ(r.m.SelectedOnMap(), s.onMap);
  }
}

// ---- The popup menus' rows ---------------------------------------------------------------------

// The middle of row k of a menu drawn as layout: T title (1.5 th), R row
// (th + 2), S separator (th - 2), from 6 at the top.
double RowMiddle(platform::PictureBox& pop, std::string_view layout, size_t k) {
  const double th = pop.TextHeight(u"88");
  auto h = [&](char c) { return c == 'T' ? 1.5 * th : c == 'S' ? th - 2 : th + 2; };
  double y = 6;
  for (size_t i = 0; i < k; ++i) y += h(layout[i]);
  return y + h(layout[k]) / 2;
}

// Each row of the popups does what its code says, as a click with the left
// button on the drawn menu; a click with the right button closes the menu.
TEST(CShsA, EachPopupRowDoesWhatItsCodeSays) {
  struct Click {
    std::string_view layout;  // the menu shown when the click comes
    size_t row;
  };
  const std::string_view builtInMenu = "TRRSRR", userMenu = "TRRRSRRSR", engines = "TRRRSRSR", postal = "TRRSR";
  const struct Case {
    const char* what;
    int16_t set;
    int32_t item;
    std::vector<Click> clicks;
    std::function<void(CShsA&, Host&, std::vector<ustring>&, int)> check;
  } cases[] = {
      {"ITEMN selects the nearby item and shows its menu", 0, 2, {{builtInMenu, 4}, {"RRRSR", 0}},
       [](CShsA& m, Host&, std::vector<ustring>&, int) {
         EXPECT_EQ(std::pair(m.sxno(), m.Itemno()), std::pair(int16_t(0), 1));
         EXPECT_FALSE(m.SelectedOnMap());
         EXPECT_TRUE(m.picpopV());
       }},
      {"NEARG leaves the group's list request", 0, 2, {{builtInMenu, 5}, {"R", 0}},
       [](CShsA& m, Host&, std::vector<ustring>&, int) {
         EXPECT_EQ(m.CboNewFile(), u"zar://G1+kno=001");
         EXPECT_FALSE(m.picpopV());
       }},
      {"QBLMN's postal code row is notice 104 with 10", 0, 1, {{builtInMenu, 1}, {engines, 5}, {postal, 1}},
       [](CShsA& m, Host& h, std::vector<ustring>&, int) {
         EXPECT_EQ(h.notices.back(), (std::pair<int16_t, int32_t>{104, 10}));
         EXPECT_FALSE(m.picpopV());
       }},
      {"QBLMN's area code row is notice 104 with 11", 0, 1, {{builtInMenu, 1}, {engines, 5}, {postal, 2}},
       [](CShsA&, Host& h, std::vector<ustring>&, int) {
         EXPECT_EQ(h.notices.back(), (std::pair<int16_t, int32_t>{104, 11}));
       }},
      {"PEXEC opens the item's link", 1, 1, {{userMenu, 1}},
       [](CShsA& m, Host&, std::vector<ustring>& opened, int) {
         EXPECT_EQ(opened, std::vector<ustring>{u"http://example.org/a"});
         EXPECT_FALSE(m.picpopV());
       }},
      {"PPROP opens the item's property dialog", 1, 1, {{userMenu, 3}},
       [](CShsA&, Host&, std::vector<ustring>&, int dialogs) { EXPECT_EQ(dialogs, 1); }},
      {"MYDAT opens the dialog of a new item at the popup's point", 1, 1, {{userMenu, 8}},
       [](CShsA& m, Host&, std::vector<ustring>&, int dialogs) {
         EXPECT_EQ(dialogs, 1);
         int32_t shown = 0;  // cancelled: nothing new to see
         for (int32_t n = 1; n <= m.Slot(1)->Shsmax(); ++n) shown += m.Slot(1)->Get_Shskubun(n) != 1;
         EXPECT_EQ(shown, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    platform::Form form(u"frmMap");
    platform::PictureBox map(form, u"picMap"), pop(map, u"picPop");
    map.Move(0, 0, 400 * 15, 300 * 15);
    map.setScaleMode(platform::vbPixels);
    pop.setScaleMode(platform::vbPixels);
    pop.setAutoRedraw(true);
    pop.setVisible(false);
    CShsData& s0 = *r.m.Slot(0);
    Fill(s0, {{It{u"新宿区", 24, 0, 0, 1}, It{u"渋谷区", 24, 500, 0, 1}}});
    for (int32_t n = 1; n <= 2; ++n) s0.setSno(n), s0.setCode(n == 1 ? 13104 : 13113);
    s0.setReadOnly(true);
    s0.Let_KenUsgsMap1(1, 1);  // the group lies on sheet 0, which is shown
    r.host.sheet0Shown = true;
    CShsData& user = r.User({{It{u"Gate", 130, 3000, 3000, 1}}});
    user.Set_flink(1, 1, u"http://example.org/a");
    std::vector<ustring> opened;
    r.m.Editor().setOpener([&](const ustring& target, const ustring&) {
      opened.push_back(target);
      return true;
    });
    fixture::Person person;
    person.Then([](placeui::frmItem& d) { d.cmdB(1).setValue(true); });  // cancelled

    r.m.PicPopInit(&pop, &map);
    r.m.Select(c.set, c.item, 0);
    r.Request(52);
    r.m.setMouseDownXS(200);
    r.m.setMouseDownYS(150);
    r.m.Pop_Show_Menu(200, 150, c.set, c.item);
    ASSERT_TRUE(pop.Visible());
    r.host.notices.clear();
    for (const Click& k : c.clicks) {
      ASSERT_TRUE(r.m.picpopV());
      r.m.PicPopMain(2, 1, 10.0f, static_cast<float>(RowMiddle(pop, k.layout, k.row)), 3);
    }
    c.check(r.m, r.host, opened, person.dialogsSeen);
  }

  // The right button closes the menu.
  Rig r;
  platform::Form form(u"frmMap");
  platform::PictureBox map(form, u"picMap"), pop(map, u"picPop");
  map.setScaleMode(platform::vbPixels);
  pop.setScaleMode(platform::vbPixels);
  Fill(*r.m.Slot(0), {{It{u"新宿区", 24, 0, 0, 1}}});
  r.m.PicPopInit(&pop, &map);
  r.Request(52);
  r.m.Pop_Show_Menu(200, 150, 0, 1);
  ASSERT_TRUE(pop.Visible());
  r.m.PicPopMain(2, 2, 10.0f, static_cast<float>(RowMiddle(pop, "TRR", 1)), 3);
  EXPECT_FALSE(r.m.picpopV());
  EXPECT_FALSE(pop.Visible());
}

TEST(CShsA, TheInformationPaneIsDrawnFromTheTopForANewItem) {
  Rig r;
  platform::Form form(u"frmInfo");
  platform::PictureBox pane(form, u"picJoho");
  pane.Move(0, 0, 200 * 15, 120 * 15);
  pane.setScaleMode(platform::vbPixels);
  pane.setAutoRedraw(true);
  int32_t fonth = 12;
  r.m.Init0(nullptr, u"", &pane, nullptr, nullptr, nullptr, fonth, u"", u"", u"", u"");
  Fill(*r.m.Slot(0), {{It{u"富士山", 28, 10, 10}}});
  r.m.Slot(0)->Set_Johostr(1, u"日本で最も高い山。\r\n標高3776m。");
  r.m.setItemno(1);
  r.Request(72, 5);
  EXPECT_EQ(r.host.vsbval, 0);
  EXPECT_GT(r.host.vsbmax, 0);
  const platform::Picture img = pane.Image();
  fs::create_directories(fs::path(ZARVO_BINARY_DIR) / "pictures");
  platform::SavePng(img, (fs::path(ZARVO_BINARY_DIR) / "pictures" / "ZarvoGn_info_pane.png").u16string());
  int ink = 0;
  for (int y = 0; y < img.PixelHeight(); ++y)
    for (int x = 0; x < img.PixelWidth(); ++x) ink += (img.PixelColor(x, y) & 0xFFFFFF) == 0;
  EXPECT_GT(ink, 20);
  // The same item again keeps the host's scroll value.
  r.Request(72, 5);
  EXPECT_EQ(r.host.vsbval, 5);
}

}  // namespace

namespace {

// A list-file side that closes a set and reads "b.zml" back into the lowest
// free slot, as the file load does.
struct Files : CShsA::FileSide {
  int16_t Sx_Close(CShsA& m, int16_t n) override {
    m.Sx_Release(n);
    return 0;
  }
  void z_FileRead_main(CShsA& m, const ustring& text) override {
    CShsData& s = *m.Slot(m.Sx_Alloc());
    s.setfFileName(text);
    Fill(s, {{It{u"b1"}, It{u"b2"}, It{u"b3"}}});
  }
};

TEST(CShsA, AReloadKeepsTheSelectionWhenTheSetLandsInAnotherSlot) {
  Rig r;
  Files files;
  r.m.setFileSide(&files);
  r.User({{It{u"a1"}}}).setfFileName(u"a.zml");
  r.User({{It{u"b1"}, It{u"b2"}, It{u"b3"}}}).setfFileName(u"b.zml");
  r.m.Sx_Release(1);
  r.m.Select(2, 3, 0);
  r.host.notices.clear();
  EXPECT_EQ(r.Request(64, 0, u"b.zml"), 0);
  EXPECT_EQ(r.m.Sx_FindFile(u"b.zml"), 1);
  EXPECT_EQ(r.m.sxno(), 1);
  EXPECT_EQ(r.m.Itemno(), 3);
  EXPECT_EQ(r.host.names.back(), u"b3");
  EXPECT_EQ(r.host.notices.front(), (std::pair<int16_t, int32_t>{112, 0}));
  EXPECT_EQ(r.host.notices.back(), (std::pair<int16_t, int32_t>{111, 0}));
  EXPECT_FALSE(r.m.reloading());
}

}  // namespace
