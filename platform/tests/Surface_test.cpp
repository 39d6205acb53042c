// Drawing into an offscreen surface and reading the pixels back.
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Picture.h"
#include "runtime/Error.h"

using platform::LineBox;
using platform::Surface;

namespace {

// Draws figures, text and pictures on small surfaces and compares the pixels with sets, formulas
// or a second drawing made another way. Most tests use Pic, whose pixel scale lets drawing calls
// and GetPixel share coordinates; the helpers below turn a surface into a pixel set or a count, or
// build the expected set. Tests share no surface, but within a test the pen, brush, scale and
// current point stay set from one call to the next, so the order of the calls matters.
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
// Colours are 0xBBGGRR: red is the lowest byte and blue the highest.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr double kHalfPi = 1.57079632679489662;

using PixelSet = std::set<std::pair<int, int>>;

// A white surface in pixels.
struct Pic : Surface {
  // A plain Surface starts in twips, where Line(1, 1, 5, 1) would span less than one pixel.
  Pic(int w, int h) : Surface(w, h) { setScaleMode(platform::vbPixels); }
};

// Scans the whole surface, so comparing the result with an expected set also catches stray pixels
// outside the figure.
PixelSet PixelsOf(const Surface& s, int32_t color) {
  PixelSet out;
  for (int y = 0; y < s.PixelHeight(); ++y)
    for (int x = 0; x < s.PixelWidth(); ++x)
      if (s.GetPixel(x, y) == color) out.insert({x, y});
  return out;
}

size_t CountNot(const Surface& s, int32_t color) {
  size_t n = 0;
  for (int y = 0; y < s.PixelHeight(); ++y)
    for (int x = 0; x < s.PixelWidth(); ++x) n += s.GetPixel(x, y) != color;
  return n;
}

// Rows of '#' (not white) and '.' for messages.
std::string Dump(const Surface& s) {
  std::string out = "\n";
  for (int y = 0; y < s.PixelHeight(); ++y) {
    for (int x = 0; x < s.PixelWidth(); ++x) out += s.GetPixel(x, y) == kWhite ? '.' : '#';
    out += '\n';
  }
  return out;
}

PixelSet Box(int x0, int y0, int x1, int y1) {  // inclusive
  PixelSet p;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p.insert({x, y});
  return p;
}

// The corners are inserted twice, which a set absorbs.
PixelSet Frame(int x0, int y0, int x1, int y1) {  // inclusive outline
  PixelSet p;
  for (int x = x0; x <= x1; ++x) p.insert({x, y0}), p.insert({x, y1});
  for (int y = y0; y <= y1; ++y) p.insert({x0, y}), p.insert({x1, y});
  return p;
}

}  // namespace

