/*
 * Keeps one millisecond mark for the whole process and tells callers whether a given number of
 * seconds has gone by since then.
 */
#include "geo/WinTime.h"

#include <cstdint>

#include "runtime/Clock.h"

namespace geo::WinTime {

namespace {
uint32_t g_mark = 0;
}

bool TimePassed(float seconds) {
  const uint32_t now = runtime::timeGetTime();
  const uint32_t elapsed = now - g_mark;  // modulo 2^32: right across the wrap
  if (static_cast<double>(elapsed) > static_cast<double>(seconds) * 1000.0) {
    g_mark = now;
    return true;
  }
  return false;
}

}  // namespace geo::WinTime
