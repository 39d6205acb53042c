// Common dialogs through scripted answers: what each dialog starts with,
// what comes back, cancel and its error, the file rules and the printer.
#include "platform/CommonDialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Application.h"
#include "platform/Printer.h"
#include "platform/Surface.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

using platform::CommonDialog;
using platform::CommonDialogAnswer;
using runtime::ustring;
namespace fs = std::filesystem;

namespace {

// The queue of scripted answers and the log of shown dialogs belong to the platform, not to a
// CommonDialog, so both outlast a test. Each test therefore starts with both empty and leaves no
// answer behind that a later dialog could take up.
class CommonDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureApplication();
    platform::ClearCommonDialogAnswers();
    // The result is dropped on purpose: taking the records empties the log, and the tests below
    // count records from zero.
    platform::TakeCommonDialogRecords();
  }
  void TearDown() override { platform::ClearCommonDialogAnswers(); }
};

// Gives the number of the runtime::Error that f raises, or 0 when it raises none. Any other
// exception passes through and fails the test. The std::function<void()> drops what f returns, so
// a call giving bool can be handed in as it is.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

ustring U(const fs::path& p) { return runtime::FromUtf8(p.string()); }

// A folder with a few files, gone with the test.
struct Folder {
  fs::path root;
  // The process number keeps test programs running side by side apart, and clearing first removes
  // what an earlier run with the same number left. Two Folder objects alive in one process would
  // share one path, so a test holds one at a time.
  Folder() {
    root = fs::temp_directory_path() / ("pctl-dlg-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "maps");
    // Each stream is a temporary that closes at the end of its statement, so the files are on disk
    // before the test body goes on.
    for (const char* name : {"route.mtd", "a.zml", "b.zml"}) std::ofstream(root / "maps" / name) << "x";
  }
  ~Folder() { fs::remove_all(root); }
};

TEST_F(CommonDialogTest, CancelAnswersFalseOrRaisesTheCancelError) {
  CommonDialog cd;
  cd.setColor(0x123456);
  // Nobody to answer (offscreen, nothing queued): a cancel.
  EXPECT_FALSE(cd.ShowColor());
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::ColorDialog));
  EXPECT_FALSE(cd.ShowColor());
  EXPECT_EQ(cd.Color(), 0x123456);
  cd.setCancelError(true);
  // These five can run with Flags untouched. ShowFont is left out of the loop because it first
  // needs a font set named in Flags.
  for (auto show : {&CommonDialog::ShowColor, &CommonDialog::ShowOpen, &CommonDialog::ShowSave,
                    &CommonDialog::ShowPrinter, &CommonDialog::ShowPageSetup}) {
    EXPECT_EQ(ErrorOf([&] { (cd.*show)(); }), platform::cdlCancel);
  }
  // Without a font set ShowFont ends with CFERR_NOFONTS, as the font test shows, and would not
  // reach the cancel that is wanted here.
  cd.setFlags(platform::cdlCFBoth);
  EXPECT_EQ(ErrorOf([&] { cd.ShowFont(); }), 32755);
  const auto recs = platform::TakeCommonDialogRecords();
  // Two cancels that answered False, five from the loop and one from ShowFont make 8: a cancel is
  // recorded even when it raises the error.
  ASSERT_EQ(recs.size(), 8u);
  EXPECT_FALSE(recs[0].confirmed);
  EXPECT_EQ(recs[0].title, u"色の設定");
  // An answer for another dialog is a wrong script.
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Colour(0));
  // CancelError is still on, yet the error is 5 and not cdlCancel: a script that does not fit must
  // not pass for a user's cancel.
  EXPECT_EQ(ErrorOf([&] { cd.ShowOpen(); }), 5);
}