// A thin line covers its start but not its end, so a line from a point to itself draws nothing,
// yet the current point still moves to the end. For the tie case, (0,4)-(4,2) passes y = 3.5 at x
// = 1 and 2.5 at x = 3, which become 3 and 2.
TEST(SurfaceLine, ThinLinesLeaveOutTheEndPoint) {
  struct Case {
    int x1, y1, x2, y2;
    PixelSet expect;
  };
  const Case cases[] = {
      {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {5, 1, 1, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {0, 4, 4, 2, {{0, 4}, {1, 3}, {2, 3}, {3, 2}}},  // ties go to the smaller y
      {3, 3, 3, 3, {}},
  };
  for (const Case& c : cases) {
    Pic p(8, 6);
    p.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelsOf(p, kBlack), c.expect) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << Dump(p);
    EXPECT_EQ(p.CurrentX(), c.x2);
    EXPECT_EQ(p.CurrentY(), c.y2);
  }
}

TEST(SurfaceLine, ClippedLinesKeepTheirPixels) {
  // A line from far outside must hit the same pixels as on a large picture.
  const int segs[][4] = {{-900, -400, 1100, 480}, {37, -650, 3, 690}, {-1150, 31, 1150, 12}, {20, 20, -1100, -650}};
  for (const auto& sg : segs) {
    Pic small(64, 48);
    small.Line(sg[0], sg[1], sg[2], sg[3]);
    // The shift brings every end point inside the large picture, so nothing is clipped there:
    // -1150 + 1200 = 50 and 690 + 700 = 1390, below 1400.
    const int ox = 1200, oy = 700;
    Pic large(2400, 1400);
    large.Line(sg[0] + ox, sg[1] + oy, sg[2] + ox, sg[3] + oy);
    PixelSet window;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        if (large.GetPixel(x + ox, y + oy) == kBlack) window.insert({x, y});
    EXPECT_EQ(PixelsOf(small, kBlack), window) << sg[0] << "," << sg[1];
    // A segment that missed the window would make two empty sets agree and test nothing.
    EXPECT_FALSE(window.empty());
  }
}

TEST(SurfaceLine, BoxModesAndDeviceRectangleEdges) {
  {  // B: outline covering both corners, inside by the fill style
    Pic p(10, 8);
    p.Line(2, 1, 6, 5, kRed, LineBox::Box);
    EXPECT_EQ(PixelsOf(p, kRed), Frame(2, 1, 6, 5)) << Dump(p);
    p.setFillStyle(platform::vbFSSolid);
    p.setFillColor(kBlue);
    // The same box with its corners in reverse order: the filling still lies one pixel inside the
    // outline.
    p.Line(6, 5, 2, 1, kRed, LineBox::Box);
    EXPECT_EQ(PixelsOf(p, kBlue), Box(3, 2, 5, 4));
  }
  {  // BF: filled with the line's colour, corners included, fill style ignored
    Pic p(10, 8);
    p.Line(2, 1, 6, 5, kRed, LineBox::BoxFill);
    EXPECT_EQ(PixelsOf(p, kRed), Box(2, 1, 6, 5));
  }
  {  // A one-pixel box is one pixel.
    Pic p(4, 4);
    p.Line(1, 2, 1, 2, kRed, LineBox::Box);
    EXPECT_EQ(PixelsOf(p, kRed), (PixelSet{{1, 2}}));
  }
  {  // Rectangle and Ellipse leave out the right and bottom edges.
    Pic p(10, 8);
    p.setFillStyle(platform::vbFSSolid);
    p.setFillColor(kBlue);
    p.Rectangle(2, 1, 7, 6);
    // The corner (7,6) is exclusive, so this outline covers the same pixels as the B box from
    // (2,1) to (6,5).
    EXPECT_EQ(PixelsOf(p, kBlack), Frame(2, 1, 6, 5)) << Dump(p);
    EXPECT_EQ(PixelsOf(p, kBlue), Box(3, 2, 5, 4));
    p.Cls();
    p.Ellipse(0, 0, 9, 7);
    // Outline and filling are joined because only the extent counts here: an ellipse in a 9 by 7
    // box reaches column 8 and row 6.
    PixelSet all = PixelsOf(p, kBlack);
    for (auto q : PixelsOf(p, kBlue)) all.insert(q);
    int maxX = 0, maxY = 0, minX = 99, minY = 99;
    for (auto [x, y] : all) maxX = std::max(maxX, x), maxY = std::max(maxY, y), minX = std::min(minX, x), minY = std::min(minY, y);
    EXPECT_EQ(std::make_pair(minX, minY), std::make_pair(0, 0)) << Dump(p);
    EXPECT_EQ(std::make_pair(maxX, maxY), std::make_pair(8, 6)) << Dump(p);
  }
  {  // Without a pen a rectangle fills one pixel less each way.
    Pic p(10, 8);
    p.setFillStyle(platform::vbFSSolid);
    p.setFillColor(kBlue);
    p.setDrawStyle(platform::vbInvisible);
    p.Rectangle(2, 1, 7, 6);
    EXPECT_EQ(PixelsOf(p, kBlue), Box(2, 1, 5, 4));
  }
}

TEST(SurfaceLine, StepFormsAndWidePens) {
  Pic p(20, 12);
  p.setCurrentX(2);
  p.setCurrentY(3);
  // The first step counts from the current point, (2,3) + (1,1) = (3,4), and the second from that
  // start, giving (7,4).
  p.LineStep(true, 1, 1, true, 4, 0, kRed);  // (3,4)-(7,4)
  EXPECT_EQ(PixelsOf(p, kRed), (PixelSet{{3, 4}, {4, 4}, {5, 4}, {6, 4}}));
  EXPECT_EQ(p.CurrentX(), 7);
  p.LineTo(7, 8, kBlue);
  // The red line left out its end (7,4), and LineTo starts there, so the blue line takes that
  // pixel without painting over red.
  EXPECT_EQ(PixelsOf(p, kBlue), (PixelSet{{7, 4}, {7, 5}, {7, 6}, {7, 7}}));

  Pic w(20, 12);
  w.setDrawWidth(3);
  w.Line(4, 5, 12, 5);  // round ends: the end point is covered
  const PixelSet px = PixelsOf(w, kBlack);
  // A pen 3 wide covers rows 4 to 6 around y = 5, and its round end at x = 12 does not reach x =
  // 14.
  EXPECT_TRUE(px.count({12, 5}) && px.count({4, 5}) && px.count({8, 4}) && px.count({8, 6}));
  EXPECT_FALSE(px.count({8, 3}) || px.count({8, 7}) || px.count({14, 5}));
  w.Cls();
  w.setDrawWidth(2);
  w.PSet(5, 5);
  // With a pen 2 wide a single point covers four pixels.
  EXPECT_EQ(PixelsOf(w, kBlack).size(), 4u);
}

TEST(SurfaceLine, DashedStylesAndPatternAcrossSegments) {
  Pic p(40, 3);
  p.setDrawStyle(platform::vbDot);
  p.Line(0, 1, 24, 1);
  std::string row;
  for (int x = 0; x < 24; ++x) row += p.GetPixel(x, 1) == kBlack ? '1' : '0';
  // A dot is three pixels on and three off, so 24 pixels hold four whole periods; the end point x
  // = 24 is left out.
  EXPECT_EQ(row, "111000111000111000111000");
  // A polyline carries the pattern over its corners.
  Pic q(40, 10);
  q.setDrawStyle(platform::vbDot);
  const int32_t pts[] = {0, 0, 4, 0, 4, 9};
  q.Polyline(pts, 3);
  std::string path;
  for (int x = 0; x < 4; ++x) path += q.GetPixel(x, 0) == kBlack ? '1' : '0';
  for (int y = 0; y < 9; ++y) path += q.GetPixel(4, y) == kBlack ? '1' : '0';
  // The row takes 1110 and the column goes on with the two gaps still due before its next dot:
  // 001110001. A pattern started again at the corner would give the column 111 first.
  EXPECT_EQ(path, "1110001110001");
  // Dashes apply to thin pens only.
  Pic w(40, 6);
  w.setDrawStyle(platform::vbDot);
  w.setDrawWidth(2);
  w.Line(2, 3, 30, 3);
  // The loop includes x = 30, since a wide pen covers its end point.
  for (int x = 2; x <= 30; ++x) EXPECT_EQ(w.GetPixel(x, 3), kBlack) << x;
}

TEST(SurfaceDrawMode, AllSixteenModesCombinePenAndDestination) {
  // The two values meet in all four bit pairs: 0xC3 and 0x5A alone contain 1/0, 1/1, 0/0 and 0/1.
  // Any two of the sixteen modes therefore give different results, and a mix-up shows.
  const uint32_t P = 0x00C3A50F, D = 0x005A3CF0;
  // Indexed by the mode number, so slot 0 is only a filler and the loop starts at 1.
  const std::function<uint32_t(uint32_t, uint32_t)> expect[17] = {
      nullptr,
      [](uint32_t, uint32_t) { return 0u; },
      [](uint32_t p, uint32_t d) { return ~(p | d); },
      [](uint32_t p, uint32_t d) { return ~p & d; },
      [](uint32_t p, uint32_t) { return ~p; },
      [](uint32_t p, uint32_t d) { return p & ~d; },
      [](uint32_t, uint32_t d) { return ~d; },
      [](uint32_t p, uint32_t d) { return p ^ d; },
      [](uint32_t p, uint32_t d) { return ~(p & d); },
      [](uint32_t p, uint32_t d) { return p & d; },
      [](uint32_t p, uint32_t d) { return ~(p ^ d); },
      [](uint32_t, uint32_t d) { return d; },
      [](uint32_t p, uint32_t d) { return ~p | d; },
      [](uint32_t p, uint32_t) { return p; },
      [](uint32_t p, uint32_t d) { return p | ~d; },
      [](uint32_t p, uint32_t d) { return p | d; },
      [](uint32_t, uint32_t) { return 0xFFFFFFu; },
  };
  for (int mode = 1; mode <= 16; ++mode) {
    Pic p(6, 3);
    // Setting the back colour also repaints the surface with it, which gives the mode its
    // destination pixels.
    p.setBackColor(static_cast<int32_t>(D));
    p.setDrawMode(mode);
    p.PSet(1, 1, static_cast<int32_t>(P));                      // pen
    p.Line(3, 1, 5, 1, static_cast<int32_t>(P), LineBox::BoxFill);  // filled box
    // The functions work on 32 bits and ~ sets the top byte, so the result is cut back to the 24
    // bits of a colour.
    const int32_t want = static_cast<int32_t>(expect[mode](P, D) & 0xFFFFFF);
    EXPECT_EQ(p.Point(1, 1), want) << "mode " << mode;
    EXPECT_EQ(p.Point(4, 1), want) << "mode " << mode;
    EXPECT_EQ(p.Point(0, 0), static_cast<int32_t>(D)) << "mode " << mode;
  }
  // Text and SetPixel ignore the draw mode.
  Pic t(4, 4);
  t.setBackColor(static_cast<int32_t>(D));
  t.setDrawMode(platform::vbXorPen);
  t.SetPixel(1, 1, static_cast<int32_t>(P));
  EXPECT_EQ(t.GetPixel(1, 1), static_cast<int32_t>(P));
}

TEST(SurfaceDrawMode, XorTwiceRestoresAndMaskPenRingsOnlyDarken) {
  Pic p(40, 40);
  p.setBackColor(0x8040C0);
  p.setForeColor(0x00FFFF);
  p.setDrawMode(platform::vbXorPen);
  p.setDrawWidth(3);
  const int32_t pts[] = {2, 2, 30, 5, 8, 35, 37, 37, 2, 2};
  p.Polyline(pts, 5);
  // Shows that the first pass did draw, so the zero after the second pass means the pixels were
  // restored.
  EXPECT_GT(CountNot(p, 0x8040C0), 50u);
  p.Polyline(pts, 5);  // wide joins combine once, so a second pass undoes it
  EXPECT_EQ(CountNot(p, 0x8040C0), 0u);

  // Rings drawn through the mask pen: each ring pixel is background AND pen.
  Pic r(60, 60);
  r.setBackColor(0xC0A0F0);
  r.setDrawMode(platform::vbMaskPen);
  r.setDrawWidth(2);
  // The radii are 10, 13, 16, 19 and 22; the innermost and the outermost ring are probed below.
  for (int i = 0; i < 5; ++i) r.Circle(30, 30, 10 + 3 * i, 0x80FF80);
  const int32_t ring = 0xC0A0F0 & 0x80FF80;
  EXPECT_EQ(r.Point(30, 30), 0xC0A0F0);  // the centre is untouched (transparent fill)
  EXPECT_EQ(r.Point(30 + 10, 30), ring);
  EXPECT_EQ(r.Point(30, 30 - 22), ring);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const int32_t c = r.GetPixel(x, y);
      // Only two colours can occur: 0xC0A0F0 AND 0x80FF80 is 0x80A080, and a pixel met twice keeps
      // that value because ANDing the same pen again changes nothing.
      ASSERT_TRUE(c == 0xC0A0F0 || c == ring) << x << "," << y;
    }
}

