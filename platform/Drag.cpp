// Dragging one control onto another: the outline that follows the pointer
// and the DragOver/DragDrop events of the controls under it.
#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include "platform/Control_p.h"
#include "platform/Keys.h"

namespace platform {

namespace {

// The control under a point of the screen. Inside the dragged control's
// own window the window's children are asked, so that the answer does not
// depend on how the window system stacks the program's windows; the
// outline lets the mouse through and is never the answer.
Control::Window* TargetAt(const Control::Window& source, const QPoint& global) {
  QWidget* top = source.widget ? source.widget->window() : nullptr;
  QWidget* hit = nullptr;
  if (top && top->rect().contains(top->mapFromGlobal(global))) {
    const QPoint local = top->mapFromGlobal(global);
    hit = top->childAt(local);
    if (!hit) hit = top;
  } else {
    hit = QApplication::widgetAt(global);
  }
  return WindowOfWidget(hit);
}

// Raises DragOver (state 0..2) or, with state -1, DragDrop on target.
void Tell(Control::Window& target, Control& source, const QPoint& global, int state) {
  ControlEvents* ev = target.events;
  if (!ev || !target.widget) return;
  const QPoint p = target.widget->mapFromGlobal(global) - target.ChildOrigin();
  const float x = target.MouseX(p.x()), y = target.MouseY(p.y());
  if (state < 0)
    ev->DragDrop(*target.self, source, x, y);
  else
    ev->DragOver(*target.self, source, x, y, static_cast<int16_t>(state));
}

void PlaceOutline(Control::Window& source, const QPoint& global) {
  QWidget* frame = source.dragOutline;
  if (!frame || !frame->parentWidget()) return;
  frame->move(frame->parentWidget()->mapFromGlobal(global) - source.dragGrab);
  frame->raise();
}

}  // namespace

void DragBegin(Control::Window& source, const QPoint& global) {
  QWidget* w = source.widget;
  if (!w || source.dragging) return;
  source.dragging = true;
  source.dragGrab = w->mapFromGlobal(global);
  source.dragOver = nullptr;
  auto* frame = new QFrame(w->window());
  frame->setFrameShape(QFrame::Box);
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  frame->resize(w->size());
  source.dragOutline = frame;
  PlaceOutline(source, global);
  frame->show();
}

void DragMove(Control::Window& source, const QPoint& global) {
  if (!source.dragging) return;
  PlaceOutline(source, global);
  // The handlers may end the dragged control: its window is looked up
  // again through its widget after each of them.
  QPointer<QWidget> sourceWidget = source.widget;
  Control& dragged = *source.self;
  Control::Window* target = TargetAt(source, global);
  QWidget* targetWidget = target ? target->widget.data() : nullptr;
  if (source.dragOver == targetWidget) {
    if (target) Tell(*target, dragged, global, vbOver);
    return;
  }
  Control::Window* left = WindowOfWidget(source.dragOver);
  source.dragOver = targetWidget;
  if (left) Tell(*left, dragged, global, vbLeave);
  if (WindowOfWidget(sourceWidget) != &source) return;
  // The target is found again: the handler of the one left may have moved
  // or ended controls.
  if ((target = TargetAt(source, global))) {
    source.dragOver = target->widget;
    Tell(*target, dragged, global, vbEnter);
  }
}

void DragEnd(Control::Window& source, const QPoint& global, bool drop) {
  if (!source.dragging) return;
  source.dragging = false;
  source.dragOver = nullptr;
  if (QWidget* frame = source.dragOutline) delete frame;
  if (!drop) return;
  if (Control::Window* target = TargetAt(source, global)) Tell(*target, *source.self, global, -1);
}

}  // namespace platform
