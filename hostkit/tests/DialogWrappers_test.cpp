// The colour, font and file dialog wrappers and their one-call procedures,
// driven by scripted answers of the platform's dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "geo/WinPath.h"
#include "hostkit/clsChooseColor.h"
#include "hostkit/clsChooseFont.h"
#include "hostkit/clsGetOpenFile.h"
#include "hostkit/modChooseColor.h"
#include "hostkit/modChooseFont.h"
#include "hostkit/modGetOpenFile.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"

using namespace hostkit;
using platform::CommonDialogAnswer;
using runtime::ustring;

namespace {

// The scripted answers and the dialog records belong to the platform and not to a test. SetUp
// empties both, so an answer left unused or a record not taken by one test cannot reach the next.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearCommonDialogAnswers();
    platform::TakeCommonDialogRecords();
  }
  void TearDown() override { platform::ClearCommonDialogAnswers(); }
  // Taking the records also empties the list, so a test that shows several dialogs calls this
  // after each one; otherwise the next count would be two. EXPECT_EQ does not stop the test, hence
  // the default record instead of back() on an empty list.
  static platform::CommonDialogRecord OnlyRecord() {
    auto records = platform::TakeCommonDialogRecords();
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? platform::CommonDialogRecord{} : records.back();
  }
};

TEST_F(Dialogs, CustomColoursStartWhiteAndACancelLeavesTheColour) {
  clsChooseColor c;
  c.setCustomColor({0x000000, 0x123456});  // black cannot be a custom colour
  // With CancelError on, a cancel is reported as LastError 32755, while ExtendedError stays 0
  // because the dialog itself did not fail.
  c.setCancelError(true);
  c.setColor(0x00FF00);
  c.setFlags(platform::cdlCCRGBInit);
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::ColorDialog));
  EXPECT_FALSE(c.ShowColor());
  EXPECT_EQ(c.LastError(), 32755);
  EXPECT_EQ(c.ExtendedError(), 0);
  EXPECT_EQ(c.Color(), 0x00FF00);
  // Slot 0 was given black and reads back white, slot 1 keeps its own colour, and slots 2 to 15,
  // which were given nothing, are white too.
  EXPECT_EQ(c.CustomColor(0), 0xFFFFFF);
  EXPECT_EQ(c.CustomColor(1), 0x123456);
  for (int i = 2; i < 16; ++i) EXPECT_EQ(c.CustomColor(i), 0xFFFFFF) << i;
  EXPECT_EQ(OnlyRecord().color, 0x00FF00);

  // The one-call procedure takes the starting colour and returns the choice in the same variable.
  // A cancel must leave it at 0x0000FF; only the second call, which is answered, changes it to
  // 0x804020.
  int32_t colour = 0x0000FF;
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::ColorDialog));
  EXPECT_FALSE(modChooseColor::ShowColorDialog(colour, nullptr));
  EXPECT_EQ(colour, 0x0000FF);
  // Called only to drop the cancelled dialog's record, so that the next call counts one.
  OnlyRecord();
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Colour(0x804020));
  EXPECT_TRUE(modChooseColor::ShowColorDialog(colour, nullptr));
  EXPECT_EQ(colour, 0x804020);
  const auto rec = OnlyRecord();
  EXPECT_EQ(rec.flags, platform::cdlCCRGBInit);
  // The record holds what the dialog started with, so it still shows the colour from before the
  // choice.
  EXPECT_EQ(rec.color, 0x0000FF);
}