TEST(SurfaceShapes, PolylineAndPolygonCountTheirPoints) {
  const int32_t tri[] = {2, 2, 12, 2, 2, 12};
  Pic a(16, 16);
  a.Polyline(tri, 3);  // two segments, the last point left out
  EXPECT_EQ(a.GetPixel(2, 12), kWhite);
  EXPECT_EQ(a.GetPixel(12, 2), kBlack);
  EXPECT_EQ(a.GetPixel(2, 7), kWhite);  // no closing edge
  // One point makes no segment and a null array holds no points; both give false and throw
  // nothing.
  EXPECT_FALSE(a.Polyline(tri, 1));
  EXPECT_FALSE(a.Polyline(static_cast<const int32_t*>(nullptr), 3));

  Pic b(16, 16);
  b.setFillStyle(platform::vbFSSolid);
  b.setFillColor(kBlue);
  b.Polygon(tri, 3);  // closed and filled
  EXPECT_EQ(b.GetPixel(2, 12), kBlack);
  // The closing edge from (2,12) to (2,2) covers this pixel, which the polyline left white.
  EXPECT_EQ(b.GetPixel(2, 7), kBlack);
  EXPECT_EQ(b.GetPixel(4, 4), kBlue);

  // A square polygon fills its centres and outlines all four edges.
  const platform::PointL sq[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  Pic c(8, 8);
  c.setFillStyle(platform::vbFSSolid);
  c.setFillColor(kBlue);
  c.setDrawStyle(platform::vbInvisible);
  c.Polygon(sq, 4);
  // The filling leaves out the right and bottom edges: corners 1 and 5 give pixels 1 to 4. With a
  // pen the outline then covers 1 to 5, and 2 to 4 remain for the brush.
  EXPECT_EQ(PixelsOf(c, kBlue), Box(1, 1, 4, 4));
  c.Cls();
  c.setDrawStyle(platform::vbSolid);
  c.Polygon(sq, 4);
  EXPECT_EQ(PixelsOf(c, kBlack), Frame(1, 1, 5, 5));
  EXPECT_EQ(PixelsOf(c, kBlue), Box(2, 2, 4, 4));
}

TEST(SurfaceShapes, FillModesHatchesAndRegions) {
  // A five-pointed star: the alternate rule leaves the middle empty.
  const int32_t star[] = {20, 0, 32, 38, 0, 14, 40, 14, 8, 38};
  Pic p(41, 40);
  p.setFillStyle(platform::vbFSSolid);
  p.setFillColor(kBlue);
  p.setDrawStyle(platform::vbInvisible);
  EXPECT_EQ(p.GetPolyFillMode(), platform::ALTERNATE);
  p.Polygon(star, 5);
  // The outline goes round the centre twice. The alternate rule counts crossings, and an even
  // number means outside; the winding rule fills wherever the number of turns is not zero.
  EXPECT_EQ(p.GetPixel(20, 20), kWhite);
  EXPECT_EQ(p.GetPixel(20, 6), kBlue);
  // The setter returns the mode that was in force before, here the default.
  EXPECT_EQ(p.SetPolyFillMode(platform::WINDING), platform::ALTERNATE);
  p.Polygon(star, 5);
  EXPECT_EQ(p.GetPixel(20, 20), kBlue);

  // Regions hold exactly the pixels the polygon fills.
  for (int mode : {platform::ALTERNATE, platform::WINDING}) {
    Pic q(41, 40);
    q.setFillStyle(platform::vbFSSolid);
    q.setFillColor(kBlue);
    q.setDrawStyle(platform::vbInvisible);
    q.SetPolyFillMode(mode);
    q.Polygon(star, 5);
    const platform::Region rgn = platform::Region::FromPolygon(star, 5, mode);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 41; ++x) ASSERT_EQ(rgn.Contains(x, y), q.GetPixel(x, y) == kBlue) << x << "," << y;
    Pic r(41, 40);
    r.FillRgn(rgn, kBlue);
    EXPECT_EQ(PixelsOf(r, kBlue), PixelsOf(q, kBlue));
  }
  const platform::Region rect = platform::Region::FromRect(3, 4, 7, 6);
  EXPECT_TRUE(rect.Contains(6, 5));
  // Right and bottom are exclusive: column 6 is the last one inside, while Right() still reports
  // 7.
  EXPECT_FALSE(rect.Contains(7, 5));
  EXPECT_EQ(rect.Right(), 7);
  EXPECT_EQ(rect.Bottom(), 6);

  // Hatches: every eighth row, column or diagonal from the origin.
  struct Hatch {
    int style;
    // Tells whether the hatch covers a pixel. As y grows downwards, pixels with equal x + y form a
    // line rising to the right, and those with equal x - y one falling to the right.
    std::function<bool(int, int)> on;
  };
  const Hatch hatches[] = {
      {platform::vbHorizontalLine, [](int, int y) { return y % 8 == 0; }},
      {platform::vbVerticalLine, [](int x, int) { return x % 8 == 0; }},
      {platform::vbUpwardDiagonal, [](int x, int y) { return (x + y) % 8 == 0; }},
      {platform::vbDownwardDiagonal, [](int x, int y) { return ((x - y) & 7) == 0; }},
      {platform::vbCross, [](int x, int y) { return x % 8 == 0 || y % 8 == 0; }},
  };
  for (const Hatch& h : hatches) {
    Pic s(24, 24);
    s.setFillStyle(h.style);
    s.setFillColor(kRed);
    s.setDrawStyle(platform::vbInvisible);
    // Without a pen the last filled column is the right edge less 2, so 25 is needed to reach
    // column 23.
    s.Rectangle(0, 0, 25, 25);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        ASSERT_EQ(s.GetPixel(x, y), h.on(x, y) ? kRed : kWhite) << "style " << h.style << " " << x << "," << y;
  }
}

