#pragma once
// Control: the base of every window object on a form (picture boxes, labels,
// images, timers, and the form itself), with the members all of them share.
//
// Identity: a Name, and an Index inside a control array (-1 when the control
// is not in one). A control sits in a container (its form, or a picture box
// or frame on it) and is listed in its form's Controls from construction to
// destruction. Whoever creates a control owns it (a form class holds its
// controls as members or unique_ptrs); the form never frees them. A control
// that outlives its form or container is left without one and shows
// nothing; its members still answer.
//
// Geometry: Left, Top, Width and Height are twips. A control's Left/Top are
// relative to its container's inner area; a form's are on the screen.
// Width/Height are the outer size, borders included. Windows are whole
// pixels: a value set is rounded to the nearest pixel (halves to even) and
// reads back as that pixel count times Screen::TwipsPerPixelX/Y. A negative
// width or height is error 380 (invalid property value).
//
// Events go to a borrowed ControlEvents (usually the form's code, which
// handles the events of all its controls); each names its sender, so one
// handler serves a whole control array. Mouse positions are in the sender's
// scale units (twips for controls without a scale of their own), Button and
// Shift as in platform/Keys.h, KeyCode the original's virtual keys, KeyAscii
// the character's code page 932 code. By-reference parameters let the
// handler change the answer: KeyAscii = 0 swallows the key. The order is the
// original's: MouseDown, MouseUp, Click; for a double click MouseDown,
// MouseUp, Click, DblClick, MouseUp; KeyDown, KeyPress, KeyUp.
//
// Dragging one control onto another (within the program, not the desktop's
// drag and drop of files): while a control is dragged, an outline of its
// size follows the pointer, and the control under the pointer (the dragged
// one included) gets DragOver: vbEnter when the pointer comes over it,
// vbOver as it moves within it, vbLeave when it goes to another control.
// Releasing the button drops the control: DragDrop on the control under
// the pointer (none outside the program's windows). Positions are the
// pointer's, in the receiver's mouse-event units. With DragMode vbAutomatic
// a press of the left button on the control begins the drag, and raises no
// MouseDown, MouseUp or Click (moves without a button still raise
// MouseMove); with vbManual (the default) the program begins one with Drag.
#include <cstdint>
#include <memory>

#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {

class Control;
class Form;
class Picture;

class ControlEvents {
 public:
  virtual ~ControlEvents() = default;
  virtual void Click(Control& sender) {}
  virtual void DblClick(Control& sender) {}
  virtual void MouseDown(Control& sender, int16_t button, int16_t shift, float x, float y) {}
  virtual void MouseMove(Control& sender, int16_t button, int16_t shift, float x, float y) {}
  virtual void MouseUp(Control& sender, int16_t button, int16_t shift, float x, float y) {}
  virtual void KeyDown(Control& sender, int16_t& keyCode, int16_t shift) {}
  virtual void KeyUp(Control& sender, int16_t& keyCode, int16_t shift) {}
  virtual void KeyPress(Control& sender, int16_t& keyAscii) {}
  virtual void GotFocus(Control& sender) {}
  virtual void LostFocus(Control& sender) {}
  // The inner area changed size (forms and picture boxes only).
  virtual void Resize(Control& sender) {}
  // The window must be redrawn (forms and picture boxes without AutoRedraw).
  virtual void Paint(Control& sender) {}
  // A timer's interval has passed (timers only).
  virtual void Timer(Control& sender) {}
  // The contents changed: a text box's or combo box's text, a scroll bar's
  // value (by the program too).
  virtual void Change(Control& sender) {}
  // A scroll bar's thumb is being dragged (Value is where it is now).
  virtual void Scroll(Control& sender) {}
  // source is dragged over sender; state as DragOverConstants.
  virtual void DragOver(Control& sender, Control& source, float x, float y, int16_t state) {}
  // source was dropped on sender.
  virtual void DragDrop(Control& sender, Control& source, float x, float y) {}
};

