// The colour members shared by the standard controls.
#include "platform/ControlColors.h"

namespace platform {

void ControlColors::setBackColor(int32_t color) {
  back_ = color;
  ColorsChanged();
}

void ControlColors::setForeColor(int32_t color) {
  fore_ = color;
  ColorsChanged();
}

void ControlColors::CopyColors(const ControlColors& from) {
  back_ = from.back_;
  fore_ = from.fore_;
  ColorsChanged();
}

}  // namespace platform
