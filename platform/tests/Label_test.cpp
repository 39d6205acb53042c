// Labels and images on a form: sizes that follow the caption or picture,
// and what they paint.
#include "platform/Label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Control_p.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Picture.h"
#include "runtime/Error.h"

using namespace platform;

namespace {

// Renders the control's widget into an image. The RGB32 format has no transparency, so pixels can
// be compared as plain colours.
QImage Grab(const Control& c) { return c.window()->widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Moves red to the low byte, the order the controls' colour properties use: qRgb(255, 0, 0)
// becomes 0x0000FF and can be compared with what was given to setBackColor.
int32_t Bgr(QRgb c) { return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16); }

}  // namespace

TEST(Label, AutoSizeFollowsTheCaptionAcrossOrDownWithWordWrap) {
  Form f(u"f");
  Label lbl(f, u"lblT");
  EXPECT_EQ(lbl.Caption(), u"lblT");
  EXPECT_EQ(lbl.Width(), 1200);
  EXPECT_EQ(lbl.Height(), 255);

  lbl.setCaption(u"地図");
  lbl.setAutoSize(true);
  // The width of two characters is the yardstick for the checks below. Four characters should take
  // about twice that, and the margin of 0.2 either way allows for any part of the width that does
  // not grow with the text.
  const float two = lbl.Width();
  lbl.setCaption(u"地図地図");
  EXPECT_GT(lbl.Width(), two * 1.8f);
  EXPECT_LT(lbl.Width(), two * 2.2f);
  const float oneLine = lbl.Height();
  lbl.setCaption(u"地図地図\r\n地図地図");
  EXPECT_GT(lbl.Height(), oneLine * 1.8f) << "CR LF starts a line";

  // With WordWrap the width stays and the text wraps into more lines.
  lbl.setCaption(u"地図");
  lbl.setWordWrap(true);
  // At this width one 地図 fits on a line, so the three words set next need three lines. The limit
  // of 2.5 line heights tells three lines from two.
  lbl.setWidth(two);
  lbl.setCaption(u"地図 地図 地図");
  EXPECT_EQ(lbl.Width(), two);
  EXPECT_GT(lbl.Height(), oneLine * 2.5f);

  // "&" marks a mnemonic and takes no room; "&&" is one "&".
  lbl.setWordWrap(false);
  lbl.setCaption(u"読込(R)");
  const float plain = lbl.Width();
  lbl.setCaption(u"読込(&R)");
  EXPECT_EQ(lbl.Width(), plain);
  // The caption is not set again, so changing the property must itself measure the label anew, now
  // with the "&" taking up room.
  lbl.setUseMnemonic(false);
  EXPECT_GT(lbl.Width(), plain);
}

TEST(Label, PaintsItsBackOrLetsTheContainerShowThrough) {
  Form f(u"f");
  f.setBackColor(0x00FF00);
  Label lbl(f, u"lbl");
  // With no caption, the pixel read below can only be background.
  lbl.setCaption(u"");
  lbl.setBackColor(0x0000FF);
  f.Show();
  // 150 twips are 10 pixels at 15 twips each. Pixel (15, 15) is then 5 pixels inside the label,
  // while (5, 5) shows the form alone.
  lbl.Move(150, 150);
  // The form as shown, the label at (10, 10) on it.
  EXPECT_EQ(Bgr(Grab(f).pixel(15, 15)), 0x0000FF);
  lbl.setBackStyle(0);
  EXPECT_EQ(Bgr(Grab(f).pixel(15, 15)), 0x00FF00);
  EXPECT_EQ(Bgr(Grab(f).pixel(5, 5)), 0x00FF00);

  lbl.setBackStyle(1);
  lbl.setBackColor(0xFFFFFF);
  lbl.setForeColor(0x000000);
  // Solid blocks fill whole areas with the fore colour. Only exact black is counted, so softened
  // glyph edges add nothing, and thin strokes might fall short of the 100 pixels wanted.
  lbl.setCaption(u"■■■■");
  lbl.setFontSize(12);
  const QImage img = Grab(lbl);
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += Bgr(img.pixel(x, y)) == 0;
  EXPECT_GT(dark, 100) << "the caption is drawn in the fore colour";
  // These tests use no fixture, so no TearDown hides the form for them.
  f.Hide();
}

TEST(Label, RefusesValuesOutsideItsSets) {
  Form f(u"f");
  Label lbl(f, u"lbl");
  struct Case {
    // A pointer to the setter lets one loop try several properties, as long as each takes an int.
    void (Label::*set)(int);
    int value;
  };
  const Case cases[] = {{&Label::setAlignment, 3}, {&Label::setAlignment, -1}, {&Label::setBackStyle, 2},
                        {&Label::setBorderStyle, 2}};
  for (const Case& c : cases) {
    try {
      (lbl.*c.set)(c.value);
      // Reached only when the setter accepts the value. Without it a missing error would pass
      // unnoticed.
      ADD_FAILURE() << c.value;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, 380);
    }
  }
  lbl.setFontSize(10);
  // Sizes settle on whole pixels. At 96 pixels per inch 10 points are 13.33 pixels, which become
  // 13, and 13 * 72 / 96 = 9.75.
  EXPECT_FLOAT_EQ(lbl.FontSize(), 9.75f);
}

TEST(Image, TakesThePicturesSizeUnlessStretched) {
  Form f(u"f");
  Image img(f, u"imgNow", 0);
  const int32_t px[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x808080};
  // The pixels run row by row, so (2, 1) is the sixth value, 0x808080. At 15 twips per pixel the 3
  // x 2 picture gives the 45 x 30 checked next.
  img.setPicture(Picture::FromPixels(3, 2, px));
  EXPECT_EQ(img.Width(), 45);
  EXPECT_EQ(img.Height(), 30);
  f.Show();
  const QImage shown = Grab(img);
  EXPECT_EQ(Bgr(shown.pixel(0, 0)), 0x0000FF);
  EXPECT_EQ(Bgr(shown.pixel(2, 1)), 0x808080);

  img.setStretch(true);
  // 300 x 150 twips are 20 x 10 pixels, which makes (19, 9) the bottom-right one.
  img.Move(0, 0, 300, 150);
  EXPECT_EQ(img.Width(), 300);
  const QImage stretched = Grab(img);
  EXPECT_EQ(Bgr(stretched.pixel(19, 9)), 0x808080) << "the last source pixel fills the bottom-right";

  // The copy belongs to the caller. It must carry over the picture, Stretch and the stretched
  // size, not go back to the picture's own 45 twips.
  std::unique_ptr<Control> copy = img.LoadElement(1);
  auto* img1 = dynamic_cast<Image*>(copy.get());
  ASSERT_NE(img1, nullptr);
  EXPECT_EQ(img1->Picture().PixelColor(1, 0), 0x00FF00);
  EXPECT_TRUE(img1->Stretch());
  EXPECT_EQ(img1->Width(), 300);
  f.Hide();
}
