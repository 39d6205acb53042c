#pragma once
// CShsPop: the small menus the place-name control draws beside the resting
// mouse into the host's popup picture: the item menu, the search-engine
// menu, the nearby items, the nearby groups and the postal menu. It draws
// the rows, highlights the row under the mouse and hands back the code and
// value of the row clicked; the manager acts on the codes.
//
// Row codes (ShsPopupCode): a word of five characters, optionally followed
// by a parameter; the separator's code is "0". "TITLE" (the menu's title,
// bold and underlined, never highlighted), "PEXEC" + link number, "PSENG",
// "PPROP", "NEARI", "NEARG", "NEARL", "GRPNO" + list request, "ITEMN" + item
// number, "MYDAT", "SEYAH"/"SEGOO"/"SEINF" + short name, "QBLMN",
// "QBLP="/"QBLT=" + item number. Labels "-" are separators.
//
// The rows are kept as (label, code, value) records, not packed into one
// text, so a name or link holding "," or "##" (from any list file) cannot
// shift codes against labels, and an empty name is a row like any other.
//
// Geometry, in the popup picture's scale units (pixels in the main
// program), th the height of "88": rows start at 6 from the top; an
// ordinary row takes th + 2, a title 1.5 th, a separator th - 2; labels are
// written at x = 8; the highlight spans x = 6 to width - 6. The menu is the
// widest label (normal weight) + 16 wide and its rows + 4 high. It opens 5
// units up and left of the anchor (the map picture's units), or ends at the
// map picture's right or bottom edge when it would pass it.
//
// Pop_PicUp with no rows answers the empty text and leaves value alone. A
// click on no selectable row (a separator, a margin, the title) answers row
// 0: the title where there is one, else the first item or group.
#include <cstdint>
#include <vector>

#include "placeui/ShsSlotEvents.h"
#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}
namespace platform {
class PictureBox;
}

namespace placeui {

class CShsPop {
 public:
  using Events = ShsSlotEvents;  // only GetShs is asked

  struct ShsPopupRow {
    runtime::ustring label;
    runtime::ustring code;
    int16_t value = 0;
  };

  static constexpr int kMaxItemRows = 20;
  static constexpr int kMaxGroupRows = 10;

  explicit CShsPop(Events& events);

  // Borrowed pictures.
  void setPic(platform::PictureBox* pic) { pic_ = pic; }
  void setMappic(platform::PictureBox* pic) { mappic_ = pic; }

  // Draws the menu with the row under y highlighted; answers that row.
  int16_t Pop_PicMove(double y);
  runtime::ustring Pop_PicUp(double y, int16_t& value);

  void Pop_Show_Menu(double X, double y, int16_t sxno, int32_t Itemno);
  void Pop_Show_SE(double X, double y, int16_t sxno, int32_t Itemno, placestore::CShsData& store);
  void Pop_Show_Item(double X, double y, int32_t retsu, const std::vector<int16_t>& ssxretsxno,
                     const std::vector<int32_t>& ssxretno);
  void Pop_Show_Grp(double X, double y, int32_t retsu, const std::vector<int32_t>& ssxretno, bool InJapan);
  void Pop_Show_Qbl(double X, double y, int16_t sxno, int32_t Itemno, placestore::CShsData& store);

  const std::vector<ShsPopupRow>& Rows() const { return rows_; }

 private:
  void AddRow(runtime::ustring_view label, runtime::ustring_view code, int16_t value);
  void ClearRows();
  void ShowAt(double X, double y);
  int16_t DrawMenu(double y);

  Events& events_;
  platform::PictureBox* pic_ = nullptr;
  platform::PictureBox* mappic_ = nullptr;
  std::vector<ShsPopupRow> rows_;
  double widest_ = 0;
};

}  // namespace placeui
