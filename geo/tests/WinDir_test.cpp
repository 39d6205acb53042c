/*
 * Builds a small folder of files for each test and runs wildcard patterns against it through
 * GetFileList. The checks cover which names match, their order, and how the caller's array is
 * resized on success and left as it was when nothing matches.
 */
#include "geo/WinDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/Cp932.h"

using namespace geo;

namespace {

namespace fs = std::filesystem;
using Names = runtime::Array<std::u16string>;

class WinDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::string("geoc-windir-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an interrupted run would add names to the lists.
    fs::remove_all(dir_);
    // A folder whose name fits "*.pal", so a listing that let folders in would return one name too
    // many.
    fs::create_directories(dir_ / "sub.pal");
    for (const char* name : {"b.pal", "A.PAL", "c.pas", ".hidden.pal", "ap00.pal"})
      std::ofstream(dir_ / name) << "x";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::u16string Pattern(const char* name) {
    return runtime::FromUtf8(dir_.string()) + u"\\" + runtime::FromUtf8(name);
  }
  fs::path dir_;
};

std::vector<std::u16string> Items(const Names& n) { return {n.begin(), n.end()}; }

TEST_F(WinDirTest, OrdinaryFilesOnlySortedOnRequest) {
  Names names;
  ASSERT_EQ(WinDir::GetFileList(Pattern("*.pal"), names, true), 3);
  // The pattern matches "A.PAL" regardless of case, while ".hidden.pal" is left out.
  EXPECT_EQ(Items(names), (std::vector<std::u16string>{u"A.PAL", u"ap00.pal", u"b.pal"}));
  EXPECT_EQ(names.LBound(), 0);
}

TEST_F(WinDirTest, ArrayShrinksToTheNamesFound) {
  Names names = Names::Of({u"x", u"y", u"z", u"w"});
  ASSERT_EQ(WinDir::GetFileList(Pattern("*.pas"), names, false), 1);
  EXPECT_EQ(Items(names), std::vector<std::u16string>{u"c.pas"});
}

TEST_F(WinDirTest, NothingFoundLeavesTheArray) {
  for (const std::u16string& pattern :
       {Pattern("*.bmp"), Pattern("nofolder\\*.pal"), std::u16string()}) {
    // Filled first, so a result of 0 can be told from an array that was emptied.
    Names names = Names::Of({u"kept"});
    EXPECT_EQ(WinDir::GetFileList(pattern, names, true), 0);
    EXPECT_EQ(Items(names), std::vector<std::u16string>{u"kept"});
  }
}

}  // namespace
