// Routes, circles and direction lines drawn on an offscreen map picture
// through the real projection; the measuring and the marker steps.
#include "composite/COnMapLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MapToolsRig.h"
#include "geo/CKyoho.h"
#include "geo/CLhtPic.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Keys.h"

using namespace composite;
using namespace rig;
using runtime::ustring;

namespace {

class Lines : public ::testing::Test {
 protected:
  MapPicture map;
  Converter conv{map};
  COnMapLine line{&conv};
  void SetUp() override { line.setMappic(&map.pic); }
};

TEST(LineTexts, DistanceTextRoundsHalvesToEven) {
  const struct {
    double km;
    bool mile;
    const char16_t* text;
  } cases[] = {{1234.5, false, u"1234Km"}, {1235.5, false, u"1236Km"}, {0, false, u"0Km"},
               {1852, true, u"1000mile"}, {0.4, false, u"0Km"}};
  for (const auto& c : cases) EXPECT_EQ(COnMapLine::KyoriText(c.km, c.mile), c.text) << c.km;
}

TEST(LineTexts, AutomaticRingsFollowTheFittingDistance) {
  const struct {
    int32_t c;
    bool mile;
    int32_t d, step;
  } cases[] = {{0, false, 16, 2},        {9, false, 16, 2},       {10, false, 40, 5},
               {24, false, 40, 5},       {25, false, 80, 10},     {100, false, 200, 25},
               {199, false, 200, 25},    {999, false, 800, 100},  {1000, false, 2000, 250},
               {4999, false, 4000, 500}, {5000, false, 8000, 1000}, {10000, false, 16000, 2000},
               {19999, false, 16000, 2000}, {20000, false, 20000, 2500}, {40000, false, 20000, 2500},
               {10000, true, 8000, 1000}, {40000, true, 8000, 1000}, {5000, true, 8000, 1000}};
  for (const auto& c : cases) {
    int32_t d = 0, step = 0;
    COnMapLine::AutoRings(c.c, c.mile, d, step);
    EXPECT_EQ(d, c.d) << c.c << (c.mile ? " mile" : "");
    EXPECT_EQ(step, c.step) << c.c;
  }
}

TEST_F(Lines, RouteDrawsEveryLegWithItsDistanceAndStopsAtTheFirstUnsetPoint) {
  const int32_t x[] = {kTokyoX, kOsakaX, kSapporoX, 0, kTokyoX};
  const int32_t y[] = {kTokyoY, kOsakaY, kSapporoY, 0, kTokyoY};
  const ustring names[] = {u"東京", u"大阪", u"札幌", u"", u"x"};
  line.NitenLineKyoho(x, y, names, kRed, 2);
  ASSERT_EQ(line.Legs().size(), 2u);  // the leg after (0, 0) is not drawn
  double d = 0, a = 0;
  geo::CKyoho::GetKyoriHoui(kTokyoX, kTokyoY, kOsakaX, kOsakaY, d, a);
  EXPECT_DOUBLE_EQ(line.Legs()[0].kyori, d);
  EXPECT_NEAR(d, 403, 2);
  const auto tokyo = map.At(kTokyoX, kTokyoY), osaka = map.At(kOsakaX, kOsakaY),
             sapporo = map.At(kSapporoX, kSapporoY);
  EXPECT_TRUE(map.Near(kRed, tokyo.x, tokyo.y));  // the dots at the ends
  EXPECT_TRUE(map.Near(kRed, osaka.x, osaka.y));
  EXPECT_TRUE(map.Near(kRed, sapporo.x, sapporo.y));
  // The names and distances stand in white boxes with black text.
  EXPECT_GT(map.Count(0), 50);
}

TEST_F(Lines, RouteOfOnePointDrawsNothing) {
  const int32_t x[] = {kTokyoX, 0}, y[] = {kTokyoY, 0};
  const ustring names[] = {u"東京", u""};
  line.NitenLineKyoho(x, y, names, kRed, 2);
  EXPECT_TRUE(line.Legs().empty());
  EXPECT_EQ(map.NotWhite(), 0);
}

TEST_F(Lines, RouteOfManyPointsKeepsEveryLeg) {
  std::vector<int32_t> x, y;
  for (int i = 0; i < 15; ++i) x.push_back(1300000 + i * 10000), y.push_back(340000 + i * 5000);
  line.NitenLineKyoho(x, y, {}, kRed, 1);  // no names at all
  EXPECT_EQ(line.Legs().size(), 14u);
  const auto last = map.At(x.back(), y.back());
  EXPECT_TRUE(map.Near(kRed, last.x, last.y));
}

TEST_F(Lines, CircleIsAnOutlineOrFilledByTheFillStyle) {
  const auto c = map.At(kTokyoX, kTokyoY);
  map.pic.setFillStyle(platform::vbFSTransparent);
  line.KyohoLine(kTokyoX, kTokyoY, 300, kGreen, 1, 0);
  EXPECT_FALSE(map.Near(kGreen, c.x, c.y, 3));  // the middle stays clear
  EXPECT_GT(map.Count(kGreen), 100);
  int32_t nx = 0, ny = 0;
  geo::CKyoho::GetPos_Kyorihoui(kTokyoX, kTokyoY, 300, 0, nx, ny);
  const auto north = map.At(nx, ny);
  EXPECT_TRUE(map.Near(kGreen, north.x, north.y));
  map.pic.Cls();
  map.pic.setFillStyle(platform::vbFSSolid);
  map.pic.setFillColor(kBlue);
  line.KyohoLine(kTokyoX, kTokyoY, 300, kGreen, 1, 0);
  EXPECT_TRUE(map.Near(kBlue, c.x, c.y, 0));
}

// On the printer the run rule compares twips with the page's own width: a
// circle wider than 0.38 of the screen picture stays one line on paper.
TEST_F(Lines, ALargeCircleOnThePrinterStaysWhole) {
  // The "page": a surface in twips, 600 x 450 screen pixels.
  platform::PictureBox page{map.form, u"picPage"};
  const double t = platform::Screen::TwipsPerPixelX();
  page.setBorderStyle(0);
  page.Move(0, 0, 600 * t, 450 * t);
  page.setAutoRedraw(true);
  page.setBackColor(kWhite);
  page.setScaleMode(platform::vbTwips);
  geo::CLhtPic onPage;
  onPage.setPrinterScale(float(page.ScaleWidth()), float(page.ScaleHeight()));
  const int32_t halfW = int32_t(page.ScaleWidth() / 2), halfH = int32_t(page.ScaleHeight() / 2);
  onPage.Make_LpxProperty(1, 7, halfW, halfH, 138 * kDeg, 37 * kDeg, 2000, 0, 0, int32_t(t), int32_t(t), 0, 0, 0, 0);
  struct PageConverter : COnMapLine::Events {
    geo::CLhtPic& p;
    explicit PageConverter(geo::CLhtPic& v) : p(v) {}
    void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) override { ret = p.LHTtoPPXY1(px, py, picprn); }
  } conv2{onPage};
  COnMapLine printed{&conv2};
  printed.setMappic(&map.pic);
  printed.setPicprn(1);
  printed.setPrinter(&page);
  map.pic.setFillStyle(platform::vbFSTransparent);
  // A circle of 1200 km around the centre: about 0.85 of the page's
  // width across, its neighbouring points far more twips apart than half
  // the screen picture's width in pixels.
  printed.KyohoLine(138 * kDeg, 37 * kDeg, 1200, kGreen, 1, 0);
  int32_t ex = 0, ey = 0, wx = 0, wy = 0;
  geo::CKyoho::GetPos_Kyorihoui(138 * kDeg, 37 * kDeg, 1200, 90, ex, ey);
  geo::CKyoho::GetPos_Kyorihoui(138 * kDeg, 37 * kDeg, 1200, 270, wx, wy);
  onPage.LHTtoPPXY1(ex, ey, 1);
  onPage.LHTtoPPXY1(wx, wy, 1);
  ASSERT_GT(ex - wx, int32_t(0.7 * page.ScaleWidth()));
  auto nearOnPage = [&](int32_t x, int32_t y) {
    const int px = int(x / t), py = int(y / t);
    for (int yy = py - 3; yy <= py + 3; ++yy)
      for (int xx = px - 3; xx <= px + 3; ++xx)
        if (page.GetPixel(xx, yy) == kGreen) return true;
    return false;
  };
  EXPECT_TRUE(nearOnPage(ex, ey));
  EXPECT_TRUE(nearOnPage(wx, wy));
  int green = 0;
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < 600; ++x) green += page.GetPixel(x, y) == kGreen;
  EXPECT_GT(green, 900);  // a line all the way round, not single points
}

