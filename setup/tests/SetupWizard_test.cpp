// The install wizard driven offscreen with scripted answers: the folder
// page's checks, the copy with its links and uninstall entry, Finish, a
// resident product, and pictures of the pages under build/pictures/.
#include "setup/SetupWizard.h"

#include "SetupFixture.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "platform/Snapshot.h"
#include "platform/UserInput.h"
#include "platform/Keys.h"
#include "setup/Shortcuts.h"
#include "setup/InstallCopy.h"

using namespace setup_test;
namespace reg = platform::Registry;

namespace {

// Drives a SetupWizard by its controls, without a person. Page 0 asks for the folder, page 1 for
// the options, and page 2 copies in steps run from the event loop, so a test must let Copy pump
// events before it looks at the result. Message boxes are recorded and taken with Boxes, while
// programs and documents to be started land in the fixture's lists through the state's two
// callbacks.
class SetupWizardTest : public SetupTest {
 protected:
  void SaveShot(setup::SetupWizard& w, const char* name) {
    // The pictures go below the build folder because TearDown removes the test's own temporary
    // folder.
    const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
    fs::create_directories(dir);
    platform::SavePng(platform::Snapshot(w.frm), FromUtf8((dir / name).string()));
  }
  // Runs the copy page to its end.
  void Copy(setup::SetupWizard& w) {
    // A failed ASSERT_ leaves only this helper; the calling test goes on with its next line.
    ASSERT_EQ(w.CurrentPage(), 2);
    // RunUntil gives up after 1000 rounds of 5 milliseconds, so a copy that never ends fails the
    // test after some seconds and does not hang it.
    ASSERT_TRUE(RunUntil([&] { return w.CopyDone(); }));
  }
};

TEST_F(SetupWizardTest, TheFolderPageRefusesRootsAndRelativeFolders) {
  MakeMedium();
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  // The wizard works on s itself: the chosen folder and the step count appear there. The state
  // must therefore be declared before the wizard, so that it outlives it.
  setup::SetupWizard w(s);
  w.Show();
  EXPECT_EQ(w.frm.Caption(), u"地図帳テストのインストール");
  EXPECT_EQ(w.lblPrompt.Caption(), u"地図帳テストのインストール先を指定してください");
  EXPECT_EQ(w.txtFolder.Text(), s.install_dir);
  EXPECT_FALSE(w.cmdBack.Enabled());
  SaveShot(w, "setup_folder_page.png");
  // An empty box and a row of slashes count as the root. The other message covers whatever is not
  // a clean absolute path: a relative name, a drive letter, and a path with ".." even when it
  // begins with an existing folder.
  const struct {
    ustring text;
    ustring message;
  } refused[] = {
      {u"", u"ルートディレクトリにはインストールできません。"},
      {u"/", u"ルートディレクトリにはインストールできません。"},
      {u"//", u"ルートディレクトリにはインストールできません。"},
      {u"Apps", u"「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。"},
      {u"C:\\Soft", u"「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。"},
      {Root() + u"/a/../../etc", u"「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。"},
  };
  for (const auto& r : refused) {
    w.txtFolder.setText(r.text);
    w.cmdNext.Press();
    EXPECT_EQ(w.CurrentPage(), 0) << ToUtf8(r.text);
    EXPECT_EQ(Boxes(), std::vector<ustring>{r.message}) << ToUtf8(r.text);
  }
  // A file in the way of a folder level keeps the page.
  Write(root_ / "file", "x");
  // The obstacle is one level above the folder asked for; the message names the level that could
  // not be made, not the whole path.
  w.txtFolder.setText(Root() + u"/file/Zarvo");
  w.cmdNext.Press();
  EXPECT_EQ(w.CurrentPage(), 0);
  EXPECT_EQ(Boxes(), std::vector<ustring>{Root() + u"/file - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"});
  // Browsing puts the folder chosen into the box; cancelling leaves it.
  fs::create_directories(root_ / "chosen");
  // The answer is queued before the button is pressed, since Press returns only after the dialog
  // has been answered. An empty answer, as in the second round, stands for Cancel.
  platform::QueueFolderDialogAnswer(Root() + u"/chosen");
  w.cmdBrowse.Press();
  EXPECT_EQ(w.txtFolder.Text(), Root() + u"/chosen/");
  platform::QueueFolderDialogAnswer(std::nullopt);
  w.cmdBrowse.Press();
  EXPECT_EQ(w.txtFolder.Text(), Root() + u"/chosen/");
  // A good folder is tried and left as it was: made levels above stay, the
  // last goes again.
  w.txtFolder.setText(Target());
  w.cmdNext.Press();
  EXPECT_EQ(w.CurrentPage(), 1);
  EXPECT_TRUE(fs::is_directory(root_ / "target"));
  EXPECT_FALSE(fs::exists(root_ / "target/Zarvo"));
  // Next carries the folder from the box into the state, where the copy and the links take it
  // from.
  EXPECT_EQ(s.install_dir, Target());
}

TEST_F(SetupWizardTest, AnInstallCopiesTheFilesMakesTheLinksAndTheUninstallEntry) {
  MakeMedium();
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  setup::SetupWizard w(s);
  w.Show();
  w.txtFolder.setText(Target());
  w.cmdNext.Press();
  ASSERT_EQ(w.CurrentPage(), 1);
  EXPECT_EQ(w.chkStartMenu.Value(), platform::vbChecked);
  EXPECT_EQ(w.chkDesktop.Value(), platform::vbUnchecked);
  // The desktop link is off unless asked for, so it is switched on here to have both kinds of link
  // checked below.
  w.chkDesktop.setValue(platform::vbChecked);
  SaveShot(w, "setup_options_page.png");
  w.cmdNext.Press();
  // No events have been pumped since Next, so the page is seen as it stands before the copy is
  // through: no way forward, and Finish still hidden.
  EXPECT_FALSE(w.cmdNext.Enabled());
  EXPECT_FALSE(w.cmdFinish.Visible());
  EXPECT_EQ(w.lblStatus.Caption(), u"ファイルをコピーしています...");
  SaveShot(w, "setup_copy_page.png");
  Copy(w);
  SaveShot(w, "setup_copy_done.png");
  EXPECT_EQ(Boxes(), std::vector<ustring>{});
  EXPECT_EQ(w.lblStatus.Caption(), u"インストールが完了しました。「完了」を押すと起動します。");
  EXPECT_TRUE(w.lblUninstallNote.Visible());
  EXPECT_FALSE(w.prgCopy.Visible());
  EXPECT_TRUE(w.cmdFinish.Visible() && w.cmdFinish.Enabled());
  EXPECT_FALSE(w.CopyFailed());

  // The files, with their sub-folders; programs stay programs, a read-only
  // source gives a writable copy.
  for (const char16_t* f : {u"setup", u"setup.INF", u"zarvo", u"tool", u"doc/readme.txt", u"pname/japan.dat"})
    EXPECT_TRUE(Exists(Target() + f)) << ToUtf8(f);
  EXPECT_EQ(Bytes(Target() + u"zarvo"), "main program");
  EXPECT_EQ(Bytes(Target() + u"pname/japan.dat"), "japan");
  // The medium's "zarvo" is executable, and the copy has to stay so, or Finish and the links could
  // not start it.
  EXPECT_EQ(fs::status(root_ / "target/Zarvo/zarvo").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(fs::status(root_ / "target/Zarvo/doc/readme.txt").permissions() & fs::perms::owner_write,
            fs::perms::owner_write);

  // The links: a menu folder named by the title with one link per group
  // entry, and one on the desktop to the main program.
  namespace shl = platform::ShellLink;
  const ustring menu = Apps() + u"地図帳テスト/";
  // OwnerOf answers the install folder a link belongs to, which tells this product's links from
  // others of the same name.
  EXPECT_EQ(shl::OwnerOf(menu + u"地図帳.desktop"), Target());
  const std::string tool = Bytes(menu + u"道具.desktop");
  // The line break in the text searched for makes sure that nothing follows the arguments, and the
  // quotes around "two words" must arrive unchanged.
  EXPECT_NE(tool.find("Exec=" + ToUtf8(Target()) + "tool -q \"two words\"\n"), std::string::npos) << tool;
  EXPECT_EQ(shl::OwnerOf(Desktop() + u"地図帳テスト.desktop"), Target());
  EXPECT_NE(Bytes(Desktop() + u"地図帳テスト.desktop").find("Exec=" + ToUtf8(Target()) + "zarvo\n"), std::string::npos);
  // A link that starts with the session is made only for a product with TSR=1.
  EXPECT_FALSE(Exists(Autostart() + u"地図帳テスト.desktop"));
  // Beside them the removal entry, which the note names.
  const std::string removal = Bytes(menu + u"setupの削除.desktop");
  EXPECT_NE(removal.find("Exec=" + ToUtf8(Target()) + "setup /r\n"), std::string::npos) << removal;
  EXPECT_EQ(shl::OwnerOf(menu + u"setupの削除.desktop"), Target());
  EXPECT_EQ(w.lblUninstallNote.Caption(),
            u"このソフトを削除するには、アプリケーションメニューの「setupの削除」を使ってください。");

  // The uninstall entry.
  const ustring key = ustring(setup::kUninstallKey) + u"ZarvoTest";
  EXPECT_EQ(reg::QueryValue(reg::Root::LocalMachine, key, u"DisplayName"), u"地図帳テスト");
  // The quotes matter when the value is read back: without them a folder with a blank in its name
  // would be cut at that blank when a later install looks for its proposal.
  EXPECT_EQ(reg::QueryValue(reg::Root::LocalMachine, key, u"UninstallString"), u"\"" + Target() + u"setup\" /r");

  // Finish starts the main program in the install folder and opens the
  // document.
  w.cmdFinish.Press();
  EXPECT_FALSE(w.frm.Loaded());
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], std::vector<ustring>{Target() + u"zarvo"});
  EXPECT_EQ(startedIn_[0], Target());
  // "Open=doc\readme.txt" is taken below the install folder with its backslash turned, so the
  // installed copy is opened and not the one on the medium.
  EXPECT_EQ(opened_, std::vector<ustring>{Target() + u"doc/readme.txt"});

