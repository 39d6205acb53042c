// The drawing pass read back pixel by pixel: MarkSlot order, each style's
// marks and names in their fonts and colours, lines and areas, the steep
// view's exceptions, and a printer pass that prints what the screen shows.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "NamesRig.h"
#include "platform/Printer.h"

namespace {

using namespace rig;
namespace fs = std::filesystem;

class DrawPass : public Renderer {};

TEST_F(DrawPass, LowerMarkSlotsLieOnTopWhateverTheRecordOrder) {
  // Solid squares around one point, the largest in the highest MarkSlot,
  // added lowest first: every ring shows only when the slots go 73 to 0.
  const struct {
    uint8_t slot;
    double size;
    int32_t colour;
  } squares[] = {{0, 10, 0x0000FF}, {47, 20, 0x00FF00}, {60, 30, 0xFF0000}, {73, 40, 0x00FFFF}};
  for (const auto& s : squares) Add(s.slot, CITY, 6, 100, 100, u"", s.size, s.colour, 167);
  Draw();
  EXPECT_EQ(pic.GetPixel(100, 100), 0x0000FF);
  EXPECT_EQ(pic.GetPixel(107, 100), 0x00FF00);
  EXPECT_EQ(pic.GetPixel(112, 100), 0xFF0000);
  EXPECT_EQ(pic.GetPixel(117, 100), 0x00FFFF);
  EXPECT_EQ(pic.GetPixel(123, 100), kBack);
  // Circle figures are the owner's to draw, at the point with their size.
  Add(30, CITY, 6, 40, 50, u"", 12.5, 0x00FF00, 161);
  owner.zukei.clear();
  Draw();
  EXPECT_EQ(owner.zukei, (std::vector<std::string>{"1 40 50 12.500000"}));
  EXPECT_TRUE(owner.log.empty()) << owner.log.front();
}

TEST_F(DrawPass, NamesComeInTheirMarkSlotsFontAndColour) {
  struct Case {
    uint8_t slot;
    int16_t part, style;
    int32_t x, y;
    int32_t colour;
    const char16_t* font;
    float size;
  };
  const Case cases[] = {
      {47, PREF, 1, 60, 30, kPref, u"IPAゴシック", 12},  // a centred name
      {39, CITY, 0, 40, 80, kCity, u"IPA明朝", 10},      // a mark with its name
      {36, WARD, 0, 40, 130, kWard, u"IPAゴシック", 9},
      {49, NATION, 1, 200, 40, kNation, u"IPAゴシック", 11},  // the ladder: the cities' size
      {52, NATION, 1, 200, 120, kNation, u"IPAゴシック", 45},  // 5 x 9 points at scale 100
  };
  const ustring name = u"東京";
  for (const Case& c : cases) Add(c.slot, c.part, c.style, c.x, c.y, name, 0);
  Draw();
  Save(pic, "names-slots.bmp");
  ASSERT_TRUE(owner.log.empty()) << owner.log.front();
  platform::Form probeForm{u"frmProbe"};
  platform::PictureBox probe{probeForm, u"picProbe"};
  probe.setScaleMode(platform::vbPixels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    probe.setFontName(c.font);
    probe.setFontSize(c.size);
    const platform::TextSize size = probe.GetTextExtentPoint(name);
    const int left = c.style == 0 ? c.x + 8 : c.x - size.cx / 2;
    const Box e = Extent(pic, c.colour, {left - 4, c.y - size.cy, left + size.cx + 4, c.y + size.cy});
    ASSERT_GE(e.x0, 0) << "no name";
    // The glyphs fill most of the width the font gives the text, and no more.
    EXPECT_GE(e.x1 - e.x0 + 1, size.cx * 8 / 10);
    EXPECT_LE(e.x1 - e.x0 + 1, size.cx);
    EXPECT_GE(e.x0, left);
  }
  // The mark of cell 0 sits on the point, its mask cut into the map.
  EXPECT_EQ(pic.GetPixel(40, 80), kMark0);
  EXPECT_EQ(pic.GetPixel(40 - 5, 80), kBack);
}

TEST_F(DrawPass, LakeNamesShowUpToTheViewLevelAndCirclesNeedASize) {
  Add(72, LAKE, 4, 80, 80, u"湖", 20, 0, 0, 1, 5);
  Add(73, LAKE, 4, 220, 80, u"島", 1, 0, 0, 1, 5);  // too small a circle, named
  Draw(5);
  EXPECT_EQ(pic.GetPixel(100, 80), kCoast);  // the circle in the coast colour
  EXPECT_EQ(pic.GetPixel(220 + 8, 80), kBack);
  EXPECT_GT(Count(pic, kCoast, {70, 70, 90, 90}), 10);  // the name, in the circle's pen
  EXPECT_GT(Count(pic, kLake, {210, 70, 230, 90}), 10);
  pic.Cls();
  Draw(4);  // the view is less detailed than the names
  EXPECT_EQ(Count(pic, kCoast, {70, 70, 90, 90}), 0);
  EXPECT_EQ(Count(pic, kLake, All()), 0);
}

TEST_F(DrawPass, BreakRecordsSplitALineAndAreasFill) {
  // -1, -1, -3, -1, -2: two segments of two points; the break is not drawn.
  const struct {
    int32_t x, y;
    double mark;
  } line[] = {{20, 20, -1}, {100, 20, -1}, {0, 0, -3}, {100, 60, -1}, {20, 60, -2}};
  for (const auto& p : line) Add(60, ROAD, 2, p.x, p.y, u"", p.mark);
  // A masked area of slot 57 in its own colour.
  const platform::PointL area[] = {{150, 20}, {250, 20}, {250, 100}, {150, 100}};
  for (int i = 0; i < 4; ++i) Add(57, MASK, 2, area[i].x, area[i].y, u"", i == 3 ? -2 : -1, 0x00C0C0);
  Draw();
  EXPECT_EQ(pic.GetPixel(60, 20), kRoad);
  EXPECT_EQ(pic.GetPixel(60, 60), kRoad);
  EXPECT_EQ(pic.GetPixel(100, 40), kBack);  // no segment from the first run to the second
  EXPECT_EQ(pic.GetPixel(10, 10), kBack);   // nor to the break's (0, 0)
  EXPECT_EQ(pic.GetPixel(200, 60), 0x00C0C0);
}

TEST_F(DrawPass, ANegativeLastRunsTheSetUpAndDrawsNothing) {
  Add(47, PREF, 1, 60, 30, u"東京");
  mk.PsetshsppMain(-1, 0, 0, 0);
  EXPECT_EQ(Count(pic, kPref, All()), 0);
  EXPECT_EQ(mk.Ladder(6), 11);  // the cities' part was asked for
  EXPECT_GT(mk.H88(), 0);
  // A pass with no picture reports it and draws nothing.
  mk.setMappic(nullptr);
  mk.PsetshsppMain(0, 0, 0, 0);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"102 91 psetshspp"}));
}

