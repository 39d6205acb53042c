// The life cycle of list files through the manager's requests, with the
// host's dialog answers scripted: opening, editing, saving and reopening a
// list with nothing lost; saves that never overwrite a source of another
// format; closes whose save was asked for but not made; one file, one set;
// failed writes; loads that read nothing; names that climb out of the
// program folder; the new-file and open dialogs; the system link file.
#include "placefiles/ShsFileLife.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "placefiles/CShsFsub.h"
#include "placefiles/CshsFMake.h"
#include "placestore/CShsA.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "platform/Timer.h"
#include "placeui/frmItem.h"
#include "runtime/Array.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace {

namespace fs = std::filesystem;
using placefiles::test::ItemSpec;
using placefiles::test::SetBuilder;
using placestore::CShsA;
using placestore::CShsData;
using runtime::ustring;

// One recorded FileEvent2 call. The four flags that come with it are dropped, so a scenario can
// check the mode, the two texts and the menu.
struct FileEvent2Rec {
  int16_t mode;
  ustring nfname, htmls;
  std::vector<ustring> menu;
};

// What one ChooseFile call asked for. The save questions below arrive with opsv 1 and the open
// dialog with opsv 0.
struct ChooseRec {
  int16_t opsv;
  ustring title, filter, defex, idir;
  int16_t index;
};

// Plays the host: it writes down what the manager raises and scripts the file dialogs. Order is
// kept inside a vector but not between vectors, so a check on sequence has to stay within one of
// them.
struct Host : CShsA::Events {
  std::vector<FileEvent2Rec> opens;         // FileEvent2
  std::vector<std::pair<int32_t, int32_t>> params;  // FileEvent
  std::vector<std::pair<int16_t, ustring>> notices;
  std::vector<int16_t> remakes;
  std::vector<ChooseRec> dialogs;
  std::deque<ustring> answers;  // dialog answers; "" cancels; none left cancels

  void FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool, bool, bool, bool,
                  runtime::Array<ustring>& mnu) override {
    FileEvent2Rec r{mode, nfname, htmls, {}};
    // With no list open the manager leaves the menu array unsized, so its bounds are asked for
    // only when it holds something.
    if (mnu.Count() > 0)
      for (int32_t i = mnu.LBound(); i <= mnu.UBound(); ++i) r.menu.push_back(mnu(i));
    opens.push_back(r);
  }
  // The pair is {1, 0} after a good load into slot 1; a load refused for a full table puts -1 in
  // the second place.
  void FileEvent(runtime::Array<int32_t>& p) override { params.emplace_back(p(0), p(1)); }
  void SetMapremake(int16_t& dd) override { remakes.push_back(dd); }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    // An error notice carries its number in pval and the routine in pstr. Both are joined here, so
    // number 76 from make_Html becomes "76 make_Html"; for other codes pval is dropped.
    notices.emplace_back(cmd, cmd == 102 ? runtime::CStr(pval) + u" " + pstr : pstr);
  }
  void ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx, int16_t filtindex,
                  const ustring& defex, const ustring& idir, int16_t& ret) override {
    // Recorded before the answer is looked up, so a cancelled dialog counts as well.
    dialogs.push_back({opsv, Title, Filtx, defex, idir, filtindex});
    const ustring a = answers.empty() ? ustring() : answers.front();
    if (!answers.empty()) answers.pop_front();
    // A cancel leaves fname and ret as the caller passed them in; ret turns to -1 only together
    // with a chosen name.
    if (a.empty()) return;
    fname = a;
    ret = -1;
  }
  // Picks the notices with code 102, in the order they came, so a scenario can ask for exactly the
  // errors it expects.
  std::vector<ustring> Errors() const {
    std::vector<ustring> e;
    for (const auto& [cmd, text] : notices)
      if (cmd == 102) e.push_back(text);
    return e;
  }
};

// Takes the path's bytes as UTF-8, which the Japanese and temporary names used here rely on.
ustring U(const fs::path& p) { return runtime::FromUtf8(p.string()); }

