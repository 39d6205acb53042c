#pragma once
// OptionButton: one choice of a group; the group is every option button in
// the same container (the form, a frame or a picture box).
//
// Value true (by a click, Space, the arrow keys or setValue(true)) sets the
// others of the group false and raises Click on this one only; Click is
// raised only when Value goes from false to true. setValue(false) clears
// the button without an event and may leave the group with none chosen.
// Up/Left and Down/Right move the choice and the focus to the previous and
// next usable button of the group, in the order they were made, round the
// end. Caption: "&" underlines the next character, "&&" shows one "&".
//
// A new option button: 1215 x 495 twips, caption = its name, false, back
// colour button face (&H8000000F), fore colour button text (&H80000012),
// font "ＭＳ Ｐゴシック" 9 pt. Mouse positions in its events are twips.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

class OptionButton : public Control, public ControlFont, public ControlColors {
 public:
  OptionButton(Control& container, runtime::ustring_view name, int index = -1);
  ~OptionButton() override;

  const runtime::ustring& Caption() const;
  void setCaption(runtime::ustring_view caption);

  bool Value() const;
  void setValue(bool on);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  struct Data;
  friend struct OptionWidget;
  void Show(bool on);
  void Step(int direction);
  std::unique_ptr<Data> o_;
};

}  // namespace platform