TEST_F(Dialogs, FontSizesGoAndComeInWholePoints) {
  struct Case {
    float asked;      // the record's size
    float wantShown;  // what the dialog starts with
    float chosen;     // what the person picks
    float wantBack;
  };
  // Halves go to the even neighbour in both directions: 10.5 becomes 10 and 11.5 becomes 12, where
  // plain rounding up would give 11 and 12. The last case has whole sizes, which pass unchanged.
  const Case cases[] = {{10.5f, 10, 10.5f, 10}, {11.5f, 12, 11.5f, 12}, {9, 9, 14, 14}};
  for (const Case& c : cases) {
    FontChoice f{u"IPAゴシック", c.asked, false, true, 0x0000FF, 128};
    CommonDialogAnswer a;
    a.kind = CommonDialogAnswer::FontDialog;
    // The script sets only size and bold. Italic, name and charset are expected to come back as
    // they were passed in f.
    a.fontSize = c.chosen;
    a.bold = true;
    platform::QueueCommonDialogAnswer(a);
    ASSERT_TRUE(modChooseFont::ShowFontDialog(f, nullptr));
    const auto rec = OnlyRecord();
    EXPECT_EQ(rec.fontSize, c.wantShown) << c.asked;
    EXPECT_EQ(rec.flags, 0x103 | platform::cdlCFInitToLogFont);
    EXPECT_EQ(f.size, c.wantBack);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_EQ(f.name, u"IPAゴシック");
    EXPECT_EQ(f.charset, 128);
  }
  // A size of 9.5 would not survive the rounding above, so finding it again shows that a cancel
  // writes nothing back to the record, not even the rounded starting size.
  FontChoice kept{u"IPAゴシック", 9.5f, true, false, 7, 1};
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::FontDialog));
  EXPECT_FALSE(modChooseFont::ShowFontDialog(kept, nullptr));
  EXPECT_EQ(kept.size, 9.5f);
  EXPECT_TRUE(kept.bold);
  EXPECT_EQ(kept.colour, 7);
}

TEST_F(Dialogs, AFontDialogWithoutFontsIsRefusedWithItsCode) {
  clsChooseFont f;
  f.setFontName(u"IPAゴシック");
  f.setFontSize(9);
  // No answer is queued, so the code comes from the refusal and not from a script. It is found in
  // ExtendedError only; LastError stays 0.
  EXPECT_FALSE(f.ShowFont());  // neither screen nor printer fonts asked for
  EXPECT_EQ(f.ExtendedError(), platform::CFERR_NOFONTS);
  EXPECT_EQ(f.LastError(), 0);
}

TEST_F(Dialogs, FileDialogFiltersBufferAndIndex) {
  clsGetOpenFile d;
  // The filter text is a row of description and pattern pairs parted by bars, so these four pieces
  // must reach the dialog as two filters.
  d.setFilter(u"(*.MTD)|*.mtd|All Files(*.*)|*.*");
  d.setFilterIndex(1);
  d.setCancelError(true);
  struct Case {
    int32_t maxFileSize;
    std::size_t wantLength;
  };
  // The 299 characters are cut to 259 for sizes 0 and 100 alike, one less than a buffer of 260, so
  // a small size does not shrink the buffer below that. A size of 1000 lets the whole name
  // through.
  const Case cases[] = {{0, 259}, {100, 259}, {1000, 299}};
  for (const Case& c : cases) {
    d.setMaxFileSize(c.maxFileSize);
    d.setFileName(ustring(299, u'a'));
    platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::OpenDialog));
    EXPECT_FALSE(d.ShowOpen());
    EXPECT_EQ(d.LastError(), 32755);
    const auto rec = OnlyRecord();
    EXPECT_EQ(rec.fileName.size(), c.wantLength) << c.maxFileSize;
    ASSERT_EQ(rec.filters.size(), 2u);
    EXPECT_EQ(rec.filters[0].first, u"(*.MTD)");
    EXPECT_EQ(rec.filters[0].second, u"*.mtd");
    EXPECT_EQ(rec.filters[1].first, u"All Files(*.*)");
    EXPECT_EQ(rec.filters[1].second, u"*.*");
  }
  // The filter the person picks does not come back.
  d.setFileName(u"");
  auto a = CommonDialogAnswer::Files(CommonDialogAnswer::OpenDialog, {u"/tmp/route.mtd"});
  // The answer picks the second filter, yet FilterIndex still reads the 1 that was set before the
  // call.
  a.filterIndex = 2;
  platform::QueueCommonDialogAnswer(a);
  ASSERT_TRUE(d.ShowOpen());
  EXPECT_EQ(d.FilterIndex(), 1);
  EXPECT_EQ(d.FileName(), u"/tmp/route.mtd");
  EXPECT_EQ(d.FileTitle(), u"route.mtd");
}

