/*
 * Lists one level of a temporary folder tree through DirTree, checking the names appended after
 * existing ones, then a missing folder, which adds nothing.
 */
#include "geo/WinDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/Cp932.h"

namespace fs = std::filesystem;

TEST(WinDir, SubFoldersOnlySortedByCodeUnits) {
  const fs::path root = fs::temp_directory_path() / ("zvdirtree-" + std::to_string(::getpid()));
  fs::create_directories(root / "B");
  fs::create_directories(root / "a");
  fs::create_directories(root / "a" / "deeper");
  std::ofstream(root / "file.txt") << "x";
  runtime::Array<std::u16string> names = runtime::Array<std::u16string>::Of({u"kept"});
  int32_t count = 1;
  // The count goes in as 1, so "kept" stays and two folders make 3. The prefix comes out in lower
  // case, and "B" (0x42) sorts before "a" (0x61).
  geo::WinDir::DirTree(runtime::FromUtf8(root.string()) + u"/", names, u"PRE\\", 1, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(names(0), u"kept");
  EXPECT_EQ(names(1), u"pre\\B");
  EXPECT_EQ(names(2), u"pre\\a");

  int32_t none = 0;
  runtime::Array<std::u16string> empty;
  geo::WinDir::DirTree(runtime::FromUtf8((root / "missing").string()) + u"/", empty, u"", 1, none);
  EXPECT_EQ(none, 0);
  fs::remove_all(root);
}
