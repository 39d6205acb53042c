#pragma once
// A data folder of its own for one test, removed afterwards, with helpers to
// put map files into it.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "runtime/Strings.h"
#include "mapengine/MapWriter.h"

namespace maptest {

class TestFolder {
 public:
  TestFolder() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zarvo-map-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as the engine takes it: a text ending in a separator.
  runtime::ustring dd() const { return path_.u16string() + u"/"; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

// The three map file names as the host gives them.
inline const runtime::ustring kMap1 = u"mapdata\\ZARVO1.MAP";
inline const runtime::ustring kMap2 = u"mapdata\\ZARVO2.MAP";
inline const runtime::ustring kMap3 = u"mapdata\\ZARVO3.MAP";

inline std::filesystem::path MapPath(const TestFolder& f, int n) {
  return f.path() / "mapdata" / ("ZARVO" + std::to_string(n) + ".MAP");
}

}  // namespace maptest