TEST_F(Dialogs, ACancelAnswersFalseKeepsEveryPropertyAndIsInTheErrorState) {
  clsGetOpenFile d;
  d.setFilter(u"a|*");
  d.setFileName(u"start");
  d.setCancelError(true);
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::SaveDialog));
  EXPECT_FALSE(d.ShowSave());
  EXPECT_EQ(d.LastError(), 32755);
  EXPECT_EQ(d.ExtendedError(), 0);
  EXPECT_EQ(d.FileName(), u"start");
  // The title is filled by a choice, not derived from the starting name, so it is still empty
  // after the cancel.
  EXPECT_EQ(d.FileTitle(), u"");
  OnlyRecord();
  // A choice afterwards clears the error.
  const ustring chosen = runtime::FromUtf8((std::filesystem::temp_directory_path() / "x.txt").string());
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Files(CommonDialogAnswer::SaveDialog, {chosen}));
  EXPECT_TRUE(d.ShowSave());
  EXPECT_EQ(d.LastError(), 0);
  EXPECT_EQ(d.FileName(), chosen);
  EXPECT_EQ(d.FileTitle(), u"x.txt");
  OnlyRecord();
  // Without CancelError a cancel leaves no error.
  clsGetOpenFile quiet;
  quiet.setFileName(u"kept");
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::OpenDialog));
  // With LastError at 0, the false result is the only sign that the dialog was cancelled.
  EXPECT_FALSE(quiet.ShowOpen());
  EXPECT_EQ(quiet.LastError(), 0);
  EXPECT_EQ(quiet.FileName(), u"kept");
  OnlyRecord();
}

TEST_F(Dialogs, SeveralFilesComeBackOnlyInTheExplorerForm) {
  const auto folder = std::filesystem::temp_directory_path();
  const ustring dir = runtime::FromUtf8(folder.string());
  const ustring a = runtime::FromUtf8((folder / "a.zml").string());
  const ustring b = runtime::FromUtf8((folder / "b.zml").string());
  clsGetOpenFile d;
  d.setFilter(u"Data File(*.ZML)|*.zml");
  d.setFlags(platform::cdlOFNAllowMultiselect | platform::cdlOFNExplorer);
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Files(CommonDialogAnswer::OpenDialog, {a, b}));
  ASSERT_TRUE(d.ShowOpen());
  EXPECT_EQ(d.DirectoryName(), dir);
  // The folder comes first, then the bare names, parted by single NUL characters: for /tmp that is
  // "/tmp", NUL, "a.zml", NUL, "b.zml". The NULs are added as characters because a string literal
  // would end at the first one.
  EXPECT_EQ(d.FileName(), dir + u'\0' + u"a.zml" + u'\0' + u"b.zml");

  clsGetOpenFile plain;
  plain.setFileName(u"kept");
  plain.setFlags(platform::cdlOFNAllowMultiselect);
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Files(CommonDialogAnswer::OpenDialog, {a, b}));
  // Without the Explorer flag the call still answers true, but the name stays "kept" and the
  // folder empty. A true result with several files chosen therefore does not promise a new
  // FileName.
  ASSERT_TRUE(plain.ShowOpen());
  EXPECT_EQ(plain.FileName(), u"kept");
  EXPECT_EQ(plain.DirectoryName(), u"");
}

