#pragma once
// CShsLview: writes the result list (CShsList) into the host's list view and
// reads rows back. The manager makes one for each use, hands it the list
// view, calls one member and releases it; the list view keeps the rows, the
// columns and, in its own Tag, the list's sort type as decimal text.
//
// Columns (widths times the host's font height Sfonth, in the list view's
// units): "地名" 7, "ちめい" 7 (1 in ColumMode 1), "緯度" 5, "経度" 5, "種別" 5,
// "VL" 1, "NO" 1; ColumMode 2 leaves out the last three. The control always
// uses mode 0.
//
// Each row: text the row's name; small icon by kind (KindIcon); sub-items
// reading, latitude (CZahyo::LHtoHStr of py), longitude (LTtoTStr of px),
// kind word, display level, and the row's index from 0; tag slot "-" item
// "-" point in decimal (0-1234-0, 2-15-3); tooltip name "(" reading ")"
// " 緯度:" latitude ",経度:" longitude. A step that fails is passed over and
// the row's next step follows.
//
// Reading back (GetItemTagno): a tag without "-", or with "-" first, reads
// as slot 0, item 0, point 0; one without a point part as point 0. The
// values are kept for RetSxno, RetItemno and RetLineno when the item is 0 or
// more. Item and point numbers are 32-bit here, so items above 32,767 come
// back whole through RetItemno too.
#include <cstdint>

#include "runtime/Strings.h"

namespace platform {
class ImageList;
class ListItem;
class ListView;
}  // namespace platform

namespace placeui {

class CShsList;

class CShsLview {
 public:
  // Icon numbers of the item image list by kind: 0 (no icon) for deleted
  // items, 15 for kinds without an entry.
  static int KindIcon(uint8_t kind);
  // The row tag of a point of an item of a slot.
  static runtime::ustring RowTag(int16_t sxno, int32_t item, int32_t lineno);

  int16_t RetSxno() const { return retSxno_; }
  int32_t RetItemno() const { return retItemno_; }
  int32_t RetLineno() const { return retLineno_; }

  void setLview(platform::ListView* lview) { lview_ = lview; }
  void setColumMode(int16_t mode) { columMode_ = mode; }

  void Init_ivw(int32_t Sfonth, platform::ImageList* imlItem);
  int32_t GetItemTagno(const platform::ListItem* item);
  // The 1-based index after the first row with a sub-item reading ino (1
  // after the last row; 2, or 1 for a single row, when none does).
  int32_t List_next(int32_t ino) const;
  // Finds the row of that item and point, scrolls it into view and selects
  // it (focusing the list view when it is visible); null when there is none.
  platform::ListItem* List_Icchi(int16_t sxno, int32_t ino, int32_t lno);
  // Appends a row for every row of the model.
  void Set_Liset(const CShsList& model);

 private:
  platform::ListView* lview_ = nullptr;
  int16_t columMode_ = 0;
  int16_t retSxno_ = 0;
  int32_t retItemno_ = 0;
  int32_t retLineno_ = 0;
};

}  // namespace placeui