  // A second install proposes the folder of the first.
  setup::SetupState again = State();
  // The proposal now comes from the UninstallString written above, cut back to its folder, and no
  // longer from the default below XDG_DATA_HOME.
  ASSERT_TRUE(setup::read_setup_inf(again));
  EXPECT_EQ(again.install_dir, Target());
}

TEST_F(SetupWizardTest, HostileEntriesAreNeitherCopiedNorStarted) {
  // All three sources can be found on the medium, so a failure comes from the refusal and not from
  // a missing file. Entry 1 climbs out through its target, entry 2 through its source, and entry 3
  // is a link that leads to a file in the home folder.
  MakeMedium(u"[Install]\r\nTitle=T\r\nFolder=F\r\nOpen=../outside.txt\r\n"
             u"1=zarvo,../../escaped\r\n2=../media/zarvo,x\r\n3=link,linked\r\n"
             u"[Group]\r\n1=Shell,../../../bin/sh,-c \"rm -rf ~\"\r\n");
  Write(root_ / "outside.txt", "outside");
  fs::create_symlink(root_ / "home/.profile", root_ / "media/link");
  Write(root_ / "home/.profile", "secret");
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  setup::SetupWizard w(s);
  w.Show();
  w.txtFolder.setText(Target());
  w.cmdNext.Press();
  w.cmdNext.Press();
  Copy(w);
  // The message names the source as written in the settings, even for entry 1, where the target is
  // at fault. A refused entry does not stop the copy: the later ones are still tried.
  EXPECT_EQ(Boxes(), (std::vector<ustring>{u"zarvo のコピーに失敗しました。", u"../media/zarvo のコピーに失敗しました。",
                                           u"link のコピーに失敗しました。"}));
  EXPECT_TRUE(w.CopyFailed());
  EXPECT_EQ(w.lblStatus.Caption(), u"インストール中にエラーがありました。「完了」を押すと起動します。");
  EXPECT_FALSE(Exists(Root() + u"/escaped"));
  EXPECT_FALSE(Exists(Target() + u"x"));
  EXPECT_FALSE(Exists(Target() + u"linked"));
  EXPECT_FALSE(Exists(Apps() + u"T/Shell.desktop"));
  w.cmdFinish.Press();
  // The first file, the first group entry and the document all lead out of the install folder, so
  // Finish closes the wizard and starts or opens nothing.
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(opened_.empty());
}

