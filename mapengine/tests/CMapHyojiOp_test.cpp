// The opening title: the font fitted to half the picture, the title and
// its version printed centred near the top, and the font size given back
// at the end.
#include "mapengine/CMapHyojiOp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

namespace {

using mapengine::CMapHyojiOp;

struct CMapHyojiOpTest : ::testing::Test {
  CMapHyojiOpTest() : form(u"frmTitle"), pic(form, u"picMap") {}
  void Size(int w, int h) {
    pic.setBorderStyle(0);
    pic.Move(0, 0, float(w * 15), float(h * 15));
    pic.setScaleMode(platform::vbPixels);
    pic.setBackColor(0);
    pic.setAutoRedraw(true);
    pic.setFontSize(9);
  }
  // Columns and rows holding colour c.
  struct Extent {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool Empty() const { return right < 0; }
  };
  Extent Find(int32_t c) const {
    Extent e;
    const platform::Picture img = pic.Image();
    for (int y = 0; y < img.PixelHeight(); ++y)
      for (int x = 0; x < img.PixelWidth(); ++x)
        if (img.PixelColor(x, y) == c) {
          e.left = std::min(e.left, x);
          e.right = std::max(e.right, x);
          e.top = std::min(e.top, y);
          e.bottom = std::max(e.bottom, y);
        }
    return e;
  }
  float SizeReadBack(float points) {
    const float keep = pic.FontSize();
    pic.setFontSize(points);
    const float r = pic.FontSize();
    pic.setFontSize(keep);
    return r;
  }

  struct AppInit {
    AppInit() { platform::EnsureApplication(); }
  } app;
  platform::Form form;
  platform::PictureBox pic;
  CMapHyojiOp op;
};

TEST_F(CMapHyojiOpTest, TitleGrowsUntilItSpansHalfThePicture) {
  Size(800, 400);
  op.Openingsub1(pic, u"Zarvo", u"1.2.3");
  EXPECT_EQ(op.TitleLine(), u"Zarvo");
  EXPECT_EQ(op.VersionLine(), u"Version 1.2.3");
  EXPECT_EQ(op.SavedSize(), SizeReadBack(9));
  EXPECT_EQ(pic.FontName(), u"ＭＳ Ｐゴシック");
  const float s = op.TitleSize();
  EXPECT_GT(s, 22);
  pic.setFontSize(s);
  EXPECT_GT(2 * pic.TextWidth(u"Zarvo"), 800);
  pic.setFontSize(s - 2);
  EXPECT_LE(2 * pic.TextWidth(u"Zarvo"), 800);
}

TEST_F(CMapHyojiOpTest, WideTitleStaysAtTwentyPoints) {
  Size(200, 150);
  op.Openingsub1(pic, u"A title far wider than half of this picture", u"9");
  EXPECT_EQ(op.TitleSize(), SizeReadBack(20));
}

TEST_F(CMapHyojiOpTest, TitleAndVersionPrintedCentred) {
  Size(800, 400);
  op.Openingsub1(pic, u"Zarvo", u"1.2.3");
  pic.Cls();
  op.OpeningTitle(pic);
  const Extent title = Find(CMapHyojiOp::kTitleColour);
  const Extent version = Find(CMapHyojiOp::kVersionColour);
  ASSERT_FALSE(title.Empty());
  ASSERT_FALSE(version.Empty());
  EXPECT_GE(title.top, 16);
  EXPECT_NEAR((title.left + title.right) / 2.0, 400, 12);
  EXPECT_NEAR((version.left + version.right) / 2.0, 400, 12);
  EXPECT_GT(version.top, title.top);
  EXPECT_LT(version.bottom - version.top, title.bottom - title.top);
  EXPECT_LT(title.right - title.left, 800);
  EXPECT_GT(title.right - title.left, 300);
  // The frame leaves the picture at the title's size, bold and italic off.
  EXPECT_EQ(pic.FontSize(), op.TitleSize());
  EXPECT_FALSE(pic.FontBold());
}

TEST_F(CMapHyojiOpTest, OpeningEndGivesTheSizeBack) {
  Size(800, 400);
  op.Openingsub1(pic, u"Zarvo", u"1.2.3");
  op.OpeningTitle(pic);
  op.PicRes(pic);
  EXPECT_EQ(pic.FontSize(), SizeReadBack(9));
  EXPECT_EQ(pic.FontName(), u"ＭＳ Ｐゴシック");
}

// A quick start never prepares the title: frames carry none, and the end
// of the opening leaves the font alone. An empty title prints nothing.
TEST_F(CMapHyojiOpTest, WithoutATitleNothingHappens) {
  Size(300, 200);
  pic.setFontSize(12);
  op.OpeningTitle(pic);
  op.PicRes(pic);
  EXPECT_EQ(pic.FontSize(), SizeReadBack(12));
  EXPECT_TRUE(Find(CMapHyojiOp::kTitleColour).Empty());
  EXPECT_TRUE(Find(CMapHyojiOp::kVersionColour).Empty());

  CMapHyojiOp empty;
  empty.Openingsub1(pic, u"", u"1");
  EXPECT_EQ(empty.TitleSize(), SizeReadBack(20));
  empty.OpeningTitle(pic);
  EXPECT_TRUE(Find(CMapHyojiOp::kVersionColour).Empty());
}

}  // namespace
