/*
 * Checks the search for a data folder on a real folder tree. Markers are added one at a time, and
 * after each step the last listed folder with a non-empty marker file must be the answer.
 */
#include "geo/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/Cp932.h"

namespace {

namespace fs = std::filesystem;

TEST(WinPath, LastFolderWithAMarkerWins) {
  const fs::path root = fs::temp_directory_path() / ("datadir-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* d : {"bin", "oru", "zarvo"}) fs::create_directories(root / d);
  const std::u16string app = runtime::FromUtf8((root / "bin").string()) + u"/";
  // The list is split at commas; its empty first entry stands for the program's own folder.
  const std::u16string list = u",..\\oru\\,..\\zarvo\\";
  auto mark = [&](const char* d, const char* text) { std::ofstream(root / d / "zarvo.url") << text; };
  EXPECT_EQ(geo::WinPath::DataDirFind(app, list, u"zarvo.url"), u"");
  mark("bin", "x");
  EXPECT_EQ(geo::WinPath::DataDirFind(app, list, u"zarvo.url"), app);
  mark("oru", "x");
  // The entry is appended to the program's folder as written, with its dots and backslashes kept.
  EXPECT_EQ(geo::WinPath::DataDirFind(app, list, u"zarvo.url"), app + u"..\\oru\\");
  mark("zarvo", "");  // an empty marker does not count
  EXPECT_EQ(geo::WinPath::DataDirFind(app, list, u"zarvo.url"), app + u"..\\oru\\");
  mark("zarvo", "x");
  EXPECT_EQ(geo::WinPath::DataDirFind(app, list, u"zarvo.url"), app + u"..\\zarvo\\");
  // An absolute entry is taken as it is.
  const std::u16string abs = runtime::FromUtf8((root / "oru").string()) + u"/";
  // bin still has its marker here, but the absolute entry comes later and wins.
  EXPECT_EQ(geo::WinPath::DataDirFind(app, u"," + abs, u"zarvo.url"), abs);
  fs::remove_all(root);
}

}  // namespace
