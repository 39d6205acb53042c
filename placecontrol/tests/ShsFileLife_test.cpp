// The life cycle of list files through the manager's requests, with the
// host's dialog answers scripted: opening, editing, saving and reopening a
// list with nothing lost; saves that never overwrite a source of another
// format; closes whose save was asked for but not made; one file, one set;
// failed writes; loads that read nothing; names that climb out of the
// program folder; the new-file and open dialogs; the system link file.
#include "placecontrol/ShsFileLife.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "placefiles/tests/ListFixture.h"
#include "placefiles/CShsFCsv.h"
#include "placefiles/CShsFsub.h"
#include "placefiles/CshsFMake.h"
#include "placestore/CShsItemk.h"
#include "placecontrol/CShsA.h"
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
using placecontrol::CShsA;
using placestore::CShsData;
using runtime::ustring;

struct FileEvent2Rec {
  int16_t mode;
  ustring nfname, htmls;
  std::vector<ustring> menu;
};

struct ChooseRec {
  int16_t opsv;
  ustring title, filter, defex, idir;
  int16_t index;
};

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
    if (mnu.Count() > 0)
      for (int32_t i = mnu.LBound(); i <= mnu.UBound(); ++i) r.menu.push_back(mnu(i));
    opens.push_back(r);
  }
  void FileEvent(runtime::Array<int32_t>& p) override { params.emplace_back(p(0), p(1)); }
  void SetMapremake(int16_t& dd) override { remakes.push_back(dd); }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    notices.emplace_back(cmd, cmd == 102 ? runtime::CStr(pval) + u" " + pstr : pstr);
  }
  void ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx, int16_t filtindex,
                  const ustring& defex, const ustring& idir, int16_t& ret) override {
    dialogs.push_back({opsv, Title, Filtx, defex, idir, filtindex});
    const ustring a = answers.empty() ? ustring() : answers.front();
    if (!answers.empty()) answers.pop_front();
    if (a.empty()) return;
    fname = a;
    ret = -1;
  }
  std::vector<ustring> Errors() const {
    std::vector<ustring> e;
    for (const auto& [cmd, text] : notices)
      if (cmd == 102) e.push_back(text);
    return e;
  }
};

