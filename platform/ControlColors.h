#pragma once
// ControlColors: the BackColor and ForeColor members of the standard controls
// (labels, frames, text, combo and list boxes, check and option buttons, list
// views).
//
// A colour is 0x00BBGGRR or a system colour 0x800000nn; any number is held
// as given and read back unchanged (a system colour shows as the colour it
// stands for). Each control starts with its own pair (button face and text,
// or window background and text), given by the control. Setting a colour
// never fails; the control shows it at once.
#include <cstdint>

namespace platform {

class ControlColors {
 public:
  ControlColors(const ControlColors&) = delete;
  ControlColors& operator=(const ControlColors&) = delete;

  int32_t BackColor() const { return back_; }
  void setBackColor(int32_t color);
  int32_t ForeColor() const { return fore_; }
  void setForeColor(int32_t color);

 protected:
  ControlColors(int32_t back, int32_t fore) : back_(back), fore_(fore) {}
  virtual ~ControlColors() = default;
  // Copies another control's colours (for new elements of a control array).
  void CopyColors(const ControlColors& from);
  // A colour changed: the control shows it.
  virtual void ColorsChanged() = 0;

 private:
  int32_t back_, fore_;
};

}  // namespace platform