TEST_F(CommonDialogTest, ColourStartsFromColorOnlyWithTheInitFlag) {
  struct Case {
    int32_t flags, color, start;
  };
  // With the flag the dialog opens on 0x0080FF, without it on 0 although Color is set. The third
  // colour has the high bit set and stands for a system colour, so the dialog must start from its
  // resolved value.
  const Case cases[] = {
      {platform::cdlCCRGBInit, 0x0080FF, 0x0080FF},
      {0, 0x0080FF, 0},
      {platform::cdlCCRGBInit, static_cast<int32_t>(0x8000000F), platform::ResolveColor(0x8000000F)},
  };
  for (const Case& c : cases) {
    CommonDialog cd;
    cd.setFlags(c.flags);
    cd.setColor(c.color);
    platform::QueueCommonDialogAnswer(CommonDialogAnswer::Colour(0x00FF00));
    EXPECT_TRUE(cd.ShowColor());
    EXPECT_EQ(cd.Color(), 0x00FF00);
    const auto recs = platform::TakeCommonDialogRecords();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].color, c.start) << c.flags;
    EXPECT_TRUE(recs[0].confirmed);
  }
  CommonDialog cd;
  // The custom colours start white and have the indexes 0 to 15; 16 is the first one outside and
  // raises 381.
  EXPECT_EQ(cd.CustomColor(0), 0xFFFFFF);
  cd.setCustomColor(15, 0x112233);
  EXPECT_EQ(cd.CustomColor(15), 0x112233);
  EXPECT_EQ(ErrorOf([&] { cd.CustomColor(16); }), 381);
}

TEST_F(CommonDialogTest, FontNeedsItsFlagsAndKeepsTheOriginalName) {
  CommonDialog cd;
  cd.setFontName(u"ＭＳ Ｐゴシック");
  cd.setFontSize(10);
  EXPECT_FALSE(cd.ShowFont());  // no font set named in Flags
  // A refused set-up and a cancel both answer False. ExtendedError tells them apart, and it goes
  // back to 0 with the next dialog that succeeds.
  EXPECT_EQ(cd.ExtendedError(), platform::CFERR_NOFONTS);
  cd.setFlags(0x103 | platform::cdlCFInitToLogFont | platform::cdlCFLimitSize);
  // Min 12 above Max 8 is a contradiction once cdlCFLimitSize is set, so ShowFont gives up without
  // needing an answer. Raising Max to 72 below makes the range valid for size 14.
  cd.setMin(12);
  cd.setMax(8);
  EXPECT_FALSE(cd.ShowFont());
  EXPECT_EQ(cd.ExtendedError(), platform::CFERR_MAXLESSTHANMIN);
  cd.setMax(72);
  // The answer names no font, so the name set above must come back unchanged, while size, effects
  // and colour are taken from the answer.
  CommonDialogAnswer a;
  a.kind = CommonDialogAnswer::FontDialog;
  a.fontSize = 14;
  a.bold = true;
  a.underline = true;
  a.color = 0x0000FF;
  platform::QueueCommonDialogAnswer(a);
  EXPECT_TRUE(cd.ShowFont());
  EXPECT_EQ(cd.ExtendedError(), 0);
  EXPECT_EQ(cd.FontName(), u"ＭＳ Ｐゴシック");
  EXPECT_EQ(cd.FontSize(), 14);
  EXPECT_TRUE(cd.FontBold());
  EXPECT_FALSE(cd.FontItalic());
  EXPECT_TRUE(cd.FontUnderline());
  EXPECT_EQ(cd.Color(), 0x0000FF);
  EXPECT_EQ(cd.FontCharset(), 128);
  // A size outside Min..Max, or effects the dialog does not offer, could not
  // have been chosen.
  a.fontSize = 100;
  platform::QueueCommonDialogAnswer(a);
  EXPECT_EQ(ErrorOf([&] { cd.ShowFont(); }), 5);
  // A font set is named again, but the bits of 0x103 that let bold and underline through above are
  // not all there, so an answer with effects is refused.
  cd.setFlags(platform::cdlCFScreenFonts);
  a.fontSize = 9;
  a.strikethru = true;
  platform::QueueCommonDialogAnswer(a);
  EXPECT_EQ(ErrorOf([&] { cd.ShowFont(); }), 5);
  // Neither refused answer changed anything: the size is still the 14 of the last accepted one.
  EXPECT_EQ(cd.FontSize(), 14);
}

