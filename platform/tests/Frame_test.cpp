// Frames: a container for controls, drawn with its caption on the border.
#include "platform/Frame.h"

#include <gtest/gtest.h>

#include <QImage>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "runtime/Error.h"

using namespace testing_events;
using platform::Form;
using platform::Frame;

namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

TEST_F(FrameTest, ControlsInsideArePlacedFromItsCornerAndGoWithIt) {
  Form f(u"f");
  Frame fra(f, u"fraO");
  fra.Move(300, 450, 3000, 1500);
  platform::CommandButton cmd(fra, u"cmd");
  cmd.Move(150, 300, 600, 300);
  f.Show();
  EXPECT_EQ(cmd.Container(), &fra);
  EXPECT_EQ(cmd.Parent(), &f);
  QWidget* w = WidgetOf(cmd);
  EXPECT_EQ(w->parentWidget(), WidgetOf(fra));
  EXPECT_EQ(w->geometry(), QRect(10, 20, 40, 20));
  EXPECT_EQ(w->mapTo(WidgetOf(f), QPoint(0, 0)), QPoint(30, 50));
  fra.setVisible(false);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(cmd.Visible());  // as the program set it
  fra.setVisible(true);
  fra.setEnabled(false);
  EXPECT_FALSE(w->isEnabled());
}

TEST_F(FrameTest, TheBorderAndCaptionAreDrawnInTheFramesColours) {
  Form f(u"f");
  Frame fra(f, u"fra");
  fra.Move(0, 0, 1500, 900);  // 100 x 60 pixels
  fra.setBackColor(0x00FFFF);  // yellow
  fra.setForeColor(0xFF0000);  // blue
  f.Show();
  const QImage plain = WidgetOf(fra)->grab().toImage();
  const QRgb back = qRgb(255, 255, 0), shadow = qRgb(128, 128, 128), highlight = qRgb(255, 255, 255);
  const int lineY = 6;  // half the 12-pixel font's height, give or take its leading
  int top = -1;
  for (int y = 0; y < 20 && top < 0; ++y)
    if (plain.pixel(1, y) == highlight) top = y - 1;
  ASSERT_GE(top, lineY - 2);
  ASSERT_LE(top, lineY + 2);
  EXPECT_EQ(plain.pixel(0, top + 10), shadow);
  EXPECT_EQ(plain.pixel(1, top + 10), highlight);
  EXPECT_EQ(plain.pixel(50, 59), highlight);
  EXPECT_EQ(plain.pixel(50, 58), shadow);
  EXPECT_EQ(plain.pixel(50, 30), back);
  // The caption sits on the top line: some of its pixels are the fore colour,
  // and the line is broken where it is.
  int blue = 0;
  for (int x = 8; x < 40; ++x)
    for (int y = 0; y < 14; ++y) blue += qBlue(plain.pixel(x, y)) > 128 && qRed(plain.pixel(x, y)) < 128;
  EXPECT_GT(blue, 5);
  EXPECT_EQ(plain.pixel(9, top), back);

  // Without a border the caption does not show either.
  fra.setBorderStyle(0);
  const QImage none = WidgetOf(fra)->grab().toImage();
  EXPECT_EQ(none.pixel(0, top + 10), back);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 14; ++y) ASSERT_EQ(none.pixel(x, y), back) << x << "," << y;
  try {
    fra.setBorderStyle(2);
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 380);
  }
}

TEST_F(FrameTest, AnElementKeepsCaptionBorderAndColours) {
  Form f(u"f");
  Frame fra(f, u"fraO", 0);
  fra.setCaption(u"ルート");
  fra.setBorderStyle(0);
  fra.setBackColor(0x123456);
  auto copy = fra.LoadElement(1);
  auto& c = dynamic_cast<Frame&>(*copy);
  EXPECT_EQ(c.Caption(), u"ルート");
  EXPECT_EQ(c.BorderStyle(), 0);
  EXPECT_EQ(c.BackColor(), 0x123456);
  EXPECT_EQ(c.Width(), fra.Width());
}

}  // namespace
