// The scale bar: round lengths in kilometres and nautical miles, the box in
// either corner with its frame and bar, the bar agreeing with the map at
// any screen resolution, and the printed bar in twips.
#include "mapengine/CMapBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MapPartsRig.h"
#include "geo/CKyoho.h"
#include "platform/Printer.h"

namespace {

using mapengine::CMapBar;
namespace Colour = mapparts::Colour;
using mapparts::Part;

TEST(CMapBarRules, RoundLengths) {
  struct Case {
    double bai;
    bool mile;
    double textWidth;
    int32_t tpp;
    double g;
    int16_t n;
    int32_t f;
  } cases[] = {
      // 1.5 km is 510 / bai pixels: the shortest bar from scale 4.25 down.
      {4, false, 0, 15, 1.5, 3, 128},
      {5, false, 0, 15, 2, 4, 136},
      {10, false, 0, 15, 5, 5, 170},
      {100, false, 0, 15, 50, 5, 170},
      {200, false, 0, 15, 80, 4, 136},
      {300, false, 0, 15, 150, 3, 170},
      {1000, false, 0, 15, 500, 5, 170},
      {2000, false, 0, 15, 800, 4, 136},
      {30000, false, 0, 15, 15000, 3, 170},
      // Longer than the scale text, whatever that needs.
      {4, false, 130, 15, 2, 4, 170},
      {4, false, 400, 15, 5, 5, 425},
      // Nautical miles: the same round numbers, 1.852 times as long.
      {10, true, 0, 15, 2, 4, 126},
      {100, true, 0, 15, 20, 4, 126},
      {1000, true, 0, 15, 200, 4, 126},
      // A screen of 12 twips a pixel has more pixels to the kilometre.
      {5, false, 0, 12, 1.5, 3, 128},
      {100, false, 0, 12, 30, 3, 128},
  };
  for (const Case& c : cases) {
    const CMapBar::Length l = CMapBar::ChooseLength(c.bai, c.mile, c.textWidth, c.tpp);
    EXPECT_EQ(l.g, c.g) << c.bai << (c.mile ? " mile" : " km") << " tpp " << c.tpp;
    EXPECT_EQ(l.n, c.n) << c.bai;
    EXPECT_EQ(l.f, c.f) << c.bai;
  }
  // A scale that allows no length ends with an error, not a search that
  // never ends.
  for (double bai : {0.0, -5.0, double(NAN), double(INFINITY)}) EXPECT_THROW(CMapBar::ChooseLength(bai, false, 0, 15), runtime::Error) << bai;
}

TEST(CMapBarRules, CornerCodes) {
  CMapBar bar;
  struct Case {
    int16_t set, stored;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {7, 0}, {-1, -1}};
  for (const Case& c : cases) {
    bar.setBarScalePos(c.set);
    EXPECT_EQ(bar.BarScalePos(), c.stored) << c.set;
  }
}

struct CMapBarTest : ::testing::Test {
  static constexpr int kW = 400, kH = 300;
  CMapBarTest() : rig(kW, kH) { rig.Palette({{"DIS", Part{true, Colour::Bar, 0, "MS PGothic", 9}}}); }

  void Draw(int16_t corner, float bai, int32_t tpp = 15, bool mile = false) {
    rig.View(7, 0, 0, bai, 0, tpp);
    rig.Begin();
    bar.setBarScalePos(corner);
    bar.setMileHyoji(mile);
    bar.BarScale(rig.comm, u"1:1,000,000", u"正距円筒図法", bai);
    rig.comm.Maphyoji_PicB();
  }
  // The bar's length as the map measures it: g km east along the equator.
  double MapPixels(double km) {
    int32_t x = 0, y = 0;
    geo::CKyoho::GetPos_Kyorihoui(0, 0, km, 90, x, y);
    return rig.At(x, y).x - rig.At(0, 0).x;
  }

