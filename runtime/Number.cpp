/*
 * Converts numbers to and from UTF-16 text with the rules of classic Basic, and adds checked
 * rounding, integer division, radix text and colour values. Text is read either strictly by
 * coerce, behind CDbl and its relatives, or leniently by Val; decimal texts the short cut in Val
 * does not take end in decimalValue, and hex and octal ones in radixValue. Apart from plain
 * integer text, output passes through Decimal, a digit string with a decimal position, which
 * numberText lays out for Str and CStr and render lays out on a Format picture. Failures are
 * thrown as Error through fail.
 */
#include "runtime/Number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

#include "runtime/Error.h"

namespace runtime {

namespace {

[[noreturn]] void fail(int number) { throw Error(number); }

// Nearest integer, halves to the even neighbour, independent of the current
// floating-point rounding mode. v - floor(v) is exact for every double.
double roundHalfEven(double v) {
  // floor makes the remainder non-negative for negative input too, so one set of tests serves both
  // signs: -2.5 gives f = -3 and d = 0.5, and since -3 is odd the answer is -2. Likewise 2.5 gives
  // 2 and 3.5 gives 4.
  double f = std::floor(v);
  double d = v - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// v rounded half to even, checked against [lo, hi]; NaN and infinities fail.
long long roundChecked(double v, long long lo, long long hi) {
  // This has to come first: a NaN is neither below lo nor above hi, so it would slip through the
  // range test into a cast with undefined behaviour.
  if (!std::isfinite(v)) fail(ErrOverflow);
  double r = roundHalfEven(v);
  // The range applies to the rounded value. For CInt, 32767.4 is accepted as 32767, while 32767.5
  // rounds to 32768 and overflows.
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) fail(ErrOverflow);
  return static_cast<long long>(r);
}

// Each char becomes one UTF-16 unit, which is right for ASCII alone; pass nothing but digits,
// signs and similar generated text.
std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Answers -1 for anything that is not a hex digit; readRadix relies on that to find the end of a
// number.
int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

// ---------------------------------------------------------------------------
// Decimal digits of a value: value = 0.d1 d2 ... dn x 10^point, no trailing
// zeros in digits; zero has no digits.

struct Decimal {
  // 123.45 is held as "12345" with point 3, and 0.05 as "5" with point -1.
  std::string digits;
  int point = 0;
};

// Restores the form promised for Decimal. Trailing zeros carry no value and simply go, but each
// leading zero removed lowers point by one: "0012" with point 3 becomes "12" with point 1, still
// 1.2.
void trimZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.point = 0;
  } else if (lead > 0) {
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
  }
}

// |v| to `significant` digits, correctly rounded from the binary value.
Decimal decimalOf(double v, int significant) {
  Decimal d;
  if (v == 0) return d;
  char buf[64];
  // The precision counts digits after the point, hence one less than the digits wanted. At 15
  // digits, 123.45 is written as 1.23450000000000e+02.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                           significant - 1);
  std::string_view text(buf, res.ptr - buf);  // "d.ddddde+XX"
  size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') d.digits += c;
  int exponent = 0;
  // from_chars does not accept a plus sign, so "+" is stepped over, while "-" is left for it to
  // read.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  // Moving from d.ddd to 0.dddd shifts the point by one place: exponent 2 gives point 3.
  d.point = exponent + 1;
  trimZeros(d);
  return d;
}

// Integers come in digit by digit, so a 64-bit value keeps all its digits instead of being rounded
// to 15.
Decimal decimalOf(unsigned long long magnitude) {
  Decimal d;
  d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size());
  trimZeros(d);
  return d;
}

