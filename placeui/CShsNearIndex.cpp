/*
 * Sorts the points of a store into a grid of cells and, for a query point, collects candidate
 * items ring by ring until no nearer one can remain. Build finds the extent, picks the cell size
 * and packs the item numbers into cells_, with start_ telling where each cell begins. Near walks
 * these arrays and asks the caller's entry for the distance of each item it meets. It checks
 * neither Covers nor Usable, so both are to be asked first. It also writes seen_ and query_, so
 * one index cannot serve two queries at once.
 */
#include "placeui/CShsNearIndex.h"

#include <algorithm>
#include <cmath>

#include "placestore/CShsData.h"
#include "placestore/CShsItemk.h"

namespace placeui {

using placestore::CShsData;
using placestore::ShsItem;
namespace ShsKind = placestore::ShsKind;

namespace {

// Rounds down also below zero, where plain division rounds towards zero: with b 10, -1 and -10
// give -1 and -11 gives -2. b must be positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

CShsNearIndex::Shape CShsNearIndex::ShapeOf(const CShsData& store) {
  Shape s;
  s.store = &store;
  s.shsmax = store.Shsmax();
  s.shsUbound = store.ShsUbound();
  s.lineEnd = store.TotalLineEnd();
  s.grpSta = store.GrpSta();
  s.grpEnd = store.Grpend();
  s.kenUbound = store.KenUbound();
  return s;
}

void CShsNearIndex::Forget() {
  shape_ = Shape{};
  usable_ = false;
  shapes_ = false;
  start_.clear();
  cells_.clear();
  seen_.clear();
}

bool CShsNearIndex::Covers(const CShsData& store) const { return shape_.store && shape_ == ShapeOf(store); }

// Clamping matters for query points outside the extent: they start from a border cell, and their
// true distances are only larger than the ring rule in Near assumes.
int64_t CShsNearIndex::CellX(int64_t x) const { return std::clamp<int64_t>(FloorDiv(x - minx_, cw_), 0, cols_ - 1); }
int64_t CShsNearIndex::CellY(int64_t y) const { return std::clamp<int64_t>(FloorDiv(y - miny_, ch_), 0, rows_ - 1); }

void CShsNearIndex::Build(const CShsData& store) {
  Forget();
  shape_ = ShapeOf(store);
  usable_ = true;
  struct Filed {
    int32_t x, y, item;
  };
  std::vector<Filed> filed;
  const int32_t lineEnd = store.TotalLineEnd();
  for (int32_t n = store.Shsmin(); n <= store.ShsUbound(); ++n) {
    const ShsItem* item = store.Item(n);
    if (!item) continue;
    if (item->kubun >= 160 && item->kubun <= 168) shapes_ = true;
    if (!ShsKind::IsLineKind(item->kubun)) {
      filed.push_back({item->px, item->py, n});
      continue;
    }
    const int32_t last = store.LinePointmax(n);
    if (last < 0) continue;
    // For a line item px is the index of its first point in the shared point array, so px 10 with
    // last 3 needs entry 13. The sum is made in 64 bits so that it cannot overflow.
    if (item->px < 0 || int64_t{item->px} + last > lineEnd) {
      usable_ = false;  // points outside the array read as (0, 0): left to the plain scan
      return;
    }
    for (int32_t p = 0; p <= last; ++p) filed.push_back({store.Get_LineX(n, p), store.Get_LineY(n, p), n});
  }
  // Indexed by the item number itself, hence one entry more than the highest number.
  seen_.assign(static_cast<std::size_t>(std::max(store.ShsUbound(), 0)) + 1, 0);
  query_ = 0;
  // A single empty cell lets Near run unchanged on a store without points.
  if (filed.empty()) {
    cols_ = rows_ = 1;
    start_.assign(2, 0);
    return;
  }
  int64_t minx = filed[0].x, maxx = minx, miny = filed[0].y, maxy = miny;
  for (const Filed& f : filed) {
    minx = std::min<int64_t>(minx, f.x);
    maxx = std::max<int64_t>(maxx, f.x);
    miny = std::min<int64_t>(miny, f.y);
    maxy = std::max<int64_t>(maxy, f.y);
  }
  // About two filed points a cell, the cells square in map units.
  const double w = static_cast<double>(maxx - minx + 1), h = static_cast<double>(maxy - miny + 1);
  // For 5,000 points in an extent of 1000 by 1000, the side is the root of 400, 20, which gives 50
  // by 50 cells.
  const double side = std::max(1.0, std::sqrt(w * h * 2.0 / static_cast<double>(filed.size())));
  cw_ = ch_ = static_cast<int64_t>(std::ceil(side));
  minx_ = minx;
  miny_ = miny;
  // 100,000 points in a strip 100,000 wide and 1 high give side 2 and 50,000 columns, cut to 4096;
  // cw_ then grows to 99999 / 4096 + 1 = 25, so the last point still falls inside the grid.
  cols_ = std::clamp<int64_t>((maxx - minx) / cw_ + 1, 1, 4096);
  rows_ = std::clamp<int64_t>((maxy - miny) / ch_ + 1, 1, 4096);
  // Narrow sets would make thin cells: keep the count bounded, the sides
  // grown to cover the set.
  cw_ = std::max<int64_t>(cw_, (maxx - minx) / cols_ + 1);
  ch_ = std::max<int64_t>(ch_, (maxy - miny) / rows_ + 1);
  const auto cells = static_cast<std::size_t>(cols_ * rows_);
  start_.assign(cells + 1, 0);
  std::vector<uint32_t> cellOf(filed.size());
  for (std::size_t i = 0; i < filed.size(); ++i) {
    const auto c = static_cast<uint32_t>(CellY(filed[i].y) * cols_ + CellX(filed[i].x));
    cellOf[i] = c;
    ++start_[c + 1];
  }
  // Turns counts into starts: cells holding 2, 0 and 1 entries give 0, 2, 2, 3. The copy in at
  // then serves as the write position of each cell, leaving start_ intact.
  for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
  cells_.assign(filed.size(), 0);
  std::vector<uint32_t> at(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < filed.size(); ++i) cells_[at[cellOf[i]]++] = filed[i].item;
}

void CShsNearIndex::Near(int32_t x0, int32_t y0, std::size_t want, const Entry& entry, std::vector<int32_t>& items) {
  items.clear();
  if (++query_ == 0) {  // the counter went round: start the marks afresh
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  const int64_t qx = CellX(x0), qy = CellY(y0);
  // The largest ring that still touches the grid, so the search ends even when fewer than want
  // items take part.
  const int64_t reach = std::max({qx, cols_ - 1 - qx, qy, rows_ - 1 - qy});
  // The cell sides can differ after Build has stretched them; the shorter one keeps the distance
  // bound true in both directions.
  const int64_t side = std::min(cw_, ch_);
  std::vector<int32_t> dist;
  auto visit = [&](int64_t cx, int64_t cy) {
    if (cx < 0 || cy < 0 || cx >= cols_ || cy >= rows_) return;
    const auto c = static_cast<std::size_t>(cy * cols_ + cx);
    for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
      const int32_t n = cells_[k];
      uint32_t& mark = seen_[static_cast<std::size_t>(n)];
      if (mark == query_) continue;
      // Marked before entry is asked, so a line filed in many cells, or an item that takes no
      // part, is asked about once per query.
      mark = query_;
      if (const std::optional<int32_t> d = entry(n)) {
        items.push_back(n);
        dist.push_back(*d);
      }
    }
  };
  std::vector<int32_t> work;
  for (int64_t r = 0; r <= reach; ++r) {
    if (r == 0) {
      visit(qx, qy);
    } else {
      for (int64_t cx = qx - r; cx <= qx + r; ++cx) {
        visit(cx, qy - r);
        visit(cx, qy + r);
      }
      // The corners were visited with the rows above, so the columns leave them out.
      for (int64_t cy = qy - r + 1; cy <= qy + r - 1; ++cy) {
        visit(qx - r, cy);
        visit(qx + r, cy);
      }
    }
    // Every item not seen yet is at least r * side + 1 away.
    if (want > 0 && dist.size() >= want) {
      // With side 20, items unseen after ring 2 are at least 41 away, so a want-th distance of 40
      // or less ends the search. nth_element reorders its input, hence the copy. With want 0 every
      // ring is visited.
      work = dist;
      std::nth_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(want - 1), work.end());
      if (work[want - 1] <= r * side) break;
    }
  }
  std::sort(items.begin(), items.end());
}

}  // namespace placeui
