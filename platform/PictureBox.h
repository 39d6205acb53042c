#pragma once
// PictureBox: a control that is a drawing surface (see platform/Surface.h
// for the drawing members and their pixel rules).
//
// Two layers, as the original kept them:
//  - the persistent image (Image()): what is drawn while AutoRedraw is on,
//    over the back colour and the Picture;
//  - the screen layer: what the window shows while AutoRedraw is off. It
//    starts as the persistent image; drawing with AutoRedraw off goes onto
//    it only, and Cls, Refresh or a repaint of the window put the persistent
//    image back (the temporary drawing is gone; Paint is then raised so the
//    program can draw it again). Point and the device calls read and draw
//    the layer AutoRedraw selects.
// Switching AutoRedraw off shows the persistent image as it now is.
//
// A new picture box: 100 x 100 pixels outside, a 2-pixel sunken border
// (BorderStyle 1; 0 for none), back colour button face (&H8000000F), black
// pen, font "ＭＳ Ｐゴシック" 9 pt, ScaleMode twips, AutoRedraw off, no
// Picture. The inner area follows the control's size; a user scale keeps
// its numbers when it does. Mouse positions in events are in scale units.
// A picture box takes the keyboard focus and raises the key events.
#include <memory>

#include "platform/Control.h"
#include "platform/Picture.h"
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace platform {

class PictureBox : public Control, public Surface {
 public:
  // A picture box in container (a form, or a picture box or frame on one);
  // index is its place in a control array, -1 outside one.
  PictureBox(Control& container, runtime::ustring_view name, int index = -1);
  ~PictureBox() override;

  bool AutoRedraw() const;
  void setAutoRedraw(bool on);

  // The picture shown at the top-left under the drawing; setting it clears
  // both layers to the back colour and the new picture (an empty picture
  // removes it). With AutoSize the control takes the picture's size.
  platform::Picture Picture() const;
  void setPicture(const platform::Picture& picture);
  bool AutoSize() const;
  void setAutoSize(bool on);

  int BorderStyle() const;
  void setBorderStyle(int style);  // 0 none, 1 fixed single; else error 380

  // With AutoRedraw on, clears the persistent image; off, only the screen
  // layer (the persistent image shows again). Either way the current point
  // goes to (0, 0).
  void Cls() override;
  // Shows the persistent image now; without AutoRedraw, raises Paint.
  void Refresh() override;

 protected:
  void AfterDraw() override;
  float EventX(int px) const override;
  float EventY(int py) const override;
  void OnResized(int widthPx, int heightPx) override;
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;

 private:
  struct Data;
  friend struct PictureBoxWidget;
  void ShowPersistent();
  void FitPicture();
  std::unique_ptr<Data> p_;
};

}  // namespace platform