// Reads in binary mode, so line ends and encoding are compared byte for byte. A file that does not
// open gives an empty string.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program folder of a test, with a built-in set of two municipalities
// and the dialog answers and message box answers a scenario scripts.
struct Rig {
  Rig() : form(u"frmHost"), lview(form, u"lvwList"), m(host) {
    platform::EnsureApplication();
    // Scripted answers and box records outlive a single rig; what an earlier scenario left over
    // would otherwise answer this one's questions or be counted among its boxes.
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
    // The process id keeps parallel test programs apart and the serial keeps the rigs of one
    // program apart.
    root = fs::temp_directory_path() / ("zvlife-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(root);
    fs::create_directories(root / "lists");
    int32_t fonth = 12;
    // Init0 joins file names straight onto the folder text, hence the closing slash. Without a
    // tree view it returns before it builds the tree, but slot 0 and the list view are ready by
    // then.
    m.Init0(nullptr, U(root) + u"/", nullptr, nullptr, &lview, nullptr, fonth, u"", u"", u"", u"");
    CShsData& s0 = *m.Slot(0);
    s0.setSysFile(true);
    SetBuilder b(s0);
    // This becomes item 1 with code 13104, the code by which the link file scenario attaches its
    // texts.
    b.Add({u"新宿区", u"しんじゅくく", 24, 2, 1397036, 356938, {}, 13104});
    b.Add({u"大阪市", u"おおさかし", 24, 1, 1355022, 346937, {}, 27100});
  }
  ~Rig() {
    platform::ClearScriptedAnswers();
    // With an error code the removal reports a failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Command takes the value and the text by reference and may write to both. The copies here
  // absorb that; a scenario that needs the answer text calls m.Command itself.
  int16_t Request(int16_t shu, ustring text = {}, int32_t pval = 0) { return m.Command(shu, pval, text); }
  // Opens the pending text the way the host does on its next idle step.
  int16_t OpenPending() {
    // The text is copied and cleared before the request, so a new pending text left by the load
    // itself is not wiped afterwards.
    const ustring t = m.CboNewFile();
    m.setCboNewFile({});
    return Request(63, t);
  }
  ustring Path(const std::string& rel) const { return U(root / rel); }

  // A native list of three items, one with every awkward character.
  void WriteList(const std::string& rel, const ustring& title = u"Trip") {
    // The source set is local: the list exists only as a file until a scenario opens it.
    CShsData s;
    SetBuilder b(s);
    b.Add({u"A(1)\"<&>", u"え(\"", 130, 3, 1397000, 356000, {}, 0, 0, {u"a.cgi?CODE=12&TYPE=x", u"", u""},
           u"line 1\r\n<IMG SRC=\"p.png\"> & TOKYO"});
    b.Add({u"TOKYO Tower", u"とうきょうたわー", 130, 2, 1397454, 356586});
    // A line item: its own position is 0, 0 and its three points carry the place.
    b.Add({u"Route", u"", 206, 1, 0, 0, {{1397000, 356000}, {1397100, 356100}, {1397200, 356050}}, 0xFF});
    // The last argument is the content control text, which the first scenario expects to find
    // again after loading, saving and reloading.
    placefiles::CshsFMake().MakeHtml2(Path(rel), title, 3, b.All(), s, 0, u"<!-- ZARVOCONT SHS=\"+1\" -->");
  }
  // a.zml titled "A" in slot 1, b.zml titled "B" in slot 2.
  void OpenTwo() {
    // Slot 0 is taken by the built-in set, so the two loads fill the lowest free slots in this
    // order.
    WriteList("a.zml", u"A");
    WriteList("b.zml", u"B");
    Request(63, u"a.zml");
    Request(63, u"b.zml");
  }
  // Every item of set n as the writer writes it: equal texts, equal items.
  std::vector<ustring> Tags(int16_t n) {
    // The tags are plain copies, so they can still be compared after a reload has put another
    // store into the slot.
    std::vector<ustring> tags;
    CShsData& s = *m.Slot(n);
    for (int32_t i = s.Shsmin(); i <= s.Shsmax(); ++i)
      tags.push_back(placefiles::CShsFsub().HtmlTag(i, 0, s, placefiles::CShsFsub::InfoForPage(
                                                                 placefiles::CShsFsub::PlainInfo(s, i))));
    return tags;
  }

  static inline int serial = 0;
  fs::path root;
  // The order of these members matters: lview is built on form, and m keeps a reference to host
  // and a pointer to lview. So m comes last and is destroyed first.
  platform::Form form;
  platform::ListView lview;
  Host host;
  CShsA m;
};

// ---- Open, edit, save, reopen ----------------------------------------------------------------

TEST(ShsFileLife, AListOpenedEditedSavedAndReopenedLosesNothing) {
  Rig r;
  r.WriteList("lists/trip.zml");
  // The text mixes a prefix with a backslash. The file is found all the same, while the event and
  // the menu show the text as it was given.
  EXPECT_EQ(r.Request(63, u"file://lists\\trip.zml"), 0);
  ASSERT_TRUE(r.m.Shon(1));
  CShsData& s = *r.m.Slot(1);
  EXPECT_EQ(r.m.sxno(), 1);
  EXPECT_EQ(s.Shsmax(), 3);
  EXPECT_EQ(s.STitle(), u"Trip");
  EXPECT_EQ(s.Get_Shsname(1), u"A(1)\"<&>");
  EXPECT_EQ(s.Get_Shspx(2), 1397454);  // no datum shift for TOKYO in a name
  EXPECT_EQ(s.Htmlcontstr(), u"<!-- ZARVOCONT SHS=\"+1\" -->");
  // A loaded list has a working copy on disk; the checks below follow that copy through the reload
  // and the close.
  EXPECT_TRUE(fs::exists(runtime::ResolvePath(s.Tempfname())));
  ASSERT_EQ(r.host.opens.size(), 1u);
  EXPECT_EQ(r.host.opens[0].mode, 0);
  EXPECT_EQ(r.host.opens[0].nfname, u"file://lists\\trip.zml");
  // The menu runs from 0 to the highest open slot, so one list in slot 1 makes two entries, the
  // first of them empty.
  ASSERT_EQ(r.host.opens[0].menu.size(), 2u);
  EXPECT_EQ(r.host.opens[0].menu[1], u"Trip\tfile://lists\\trip.zml");
  EXPECT_EQ(r.host.params.back(), (std::pair<int32_t, int32_t>{1, 0}));
  // Notice 112 opens a load and 111 ends it, with the progress text under 101 in between.
  EXPECT_EQ(r.host.notices.front().first, 112);
  EXPECT_EQ(r.host.notices[1], (std::pair<int16_t, ustring>{101, u"file://lists\\trip.zmlを読み込み中。"}));
  EXPECT_EQ(r.host.notices.back().first, 111);

  // An edit: a new name with brackets and quotes, a moved point.
  s.setSno(2);
  // The setters write to the item that setSno chose, here item 2.
  s.setName(u"Tower (\"new\")");
  s.setPx(1397455);
  s.setDataChange(true);
  // Taken before the save, because the reload may replace the store that s refers to. The later
  // checks ask for the slot again for the same reason.
  const std::vector<ustring> edited = r.Tags(1);
  const ustring oldCopy = s.Tempfname();

  EXPECT_EQ(r.Request(76), 0);
  EXPECT_FALSE(s.DataChange());
  // A native list goes back to its own file without asking for a name.
  EXPECT_TRUE(r.host.dialogs.empty());
  // The save does not read the file back itself; it leaves the name as pending text, which
  // OpenPending then runs like the host.
  EXPECT_EQ(r.m.CboNewFile(), u"file://" + s.sFileName());
  r.OpenPending();
  EXPECT_FALSE(r.m.Shon(2)) << "the saved file is read back into its own slot";
  EXPECT_EQ(r.Tags(1), edited);
  EXPECT_EQ(r.m.Slot(1)->Htmlcontstr(), u"<!-- ZARVOCONT SHS=\"+1\" -->");
  EXPECT_FALSE(fs::exists(runtime::ResolvePath(oldCopy))) << "the earlier working copy is deleted";

  // Unchanged, the close asks nothing; the working copy goes.
  const ustring copy = r.m.Slot(1)->Tempfname();
  EXPECT_EQ(r.Request(65), 0);
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
  EXPECT_FALSE(r.m.Shon(1));
  EXPECT_EQ(r.m.sxno(), 0);
  EXPECT_FALSE(fs::exists(runtime::ResolvePath(copy)));
  // A close is announced by mode 1 with an empty name, where a load has mode 0 and the list's
  // text.
  EXPECT_EQ(r.host.opens.back().mode, 1);
  EXPECT_TRUE(r.host.opens.back().nfname.empty());
  EXPECT_TRUE(r.host.Errors().empty());
}

// ---- Saves never overwrite a source of another format -----------------------------------------

TEST(ShsFileLife, SavingAnImportedListAsksForANewNameAndKeepsTheSource) {
  // The source here can be read but is not a native list, so request 76 has to behave like a save
  // under a new name.
  Rig r;
  runtime::WriteAllText(r.Path("lists/peaks.ymd"), u"富士山 35.2138 138.4339 3776 ふじさん A\r\n");
  const std::string source = Bytes(r.root / "lists" / "peaks.ymd");
  r.Request(63, u"lists/peaks.ymd");
  ASSERT_TRUE(r.m.Shon(1));
  CShsData& s = *r.m.Slot(1);
  EXPECT_EQ(s.Get_Shsname(1), u"富士山");
  s.setDataChange(true);

  // Cancelled: nothing written, the set still changed.
  EXPECT_EQ(r.Request(76), 0);
  // Request 76 answers 0 for a cancelled dialog too; what tells the two cases apart is DataChange
  // and the pending text.
  ASSERT_EQ(r.host.dialogs.size(), 1u);
  EXPECT_EQ(r.host.dialogs[0].opsv, 1);
  EXPECT_EQ(r.host.dialogs[0].title, u"新規ファイル");
  EXPECT_TRUE(s.DataChange());
  EXPECT_TRUE(r.m.CboNewFile().empty());

  // A name without a known ending is written as a native list.
  r.host.answers = {r.Path("lists/peaks")};
  r.Request(76);
  // The source is compared byte for byte, so a rewrite that only changed encoding or line ends
  // would be noticed.
  EXPECT_EQ(Bytes(r.root / "lists" / "peaks.ymd"), source);
  EXPECT_TRUE(fs::exists(r.root / "lists" / "peaks.zml"));
  EXPECT_FALSE(s.DataChange());
  EXPECT_EQ(s.sFileName(), r.Path("lists/peaks.zml"));
  EXPECT_EQ(r.m.Follow().saveAsFilter, 1);
  // The dialog gets the filter remembered before it opened, still 0 here. The native ending chosen
  // in it is what sets saveAsFilter to 1.
  EXPECT_EQ(r.host.dialogs[1].index, 0);
  r.OpenPending();
  EXPECT_EQ(r.m.OpenSetCount(), 1) << "after save as the set is the new file only";
  EXPECT_EQ(r.m.Slot(1)->Get_Shsname(1), u"富士山");
  EXPECT_EQ(r.m.Slot(1)->fFileName(), u"file://" + r.Path("lists/peaks.zml"));
}

TEST(ShsFileLife, ALegacyListOfUnknownTypeOpensEmptyAndCannotBeSavedOverItsSource) {
  Rig r;
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the request reads it.
  std::ofstream(r.root / "old.zar") << "not a legacy list at all";
  r.Request(63, u"old.zar");
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"読み込みできないﾌｧｲﾙ形式です");
  ASSERT_TRUE(r.m.Shon(1));
  // Marked as changed by hand, so the save has a reason to run although the set holds nothing from
  // the file.
  r.m.Slot(1)->setDataChange(true);
  r.Request(76);  // the dialog is not answered
  EXPECT_EQ(Bytes(r.root / "old.zar"), "not a legacy list at all");
  EXPECT_EQ(r.host.dialogs.size(), 1u);
}

// ---- Closing ----------------------------------------------------------------------------------

TEST(ShsFileLife, YesThenACancelledSaveDialogKeepsTheSetOpenAndChanged) {
  // Yes in the question is only a wish to save. The set may go once the file has really been
  // written, so a cancel in the second dialog has to stop the close.
  Rig r;
  runtime::WriteAllText(r.Path("peaks.ymd"), u"富士山 35.2138 138.4339 3776 ふじさん A\r\n");
  r.Request(63, u"peaks.ymd");
  CShsData& s = *r.m.Slot(1);
  s.setDataChange(true);
  const ustring copy = s.Tempfname();

  // The box is answered while the request runs, so its answer must be queued first.
  platform::QueueMsgBoxAnswer(platform::vbYes);
  // -1 tells the caller that the set is still open.
  EXPECT_EQ(r.Request(65), -1);
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"peaks.ymdは変更されています。保存しますか？");
  // The low three bits hold the button set; the mask leaves out the flags for icon and default
  // button.
  EXPECT_EQ(boxes[0].buttons & 7, platform::vbYesNoCancel);
  ASSERT_EQ(r.host.dialogs.size(), 1u);
  EXPECT_EQ(r.host.dialogs[0].defex, u"ZML");
  // The dialog starts in the folder of the list being saved, which is the program folder here.
  EXPECT_EQ(r.host.dialogs[0].idir, r.Path(""));
  ASSERT_TRUE(r.m.Shon(1));
  EXPECT_TRUE(s.DataChange());
  EXPECT_EQ(s.sFileName(), r.Path("peaks.ymd"));
  EXPECT_TRUE(fs::exists(runtime::ResolvePath(copy)));