ustring U(const fs::path& p) { return runtime::FromUtf8(p.string()); }

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program folder of a test, with a built-in set of two municipalities
// and the dialog answers and message box answers a scenario scripts.
struct Rig {
  // Without the list view, for lists too long to show row by row in a test.
  explicit Rig(bool withListView = true) : form(u"frmHost"), lview(form, u"lvwList"), m(host) {
    platform::EnsureApplication();
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
    root = fs::temp_directory_path() / ("zvlife-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(root);
    fs::create_directories(root / "lists");
    int32_t fonth = 12;
    m.Init0(nullptr, U(root) + u"/", nullptr, nullptr, withListView ? &lview : nullptr, nullptr, fonth, u"", u"",
            u"", u"");
    CShsData& s0 = *m.Slot(0);
    s0.setSysFile(true);
    SetBuilder b(s0);
    b.Add({u"新宿区", u"しんじゅくく", 24, 2, 1397036, 356938, {}, 13104});
    b.Add({u"大阪市", u"おおさかし", 24, 1, 1355022, 346937, {}, 27100});
  }
  ~Rig() {
    platform::ClearScriptedAnswers();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  int16_t Request(int16_t shu, ustring text = {}, int32_t pval = 0) { return m.Command(shu, pval, text); }
  // Opens the pending text the way the host does on its next idle step.
  int16_t OpenPending() {
    const ustring t = m.CboNewFile();
    m.setCboNewFile({});
    return Request(63, t);
  }
  ustring Path(const std::string& rel) const { return U(root / rel); }

  // A native list of three items, one with every awkward character.
  void WriteList(const std::string& rel, const ustring& title = u"Trip") {
    CShsData s;
    SetBuilder b(s);
    b.Add({u"A(1)\"<&>", u"え(\"", 130, 3, 1397000, 356000, {}, 0, 0, {u"a.cgi?CODE=12&TYPE=x", u"", u""},
           u"line 1\r\n<IMG SRC=\"p.png\"> & TOKYO"});
    b.Add({u"TOKYO Tower", u"とうきょうたわー", 130, 2, 1397454, 356586});
    b.Add({u"Route", u"", 206, 1, 0, 0, {{1397000, 356000}, {1397100, 356100}, {1397200, 356050}}, 0xFF});
    placefiles::CshsFMake().MakeHtml2(Path(rel), title, 3, b.All(), s, 0, u"<!-- ZARVOCONT SHS=\"+1\" -->");
  }
  // a.zml titled "A" in slot 1, b.zml titled "B" in slot 2.
  void OpenTwo() {
    WriteList("a.zml", u"A");
    WriteList("b.zml", u"B");
    Request(63, u"a.zml");
    Request(63, u"b.zml");
  }
  // Every item of set n as the writer writes it: equal texts, equal items.
  std::vector<ustring> Tags(int16_t n) {
    std::vector<ustring> tags;
    CShsData& s = *m.Slot(n);
    for (int32_t i = s.Shsmin(); i <= s.Shsmax(); ++i)
      tags.push_back(placefiles::CShsFsub().HtmlTag(i, 0, s, placefiles::CShsFsub::InfoForPage(
                                                                 placefiles::CShsFsub::PlainInfo(s, i))));
    return tags;
  }

  static inline int serial = 0;
  fs::path root;
  platform::Form form;
  platform::ListView lview;
  Host host;
  CShsA m;
};

// ---- Open, edit, save, reopen ----------------------------------------------------------------

TEST(ShsFileLife, AListOpenedEditedSavedAndReopenedLosesNothing) {
  Rig r;
  r.WriteList("lists/trip.zml");
  EXPECT_EQ(r.Request(63, u"file://lists\\trip.zml"), 0);
  ASSERT_TRUE(r.m.Shon(1));
  CShsData& s = *r.m.Slot(1);
  EXPECT_EQ(r.m.sxno(), 1);
  EXPECT_EQ(s.Shsmax(), 3);
  EXPECT_EQ(s.STitle(), u"Trip");
  EXPECT_EQ(s.Get_Shsname(1), u"A(1)\"<&>");
  EXPECT_EQ(s.Get_Shspx(2), 1397454);  // no datum shift for TOKYO in a name
  EXPECT_EQ(s.Htmlcontstr(), u"<!-- ZARVOCONT SHS=\"+1\" -->");
  EXPECT_TRUE(fs::exists(runtime::ResolvePath(s.Tempfname())));
  ASSERT_EQ(r.host.opens.size(), 1u);
  EXPECT_EQ(r.host.opens[0].mode, 0);
  EXPECT_EQ(r.host.opens[0].nfname, u"file://lists\\trip.zml");
  ASSERT_EQ(r.host.opens[0].menu.size(), 2u);
  EXPECT_EQ(r.host.opens[0].menu[1], u"Trip\tfile://lists\\trip.zml");
  EXPECT_EQ(r.host.params.back(), (std::pair<int32_t, int32_t>{1, 0}));
  EXPECT_EQ(r.host.notices.front().first, 112);
  EXPECT_EQ(r.host.notices[1], (std::pair<int16_t, ustring>{101, u"file://lists\\trip.zmlを読み込み中。"}));
  EXPECT_EQ(r.host.notices.back().first, 111);

  // An edit: a new name with brackets and quotes, a moved point.
  s.setSno(2);
  s.setName(u"Tower (\"new\")");
  s.setPx(1397455);
  s.setDataChange(true);
  const std::vector<ustring> edited = r.Tags(1);
  const ustring oldCopy = s.Tempfname();

  EXPECT_EQ(r.Request(76), 0);
  EXPECT_FALSE(s.DataChange());
  EXPECT_TRUE(r.host.dialogs.empty());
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
  EXPECT_EQ(r.host.opens.back().mode, 1);
  EXPECT_TRUE(r.host.opens.back().nfname.empty());
  EXPECT_TRUE(r.host.Errors().empty());
}

// ---- Saves never overwrite a source of another format -----------------------------------------

TEST(ShsFileLife, SavingAnImportedListAsksForANewNameAndKeepsTheSource) {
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
  ASSERT_EQ(r.host.dialogs.size(), 1u);
  EXPECT_EQ(r.host.dialogs[0].opsv, 1);
  EXPECT_EQ(r.host.dialogs[0].title, u"新規ファイル");
  EXPECT_TRUE(s.DataChange());
  EXPECT_TRUE(r.m.CboNewFile().empty());

  // A name without a known ending is written as a native list.
  r.host.answers = {r.Path("lists/peaks")};
  r.Request(76);
  EXPECT_EQ(Bytes(r.root / "lists" / "peaks.ymd"), source);
  EXPECT_TRUE(fs::exists(r.root / "lists" / "peaks.zml"));
  EXPECT_FALSE(s.DataChange());
  EXPECT_EQ(s.sFileName(), r.Path("lists/peaks.zml"));
  EXPECT_EQ(r.m.Follow().saveAsFilter, 1);
  EXPECT_EQ(r.host.dialogs[1].index, 0);
  r.OpenPending();
  EXPECT_EQ(r.m.OpenSetCount(), 1) << "after save as the set is the new file only";
  EXPECT_EQ(r.m.Slot(1)->Get_Shsname(1), u"富士山");
  EXPECT_EQ(r.m.Slot(1)->fFileName(), u"file://" + r.Path("lists/peaks.zml"));
}

TEST(ShsFileLife, ALegacyListOfUnknownTypeOpensEmptyAndCannotBeSavedOverItsSource) {
  Rig r;
  std::ofstream(r.root / "old.zar") << "not a legacy list at all";
  r.Request(63, u"old.zar");
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"読み込みできないﾌｧｲﾙ形式です");
  ASSERT_TRUE(r.m.Shon(1));
  EXPECT_EQ(r.m.Slot(1)->STitle(), u"old.zar") << "titled by its own name, not its working copy's";
  r.m.Slot(1)->setDataChange(true);
  r.Request(76);  // the dialog is not answered
  EXPECT_EQ(Bytes(r.root / "old.zar"), "not a legacy list at all");
  EXPECT_EQ(r.host.dialogs.size(), 1u);
}

// ---- Files that cannot be read whole or replaced ---------------------------------------------

TEST(ShsFileLife, AListCutShortByANulByteIsReportedAndNotSavedOverItsFile) {
  Rig r;
  r.WriteList("lists/nul.zml");
  std::string bytes = Bytes(r.root / "lists" / "nul.zml");
  const size_t second = bytes.find("<A ", bytes.find("<A ") + 1);
  ASSERT_NE(second, std::string::npos);
  bytes.insert(second, 1, '\0');
  std::ofstream(r.root / "lists" / "nul.zml", std::ios::binary) << bytes;

  r.Request(63, u"lists/nul.zml");
  ASSERT_TRUE(r.m.Shon(1));
  CShsData& s = *r.m.Slot(1);
  EXPECT_EQ(s.Shsmax(), 1) << "what stands before the NUL";
  EXPECT_EQ(r.host.Errors(), (std::vector<ustring>{u"321 nul.zml"})) << "reported under its own name";
  s.setDataChange(true);
  r.Request(76);  // asks for a name; the dialog is cancelled
  ASSERT_EQ(r.host.dialogs.size(), 1u);
  EXPECT_EQ(Bytes(r.root / "lists" / "nul.zml"), bytes) << "three items are not replaced by one";
}

TEST(ShsFileLife, AFileBeyondTheCeilingIsReportedAndNeitherCopiedNorRead) {
  Rig r;
  {
    std::ofstream(r.root / "huge.zml");
  }
  fs::resize_file(r.root / "huge.zml", static_cast<std::uintmax_t>(runtime::kMaxWholeFileBytes) + 1);  // sparse
  // Working copies go to a temporary folder of this test's own, so that
  // what other tests copy meanwhile is not looked at.
  const fs::path tmp = r.root / "tmp";
  fs::create_directories(tmp);
  const char* was = std::getenv("TMPDIR");
  const std::string before = was ? was : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  r.Request(63, u"huge.zml");
  if (was) {
    ::setenv("TMPDIR", before.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_EQ(r.m.OpenSetCount(), 0);
  EXPECT_EQ(r.host.Errors(), (std::vector<ustring>{u"7 JOpensubfile"}));
  platform::TakeDialogRecords();
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(tmp, ec)) {
    if (!e.is_regular_file()) continue;
    EXPECT_LT(e.file_size(), 1u << 20) << e.path() << ": no copy of the huge file";
  }
}

TEST(ShsFileLife, AReadOnlyListIsNotReplacedBySave) {
  Rig r;
  r.WriteList("lists/ro.zml");
  r.Request(63, u"lists/ro.zml");
  CShsData& s = *r.m.Slot(1);
  const fs::path file = r.root / "lists" / "ro.zml";
  const std::string before = Bytes(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  s.setSno(1);
  s.setName(u"changed");
  s.setDataChange(true);
  r.Request(76);
  EXPECT_EQ(Bytes(file), before);
  EXPECT_TRUE(s.DataChange());
  EXPECT_EQ(r.host.Errors(), (std::vector<ustring>{u"70 make_Html"}));
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// Every field a list carries, item by item, as the set holds it (stored
// positions: a municipality's shown position is rounded, its stored one
// must not move).
struct Held {
  ustring name, yomi, info, links[3];
  uint8_t kind;
  int32_t x, y;
  std::vector<std::pair<int32_t, int32_t>> points;
  bool operator==(const Held& o) const {
    return name == o.name && yomi == o.yomi && info == o.info && links[0] == o.links[0] &&
           links[1] == o.links[1] && links[2] == o.links[2] && kind == o.kind && x == o.x && y == o.y &&
           points == o.points;
  }
};
std::ostream& operator<<(std::ostream& os, const Held& h) {
  return os << runtime::ToUtf8(h.name) << " kind " << int(h.kind) << " at " << h.x << "," << h.y;
}
std::vector<Held> HeldItems(CShsData& s, bool kinds = true) {
  std::vector<Held> out;
  for (int32_t n = s.Shsmin(); n <= s.Shsmax(); ++n) {
    if (s.Get_Shskubun(n) == 1) continue;
    s.setSno(n);
    Held h{s.Get_Shsname(n), s.Get_Shssyomi(n), s.Get_Johoonly(n), {}, kinds ? s.kubun() : uint8_t(0), 0, 0, {}};
    for (int16_t j = 1; j <= 3; ++j) h.links[j - 1] = s.Get_flink(n, j);
    s.StoredPxy(h.x, h.y);
    if (s.IsLine(n))
      for (int32_t i = 0; i <= s.LinePointmax(n); ++i) h.points.emplace_back(s.Get_LineX(n, i), s.Get_LineY(n, i));
    out.push_back(h);
  }
  return out;
}

// A CSV is the system's own only when it begins with the system's header:
// a GPS waypoint list and a spreadsheet's sheet are never written over, by
// a save or by the close question; the system's own CSV is written back.
TEST(ShsFileLife, OnlyTheSystemsOwnCsvIsWrittenBackOverItself) {
  const ustring header = placefiles::CShsFCsv::HeaderLine();
  const struct {
    const char* what;
    ustring text;
    bool own;
    ustring first;  // the first item's name
  } cases[] = {
      {"a GPS waypoint list",
       u"\"地点番号\",\"種別\"\r\n1,W,0,\"高尾山\",0,0,0,0,0,0,0.62328,2.43466\r\n"
       u"2,W,0,\"陣馬山\",0,0,0,0,0,0,0.62390,2.43302\r\n",
       false, u"高尾山"},
      {"a spreadsheet's sheet without the header",
       u"富士山,ふじさん,35.2138,138.4339,山,3,,,,,,\r\n箱根,はこね,35.1355,139.0630,点,2,,,,,,\r\n", false, u"箱根"},
      {"a sheet with headings of its own",
       u"名前,読み,緯度,経度\r\n箱根,はこね,35.1355,139.0630,点,2,,,,,,\r\n", false, u"箱根"},
      {"the system's own", header + u"\r\n箱根,はこね,35.1355,139.0630,点,2,,,溫泉,,,\r\n", true, u"箱根"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    runtime::WriteAllText(r.Path("lists/points.csv"), c.text);
    const std::string source = Bytes(r.root / "lists" / "points.csv");
    r.Request(63, u"lists/points.csv");
    ASSERT_TRUE(r.m.Shon(1));
    CShsData& s = *r.m.Slot(1);
    ASSERT_EQ(s.Get_Shsname(1), c.first);
    const std::vector<Held> imported = HeldItems(s);
    s.setDataChange(true);

    r.Request(76);  // a save dialog, when one comes, is cancelled
    if (c.own) {
      EXPECT_TRUE(r.host.dialogs.empty());
      EXPECT_FALSE(s.DataChange());
      r.OpenPending();
      EXPECT_EQ(HeldItems(*r.m.Slot(1)), imported);
      continue;
    }
    ASSERT_EQ(r.host.dialogs.size(), 1u);
    EXPECT_EQ(r.host.dialogs[0].title, u"新規ファイル");
    EXPECT_TRUE(s.DataChange());
    platform::QueueMsgBoxAnswer(platform::vbYes);  // the close question: save, then the dialog is cancelled
    EXPECT_EQ(r.Request(65), -1);
    platform::TakeDialogRecords();
    EXPECT_EQ(r.host.dialogs.size(), 2u);
    EXPECT_EQ(Bytes(r.root / "lists" / "points.csv"), source);

    // Saved under a new name, every position and text comes back.
    r.host.answers = {r.Path("lists/points.zml")};
    r.Request(76);
    EXPECT_EQ(Bytes(r.root / "lists" / "points.csv"), source);
    r.OpenPending();
    EXPECT_EQ(HeldItems(*r.m.Slot(1)), imported);
    EXPECT_TRUE(r.host.Errors().empty());
  }
}

// A list holding every kind, municipalities at positions that are no
// multiple of 100 among them, survives open -> save -> reopen unchanged,
// as a native list and as the system's CSV (which carries every kind that
// has a word).
TEST(ShsFileLife, AListOfEveryKindSurvivesSaveAndReopen) {
  Rig r;
  CShsData src;
  SetBuilder b(src);
  placestore::CShsItemk words;
  int i = 0;
  for (int kind = 0; kind <= 250; ++kind) {
    if (kind == 1 || (kind != 0 && words.Get_Itemtype(static_cast<uint8_t>(kind)).empty())) continue;
    ItemSpec it{u"名" + runtime::CStr(kind), u"よみ", static_cast<uint8_t>(kind), static_cast<uint8_t>(1 + i % 20),
                1395049 + 37 * i, 356250 + 53 * i};
    if (placestore::ShsKind::IsLineKind(static_cast<uint8_t>(kind)))
      it.points = {{1390011 + i, 350049 - i}, {1390151, 350250}, {1390249 + i, 350351}};
    if (placestore::ShsKind::IsMunicipality(static_cast<uint8_t>(kind))) it.code = 13100 + kind;
    if (placestore::ShsKind::IsColourKind(static_cast<uint8_t>(kind))) it.code = 0x0080FF;
    it.links[0] = i % 3 == 0 ? u"http://example.org/" + runtime::CStr(i) : u"";
    it.info = i % 2 == 0 ? u"説明 <" + runtime::CStr(i) + u"> & more" : u"";
    b.Add(it);
    ++i;
  }
  b.Add({u"港区", u"みなとく", 27, 8, 1397449, 356581, {}, 13103});
  b.Add({u"終点", u"しゅうてん", 130, 1, 1397000, 356000});
  placefiles::CshsFMake().MakeHtml2(r.Path("lists/all.zml"), u"All", static_cast<int32_t>(b.All().size()), b.All(),
                                    src, 0, u"");
  const std::vector<Held> want = HeldItems(src);

  r.Request(63, u"lists/all.zml");
  ASSERT_TRUE(r.m.Shon(1));
  EXPECT_EQ(HeldItems(*r.m.Slot(1)), want);
  r.m.Slot(1)->setDataChange(true);
  r.Request(76);
  r.OpenPending();
  EXPECT_EQ(HeldItems(*r.m.Slot(1)), want) << "after a save";

  // The same as the system's CSV, saved over itself once more.
  r.host.answers = {r.Path("lists/all.csv")};
  r.Request(77);
  r.OpenPending();
  ASSERT_EQ(r.m.Slot(1)->sFileName(), r.Path("lists/all.csv"));
  auto csvWant = HeldItems(src, false);
  EXPECT_EQ(HeldItems(*r.m.Slot(1), false), csvWant);
  r.m.Slot(1)->setDataChange(true);
  r.Request(76);
  EXPECT_EQ(r.host.dialogs.size(), 1u) << "the system's own CSV is written back";
  r.OpenPending();
  EXPECT_EQ(HeldItems(*r.m.Slot(1), false), csvWant);
  EXPECT_TRUE(r.host.Errors().empty());
}

// More items than 16 bits count are saved and read back, native and CSV.
TEST(ShsFileLife, AListOfMoreThan32767ItemsIsSavedAndReadBackWhole) {
  Rig r(false);
  CShsData src;
  SetBuilder b(src);
  for (int i = 1; i <= 40000; ++i) b.Add({u"点" + runtime::CStr(i), u"", 130, 1, 1300000 + i, 350000 - i});
  placefiles::CshsFMake().MakeHtml2(r.Path("big.zml"), u"Big", 40000, b.All(), src, 0, u"");
  for (const char* name : {"big.zml", "big.csv"}) {
    SCOPED_TRACE(name);
    if (std::string(name) == "big.csv") {
      r.host.answers = {r.Path(name)};
      r.Request(77);
      r.Request(65);
      r.Request(63, r.Path(name));
    } else {
      r.Request(63, r.Path(name));
    }
    CShsData& s = *r.m.Slot(r.m.sxno());
    ASSERT_EQ(s.Shsmax(), 40000);
    s.setDataChange(true);
    r.Request(76);
    r.Request(65);
    r.Request(63, r.Path(name));
    CShsData& back = *r.m.Slot(r.m.sxno());
    ASSERT_EQ(back.Shsmax(), 40000);
    EXPECT_EQ(back.Get_Shsname(32768), u"点32768");
    EXPECT_EQ(back.Get_Shsname(40000), u"点40000");
    EXPECT_EQ(back.Get_Shspx(40000), 1340000);
    EXPECT_EQ(back.Get_Shspy(33000), 317000);
  }
  EXPECT_TRUE(r.host.Errors().empty());
}

// A file that is no list page is reported through the error path under its
// own name, and nothing is opened over it; a page without a title is
// titled by its file name, never by its working copy's.
TEST(ShsFileLife, ABrokenListIsReportedAndNotOpened) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"plain text", "this is not a list\r\nat all\r\n"},
      {"bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<A HREF", 24)},
      {"a spreadsheet saved under the ending", "名前,読み\r\n箱根,はこね\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    std::ofstream(r.root / "broken.zml", std::ios::binary) << c.bytes;
    r.Request(63, u"broken.zml");
    EXPECT_EQ(r.m.OpenSetCount(), 0);
    EXPECT_EQ(r.host.Errors(), std::vector<ustring>{u"321 broken.zml"});
    EXPECT_TRUE(platform::TakeDialogRecords().empty()) << "no not-found box besides";
    EXPECT_EQ(r.host.remakes, std::vector<int16_t>{109});
    EXPECT_EQ(Bytes(r.root / "broken.zml"), c.bytes);
  }

  Rig r;
  std::ofstream(r.root / "untitled.zml", std::ios::binary)
      << "<HTML><BODY><TABLE>\r\n<TR><TD><A HREF=\"\" ALT=\"x(x)\" POS=\"35.4000,139.4500\">x</a></TD>\r\n"
         "</TABLE></BODY></HTML>\r\n";
  r.Request(63, u"untitled.zml");
  ASSERT_TRUE(r.m.Shon(1));
  EXPECT_EQ(r.m.Slot(1)->STitle(), u"untitled.zml");
  EXPECT_EQ(r.m.Slot(1)->Get_GrpName(0), u"untitled.zml");
  EXPECT_EQ(r.host.opens.back().menu[1], u"untitled.zml\tuntitled.zml");
}

// ---- Closing ----------------------------------------------------------------------------------

TEST(ShsFileLife, YesThenACancelledSaveDialogKeepsTheSetOpenAndChanged) {
  Rig r;
  runtime::WriteAllText(r.Path("peaks.ymd"), u"富士山 35.2138 138.4339 3776 ふじさん A\r\n");
  r.Request(63, u"peaks.ymd");
  CShsData& s = *r.m.Slot(1);
  s.setDataChange(true);
  const ustring copy = s.Tempfname();

  platform::QueueMsgBoxAnswer(platform::vbYes);
  EXPECT_EQ(r.Request(65), -1);
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"peaks.ymdは変更されています。保存しますか？");
  EXPECT_EQ(boxes[0].buttons & 7, platform::vbYesNoCancel);
  ASSERT_EQ(r.host.dialogs.size(), 1u);
  EXPECT_EQ(r.host.dialogs[0].defex, u"ZML");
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
  EXPECT_FALSE(fs::exists(runtime::ResolvePath(copy)));
  EXPECT_NE(runtime::ReadAllText(r.Path("mine.csv")).find(u"富士山"), ustring::npos);
}

TEST(ShsFileLife, CloseAllGoesOnPastACancelAndAnswersIt) {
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
  r.m.Sx_Change(0);
  r.Request(63, u"lists/a.zml");
  EXPECT_EQ(r.m.sxno(), 1);
  EXPECT_EQ(r.m.Slot(1)->Get_Shsname(1), u"changed");
}

TEST(ShsFileLife, SaveAsOntoTheFileOfAnotherSetClosesThatSetFirst) {
  Rig r;
  r.OpenTwo();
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
  fs::remove_all(r.root / "gone");
  r.Request(76);
  EXPECT_TRUE(s.DataChange());
  EXPECT_TRUE(r.m.CboNewFile().empty());
  ASSERT_EQ(r.host.Errors().size(), 1u);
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

  std::ofstream(r.root / "empty.zml");
  for (const ustring text : {u"missing.zml", u"empty.zml"}) {
    r.Request(63, text);
    auto boxes = platform::TakeDialogRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, text + u" が見つかりません。");
    EXPECT_EQ(boxes[0].title, u"FileOpen Error");
  }
  EXPECT_EQ(r.m.OpenSetCount(), 0);
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{109, 109, 109}));
}

