// Vertical scroll bars.
#include "platform/VScrollBar.h"

namespace platform {

VScrollBar::VScrollBar(Control& container, runtime::ustring_view name, int index)
    : ScrollBar(container, name, index, true, 255, 1215) {}

// Makes a further element of a control array: a new bar with this one's name, the given index and
// copied numbers.
std::unique_ptr<Control> VScrollBar::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<VScrollBar>(container, Name(), index);
  CopyNumbers(*copy);
  return copy;
}

}  // namespace platform