TEST_F(Lines, CircleLabelsStandAtNorthAndSouthButNotSouthBeyond20000Km) {
  map.pic.setFillStyle(platform::vbFSTransparent);
  map.pic.setForeColor(0);
  line.KyohoLine(kTokyoX, kTokyoY, 300, kGreen, 1, 1);
  int32_t sx = 0, sy = 0;
  geo::CKyoho::GetPos_Kyorihoui(kTokyoX, kTokyoY, 300, 180, sx, sy);
  const auto south = map.At(sx, sy);
  EXPECT_GT(map.Count(0, south.x, south.y, south.x + 40, south.y + 20), 5);  // "300Km" below
  // On a world map the largest circles keep their north label only.
  map.View(7, 0, 0, 20000);
  map.pic.Cls();
  line.KyohoLine(0, 0, 20000, kGreen, 1, 1);
  int32_t bx = 0, by = 0;
  geo::CKyoho::GetPos_Kyorihoui(0, 0, 20000, 180, bx, by);
  const auto bottom = map.At(bx, by);
  EXPECT_EQ(map.Count(0, std::max(0, bottom.x), std::max(0, bottom.y + 1),
                      std::min(MapPicture::kW, bottom.x + 60), std::min(MapPicture::kH, bottom.y + 20)),
            0);
}

