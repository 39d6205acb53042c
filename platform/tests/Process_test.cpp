// Starting programs by argument vector (an argument is never read as a
// command), reporting programs that cannot start, and which files count as
// documents for the opener.
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/Cp932.h"

namespace fs = std::filesystem;
using runtime::FromUtf8;
namespace proc = platform::Process;

namespace {

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("process-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::u16string Dir() const { return FromUtf8(dir_.string()); }
  static bool AppearsSoon(const fs::path& p) {
    for (int i = 0; i < 500 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(p);
  }
  void Make(const char* name, const char* text, fs::perms perms) {
    std::ofstream(dir_ / name) << text;
    fs::permissions(dir_ / name, perms);
  }
  fs::path dir_;
};

const char* Touch() { return ::access("/usr/bin/touch", X_OK) == 0 ? "/usr/bin/touch" : "/bin/touch"; }

TEST_F(ProcessTest, ArgumentsReachTheProgramWordForWordInItsFolder) {
  ASSERT_TRUE(proc::Start({FromUtf8(Touch()), u"made here", u"$(touch evil);x"}, Dir()));
  EXPECT_TRUE(AppearsSoon(dir_ / "made here"));
  EXPECT_TRUE(AppearsSoon(dir_ / "$(touch evil);x"));
  EXPECT_FALSE(fs::exists(dir_ / "evil"));
}

TEST_F(ProcessTest, WhatCannotStartAnswersFalse) {
  EXPECT_FALSE(proc::Start({}, u""));
  EXPECT_FALSE(proc::Start({u"touch", u"x"}, Dir()));  // not an absolute path: PATH is never searched
  EXPECT_FALSE(proc::Start({Dir() + u"/missing"}, Dir()));
  Make("plain", "not a program", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(proc::Start({Dir() + u"/plain"}, Dir()));
  EXPECT_FALSE(proc::Start({FromUtf8(Touch()), u"x"}, Dir() + u"/no-such-folder"));
  EXPECT_FALSE(proc::Start({FromUtf8(Touch()), u"x"}, u"relative"));
}

TEST_F(ProcessTest, OnlyPlainFilesThatAreNoProgramsAreDocuments) {
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  Make("readme.txt", "hello", rw);
  Make("noext", "hello", rw);
  Make("run.SH", "echo", rw);
  Make("app.desktop", "[Desktop Entry]", rw);
  Make("tool", "#!/bin/sh", rw | fs::perms::owner_exec);
  EXPECT_TRUE(proc::IsDocument(Dir() + u"/readme.txt"));
  EXPECT_TRUE(proc::IsDocument(Dir() + u"/noext"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/run.SH"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/app.desktop"));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/tool"));
  EXPECT_FALSE(proc::IsDocument(Dir()));
  EXPECT_FALSE(proc::IsDocument(Dir() + u"/missing.txt"));
  EXPECT_FALSE(proc::OpenDocument(Dir() + u"/tool"));
  EXPECT_FALSE(proc::OpenDocument(u"readme.txt"));
}

}  // namespace
