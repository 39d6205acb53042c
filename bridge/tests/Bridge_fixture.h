#pragma once
// A bridge test's own world: a private DDE socket folder (so that tests
// running side by side never see each other's programs), a bridge folder
// in a temporary folder, and a pump for the events of the DDE layer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/Strings.h"

struct BridgeWorld : ::testing::Test {
  std::filesystem::path root, runtimeDir, folder;

  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("zarif-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(getpid()));
    fs::remove_all(root);
    // Socket paths must stay short: a folder of its own right under /tmp.
    runtimeDir = fs::path("/tmp") / ("zdb-" + std::to_string(getpid()));
    fs::remove_all(runtimeDir);
    folder = root / "bin";
    fs::create_directories(runtimeDir);
    fs::create_directories(folder);
    fs::permissions(runtimeDir, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    platform::ClearScriptedAnswers();
    platform::ClearCommonDialogAnswers();
    platform::TakeDialogRecords();
    platform::TakeCommonDialogRecords();
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(runtimeDir);
  }

  // The bridge folder as the form takes it, ending in "/".
  runtime::ustring Folder() const { return runtime::FromUtf8(folder.string() + "/"); }

  // A file of the bridge folder; executable when asked.
  std::filesystem::path Put(const std::string& name, const std::string& content, bool program = false) {
    const auto p = folder / name;
    std::ofstream(p, std::ios::binary) << content;
    if (program) std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    return p;
  }

  // Lets the DDE layer work until pred holds (at most about two seconds).
  static bool Pump(const std::function<bool()>& pred) {
    for (int i = 0; i < 400; ++i) {
      if (pred()) return true;
      platform::DoEvents();
      usleep(5000);
    }
    return pred();
  }
};
