// Removal: the request's confirmation and its copy, the run that removes
// exactly what was installed (and asks about what the person added), the
// [Reg] trees it may and may not take, the refusal of an unrecorded folder,
// and files that go later through the pending list.
#include "setup/Uninstall.h"

#include "SetupFixture.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "platform/Snapshot.h"
#include "runtime/Profile.h"
#include "setup/RemoveDialog.h"
#include "setup/SetupMain.h"
#include "setup/SetupWizard.h"

using namespace setup_test;
namespace reg = platform::Registry;

namespace {

class UninstallTest : public SetupTest {
 protected:
  // Installs the product from the medium into Target() with both links.
  void Install() {
    MakeMedium();
    setup::SetupState s = State();
    ASSERT_TRUE(setup::read_setup_inf(s));
    setup::SetupWizard w(s);
    w.Show();
    w.txtFolder.setText(Target());
    w.cmdNext.Press();
    w.chkDesktop.setValue(platform::vbChecked);
    w.cmdNext.Press();
    ASSERT_TRUE(RunUntil([&] { return w.CopyDone(); }));
    w.cmdCancel.Press();
    ASSERT_EQ(Boxes(), std::vector<ustring>{});
  }
  // The state of the uninstall run for the installed program, as setup's
  // start fills it, with the running copy at copy.
  setup::SetupState RunState(const ustring& copy) {
    setup::SetupState s = State();
    s.own_path = copy;
    s.setup_dir = Target();
    s.inf_path = Target() + u"setup.INF";
    EXPECT_TRUE(setup::read_setup_inf(s));
    return s;
  }
  ustring UninstallKey() const { return ustring(setup::kUninstallKey) + u"ZarvoTest"; }
  ustring Pending() const { return FromUtf8(runtime::ProfilePath(setup::kPendingFile).string()); }
};

TEST_F(UninstallTest, TheRequestAsksThenStartsAPrivateCopyWithItsPath) {
  Install();
  setup::SetupState s = State();
  s.own_path = Target() + u"setup";
  s.setup_dir = Target();
  s.inf_path = Target() + u"setup.INF";
  ASSERT_TRUE(setup::read_setup_inf(s));
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  setup::uninstall_request(s);
  EXPECT_TRUE(started_.empty());
  platform::QueueMsgBoxAnswer(platform::vbOK);
  setup::uninstall_request(s);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].prompt, u"地図帳テストを削除します。");
  EXPECT_EQ(boxes[0].title, u"地図帳テスト");
  EXPECT_EQ(boxes[0].buttons, platform::vbOKCancel | platform::vbInformation);
  ASSERT_EQ(started_.size(), 1u);
  const std::vector<ustring>& argv = started_[0];
  ASSERT_EQ(argv.size(), 3u);
  EXPECT_EQ(argv[1], u"x");
  EXPECT_EQ(argv[2], Target() + u"setup");
  // The copy lies in a new folder of its own in the temporary folder.
  const fs::path copy(ToUtf8(argv[0]));
  EXPECT_EQ(copy.filename(), "setup");
  EXPECT_EQ(copy.parent_path().parent_path(), root_ / "tmp");
  EXPECT_TRUE(copy.parent_path().filename().string().starts_with("setup-"));
  EXPECT_EQ(Bytes(argv[0]), "setup program");
  EXPECT_EQ(startedIn_[0], FromUtf8(copy.parent_path().string()));
  // A copy that cannot start says so and leaves nothing behind.
  startResult_ = false;
  s.tsr = true;
  platform::QueueMsgBoxAnswer(platform::vbOK);
  setup::uninstall_request(s);
  EXPECT_EQ(Boxes(), (std::vector<ustring>{
                         u"地図帳テストを削除します。まだ常駐している場合は、今すぐ終了させてからOKボタンを押してください。",
                         u"アンインストール用プログラムの起動に失敗しました。手動で削除してください。"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "tmp"), fs::directory_iterator()), 1);
}

