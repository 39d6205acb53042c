/*
 * Turns lists of item numbers into the rows of the result list in one of several orders. An item
 * first yields one key per order, the keys are sorted, and the rows are then read from the stores
 * in the sequence of the chosen key list. The keys stay when the rows are rebuilt, so another
 * order or another expanded line needs only the last step.
 */
#include "placeui/CShsList.h"

#include <algorithm>
#include <tuple>

#include "geo/WinHtml.h"
#include "placestore/CShsData.h"
#include "placestore/ShsText.h"
#include "runtime/Number.h"

namespace placeui {

using placestore::CShsData;
using runtime::ustring;

CShsList::CShsList(Events& events) : events_(events) {}

// An index out of range answers a shared empty row; a reference into the list holds only until the
// rows are rebuilt.
const CShsList::ShsListRow& CShsList::Row(int32_t n) const {
  static const ShsListRow kNone;
  return n >= 0 && n < ListSu() ? rows_[static_cast<std::size_t>(n)] : kNone;
}

int16_t CShsList::Type(int16_t narabi) { return narabi >= 0 && narabi < kSortTypes ? narabi : 0; }

void CShsList::Clear() {
  rows_.clear();
  for (auto& k : keys_) k.clear();
}

// setSno makes the item the store's current one, which the getters after it read, so it must come
// first. The separating commas let the second field decide between equal first ones.
void CShsList::ItemKeys(CShsData& store, int32_t item, bool Dakucut) {
  store.setSno(item);
  const ustring n = store.Name();
  const ustring y = store.Yomi();
  const ustring comma = u",";
  const int16_t slot = store.Tagno();
  const ustring byName = n + comma + y + comma;
  keys_[0].push_back({byName, slot, item});
  keys_[1].push_back({byName, slot, item});
  const ustring plain = Dakucut ? placestore::ShsText::KanaPlain(y) : y;
  keys_[2].push_back({plain + comma + n + comma, slot, item});
  keys_[3].push_back({geo::WinHtml::YomiToRomaji(y) + comma + n + comma, slot, item});
}

void CShsList::SortKeys() {
  // Order 0 is left out because it keeps the sequence the caller gave.
  for (int t = 1; t < kSortTypes; ++t)
    std::sort(keys_[t].begin(), keys_[t].end(), [](const ShsListSortKey& a, const ShsListSortKey& b) {
      // Equal texts go by item number, then set: item 3 of set 7 comes before item 5 of set 2.
      return std::tie(a.text, a.itemno, a.sxno) < std::tie(b.text, b.itemno, b.sxno);
    });
}

void CShsList::AddItemRows(CShsData& store, int32_t item, int32_t nowshs, bool lineshow) {
  store.setSno(item);
  ShsListRow row;
  row.sxno = store.Tagno();
  row.itemno = item;
  row.name = store.Name();
  // Depends on sortType_, so RowsFromKeys sets that before it adds rows.
  row.yomi = sortType_ == 3 ? geo::WinHtml::YomiToRomaji(store.Yomi()) : store.Yomi();
  row.px = store.px();
  row.py = store.py();
  row.kubun = store.kubun();
  row.plevel = store.plevel();
  row.codestr = store.CodeStr();
  row.flink = store.Get_flink(item, 1);
  rows_.push_back(row);
  if (!lineshow || item != nowshs || !store.IsLine(item)) return;
  // Point 0 is the item row itself; the points are read only as far as the
  // set's point array reaches.
  const int32_t last = std::min(store.LinePointmax(item), store.TotalLineEnd() - store.Px_Real());
  for (int32_t p = 1; p <= last; ++p) {
    ShsListRow point;
    point.sxno = row.sxno;
    point.itemno = item;
    point.lineno = p;
    point.kubun = row.kubun;
    const int32_t x = store.Get_LineX(item, p);
    const int32_t y = store.Get_LineY(item, p);
    if (x != 0 || y != 0) {
      point.name = u"#" + runtime::CStr(p);
      point.px = x;
      point.py = y;
    }
    // A point at 0,0 still gets its row, unnamed, so point p stays p rows below its item.
    rows_.push_back(std::move(point));
  }
}

// t indexes keys_ unchecked, hence Type() in the callers. A key whose store is gone gives no row
// but remains in the keys.
void CShsList::RowsFromKeys(int16_t t, int32_t nowshs, bool lineshow, CShsData* store) {
  rows_.clear();
  sortType_ = t;
  for (const ShsListSortKey& key : keys_[t]) {
    CShsData* s = store ? store : events_.Store(key.sxno);
    if (s) AddItemRows(*s, key.itemno, nowshs, lineshow);
  }
}

// lsu only gates the call: below 1 the former list stays, otherwise llsh's own size counts. Items
// beyond the end of llsx belong to slot 0.
void CShsList::Liststr_AllGet(int32_t lsu, const std::vector<int16_t>& llsx, const std::vector<int32_t>& llsh,
                              int16_t narabi, bool Dakucut, int32_t nowshs, runtime::ustring_view title,
                              bool lineshow) {
  if (lsu < 1) return;
  Clear();
  title_ = ustring(title);
  for (std::size_t k = 0; k < llsh.size(); ++k) {
    const int16_t slot = k < llsx.size() ? llsx[k] : 0;
    if (CShsData* store = events_.Store(slot))
      ItemKeys(*store, llsh[k], Dakucut);
    else
      for (auto& keys : keys_) keys.push_back({ustring(), slot, llsh[k]});
  }
  SortKeys();
  RowsFromKeys(Type(narabi), nowshs, lineshow, nullptr);
}

void CShsList::Liststr_OneGet(int32_t lsu, const std::vector<int32_t>& llsh, int16_t narabi, bool Dakucut,
                              CShsData& msx, int32_t nowshs, runtime::ustring_view title, bool lineshow) {
  if (lsu < 1) return;
  Clear();
  title_ = ustring(title);
  for (int32_t item : llsh) ItemKeys(msx, item, Dakucut);
  SortKeys();
  RowsFromKeys(Type(narabi), nowshs, lineshow, &msx);
}

// Fields are read afresh from the stores but the keys are not, so a renamed item shows its new
// name at its old place.
void CShsList::ListStr_Remake(int32_t nowshs, int16_t narabi, bool lineshow) {
  RowsFromKeys(Type(narabi), nowshs, lineshow, nullptr);
}

// Counts keys, not rows: three items, one expanded to four points, answer 3. With no rows the
// answer is 0 and llsx is left untouched.
int32_t CShsList::Get_llsx(std::vector<int16_t>& llsx) const {
  if (ListSu() <= 0) return 0;
  const auto& keys = keys_[sortType_];
  llsx.resize(keys.size());
  std::transform(keys.begin(), keys.end(), llsx.begin(), [](const ShsListSortKey& k) { return k.sxno; });
  return static_cast<int32_t>(keys.size());
}

int32_t CShsList::Get_llsh(std::vector<int32_t>& llsh) const {
  if (ListSu() <= 0) return 0;
  const auto& keys = keys_[sortType_];
  llsh.resize(keys.size());
  std::transform(keys.begin(), keys.end(), llsh.begin(), [](const ShsListSortKey& k) { return k.itemno; });
  return static_cast<int32_t>(keys.size());
}

// Item 12 of set 3 gives its key text followed by "*_*00012+++003".
ustring CShsList::KeyText(int16_t t, int32_t k) const {
  if (t < 0 || t >= kSortTypes || k < 0 || static_cast<std::size_t>(k) >= keys_[t].size()) return ustring();
  const ShsListSortKey& key = keys_[t][static_cast<std::size_t>(k)];
  return key.text + u"*_*" + runtime::Format(key.itemno, u"00000") + u"+++" + runtime::Format(key.sxno, u"000");
}

}  // namespace placeui