TEST(SurfaceShapes, CircleAspectArcsAndPies) {
  // Gives the smallest box round all pixels that are not white, as left, top, right, bottom. The
  // start values lie outside the surfaces used here, so a blank one comes back with left greater
  // than right.
  auto extent = [](const Surface& s) {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = 0; y < s.PixelHeight(); ++y)
      for (int x = 0; x < s.PixelWidth(); ++x)
        if (s.GetPixel(x, y) != kWhite) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    return std::vector<int>{x0, y0, x1, y1};
  };
  struct Case {
    double aspect;
    std::vector<int> box;
  };
  // The aspect is height over width, and the radius goes to the longer axis: at 0.5 the circle
  // spans 10 to 30 across but only 15 to 25 down, at 2.0 the other way round.
  const Case cases[] = {{1.0, {10, 10, 30, 30}}, {0.5, {10, 15, 30, 25}}, {2.0, {15, 10, 25, 30}}};
  for (const Case& c : cases) {
    Pic p(41, 41);
    p.Circle(20, 20, 10, kBlack, {}, {}, c.aspect);
    EXPECT_EQ(extent(p), c.box) << "aspect " << c.aspect << Dump(p);
    // A circle leaves the current point at its centre.
    EXPECT_EQ(p.CurrentX(), 20);
    EXPECT_EQ(p.GetPixel(20, 20), kWhite);
  }
  // A solid fill style fills the circle; the outline stays in the pen colour.
  Pic f(41, 41);
  f.setFillStyle(platform::vbFSSolid);
  f.setFillColor(kBlue);
  f.Circle(20, 20, 10, kRed);
  EXPECT_EQ(f.GetPixel(20, 20), kBlue);
  EXPECT_EQ(f.GetPixel(30, 20), kRed);
  EXPECT_EQ(f.GetPixel(20, 10), kRed);

  // A quarter arc stays in its quarter and is never filled.
  Pic a(41, 41);
  a.setFillStyle(platform::vbFSSolid);
  a.setFillColor(kBlue);
  // Angles are in radians and run anticlockwise from the right, so 0 to half pi is the upper right
  // quarter: x from 20 up, y from 20 down to 10.
  a.Circle(20, 20, 10, kRed, 0.0, kHalfPi);
  for (auto [x, y] : PixelsOf(a, kRed)) EXPECT_TRUE(x >= 20 && y <= 20) << x << "," << y;
  EXPECT_TRUE(PixelsOf(a, kBlue).empty());
  EXPECT_EQ(a.GetPixel(30, 20), kRed);
  EXPECT_EQ(a.GetPixel(20, 10), kRed);
  // Negative angles draw the radius lines and fill the pie.
  Pic pie(41, 41);
  pie.setFillStyle(platform::vbFSSolid);
  pie.setFillColor(kBlue);
  // The minus sign asks for a radius line at that angle and is not part of the angle. Zero cannot
  // be less than zero, so a tiny negative number stands for the radius at 0.
  pie.Circle(20, 20, 10, kRed, -1e-9, -kHalfPi);
  EXPECT_EQ(pie.GetPixel(25, 20), kRed);  // radius to 0
  EXPECT_EQ(pie.GetPixel(20, 15), kRed);  // radius to 90 degrees
  EXPECT_EQ(pie.GetPixel(24, 16), kBlue);
  EXPECT_EQ(pie.GetPixel(16, 24), kWhite);
}

