#pragma once
// CheckBox: a box with a caption that is unchecked (0), checked (1) or
// grayed (2).
//
// A click (or Space while it has the focus) checks an unchecked or grayed
// box and unchecks a checked one; grayed is set by the program only. Click
// is raised whenever Value changes, by the person or by setValue; setting
// the value it already has raises nothing. A value other than 0..2 is
// error 380. Caption: "&" underlines the next character (Alt with it
// clicks the box), "&&" shows one "&".
//
// A new check box: 1215 x 495 twips, caption = its name, unchecked, back
// colour button face (&H8000000F), fore colour button text (&H80000012),
// font "ＭＳ Ｐゴシック" 9 pt. Mouse positions in its events are twips.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

enum CheckBoxConstants : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public Control, public ControlFont, public ControlColors {
 public:
  CheckBox(Control& container, runtime::ustring_view name, int index = -1);
  ~CheckBox() override;

  const runtime::ustring& Caption() const;
  void setCaption(runtime::ustring_view caption);

  int Value() const;
  void setValue(int value);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  struct Data;
  friend struct CheckWidget;
  void Took(int value);
  std::unique_ptr<Data> c_;
};

}  // namespace platform