  // Yes with a name: written, then closed.
  platform::QueueMsgBoxAnswer(platform::vbYes);
  r.host.answers = {r.Path("mine.csv")};
  EXPECT_EQ(r.Request(65), 0);
  EXPECT_FALSE(r.m.Shon(1));
  // The working copy is removed with the set, while the chosen file remains with the data.
  EXPECT_FALSE(fs::exists(runtime::ResolvePath(copy)));
  EXPECT_NE(runtime::ReadAllText(r.Path("mine.csv")).find(u"富士山"), ustring::npos);
}

TEST(ShsFileLife, CloseAllGoesOnPastACancelAndAnswersIt) {
  // The two queued answers go to the slots in turn: Cancel keeps slot 1, No drops slot 2 without
  // writing. One set left open is enough to make the whole answer -1.
  Rig r;
  r.OpenTwo();
  r.m.Slot(1)->setDataChange(true);
  r.m.Slot(2)->setDataChange(true);
  const std::string before = Bytes(r.root / "b.zml");
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  platform::QueueMsgBoxAnswer(platform::vbNo);
  EXPECT_EQ(r.Request(66), -1);
  EXPECT_TRUE(r.m.Shon(1));
  EXPECT_FALSE(r.m.Shon(2));
  EXPECT_EQ(Bytes(r.root / "b.zml"), before);
  EXPECT_EQ(r.Request(66), 0);  // unscripted: the box's default button is Yes; a.zml is written
  EXPECT_FALSE(r.m.Shon(1));
}

