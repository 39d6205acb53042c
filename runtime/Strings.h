#pragma once
// The classic string functions on UTF-16 texts. Positions count UTF-16 units
// from 1; 0 means "not found". Out-of-range lengths are clipped as the
// original functions clip them; a start below 1 or a negative length is an
// invalid call (error 5). A Compare value other than Binary or Text is an
// invalid call too.
//
// Text comparison (Compare::Text, used by InStr, InStrRev, Replace, StrComp
// and TextEqual) compares folded texts, as the Japanese text comparison did:
//  - letter case is ignored (the letters UCase/LCase know);
//  - width is ignored: full-width ASCII forms equal ASCII, the ideographic
//    blank U+3000 equals ' ', half-width katakana equal full-width katakana,
//    a half-width kana with its voiced mark equals the voiced kana (ｶﾞ = ガ);
//  - kana type is ignored: katakana equal hiragana (ヴ = ゔ, ヵ = ゕ).
// Folded texts are ordered by UTF-16 units (letters fold to lower case, so
// "_" sorts before "a"), not by a locale's collation. A match in text mode
// never splits a kana from its joined voiced mark: InStr of "ｶ" in "ｶﾞ" is 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

using ustring = std::u16string;
using ustring_view = std::u16string_view;

enum class Compare { Binary = 0, Text = 1 };

long Len(ustring_view s);
ustring Left(ustring_view s, long n);
ustring Right(ustring_view s, long n);
ustring Mid(ustring_view s, long start);
ustring Mid(ustring_view s, long start, long length);
// Mid statement: overwrite part of s in place (the length of s never changes).
// At most min(length, Len(with), Len(s) - start + 1) units are replaced; a
// start beyond Len(s) is an invalid call.
void MidAssign(ustring& s, long start, long length, ustring_view with);
void MidAssign(ustring& s, long start, ustring_view with);

// InStr([start,] s, find [, compare]) — 1-based position or 0. An empty find
// answers start (when start <= Len(s) + 1); an empty s always answers 0, and
// so does a start beyond Len(s) + 1.
long InStr(ustring_view s, ustring_view find, Compare cmp = Compare::Binary);
long InStr(long start, ustring_view s, ustring_view find, Compare cmp = Compare::Binary);
// InStrRev(s, find [, start = -1 [, compare]]) — search backwards from start:
// the last match that ends at or before unit start. start -1 means Len(s);
// 0 or below -1 is an invalid call; a start beyond Len(s) answers 0. An empty
// find answers start; an empty s answers 0.
long InStrRev(ustring_view s, ustring_view find, long start = -1, Compare cmp = Compare::Binary);

// Remove ASCII blanks (U+0020) only.
ustring Trim(ustring_view s);
ustring LTrim(ustring_view s);
ustring RTrim(ustring_view s);

// Letter case of ASCII, Latin-1, Greek, Cyrillic, Roman numerals (Ⅰ/ⅰ) and
// full-width Latin letters; kana, kanji and everything else are unchanged.
// The length never changes.
ustring UCase(ustring_view s);
ustring LCase(ustring_view s);

// Replace(s, find, with [, start = 1 [, count = -1 [, compare]]]). As in the
// original, the answer begins at start (the part before it is dropped); a
// start beyond Len(s) gives the empty text. count -1 replaces all, 0 none;
// below -1 is an invalid call. An empty find replaces nothing. Matches do not
// overlap and are taken from the left.
ustring Replace(ustring_view s, ustring_view find, ustring_view with, long start = 1,
                long count = -1, Compare cmp = Compare::Binary);

// n < 0 is an invalid call; a length that cannot be allocated is error 7.
ustring Space(long n);
ustring String(long n, char16_t ch);
ustring String(long n, ustring_view firstCharOf);  // its first UTF-16 unit