class Control : public runtime::Object {
 public:
  struct Window;  // platform/Control_p.h

  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const runtime::ustring& Name() const;
  int Index() const;  // -1 outside a control array
  // The container it sits in; null for a form (and for a control whose
  // container is gone).
  Control* Container() const;
  // Moves the control into another container of the same form (a picture
  // box or frame, or the form). Error 5 for a container on another form or
  // inside this control.
  void setContainer(Control& container);
  // The form it belongs to (a form answers itself).
  Form* Parent() const;

  const runtime::ustring& Tag() const;
  void setTag(runtime::ustring_view tag);

  float Left() const;
  float Top() const;
  float Width() const;
  float Height() const;
  void setLeft(float twips);
  void setTop(float twips);
  void setWidth(float twips);
  void setHeight(float twips);
  // Moves and sizes in one step; a negative width or height keeps the
  // current one.
  void Move(float left, float top, float width = -1, float height = -1);

  bool Visible() const;
  virtual void setVisible(bool on);
  bool Enabled() const;
  virtual void setEnabled(bool on);

  // The pointer shown over this control (MousePointerConstants); vbCustom
  // shows MouseIcon, with its hot spot at the icon's centre.
  int MousePointer() const;
  void setMousePointer(int pointer);
  void setMouseIcon(const Picture& icon);
  const runtime::ustring& ToolTipText() const;
  void setToolTipText(runtime::ustring_view text);

  // DragModeConstants; any other value is error 380.
  int DragMode() const;
  void setDragMode(int mode);
  // DragConstants: vbBeginDrag begins a drag of this control (it follows
  // the moves and ends with the release that reach this control, as those
  // of a button pressed on it do; nothing while one is under way);
  // vbEndDrag drops it where the pointer is now; vbDragCancel ends it
  // without a drop. Ending when no drag is under way does nothing; another
  // action is error 380.
  void Drag(int action = 1);

  void SetFocus();
  // The control's place in its form's tab order, from 0: a new control
  // comes last; setting a place moves the control there and the ones from
  // there on one place later (a place beyond the end is the last). Negative:
  // error 380. Tab and Shift+Tab go through the controls that can take the
  // focus in this order.
  int TabIndex() const;
  void setTabIndex(int index);
  // Off: Tab passes the control by (a click still focuses it).
  bool TabStop() const;
  void setTabStop(bool on);
  // 0 brings the control to the front of its siblings, 1 sends it back.
  void ZOrder(int position = 0);
  // Redraws the control now.
  virtual void Refresh();

  // The handler of this control's events (borrowed; null for none).
  void setEvents(ControlEvents* events);
  ControlEvents* Events() const;

  // A new element of this control's array at index: a copy of this control
  // in the same container with every property but Visible (the new element
  // is hidden; a menu entry is shown) and its place in the tab order. The caller owns it. Error 343
  // when this control is not in an array, 360 when the index is taken, 380
  // for a negative index; controls that cannot be copied answer error 5.
  std::unique_ptr<Control> LoadElement(int index) const;

  // The window behind the control (Qt inside, see Control_p.h). Named apart
  // from Surface's members, so that a control that is also a surface (a
  // picture box, a form) sees no two of the same name.
  Window* window() const { return w_.get(); }

 protected:
  // A derived class makes its window (see Control_p.h) and hands it over.
  // container is null only for forms; index is -1 outside a control array.
  Control(Control* container, runtime::ustring_view name, int index, std::unique_ptr<Window> window);

  // A new control of the same class in container at index, with the
  // derived class's own properties copied (LoadElement copies the rest).
  // The default answers null: the class cannot be copied.
  virtual std::unique_ptr<Control> NewElement(Control& container, int index) const { return nullptr; }
  // Whether a new element made by LoadElement starts visible (menu entries
  // do; other controls start hidden).
  virtual bool ElementStartsVisible() const { return false; }

  // A mouse position in device pixels of this control, in the units its
  // events report: twips here; controls with a scale of their own override.
  virtual float EventX(int px) const;
  virtual float EventY(int py) const;
  // Called after the window's inner area changed size, before Resize is
  // raised; the inner size in pixels.
  virtual void OnResized(int widthPx, int heightPx) {}

  friend struct Window;

 private:
  std::unique_ptr<Window> w_;
};

}  // namespace platform