// Each case scripts the names a user would type and checks the starting folder and the resulting
// FileName. Refused names must raise 5 and leave FileName as it was.
TEST_F(CommonDialogTest, FileDialogsStartWhereAskedAndTakeTheTypedName) {
  Folder dir;
  const ustring maps = U(dir.root / "maps");
  struct Case {
    const char* what;
    bool save;
    int32_t flags;
    ustring fileName, initDir;
    std::vector<ustring> typed;
    ustring folder;  // where the dialog started
    ustring result;  // FileName afterwards ("" : a wrong script)
  };
  // In the second case FileName carries a folder, written with a backslash, and it wins over
  // InitDir; the result is written with a slash. Typing ROUTE.MTD finds route.mtd and gives back
  // the name as it is on disk. The default extension is set with its dot, and new becomes new.MTD
  // with a single one.
  const Case cases[] = {
      {"open in InitDir", false, 268, u"", maps, {u"route.mtd"}, maps, maps + u"/route.mtd"},
      {"FileName's folder first", false, 268, maps + u"\\a.zml", U(dir.root), {u"b.zml"}, maps, maps + u"/b.zml"},
      {"letter case of the name", false, 268, u"", maps, {u"ROUTE.MTD"}, maps, maps + u"/route.mtd"},
      {"default extension", true, 2048, u"", maps, {u"new"}, maps, maps + u"/new.MTD"},
      {"an extension stays", true, 2048, u"", maps, {u"new.txt"}, maps, maps + u"/new.txt"},
      {"save needs the folder", true, 2048, u"", maps, {u"none/x.mtd"}, maps, u""},
      {"open needs the file", false, platform::cdlOFNFileMustExist, u"", maps, {u"gone.mtd"}, maps, u""},
      {"several need multiselect", false, 0, u"", maps, {u"a.zml", u"b.zml"}, maps, u""},
  };
  for (const Case& c : cases) {
    CommonDialog cd;
    cd.setFlags(c.flags);
    cd.setFileName(c.fileName);
    cd.setInitDir(c.initDir);
    cd.setDefaultExt(u".MTD");
    cd.setFilter(u"地図ツールデータ(*.MTD)|*.mtd|All Files(*.*)|*.*");
    platform::QueueCommonDialogAnswer(CommonDialogAnswer::Files(
        c.save ? CommonDialogAnswer::SaveDialog : CommonDialogAnswer::OpenDialog, c.typed));
    const auto show = [&] { return c.save ? cd.ShowSave() : cd.ShowOpen(); };
    if (c.result.empty()) {
      EXPECT_EQ(ErrorOf(show), 5) << c.what;
      EXPECT_EQ(cd.FileName(), c.fileName) << c.what;
    } else {
      EXPECT_TRUE(show()) << c.what;
      EXPECT_EQ(cd.FileName(), c.result) << c.what;
      // FileTitle is what follows the last slash, so maps/new.MTD gives new.MTD with the added
      // extension.
      EXPECT_EQ(cd.FileTitle(), c.result.substr(c.result.rfind(u'/') + 1)) << c.what;
    }
    platform::ClearCommonDialogAnswers();
    const auto recs = platform::TakeCommonDialogRecords();
    if (c.result.empty()) continue;  // a wrong script is not recorded
    ASSERT_EQ(recs.size(), 1u) << c.what;
    EXPECT_EQ(recs[0].folder, c.folder) << c.what;
    EXPECT_EQ(recs[0].title, c.save ? u"名前を付けて保存" : u"開く");
  }
}