TEST(ShsFileLife, AReloadPutsTheSetBackIntoItsOwnSlot) {
  Rig r;
  r.OpenTwo();
  r.m.Sx_Change(1);
  r.Request(65);  // slot 1 free, b in slot 2
  ASSERT_FALSE(r.m.Shon(1));
  ASSERT_TRUE(r.m.Shon(2));
  r.m.Select(2, 3, 1);
  EXPECT_EQ(r.Request(64, u"b.zml"), 0);
  EXPECT_TRUE(r.m.Shon(2));
  EXPECT_FALSE(r.m.Shon(1));
  EXPECT_EQ(r.m.sxno(), 2);
  EXPECT_EQ(r.m.Itemno(), 3);

  // Cancel in the save question: nothing read again.
  r.m.Slot(2)->setDataChange(true);
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  r.host.opens.clear();
  r.Request(64, u"b.zml");
  EXPECT_TRUE(r.m.Slot(2)->DataChange());
  EXPECT_TRUE(r.host.opens.empty());
}

// ---- Names from outside -------------------------------------------------------------------------------

TEST(ShsFileLife, RelativeNamesStayInsideTheProgramFolder) {
  Rig r;
  const fs::path outside = r.root.parent_path() / ("zvlife-outside-" + std::to_string(::getpid()) + ".zml");
  {
    CShsData s;
    SetBuilder(s).Add({u"outside", u"", 130, 1, 1, 1});
    placefiles::CshsFMake().MakeHtml2(U(outside), u"o", 1, {1}, s, 0, u"");
  }
  const ustring name = U(outside.filename());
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
    timer.setInterval(10);
    timer.setEnabled(true);
  }
  ~DialogCanceller() override { timer.setEvents(nullptr); }
  void Timer(platform::Control&) override {
    for (platform::Form* f : platform::Form::Forms())
      if (auto* d = dynamic_cast<placeui::frmItem*>(f); d && d->Visible() && d->Ready()) {
        ++cancelled;
        d->cmdB(1).setValue(true);
        return;
      }
  }
};

