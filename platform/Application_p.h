#pragma once
// Inside of the application object, for the rest of the layer. Qt types are
// allowed here.
#include <QString>

#include "runtime/Strings.h"

namespace platform {

// Texts between the layer's UTF-16 strings and Qt's.
inline QString ToQString(runtime::ustring_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
inline runtime::ustring FromQString(const QString& s) {
  return runtime::ustring(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// A form was hidden or unloaded: ends Run when it was the last one shown
// and Run was asked to end then.
void FormClosed();

// True where no person can see or answer a window of its own (the offscreen
// and minimal platforms the tests run on): dialogs, message boxes and pop-up
// menus then take the scripted answer or their cancel.
bool Unattended();

// Held while a timer's handler runs. A modal form shown unattended is closed
// as cancelled when nothing has answered it within a wait (10 s); never
// while a handler begun inside its loop still works (a scripted person
// acting on it).
struct TimerStep {
  TimerStep();
  ~TimerStep();
  TimerStep(const TimerStep&) = delete;
  TimerStep& operator=(const TimerStep&) = delete;
};
// Sets that wait for modal forms shown from now on (tests of the wait);
// answers the one before.
int SetUnansweredWait(int milliseconds);

}  // namespace platform
