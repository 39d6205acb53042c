// The main window without a screen: its command line, and start-ups that
// cannot go on (no data folder, no composite control) - each says so once,
// writes its error file and settings, and closes through its shut-down.
#include "mainwindow/frmMap.h"

#include <gtest/gtest.h>

#include "FakeBox.h"
#include "Settings_fixture.h"
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

#include "hostkit/ControlMaker.h"
#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "mainwindow/frmMapOc.h"
#include "runtime/Error.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"
#include "runtime/Profile.h"

namespace {

namespace fs = std::filesystem;
using runtime::ustring;

TEST(frmMap, CommandLineArgument) {
  struct Case {
    const char16_t* line;
    const char16_t* arg;
    bool quick;
  };
  const Case cases[] = {
      {u"", u"", false},
      {u"/quick", u"", true},
      {u"quick", u"", true},  // the switch alone opens nothing
      {u"QUICK", u"", true},
      {u"\"/home/a b/list.zml\"", u"/home/a b/list.zml", false},
      {u"/home/a b/list.zml", u"/home/a", false},  // cut at the blank; a path, no switch
      {u"/r", u"", false},
      {u"a b.zml quick", u"a", true},
      {u"\"a b\" c", u"\"a", false},
      {u"\"a\"", u"\"a\"", false},  // 3 characters: not unquoted
      {u"  zar://+kno=3  ", u"zar://+kno=3", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frmMap::CommandArgument(c.line), c.arg) << runtime::ToUtf8(c.line);
    EXPECT_EQ(frmMap::QuickFlag(c.line), c.quick) << runtime::ToUtf8(c.line);
  }
}

TEST(frmMap, ScaleText) {
  EXPECT_EQ(frmMap::ScaleText(100), u"1:1,000,000");
  EXPECT_EQ(frmMap::ScaleText(2.5f), u"1:25,000");
}

struct Start : ::testing::Test {
  void SetUp() override {
    FreshStart();
    std::error_code ec;
    fs::remove(runtime::ProfilePath(hostkit::WinIni::IniFileName()), ec);
    fs::remove(mainwin::ErrorMes::ErrorFilePath(), ec);
    root = fs::temp_directory_path() / ("frmmap-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    platform::TakeDialogRecords();
  }
  void TearDown() override { fs::remove_all(root); }
  ustring ErrText() {
    return runtime::ReadAllText(runtime::FromUtf8(mainwin::ErrorMes::ErrorFilePath().string()));
  }
  ustring Folder() { return runtime::FromUtf8((root / "bin").string()) + u"/"; }
  fs::path root;
};

TEST_F(Start, MissingDataFolder) {
  frmMap f(u"quick");
  f.setSearchFolder(Folder());
  platform::QueueMsgBoxAnswer(platform::vbYes);
  EXPECT_FALSE(f.Start());
  EXPECT_TRUE(f.ShutDown());
  EXPECT_FALSE(f.Loaded());
  const ustring err = ErrText();
  EXPECT_NE(err.find(u"Section: Form_load"), ustring::npos);
  EXPECT_NE(err.find(u"zarvo.url"), ustring::npos);
  const auto boxes = platform::TakeDialogRecords();
  EXPECT_EQ(boxes.size(), 1u) << "one clear message";
  // The ordinary shut-down ran: the window's place and panes are kept.
  EXPECT_GT(hostkit::WinIni::IniGetInt(u"Main", u"Width", 0), 0);
  EXPECT_GT(hostkit::WinIni::IniGetInt(u"SEPPOS", u"Sep2", 0), 0);
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"VERSION", u"Main", u""), frmMap::VersionText());
}

TEST_F(Start, NoCompositeControl) {
  // No library provides the control (the maker fails as the class factory does).
  hostkit::SetControlMaker([](runtime::ustring_view) -> platform::RefPtr<platform::DispatchObject> {
    throw runtime::Error(429);
  });
  std::ofstream(root / "bin" / "zarvo.url") << "x";
  frmMap f(u"");
  f.setSearchFolder(Folder());
  platform::QueueMsgBoxAnswer(platform::vbNo);  // Exit: still the ordinary shut-down
  EXPECT_FALSE(f.Start());
  hostkit::SetControlMaker(nullptr);
  EXPECT_TRUE(f.ShutDown());
  EXPECT_EQ(f.DataFolder(), Folder());
  EXPECT_NE(ErrText().find(u"No.\u3000  : 429"), ustring::npos);
  EXPECT_NE(ErrText().find(u"libZarvoBox.so"), ustring::npos);
  EXPECT_EQ(platform::TakeDialogRecords().size(), 1u) << "one clear message";
  EXPECT_EQ(hostkit::WinIni::IniGetInt(u"POSITION", u"TreeT", 0), 1);
}

TEST_F(Start, ACloseDuringTheStartUpEndsQuietlyOnceItHasReturned) {
  std::ofstream(root / "bin" / "zarvo.url") << "x";
  auto* box = new boxfake::FakeBox();
  const platform::RefPtr<platform::DispatchObject> hold(box);  // outlives the window's reference
  hostkit::SetControlMaker(
      [box](runtime::ustring_view) { return platform::RefPtr<platform::DispatchObject>(box); });
  frmMap f(u"quick");
  f.setSearchFolder(Folder());
  bool kept = false;
  // The person closes the window while the map control starts (its
  // opening title keeps the window's events running).
  box->onCall = [&](const boxfake::Call& c) {
    if (c.name == "MS_Init1B") kept = !f.Unload();
  };
  f.Start();
  EXPECT_TRUE(kept) << "the close waits for the start-up";
  for (int i = 0; i < 200 && !f.ShutDown(); ++i) {
    platform::DoEvents();
    ::usleep(5000);
  }
  EXPECT_TRUE(f.ShutDown());
  EXPECT_TRUE(platform::TakeDialogRecords().empty()) << "no error box";
  EXPECT_FALSE(fs::exists(mainwin::ErrorMes::ErrorFilePath()));
  const std::vector<std::string> commands = box->Commands();
  for (const std::string& c : commands) EXPECT_NE(c.rfind("66,", 0), 0u) << "user lists were not asked about";
  EXPECT_NE(std::find(commands.begin(), commands.end(), "9,0,"), commands.end()) << "the ordinary shut-down";
  hostkit::SetControlMaker(nullptr);
}

}  // namespace
