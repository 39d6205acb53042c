// The item-editing commands against a stand-in manager: what each request
// asks, edits and announces, the map mouse action, the map settings round
// trip of the file page, and what a link may open.
#include "placeui/CShsAEdit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "ShsFixture.h"
#include "platform/MsgBox.h"
#include "platform/tests/FakeOpener.h"
#include "runtime/Number.h"

namespace {

namespace fs = std::filesystem;
using fixture::Grp;
using fixture::It;
using fixture::Pt;
using placeui::CShsAEdit;
using placeui::frmItem;
using runtime::ustring;

// Plays the manager's part: the selection lives in plain fields a test sets directly, stores come
// from the fixture slots, and the callbacks that matter for ordering append to one log. Comparing
// that log therefore checks which steps ran and in what order.
struct Manager : CShsAEdit::Owner {
  fixture::Slots slots;
  int16_t slot = 1;
  int32_t item = 0;
  int16_t point = 0;
  int32_t rows = 0;
  std::vector<ustring> log;  // notices and the manager's steps, in order
  CShsAEdit* editor = nullptr;
  ustring mapAnswer;

  // Slot 1, the default selection, is the one SetUp fills, so a test normally only has to choose
  // the item and point.
  placestore::CShsData* Store(int16_t s) override { return slots.Store(s); }
  int16_t sxno() const override { return slot; }
  int32_t Itemno() const override { return item; }
  int16_t Lineno() const override { return point; }
  void setItemno(int32_t n) override { item = n; }
  void setLineno(int16_t p) override { point = p; }
  // Picture pixels to map units: ten units a pixel.
  void PicXYtoLht(int32_t& px, int32_t& py) override {
    px *= 10;
    py *= 10;
  }
  void SetMapremake(int16_t dd) override { log.push_back(u"redraw " + runtime::CStr(dd)); }
  void Command(int16_t cmd, int32_t, const ustring& pstr) override {
    log.push_back(u"notice " + runtime::CStr(cmd));
    // Answers notice 118 from inside the notice itself, so request 81 reaches the editor while the
    // dialog that raised 118 is still open. With mapAnswer empty, as in the other tests, the
    // notice is only logged.
    if (cmd == 118 && editor && !mapAnswer.empty()) editor->Request(81, 0, mapAnswer);
  }
  void List_GroupOfItem(int32_t n, int16_t s) override { log.push_back(u"group " + runtime::CStr(n)); }
  void Lview_ReadSelected(int16_t, int32_t, int32_t) override { log.push_back(u"list row"); }
  void RaiseItemChange() override { log.push_back(u"item change"); }
  int32_t ListRowCount() override { return rows; }
  void MakeHtml(placestore::CShsData& msx, int16_t, const ustring& fname, const ustring& title,
                const ustring& content) override {
    log.push_back(u"rewrite");
    // Rewrites the working copy for real instead of only logging, because the tests go on to read
    // the store with its new item numbers.
    fixture::RewriteWorkingCopy(msx, fname, title, content);
  }
};

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers and dialog records outlive a single test, so leftovers are dropped before anything
    // is asked here.
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
    // Three items cover the cases: 1 is a point with an image in its information text and no
    // links, 2 is a line of three points with no texts at all, 3 has links 1 and 2 but no image.
    auto& s = owner.slots.Put(1, {Grp{u"旅",
                                       {It{u"宿", u"やど", 120, 1390000, 350000, 1, 0, 0, {},
                                           {u"<A NAME=a></A><IMG SRC=\"photo.jpg\">", u"", u"", u""}},
                                        It{u"道", u"みち", 201, 0, 0, 2, 0, 0,
                                           {Pt{1390000, 350000}, Pt{1391000, 351000}, Pt{1392000, 352000}}},
                                        It{u"駅", u"えき", 111, 1393000, 353000, 1, 0, 0, {},
                                           {u"", u"http://example.org/eki", u"file://timetable.pdf", u""}}}}});
    s.setTempfname(dir.File("work.zml"));
    s.setsFileName(dir.File("trip.zml"));
    owner.editor = &edit;
    // Replaces the desktop opener with a recorder, so a link request leaves its target and folder
    // in opened and starts nothing.
    edit.setOpener([this](const ustring& target, const ustring& folder) {
      opened.emplace_back(target, folder);
      return true;
    });
  }
  // Taking the records also empties them, so a second call returns just the prompts asked since
  // the first.
  std::vector<ustring> Asked() {
    std::vector<ustring> out;
    for (const auto& r : platform::TakeDialogRecords()) out.push_back(r.prompt);
    return out;
  }
  placestore::CShsData& list() { return *owner.slots.Store(1); }
  fixture::TempDir dir;
  // Declared before edit, which is constructed from a reference to it and must be destroyed first.
  Manager owner;
  CShsAEdit edit{owner};
  fixture::Person person;
  std::vector<std::pair<ustring, ustring>> opened;
};

