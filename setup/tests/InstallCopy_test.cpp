// Copying one entry and making folders: links in the install folder are
// never followed out of it, a target in use says so, and folder levels
// that cannot be made name themselves.
#include "setup/InstallCopy.h"

#include "SetupFixture.h"

using namespace setup_test;

namespace {

class InstallCopyTest : public SetupTest {
 protected:
  setup::SetupState Loaded(int entry) {
    MakeMedium();
    setup::SetupState s = State();
    EXPECT_TRUE(setup::read_setup_inf(s));
    s.install_dir = Target();
    EXPECT_TRUE(setup::make_dirs(Target()));
    setup::load_file_entry(s, entry);
    return s;
  }
};

TEST_F(InstallCopyTest, ALinkedSubFolderIsRefusedAndALinkedTargetReplaced) {
  setup::SetupState s = Loaded(4);  // data\japan.dat into pname\japan.dat
  fs::create_directories(root_ / "outside");
  fs::create_symlink(root_ / "outside", root_ / "target/Zarvo/pname");
  EXPECT_FALSE(setup::copy_entry(s));
  EXPECT_EQ(Boxes(), std::vector<ustring>{Target() + u"pname - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"});
  EXPECT_FALSE(fs::exists(root_ / "outside/japan.dat"));
  // A link where the file goes is replaced by the file; its target stays.
  fs::remove(root_ / "target/Zarvo/pname");
  fs::create_directories(root_ / "target/Zarvo/pname");
  Write(root_ / "outside/precious", "precious");
  fs::create_symlink(root_ / "outside/precious", root_ / "target/Zarvo/pname/japan.dat");
  EXPECT_TRUE(setup::copy_entry(s));
  EXPECT_EQ(Bytes(Target() + u"pname/japan.dat"), "japan");
  EXPECT_FALSE(fs::is_symlink(root_ / "target/Zarvo/pname/japan.dat"));
  EXPECT_EQ(Bytes(Root() + u"/outside/precious"), "precious");
}

TEST_F(InstallCopyTest, ATargetInUseAndAMissingSourceHaveTheirMessages) {
  setup::SetupState s = Loaded(1);
  ASSERT_TRUE(setup::copy_entry(s));
  {
    runtime::BinaryFile held(s.entry_target, runtime::Access::ReadWrite);
    EXPECT_FALSE(setup::copy_entry(s));
  }
  fs::remove(root_ / "media/zarvo");
  EXPECT_FALSE(setup::copy_entry(s));
  EXPECT_EQ(Boxes(), (std::vector<ustring>{Target() + u"zarvo は他で使用中のため上書きできません。",
                                           u"zarvo のコピーに失敗しました。"}));
}

TEST_F(InstallCopyTest, FolderLevelsAreMadeOneByOne) {
  EXPECT_TRUE(setup::make_dirs(Root() + u"/a/b/c/"));
  EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));
  EXPECT_TRUE(setup::make_dir(u"/", false));
  // The levels of a chosen folder may be links; an entry's may not.
  fs::create_symlink(root_ / "a", root_ / "alink");
  EXPECT_TRUE(setup::make_dirs(Root() + u"/alink/b/d/"));
  EXPECT_TRUE(fs::is_directory(root_ / "a/b/d"));
  EXPECT_FALSE(setup::make_dir(Root() + u"/alink/", false));
  Write(root_ / "a/file", "x");
  EXPECT_FALSE(setup::make_dirs(Root() + u"/a/file/x/"));
  fs::create_symlink(root_ / "nowhere", root_ / "dangling");
  EXPECT_FALSE(setup::make_dirs(Root() + u"/dangling/x/"));
  EXPECT_EQ(Boxes(), (std::vector<ustring>{
                         Root() + u"/alink - 同じ名前のファイルが既に存在するのでフォルダが作成できません。",
                         Root() + u"/a/file - 同じ名前のファイルが既に存在するのでフォルダが作成できません。",
                         Root() + u"/dangling - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"}));
}

}  // namespace
