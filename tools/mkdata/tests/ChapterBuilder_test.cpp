// Chapters written by the builder, read back with the map engine's own
// reader: ring pieces, the break, the long first piece, exact boxes, cut
// edges along the tile box, and borders of at least three points.
#include "tools/mkdata/ChapterBuilder.h"

#include <gtest/gtest.h>

#include <set>

#include "mapengine/CMapinUS.h"
#include "mapengine/MapFile.h"

namespace mkdata {
namespace {

using mapengine::MapEntry;
using mapengine::MapFile;
namespace St = mapengine::MapStyle;

MapFile RoundTrip(const mapwriter::MapWriter& w) {
  const std::string b = w.Bytes();
  EXPECT_EQ(b.size() % 16384, 0u);
  return MapFile::FromBytes({reinterpret_cast<const uint8_t*>(b.data()), b.size()});
}

struct Piece {
  int32_t style;
  int16_t kind;
  std::vector<Point> points;
};

std::vector<Piece> PiecesOf(const MapFile& f, int c) {
  std::vector<Piece> out;
  const auto r = f.Chapter(c);
  for (int32_t i = r.begin; i < r.end; ++i) {
    MapEntry e;
    if (f.Entry(i, e) != MapFile::EntryState::Ok) {
      ADD_FAILURE() << "entry " << i << " is not sound";
      continue;
    }
    const auto item = f.Item(e);
    Piece p{item.style, e.kind, {}};
    for (const auto& rec : item.points) p.points.push_back({rec.a, rec.b});
    // Boxes are exact.
    const Box b = mapwriter::BoxOf(p.points);
    EXPECT_EQ(item.x1, b.x1);
    EXPECT_EQ(item.y1, b.y1);
    EXPECT_EQ(item.x2, b.x2);
    EXPECT_EQ(item.y2, b.y2);
    out.push_back(std::move(p));
  }
  return out;
}

TEST(ChapterBuilder, TileBoxesAgreeWithTheEngineTileNumbers) {
  const mapengine::CMapinUS us;
  for (int t = 0; t <= 27; ++t) {
    const Box b = TileBox(t);
    int32_t x = b.x1 + (b.x2 - b.x1) / 2, y = b.y1 + (b.y2 - b.y1) / 2;
    const int n = us.Get_Usgsno(x, y);
    // Sheets 31..42 lie inside tiles 22, 24 and 25.
    const int tile = (n >= 31 && n <= 38) ? 22 : n == 40 ? 24 : (n == 41 || n == 42) ? 25 : n;
    EXPECT_EQ(tile, t);
  }
}

TEST(ChapterBuilder, ACutRingIsOutlineAndAreaPiecesClosedByTheBreak) {
  // A square 95..105 E, 20..30 N, cut at 100 E by tile 22's west side, and
  // a small island wholly inside.
  Ring square;
  for (int i = 0; i <= 100; ++i) square.push_back({950000 + 1000 * i, 200000});
  for (int i = 1; i <= 100; ++i) square.push_back({1050000, 200000 + 1000 * i});
  for (int i = 1; i <= 100; ++i) square.push_back({1050000 - 1000 * i, 300000});
  for (int i = 1; i < 100; ++i) square.push_back({950000, 300000 - 1000 * i});
  const Ring island{{1200000, 100000}, {1201000, 100000}, {1201000, 101000}};
  mapwriter::MapWriter w;
  const Box tile = TileBox(22);
  EXPECT_EQ(AddRings(w, 73, {island, square}, {St::LandOutline, St::LandArea}, &tile), 2);
  const MapFile f = RoundTrip(w);
  EXPECT_EQ(f.Check(), MapFile::Fault::None);
  const std::vector<Piece> pieces = PiecesOf(f, 73);
  ASSERT_GE(pieces.size(), 4u);
  // The square comes first (the longer outline), starting with an outline
  // piece long enough for the coarsest step.
  EXPECT_EQ(pieces[0].style, St::LandOutline);
  EXPECT_GE(pieces[0].points.size(), kFirstPiecePoints);
  size_t rings = 0;
  for (const Piece& p : pieces) {
    if (p.style == St::Break) {
      EXPECT_EQ(p.kind, 9);
      EXPECT_TRUE(p.points.empty());
      ++rings;
      continue;
    }
    EXPECT_EQ(p.kind, 1);
    EXPECT_LE(p.points.size(), kMaxPiecePoints);
    for (const Point& q : p.points) {
      EXPECT_GE(q.x, tile.x1);
      EXPECT_LE(q.x, tile.x2);
    }
    // Area pieces run along the tile's west side only.
    if (p.style == St::LandArea) {
      for (const Point& q : p.points) EXPECT_EQ(q.x, tile.x1);
    }
  }
  EXPECT_EQ(rings, 2u);
  EXPECT_EQ(pieces.back().style, St::Break);
}

// A "C" open to the east, cut by a box side through both its arms: the
// clip runs down the side and back up (a zero-width seam along the gap).
// Every run along the side gets the side's lattice, so on a bent map the
// two runs of the seam still lie on each other instead of opening into a
// sliver.
TEST(ChapterBuilder, CutEdgesFollowTheSideOnALattice) {
  const int32_t x = 1000000;  // tile 22's west side, 100 E
  const Ring c{{950000, 100000}, {1030000, 100000}, {1030000, 120000}, {970000, 120000},
               {970000, 380000}, {1030000, 380000}, {1030000, 400000}, {950000, 400000}};
  const Ring east{{970000, 150000}, {1030000, 150000}, {1030000, 160000}, {970000, 160000}};
  mapwriter::MapWriter w;
  const Box box{x, -100000, 1400000, 500000};
  ASSERT_EQ(AddRings(w, 73, {c, east}, {St::LandOutline, St::LandArea}, &box), 2);
  std::vector<std::vector<Point>> side;
  for (const Piece& p : PiecesOf(RoundTrip(w), 73))
    if (p.style == St::LandArea) side.push_back(p.points);
  ASSERT_GE(side.size(), 2u);
  std::set<int32_t> lattice[2];  // of the C's runs, of the other ring's
  for (size_t k = 0; k < side.size(); ++k) {
    const auto& pts = side[k];
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(pts[i].x, x);
      if (i > 0) EXPECT_LE(std::abs(pts[i].y - pts[i - 1].y), kSideStep);
      if (i > 0 && i + 1 < pts.size()) {
        EXPECT_EQ(pts[i].y % kSideStep, 0) << pts[i].y;
        lattice[pts.front().y > 140000 && pts.front().y < 170000 ? 1 : 0].insert(pts[i].y);
      }
    }
  }
  // The C's seam from 12 N to 38 N: both its runs, and the other ring's run
  // along the same stretch, pass through the same points.
  for (int32_t y = 122500; y <= 377500; y += kSideStep) EXPECT_TRUE(lattice[0].count(y)) << y;
  for (int32_t y = 152500; y <= 157500; y += kSideStep) EXPECT_TRUE(lattice[1].count(y)) << y;
}

TEST(ChapterBuilder, LongOutlinesAreSplitAndRingsOutsideTheBoxGiveNothing) {
  Ring big;
  for (int i = 0; i < 5000; ++i) big.push_back({1100000 + i * 10, 200000 + (i % 2) * 10});
  for (int i = 0; i < 5000; ++i) big.push_back({1150000 - i * 10, 250000});
  mapwriter::MapWriter w;
  const Box tile = TileBox(22), far = TileBox(0);
  EXPECT_EQ(AddRings(w, 73, {big}, {St::LandOutline, St::LandArea}, &tile), 1);
  EXPECT_EQ(AddRings(w, 51, {big}, {St::LandOutline, St::LandArea}, &far), 0);
  const std::vector<Piece> pieces = PiecesOf(RoundTrip(w), 73);
  size_t points = 0;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    EXPECT_LE(pieces[i].points.size(), kMaxPiecePoints);
    EXPECT_GT(pieces[i].points.size(), kMaxPiecePoints / 2);
    points += pieces[i].points.size() - 1;
    if (i > 0) {  // pieces share their joints
      EXPECT_EQ(pieces[i].points.front().x, pieces[i - 1].points.back().x);
      EXPECT_EQ(pieces[i].points.front().y, pieces[i - 1].points.back().y);
    }
  }
  EXPECT_EQ(points, 10000u);  // every edge once, back to the first point
}

TEST(ChapterBuilder, BordersAreOpenItemsOfAtLeastThreePoints) {
  mapwriter::MapWriter w;
  EXPECT_EQ(AddLines(w, 99, {{{0, 0}, {1000, 2000}}, {{5, 5}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                     St::NationalBorder),
            2);
  const std::vector<Piece> pieces = PiecesOf(RoundTrip(w), 99);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].kind, 0);
  EXPECT_EQ(pieces[0].style, St::NationalBorder);
  ASSERT_EQ(pieces[0].points.size(), 3u);
  EXPECT_EQ(pieces[0].points[1].x, 500);
  EXPECT_EQ(pieces[0].points[1].y, 1000);
  EXPECT_EQ(pieces[1].points.size(), 4u);
}

}  // namespace
}  // namespace mkdata
