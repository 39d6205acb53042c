#include "geo/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/Cp932.h"

using namespace geo;

namespace {

TEST(WinPath, FileNameAndDirPart) {
  struct Case {
    std::u16string path, file, dir;
  };
  const Case cases[] = {
      {u"C:\\maps/a.pal", u"maps/a.pal", u"C:\\maps/"},  // only "\" ends the folder for the name
      {u"a.pal", u"a.pal", u""},
      {u"", u"", u""},
      {u"dir\\", u"", u"dir\\"},
      {u"x/y/z.txt", u"x/y/z.txt", u"x/y/"},
      {u"\\\\srv\\p\\地図.pal", u"地図.pal", u"\\\\srv\\p\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.path));
    EXPECT_EQ(WinPath::GetFileName(c.path), c.file);
    EXPECT_EQ(WinPath::GetDirPart(c.path), c.dir);
  }
}

}  // namespace

namespace {

TEST(WinPath, AppPathIsTheFolderOfTheRunningModuleWithASeparator) {
  // The test program is the running module here: its folder is build/bin.
  const std::string bin = std::string(ZARVO_BINARY_DIR) + "/bin/";
  const std::u16string path = WinPath::GetAppPath();
  EXPECT_EQ(runtime::ToUtf8(path), std::filesystem::canonical(bin).string() + "/");
}

}  // namespace