// ---- One file, one set -------------------------------------------------------------------------

TEST(ShsFileLife, OneFileUnderAnyTextIsOneSet) {
  // The same file is named bare, with the prefix, through a detour with backslashes, by its full
  // path and with a doubled slash. Five loads must end in one open set.
  Rig r;
  r.WriteList("lists/a.zml");
  for (const ustring& text : std::vector<ustring>{u"lists/a.zml", u"file://lists/a.zml", u"lists\\sub\\..\\a.zml",
                              (u"file://" + r.Path("lists/a.zml")), r.Path("lists//a.zml")})
    r.Request(63, text);
  EXPECT_EQ(r.m.OpenSetCount(), 1);

  // A set with changes is made current, never overwritten by its file.
  r.m.Slot(1)->setSno(1);
  r.m.Slot(1)->setName(u"changed");
  r.m.Slot(1)->setDataChange(true);
  // The built-in set is made current first, so the check that slot 1 is current proves that the
  // load switched to it.
  r.m.Sx_Change(0);
  r.Request(63, u"lists/a.zml");
  EXPECT_EQ(r.m.sxno(), 1);
  EXPECT_EQ(r.m.Slot(1)->Get_Shsname(1), u"changed");
}

TEST(ShsFileLife, SaveAsOntoTheFileOfAnotherSetClosesThatSetFirst) {
  // Two sets must not stand for one file. Slot 2 holds b.zml, so it is closed when slot 1 is saved
  // under that name, and the title A shows whose contents won.
  Rig r;
  r.OpenTwo();
  // Save as works on the current set, so a.zml's set is selected first.
  r.m.Sx_Change(1);
  r.host.answers = {r.Path("b.zml")};
  r.Request(77);
  EXPECT_FALSE(r.m.Shon(2));
  EXPECT_EQ(r.m.Slot(1)->sFileName(), r.Path("b.zml"));
  r.OpenPending();
  EXPECT_EQ(r.m.OpenSetCount(), 1);
  EXPECT_EQ(r.m.Slot(1)->STitle(), u"A");
}

