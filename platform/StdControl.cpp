// Helpers shared by the standard controls built on Qt's widgets.
#include "platform/StdControl_p.h"

#include <QMouseEvent>
#include <QPointer>

#include <memory>

#include "platform/Surface.h"

namespace platform {

namespace {

// Hands a child's input events to the control's translation (mouse
// positions moved into the control widget's coordinates); the child then
// handles them as usual.
class InputRelay : public QObject {
 public:
  // The child is the relay's parent, so nothing has to remove the filter: it is deleted together
  // with the child.
  InputRelay(Control::Window& w, QWidget* child, bool keys)
      : QObject(child), target_(w.widget), filter_(w.filter.get()), child_(child), keys_(keys) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != child_) return false;
    QWidget* target = target_;
    if (!target || !filter_) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // Without keys_ the child alone gets keys and focus changes. With it the filter's answer
        // is passed back, and true keeps the event from the child.
        return keys_ && filter_->eventFilter(target, e);
      default:
        return false;
    }
    auto* m = static_cast<QMouseEvent*>(e);
    const QPointF at = child_->mapTo(target, m->position());
    // The event is rebuilt because its local position belongs to the child. A press at 5,5 in a
    // child placed at 2,20 in the control reaches the filter as 7,25; the global position stays as
    // it was.
    QMouseEvent moved(m->type(), at, m->scenePosition(), m->globalPosition(), m->button(), m->buttons(),
                      m->modifiers(), m->pointingDevice());
    // A handler run by the filter may delete the control, and with it the child and this relay.
    // The local tracking pointer outlives them and turns null, where child_ could no longer be
    // read.
    QPointer<QWidget> alive = child_;
    filter_->eventFilter(target, &moved);
    // The child goes on with the event unless the control went with it.
    return !alive;
  }

 private:
  // Both go with the control; the relay then stays silent.
  QPointer<QWidget> target_;
  QPointer<QObject> filter_;
  QWidget* child_;
  bool keys_;
};

}  // namespace

QColor ToQColor(int32_t color) {
  const int32_t c = ResolveColor(color);
  // The lowest byte is red: 0x00C8D0D4 gives red 0xD4, green 0xD0 and blue 0xC8.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void SetColors(QWidget* w, int32_t back, int32_t fore, QPalette::ColorRole backRole) {
  if (!w) return;
  QPalette pal = w->palette();
  pal.setColor(backRole, ToQColor(back));
  const QColor text = ToQColor(fore);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::ButtonText, text);
  if (backRole == QPalette::Window) pal.setColor(QPalette::Button, ToQColor(back));
  w->setPalette(pal);
  w->setAutoFillBackground(backRole == QPalette::Window);
}

void PrepareNative(Control::Window& w) {
  w.consumesMouse = false;
  w.raisesClick = false;
  if (w.widget) w.widget->setAttribute(Qt::WA_NoMousePropagation);
}

void ForwardMouse(Control::Window& w, QWidget* child) {
  if (!child) return;
  child->setAttribute(Qt::WA_NoMousePropagation);
  child->setMouseTracking(true);
  child->installEventFilter(new InputRelay(w, child, false));
}

void ForwardInput(Control::Window& w, QWidget* child) {
  if (!child) return;
  child->setAttribute(Qt::WA_NoMousePropagation);
  child->setMouseTracking(true);
  child->installEventFilter(new InputRelay(w, child, true));
}

void ReplaceWidget(Control::Window& w, QWidget* fresh) {
  QWidget* old = w.widget;
  QWidget* parent = old ? old->parentWidget() : nullptr;
  if (old) {
    // The old widget lives on until the event loop deletes it. With its filter gone, hiding it and
    // taking its focus are not reported as the control's events.
    old->removeEventFilter(w.filter.get());
    fresh->setParent(parent);
    fresh->setToolTip(old->toolTip());
    if (old->testAttribute(Qt::WA_SetCursor)) fresh->setCursor(old->cursor());
    if (old->testAttribute(Qt::WA_NoMousePropagation)) fresh->setAttribute(Qt::WA_NoMousePropagation);
  }
  // Asked before the old widget is hidden, since hiding takes the focus away and the last step
  // could then no longer hand it on.
  const bool focused = old && old->hasFocus();
  if (old) {
    // The fresh widget takes the old one's place in the tab order.
    QWidget* before = old->previousInFocusChain();
    if (before && before != old && before->window() == fresh->window()) QWidget::setTabOrder(before, fresh);
    fresh->setFocusPolicy(old->focusPolicy());
    old->setFocusPolicy(Qt::NoFocus);
    old->hide();
    // Deletion waits for the event loop, so a handler of the old widget that is still running can
    // finish.
    old->deleteLater();
  }
  w.widget = fresh;
  fresh->setMouseTracking(true);
  if (w.filter) fresh->installEventFilter(w.filter.get());
  fresh->setEnabled(w.enabled);
  w.Place();
  if (w.container) fresh->setVisible(w.visible);
  if (focused) fresh->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
