#pragma once
// Inside of Control, for the classes built on it. Qt types are allowed here.
//
// A derived control makes its widget as a child of ContainerWidget(container)
// (a form makes a top-level one), wraps it in a Window (or a class derived
// from it) and hands that to Control's constructor, which installs the
// event translation (mouse, keys, focus, resize) and lists the control on
// its form. Painting stays with the widget: a widget that draws a Surface
// calls RaisePaint() where the original raised Paint.
#include <QCursor>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

#include "platform/Control.h"
#include "runtime/Error.h"

namespace platform {

struct Control::Window {
  // Takes the widget over: it is deleted with the window, unless Qt deleted
  // it first together with its parent.
  explicit Window(QWidget* widget);
  virtual ~Window();

  QPointer<QWidget> widget;
  Control* self = nullptr;
  Control* container = nullptr;
  Form* form = nullptr;
  runtime::ustring name;
  int index = -1;
  runtime::ustring tag;
  runtime::ustring toolTip;
  ControlEvents* events = nullptr;
  int mousePointer = 0;
  QCursor mouseIcon;
  bool hasMouseIcon = false;
  // Visible as the program set it (a control on a hidden form is Visible).
  bool visible = true;
  bool enabled = true;
  // Outer rectangle in pixels: relative to the container's inner area, or
  // on the screen for a form.
  QRect outer{0, 0, 100, 100};
  // Between the outer and the inner edge (a 3-D border, a form's frame and
  // caption).
  QMargins border;
  // Which of the size and paint events this kind of control raises.
  bool raisesResize = false;
  bool raisesPaint = false;
  // Mouse events end at this control, as the original's windows kept them;
  // a control over a native Qt widget that handles the mouse itself clears
  // this.
  bool consumesMouse = true;
  // Click follows a mouse release inside the control; controls that raise
  // Click on their own terms (buttons, lists, scroll bars) clear this.
  bool raisesClick = true;
  bool tabStop = true;

  // Puts the widget where outer says.
  virtual void Place();
  // Takes the outer rectangle from the widget after the window system moved
  // or sized it (top-level windows only).
  virtual void SyncFromWidget() {}
  // Where children's (0, 0) is inside the widget.
  virtual QPoint ChildOrigin() const { return {border.left(), border.top()}; }
  QSize InnerSize() const { return outer.size().shrunkBy(border); }
  // Calls OnResized and raises Resize when the inner size differs from the
  // one last told.
  void NoteInnerSize();
  void RaisePaint();
  // A position in pixels of the inner area in the units of the control's
  // mouse events.
  float MouseX(int px) const;
  float MouseY(int py) const;
  void ApplyCursor();

  // Mouse state for the original's event order.
  int16_t buttonsDown = 0;
  bool afterDoubleClick = false;
  QSize lastInner{-1, -1};
  std::unique_ptr<QObject> filter;
  // The drop handling while the control takes drops (DataObject.cpp). It
  // points at this window, so it goes with the window: the widget it
  // watches lives on until its deferred deletion and may still get events.
  std::unique_ptr<QObject> dropTarget;
  // Dragging this control onto others (Drag.cpp).
  int dragMode = 0;
  bool dragging = false;
  QPoint dragGrab;              // where the pointer holds it, pixels from its top left
  QPointer<QWidget> dragOver;   // the widget of the control the drag is over
  QPointer<QWidget> dragOutline;
};

// The window of the control a widget belongs to: the widget's own, or that
// of the nearest widget above it that has one (null for none).
Control::Window* WindowOfWidget(QWidget* widget);

// A drag of the control (Drag.cpp), at the pointer's place on the screen:
// begins it, follows a move, or ends it with a drop or without.
void DragBegin(Control::Window& source, const QPoint& global);
void DragMove(Control::Window& source, const QPoint& global);
void DragEnd(Control::Window& source, const QPoint& global, bool drop);

// The widget a control in container is made a child of (null for none).
QWidget* ContainerWidget(Control* container);

// Input codes of the original from Qt's.
int16_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
int16_t ShiftBits(Qt::KeyboardModifiers modifiers);
int16_t ButtonBits(Qt::MouseButtons buttons);
Qt::CursorShape PointerShape(int pointer);

// Twips <-> device pixels on the screen; pixels round halves to even, and
// sizes beyond what a window can hold are error 6 (overflow).
int PixelsX(double twips);
int PixelsY(double twips);

// Error 380 (invalid property value) unless lo <= value <= hi.
inline void CheckRange(long long value, long long lo, long long hi) {
  if (value < lo || value > hi) throw runtime::Error(runtime::ErrInvalidPropertyValue);
}

// A new control's window: a Qt widget W made in the container's widget,
// width x height twips at the container's top left.
template <class W>
std::unique_ptr<Control::Window> NewWindow(Control& container, double width, double height) {
  auto w = std::make_unique<Control::Window>(new W(ContainerWidget(&container)));
  w->outer = QRect(0, 0, PixelsX(width), PixelsY(height));
  return w;
}

}  // namespace platform
