/*
 * Cuts marked pieces out of text, reads text files and turns kana readings into romaji. For a
 * title, GetHtmlTitle joins the lines of the head, MidBetween cuts the title out, SplitNameYomi
 * picks the name or the reading, and YomiToRomaji walks the reading one syllable at a time.
 * Positions from InStr count from 1 with 0 for not found, whereas find and substr count from 0 and
 * use npos, so the two must not be mixed. No state is kept between calls.
 */
#include "geo/WinHtml.h"

#include <array>
#include <string_view>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace geo::WinHtml {

using runtime::InStr;
using runtime::Len;
using runtime::Mid;
using runtime::ustring;
using runtime::ustring_view;

ustring MidBetween(ustring_view text, ustring_view startMarker, ustring_view endMarker,
                   ustring_view mode, EndMarker endMarkerReading) {
  // Positions are found in the upper-case copy but used to cut the original, so this relies on
  // UCase keeping the length.
  const ustring up = runtime::UCase(text);
  const long p = InStr(up, runtime::UCase(startMarker));
  if (p == 0) return {};
  const long from = p + Len(startMarker);
  const long q = InStr(from, up, runtime::UCase(endMarker));
  if (q == 0) return {};
  // For "a<b>c</b>" with markers "<b>" and "</b>", p is 2, from is 5 and q is 6. "IN" takes 1
  // character, "c"; "OUT" takes 6 + 4 - 2 = 8, "<b>c</b>", or 5 with FirstCharacter, "<b>c<".
  if (mode == u"IN") return Mid(text, from, q - from);
  const long endLength = endMarkerReading == EndMarker::Whole ? Len(endMarker) : 1;
  if (mode == u"OUT") return Mid(text, p, q + endLength - p);
  return {};
}

ustring GetAttrValue(ustring_view text, ustring_view name) {
  const long p = InStr(runtime::UCase(text), runtime::UCase(name));
  if (p == 0) return {};
  const long s = p + Len(name);
  ustring value;
  // Only a quote directly after the name selects this branch; blanks and ">" then belong to the
  // value.
  if (Mid(text, s, 1) == u"\"") {
    const long q = InStr(s + 1, text, u"\"");
    if (q == 0) return {};
    value = Mid(text, s + 1, q - s - 1);
  } else {
    const long blank = InStr(s, text, u" ");
    const long gt = InStr(s, text, u">");
    long end = blank;
    // A 0 means not found, so it must not win as the smaller position. In "POS=3,4>" s is 5, blank
    // is 0 and gt is 8, which gives the three characters "3,4".
    if (end == 0 || (gt != 0 && gt < end)) end = gt;
    if (end == 0) return {};
    value = Mid(text, s, end - s);
  }
  value = runtime::Trim(value);
  // A value from the quoted branch holds no quotes by now; an unquoted one may, as in ab" which
  // becomes ab.
  if (!value.empty() && value.front() == u'"') value.erase(0, 1);
  if (!value.empty() && value.back() == u'"') value.pop_back();
  return value;
}

ustring CommaHead(ustring_view text) {
  // Without a comma find gives npos, which substr takes as "to the end", so no test is needed.
  return ustring(text.substr(0, text.find(u',')));
}

ustring CommaTail(ustring_view text) {
  const auto p = text.find(u',');
  // Here the test is needed: npos + 1 wraps to 0 and would give the whole text. "a,b,c" gives
  // "b,c", so head and tail can be called in turn to walk a list.
  return p == ustring_view::npos ? ustring() : ustring(text.substr(p + 1));
}

ustring CutAtNull(ustring_view text) {
  return ustring(text.substr(0, text.find(u'\0')));
}

ustring SplitNameYomi(int16_t mode, ustring_view text) {
  const ustring yomi = MidBetween(text, u"(", u")", u"IN");
  // yomi is empty for missing and for empty brackets alike, so "X()" comes back with its brackets.
  if (mode == 0) return yomi.empty() ? ustring(text) : ustring(text.substr(0, text.find(u'(')));
  if (mode == 1) return YomiToRomaji(yomi.empty() ? text : ustring_view(yomi));
  return {};
}