TEST_F(UninstallTest, TheRunRemovesWhatWasInstalledAndKeepsWhatThePersonAdded) {
  Install();
  // What the person and others left: a file of their own, a help index,
  // a link pointing out of the folder, another product's desktop link of
  // the same name is not there but one in the menu folder is, and a tree
  // the product wrote into the registry.
  Write(root_ / "target/Zarvo/mine.txt", "mine");
  Write(root_ / "target/Zarvo/ZARVO.GID", "index");
  Write(root_ / "outside/keep.txt", "keep");
  fs::create_symlink(root_ / "outside", root_ / "target/Zarvo/outlink");
  platform::ShellLink::Save(Apps() + u"地図帳テスト/other.desktop", {u"other", u"", u"/bin/other", {}, u"/elsewhere/"}, false);
  reg::SetValue(reg::Root::CurrentUser, u"Software\\ZarvoTest\\Deep", u"A", u"1");
  reg::SetValue(reg::Root::CurrentUser, u"Software\\Other", u"A", u"1");
  // The run in a copy of the setup program, made as the request makes it.
  fs::create_directories(root_ / "tmp/setup-abc123");
  fs::copy_file(root_ / "target/Zarvo/setup", root_ / "tmp/setup-abc123/setup");
  setup::SetupState s = RunState(Root() + u"/tmp/setup-abc123/setup");
  // No for the person's file, Yes for the link.
  platform::QueueMsgBoxAnswer(platform::vbNo);
  platform::QueueMsgBoxAnswer(platform::vbYes);
  setup::RemoveDialog d(s);
  EXPECT_EQ(d.frm.Caption(), u"地図帳テストの削除");
  EXPECT_EQ(d.lblText.Caption(), u"削除しています...");
  EXPECT_FALSE(d.cmdClose.Enabled());
  d.frm.Show();
  ASSERT_TRUE(RunUntil([&] { return d.Done(); }));
  EXPECT_FALSE(d.Removed());
  EXPECT_EQ(d.lblText.Caption(), Target() + u" にはまだファイルが残っています。後で削除してください。");
  EXPECT_TRUE(d.cmdClose.Enabled());
  {
    const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
    fs::create_directories(dir);
    platform::SavePng(platform::Snapshot(d.frm), FromUtf8((dir / "setup_remove_done.png").string()));
  }
  d.cmdClose.Press();
  EXPECT_FALSE(d.frm.Visible());

  EXPECT_EQ(Boxes(), (std::vector<ustring>{
                         Target() + u"mine.txt - このファイルを削除してもいいですか？",
                         Target() + u"outlink - このファイルを削除してもいいですか？",
                         Target() + u" - ディレクトリの削除に失敗しました",
                     }));
  // Installed files are gone, the person's file stays, and nothing outside
  // was reached through the link.
  for (const char16_t* f : {u"setup", u"setup.INF", u"zarvo", u"tool", u"doc", u"pname", u"ZARVO.GID",
                            u"outlink"})
    EXPECT_FALSE(Exists(Target() + f)) << ToUtf8(f);
  EXPECT_EQ(Bytes(Target() + u"mine.txt"), "mine");
  EXPECT_EQ(Bytes(Root() + u"/outside/keep.txt"), "keep");
  // The uninstall entry, the product's registry tree and our links went;
  // the other product's key and link stayed, and with it the menu folder.
  EXPECT_FALSE(reg::KeyExists(reg::Root::LocalMachine, UninstallKey()));
  EXPECT_FALSE(reg::KeyExists(reg::Root::CurrentUser, u"Software\\ZarvoTest"));
  EXPECT_TRUE(reg::KeyExists(reg::Root::CurrentUser, u"Software\\Other"));
  EXPECT_FALSE(Exists(Apps() + u"地図帳テスト/地図帳.desktop"));
  EXPECT_FALSE(Exists(Apps() + u"地図帳テスト/道具.desktop"));
  EXPECT_TRUE(Exists(Apps() + u"地図帳テスト/other.desktop"));
  EXPECT_FALSE(Exists(Desktop() + u"地図帳テスト.desktop"));
}

TEST_F(UninstallTest, AFullRunThroughTheCommandLineLeavesNothing) {
  Install();
  fs::create_directories(root_ / "tmp/setup-xyz789");
  fs::copy_file(root_ / "target/Zarvo/setup", root_ / "tmp/setup-xyz789/setup");
  setup::SetupState s = State();
  // The dialog closes itself once the work is done.
  platform::Form holder(u"frmHolder");
  platform::Timer closer(holder, u"closer");
  struct Closer : platform::ControlEvents {
    void Timer(platform::Control&) override {
      for (platform::Form* f : platform::Form::Forms())
        if (f->Name() == u"frmRemove" && f->Visible()) {
          if (auto* b = dynamic_cast<platform::CommandButton*>(f->FindControl(u"cmdClose")); b && b->Enabled()) b->Press();
        }
    }
  } ev;
  closer.setEvents(&ev);
  closer.setInterval(20);
  EXPECT_EQ(setup::setup_main(u"x " + Target() + u"setup", Root() + u"/tmp/setup-xyz789/setup", s), 1);
  EXPECT_EQ(Boxes(), std::vector<ustring>{});
  EXPECT_FALSE(Exists(Root() + u"/target/Zarvo"));
  // The copy removed itself and its folder.
  EXPECT_FALSE(Exists(Root() + u"/tmp/setup-xyz789"));
}

