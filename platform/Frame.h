#pragma once
// Frame: a container with a caption on its border, grouping the controls
// made in it (or moved into it with setContainer).
//
// The controls inside are placed from the frame's outer top-left corner in
// twips and are cut off at its edges; hiding or disabling the frame hides
// or disables them with it; option buttons inside form a group of their
// own. BorderStyle 1 (the default) draws an etched line round the frame,
// its top at half the caption's height, the caption on it from 8 pixels in
// with the back colour behind; 0 draws neither (the frame is then a plain
// container in its back colour). Caption: "&" underlines the next
// character, "&&" shows one "&". The frame never takes the focus.
//
// A new frame: 1695 x 1215 twips, caption = its name, back colour button
// face (&H8000000F), fore colour button text (&H80000012), font
// "ＭＳ Ｐゴシック" 9 pt. Mouse positions in its events are twips.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

class Frame : public Control, public ControlFont, public ControlColors {
 public:
  Frame(Control& container, runtime::ustring_view name, int index = -1);
  ~Frame() override;

  const runtime::ustring& Caption() const;
  void setCaption(runtime::ustring_view caption);
  int BorderStyle() const;
  void setBorderStyle(int style);  // 0 none, 1 fixed single; else error 380

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  struct Data;
  friend struct FrameWidget;
  std::unique_ptr<Data> f_;
};

}  // namespace platform
