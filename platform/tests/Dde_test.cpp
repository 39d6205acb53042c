// DDE label links: the private socket folder, the names that may travel,
// a link following a server's item, a label's caption following its link,
// and links no server answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "platform/Application.h"
#include "platform/Dde.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "runtime/Error.h"

namespace {

namespace fs = std::filesystem;

class DdeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = fs::temp_directory_path() / ("zarvo-dde-test-" + std::to_string(getpid()));
    fs::remove_all(runtime_);
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(runtime_); }
  fs::path runtime_;
};

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

TEST_F(DdeTest, TheSocketFolderIsTheUsersAlone) {
  const std::string folder = platform::Dde::SocketFolder();
  struct stat st{};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder others may enter is refused, and so is a link in its place.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(ErrorOf([] { platform::Dde::SocketFolder(); }), runtime::ErrPermissionDenied);
  fs::remove_all(folder);
  fs::create_directories(runtime_ / "elsewhere");
  fs::create_directory_symlink(runtime_ / "elsewhere", folder);
  EXPECT_EQ(ErrorOf([] { platform::Dde::SocketFolder(); }), runtime::ErrPermissionDenied);
}

TEST_F(DdeTest, NamesNeverClimbOutOfTheFolder) {
  EXPECT_EQ(platform::Dde::SocketPath(u"Zarvo-Oru", u"ZARVO"),
            platform::Dde::SocketFolder() + "/zarvo-oru+zarvo");
  for (const char16_t* bad : {u"../x", u"a/b", u"", u"a b", u"..", u"x\\y"})
    EXPECT_EQ(ErrorOf([&] { platform::Dde::SocketPath(bad, u"zarvo"); }), runtime::ErrInvalidCall)
        << runtime::ustring(bad).size();
  EXPECT_EQ(platform::Dde::ItemName(u"lblDDE_IK"), "lbldde_ik");
  EXPECT_EQ(ErrorOf([] { platform::Dde::ItemName(u"../lbl"); }), runtime::ErrInvalidCall);
}

TEST_F(DdeTest, ALinkFollowsTheServersItem) {
  platform::DdeServer server(u"Zarvo-Oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"N35.40'00,E139.45'00");
  platform::DdeLink link;
  ASSERT_TRUE(link.Open(u"zarvo-oru", u"ZARVO", u"lbldde_ik"));
  EXPECT_EQ(link.Text(), u"N35.40'00,E139.45'00");
  server.SetItem(u"lblDDE_IK", u"two\nlines \\ and 日本");
  for (int i = 0; i < 100 && link.Text() != u"two\nlines \\ and 日本"; ++i) {
    server.Poll();
    link.Poll();
    platform::DoEvents();
  }
  EXPECT_EQ(link.Text(), u"two\nlines \\ and 日本");
  platform::DdeLink missing;
  EXPECT_FALSE(missing.Open(u"zarvo-oru", u"zarvo", u"lblnothing"));
  EXPECT_FALSE(missing.Open(u"nobody", u"zarvo", u"lbldde_ik"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(ErrorOf([] { platform::DdeServer again(u"zarvo-oru", u"zarvo"); }),
            runtime::ErrPermissionDenied);
}

TEST_F(DdeTest, ALabelsCaptionFollowsItsLink) {
  platform::Form form(u"frmSky");
  platform::Label label(form, u"lblIK");
  platform::DdeLabel link(label);
  EXPECT_EQ(ErrorOf([&] { link.setLinkMode(1); }), 282);  // nothing to link to yet
  link.setLinkTopic(u"zarvo-oru|zarvo");
  link.setLinkItem(u"lblDDE_IK");
  EXPECT_EQ(ErrorOf([&] { link.setLinkMode(1); }), 282);  // no server
  EXPECT_EQ(link.LinkMode(), 0);
  platform::DdeServer server(u"zarvo-oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"first");
  link.setLinkMode(1);
  EXPECT_EQ(link.LinkMode(), 1);
  EXPECT_EQ(label.Caption(), u"first");
  server.SetItem(u"lblDDE_IK", u"second");
  for (int i = 0; i < 100 && label.Caption() != u"second"; ++i) platform::DoEvents();
  EXPECT_EQ(label.Caption(), u"second");
  link.setLinkMode(0);
  EXPECT_EQ(link.LinkMode(), 0);
}

}  // namespace