TEST_F(Commands, WithoutASelectedItemNothingIsAskedOrAnnounced) {
  // The fixture's item is 0 here, which stands for no selection; each request must return 0 before
  // reaching a question or a notice.
  for (int16_t shu : {56, 57, 59, 79}) EXPECT_EQ(edit.Request(shu, 0, u""), 0);
  EXPECT_TRUE(Asked().empty());
  EXPECT_TRUE(owner.log.empty());
  EXPECT_FALSE(CShsAEdit::Handles(61));
  EXPECT_TRUE(CShsAEdit::Handles(81));
}

TEST_F(Commands, DeleteAsksRewritesAndRefreshesTheSelection) {
  owner.item = 1;
  platform::QueueMsgBoxAnswer(platform::vbOK);
  edit.Request(56, 0, u"");
  EXPECT_EQ(Asked(), (std::vector<ustring>{u"[宿]を削除します"}));
  EXPECT_EQ(owner.log, (std::vector<ustring>{u"rewrite", u"group 1", u"list row", u"item change", u"redraw 107"}));
  // Item 1 is gone and the line that was item 2 has moved up, so the unchanged selection number 1
  // now means a different item.
  EXPECT_EQ(list().Get_Shsname(1), u"道");  // renumbered by the reread
  EXPECT_EQ(owner.item, 1);
}

TEST_F(Commands, AppendAtALinePointAsksThenOpensTheDialogInsideBusyNotices) {
  owner.item = 2;
  owner.point = 1;
  platform::QueueMsgBoxAnswer(platform::vbYes);
  person.Then([](frmItem& d) { d.cmdB(1).setValue(true); });
  edit.Request(57, 0, u"");
  EXPECT_EQ(Asked(), (std::vector<ustring>{u"線分の追加ですか？"}));
  // LinePointmax is the highest point index, not the count: three points give 2, and the added one
  // makes it 3.
  EXPECT_EQ(list().LinePointmax(2), 3);
  EXPECT_EQ(list().Get_LineX(2, 2), 1391000);  // a copy of point 1 after it
  EXPECT_EQ(owner.point, 2);
  // The dialog was closed with cmdB(1), yet the copied point stays, since it was inserted before
  // the dialog opened.
  EXPECT_EQ(person.dialogsSeen, 1);  // the item dialog of the new point
  EXPECT_EQ(owner.log.front(), u"notice 112");
  EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), u"notice 111"), owner.log.end());
}

TEST_F(Commands, TheMapMouseActionAddsMovesAndAlwaysRedraws) {
  struct Case {
    int16_t shift, drag;
    int answer;  // scripted question answer, 0 for none asked
    int32_t wantPoints;
    int32_t wantPoint1X;
  };
  // The cases run in order on the same line and build on each other. The first inserts a point at
  // x 500 * 10 = 5000, making four; the third moves that point to 700 * 10 = 7000, which the last
  // must find unchanged.
  const Case cases[] = {
      {1, 0, 0, 4, 5000},                  // Shift: a point after point 0, no question
      {0, 1, platform::vbCancel, 4, 5000},  // a drag asks; Cancel leaves it
      {0, 1, platform::vbOK, 4, 7000},      // OK moves point 1
      {4, 0, 0, 4, 7000},                  // Alt alone does nothing
  };
  owner.item = 2;
  owner.point = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift * 10 + c.drag);
    // An answer is queued only where a question is expected; a spare one would be left for a later
    // case.
    if (c.answer) platform::QueueMsgBoxAnswer(c.answer);
    owner.log.clear();
    // The drag cases act on point 1, the one the Shift case has just inserted.
    if (c.shift == 0) owner.point = 1;
    edit.Itemadd_mouse(c.shift, c.shift == 1 ? 500 : 700, 600, c.drag);
    EXPECT_EQ(owner.log.back(), u"redraw 107");
    EXPECT_EQ(list().LinePointmax(2) + 1, c.wantPoints);
    EXPECT_EQ(list().Get_LineX(2, 1), c.wantPoint1X);
    EXPECT_EQ(Asked().size(), c.answer ? 1u : 0u);
  }
}

