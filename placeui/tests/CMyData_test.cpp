// The user-data edit actions on a small user list whose working copy is
// rewritten and read back after each edit that asks for it: delete, move,
// describe and append items and line points, read-only sets, built-in items.
#include "placeui/CMyData.h"

#include <gtest/gtest.h>

#include "EditFixture.h"
#include "ShsFixture.h"
#include "platform/DataObject.h"
#include "platform/MsgBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace {

using fixture::Grp;
using fixture::It;
using fixture::Pt;
using placeui::CMyData;
using placeui::frmItem;
using runtime::ustring;

// Stands in for the program around the editor: it carries out the rewrites that the editor asks
// for and keeps the errors it reports, so a test can tell a store-only edit from one that went
// through the working copy.
struct Host : CMyData::Events {
  int rewrites = 0;
  bool failRewrite = false;  // the working copy cannot be written
  std::vector<std::pair<int32_t, ustring>> errors;
  void MakeHtml(placestore::CShsData& msx, int16_t, const ustring& fname, const ustring& title,
                const ustring& content) override {
    // Throws before the counter is raised, so a failed rewrite leaves both rewrites and the
    // store's working copy as they were.
    if (failRewrite) throw runtime::Error(runtime::ErrPermissionDenied, "MakeHtml");
    ++rewrites;
    fixture::RewriteWorkingCopy(msx, fname, title, content);
  }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    // Command 102 carries an error report: pval is the error number and pstr the name of the
    // method that failed. Other commands are dropped.
    if (cmd == 102) errors.emplace_back(pval, pstr);
  }
};

class Edits : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scripted answers and dialog records live outside the fixture object, so what an earlier test
    // left unused must go before this one starts.
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
    std::vector<It> items;
    for (int i = 1; i <= 8; ++i)
      items.push_back(It{u"点" + runtime::CStr(i), u"てん", 120, 1390000 + i * 1000, 350000 + i * 1000, 1});
    // Inserting at offset 4 makes the line item 5 of nine: 点1 to 点4 keep items 1 to 4, while 点5 to
    // 点8 become items 6 to 9. Its four points have the indexes 0 to 3.
    items.insert(items.begin() + 4, It{u"道", u"みち", 201, 0, 0, 2, 0, 0,
                                       {Pt{1390000, 350000}, Pt{1391000, 351000}, Pt{1392000, 352000},
                                        Pt{1393000, 353000}}});
    store = fixture::MakeStore(1, {Grp{u"旅", items}});
    store->setTempfname(dir.File("work.zml"));
    store->setSTitle(u"旅");
    store->setHtmlcontstr(u"<!-- ZARVOCONT LISTFIT=\"1\" -->");
    edit.setSx(store.get());
    // Writes the first working copy directly, not through the host, so host.rewrites still stands
    // at 0 when a test begins.
    fixture::RewriteWorkingCopy(*store, store->Tempfname(), store->STitle(), store->Htmlcontstr());
  }
  std::vector<ustring> Names() const {
    std::vector<ustring> out;
    // Kind 1 marks a deleted entry, which keeps its number in the store. Position k in the result
    // is therefore item k + 1 only as long as no deleted entry comes before it.
    for (int32_t n = store->Shsmin(); n <= store->Shsmax(); ++n)
      if (store->Get_Shskubun(n) != 1) out.push_back(store->Get_Shsname(n));
    return out;
  }
  // Taking the records also empties them, so each call gives only the questions asked since the
  // call before.
  std::vector<ustring> Asked() {
    std::vector<ustring> out;
    for (const auto& r : platform::TakeDialogRecords()) out.push_back(r.prompt);
    return out;
  }
  fixture::TempDir dir;
  std::unique_ptr<placestore::CShsData> store;
  Host host;
  // Declared after store and host because it works on both: members are destroyed in reverse
  // order, so the editor goes first.
  CMyData edit{host};
  fixture::Person person;
};

