// What reading a settings file costs in memory, and what happens when memory
// runs out. The program counts the bytes it holds on the heap through its own
// operator new, and can refuse allocations beyond a limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "runtime/Cp932.h"
#include "runtime/Profile.h"

namespace {

// Heap bookkeeping: each block carries its size in front of it.
constexpr std::size_t kHeader = 16;
std::size_t gLive = 0, gPeak = 0, gTotal = 0;
std::size_t gLimit = static_cast<std::size_t>(-1);  // live bytes allowed

void* Allocate(std::size_t n) {
  if (gLive + n > gLimit) return nullptr;
  auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
  if (!p) return nullptr;
  *reinterpret_cast<std::size_t*>(p) = n;
  gLive += n;
  gTotal += n;
  if (gLive > gPeak) gPeak = gLive;
  return p + kHeader;
}

void Release(void* q) {
  if (!q) return;
  auto* p = static_cast<unsigned char*>(q) - kHeader;
  gLive -= *reinterpret_cast<std::size_t*>(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

using namespace runtime;
namespace fs = std::filesystem;

namespace {

class ProfileMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/rtfile-inimem-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    gLimit = static_cast<std::size_t>(-1);
    fs::remove_all(root_);
  }
  // A file last changed long ago, whose parse may be kept.
  ustring Put(const std::string& name, const std::string& bytes) {
    const fs::path p = root_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, p.c_str(), old, 0), 0);
    return FromUtf8(p.string());
  }
  fs::path root_;
};

// A megabyte of line ends with one entry at the end.
const std::string kLineEnds = std::string(1 << 20, '\n') + "[S]\nk=v\n";

TEST_F(ProfileMemory, ALineEndCostsNothingBeyondItsByte) {
  const ustring file = Put("ends.ini", kLineEnds);
  gPeak = gLive;
  const std::size_t before = gLive;
  EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", file), u"v");
  // The bytes, the name of the file and a little bookkeeping.
  EXPECT_LT(gPeak - before, 3 * kLineEnds.size());
}

TEST_F(ProfileMemory, AnUnchangedFileIsParsedOnce) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "[Sec" + std::to_string(i) + "]\r\nkey=value\r\n";
  const ustring file = Put("many.ini", bytes);
  EXPECT_EQ(GetPrivateProfileString(u"sec19999", u"KEY", u"", file), u"value");
  gTotal = 0;
  EXPECT_EQ(GetPrivateProfileString(u"sec5", u"KEY", u"", file), u"value");
  EXPECT_EQ(GetPrivateProfileInt(u"sec6", u"key", 3, file), 0);
  EXPECT_LT(gTotal, 4096u) << "the file was read again";

  // A change is seen at once, though its times were set back again.
  Put("many.ini", bytes + "[Late]\r\nkey=new\r\n");
  EXPECT_EQ(GetPrivateProfileString(u"late", u"key", u"", file), u"new");
}

TEST_F(ProfileMemory, AFreshFileIsParsedOnceAndAnEqualSizedRewriteIsSeen) {
  // Just written: its times may yet stay the same through another change.
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += "[Class" + std::to_string(i) + "]\r\nkey=a\r\n";
  const fs::path p = root_ / "fresh.ini";
  std::ofstream(p, std::ios::binary) << bytes;
  const ustring file = FromUtf8(p.string());
  EXPECT_EQ(GetPrivateProfileString(u"class1999", u"key", u"", file), u"a");
  gTotal = 0;
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(GetPrivateProfileString(u"class" + FromUtf8(std::to_string(i)), u"key", u"", file), u"a");
  // Each call costs its names and the path; one parse costs far more than
  // ten times the file.
  EXPECT_LT(gTotal, 10 * bytes.size()) << "the file was parsed again";

  // The same size written in place at once: as often as not within one tick
  // of the file system's clock, and so with the times it had.
  const std::string changed = bytes.substr(0, bytes.size() - 3) + "b\r\n";
  {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f << changed;
  }
  EXPECT_EQ(GetPrivateProfileString(u"class1999", u"key", u"", file), u"b");
  EXPECT_EQ(GetPrivateProfileString(u"class0", u"key", u"", file), u"a");
}

TEST_F(ProfileMemory, ReadersAnswerTheDefaultWhenMemoryRunsOut) {
  const ustring file = Put("ends.ini", kLineEnds);
  gLimit = gLive + 64 * 1024;  // far less than the file
  EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"def", file), u"def");
  EXPECT_EQ(GetPrivateProfileInt(u"S", u"k", 5, file), 5);
  EXPECT_TRUE(GetProfileSectionNames(file).empty());
  EXPECT_TRUE(GetProfileKeys(u"S", file).empty());
  gLimit = static_cast<std::size_t>(-1);
  EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"def", file), u"v");
}

}  // namespace
