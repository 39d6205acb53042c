// Starting programs by argument vector (an argument is never read as a
// command), reporting programs that cannot start, and which files count as
// documents for the opener.
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Cp932.h"

namespace fs = std::filesystem;
using runtime::FromUtf8;
namespace proc = platform::Process;

namespace {

// Each test works in a folder of its own under the temporary directory, named after the process
// id. The tests put programs, documents and links there, pass their paths to proc as UTF-16
// through Dir(), and judge the outcome by the returned bool and by the files that appear. Tests in
// one process share the folder name, so TearDown must remove the folder or the next test would
// find old files.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("process-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::u16string Dir() const { return FromUtf8(dir_.string()); }
  // A started program runs beside the test, so its file may appear only after Start has returned.
  // This polls up to 500 times at 10 ms, about five seconds, and the last exists() also counts a
  // file that came during the final sleep.
  static bool AppearsSoon(const fs::path& p) {
    for (int i = 0; i < 500 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(p);
  }
  // The temporary stream closes at the end of its statement, so the text is on file before the
  // permissions change. That order lets a test ask for perms::none and still have content written.
  void Make(const char* name, const char* text, fs::perms perms) {
    std::ofstream(dir_ / name) << text;
    fs::permissions(dir_ / name, perms);
  }
  fs::path dir_;
};

// Start takes absolute paths only, so the program is named by the folder it lives in on this
// system.
const char* Touch() { return ::access("/usr/bin/touch", X_OK) == 0 ? "/usr/bin/touch" : "/bin/touch"; }

TEST_F(ProcessTest, ArgumentsReachTheProgramWordForWordInItsFolder) {
  // Both names are relative, so finding them in dir_ also proves the working folder. A shell would
  // split or expand such texts; here each one must become one file name, blank and all.
  ASSERT_TRUE(proc::Start({FromUtf8(Touch()), u"made here", u"$(touch evil);x"}, Dir()));
  EXPECT_TRUE(AppearsSoon(dir_ / "made here"));
  EXPECT_TRUE(AppearsSoon(dir_ / "$(touch evil);x"));
  // A shell would have run the substitution before touch itself, so by now the file "evil" would
  // exist.
  EXPECT_FALSE(fs::exists(dir_ / "evil"));
}

TEST_F(ProcessTest, WhatCannotStartAnswersFalse) {
  EXPECT_FALSE(proc::Start({}, u""));
  EXPECT_FALSE(proc::Start({u"touch", u"x"}, Dir()));  // not an absolute path: PATH is never searched
  EXPECT_FALSE(proc::Start({Dir() + u"/missing"}, Dir()));
  // The file exists and its path is absolute, so the missing execute permission is what is tested
  // here.
  Make("plain", "not a program", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(proc::Start({Dir() + u"/plain"}, Dir()));
  // The program itself is fine in these two calls, so only the folder, missing or relative, can be
  // the cause of the refusal.
  EXPECT_FALSE(proc::Start({FromUtf8(Touch()), u"x"}, Dir() + u"/no-such-folder"));
  EXPECT_FALSE(proc::Start({FromUtf8(Touch()), u"x"}, u"relative"));
}

TEST_F(ProcessTest, OnlyPlainFilesThatAreNoProgramsAreDocuments) {
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  Make("readme.txt", "hello", rw);
  Make("noext", "hello", rw);
  Make("run.SH", "echo", rw);
  Make("app.desktop", "[Desktop Entry]", rw);
  // This one has no telling extension: its execute permission and its "#!" start are what mark it
  // as a program.
  Make("tool", "#!/bin/sh", rw | fs::perms::owner_exec);
  Make("setup.MSI", "x", rw);
  Make("login.zsh", "x", rw);
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/setup.MSI"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/login.zsh"));
  EXPECT_TRUE(proc::IsDocument(Dir() + u"/readme.txt"));
  EXPECT_TRUE(proc::IsDocument(Dir() + u"/noext"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/run.SH"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/app.desktop"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/tool"));
  EXPECT_FALSE(proc::IsDocument(Dir()));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/missing.txt"));
  // OpenDocument must refuse what IsDocument refuses, so a program is not handed to the opener.
  EXPECT_FALSE(proc::OpenDocument(Dir() + u"/tool"));
  EXPECT_FALSE(proc::OpenDocument(u"readme.txt"));
}

TEST_F(ProcessTest, WhatADesktopWouldRunIsNoDocumentByLinkNameOrContent) {
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    const char* name;
    const char* text;
    bool document;
  };
  // A blank or dot after the extension does not hide it. Content counts even under a harmless
  // name: a launcher group is found behind comments, blank lines or a byte order mark, and a jnlp
  // root behind an XML declaration and comment. The true cases set the limit: notes.txt has the
  // words only in mid-sentence, and list.ini has another group first. The ELF literal is split
  // because the E would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"trail.desktop ", "hello", false},
      {"dot.desktop.", "hello", false},
      {"entry.txt", "# made by hand\n\n[Desktop Entry]\nType=Application\nExec=xterm\n", false},
      {"bom.txt", "\xEF\xBB\xBF[Desktop Entry]\r\nExec=xterm\r\n", false},
      {"script", "#!/bin/sh\nrm -rf ~\n", false},
      {"program.txt", "\x7F" "ELF\x02\x01\x01", false},
      {"start.jnlp", "plain", false},
      {"app.FlatpakRef", "plain", false},
      {"ref.txt", "[Flatpak Ref]\nUrl=https://example.invalid/\n", false},
      {"page.xml", "<?xml version=\"1.0\"?>\n<!-- x -->\n<jnlp spec=\"1.0\">", false},
      {"notes.txt", "The [Desktop Entry] group and <jnlp> files are launchers.\n", true},
      {"list.ini", "[Settings]\n[Desktop Entry]\n", true},
      {"empty.txt", "", true},
      {"noext", "hello", true},
  };
  for (const Case& c : cases) {
    Make(c.name, c.text, rw);
    EXPECT_EQ(proc::IsDocument(Dir() + u"/" + FromUtf8(c.name)), c.document) << c.name;
  }
  // A link is judged by what it names, and by its own name.
  fs::create_symlink(dir_ / "entry.txt", dir_ / "link.txt");
  // The text behind this link is a plain "hello", so only the target's name can make it fail,
  // while link.txt fails through its target's content.
  fs::create_symlink(dir_ / "trail.desktop ", dir_ / "link2.txt");
  fs::create_symlink(dir_ / "notes.txt", dir_ / "notes.desktop");
  fs::create_symlink(dir_ / "notes.txt", dir_ / "good.txt");
  fs::create_symlink(dir_ / "missing.txt", dir_ / "dangling.txt");
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/link.txt"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/link2.txt"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/notes.desktop"));
  EXPECT_TRUE(proc::IsDocument(Dir() + u"/good.txt"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/dangling.txt"));
  // A file that cannot be read cannot be judged.
  Make("locked.txt", "hello", fs::perms::none);
  // A privileged user can read the file in spite of its permissions, so the check runs only where
  // reading is really denied.
  if (::access((dir_ / "locked.txt").c_str(), R_OK) != 0) {
    EXPECT_FALSE(proc::IsDocument(Dir() + u"/locked.txt"));
  }
}

TEST_F(ProcessTest, OnlyWebAndFileAddressesReachTheOpenerAsOneArgument) {
  struct Case {
    const char16_t* address;
    // The two answers differ for file addresses: they are not web addresses, but they may be
    // opened.
    bool web, opens;
  };
  // The refused ones include an address without a host, one with a line break, a file address
  // naming a host, and a text the opener could take for an option.
  const Case cases[] = {
      {u"https://example.invalid/a b?q=$(x);y", true, true},
      {u"HTTP://example.invalid", true, true},
      {u"file:///opt/zarvo/h.html#ctx7", false, true},
      {u"http://", false, false},
      {u"https://a\nb", false, false},
      {u"file://host/h.html", false, false},
      {u"javascript:alert(1)", false, false},
      {u"--help", false, false},
      {u"/etc/passwd", false, false},
      {u"", false, false},
  };
  // A fake opener first on PATH notes each argument on a line of its own;
  // a relative PATH entry (the current folder) is never searched.
  fs::create_directories(dir_ / "bin");
  const fs::path noted = dir_ / "noted.txt";
  // The script writes the argument count before the text, so an address passed whole gives "1:"
  // and the address, while one split at its blank would give a higher count. It appends because
  // several openers write to the same file.
  std::ofstream(dir_ / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#:$@\" >> '" << noted.string() << "'\n";
  fs::permissions(dir_ / "bin" / "xdg-open", fs::perms::owner_all);
  // The text is copied before setenv, which may invalidate the pointer from getenv, and is put
  // back once the openers have reported.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", ("bin:" + (dir_ / "bin").string() + ":" + path).c_str(), 1);
  std::string expected;
  for (const Case& c : cases) {
    EXPECT_EQ(proc::IsWebAddress(c.address), c.web) << runtime::ToUtf8(c.address);
    EXPECT_EQ(proc::OpenAddress(c.address), c.opens) << runtime::ToUtf8(c.address);
    if (c.opens) expected += "1:" + runtime::ToUtf8(c.address) + "\n";
  }
  std::string got;
  // OpenAddress does not wait for the opener, so the file is read afresh every 20 ms, for up to
  // about five seconds, until it is as long as expected. A file not yet there simply reads as
  // empty.
  for (int i = 0; i < 250 && got.size() < expected.size(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(noted);
    got.assign(std::istreambuf_iterator<char>(in), {});
  }
  ::setenv("PATH", path.c_str(), 1);
  // The openers run side by side: compare the lines in any order.
  auto lines = [](const std::string& t) {
    // Sorting keeps duplicates, so an address opened twice would still show as a difference.
    std::vector<std::string> v;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(lines(got), lines(expected));
}

}  // namespace