// ---- steep views -----------------------------------------------------------------------

class SteepView : public Renderer {
 protected:
  void SetUp() override {
    Renderer::SetUp();
    mk.setlp_psype(0.5);
    mk.setlp_fukrad(0.87);
    mk.setlp_picbai(0);
    // A 3-D mountain with a town name on it and a nation name of MarkSlot 0.
    Add(69, YAMA3D, 3, 160, 200, u"", 10, 0, 0, 1, 0);
    Add(39, CITY, 1, 152, 190, u"町");
    Add(0, NATION, 1, 168, 190, u"国");
    // Above the horizon: a wide-area name (under the sky) and a prefecture.
    Add(53, PREF, 1, 60, 30, u"海");
    Add(47, PREF, 1, 260, 30, u"県");
  }
  int TownPixels() { return Count(pic, kCity, {140, 170, 180, 210}); }
  int NationPixels() { return Count(pic, kNation, {140, 170, 180, 210}); }
};

TEST_F(SteepView, MountainsWaitUntilJustBeforeMarkSlot0OnlyInASteepView) {
  mk.setlp_fukaku(30);
  Draw();
  const int town = TownPixels(), nation = NationPixels();
  EXPECT_GT(town, 10);  // both names lie on the mountain
  EXPECT_GT(nation, 10);
  pic.Cls();
  mk.setlp_fukaku(60);
  Draw();
  Save(pic, "names-steep.bmp");
  EXPECT_LT(TownPixels(), town / 2);  // the mountain, drawn late, covers the town
  EXPECT_EQ(NationPixels(), nation);  // but not MarkSlot 0, drawn once, last
  EXPECT_NE(pic.GetPixel(160, 195), kBack);
}

