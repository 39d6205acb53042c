/*
 * Finds the place items nearest to a point by offering candidates one at a time to a small table
 * sorted by distance. Both searches store the point in x0_ and y0_ and pass items to TestItem,
 * which filters them, reckons distances and lets Candidate place them; ApplyRange and Report then
 * turn the table into hit arrays. TestNearby picks the items through a grid first, and the plain
 * scan takes over when it returns false. A search does not empty the table, so setMaxno has to run
 * again before a second one.
 */
#include "placeui/CShSeNear.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "placestore/CShsData.h"
#include "placestore/CShsItemk.h"
#include "placeui/CShsNearIndex.h"

namespace placeui {

using placestore::CShsData;
using placestore::ShsItem;
namespace ShsKind = placestore::ShsKind;

namespace {

bool IsShape(uint8_t kind) { return kind >= 160 && kind <= 168; }

// A point item without a usable name: its trimmed name is empty or "*".
bool Unnamed(const ShsItem& item) {
  // Blanks inside the name are skipped as well, so only the non-blank characters count: " * " is
  // unnamed, "* *" is not.
  int chars = 0;
  char16_t only = 0;
  for (char16_t c : item.Name) {
    if (c == u' ') continue;
    if (++chars > 1) return false;
    only = c;
  }
  return chars == 0 || only == u'*';
}

}  // namespace

CShSeNear::CShSeNear(Events& events, CShsNearIndex* index) : events_(events), index_(index) {}

// At least one entry exists even for n of 0 or below; the front() and back() calls elsewhere rely
// on it.
void CShSeNear::setMaxno(int16_t n) { table_.assign(static_cast<std::size_t>(std::max<int16_t>(n, 0)) + 1, {}); }

// n is a position in the table, not in the hit arrays: Report passes over emptied and deleted
// entries, so the two can differ.
int32_t CShSeNear::RetLineno(int16_t n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= table_.size()) return 0;
  return table_[static_cast<std::size_t>(n)].lineno;
}

int32_t CShSeNear::Distance(int32_t px, int32_t py) const {
  // The sum is taken in 64 bits: x0 2,000,000,000 against px -2,000,000,000 gives 4,000,000,000,
  // which is then held to 2,147,483,647.
  const long long d = std::llabs(static_cast<long long>(y0_) - py) + std::llabs(static_cast<long long>(x0_) - px);
  return static_cast<int32_t>(std::min<long long>(d, std::numeric_limits<int32_t>::max()));
}

void CShSeNear::Candidate(int16_t sxno, int32_t item, int32_t point, int32_t d, bool line) {
  // Unused entries stand at 9999999, so the last entry is the bar to beat even while the table
  // fills. Passing this test also guarantees that the search below finds a farther entry.
  if (table_.back().kyori <= d) return;  // not nearer than the last entry
  // Looks for a strictly farther entry, so an equal distance goes behind: 20 offered to 10, 20, 40
  // lands at index 2 and pushes out the 40.
  const auto e = static_cast<std::size_t>(
      std::find_if(table_.begin(), table_.end(), [d](const ShsNearEntry& t) { return t.kyori > d; }) -
      table_.begin());
  const ShsNearEntry entry{sxno, item, d, point};
  if (line) {
    const auto same = std::find_if(table_.begin(), table_.end(), [&](const ShsNearEntry& t) {
      return t.itemno == item && t.itemno != 0 && t.sxno == sxno;
    });
    if (same != table_.end()) {
      if (static_cast<std::size_t>(same - table_.begin()) < e) return;  // a point as near or nearer is in
      // The old entry stands at e or later, so erasing it leaves e valid, and the table keeps its
      // length without losing another item.
      table_.erase(same);
      table_.insert(table_.begin() + static_cast<std::ptrdiff_t>(e), entry);
      return;
    }
  }
  table_.insert(table_.begin() + static_cast<std::ptrdiff_t>(e), entry);
  table_.pop_back();
}

