/*
 * Builds Qt mouse and key events, sends them straight to a widget and then runs the event queue,
 * so that their effects have happened when the call returns. Mouse calls go through SendMouse,
 * which lets MouseTarget pick the receiving widget; key codes go through SendKey, which turns them
 * into Qt keys with QtKey. The widget that took the last press is remembered between calls, so a
 * Press must come before the Move and Release that belong to it. Menus are found by the Menu
 * pointer their Qt actions carry.
 */
#include "platform/UserInput.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Control_p.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform::UserInput {

namespace {

// Null when the control has no window, so callers test the result before using it.
QWidget* WidgetOf(Control& c) {
  EnsureApplication();
  Control::Window* w = c.window();
  return w ? w->widget.data() : nullptr;
}

// A Qt event names one button as its cause. With several bits set, right wins over middle and
// middle over left.
Qt::MouseButton QtButton(int button) {
  if (button & vbRightButton) return Qt::RightButton;
  if (button & vbMiddleButton) return Qt::MiddleButton;
  if (button & vbLeftButton) return Qt::LeftButton;
  return Qt::NoButton;
}

Qt::MouseButtons QtButtons(int buttons) {
  Qt::MouseButtons b;
  if (buttons & vbLeftButton) b |= Qt::LeftButton;
  if (buttons & vbRightButton) b |= Qt::RightButton;
  if (buttons & vbMiddleButton) b |= Qt::MiddleButton;
  return b;
}

Qt::KeyboardModifiers QtModifiers(int shift) {
  Qt::KeyboardModifiers m;
  if (shift & vbShiftMask) m |= Qt::ShiftModifier;
  if (shift & vbCtrlMask) m |= Qt::ControlModifier;
  if (shift & vbAltMask) m |= Qt::AltModifier;
  return m;
}

// The widget of the control that a person's pointer at `local` (in the
// control widget's pixels) reaches: the innermost one there that is still
// the control's own (a list's rows area, a header), never a control inside
// it. While a button is held the widget that took the press keeps the
// events, as the window system's grab does.
QWidget* MouseTarget(Control& c, QWidget* w, QPoint local, QEvent::Type type, Qt::MouseButtons held) {
  // A QPointer, since the handler of the press may destroy the widget; it then reads null and the
  // position decides again.
  static QPointer<QWidget> pressed;
  // A release arrives with no button held, so its type is tested as well. The remembered widget
  // counts only if it is w or lies inside it, which keeps a press on another control from drawing
  // in this one's events.
  if (type != QEvent::MouseButtonPress && (held || type == QEvent::MouseButtonRelease) && pressed &&
      WindowOfWidget(pressed) == c.window() && (pressed == w || w->isAncestorOf(pressed)))
    return pressed;
  QWidget* inner = w->childAt(local);
  // A child control has a window of its own, so the comparison fails for it and the event stays
  // with w.
  QWidget* target = inner && WindowOfWidget(inner) == c.window() ? inner : w;
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) pressed = target;
  return target;
}

void SendMouse(Control& c, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
               int shift) {
  QPointer<QWidget> w = WidgetOf(c);
  if (!w) return;
  // x and y count from the inner area; ChildOrigin shifts them into the widget's own pixels.
  const QPoint local = QPoint(x, y) + c.window()->ChildOrigin();
  QWidget* target = MouseTarget(c, w, local, type, held);
  // The target may be an inner widget, so the point is mapped into its coordinates, while the
  // screen position is still worked out from w.
  const QPointF at = QPointF(target->mapFrom(w.data(), local));
  QMouseEvent e(type, at, w->mapToGlobal(QPointF(local)), button, held, QtModifiers(shift));
  QApplication::sendEvent(target, &e);
  QApplication::processEvents();
}

// The reverse of VirtualKey. Letters and digits have the same codes in Qt; for others the special
// keys are tried in rising order and the first that gives the code wins. 0 means no key.
int QtKey(int code) {
  if ((code >= vbKeyA && code <= vbKeyZ) || (code >= vbKey0 && code <= vbKey9)) return code;
  for (int k = Qt::Key_Escape; k <= Qt::Key_Direction_R; ++k)
    if (VirtualKey(k, Qt::NoModifier) == code) return k;
  return 0;
}

// Looks only at the widget's direct actions, not into submenus. The pointer is compared and never
// followed.
QAction* ActionOf(const Menu& m, QWidget* within) {
  if (!within) return nullptr;
  for (QAction* a : within->actions())
    if (a->data().value<void*>() == static_cast<const void*>(&m)) return a;
  return nullptr;
}

}  // namespace

void Press(Control& c, int x, int y, int button, int shift) {
  SendMouse(c, QEvent::MouseButtonPress, x, y, QtButton(button), QtButtons(button), shift);
}

void Move(Control& c, int x, int y, int buttons, int shift) {
  SendMouse(c, QEvent::MouseMove, x, y, Qt::NoButton, QtButtons(buttons), shift);
}

