// The graticule: interval codes and the automatic intervals, lines drawn
// at each code (read back from the picture), runs cut where they leave the
// view, the special parallels and the date line, and settings outside the
// table that still end.
#include "mapengine/CMapKeido.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <cmath>
#include <vector>

#include "MapPartsRig.h"

namespace {

using mapengine::CMapKeido;
namespace Colour = mapparts::Colour;
using mapparts::Part;

constexpr float k5min = static_cast<float>(10000.0 / 12);
constexpr float k10min = static_cast<float>(10000.0 / 6);

TEST(CMapKeidoRules, IntervalOfEachCode) {
  struct Case {
    int code;
    float b;
    float interval;
  } cases[] = {
      {1, 500, 300000}, {2, 500, 200000}, {3, 500, 150000}, {4, 500, 100000},
      {5, 500, 50000},  {6, 500, 20000},  {7, 500, 10000},  {8, 500, 5000},
      {9, 500, 2500},   {10, 500, k10min}, {11, 500, k5min},
      // Code 0 follows the scale; a boundary takes the earlier row.
      {0, 0, k5min}, {0, 10, k5min}, {0, 10.5f, k10min}, {0, 25, k10min}, {0, 26, 2500},
      {0, 100, 5000}, {0, 250, 10000}, {0, 500, 20000}, {0, 750, 25000}, {0, 1500, 50000},
      {0, 2500, 100000}, {0, 3000, 150000}, {0, -1, 150000},
      // Codes outside the table read as 0.
      {12, 10, k5min}, {255, 3000, 150000}, {-1, 100, 5000}, {-128, 750, 25000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMapKeido::Interval(c.code, c.b), c.interval) << c.code << " at " << c.b;
}

TEST(CMapKeidoRules, SamplesPerInterval) {
  struct Case {
    int16_t zuho;
    int16_t fine, coarse;
  } cases[] = {{0, 2, 4}, {1, 8, 16}, {2, 8, 16}, {3, 2, 4},  {4, 2, 4},  {5, 1, 1},
               {6, 1, 1}, {7, 1, 1},  {8, 2, 4},  {9, 2, 4},  {10, 2, 4}, {11, 1, 1},
               {12, 1, 1}, {-1, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CMapKeido::Subdivisions(c.zuho, false), c.fine) << c.zuho;
    EXPECT_EQ(CMapKeido::Subdivisions(c.zuho, true), c.coarse) << c.zuho;
  }
}

// A graticule that records its lines (with the pen they were drawn in) and
// can be given a view of its own.
class Recorder : public CMapKeido {
 public:
  struct Line {
    std::vector<int32_t> x, y;
    int32_t colour;
    bool Parallel() const { return std::all_of(y.begin(), y.end(), [&](int32_t v) { return v == y[0]; }); }
  };
  explicit Recorder(mapengine::CMapComm& comm) : comm_(comm) {}
  std::function<bool(int32_t, int32_t, int16_t)> visible;
  std::vector<Line> lines;

 protected:
  bool Visible(int32_t x, int32_t y, int16_t shift) override {
    return visible ? visible(x, y, shift) : CMapKeido::Visible(x, y, shift);
  }
  void DrawLine(const int32_t* px, const int32_t* py, int32_t last) override {
    lines.push_back({{px, px + last + 1}, {py, py + last + 1}, comm_.PenRecord().fore});
    CMapKeido::DrawLine(px, py, last);
  }

 private:
  mapengine::CMapComm& comm_;
};

struct CMapKeidoTest : ::testing::Test {
  CMapKeidoTest() : rig(400, 300) {}

  void Show(bool lll, bool equ = false, bool kai = false, bool day = false) {
    rig.Palette({{"LLL", Part{lll, Colour::Graticule}},
                 {"EQU", Part{equ, Colour::Equator}},
                 {"KAI", Part{kai, Colour::Circles}},
                 {"DAY", Part{day, Colour::DateLine}}});
  }
  Recorder& Draw(int16_t setting) {
    keido = std::make_unique<Recorder>(rig.comm);
    keido->mcomX(&rig.comm);
    keido->pinX(&rig.in);
    keido->visible = visible;
    rig.Begin();
    keido->KeiidoLine(setting);
    rig.comm.Maphyoji_PicB();
    return *keido;
  }
  bool Near(platform::PointL p, int32_t c, int r = 1) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (rig.Px(p.x + dx, p.y + dy) == c) return true;
    return false;
  }

  mapparts::Rig rig;
  std::unique_ptr<Recorder> keido;
  std::function<bool(int32_t, int32_t, int16_t)> visible;
};

// Every interval code in a flat map: the lines stand at the multiples of
// the interval, and nothing lies halfway between them.
TEST_F(CMapKeidoTest, LinesAtEachIntervalCode) {
  Show(true);
  for (int code = 1; code <= 11; ++code) {
    const float L = CMapKeido::Interval(code, 0);
    // About 40 pixels between lines, around a centre off the grid.
    const float bai = static_cast<float>(L * 56.7 / 15 / 40);
    const int32_t cx = static_cast<int32_t>(L * 3.3), cy = static_cast<int32_t>(L * 0.3);
    rig.View(7, cx, cy, bai);
    Recorder& k = Draw(static_cast<int16_t>(code * 256 + code));
    ASSERT_EQ(k.LatInterval(), L) << code;
    ASSERT_EQ(k.LonInterval(), L) << code;
    EXPECT_EQ(k.Subdivision(), 1);
    const double midY = (std::floor(cy / L) + 0.5) * L, midX = (std::floor(cx / L) + 0.5) * L;
    for (int j = -2; j <= 2; ++j) {
      const int32_t lineX = static_cast<int32_t>(std::lround((std::floor(cx / L) + j) * L));
      const int32_t lineY = std::clamp<int32_t>(
          static_cast<int32_t>(std::lround((std::floor(cy / L) + j) * L)), -900000, 900000);
      const int32_t between = static_cast<int32_t>(std::lround(midX + j * L));
      const int32_t betweenY = static_cast<int32_t>(std::lround(midY + j * L));
      EXPECT_TRUE(Near(rig.At(lineX, static_cast<int32_t>(midY)), Colour::Graticule))
          << "meridian " << j << " of code " << code;
      if (std::abs(lineY) < 900000) {
        EXPECT_TRUE(Near(rig.At(static_cast<int32_t>(midX), lineY), Colour::Graticule))
            << "parallel " << j << " of code " << code;
      }
      const platform::PointL gap = rig.At(between, static_cast<int32_t>(betweenY));
      if (gap.x > 2 && gap.x < 397 && gap.y > 2 && gap.y < 297) {
        EXPECT_FALSE(Near(gap, Colour::Graticule, 3)) << "between lines, code " << code;
      }
    }
  }
}

// Code 0 and codes outside the table draw the graticule the scale asks
// for, and end.
TEST_F(CMapKeidoTest, SettingsOutsideTheTableFollowTheScale) {
  Show(true);
  rig.View(7, 1350000, 350000, 120);  // 1 degree from the scale
  Draw(0);
  const platform::Picture automatic = rig.pic.Image();
  EXPECT_EQ(keido->LatInterval(), 10000);
  for (int16_t setting : {int16_t(12 * 256 + 12), int16_t(0x7F7F), int16_t(-1), int16_t(0x0C00),
                          int16_t(-32768)}) {
    Draw(setting);
    EXPECT_EQ(keido->LatInterval(), 10000) << setting;
    EXPECT_EQ(keido->LonInterval(), 10000) << setting;
    EXPECT_EQ(rig.Count(Colour::Graticule), [&] {
      int n = 0;
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) n += automatic.PixelColor(x, y) == Colour::Graticule;
      return n;
    }()) << setting;
  }
  // A mixed setting: parallels every 10 degrees, meridians every 15.
  rig.View(7, 1350000, 350000, 3000);
  Draw(1027);
  EXPECT_EQ(keido->LatInterval(), 100000);
  EXPECT_EQ(keido->LonInterval(), 150000);
}

