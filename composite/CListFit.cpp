/*
 * Finds the centre and padded size of the box around a set of map positions, choosing where to cut
 * the circle of longitudes. Both public fits work out how many points may be read and hand them to
 * Fit, which grows three boxes in one pass and takes its answers from one of them. Nothing is kept
 * between calls, and the results are written only once a box exists.
 */
#include "composite/CListFit.h"

#include <algorithm>
#include <array>

#include "runtime/Number.h"

namespace composite {

namespace {

constexpr int64_t kTurn = 3600000;
constexpr int64_t kHalfTurn = 1800000;
constexpr int32_t kMinExtent = 10000;
constexpr double kMargin = 1.25;

// The box of the points with longitudes shifted by shift turns: -1 moves
// east longitudes a turn west, +1 west longitudes a turn east.
struct Box {
  int64_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int64_t width() const { return xmax - xmin; }
  int64_t height() const { return ymax - ymin; }
  // A shifted box can have its centre past the half turn: 1,790,000 to 1,830,000 gives 1,810,000,
  // which comes back as -1,790,000.
  int64_t centreX() const {
    int64_t c = (xmax + xmin) / 2;
    if (c > kHalfTurn) c -= kTurn;
    if (c <= -kHalfTurn) c += kTurn;
    return c;
  }
  int64_t centreY() const { return (ymax + ymin) / 2; }
};

int64_t Shifted(int64_t x, int shift) {
  if (shift < 0 && x > 0) return x - kTurn;
  if (shift > 0 && x < 0) return x + kTurn;
  return x;
}

int32_t Extent(int64_t size, bool minimum, int64_t cap) {
  const int64_t v = std::min<int64_t>(runtime::CLng(double(size) * kMargin), cap);
  return int32_t(minimum ? std::max<int64_t>(v, kMinExtent) : v);
}

}  // namespace

bool CListFit::Fit(std::span<const int32_t> px, std::span<const int32_t> py, std::size_t n,
                   bool skipUnset, bool minimum, int32_t& retx, int32_t& rety, int32_t& retkw,
                   int32_t& retih) const {
  constexpr std::array<int, 3> kShifts = {-1, 0, 1};
  std::array<Box, 3> boxes;
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (skipUnset && px[i] == 0 && py[i] == 0) continue;
    for (std::size_t v = 0; v < kShifts.size(); ++v) {
      const int64_t x = Shifted(px[i], kShifts[v]), y = py[i];
      Box& b = boxes[v];
      // any stays false until the inner loop is done, so the first usable point starts all three
      // boxes. Growing them from Box's zeros would pull (0, 0) into each.
      if (!any) b = {x, x, y, y};
      b = {std::min(b.xmin, x), std::max(b.xmax, x), std::min(b.ymin, y), std::max(b.ymax, y)};
    }
    any = true;
  }
  if (!any) return false;  // no box: the view stays as it is
  const Box& west = boxes[0];
  const Box& plain = boxes[1];
  const Box& east = boxes[2];
  // Longitudes 1,790,000 and -1,790,000 make plain 3,580,000 wide and both shifted boxes 20,000;
  // the tie goes to east, whose centre is 1,800,000.
  const Box& chosen = (west.width() < plain.width() && west.width() < east.width()) ? west
                      : east.width() < plain.width()                               ? east
                                                                                   : plain;
  retih = Extent(chosen.height(), minimum, INT32_MAX);
  retkw = Extent(chosen.width(), minimum, kHalfTurn);
  retx = int32_t(chosen.centreX());
  rety = int32_t(chosen.centreY());
  return true;
}

bool CListFit::ListfitShs(int16_t n, std::span<const int32_t> px, std::span<const int32_t> py,
                          int16_t minimum, int32_t& retx, int32_t& rety, int32_t& retkw,
                          int32_t& retih, uint8_t) const {
  // n is tested before the cast, as a negative one would turn into a huge count and let the whole
  // arrays through.
  const std::size_t count =
      n <= 0 ? 0 : std::min({std::size_t(n), px.size(), py.size()});
  return Fit(px, py, count, false, minimum != 0, retx, rety, retkw, retih);
}

bool CListFit::ListfitPos(std::span<const int32_t> px, std::span<const int32_t> py,
                          int32_t& retx, int32_t& rety, int32_t& retkw, int32_t& retih) const {
  return Fit(px, py, std::min(px.size(), py.size()), true, false, retx, rety, retkw, retih);
}

}  // namespace composite
