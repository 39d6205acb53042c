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

namespace runtime {

int16_t CInt(double v);
int32_t CLng(double v);
uint8_t CByte(double v);
float CSng(double v);  // overflow beyond the float range is error 6

// Conversions of text as the original's coercion does: blanks around the
// number are allowed, a decimal point, exponent, sign, "&H"/"&O" prefixes and
// "True"/"False"; anything else is error 13 (type mismatch). The result then
// follows the numeric rule above (so CInt(u"2.5") == 2).
double CDbl(std::u16string_view s);
int16_t CInt(std::u16string_view s);
int32_t CLng(std::u16string_view s);
uint8_t CByte(std::u16string_view s);
// "True"/"False" in any letter case, or a number (0 is False). Else error 13.
bool CBool(std::u16string_view s);

double Fix(double v);
double Int(double v);
// Round(v, digits): halves to even at the given number of decimals.
double Round(double v, int digits = 0);
int Sgn(double v);

int32_t IDiv(double a, double b);  // a \ b
int32_t Mod(double a, double b);   // a Mod b

// Checked integer arithmetic where a 16-bit or 32-bit variable must overflow
// as in the original (error 6).
int16_t CheckedInt16(long long v);
int32_t CheckedInt32(long long v);

// Val: the number at the start of the text. Leading blanks, tabs and line
// feeds are skipped and blanks inside the number too ("1 2" is 12); a sign,
// digits, one decimal point, an exponent (E or D), "&H" hex and "&O" octal
// (as 16-bit signed when the digits fit 16 bits: "&HFFFF" is -1, else 32-bit);
// reading stops at the first other character; no number gives 0.
double Val(std::u16string_view s);

// Str: decimal text with a leading blank for values >= 0 and "-" otherwise.
// Doubles show up to 15 significant digits, singles up to 7, without a
// leading zero for fractions (" .5") and with an exponent where the original
// used one (" 1E+16", " 1E-05").
std::u16string Str(double v);
std::u16string Str(float v);
std::u16string Str(long long v);
std::u16string Str(int v);
std::u16string Str(int16_t v);

// CStr: the same digits without the leading blank, and a fraction keeps its
// leading zero ("0.5", "-0.25").
std::u16string CStr(double v);
std::u16string CStr(float v);
std::u16string CStr(long long v);
std::u16string CStr(int v);
std::u16string CStr(int16_t v);
std::u16string CStr(bool v);  // "True" / "False"

// Format(v, picture) for numeric pictures: "0", "00", "0.0", "0.00",
// "00.0000", "000000.0", "#,###", "#,##0.0", "#,###,###,###", "0000" ...
// Digits round halves away from zero; "-" leads negative values; "#,###" of 0
// gives an empty text as the original does. An empty picture gives the
// CStr form.
std::u16string Format(double v, std::u16string_view picture);
std::u16string Format(long long v, std::u16string_view picture);

// Hex and Oct: upper case, no leading zeros; negative values in 32-bit two's
// complement (Hex(-1) == "FFFFFFFF"). The 16-bit forms give 4 hex digits for
// negative 16-bit values.
std::u16string Hex(long long v);
std::u16string Hex16(int16_t v);
std::u16string Oct(long long v);

// Colours as 0x00BBGGRR numbers. A channel above 255 becomes 255, below 0
// becomes 0.
int32_t RGB(int r, int g, int b);
// The 16 standard colours 0..15.
int32_t QBColor(int n);

constexpr bool True = true;
// The original's Boolean True as a number.
constexpr int16_t VbTrue = -1;
constexpr int16_t VbFalse = 0;

}  // namespace runtime
