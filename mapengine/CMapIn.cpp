/*
 * Decides which sheets, points and boxes fall in the current map view by probing the projection
 * both ways: picture points are turned into positions, and known positions are projected into the
 * picture. SetInmapUsgs fills the sheet flags and InmapDataset2 the grid, box and mode; each
 * clears its own results first and neither needs the other. Both have to run again after the
 * projection changes, since the const queries only read what was stored. The mode then decides
 * whether Inmap1, Inmap4 and Get_idkd use the box or the grid.
 */
#include "mapengine/CMapIn.h"

#include <algorithm>
#include <cmath>

#include "geo/CLhtPic.h"
#include "mapengine/CMapinUS.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

constexpr int64_t kTurn = 3600000;
constexpr int32_t kCellSize = 200000;
constexpr float kVisible = 0.2f;

// The rectangle a sheet is probed by (west, east, north, south).
struct Probe {
  int32_t W, E, N, S;
};

struct SheetProbe {
  int16_t n;
  Probe r;
};

// Sheets whose rectangle is not the plain 40 x 50 degree tile.
constexpr SheetProbe kSheetProbes[] = {
    {22, {1200000, 1300000, 400000, -100000}},
    {24, {1400000, 1600000, 900000, 430000}},
    {25, {1400000, 1600000, 360000, -100000}},
    {27, {-900000, 900000, -600000, -899999}},
    {31, {1300000, 1400000, 400000, 370000}},
    {32, {1300000, 1320000, 370000, -100000}},
    {33, {1320000, 1340000, 370000, -100000}},
    {34, {1340000, 1360000, 370000, -100000}},
    {35, {1360000, 1370000, 370000, -100000}},
    {36, {1370000, 1380000, 370000, -100000}},
    {37, {1380000, 1390000, 370000, -100000}},
    {38, {1390000, 1400000, 370000, -100000}},
    {40, {1400000, 1600000, 430000, 400000}},
    {41, {1400000, 1600000, 400000, 380000}},
    {42, {1400000, 1600000, 380000, 360000}},
};

// Band edges of the plain tiles by n Mod 3.
constexpr int32_t kBandNorth[3] = {800000, 400000, -100000};
constexpr int32_t kBandSouth[3] = {400000, -100000, -600000};

// The table is searched first; other numbers run north to south in threes, then one column east.
// Sheet 23 gives 23 / 3 = 7 and 23 % 3 = 2, so 100 to 140 E and 10 to 60 S.
Probe ProbeOf(int n) {
  for (const SheetProbe& p : kSheetProbes)
    if (p.n == n) return p.r;
  const int32_t W = 400000 * (n / 3) - 1800000;
  return {W, W + 400000, kBandNorth[n % 3], kBandSouth[n % 3]};
}

// Nearest integer, halves to even, of a value known to be small.
int32_t N(double v) { return runtime::CLng(v); }

}  // namespace

void CMapIn::CellOf(int32_t x, int32_t y, int16_t wrap, int& row, int& col) {
  if (y > 800000) {
    row = 0;
    col = 0;
    return;
  }
  // 35 N gives (1000000 - 350000) / 200000 = row 3. Exactly 80 N gives row 1, because only
  // latitudes above it went to the cap.
  row = y < -600000 ? 8 : static_cast<int>((1000000 - static_cast<int64_t>(y)) / kCellSize);
  // Whole turns come off toward zero, as repeated subtraction would take
  // them, so -1 stays in the western half and 3,600,000 becomes 0.
  const int64_t shifted = (static_cast<int64_t>(x) + kTurn * wrap) % kTurn;
  // Adding a turn makes the value positive before the division, so columns stay within 0..35: 139
  // E gives 4990000 / 200000 = 24.
  col = static_cast<int>((shifted + kTurn) / kCellSize);
}

bool CMapIn::Cell(int row, int col) const {
  if (row < -1 || row > 9 || col < -1 || col > 36) return false;
  return cellAt(row, col);
}

