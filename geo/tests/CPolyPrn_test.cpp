// Printer polylines against a recording printer surface: which segments
// reach the paper at the border of the printable area.
#include "geo/CPolyPrn.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Application.h"
#include "runtime/Error.h"

using geo::CPolyPrn;

namespace {

struct Segment {
  double x1, y1, x2, y2;
  // Exact comparison of doubles works here because the coordinates are whole numbers that reach
  // Line unchanged.
  bool operator==(const Segment&) const = default;
};

// Lets a failed EXPECT_EQ print coordinates; it sits in the namespace of Segment so that
// GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
  return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// A page whose printable area is x in (-100, 900), y in (-50, 1150): the
// origin moved by the margins, as the map print sets it.
struct RecordingPrinter : platform::Surface {
  RecordingPrinter() : Surface(64, 64) {
    setScaleLeft(-100);
    setScaleTop(-50);
    setScaleWidth(1000);
    setScaleHeight(1200);
  }
  // Records the end points as they were passed, before any clipping by the surface, then lets the
  // base class draw as usual.
  void Line(double x1, double y1, double x2, double y2, std::optional<int32_t> color,
            platform::LineBox box) override {
    lines.push_back({x1, y1, x2, y2});
    Surface::Line(x1, y1, x2, y2, color, box);
  }
  std::vector<Segment> lines;
};

std::vector<Segment> Print(const std::vector<platform::PointL>& pts) {
  platform::EnsureApplication();
  RecordingPrinter pr;
  CPolyPrn line;
  // The count has to come first, because setting it empties the buffer and would discard points
  // stored earlier.
  line.setSu(static_cast<int32_t>(pts.size()));
  for (size_t i = 0; i < pts.size(); ++i) line.Polyline_Set(static_cast<int32_t>(i), pts[i].x, pts[i].y);
  line.Polyline_Prn(pr);
  return pr.lines;
}

}  // namespace

// A segment is drawn whole when its end point is inside, or when its start point is inside, except
// that the first segment depends on point 1 alone. With both ends outside it is skipped even if it
// crosses the page: (-400,0) to (1000,2000) passes x = -100 at y of about 429, yet nothing is
// drawn.
TEST(CPolyPrn, SegmentsAtTheBorderOfThePrintableArea) {
  struct Case {
    const char* what;
    std::vector<platform::PointL> points;
    std::vector<Segment> drawn;
  };
  const Case cases[] = {
      {"all outside: nothing", {{-500, 0}, {-400, 0}, {1000, 2000}, {-200, -200}}, {}},
      {"points 0 and 1 inside: the first segment", {{0, 0}, {100, 100}}, {{0, 0, 100, 100}}},
      {"point 0 inside, point 1 outside: not the first segment",
       {{0, 0}, {2000, 0}, {100, 100}},
       {{2000, 0, 100, 100}}},
      {"outside to inside is drawn whole, leaving whole once, then skipped",
       {{-500, 500}, {500, 500}, {1500, 500}, {1500, 900}, {600, 600}},
       {{-500, 500, 500, 500}, {500, 500, 1500, 500}, {1500, 900, 600, 600}}},
      {"on the border counts as outside",
       {{0, 0}, {-100, 10}, {900, 10}, {10, -50}, {10, 1150}, {899, 1149}},
       {{10, 1150, 899, 1149}}},
      {"one point: nothing", {{0, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Print(c.points), c.drawn);
  }
}

TEST(CPolyPrn, TheCountDecidesWhatIsDrawnAndSetGrowsTheBuffer) {
  platform::EnsureApplication();
  RecordingPrinter pr;
  CPolyPrn line;
  line.setSu(2);
  line.Polyline_Set(0, 0, 0);
  line.Polyline_Set(1, 10, 10);
  line.Polyline_Set(5, 20, 20);  // beyond the count: kept, not drawn
  line.Polyline_Prn(pr);
  EXPECT_EQ(pr.lines, (std::vector<Segment>{{0, 0, 10, 10}}));
  EXPECT_EQ(pr.CurrentX(), 10);

  // A new count empties the buffer: the old points are gone.
  pr.lines.clear();
  line.setSu(3);
  // Only point 2 is set after the new count, so points 0 and 1 read as (0,0). That gives a segment
  // of zero length, followed by one from (0,0) to (30,30).
  line.Polyline_Set(2, 30, 30);
  line.Polyline_Prn(pr);
  EXPECT_EQ(pr.lines, (std::vector<Segment>{{0, 0, 0, 0}, {0, 0, 30, 30}}));

  pr.lines.clear();
  // A count of zero or below is accepted and prints nothing.
  line.setSu(0);
  line.Polyline_Prn(pr);
  line.setSu(-3);
  line.Polyline_Prn(pr);
  EXPECT_TRUE(pr.lines.empty());

  try {
    line.Polyline_Set(-1, 0, 0);
    // FAIL returns from the test without throwing, so reaching it cannot be mistaken for the
    // expected error.
    FAIL() << "a negative index was taken";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrSubscript);
  }
}

TEST(CPolyPrn, LinesTakeThePrintersPen) {
  platform::EnsureApplication();
  platform::Surface pr(40, 40);
  pr.setScaleMode(platform::vbPixels);
  pr.setForeColor(0x0000FF);
  CPolyPrn line;
  line.setSu(3);
  line.Polyline_Set(0, 5, 5);
  line.Polyline_Set(1, 30, 5);
  line.Polyline_Set(2, 30, 30);
  line.Polyline_Prn(pr);
  EXPECT_EQ(pr.GetPixel(15, 5), 0x0000FF);
  EXPECT_EQ(pr.GetPixel(30, 15), 0x0000FF);
  // This pixel lies on the diagonal from (30,30) back to (5,5), so its white colour shows that the
  // polyline is not closed.
  EXPECT_EQ(pr.GetPixel(15, 15), 0xFFFFFF);
}