int16_t ReadAllText(ustring_view path, ustring& text, ReadNote* note) {
  try {
    // All work is done on a local string and moved out last, so an error on the way cannot leave
    // the caller with half a text.
    ustring all = runtime::FromCp932(runtime::ReadAllBytes(path));
    const size_t nul = all.find(u'\0');
    if (nul != ustring::npos) all.resize(nul);
    if (note != nullptr) *note = ReadNote{0, nul != ustring::npos};
    text = std::move(all);
    return ReadOk;
  } catch (const runtime::Error& e) {
    // Missing, unreadable, badly named or too long: the caller's text stays
    // as it was.
    if (note != nullptr) *note = ReadNote{e.number, false};
    return ReadFailed;
  }
}

ustring GetHtmlTitle(int16_t mode, ustring_view path) {
  static constexpr std::array<ustring_view, 5> kHeadEnds{
      u"</TITLE>", u"</HEAD>", u"<BODY>", u"<IMG", u"<ZAR"};
  ustring head;
  try {
    runtime::TextReader in(path);
    while (!in.Eof()) {
      const ustring line = in.LineInput();
      // The line is added before it is tested, because MidBetween needs the "</TITLE>" it may
      // hold.
      head += line;
      // Marks are looked for line by line. One broken across two lines does not stop the reading,
      // but MidBetween can still find it in the joined text.
      const ustring up = runtime::UCase(line);
      bool end = false;
      for (ustring_view mark : kHeadEnds)
        if (up.find(mark) != ustring::npos) {
          end = true;
          break;
        }
      if (end) break;
    }
  } catch (const runtime::Error&) {
    // An error halfway also drops the lines already gathered.
    return {};
  }
  return SplitNameYomi(mode, MidBetween(head, u"<TITLE>", u"</TITLE>", u"IN"));
}

// ---- romaji ----------------------------------------------------------------

namespace {

struct Kana {
  std::u16string_view kana;
  std::string_view romaji;
};

// Longer entries are tried first, so "とうきょう" reads "to" + "kyo".
constexpr std::array<Kana, 12> kThree{{
    {u"きゅう", "kyu"}, {u"きょう", "kyo"}, {u"ちゅう", "chu"}, {u"ちょう", "cho"},
    {u"しゅう", "shu"}, {u"しょう", "sho"}, {u"ひゅう", "hyu"}, {u"ひょう", "hyo"},
    {u"みゅう", "myu"}, {u"みょう", "myo"}, {u"りゅう", "ryu"}, {u"りょう", "ryo"},
}};

constexpr std::array<Kana, 16> kTwo{{
    {u"おお", "oh"}, {u"おう", "oh"}, {u"しゃ", "sha"}, {u"しゅ", "shu"},
    {u"しょ", "sho"}, {u"じゃ", "ja"}, {u"じゅ", "ju"}, {u"じょ", "jo"},
    {u"ちゃ", "cha"}, {u"ちゅ", "chu"}, {u"ちょ", "cho"}, {u"とう", "to"},
    {u"どう", "do"}, {u"りゃ", "rya"}, {u"りゅ", "ryu"}, {u"りょ", "ryo"},
}};

constexpr char16_t kSmallTsu = u'っ';

constexpr std::array<Kana, 72> kOne{{
    {u"あ", "a"},   {u"い", "i"},   {u"う", "u"},   {u"え", "e"},  {u"お", "o"},
    {u"か", "ka"},  {u"き", "ki"},  {u"く", "ku"},  {u"け", "ke"}, {u"こ", "ko"},
    {u"さ", "sa"},  {u"し", "shi"}, {u"す", "su"},  {u"せ", "se"}, {u"そ", "so"},
    {u"た", "ta"},  {u"ち", "chi"}, {u"つ", "tsu"}, {u"て", "te"}, {u"と", "to"},
    {u"な", "na"},  {u"に", "ni"},  {u"ぬ", "nu"},  {u"ね", "ne"}, {u"の", "no"},
    {u"は", "ha"},  {u"ひ", "hi"},  {u"ふ", "fu"},  {u"へ", "he"}, {u"ほ", "ho"},
    {u"ま", "ma"},  {u"み", "mi"},  {u"む", "mu"},  {u"め", "me"}, {u"も", "mo"},
    {u"や", "ya"},  {u"ゆ", "yu"},  {u"よ", "yo"},
    {u"ら", "ra"},  {u"り", "ri"},  {u"る", "ru"},  {u"れ", "re"}, {u"ろ", "ro"},
    {u"わ", "wa"},  {u"を", "wo"},  {u"ん", "n"},
    {u"が", "ga"},  {u"ぎ", "gi"},  {u"ぐ", "gu"},  {u"げ", "ge"}, {u"ご", "go"},
    {u"ざ", "za"},  {u"じ", "ji"},  {u"ず", "zu"},  {u"ぜ", "ze"}, {u"ぞ", "zo"},
    {u"だ", "da"},  {u"ぢ", "ji"},  {u"づ", "zu"},  {u"で", "de"}, {u"ど", "do"},
    {u"ば", "ba"},  {u"び", "bi"},  {u"ぶ", "bu"},  {u"べ", "be"}, {u"ぼ", "bo"},
    {u"ぱ", "pa"},  {u"ぴ", "pi"},  {u"ぷ", "pu"},  {u"ぺ", "pe"}, {u"ぽ", "po"},
    {u"っ", ""},
}};

// Widens character by character, which is right only because the romaji in the tables are plain
// ASCII.
ustring Ascii(std::string_view s) { return ustring(s.begin(), s.end()); }

template <std::size_t N>
const Kana* Find(const std::array<Kana, N>& table, ustring_view head) {
  for (const Kana& k : table)
    if (k.kana == head) return &k;
  return nullptr;
}

}  // namespace