void Release(Control& c, int x, int y, int button, int shift) {
  // Qt's set of held buttons no longer contains the one being released, so it is empty here.
  SendMouse(c, QEvent::MouseButtonRelease, x, y, QtButton(button), Qt::NoButton, shift);
}

// The control must outlive the handlers of the press, because the release uses it again.
void Click(Control& c, int x, int y, int button, int shift) {
  Press(c, x, y, button, shift);
  Release(c, x, y, button, shift);
}

void PointAt(Control& c, int x, int y) {
  QPointer<QWidget> w = WidgetOf(c);
  if (!w) return;
  QCursor::setPos(w->mapToGlobal(QPoint(x, y) + c.window()->ChildOrigin()));
  QApplication::processEvents();
}

// The code is checked before the widget, so a code without a key raises 380 even when there is no
// window. Only Return, Enter and Escape carry text; characters are sent with Type.
static void SendKey(QWidget* widget, int keyCode, int shift) {
  const int k = QtKey(keyCode);
  if (!k) throw runtime::Error(380);
  QPointer<QWidget> w = widget;
  if (!w) return;
  QString text;
  if (k == Qt::Key_Return || k == Qt::Key_Enter) text = QStringLiteral("\r");
  if (k == Qt::Key_Escape) text = QString(QChar(27));
  QKeyEvent down(QEvent::KeyPress, k, QtModifiers(shift), text);
  QApplication::sendEvent(w, &down);
  // The key press may have closed and destroyed the widget; then there is nothing left to take the
  // release.
  if (w) {
    QKeyEvent up(QEvent::KeyRelease, k, QtModifiers(shift), text);
    QApplication::sendEvent(w, &up);
  }
  QApplication::processEvents();
}

void Key(Control& c, int keyCode, int shift) { SendKey(WidgetOf(c), keyCode, shift); }

void KeyAtFocus(Form& form, int keyCode, int shift) {
  QWidget* w = WidgetOf(form);
  // focusWidget is the window's own record of its focus, so this works while the window is not the
  // active one.
  QWidget* focus = w ? w->focusWidget() : nullptr;
  SendKey(focus ? focus : w, keyCode, shift);
}

void KeyAtModal(int keyCode, int shift) {
  EnsureApplication();
  QWidget* top = QApplication::activeModalWidget();
  if (!top) throw runtime::Error(runtime::ErrInvalidCall);
  QWidget* focus = top->focusWidget();
  SendKey(focus ? focus : top, keyCode, shift);
}

// Sends key 0 with the character as text. Each UTF-16 unit gets its own press and release, so a
// character outside the basic plane goes as two halves. Typing stops if a handler destroys the
// widget.
void Type(Control& c, runtime::ustring_view text) {
  QPointer<QWidget> w = WidgetOf(c);
  for (char16_t ch : text) {
    if (!w) return;
    const QString s(QChar(static_cast<ushort>(ch)));
    QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, s);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, s);
    if (w) QApplication::sendEvent(w, &up);
  }
  QApplication::processEvents();
}

void OpenMenu(Menu& top) {
  Form* f = top.Parent();
  QWidget* fw = f ? WidgetOf(*f) : nullptr;
  auto* bar = fw ? fw->findChild<QMenuBar*>() : nullptr;
  QAction* a = bar ? ActionOf(top, bar) : nullptr;
  // a is null when the form, its window, the bar or the action is missing, so this test also
  // guards the use of bar.
  if (!a || !bar->isVisible()) throw runtime::Error(runtime::ErrInvalidCall);
  bar->setActiveAction(a);
  QApplication::processEvents();
}

void HighlightEntry(Menu& entry) {
  // Open drop-downs are top-level widgets of their own, not children of the form, so they are
  // searched for here.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (!menu || !menu->isVisible()) continue;
    if (QAction* a = ActionOf(entry, menu)) {
      menu->setActiveAction(a);
      QApplication::processEvents();
      return;
    }
  }
  throw runtime::Error(runtime::ErrInvalidCall);
}

void MenuKey(int keyCode, int shift) {
  EnsureApplication();
  // A popup that is not a menu gives null in the cast and counts as no open menu.
  QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!open) throw runtime::Error(runtime::ErrInvalidCall);
  SendKey(open, keyCode, shift);
}

void CloseMenus() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) menu->close();
  QApplication::processEvents();
}

Picture ScreenPicture(const Form& form) {
  EnsureApplication();
  Control::Window* win = form.window();
  QWidget* w = win ? win->widget.data() : nullptr;
  QScreen* screen = w ? w->screen() : QGuiApplication::primaryScreen();
  if (!w || !screen) return Picture();
  const QRect r = w->frameGeometry();
  // Window 0 is the whole screen, cut to the form's frame, so whatever lies over the form is in
  // the picture too.
  const QImage image = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
  if (image.isNull()) return Picture();
  return PictureFromImage(image.convertToFormat(QImage::Format_RGB32));
}

}  // namespace platform::UserInput
