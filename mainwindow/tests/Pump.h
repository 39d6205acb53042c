#pragma once
// Keeps the window's events flowing while a test waits for what the real
// control libraries do on their own timers.
#include <unistd.h>

#include "platform/Application.h"

namespace pumpfix {

// Runs the event loop until done() holds, at most ms milliseconds; answers
// done() at the end.
template <class F>
bool PumpUntil(F done, int ms = 10000) {
  for (int i = 0; i < ms / 10; ++i) {
    platform::DoEvents();
    if (done()) return true;
    ::usleep(10000);
  }
  return done();
}

// Runs the event loop for ms milliseconds.
inline void Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace pumpfix