TEST_F(Lines, RadiusZeroDrawsEightAutomaticRings) {
  map.pic.setFillStyle(platform::vbFSTransparent);
  line.KyohoLine(kTokyoX, kTokyoY, 0, kGreen, 1, 0);
  // Along the row of the centre to the right: eight crossings of the rings.
  const auto c = map.At(kTokyoX, kTokyoY);
  int crossings = 0;
  bool on = false;
  for (int x = c.x + 1; x < MapPicture::kW; ++x) {
    const bool g = map.pic.GetPixel(x, c.y) == kGreen;
    if (g && !on) ++crossings;
    on = g;
  }
  // 2,000 km fits: rings every 250 km, 42.5 pixels apart at this scale.
  EXPECT_EQ(crossings, 3);
}

TEST_F(Lines, DirectionLinesGoOutEvery45Degrees) {
  line.EWNSLine(kTokyoX, kTokyoY, 200, kBlue, 1);
  const double km[] = {100};
  for (double a : {0.0, 90.0, 180.0, 270.0, 45.0}) {
    int32_t x = 0, y = 0;
    geo::CKyoho::GetPos_Kyorihoui(kTokyoX, kTokyoY, km[0], a, x, y);
    const auto p = map.At(x, y);
    EXPECT_TRUE(map.Near(kBlue, p.x, p.y)) << a;
  }
}

TEST_F(Lines, CircleOverTheDateLineIsDrawnOnBothSidesWithoutAStrokeAcross) {
  map.View(7, 0, 0, 34000);  // the world across the picture
  map.pic.setFillStyle(platform::vbFSTransparent);
  line.KyohoLine(1790000, 0, 2000, kGreen, 1, 0);
  EXPECT_GT(map.Count(kGreen, 0, 0, 20, MapPicture::kH), 0);                    // west edge
  EXPECT_GT(map.Count(kGreen, MapPicture::kW - 20, 0, MapPicture::kW, MapPicture::kH), 0);  // east
  EXPECT_EQ(map.Count(kGreen, 100, 0, 300, MapPicture::kH), 0);  // nothing across the map
}

TEST_F(Lines, ANarrowWidthIsTakenAsOne) {
  map.pic.setFillStyle(platform::vbFSTransparent);
  line.KyohoLine(kTokyoX, kTokyoY, 300, kGreen, 0, 0);
  EXPECT_GT(map.Count(kGreen), 50);
}

// ---- Measuring and markers ----

TEST_F(Lines, MeasuringDrawsOnTheScreenOnlyAndOnlyWithTheRightButton) {
  map.pic.Line(10, 10, 20, 20, kBlue, platform::LineBox::BoxFill);  // the persistent map
  line.NitenOn();
  EXPECT_FALSE(map.pic.AutoRedraw());
  EXPECT_EQ(map.pic.MousePointer(), platform::vbCrosshair);
  const auto a = map.At(kTokyoX, kTokyoY), b = map.At(kOsakaX, kOsakaY);
  line.Mouse_Niten(0, 1, 0, float(a.x), float(a.y), kRed, 1);  // left: nothing
  EXPECT_EQ(map.Count(kRed), 0);
  line.Mouse_Niten(0, 2, 0, float(a.x), float(a.y), kRed, 1);
  line.Mouse_Niten(1, 2, 0, float(b.x), float(b.y), kRed, 1);
  ASSERT_EQ(line.Legs().size(), 1u);
  EXPECT_NEAR(line.Legs()[0].kyori, 403, 8);
  EXPECT_TRUE(map.Near(kRed, b.x, b.y));
  // The circle through the pointer is an outline: the middle stays clear.
  EXPECT_FALSE(map.Near(kRed, a.x + 20, a.y - 20, 1));
  line.NitenOff();
  EXPECT_EQ(map.Count(kRed), 0);  // the measuring is gone
  EXPECT_GT(map.Count(kBlue), 50);  // the map is not
  EXPECT_EQ(map.pic.MousePointer(), platform::vbDefault);
}