bool CMapIn::InmapUsgs(int16_t uno, int16_t chimst) const {
  if (uno < 0 || uno >= kSheets) return false;
  if (sheets_[uno]) return true;
  if (chimst != 0) return false;
  auto any = [&](int lo, int hi) {
    for (int i = lo; i <= hi; ++i)
      if (sheets_[i]) return true;
    return false;
  };
  switch (uno) {
    case 22: return any(31, 38);
    case 24: return sheets_[40];
    case 25: return sheets_[41] || sheets_[42];
    default: return false;
  }
}

void CMapIn::Flag(int16_t n) {
  if (n < 0 || n >= kSheets) return;
  sheets_[n] = true;
  min_ = std::min(min_, n);
  max_ = std::max(max_, n);
}

void CMapIn::ProbePixel(int32_t x, int32_t y, int16_t* number) {
  try {
    // The call overwrites x and y with the position, which is what the sheet number is then looked
    // up from.
    lpx_->PicXYtoLht(x, y);
  } catch (const runtime::Error&) {
    return;  // no position for this point: it tells nothing
  }
  const int16_t n = CMapinUS().Get_Usgsno(x, y);
  Flag(n);
  if (number) *number = n;
}

float CMapIn::Project(int32_t& x, int32_t& y) const { return lpx_->LHTtoPICXY1(x, y); }

void CMapIn::SetInmapUsgs(int32_t X, int32_t Y, int16_t wrap) {
  sheets_.fill(false);
  // Inverted limits let the first flagged sheet set both ends, and max_ < min_ at the end means
  // that nothing was flagged.
  min_ = kSheets;
  max_ = -1;
  if (lpx_) {
    // k is the last index tried in pts, whose first six points are the unshifted ones; the order
    // of that table therefore matters.
    const int k = wrap != 0 ? 11 : 5;
    int16_t centre = -1;
    ProbePixel(X, Y, &centre);
    const int32_t corners[4][2] = {{0, 0}, {0, 2 * Y}, {2 * X, 0}, {2 * X, 2 * Y}};
    const int32_t halfX = X / 2, halfY = Y / 2;
    const int32_t farX = N(1.5 * X), farY = N(1.5 * Y);
    const int32_t halfway[4][2] = {{halfX, halfY}, {halfX, farY}, {farX, halfY}, {farX, farY}};
    for (int i = 0; i < 4; ++i) {
      // Starting from the centre's number makes a corner that cannot be turned back count as the
      // same sheet, so its halfway point is skipped. If the centre itself failed, centre is -1 and
      // a corner with a sheet number does get its halfway probe.
      int16_t n = centre;
      ProbePixel(corners[i][0], corners[i][1], &n);
      if (n != centre) ProbePixel(halfway[i][0], halfway[i][1]);
    }
    for (int16_t n = 0; n < kSheets; ++n) {
      if (sheets_[n]) continue;
      const Probe r = ProbeOf(n);
      const int32_t M = (r.N + r.S) / 2;
      const int32_t pts[12][2] = {{r.W, r.N},
                                  {r.W, r.S},
                                  {r.E, r.N},
                                  {r.E, r.S},
                                  {r.W, M},
                                  {r.E, M},
                                  {r.W + 3600000, r.N},
                                  {r.W + 3600000, r.S},
                                  {r.E - 3600000, r.N},
                                  {r.E - 3600000, r.S},
                                  {r.W + 3600000, M},
                                  {r.E - 3600000, M}};
      for (int p = 0; p <= k; ++p) {
        // Project overwrites its arguments with picture coordinates, so it works on copies.
        int32_t x = pts[p][0], y = pts[p][1];
        const float v = Project(x, y);
        if (v > kVisible && x >= 0 && x <= 2 * X && y >= 0 && y <= 2 * Y) {
          Flag(n);
          break;
        }
      }
    }
  }
  // Only the range opens up here; the flags themselves stay false.
  if (max_ < min_) {
    min_ = 0;
    max_ = 42;
  }
}

bool CMapIn::Inside(int32_t x, int32_t y, float v, int32_t X, int32_t Y) const {
  return x > 0 && x < 2 * X && y > 0 && y < 2 * Y && v > kVisible;
}

