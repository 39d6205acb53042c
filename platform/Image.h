#pragma once
// Image: a picture shown on its container, without a drawing surface.
//
// Without Stretch (the default) the control takes the picture's size (at
// 15 twips a pixel, as pictures are measured) whenever a picture is set, and
// shows it at its top-left; with Stretch the picture is scaled to the
// control's size. Transparent pixels of icons let the container show
// through. BorderStyle 1 draws a one-pixel frame inside the outer size. A
// new image is 1215 x 1215 twips with no picture. Mouse positions in its
// events are twips.
#include <memory>

#include "platform/Control.h"
#include "platform/Picture.h"
#include "runtime/Strings.h"

namespace platform {

class Image : public Control {
 public:
  Image(Control& container, runtime::ustring_view name, int index = -1);
  ~Image() override;

  platform::Picture Picture() const;
  void setPicture(const platform::Picture& picture);
  bool Stretch() const;
  void setStretch(bool on);
  int BorderStyle() const;
  void setBorderStyle(int style);  // 0 none, 1 fixed single, else error 380

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;

 private:
  struct Data;
  friend struct ImageWidget;
  void Fit();
  std::unique_ptr<Data> i_;
};

}  // namespace platform