TEST_F(UninstallTest, AFolderTheRecordDoesNotNameIsNeverTouched) {
  Install();
  // A folder of someone else's with a settings file made to look right.
  Write(root_ / "victim/setup", "x");
  runtime::WriteAllText(Root() + u"/victim/setup.INF", kProductInf);
  Write(root_ / "victim/zarvo", "precious");
  setup::SetupState s = State();
  EXPECT_EQ(setup::setup_main(u"x " + Root() + u"/victim/setup", Root() + u"/victim/setup", s), 1);
  EXPECT_EQ(Boxes(), std::vector<ustring>{u"アンインストールの記録が見つかりません。"});
  EXPECT_EQ(Bytes(Root() + u"/victim/zarvo"), "precious");
  // The installed program started by hand with "x" keeps its own file.
  EXPECT_TRUE(Exists(Root() + u"/victim/setup"));
  EXPECT_TRUE(reg::KeyExists(reg::Root::LocalMachine, UninstallKey()));
}

TEST_F(UninstallTest, TheMainProgramThatCannotGoStopsTheRemoval) {
  Install();
  setup::SetupState s = RunState(Root() + u"/tmp/none/setup");
  runtime::BinaryFile held(Target() + u"zarvo", runtime::Access::ReadWrite);  // in use here
  EXPECT_FALSE(setup::uninstall_all(s));
  EXPECT_EQ(Boxes(), (std::vector<ustring>{
                         Target() + u"zarvoの削除に失敗しました。このファイルをスキップして処理を続行します。",
                         Target() + u"zarvo の削除に失敗しました。地図帳テストを終了して、もう一度アンインストールをやり直してください。"}));
  // What the second attempt needs stays.
  EXPECT_TRUE(Exists(Target() + u"setup"));
  EXPECT_TRUE(Exists(Target() + u"setup.INF"));
  EXPECT_FALSE(Exists(Target() + u"tool"));
  EXPECT_TRUE(reg::KeyExists(reg::Root::LocalMachine, UninstallKey()));
  EXPECT_TRUE(Exists(Desktop() + u"地図帳テスト.desktop"));
}

