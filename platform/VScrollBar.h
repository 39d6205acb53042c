#pragma once
// VScrollBar: a vertical scroll bar, Min at the top (see
// platform/ScrollBar.h for its numbers and events). A new one is 255 x 1215
// twips, Min 0, Max 32767, Value 0, SmallChange and LargeChange 1.
#include "platform/ScrollBar.h"

namespace platform {

class VScrollBar : public ScrollBar {
 public:
  VScrollBar(Control& container, runtime::ustring_view name, int index = -1);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
};

}  // namespace platform
