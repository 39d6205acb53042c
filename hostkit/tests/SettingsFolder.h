#pragma once
// A settings folder of the test's own: ZARVO_WINDIR points into a fresh
// temporary folder for the fixture's life and back to what it was after.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class SettingsFolder {
 public:
  SettingsFolder() {
    char tmpl[] = "/tmp/hostkit-ini-XXXXXX";
    root_ = ::mkdtemp(tmpl) ? tmpl : "";
    const char* before = std::getenv("ZARVO_WINDIR");
    had_ = before != nullptr;
    if (had_) before_ = before;
    ::setenv("ZARVO_WINDIR", (root_ / "win").c_str(), 1);
  }
  ~SettingsFolder() {
    if (had_) ::setenv("ZARVO_WINDIR", before_.c_str(), 1);
    else ::unsetenv("ZARVO_WINDIR");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;

  std::filesystem::path folder() const { return root_ / "win"; }
  std::filesystem::path root() const { return root_; }

  // The bytes of a file of the settings folder ("" when it is missing).
  std::string Read(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path root_;
  std::string before_;
  bool had_ = false;
};