TEST_F(UninstallTest, RegValuesNameOnlyTheProductsOwnTrees) {
  MakeMedium();
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  const struct {
    ustring value;
    bool allowed;
    ustring key;
  } cases[] = {
      {u"HKEY_CURRENT_USER\\Software\\Abc\\Def", true, u"Software\\Abc\\Def"},
      {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\ZarvoTest", true, u"SOFTWARE\\ZarvoTest"},
      {u"HKEY_CLASSES_ROOT/zarvo.file\\shell", true, u"zarvo.file\\shell"},
      {u"hkey_current_user\\Software\\Abc", false, u""},
      {u"HKEY_USERS\\Software\\Abc", false, u""},
      {u"HKEY_CURRENT_USER", false, u""},
      {u"HKEY_CURRENT_USER\\", false, u""},
      {u"HKEY_CURRENT_USER\\Software", false, u""},
      {u"HKEY_CURRENT_USER\\Software\\\\Abc", false, u""},
      {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft", false, u""},
      {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false, u""},
      {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", false, u""},
      {u"HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\uninstall\\zarvotest\\x", true,
       u"software\\microsoft\\windows\\currentversion\\uninstall\\zarvotest\\x"},
  };
  for (const auto& c : cases) {
    reg::Root root;
    ustring key;
    EXPECT_EQ(setup::reg_value_allowed(s, c.value, root, key), c.allowed) << ToUtf8(c.value);
    if (c.allowed) {
      EXPECT_EQ(key, c.key) << ToUtf8(c.value);
    }
  }
  // A refused value shows the section message and the next one follows.
  runtime::WriteAllText(Media() + u"setup.INF",
                        u"[Install]\r\nTitle=T\r\nFolder=ZarvoTest\r\n[Reg]\r\n1=HKEY_CURRENT_USER\r\n"
                        u"2=HKEY_CURRENT_USER\\Software\\Abc\r\n");
  reg::SetValue(reg::Root::CurrentUser, u"Software\\Abc\\Def\\Ghi", u"A", u"1");
  reg::SetValue(reg::Root::CurrentUser, u"Software\\Abc", u"A", u"1");
  reg::SetValue(reg::Root::CurrentUser, u"Software\\Keep", u"A", u"1");
  s.install_dir = Target();
  setup::uninstall_all(s);
  EXPECT_EQ(Boxes().front(), u"Regセクションがおかしいです。");
  EXPECT_FALSE(reg::KeyExists(reg::Root::CurrentUser, u"Software\\Abc"));
  EXPECT_TRUE(reg::KeyExists(reg::Root::CurrentUser, u"Software\\Keep"));
}

TEST_F(UninstallTest, HelpIndexesGoWithoutAQuestionAndCancelStopsTheWalk) {
  fs::create_directories(root_ / "target/Zarvo/sub");
  Write(root_ / "target/Zarvo/abc.gid", "");
  Write(root_ / "target/Zarvo/ABC.GID", "");
  Write(root_ / "target/Zarvo/abc.x.gid", "");
  Write(root_ / "target/Zarvo/sub/a*b", "");
  Write(root_ / "target/Zarvo/sub/axb", "");
  MakeMedium();
  setup::SetupState s = State();
  ASSERT_TRUE(setup::read_setup_inf(s));
  // Yes for the asked ".gid" name; inside sub, Yes for "a*b", Cancel then.
  platform::QueueMsgBoxAnswer(platform::vbYes);
  platform::QueueMsgBoxAnswer(platform::vbYes);
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  EXPECT_FALSE(setup::delete_tree_asking(s, Target()));
  EXPECT_EQ(Boxes(), (std::vector<ustring>{Target() + u"abc.x.gid - このファイルを削除してもいいですか？",
                                           Target() + u"sub/a*b - このファイルを削除してもいいですか？",
                                           Target() + u"sub/axb - このファイルを削除してもいいですか？"}));
  EXPECT_FALSE(Exists(Target() + u"abc.gid"));
  EXPECT_FALSE(Exists(Target() + u"ABC.GID"));
  EXPECT_FALSE(Exists(Target() + u"abc.x.gid"));
  // The name with "*" went alone, not as a pattern.
  EXPECT_FALSE(Exists(Target() + u"sub/a*b"));
  EXPECT_TRUE(Exists(Target() + u"sub/axb"));
  EXPECT_TRUE(Exists(Target()));
}

TEST_F(UninstallTest, AFileInUseIsRemovedAtTheNextStart) {
  Write(root_ / "busy", "busy");
  {
    runtime::BinaryFile held(Root() + u"/busy", runtime::Access::ReadWrite);
    EXPECT_TRUE(setup::delete_on_reboot(Root() + u"/busy"));
    EXPECT_TRUE(Exists(Root() + u"/busy"));
    EXPECT_EQ(Bytes(Pending()), "[Rename]\r\nNUL=" + ToUtf8(Root()) + "/busy\r\n");
    // Still in use at a start: it stays listed.
    setup::process_pending_removals();
    EXPECT_TRUE(Exists(Root() + u"/busy"));
    EXPECT_EQ(Bytes(Pending()), "[Rename]\r\nNUL=" + ToUtf8(Root()) + "/busy\r\n");
  }
  // The next start of setup removes it and empties the list.
  setup::SetupState s = State();
  setup::setup_main(u"", Media() + u"setup", s);  // no settings file: only the message
  EXPECT_FALSE(Exists(Root() + u"/busy"));
  EXPECT_EQ(Bytes(Pending()), "");
  // A file that can go now goes at once.
  Write(root_ / "free", "free");
  EXPECT_TRUE(setup::delete_on_reboot(Root() + u"/free"));
  EXPECT_FALSE(Exists(Root() + u"/free"));
}

TEST_F(UninstallTest, ThePendingListKeepsOtherLinesAndMovesItsSectionToTheEnd) {
  Write(root_ / "busy", "busy");
  runtime::BinaryFile held(Root() + u"/busy", runtime::Access::ReadWrite);
  const std::string busy = ToUtf8(Root()) + "/busy";
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"[Rename]\r\nNUL=/gone/a\r\nNUL=/gone/b\r\n[Other]\r\nk=v\r\n\x1A",
       "[Other]\r\nk=v\r\n[Rename]\r\nNUL=/gone/a\r\nNUL=/gone/b\r\nNUL=" + busy + "\r\n"},
      {"[other]\nk=v", "[other]\nk=v\r\n[Rename]\r\nNUL=" + busy + "\r\n"},
  };
  for (const auto& c : cases) {
    Write(root_ / "settings/WININIT.INI", c.before);
    EXPECT_TRUE(setup::delete_on_reboot(Root() + u"/busy"));
    EXPECT_EQ(Bytes(Pending()), c.after);
  }
  // Working through it drops the lines whose files are gone.
  setup::process_pending_removals();
  EXPECT_EQ(Bytes(Pending()), "[other]\nk=v\r\n[Rename]\r\nNUL=" + busy + "\r\n");
  // A full list takes no more.
  std::string full = "[Rename]\r\n";
  while (full.size() < 30000) full += "NUL=/gone/" + std::string(80, 'x') + "\r\n";
  Write(root_ / "settings/WININIT.INI", full);
  EXPECT_FALSE(setup::delete_on_reboot(Root() + u"/busy"));
  EXPECT_EQ(Bytes(Pending()), full);
}

}  // namespace
