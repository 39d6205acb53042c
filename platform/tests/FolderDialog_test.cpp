// The folder picker: scripted choices and cancels, where it starts, and
// the offscreen cancel when nothing is queued.
#include "platform/FolderDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CommonControls.h"
#include "runtime/Cp932.h"

using namespace testing_controls;
namespace fs = std::filesystem;
using runtime::FromUtf8;

namespace {

// Tests the folder picker by queueing answers, calling BrowseForFolder and reading back what it
// recorded. The queue and the records outlive a single call, so SetUp throws away records left by
// earlier tests and TearDown clears answers a failed test did not use. Each process works in a
// temporary folder named after its process id, which is removed at the end.
class FolderDialogTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    dir_ = fs::temp_directory_path() / ("folderdlg-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "App");
    platform::TakeFolderDialogRecords();
  }
  void TearDown() override {
    platform::ClearFolderDialogAnswers();
    fs::remove_all(dir_);
    ControlTest::TearDown();
  }
  fs::path dir_;
};

TEST_F(FolderDialogTest, AScriptedChoiceComesBackWithItsSlashAndIsRecorded) {
  // The detour through App/.. shows that the answer is normalised: App/../App must come back as
  // App with a slash added.
  platform::QueueFolderDialogAnswer(FromUtf8((dir_ / "App/../App").string()));
  platform::QueueFolderDialogAnswer(std::nullopt);
  const auto chosen = platform::BrowseForFolder(u"参照", FromUtf8(dir_.string()));
  EXPECT_EQ(chosen, FromUtf8((dir_ / "App").string()) + u"/");
  EXPECT_EQ(platform::BrowseForFolder(u"参照", u""), std::nullopt);
  const auto recs = platform::TakeFolderDialogRecords();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].title, u"参照");
  EXPECT_EQ(recs[0].startFolder, FromUtf8(dir_.string()) + u"/");
  EXPECT_EQ(recs[0].chosen, chosen);
  // A start that is no folder starts at home.
  const char* home = std::getenv("HOME");
  if (home && fs::is_directory(home))
    EXPECT_EQ(recs[1].startFolder, FromUtf8(fs::path(home).lexically_normal().string()) + u"/");
  EXPECT_FALSE(recs[1].chosen);
}

TEST_F(FolderDialogTest, AWrongScriptIsNoticedAndNothingQueuedCancelsOffscreen) {
  platform::QueueFolderDialogAnswer(FromUtf8((dir_ / "missing").string()));
  // A missing folder and a relative path both raise error 5. The failing call still uses up its
  // answer, or the last call would not find the queue empty.
  EXPECT_EQ(ErrorOf([&] { platform::BrowseForFolder(u"t", u""); }), 5);
  platform::QueueFolderDialogAnswer(u"relative/App");
  EXPECT_EQ(ErrorOf([&] { platform::BrowseForFolder(u"t", u""); }), 5);
  EXPECT_EQ(platform::BrowseForFolder(u"t", FromUtf8(dir_.string())), std::nullopt);
}

}  // namespace
