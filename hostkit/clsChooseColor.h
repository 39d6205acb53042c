#pragma once
// clsChooseColor: the colour dialog as one object - the colour it starts
// with and answers, its flags, its 16 custom colours and the outcome of the
// last show. Colours are 0x00BBGGRR (red in the lowest byte).
//
// ShowColor answers true when the person chose a colour (Color then holds
// it). A cancel answers false; with CancelError on it leaves cdlCancel
// (32755) in LastError instead of raising it. A dialog that cannot be shown
// answers false with ExtendedError set. Every custom colour that is 0 shows
// white, so black cannot be a custom colour; the custom colours keep what
// the person made of them for the object's life.
#include <cstdint>
#include <vector>

#include "platform/Control.h"

namespace hostkit {

class clsChooseColor {
 public:
  // Copies the given colours into custom colours 0, 1, ...; the 16th is
  // the last one taken.
  void setCustomColor(const std::vector<int32_t>& colors);
  int32_t CustomColor(int index) const;  // 0..15, else error 9
  // The owner of the dialog (borrowed; null: the active form).
  void sethWnd(platform::Control* owner) { owner_ = owner; }
  bool ShowColor();
  bool CancelError() const { return cancelError_; }
  void setCancelError(bool on) { cancelError_ = on; }
  int32_t Color() const { return color_; }
  void setColor(int32_t color) { color_ = color; }
  int32_t Flags() const { return flags_; }
  void setFlags(int32_t flags) { flags_ = flags; }
  int32_t ExtendedError() const { return extendedError_; }
  // cdlCancel after a cancel with CancelError on, else 0.
  int LastError() const { return lastError_; }

 private:
  static constexpr int kCustom = 16;
  platform::Control* owner_ = nullptr;
  int32_t custom_[kCustom] = {};
  bool cancelError_ = false;
  int32_t color_ = 0;
  int32_t flags_ = 0;
  int32_t extendedError_ = 0;
  int lastError_ = 0;
};

}  // namespace hostkit
