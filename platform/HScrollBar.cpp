// Horizontal scroll bars.
#include "platform/HScrollBar.h"

namespace platform {

// Width and height are in twips, 1215 along the bar and 255 across it.
HScrollBar::HScrollBar(Control& container, runtime::ustring_view name, int index)
    : ScrollBar(container, name, index, false, 1215, 255) {}

std::unique_ptr<Control> HScrollBar::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<HScrollBar>(container, Name(), index);
  // The constructor gives only default numbers, so this bar's own follow.
  CopyNumbers(*copy);
  return copy;
}

}  // namespace platform
