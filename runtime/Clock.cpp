/*
 * Converts between day serials and calendar fields, reads the current time and produces random
 * numbers. Calendar work rests on one pair of inverse functions, dayNumber and civilOfDay, and
 * serials being taken apart first pass through momentOf, which checks the range and rounds. Clock
 * readings go through clock(), which picks the installed source or the system one. The random
 * functions share g_seed, g_last and g_script. That state and g_clock are plain globals without
 * locking, and the Scoped classes swap them, so nested scopes have to end in reverse order of
 * creation.
 */
#include "runtime/Clock.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "runtime/Error.h"

namespace runtime {

namespace {

[[noreturn]] void fail(int number) { throw Error(number); }

// C++ division truncates toward zero, so a nonzero remainder with differing signs needs one less:
// floorDiv(-1, 12) is -1 and floorMod(-1, 12) is 11. Days and months before the origin depend on
// this. b must not be 0.
long long floorDiv(long long a, long long b) {
  long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
long long floorMod(long long a, long long b) { return a - floorDiv(a, b) * b; }

// ---- Calendar (proleptic Gregorian) ----------------------------------------

constexpr long long kFirstDay = -657434;  // 0100-01-01
constexpr long long kLastDay = 2958465;   // 9999-12-31
constexpr long long kMsPerDay = 86400000;

// Days from 1899-12-30 to y-m-d (m 1..12, any d counted from the 1st).
long long dayNumber(long long y, long long m, long long d) {
  // Count years from March so that the leap day ends the year.
  y -= m <= 2;
  long long era = floorDiv(y, 400);
  long long yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
  // gives 155 / 5 = 31.
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 1970-01-01 is day 25569
}

// Inverse of dayNumber, using the same years that begin in March.
void civilOfDay(long long day, int& year, int& month, int& dom) {
  long long z = day - 25569 + 719468;
  long long era = floorDiv(z, 146097);
  long long doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. On the last day of a 400-year era, doe 146096,
  // this is (146096 - 100 + 4 - 1) / 365 = 399; without the corrections it would give year 400.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  dom = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the preceding March-based year, hence the added one.
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m indexes the table, so callers must have checked 1..12 first; both do so earlier in the same ||
// chain.
int daysInMonth(long long y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Real time in days since 1899-12-30 00:00 -> serial (whole part the day,
// fraction the time forward from it, also for days before day 0).
double serialOfLinear(double linear) {
  if (linear >= 0) return linear;
  double day = std::floor(linear);
  double frac = linear - day;
  // For example -0.75 has floor -1 and 0.25 of a day after it, which gives -1.25.
  return frac == 0 ? day : day - frac;
}

struct Moment {
  long long day;  // days from 1899-12-30
  long long ms;   // 0 .. kMsPerDay - 1
};

// A serial taken to the nearest multiple of unitMs milliseconds.
Moment momentOf(double serial, long long unitMs) {
  // Written as a negated test so that NaN fails too. The lower bound lies a day further down
  // because -657434.75 is still a time on day -657434.
  if (!(serial > kFirstDay - 1.0 && serial < kLastDay + 1.0)) fail(ErrOverflow);
  double whole = std::trunc(serial);
  double frac = std::fabs(serial - whole);
  // unitMs must divide a day evenly; 1000 and 1 are used here.
  long long perDay = kMsPerDay / unitMs;
  // Day and time are rounded as one integer count, so a time that rounds up to 24:00 carries into
  // the next day. In seconds, -1.25 becomes -86400 + 21600 = -64800, which splits into day -1 and
  // 21600 s, or 06:00.
  long long total = static_cast<long long>(whole) * perDay +
                    std::llround(frac * static_cast<double>(perDay));
  Moment m{floorDiv(total, perDay), floorMod(total, perDay) * unitMs};
  // Rounding can carry the last moments of 9999-12-31 into the day after, which the first check
  // cannot see.
  if (m.day > kLastDay) fail(ErrOverflow);
  return m;
}

Moment toSecond(double serial) { return momentOf(serial, 1000); }

// ---- Clock sources ---------------------------------------------------------

DateTime readingOf(const std::tm& t, long nanoseconds) {
  DateTime r;
  r.year = t.tm_year + 1900;
  r.month = t.tm_mon + 1;
  r.day = t.tm_mday;
  r.hour = t.tm_hour;
  r.minute = t.tm_min;
  r.second = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second stays in its minute
  r.millisecond = static_cast<int>(nanoseconds / 1000000);
  r.dayOfWeek = t.tm_wday;
  return r;
}

class SystemClock : public ClockSource {
 public:
  uint32_t milliseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Computed in 64 bits and then cut to 32, which gives the wrap at 2^32.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
  }
  DateTime local() override { return read(true); }
  DateTime utc() override { return read(false); }

 private:
  // Fields and milliseconds come from one reading, so they cannot belong to different seconds.
  static DateTime read(bool local) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm t{};
    if (local) localtime_r(&ts.tv_sec, &t);
    else gmtime_r(&ts.tv_sec, &t);
    return readingOf(t, ts.tv_nsec);
  }
};

SystemClock& systemClock() {
  static SystemClock clock;
  return clock;
}

// Null means the system clock. The pointer does not own its target, so an installed source must
// outlive its ScopedClock.
ClockSource* g_clock = nullptr;

ClockSource& clock() { return g_clock ? *g_clock : systemClock(); }

// ---- Random generator ------------------------------------------------------

constexpr uint32_t kStartSeed = 327680;  // 0x50000
constexpr uint32_t kSeedMask = 0xFFFFFF;
// A 24-bit state fits a float's significand exactly, so the scaled number is exact and stays below
// 1.
constexpr float kScale = 1.0f / 16777216.0f;

uint32_t g_seed = kStartSeed;
float g_last = kStartSeed * kScale;  // the last number a script gave
std::function<float()> g_script;

float nextNumber() {
  // A script leaves g_seed untouched; its numbers are remembered in g_last instead, for Rnd(0).
  if (g_script) {
    g_last = g_script();
    return g_last;
  }
  g_seed = static_cast<uint32_t>((static_cast<uint64_t>(g_seed) * 1140671485u + 12820163u) &
                                 kSeedMask);
  return static_cast<float>(g_seed) * kScale;
}

}  // namespace

ScopedClock::ScopedClock(ClockSource& source) : previous_(g_clock) { g_clock = &source; }
ScopedClock::~ScopedClock() { g_clock = previous_; }

uint32_t timeGetTime() { return clock().milliseconds(); }

// Unsigned subtraction works modulo 2^32: later 5 and earlier 0xFFFFFFFB give 10. Gaps of 2^31 ms
// or more come out negative.
int32_t TickDiff(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);  // two's complement, defined since C++20
}

double Timer() {
  DateTime t = clock().local();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

DateTime LocalNow() { return clock().local(); }
DateTime UtcNow() { return clock().utc(); }

double DateSerial(int year, int month, int day) {
  long long y = year;
  // Two-digit years are widened before the month rolls over, so year 0, month 0 becomes December
  // 1999.
  if (y >= 0 && y <= 29) y += 2000;
  else if (y >= 30 && y <= 99) y += 1900;
  long long m0 = static_cast<long long>(month) - 1;
  y += floorDiv(m0, 12);
  // The day is added to the serial of the 1st, so it may run past either end of the month: 2000,
  // 3, 0 gives 2000-02-29.
  long long serial = dayNumber(y, floorMod(m0, 12) + 1, 1) + (static_cast<long long>(day) - 1);
  if (serial < kFirstDay || serial > kLastDay) fail(ErrInvalidCall);
  return static_cast<double>(serial);
}

double TimeSerial(int hour, int minute, int second) {
  long long total = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 +
                    static_cast<long long>(second);
  double linear = static_cast<double>(total) / 86400.0;
  if (linear < static_cast<double>(kFirstDay) || linear >= kLastDay + 1.0) fail(ErrInvalidCall);
  return serialOfLinear(linear);
}

int Year(double serial) {
  int y, m, d;
  civilOfDay(toSecond(serial).day, y, m, d);
  return y;
}

int Month(double serial) {
  int y, m, d;
  civilOfDay(toSecond(serial).day, y, m, d);
  return m;
}

int Day(double serial) {
  int y, m, d;
  civilOfDay(toSecond(serial).day, y, m, d);
  return d;
}

int Hour(double serial) { return static_cast<int>(toSecond(serial).ms / 3600000); }
int Minute(double serial) { return static_cast<int>(toSecond(serial).ms / 60000 % 60); }
int Second(double serial) { return static_cast<int>(toSecond(serial).ms / 1000 % 60); }

int Weekday(double serial, int firstDayOfWeek) {
  if (firstDayOfWeek < 0 || firstDayOfWeek > 7) fail(ErrInvalidCall);
  if (firstDayOfWeek == 0) firstDayOfWeek = 1;
  // Day 0 gives 6, Saturday counted from Sunday as 0. With firstDayOfWeek 2 the next line makes it
  // (6 - 1) + 1 = 6, the sixth day from Monday.
  long long sunday0 = floorMod(toSecond(serial).day + 6, 7);  // day 0 was a Saturday
  return static_cast<int>(floorMod(sunday0 - (firstDayOfWeek - 1), 7)) + 1;
}

double SerialOfDateTime(const DateTime& t) {
  // The month test must come before daysInMonth. Years are taken literally here, unlike in
  // DateSerial, so year 99 fails the range check below.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
      t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
    fail(ErrInvalidCall);
  long long day = dayNumber(t.year, t.month, t.day);
  if (day < kFirstDay || day > kLastDay) fail(ErrInvalidCall);
  long long ms = ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
  double frac = static_cast<double>(ms) / kMsPerDay;
  return day >= 0 ? day + frac : day - frac;
}

DateTime DateTimeOfSerial(double serial) {
  Moment m = momentOf(serial, 1);
  DateTime t;
  civilOfDay(m.day, t.year, t.month, t.day);
  t.hour = static_cast<int>(m.ms / 3600000);
  t.minute = static_cast<int>(m.ms / 60000 % 60);
  t.second = static_cast<int>(m.ms / 1000 % 60);
  t.millisecond = static_cast<int>(m.ms % 1000);
  t.dayOfWeek = static_cast<int>(floorMod(m.day + 6, 7));
  return t;
}

double Now() {
  DateTime t = clock().local();
  // Cut off rather than rounded, so a reading late in the last second stays on its day.
  t.millisecond = 0;
  return SerialOfDateTime(t);
}

double DateValue(ustring_view text) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  // Reads up to maxCount digits and advances i past them. A surplus digit is left for the
  // separator or end check to reject: "2024/123/1" stops after "12" and fails on the "3".
  auto digits = [&](size_t minCount, size_t maxCount) {
    long v = 0;
    size_t start = i;
    while (i < n && i - start < maxCount && text[i] >= u'0' && text[i] <= u'9')
      v = v * 10 + (text[i++] - u'0');
    if (i - start < minCount) fail(ErrTypeMismatch);
    return v;
  };
  long y = digits(4, 4);
  if (i >= n || (text[i] != u'/' && text[i] != u'-')) fail(ErrTypeMismatch);
  char16_t sep = text[i++];
  long m = digits(1, 2);
  if (i >= n || text[i] != sep) fail(ErrTypeMismatch);
  ++i;
  long d = digits(1, 2);
  // Four digits and y >= 100 keep the result inside the serial range, so no separate range check
  // follows.
  if (i != n || y < 100 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, static_cast<int>(m)))
    fail(ErrTypeMismatch);
  return static_cast<double>(dayNumber(y, m, d));
}

ustring DateStr(double serial) {
  Moment m = toSecond(serial);
  std::string out;
  char buf[32];
  // Day 0 is the date of a bare time and is not written; so serial 0 reads
  // "0:00:00".
  if (m.day != 0) {
    int y, mo, d;
    civilOfDay(m.day, y, mo, d);
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, mo, d);
    out = buf;
  }
  if (m.ms != 0 || m.day == 0) {
    // Hours are not padded: 32700 s gives "9:05:00".
    long long s = m.ms / 1000;
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return ustring(out.begin(), out.end());
}

float Rnd() { return nextNumber(); }

float Rnd(float x) {
  if (x == 0) return g_script ? g_last : static_cast<float>(g_seed) * kScale;
  if (x < 0) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Folds the top byte, which the mask would drop, into the low one: -1 has the bits 0xBF800000
    // and gives state 0x8000BF.
    g_seed = (bits + (bits >> 24)) & kSeedMask;
  }
  return nextNumber();
}

