/*
 * Checks how working copies are created and cleared away on a real file system. Each test first
 * points TMPDIR at a folder of its own through TempRoot, so the module's private folder, "zarvo-"
 * plus the effective user id, is made there. The tests then look at the permissions, at the
 * fallback when that folder cannot be accepted, and at which old files RemoveStale deletes.
 */
#include "placestore/modFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/Cp932.h"

namespace fs = std::filesystem;

namespace {

// Points TMPDIR at a folder of the test for its lifetime.
struct TempRoot {
  // The root is worked out before TMPDIR is changed, since temp_directory_path reads that
  // variable. The process id keeps test programs that run side by side apart.
  TempRoot() : root(fs::temp_directory_path() / ("zvmodfile-" + std::to_string(::getpid()))) {
    fs::create_directories(root);
    old = ::getenv("TMPDIR") ? ::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", root.c_str(), 1);
  }
  ~TempRoot() {
    // An unset and an empty TMPDIR are both kept as an empty text, so both end up unset.
    if (old.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", old.c_str(), 1);
    fs::remove_all(root);
  }
  fs::path root;
  std::string old;
};

}  // namespace

TEST(modFile, TempFilesAreNewPrivateFilesInAPrivateFolder) {
  TempRoot t;
  const std::u16string folder = placestore::modFile::TempPath();
  const fs::path own = t.root / ("zarvo-" + std::to_string(::geteuid()));
  EXPECT_EQ(folder, runtime::FromUtf8(own.string()) + u"/");
  struct stat st{};
  // lstat does not follow links, so a link to a folder with the right mode would not pass.
  ASSERT_EQ(::lstat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const std::u16string a = placestore::modFile::TempFileName();
  const std::u16string b = placestore::modFile::TempFileName();
  EXPECT_NE(a, b);
  const fs::path pa(runtime::ToUtf8(a));
  EXPECT_EQ(pa.parent_path(), own);
  EXPECT_EQ(pa.filename().string().substr(0, 3), "zvt");
  EXPECT_EQ(pa.extension(), ".tmp");
  EXPECT_EQ(fs::file_size(pa), 0u);
  ASSERT_EQ(::stat(pa.c_str(), &st), 0);
  // Only the bits of group and others are tested; the owner's are left open.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(modFile, AFolderPlacedByOthersIsNeverUsed) {
  TempRoot t;
  const fs::path own = t.root / ("zarvo-" + std::to_string(::geteuid()));
  // A link where the private folder belongs, and a folder open to all.
  fs::create_directories(t.root / "elsewhere");
  fs::create_directory_symlink(t.root / "elsewhere", own);
  std::u16string name = placestore::modFile::TempFileName();
  // With a link in the private folder's place the file goes directly into the temporary folder,
  // and nothing is written through the link.
  EXPECT_EQ(fs::path(runtime::ToUtf8(name)).parent_path(), t.root);
  EXPECT_TRUE(fs::is_empty(t.root / "elsewhere"));
  fs::remove(own);
  fs::create_directory(own);
  // A real folder, but with mode 0777, is turned down in the same way.
  fs::permissions(own, fs::perms::all);
  name = placestore::modFile::TempFileName();
  EXPECT_EQ(fs::path(runtime::ToUtf8(name)).parent_path(), t.root);
}

TEST(modFile, StaleWorkingCopiesAreRemovedAndCopiesInUseKept) {
  TempRoot t;
  const fs::path own = t.root / ("zarvo-" + std::to_string(::geteuid()));
  const std::u16string held = placestore::modFile::TempFileName();
  const std::u16string released = placestore::modFile::TempFileName();
  const fs::path inUse(runtime::ToUtf8(held)), given(runtime::ToUtf8(released));
  const fs::path dead = own / "zvt0001.tmp", fresh = own / "zvt0002.tmp", other = own / "notes.tmp";
  for (const fs::path& p : {dead, fresh, other}) std::ofstream(p) << "copy";
  placestore::modFile::Release(released);
  // Two hours is old enough to count as stale; "fresh" keeps the time it was just written.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const fs::path& p : {inUse, given, dead, other}) fs::last_write_time(p, old);

  // The two are the released copy and the dead one. The held copy is just as old, so age alone
  // does not decide.
  EXPECT_EQ(placestore::modFile::RemoveStale(), 2);
  EXPECT_TRUE(fs::exists(inUse)) << "its program still has it";
  EXPECT_FALSE(fs::exists(given));
  EXPECT_FALSE(fs::exists(dead)) << "left by a program that was killed";
  EXPECT_TRUE(fs::exists(fresh)) << "too young to tell";
  EXPECT_TRUE(fs::exists(other)) << "not a working copy";
  EXPECT_FALSE(fs::exists(own / "zvt0001.lck"));

  // Never in the shared folder.
  fs::remove_all(own);
  fs::create_directory_symlink(t.root / "elsewhere", own);
  const fs::path shared = t.root / "zvt0003.tmp";
  std::ofstream(shared) << "copy";
  fs::last_write_time(shared, old);
  // The file has a working copy's name and age, yet it stays because it lies outside a private
  // folder.
  EXPECT_EQ(placestore::modFile::RemoveStale(), 0);
  EXPECT_TRUE(fs::exists(shared));
}
