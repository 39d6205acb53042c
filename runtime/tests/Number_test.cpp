/*
 * Pins down the number rules of the runtime: converting from text and between types, rounding,
 * integer division, printing, format pictures, hex and octal, and colours. Most tests walk a
 * table, and SCOPED_TRACE names the row that fails. Failing calls are compared by the error number
 * errorOf takes from the exception. Two kinds of rounding run side by side: conversions and Round
 * take a tie to the even neighbour, while Format takes it away from zero. One test changes
 * LC_NUMERIC and LOCPATH for the whole process and sets them back, because strtod, which another
 * test compares against, depends on that locale.
 */
#include "runtime/Number.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <limits>
#include <string>

#include "runtime/Error.h"

using namespace runtime;

namespace {

// The error number a call throws, or 0 when it returns.
template <class F>
int errorOf(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number;
  }
  return 0;
}

// Keeps the low byte of each character, so it fits ASCII only. It feeds trace messages and is not
// used for a result that is compared.
std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(Number, IntegerConversionsRoundHalfToEvenAndCheckTheRange) {
  struct Case {
    double v;
    int cint, clng, cbyte;  // -999: error 6
  };
  const int E = -999;
  // Rounding comes before the range check. 32767.5 becomes 32768, too large for CInt but fine for
  // CLng; -32768.5 goes to the even -32768 and still fits; -0.5 becomes 0, so even CByte takes it.
  // -2147483647 - 1 is written as a difference because 2147483648 is no int.
  const Case cases[] = {
      {2.5, 2, 2, 2},          {-2.5, -2, -2, E},        {3.5, 4, 4, 4},
      {1.5, 2, 2, 2},          {0.5, 0, 0, 0},           {-0.5, 0, 0, 0},
      {2.4999999, 2, 2, 2},    {2.5000001, 3, 3, 3},     {-3.5, -4, -4, E},
      {32767.4, 32767, 32767, E}, {32767.5, E, 32768, E}, {-32768.5, -32768, -32768, E},
      {-32768.6, E, -32769, E}, {255.5, 256, 256, E},     {254.5, 254, 254, 254},
      {-0.6, -1, -1, E},        {2147483647.4, E, 2147483647, E},
      {2147483647.5, E, E, E},  {-2147483648.5, E, -2147483647 - 1, E},
      {kNaN, E, E, E},          {kInf, E, E, E},          {-kInf, E, E, E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    // Each conversion gives its value or error 6 (as -999 in the table).
    auto value = [](auto f) {
      try {
        return static_cast<int>(f());
      } catch (const Error& e) {
        // An error other than overflow comes out as its negated number, so the failure message
        // shows which one it was.
        return e.number == ErrOverflow ? -999 : -e.number;
      }
    };
    EXPECT_EQ(value([&] { return CInt(c.v); }), c.cint);
    EXPECT_EQ(value([&] { return CLng(c.v); }), c.clng);
    EXPECT_EQ(value([&] { return CByte(c.v); }), c.cbyte);
  }
}

TEST(Number, SingleConversionOverflowsOutsideTheFloatRange) {
  EXPECT_EQ(CSng(1.5), 1.5f);
  // The largest float, written exactly as a double: the limit itself is still inside the range.
  EXPECT_EQ(CSng(3.4028234663852886e38), std::numeric_limits<float>::max());
  EXPECT_EQ(errorOf([] { CSng(1e39); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CSng(kNaN); }), ErrOverflow);
  // Infinity is an overflow too and is not passed on as a float infinity.
  EXPECT_EQ(errorOf([] { CSng(-kInf); }), ErrOverflow);
}

TEST(Number, TextCoercion) {
  struct Case {
    const char16_t* text;
    double value;
  };
  // Up to four hex digits are read as a signed 16-bit number, so &hffff is -1, while &H10000 needs
  // more and is 65536. At 32 bits the sign returns: &HFFFFFFFF is -1. "D" marks an exponent like
  // "E", and commas may group the whole part.
  const Case good[] = {
      {u"12", 12},          {u"  -3.5 ", -3.5},   {u"+7", 7},          {u".5", 0.5},
      {u"5.", 5},           {u"1e3", 1000},       {u"1.5E-2", 0.015},  {u"2D2", 200},
      {u"1,234", 1234},     {u"1,234,567.5", 1234567.5},               {u"&HFF", 255},
      {u"&hffff", -1},      {u"&H10000", 65536},  {u"&O17", 15},       {u"True", -1},
      {u"false", 0},        {u"\t42\t", 42},      {u"&HFFFFFFFF", -1},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(narrow(c.text));
    EXPECT_EQ(CDbl(c.text), c.value);
  }
  // The entire text has to be a number, unlike in Val: something left over, a blank inside, or a
  // comma at the start, at the end or after the decimal point is a type mismatch.
  const char16_t* bad[] = {u"",     u"   ",  u"abc",  u"12abc", u"1 2",  u"--1", u".",
                           u"1e",   u"e5",   u",5",   u"1,",    u"1.2.3", u"&H",  u"&HFG",
                           u"&Z1",  u"- 5",  u"1.5,0", u"Truex"};
  for (const char16_t* t : bad) {
    SCOPED_TRACE(narrow(t));
    EXPECT_EQ(errorOf([&] { CDbl(t); }), ErrTypeMismatch);
  }
  // A well-formed number that is too large is an overflow and not a type mismatch.
  EXPECT_EQ(errorOf([] { CDbl(u"1e400"); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CDbl(u"&H100000000"); }), ErrOverflow);
}

TEST(Number, TextToIntegerFollowsTheNumericRule) {
  EXPECT_EQ(CInt(u"2.5"), 2);
  EXPECT_EQ(CInt(u" -2.5 "), -2);
  // The sign is settled while the text is read, before the range check. So &HFFFF arrives as -1
  // and fits, whereas &H10000 arrives as 65536 and overflows further down.
  EXPECT_EQ(CInt(u"&HFFFF"), -1);
  EXPECT_EQ(CInt(u"&H8000"), -32768);
  EXPECT_EQ(CInt(u"True"), -1);
  EXPECT_EQ(CLng(u"1,234"), 1234);
  EXPECT_EQ(CLng(u"&H10000"), 65536);
  // Rounded to 255 first, and only then checked against the byte range.
  EXPECT_EQ(CByte(u"255.4"), 255);
  EXPECT_EQ(errorOf([] { CInt(u"32767.5"); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CInt(u"&H10000"); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CByte(u"300"); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CByte(u"-1"); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CInt(u"12mm"); }), ErrTypeMismatch);
  EXPECT_EQ(errorOf([] { CLng(u""); }), ErrTypeMismatch);
}

TEST(Number, BooleanOfText) {
  EXPECT_TRUE(CBool(u"True"));
  EXPECT_TRUE(CBool(u" TRUE "));
  EXPECT_FALSE(CBool(u"fAlSe"));
  EXPECT_FALSE(CBool(u"0"));
  EXPECT_FALSE(CBool(u"0.0"));
  EXPECT_TRUE(CBool(u"-1"));
  // The number is not rounded before the test for zero, or 0.1 would be false.
  EXPECT_TRUE(CBool(u"0.1"));
  EXPECT_EQ(errorOf([] { CBool(u"yes"); }), ErrTypeMismatch);
  EXPECT_EQ(errorOf([] { CBool(u""); }), ErrTypeMismatch);
}

TEST(Number, FixIntRoundSgn) {
  EXPECT_EQ(Fix(-2.7), -2);
  EXPECT_EQ(Fix(2.7), 2);
  // Int goes down to the next lower whole number, while Fix above cuts toward zero; they differ
  // only for negative fractions.
  EXPECT_EQ(Int(-2.1), -3);
  EXPECT_EQ(Int(2.9), 2);
  struct Case {
    double v;
    int digits;
    double r;
  };
  // Ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. 2.675 and 1.005 are ties as
  // written, though a double holds them slightly low; they give 2.68 and 1.00, the even
  // neighbours. A value with fewer decimals than asked for stays as it is.
  const Case rounds[] = {
      {2.5, 0, 2},      {3.5, 0, 4},       {-2.5, 0, -2},    {0.125, 2, 0.12},
      {0.375, 2, 0.38}, {2.675, 2, 2.68},  {1.005, 2, 1},  {1.23456, 3, 1.235}, {1e300, 2, 1e300},
      {12345.5, 0, 12346}, {1.5, 20, 1.5},
  };
  for (const Case& c : rounds) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Round(c.v, c.digits), c.r);
  }
  EXPECT_EQ(errorOf([] { Round(1.5, -1); }), ErrInvalidCall);
  // NaN passes through, whereas a negative digit count is an error.
  EXPECT_TRUE(std::isnan(Round(kNaN, 1)));
  EXPECT_EQ(Sgn(-0.1), -1);
  EXPECT_EQ(Sgn(0.0), 0);
  EXPECT_EQ(Sgn(-0.0), 0);
  EXPECT_EQ(Sgn(5), 1);
  // NaN is neither above nor below zero, so it gets 0, like both zeros.
  EXPECT_EQ(Sgn(kNaN), 0);
}

