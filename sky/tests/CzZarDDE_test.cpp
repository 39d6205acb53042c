// Starting the bridge program with a text: the folder kept in the settings,
// the user's choice when it holds no bridge, and the text as one argument
// that no shell sees.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FakeBox.h"
#include "hostkit/WinIni.h"
#include "runtime/Cp932.h"
#include "sky/CzZarDDE.h"

namespace {

namespace fs = std::filesystem;
using runtime::ustring;

// Gives each test a folder holding a small shell script as the bridge, which writes its argument
// count and first argument to got.txt in its working directory. Tests install a chooser, call
// SendZarif and read the result through Got, which looks in the bridge folder, so the script must
// be started there.
class CzZarDDETest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = sky_test::TestFolder("sky-zarif");
    fs::remove_all(root_);
    fs::create_directories(root_ / "bridge");
    setenv("ZARVO_WINDIR", root_.c_str(), 1);
    hostkit::WinIni::SetIniName(u"TelvarMx");
    bridge_ = root_ / "bridge" / "zarif";
    std::ofstream(bridge_) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$PWD/got.txt\"\n";
    fs::permissions(bridge_, fs::perms::owner_all);
  }
  std::string Got() {
    const fs::path got = root_ / "bridge" / "got.txt";
    // Polls for at most about 2 s (200 waits of 10 ms); if the file never appears, the read below
    // yields an empty string.
    for (int i = 0; i < 200 && !fs::exists(got); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates got.txt before printf fills it, so existence alone does not mean the text
    // is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(got);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root_, bridge_;
};

TEST_F(CzZarDDETest, TheBridgeGetsTheTextAsOneArgument) {
  sky::CzZarDDE dde;
  int asked = 0;
  dde.setChooser([&](ustring& path) {
    ++asked;
    path = runtime::FromUtf8(bridge_.string());
    return true;
  });
  const ustring text = u"東京 \"quoted\"; $(touch nope) 'x'";
  EXPECT_EQ(dde.SendZarif(text, 0), 33);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Got(), "1|" + runtime::ToUtf8(text));
  // A shell expanding the text would have run touch in the bridge folder.
  EXPECT_FALSE(fs::exists(root_ / "bridge" / "nope"));
  // The folder is kept; the next start asks nothing.
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"ZARIF", u"PATH", u""),
            runtime::FromUtf8((root_ / "bridge").string() + "/"));
  // Otherwise Got would return the first text at once.
  fs::remove(root_ / "bridge" / "got.txt");
  EXPECT_EQ(dde.SendZarif(u"second", 0), 33);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Got(), "1|second");
}

TEST_F(CzZarDDETest, ACancelledOrWrongChoiceStartsNothing) {
  sky::CzZarDDE dde;
  hostkit::WinIni::IniPutStr(u"ZARIF", u"PATH", runtime::FromUtf8((root_ / "gone").string() + "/"));
  dde.setChooser([](ustring&) { return false; });
  EXPECT_EQ(dde.SendZarif(u"x", 0), 0);
  const fs::path other = root_ / "bridge" / "other";
  // Same script under another name: had it run, it would have left got.txt too.
  fs::copy_file(bridge_, other);
  dde.setChooser([&](ustring& path) {
    path = runtime::FromUtf8(other.string());
    return true;
  });
  EXPECT_EQ(dde.SendZarif(u"x", 0), 2);
  EXPECT_FALSE(fs::exists(root_ / "bridge" / "got.txt"));
}

}  // namespace