// ---- A write that fails ---------------------------------------------------------------------------

TEST(ShsFileLife, AFailedSaveKeepsTheSetChangedAndRereadsNothing) {
  Rig r;
  fs::create_directories(r.root / "gone");
  r.WriteList("gone/a.zml");
  r.Request(63, u"gone/a.zml");
  CShsData& s = *r.m.Slot(1);
  s.setDataChange(true);
  // With its folder gone the list can no longer be written, while the set in memory is untouched.
  fs::remove_all(r.root / "gone");
  r.Request(76);
  EXPECT_TRUE(s.DataChange());
  // A pending text here would read the list again and lose the changes that could not be saved.
  EXPECT_TRUE(r.m.CboNewFile().empty());
  ASSERT_EQ(r.host.Errors().size(), 1u);
  // The 76 in this text is the number of the reported error, not the number of the request.
  EXPECT_EQ(r.host.Errors()[0], u"76 make_Html");

  // The close's save fails the same way: the set stays open.
  platform::QueueMsgBoxAnswer(platform::vbYes);
  EXPECT_EQ(r.Request(65), -1);
  EXPECT_TRUE(r.m.Shon(1));
  EXPECT_TRUE(s.DataChange());
}

// ---- Loads that read nothing ----------------------------------------------------------------------

