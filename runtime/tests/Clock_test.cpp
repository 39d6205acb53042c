/*
 * Checks tick differences, date serials, date texts and the random generator against fixed tables
 * and sequences. FakeClock readings take effect while a ScopedClock stands, and ScopedRnd does the
 * same for the generator; both put the former state back at the end of their scope, which keeps
 * the tests independent. ErrorOf turns a raised error into its number for comparison. Within a Rnd
 * test the calls share one state, so their order is part of what is tested.
 */
#include "runtime/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "runtime/Error.h"

using namespace runtime;

namespace {

// The error number a call raises, 0 when it returns.
template <class F>
int ErrorOf(F f) {
  try {
    f();
  } catch (const Error& e) {
    // Only runtime errors are caught; an exception of another type goes on and fails the test.
    return e.number;
  }
  // An expected error that isn't raised thus shows up as 0 in the failure message.
  return 0;
}

// Checks nothing, so that impossible readings such as hour 24 can be built for the error cases.
// dow counts from Sunday as 0: Thursday is 4.
DateTime Reading(int y, int mo, int d, int h, int mi, int s, int ms, int dow) {
  DateTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
  t.millisecond = ms, t.dayOfWeek = dow;
  return t;
}

}  // namespace

// The difference is taken modulo 2^32 and read as signed: 5 - 0xFFFFFFFB is 10. The order of two
// ticks is therefore right only while they lie less than 2^31 ms apart, about 24.8 days.
TEST(Clock, TickDiffIsSignedAndWrapSafe) {
  struct Case { uint32_t later, earlier; int32_t diff; };
  const Case cases[] = {
      {1000, 400, 600},
      {5, 0xFFFFFFFBu, 10},           // across the wrap
      {0, 0xFFFFFFFFu, 1},
      {100, 200, -100},               // "later" is earlier
      {0x7FFFFFFFu, 0, INT32_MAX},
      {0x80000000u, 0, INT32_MIN},    // half a cycle reads as the past
  };
  for (const Case& c : cases)
    EXPECT_EQ(TickDiff(c.later, c.earlier), c.diff) << c.later << " - " << c.earlier;
}

TEST(Clock, FakeClockIsInstalledAndRestoredInNestedScopes) {
  FakeClock outer, inner;
  outer.ticks = 0xFFFFFFF0u;
  outer.localTime = Reading(2024, 2, 29, 23, 59, 59, 500, 4);
  outer.utcTime = Reading(2024, 2, 29, 14, 59, 59, 500, 4);
  inner.ticks = 7;
  {
    ScopedClock a(outer);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    {
      ScopedClock b(inner);
      EXPECT_EQ(timeGetTime(), 7u);
      // 16 ticks up to the wrap and 7 after it.
      EXPECT_EQ(TickDiff(timeGetTime(), 0xFFFFFFF0u), 23);
    }
    // The end of the inner scope brings back the outer fake, not the system clock.
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    // Timer keeps the half second that Now drops.
    EXPECT_DOUBLE_EQ(Timer(), 86399.5);
    EXPECT_EQ(LocalNow(), outer.localTime);
    EXPECT_EQ(UtcNow(), outer.utcTime);
    // Now drops the milliseconds, as the original's Now did.
    EXPECT_DOUBLE_EQ(Now(), DateSerial(2024, 2, 29) + TimeSerial(23, 59, 59));
  }
  // The system clock is back: its readings are real dates.
  DateTime now = LocalNow();
  // A real clock allows only wide bounds; a machine set to a year before 2020 fails here.
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(Timer(), 0.0);
  EXPECT_LT(Timer(), 86400.0);
}