void CMapIn::InmapDataset2(int32_t X, int32_t Y, float projScale, int32_t centreX, int32_t centreY,
                           int16_t flight, float viewScale) {
  for (auto& row : grid_) row.fill(false);
  // The box starts inside out, two turns each way, so the first accepted point sets all four
  // sides. If none is accepted it stays inverted and the fine tests find nothing inside.
  west_ = south_ = 7200000;
  east_ = north_ = -7200000;
  if (lpx_) {
    // Grid pass.
    const int32_t probes[9][2] = {{X, Y},     {X, 0},     {X, 2 * Y}, {0, Y},        {2 * X, Y},
                                  {0, 0},     {0, 2 * Y}, {2 * X, 0}, {2 * X, 2 * Y}};
    for (const auto& p : probes) {
      int32_t x = p[0], y = p[1];
      try {
        lpx_->PicXYtoLht(x, y);
      } catch (const runtime::Error&) {
        continue;
      }
      int row, col;
      CellOf(x, y, 0, row, col);
      cell(row, col) = true;
    }
    {
      int32_t x = 0, y = 900000;
      const float v = Project(x, y);
      if (Inside(x, y, v, X, Y)) cell(0, 0) = true;
    }
    // Node (r, c) is the corner shared by rows r - 1 and r and columns c - 1 and c. With r = 3 and
    // c = 25 it lies at 40 N, 140 E and marks rows 2 and 3 in columns 24 and 25. For c = 0 the
    // marks spill into column -1.
    for (int r = 1; r <= 8; ++r) {
      const int32_t lat = r == 8 ? -600000 : (5 - r) * kCellSize;
      for (int c = 0; c <= 35; ++c) {
        int32_t x = (c - 18) * kCellSize, y = lat;
        const float v = Project(x, y);
        if (!Inside(x, y, v, X, Y)) continue;
        if (r == 1) {
          cell(0, 0) = cell(1, c - 1) = cell(1, c) = true;
        } else {
          cell(r - 1, c - 1) = cell(r - 1, c) = cell(r, c - 1) = cell(r, c) = true;
        }
      }
    }

    // Box pass.
    auto held = [](double v) {
      // A projScale of 0 makes f infinite, and infinity times 0 is NaN, which clamp would pass
      // through. The clamp handles the infinities before they are rounded to integers.
      if (std::isnan(v)) return 0.0;
      return std::clamp(v, -30000.0, 30000.0);
    };
    int32_t top[2][2];
    if (flight != 0) {
      // With projScale 500, X = 400 and Y = 300, f is 0.1: the top points lie at x = 0 and 800, y
      // = -30.
      const double f = 50.0 / static_cast<double>(projScale);
      const int32_t ty = N(held(-f * Y));
      top[0][0] = N(held(X - 10.0 * f * X));
      top[1][0] = N(held(X + 10.0 * f * X));
      top[0][1] = top[1][1] = ty;
    } else {
      top[0][0] = N(-0.25 * X);
      top[1][0] = N(2.25 * X);
      top[0][1] = top[1][1] = N(-0.25 * Y);
    }
    const int32_t pts[4][2] = {{top[0][0], top[0][1]},
                               {top[1][0], top[1][1]},
                               {N(-0.25 * X), N(2.25 * Y)},
                               {N(2.25 * X), N(2.25 * Y)}};
    for (const auto& p : pts) {
      int32_t x = p[0], y = p[1];
      try {
        lpx_->PicXYtoLht(x, y);
      } catch (const runtime::Error&) {
        continue;
      }
      if (std::llabs(static_cast<int64_t>(x) - centreX) > 1800000) continue;
      west_ = std::min(west_, x);
      east_ = std::max(east_, x);
      south_ = std::min(south_, y);
      north_ = std::max(north_, y);
    }
  }
  mode_ = (viewScale > 1000.0f || std::llabs(static_cast<int64_t>(centreY)) >= 600000) ? 1 : 0;
}

bool CMapIn::Inmap1(int32_t px, int32_t py, int16_t wrap) const {
  // The fine test compares plain longitudes; wrap takes effect only in the coarse mode.
  if (mode_ == 0) return west_ < px && px < east_ && south_ < py && py < north_;
  int row, col;
  CellOf(px, py, wrap, row, col);
  return cellAt(row, col);
}

