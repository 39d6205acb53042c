#pragma once
// The classic string functions on UTF-16 texts. Positions count UTF-16 units
// from 1; 0 means "not found". Out-of-range lengths are clipped as the
// original functions clip them; a start below 1 or a negative length is an
// invalid call (error 5).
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
void MidAssign(ustring& s, long start, long length, ustring_view with);
void MidAssign(ustring& s, long start, ustring_view with);

// InStr([start,] s, find [, compare]) — 1-based position or 0. An empty find
// answers start (when start <= Len(s) + 1).
long InStr(ustring_view s, ustring_view find, Compare cmp = Compare::Binary);
long InStr(long start, ustring_view s, ustring_view find, Compare cmp = Compare::Binary);
// InStrRev(s, find [, start = -1 [, compare]]) — search backwards from start.
long InStrRev(ustring_view s, ustring_view find, long start = -1, Compare cmp = Compare::Binary);

// Remove ASCII blanks (U+0020) only.
ustring Trim(ustring_view s);
ustring LTrim(ustring_view s);
ustring RTrim(ustring_view s);

// Letter case of ASCII and full-width Latin letters (and Greek/Cyrillic);
// kana and kanji are unchanged.
ustring UCase(ustring_view s);
ustring LCase(ustring_view s);

// Replace(s, find, with [, start = 1 [, count = -1 [, compare]]]). As in the
// original, the answer begins at start (the part before it is dropped).
ustring Replace(ustring_view s, ustring_view find, ustring_view with, long start = 1,
                long count = -1, Compare cmp = Compare::Binary);

ustring Space(long n);
ustring String(long n, char16_t ch);
ustring String(long n, ustring_view firstCharOf);

// Chr: a code page 932 character code (0..255 single byte, 0x8140.. double
// byte) to text. ChrW: a UTF-16 unit. Asc: the code page 932 code of the
// first character (a double-byte code as a negative 16-bit value when its
// lead byte is >= 0x80, like the original). AscW: the first UTF-16 unit as a
// signed 16-bit value. Empty text is an invalid call.
ustring Chr(long code);
ustring ChrW(long code);
int Asc(ustring_view s);
int AscW(ustring_view s);

// StrConv conversion flags (combinable).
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
// double-byte character: a cut inside one leaves that character out.
long LenB(ustring_view s);
ustring LeftB(ustring_view s, long nbytes);
ustring MidB(ustring_view s, long startByte);
ustring MidB(ustring_view s, long startByte, long nbytes);

// StrComp: -1, 0 or 1. Text mode ignores letter case (ASCII and full-width)
// and the width of kana and letters, as the Japanese text comparison does.
int StrComp(ustring_view a, ustring_view b, Compare cmp = Compare::Binary);
bool TextEqual(ustring_view a, ustring_view b);  // StrComp(.., Text) == 0

// Like operator (patterns with * ? # [list] [!list]), binary comparison.
bool Like(ustring_view s, ustring_view pattern);

}  // namespace runtime
