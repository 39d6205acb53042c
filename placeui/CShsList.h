#pragma once
// CShsList: the place-name control's current result list - its title, one
// row per listed item (plus one per point of the selected line item when
// points are shown), and four sort keys per item, so that the list can be
// shown in another order without searching again.
//
// Sort types (ShsListSortType): 0 build order, 1 name then reading, 2
// reading then name, 3 romanised reading then name. The keys of the item at
// build position k, with N its name and Y its reading (trimmed):
//   0 and 1: N "," Y ","    2: Y' "," N ","    3: R "," N ","
// (Y' is Y with voiced kana folded when the build asks for it (Dakucut),
// R the romaji of Y), each followed by the item's identity. Keys 1 to 3 are
// sorted ascending by their texts compared by UTF-16 units, then by item
// number, then by slot; key 0 stays in build order. KeyText shows a key in
// its classic written form, N "," Y "," "*_*" item "+++" slot, with the item
// in at least 5 digits and the slot in at least 3 (港区,みなとく,*_*00042+++003).
//
// The identity of a key (slot and item) is kept beside its text, never read
// back from it: a name or reading holding "*_*" or "+++", item numbers of
// 100,000 and more and slots of 1,000 and more all come back as they went in,
// and numbers sort by value, not by their digits.
//
// Rows (ShsListRow): an item row copies the item's fields (the reading
// column holds the romaji with sort type 3). A point row, for point p >= 1 of
// the line item that is the current selection (nowshs, compared by item
// number only) when lineshow is set, carries the line's slot, number and
// kind, lineno p, name "#" p and the point's position; a point stored as
// (0, 0) gets a row with an empty name and position 0.
//
// Building (Liststr_AllGet, Liststr_OneGet) with lsu below 1 changes
// nothing, title included. Every entry of llsh gets its keys; AllGet takes
// each from the store of its slot in llsx, OneGet all from msx. A sort type
// outside 0..3 shows the build order. ListStr_Remake rebuilds the rows from
// the keys in another order, asking GetShs for each key's store; nothing is
// searched or sorted again.
//
// Failure handling: a key whose store is missing gives no row, the others
// still do; a build entry without a slot is listed under slot 0. Row getters
// answer empty values for an index outside the rows. Nothing is reported.
// Counts are 32-bit, so a group of more than 32,767 items lists whole.
#include <array>
#include <cstdint>
#include <vector>

#include "placeui/ShsSlotEvents.h"
#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}

namespace placeui {

class CShsList {
 public:
  using Events = ShsSlotEvents;  // only GetShs is asked

  struct ShsListRow {
    int16_t sxno = 0;
    int32_t itemno = 0;
    int32_t lineno = 0;
    runtime::ustring name;
    runtime::ustring yomi;
    int32_t px = 0;
    int32_t py = 0;
    uint8_t kubun = 0;
    int16_t plevel = 0;
    runtime::ustring codestr;
    runtime::ustring flink;
  };

  struct ShsListSortKey {
    runtime::ustring text;  // N "," Y "," (or its reading/romaji form)
    int16_t sxno = 0;
    int32_t itemno = 0;
  };

  static constexpr int kSortTypes = 4;

  explicit CShsList(Events& events);

  const runtime::ustring& Title() const { return title_; }
  int32_t ListSu() const { return static_cast<int32_t>(rows_.size()); }
  int16_t SortType() const { return sortType_; }

  int16_t Get_Sxno(int32_t n) const { return Row(n).sxno; }
  int32_t Get_Itemno(int32_t n) const { return Row(n).itemno; }
  int32_t Get_Lineno(int32_t n) const { return Row(n).lineno; }
  runtime::ustring Get_Name(int32_t n) const { return Row(n).name; }
  runtime::ustring Get_Yomi(int32_t n) const { return Row(n).yomi; }
  int32_t Get_Px(int32_t n) const { return Row(n).px; }
  int32_t Get_Py(int32_t n) const { return Row(n).py; }
  uint8_t Get_Kubun(int32_t n) const { return Row(n).kubun; }
  int16_t Get_Plevel(int32_t n) const { return Row(n).plevel; }
  runtime::ustring Get_Codestr(int32_t n) const { return Row(n).codestr; }
  runtime::ustring Get_flink(int32_t n) const { return Row(n).flink; }

  // Empties rows and keys; the title stays.
  void Clear();
  void Liststr_AllGet(int32_t lsu, const std::vector<int16_t>& llsx, const std::vector<int32_t>& llsh,
                      int16_t narabi, bool Dakucut, int32_t nowshs, runtime::ustring_view title,
                      bool lineshow);
  void Liststr_OneGet(int32_t lsu, const std::vector<int32_t>& llsh, int16_t narabi, bool Dakucut,
                      placestore::CShsData& msx, int32_t nowshs, runtime::ustring_view title, bool lineshow);
  void ListStr_Remake(int32_t nowshs, int16_t narabi, bool lineshow);

  // Slots or item numbers of the listed items in the current order (one per
  // key, point rows not counted). With no rows: 0, the array untouched.
  int32_t Get_llsx(std::vector<int16_t>& llsx) const;
  int32_t Get_llsh(std::vector<int32_t>& llsh) const;

  // Key k of sort type t in its written form (empty outside the keys).
  runtime::ustring KeyText(int16_t t, int32_t k) const;

 private:
  const ShsListRow& Row(int32_t n) const;
  static int16_t Type(int16_t narabi);
  void ItemKeys(placestore::CShsData& store, int32_t item, bool Dakucut);
  void SortKeys();
  // Rows in the order of key array t; store, when given, serves every key.
  void RowsFromKeys(int16_t t, int32_t nowshs, bool lineshow, placestore::CShsData* store);
  void AddItemRows(placestore::CShsData& store, int32_t item, int32_t nowshs, bool lineshow);

  Events& events_;
  runtime::ustring title_;
  std::vector<ShsListRow> rows_;
  std::array<std::vector<ShsListSortKey>, kSortTypes> keys_;
  int16_t sortType_ = 0;
};

}  // namespace placeui