TEST(ShsFileLife, AnEmptyTextOrAMissingFileTakesNoSlot) {
  Rig r;
  EXPECT_EQ(r.Request(63, u""), 0);
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
  EXPECT_EQ(r.m.OpenSetCount(), 0);
  EXPECT_EQ(r.host.opens.size(), 1u) << "FileEvent2 and FileEvent follow every load";
  EXPECT_EQ(r.host.params.size(), 1u);

  // Creates a file of length zero, which the load must treat like a file that is not there.
  std::ofstream(r.root / "empty.zml");
  for (const ustring text : {u"missing.zml", u"empty.zml"}) {
    r.Request(63, text);
    // Taking the records also empties them, so one box is expected in each round.
    auto boxes = platform::TakeDialogRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, text + u" が見つかりません。");
    EXPECT_EQ(boxes[0].title, u"FileOpen Error");
  }
  EXPECT_EQ(r.m.OpenSetCount(), 0);
  // One entry for each load: the empty text, the missing file and the empty file.
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{109, 109, 109}));
}

TEST(ShsFileLife, AReloadPutsTheSetBackIntoItsOwnSlot) {
  Rig r;
  r.OpenTwo();
  r.m.Sx_Change(1);
  r.Request(65);  // slot 1 free, b in slot 2
  ASSERT_FALSE(r.m.Shon(1));
  ASSERT_TRUE(r.m.Shon(2));
  // Item 3 is the line, and point 1 lies inside it. The reload has to find the item again.
  r.m.Select(2, 3, 1);
  // Slot 1 is free and lower, so an ordinary load would take it; a reload has to keep slot 2.
  EXPECT_EQ(r.Request(64, u"b.zml"), 0);
  EXPECT_TRUE(r.m.Shon(2));
  EXPECT_FALSE(r.m.Shon(1));
  EXPECT_EQ(r.m.sxno(), 2);
  EXPECT_EQ(r.m.Itemno(), 3);

  // Cancel in the save question: nothing read again.
  r.m.Slot(2)->setDataChange(true);
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  // Emptied so that an event raised by a second reading would show up.
  r.host.opens.clear();
  r.Request(64, u"b.zml");
  EXPECT_TRUE(r.m.Slot(2)->DataChange());
  EXPECT_TRUE(r.host.opens.empty());
}

// ---- Names from outside -------------------------------------------------------------------------------

TEST(ShsFileLife, RelativeNamesStayInsideTheProgramFolder) {
  Rig r;
  // Lies beside the program folder, not in it, with the process id in the name so that parallel
  // runs do not share it.
  const fs::path outside = r.root.parent_path() / ("zvlife-outside-" + std::to_string(::getpid()) + ".zml");
  {
    CShsData s;
    SetBuilder(s).Add({u"outside", u"", 130, 1, 1, 1});
    placefiles::CshsFMake().MakeHtml2(U(outside), u"o", 1, {1}, s, 0, u"");
  }
  const ustring name = U(outside.filename());
  // The four ways out: a climb at the start, a climb behind a folder name, a network share and a
  // drive letter. Each of them ends in one message box and no open set.
  for (const ustring& text : std::vector<ustring>{u"../" + name, u"lists\\..\\..\\" + name, u"\\\\host\\share\\" + name, u"C:\\" + name})
    r.Request(63, text);
  EXPECT_EQ(r.m.OpenSetCount(), 0);
  EXPECT_EQ(platform::TakeDialogRecords().size(), 4u);
  r.Request(63, u"file://" + U(outside));  // a full path the person chose
  EXPECT_EQ(r.m.OpenSetCount(), 1);
  r.Request(65);
  fs::remove(outside);
}

// ---- Dialogs, special texts, the system link file ----------------------------------------------------

// Cancels every property dialog the editing side opens, counting them.
struct DialogCanceller : platform::ControlEvents {
  platform::Form owner{u"frmCanceller"};
  platform::Timer timer{owner, u"tmrCancel"};
  int cancelled = 0;
  DialogCanceller() {
    timer.setEvents(this);
    // Short enough to tick while a dialog's own message loop is running, which is when the press
    // is needed.
    timer.setInterval(10);
    timer.setEnabled(true);
  }
  // Detached first, so a late tick cannot reach an object that is being destroyed.
  ~DialogCanceller() override { timer.setEvents(nullptr); }
  void Timer(platform::Control&) override {
    for (platform::Form* f : platform::Form::Forms())
      if (auto* d = dynamic_cast<placeui::frmItem*>(f); d && d->Visible() && d->Ready()) {
        ++cancelled;
        d->cmdB(1).setValue(true);
        // One press for each tick: cancelling a dialog can change the list of forms that the loop
        // is walking.
        return;
      }
  }
};