TEST_F(Lines, APressWithoutAMoveDrawsNoRings) {
  line.NitenOn();
  const auto a = map.At(kTokyoX, kTokyoY);
  line.Mouse_Niten(0, 2, 0, float(a.x), float(a.y), kRed, 1);
  EXPECT_DOUBLE_EQ(line.Legs().empty() ? 0 : line.Legs()[0].kyori, 0);
  EXPECT_FALSE(map.Near(kRed, a.x + 40, a.y, 3));  // no rings around the point
}

TEST_F(Lines, MarkersShowMoveAndDrawByState) {
  platform::Image a(map.pic, u"imgA"), b(map.pic, u"imgB");
  const double t = platform::Screen::TwipsPerPixelX();
  for (platform::Image* i : {&a, &b}) {
    i->setStretch(true);
    i->setVisible(false);
    i->Move(0, 0, 16 * t, 16 * t);
  }
  a.Move(192 * t, 142 * t);  // centre (200, 150)
  line.setImga(&a);
  line.setImgb(&b);
  for (int16_t m : {3, 4, 5, 6, 7}) line.Lblp(m, 0, 0, 0, 0, kRed, 1);
  EXPECT_EQ(line.MarkerState(), 0);
  EXPECT_FALSE(a.Visible());
  EXPECT_EQ(a.DragMode(), platform::vbManual);
  line.Lblp(2, 0, 0, 0, 0, kRed, 1);
  EXPECT_TRUE(a.Visible());
  EXPECT_TRUE(b.Visible());
  // Shown, they are dragged automatically: their host gets the drops.
  EXPECT_EQ(a.DragMode(), platform::vbAutomatic);
  EXPECT_EQ(b.DragMode(), platform::vbAutomatic);
  EXPECT_EQ(line.MarkerCentre(0).x, 200);
  EXPECT_EQ(line.MarkerCentre(1).x, 100);
  EXPECT_FLOAT_EQ(b.Left(), float(92 * t));
  EXPECT_EQ(map.NotWhite(), 0);  // showing draws nothing
  line.Lblp(1, 0, 0, 0, 0, kRed, 1);  // the line instead, not moved, not drawn
  EXPECT_EQ(line.MarkerCentre(1).x, 100);
  EXPECT_EQ(map.NotWhite(), 0);
  line.Lblp(12, 0, 0, 0, 0, kRed, 1);
  ASSERT_EQ(line.Legs().size(), 1u);
  EXPECT_TRUE(map.Near(kRed, 100, 100));
  // Grab B 8 pixels in, drag it to (300, 50).
  line.Lblp(9, 0, 0, float(8 * t), float(8 * t), kRed, 1);
  line.Lblp(11, 0, 0, 300, 50, kRed, 1);
  EXPECT_EQ(line.MarkerCentre(1).x, 300);
  EXPECT_EQ(line.MarkerCentre(1).y, 50);
  EXPECT_FLOAT_EQ(b.Left(), float(292 * t));
  line.Lblp(0, 0, 0, 0, 0, kRed, 1);
  EXPECT_FALSE(a.Visible());
  // Hidden markers still move, but draw nothing.
  map.pic.Cls();
  line.Lblp(10, 0, 0, 50, 60, kRed, 1);
  EXPECT_EQ(line.MarkerCentre(0).x, 50);
  EXPECT_EQ(map.NotWhite(), 0);
}

TEST_F(Lines, CircleMarkersWriteTheCentreAndTheDistance) {
  line.Lblp(2, 0, 0, 0, 0, kRed, 1);  // no images: the centres are (0,0) and (100,100)
  line.Lblp(10, 0, 0, 250, 150, kRed, 1);
  EXPECT_EQ(line.MarkerCentre(0).x, 250);
  EXPECT_GT(map.Count(kRed), 50);  // the circle around A through B
  EXPECT_GT(map.Count(0, 230, 155, 270, 180), 5);  // "中心" under A
}

}  // namespace