// Surplus months carry into the year and days then count on from the first of that month: 1999,
// 12, 62 is 61 days after 1 December, so 31 January 2000. Zero and negative values count backwards
// in the same way.
TEST(Clock, DateSerialRollsOverMonthsAndDays) {
  struct Case { int y, m, d; double serial; };
  const Case cases[] = {
      {1899, 12, 30, 0},
      {1899, 12, 31, 1},
      {1900, 1, 1, 2},
      {1900, 3, 1, 61},          // 1900 is no leap year
      {1999, 12, 31, 36525},
      {2000, 2, 29, 36585},
      {2000, 13, 1, 36892},      // 2001-01-01
      {2000, 3, 0, 36585},       // day 0: the last day of February, leap year
      {2001, 3, 0, 36950},       // 2001-02-28
      {2000, 1, 0, 36525},       // 1999-12-31
      {2000, 1, -1, 36524},
      {2000, 0, 1, 36495},       // 1999-12-01
      {2000, -11, 1, 36161},     // 1999-01-01
      {2000, 25, 1, 37257},      // 2002-01-01
      {1999, 12, 62, 36556},     // 2000-01-31
      {99, 12, 31, 36525},       // two-digit years
      {29, 1, 1, 47119},         // 2029-01-01
      {30, 1, 1, 10959},         // 1930-01-01
      {1600, 2, 29, -109512},
      {100, 1, 1, -657434},      // first and last dates the serials hold
      {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateSerial(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;

  EXPECT_EQ(ErrorOf([] { DateSerial(10000, 1, 1); }), ErrInvalidCall);
  // The range is judged after the roll-over: the year 9999 is allowed, but day 32 lands on
  // 10000-01-01. Likewise day 0 of January 100 falls before the first date.
  EXPECT_EQ(ErrorOf([] { DateSerial(9999, 12, 32); }), ErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { DateSerial(100, 1, 0); }), ErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { DateSerial(-5, 1, 1); }), ErrInvalidCall);
}

// In a negative serial the whole part picks the day and the size of the fraction gives the time:
// -1.25 is day -1, 29 December, at 6:00, not 18:00 on the 28th. Weekdays run from Sunday 1 to
// Saturday 7.
TEST(Clock, PartsOfSerials) {
  struct Case { double serial; int y, mo, d, h, mi, s, weekday; };
  const Case cases[] = {
      {0, 1899, 12, 30, 0, 0, 0, 7},               // a Saturday
      {36525, 1999, 12, 31, 0, 0, 0, 6},
      {36525.5, 1999, 12, 31, 12, 0, 0, 6},
      {36526.75, 2000, 1, 1, 18, 0, 0, 7},
      {-1.25, 1899, 12, 29, 6, 0, 0, 6},           // time counts forward from the day
      {-0.5, 1899, 12, 30, 12, 0, 0, 7},           // the same moment as 0.5
      {-2.75, 1899, 12, 28, 18, 0, 0, 5},
      {2 + 86399.6 / 86400, 1900, 1, 2, 0, 0, 0, 3},  // 23:59:59.6 rounds into the next day
      {2 + 86399.4 / 86400, 1900, 1, 1, 23, 59, 59, 2},
      {-657434, 100, 1, 1, 0, 0, 0, 6},
      {2958465.5, 9999, 12, 31, 12, 0, 0, 6},
  };
  for (const Case& c : cases) {
    // The checks below don't print the serial themselves, so the trace names the failing row.
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(Year(c.serial), c.y);
    EXPECT_EQ(Month(c.serial), c.mo);
    EXPECT_EQ(Day(c.serial), c.d);
    EXPECT_EQ(Hour(c.serial), c.h);
    EXPECT_EQ(Minute(c.serial), c.mi);
    EXPECT_EQ(Second(c.serial), c.s);
    EXPECT_EQ(Weekday(c.serial), c.weekday);
  }
  // 2958465.99999999 starts inside the last day, but its time rounds up to midnight and so to the
  // year 10000.
  for (double bad : {2958466.0, -657435.0, 2958465.99999999, double(NAN), double(INFINITY)})
    EXPECT_EQ(ErrorOf([bad] { Year(bad); }), ErrOverflow) << bad;

  // Counted from Monday, the Friday 1999-12-31 is day 5.
  EXPECT_EQ(Weekday(36525, 2), 5);
  // A first day of 0 answers like the default, counting from Sunday.
  EXPECT_EQ(Weekday(36525, 0), 6);
  EXPECT_EQ(ErrorOf([] { Weekday(36525, 8); }), ErrInvalidCall);
}

TEST(Clock, TimeSerialRunsIntoNeighbouringDays) {
  EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(TimeSerial(0, 90, 0), 1.5 / 24);
  EXPECT_DOUBLE_EQ(TimeSerial(25, 0, 0), 1 + 1.0 / 24);
  // The result is day -1 plus 86399/86400 counted away from zero, about -1.99999. A plain -1/86400
  // would read as one second after midnight on 30 December.
  double t = TimeSerial(0, 0, -1);  // one second before day 0
  EXPECT_LT(t, -1);
  EXPECT_EQ(Day(t), 29);
  EXPECT_EQ(Hour(t), 23);
  EXPECT_EQ(Minute(t), 59);
  EXPECT_EQ(Second(t), 59);
  // This many hours in seconds overflows an int, so the case demands an error instead of a wrapped
  // result.
  EXPECT_EQ(ErrorOf([] { TimeSerial(INT_MAX, INT_MAX, 0); }), ErrInvalidCall);
}

TEST(Clock, ReadingsAndSerials) {
  DateTime t = Reading(2024, 2, 29, 13, 45, 30, 750, 4);  // a Thursday
  double s = SerialOfDateTime(t);
  EXPECT_DOUBLE_EQ(s, DateSerial(2024, 2, 29) + (13 * 3600 + 45 * 60 + 30.75) / 86400);
  // Equality covers milliseconds and weekday too, so both must be recovered from the serial alone.
  EXPECT_EQ(DateTimeOfSerial(s), t);
  DateTime before = Reading(1899, 12, 29, 6, 0, 0, 0, 5);
  // Before day 0 the time is subtracted: -1 for the 29th, then 0.25 for six hours.
  EXPECT_DOUBLE_EQ(SerialOfDateTime(before), -1.25);
  EXPECT_EQ(DateTimeOfSerial(-1.25), before);

  // Readings don't roll over as DateSerial's arguments do; a field beyond its range is refused.
  for (DateTime bad : {Reading(2023, 2, 29, 0, 0, 0, 0, 0), Reading(2023, 13, 1, 0, 0, 0, 0, 0),
                       Reading(2023, 1, 1, 24, 0, 0, 0, 0), Reading(2023, 1, 1, 0, 0, 0, 1000, 0)})
    EXPECT_EQ(ErrorOf([bad] { SerialOfDateTime(bad); }), ErrInvalidCall);
}

TEST(Clock, DateValueReadsTheNumericForms) {
  struct Good { const char16_t* text; double serial; };
  const Good good[] = {
      {u"1999/12/31", 36525}, {u"1999-12-31", 36525}, {u"2000/1/2", 36527},
      {u" 2000/01/02  ", 36527}, {u"2000/2/29", 36585}, {u"0100/01/01", -657434},
  };
  for (const Good& g : good) EXPECT_EQ(DateValue(g.text), g.serial);

  // The year needs four digits and both separators must agree. "0099" is refused as lying before
  // the year 100, not taken for 1999.
  const char16_t* bad[] = {u"", u"1999/12/32", u"2001/2/29", u"1999/13/01", u"1999/0/1",
                           u"1999.12.31", u"99/12/31", u"1999/12-31", u"1999/12/31x",
                           u"1999/123/1", u"19999/1/1", u"1999/12/", u"0099/12/31",
                           u"１９９９/12/31"};
  for (const char16_t* b : bad)
    EXPECT_EQ(ErrorOf([b] { DateValue(b); }), ErrTypeMismatch) << Len(b);
}

// A serial on day 0 shows only its time and a midnight serial only its date. Serial 0 is both, and
// the time wins. Hours have no leading zero, minutes and seconds do.
TEST(Clock, DateStrOmitsTheEmptyPart) {
  struct Case { double serial; const char16_t* text; };
  const Case cases[] = {
      {36525, u"1999/12/31"},
      {0.25, u"6:00:00"},
      {0, u"0:00:00"},
      {36525 + TimeSerial(9, 5, 7), u"1999/12/31 9:05:07"},
      {-1.25, u"1899/12/29 6:00:00"},
      {TimeSerial(23, 59, 59), u"23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateStr(c.serial), c.text) << c.serial;
}

TEST(Rnd, SequenceOfTheOriginalGenerator) {
  ScopedRnd fresh;
  // The state has 24 bits, which a float holds exactly, so state * k can be compared with
  // EXPECT_EQ.
  constexpr float k = 1.0f / 16777216;
  EXPECT_EQ(Rnd(0), 327680 * k);  // before any number: the start state
  EXPECT_EQ(Rnd(), 11837123 * k);
  EXPECT_NEAR(Rnd(0), 0.7055475, 1e-7);  // Rnd(0) repeats
  // The Rnd(0) before it didn't advance the state, so this is the second number of the sequence.
  EXPECT_EQ(Rnd(1), 8949370 * k);
  // A positive argument of any size just draws the next number.
  EXPECT_NEAR(Rnd(0.5f), 0.5795186, 1e-7);
  EXPECT_EQ(RndSeed(), 9722709u);

  // A negative argument restarts from its bits: always the same number.
  EXPECT_EQ(Rnd(-1), 3758214 * k);
  EXPECT_NEAR(Rnd(0), 0.224007, 1e-6);
  EXPECT_EQ(Rnd(), 601393 * k);
  // The draw in between moved the state, so the same answer shows that the restart doesn't depend
  // on it.
  EXPECT_EQ(Rnd(-1), 3758214 * k);
}

TEST(Rnd, RandomizeMixesIntoTheMiddleOfTheState) {
  ScopedRnd fresh;
  SetRndSeed(0xABCDEF);
  Randomize(0.0);  // no bits to mix: the middle is cleared
  EXPECT_EQ(RndSeed(), 0xEFu);
  Randomize(1.0);  // high word 0x3FF00000
  // The 16 bits above the low byte become 3FF0, while EF stays from the old seed.
  EXPECT_EQ(RndSeed(), 0x3FF0EFu);
  SetRndSeed(0x1000000 | 0x42);  // taken modulo 2^24
  EXPECT_EQ(RndSeed(), 0x42u);

  FakeClock clock;
  clock.localTime = Reading(2024, 1, 1, 10, 0, 0, 0, 1);
  ScopedClock c(clock);
  SetRndSeed(0);
  Randomize();
  uint32_t fromClock = RndSeed();
  // Randomize keeps the low byte, so both runs must start from the same seed to be comparable.
  // 10:00:00 is 36000 seconds after midnight, the value a call without argument takes from the
  // clock.
  SetRndSeed(0);
  Randomize(36000.0);
  EXPECT_EQ(RndSeed(), fromClock);
  // Rules out that both calls simply left the seed at 0.
  EXPECT_NE(fromClock, 0u);
}

TEST(Rnd, EverySixteenthCanComeOut) {
  // "RND" colours pick one of the 16 standard colours as Int(Rnd * 16).
  ScopedRnd fresh;
  std::set<int> seen;
  // The draws start from the fixed state, so the outcome is the same on each run.
  for (int i = 0; i < 2000; ++i) {
    float r = Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    // Truncation maps [0, 1) to 0..15; an r of 1.0 would give 16, hence the strict upper bound
    // above.
    seen.insert(static_cast<int>(r * 16));
  }
  EXPECT_EQ(seen.size(), 16u);
}

TEST(Rnd, ScriptsReplaceTheGeneratorAndRestoreIt) {
  ScopedRnd fresh;
  Rnd();
  uint32_t seed = RndSeed();
  {
    ScopedRnd script({0.25f, 0.5f});
    EXPECT_EQ(Rnd(), 0.25f);
    // An argument of 0 repeats the last scripted number without using up an entry.
    EXPECT_EQ(Rnd(0), 0.25f);
    EXPECT_EQ(Rnd(), 0.5f);
    EXPECT_EQ(Rnd(-3), 0.25f);  // the list cycles
    {
      int calls = 0;
      // The function captures calls by reference, so the counter is declared first and outlives
      // it.
      ScopedRnd fn([&calls] { return ++calls / 10.0f; });
      EXPECT_EQ(Rnd(), 0.1f);
      EXPECT_EQ(Rnd(), 0.2f);
    }
    // The list goes on where it stopped: 0.25 was last, so 0.5 follows.
    EXPECT_EQ(Rnd(), 0.5f);
  }
  EXPECT_EQ(RndSeed(), seed);
  // Rnd(0) repeats the real generator's last number, not the script's.
  EXPECT_EQ(Rnd(0), seed / 16777216.0f);

  EXPECT_EQ(ErrorOf([] { ScopedRnd none(std::vector<float>{}); }), ErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { ScopedRnd none(std::function<float()>{}); }), ErrInvalidCall);
  EXPECT_EQ(RndSeed(), seed);  // a refused script leaves the generator as it was
  // The second number of the sequence, following the single draw at the top, as if no script had
  // run.
  EXPECT_EQ(Rnd(), 8949370 / 16777216.0f);
}