TEST_F(Edits, DeletingAnItemRewritesTheListAndRenumbersWhatFollows) {
  ASSERT_EQ(store->Shsmax(), 9);
  ASSERT_EQ(store->Get_Shsname(5), u"道");
  platform::QueueMsgBoxAnswer(platform::vbOK);
  EXPECT_TRUE(edit.Itemdel(1, 5, 0));  // point 0 of a line: the whole line
  EXPECT_EQ(Asked(), (std::vector<ustring>{u"[道]を削除します"}));
  EXPECT_EQ(store->Shsmax(), 8);
  EXPECT_EQ(store->Get_Shsname(5), u"点5");  // was item 6
  EXPECT_EQ(host.rewrites, 1);
  EXPECT_TRUE(store->DataChange());
  EXPECT_EQ(store->Htmlcontstr(), u"<!-- ZARVOCONT LISTFIT=\"1\" -->");  // read back from the page

  platform::QueueMsgBoxAnswer(platform::vbCancel);
  // Cleared by hand because the accepted delete set it; otherwise the check after Cancel could not
  // show that nothing was changed.
  store->setDataChange(false);
  EXPECT_FALSE(edit.Itemdel(1, 1, 0));
  EXPECT_EQ(store->Shsmax(), 8);
  EXPECT_FALSE(store->DataChange());
  EXPECT_FALSE(edit.Itemdel(1, 0, 0));  // no item: nothing asked
  EXPECT_FALSE(edit.Itemdel(1, 99, 0));
  // The single record is the cancelled question for item 1. Items 0 and 99 are turned down before
  // any question.
  EXPECT_EQ(Asked().size(), 1u);
}

TEST_F(Edits, LinePointsAreDeletedMovedAndAddedInTheStoreOnly) {
  platform::QueueMsgBoxAnswer(platform::vbOK);
  // Takes out the point at x 1392000. The last point, 1393000, moves from index 3 to 2, and the
  // highest index drops from 3 to 2.
  EXPECT_TRUE(edit.Itemdel(1, 5, 2));
  EXPECT_EQ(Asked(), (std::vector<ustring>{u"削除します"}));
  EXPECT_EQ(store->LinePointmax(5), 2);
  EXPECT_EQ(store->Get_LineX(5, 2), 1393000);
  // Deleting a point marks the data as changed but does not touch the working copy, unlike
  // deleting a whole item.
  EXPECT_EQ(host.rewrites, 0);
  EXPECT_TRUE(store->DataChange());

  // Moving asks first; Cancel leaves everything.
  int32_t n = 5;
  int16_t p = 1, ask = 0;
  store->setDataChange(false);
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  edit.Poschn(n, p, 1, 2, ask);
  EXPECT_EQ(store->Get_LineX(5, 1), 1391000);
  EXPECT_FALSE(store->DataChange());
  platform::QueueMsgBoxAnswer(platform::vbOK);
  edit.Poschn(n, p, 1395000, 355000, ask);
  // Both prompts are collected here, one from the cancelled move and one from the accepted move:
  // the Cancel did not switch the question off for the next call.
  EXPECT_EQ(Asked(), (std::vector<ustring>{u"[道]を移動しますか？", u"[道]を移動しますか？"}));
  EXPECT_EQ(store->Get_LineX(5, 1), 1395000);
  EXPECT_TRUE(store->DataChange());

  // A map point after a middle point goes in without a question.
  int32_t item = 5;
  int16_t point = 1;
  // Item and point are passed by reference and come back naming what was added: the item stays 5,
  // and the point goes from 1 to 2, the index of the new point.
  EXPECT_TRUE(edit.MydataAppend(1, 1394000, 354000, 0, 0, 201, item, point, 0, 1));
  EXPECT_EQ(item, 5);
  EXPECT_EQ(point, 2);
  EXPECT_EQ(store->LinePointmax(5), 3);
  EXPECT_EQ(store->Get_LineX(5, 2), 1394000);
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(host.rewrites, 0);
}