TEST_F(SetupWizardTest, AResidentProductSkipsTheOptionsAndStartsWithTheSession) {
  MakeMedium(u"[Install]\r\nTitle=常駐\r\nFolder=Resident\r\nTSR=1\r\n1=zarvo\r\n");
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  setup::SetupWizard w(s);
  w.Show();
  w.txtFolder.setText(Target());
  // One Next leads from page 0 straight to page 2, which Copy checks before it waits.
  w.cmdNext.Press();
  Copy(w);
  EXPECT_EQ(platform::ShellLink::OwnerOf(Autostart() + u"常駐.desktop"), Target());
  EXPECT_FALSE(Exists(Apps() + u"常駐.desktop"));
  EXPECT_FALSE(Exists(Desktop() + u"常駐.desktop"));
}

TEST_F(SetupWizardTest, EnterOnTheLastPageFinishes) {
  // One menu link (no groups), no menu box: the note names the program.
  MakeMedium(u"[Install]\r\nTitle=単独\r\nFolder=Single\r\n1=zarvo\r\n");
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  setup::SetupWizard w(s);
  w.Show();
  w.txtFolder.setText(Target());
  // The key goes to the control that has the focus, and the test never sets the focus. Each page
  // must therefore place it so that Enter moves on.
  platform::UserInput::KeyAtFocus(w.frm, platform::vbKeyReturn);
  ASSERT_EQ(w.CurrentPage(), 1);
  // Without a menu link there is no removal entry beside it either, so the note has to give the
  // installed program and "/r".
  w.chkStartMenu.setValue(platform::vbUnchecked);
  platform::UserInput::KeyAtFocus(w.frm, platform::vbKeyReturn);
  Copy(w);
  EXPECT_FALSE(Exists(Apps() + u"setupの削除.desktop"));
  EXPECT_EQ(w.lblUninstallNote.Caption(), u"このソフトを削除するには、「" + Target() + u"setup」を /r を付けて起動してください。");
  platform::UserInput::KeyAtFocus(w.frm, platform::vbKeyReturn);
  EXPECT_FALSE(w.frm.Loaded());
  ASSERT_EQ(started_.size(), 1u) << "Enter finished the install and started the program";
  EXPECT_EQ(started_[0], std::vector<ustring>{Target() + u"zarvo"});
}

