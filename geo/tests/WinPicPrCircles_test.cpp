// Circles on an offscreen picture read back pixel by pixel, and on a
// printer whose page is read back.
#include "geo/WinPicPr.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"

namespace WinPicPr = geo::WinPicPr;

namespace {

// The low byte is red and the high byte blue, so 0x0000FF is red.
constexpr int32_t kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kRed = 0x0000FF, kGreen = 0x00FF00;

struct Circles : ::testing::Test {
  Circles() : form(u"frmDraw"), pic(form, u"picMap") {
    platform::EnsureApplication();
    pic.setBorderStyle(0);
    // Move takes twips: at 15 to the pixel this gives a picture of 120 x 100 pixels.
    pic.Move(0, 0, 120 * 15, 100 * 15);
    pic.setScaleMode(platform::vbPixels);
    pic.setBackColor(kGrey);
    pic.setAutoRedraw(true);
    pic.setForeColor(kRed);
  }
  platform::Form form;
  platform::PictureBox pic;
};

}  // namespace

TEST_F(Circles, OnThePictureWithItsPenAndFill) {
  // With centre (50, 50) and radius 20 the outline passes through (70, 50) on the right and (50,
  // 30) at the top.
  WinPicPr::DrawCircle(0, pic, 50, 50, 20);
  EXPECT_EQ(pic.GetPixel(70, 50), kRed);
  EXPECT_EQ(pic.GetPixel(50, 30), kRed);
  EXPECT_EQ(pic.GetPixel(50, 50), kGrey);  // transparent fill by default

  pic.Cls();
  pic.setFillStyle(platform::vbFSSolid);
  pic.setFillColor(kGreen);
  WinPicPr::DrawCircle(0, pic, 50, 50, 20);
  EXPECT_EQ(pic.GetPixel(50, 50), kGreen);
}

TEST_F(Circles, AspectPicksTheHalfAxisTheRadiusGives) {
  struct Case {
    double aspect;
    int hx, vy;  // the half-axes in pixels
  };
  // The aspect is height over width, and the radius goes to the longer half-axis. With radius 40,
  // an aspect of 0.5 gives 40 across and 40 x 0.5 = 20 up; 2.0 gives 40 / 2 = 20 across and 40 up.
  const Case cases[] = {{0.5, 40, 20}, {2.0, 20, 40}, {1.0, 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    pic.Cls();
    WinPicPr::DrawCircleAspect(0, pic, 60, 50, 40, c.aspect);
    EXPECT_EQ(pic.GetPixel(60 + c.hx, 50), kRed);
    EXPECT_EQ(pic.GetPixel(60, 50 - c.vy), kRed);
    // Three pixels beyond the expected edge must not be red, or a larger ellipse could pass
    // unnoticed.
    EXPECT_NE(pic.GetPixel(60 + c.hx + 3, 50), kRed);
    EXPECT_NE(pic.GetPixel(60, 50 - c.vy - 3), kRed);
  }
}

TEST_F(Circles, AnotherTargetDrawsNothing) {
  platform::Printer other;
  const int width = other.DrawWidth();
  // A width other than the usual one, so that a pen copied to the printer would show in its
  // DrawWidth.
  pic.setDrawWidth(3);
  WinPicPr::DrawCircle(2, pic, 50, 50, 20, &other);
  WinPicPr::DrawCircleAspect(-1, pic, 50, 50, 20, 0.5, &other);
  EXPECT_EQ(pic.GetPixel(70, 50), kGrey);
  EXPECT_EQ(other.DrawWidth(), width);  // not even the pen was copied
  other.KillDoc();
}

TEST_F(Circles, OnThePrinterWithTheWidenedPen) {
  platform::Printer other;
  pic.setDrawWidth(2);
  // On the printer the numbers are twips, so the right edge lies at 3000 + 1000 = 4000. The centre
  // stays white because no fill was set.
  WinPicPr::DrawCircle(1, pic, 3000, 3000, 1000, &other);
  EXPECT_EQ(other.DrawWidth(), 5);
  EXPECT_EQ(other.Point(4000, 3000), kRed);
  EXPECT_EQ(other.Point(3000, 3000), kWhite);
  // Drops the page, which was only needed for reading points back.
  other.KillDoc();
}