TEST_F(CommonDialogTest, FiltersAndTheirIndex) {
  struct Case {
    ustring filter;
    int indexIn, shown, chosen, indexOut;
    size_t count;
  };
  // Indexes count from 1, and a chosen value of 0 means the answer leaves the filter as shown. In
  // the third case the trailing "odd" has no pattern and is dropped, which leaves 2 pairs; index 5
  // lies outside them, so 1 is shown and comes back.
  const Case cases[] = {
      {u"(*.MTD)|*.mtd|All Files(*.*)|*.*", 0, 1, 0, 1, 2},  // outside the list: the first
      {u"(*.MTD)|*.mtd|All Files(*.*)|*.*", 2, 2, 1, 1, 2},  // comes back as chosen
      {u"Data File(*.ZML)|*.zml|CSV File(*.CSV)|*.csv|odd", 5, 1, 0, 1, 2},
      {u"", 1, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    CommonDialog cd;
    cd.setFilter(c.filter);
    cd.setFilterIndex(c.indexIn);
    auto a = CommonDialogAnswer::Files(CommonDialogAnswer::SaveDialog, {u"/tmp/x.zml"});
    a.filterIndex = c.chosen;
    platform::QueueCommonDialogAnswer(a);
    EXPECT_TRUE(cd.ShowSave());
    EXPECT_EQ(cd.FilterIndex(), c.indexOut);
    const auto recs = platform::TakeCommonDialogRecords();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].filters.size(), c.count);
    EXPECT_EQ(recs[0].filterIndex, c.shown);
  }
  CommonDialog cd;
  cd.setFilter(u"(*.MTD)|*.mtd|All Files(*.*)|*.*");
  platform::TakeCommonDialogRecords();
  // No flag asks for an existing file, so /tmp/x need not be there.
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Files(CommonDialogAnswer::OpenDialog, {u"/tmp/x"}));
  cd.ShowOpen();
  const auto recs = platform::TakeCommonDialogRecords();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].filters[1], (std::pair<ustring, ustring>{u"All Files(*.*)", u"*.*"}));
}

TEST_F(CommonDialogTest, SeveralFilesAndTheNameBuffer) {
  Folder dir;
  const ustring maps = U(dir.root / "maps");
  struct Case {
    int32_t flags;
    int32_t maxFileSize;
    std::vector<ustring> typed;
    ustring result;  // "" : too long for the buffer
  };
  // Built by count, because a string made from a literal would stop at the first NUL and be empty.
  const ustring nul(1, u'\0');
  // Several files come back as the folder and the bare names, parted by NUL with cdlOFNExplorer
  // and by blanks without it; a single file stays an ordinary path even with multiselect. For the
  // buffer, "/a.zml" adds 6 units to the folder and the closing NUL one more, so size + 6 is too
  // small and size + 7 just fits.
  const Case cases[] = {
      {platform::cdlOFNAllowMultiselect | platform::cdlOFNExplorer, 260, {u"a.zml", u"b.zml"},
       maps + nul + u"a.zml" + nul + u"b.zml"},
      {platform::cdlOFNAllowMultiselect, 260, {u"a.zml", u"b.zml"}, maps + u" a.zml b.zml"},
      {platform::cdlOFNAllowMultiselect | platform::cdlOFNExplorer, 260, {u"a.zml"}, maps + u"/a.zml"},
      {0, static_cast<int32_t>(maps.size() + 6), {u"a.zml"}, u""},  // just one unit short
      {0, static_cast<int32_t>(maps.size() + 7), {u"a.zml"}, maps + u"/a.zml"},
  };
  for (const Case& c : cases) {
    CommonDialog cd;
    cd.setFlags(c.flags);
    cd.setInitDir(maps);
    cd.setMaxFileSize(c.maxFileSize);
    cd.setFileName(u"before");
    platform::QueueCommonDialogAnswer(CommonDialogAnswer::Files(CommonDialogAnswer::OpenDialog, c.typed));
    // A buffer that is too small is no wrong script: the dialog answers False, raises nothing,
    // keeps FileName and reports the reason in ExtendedError.
    EXPECT_EQ(cd.ShowOpen(), !c.result.empty());
    EXPECT_EQ(cd.FileName(), c.result.empty() ? u"before" : c.result);
    EXPECT_EQ(cd.ExtendedError(), c.result.empty() ? platform::FNERR_BUFFERTOOSMALL : 0);
  }
  CommonDialog cd;
  EXPECT_EQ(ErrorOf([&] { cd.setMaxFileSize(0); }), 380);
}

