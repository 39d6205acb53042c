// The settings file read as a table (good and hostile), the command line,
// the text routines and the folders proposed for the install.
#include "setup/SetupState.h"

#include "SetupFixture.h"
#include "platform/Registry.h"
#include "setup/SetupMain.h"

using namespace setup_test;
using setup::Role;

namespace {

// Checks how a settings text becomes a SetupState. Read puts the text on the medium and fills a
// fresh state; load_file_entry and load_group_entry then put one numbered entry into the state's
// shared entry fields. Each load replaces what the one before left, so the expectations on an
// entry must stand between its own load and the next.
class SetupStateTest : public SetupTest {
 protected:
  // Reads inf as the medium's settings file.
  bool Read(ustring_view inf, setup::SetupState& s) {
    // Only the settings file goes onto the medium here. The counts and target paths come out the
    // same without the product's files, so these tests need no MakeMedium.
    runtime::WriteAllText(Media() + u"setup.INF", inf);
    // A whole new state is assigned, so nothing of an earlier Read is left and one variable can
    // serve two texts in a test.
    s = State();
    return setup::read_setup_inf(s);
  }
};

TEST_F(SetupStateTest, TheCommandLineChoosesTheRole) {
  // One leading slash is passed over and the next letter decides: r in either case is the request,
  // but only a small x is the run, so "X /a/setup" installs. A second slash is no letter, so "//r"
  // installs too. The path is the rest after the blank with its inner blanks, and stays empty for
  // a bare "x".
  const struct {
    ustring text;
    Role role;
    ustring path;
  } cases[] = {
      {u"", Role::Install, u""},
      {u"/r", Role::UninstallRequest, u""},
      {u"r", Role::UninstallRequest, u""},
      {u"/R", Role::UninstallRequest, u""},
      {u"Remove everything", Role::UninstallRequest, u""},
      {u"X /a/setup", Role::Install, u""},
      {u"x /home/u/My Apps/setup", Role::UninstallRun, u"/home/u/My Apps/setup"},
      {u"/x /a/setup", Role::UninstallRun, u"/a/setup"},
      {u"x", Role::UninstallRun, u""},
      {u"//r", Role::Install, u""},
  };
  for (const auto& c : cases) {
    const setup::CommandLine l = setup::read_command_line(c.text);
    EXPECT_EQ(l.role, c.role) << ToUtf8(c.text);
    EXPECT_EQ(l.path, c.path) << ToUtf8(c.text);
  }
}

TEST_F(SetupStateTest, TheSettingsFileIsNamedAfterTheProgram) {
  // Only an ending of ".exe", in either case, gives way to ".INF"; another ending stays, so
  // "inst.sh" becomes "inst.sh.INF".
  EXPECT_EQ(setup::inf_name_for(u"setup.exe"), u"setup.INF");
  EXPECT_EQ(setup::inf_name_for(u"SETUP.EXE"), u"SETUP.INF");
  EXPECT_EQ(setup::inf_name_for(u"setup"), u"setup.INF");
  EXPECT_EQ(setup::inf_name_for(u"inst.sh"), u"inst.sh.INF");
}

TEST_F(SetupStateTest, AGoodFileGivesItsTitleFolderAndEntries) {
  setup::SetupState s;
  ASSERT_TRUE(Read(kProductInf, s));
  EXPECT_EQ(s.title, u"地図帳テスト");
  EXPECT_EQ(s.folder_name, u"ZarvoTest");
  EXPECT_FALSE(s.tsr);
  // No earlier install is recorded for this product, so the proposal is the default folder below
  // XDG_DATA_HOME, which the fixture sets.
  EXPECT_EQ(s.install_dir, Home() + u".local/share/ZarvoTest/");
  EXPECT_EQ(s.file_count, 4);
  EXPECT_EQ(s.group_count, 2);
  // The line is "readme.txt,doc\readme.txt": the part before the comma is the source on the
  // medium, the part after it the target below the install folder, with its backslash turned into
  // a slash.
  setup::load_file_entry(s, 3);
  EXPECT_EQ(s.entry_text, u"readme.txt");
  EXPECT_EQ(s.entry_target, s.install_dir + u"doc/readme.txt");
  // entry_rel is the place in entry_target where the part below the install folder begins, here
  // the "d" of "doc/readme.txt".
  EXPECT_EQ(s.entry_rel, s.install_dir.size());
  EXPECT_TRUE(s.entry_safe);
  // Entries -1 and 0 have no line in [Install]; they stand for the setup program itself and its
  // settings file, which are installed along with the numbered files.
  setup::load_file_entry(s, -1);
  EXPECT_EQ(s.entry_target, s.install_dir + u"setup");
  setup::load_file_entry(s, 0);
  EXPECT_EQ(s.entry_target, s.install_dir + u"setup.INF");
  setup::load_group_entry(s, 2);
  EXPECT_EQ(s.entry_text, u"道具");
  EXPECT_EQ(setup::entry_path_and_arguments(s),
            std::make_pair(s.install_dir + u"tool", ustring(u"-q \"two words\"")));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SetupStateTest, CountsStopAtTheFirstGapAndTSRNeedsItsOne) {
  setup::SetupState s;
  // File keys 1, 2 and 4 count as 2, since 3 is missing and 4 is never reached. In [Group] the
  // second value has no comma and ends the count at 1, although the third is well formed.
  ASSERT_TRUE(Read(u"[Install]\r\nTitle=T\r\nFolder=F\r\nTSR=1x\r\n1=a\r\n2=b\r\n4=d\r\n"
                   u"[Group]\r\n1=A,a\r\n2=no comma\r\n3=C,c\r\n",
                   s));
  EXPECT_TRUE(s.tsr);
  EXPECT_EQ(s.file_count, 2);
  EXPECT_EQ(s.group_count, 1);
  // TSR goes by its first character: "1x" above switches it on, "01" does not. An entry with
  // nothing before its comma ends the count like a gap, so "1=,target" gives 0 files even with
  // "2=b" after it.
  ASSERT_TRUE(Read(u"[Install]\r\nTitle=T\r\nFolder=F\r\nTSR=01\r\n1=,target\r\n2=b\r\n[Group]\r\n1=,a\r\n", s));
  EXPECT_FALSE(s.tsr);
  EXPECT_EQ(s.file_count, 0);
  EXPECT_EQ(s.group_count, 0);
}

TEST_F(SetupStateTest, ABrokenOrHostileFileIsRefusedWithItsMessage) {
  const ustring bad[] = {
      u"",                                                // no file contents
      u"[Install]\r\nFolder=F\r\n",                       // no title
      u"[Install]\r\nTitle=T\r\n",                        // no folder
      u"[Install]\r\nTitle=T\r\nFolder=../../etc\r\n",    // a folder that climbs
      u"[Install]\r\nTitle=T\r\nFolder=a/b\r\n",          // a folder of two levels
      u"[Install]\r\nTitle=T\r\nFolder=a\\b\r\n",         // a registry path of two levels
      u"[Install]\r\nTitle=T\r\nFolder=..\r\n",
  };
  for (const ustring& inf : bad) {
    setup::SetupState s;
    EXPECT_FALSE(Read(inf, s)) << ToUtf8(inf);
    // Boxes also empties the records, so each round sees just the message of its own text.
    EXPECT_EQ(Boxes(), std::vector<ustring>{u"設定ファイルが壊れているか、または見つかりません。"}) << ToUtf8(inf);
  }
  // A missing settings file ends every role with the message.
  fs::remove(root_ / "media/setup.INF");
  setup::SetupState s = State();
  // Even the uninstall request needs the settings file. The single box shows that it stopped with
  // result 1 before any question about the removal.
  EXPECT_EQ(setup::setup_main(u"/r", Media() + u"setup", s), 1);
  EXPECT_EQ(Boxes(), std::vector<ustring>{u"設定ファイルが壊れているか、または見つかりません。"});
}

TEST_F(SetupStateTest, EntryPathsMustStayInsideTheirFolders) {
  const struct {
    ustring value;
    bool safe;
  } cases[] = {
      {u"zarvo", true},
      {u"data\\japan.dat,pname\\japan.dat", true},
      {u"a.txt,sub/dir/a.txt", true},
      {u"地図.txt", true},
      {u"..\\..\\etc\\passwd", false},
      {u"ok.txt,../../.bashrc", false},
      {u"/etc/passwd", false},
      {u"ok.txt,/home/u/.profile", false},
      {u"a/./b", false},
      {u"C:\\WINDOWS\\win.ini", false},
      {u"*,*", false},
      {u"a?b", false},
      {u"sub//a", false},
      {u"sub/", false},
  };
  for (const auto& c : cases) {
    setup::SetupState s;
    // A bad path does not make the reading fail. It shows only in entry_safe after the load, so
    // code that uses an entry must look at that flag first. Source and target both count:
    // "ok.txt,../../.bashrc" is unsafe through its target alone.
    ASSERT_TRUE(Read(u"[Install]\r\nTitle=T\r\nFolder=F\r\n1=" + c.value + u"\r\n", s));
    setup::load_file_entry(s, 1);
    EXPECT_EQ(s.entry_safe, c.safe) << ToUtf8(c.value);
  }
  setup::SetupState s;
  // In the second entry only "a\b" is judged as a path. The same "C:\" that makes a file entry
  // unsafe is allowed in the arguments, which are passed on as text.
  ASSERT_TRUE(Read(u"[Install]\r\nTitle=T\r\nFolder=F\r\n[Group]\r\n1=Evil,../../bin/sh,-c x\r\n2=Ok,a\\b,C:\\x y\r\n", s));
  setup::load_group_entry(s, 1);
  EXPECT_FALSE(s.entry_safe);
  setup::load_group_entry(s, 2);
  EXPECT_TRUE(s.entry_safe);
  // The arguments keep their own backslashes.
  EXPECT_EQ(setup::entry_path_and_arguments(s).second, u"C:\\x y");
}

TEST_F(SetupStateTest, ACommaInTheInstallFolderIsNoArgumentMark) {
  setup::SetupState s;
  ASSERT_TRUE(Read(kProductInf, s));
  // The folder is changed after the reading, and the load builds the path from its present value.
  // A search for the first comma in the full path would give "/opt/a" with the arguments
  // "b/zarvo"; the search must begin behind the folder.
  s.install_dir = u"/opt/a,b/";
  setup::load_group_entry(s, 1);
  EXPECT_EQ(setup::entry_path_and_arguments(s), std::make_pair(ustring(u"/opt/a,b/zarvo"), ustring()));
}

TEST_F(SetupStateTest, AnEarlierInstallProposesItsFolder) {
  namespace reg = platform::Registry;
  const ustring key = ustring(setup::kUninstallKey) + u"ZarvoTest";
  // Quotes keep a path with blanks whole. Without them the value ends at the first blank, so
  // "/opt/My Apps/Zarvo/setup /r" leaves "/opt/My" and thus the folder "/opt/". A value with no
  // blank at all is taken as the folder itself. The root and relative paths are not proposed.
  const struct {
    ustring value;
    ustring folder;
  } cases[] = {
      {u"\"/opt/My Apps/Zarvo/setup\" /r", u"/opt/My Apps/Zarvo/"},
      {u"/opt/My Apps/Zarvo/setup /r", u"/opt/"},
      {u"/opt/Zarvo", u"/opt/Zarvo/"},
      {u"setup /r", Home() + u".local/share/ZarvoTest/"},  // no folder before the mark: the default stays
      {u"\"/setup\" /r", Home() + u".local/share/ZarvoTest/"},
      {u"\"relative/setup\" /r", Home() + u".local/share/ZarvoTest/"},
  };
  for (const auto& c : cases) {
    reg::SetValue(reg::Root::LocalMachine, key, u"UninstallString", c.value);
    setup::SetupState s;
    ASSERT_TRUE(Read(kProductInf, s));
    EXPECT_EQ(s.install_dir, c.folder) << ToUtf8(c.value);
  }
  // Without XDG_DATA_HOME the default lies under the home folder.
  reg::DeleteKey(reg::Root::LocalMachine, key);
  ::unsetenv("XDG_DATA_HOME");
  // The fixture sets XDG_DATA_HOME again before each test, so taking it away here does not reach
  // the next one.
  EXPECT_EQ(setup::default_install_dir(u"Abc"), Home() + u".local/share/Abc/");
}

TEST_F(SetupStateTest, TextRoutines) {
  // In CP932 the second byte of this character has the value of a backslash. A test on bytes would
  // take the text as already ended and add nothing; the test on characters adds one slash, and the
  // second call none.
  ustring t = u"/opt/ソ";
  setup::add_backslash(t);
  EXPECT_EQ(t, u"/opt/ソ/");
  setup::add_backslash(t);
  EXPECT_EQ(t, u"/opt/ソ/");
  ustring empty;
  setup::add_backslash(empty);
  EXPECT_EQ(empty, u"/");
  EXPECT_EQ(setup::num_key(12), u"12");
  // Positions count UTF-16 units, so the comma is at 1, not at 2 as in CP932 bytes, where the
  // first character takes two.
  EXPECT_EQ(setup::mbs_chr(u"表,a,b", u','), 1u);
  EXPECT_EQ(setup::mbs_chr(u"表示", u','), std::nullopt);
  const ustring pair = u"a\U0001F5FEb";  // a character of two units
  // The pair fills units 1 and 2. A cut at 1 or 3 falls between characters; a cut at 2 would part
  // the two halves, and that is what true reports.
  EXPECT_FALSE(setup::mbs_split_at(pair, 1));
  EXPECT_TRUE(setup::mbs_split_at(pair, 2));
  EXPECT_FALSE(setup::mbs_split_at(pair, 3));
}

}  // namespace