void Randomize(double n) {
  uint64_t bits;
  std::memcpy(&bits, &n, sizeof bits);
  uint32_t high = static_cast<uint32_t>(bits >> 32);
  // XORs the two halves of the high word into bits 8..23. For n = 1.0 the high word is 0x3FF00000,
  // which gives 0x3FF000. The low byte of the old state survives, so the same n can lead to
  // different sequences.
  uint32_t mixed = ((high & 0xFFFF) ^ (high >> 16)) << 8;
  g_seed = ((g_seed & 0xFF0000FFu) | mixed) & kSeedMask;
}

void Randomize() { Randomize(static_cast<double>(static_cast<float>(Timer()))); }

uint32_t RndSeed() { return g_seed; }
void SetRndSeed(uint32_t seed) { g_seed = seed & kSeedMask; }

ScopedRnd::ScopedRnd() : seed_(g_seed), last_(g_last), previous_(std::move(g_script)) {
  // A moved-from std::function has an unspecified value, so it is cleared explicitly to select the
  // real generator.
  g_script = nullptr;
  g_seed = kStartSeed;
  g_last = kStartSeed * kScale;
}

ScopedRnd::ScopedRnd(std::vector<float> values) : ScopedRnd() {
  // Once the delegated constructor has run, a throw here still runs the
  // destructor, which puts the previous generator back.
  if (values.empty()) fail(ErrInvalidCall);
  auto list = std::make_shared<std::vector<float>>(std::move(values));
  g_script = [list, next = size_t{0}]() mutable {
    float v = (*list)[next];
    // The emptiness check above keeps this modulus from being zero.
    next = (next + 1) % list->size();
    return v;
  };
}

ScopedRnd::ScopedRnd(std::function<float()> next) : ScopedRnd() {
  // An empty function in g_script would silently select the real generator.
  if (!next) fail(ErrInvalidCall);
  g_script = std::move(next);
}

ScopedRnd::~ScopedRnd() {
  g_script = std::move(previous_);
  g_seed = seed_;
  g_last = last_;
}

}  // namespace runtime
