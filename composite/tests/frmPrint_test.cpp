// The print dialog driven offscreen: what it shows from its owner, how it
// reads the margins, OK, Cancel, the close box and the printer set-up; and
// a picture of it for a person to look at.
#include "composite/frmPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/CommonDialog.h"
#include "platform/Snapshot.h"
#include "runtime/Cp932.h"

using namespace composite;
using runtime::ustring;
namespace fs = std::filesystem;

namespace {

// Stands in for the dialog's owner: given and givenMark are what the dialog loads, taken and
// takenMark what it hands back through SetOk.
struct Owner : frmPrint::Events {
  frmPrint::Margins given{10, 10};
  int16_t givenMark = 1;
  std::vector<std::string> log;
  // Stays at -1 until SetOk runs, so a test can tell that nothing was handed back from getting the
  // loaded values again.
  frmPrint::Margins taken{-1, -1};
  int16_t takenMark = -1;
  void GetMargn(frmPrint::Margins& mg, int16_t& mbmp) override {
    log.push_back("GetMargn");
    mg = given;
    mbmp = givenMark;
  }
  void SetOk(frmPrint::Margins& mg, int16_t& mbmp) override {
    log.push_back("SetOk");
    taken = mg;
    takenMark = mbmp;
  }
  void SetCansel() override { log.push_back("SetCansel"); }
  void GetFont(platform::Form& frm) override {
    log.push_back("GetFont");
    frm.setFontName(u"IPAゴシック");
    frm.setFontSize(10.5f);
    frm.setFontCharset(128);
  }
};

class PrintDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queued answers and the records live in the platform layer, outside the fixture, so
    // leftovers of one test would reach the next.
    platform::ClearCommonDialogAnswers();
    platform::TakeCommonDialogRecords();
  }
  void TearDown() override {
    if (f.Loaded()) f.Unload();
    platform::ClearCommonDialogAnswers();
  }
  Owner owner;
  frmPrint f{owner};
};

TEST_F(PrintDialog, LoadingShowsTheOwnersValuesInItsFont) {
  // Two different values, so that swapped boxes would show: box 0 is the top margin, box 1 the
  // left.
  owner.given = {12, 7};
  f.Show();
  // The font comes first, then the values, and loading asks for nothing else.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"GetFont", "GetMargn"}));
  EXPECT_EQ(f.Caption(), u"印刷");
  EXPECT_EQ(f.txt1(0).Text(), u"12");
  EXPECT_EQ(f.txt1(1).Text(), u"7");
  EXPECT_EQ(f.chkA(0).Value(), 1);
  EXPECT_EQ(f.lbl1(0).Caption(), u"上マージン[mm](&T)");
  EXPECT_EQ(f.lbl1(1).Caption(), u"左マージン[mm](&L)");
  EXPECT_EQ(f.chkA(0).Caption(), u"地名マーク");
  EXPECT_EQ(f.OKButton.Caption(), u"ＯＫ");
  EXPECT_EQ(f.CancelButton.Caption(), u"ｷｬﾝｾﾙ");
  EXPECT_EQ(f.cmdSet.Caption(), u"プリンタ設定(&P)...");
  EXPECT_TRUE(f.OKButton.Default());  // Enter presses OK
  EXPECT_TRUE(f.CancelButton.Cancel());  // Escape presses Cancel
  EXPECT_EQ(f.OKButton.FontName(), u"IPAゴシック");
  EXPECT_EQ(f.txt1(0).FontName(), u"IPAゴシック");
  EXPECT_EQ(f.Width(), 4725);
  EXPECT_EQ(f.Height(), 1860);
  EXPECT_EQ(f.txt1(1).Left(), 2040);
  EXPECT_EQ(f.cmdSet.Top(), 1080);

  // A picture of the window; the captions show on its button-face ground.
  platform::DoEvents();
  const platform::Picture shot = platform::Snapshot(f);
  ASSERT_FALSE(shot.IsEmpty());
  EXPECT_EQ(shot.PixelWidth(), int(f.ScaleX(f.ScaleWidth(), f.ScaleMode(), platform::vbPixels)));
  // Samples every second pixel both ways; more than four colours means controls and text were
  // drawn, not just a plain ground.
  std::set<int32_t> colours;
  for (int y = 0; y < shot.PixelHeight(); y += 2)
    for (int x = 0; x < shot.PixelWidth(); x += 2) colours.insert(shot.PixelColor(x, y));
  EXPECT_GT(colours.size(), 4u);
  const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
  fs::create_directories(dir);
  platform::SavePng(shot, runtime::FromUtf8((dir / "frmPrint.png").string()));
}

