#pragma once
// CMapIn: what the current view of the map picture covers.
//
// Before each drawing the owner asks it to work out, from the projection
// engine of the view, three descriptions of the picture:
//  - sheet flags: which elevation tiles and map sheets (UsgsTileNo 0..42,
//    see CMapinUS.h) lie in the picture (SetInmapUsgs);
//  - a grid of 20-degree cells touched by the picture, over two full turns
//    of longitude so that a map drawn a turn away has cells of its own
//    (InmapDataset2);
//  - a longitude/latitude box around the picture (InmapDataset2).
// It then answers point and rectangle questions from them: in the fine mode
// (0) by the box, in the coarse mode (1) by the grid. The coarse mode is
// taken for small scales (view scale above 1,000) and for views centred at
// 60 degrees or more from the equator, where a box around the picture says
// little.
//
// Positions are LHT (1/10000 degree); picture points pixels (twips on the
// printer), (0, 0) the top-left corner and (2X, 2Y) the bottom-right one,
// where X and Y are the picture's half width and height.
//
// Cells: row 0 is the cap north of 80 N (only cell (0, 0)); rows 1..7 are
// bands of 20 degrees from 80 N down to 60 S, each holding its southern
// edge out (row r covers latitudes above 100 - 20(r+1) up to 100 - 20r
// degrees); row 8 is 60 S and south of it. Column c (0..35) covers
// longitudes 20(c-18) up to, not including, 20(c-17) degrees. Row -1..9 and
// column -1..36 exist to take marks spilling over the edges.
//
// Between drawings the answers describe the last view worked out. Before
// the first one nothing is flagged and the box is empty.
//
// Failures: a picture point the projection engine cannot turn back into a
// position (its inverse fails with an error) is left out of the probes; the
// other probes still count. Get_idkd with a step that rounds to 0 raises
// runtime::Error 11 (division by zero), as the integer division would.
#include <array>
#include <cstdint>

namespace geo {
class CLhtPic;
}

namespace mapengine {

class CMapIn {
 public:
  static constexpr int kSheets = 43;  // 0..42

  // The projection engine of the view (borrowed).
  void ClpX(geo::CLhtPic* lpx) { lpx_ = lpx; }

  // Smallest and largest flagged sheet; 0 and 42 when none is flagged.
  int16_t InmapUsgsMin() const { return min_; }
  int16_t InmapUsgsMax() const { return max_; }
  // 0 fine (box tests), 1 coarse (grid tests).
  int16_t inmapdatmode() const { return mode_; }

  // Whether sheet uno is shown. chimst <> 0: its own flag. chimst = 0: the
  // tiles around Japan also count as shown when one of their finer sheets
  // is (22: 31..38; 24: 40; 25: 41, 42). Numbers outside 0..42: False.
  bool InmapUsgs(int16_t uno, int16_t chimst) const;

  // Fills the sheet flags for a picture of half width X and half height Y.
  // The centre and the four corners are probed and numbered; a corner of
  // another sheet than the centre also has the point halfway to it probed.
  // Then every sheet not yet flagged is tried by the corners and edge
  // midpoints of its rectangle (with wrap <> 0 also those a turn away): the
  // first one that projects visibly (factor above 0.2) into the picture,
  // edges included, flags it.
  void SetInmapUsgs(int32_t X, int32_t Y, int16_t wrap);

  // Fills the grid, the box and the mode. The grid gets the cells under
  // the centre, the edge midpoints and the corners of the picture, the
  // polar cap when the north pole projects strictly inside, and the four
  // cells around every 20-degree node that projects strictly inside. The
  // box is widened by four points a quarter of the picture outside its
  // corners (in the flight view the top two follow the horizon: f = 50 /
  // projScale, x = X -+ 10fX, y = -fY, each held within 30,000), leaving out
  // a point more than 180 degrees of longitude from the centre.
  void InmapDataset2(int32_t X, int32_t Y, float projScale, int32_t centreX, int32_t centreY,
                     int16_t flight, float viewScale);

  // Whether a point lies in the view. Fine: strictly inside the box (an
  // edge is outside). Coarse: its cell (after a shift of wrap turns) is
  // marked.
  bool Inmap1(int32_t px, int32_t py, int16_t wrap) const;

  // Whether an item's box (west px, south py, east px2, north py2) may show.
  // Fine: False when it lies wholly north, south, east or west of the view
  // box (tested in that order), recording that side (1, 2, 4, 8) in newari;
  // newari becomes -1 (all bits) once it holds all four sides, and stays -1.
  // Coarse: True when a cell between the two corners' cells (the south row
  // and the east column taken one further) is marked; a box reaching north
  // of 80 N is answered by the polar cap alone; newari is not touched.
  bool Inmap4(int32_t px, int32_t py, int32_t px2, int32_t py2, int32_t& newari, int16_t wrap) const;

  // The range the graticule draws, in degrees, for a latitude step sti and
  // a longitude step stk in LHT units: id1..id2 (south..north) and kd1..kd2
  // (west..east), each a whole number of steps reaching one step past the
  // view (fine: the box; coarse: the marked part of rows 1..8 and columns
  // 0..34).
  void Get_idkd(float& id1, float& id2, float& kd1, float& kd2, float sti, float stk) const;

  // --- reading aids for the owner and tests ---
  bool Sheet(int n) const { return n >= 0 && n < kSheets && sheets_[n]; }
  bool Cell(int row, int col) const;  // row -1..9, column -1..36
  int32_t West() const { return west_; }
  int32_t South() const { return south_; }
  int32_t East() const { return east_; }
  int32_t North() const { return north_; }

  // The cell (row, column) of a point after a shift of wrap turns.
  static void CellOf(int32_t x, int32_t y, int16_t wrap, int& row, int& col);

 private:
  static constexpr int kRows = 11;  // -1..9
  static constexpr int kCols = 38;  // -1..36
  bool& cell(int row, int col) { return grid_[row + 1][col + 1]; }
  bool cellAt(int row, int col) const { return grid_[row + 1][col + 1]; }

  void Flag(int16_t n);
  // Probes the picture point (x, y): the sheet under it is flagged.
  void ProbePixel(int32_t x, int32_t y, int16_t* number = nullptr);
  // The picture point of a position and its visibility factor.
  float Project(int32_t& x, int32_t& y) const;
  bool Inside(int32_t x, int32_t y, float v, int32_t X, int32_t Y) const;

  geo::CLhtPic* lpx_ = nullptr;
  std::array<bool, kSheets> sheets_{};
  int16_t min_ = 0, max_ = 42;
  std::array<std::array<bool, kCols>, kRows> grid_{};
  int32_t west_ = 0, south_ = 0, east_ = 0, north_ = 0;
  int16_t mode_ = 0;
};

}  // namespace mapengine