void CShSeNear::TestItem(CShsData& store, int32_t n) {
  const ShsItem* item = std::as_const(store).Item(n);
  if (!item || item->kubun == ShsKind::Deleted) return;
  const int16_t slot = store.Tagno();
  if (!ShsKind::IsLineKind(item->kubun)) {
    int32_t d = Distance(item->px, item->py);
    if (IsShape(item->kubun) && kiroPicHos_ != 0) {
      // vsize takes no item number, so the cursor has to stand on n first.
      store.setSno(n);
      const double s = store.vsize();
      // A size of 0 fails this test, since d is never negative, and so never reaches the division.
      if (kiroPicHos_ * s > d) d = static_cast<int32_t>(std::nearbyint(d / s * 10));
    }
    // Most items are farther than the table's last entry: dropped before
    // their names are looked at.
    if (table_.back().kyori <= d) return;
    if (mode_ != 1 && Unnamed(*item)) return;
    Candidate(slot, n, 0, d, false);
    return;
  }
  if (mode_ == 3) return;
  // Never past the end of the set's point array, whatever the item claims.
  // The bound is the line's own first point: the set's cursor (Px_Real) may
  // stand on any item, left there by an earlier call.
  const int32_t last = std::min<int64_t>(store.LinePointmax(n), int64_t{store.TotalLineEnd()} - item->px);
  for (int32_t p = 0; p <= last; ++p)
    Candidate(slot, n, p, Distance(store.Get_LineX(n, p), store.Get_LineY(n, p)), true);
}

bool CShSeNear::TestNearby(CShsData& store) {
  // Every false return comes before the first TestItem call; otherwise the plain scan that follows
  // would offer the same items twice.
  if (!index_ || !store.SysFile()) return false;
  // The groups taking part, as item ranges; the grid keeps the scan's order
  // only when they ascend without overlapping.
  struct Range {
    int32_t first, last;
  };
  std::vector<Range> ranges;
  for (int g = store.GrpSta(); g <= store.Grpend(); ++g) {
    const placestore::ShsGroup* group = std::as_const(store).Group(static_cast<int16_t>(g));
    if (!group || !group->GrpInmap || group->KenDisable) continue;
    if (group->GrpName.empty() || group->GrpName.front() == u'!') continue;
    const Range r{std::max(group->KenStasno, store.Shsmin()), std::min(group->KenEndsno, store.ShsUbound())};
    if (r.first > r.last) continue;
    // Ranges such as 1..50 and 40..90 end the grid search: the plain scan would test 40..50 twice,
    // and the lookup below needs ascending, separate ranges.
    if (!ranges.empty() && r.first <= ranges.back().last) return false;
    ranges.push_back(r);
  }
  if (!index_->Covers(store)) index_->Build(store);
  // A shape's distance can shrink with its size, which the raw distance given to the grid does not
  // reflect.
  if (!index_->Usable() || (kiroPicHos_ != 0 && index_->HasShapes())) return false;
  if (ranges.empty()) return true;
  const CShsData& s = store;
  // The distance item n enters the table with, as TestItem reckons it.
  auto entry = [&](int32_t n) -> std::optional<int32_t> {
    // Finds the first range starting after n, so only the one before it can hold n: with 1..10 and
    // 21..30, item 15 is checked against 1..10 and turned away.
    const auto r = std::upper_bound(ranges.begin(), ranges.end(), n,
                                    [](int32_t v, const Range& x) { return v < x.first; });
    if (r == ranges.begin() || n > std::prev(r)->last) return std::nullopt;
    const ShsItem* item = s.Item(n);
    if (!item || item->kubun == ShsKind::Deleted) return std::nullopt;
    if (plevel_ != 0 && item->plevel > plevel_) return std::nullopt;
    if (!ShsKind::IsLineKind(item->kubun)) {
      if (mode_ != 1 && Unnamed(*item)) return std::nullopt;
      // The filters and distances here have to stay in step with TestItem and the level test in
      // GetList_Near, or the grid would choose other items than the scan.
      return Distance(item->px, item->py);
    }
    if (mode_ == 3) return std::nullopt;
    const int32_t last = std::min<int64_t>(s.LinePointmax(n), int64_t{s.TotalLineEnd()} - item->px);
    if (last < 0) return std::nullopt;
    int32_t best = std::numeric_limits<int32_t>::max();
    for (int32_t p = 0; p <= last; ++p) best = std::min(best, Distance(s.Get_LineX(n, p), s.Get_LineY(n, p)));
    return best;
  };
  std::vector<int32_t> items;
  index_->Near(x0_, y0_, table_.size(), entry, items);
  // The grid only selects items; TestItem reckons them again to fill the table with slots and
  // point numbers.
  for (const int32_t n : items) TestItem(store, n);
  return true;
}