// Sets an environment variable for a scope and puts it back.
struct ScopedEnv {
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
  bool had_ = false;
  std::string old_;
};

// Runs a step from inside the first property dialog the editing side
// shows, as the host's timer, a hand-over or DDE does, then closes it.
struct DialogStep : platform::ControlEvents {
  platform::Form owner{u"frmStep"};
  platform::Timer timer{owner, u"tmrStep"};
  std::function<void()> step;
  int okButton = 1;  // 0: OK, 1: cancel
  int ran = 0;
  DialogStep() {
    timer.setEvents(this);
    timer.setInterval(10);
    timer.setEnabled(true);
  }
  ~DialogStep() override { timer.setEvents(nullptr); }
  void Timer(platform::Control&) override {
    for (platform::Form* f : platform::Form::Forms())
      if (auto* d = dynamic_cast<placeui::frmItem*>(f); d && d->Visible() && d->Ready()) {
        timer.setEnabled(false);
        ++ran;
        step();
        d->cmdB(okButton).setValue(true);
        return;
      }
  }
};

TEST(ShsFileLife, ASetWhosePropertyDialogIsOpenIsNeitherReplacedNorClosedUnderIt) {
  struct Case {
    const char* what;
    int16_t shu;
    bool sameFile;  // the text names the open list itself
    int okButton;
  };
  const Case cases[] = {
      {"the same list handed on, cancelled", 63, true, 1},
      {"the same list handed on, OK", 63, true, 0},
      {"another list handed on", 63, false, 1},
      {"close", 65, false, 1},
      {"close all", 66, false, 1},
      {"reload", 64, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.WriteList("a.zml", u"A");
    r.WriteList("b.zml", u"B");
    r.Request(63, u"a.zml");
    ASSERT_TRUE(r.m.Shon(1));
    CShsData* before = r.m.Slot(1);
    const std::vector<ustring> tags = r.Tags(1);
    const ustring text = c.sameFile ? ustring(u"a.zml") : ustring(u"b.zml");
    DialogStep person;
    person.okButton = c.okButton;
    CShsData* during = nullptr;
    person.step = [&] {
      r.Request(c.shu, c.shu == 63 || c.shu == 64 ? text : ustring());
      during = r.m.Slot(1);
    };
    r.Request(60);  // ファイル -> プロパティ
    ASSERT_EQ(person.ran, 1);
    EXPECT_EQ(during, before);
    EXPECT_EQ(r.m.Slot(1), before);
    EXPECT_EQ(r.Tags(1), tags);
    EXPECT_EQ(r.m.OpenSetCount(), 1);
    // A list handed on waits for the host's next step and opens then.
    EXPECT_EQ(r.m.CboNewFile(), c.shu == 63 ? text : ustring());
    if (c.shu == 63) {
      r.OpenPending();
      EXPECT_EQ(r.m.OpenSetCount(), c.sameFile ? 1 : 2);
    }
  }
}

TEST(ShsFileLife, ListDialogsStartInTheFolderUsedLastElseThePersonsDocuments) {
  Rig r;
  const fs::path home = r.root / "home";
  fs::create_directories(home / "Documents");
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
  r.Request(62);
  r.Request(61);
  ASSERT_EQ(r.host.dialogs.size(), 2u);
  EXPECT_EQ(r.host.dialogs[1].idir, r.Path("lists") + u"/");
}

TEST(ShsFileLife, NewFileProposesTheNextFreeNameAndOpensIt) {
  Rig r;
  DialogCanceller person;  // the new list's file page
  fs::create_directories(r.root / "user");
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
  EXPECT_EQ(person.cancelled, 1);
}

TEST(ShsFileLife, OpenDialogLeavesThePendingText) {
  Rig r;
  r.Request(62);  // cancelled
  EXPECT_TRUE(r.m.CboNewFile().empty());
  r.host.answers = {r.Path("lists/a.zml")};
  r.Request(62);
  EXPECT_EQ(r.m.CboNewFile(), u"file://" + r.Path("lists/a.zml"));
  EXPECT_EQ(r.m.LoadPass(), r.Path("lists") + u"/");
  EXPECT_EQ(r.host.dialogs[1].title, u"情報ファイルを開く");
  EXPECT_EQ(r.host.dialogs[1].opsv, 0);
}

TEST(ShsFileLife, SaveAsOfTheBuiltInSetWritesTheResultList) {
  Rig r;
  r.host.answers = {r.Path("none.zml"), r.Path("rows.csv")};
  r.Request(77);
  EXPECT_FALSE(fs::exists(r.root / "none.zml")) << "no rows, no file";
  r.m.List_GroupOfItem(0, 0);
  r.Request(77);
  const ustring csv = runtime::ReadAllText(r.Path("rows.csv"));
  EXPECT_NE(csv.find(u"新宿区"), ustring::npos);
  EXPECT_NE(csv.find(u"大阪市"), ustring::npos);
  EXPECT_EQ(r.m.Follow().saveAsFilter, 2);
  EXPECT_EQ(r.host.dialogs[1].index, 1);
  EXPECT_EQ(r.m.OpenSetCount(), 0);
}

TEST(ShsFileLife, PicturesAndAFullTable) {
  Rig r;
  r.Request(63, u"C:\\maps\\a.BMP");
  std::vector<int16_t> codes;
  for (const auto& n : r.host.notices) codes.push_back(n.first);
  EXPECT_EQ(codes, (std::vector<int16_t>{112, 101, 101, 111}));
  EXPECT_TRUE(r.host.opens.empty());

  for (int i = 1; i <= CShsA::kMaxSlot; ++i) r.m.Sx_Alloc();
  r.WriteList("a.zml");
  r.Request(63, u"a.zml");
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"Openfile Full");
  EXPECT_EQ(r.host.params.back().second, -1);
}

