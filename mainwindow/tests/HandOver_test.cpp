// The hand-over from the bridge, end to end without a screen: the atlas
// started on a small data folder with the real control libraries, a place
// typed into the address bar, then the built bridge program run with a name
// that two places share. The choice dialog opens from the window's poll and
// stays open over several of its ticks; OK takes the first row, the
// map moves there, the bridge sees its echo and ends, and the window goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "AtlasFolder.h"
#include "Pump.h"
#include "Settings_fixture.h"
#include "mainwindow/frmMap.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/Timer.h"
#include "platform/UserInput.h"
#include "runtime/Cp932.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace In = platform::UserInput;
using runtime::ustring;

using pumpfix::PumpUntil;

platform::Form* ShownDialog(const ustring& caption) {
  for (platform::Form* f : platform::Form::Forms())
    if (f->Caption() == caption && f->Visible()) return f;
  return nullptr;
}

// The person at the choice dialog: looks at it on a timer of its own (the
// dialog's loop runs it), lets the window's 500 ms poll come round several
// times, then presses OK.
struct Person : platform::ControlEvents {
  platform::Form owner{u"frmPerson"};
  platform::Timer timer{owner, u"tmrPerson"};
  int seen = 0, dialogs = 0;
  Person() {
    timer.setEvents(this);
    timer.setInterval(50);
    timer.setEnabled(true);
  }
  ~Person() override { timer.setEvents(nullptr); }
  void Timer(platform::Control&) override {
    platform::Form* d = ShownDialog(u"地名検索");
    if (!d) return;
    int shown = 0;
    for (platform::Form* f : platform::Form::Forms()) shown += f->Caption() == u"地名検索" && f->Visible();
    dialogs = std::max(dialogs, shown);
    if (++seen < 40) return;  // two seconds: four ticks of the window's poll
    timer.setEnabled(false);
    // OK takes the row the dialog marked first.
    if (platform::Control* ok = d->FindControl(u"cmd1", 1)) In::Click(*ok, 5, 5);
  }
};

struct HandOver : ::testing::Test {
  void SetUp() override {
    FreshStart();
    root = fs::temp_directory_path() / ("atlas-handover-" + std::to_string(::getpid()));
    fs::remove_all(root);
    atlasfix::Write(root / "data");
    // The DDE sockets of this test alone (the path must stay short).
    runtimeDir = fs::path("/tmp") / ("zho-" + std::to_string(::getpid()));
    fs::remove_all(runtimeDir);
    fs::create_directories(runtimeDir);
    fs::permissions(runtimeDir, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  }
  void TearDown() override {
    if (bridge > 0) {
      ::kill(bridge, SIGKILL);
      ::waitpid(bridge, nullptr, 0);
    }
    fs::remove_all(root);
    fs::remove_all(runtimeDir);
  }
  ustring Folder() { return runtime::FromUtf8((root / "data").string()) + u"/"; }
  // The built bridge program, as a person starts it, from a folder of its
  // own: were it to start a main program (no link in time), it would be
  // the stand-in beside it, which only notes that it ran.
  void RunBridge(const std::string& text) {
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    fs::copy_file(fs::path(ZARVO_BINARY_DIR) / "bin" / "zarif", bin / "zarif");
    {
      std::ofstream stub(bin / "ZarvoA");
      stub << "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n";
    }
    fs::permissions(bin / "ZarvoA", fs::perms::owner_all);
    const std::string program = (bin / "zarif").string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(text.c_str()), nullptr};
    ASSERT_EQ(::posix_spawn(&bridge, program.c_str(), nullptr, nullptr, argv, environ), 0);
  }
  // The bridge's exit code once it has ended, -1 while it runs.
  int BridgeEnded() {
    int status = 0;
    if (bridge <= 0 || ::waitpid(bridge, &status, WNOHANG) != bridge) return -1;
    bridge = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }
  fs::path root, runtimeDir;
  pid_t bridge = 0;
};

bool Near(const frmMap& f, int32_t x, int32_t y) {
  return std::abs(f.state().MapSbnowx - x) < 2000 && std::abs(f.state().MapSbnowy - y) < 2000;
}

TEST_F(HandOver, ANameWithAChoiceFromTheBridgeMovesTheMapAndTheWindowGoesOn) {
  frmMap f(u"quick");
  f.setSearchFolder(Folder());
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(PumpUntil([&] { return f.state().MapBai > 0; }));

  In::Click(f.cboFile, 10, 5);
  In::Type(f.cboFile, u"東京");
  In::Key(f.cboFile, platform::vbKeyReturn);
  ASSERT_TRUE(PumpUntil([&] { return Near(f, atlasfix::kTokyoX, atlasfix::kTokyoY); }));

  Person person;
  RunBridge("大阪");
  int code = -1;
  ASSERT_TRUE(PumpUntil([&] { return (code = BridgeEnded()) >= 0; }, 30000)) << "the bridge saw no echo";
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fs::exists(root / "bin" / "started.txt")) << "the bridge linked to the window at once";
  EXPECT_GE(person.seen, 40) << "the choice dialog was shown";
  EXPECT_EQ(person.dialogs, 1) << "one choice dialog, never a second over it";
  EXPECT_TRUE(PumpUntil([&] { return Near(f, atlasfix::kOsakaX, atlasfix::kOsakaY); }))
      << f.state().MapSbnowx << "," << f.state().MapSbnowy;
  EXPECT_EQ(f.ddeX()->lblDDE_IFret.Caption(), u"大阪");

  // Still the same text: nothing more is handed on, and the window closes
  // as ever.
  PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(ShownDialog(u"地名検索"), nullptr);
  f.MenuClick(f.mnuFL(16));
  ASSERT_TRUE(PumpUntil([&] { return f.ShutDown(); }));
}

}  // namespace
