#pragma once
// HScrollBar: a horizontal scroll bar, Min at the left (see
// platform/ScrollBar.h for its numbers and events). A new one is 1215 x 255
// twips, Min 0, Max 32767, Value 0, SmallChange and LargeChange 1.
#include "platform/ScrollBar.h"

namespace platform {

class HScrollBar : public ScrollBar {
 public:
  HScrollBar(Control& container, runtime::ustring_view name, int index = -1);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
};

}  // namespace platform