TEST(SurfaceBlit, RasterOperationsOfMarks) {
  // A mark: the mask is black where the mark is opaque and white around it;
  // the image is the mark's colours on black.
  Pic mask(4, 4), image(4, 4);
  mask.setBackColor(kWhite);
  mask.Line(1, 1, 2, 2, kBlack, LineBox::BoxFill);
  image.setBackColor(kBlack);
  image.Line(1, 1, 2, 2, kRed, LineBox::BoxFill);
  Pic map(8, 8);
  map.setBackColor(0x00C0C0);
  // The order matters. ANDing the mask first blackens the mark's pixels and keeps the map where
  // the mask is white; XORing the image then puts its colours onto that black, while its own black
  // changes nothing around the mark.
  map.BitBlt(2, 2, 4, 4, mask, 0, 0, platform::SRCAND);
  map.BitBlt(2, 2, 4, 4, image, 0, 0, platform::SRCINVERT);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The mark lies at 1 to 2 in its picture and is copied to offset 2, so it lands on 3 to 4.
      const bool inMark = x >= 3 && x <= 4 && y >= 3 && y <= 4;
      EXPECT_EQ(map.GetPixel(x, y), inMark ? kRed : 0x00C0C0) << x << "," << y;
    }

  struct Rop {
    uint32_t code;
    uint32_t (*f)(uint32_t s, uint32_t d);
  };
  const Rop rops[] = {
      {platform::SRCCOPY, [](uint32_t s, uint32_t) { return s; }},
      {platform::SRCAND, [](uint32_t s, uint32_t d) { return s & d; }},
      {platform::SRCINVERT, [](uint32_t s, uint32_t d) { return s ^ d; }},
      {platform::SRCPAINT, [](uint32_t s, uint32_t d) { return s | d; }},
      {platform::NOTSRCCOPY, [](uint32_t s, uint32_t) { return ~s; }},
      {platform::SRCERASE, [](uint32_t s, uint32_t d) { return s & ~d; }},
      {platform::DSTINVERT, [](uint32_t, uint32_t d) { return ~d; }},
  };
  const uint32_t S = 0x00F0C30F, D = 0x003366CC;
  for (const Rop& r : rops) {
    Pic src(2, 2), dst(2, 2);
    src.setBackColor(static_cast<int32_t>(S));
    dst.setBackColor(static_cast<int32_t>(D));
    dst.BitBlt(0, 0, 2, 2, src, 0, 0, r.code);
    // An inverted result has its top byte set, so it is cut to 24 bits before the comparison.
    EXPECT_EQ(dst.GetPixel(1, 1), static_cast<int32_t>(r.f(S, D) & 0xFFFFFF)) << std::hex << r.code;
  }

  // Copying a surface onto itself reads the source before it is overwritten.
  Pic self(6, 1);
  // Each pixel's colour is its own column number, so the copy must show x - 1. A copy that read
  // its own output from left to right would spread column 0 over the whole row.
  for (int x = 0; x < 6; ++x) self.SetPixel(x, 0, x);
  self.BitBlt(1, 0, 5, 1, self, 0, 0, platform::SRCCOPY);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(self.GetPixel(x, 0), x - 1);
}

