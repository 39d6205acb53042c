// Map-sheet coverage: cells, sheets, the box and the coarse grid, for points
// and item boxes, on real views of the projection engine.
#include "mapengine/CMapIn.h"

#include <gtest/gtest.h>

#include "geo/CLhtPic.h"
#include "runtime/Error.h"

namespace {

using mapengine::CMapIn;

// A view of a 400 x 300 pixel picture.
struct View {
  View(int16_t zuho, int32_t cx, int32_t cy, float bai) {
    lpx.Make_LpxProperty(0, zuho, 200, 150, cx, cy, bai, 0, 0, 15, 15, 0, 0, 0, 0);
    in.ClpX(&lpx);
    in.SetInmapUsgs(200, 150, lpx.Get_w123mode() ? -1 : 0);
    in.InmapDataset2(200, 150, lpx.bai(), cx, cy, 0, bai);
  }
  geo::CLhtPic lpx;
  CMapIn in;
};

TEST(CMapInTest, CellOfAPoint) {
  struct Case {
    int32_t x, y;
    int16_t wrap;
    int row, col;
  };
  const Case cases[] = {
      {0, 800000, 0, 1, 18},        {0, 800001, 0, 0, 0},       {500000, 900000, 1, 0, 0},
      {0, -600000, 0, 8, 18},       {0, -899999, 0, 8, 18},     {0, 0, 0, 5, 18},
      {0, 600000, 0, 2, 18},        {0, 599999, 0, 2, 18},      {-1, 0, 0, 5, 17},
      {3600000, 0, 0, 5, 18},       {1000000, 0, 1, 5, 23},     {1799999, 0, 0, 5, 26},
      {-1800000, 0, 0, 5, 9},       {-3599999, 0, 0, 5, 0},     {1000000, 0, -1, 5, 5},
      {2147483647, 0, 1, 5, 27},  // an absurd longitude still lands in the grid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " w" << c.wrap);
    int row = -9, col = -9;
    CMapIn::CellOf(c.x, c.y, c.wrap, row, col);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
  }
}

TEST(CMapInTest, SheetsAroundJapan) {
  // Up close inside sheet 35 (136..137 E, south of 37 N).
  View v(7, 1365000, 350000, 50);
  EXPECT_TRUE(v.in.Sheet(35));
  EXPECT_EQ(v.in.InmapUsgsMin(), 35);
  EXPECT_EQ(v.in.InmapUsgsMax(), 35);
  EXPECT_TRUE(v.in.InmapUsgs(35, 1));
  EXPECT_TRUE(v.in.InmapUsgs(22, 0));   // its tile counts through the sheet
  EXPECT_FALSE(v.in.InmapUsgs(22, 1));  // but is not flagged itself
  EXPECT_FALSE(v.in.InmapUsgs(24, 0));
  EXPECT_FALSE(v.in.InmapUsgs(43, 1));
  EXPECT_FALSE(v.in.InmapUsgs(-1, 0));

  // Nothing flagged: the whole range.
  CMapIn none;
  none.SetInmapUsgs(200, 150, 0);
  EXPECT_EQ(none.InmapUsgsMin(), 0);
  EXPECT_EQ(none.InmapUsgsMax(), 42);
}

TEST(CMapInTest, SheetsOfAGlobe) {
  View v(0, 1383000, 367000, 8000);  // the globe around 138.3 E 36.7 N, filling the picture
  for (int n : {21, 22, 24, 25, 18, 19}) EXPECT_TRUE(v.in.Sheet(n)) << n;
  for (int n : {10, 11, 14, 27}) EXPECT_FALSE(v.in.Sheet(n)) << n;  // the far side
  EXPECT_EQ(v.in.inmapdatmode(), 1);
}

TEST(CMapInTest, GridOfAGlobe) {
  View v(0, 1383000, 367000, 30000);  // the whole globe, the north pole on it
  ASSERT_EQ(v.in.inmapdatmode(), 1);
  // The grid: Japan's cell and the polar cap are marked, the far side not.
  int row, col;
  CMapIn::CellOf(1383000, 367000, 0, row, col);
  EXPECT_TRUE(v.in.Cell(row, col));
  EXPECT_TRUE(v.in.Cell(0, 0));
  CMapIn::CellOf(-600000, -300000, 0, row, col);
  EXPECT_FALSE(v.in.Cell(row, col));

  int32_t newari = 0;
  EXPECT_TRUE(v.in.Inmap4(1300000, 300000, 1400000, 400000, newari, 0));
  EXPECT_FALSE(v.in.Inmap4(-700000, -400000, -600000, -300000, newari, 0));
  // A box reaching north of 80 N is answered by the cap alone.
  EXPECT_TRUE(v.in.Inmap4(-700000, 790000, -600000, 850000, newari, 0));
  EXPECT_EQ(newari, 0);  // the coarse mode leaves the pending flag alone
  EXPECT_TRUE(v.in.Inmap1(1383000, 367000, 0));
  EXPECT_FALSE(v.in.Inmap1(-600000, -300000, 0));

  float id1, id2, kd1, kd2;
  v.in.Get_idkd(id1, id2, kd1, kd2, 100000, 100000);
  EXPECT_FLOAT_EQ(id2, 90);
  EXPECT_LT(id1, 0);
  EXPECT_THROW(v.in.Get_idkd(id1, id2, kd1, kd2, 0.4f, 100000), runtime::Error);
}

TEST(CMapInTest, FineBoxAndThePendingSides) {
  View v(7, 1125000, 265000, 300);
  ASSERT_EQ(v.in.inmapdatmode(), 0);
  const int32_t W = v.in.West(), S = v.in.South(), E = v.in.East(), N = v.in.North();
  // The box reaches a quarter of the picture beyond each edge.
  EXPECT_LT(W, 1125000);
  EXPECT_GT(E, 1125000);
  EXPECT_LT(S, 265000);
  EXPECT_GT(N, 265000);

  // Points on the edge are outside.
  EXPECT_FALSE(v.in.Inmap1(W, 265000, 0));
  EXPECT_TRUE(v.in.Inmap1(W + 1, 265000, 0));
  EXPECT_FALSE(v.in.Inmap1(1125000, N, 0));

  // Items north, south, east and west of the view: 1, 3, 7, then -1,
  // which stays.
  int32_t newari = 0;
  struct Box {
    int32_t x1, y1, x2, y2;
    int32_t after;
  };
  for (const Box& b : {Box{W, N + 1, E, N + 9, 1}, Box{W, S - 9, E, S - 1, 3},
                       Box{E + 1, S, E + 9, N, 7}, Box{W - 9, S, W - 1, N, -1},
                       Box{W, N + 1, E, N + 9, -1}}) {
    EXPECT_FALSE(v.in.Inmap4(b.x1, b.y1, b.x2, b.y2, newari, 0));
    EXPECT_EQ(newari, b.after);
  }
  newari = 0;
  EXPECT_TRUE(v.in.Inmap4(W - 9, S - 9, E + 9, N + 9, newari, 0));  // round the view
  EXPECT_EQ(newari, 0);
}

TEST(CMapInTest, ModeByScaleAndLatitude) {
  struct Case {
    float viewScale;
    int32_t cy;
    int16_t mode;
  };
  geo::CLhtPic lpx;
  lpx.Make_LpxProperty(0, 7, 200, 150, 0, 0, 300, 0, 0, 15, 15, 0, 0, 0, 0);
  for (const Case& c : {Case{1000, 599999, 0}, Case{1000.5f, 0, 1}, Case{1, 600000, 1},
                        Case{1, -600000, 1}, Case{1, -599999, 0}}) {
    CMapIn in;
    in.ClpX(&lpx);
    in.InmapDataset2(200, 150, 300, 0, c.cy, 0, c.viewScale);
    EXPECT_EQ(in.inmapdatmode(), c.mode) << c.viewScale << " " << c.cy;
  }
}

TEST(CMapInTest, FlightViewBoxFollowsTheHorizon) {
  // A zero projection scale would divide by zero: the top corners are then
  // held at the limit instead, and the box is still made.
  geo::CLhtPic lpx;
  lpx.Make_LpxProperty(0, 7, 200, 150, 1125000, 265000, 300, 0, 0, 15, 15, 0, 0, 0, 0);
  CMapIn in;
  in.ClpX(&lpx);
  in.InmapDataset2(200, 150, 0, 1125000, 265000, -1, 300);
  EXPECT_LT(in.West(), in.East());
  EXPECT_LE(in.South(), in.North());
}

}  // namespace
