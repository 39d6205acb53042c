#pragma once
// CommandButton: a push button.
//
// Caption: "&" underlines the next character and makes Alt with that key
// press the button; "&&" shows one "&".
//
// Default and Cancel: Enter pressed on the form (the focus anywhere on it
// but on another command button, Ctrl not held) presses the Default button;
// Escape pressed on the form presses the Cancel button. The focused control
// then sees no key events for that key. Enter on a focused command button
// presses that button. A form has at most one Default and one Cancel button:
// setting one clears it on the others of the form. A Default or Cancel
// button that is hidden or disabled leaves the key to the focused control.
//
// Click is raised by a mouse click (after MouseDown and MouseUp), by Space
// while the button has the focus, by its mnemonic, by Enter or Escape as
// above, and by setValue(true).
//
// A new button: 1215 x 495 twips, caption = its name, font "ＭＳ Ｐゴシック"
// 9 pt. Mouse positions in its events are twips.
#include <memory>

#include "platform/Control.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

class CommandButton : public Control, public ControlFont {
 public:
  CommandButton(Control& container, runtime::ustring_view name, int index = -1);
  ~CommandButton() override;

  const runtime::ustring& Caption() const;
  void setCaption(runtime::ustring_view caption);

  bool Default() const;
  void setDefault(bool on);
  bool Cancel() const;
  void setCancel(bool on);

  // Always false when read; true presses the button (raises Click).
  bool Value() const { return false; }
  void setValue(bool on);

  // Raises Click as a press of the button does.
  void Press();

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;

 private:
  struct Data;
  std::unique_ptr<Data> b_;
};

}  // namespace platform