TEST(SurfaceFill, FloodFillStopsAtABorder) {
  // A diamond of thin diagonal lines: only 8-connected, yet it holds.
  Pic p(30, 30);
  const int32_t diamond[] = {15, 3, 27, 15, 15, 27, 3, 15};
  p.setForeColor(kRed);
  p.Polygon(diamond, 4);
  p.setFillStyle(platform::vbFSSolid);
  p.setFillColor(kBlue);
  // The fill must spread only up, down and sideways: a diagonal step would slip out between two
  // border pixels that touch at their corners.
  EXPECT_TRUE(p.FloodFill(15, 15, kRed));
  EXPECT_EQ(p.GetPixel(15, 15), kBlue);
  // Directly below the top corner (15,3), where the diamond is narrowest, so the fill has to reach
  // the tips too.
  EXPECT_EQ(p.GetPixel(15, 4), kBlue);
  EXPECT_EQ(p.GetPixel(2, 2), kWhite);
  EXPECT_EQ(p.GetPixel(28, 28), kWhite);
  EXPECT_EQ(p.GetPixel(27, 15), kRed);
  EXPECT_FALSE(p.FloodFill(27, 15, kRed));  // starts on the border
  EXPECT_FALSE(p.FloodFill(-1, 0, kRed));   // outside

  // The surface form fills the area of one colour, here the outside.
  p.setFillColor(kBlack);
  EXPECT_TRUE(p.ExtFloodFill(0, 0, kWhite, platform::FLOODFILLSURFACE));
  EXPECT_EQ(p.GetPixel(29, 0), kBlack);
  EXPECT_EQ(p.GetPixel(15, 15), kBlue);
  // The start pixel is blue, not the white that was asked for, so there is no area to fill.
  EXPECT_FALSE(p.ExtFloodFill(15, 15, kWhite, platform::FLOODFILLSURFACE));
}

TEST(SurfaceScale, ModesUserScaleAndConversions) {
  Surface s(100, 50);  // twips at 15 a pixel
  EXPECT_EQ(s.ScaleMode(), platform::vbTwips);
  EXPECT_EQ(s.ScaleWidth(), 1500);
  EXPECT_EQ(s.ScaleHeight(), 750);
  // At 15 twips a pixel, 150 and 45 are pixel (10,3).
  s.PSet(150, 45);
  EXPECT_EQ(s.GetPixel(10, 3), kBlack);

  struct Mode {
    int mode;
    double width;
  };
  // The 100 pixels are 1500 twips: at 20 twips a point that is 75 points, at 120 twips a character
  // 12.5 characters, and an inch has 1440 twips.
  const Mode modes[] = {{platform::vbPoints, 75}, {platform::vbPixels, 100}, {platform::vbInches, 1500.0 / 1440},
                        {platform::vbMillimeters, 1500.0 / 1440 * 25.4}, {platform::vbCharacters, 12.5}};
  for (const Mode& m : modes) {
    s.setScaleMode(m.mode);
    EXPECT_NEAR(s.ScaleWidth(), m.width, 1e-9) << m.mode;
    EXPECT_EQ(s.ScaleLeft(), 0);
  }

  // User scale with the y axis turned round and the origin in the middle.
  s.Scale(-10, 5, 10, -5);
  EXPECT_EQ(s.ScaleMode(), platform::vbUser);
  EXPECT_EQ(s.ScaleWidth(), 20);
  EXPECT_EQ(s.ScaleHeight(), -10);
  // One unit is 5 pixels across and -5 down, so the origin lies at (0 + 10) * 5 = 50 and (0 - 5) *
  // -5 = 25.
  s.PSet(0, 0, kRed);
  EXPECT_EQ(s.GetPixel(50, 25), kRed);
  s.PSet(-10, 5, kBlue);
  EXPECT_EQ(s.GetPixel(0, 0), kBlue);
  // Point takes scale units and GetPixel device pixels, so Point(0, 0) reads the red pixel at
  // (50,25), not the blue one in the corner.
  EXPECT_EQ(s.Point(0, 0), kRed);
  // x = 11 is pixel 105, past the right edge, and Point answers -1 there.
  EXPECT_EQ(s.Point(11, 0), -1);
  // Setting one scale property switches to user scale and keeps the rest.
  s.setScaleMode(platform::vbTwips);
  s.setScaleLeft(-300);
  EXPECT_EQ(s.ScaleMode(), platform::vbUser);
  EXPECT_EQ(s.ScaleWidth(), 1500);
  s.PSet(0, 0, kRed);
  // With the left edge at -300, x = 0 lies 300 twips in, which is pixel 20.
  EXPECT_EQ(s.GetPixel(20, 0), kRed);
  EXPECT_NEAR(s.ScaleX(1, platform::vbInches, platform::vbPixels), 96, 1e-9);
  EXPECT_NEAR(s.ScaleY(2540, platform::vbHimetric, platform::vbTwips), 1440, 1e-9);
  // Without a target mode the result is in the current scale, still 15 units a pixel.
  EXPECT_NEAR(s.ScaleX(15, platform::vbPixels), 225, 1e-9);  // to the user scale (twips-sized)

  // Each call is refused with 380: a scale needs a width other than zero, which equal left and
  // right sides do not give; a pen is at least 1 wide; draw modes end at 16 and fill styles at 7.
  for (auto bad : {std::function<void()>([&] { s.setScaleWidth(0); }), std::function<void()>([&] { s.setDrawWidth(0); }),
                   std::function<void()>([&] { s.setDrawMode(17); }), std::function<void()>([&] { s.setFillStyle(8); }),
                   std::function<void()>([&] { s.Scale(1, 1, 1, 2); })}) {
    try {
      bad();
      // Reached only when the call did not throw; without it a missing error would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, 380);
    }
  }
}