TEST_F(CMapKeidoTest, NothingShownNothingDrawnNothingRead) {
  Show(false);
  rig.View(7, 0, 0, 3000);
  Recorder& k = Draw(0);
  EXPECT_TRUE(k.lines.empty());
  EXPECT_EQ(k.LatInterval(), 0);
  EXPECT_EQ(rig.Count(Colour::White), 400 * 300);
}

// A parallel that leaves the view and comes back: two lines, the first
// from the start of its first visible step to one step outside the view,
// the second from the end of its first visible step.
TEST_F(CMapKeidoTest, RunsAreCutWhereTheyLeaveTheView) {
  Show(true);
  rig.View(5, 0, 0, 30000);  // the whole width of the world
  visible = [](int32_t x, int32_t y, int16_t) {
    return y == 0 && ((x >= -250000 && x <= 250000) || (x >= 600000 && x <= 800000));
  };
  Recorder& k = Draw(4 * 256 + 4);  // 10 degrees, one sample per interval
  std::vector<std::vector<int32_t>> equator;
  for (const auto& line : k.lines)
    if (line.Parallel() && line.y[0] == 0) equator.push_back(line.x);
  ASSERT_EQ(equator.size(), 2u);
  EXPECT_EQ(equator[0], (std::vector<int32_t>{-300000, -200000, -100000, 0, 100000, 200000,
                                              300000, 400000}));
  EXPECT_EQ(equator[1], (std::vector<int32_t>{600000, 700000, 800000, 900000, 1000000}));
}

