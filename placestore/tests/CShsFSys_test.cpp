// The gazetteer reader over small files built in a folder of the test.
#include "placestore/CShsFSys.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/File.h"
#include <unistd.h>

#include <filesystem>

#include "GazFixture.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"

namespace fs = std::filesystem;
using placestore::CShsData;
using placestore::CShsFSys;

namespace {

struct Notice {
  int16_t cmd;
  int32_t pval;
  std::u16string pstr;
};

// Keeps every notice in order of arrival, so tests can check which files were reported and where a
// load stopped.
struct Recorder : CShsFSys::Events {
  void Command(int16_t cmd, int32_t pval, const std::u16string& pstr) override { log.push_back({cmd, pval, pstr}); }
  std::vector<Notice> log;
};

// Gives each test its own folder, named after the process and the test, so that parallel runs
// don't overwrite each other's files. The destructor removes it with all its contents.
struct Gazetteer : ::testing::Test {
  Gazetteer() : dir(fs::temp_directory_path() / ("zvgaz-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    platform::EnsureApplication();
    fs::create_directories(dir / "pname");
    fsys.setEvents(&rec);
    // Empties the dialog records, so that boxes from an earlier test aren't counted in this one.
    platform::TakeDialogRecords();
  }
  ~Gazetteer() override { fs::remove_all(dir); }
  std::u16string Pattern(const char* p) const { return runtime::FromUtf8((dir / "pname").string()) + u"/" + runtime::FromUtf8(p); }
  runtime::Array<std::u16string> Patterns(std::initializer_list<const char*> ps) const {
    runtime::Array<std::u16string> a(0, static_cast<long>(ps.size()) - 1);
    long i = 0;
    for (const char* p : ps) a(i++) = Pattern(p);
    return a;
  }
  void Put(const char* name, const std::string& bytes) { gazfix::Write(dir / "pname" / name, bytes); }

  fs::path dir;
  // Declared before fsys, which is given its address, and so destroyed after it.
  Recorder rec;
  CShsFSys fsys;
  CShsData set;
};

// A file whose single group holds items 0..n-1 of entries.
gazfix::ItemFile OneGroup(const std::u16string& name, int n) {
  gazfix::ItemFile f;
  f.AddGroup(name, n);
  return f;
}

}  // namespace

// Init_Data answers -2 when no pattern finds a file, -1 when the load succeeds and 0 when it
// fails. Cmdfmax is the index of the last file, so -1 means none, and groups 1 to 0 are an empty
// range.
TEST_F(Gazetteer, NoFileAtAll) {
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat", ""}), false, set), -2);
  EXPECT_EQ(fsys.Cmdfmax(), -1);
  EXPECT_EQ(set.GrpSta(), 1);
  EXPECT_EQ(set.Grpend(), 0);
  EXPECT_FALSE(set.SysFile());
  EXPECT_FALSE(set.ReadOnly());
}

TEST_F(Gazetteer, ItemAndGroupOffsetsAcrossFiles) {
  // File 1: groups 1..3 over entries 1..1,234 (entry 0 in no group);
  // file 2: groups 1..2 over entries 0..99; file 3: one group.
  gazfix::ItemFile a;
  // The groups hold 1000 + 200 + 34 = 1,234 items.
  a.AddGroup(u"東京都", 1000, 24, 13101);
  a.AddGroup(u"神奈川県", 200);
  a.AddGroup(u"埼玉県", 34);
  a.title = u"日本";
  // Entry 0 belongs to no group: the groups start at entry 1.
  a.entries.insert(a.entries.begin(), gazfix::Rec{u"日本", u"にほん", 1, 2, 51});
  // A group's px and py are its first and last entry, so the entry put in front shifts both by
  // one.
  for (auto& g : a.groups) ++g.px, ++g.py;
  ASSERT_EQ(a.groups.back().py, 1235 - 1);
  Put("japan1.dat", a.Bytes());
  gazfix::ItemFile b = OneGroup(u"北海道", 99);
  b.AddGroup(u"青森県", 1);
  Put("japan2.dat", b.Bytes());
  gazfix::ItemFile c = OneGroup(u"世界", 3);
  c.title = u"世界";
  Put("world1.dat", c.Bytes());

  // The first pattern matches nothing and is passed over. Files are numbered from 0 in the order
  // of the patterns, so the world file comes last.
  EXPECT_EQ(fsys.Init_Data(Patterns({"map*.dat", "japan*.dat", "world*.dat"}), false, set), -1);
  ASSERT_EQ(fsys.Cmdfmax(), 2);
  EXPECT_EQ(runtime::ToUtf8(fsys.Cmdfname(0)), (dir / "pname" / "japan1.dat").string());
  EXPECT_EQ(set.GrpSta(), 1);
  EXPECT_EQ(set.Grpend(), 6);
  EXPECT_TRUE(set.SysFile());
  EXPECT_TRUE(set.ReadOnly());
  // File 1 ends at item 1,234: file 2 starts at 1,300; it ends at 1,399
  // (1,300 + 99): file 3 starts at 1,500.
  EXPECT_EQ(set.Get_Shsname(0), u"日本");
  EXPECT_EQ(set.Get_KenStasno(1), 1);
  EXPECT_EQ(set.Get_KenEndsno(3), 1234);
  EXPECT_EQ(set.Get_KenStasno(4), 1300);
  EXPECT_EQ(set.Get_KenEndsno(5), 1399);
  EXPECT_EQ(set.Get_KenStasno(6), 1500);
  EXPECT_EQ(set.Shsmax(), 1502);
  EXPECT_EQ(set.Get_Shsname(1300), u"北海道0");
  // Item numbers in the gap between two files must read as empty items of kind 0.
  EXPECT_EQ(set.Get_Shsname(1299), u"");
  EXPECT_EQ(set.Get_Shskubun(1299), 0);
  EXPECT_EQ(set.Get_Shsname(1235), u"");
  EXPECT_EQ(set.Get_Shsname(1500), u"世界0");
  EXPECT_EQ(set.Codeshsno(13101), 1);
  EXPECT_EQ(set.Get_Shssyomi(1), u"よみ");
  EXPECT_EQ(set.Get_KenDatFname(4), u"japan2.dat");
  EXPECT_EQ(set.Get_GrpName(2), u"神奈川県");
  // s1sname and s1syomi take a group number counted over all files, whereas s1px and s1py take a
  // file index and give that file's first and last group.
  EXPECT_EQ(fsys.s1sname(2), u"神奈川県");
  EXPECT_EQ(fsys.s1syomi(2), u"分類");
  EXPECT_EQ(fsys.s1px(1), 4);
  EXPECT_EQ(fsys.s1py(1), 5);
  EXPECT_EQ(fsys.s1px(2), 6);
  // Each file read gives one notice 117, carrying the file's index and its name without the
  // folder.
  ASSERT_EQ(rec.log.size(), 3u);
  EXPECT_EQ(rec.log[1].cmd, 117);
  EXPECT_EQ(rec.log[1].pval, 1);
  EXPECT_EQ(rec.log[1].pstr, u"japan2.dat");

  runtime::Array<std::u16string> entries;
  fsys.GetDatafileforTVW(Patterns({"map*.dat", "japan*.dat", "world*.dat"}), entries);
  ASSERT_EQ(entries.Count(), 3);
  // An entry joins the file name and the title from that file's header with a comma.
  EXPECT_EQ(entries(0), u"japan1.dat,日本");
  EXPECT_EQ(entries(2), u"world1.dat,世界");
}

// The next start is the last item plus one, cut down to a hundred, plus 100: 1,299 gives 1,300 and
// then 1,400, while 1,234 gives 1,235, then 1,200 and 1,300. At least one number between two files
// thus stays empty.
TEST_F(Gazetteer, AFileEndingAt1299MovesTheNextTo1400) {
  gazfix::ItemFile a = OneGroup(u"a", 1300);  // items 0..1,299
  Put("japan1.dat", a.Bytes());
  Put("japan2.dat", OneGroup(u"b", 1).Bytes());
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat"}), false, set), -1);
  EXPECT_EQ(set.Get_KenStasno(2), 1400);
}

// The second file's groups are 48 to 247, numbers that no longer fit a signed byte.
TEST_F(Gazetteer, GroupOffsetsOfManyGroups) {
  gazfix::ItemFile a, b;
  for (int k = 0; k < 47; ++k) a.AddGroup(u"県", 1);
  for (int k = 0; k < 200; ++k) b.AddGroup(u"国", 1);
  Put("japan1.dat", a.Bytes());
  Put("world1.dat", b.Bytes());
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat", "world*.dat"}), false, set), -1);
  EXPECT_EQ(fsys.s1px(1), 48);
  EXPECT_EQ(fsys.s1py(1), 247);
  EXPECT_EQ(set.Grpend(), 247);
}

// Point numbers in an item file count from 0 within its own line file, so loading must add the
// number of points read before. The 256 points of the first file fill two records of 128 exactly,
// which also tests the record boundary.
TEST_F(Gazetteer, LineItemsTakeThePointsOfTheLineFileReadNext) {
  // The first line file holds 256 points, the second 5: the second item
  // file's line points are numbered after the first's.
  std::vector<std::pair<int32_t, int32_t>> pts;
  for (int i = 0; i < 256; ++i) pts.push_back({1000 + i, 2000 + i});
  gazfix::ItemFile a = OneGroup(u"川", 1);
  a.entries[0].kubun = 201;
  a.entries[0].px = 10;
  a.entries[0].py = 19;
  Put("japan1.dat", a.Bytes());
  Put("japan1L.dat", gazfix::LineBytes(pts));
  gazfix::ItemFile b = OneGroup(u"線", 1);
  b.entries[0].kubun = 206;
  b.entries[0].px = 1;
  b.entries[0].py = 4;
  Put("japan2.dat", b.Bytes());
  // The small l and the capital extension must still be matched and recognised as a line file.
  Put("japan2l.DAT", gazfix::LineBytes({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat"}), false, set), -1);
  EXPECT_EQ(fsys.LineTotal(), 261);
  EXPECT_EQ(set.RegLineEnd(), 261);
  set.setSno(0);
  EXPECT_EQ(set.Px_Real(), 10);
  EXPECT_EQ(set.Py_Real(), 19);
  EXPECT_EQ(set.Get_Shspx(0), 1010);
  EXPECT_EQ(set.Get_LineY(0, 9), 2019);
  set.setSno(100);
  // The second file's point 1 becomes 256 + 1 = 257 and its point 4 becomes 260, so the line's
  // last point has index 3 and x = 5.
  EXPECT_EQ(set.Px_Real(), 257);
  EXPECT_EQ(set.Get_LineX(100, 3), 5);
  EXPECT_EQ(set.LinePointmax(100), 3);
  EXPECT_EQ(fsys.s1px(1), 0);  // a line file has no groups
  // Two item files and two line files each send a notice.
  EXPECT_EQ(rec.log.size(), 4u);
}

// A name without a dot is no line file even if it ends in L, and with several dots only the letter
// before the first one counts.
TEST_F(Gazetteer, FileKindsByTheLetterBeforeTheFirstDot) {
  EXPECT_TRUE(CShsFSys::IsLineFile(u"japan1L.dat"));
  EXPECT_TRUE(CShsFSys::IsLineFile(u"JAPAN1l.DAT"));
  EXPECT_FALSE(CShsFSys::IsLineFile(u"japanL1.dat"));
  EXPECT_FALSE(CShsFSys::IsLineFile(u"japanL"));
  EXPECT_TRUE(CShsFSys::IsLineFile(u"aL.b.c"));
}

// Letter case in the version doesn't matter, but the padding does: zero bytes instead of blanks
// make the load fail with a message box.
TEST_F(Gazetteer, TheVersionTextMustBeBlankPadded) {
  gazfix::ItemFile a = OneGroup(u"a", 2);
  a.version = u"ZARVOV3.4";
  Put("japan1.dat", a.Bytes());
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat"}), false, set), -1);

  CShsFSys other;
  CShsData set2;
  a.version = u"Zarvov3.4";
  a.versionPad = '\0';
  Put("japan1.dat", a.Bytes());
  // Emptied just before the call, so that the one box counted below comes from this load.
  platform::TakeDialogRecords();
  EXPECT_EQ(other.Init_Data(Patterns({"japan*.dat"}), false, set2), 0);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].prompt.find(u" Not Match"), std::u16string::npos);
  EXPECT_EQ(boxes[0].title, u"Error");
  EXPECT_FALSE(set2.SysFile());
}

TEST_F(Gazetteer, ADamagedFileEndsTheLoadAndKeepsWhatWasRead) {
  Put("japan1.dat", OneGroup(u"good", 5).Bytes());
  // The second file claims more items than it holds: its first group is
  // whole, its second runs past the end of the file.
  gazfix::ItemFile b = OneGroup(u"whole", 3);
  b.AddGroup(u"cut", 400);
  std::string bytes = b.Bytes();
  // Keeps the header block, 250 whole entries and 17 bytes of the next. The first group needs
  // entries 0 to 2, the second entries 3 to 402.
  bytes.resize(24000 + 80 * 250 + 17);
  Put("japan2.dat", bytes);
  Put("japan3.dat", OneGroup(u"never", 1).Bytes());
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat"}), false, set), 0);
  EXPECT_EQ(set.Get_Shsname(4), u"good4");
  // The first file ends at item 4, so the second starts at 100 and its whole group stays readable
  // after the failure.
  EXPECT_EQ(set.Get_Shsname(100), u"whole0");
  EXPECT_EQ(set.Get_Shsname(102), u"whole2");
  EXPECT_EQ(set.Get_GrpName(2), u"whole");
  // The group that could not be read whole leaves no name behind.
  EXPECT_EQ(set.Get_GrpName(3), u"");
  EXPECT_FALSE(set.SysFile());
  // Only the first file gets notice 117. The damaged one gives 102 with the error number and the
  // name of the failing step, and the third file is never reached.
  ASSERT_EQ(rec.log.size(), 2u);
  EXPECT_EQ(rec.log[0].cmd, 117);
  EXPECT_EQ(rec.log[1].cmd, 102);
  EXPECT_EQ(rec.log[1].pval, 62);
  EXPECT_EQ(rec.log[1].pstr, u"Cmdfileread2");
}

TEST_F(Gazetteer, AFileBeyondTheCeilingIsReportedNotRead) {
  Put("japan1.dat", "");
  // Sets the length to one byte over the limit without writing that much data.
  fs::resize_file(dir / "pname" / "japan1.dat", static_cast<std::uintmax_t>(runtime::kMaxWholeFileBytes) + 1);
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat"}), false, set), 0);
  ASSERT_EQ(rec.log.size(), 1u);
  EXPECT_EQ(rec.log[0].cmd, 102);
  EXPECT_EQ(rec.log[0].pval, runtime::ErrOutOfMemory);
  EXPECT_EQ(rec.log[0].pstr, u"Cmdfileread2");
}

// Unlike a damaged file, an empty one sends no notice, yet the load still fails and the file still
// counts among those found.
TEST_F(Gazetteer, AnEmptyItemFileFailsQuietly) {
  Put("japan1.dat", "");
  EXPECT_EQ(fsys.Init_Data(Patterns({"japan*.dat"}), false, set), 0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(fsys.Cmdfmax(), 0);
}

TEST_F(Gazetteer, APatternEndingInASeparatorIsSkipped) {
  Put("japan1.dat", OneGroup(u"a", 1).Bytes());
  // The first pattern names only a folder, so the file found by the second must get index 0.
  runtime::Array<std::u16string> p = runtime::Array<std::u16string>::Of(
      {runtime::FromUtf8((dir / "pname").string()) + u"\\", Pattern("japan*.dat")});
  EXPECT_EQ(fsys.Init_Data(p, false, set), -1);
  EXPECT_EQ(fsys.Cmdfmax(), 0);
}