TEST_F(SteepView, TheFlightViewGetsItsSkyBeforeTheLargestNames) {
  mk.setlp_fukaku(60);
  mk.setlp_zarja(-1);
  mk.setlp_chipx(160);
  mk.setlp_chipy(80);  // a level horizon 80 pixels down
  Draw();
  // Blue 240 of the sky's colour asks for a gradient: white at the horizon.
  EXPECT_EQ(pic.GetPixel(5, 80), 0xFFFFFF);
  EXPECT_TRUE(Near(pic.GetPixel(5, 0), kSky, 16) || pic.GetPixel(5, 0) == 0xFFFFFF);
  EXPECT_EQ(pic.GetPixel(5, 150), kBack);                 // below the horizon
  EXPECT_EQ(Count(pic, kPref, {40, 15, 80, 45}), 0);       // MarkSlot 53 lies under the sky
  EXPECT_GT(Count(pic, kPref, {240, 15, 280, 45}), 10);    // MarkSlot 47 on it
  pic.Cls();
  Draw(0, -1);  // the globe has no sky
  EXPECT_EQ(pic.GetPixel(5, 40), kBack);
  EXPECT_GT(Count(pic, kPref, {40, 15, 80, 45}), 10);
}

// ---- printing ----------------------------------------------------------------------------

class PrintPass : public Renderer {
 protected:
  void SetUp() override {
    Renderer::SetUp();
    dir = fs::temp_directory_path() / ("names-print-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 96 dots an inch: a printer dot is a screen pixel (15 twips).
    printer.setResolution(96);
    printer.setOutputFile(runtime::FromUtf8((dir / "names.pdf").string()));
    printer.setFontTransparent(true);
    mk.setPrinter(&printer);
    mk.setBmpMark(1);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The same records on the screen (pixels) or the page (twips).
  void AddScene(int32_t unit) {
    count = 0;
    Add(47, PREF, 1, 60 * unit, 40 * unit, u"東京都");
    Add(39, CITY, 0, 40 * unit, 100 * unit, u"横浜");
    Add(31, STAR, 8, 200 * unit, 60 * unit, u"", 0, 41550);  // magnitude 5.5: a cross
    const struct {
      int32_t x, y;
      double mark;
    } line[] = {{150, 150, -1}, {300, 150, -1}, {0, 0, -3}, {150, 200, -1}, {300, 200, -2}};
    for (const auto& p : line) Add(66, RIVER, 2, p.x * unit, p.y * unit, u"", p.mark);
  }
  fs::path dir;
  platform::Printer printer;
};

// The page image of a PDF (pdfimages), as rows of 0x00BBGGRR pixels.
struct Page {
  int w = 0, h = 0;
  std::vector<int32_t> px;
  int32_t At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? -1 : px[size_t(y) * w + x]; }
};
bool ReadPage(const fs::path& pdf, Page& page) {
  const fs::path stem = pdf.parent_path() / "img";
  const std::string cmd = "pdfimages -f 1 -l 1 '" + pdf.string() + "' '" + stem.string() + "'";
  if (std::system(cmd.c_str()) != 0) return false;
  std::ifstream in(stem.string() + "-000.ppm", std::ios::binary);
  std::string magic;
  int maxv = 0;
  in >> magic >> page.w >> page.h >> maxv;
  in.get();
  if (magic != "P6" || page.w <= 0 || page.h <= 0) return false;
  std::string rgb(size_t(page.w) * page.h * 3, '\0');
  in.read(rgb.data(), std::streamsize(rgb.size()));
  page.px.resize(size_t(page.w) * page.h);
  for (size_t i = 0; i < page.px.size(); ++i)
    page.px[i] = uint8_t(rgb[3 * i]) | uint8_t(rgb[3 * i + 1]) << 8 | uint8_t(rgb[3 * i + 2]) << 16;
  return bool(in);
}

TEST_F(PrintPass, WhatTheScreenShowsIsPrintedAndTheScreenStaysAsItWas) {
  const int32_t t = platform::Screen::TwipsPerPixelX();
  AddScene(t);
  mk.PsetshsppMain(count - 1, 1, 0, 0);
  printer.EndDoc();
  ASSERT_TRUE(owner.log.empty()) << owner.log.front();
  // Nothing of the printed pass reached the map picture.
  EXPECT_EQ(Count(pic, kBack, All()), width * height);

  AddScene(1);
  Draw();
  Save(pic, "names-screen-for-print.bmp");
  Page page;
  ASSERT_TRUE(ReadPage(dir / "names.pdf", page));
  // Every feature of the screen is on the page at the same place: the star's
  // cross pixel for pixel, the mark, the names and the river in their colours.
  for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    EXPECT_EQ(page.At(200 + dx, 60 + dy), pic.GetPixel(200 + dx, 60 + dy)) << dx << "," << dy;
  EXPECT_EQ(page.At(40, 100), kMark0);
  auto countOn = [&](auto at, int32_t colour, Box b) {
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) n += Near(at(x, y), colour, 24);
    return n;
  };
  auto onPage = [&](int x, int y) { return page.At(x, y); };
  auto onScreen = [&](int x, int y) { return pic.GetPixel(x, y); };
  const struct {
    int32_t colour;
    Box box;
  } features[] = {{kPref, {20, 25, 100, 55}}, {kCity, {45, 85, 100, 115}}, {kRiver, {140, 140, 310, 210}}};
  for (const auto& f : features) {
    const int screen = countOn(onScreen, f.colour, f.box), paper = countOn(onPage, f.colour, f.box);
    EXPECT_GT(screen, 20);
    EXPECT_GT(paper, screen / 2) << std::hex << f.colour;
    EXPECT_LT(paper, screen * 3);
  }
  // The river prints as two runs: nothing between them.
  EXPECT_EQ(countOn(onPage, kRiver, {140, 160, 310, 190}), 0);
}