TEST_F(CommonDialogTest, ThePrinterChoiceGoesToTheProgramsPrinter) {
  platform::Printer& printer = platform::Printer::Default();
  // The default printer is shared by the whole program, so its output file is kept here and put
  // back at the end.
  const ustring file = printer.OutputFile();
  Folder dir;
  const ustring pdf = U(dir.root / "out.pdf");
  CommonDialog cd;
  cd.setFlags(0x100040);  // print set-up without print to file
  CommonDialogAnswer a;
  a.kind = CommonDialogAnswer::PrintDialog;
  // "PDF:" and a path name a file as the printer; the path alone becomes the printer's OutputFile.
  a.printer = u"PDF:" + pdf;
  a.orientation = platform::Printer::vbPRORLandscape;
  a.copies = 2;
  platform::QueueCommonDialogAnswer(a);
  EXPECT_TRUE(cd.ShowPrinter());
  EXPECT_EQ(printer.OutputFile(), pdf);
  EXPECT_EQ(printer.DeviceName(), u"PDF:" + pdf);
  EXPECT_EQ(printer.Orientation(), platform::Printer::vbPRORLandscape);
  EXPECT_EQ(printer.Copies(), 2);
  EXPECT_EQ(cd.DeviceName(), u"PDF:" + pdf);
  EXPECT_EQ(platform::TakeCommonDialogRecords().at(0).title, u"プリンタの設定");
  // The set-up offers no pages; the print dialog does, within Min..Max.
  a = CommonDialogAnswer{};
  a.kind = CommonDialogAnswer::PrintDialog;
  a.fromPage = 2;
  a.toPage = 3;
  platform::QueueCommonDialogAnswer(a);
  EXPECT_EQ(ErrorOf([&] { cd.ShowPrinter(); }), 5);
  // With these flags the same answer is accepted: pages 2 to 3 lie within 1 to 5, and the dialog
  // itself sets cdlPDPageNums to show that a range was chosen.
  cd.setFlags(0);
  cd.setMin(1);
  cd.setMax(5);
  platform::QueueCommonDialogAnswer(a);
  EXPECT_TRUE(cd.ShowPrinter());
  EXPECT_EQ(cd.FromPage(), 2);
  EXPECT_EQ(cd.ToPage(), 3);
  EXPECT_EQ(cd.Flags() & platform::cdlPDPageNums, platform::cdlPDPageNums);
  // Page 6 is past Max 5. A refused answer is used up as well; otherwise the one refused above
  // would still be first in the queue and this call would succeed.
  a.toPage = 6;
  platform::QueueCommonDialogAnswer(a);
  EXPECT_EQ(ErrorOf([&] { cd.ShowPrinter(); }), 5);
  a = CommonDialogAnswer{};
  a.kind = CommonDialogAnswer::PrintDialog;
  a.printer = u"no such printer";
  platform::QueueCommonDialogAnswer(a);
  EXPECT_EQ(ErrorOf([&] { cd.ShowPrinter(); }), 5);
  // Page set-up, and a dialog that leaves the program's printer alone.
  a = CommonDialogAnswer{};
  a.kind = CommonDialogAnswer::PageSetupDialog;
  a.orientation = platform::Printer::vbPRORPortrait;
  // With PrinterDefault off the choice stays in the dialog object, and the printer keeps the
  // landscape set by the first dialog. Switched on, the same answer reaches the printer.
  cd.setPrinterDefault(false);
  platform::QueueCommonDialogAnswer(a);
  EXPECT_TRUE(cd.ShowPageSetup());
  EXPECT_EQ(cd.Orientation(), platform::Printer::vbPRORPortrait);
  EXPECT_EQ(printer.Orientation(), platform::Printer::vbPRORLandscape);
  cd.setPrinterDefault(true);
  platform::QueueCommonDialogAnswer(a);
  EXPECT_TRUE(cd.ShowPageSetup());
  EXPECT_EQ(printer.Orientation(), platform::Printer::vbPRORPortrait);
  printer.setOutputFile(file);
  printer.setCopies(1);
  // The same unknown name raises 380 when set on the printer directly, but 5 when it comes from a
  // scripted answer.
  EXPECT_EQ(ErrorOf([&] { printer.setPrinterName(u"no such printer"); }), 380);
  EXPECT_EQ(ErrorOf([&] { printer.setCopies(0); }), 380);
  EXPECT_EQ(printer.PrinterName(), u"");
}

}  // namespace
