// Font cells, moving controls in cell units and the form's font for its
// controls, on an offscreen form.
#include "geo/WinFonWP.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "runtime/Number.h"

#include "platform/ComboBox.h"

using geo::FontCellMetrics;
namespace WinFonWP = geo::WinFonWP;

namespace {

struct Dialog : ::testing::Test {
  // The form is declared before the controls because members are built in declaration order and
  // each control takes the form in its constructor.
  Dialog() : form(u"frmDialog"), lbl(form, u"lblName"), pic(form, u"picSample"), img(form, u"imgMark") {
    platform::EnsureApplication();
    // Pixels here while the form measures in twips, so a mix-up of the two surfaces shows in the
    // numbers.
    pic.setScaleMode(platform::vbPixels);
  }
  platform::Form form;
  platform::Label lbl;
  platform::PictureBox pic;
  platform::Image img;
};

// Six different negative values: a field that was not written, or was written from its neighbour,
// is recognised by its number.
FontCellMetrics Sentinel() { return {-1, -2, -3, -4, -5, -6}; }

}  // namespace

TEST_F(Dialog, FontCellsOfTheFormAndThePicture) {
  const int32_t tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  // The expected cells are measured on the same surfaces with the same "88", so the test does not
  // depend on the fonts installed.
  const int32_t fh = runtime::CLng(form.TextHeight(u"88")), fw = runtime::CLng(form.TextWidth(u"88"));
  const int32_t ph = runtime::CLng(pic.TextHeight(u"88")), pw = runtime::CLng(pic.TextWidth(u"88"));
  ASSERT_GT(fw, pw);  // twips against pixels
  struct Case {
    bool withForm, withPic;
    FontCellMetrics expect;
  };
  // A null form or picture leaves its own two fields at the sentinel values, while the twips per
  // pixel are filled in even when both are null.
  const Case cases[] = {
      {true, true, {fh, fw, ph, pw, tx, ty}},
      {true, false, {fh, fw, -3, -4, tx, ty}},
      {false, true, {-1, -2, ph, pw, tx, ty}},
      {false, false, {-1, -2, -3, -4, tx, ty}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withForm << c.withPic);
    FontCellMetrics cell = Sentinel();
    WinFonWP::GetFontCell(cell, c.withForm ? &form : nullptr, c.withPic ? &pic : nullptr);
    EXPECT_EQ(cell.FormCellHeight, c.expect.FormCellHeight);
    EXPECT_EQ(cell.FormCellWidth, c.expect.FormCellWidth);
    EXPECT_EQ(cell.PicCellHeight, c.expect.PicCellHeight);
    EXPECT_EQ(cell.PicCellWidth, c.expect.PicCellWidth);
    EXPECT_EQ(cell.TwipsPerPixelX, c.expect.TwipsPerPixelX);
    EXPECT_EQ(cell.TwipsPerPixelY, c.expect.TwipsPerPixelY);
  }

  // A bigger form font, a bigger cell.
  form.setFontSize(18);
  FontCellMetrics big = Sentinel();
  WinFonWP::GetFontCell(big, &form, nullptr);
  EXPECT_GT(big.FormCellHeight, fh);
  EXPECT_GT(big.FormCellWidth, fw);
}

TEST_F(Dialog, MovingByCells) {
  FontCellMetrics cell{240, 150, 0, 0, 15, 15};
  // Columns count in cell widths of 150 and rows in cell heights of 240: left 1 x 150 = 150, top 2
  // x 240 = 480, width 3 x 150 = 450, height 1.5 x 240 = 360.
  WinFonWP::MoveByCell(cell, lbl, 1, 2, 3, 1.5f);
  EXPECT_EQ(lbl.Left(), 150);
  EXPECT_EQ(lbl.Top(), 480);
  EXPECT_EQ(lbl.Width(), 450);
  EXPECT_EQ(lbl.Height(), 360);
  // Fractions of a cell count too: 0.5 x 150 = 75 and 0.25 x 240 = 60.
  WinFonWP::MoveByCell(cell, pic, 0.5f, 0.25f, 10, 4);
  EXPECT_EQ(pic.Left(), 75);
  EXPECT_EQ(pic.Top(), 60);
  EXPECT_EQ(pic.Width(), 1500);
  EXPECT_EQ(pic.Height(), 960);

  // A place no window can take is passed over: the label stays.
  FontCellMetrics huge{240, 2000000000, 0, 0, 15, 15};
  // 100 x 2000000000 is far beyond 32 bits. The width is checked as well as the left edge, since
  // the move must be dropped whole and not in part.
  WinFonWP::MoveByCell(huge, lbl, 100, 1, 1, 1);
  EXPECT_EQ(lbl.Left(), 150);
  EXPECT_EQ(lbl.Width(), 450);

  platform::ComboBox cbo(form, u"cboList");
  const float h = cbo.Height();
  // Five rows would be 5 x 240 = 1200, but a combo box keeps the height it had; only its place and
  // its width of 4 x 150 = 600 follow the cells.
  WinFonWP::MoveByCell(cell, cbo, 1, 1, 4, 5);
  EXPECT_EQ(cbo.Left(), 150);
  EXPECT_EQ(cbo.Width(), 600);
  EXPECT_EQ(cbo.Height(), h);
}

TEST_F(Dialog, TheFormsFontGoesToItsControls) {
  form.setFontName(u"ＭＳ 明朝");
  form.setFontSize(12);
  form.setFontCharset(128);
  // Bold and italic are set on the controls alone, to show that they survive when name, size and
  // character set are taken from the form.
  lbl.setFontBold(true);
  pic.setFontItalic(true);
  WinFonWP::FontToControls(form);  // the image has no font: passed over
  EXPECT_EQ(lbl.FontName(), form.FontName());
  EXPECT_EQ(lbl.FontSize(), form.FontSize());
  EXPECT_EQ(lbl.FontCharset(), 128);
  EXPECT_TRUE(lbl.FontBold());
  EXPECT_EQ(pic.FontName(), form.FontName());
  EXPECT_EQ(pic.FontSize(), form.FontSize());
  EXPECT_EQ(pic.FontCharset(), 128);
  EXPECT_TRUE(pic.FontItalic());
}

TEST_F(Dialog, APictureTakesAFontRecordAndSkipsWhatItRefuses) {
  pic.setFontSize(9);
  WinFonWP::ApplyPicFont(pic, {u"IPA明朝", 14, 128});
  EXPECT_EQ(pic.FontName(), u"IPA明朝");
  // Half a point of tolerance, because the size read back need not be exactly the one asked for.
  EXPECT_NEAR(pic.FontSize(), 14, 0.5);
  EXPECT_EQ(pic.FontCharset(), 128);
  // A size of 0 is refused: the size stays, name and character set apply.
  WinFonWP::ApplyPicFont(pic, {u"IPAゴシック", 0, 1});
  EXPECT_EQ(pic.FontName(), u"IPAゴシック");
  EXPECT_NEAR(pic.FontSize(), 14, 0.5);
  EXPECT_EQ(pic.FontCharset(), 1);
}
