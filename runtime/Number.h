#pragma once
// Numbers with the original language's conversion rules.
//
//  - float -> integer conversions (CInt, CLng, CByte) round to the nearest
//    integer with halves to even, and raise error 6 (overflow) outside the
//    target range; NaN is an overflow too;
//  - Fix truncates toward zero, Int rounds down;
//  - IDiv is the "\" operator: both operands are first rounded to integers
//    (halves to even), then the quotient truncates toward zero; Mod takes the
//    sign of the dividend; division by zero is error 11;
//  - texts made by Format round halves away from zero.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace runtime {

// Integer types taken as numbers by Str, CStr and Format (not Boolean, not
// character types, which would silently print their code).
template <class T>
concept IntegerValue =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
    !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;

int16_t CInt(double v);
int32_t CLng(double v);
uint8_t CByte(double v);
float CSng(double v);  // beyond the float range (and NaN) is error 6

// Conversions of text as the original's coercion does: blanks around the
// number are allowed, a decimal point, exponent (E or D), a leading sign,
// thousands separators between digits ("1,234"), "&H"/"&O" prefixes (16-bit
// signed when the value fits 16 bits, as Val) and "True"/"False" (-1 / 0);
// anything else, and an empty text, is error 13 (type mismatch). A number
// beyond the double range is error 6. The result then follows the numeric
// rule above (so CInt(u"2.5") == 2).
double CDbl(std::u16string_view s);
int16_t CInt(std::u16string_view s);
int32_t CLng(std::u16string_view s);
uint8_t CByte(std::u16string_view s);
// "True"/"False" in any letter case, or a number (0 is False). Else error 13.
bool CBool(std::u16string_view s);

double Fix(double v);
double Int(double v);
// Round(v, digits): halves to even at the given number of decimals, taken on
// the double product v * 10^digits (Round(0.125, 2) is 0.12; the product
// 2.675 * 100 comes out as 267.5, so Round(2.675, 2) is 2.68, while
// 1.005 * 100 stays below 100.5 and Round(1.005, 2) is 1). digits < 0 is
// error 5; beyond 15 the value comes back unchanged.
double Round(double v, int digits = 0);
int Sgn(double v);  // -1, 0 or 1; NaN gives 0

// Both operands become 32-bit integers first (halves to even, error 6
// outside the range); a divisor that rounds to 0 is error 11.
int32_t IDiv(double a, double b);  // a \ b   (-5 \ 10 == 0)
int32_t Mod(double a, double b);   // a Mod b (-7 Mod 3 == -1, 7.5 Mod 2 == 0)

// Checked integer arithmetic where a 16-bit or 32-bit variable must overflow
// as in the original (error 6).
int16_t CheckedInt16(long long v);
int32_t CheckedInt32(long long v);

// Val: the number at the start of the text. Blanks, tabs and line feeds are
// skipped wherever they stand ("1 2" is 12; a carriage return stops); a sign,
// digits, one decimal point, an exponent (E or D), "&H" hex and "&O" octal
// (as 16-bit signed when the digits fit 16 bits: "&HFFFF" is -1, else 32-bit);
// reading stops at the first other character; no number gives 0. A "&"
// right after the hex/octal digits marks a 32-bit value ("&HFFFF&" is 65535,
// as palette files write colours). Hex/octal beyond 32 bits and decimal
// numbers beyond the double range are error 6; "-&H10" is 0 (no digits after
// the sign).
double Val(std::u16string_view s);

// Str: decimal text with a leading blank for values >= 0 and "-" otherwise.
// Doubles show up to 15 significant digits, singles up to 7, without a
// leading zero for fractions (" .5") and with an exponent where the original
// used one: from 1E+15 up (1E+07 for singles) and below 1E-04 (" 1E+16",
// " 1E-05", "-1.5E-07"); the exponent has at least two digits. Negative zero
// is " 0". Infinities and NaN read "1.#INF", "-1.#INF" and "NaN".
std::u16string Str(double v);
std::u16string Str(float v);
std::u16string Str(long long v);
std::u16string Str(int v);
std::u16string Str(int16_t v);
template <class T>
  requires IntegerValue<T>
std::u16string Str(T v) { return Str(static_cast<long long>(v)); }
std::u16string Str(bool) = delete;  // a Boolean is no number here: use CStr

// CStr: the same digits without the leading blank, and a fraction keeps its
// leading zero ("0.5", "-0.25").
std::u16string CStr(double v);
std::u16string CStr(float v);
std::u16string CStr(long long v);
std::u16string CStr(int v);
std::u16string CStr(int16_t v);
std::u16string CStr(bool v);  // "True" / "False"
template <class T>
  requires IntegerValue<T>
std::u16string CStr(T v) { return CStr(static_cast<long long>(v)); }

// Format(v, picture) for numeric pictures: "0", "00", "0.0", "0.00",
// "00.0000", "000000.0", "#,###", "#,##0.0", "#,###,###,###", "0000" ...
//  - "0" is a digit always shown, "#" a digit shown when significant, the
//    first "." the decimal point (always shown), "," between digit places
//    groups thousands (a "," right after the last integer place divides by
//    1000), "%" multiplies by 100; other characters, "quoted" texts and
//    \x are copied. More integer digits than places are all shown.
//  - The value is taken to 15 significant digits (7 for a float), which is
//    its shortest decimal form whenever that has no more digits, and then
//    rounded halves away from zero in decimal: Format(1.005, "0.00") is
//    "1.01", Format(2.5, "0") is "3", Format(-2.5, "0") is "-3".
//  - "-" leads negative values, in front of everything else, even when the
//    digits round to zero (Format(-0.001, "0.00") is "-0.00").
//  - "#,###" of 0 gives an empty text as the original does.
//  - Sections "positive;negative;zero": a negative section shows the value
//    without its sign; an empty or missing section falls back to the first.
//  - An empty picture gives the CStr form; so do infinities and NaN.
std::u16string Format(double v, std::u16string_view picture);
std::u16string Format(float v, std::u16string_view picture);
std::u16string Format(long long v, std::u16string_view picture);
template <class T>
  requires IntegerValue<T>
std::u16string Format(T v, std::u16string_view picture) {
  return Format(static_cast<long long>(v), picture);
}

// Hex and Oct: upper case, no leading zeros; negative values in 32-bit two's
// complement (Hex(-1) == "FFFFFFFF"); a value outside the 32-bit signed range
// is error 6. The 16-bit form gives 4 hex digits for negative 16-bit values
// (Hex16(-1) == "FFFF").
std::u16string Hex(long long v);
std::u16string Hex16(int16_t v);
std::u16string Oct(long long v);

// Colours as 0x00BBGGRR numbers. A channel above 255 becomes 255, below 0
// becomes 0.
int32_t RGB(int r, int g, int b);
// The 16 standard colours 0..15 (the palette's standard colours in the same
// order); any other number is error 5.
int32_t QBColor(int n);

constexpr bool True = true;
// The original's Boolean True as a number.
constexpr int16_t VbTrue = -1;
constexpr int16_t VbFalse = 0;

}  // namespace runtime