TEST_F(PrintPass, TheFlightSkyIsPrintedNotDrawnOnTheScreen) {
  const int32_t t = platform::Screen::TwipsPerPixelX();
  mk.setlp_fukaku(60);
  mk.setlp_zarja(-1);
  mk.setlp_chipx(300 * t);
  mk.setlp_chipy(600 * t);  // a level horizon 600 dots down the page
  mk.PsetshsppMain(-1, 1, 0, 0);
  EXPECT_EQ(Count(pic, kBack, All()), width * height);
  const int32_t high = printer.GetPixel(10, 400), low = printer.GetPixel(10, 700);
  EXPECT_EQ(low, 0xFFFFFF);  // below the horizon the paper stays
  EXPECT_NE(high, 0xFFFFFF);
  EXPECT_GT((high >> 16) & 0xFF, high & 0xFF);  // a blue sky paling downwards
  EXPECT_TRUE(Near(printer.GetPixel(10, 5), kSky, 16) || printer.GetPixel(10, 5) == 0xFFFFFF);
  printer.KillDoc();
}

TEST_F(PrintPass, MarksPrintAsCirclesWithoutBitmaps) {
  const int32_t t = platform::Screen::TwipsPerPixelX();
  mk.setBmpMark(0);
  Add(39, CITY, 0, 40 * t, 100 * t, u"");
  mk.PsetshsppMain(0, 1, 0, 0);
  // A white circle of 4 pixels' radius outlined in the name colour.
  EXPECT_EQ(printer.GetPixel(40, 100), 0xFFFFFF);
  int ring = 0;
  for (int x = 42; x <= 46; ++x) ring += printer.GetPixel(x, 100) == kCity;
  EXPECT_GT(ring, 0);
  EXPECT_EQ(printer.GetPixel(48, 100), 0xFFFFFF);
  printer.KillDoc();
}

// Pixel runs print as a screen pixel's box each, and a paint area fills the
// area around its point on the page as it does on the picture.
TEST_F(PrintPass, PixelRunsAndPaintAreasPrint) {
  const int32_t t = platform::Screen::TwipsPerPixelX();
  constexpr int32_t kRun = 0x0080FF, kPaint = 0xC0C000, kFrame = 0x000000;
  for (platform::Surface* s : {static_cast<platform::Surface*>(&printer), static_cast<platform::Surface*>(&pic)}) {
    const int32_t u = s == &printer ? t : 1;
    s->Line(150 * u, 50 * u, 250 * u, 120 * u, kFrame, platform::LineBox::Box);
    count = 0;
    for (int i = 0; i < 5; ++i) Add(10, CITY, 5, (20 + 3 * i) * u, 150 * u, u"", 0, kRun);
    Add(10, CITY, 5, 40 * u, 150 * u, u"", -2, kRun);  // the end mark, not drawn
    Add(71, CITY, 7, 200 * u, 80 * u, u"", 0, kPaint);
    mk.PsetshsppMain(count - 1, s == &printer ? 1 : 0, 0, 0);
  }
  ASSERT_TRUE(owner.log.empty()) << owner.log.front();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(printer.GetPixel(20 + 3 * i, 150), kRun) << i;
    EXPECT_EQ(pic.GetPixel(20 + 3 * i, 150), kRun) << i;
  }
  EXPECT_EQ(printer.GetPixel(40, 150), 0xFFFFFF);
  EXPECT_EQ(printer.GetPixel(21, 150), 0xFFFFFF);
  for (const auto& [x, y] : {std::pair{151, 51}, {200, 80}, {249, 119}}) {
    EXPECT_EQ(printer.GetPixel(x, y), kPaint) << x << "," << y;
    EXPECT_EQ(pic.GetPixel(x, y), kPaint) << x << "," << y;
  }
  EXPECT_EQ(printer.GetPixel(140, 80), 0xFFFFFF);  // outside the frame
  printer.KillDoc();
}

}  // namespace
