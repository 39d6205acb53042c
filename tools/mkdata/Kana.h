#pragma once
// Kana: readings for place names.
//
// Readings are hiragana. Katakana turn into hiragana (the long vowel mark
// stays; the middle dot and the double hyphen that join the parts of
// foreign names are dropped; ヴ becomes ゔ). A name that is not kana
// throughout gets its reading from a dictionary of katakana readings when
// one is given, else none.
#include <map>
#include <string>

namespace mkdata {

std::u16string ToHiragana(std::u16string_view katakana);
// True when every character is kana, the long vowel mark or a joining mark.
bool IsKana(std::u16string_view s);
// The reading of a name: itself in hiragana when it is kana, else the
// dictionary's katakana reading in hiragana, else empty.
std::u16string ReadingOf(std::u16string_view name,
                         const std::map<std::u16string, std::u16string>* dict = nullptr);

}  // namespace mkdata
