// Desktop entries: where the three folders are, what a link file holds
// (arguments that stay literal), finding the owner again, and names that
// cannot be file names.
#include "platform/ShellLink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace fs = std::filesystem;
using runtime::FromUtf8;
using runtime::ustring;
namespace shl = platform::ShellLink;

namespace {

// Runs the desktop-entry functions against a throwaway home folder and compares the paths, file
// bytes, permission bits and error numbers that come back. The fixture points HOME at a new folder
// before a test and removes the folder afterwards. Tests set the XDG variables and write real
// files below that folder, so they rely on SetUp having cleared both variables first.
class ShellLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("shelllink-" + std::to_string(::getpid()));
    // The name holds only the process id, so a folder left by an earlier run with the same id must
    // go before the new one is made.
    fs::remove_all(home_);
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override { fs::remove_all(home_); }
  ustring Home() const { return FromUtf8(home_.string()); }
  fs::path home_;
};

TEST_F(ShellLinkTest, TheFoldersFollowTheXdgSettings) {
  EXPECT_EQ(shl::FolderPath(shl::Folder::Programs), Home() + u"/.local/share/applications/");
  EXPECT_EQ(shl::FolderPath(shl::Folder::Desktop), Home() + u"/Desktop/");
  EXPECT_EQ(shl::FolderPath(shl::Folder::Startup), Home() + u"/.config/autostart/");
  ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home_ / "conf").c_str(), 1);
  fs::create_directories(home_ / "conf");
  // The desktop folder comes from this file in the config folder. The entry has a comment line
  // ahead of it, a quoted value, $HOME to be replaced and a name outside ASCII.
  std::ofstream(home_ / "conf/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n";
  EXPECT_EQ(shl::FolderPath(shl::Folder::Programs), Home() + u"/data/applications/");
  EXPECT_EQ(shl::FolderPath(shl::Folder::Desktop), Home() + u"/デスクトップ/");
  EXPECT_EQ(shl::FolderPath(shl::Folder::Startup), Home() + u"/conf/autostart/");
  // A relative XDG value is no base folder.
  ::setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(shl::FolderPath(shl::Folder::Programs), Home() + u"/.local/share/applications/");
}

TEST_F(ShellLinkTest, ALinkFileHoldsItsEntryWithLiteralArguments) {
  const ustring file = shl::FolderPath(shl::Folder::Desktop) + u"地図.desktop";
  shl::Link l{u"地図 50%", u"地図 50%", Home() + u"/App dir/zarvo", {u"-a", u"two words", u"$HOME`x`\\\"%f"},
               Home() + u"/App dir/"};
  shl::Save(file, l, true);
  const std::string text = runtime::ReadAllBytes(file);
  EXPECT_EQ(text, "[Desktop Entry]\nType=Application\nName=地図 50%\nComment=地図 50%\n"
                  "Exec=\"" + home_.string() + "/App dir/zarvo\" -a \"two words\" \"\\\\$HOME\\\\`x\\\\`\\\\\\\\\\\\\"%%f\"\n"
                  "Terminal=false\nX-Setup-Owner=" + home_.string() + "/App dir/\n");
  struct stat st {};
  ASSERT_EQ(::stat(runtime::ToUtf8(file).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_EQ(shl::OwnerOf(file), Home() + u"/App dir/");
  // A link in the menu is not executable.
  const ustring menu = shl::FolderPath(shl::Folder::Programs) + u"a.desktop";
  // The empty owner is why OwnerOf answers nullopt for this file below.
  shl::Save(menu, {u"a", u"", u"/bin/a", {}, u""}, false);
  ASSERT_EQ(::stat(runtime::ToUtf8(menu).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(shl::OwnerOf(menu), std::nullopt);
  EXPECT_EQ(shl::OwnerOf(Home() + u"/missing.desktop"), std::nullopt);
  // A symbolic link is nobody's link file.
  fs::create_symlink(runtime::ToUtf8(file), home_ / "other.desktop");
  EXPECT_EQ(shl::OwnerOf(Home() + u"/other.desktop"), std::nullopt);
}

TEST_F(ShellLinkTest, WhatAnEntryCannotHoldIsRefused) {
  auto err = [](auto f) {
    try {
      f();
    } catch (const runtime::Error& e) {
      return e.number;
    }
    // A save that goes through gives 0, which cannot match the expected 5.
    return 0;
  };
  const ustring f = Home() + u"/x.desktop";
  EXPECT_EQ(err([&] { shl::Save(f, {u"", u"", u"/bin/a", {}, u""}, false); }), 5);
  EXPECT_EQ(err([&] { shl::Save(f, {u"a", u"", u"bin/a", {}, u""}, false); }), 5);
  // The entry is line based, so a break in the name would start an Exec line of its own.
  EXPECT_EQ(err([&] { shl::Save(f, {u"a\nExec=/bin/evil", u"", u"/bin/a", {}, u""}, false); }), 5);
  EXPECT_EQ(err([&] { shl::Save(f, {u"a", u"", u"/bin/a", {u"x\ny"}, u""}, false); }), 5);
  // The four refused saves share one path, so a single check covers them all.
  EXPECT_FALSE(fs::exists(home_ / "x.desktop"));
  for (const ustring n : {u"", u".", u"..", u"a/b", u"a\\b", u"a\tb"}) EXPECT_FALSE(shl::IsPlainName(n)) << runtime::ToUtf8(n);
  for (const ustring n : {u"地図帳", u"...", u"a b", u".hidden"}) EXPECT_TRUE(shl::IsPlainName(n));
}

// Quotes only decide whether a blank separates; they do not end a word, so a"b c"d gives the one
// word ab cd. An empty pair of quotes still makes a word, blanks alone make none, and backslashes
// pass through.
TEST_F(ShellLinkTest, ArgumentTextsSplitAtBlanksOutsideQuotes) {
  const struct {
    ustring text;
    std::vector<ustring> words;
  } cases[] = {
      {u"", {}},
      {u"   ", {}},
      {u"/quick", {u"/quick"}},
      {u" a  b ", {u"a", u"b"}},
      {u"\"C:\\My Files\\x\" -q", {u"C:\\My Files\\x", u"-q"}},
      {u"a\"b c\"d", {u"ab cd"}},
      {u"\"\"", {u""}},
  };
  for (const auto& c : cases) EXPECT_EQ(shl::SplitArguments(c.text), c.words) << runtime::ToUtf8(c.text);
}

}  // namespace