TEST(SurfaceText, PrintMovesTheCurrentPointAndPaintsBackBoxes) {
  Surface s(400, 200);
  s.setScaleMode(platform::vbTwips);
  s.setScaleLeft(-150);  // origin 10 px in from the left
  s.setCurrentX(300);
  s.setCurrentY(150);
  const double h = s.TextHeight(u"Ag");
  EXPECT_GT(h, 0);
  // Empty text still has the height of one line, and each line break adds another.
  EXPECT_EQ(s.TextHeight(u""), h);
  EXPECT_EQ(s.TextHeight(u"a\r\nb"), 2 * h);
  s.Print(u"Ag");
  // Ending the line returns to the left edge of the scale, -150, and not to 0 or to the 300 where
  // the text began.
  EXPECT_EQ(s.CurrentX(), -150);
  EXPECT_EQ(s.CurrentY(), 150 + h);
  s.Print(u"ab", false);
  EXPECT_EQ(s.CurrentX(), -150 + s.TextWidth(u"ab"));
  EXPECT_EQ(s.CurrentY(), 150 + h);
  s.Print(u"x\r\nyy", false);
  EXPECT_EQ(s.CurrentY(), 150 + 2 * h);
  // The first line of this text follows the ab already printed; after the break the position
  // counts from the left edge, so only yy matters.
  EXPECT_EQ(s.CurrentX(), -150 + s.TextWidth(u"yy"));
  EXPECT_EQ(s.TextWidth(u"x\r\nyy"), s.TextWidth(u"yy"));

  // Text lies within its measured box, in the fore colour, without grey.
  Pic t(120, 40);
  t.setForeColor(kRed);
  t.setCurrentX(10);
  t.setCurrentY(5);
  t.Print(u"東京88", false);
  const double w = t.TextWidth(u"東京88"), th = t.TextHeight(u"東京88");
  size_t ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      const int32_t c = t.GetPixel(x, y);
      // Text is drawn without smoothing, so a pixel is either background or exactly the fore
      // colour.
      ASSERT_TRUE(c == kWhite || c == kRed) << x << "," << y;
      if (c == kRed) {
        ++ink;
        EXPECT_TRUE(x >= 10 && x < 10 + w && y >= 5 && y < 5 + th) << x << "," << y;
      }
    }
  // Text that drew nothing would pass the loop above, so some ink is required.
  EXPECT_GT(ink, 20u);

  // FontTransparent off paints the text's box in the back colour.
  Pic o(120, 40);
  o.setBackColor(kWhite);
  o.Line(0, 0, 119, 39, kBlue, LineBox::BoxFill);
  o.setFontTransparent(false);
  o.setCurrentX(4);
  o.setCurrentY(4);
  o.Print(u"88");
  EXPECT_EQ(o.GetPixel(4, 4), kWhite);
  // The box covers columns 4 to 4 + width - 1; the next column must keep the blue underneath.
  EXPECT_EQ(o.GetPixel(4 + static_cast<int>(o.TextWidth(u"88")) - 1, 4), kWhite);
  EXPECT_EQ(o.GetPixel(4 + static_cast<int>(o.TextWidth(u"88")), 4), kBlue);
}

TEST(SurfaceText, DeviceTextIsCutOnCodePageBytes) {
  Pic p(200, 40);
  const platform::TextSize whole = p.GetTextExtentPoint(u"東京AB");
  EXPECT_EQ(whole.cx, static_cast<int32_t>(p.TextWidth(u"東京AB")));
  EXPECT_EQ(whole.cy, static_cast<int32_t>(p.TextHeight(u"x")));
  struct Case {
    int bytes;
    const char16_t* same;
  };
  // The two kanji take two bytes each and the letters one, six in all. A cut inside a character
  // drops it: 3 bytes keep only the first kanji and 1 byte keeps nothing. Both -1 and a count past
  // the end take the whole text.
  const Case cases[] = {{-1, u"東京AB"}, {6, u"東京AB"}, {5, u"東京A"}, {3, u"東"}, {1, u""}, {0, u""}, {99, u"東京AB"}};
  for (const Case& c : cases)
    EXPECT_EQ(p.GetTextExtentPoint(u"東京AB", c.bytes).cx, p.GetTextExtentPoint(c.same).cx) << c.bytes;
  // Half-width katakana are one byte each.
  EXPECT_EQ(p.GetTextExtentPoint(u"ｱｲｳ", 2).cx, p.GetTextExtentPoint(u"ｱｲ").cx);

  // Four bytes are exactly the two kanji, so the picture must match one drawn with those alone.
  EXPECT_TRUE(p.TextOut(5, 5, u"東京AB", 4));
  Pic q(200, 40);
  q.TextOut(5, 5, u"東京");
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(p.GetPixel(x, y), q.GetPixel(x, y)) << x << "," << y;
  EXPECT_EQ(p.CurrentX(), 0);  // device text leaves the current point
}

TEST(SurfaceText, FontSizesReadBackInWholePixels) {
  Surface s(10, 10);
  struct Case {
    float set, get;
  };
  // Sizes are rounded to whole pixels at 96 to the inch: 10 points are 13.33 pixels, kept as 13,
  // which read back as 9.75. A size of 5000 is held at 2160.
  const Case cases[] = {{9, 9}, {10, 9.75f}, {12, 12}, {7.5f, 7.5f}, {5000, 2160}};
  for (const Case& c : cases) {
    s.setFontSize(c.set);
    EXPECT_FLOAT_EQ(s.FontSize(), c.get) << c.set;
  }
  s.setFontSize(20);
  const double h20 = s.TextHeight(u"88");
  s.setFontSize(40);
  // Rounding to pixels makes 20 points 27 and 40 points 53, so the height is only required to
  // almost double.
  EXPECT_GT(s.TextHeight(u"88"), 1.8 * h20);
  // Bold text carries more ink.
  auto ink = [](bool bold) {
    Surface t(200, 60);
    t.setFontSize(20);
    t.setFontBold(bold);
    t.Print(u"WWW");
    return CountNot(t, kWhite);
  };
  // Bold must cover over a quarter more pixels, so a slight change in shape is not enough.
  EXPECT_GT(ink(true), ink(false) * 5 / 4);
}