TEST_F(Commands, CtrlClickMakesANewItemAtThePointWhateverIsSelected) {
  owner.item = 2;
  // Registered before the click because the dialog opens and closes within Itemadd_mouse.
  person.Then([](frmItem& d) {
    d.txtJ(0).setText(u"分岐");
    d.cmdB(0).setValue(true);
  });
  edit.Itemadd_mouse(2, 100, 200, 0);
  // The new item takes number 3, directly after the selected item 2 and previously held by 駅.
  EXPECT_EQ(owner.item, 3);
  EXPECT_EQ(list().Get_Shsname(3), u"分岐");
  ASSERT_TRUE(list().IsLine(3));
  EXPECT_EQ(list().Get_LineX(3, 0), 1000);  // the clicked point
  // The second point is offset in pixels before conversion: (100 + 32) * 10 = 1320.
  EXPECT_EQ(list().Get_LineX(3, 1), 1320);  // 32 pixels right and down
}

TEST_F(Commands, ListPropertyNeedsRowsAndTheFilePageAlwaysRedraws) {
  owner.item = 1;
  // rows is still 0, so request 79 opens no dialog; the exact log comparison at the end shows that
  // it announced nothing either.
  edit.Request(79, 0, u"");
  EXPECT_EQ(person.dialogsSeen, 0);
  person.Then([](frmItem& d) { d.cmdB(1).setValue(true); });
  edit.Request(60, 0, u"");
  EXPECT_EQ(person.dialogsSeen, 1);
  EXPECT_EQ(owner.log, (std::vector<ustring>{u"redraw 114"}));
}

TEST_F(Commands, TheMapSettingsAnswerReachesTheOpenFilePage) {
  list().setHtmlcontstr(u"<!-- ZARVOCONT POS=\"35,139\" -->");
  owner.mapAnswer = u" BAI=\"3\"";
  person.Then([](frmItem& d) {
    // The order matters: cmdK(0) raises notice 118 and the answer arrives during that call, then
    // cmdB(0) stores the page with the answer in it.
    d.cmdK(0).setValue(true);
    d.cmdB(0).setValue(true);
  });
  edit.Request(60, 0, u"");
  EXPECT_EQ(owner.log.front(), u"notice 118");
  // The answer replaces the old POS setting rather than being added beside it, and the store is
  // marked as changed.
  EXPECT_EQ(list().Htmlcontstr(), u"<!-- ZARVOCONT BAI=\"3\" -->");
  EXPECT_TRUE(list().DataChange());
}

TEST_F(Commands, ALinkOrTheFirstImageGoesToTheOpenerAndNothingElseDoes) {
  const ustring folder = dir.File("");
  struct Case {
    int32_t item;
    int16_t n;
    ustring target;  // empty: nothing opened
  };
  const Case cases[] = {
      {3, 1, u"http://example.org/eki"},
      {3, 2, u"timetable.pdf"},  // "file://" dropped, taken in the list's folder
      {1, 0, u"photo.jpg"},      // no link: the information text's image
      {1, 3, u"photo.jpg"},
  };
  // Clearing opened on each pass lets every case demand exactly one call.
  for (const Case& c : cases) {
    opened.clear();
    owner.item = c.item;
    edit.Request(58, c.n, u"");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, c.target);
    EXPECT_EQ(opened[0].second, folder);
  }
  // No link and no image: the item dialog instead.
  opened.clear();
  owner.item = 2;
  person.Then([](frmItem& d) { d.cmdB(1).setValue(true); });
  edit.Request(58, 1, u"");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(person.dialogsSeen, 1);
  // A relative name with no folder to take it in is not opened.
  list().setsFileName(u"");
  owner.item = 1;
  edit.Request(58, 0, u"");
  EXPECT_TRUE(opened.empty());
}

// The desktop opener itself: a fake one first on PATH notes its argument.
TEST_F(Commands, TheDesktopOpenerGetsDocumentsButNeverPrograms) {
  const testing_opener::FakeOpener opener(dir.path / "bin");
  std::ofstream(dir.path / "photo.jpg") << "jpg";
  std::ofstream(dir.path / "run.sh") << "#!/bin/sh\n";
  // Execute permission makes run.sh a program that could really be started, so its refusal means
  // something.
  fs::permissions(dir.path / "run.sh", fs::perms::owner_all);

  // A second editor without setOpener, so requests go through the default desktop opener instead
  // of the recorder from SetUp.
  CShsAEdit real{owner};
  auto& s = list();
  s.Set_flink(3, 1, u"run.sh");
  s.Set_flink(3, 2, u"../photo.jpg");
  s.Set_flink(3, 3, u"photo.jpg");
  owner.item = 3;
  // The accepted link comes last, which also shows that the two refusals before it do not stop
  // later requests.
  for (int16_t n : {1, 2, 3}) real.Request(58, n, u"");
  // The program and the climb out were refused.
  EXPECT_EQ(opener.Opened(1), std::vector<std::string>{(dir.path / "photo.jpg").string()});
}

}  // namespace
