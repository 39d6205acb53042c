#pragma once
// For tests of what the program hands to the desktop's opener: a fake
// "xdg-open" first on PATH that notes each argument on a line of its own.
// PATH is put back when the opener goes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_opener {

class FakeOpener {
 public:
  explicit FakeOpener(const std::filesystem::path& dir) : dir_(dir), record_(dir / "opened.txt") {
    std::filesystem::create_directories(dir_);
    const std::filesystem::path script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record_.string() << "'\n";
    ::chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    before_ = path ? path : "";
    ::setenv("PATH", (dir_.string() + ":" + before_).c_str(), 1);
  }
  ~FakeOpener() { ::setenv("PATH", before_.c_str(), 1); }
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // What was opened so far, once at least n targets are noted (the opener
  // runs on its own; a few seconds at most).
  std::vector<std::string> Opened(std::size_t n = 0) const {
    for (int i = 0; i < 500 && Read().size() < n; ++i) ::usleep(10000);
    return Read();
  }

  // As Opened, and the record starts empty again, so that the next Take
  // sees only what is opened after it. With n = 0 (nothing expected) a late
  // opener is given a moment first, so that it is not missed.
  std::vector<std::string> Take(std::size_t n = 1) {
    if (n == 0) ::usleep(200000);
    std::vector<std::string> lines = Opened(n);
    std::filesystem::remove(record_);
    return lines;
  }

 private:
  std::vector<std::string> Read() const {
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  std::filesystem::path dir_, record_;
  std::string before_;
};

}  // namespace testing_opener