TEST(Number, IntegerDivisionAndModRoundTheOperandsFirst) {
  struct Case {
    double a, b;
    int quotient, remainder;
  };
  const Case cases[] = {
      {-5, 10, 0, -5},   {7, 2, 3, 1},     {-7, 2, -3, -1}, {7, -2, -3, 1},
      {-7, 3, -2, -1},   {7.5, 2, 4, 0},   {6.5, 2, 3, 0},  {10, 2.5, 5, 0},
      {9, 3.5, 2, 1},    {2147483647, 1, 2147483647, 0},
      {-2147483648.0, -1, 0, 0},  // quotient overflows, see below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    // The quotient would be 2147483648, one above the 32-bit range, so the 0 in that row is only a
    // filler. Mod must still answer 0, although the plain C++ remainder of these two ints is
    // undefined.
    if (c.a != -2147483648.0) {
      EXPECT_EQ(IDiv(c.a, c.b), c.quotient);
    }
    EXPECT_EQ(Mod(c.a, c.b), c.remainder);
  }
  EXPECT_EQ(errorOf([] { IDiv(-2147483648.0, -1); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { IDiv(1, 0); }), ErrDivisionByZero);
  EXPECT_EQ(errorOf([] { IDiv(1, 0.4); }), ErrDivisionByZero);  // 0.4 rounds to 0
  // -0.5 rounds to 0, so this counts as a division by zero; 0.6 below rounds to 1 and divides.
  EXPECT_EQ(errorOf([] { Mod(1, -0.5); }), ErrDivisionByZero);
  EXPECT_EQ(IDiv(1, 0.6), 1);
  // Here it is an operand that does not fit 32 bits, not the result.
  EXPECT_EQ(errorOf([] { IDiv(3e9, 1); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { Mod(1, 3e9); }), ErrOverflow);
}

TEST(Number, CheckedIntegers) {
  EXPECT_EQ(CheckedInt16(32767), 32767);
  EXPECT_EQ(CheckedInt16(-32768), -32768);
  EXPECT_EQ(errorOf([] { CheckedInt16(32768); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CheckedInt16(-32769); }), ErrOverflow);
  EXPECT_EQ(CheckedInt32(2147483647LL), 2147483647);
  EXPECT_EQ(errorOf([] { CheckedInt32(2147483648LL); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { CheckedInt32(-2147483649LL); }), ErrOverflow);
}

// A plain decimal is read apart from the rest: it reads as the same
// number followed by an exponent of 0 does.
TEST(Number, ValReadsAPlainDecimalAsWithAnExponent) {
  const char16_t* const plain[] = {
      u"0",       u"7",        u"-3",       u"+12",        u"130.0005",         u"33.000468",
      u"-0.5",    u"0.1",      u".5",       u"5.",         u"139.74954",        u"123456789012345",
      u"1.23456789012345", u"0.000000000000001", u"-999999999999999", u"35.6812345678901",
      u"1234567890123456",  // sixteen digits
  };
  for (const char16_t* t : plain) {
    SCOPED_TRACE(narrow(t));
    // The added "e0" leaves the value unchanged but takes the text off the route for plain
    // decimals, so the two readings can be compared.
    const std::u16string withExponent = std::u16string(t) + u"e0";
    EXPECT_EQ(Val(t), Val(withExponent));
    // Compared on its own because 0.0 == -0.0 would hide a lost sign.
    EXPECT_EQ(std::signbit(Val(t)), std::signbit(Val(withExponent)));
  }
}

TEST(Number, ValReadsTheLeadingNumber) {
  struct Case {
    const char16_t* text;
    double value;
  };
  // Val takes the longest number at the start and ignores the rest, so "25,000" is 25 and "1e+" is
  // 1. Blanks, tabs and line feeds are skipped even between digits ("1 2abc" is 12), but a
  // carriage return stops the reading. A closing "&" makes a hex number 32 bits wide: &HFFFF is -1
  // and &HFFFF& is 65535.
  const Case cases[] = {
      {u"&HFF", 255},         {u"&HFFFF", -1},        {u"&H10000", 65536},
      {u"&H8000", -32768},    {u"&H7FFF", 32767},     {u"&HFFFF&", 65535},
      {u"&HFF8080&", 16744576}, {u"&H0&", 0},         {u"&HFFFFFFFF", -1},
      {u"&H80000000", -2147483648.0}, {u"&O17", 15},  {u"&o177777", -1},
      {u"&O8", 0},            {u"&H", 0},             {u"&", 0},
      {u"&X12", 0},           {u"-&H10", 0},          {u" & h 1 f", 31},
      {u"1.5e3x", 1500},      {u"  -3.5 abc", -3.5},  {u".5", 0.5},
      {u"1 2abc", 12},        {u" 1 2abc", 12},       {u"abc", 0},
      {u"1d2", 100},          {u"--1", 0},            {u"+5", 5},
      {u"1e", 1},             {u"1e+", 1},            {u"1E-2", 0.01},
      {u"12mm", 12},          {u"25,000", 25},        {u"12.5km", 12.5},
      {u"1.2.3", 1.2},        {u"", 0},               {u"   ", 0},
      {u"\t\n7", 7},          {u"\r7", 0},            {u"-", 0},
      {u".", 0},              {u"e5", 0},             {u"1e2e3", 100},
      {u"- 4", -4},           {u"1e-400", 0},         {u"0.1", 0.1},
      {u"\uFF11", 0},         // full-width digit is not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.text));
    EXPECT_EQ(Val(c.text), c.value);
  }
  // Too large is an error, while the too small 1e-400 in the table quietly becomes 0.
  EXPECT_EQ(errorOf([] { Val(u"1e400"); }), ErrOverflow);
  // The exponent itself has more digits than a 64-bit integer can hold, so reading it must not
  // wrap round to a small one.
  EXPECT_EQ(errorOf([] { Val(u"-1e99999999999999999999"); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { Val(u"&H100000000"); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { Val(u"&HFFFFFFFFFFFFFFFFFFFF"); }), ErrOverflow);
}

// A locale whose numbers have a decimal comma, built for the test into a
// folder of its own by the C library's localedef from a definition of just
// the numeric category and a character map of the few characters it uses,
// so that it needs no locale data installed. Answers its name (to be found
// through LOCPATH), or an empty text when it could not be built.
class CommaLocale {
 public:
  // Nothing is thrown when a step fails: name_ just stays empty, and the test that uses the class
  // asserts on that.
  CommaLocale() {
    char tmpl[] = "/tmp/rt-locale-XXXXXX";
    // dir_ is still empty here, which tells the destructor that there is nothing to remove.
    if (!::mkdtemp(tmpl)) return;
    dir_ = tmpl;
    // Both definition files are written through temporary streams, so they are complete on disk
    // before localedef starts.
    std::ofstream(dir_ / "comma.src") << "comment_char %\nescape_char /\n"
                                         "LC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                                         "thousands_sep \"<U002E>\"\ngrouping 3;3\n"
                                         "END LC_NUMERIC\n";
    std::ofstream(dir_ / "ascii.map") << "<code_set_name> ZARVO-COMMA\n<comment_char> %\n"
                                         "<escape_char> /\n<mb_cur_min> 1\n<mb_cur_max> 1\n"
                                         "CHARMAP\n<U002C> /x2c COMMA\n<U002E> /x2e FULL STOP\n"
                                         "END CHARMAP\n";
    // argv below holds pointers into these strings, so they must outlive the spawn call.
    const std::string src = (dir_ / "comma.src").string(), map = (dir_ / "ascii.map").string(),
                      out = (dir_ / "zarvo_comma").string();
    // -c: the categories left out only draw warnings (exit status 1).
    const char* argv[] = {"localedef", "-c", "-f", map.c_str(), "-i", src.c_str(), out.c_str(),
                          nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Sends the output and the warnings of localedef to /dev/null, to keep them out of the test's
    // own output.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    // Exit status 1 is let through for its warnings, so the status alone does not prove success;
    // the LC_NUMERIC file must also be there before the name is handed out.
    if (::posix_spawnp(&pid, "localedef", &quiet, nullptr, const_cast<char**>(argv), environ) ==
            0 &&
        ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) <= 1 &&
        std::filesystem::exists(dir_ / "zarvo_comma" / "LC_NUMERIC")) {
      name_ = "zarvo_comma";
    }
    posix_spawn_file_actions_destroy(&quiet);
  }
  ~CommaLocale() {
    // The built locale goes with the folder, so it must no longer be needed by then.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  const std::string& name() const { return name_; }
  std::string folder() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
  std::string name_;
};

// Short decimals are read without the C library; they must come out as its
// correctly rounded reading does, last bit and sign included.
TEST(Number, ValOfShortDecimalsAsTheCLibraryReadsThem) {
  // The fixed seed repeats the same texts on each run with the same library, so a failure can be
  // met again.
  std::mt19937 rng(932);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int k = 0; k < 20000; ++k) {
    // One text in four is negative, which also brings up zeros with a minus sign.
    std::string text = pick(0, 3) == 0 ? "-" : "";
    for (int d = pick(0, 9); d > 0; --d) text += static_cast<char>('0' + pick(0, 9));
    if (pick(0, 1)) {
      text += '.';
      for (int d = pick(0, 9); d > 0; --d) text += static_cast<char>('0' + pick(0, 9));
    }
    if (pick(0, 3) == 0) text += "E" + std::to_string(pick(-25, 25));
    // Without an "E", find gives npos and substr takes the entire text.
    const std::string digits = text.substr(0, text.find('E'));
    // Texts such as "-." or "E5" have no digit before the exponent and hold no number to compare.
    if (digits.find_first_of("0123456789") == std::string::npos) continue;
    // strtod takes its decimal point from LC_NUMERIC, so this comparison holds only while the
    // point is in force.
    const double expected = std::strtod(text.c_str(), nullptr);
    const double got = Val(std::u16string(text.begin(), text.end()));
    // Compared as bytes, because == would take -0.0 and 0.0 for the same.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << " " << got << " " << expected;
  }
}

TEST(Number, NumbersDoNotDependOnTheCLocale) {
  // A host may switch LC_NUMERIC to a locale with a decimal comma.
  const CommaLocale comma;
  ASSERT_FALSE(comma.name().empty()) << "localedef could not build a decimal-comma locale";
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the text behind the pointer.
  const std::string saved = previous ? previous : "C";
  ::setenv("LOCPATH", comma.folder().c_str(), 1);
  // LOCPATH has to be set before this call, since that is when the C library looks for the
  // locale's files.
  ASSERT_NE(std::setlocale(LC_NUMERIC, comma.name().c_str()), nullptr);
  // Shows that the comma is really in force; without it the checks below would pass and prove
  // nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(Val(u"1.5"), 1.5);
  EXPECT_EQ(CDbl(u"2.25"), 2.25);
  EXPECT_EQ(CStr(2.5), u"2.5");
  // A tie at the last digit: Format goes up to 2.3, where half to even would give 2.2.
  EXPECT_EQ(Format(2.25, u"0.0"), u"2.3");
  // Put back while the locale's folder still exists; comma removes it at the end of the test.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ::unsetenv("LOCPATH");
}

TEST(Number, StrAndCStrOfDoubles) {
  struct Case {
    double v;
    const char16_t* str;
    const char16_t* cstr;
  };
  // Str keeps a place for the sign, a blank when not negative, and drops the 0 before the point;
  // CStr does neither. Both stop at 15 significant digits, so 0.1 + 0.2 prints as .3. Exponents
  // start where 15 digits no longer hold the whole part (999999999999999 is plain, 1E+15 is not)
  // and below 0.0001, and have at least two digits. Minus zero prints without a sign.
  const Case cases[] = {
      {0, u" 0", u"0"},
      {-0.0, u" 0", u"0"},
      {0.5, u" .5", u"0.5"},
      {-0.5, u"-.5", u"-0.5"},
      {-0.25, u"-.25", u"-0.25"},
      {1.25, u" 1.25", u"1.25"},
      {-7, u"-7", u"-7"},
      {0.1 + 0.2, u" .3", u"0.3"},
      {1.0 / 3, u" .333333333333333", u"0.333333333333333"},
      {2.0 / 3, u" .666666666666667", u"0.666666666666667"},
      {1e15, u" 1E+15", u"1E+15"},
      {1e16, u" 1E+16", u"1E+16"},
      {123456789012345.0, u" 123456789012345", u"123456789012345"},
      {999999999999999.0, u" 999999999999999", u"999999999999999"},
      {999999999999999.9, u" 1E+15", u"1E+15"},  // rounds up to 16 digits
      {1234567890123456.0, u" 1.23456789012346E+15", u"1.23456789012346E+15"},
      {100000000000000.0, u" 100000000000000", u"100000000000000"},
      {0.0001, u" .0001", u"0.0001"},
      {0.00012345, u" .00012345", u"0.00012345"},
      {0.00001, u" 1E-05", u"1E-05"},
      {-1.5e-7, u"-1.5E-07", u"-1.5E-07"},
      {1e100, u" 1E+100", u"1E+100"},
      {1.7976931348623157e308, u" 1.79769313486232E+308", u"1.79769313486232E+308"},
      {5e-324, u" 4.94065645841247E-324", u"4.94065645841247E-324"},
      {140, u" 140", u"140"},
      {2.5, u" 2.5", u"2.5"},
      {kInf, u" 1.#INF", u"1.#INF"},
      {-kInf, u"-1.#INF", u"-1.#INF"},
      {kNaN, u" NaN", u"NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Str(c.v), c.str);
    EXPECT_EQ(CStr(c.v), c.cstr);
  }
}

TEST(Number, StrAndCStrOfSingles) {
  struct Case {
    float v;
    const char16_t* str;
    const char16_t* cstr;
  };
  // Singles stop at 7 significant digits: 9999999 is still plain, while 12345678 becomes
  // 1.234568E+07. Widening to double and printing 15 digits would bring out the digits a single
  // does not really hold.
  const Case cases[] = {
      {1.25f, u" 1.25", u"1.25"},
      {1.1f, u" 1.1", u"1.1"},  // not 1.10000002384
      {0.1f, u" .1", u"0.1"},
      {-0.5f, u"-.5", u"-0.5"},
      {10.5f, u" 10.5", u"10.5"},
      {35.3045f, u" 35.3045", u"35.3045"},
      {1234567.0f, u" 1234567", u"1234567"},
      {9999999.0f, u" 9999999", u"9999999"},
      {12345678.0f, u" 1.234568E+07", u"1.234568E+07"},
      {1.0f / 3, u" .3333333", u"0.3333333"},
      {0.0001f, u" .0001", u"0.0001"},
      {0.00001f, u" 1E-05", u"1E-05"},
      {3.4028235e38f, u" 3.402823E+38", u"3.402823E+38"},
      {0.0f, u" 0", u"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Str(c.v), c.str);
    EXPECT_EQ(CStr(c.v), c.cstr);
  }
}

TEST(Number, StrAndCStrOfIntegersAndBooleans) {
  EXPECT_EQ(Str(0), u" 0");
  EXPECT_EQ(Str(1), u" 1");
  EXPECT_EQ(Str(-1), u"-1");
  EXPECT_EQ(Str(int16_t{-32768}), u"-32768");
  EXPECT_EQ(Str(9223372036854775807LL), u" 9223372036854775807");
  // The lowest 64-bit number has no positive counterpart, so it cannot be printed by negating it
  // first. It is written as a difference for the same reason.
  EXPECT_EQ(Str(static_cast<long long>(-9223372036854775807LL - 1)), u"-9223372036854775808");
  // An 8-bit number must print as a number and not as the character with that code.
  EXPECT_EQ(Str(uint8_t{200}), u" 200");
  EXPECT_EQ(Str(123456L), u" 123456");
  EXPECT_EQ(CStr(0), u"0");
  EXPECT_EQ(CStr(-42), u"-42");
  EXPECT_EQ(CStr(int16_t{32767}), u"32767");
  EXPECT_EQ(CStr(size_t{7}), u"7");
  EXPECT_EQ(CStr(true), u"True");
  EXPECT_EQ(CStr(false), u"False");
}

TEST(Number, FormatPicturesOfTheParts) {
  struct Case {
    double v;
    const char16_t* picture;
    const char16_t* text;
  };
  // Ties go away from zero, judged on the decimal as written: 1.005 gives 1.01 and -2.5 gives -3.
  // "0" forces a digit and "#" shows only a needed one, so 0 in "#,###" is empty, and the point
  // stays in "1.". Digits beyond the picture are still shown. "%" multiplies before rounding
  // (0.125 is 12.5, then 13%), and a comma after the digits divides by 1000. The minus stays even
  // when the digits round to zero.
  const Case cases[] = {
      {0.125, u"0.00", u"0.13"},    {2.5, u"0", u"3"},             {-2.5, u"0", u"-3"},
      {0.5, u"0", u"1"},            {1.5, u"0", u"2"},             {1.005, u"0.00", u"1.01"},
      {2.675, u"0.00", u"2.68"},    {-0.001, u"0.00", u"-0.00"},   {0, u"0.00", u"0.00"},
      {-0.4, u"0", u"-0"},          {5, u"000", u"005"},           {-5, u"000", u"-005"},
      {1234, u"000", u"1234"},      {7, u"00", u"07"},             {30, u"00", u"30"},
      {42, u"0000", u"0042"},       {123, u"00000", u"00123"},     {99999.6, u"00000", u"100000"},
      {-12345, u"00000000", u"-00012345"}, {12345, u"0000000", u"0012345"},
      {3.14159, u"0.0", u"3.1"},    {0.05, u"0.0", u"0.1"},        {-0.05, u"0.0", u"-0.1"},
      {9.96, u"0.0", u"10.0"},      {45.25, u"000.0", u"045.3"},   {359.96, u"000.0", u"360.0"},
      {35.3045, u"00.0000", u"35.3045"}, {5.00005, u"00.0000", u"05.0001"},
      {135.30451, u"000.0000", u"135.3045"}, {-35.5, u"000.0000", u"-035.5000"},
      {1383000.04, u"000000.0", u"1383000.0"}, {367000, u"000000", u"367000"},
      {0, u"#,###", u""},           {0.4, u"#,###", u""},          {999, u"#,###", u"999"},
      {1000, u"#,###", u"1,000"},   {1234567, u"#,###", u"1,234,567"},
      {-1234567, u"#,###", u"-1,234,567"}, {0, u"#,##0", u"0"},    {1234.5, u"#,##0", u"1,235"},
      {1234.56, u"#,##0.0", u"1,234.6"}, {0.04, u"#,##0.0", u"0.0"},
      {25000, u"#,###,###,###", u"25,000"}, {250000000, u"#,###,###,###", u"250,000,000"},
      {12345678901.0, u"#,###,###,###", u"12,345,678,901"},
      {1234567890123.0, u"#,###,###,###", u"1,234,567,890,123"},
      {0, u"#", u""},               {7, u"#", u"7"},               {7.5, u"#", u"8"},
      {1.5, u"#.##", u"1.5"},       {1, u"#.##", u"1."},           {0.5, u"#.##", u".5"},
      {0.5, u"0.0#", u"0.5"},       {0.555, u"0.0#", u"0.56"},     {12.5, u".00", u"12.50"},
      {0.125, u"0%", u"13%"},       {0, u"0%", u"0%"},             {0, u"0.0,", u"0.0"},       {0.5, u"0.0%", u"50.0%"},      {1234567, u"#,##0,", u"1,235"},
      {5, u"$0", u"$5"},            {-5, u"$0", u"-$5"},           {1234, u"00-00", u"12-34"},
      {5, u"\"n=\"0", u"n=5"},      {5, u"0\\m", u"5m"},           {1e20, u"0", u"100000000000000000000"},
      {0.1 + 0.2, u"0.00000000000000000", u"0.30000000000000000"},
      {5, u"", u"5"},               {0.5, u"", u"0.5"},            {kInf, u"0", u"1.#INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.picture) + " of " + std::to_string(c.v));
    // An empty picture gives the same text as CStr, and infinity ignores the picture. In "00-00"
    // the digits are dealt out around the literal, so 1234 gives 12-34.
    EXPECT_EQ(Format(c.v, c.picture), c.text);
  }
}

TEST(Number, FormatSections) {
  struct Case {
    double v;
    const char16_t* picture;
    const char16_t* text;
  };
  // The second section gets the number without its minus: -5 in "(0)" is "(5)". An empty section
  // falls back to the first, and the minus returns: "-5". The section is chosen before rounding,
  // so -0.001 gives "(0.00)". A semicolon in quotes or after a backslash is text and does not
  // split: "0\\;0;x0" has two sections, and -3 uses "x0".
  const Case cases[] = {
      {5, u"0;(0)", u"5"},              {-5, u"0;(0)", u"(5)"},
      {0, u"0;(0)", u"0"},              {0, u"0;(0);\"zero\"", u"zero"},
      {-5, u"0;(0);\"zero\"", u"(5)"},  {-0.001, u"0.00;(0.00)", u"(0.00)"},
      {-5, u"0;;\"zero\"", u"-5"},      {0, u"0;(0);", u"0"},
      {3, u"\"a;b\"0", u"a;b3"},        {-3, u"0\\;0;x0", u"x3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.picture) + " of " + std::to_string(c.v));
    EXPECT_EQ(Format(c.v, c.picture), c.text);
  }
}

TEST(Number, FormatOfIntegersAndSingles) {
  EXPECT_EQ(Format(5, u"000"), u"005");
  EXPECT_EQ(Format(-5, u"000"), u"-005");
  EXPECT_EQ(Format(int16_t{-32768}, u"#,###"), u"-32,768");
  // 2^53 + 1 has no exact double, so whole numbers must be formatted from their own digits and not
  // by way of a double.
  EXPECT_EQ(Format(9007199254740993LL, u"0"), u"9007199254740993");  // beyond double precision
  EXPECT_EQ(Format(-9223372036854775807LL - 1, u"#,##0"), u"-9,223,372,036,854,775,808");
  EXPECT_EQ(Format(0LL, u"#,###"), u"");
  EXPECT_EQ(Format(7L, u"0.0"), u"7.0");
  EXPECT_EQ(Format(42, u""), u"42");
  // A single is taken to its 7 digits: 1.0005f is stored as 1.00049996...
  EXPECT_EQ(Format(1.0005f, u"0.000"), u"1.001");
  // A tie at the fourth decimal once the single is taken to 7 digits, so it goes up.
  EXPECT_EQ(Format(35.30455f, u"00.0000"), u"35.3046");
  EXPECT_EQ(Format(2.5f, u"0"), u"3");
}

TEST(Number, HexAndOct) {
  struct Case {
    long long v;
    const char16_t* hex;
    const char16_t* oct;
  };
  // Negative numbers show their 32-bit two's complement: -1 is eight F's, or 37777777777 in octal.
  const Case cases[] = {
      {0, u"0", u"0"},
      {255, u"FF", u"377"},
      {0xFF8080, u"FF8080", u"77700200"},
      {65535, u"FFFF", u"177777"},
      {-1, u"FFFFFFFF", u"37777777777"},
      {-2, u"FFFFFFFE", u"37777777776"},
      {2147483647, u"7FFFFFFF", u"17777777777"},
      {-2147483647 - 1, u"80000000", u"20000000000"},
      {1383000, u"151A58", u"5215130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Hex(c.v), c.hex);
    EXPECT_EQ(Oct(c.v), c.oct);
  }
  EXPECT_EQ(errorOf([] { Hex(2147483648LL); }), ErrOverflow);
  EXPECT_EQ(errorOf([] { Hex(-2147483649LL); }), ErrOverflow);
  // Refused although it would fit an unsigned 32-bit number: the range is that of the signed type.
  EXPECT_EQ(errorOf([] { Oct(4294967295LL); }), ErrOverflow);
  // The 16-bit form gives four digits for -1, where Hex gives eight.
  EXPECT_EQ(Hex16(-1), u"FFFF");
  EXPECT_EQ(Hex16(-32768), u"8000");
  EXPECT_EQ(Hex16(10), u"A");
  EXPECT_EQ(Hex16(32767), u"7FFF");
  EXPECT_EQ(Hex16(0), u"0");
}

TEST(Number, ColoursAreBgrNumbers) {
  // Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB notation.
  EXPECT_EQ(RGB(255, 0, 0), 0x0000FF);
  EXPECT_EQ(RGB(0, 255, 0), 0x00FF00);
  EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
  EXPECT_EQ(RGB(128, 128, 255), 0xFF8080);
  // Parts outside 0 to 255 are held at the nearer limit and must not spill into the next byte: 300
  // and 256 become 255, and -5 becomes 0.
  EXPECT_EQ(RGB(300, -5, 256), 0xFF00FF);
  EXPECT_EQ(RGB(-1, 1000, 0), 0x00FF00);

  // The palette's standard colours by number, as red, green, blue.
  const int rgb[16][3] = {
      {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
      {128, 0, 0},   {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
      {128, 128, 128}, {0, 0, 255},   {0, 255, 0},     {0, 255, 255},
      {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
  };
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(QBColor(n), RGB(rgb[n][0], rgb[n][1], rgb[n][2]));
  }
  // Written out as numbers because the loop goes through RGB on the other side. Entry 1 is blue
  // 128, which lands in the top byte.
  EXPECT_EQ(QBColor(1), 0x800000);
  EXPECT_EQ(QBColor(15), 0xFFFFFF);
  EXPECT_EQ(errorOf([] { QBColor(16); }), ErrInvalidCall);
  EXPECT_EQ(errorOf([] { QBColor(-1); }), ErrInvalidCall);
}

TEST(Number, BooleanConstants) {
  EXPECT_EQ(VbTrue, -1);
  EXPECT_EQ(VbFalse, 0);
}