// Chr: a code page 932 character code (0..255 single byte, 0x8140.. double
// byte) to text. ChrW: a UTF-16 unit. Asc: the code page 932 code of the
// first character (a double-byte code as a negative 16-bit value when its
// lead byte is >= 0x80, like the original). AscW: the first UTF-16 unit as a
// signed 16-bit value. Empty text is an invalid call.
//
// Chr and ChrW take -32768..65535 (negative codes are the 16-bit form, so
// Chr(-32448) == Chr(&H8140)); anything else is an invalid call. Chr of a
// single byte that does not decode (0x80, 0xA0, 0xFD..0xFF) gives its
// U+DC00 + byte escape (see Cp932.h), so Chr(255) is what byte 255 of a file
// becomes. Chr of a two-byte code whose lead byte is no lead byte, or whose
// pair is no character, is an invalid call. Asc of a character that code
// page 932 cannot hold answers 63 ('?'); Asc of an escape answers its byte.
ustring Chr(long code);
ustring ChrW(long code);
int Asc(ustring_view s);
int AscW(ustring_view s);

// StrConv conversion flags (combinable). vbWide with vbNarrow, vbKatakana
// with vbHiragana, and unknown flags are invalid calls.
//  - vbWide: ' ' -> U+3000, '!'..'~' -> U+FF01..U+FF5E ('\' -> U+FF3C),
//    half-width katakana and ｡｢｣､･ｰﾞﾟ -> full-width; a half-width kana
//    followed by ﾞ or ﾟ becomes one voiced kana (ｶﾞ -> ガ, ﾊﾟ -> パ,
//    ｳﾞ -> ヴ); a mark after a kana that cannot take it becomes ゛ or ゜.
//  - vbNarrow: the reverse; a voiced kana becomes two half-width units, and
//    full-width characters without a half-width form (ヮ, ヵ, hiragana, ...)
//    stay as they are.
//  - vbKatakana: hiragana ぁ..ゖ and ゝゞ -> katakana.
//  - vbHiragana: katakana ァ..ン and ヽヾ -> hiragana; ヴ, ヵ, ヶ and ヷ..ヺ
//    stay (code page 932 has no hiragana for them).
//  - vbWide + vbHiragana turns half-width katakana into full-width hiragana;
//    vbNarrow + vbKatakana turns hiragana into half-width katakana.
//  - vbProperCase: the first letter after a word separator (NUL, tab, LF,
//    VT, FF, CR, ' ', U+3000) or at the start in upper case, others lower.
enum StrConvFlags : int {
  vbUpperCase = 1,
  vbLowerCase = 2,
  vbProperCase = 3,
  vbWide = 4,       // half-width -> full-width (ASCII, katakana with voiced marks)
  vbNarrow = 8,     // full-width -> half-width
  vbKatakana = 16,  // hiragana -> katakana
  vbHiragana = 32,  // katakana -> hiragana
};
ustring StrConv(ustring_view s, int flags);

// Byte functions measured in code page 932 bytes. LeftB/MidB never split a
// double-byte character: a cut inside one leaves that character out (at
// either end). A start byte below 1 or a negative count is an invalid call;
// counts beyond the text are clipped.
long LenB(ustring_view s);
ustring LeftB(ustring_view s, long nbytes);
ustring MidB(ustring_view s, long startByte);
ustring MidB(ustring_view s, long startByte, long nbytes);

// StrComp: -1, 0 or 1. Text mode ignores letter case (ASCII and full-width)
// and the width of kana and letters, as the Japanese text comparison does.
int StrComp(ustring_view a, ustring_view b, Compare cmp = Compare::Binary);
bool TextEqual(ustring_view a, ustring_view b);  // StrComp(.., Text) == 0

// Like operator (patterns with * ? # [list] [!list], ranges a-z in a list),
// binary comparison on UTF-16 units. "[]" matches the empty text, "[*]" a
// literal '*'. An unclosed '[' or a descending range is error 93.
bool Like(ustring_view s, ustring_view pattern);

}  // namespace runtime