// Sets an environment variable for a scope and puts it back.
struct ScopedEnv {
  // The name is kept as a pointer, so it must outlive the object, as a string literal does. The
  // old value is copied before setenv, which may invalidate what getenv returned.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }
  const char* name_;
  // Tells a variable that was unset from one that was set to an empty text, so the destructor
  // restores the right state.
  bool had_ = false;
  std::string old_;
};

TEST(ShsFileLife, ListDialogsStartInTheFolderUsedLastElseThePersonsDocuments) {
  Rig r;
  const fs::path home = r.root / "home";
  fs::create_directories(home / "Documents");
  // Both variables point into the rig, so the scenario does not depend on the folders of whoever
  // runs it.
  ScopedEnv h("HOME", home.string());
  ScopedEnv c("XDG_CONFIG_HOME", (home / ".config").string());
  // Nothing used yet: new, open and save as start in the documents.
  r.Request(61);
  r.Request(62);
  ASSERT_EQ(r.host.dialogs.size(), 2u);
  for (const ChooseRec& d : r.host.dialogs) EXPECT_EQ(d.idir, U(home / "Documents") + u"/") << d.opsv;
  EXPECT_NE(r.host.dialogs[0].idir, r.Path("")) << "never the program's folder";
  // No documents folder: the home folder.
  fs::remove(home / "Documents");
  r.host.dialogs.clear();
  r.Request(61);
  ASSERT_EQ(r.host.dialogs.size(), 1u);
  EXPECT_EQ(r.host.dialogs[0].idir, U(home) + u"/");
  // A list chosen in a dialog: the next one starts in its folder.
  r.host.dialogs.clear();
  r.host.answers = {r.Path("lists/trip.zml")};
  // The dialog's answer alone sets the start folder of the next dialog; the list is not opened in
  // between.
  r.Request(62);
  r.Request(61);
  ASSERT_EQ(r.host.dialogs.size(), 2u);
  EXPECT_EQ(r.host.dialogs[1].idir, r.Path("lists") + u"/");
}

TEST(ShsFileLife, NewFileProposesTheNextFreeNameAndOpensIt) {
  Rig r;
  DialogCanceller person;  // the new list's file page
  fs::create_directories(r.root / "user");
  // Two names are taken, one by a file with content and one by an empty file, so number 2 is the
  // next free one.
  std::ofstream(r.root / "user" / "Mydata0.zml") << "x";
  std::ofstream(r.root / "user" / "Mydata1.zml");
  r.m.setLoadPass(r.Path("user") + u"/");
  r.host.answers = {r.Path("user/Mydata2.zml")};
  r.Request(61);
  ASSERT_EQ(r.host.dialogs.size(), 1u);
  EXPECT_EQ(r.host.dialogs[0].title, u"新規ファイル");
  EXPECT_EQ(r.host.dialogs[0].filter, u"Data File(*.ZML)|*.zml");
  EXPECT_EQ(r.host.dialogs[0].idir, r.Path("user") + u"/");
  ASSERT_TRUE(r.m.Shon(1));
  EXPECT_EQ(r.m.Slot(1)->STitle(), u"新規ファイル");
  EXPECT_EQ(r.m.Slot(1)->Shsmax(), 0);
  // Command opens the property page once, after the count of open sets has grown.
  EXPECT_EQ(person.cancelled, 1);
}

TEST(ShsFileLife, OpenDialogLeavesThePendingText) {
  Rig r;
  r.Request(62);  // cancelled
  EXPECT_TRUE(r.m.CboNewFile().empty());
  // This file does not exist. Request 62 only notes the choice, and a later load would be the one
  // to look for it.
  r.host.answers = {r.Path("lists/a.zml")};
  r.Request(62);
  EXPECT_EQ(r.m.CboNewFile(), u"file://" + r.Path("lists/a.zml"));
  EXPECT_EQ(r.m.LoadPass(), r.Path("lists") + u"/");
  EXPECT_EQ(r.host.dialogs[1].title, u"情報ファイルを開く");
  EXPECT_EQ(r.host.dialogs[1].opsv, 0);
}

