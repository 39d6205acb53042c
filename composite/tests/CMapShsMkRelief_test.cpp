// Steep-view mountains and sky, and the star dots, read back pixel by pixel.
#include <cmath>

#include "NamesRig.h"

namespace {

using namespace rig;

class Relief : public Renderer {
 protected:
  Relief() : Renderer(640, 480) {}
  void SetUp() override {
    Renderer::SetUp();
    mk.setlp_psype(0.5);
    mk.setlp_fukrad(0.87);
  }
  int32_t Mountain(int32_t x, int32_t y, double a, float p, const ustring& name = u"", uint8_t level = 0) {
    return Add(69, YAMA3D, 3, x, y, name, a, 0, 0, p, level);
  }
  int Painted(Box b) { return (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1) - Count(pic, kBack, b); }
};

TEST_F(Relief, AMountainNeedsMoreThanThreePixelsOfHalfWidth) {
  mk.setlp_fukaku(30);
  Mountain(100, 100, 1.1, 1);  // w = 3.3: nothing
  Mountain(300, 100, 1.2, 1);  // w = 3.6 rounds to 4
  Draw();
  EXPECT_EQ(Painted({90, 90, 110, 110}), 0);
  EXPECT_GT(Painted({290, 90, 310, 110}), 5);
}

TEST_F(Relief, SteepViewsDrawOnlyNearEnoughMountains) {
  Mountain(100, 100, 5, 1);  // Pbai x Offxd = 5
  Mountain(300, 100, 6, 1);
  mk.setlp_fukaku(30);
  Draw();
  EXPECT_GT(Painted({80, 80, 120, 120}), 20);
  pic.Cls();
  mk.setlp_fukaku(60);
  Draw();
  EXPECT_EQ(Painted({80, 80, 120, 120}), 0);
  EXPECT_GT(Painted({280, 80, 320, 120}), 20);
}

TEST_F(Relief, TheFlightViewDrawsOnlyTheNearest300) {
  mk.setlp_fukaku(60);
  // 400 mountains on a grid; the first 100 the farthest.
  for (int i = 0; i < 400; ++i) Mountain(16 + (i % 20) * 32, 12 + (i / 20) * 24, 2, i < 100 ? 2.6f : 3.0f + i * 0.001f);
  mk.setlp_zarja(-1);
  mk.setlp_chipy(-100);  // the horizon above the picture: no sky
  Draw(0, -1);
  EXPECT_EQ(Painted({0, 0, 639, 100}), 0);  // rows 0..4 hold the far ones
  EXPECT_GT(Painted({0, 130, 639, 479}), 1000);
  pic.Cls();
  mk.setlp_zarja(0);
  Draw();
  EXPECT_GT(Painted({0, 0, 639, 100}), 500);
}

TEST_F(Relief, MountainNamesNeedANearEnoughMountainAndLevel) {
  mk.setlp_fukaku(30);
  mk.setlp_picbai(0);
  Mountain(100, 200, 20, 0.2f, u"富士山");
  Mountain(300, 200, 20, 0.21f, u"富士山");
  Mountain(500, 200, 20, 1, u"富士山", 9);  // 9 / 1 - 0 + 1 = 10 > level 5
  Draw(5);
  EXPECT_EQ(Count(pic, kYama, {60, 150, 140, 260}), 0);
  EXPECT_GT(Count(pic, kYama, {260, 150, 340, 260}), 10);
  EXPECT_EQ(Count(pic, kYama, {440, 150, 560, 300}), 0);
  Save(pic, "names-mountains.bmp");
}

TEST_F(Relief, TheSkyIsAGradientOnlyForABlueSky) {
  mk.setlp_fukaku(60);
  mk.setlp_zarja(-1);
  mk.setlp_chipx(320);
  mk.setlp_chipy(300);
  const struct {
    int32_t sky;
    bool gradient;
  } cases[] = {{runtime::RGB(40, 80, 200), true}, {runtime::RGB(40, 80, 100), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sky);
    pic.Cls();
    mk.setCol_Sky(c.sky);
    Draw();
    const int32_t horizon = pic.GetPixel(5, 300), high = pic.GetPixel(5, 300 - 160), top = pic.GetPixel(5, 1);
    if (c.gradient) {
      EXPECT_EQ(horizon, 0xFFFFFF);
      EXPECT_TRUE(Near(high, c.sky, 4) || high == 0xFFFFFF);  // the band is 160 pixels high
    } else {
      EXPECT_TRUE(horizon == c.sky || horizon == 0xFFFFFF);
    }
    EXPECT_TRUE(top == c.sky || top == 0xFFFFFF);  // the rest of the sky, and its stars
    EXPECT_EQ(pic.GetPixel(5, 320), kBack);
  }
  // A horizon above the top edge: no sky, no stars.
  pic.Cls();
  mk.setlp_chipy(-5);
  Draw();
  EXPECT_EQ(Count(pic, kBack, All()), width * height);
}

TEST_F(Relief, ATiltedHorizonStillFillsTheSkyAboveItsBand) {
  mk.setlp_fukaku(60);
  mk.setlp_zarja(-1);
  mk.setlp_rbank(0.5f);  // left end low, right end above the top
  mk.setlp_chipx(320);
  mk.setlp_chipy(200);
  mk.setCol_Sky(runtime::RGB(40, 80, 100));
  Draw();
  EXPECT_EQ(pic.GetPixel(630, 400), kBack);
  EXPECT_NE(pic.GetPixel(20, 2), kBack);  // above the band, far from the horizon
}

// ---- stars ------------------------------------------------------------------------------

class Stars : public Renderer {
 protected:
  int32_t Star(int32_t x, int32_t y, int cls, double magnitude, const ustring& name = u"") {
    return Add(31, STAR, 8, x, y, name, 0, int32_t(cls * 10000 + std::lround((magnitude + 10) * 100)));
  }
};

TEST_F(Stars, GradedDotsByBrightness) {
  mk.setlp_bai(1);  // b = magnitude - 7
  Star(20, 20, 2, 8);          // b = 1: the bright box
  Star(60, 20, 2, 8.5);        // a grey cross
  Star(100, 20, 2, 10);        // b = 3: a dark cross
  Star(140, 20, 2, 17);        // b = 10: one pixel
  Star(180, 20, 2, 17.5, u"星");  // no dot, the name
  Draw();
  EXPECT_EQ(pic.GetPixel(20, 20), pic.GetPixel(21, 21));
  EXPECT_EQ(pic.GetPixel(19, 20), 0x808080);
  EXPECT_EQ(pic.GetPixel(22, 21), 0x808080);
  EXPECT_EQ(pic.GetPixel(59, 20), 0x808080);
  EXPECT_EQ(pic.GetPixel(60, 21), 0x808080);
  EXPECT_EQ(pic.GetPixel(101, 20), 0x404040);
  EXPECT_NE(pic.GetPixel(140, 20), kBack);
  EXPECT_EQ(pic.GetPixel(141, 20), kBack);
  EXPECT_EQ(pic.GetPixel(180, 20), kBack);
  EXPECT_GT(Count(pic, 0xFFFFFF, {183, 5, 200, 35}), 5);  // the name, right of the point
  // Raising StarVol by one brightens every star a step: 17.5 gets its pixel.
  pic.Cls();
  mk.setStarVol(1);
  Draw();
  EXPECT_NE(pic.GetPixel(180, 20), kBack);
}

TEST_F(Stars, ColourClassesAndDiscs) {
  mk.setlp_bai(1);
  Star(20, 20, 6, 5);  // b = -2: full brightness 210
  Draw();
  EXPECT_EQ(pic.GetPixel(20, 20), runtime::RGB(252, 189, 189));
  pic.Cls();
  mk.setStarPat(4);
  count = 0;
  Star(50, 50, 2, 0.5);  // a white disc of radius 5
  Star(100, 50, 2, 6);   // a white pixel
  Draw();
  EXPECT_EQ(pic.GetPixel(55, 50), 0xFFFFFF);
  EXPECT_EQ(pic.GetPixel(50, 50), 0xFFFFFF);
  EXPECT_EQ(pic.GetPixel(57, 50), kBack);
  EXPECT_EQ(pic.GetPixel(100, 50), 0xFFFFFF);
  EXPECT_EQ(pic.GetPixel(101, 50), kBack);
  pic.Cls();
  mk.setStarPat(7);  // graded dots, all black
  count = 0;
  Star(20, 20, 6, 5);
  Draw();
  EXPECT_EQ(pic.GetPixel(20, 20), 0);
}

}  // namespace