TEST(SurfacePicture, PaintPictureStretchesAndUsesRasterOps) {
  // Pixels go row by row from the top: red and blue, then black and white.
  const int32_t px[] = {kRed, kBlue, kBlack, kWhite};
  const platform::Picture pic = platform::Picture::FromPixels(2, 2, px);
  Pic p(10, 10);
  p.PaintPicture(pic, 1, 1);  // natural size
  EXPECT_EQ(p.GetPixel(1, 1), kRed);
  EXPECT_EQ(p.GetPixel(2, 1), kBlue);
  EXPECT_EQ(p.GetPixel(1, 2), kBlack);
  EXPECT_EQ(p.GetPixel(3, 3), kWhite);
  p.Cls();
  // Each source pixel covers 2 by 2: red fills columns and rows 2 to 3, blue starts at column 4
  // and black at row 4.
  p.PaintPicture(pic, 2, 2, 4, 4);  // doubled
  EXPECT_EQ(p.GetPixel(3, 3), kRed);
  EXPECT_EQ(p.GetPixel(4, 2), kBlue);
  EXPECT_EQ(p.GetPixel(5, 3), kBlue);
  EXPECT_EQ(p.GetPixel(2, 5), kBlack);
  p.Cls();
  // With no target size given, the size of the source part is used, so just one pixel is painted.
  p.PaintPicture(pic, 0, 0, {}, {}, 1, 0, 1, 1);  // the top-right source pixel only
  EXPECT_EQ(p.GetPixel(0, 0), kBlue);
  EXPECT_EQ(p.GetPixel(1, 0), kWhite);
  p.setBackColor(0x00FFFF);
  p.PaintPicture(pic, 0, 0, {}, {}, {}, {}, {}, {}, platform::SRCAND);
  EXPECT_EQ(p.GetPixel(0, 0), 0x0000FF & 0x00FFFF);
  // Blue 0xFF0000 has no bit in common with the back colour 0x00FFFF, so the AND gives black.
  EXPECT_EQ(p.GetPixel(1, 0), 0);
  // Negative sizes mirror.
  p.Cls();
  // A width of -2 from x = 2 runs back over columns 1 and 0, so the left source column lands in
  // column 1.
  p.PaintPicture(pic, 2, 0, -2, 2);
  EXPECT_EQ(p.GetPixel(0, 0), kBlue);
  EXPECT_EQ(p.GetPixel(1, 0), kRed);
  try {
    p.PaintPicture(platform::Picture(), 0, 0);
    ADD_FAILURE();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 481);
  }
  // Image() is a copy: later drawing does not change it.
  const platform::Picture img = p.Image();
  // Pixel (0,0) was blue when the copy was taken and turns red only on the surface.
  p.PSet(0, 0, kRed);
  EXPECT_EQ(img.PixelColor(0, 0), kBlue);
  EXPECT_EQ(img.PixelWidth(), 10);
}

TEST(SurfaceColor, SystemColoursResolve) {
  EXPECT_EQ(platform::ResolveColor(0x123456), 0x123456);
  // With the top bit set the low byte is an index into the system colours; any other value passes
  // through as a colour.
  EXPECT_EQ(platform::ResolveColor(static_cast<int32_t>(0x80000005)), 0xFFFFFF);  // window
  EXPECT_EQ(platform::ResolveColor(static_cast<int32_t>(0x80000008)), 0x000000);  // window text
  EXPECT_EQ(platform::ResolveColor(static_cast<int32_t>(0x8000000F)), 0xC8D0D4);  // button face
  Pic p(3, 3);
  // Drawing calls resolve system colours too, so the pixel holds a plain colour and not the index.
  p.PSet(1, 1, static_cast<int32_t>(0x80000011));
  EXPECT_EQ(p.GetPixel(1, 1), 0x808080);
}

TEST(SurfaceLimits, ExtremeCoordinatesAreClippedNotFatal) {
  const int32_t M = INT32_MAX, m = INT32_MIN;
  const int32_t wild[] = {m, m, M, M, 5, 5, M, m, m, M, 0, 0};
  Pic p(32, 24);
  p.setFillStyle(platform::vbFSSolid);
  // The calls mix coordinates far beyond the int32 range, NaN, huge radii, extreme aspects and the
  // int32 limits themselves. Passing means that each returns without throwing or crashing; their
  // pixels are not compared.
  const std::function<void()> calls[] = {
      [&] { p.Line(-1e300, -1e300, 1e300, 1e300); },
      [&] { p.Line(std::nan(""), 0, 10, 10); },
      [&] { p.Circle(16, 12, 1e12); },
      [&] { p.Circle(16, 12, 1e12, {}, -0.5, -1.0, 1e-9); },
      [&] { p.Circle(1e15, -1e15, 5, {}, {}, {}, 1e9); },
      [&] { p.Polyline(wild, 6); },
      [&] { p.Polygon(wild, 6); },
      [&] { p.Rectangle(m, m, M, M); },
      [&] { p.Ellipse(m, 0, M, 20); },
      [&] { p.BitBlt(m, m, M, M, p, M, M, platform::SRCCOPY); },
      [&] { p.BitBlt(-5, -5, 100, 100, p, 3, 3, platform::SRCINVERT); },
      [&] { p.PaintPicture(platform::Picture::Blank(3, 3, 0), -1e9, 5, 1e12, -1e12); },
      [&] { (void)platform::Region::FromPolygon(wild, 6, platform::WINDING); },
      [&] { p.setDrawWidth(32767); p.Line(0, 0, 31, 23); p.PSet(5, 5); p.setDrawWidth(1); },
  };
  for (const auto& call : calls) call();
  EXPECT_EQ(p.PixelWidth(), 32);
  // The calls run in order on one surface, so this checks the last one: its pen, 32767 wide,
  // blackens even the last pixel of the 32 by 24 picture.
  EXPECT_EQ(p.GetPixel(31, 23), kBlack);  // the huge pen covered everything
}
