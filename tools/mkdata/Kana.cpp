/*
 * Derives hiragana readings from kana names directly, and from a dictionary for others, passing
 * both through ToHiragana so joining marks vanish either way.
 */
#include "tools/mkdata/Kana.h"

namespace mkdata {

namespace {
bool Joiner(char16_t c) { return c == u'・' || c == u'＝' || c == u'=' || c == u'゠'; }
}  // namespace

std::u16string ToHiragana(std::u16string_view s) {
  std::u16string out;
  for (char16_t c : s) {
    if (Joiner(c)) continue;
    // The two blocks lie 0x60 apart: ア (U+30A2) becomes あ (U+3042). The long vowel mark lies
    // beyond ヶ and stays.
    if (c >= u'ァ' && c <= u'ヶ') c = static_cast<char16_t>(c - 0x60);
    out.push_back(c);
  }
  return out;
}

bool IsKana(std::u16string_view s) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (!((c >= u'ぁ' && c <= u'ゖ') || (c >= u'ァ' && c <= u'ヶ') || c == u'ー' || Joiner(c)))
      return false;
  return true;
}

std::u16string ReadingOf(std::u16string_view name,
                         const std::map<std::u16string, std::u16string>* dict) {
  if (IsKana(name)) return ToHiragana(name);
  if (dict) {
    auto it = dict->find(std::u16string(name));
    if (it != dict->end()) return ToHiragana(it->second);
  }
  return {};
}

}  // namespace mkdata
