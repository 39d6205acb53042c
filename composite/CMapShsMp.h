#pragma once
// CMapShsMp: the MarkSlot of each place kind - the class by which the
// renderer draws a name, with its font and colours (see CMapShsMk).
//
// KubtoKaku(kind) answers 0..73 for any 8-bit kind: the named kinds their
// own slot, the user point kinds 130..159 slots 1..30, circles and squares
// (160..167) slot 70, and every kind without a slot of its own slot 1.
// Mountains (120) take 68, or 69 (the 3-D relief) while Yama3dSel is set.
// Nations (52) are not ranked here: their drawing ranks them by level into
// slots 49..52 or 0, so this table gives them the default slot 1.
#include <cstdint>

namespace composite {

class CMapShsMp {
 public:
  void setYama3dSel(int16_t on) { yama3dSel_ = on != 0; }
  int16_t KubtoKaku(uint8_t kubs) const;

 private:
  bool yama3dSel_ = false;
};

}  // namespace composite
