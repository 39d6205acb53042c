#pragma once
// For the tests of the standard controls: a handler that writes down the
// events it gets, and Qt input sent straight to a control's widget.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Control_p.h"
#include "platform/Form.h"

namespace testing_events {

using Log = std::vector<std::string>;

inline std::string Narrow(const runtime::ustring& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Every event as "Event sender", the sender with its index when it has one.
struct EventLog : platform::FormEvents {
  Log log;
  std::function<void(platform::Control&)> onClick, onChange;
  int16_t keyAsciiAnswer = -1;

  static std::string Name(const platform::Control& c) {
    return Narrow(c.Name()) + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : "");
  }
  void Click(platform::Control& c) override {
    log.push_back("Click " + Name(c));
    if (onClick) onClick(c);
  }
  void DblClick(platform::Control& c) override { log.push_back("DblClick " + Name(c)); }
  void Change(platform::Control& c) override {
    log.push_back("Change " + Name(c));
    if (onChange) onChange(c);
  }
  void Scroll(platform::Control& c) override { log.push_back("Scroll " + Name(c)); }
  void Resize(platform::Control& c) override { log.push_back("Resize " + Name(c)); }
  void MouseDown(platform::Control& c, int16_t b, int16_t, float, float) override {
    log.push_back("MouseDown " + Name(c) + " " + std::to_string(b));
  }
  void MouseUp(platform::Control& c, int16_t b, int16_t, float, float) override {
    log.push_back("MouseUp " + Name(c) + " " + std::to_string(b));
  }
  void KeyDown(platform::Control& c, int16_t& code, int16_t) override {
    log.push_back("KeyDown " + Name(c) + " " + std::to_string(code));
  }
  void KeyPress(platform::Control& c, int16_t& ascii) override {
    log.push_back("KeyPress " + Name(c) + " " + std::to_string(ascii));
    if (keyAsciiAnswer >= 0) ascii = keyAsciiAnswer;
  }
  void GotFocus(platform::Control& c) override { log.push_back("GotFocus " + Name(c)); }
  void LostFocus(platform::Control& c) override { log.push_back("LostFocus " + Name(c)); }

  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
};

inline QWidget* WidgetOf(const platform::Control& c) { return c.window()->widget; }

// A press and release of the left button at a point of the widget (its
// centre when none is given).
inline void ClickAt(QWidget* w, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton) {
  if (at.x() < 0) at = w->rect().center();
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), button, button,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), button, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

// A press and release of the left button as the window system hands a
// person's over: Qt moves the focus by the press, which it does only for
// such events.
inline void PersonClickAt(QWidget* w, QPoint at) {
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&down);
  QApplication::instance()->notify(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&up);
  QApplication::instance()->notify(w, &up);
}

inline void DoubleClickAt(QWidget* w, QPoint at) {
  ClickAt(w, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &dbl);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

// A key typed on the widget: press and release.
inline void Type(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent down(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &up);
}

inline void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text) Type(w, c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a') : 0, QString(c));
}

}  // namespace testing_events
