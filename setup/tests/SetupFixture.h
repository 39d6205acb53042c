#pragma once
// A small world for the installer's tests: an installation medium (the
// setup program, its settings file and the product's files), a home
// folder with its XDG folders, and a settings folder, all in a fresh
// temporary folder of the running test, set into the environment.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/FolderDialog.h"
#include "platform/Form.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"
#include "setup/SetupState.h"

namespace setup_test {

namespace fs = std::filesystem;
using runtime::FromUtf8;
using runtime::ToUtf8;
using runtime::ustring;
using runtime::ustring_view;

// The settings file of a product with two programs, a document, a file in
// a sub-folder and two menu entries.
inline constexpr char16_t kProductInf[] =
    u"[Install]\r\n"
    u"Title=地図帳テスト\r\n"
    u"Folder=ZarvoTest\r\n"
    u"Open=doc\\readme.txt\r\n"
    u"1=zarvo\r\n"
    u"2=tool\r\n"
    u"3=readme.txt,doc\\readme.txt\r\n"
    u"4=data\\japan.dat,pname\\japan.dat\r\n"
    u"[Group]\r\n"
    u"1=地図帳,zarvo\r\n"
    u"2=道具,tool,-q \"two words\"\r\n"
    u"[Reg]\r\n"
    u"1=HKEY_CURRENT_USER\\Software\\ZarvoTest\r\n";

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureApplication();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static const fs::path base = fs::temp_directory_path();
    root_ = base /
            ("setup-test-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* d : {"media/data", "home/.config", "home/.local/share", "settings", "tmp"})
      fs::create_directories(root_ / d);
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "home/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "home/.config").c_str(), 1);
    ::setenv("ZARVO_WINDIR", (root_ / "settings").c_str(), 1);
    ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
    platform::ClearFolderDialogAnswers();
  }
  void TearDown() override {
    platform::ClearScriptedAnswers();
    for (platform::Form* f : platform::Form::Forms()) f->Hide();
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  // Path texts of the world.
  ustring Root() const { return FromUtf8(root_.string()); }
  ustring Media() const { return Root() + u"/media/"; }
  ustring Home() const { return Root() + u"/home/"; }
  ustring Apps() const { return Home() + u".local/share/applications/"; }
  ustring Desktop() const { return Home() + u"Desktop/"; }
  ustring Autostart() const { return Home() + u".config/autostart/"; }
  ustring Target() const { return Root() + u"/target/Zarvo/"; }

  void Write(const fs::path& p, const std::string& bytes, fs::perms perms = fs::perms::owner_read |
                                                                           fs::perms::owner_write) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    fs::permissions(p, perms);
  }
  // The medium: the setup program, its settings file and the files the
  // settings name.
  void MakeMedium(ustring_view inf = kProductInf) {
    const auto rwx = fs::perms::owner_all;
    Write(root_ / "media/setup", "setup program", rwx);
    runtime::WriteAllText(Media() + u"setup.INF", inf);
    Write(root_ / "media/zarvo", "main program", rwx);
    Write(root_ / "media/tool", "tool program", rwx);
    Write(root_ / "media/readme.txt", "read me", fs::perms::owner_read);  // as on a read-only medium
    Write(root_ / "media/data/japan.dat", "japan");
  }

  // A state as setup's start fills it for the medium.
  setup::SetupState State() {
    setup::SetupState s;
    s.own_path = Media() + u"setup";
    s.setup_dir = Media();
    s.own_name = u"setup";
    s.inf_name = u"setup.INF";
    s.inf_path = Media() + u"setup.INF";
    s.start_program = [this](const std::vector<ustring>& argv, ustring_view folder) {
      started_.push_back(argv);
      startedIn_.emplace_back(folder);
      return startResult_;
    };
    s.open_document = [this](ustring_view path) {
      opened_.emplace_back(path);
      return true;
    };
    return s;
  }

  bool Exists(ustring_view p) const {
    struct stat st {};
    return ::lstat(ToUtf8(p).c_str(), &st) == 0;
  }
  std::string Bytes(ustring_view p) const { return runtime::ReadAllBytes(p); }

  // Error and question boxes shown since the last call, as their texts.
  static std::vector<ustring> Boxes() {
    std::vector<ustring> out;
    for (const platform::DialogRecord& r : platform::TakeDialogRecords()) out.push_back(r.prompt);
    return out;
  }

  // Runs the event loop until done() holds (at most a few seconds).
  template <class F>
  static bool RunUntil(F done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      platform::DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  // Lets the event loop run for about ms milliseconds.
  static void Pump(int ms) {
    for (int i = 0; i < ms / 5; ++i) {
      platform::DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  fs::path root_;
  std::vector<std::vector<ustring>> started_;
  std::vector<ustring> startedIn_;
  std::vector<ustring> opened_;
  bool startResult_ = true;
};

}  // namespace setup_test
