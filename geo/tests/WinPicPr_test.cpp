// The drawing procedures on both targets: an offscreen picture box read
// back pixel by pixel, and the program's printer (or another one passed),
// whose page is read back before the job goes out as a PDF.
#include "geo/WinPicPr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

namespace fs = std::filesystem;
using platform::PointL;
namespace WinPicPr = geo::WinPicPr;

namespace {

// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue.
constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0;
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

struct Pixel {
  int x, y;
  int32_t color;
};

// An offscreen picture with a grey ground. Grey is none of the colours drawn with, so a grey pixel
// means that nothing was drawn there.
struct OnPicture : ::testing::Test {
  OnPicture() : form(u"frmDraw"), pic(form, u"picMap") {
    platform::EnsureApplication();
    pic.setBorderStyle(0);
    // In twips, at 15 to the pixel: the picture is 120 x 100 pixels, with valid points from (0, 0)
    // to (119, 99).
    pic.Move(0, 0, 120 * 15, 100 * 15);
    pic.setScaleMode(platform::vbPixels);
    pic.setBackColor(kGrey);
    pic.setAutoRedraw(true);
  }
  // Adds the coordinates to a failure, since one call checks many points and the line number alone
  // would not tell them apart.
  void ExpectPixels(const std::vector<Pixel>& px) {
    for (const Pixel& p : px)
      EXPECT_EQ(pic.GetPixel(p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
  }
  // Both corners are included, so the whole picture is 0 to 119 by 0 to 99.
  int Count(int32_t color, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += pic.GetPixel(x, y) == color;
    return n;
  }
  platform::Form form;
  platform::PictureBox pic;
};

// The program's printer writing to a file of this test; the job is dropped
// at the end unless the test delivered it.
struct OnPrinter : OnPicture {
  // The default printer is shared by the whole program, so what one test sets on it is still there
  // for the next. The constructor redirects its output and the destructor undoes that.
  OnPrinter() : pr(platform::Printer::Default()) {
    // The process id and the test name keep runs side by side from writing to the same file.
    file = fs::temp_directory_path() / ("geopic-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf");
    pr.setOutputFile(runtime::FromUtf8(file.string()));
    // Takes away message boxes recorded earlier, so a test counts only its own.
    platform::TakeDialogRecords();
  }
  // The job is dropped before the output file is reset, so nothing is written once the test is
  // over. The error code form of remove keeps a failed deletion from throwing out of a destructor.
  ~OnPrinter() override {
    pr.KillDoc();
    pr.setOutputFile(u"");
    std::error_code ec;
    fs::remove(file, ec);
  }
  // A reference to the program's printer, which outlives the fixture.
  platform::Printer& pr;
  fs::path file;
};

// Circles are drawn with the picture's pen, red here.
struct Circles : OnPicture {
  // The base constructor has already built the picture, so its pen can be set here.
  Circles() { pic.setForeColor(kRed); }
};

}  // namespace

// The mode picks the shape: "BF" a filled box, "B" an outline, and "" or an unknown letter such as
// "X" a plain line.
TEST_F(OnPicture, LinesAndBoxesByModeInAnyCase) {
  struct Case {
    const char* mode;
    bool relative;
    std::vector<Pixel> expect;
  };
  // (10, 10)-(30, 30), or (10, 10) and a size of (20, 20).
  const std::vector<Pixel> filled = {{20, 20, kRed}, {30, 30, kRed}, {10, 30, kRed}, {31, 20, kGrey}};
  // The centre (20, 20) tells the outline from the filled box; the other three points lie on its
  // left, right and bottom edges.
  const std::vector<Pixel> outline = {{10, 20, kRed}, {30, 20, kRed}, {20, 30, kRed}, {20, 20, kGrey}};
  // The diagonal passes through (20, 20), while (10, 20) and (30, 10) would be coloured only by a
  // box.
  const std::vector<Pixel> line = {{20, 20, kRed}, {10, 20, kGrey}, {30, 10, kGrey}};
  const Case cases[] = {
      {"BF", false, filled}, {"bf", true, filled}, {"Bf", false, filled}, {"B", false, outline},
      {"b", true, outline},  {"", false, line},    {"X", true, line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.relative ? " relative" : ""));
    pic.Cls();
    // The relative form gives a size, 10 + 20 = 30, so both forms end at the same corner and share
    // their expected pixels.
    const int32_t x2 = c.relative ? 20 : 30, y2 = c.relative ? 20 : 30;
    WinPicPr::DrawLine(0, pic, 10, 10, x2, y2, c.relative, kRed, runtime::FromUtf8(c.mode));
    ExpectPixels(c.expect);
  }
}

// The back colour decides on the box: a colour draws a black frame with that colour inside, and -1
// draws the text alone.
TEST_F(OnPicture, TextWithAndWithoutABackBox) {
  pic.setForeColor(kBlue);
  const int x = 20, y = 30;
  // Blanks show the box alone; "88" shows text on it.
  const runtime::ustring blanks = u"  ";
  const platform::TextSize sz = pic.GetTextExtentPoint(blanks);
  // The probes at the centre and three pixels along the edges need a text larger than this to fall
  // where they are meant to.
  ASSERT_GT(sz.cx, 2);
  ASSERT_GT(sz.cy, 2);
  // The far edges count as inside. For a text of 10 x 16 at (20, 30) the inside runs from (20, 30)
  // to (30, 46), with the frame at x = 19 and 31 and y = 29 and 47.
  const int r = x + sz.cx, b = y + sz.cy;

  struct Case {
    int32_t back;
    int32_t frame, inside;  // kGrey: no box
  };
  // With a black back the frame and the inside cannot be told apart; the probes two pixels out
  // still fix the size of the box.
  const Case cases[] = {{kWhite, kBlack, kWhite}, {kGreen, kBlack, kGreen}, {kBlack, kBlack, kBlack}, {-1, kGrey, kGrey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.back);
    pic.Cls();
    WinPicPr::DrawText(0, x, y, blanks, pic, c.back);
    // A frame one pixel wide all round, the back colour inside it.
    ExpectPixels({{x - 1, y - 1, c.frame}, {x - 1, b, c.frame}, {r + 1, y + 3, c.frame}, {x + 3, b + 1, c.frame},
                  {x - 2, y + 3, kGrey}, {r + 2, y + 3, kGrey}, {x + 3, y - 2, kGrey}, {x + 3, b + 2, kGrey},
                  {x, y, c.inside}, {r, b, c.inside}, {x + sz.cx / 2, y + sz.cy / 2, c.inside}});
  }

  pic.Cls();
  WinPicPr::DrawText(0, x, y, u"88", pic, kWhite);
  const platform::TextSize tz = pic.GetTextExtentPoint(u"88");
  // Glyph shapes depend on the font, so the test asks only for some text colour and some back
  // colour within the measured area.
  EXPECT_GT(Count(kBlue, x, y, x + tz.cx, y + tz.cy), 0);
  EXPECT_GT(Count(kWhite, x, y, x + tz.cx, y + tz.cy), 0);
  pic.Cls();
  WinPicPr::DrawText(0, x, y, u"88", pic, -1);
  EXPECT_GT(Count(kBlue, x, y, x + tz.cx, y + tz.cy), 0);
  // The whole picture is searched, so a stray piece of a frame or box would be found wherever it
  // fell.
  EXPECT_EQ(Count(kWhite, 0, 0, 119, 99), 0);
  EXPECT_EQ(Count(kBlack, 0, 0, 119, 99), 0);
}

// The same n means two things: for a polyline it is the index of the last point, so n = 2 joins
// three points, while for a polygon it is the number of points.
TEST_F(OnPicture, PolylinesTakeTheLastIndexPolygonsTheCount) {
  const std::vector<PointL> pts = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};
  pic.setForeColor(kRed);
  pic.setFillColor(kGreen);
  // A solid fill is set for the polylines too, to show that they stay unfilled: (35, 35) remains
  // grey inside their three edges.
  pic.setFillStyle(platform::vbFSSolid);
  struct Case {
    const char* what;
    bool polygon;
    int32_t n;
    std::vector<Pixel> expect;
  };
  // With n = 3 the polygon's closing edge runs from (60, 60) back to (10, 10) through (35, 35). So
  // that point is red, (50, 20) is filled and (20, 50) lies outside. With n = 4 the edge moves to
  // the left side and (35, 35) is filled.
  const Case cases[] = {
      {"polyline n=0: nothing", false, 0, {{30, 10, kGrey}}},
      {"polyline n=1: one segment", false, 1, {{30, 10, kRed}, {60, 30, kGrey}}},
      {"polyline n=2: two segments", false, 2, {{30, 10, kRed}, {60, 30, kRed}, {30, 60, kGrey}}},
      {"polyline beyond the array: the points it has", false, 9,
       {{30, 10, kRed}, {60, 30, kRed}, {30, 60, kRed}, {10, 30, kGrey}, {35, 35, kGrey}}},
      {"polygon n=0: nothing", true, 0, {{30, 10, kGrey}}},
      {"polygon n=3: a filled triangle", true, 3,
       {{30, 10, kRed}, {60, 30, kRed}, {35, 35, kRed}, {50, 20, kGreen}, {20, 50, kGrey}}},
      {"polygon n=4: a filled square", true, 4, {{10, 30, kRed}, {20, 50, kGreen}, {35, 35, kGreen}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pic.Cls();
    if (c.polygon)
      WinPicPr::DrawPolygon(0, pic, pts, c.n);
    else
      WinPicPr::DrawPolyline(0, pic, pts, c.n);
    ExpectPixels(c.expect);
  }
}

TEST_F(OnPicture, OtherTargetsDrawAndMeasureNothing) {
  const std::vector<PointL> pts = {{10, 10}, {60, 10}, {60, 60}};
  // One value on either side of the two targets that draw, 0 for the picture and 1 for the
  // printer.
  for (int16_t target : {int16_t{-1}, int16_t{2}}) {
    pic.Cls();
    WinPicPr::DrawLine(target, pic, 10, 10, 30, 30, false, kRed, u"BF");
    WinPicPr::DrawText(target, 10, 10, u"88", pic, kWhite);
    WinPicPr::DrawPolyline(target, pic, pts, 2);
    WinPicPr::DrawPolygon(target, pic, pts, 3);
    // Each pixel must still be the ground colour: 120 x 100 = 12000 of them.
    EXPECT_EQ(Count(kGrey, 0, 0, 119, 99), 120 * 100);
    // Values no measurement would give, so an untouched result can be told from one set to zero.
    platform::TextSize size{-7, -8};
    WinPicPr::GetTextSize(target, size, u"88", pic);
    EXPECT_EQ(size.cx, -7);
    EXPECT_EQ(size.cy, -8);
  }
  platform::TextSize size{};
  WinPicPr::GetTextSize(0, size, u"地図88", pic);
  // For the picture the size must equal the picture's own measurement, here with wide and narrow
  // characters mixed.
  const platform::TextSize direct = pic.GetTextExtentPoint(u"地図88");
  EXPECT_EQ(size.cx, direct.cx);
  EXPECT_EQ(size.cy, direct.cy);
  EXPECT_GT(size.cx, 0);
}

TEST_F(OnPrinter, PrintsetCopiesThePenWithWiderDots) {
  pic.setDrawMode(platform::vbMaskPen);
  pic.setDrawStyle(platform::vbDot);
  pic.setFillColor(kGreen);
  pic.setFillStyle(platform::vbCross);
  pic.setFontName(u"ＭＳ 明朝");
  pic.setFontBold(true);
  pic.setFontCharset(128);
  pic.setFontItalic(true);
  pic.setFontSize(12);
  pic.setForeColor(kBlue);
  // The printer's pen is wider than the screen's except at width 1. The three pairs fit 4 x width
  // - 3: 1, 5 and 9.
  for (auto [screen, paper] : {std::pair{1, 1}, {2, 5}, {3, 9}}) {
    pic.setDrawWidth(screen);
    WinPicPr::z_Printset(pic);
    EXPECT_EQ(pr.DrawWidth(), paper);
  }
  EXPECT_EQ(pr.DrawMode(), platform::vbMaskPen);
  EXPECT_EQ(pr.DrawStyle(), platform::vbDot);
  EXPECT_EQ(pr.FillColor(), kGreen);
  EXPECT_EQ(pr.FillStyle(), platform::vbCross);
  EXPECT_EQ(pr.FontName(), pic.FontName());
  EXPECT_TRUE(pr.FontBold());
  EXPECT_EQ(pr.FontCharset(), 128);
  EXPECT_TRUE(pr.FontItalic());
  EXPECT_NEAR(pr.FontSize(), 12, 0.5);
  EXPECT_EQ(pr.ForeColor(), kBlue);
  EXPECT_TRUE(platform::TakeDialogRecords().empty());

  // A step that fails says so and the rest still run.
  pic.setDrawWidth(32767);
  pic.setForeColor(kRed);
  WinPicPr::z_Printset(pic);
  const auto boxes = platform::TakeDialogRecords();
  // An assertion that ends the test, because the next lines read the first record.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"6");
  EXPECT_EQ(boxes[0].title, u"z_Printset");
  // The width is still the 9 from the last pass of the loop, while the new pen colour has arrived.
  EXPECT_EQ(pr.DrawWidth(), 9);
  EXPECT_EQ(pr.ForeColor(), kRed);
}

TEST_F(OnPrinter, DrawingInTwipsWithThePicturesPenComesOutAsAPdf) {
  pic.setForeColor(kRed);
  pic.setFillColor(kGreen);
  pic.setFillStyle(platform::vbFSSolid);
  pic.setDrawWidth(2);  // five printer dots: wide enough to hit
  // A filled box, relative.
  WinPicPr::DrawLine(1, pic, 1440, 1440, 1440, 720, true, kBlue, u"bf");
  EXPECT_EQ(pr.Point(2000, 1800), kBlue);
  EXPECT_EQ(pr.Point(2000, 2300), kWhite);

  // On paper a polygon is its outline, back to the first point.
  const std::vector<PointL> tri = {{1000, 4000}, {4000, 4000}, {4000, 7000}};
  WinPicPr::DrawPolygon(1, pic, tri, 3);
  EXPECT_EQ(pr.Point(2500, 4000), kRed);
  EXPECT_EQ(pr.Point(4000, 5500), kRed);
  EXPECT_EQ(pr.Point(2500, 5500), kRed);  // the closing edge
  EXPECT_EQ(pr.Point(3500, 4500), kWhite);

  // A polyline of last index 1 is its first segment only.
  const std::vector<PointL> run = {{1000, 8000}, {4000, 8000}, {4000, 9000}};
  WinPicPr::DrawPolyline(1, pic, run, 1);
  EXPECT_EQ(pr.Point(2500, 8000), kRed);
  EXPECT_EQ(pr.Point(4000, 8500), kWhite);

  platform::TextSize size{};
  WinPicPr::GetTextSize(1, size, u"88", pic);
  // On the printer the size is in twips, rounded to whole numbers, and comes from the printer's
  // own text measurement.
  EXPECT_EQ(size.cx, runtime::CLng(pr.TextWidth(u"88")));
  EXPECT_EQ(size.cy, runtime::CLng(pr.TextHeight(u"88")));
  EXPECT_GT(size.cx, 0);

  // The points above are read while the page is still open. EndDoc delivers the job, and only then
  // is there a file to examine.
  pr.EndDoc();
  std::ifstream in(file, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  // A PDF file begins with these five characters; the size check then rules out a file with little
  // more than a header.
  EXPECT_EQ(head, "%PDF-");
  EXPECT_GT(fs::file_size(file), 500u);
}

TEST_F(OnPrinter, TextOnPaperWithAFrameOfOneScreenPixel) {
  pic.setForeColor(kBlue);
  // The frame is one screen pixel wide in twips, so its middle lies half that distance outside the
  // text.
  const int u = platform::Screen::TwipsPerPixelX();
  const int x = 2000, y = 3000;
  WinPicPr::DrawText(1, x, y, u"  ", pic, kWhite);  // drawn white on white paper: look at the frame
  // Measured after the drawing, so the printer already has whatever font the drawing gave it.
  const int w = runtime::CLng(pr.TextWidth(u"  ")), h = runtime::CLng(pr.TextHeight(u"  "));
  ASSERT_GT(w, 4 * u);
  // With 15 twips to the pixel, for example, the left side of the frame covers 1985 to 2000 and
  // this probe reads 1992.5. The probe two pixels out, at 1970, must be white.
  EXPECT_EQ(pr.Point(x - u / 2.0, y + h / 2.0), kBlack);
  EXPECT_EQ(pr.Point(x + w + u / 2.0, y + h / 2.0), kBlack);
  EXPECT_EQ(pr.Point(x + w / 2.0, y - u / 2.0), kBlack);
  EXPECT_EQ(pr.Point(x + w / 2.0, y + h + u / 2.0), kBlack);
  EXPECT_EQ(pr.Point(x + w / 2.0, y + h / 2.0), kWhite);
  EXPECT_EQ(pr.Point(x - 2 * u, y + h / 2.0), kWhite);

  // The three texts are 3000 twips apart down the page, so a box from one cannot reach the probes
  // of the next.
  const int y2 = 6000;
  WinPicPr::DrawText(1, x, y2, u"  ", pic, kGreen);
  EXPECT_EQ(pr.Point(x + w / 2.0, y2 + h / 2.0), kGreen);
  const int y3 = 9000;
  WinPicPr::DrawText(1, x, y3, u"88", pic, -1);
  // Where the first text had its frame there is only paper, because a back colour of -1 draws no
  // box.
  EXPECT_EQ(pr.Point(x - u / 2.0, y3 + h / 2.0), kWhite);
  int blue = 0;
  // Samples a point each 5 twips in both directions, since the place of the strokes depends on the
  // font.
  for (int ty = y3; ty < y3 + h; ty += 5)
    for (int tx = x; tx < x + w; tx += 5) blue += pr.Point(tx, ty) == kBlue;
  EXPECT_GT(blue, 0);
}

TEST_F(OnPrinter, APrinterPassedLastTakesTheWholeDrawing) {
  // Another printer of the program: everything lands there, the pen copied
  // to it, and the program's printer is left alone.
  platform::Printer other;
  // A name of its own, so the check at the end that the default printer wrote no file cannot be
  // upset by this printer.
  other.setOutputFile(runtime::FromUtf8((file.string() + ".other.pdf")));
  pic.setForeColor(kRed);
  pic.setDrawWidth(2);
  // Remembered because the default printer may still hold a width set by an earlier test.
  const int defaultWidth = pr.DrawWidth();
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing; the printer is
    // handed in as an argument.
    void (*draw)(platform::Surface& pic, platform::Surface* printer);
    double x, y;  // twips where it leaves ink
  };
  // The page is not cleared between cases, so each shape has a region to itself. The probes are
  // the middle of the box (1000 + 500 / 2 = 1250), the corner of the text's back box, the middle
  // of the line and the polygon's right edge.
  const Case cases[] = {
      {"box", [](platform::Surface& p, platform::Surface* to) {
         WinPicPr::DrawLine(1, p, 1000, 1000, 500, 500, true, kBlue, u"BF", to);
       }, 1250, 1250},
      {"back box of a text", [](platform::Surface& p, platform::Surface* to) {
         WinPicPr::DrawText(1, 3000, 1000, u"88", p, kGreen, to);
       }, 3000, 1000},
      {"polyline", [](platform::Surface& p, platform::Surface* to) {
         const std::vector<PointL> run = {{1000, 3000}, {3000, 3000}};
         WinPicPr::DrawPolyline(1, p, run, 1, to);
       }, 2000, 3000},
      {"polygon", [](platform::Surface& p, platform::Surface* to) {
         const std::vector<PointL> tri = {{1000, 5000}, {3000, 5000}, {3000, 7000}};
         WinPicPr::DrawPolygon(1, p, tri, 3, to);
       }, 3000, 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.draw(pic, &other);
    EXPECT_NE(other.Point(c.x, c.y), kWhite);
    // The same point on the default printer shows that the drawing was not sent to both.
    EXPECT_EQ(pr.Point(c.x, c.y), kWhite);
  }
  platform::TextSize size{};
  WinPicPr::GetTextSize(1, size, u"88", pic, &other);
  EXPECT_EQ(size.cx, runtime::CLng(other.TextWidth(u"88")));
  // The picture's width of 2 arrives as 5 on the printer passed in, and the default printer keeps
  // its own.
  EXPECT_EQ(other.DrawWidth(), 5);
  EXPECT_EQ(pr.DrawWidth(), defaultWidth);
  other.KillDoc();
  // Ending a job that drew nothing leaves no file, which also shows that reading points and widths
  // did not begin one.
  pr.EndDoc();
  EXPECT_FALSE(fs::exists(file));  // no job was started on it
}

TEST_F(Circles, OnThePictureWithItsPenAndFill) {
  // The two probes are the rightmost and topmost points of the circle, 20 pixels from its centre.
  WinPicPr::DrawCircle(0, pic, 50, 50, 20);
  EXPECT_EQ(pic.GetPixel(70, 50), kRed);
  EXPECT_EQ(pic.GetPixel(50, 30), kRed);
  EXPECT_EQ(pic.GetPixel(50, 50), kGrey);  // transparent fill by default

  pic.Cls();
  pic.setFillStyle(platform::vbFSSolid);
  // Green inside a red outline shows that fill colour and pen colour are taken separately.
  pic.setFillColor(kGreen);
  WinPicPr::DrawCircle(0, pic, 50, 50, 20);
  EXPECT_EQ(pic.GetPixel(50, 50), kGreen);
}

TEST_F(Circles, AspectPicksTheHalfAxisTheRadiusGives) {
  struct Case {
    double aspect;
    int hx, vy;  // the half-axes in pixels
  };
  // The radius of 40 is the longer half-axis. An aspect below 1 shortens the upright one, 40 x 0.5
  // = 20, and one above 1 the level one, 40 / 2 = 20.
  const Case cases[] = {{0.5, 40, 20}, {2.0, 20, 40}, {1.0, 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    pic.Cls();
    WinPicPr::DrawCircleAspect(0, pic, 60, 50, 40, c.aspect);
    EXPECT_EQ(pic.GetPixel(60 + c.hx, 50), kRed);
    EXPECT_EQ(pic.GetPixel(60, 50 - c.vy), kRed);
    // Looks just outside the outline, so that an ellipse drawn too large fails as well.
    EXPECT_NE(pic.GetPixel(60 + c.hx + 3, 50), kRed);
    EXPECT_NE(pic.GetPixel(60, 50 - c.vy - 3), kRed);
  }
}

TEST_F(Circles, AnotherTargetDrawsNothing) {
  platform::Printer other;
  const int width = other.DrawWidth();
  pic.setDrawWidth(3);
  // Targets 2 and -1 are neither picture nor printer, so the call must stop before it touches
  // either, even with a printer passed.
  WinPicPr::DrawCircle(2, pic, 50, 50, 20, &other);
  WinPicPr::DrawCircleAspect(-1, pic, 50, 50, 20, 0.5, &other);
  EXPECT_EQ(pic.GetPixel(70, 50), kGrey);
  EXPECT_EQ(other.DrawWidth(), width);  // not even the pen was copied
  other.KillDoc();
}

TEST_F(Circles, OnThePrinterWithTheWidenedPen) {
  platform::Printer other;
  pic.setDrawWidth(2);
  WinPicPr::DrawCircle(1, pic, 3000, 3000, 1000, &other);
  // The picture's width of 2 becomes 5 printer dots, which makes the outline wide enough to be hit
  // by a single probe.
  EXPECT_EQ(other.DrawWidth(), 5);
  // 3000 + 1000 = 4000 twips is the right edge of the circle; the unfilled centre shows the paper.
  EXPECT_EQ(other.Point(4000, 3000), kRed);
  EXPECT_EQ(other.Point(3000, 3000), kWhite);
  other.KillDoc();
}