TEST_F(CMapKeidoTest, SamplingAndRangeByProjection) {
  Show(true);
  struct Case {
    int16_t zuho;
    float bai;
    int16_t n;
  } cases[] = {{5, 500, 1}, {0, 500, 2}, {0, 3000, 4}, {1, 500, 8}, {1, 3000, 16}};
  for (const Case& c : cases) {
    rig.View(c.zuho, 1350000, 350000, c.bai);
    Recorder& k = Draw(0);
    EXPECT_EQ(k.Subdivision(), c.n) << c.zuho << " at " << c.bai;
  }
  // The globe at 10 degrees: no parallel beyond 80 N or 80 S.
  rig.View(0, 0, 850000, 30000);
  Recorder& k = Draw(4 * 256 + 4);
  ASSERT_FALSE(k.lines.empty());
  int32_t highest = 0;
  for (const auto& line : k.lines)
    if (line.Parallel()) highest = std::max(highest, std::abs(line.y[0]));
  EXPECT_EQ(highest, 800000);
}

TEST_F(CMapKeidoTest, EquatorTropicsAndPolarCircles) {
  Show(false, true, true);
  visible = [](int32_t, int32_t, int16_t) { return true; };
  auto parallels = [&](int32_t colour) {
    std::vector<int32_t> ys;
    for (const auto& line : keido->lines)
      if (line.colour == colour) ys.push_back(line.y[0]);
    std::sort(ys.begin(), ys.end());
    return ys;
  };
  rig.View(7, 0, 0, 20000);  // the whole world
  Draw(0);
  EXPECT_EQ(parallels(Colour::Equator), std::vector<int32_t>{0});
  EXPECT_EQ(parallels(Colour::Circles),
            (std::vector<int32_t>{-665500, -234500, 234500, 665500}));
  // Wholly north of the equator, south of the Arctic circle.
  visible = nullptr;
  rig.View(7, 1350000, 450000, 300);
  Draw(0);
  EXPECT_GT(keido->South(), 0);
  EXPECT_TRUE(parallels(Colour::Equator).empty());
  EXPECT_TRUE(parallels(Colour::Circles).empty());
}

// The date line: one run through its vertices, drawn a second time a
// turn to the west for a map centred in the western hemisphere.
TEST_F(CMapKeidoTest, DateLineAndItsSecondPass) {
  Show(false, false, false, true);
  visible = [](int32_t, int32_t, int16_t) { return true; };
  rig.View(7, -1700000, 0, 20000);
  Recorder& k = Draw(0);
  ASSERT_EQ(k.lines.size(), 2u);
  const auto& first = k.lines[0];
  const auto& second = k.lines[1];
  ASSERT_EQ(first.x.size(), second.x.size());
  EXPECT_EQ(first.colour, Colour::DateLine);
  EXPECT_EQ(first.x.front(), 1800000);
  EXPECT_EQ(first.y.front(), 800000);
  for (size_t i = 0; i + 1 < first.x.size(); ++i) {
    EXPECT_GE(first.x[i], 1700000);
    EXPECT_LE(first.x[i], 2120000);
    EXPECT_EQ(second.x[i], first.x[i] - 3600000);
    EXPECT_EQ(second.y[i], first.y[i]);
  }
  // Its fixed vertices, in order.
  const std::pair<int32_t, int32_t> vertices[] = {
      {1910000, 680000}, {1910000, 655000}, {1700000, 530000}, {2000000, 0},
      {2000000, 40000},  {2120000, 40000},  {2120000, -120000}, {2030000, -120000},
      {2030000, -75000}, {1845000, -75000}, {1845000, -150000}, {1900000, -150000},
      {1900000, -234500}};
  size_t at = 0;
  for (const auto& v : vertices) {
    while (at < first.x.size() && !(first.x[at] == v.first && first.y[at] == v.second)) ++at;
    EXPECT_LT(at, first.x.size()) << v.first << ", " << v.second;
  }
  // Centred in the east: the second pass draws the same points.
  rig.View(7, 1700000, 0, 20000);
  Recorder& east = Draw(0);
  ASSERT_EQ(east.lines.size(), 2u);
  EXPECT_EQ(east.lines[0].x, east.lines[1].x);
}

// The graticule on a globe, for people to look at; the poles' parallels
// and the equator show up as the rig's colours.
TEST_F(CMapKeidoTest, GlobeGraticule) {
  Show(true, true, true, true);
  rig.View(0, 1350000, 350000, 20000);
  Draw(0);
  EXPECT_GT(rig.Count(Colour::Graticule), 500);
  EXPECT_GT(rig.Count(Colour::Equator), 50);
  EXPECT_GT(rig.Count(Colour::Circles), 50);
  EXPECT_GT(rig.Count(Colour::DateLine), 20);
  // Nothing outside the globe's disk.
  const platform::PointL c = {rig.lpx.psmx(), rig.lpx.psmy()};
  const double r = rig.lpx.picbaiptwx() * 900000.0;
  const platform::Picture img = rig.pic.Image();
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (std::hypot(x - c.x, y - c.y) > r + 3) {
        ASSERT_EQ(img.PixelColor(x, y), Colour::White) << x << "," << y;
      }
}

}  // namespace