TEST_F(Edits, AnAppendOnALineAsksAndNoMakesANewLineAfterIt) {
  int32_t item = 5;
  int16_t point = 0;
  platform::QueueMsgBoxAnswer(platform::vbNo);
  // The dialog's script is set before the call, since the append returns only after the dialog has
  // been answered. Button 0 accepts and button 1 cancels.
  person.Then([&](frmItem& d) {
    d.txtJ(0).setText(u"支流");
    d.cmdB(0).setValue(true);
  });
  EXPECT_TRUE(edit.MydataAppend(1, 1396000, 356000, 1396100, 356100, 201, item, point, 0, 0));
  EXPECT_EQ(Asked(), (std::vector<ustring>{u"線分の追加ですか？"}));
  EXPECT_EQ(host.rewrites, 1);  // the dialog's
  // No entry is marked deleted here, so index 5 is item 6, right behind the line that was pointed
  // at.
  EXPECT_EQ(Names()[5], u"支流");
  EXPECT_EQ(item, 6);
  ASSERT_TRUE(store->IsLine(6));
  // This is the highest point index, not a count: the two coordinate pairs of the call became
  // points 0 and 1.
  EXPECT_EQ(store->LinePointmax(6), 1);  // a line of two points of its own
  EXPECT_EQ(store->Get_LineX(6, 0), 1396000);
  EXPECT_EQ(store->Get_LineX(6, 1), 1396100);
  EXPECT_EQ(store->LinePointmax(5), 3);  // the first line as it was
  EXPECT_EQ(store->Get_LineX(5, 0), 1390000);
}

TEST_F(Edits, ANewItemTakesItsDialogAndACancelLeavesNothingVisible) {
  int32_t item = 2;
  int16_t point = 0;
  person.Then([&](frmItem& d) {
    d.txtJ(0).setText(u"新しい山");
    d.txtJ(8).setText(u"http://example.org/");
    d.cmdB(0).setValue(true);
  });
  EXPECT_TRUE(edit.MydataAppend(1, 1380000, 340000, 0, 0, 120, item, point, 2, 1));
  EXPECT_EQ(item, 3);
  EXPECT_EQ(store->Get_Shsname(3), u"新しい山");
  EXPECT_EQ(store->Get_flink(3, 1), u"http://example.org/");  // kept through the rewrite
  EXPECT_EQ(store->Shsmax(), 10);
  EXPECT_TRUE(store->DataChange());

  item = 2;
  person.Then([&](frmItem& d) { d.cmdB(1).setValue(true); });
  EXPECT_FALSE(edit.MydataAppend(1, 1380000, 340000, 0, 0, 120, item, point, 2, 1));
  EXPECT_EQ(item, 2);
  // The cancelled entry still takes up a number in the store, so only the visible names can be
  // counted: the nine of the start and the one accepted above.
  EXPECT_EQ(Names().size(), 10u);
  EXPECT_EQ(store->Get_Shskubun(3), 1);  // the cancelled entry, marked deleted
}

// A step of an append that fails after the new entry was made: reported as
// "MydataAppend", answered False, the entry left behind marked deleted and
// the item cursor back where it was.
TEST_F(Edits, AnAppendThatFailsIsReportedAndLeavesNoItem) {
  int32_t item = 2;
  int16_t point = 0;
  // The dialog is still accepted; the failure comes afterwards, when the append asks the host for
  // the rewrite and the new entry already exists.
  host.failRewrite = true;
  person.Then([&](frmItem& d) {
    d.txtJ(0).setText(u"新しい山");
    d.cmdB(0).setValue(true);
  });
  EXPECT_FALSE(edit.MydataAppend(1, 1380000, 340000, 0, 0, 120, item, point, 2, 1));
  // The exception does not reach the caller. It arrives as command 102 with its own error number,
  // under the name of the edit method.
  EXPECT_EQ(host.errors, (std::vector<std::pair<int32_t, ustring>>{{runtime::ErrPermissionDenied, u"MydataAppend"}}));
  EXPECT_EQ(item, 2);
  EXPECT_EQ(store->Get_Shskubun(3), 1);  // the leftover entry
  EXPECT_EQ(Names().size(), 9u);
  EXPECT_EQ(host.rewrites, 0);
}

