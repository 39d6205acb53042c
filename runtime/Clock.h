#pragma once
// Clock, calendar and random source of the runtime.
//
// Every reading of the clock goes through the installed ClockSource (the
// system's own unless a test installs a FakeClock with ScopedClock), and
// every random number through Rnd's generator (or a script installed with
// ScopedRnd), so that timing and randomness can be pinned in tests. Like the
// rest of the runtime this state belongs to the one user-interface thread.
//
// Date serials are the original's: a double counting days from day 0 =
// 1899-12-30, the time of day as the fraction (1999-12-31 is 36525, noon of
// 1900-01-01 is 2.5). For negative serials the whole part still names the
// day and the fraction's size counts the time forward from that day's
// midnight: -1.25 is 1899-12-29 06:00, and -0.5 is 1899-12-30 12:00 like
// 0.5. Serials cover 0100-01-01 (-657434) to 9999-12-31 (2958465 plus the
// time); reading the parts of a serial outside that is error 6.
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/Strings.h"

namespace runtime {

// A calendar reading. dayOfWeek is 0 for Sunday .. 6 for Saturday.
struct DateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 6;
  bool operator==(const DateTime&) const = default;
};

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual uint32_t milliseconds() = 0;  // free-running, wraps at 2^32
  virtual DateTime local() = 0;
  virtual DateTime utc() = 0;
};

// A clock that answers what the test put into it.
class FakeClock : public ClockSource {
 public:
  uint32_t ticks = 0;
  DateTime localTime;
  DateTime utcTime;
  uint32_t milliseconds() override { return ticks; }
  DateTime local() override { return localTime; }
  DateTime utc() override { return utcTime; }
};

// Installs a clock source for its lifetime, then restores the one before.
class ScopedClock {
 public:
  explicit ScopedClock(ClockSource& source);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  ClockSource* previous_;
};

// The millisecond counter (wraps after about 49.7 days, like the system's).
uint32_t timeGetTime();
// later - earlier as a signed 32-bit value: right across one wrap of the
// counter, negative when "later" is in fact earlier.
int32_t TickDiff(uint32_t later, uint32_t earlier);

// Seconds since local midnight, with the milliseconds as the fraction.
double Timer();

DateTime LocalNow();
DateTime UtcNow();

// The serial of a date. Months and days beyond their range roll over into
// the next or previous year or month (month 13 is January of the next year,
// month 0 December of the one before; day 0 is the last day of the previous
// month, day -1 the one before it). Years 0..29 mean 2000..2029 and 30..99
// mean 1930..1999, as the original read two-digit years. A result outside
// 0100-01-01 .. 9999-12-31 is error 5.
double DateSerial(int year, int month, int day);
// The serial of a time of day: (hour * 3600 + minute * 60 + second) / 86400
// days. Totals beyond a day run into the next day (25:00 is 1.0416...),
// negative totals into the days before 1899-12-30 (written as negative
// serials as above). Beyond the serial range is error 5.
double TimeSerial(int hour, int minute, int second);

// Parts of a serial. The time is taken to the nearest whole second first, so
// 23:59:59.6 reads as midnight of the next day.
int Year(double serial);
int Month(double serial);
int Day(double serial);
int Hour(double serial);
int Minute(double serial);
int Second(double serial);
// 1..7 counted from firstDayOfWeek (1 Sunday .. 7 Saturday; 0 means the
// system's, Sunday). Weekday(0) is 7: 1899-12-30 was a Saturday. Another
// firstDayOfWeek is error 5.
int Weekday(double serial, int firstDayOfWeek = 1);

// The serial of a reading, milliseconds included; a reading that is no date
// (month 13, day 32 ...) is error 5.
double SerialOfDateTime(const DateTime& t);
// The reading of a serial, to the nearest millisecond, with its dayOfWeek.
DateTime DateTimeOfSerial(double serial);

// The local date and time as a serial, in whole seconds as the original.
double Now();

// The date of a text "yyyy/mm/dd", "yyyy-mm-dd" or "yyyy/m/d" (a 4-digit
// year, 1- or 2-digit month and day, the same separator twice, blanks around
// allowed). Anything else, and a date that does not exist, is error 13.
double DateValue(ustring_view text);

// The text the original made of a date value (its CStr), in the Japanese
// short forms: "1999/12/31" for a midnight, "9:05:00" for a time on day 0
// (serial 0 itself is "0:00:00"), "1999/12/31 9:05:00" otherwise.
ustring DateStr(double serial);

// ---- Random numbers -------------------------------------------------------
//
// The original's generator: a 24-bit state, starting at 327680; each new
// number steps state = (state * 1140671485 + 12820163) mod 2^24 and answers
// state / 2^24 (so 0 <= Rnd < 1; the first three numbers of a fresh program
// are 0.7055475, 0.533424, 0.5795186).
//   Rnd() and Rnd(x > 0): the next number; Rnd(0): the last number again;
//   Rnd(x < 0): restarts the state from the bits of x as a single (the same x
//   always gives the same number; Rnd(-1) is 0.224007), then steps.
// Randomize(n) mixes the high 32 bits of the double n into the middle 16 bits
// of the state; Randomize() does so with Timer().
float Rnd();
float Rnd(float x);
void Randomize();
void Randomize(double n);

// The generator's state, for tests and for keeping a sequence.
uint32_t RndSeed();
void SetRndSeed(uint32_t seed);  // taken modulo 2^24

// For its lifetime, either the real generator from its start state, or a
// script: every new number Rnd would make is the next value of the list
// (cycling when it ends) or the next answer of the function; Rnd(0) repeats
// the last one given. Restores the generator's state and source afterwards.
class ScopedRnd {
 public:
  ScopedRnd();
  explicit ScopedRnd(std::vector<float> values);  // empty list: error 5
  explicit ScopedRnd(std::function<float()> next);
  ~ScopedRnd();
  ScopedRnd(const ScopedRnd&) = delete;
  ScopedRnd& operator=(const ScopedRnd&) = delete;

 private:
  uint32_t seed_;
  float last_;
  std::function<float()> previous_;
};

}  // namespace runtime
