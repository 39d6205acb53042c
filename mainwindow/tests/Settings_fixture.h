#pragma once
// Gives the running test a settings folder of its own (inside the one the
// test run names), so that tests running side by side never share a
// settings or error file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "platform/Application.h"
#include "runtime/Strings.h"

inline void OwnSettingsFolder() {
  namespace fs = std::filesystem;
  static const std::string base = [] {
    const char* w = ::getenv("ZARVO_WINDIR");
    return std::string(w && *w ? w : fs::temp_directory_path().c_str());
  }();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path own = fs::path(base) / ("mainwindow-" + std::string(info->test_suite_name()) + "-" +
                                         info->name() + "-" + std::to_string(::getpid()));
  fs::remove_all(own);
  fs::create_directories(own);
  ::setenv("ZARVO_WINDIR", own.c_str(), 1);
}

// The start of a window test: a settings folder of its own, the
// application, the error log forgotten and the settings file named iniName
// ("": the program's own).
inline void FreshStart(runtime::ustring_view iniName = u"") {
  OwnSettingsFolder();
  platform::EnsureApplication();
  mainwin::ErrorMes::Reset();
  hostkit::WinIni::SetIniName(iniName);
}
