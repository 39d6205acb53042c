#pragma once
// Label: a caption drawn on its container.
//
// The caption wraps at the label's width (CR LF, CR or LF break lines);
// with UseMnemonic (the default) "&" underlines the next character and "&&"
// shows one "&". AutoSize fits the label to its caption: without WordWrap
// the width and height follow the unwrapped text, with WordWrap the width
// stays and the height follows the wrapped text. BackStyle 1 (opaque, the
// default) fills with BackColor, 0 lets the container show through.
// BorderStyle 1 draws a one-pixel frame inside the outer size.
//
// A new label: 1200 x 255 twips, caption = its name, alignment left, back
// colour button face (&H8000000F), fore colour button text (&H80000012),
// font "ＭＳ Ｐゴシック" 9 pt. Colours are 0x00BBGGRR or system colours.
// Mouse positions in its events are twips.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

enum AlignmentConstants : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

class Label : public Control, public ControlFont, public ControlColors {
 public:
  Label(Control& container, runtime::ustring_view name, int index = -1);
  ~Label() override;

  const runtime::ustring& Caption() const;
  void setCaption(runtime::ustring_view caption);

  bool AutoSize() const;
  void setAutoSize(bool on);
  bool WordWrap() const;
  void setWordWrap(bool on);
  int Alignment() const;
  void setAlignment(int alignment);  // 0..2, else error 380
  bool UseMnemonic() const;
  void setUseMnemonic(bool on);

  int BackStyle() const;
  void setBackStyle(int style);  // 0 transparent, 1 opaque, else error 380
  int BorderStyle() const;
  void setBorderStyle(int style);  // 0 none, 1 fixed single, else error 380

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  struct Data;
  friend struct LabelWidget;
  void Changed();
  std::unique_ptr<Data> l_;
};

}  // namespace platform