  mapparts::Rig rig;
  CMapBar bar;
};

TEST_F(CMapBarTest, BoxInEitherCorner) {
  for (int16_t corner : {int16_t(0), int16_t(1)}) {
    Draw(corner, 1000);
    const CMapBar::Box& b = bar.LastBox();
    EXPECT_EQ(b.length.g, 500) << corner;
    EXPECT_EQ(b.unit, 1);
    EXPECT_EQ(b.barLength, 170);
    EXPECT_EQ(b.x0, corner == 1 ? kW - b.width - 1 : 0);
    EXPECT_EQ(b.y0 + b.height, kH - 1) << "standing on the bottom edge";
    // The black frame one pixel wide, the part's colour inside.
    const int mid = b.y0 + b.height / 2;
    EXPECT_EQ(rig.Px(b.x0, mid), Colour::Black);
    EXPECT_EQ(rig.Px(b.x0 + b.width, mid), Colour::Black);
    EXPECT_EQ(rig.Px(b.x0 + 1, b.y0), Colour::Black);
    EXPECT_EQ(rig.Px(b.x0 + 1, kH - 1), Colour::Black);
    EXPECT_EQ(rig.Px(b.x0 + 1, kH - 2), Colour::Bar);
    EXPECT_EQ(rig.Px(b.x0 + 1, b.y0 + 1), Colour::Bar);
    if (corner == 1) {
      EXPECT_EQ(rig.Px(kW - 1, mid), Colour::Black);
      EXPECT_EQ(rig.Px(b.x0 - 1, mid), Colour::White);
    }
    if (corner == 0) {
      EXPECT_EQ(rig.Px(b.x0 + b.width + 1, mid), Colour::White);
    }
    EXPECT_EQ(rig.Px(b.x0 - 1 < 0 ? b.x0 + b.width + 1 : b.x0 - 1, b.y0 - 1), Colour::White);
    // The bar: two rows of black from its start to its end.
    int black = 0;
    const int row = b.y0 + 4 * b.unit + (b.height / 4) + 1;
    for (int x = b.x0 + 1; x < b.x0 + b.width; ++x) black += rig.Px(x, row) == Colour::Black;
    EXPECT_EQ(black, b.barLength + 1) << corner;
    EXPECT_EQ(rig.Px(b.barX, row), Colour::Black);
    EXPECT_EQ(rig.Px(b.barX + b.barLength, row), Colour::Black);
  }
}

TEST_F(CMapBarTest, HiddenPartDrawsNothing) {
  rig.Palette({{"DIS", Part{false, Colour::Bar}}});
  Draw(0, 1000);
  EXPECT_EQ(rig.Count(Colour::White), kW * kH);
}

// The bar measures what the map shows, on any screen.
TEST_F(CMapBarTest, BarAgreesWithTheMap) {
  struct Case {
    float bai;
    int32_t tpp;
    bool mile;
  } cases[] = {{1000, 15, false}, {1000, 12, false}, {1000, 10, false}, {250, 12, true},
               {5000, 20, true}};
  for (const Case& c : cases) {
    Draw(0, c.bai, c.tpp, c.mile);
    const CMapBar::Box& b = bar.LastBox();
    const double km = b.length.g * (c.mile ? CMapBar::kKmPerMile : 1);
    EXPECT_NEAR(b.barLength / MapPixels(km), 1.0, 0.01) << c.bai << " at tpp " << c.tpp;
    EXPECT_GE(b.length.f, 120);
  }
}

// On the printer the bar is in twips at the screen's physical size, its
// frame a screen pixel thick.
TEST_F(CMapBarTest, PrintedBarInTwips) {
  platform::Printer& pr = platform::Printer::Default();
  pr.setOutputFile((rig.folder.path() / "bar.pdf").u16string());
  for (int32_t tpp : {15, 12}) {
    const float bai = 1000;
    rig.lpx.Make_LpxProperty(1, 7, 4000 * 15 / 2, 3000 * 15 / 2, 0, 0, bai, 0, 0, tpp, tpp, 0, 0,
                             0, 0);
    rig.comm.setPicprn(1);
    bar.setBarScalePos(1);
    bar.BarScale(rig.comm, u"1:1,000,000", u"正距円筒図法", bai);
    const CMapBar::Box& b = bar.LastBox();
    EXPECT_EQ(b.unit, tpp);
    EXPECT_EQ(b.length.g, tpp == 15 ? 500 : 300);
    EXPECT_EQ(b.barLength, std::lround(b.length.g * 5100 / bai)) << tpp;
    // On the printed map's frame, five screen pixels inside the picture.
    const int32_t frame = mapengine::kPrintFramePixels * platform::Screen::TwipsPerPixelX();
    EXPECT_EQ(b.x0 + b.width + b.unit, 4000 * 15 - frame);
    EXPECT_EQ(b.y0 + b.height + b.unit,
              3000 * 15 - mapengine::kPrintFramePixels * platform::Screen::TwipsPerPixelY());
  }
  pr.KillDoc();
  pr.setOutputFile(u"");
  rig.comm.setPicprn(0);
}

}  // namespace