TEST_F(Dialogs, AFailingFileDialogSaysSoInAMessageBox) {
  clsGetOpenFile d;
  d.setFilter(u"Data File(*.ZML)|*.zml");
  // A scripted answer for another dialog is an error inside the dialog.
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Colour(1));
  // SetUp does not empty the message box records, so boxes from earlier tests are dropped here
  // before counting.
  platform::TakeDialogRecords();
  EXPECT_FALSE(d.ShowOpen());
  const auto boxes = platform::TakeDialogRecords();
  // Must stop the test when it fails, since the next lines index the first box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, u"ShowFileDialog");
  EXPECT_EQ(boxes[0].buttons, platform::vbExclamation);
}

TEST_F(Dialogs, TheFileDialogsRememberTheLastFolder) {
  // A folder of this run's own: test runs of other checkouts share /tmp.
  const auto maps = std::filesystem::temp_directory_path() / ("dialog-maps-" + std::to_string(::getpid()));
  std::filesystem::create_directories(maps);
  // The remembered folder ends in a separator, while the folder in a dialog's record has none.
  // That is why the checks below add "/" to the record's side.
  const ustring mapsDir = runtime::FromUtf8(maps.string()) + u"/";
  const ustring filter = u"Data File(*.ZML)|*.zml|CSV File(*.CSV)|*.csv";

  ustring name;
  int16_t index = 2;
  // The remembered folder outlives a single call, so this first check needs a process in which no
  // file was chosen through modGetOpenFile before. The cancel itself leaves the name empty.
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::OpenDialog));
  EXPECT_FALSE(modGetOpenFile::ShowOpenDialog(name, u"情報ファイルを開く", filter, index, u"", nullptr));
  auto rec = OnlyRecord();
  EXPECT_EQ(rec.folder + u"/", geo::WinPath::GetAppPath());  // the program's folder first
  EXPECT_EQ(rec.flags, 0x10C);
  EXPECT_EQ(rec.title, u"情報ファイルを開く");
  EXPECT_EQ(rec.filterIndex, 2);
  EXPECT_EQ(name, u"");

  auto a = CommonDialogAnswer::Files(CommonDialogAnswer::OpenDialog, {mapsDir + u"tokyo.zml"});
  a.filterIndex = 1;
  platform::QueueCommonDialogAnswer(a);
  EXPECT_TRUE(modGetOpenFile::ShowOpenDialog(name, u"開く", filter, index, u"", nullptr));
  EXPECT_EQ(name, mapsDir + u"tokyo.zml");
  // The answer picked filter 1, but the caller's index stays 2, as with the class.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(modGetOpenFile::RememberedFolder(), mapsDir);
  OnlyRecord();

  // The save dialog starts there too, adds the default extension and keeps
  // the folder of what it saved.
  ustring saved;
  platform::QueueCommonDialogAnswer(
      CommonDialogAnswer::Files(CommonDialogAnswer::SaveDialog, {mapsDir + u"route"}));
  EXPECT_TRUE(modGetOpenFile::ShowSaveDialog(saved, u"新規ファイル", filter, index, u"ZML", u"", nullptr));
  rec = OnlyRecord();
  // The save dialog starts where the open dialog's choice was, so both share one remembered
  // folder.
  EXPECT_EQ(rec.folder + u"/", mapsDir);
  EXPECT_EQ(rec.flags, 0x800);
  EXPECT_EQ(rec.defaultExt, u"ZML");
  // The answer "route" has no extension, so the default one is added after a dot, in the case it
  // was given.
  EXPECT_EQ(saved, mapsDir + u"route.ZML");

  // A given folder wins over the remembered one.
  name.clear();
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::OpenDialog));
  modGetOpenFile::ShowOpenDialog(name, u"開く", filter, index, u"/tmp/", nullptr);
  // The given folder reaches the dialog without its last separator.
  EXPECT_EQ(OnlyRecord().folder, u"/tmp");
  std::filesystem::remove_all(maps);
}

}  // namespace