unsigned long long magnitudeOf(long long v) {
  // The negation is done in unsigned arithmetic because the lowest long long has no positive
  // counterpart and negating it directly would overflow.
  return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

// Keeps `decimals` digits after the point, halves away from zero.
void roundAway(Decimal& d, int decimals) {
  // The count of leading digits that survive. It is negative when even the first digit lies more
  // than one place beyond the last decimal kept: 0.004 to one decimal has point -2, so keep is -1
  // and the result is zero.
  int keep = d.point + decimals;
  int n = static_cast<int>(d.digits.size());
  if (keep >= n) return;
  if (keep < 0) {
    d = Decimal{};
    return;
  }
  // The first dropped digit alone decides. The digits were already rounded to 15 or 7 places, so
  // 1.005 to two decimals sees a clean 5 and gives 1.01, whatever its binary value. With keep = 0
  // the digit string is emptied here, and the carry below may still produce a 1: 0.05 to one
  // decimal becomes 0.1.
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // The carry ran off the front, so the number gains a place: 9.96 to one decimal turns "99"
      // into "00", then "100" with point 2, which is 10.
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  trimZeros(d);
}

// ---------------------------------------------------------------------------
// Str / CStr of floating values.

std::string specialText(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "1.#INF" : "-1.#INF";
}

// `significant` is 15 for doubles, 7 for singles; it is also the first
// decimal exponent written in E form.
std::string numberText(double v, int significant, bool leadingZero) {
  if (!std::isfinite(v)) return specialText(v);
  Decimal d = decimalOf(v, significant);
  // Covers negative zero as well, which therefore prints without a sign.
  if (d.digits.empty()) return "0";
  std::string out = v < 0 ? "-" : "";
  int exp10 = d.point - 1;
  int n = static_cast<int>(d.digits.size());
  // The exponent is that of the rounded digits, so a value that rounds up to 1E+15 is written in E
  // form too. For doubles 123456789012345 and 0.0001 stay plain, while 0.00001 becomes 1E-05.
  if (exp10 >= significant || exp10 < -4) {
    out += d.digits[0];
    if (n > 1) out += "." + d.digits.substr(1);
    std::string e = std::to_string(exp10 < 0 ? -exp10 : exp10);
    if (e.size() < 2) e.insert(0, "0");
    out += (exp10 < 0 ? "E-" : "E+") + e;
  } else if (d.point <= 0) {
    out += leadingZero ? "0." : ".";
    // A point of -1 stands for one zero after the decimal point: 0.05 gives ".05" or "0.05".
    out += std::string(-d.point, '0') + d.digits;
  } else if (d.point >= n) {
    out += d.digits + std::string(d.point - n, '0');
  } else {
    out += d.digits.substr(0, d.point) + "." + d.digits.substr(d.point);
  }
  return out;
}

std::u16string withBlank(std::string text) {
  // The blank holds the place of the sign, so 5 gives " 5" and -5 gives "-5".
  if (text.empty() || text[0] != '-') text.insert(0, " ");
  return widen(text);
}

// ---------------------------------------------------------------------------
// Reading numbers from text.

// Builds "[-]digits.digitsE[-]exp" and converts it independently of the C
// locale; magnitudes beyond the double range fail, tiny ones become 0 or
// subnormal as the conversion gives them.
double decimalValue(bool negative, const std::string& intDigits, const std::string& fracDigits,
                    long long exponent) {
  // Created once, on the first call, and kept for the life of the process. Under the current
  // locale the conversion might expect a decimal comma and stop at the point.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (exponent > 99999) exponent = 99999;
  if (exponent < -99999) exponent = -99999;
  // Up to 15 digits and a power of ten up to 22 are exact doubles, so one
  // multiplication or division rounds as the full conversion does; numbers
  // of files (positions, levels, codes) are nearly all of this kind.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // The digits of both parts are read as one integer, so every fraction digit lowers the power by
  // one: 12.5E3 is 125 with scale 2.
  const long long scale = exponent - static_cast<long long>(fracDigits.size());
  if (intDigits.size() + fracDigits.size() <= 15 && scale >= -22 && scale <= 22) {
    double n = 0;
    for (const char d : intDigits) n = n * 10 + (d - '0');
    for (const char d : fracDigits) n = n * 10 + (d - '0');
    // A negative scale divides by the positive power, because 0.1, 0.01 and so on are not exact
    // doubles and multiplying by them would round twice.
    const double v = scale >= 0 ? n * kPow10[scale] : n / kPow10[-scale];
    return negative ? -v : v;
  }
  std::string text = negative ? "-" : "";
  text += intDigits.empty() ? "0" : intDigits;
  text += "." + fracDigits + "e" + std::to_string(exponent);
  double v = strtod_l(text.c_str(), nullptr, cLocale);
  if (!std::isfinite(v)) fail(ErrOverflow);
  return v;
}

// Hex or octal digits as the original reads them: a value that fits 16 bits
// is a signed 16-bit number unless `longMark`, else a signed 32-bit one;
// beyond 32 bits is an overflow.
double radixValue(unsigned long long value, bool longMark) {
  if (value > 0xFFFFFFFFULL) fail(ErrOverflow);
  // So &HFFFF is -1 but &HFFFF& is 65535; &H10000 needs no mark and is 65536, and &HFFFFFFFF is -1
  // again through the 32-bit cast below.
  if (!longMark && value <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(value));
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Reads radix digits from s[i..] (skipping nothing); caps the accumulated
// value just above 32 bits so that long digit runs still overflow cleanly.
template <class Next>
unsigned long long readRadix(int radix, Next&& peek, bool& any) {
  // peek() answers the current character or -1 at the end, and peek(true) moves on first. On
  // return the source stands at the first character that is not a digit of the radix. The flag any
  // tells "&H0" from a bare "&H", as both give 0.
  unsigned long long value = 0;
  any = false;
  for (;;) {
    int c = peek();
    int digit = c < 0 ? -1 : hexValue(static_cast<char16_t>(c));
    if (digit < 0 || digit >= radix) break;
    any = true;
    value = value * radix + digit;
    // The cap still exceeds 32 bits, so radixValue rejects it, and sixteen times the cap is far
    // below 64 bits, so the next round cannot wrap back to a small number.
    if (value > 0x1FFFFFFFFULL) value = 0x1FFFFFFFFULL;
    peek(true);
  }
  return value;
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view trimBlanks(std::u16string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool equalsNoCase(std::u16string_view s, std::u16string_view word) {
  if (s.size() != word.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (upper(s[i]) != upper(word[i])) return false;
  return true;
}

// The strict coercion of a whole text to a number (CDbl and friends).
double coerce(std::u16string_view s) {
  s = trimBlanks(s);
  if (s.empty()) fail(ErrTypeMismatch);
  // True is -1, every bit set, so CByte of this text overflows while CBool of it is true.
  if (equalsNoCase(s, u"True")) return -1;
  if (equalsNoCase(s, u"False")) return 0;
  size_t i = 0;
  // The end of the text reads as -1. Cast to char16_t it becomes U+FFFF, which equals no letter
  // tested here, so a lone "&" is a type mismatch.
  auto at = [&](size_t k) -> int { return k < s.size() ? s[k] : -1; };
  if (s[0] == u'&') {
    int radix = upper(static_cast<char16_t>(at(1))) == u'H'   ? 16
                : upper(static_cast<char16_t>(at(1))) == u'O' ? 8
                                                              : 0;
    if (radix == 0) fail(ErrTypeMismatch);
    i = 2;
    bool any = false;
    // Moves the same i as the rest of the function, which lets the check after readRadix see
    // whether the text was used up.
    auto peek = [&](bool advance = false) -> int {
      if (advance) ++i;
      return at(i);
    };
    unsigned long long value = readRadix(radix, peek, any);
    // Nothing may follow the digits, not even a closing "&": "&HFF&" is refused here although Val
    // takes it.
    if (!any || i != s.size()) fail(ErrTypeMismatch);
    return radixValue(value, false);
  }
  bool negative = false;
  if (s[i] == u'+' || s[i] == u'-') negative = s[i++] == u'-';
  std::string intDigits, fracDigits;
  while (i < s.size()) {
    if (isDigit(s[i])) {
      intDigits += static_cast<char>(s[i++]);
    } else if (s[i] == u',' && !intDigits.empty() && i + 1 < s.size() && isDigit(s[i + 1])) {
      // The size of the groups is not checked: "1,234" is 1234 and "1,2" is 12. A comma at the
      // start, at the end or doubled breaks off the digits and ends as a type mismatch.
      ++i;  // thousands separator between digits
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) fracDigits += static_cast<char>(s[i++]);
  }
  // One side of the point is enough: "5." and ".5" are numbers, "." is not.
  if (intDigits.empty() && fracDigits.empty()) fail(ErrTypeMismatch);
  long long exponent = 0;
  if (i < s.size() && (upper(s[i]) == u'E' || upper(s[i]) == u'D')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) expNegative = s[i++] == u'-';
    // An exponent letter needs digits here, so "1E" is a type mismatch, whereas Val reads it as 1.
    if (i >= s.size() || !isDigit(s[i])) fail(ErrTypeMismatch);
    while (i < s.size() && isDigit(s[i])) {
      // Once the exponent is this large further digits are read but not added, which keeps it from
      // overflowing on a long run.
      if (exponent < 1000000) exponent = exponent * 10 + (s[i] - u'0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) fail(ErrTypeMismatch);
  return decimalValue(negative, intDigits, fracDigits, exponent);
}

// ---------------------------------------------------------------------------
// Format pictures.

enum class Tok { Zero, Hash, Point, Comma, Percent, Literal };

struct Token {
  Tok kind;
  std::u16string text;  // for literals
};

struct Picture {
  std::vector<Token> tokens;
  int pointAt = -1;   // index of the decimal point token, -1 if none
  int intPlaces = 0;  // digit places before the point
  int minInt = 0;     // integer digits always shown
  int fracPlaces = 0;
  int minFrac = 0;    // fraction digits always shown
  bool grouping = false;
  int thousandsScale = 0;  // "," right after the last integer place
  int percent = 0;
};

// Works in two stages: the text becomes tokens, then the tokens are counted. "#,##0.00" gives
// pointAt 5, minInt 1, fracPlaces 2, minFrac 2 and grouping.
Picture parsePicture(std::u16string_view p) {
  Picture pic;
  for (size_t i = 0; i < p.size(); ++i) {
    char16_t c = p[i];
    switch (c) {
      case u'0': pic.tokens.push_back({Tok::Zero, {}}); break;
      case u'#': pic.tokens.push_back({Tok::Hash, {}}); break;
      case u'.':
        if (pic.pointAt < 0) {
          pic.pointAt = static_cast<int>(pic.tokens.size());
          pic.tokens.push_back({Tok::Point, {}});
        } else {
          pic.tokens.push_back({Tok::Literal, u"."});
        }
        break;
      case u',': pic.tokens.push_back({Tok::Comma, {}}); break;
      case u'%':
        // Counted rather than flagged, since each percent sign multiplies the value by 100 in
        // render.
        ++pic.percent;
        pic.tokens.push_back({Tok::Percent, u"%"});
        break;
      case u'\\':
        // Takes the next character literally, whatever it is; a backslash at the very end adds
        // nothing.
        if (i + 1 < p.size()) pic.tokens.push_back({Tok::Literal, std::u16string(1, p[++i])});
        break;
      case u'"': {
        size_t end = p.find(u'"', i + 1);
        // A quote that is never closed runs to the end of the picture.
        if (end == std::u16string_view::npos) end = p.size();
        pic.tokens.push_back({Tok::Literal, std::u16string(p.substr(i + 1, end - i - 1))});
        i = end;
        break;
      }
      default: pic.tokens.push_back({Tok::Literal, std::u16string(1, c)}); break;
    }
  }
  int intEnd = pic.pointAt < 0 ? static_cast<int>(pic.tokens.size()) : pic.pointAt;
  bool seenZero = false;
  int lastPlace = -1;
  for (int k = 0; k < intEnd; ++k) {
    Tok t = pic.tokens[k].kind;
    if (t == Tok::Zero || t == Tok::Hash) {
      ++pic.intPlaces;
      if (t == Tok::Zero) seenZero = true;
      // After the first "0" every further place is shown as well, "#" included, so "0##" always
      // shows three digits.
      if (seenZero) ++pic.minInt;
      lastPlace = k;
    }
  }
  // A second pass, because the meaning of a comma depends on the last place found above. Between
  // places it asks for grouping, after the last one it divides by 1000, and before the first it
  // has no effect. "#,##0," shows 1234567 as 1,235.
  bool placeBefore = false;
  for (int k = 0; k < intEnd; ++k) {
    Tok t = pic.tokens[k].kind;
    if (t == Tok::Zero || t == Tok::Hash) placeBefore = true;
    if (t != Tok::Comma || !placeBefore) continue;
    if (k < lastPlace)
      pic.grouping = true;
    else
      ++pic.thousandsScale;
  }
  for (size_t k = intEnd; k < pic.tokens.size(); ++k) {
    Tok t = pic.tokens[k].kind;
    if (t == Tok::Zero || t == Tok::Hash) {
      ++pic.fracPlaces;
      // The position of the last "0" counts, so "0.0#0" always shows three fraction digits.
      if (t == Tok::Zero) pic.minFrac = pic.fracPlaces;
    }
  }
  return pic;
}

// Splits at ";" except inside quotes or after a backslash, matching how parsePicture reads both.
// The result has at least one section, and the sections are views into p, so p must outlive them.
std::vector<std::u16string_view> splitSections(std::u16string_view p) {
  std::vector<std::u16string_view> out;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == u'"') quoted = !quoted;
    else if (p[i] == u'\\' && !quoted) ++i;
    else if (p[i] == u';' && !quoted) {
      out.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(p.substr(start));
  return out;
}

// Lays the rounded magnitude out on the picture.
std::u16string render(const Picture& pic, Decimal d) {
  // Scaling only moves the point and comes before rounding, so the cut falls at the digits shown:
  // 0.256 under "0%" becomes 25.6 and then 26%. Zero is left alone because its point must stay 0.
  if (!d.digits.empty()) d.point += 2 * pic.percent - 3 * pic.thousandsScale;
  roundAway(d, pic.fracPlaces);

  std::string intDigits;
  if (d.point > 0) {
    intDigits = d.digits.substr(0, std::min<size_t>(d.point, d.digits.size()));
    intDigits.append(d.point - intDigits.size(), '0');
  }
  if (static_cast<int>(intDigits.size()) < pic.minInt)
    intDigits.insert(0, pic.minInt - intDigits.size(), '0');
  if (pic.grouping) {
    // Goes from right to left so that a comma just inserted does not shift the positions still to
    // come: 1234567 gets one at 4, then at 1. Padding zeros are already in place and are grouped
    // too, so 5 under "0,000" is 0,005.
    for (int k = static_cast<int>(intDigits.size()) - 3; k > 0; k -= 3) intDigits.insert(k, ",");
  }

  std::string frac;
  for (int k = 0; k < pic.fracPlaces; ++k) {
    // Negative for the zeros between the point and the first digit: 0.05 has point -1, so the
    // first place gets '0' and the second '5'.
    int idx = d.point + k;  // position of the k-th fraction digit in digits
    frac += idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx] : '0';
  }
  while (static_cast<int>(frac.size()) > pic.minFrac && frac.back() == '0') frac.pop_back();

  const int intEnd = pic.pointAt < 0 ? static_cast<int>(pic.tokens.size()) : pic.pointAt;
  std::u16string out;

  // Integer part: digits fill the places from the right; the leftmost place
  // takes every digit left over. Grouped digits go out as one block.
  std::vector<std::u16string> pieces(intEnd);
  int firstPlace = -1;
  for (int k = 0; k < intEnd; ++k) {
    Tok t = pic.tokens[k].kind;
    if ((t == Tok::Zero || t == Tok::Hash) && firstPlace < 0) firstPlace = k;
  }
  if (pic.grouping) {
    for (int k = 0; k < intEnd; ++k) {
      const Token& t = pic.tokens[k];
      if (t.kind == Tok::Literal || t.kind == Tok::Percent) pieces[k] = t.text;
    }
    // Grouping is set only by a comma with a place before it, so firstPlace is a valid index here.
    pieces[firstPlace] = widen(intDigits);
  } else {
    // The number of digits not yet placed, taken from the right. Under "000-0000", 1234567 places
    // 4567, passes the literal, places 3 and 2, and leaves 1 for the first place: 123-4567.
    int left = static_cast<int>(intDigits.size());
    for (int k = intEnd - 1; k >= 0; --k) {
      const Token& t = pic.tokens[k];
      if (t.kind == Tok::Literal || t.kind == Tok::Percent) {
        pieces[k] = t.text;
      } else if (t.kind == Tok::Zero || t.kind == Tok::Hash) {
        if (k == firstPlace) {
          pieces[k] = widen(intDigits.substr(0, left));
          left = 0;
        } else if (left > 0) {
          pieces[k] = std::u16string(1, intDigits[--left]);
        }
      }
    }
  }
  for (auto& piece : pieces) out += piece;
  if (firstPlace < 0) out += widen(intDigits);  // a picture such as ".00"

  size_t fk = 0;
  for (size_t k = intEnd; k < pic.tokens.size(); ++k) {
    const Token& t = pic.tokens[k];
    switch (t.kind) {
      // The point is written even if no fraction digit follows: 5 under "0.##" gives "5.".
      case Tok::Point: out += u'.'; break;
      case Tok::Zero:
      case Tok::Hash:
        if (fk < frac.size()) out += static_cast<char16_t>(frac[fk]);
        ++fk;
        break;
      case Tok::Comma: break;
      default: out += t.text; break;
    }
  }
  return out;
}

std::u16string formatDecimal(bool negative, bool zero, const Decimal& d,
                             std::u16string_view picture) {
  // The sections serve positive, negative and zero values; an empty or absent one falls back to
  // the first. The negative section receives the magnitude without a sign, so -5 under "0;(0)" is
  // (5). The choice rests on the value before rounding, so 0.001 does not use the zero section.
  auto sections = splitSections(picture);
  std::u16string_view section = sections[0];
  bool showSign = negative;
  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    showSign = false;
  } else if (zero && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  std::u16string out = render(parsePicture(section), d);
  return showSign ? u"-" + out : out;
}

}  // namespace

// ---------------------------------------------------------------------------

int16_t CInt(double v) { return static_cast<int16_t>(roundChecked(v, INT16_MIN, INT16_MAX)); }
int32_t CLng(double v) { return static_cast<int32_t>(roundChecked(v, INT32_MIN, INT32_MAX)); }
uint8_t CByte(double v) { return static_cast<uint8_t>(roundChecked(v, 0, 255)); }

float CSng(double v) {
  if (std::isnan(v) || std::isinf(v)) fail(ErrOverflow);
  float f = static_cast<float>(v);
  // Catches finite doubles beyond the range of a float, such as 1e39, which the first check lets
  // pass.
  if (std::isinf(f)) fail(ErrOverflow);
  return f;
}

double CDbl(std::u16string_view s) { return coerce(s); }
int16_t CInt(std::u16string_view s) { return CInt(coerce(s)); }
// Going through a double loses nothing, as it holds every 32-bit integer exactly, and fractions
// round half to even: "2.5" gives 2.
int32_t CLng(std::u16string_view s) { return CLng(coerce(s)); }
uint8_t CByte(std::u16string_view s) { return CByte(coerce(s)); }
bool CBool(std::u16string_view s) { return coerce(s) != 0; }

// Fix cuts towards zero and Int goes down, so -2.5 gives -2 here and -3 from Int.
double Fix(double v) { return std::trunc(v); }
double Int(double v) { return std::floor(v); }

double Round(double v, int digits) {
  if (digits < 0) fail(ErrInvalidCall);
  if (!std::isfinite(v) || digits > 15) return v;
  double scale = std::pow(10.0, digits);
  double x = v * scale;
  if (!std::isfinite(x) || std::fabs(x) >= 4503599627370496.0) return v;  // 2^52: no fraction
  // Halves go to the even neighbour, unlike in Format: 0.125 to two digits is 0.12 here, but 0.13
  // under "0.00".
  double r = roundHalfEven(x) / scale;
  // A negative value that rounds to nothing keeps its sign as -0, which the addition in
  // roundHalfEven would have lost.
  return r == 0 ? std::copysign(0.0, v) : r;
}

int Sgn(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int32_t IDiv(double a, double b) {
  // Both operands are rounded before dividing, so 7.5 by 2 is 8 / 2 = 4. The quotient is cut
  // towards zero: -7 by 2 is -3.
  int32_t x = CLng(a), y = CLng(b);
  if (y == 0) fail(ErrDivisionByZero);
  // The quotient would be 2147483648, one more than an int32_t holds.
  if (x == INT32_MIN && y == -1) fail(ErrOverflow);
  return x / y;
}

int32_t Mod(double a, double b) {
  int32_t x = CLng(a), y = CLng(b);
  if (y == 0) fail(ErrDivisionByZero);
  if (y == -1) return 0;  // INT32_MIN % -1 would trap
  // The result takes the sign of the first operand: -7 and 3 give -1.
  return x % y;
}

int16_t CheckedInt16(long long v) {
  if (v < INT16_MIN || v > INT16_MAX) fail(ErrOverflow);
  return static_cast<int16_t>(v);
}

int32_t CheckedInt32(long long v) {
  if (v < INT32_MIN || v > INT32_MAX) fail(ErrOverflow);
  return static_cast<int32_t>(v);
}

// Reads the longest number at the start of the text and ignores the rest, so "12abc" is 12 and
// text without a number is 0. It never reports a type mismatch, but a value out of range still
// overflows.
double Val(std::u16string_view s) {
  // A plain decimal - a sign, at most fifteen digits and a point, nothing
  // else - is by far the most common text (positions, levels, codes of
  // files): read without gathering its digits, as decimalValue reads them.
  {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    double n = 0;
    int digits = 0, fraction = 0;
    bool point = false, plain = true;
    for (; i < s.size() && plain; ++i) {
      const char16_t c = s[i];
      if (isDigit(c)) {
        n = n * 10 + (c - u'0');
        ++digits;
        if (point) ++fraction;
      } else if (c == u'.' && !point) {
        point = true;
      } else {
        plain = false;
      }
    }
    // The limit on digits keeps n exact and also bounds fraction, the index into the table.
    // Whatever fails the test is read again from the start below.
    if (plain && digits > 0 && digits <= 15) {
      const double v = n / kPow10[fraction];
      return negative ? -v : v;
    }
  }
  // Blanks, tabs and line feeds are invisible to Val wherever they stand.
  size_t i = 0;
  // A carriage return is not among these, so it ends the number: "1 2" is 12, but a carriage
  // return between the digits leaves 1.
  auto skip = [&] {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n')) ++i;
  };
  // Blanks are skipped before every look, so i rests on the character answered or at the end of
  // the text.
  auto peek = [&](bool advance = false) -> int {
    if (advance) ++i;
    skip();
    return i < s.size() ? s[i] : -1;
  };
  int c = peek();
  if (c == u'&') {
    int kind = upper(static_cast<char16_t>(peek(true)));
    int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (radix == 0) return 0;
    peek(true);
    bool any = false;
    unsigned long long value = readRadix(radix, peek, any);
    if (!any) return 0;
    // A closing "&" marks a long number: "&HFFFF&" is 65535, without it the answer is -1.
    return radixValue(value, peek() == u'&');
  }
  bool negative = false;
  if (c == u'+' || c == u'-') {
    negative = c == u'-';
    c = peek(true);
  }
  std::string intDigits, fracDigits;
  while (c >= 0 && isDigit(static_cast<char16_t>(c))) {
    intDigits += static_cast<char>(c);
    c = peek(true);
  }
  if (c == u'.') {
    c = peek(true);
    while (c >= 0 && isDigit(static_cast<char16_t>(c))) {
      fracDigits += static_cast<char>(c);
      c = peek(true);
    }
  }
  if (intDigits.empty() && fracDigits.empty()) return 0;
  long long exponent = 0;
  if (c >= 0 && (upper(static_cast<char16_t>(c)) == u'E' || upper(static_cast<char16_t>(c)) == u'D')) {
    // If no digits follow the letter, the exponent stays 0 and the digits read so far still count.
    c = peek(true);
    bool expNegative = false;
    if (c == u'+' || c == u'-') {
      expNegative = c == u'-';
      c = peek(true);
    }
    while (c >= 0 && isDigit(static_cast<char16_t>(c))) {
      if (exponent < 1000000) exponent = exponent * 10 + (c - u'0');
      c = peek(true);
    }
    if (expNegative) exponent = -exponent;
  }
  return decimalValue(negative, intDigits, fracDigits, exponent);
}

std::u16string Str(double v) { return withBlank(numberText(v, 15, false)); }
// Seven digits hide the noise of widening: 0.1f is 0.100000001490116 as a double, yet shows as "
// .1".
std::u16string Str(float v) { return withBlank(numberText(v, 7, false)); }
std::u16string Str(long long v) { return withBlank(std::to_string(v)); }
std::u16string Str(int v) { return Str(static_cast<long long>(v)); }
std::u16string Str(int16_t v) { return Str(static_cast<long long>(v)); }

std::u16string CStr(double v) { return widen(numberText(v, 15, true)); }
std::u16string CStr(float v) { return widen(numberText(v, 7, true)); }
std::u16string CStr(long long v) { return widen(std::to_string(v)); }
std::u16string CStr(int v) { return CStr(static_cast<long long>(v)); }
std::u16string CStr(int16_t v) { return CStr(static_cast<long long>(v)); }
std::u16string CStr(bool v) { return v ? u"True" : u"False"; }

std::u16string Format(double v, std::u16string_view picture) {
  if (picture.empty() || !std::isfinite(v)) return CStr(v);
  return formatDecimal(v < 0, v == 0, decimalOf(v, 15), picture);
}

std::u16string Format(float v, std::u16string_view picture) {
  if (picture.empty() || !std::isfinite(v)) return CStr(v);
  return formatDecimal(v < 0, v == 0, decimalOf(v, 7), picture);
}

std::u16string Format(long long v, std::u16string_view picture) {
  if (picture.empty()) return CStr(v);
  return formatDecimal(v < 0, v == 0, decimalOf(magnitudeOf(v)), picture);
}

namespace {
std::u16string radixText(unsigned long long v, int radix) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::u16string out;
  // The body runs at least once so that 0 gives "0".
  do {
    out.insert(out.begin(), static_cast<char16_t>(digits[v % radix]));
    v /= radix;
  } while (v != 0);
  return out;
}
// Takes the signed 32-bit range and answers its two's complement bits, so Hex(-1) is FFFFFFFF and
// Hex(4294967295) overflows.
uint32_t as32(long long v) {
  if (v < INT32_MIN || v > INT32_MAX) fail(ErrOverflow);
  return static_cast<uint32_t>(static_cast<int32_t>(v));
}
}  // namespace

std::u16string Hex(long long v) { return radixText(as32(v), 16); }
// Going through uint16_t first stops sign extension: -1 gives FFFF, not eight digits.
std::u16string Hex16(int16_t v) { return radixText(static_cast<uint16_t>(v), 16); }
std::u16string Oct(long long v) { return radixText(as32(v), 8); }

int32_t RGB(int r, int g, int b) {
  // Channels out of range are clamped, so none can spill into its neighbour. Red sits in the
  // lowest byte: (255, 128, 0) gives 0x0080FF.
  auto channel = [](int c) { return c < 0 ? 0 : c > 255 ? 255 : c; };
  return channel(r) | channel(g) << 8 | channel(b) << 16;
}

namespace {
// The 16 standard colours as 0x00BBGGRR: dark colours, light grey, dark
// grey, then the bright ones.
constexpr std::array<int32_t, 16> kStandardColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
}  // namespace

int32_t QBColor(int n) {
  // Guards the table index; 4, for example, answers 0x000080, the dark red.
  if (n < 0 || n > 15) fail(ErrInvalidCall);
  return kStandardColours[n];
}

}  // namespace runtime
