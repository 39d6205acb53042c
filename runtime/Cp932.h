#pragma once
// Code page 932 (the Japanese ANSI code page) <-> UTF-16.
//
// Files, fixed-width record fields, settings files and byte-counted text
// measurements are in code page 932; texts in memory are UTF-16.
//
// Bytes that do not decode are never dropped: each such byte b becomes the
// lone surrogate U+DC00 + b, and ToCp932 turns U+DC00..U+DCFF back into the
// byte, so a file with broken bytes reads and writes back unchanged.
// Characters that code page 932 cannot hold become '?' (0x3F), as the
// system's own converter did.
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

std::u16string FromCp932(std::string_view bytes);
std::string ToCp932(std::u16string_view text);

// Number of code page 932 bytes of text (a half-width katakana is one byte,
// a kanji two).
std::size_t Cp932Length(std::u16string_view text);

// UTF-8 <-> UTF-16, for file-system names, diagnostics and the desktop layer.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace runtime
