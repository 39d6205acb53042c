#pragma once
// ScrollBar: what the horizontal and vertical scroll bars share (see
// platform/HScrollBar.h and platform/VScrollBar.h).
//
// Value runs from Min (left or top end) to Max (right or bottom end); Max
// may be below Min, and the bar then runs the other way in numbers (Min
// 8999 at the top, Max -9000 at the bottom). All five numbers are 16-bit:
// Min, Max and Value -32768..32767, SmallChange and LargeChange 1..32767;
// anything else is error 380, and so is a Value outside Min..Max. Moving
// Min or Max past Value brings Value along. The arrows move Value by
// SmallChange, a click in the track and Page Up/Page Down by LargeChange,
// never past the ends; the thumb keeps one size.
//
// Events: Change after Value changed by the program (at once, inside
// setValue, setMin, setMax), by the arrows, the track or the keys, or at the
// end of a drag of the thumb; Scroll while the thumb is dragged. Setting the
// value it has raises nothing. GotFocus, LostFocus and the key events come
// too; a scroll bar raises no Click.
#include <memory>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace platform {

class ScrollBar : public Control {
 public:
  ~ScrollBar() override;

  int Min() const;
  void setMin(int value);
  int Max() const;
  void setMax(int value);
  int Value() const;
  void setValue(int value);
  int SmallChange() const;
  void setSmallChange(int step);
  int LargeChange() const;
  void setLargeChange(int step);

 protected:
  // vertical: a bar from top to bottom; the default size is given in twips.
  ScrollBar(Control& container, runtime::ustring_view name, int index, bool vertical, float width, float height);
  // Copies the numbers into a new element of the array.
  void CopyNumbers(ScrollBar& to) const;

 private:
  struct Data;
  void Range();
  void Moved(int qtValue);
  std::unique_ptr<Data> s_;
};

}  // namespace platform