void CShSeNear::ApplyRange() {
  // Only the item number is cleared. The distance stays, so GetList_Near still hands out the true
  // best distance along with no hit for that entry.
  if (minhani_ != 0 && minhani_ < table_.front().kyori) table_.front().itemno = 0;
}

int16_t CShSeNear::Report(std::vector<int16_t>& llsx, std::vector<int32_t>& llsh) {
  std::vector<int16_t> sx;
  std::vector<int32_t> sh;
  for (const ShsNearEntry& t : table_) {
    if (t.itemno == 0) continue;
    if (const CShsData* store = events_.Store(t.sxno); store && store->Get_Shskubun(t.itemno) == ShsKind::Deleted)
      continue;
    sx.push_back(t.sxno);
    sh.push_back(t.itemno);
  }
  const auto count = static_cast<int16_t>(sh.size());
  if (count > 0) {
    llsx = std::move(sx);
    llsh = std::move(sh);
  }
  return count;
}

int16_t CShSeNear::GetList_Near(int32_t x, int32_t y, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh,
                                int32_t& retkyori, int16_t msxmax) {
  x0_ = x;
  y0_ = y;
  for (int slot = 0; slot <= msxmax; ++slot) {
    if (!events_.InUse(static_cast<int16_t>(slot))) continue;
    CShsData* store = events_.Store(static_cast<int16_t>(slot));
    if (!store) continue;
    if (TestNearby(*store)) continue;
    for (int g = store->GrpSta(); g <= store->Grpend(); ++g) {
      const placestore::ShsGroup* group = store->Group(static_cast<int16_t>(g));
      if (!group || !group->GrpInmap || group->KenDisable) continue;
      if (group->GrpName.empty() || group->GrpName.front() == u'!') continue;
      const int32_t last = std::min(group->KenEndsno, store->ShsUbound());
      // Items are tested in ascending order within each group, which decides who stays ahead among
      // equal distances.
      for (int32_t n = std::max(group->KenStasno, store->Shsmin()); n <= last; ++n)
        if (plevel_ == 0 || std::as_const(*store).Item(n)->plevel <= plevel_) TestItem(*store, n);
    }
  }
  ApplyRange();
  retkyori = table_.front().kyori;
  if (retkyori >= kNoDistance) return 0;
  return Report(llsx, llsh);
}

int16_t CShSeNear::GetList_NearList(int32_t x, int32_t y, int32_t orgsu, const std::vector<int16_t>& orgllsx,
                                    const std::vector<int32_t>& orgllsh, std::vector<int16_t>& llsx,
                                    std::vector<int32_t>& llsh) {
  x0_ = x;
  y0_ = y;
  if (orgsu != 0) {
    // The shorter array sets the number of rows; orgsu acts only as a switch and does not limit
    // them.
    const std::size_t rows = std::min(orgllsh.size(), orgllsx.size());
    for (std::size_t i = 0; i < rows; ++i) {
      const int16_t slot = orgllsx[i];
      CShsData* store = events_.Store(slot);
      if (!store) continue;
      const int32_t n = orgllsh[i];
      // With plevel 10, a row of slot 0 passes up to level 10 and a row of slot 3 up to level 12.
      const int limit = slot == 0 ? plevel_ : plevel_ + 2;
      if (plevel_ == 0 || store->Get_Shspl(n) <= limit) TestItem(*store, n);
    }
  }
  ApplyRange();
  return Report(llsx, llsh);
}

}  // namespace placeui