namespace {

// The romaji of the syllable at the front of r; answers how many characters
// it takes (0 for an empty r).
std::size_t SyllableAt(ustring_view r, ustring& syllable) {
  syllable.clear();
  if (r.empty()) return 0;
  // Longest first matters: "しょうか" takes "しょう" as "sho" and gives "shoka", while trying two kana
  // first would leave "う" over and give "shouka".
  if (r.size() >= 3) {
    if (const Kana* k = Find(kThree, r.substr(0, 3))) {
      syllable = Ascii(k->romaji);
      return 3;
    }
  }
  if (r.size() >= 2) {
    if (const Kana* k = Find(kTwo, r.substr(0, 2))) {
      syllable = Ascii(k->romaji);
      return 2;
    }
  }
  // This must come before the single-kana lookup, whose table holds "っ" with an empty romaji and
  // would never double anything.
  if (r.front() == kSmallTsu) {
    const Kana* next = r.size() >= 2 ? Find(kOne, r.substr(1, 1)) : nullptr;
    // "っか" gives "k" + "ka" and takes both. In "っっ" the second has no romaji, so the first is
    // silent and the second is read on the next call.
    if (next && !next->romaji.empty()) {
      syllable = Ascii(next->romaji.substr(0, 1)) + Ascii(next->romaji);
      return 2;
    }
    // At the end, or before something the table cannot double: the small
    // tsu alone is silent and the next character is read on its own.
    return 1;
  }
  if (const Kana* k = Find(kOne, r.substr(0, 1)))
    syllable = Ascii(k->romaji);
  else
    syllable = ustring(1, r.front());
  return 1;
}

}  // namespace

void RomajiSyllable(ustring& reading, ustring& syllable) {
  // The length is worked out before the erase, while the view of reading is still valid. The two
  // arguments must be different strings, since syllable is cleared first.
  reading.erase(0, SyllableAt(reading, syllable));
}

ustring YomiToRomaji(ustring_view reading) {
  // The reading is walked, never shortened from the front: time linear in
  // its length.
  const ustring trimmed = runtime::Trim(reading);
  // A view into trimmed, which has to outlive the loop.
  ustring_view rest = trimmed;
  ustring result, syllable;
  // The loop ends because SyllableAt takes at least one character from a text that is not empty.
  while (!rest.empty()) {
    rest.remove_prefix(SyllableAt(rest, syllable));
    result += syllable;
  }
  // A reading of "っ" alone gives no letters, so there may be nothing to capitalise.
  if (result.empty()) return result;
  return runtime::UCase(result.substr(0, 1)) + result.substr(1);
}

}  // namespace geo::WinHtml
