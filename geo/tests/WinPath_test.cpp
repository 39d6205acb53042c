#include "geo/WinPath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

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

namespace {

namespace fs = std::filesystem;

// A folder tree of the test's own: bin (the program folder), oru, zarvo.
struct Folders : ::testing::Test {
  Folders() {
    fs::remove_all(root);
    for (const char* d : {"bin", "oru", "zarvo"}) fs::create_directories(root / d);
  }
  ~Folders() override { fs::remove_all(root); }
  void Mark(const char* dir, const char* text, const char* name = "zarvo.url") {
    std::ofstream(root / dir / name) << text;
  }
  std::u16string Dir(const char* d) const { return runtime::FromUtf8((root / d).string()); }
  const fs::path root = fs::temp_directory_path() / ("datadirfind-" + std::to_string(::getpid()));
  const std::u16string app = Dir("bin") + u"/";
};

TEST_F(Folders, DataDirFindTakesTheLastFolderWithAMarker) {
  const std::u16string list = u",..\\oru\\,..\\zarvo\\";
  EXPECT_EQ(WinPath::DataDirFind(app, list, u"zarvo.url"), u"");
  Mark("bin", "x");
  EXPECT_EQ(WinPath::DataDirFind(app, list, u"zarvo.url"), app);
  Mark("zarvo", "x");
  EXPECT_EQ(WinPath::DataDirFind(app, list, u"zarvo.url"), app + u"..\\zarvo\\");
  // An empty entry is the program folder again, and it wins when last.
  EXPECT_EQ(WinPath::DataDirFind(app, u"..\\zarvo\\,", u"zarvo.url"), app);
  // An empty marker file does not count.
  Mark("zarvo", "");
  EXPECT_EQ(WinPath::DataDirFind(app, list, u"zarvo.url"), app);
}

TEST_F(Folders, DataDirFindEntriesAndMarkers) {
  Mark("oru", "x");
  Mark("oru", "x", "japan.dat");
  const std::u16string oru = Dir("oru");
  struct Case {
    std::u16string programFolder, list, marker, found;
  };
  const Case cases[] = {
      {app, oru, u"zarvo.url", oru + u"/"},             // absolute, a separator added
      {app, oru + u"/", u"zarvo.url", oru + u"/"},
      {app, u"../oru", u"zarvo.url", app + u"../oru/"},  // under the program folder
      {Dir("bin"), u"../oru/", u"zarvo.url", app + u"../oru/"},
      {app, u"../oru/", u"japan.dat", app + u"../oru/"},
      // The marker is a plain file name, never a path.
      {app, u"", u"../oru/zarvo.url", u""},
      {app, u"../oru/", u"..", u""},
      {app, u"../oru/", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.list + u" " + c.marker));
    EXPECT_EQ(WinPath::DataDirFind(c.programFolder, c.list, c.marker), c.found);
  }
  EXPECT_TRUE(WinPath::FileExists(oru + u"/", u"japan.dat"));
  EXPECT_FALSE(WinPath::FileExists(oru + u"/", u"nothing.dat"));
}

}  // namespace