TEST_F(SetupWizardTest, TheRemovalEntryStandsBesideASingleLinkAndGoesWithIt) {
  MakeMedium(u"[Install]\r\nTitle=単独\r\nFolder=Single\r\n1=zarvo\r\n");
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  setup::SetupWizard w(s);
  w.Show();
  w.txtFolder.setText(Target());
  w.cmdNext.Press();
  w.cmdNext.Press();
  Copy(w);
  // Without a [Group] section the menu gets one link named by the title, directly in the
  // applications folder and not in a folder of its own.
  EXPECT_EQ(platform::ShellLink::OwnerOf(Apps() + u"単独.desktop"), Target());
  EXPECT_NE(Bytes(Apps() + u"setupの削除.desktop").find("Exec=" + ToUtf8(Target()) + "setup /r\n"), std::string::npos);
  // With true as its last argument the call takes the menu link away; the removal entry made
  // beside it must go in the same call, or it would be left pointing at an install without its
  // link.
  EXPECT_TRUE(setup::make_shortcut(s, 0, true));
  EXPECT_FALSE(Exists(Apps() + u"単独.desktop"));
  EXPECT_FALSE(Exists(Apps() + u"setupの削除.desktop"));
}

TEST_F(SetupWizardTest, CancelBetweenStepsLeavesARemovableInstall) {
  MakeMedium();
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  setup::SetupWizard w(s);
  w.Show();
  w.txtFolder.setText(Target());
  w.cmdNext.Press();
  w.cmdNext.Press();
  // By the fourth step the setup program is copied and the uninstall entry written, as the checks
  // at the end show. This order is what makes a broken-off install removable.
  ASSERT_TRUE(RunUntil([&] { return s.step_no >= 4; }));
  w.frm.Unload();  // as the close box does; Cancel goes the same way
  EXPECT_FALSE(w.frm.Loaded());
  // The count may already be past 4, so it is noted after the unload. Pumping for 400 milliseconds
  // then gives any step still waiting the time to run; a wizard that did not stop its steps would
  // raise the count.
  const int steps = s.step_no;
  Pump(400);
  EXPECT_EQ(s.step_no, steps);
  EXPECT_TRUE(Exists(Target() + u"setup"));
  EXPECT_EQ(reg::QueryValue(reg::Root::LocalMachine, ustring(setup::kUninstallKey) + u"ZarvoTest", u"UninstallString"),
            u"\"" + Target() + u"setup\" /r");
}

TEST_F(SetupWizardTest, TheFreeSpaceQuestion) {
  // The figures count tens of bytes: 5242880 of them are 52428800 bytes, or 50 megabytes of
  // 1048576. The question is asked below 10485760, which is 100 megabytes, and one unit less still
  // shows as 100 because the number is rounded, not cut.
  EXPECT_TRUE(setup::free_space_question_needed(5242880));
  EXPECT_EQ(setup::free_megabytes(5242880), 50u);
  EXPECT_TRUE(setup::free_space_question_needed(10485759));
  EXPECT_EQ(setup::free_megabytes(10485759), 100u);
  EXPECT_FALSE(setup::free_space_question_needed(10485760));
  // Large disks do not wrap round.
  EXPECT_FALSE(setup::free_space_question_needed(std::uint64_t{1} << 40));
  EXPECT_EQ(setup::drive_free_tens(u"relative/"), 0u);
  // The install folder is usually not there yet at this point, since the folder page removes the
  // one it tried, so a path with missing levels must still give the free space.
  EXPECT_GT(setup::drive_free_tens(Root() + u"/not/yet/made/"), 0u);
}

}  // namespace