TEST_F(PrintDialog, MarginsAreTheBoxesLeadingNumbersToTheNearestWhole) {
  struct Case {
    const char16_t* text;
    int16_t want;
  };
  // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), blanks are skipped even between
  // digits ("1 2" gives 12), and &H reads hexadecimal. Values beyond 16 bits stop at the nearest
  // limit, but 1e999, too large for a double, gives 0, as does text with no leading number.
  const Case cases[] = {
      {u"12mm", 12}, {u"", 0},         {u"2.5", 2},          {u"3.5", 4},
      {u"1 2", 12},  {u" 10", 10},     {u"&H10", 16},        {u"mm12", 0},
      {u"-3", -3},   {u"99999", 32767}, {u"-40000", -32768}, {u"1e999", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frmPrint::MarginOf(c.text), c.want) << runtime::ToUtf8(c.text);
}

TEST_F(PrintDialog, OkHandsBackWhatWasTypedAndCloses) {
  f.Show();
  // Both boxes end on a half: 12.5 goes down to 12 and 13.5 up to 14, and the mm after the second
  // is ignored.
  f.txt1(0).setText(u"12.5");
  f.txt1(1).setText(u"13.5mm");
  f.chkA(0).setValue(0);
  f.OKButton.Press();
  EXPECT_EQ(owner.log.back(), "SetOk");
  EXPECT_EQ(owner.taken, (frmPrint::Margins{12, 14}));
  EXPECT_EQ(owner.takenMark, 0);
  EXPECT_FALSE(f.Loaded());
}

TEST_F(PrintDialog, CancelAndTheCloseBoxTakeNothing) {
  f.Show();
  f.txt1(0).setText(u"30");
  f.CancelButton.Press();
  EXPECT_EQ(owner.log.back(), "SetCansel");
  EXPECT_FALSE(f.Loaded());
  owner.log.clear();
  f.Show();
  // Closing without a button calls neither SetOk nor SetCansel, so the log holds only the two
  // loading entries and taken keeps its -1 values.
  f.Unload();  // the window closed another way
  EXPECT_EQ(owner.log, (std::vector<std::string>{"GetFont", "GetMargn"}));
  EXPECT_EQ(owner.taken, (frmPrint::Margins{-1, -1}));
}

TEST_F(PrintDialog, EnteringAMarginBoxSelectsItsText) {
  // The left margin has three digits, which is the selection length expected below.
  owner.given = {15, 250};
  f.Show();
  f.txt1(1).SetFocus();
  // Lets pending events run before the selection is read.
  platform::DoEvents();
  EXPECT_EQ(f.txt1(1).SelStart(), 0);
  EXPECT_EQ(f.txt1(1).SelLength(), 3);
  // Had the text not been selected, the 8 would be added to 250 instead of replacing it.
  f.txt1(1).setSelText(u"8");  // typing replaces the whole margin
  EXPECT_EQ(f.txt1(1).Text(), u"8");
}

TEST_F(PrintDialog, ThePrinterSetUpLeavesMarginsAndMark) {
  f.Show();
  platform::CommonDialogAnswer cancel;
  cancel.kind = platform::CommonDialogAnswer::PrintDialog;
  cancel.cancel = true;
  platform::QueueCommonDialogAnswer(cancel);
  f.cmdSet.Press();
  // Taking the records also empties the list, so the count of one belongs to this press alone.
  const auto records = platform::TakeCommonDialogRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, platform::CommonDialogAnswer::PrintDialog);
  EXPECT_EQ(records[0].flags, 0x100040);
  // A second press with no answer queued: the offscreen platform cancels.
  f.cmdSet.Press();
  EXPECT_TRUE(f.Loaded());
  f.OKButton.Press();
  // OK still hands back the loaded 10 and 10, so two cancelled set-ups changed neither box.
  EXPECT_EQ(owner.taken, (frmPrint::Margins{10, 10}));
  EXPECT_EQ(owner.takenMark, 1);
}

}  // namespace