TEST(ShsFileLife, TheSystemLinkFileAttachesTextsAndIsWrittenOnlyWhenChanged) {
  Rig r;
  std::ofstream(r.root / "links.zml")
      << "<HTML><BODY><TABLE>\r\n<TR><TD><A HREF=\"http://x/\" HREF2=\"\" HREF3=\"\" CODE=\"13104\">s</A>note</TD>\r\n"
         "</TABLE></BODY></HTML>\r\n";
  r.Request(68, u"links.zml");
  CShsData& s0 = *r.m.Slot(0);
  EXPECT_EQ(s0.Get_flink(1, 1), u"http://x/");
  EXPECT_EQ(s0.Get_Johoonly(1), u"note");
  EXPECT_TRUE(s0.Tempfname().empty());
  EXPECT_TRUE(s0.STitle().empty());
  EXPECT_EQ(r.m.OpenSetCount(), 0);

  const std::string before = Bytes(r.root / "links.zml");
  r.Request(69);
  EXPECT_EQ(Bytes(r.root / "links.zml"), before);
  s0.setSysDataChange(true);
  r.Request(69);
  EXPECT_NE(Bytes(r.root / "links.zml").find("<TITLE>LINKS</TITLE>"), std::string::npos);
  EXPECT_FALSE(s0.SysDataChange());
  EXPECT_TRUE(r.host.Errors().empty());
}

