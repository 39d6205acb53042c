/*
 * Runs the platform's colour dialog from the stored settings and writes the outcome back to the
 * object. Every show fills a new dialog, so the members alone carry the colours from one show to
 * the next.
 */
#include "hostkit/clsChooseColor.h"

#include <algorithm>

#include "platform/CommonDialog.h"
#include "runtime/Error.h"

namespace hostkit {

namespace {
constexpr int32_t kWhite = 0xFFFFFF;
}

void clsChooseColor::setCustomColor(const std::vector<int32_t>& colors) {
  // Slots past the end of a shorter list keep their values: three colours replace slots 0 to 2
  // only.
  const std::size_t n = std::min<std::size_t>(colors.size(), kCustom);
  std::copy_n(colors.begin(), n, custom_);
}

int32_t clsChooseColor::CustomColor(int index) const {
  if (index < 0 || index >= kCustom) throw runtime::Error(runtime::ErrSubscript);
  return custom_[index];
}

bool clsChooseColor::ShowColor() {
  for (int32_t& c : custom_)
    if (c == 0) c = kWhite;
  extendedError_ = 0;
  lastError_ = 0;
  platform::CommonDialog dlg;
  dlg.setOwner(owner_);
  dlg.setColor(color_);
  dlg.setFlags(flags_);
  for (int i = 0; i < kCustom; ++i) dlg.setCustomColor(i, custom_[i]);
  const bool chosen = dlg.ShowColor();
  // The dialog edits the custom colours in place, confirmed or not.
  for (int i = 0; i < kCustom; ++i) custom_[i] = dlg.CustomColor(i);
  if (chosen) {
    color_ = dlg.Color();
    return true;
  }
  extendedError_ = dlg.ExtendedError();
  // A zero extended error marks a cancel; a failed dialog leaves lastError_ at 0.
  if (extendedError_ == 0 && cancelError_) lastError_ = runtime::ErrCancel;
  return false;
}

}  // namespace hostkit
