#include "geo/WinTime.h"

#include <gtest/gtest.h>

#include "runtime/Clock.h"

using namespace geo;

namespace {

// The pacing mark is shared by the whole library, so each test begins by
// restarting it at a known time (0 seconds always restarts a moved clock).
struct Paced {
  runtime::FakeClock clock;
  runtime::ScopedClock scope{clock};
  explicit Paced(uint32_t start) {
    clock.ticks = start;
    WinTime::TimePassed(-1.0f);
  }
};

TEST(WinTime, PassesOncePerInterval) {
  Paced p(5000);
  struct Step {
    uint32_t advance;  // ms the clock moves before the call
    float seconds;
    bool want;
  };
  const Step steps[] = {
      {1000, 1.0f, false},  // exactly one second is not more than one
      {1, 1.0f, true},      // 1001 ms: passed, the mark moves
      {500, 1.0f, false},   // within the same second: the mark stays
      {0, 0.0f, true},      // 500 ms since the mark: 0 s restarts it
      {0, 0.0f, false},     // the clock has not moved since
      {1, 0.0f, true},
      {2000, 2.5f, false},
      {501, 2.5f, true},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    p.clock.ticks += s.advance;
    EXPECT_EQ(WinTime::TimePassed(s.seconds), s.want);
  }
}

TEST(WinTime, RightAcrossTheCounterWrap) {
  Paced p(0xFFFFFF00u);
  p.clock.ticks = 0x00000100u;  // 512 ms later, after the wrap
  EXPECT_FALSE(WinTime::TimePassed(1.0f));
  EXPECT_TRUE(WinTime::TimePassed(0.5f));
}

}  // namespace