// A link file that cannot be written is reported once, and the built-in
// set stays changed, so nothing is taken as kept.
TEST(ShsFileLife, ALinkFileThatCannotBeWrittenIsReportedAndStaysChanged) {
  Rig r;
  r.Request(68, u"gone/links.zml");  // its folder does not exist
  platform::TakeDialogRecords();     // the not-found message of the read
  CShsData& s0 = *r.m.Slot(0);
  s0.setSysDataChange(true);
  r.host.notices.clear();
  r.Request(69);
  const std::vector<ustring> errors = r.host.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(u"SysLinkSave"), ustring::npos) << runtime::ToUtf8(errors[0]);
  EXPECT_TRUE(s0.SysDataChange());
  EXPECT_FALSE(fs::exists(r.root / "gone"));
  // Once the folder is there, the next save writes and clears the flag.
  fs::create_directories(r.root / "gone");
  r.Request(69);
  EXPECT_TRUE(fs::exists(r.root / "gone" / "links.zml"));
  EXPECT_FALSE(s0.SysDataChange());
  EXPECT_EQ(r.host.Errors().size(), 1u);

  // A link name that climbs out of the program folder names no file to
  // write: reported the same way, the set still changed.
  Rig out;
  out.Request(68, u"..\\links.zml");
  platform::TakeDialogRecords();
  out.m.Slot(0)->setSysDataChange(true);
  out.host.notices.clear();
  out.Request(69);
  EXPECT_EQ(out.host.Errors(), std::vector<ustring>{u"52 SysLinkSave"});
  EXPECT_TRUE(out.m.Slot(0)->SysDataChange());
}

TEST(ShsFileLife, TheAnchorOfAnItemAndTheEditorsRequests) {
  Rig r;
  r.WriteList("a.zml");
  r.Request(63, u"a.zml");
  ustring tag;
  int32_t item = 2;
  r.m.Command(85, item, tag);
  EXPECT_EQ(tag.rfind(u"<A HREF=\"\" ALT=\"TOKYO Tower(とうきょうたわー)\"", 0), 0u) << runtime::ToUtf8(tag);
  // The editing requests, every question and dialog cancelled.
  DialogCanceller person;
  for (int i = 0; i < 8; ++i) platform::QueueMsgBoxAnswer(platform::vbCancel);
  for (int16_t shu : {56, 57, 58, 59, 60, 79, 81}) EXPECT_EQ(r.Request(shu), 0);
  int32_t shown = 0;
  for (int32_t n = 1; n <= r.m.Slot(1)->Shsmax(); ++n) shown += r.m.Slot(1)->Get_Shskubun(n) != 1;
  EXPECT_EQ(shown, 3);
}

}  // namespace
