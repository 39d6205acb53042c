#pragma once
// Code page 932 (the Japanese ANSI code page) <-> UTF-16.
//
// Files, fixed-width record fields, settings files and byte-counted text
// measurements are in code page 932; texts in memory are UTF-16.
//
// Bytes that do not decode are never dropped: each such byte b becomes the
// lone surrogate U+DC00 + b, and ToCp932 turns U+DC00..U+DCFF back into the
// byte, so a file with broken bytes reads and writes back unchanged. A lead
// byte and a second byte that together stand for no character are one
// broken character: both become escapes.
// Characters that code page 932 cannot hold become '?' (0x3F), as the
// system's own converter did. The conversion goes through the C library's
// CP932 converter (0x5C is U+005C, 0x7E is U+007E; the duplicate codes of
// rows 87, ED, EE and FA come back as the preferred code). All functions are
// thread-safe: each thread keeps its own converters.
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

std::u16string FromCp932(std::string_view bytes);
// The same appended to out, for bytes that come piece by piece: with more
// set, a last byte that may begin a character with the next byte is left
// for the next piece. Answers the number of bytes used (all of them, or all
// but that last one).
std::size_t AppendFromCp932(std::u16string& out, std::string_view bytes, bool more);
std::string ToCp932(std::u16string_view text);
// The same appended to out: a writer that converts piece by piece keeps one
// buffer of bytes instead of the whole text in both forms.
void AppendCp932(std::string& out, std::u16string_view text);

// Number of code page 932 bytes of text (a half-width katakana is one byte,
// a kanji two).
std::size_t Cp932Length(std::u16string_view text);

// UTF-8 <-> UTF-16, for file-system names, diagnostics and the desktop layer.
// The same escape keeps names that are not UTF-8: FromUtf8 turns each byte
// that is not part of a well-formed UTF-8 sequence into U+DC00 + byte, and
// ToUtf8 writes U+DC80..U+DCFF back as the raw byte, so such a file name
// survives the round trip. Other lone surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Appends the UTF-8 bytes of one code point (below U+110000; a surrogate
// value is written as its three bytes, the caller decides what it accepts).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace runtime