TEST_F(Edits, DescribingAnItemRewritesTheList) {
  person.Then([&](frmItem& d) {
    d.txtJ(1).setText(u"にばんめ");
    d.txtJ(9).setText(u"doc.html");
    d.cmdB(0).setValue(true);
  });
  EXPECT_TRUE(edit.ItemProperty(1, 2, 0));
  EXPECT_EQ(host.rewrites, 1);
  EXPECT_EQ(store->Get_Shssyomi(2), u"にばんめ");
  // Text field 9 ends up as link 2, just as field 8 ends up as link 1.
  EXPECT_EQ(store->Get_flink(2, 2), u"doc.html");
  const int32_t pointsBefore = store->TotalLineEnd();
  person.Then([&](frmItem& d) { d.cmdB(1).setValue(true); });
  EXPECT_FALSE(edit.ItemProperty(1, 2, 0));
  EXPECT_EQ(store->TotalLineEnd(), pointsBefore);  // no provisional points left behind
}

TEST_F(Edits, AReadOnlyListRefusesEveryChangeWithoutAMessage) {
  // No answers are queued below, and each of the four kinds of edit is tried once with values that
  // would show in the store.
  store->setReadOnly(true);
  int32_t item = 2;
  int16_t point = 0, ask = 1;
  EXPECT_FALSE(edit.MydataAppend(1, 1, 1, 0, 0, 120, item, point, 2, 1));
  EXPECT_FALSE(edit.Itemdel(1, 2, 0));
  edit.Poschn(item, point, 7, 7, ask);
  edit.MydataFileOle(platform::DataObject({u"/tmp/a.jpg"}, u""), 1, 5, 5);
  EXPECT_TRUE(Asked().empty());
  // The value from SetUp, 1390000 + 2 * 1000, and not the 7 given to Poschn.
  EXPECT_EQ(store->Get_Shspx(2), 1392000);
  EXPECT_EQ(store->Shsmax(), 9);
  EXPECT_FALSE(store->DataChange());
}

TEST_F(Edits, BuiltInItemsChangeOnlyTheirTextsForTheLinkFile) {
  auto builtIn = fixture::MakeStore(0, {Grp{u"東京都", {It{u"八王子市", u"はちおうじし", 24, 1393000, 356600, 1, 13201}}}});
  CMyData sys{host};
  sys.setSx(builtIn.get());
  person.Then([&](frmItem& d) {
    d.txtJ(0).setText(u"別の名");
    d.txtJ(8).setText(u"http://example.org/hachioji");
    d.cmdB(0).setValue(true);
  });
  // Answers False although the dialog was accepted and the link was stored: the item itself keeps
  // its name, and the change is flagged through SysDataChange instead of a rewrite.
  EXPECT_FALSE(sys.ItemProperty(0, 1, 0));
  EXPECT_EQ(builtIn->Get_Shsname(1), u"八王子市");
  EXPECT_EQ(builtIn->Get_flink(1, 1), u"http://example.org/hachioji");
  EXPECT_TRUE(builtIn->SysDataChange());
  EXPECT_EQ(host.rewrites, 0);
  // Queued so that a question, if one came, would be answered with OK. It stays unused, and the
  // next SetUp clears it.
  platform::QueueMsgBoxAnswer(platform::vbOK);
  EXPECT_FALSE(sys.Itemdel(0, 1, 0));  // the gazetteer is never deleted from
  EXPECT_TRUE(Asked().empty());
}

TEST_F(Edits, ADroppedFileBecomesAnItemThatTheRewriteKeeps) {
  person.Then([&](frmItem& d) { d.cmdB(0).setValue(true); });
  edit.MydataFileOle(platform::DataObject({dir.File("photo.jpg"), dir.File("more.jpg")}, u""), 1, 1385000, 345000);
  // Two files are dropped but only one item is added, at the end of the list. It is named after
  // the first file, without its folder.
  EXPECT_EQ(store->Shsmax(), 10);
  EXPECT_EQ(store->Get_Shsname(10), u"photo.jpg");
  EXPECT_EQ(store->Get_Shskubun(10), 130);
  EXPECT_EQ(store->Get_Shspx(10), 1385000);
}

}  // namespace
