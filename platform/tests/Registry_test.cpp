// The registry file: values in and out (hostile texts too), keys found
// without regard to case, sub-keys enumerated once each, and deletion that
// never takes a root or a key that still has sub-keys.
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Error.h"
#include "runtime/Profile.h"

namespace fs = std::filesystem;
using platform::Registry::Root;
namespace reg = platform::Registry;

namespace {

// ZARVO_WINDIR decides where the registry file lies, so every test points it at a fresh folder and
// starts with no keys. The tests write through reg, read back through it, and look at the section
// names with runtime's profile functions to see how keys are stored.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("ZARVO_WINDIR");
    // An unset and an empty variable both lead to the temporary directory. The temporary path
    // lives until the end of the full expression, so its c_str() is still valid when it is copied.
    dir_ = fs::path(base && *base ? base : fs::temp_directory_path().c_str()) /
           ("registry-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id would bring old keys along.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // An unset variable is remembered, and later restored, as an empty one, which SetUp treats
    // alike.
    old_ = base ? base : "";
    ::setenv("ZARVO_WINDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("ZARVO_WINDIR", old_.c_str(), 1);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string old_;
};

constexpr char16_t kUninstall[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Abc";

TEST_F(RegistryTest, ValuesComeBackAsTheyWereWrittenWhateverTheyHold) {
  // These texts strain a line-based file: outer quotes and blanks that a reader might strip,
  // characters with a meaning in the syntax, and characters outside the code page. The empty text
  // must come back as an empty value, not as a missing one.
  const std::u16string texts[] = {
      u"\"/home/u/Abc/setup\" /r",
      u"  blanks and 'quotes' around  ",
      u"地図帳 100% [new]=; tab\there",
      u"José's café ☕",  // characters code page 932 cannot hold
      u"",
  };
  int i = 0;
  for (const std::u16string& t : texts) {
    // The names run from V0 to V4; the digit arithmetic holds for up to ten texts.
    const std::u16string name = u"V" + std::u16string(1, char16_t(u'0' + i++));
    reg::SetValue(Root::LocalMachine, kUninstall, name, t);
    EXPECT_EQ(reg::QueryValue(Root::LocalMachine, kUninstall, name), t);
  }
  // Names are matched without regard to case, keys too.
  EXPECT_EQ(reg::QueryValue(Root::LocalMachine, u"software\\MICROSOFT\\windows\\CurrentVersion\\uninstall\\ABC", u"v0"),
            texts[0]);
  EXPECT_EQ(reg::QueryValue(Root::LocalMachine, kUninstall, u"Missing"), std::nullopt);
  // The same key and name exist under the other root, so the roots must be kept apart.
  EXPECT_EQ(reg::QueryValue(Root::CurrentUser, kUninstall, u"V0"), std::nullopt);
  // The file holds one readable section.
  EXPECT_TRUE(fs::exists(runtime::ProfilePath(reg::kFileName)));
  // Five values and a lookup in other letter case leave one section, named by root and key as
  // first written.
  EXPECT_EQ(runtime::GetProfileSectionNames(reg::kFileName),
            std::vector<std::u16string>{u"HKEY_LOCAL_MACHINE\\" + std::u16string(kUninstall)});
}

TEST_F(RegistryTest, HostileKeyTextsAreRefusedOrKeptInsideTheirSection) {
  // Gives the number of the error thrown, or 0 when the call went through.
  auto err = [](auto f) {
    try {
      f();
    } catch (const runtime::Error& e) {
      return e.number;
    }
    return 0;
  };
  EXPECT_EQ(err([] { reg::SetValue(Root::CurrentUser, u"", u"A", u"x"); }), 5);
  // The key holds two backslashes in a row, which makes an empty part between them; the next line
  // has its empty part in front.
  EXPECT_EQ(err([] { reg::SetValue(Root::CurrentUser, u"Software\\\\Abc", u"A", u"x"); }), 5);
  EXPECT_EQ(err([] { reg::SetValue(Root::CurrentUser, u"\\Software", u"A", u"x"); }), 5);
  EXPECT_EQ(err([] { reg::SetValue(Root::CurrentUser, u"Software\\Abc", u"", u"x"); }), 5);
  // An empty key stands for the root itself, which cannot be deleted.
  EXPECT_EQ(err([] { reg::DeleteKey(Root::CurrentUser, u""); }), 5);
  // A key or name that looks like file syntax stays one key and one value.
  reg::SetValue(Root::CurrentUser, u"Software]\r\n[Evil", u"a=b\nc", u"v\r\n[x]\ny=z");
  EXPECT_EQ(reg::QueryValue(Root::CurrentUser, u"Software]\r\n[Evil", u"a=b\nc"), u"v\r\n[x]\ny=z");
  // Written raw, the line break and bracket would have opened a second section.
  EXPECT_EQ(runtime::GetProfileSectionNames(reg::kFileName).size(), 1u);
  EXPECT_FALSE(reg::KeyExists(Root::CurrentUser, u"Evil"));
}

TEST_F(RegistryTest, SubKeysAreEnumeratedOnceAndDeletedOnlyWhenEmpty) {
  reg::SetValue(Root::CurrentUser, u"Software\\Abc\\Def", u"A", u"1");
  reg::SetValue(Root::CurrentUser, u"Software\\Abc\\Def\\Deep", u"A", u"2");
  reg::SetValue(Root::CurrentUser, u"Software\\Abc\\Ghi", u"A", u"3");
  // Abcd begins with the same letters as Abc but is its sibling, so it catches a comparison that
  // ignores the separator.
  reg::SetValue(Root::CurrentUser, u"Software\\Abcd", u"A", u"4");
  EXPECT_TRUE(reg::KeyExists(Root::CurrentUser, u"software\\abc"));  // only keys below it hold values
  EXPECT_FALSE(reg::KeyExists(Root::CurrentUser, u"Software\\Ab"));
  // Def appears in two stored keys, its own and that of Deep, yet takes one index, so Ghi follows
  // at 1 and the list ends at 2.
  EXPECT_EQ(reg::EnumKey(Root::CurrentUser, u"Software\\Abc", 0), u"Def");
  EXPECT_EQ(reg::EnumKey(Root::CurrentUser, u"Software\\Abc", 1), u"Ghi");
  EXPECT_EQ(reg::EnumKey(Root::CurrentUser, u"Software\\Abc", 2), std::nullopt);
  EXPECT_EQ(reg::EnumKey(Root::CurrentUser, u"", 0), u"Software");
  EXPECT_EQ(reg::EnumKey(Root::CurrentUser, u"", 1), std::nullopt);
  // A key with sub-keys stays whole.
  EXPECT_FALSE(reg::DeleteKey(Root::CurrentUser, u"Software\\Abc\\Def"));
  EXPECT_EQ(reg::QueryValue(Root::CurrentUser, u"Software\\Abc\\Def", u"A"), u"1");
  // Keys go from the bottom up: once Deep is gone, Def has no sub-keys and can be deleted too.
  EXPECT_TRUE(reg::DeleteKey(Root::CurrentUser, u"Software\\Abc\\Def\\Deep"));
  EXPECT_TRUE(reg::DeleteKey(Root::CurrentUser, u"SOFTWARE\\ABC\\DEF"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(reg::DeleteKey(Root::CurrentUser, u"Software\\Abc\\Nothing"));
  EXPECT_FALSE(reg::KeyExists(Root::CurrentUser, u"Software\\Abc\\Def"));
  EXPECT_EQ(reg::QueryValue(Root::CurrentUser, u"Software\\Abcd", u"A"), u"4");
  EXPECT_EQ(reg::QueryValue(Root::CurrentUser, u"Software\\Abc\\Ghi", u"A"), u"3");
}

}  // namespace