bool CMapIn::Inmap4(int32_t px, int32_t py, int32_t px2, int32_t py2, int32_t& newari,
                    int16_t wrap) const {
  if (mode_ == 0) {
    int32_t side = 0;
    if (py > north_) side = 1;
    else if (py2 < south_) side = 2;
    else if (px > east_) side = 4;
    else if (px2 < west_) side = 8;
    else return true;
    // newari gathers sides over successive calls: holding 7 (north, south, east), a box to the
    // west adds 8 and turns it into -1.
    if (newari != -1) {
      // Once the pending outline has been seen off every side it may circle
      // the view: -1 then marks it as one to draw.
      newari = (newari == (15 & ~side)) ? -1 : (newari | side);
    }
    return false;
  }
  int r1, c1, r2, c2;
  CellOf(px, py, wrap, r1, c1);
  // One row further south can reach row 9, and c2 below column 36; the grid's spare edge cells
  // make these indices valid.
  r1 += 1;
  CellOf(px2, py2, wrap, r2, c2);
  c2 += 1;
  // CellOf gives column 0 to points north of 80 N, so c2 says nothing about the box's east edge
  // here.
  if (r2 == 0) return cellAt(0, 0);
  for (int r = r2; r <= r1; ++r)
    for (int c = c1; c <= c2; ++c)
      if (cellAt(r, c)) return true;
  return false;
}

void CMapIn::Get_idkd(float& id1, float& id2, float& kd1, float& kd2, float sti, float stk) const {
  const int32_t s = N(sti), t = N(stk);
  if (s == 0 || t == 0) throw runtime::Error(runtime::ErrDivisionByZero);
  auto deg = [](int64_t steps, float step) {
    return static_cast<float>(static_cast<double>(steps) * step / 10000.0);
  };
  if (mode_ == 0) {
    // Integer division drops toward zero, which for a negative south edge is inward; the extra
    // step makes up for it. With 5-degree steps, 35.2 S gives -7 - 1 = -8, so 40 S.
    id1 = deg(south_ / s - 1, sti);
    id2 = deg(north_ / s + 1, sti);
    kd1 = deg(west_ / t - 1, stk);
    kd2 = deg(east_ / t + 1, stk);
    return;
  }
  auto colMarked = [&](int c) {
    for (int r = 1; r <= 8; ++r)
      if (cellAt(r, c)) return true;
    return false;
  };
  auto rowMarked = [&](int r) {
    for (int c = 0; c <= 34; ++c)
      if (cellAt(r, c)) return true;
    return false;
  };
  int c1 = -1, c2 = -1, r1 = -1, r2 = -1;
  for (int c = 0; c <= 34 && c1 < 0; ++c)
    if (colMarked(c)) c1 = c;
  if (c1 >= 0)
    for (int c = c1; c <= 34; ++c)
      if (colMarked(c)) c2 = c;
  for (int r = 1; r <= 8 && r1 < 0; ++r)
    if (rowMarked(r)) r1 = r;
  if (r1 >= 0)
    for (int r = r1; r <= 8; ++r)
      if (rowMarked(r)) r2 = r;

  // r1 is the northernmost marked row. Row 3 ends at 40 N, so 10-degree steps give 4 + 1 = 5 and
  // id2 = 50.
  if (r1 == 0 || r1 == 1) id2 = deg(900000 / s, sti);
  else if (r1 == 8) id2 = deg(-900000 / s, sti);
  else id2 = deg((5 - r1) * kCellSize / s + 1, sti);

  if (r2 == 0) id1 = deg(900000 / s, sti);
  else if (r2 == 7 || r2 == 8) id1 = deg(-900000 / s, sti);
  else id1 = deg((4 - r2) * kCellSize / s - 1, sti);

  // Column c1 starts at 20 * c1 - 360 degrees, while kd2 is taken 40 degrees past the east edge of
  // c2: columns 24 to 25 with 10-degree steps give 120 to 200.
  kd1 = deg((20 * c1 - 360) * 10000 / t, stk);
  kd2 = deg((20 * c2 - 300) * 10000 / t, stk);
}

}  // namespace mapengine