TEST(ShsFileLife, SaveAsOfTheBuiltInSetWritesTheResultList) {
  Rig r;
  // The first answer is used up by the save that has no rows, the second by the save after the
  // result list is filled.
  r.host.answers = {r.Path("none.zml"), r.Path("rows.csv")};
  r.Request(77);
  EXPECT_FALSE(fs::exists(r.root / "none.zml")) << "no rows, no file";
  // Fills the result list from the built-in set, which gives the save its two rows.
  r.m.List_GroupOfItem(0, 0);
  r.Request(77);
  const ustring csv = runtime::ReadAllText(r.Path("rows.csv"));
  EXPECT_NE(csv.find(u"新宿区"), ustring::npos);
  EXPECT_NE(csv.find(u"大阪市"), ustring::npos);
  EXPECT_EQ(r.m.Follow().saveAsFilter, 2);
  // The first dialog chose a native name, so this one is offered filter 1; the csv name chosen in
  // it then sets 2.
  EXPECT_EQ(r.host.dialogs[1].index, 1);
  EXPECT_EQ(r.m.OpenSetCount(), 0);
}

TEST(ShsFileLife, PicturesAndAFullTable) {
  Rig r;
  r.Request(63, u"C:\\maps\\a.BMP");
  std::vector<int16_t> codes;
  for (const auto& n : r.host.notices) codes.push_back(n.first);
  // A picture passes the two brackets and two texts to the host, but no set is opened and
  // FileEvent2 is not raised.
  EXPECT_EQ(codes, (std::vector<int16_t>{112, 101, 101, 111}));
  EXPECT_TRUE(r.host.opens.empty());

  // Slot 0 is already taken, so this many allocations fill the table to its last slot.
  for (int i = 1; i <= CShsA::kMaxSlot; ++i) r.m.Sx_Alloc();
  r.WriteList("a.zml");
  r.Request(63, u"a.zml");
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"Openfile Full");
  // FileEvent still goes out for the refused load, so the host learns that nothing was opened.
  EXPECT_EQ(r.host.params.back().second, -1);
}

TEST(ShsFileLife, TheSystemLinkFileAttachesTextsAndIsWrittenOnlyWhenChanged) {
  Rig r;
  std::ofstream(r.root / "links.zml")
      << "<HTML><BODY><TABLE>\r\n<TR><TD><A HREF=\"http://x/\" HREF2=\"\" HREF3=\"\" CODE=\"13104\">s</A>note</TD>\r\n"
         "</TABLE></BODY></HTML>\r\n";
  r.Request(68, u"links.zml");
  CShsData& s0 = *r.m.Slot(0);
  // The row is matched by its code 13104 to item 1 of the built-in set, not by the text of the
  // link.
  EXPECT_EQ(s0.Get_flink(1, 1), u"http://x/");
  EXPECT_EQ(s0.Get_Johoonly(1), u"note");
  // The link file adds texts to slot 0 without turning it into an opened list: no working copy, no
  // title, no change in the count.
  EXPECT_TRUE(s0.Tempfname().empty());
  EXPECT_TRUE(s0.STitle().empty());
  EXPECT_EQ(r.m.OpenSetCount(), 0);

  const std::string before = Bytes(r.root / "links.zml");
  r.Request(69);
  // The hand-written file differs from what the writer makes, so equal bytes prove that it was not
  // written.
  EXPECT_EQ(Bytes(r.root / "links.zml"), before);
  s0.setSysDataChange(true);
  r.Request(69);
  EXPECT_NE(Bytes(r.root / "links.zml").find("<TITLE>LINKS</TITLE>"), std::string::npos);
}

TEST(ShsFileLife, TheAnchorOfAnItemAndTheEditorsRequests) {
  Rig r;
  r.WriteList("a.zml");
  r.Request(63, u"a.zml");
  ustring tag;
  int32_t item = 2;
  // Called directly, since the answer comes back through the text reference that Request would
  // throw away.
  r.m.Command(85, item, tag);
  EXPECT_EQ(tag.rfind(u"<A HREF=\"\" ALT=\"TOKYO Tower(とうきょうたわー)\"", 0), 0u) << runtime::ToUtf8(tag);
  // The editing requests, every question and dialog cancelled.
  DialogCanceller person;
  // More cancels than requests; what is left over is cleared with the rig.
  for (int i = 0; i < 8; ++i) platform::QueueMsgBoxAnswer(platform::vbCancel);
  for (int16_t shu : {56, 57, 58, 59, 60, 79, 81}) EXPECT_EQ(r.Request(shu), 0);
  int32_t shown = 0;
  // Counts the items whose kubun is not 1. It must still be three, so no cancelled request changed
  // the list.
  for (int32_t n = 1; n <= r.m.Slot(1)->Shsmax(); ++n) shown += r.m.Slot(1)->Get_Shskubun(n) != 1;
  EXPECT_EQ(shown, 3);
}

}  // namespace
