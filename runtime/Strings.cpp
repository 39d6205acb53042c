#include "runtime/Strings.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <vector>

#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace runtime {
namespace {

[[noreturn]] void Invalid() { throw Error(ErrInvalidCall); }

std::size_t Pos(long v) { return static_cast<std::size_t>(v); }

// ---------------------------------------------------------------------------
// Letter case

struct CaseRange {
  char16_t lo, hi;  // inclusive
  int delta;
};

// Lower-case letters and what to add to reach the capital.
constexpr CaseRange kToUpper[] = {
    {0x0061, 0x007A, -0x20},  // a-z
    {0x00E0, 0x00F6, -0x20},  // Latin-1 letters
    {0x00F8, 0x00FE, -0x20},
    {0x00FF, 0x00FF, 0x0079},  // y with diaeresis
    {0x03B1, 0x03C1, -0x20},  // Greek
    {0x03C2, 0x03C2, -0x1F},  // final sigma
    {0x03C3, 0x03C9, -0x20},
    {0x0430, 0x044F, -0x20},  // Cyrillic
    {0x0450, 0x045F, -0x50},
    {0x2170, 0x217F, -0x10},  // small Roman numerals
    {0xFF41, 0xFF5A, -0x20},  // full-width a-z
};
// Capitals and what to add to reach the lower-case letter.
constexpr CaseRange kToLower[] = {
    {0x0041, 0x005A, 0x20},   {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20},
    {0x0178, 0x0178, -0x79},  {0x0391, 0x03A1, 0x20}, {0x03A3, 0x03A9, 0x20},
    {0x0400, 0x040F, 0x50},   {0x0410, 0x042F, 0x20}, {0x2160, 0x216F, 0x10},
    {0xFF21, 0xFF3A, 0x20},
};

template <std::size_t N>
char16_t MapCase(char16_t c, const CaseRange (&table)[N]) {
  if (c < 0x41) return c;
  for (const auto& r : table)
    if (c >= r.lo && c <= r.hi) return static_cast<char16_t>(c + r.delta);
  return c;
}
char16_t Upper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? c - 0x20 : c;
  return MapCase(c, kToUpper);
}
char16_t Lower(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? c + 0x20 : c;
  return MapCase(c, kToLower);
}

// Characters that end a word for proper case.
bool IsWordSeparator(char16_t c) {
  return c == 0 || (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x3000;
}

// ---------------------------------------------------------------------------
// Width and kana

// Half-width katakana and punctuation U+FF61..U+FF9F and their full-width
// forms, in code order.
constexpr char16_t kWideOfHalfKana[0x3F] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2,                  // ｡｢｣､･ｦ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7,  // ｧｨｩｪｫｬｭｮ
    0x30C3, 0x30FC,                                                  // ｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                          // ｱｲｳｴｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                          // ｶｷｸｹｺ
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                          // ｻｼｽｾｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                          // ﾀﾁﾂﾃﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                          // ﾅﾆﾇﾈﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                          // ﾊﾋﾌﾍﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                          // ﾏﾐﾑﾒﾓ
    0x30E4, 0x30E6, 0x30E8,                                          // ﾔﾕﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                          // ﾗﾘﾙﾚﾛ
    0x30EF, 0x30F3, 0x309B, 0x309C,                                  // ﾜﾝﾞﾟ
};
constexpr char16_t kHalfVoiced = 0xFF9E;      // ﾞ
constexpr char16_t kHalfSemiVoiced = 0xFF9F;  // ﾟ

// Full-width katakana that take the voiced mark: the voiced form is the next
// code (ヴ is the exception). Those of the ha row also take the semi-voiced
// mark, two codes on.
bool TakesVoicedMark(char16_t k) {
  return (k >= 0x30AB && k <= 0x30C2 && (k - 0x30AB) % 2 == 0) ||  // カ..チ
         k == 0x30C4 || k == 0x30C6 || k == 0x30C8 ||              // ツテト
         (k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0) ||  // ハヒフヘホ
         k == 0x30A6;                                              // ウ
}
bool TakesSemiVoicedMark(char16_t k) {
  return k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0;
}
char16_t Voiced(char16_t k) { return k == 0x30A6 ? 0x30F4 : static_cast<char16_t>(k + 1); }

// Half-width katakana at s[i] (with a following mark) as one full-width
// katakana; `used` gets the number of units taken.
char16_t WideKana(ustring_view s, std::size_t i, std::size_t& used) {
  const char16_t k = kWideOfHalfKana[s[i] - 0xFF61];
  used = 1;
  if (i + 1 < s.size()) {
    if (s[i + 1] == kHalfVoiced && TakesVoicedMark(k)) {
      used = 2;
      return Voiced(k);
    }
    if (s[i + 1] == kHalfSemiVoiced && TakesSemiVoicedMark(k)) {
      used = 2;
      return static_cast<char16_t>(k + 2);
    }
  }
  return k;
}
bool IsHalfKana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// The narrow form of one full-width character (one or two units; 0 in the
// second for one). A character without a narrow form comes back unchanged.
struct Narrowed {
  char16_t first, second;
};

// Full-width katakana U+30A1..U+30FC -> half-width (base, mark); 0 base for
// those without a half-width form (ヮヰヱヵヶヷヸヹヺ and the middle dot/bar are
// handled by the punctuation table).
Narrowed NarrowKatakana(char16_t k) {
  static const std::array<Narrowed, 0x60> table = [] {
    std::array<Narrowed, 0x60> t{};
    for (char16_t h = 0xFF66; h <= 0xFF9D; ++h) {
      const char16_t f = kWideOfHalfKana[h - 0xFF61];
      if (f < 0x30A1 || f > 0x30FC) continue;
      t[f - 0x30A1] = {h, 0};
      if (TakesVoicedMark(f)) t[Voiced(f) - 0x30A1] = {h, kHalfVoiced};
      if (TakesSemiVoicedMark(f)) t[f + 2 - 0x30A1] = {h, kHalfSemiVoiced};
    }
    return t;
  }();
  return table[k - 0x30A1];
}

bool IsKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30FC; }

void AppendNarrow(ustring& out, char16_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) {
    out.push_back(static_cast<char16_t>(c - 0xFEE0));
    return;
  }
  switch (c) {
    case 0x3000: out.push_back(u' '); return;
    case 0x3002: out.push_back(0xFF61); return;  // 。
    case 0x300C: out.push_back(0xFF62); return;  // 「
    case 0x300D: out.push_back(0xFF63); return;  // 」
    case 0x3001: out.push_back(0xFF64); return;  // 、
    case 0x30FB: out.push_back(0xFF65); return;  // ・
    case 0x30FC: out.push_back(0xFF70); return;  // ー
    case 0x309B: out.push_back(kHalfVoiced); return;
    case 0x309C: out.push_back(kHalfSemiVoiced); return;
    default: break;
  }
  if (IsKatakana(c)) {
    const Narrowed n = NarrowKatakana(c);
    if (n.first != 0) {
      out.push_back(n.first);
      if (n.second != 0) out.push_back(n.second);
      return;
    }
  }
  out.push_back(c);
}

ustring ToWide(ustring_view s) {
  ustring out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char16_t c = s[i];
    if (c == u' ') {
      out.push_back(0x3000);
    } else if (c >= 0x21 && c <= 0x7E) {
      out.push_back(static_cast<char16_t>(c + 0xFEE0));  // '\' becomes ＼
    } else if (IsHalfKana(c)) {
      std::size_t used;
      out.push_back(WideKana(s, i, used));
      i += used;
      continue;
    } else {
      out.push_back(c);
    }
    ++i;
  }
  return out;
}

ustring ToNarrow(ustring_view s) {
  ustring out;
  out.reserve(s.size());
  for (char16_t c : s) AppendNarrow(out, c);
  return out;
}

// Katakana ァ..ヶ and the iteration marks ヽヾ <-> hiragana ぁ..ゖ, ゝゞ.
char16_t ToHiraganaChar(char16_t c, bool forComparison) {
  if (c >= 0x30A1 && c <= 0x30F3) return static_cast<char16_t>(c - 0x60);
  // ヴ ヵ ヶ have no hiragana the code page can hold; kept, except as keys
  // for comparison, where only equality matters.
  if (c >= 0x30F4 && c <= 0x30F6) return forComparison ? static_cast<char16_t>(c - 0x60) : c;
  if (c == 0x30FD || c == 0x30FE) return static_cast<char16_t>(c - 0x60);
  return c;
}
char16_t ToKatakanaChar(char16_t c) {
  if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
    return static_cast<char16_t>(c + 0x60);
  return c;
}

// ---------------------------------------------------------------------------
// Text comparison keys

// A text folded for text comparison, with the position in the original text
// of every folded unit (plus one entry for the end).
struct Folded {
  ustring key;
  std::vector<std::size_t> from;
};

// One folded unit per character: full-width ASCII and the ideographic blank
// become ASCII, half-width katakana become full-width (a voiced mark joins
// its kana), katakana become hiragana, letters become lower case.
Folded Fold(ustring_view s, bool withPositions) {
  Folded f;
  f.key.reserve(s.size());
  if (withPositions) f.from.reserve(s.size() + 1);
  for (std::size_t i = 0; i < s.size();) {
    char16_t c = s[i];
    std::size_t used = 1;
    if (c >= 0xFF01 && c <= 0xFF5E) {
      c = static_cast<char16_t>(c - 0xFEE0);
    } else if (c == 0x3000) {
      c = u' ';
    } else if (IsHalfKana(c)) {
      c = WideKana(s, i, used);
    }
    c = Lower(ToHiraganaChar(c, true));
    f.key.push_back(c);
    if (withPositions) f.from.push_back(i);
    i += used;
  }
  if (withPositions) f.from.push_back(s.size());
  return f;
}

void CheckCompare(Compare cmp) {
  if (cmp != Compare::Binary && cmp != Compare::Text) Invalid();
}

// A match in `s`: start and length in units of s, or npos.
struct Match {
  std::size_t at, length;
};
constexpr std::size_t npos = ustring_view::npos;

// ---------------------------------------------------------------------------
// Code page 932 byte widths

std::size_t CharUnits(ustring_view s, std::size_t i) {
  return (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
          s[i + 1] <= 0xDFFF)
             ? 2
             : 1;
}
std::size_t CharBytes(ustring_view ch) {
  const char16_t c = ch[0];
  if (c < 0x80 || IsHalfKana(c) || (c >= 0xDC00 && c <= 0xDCFF)) return 1;
  return Cp932Length(ch);
}

// ---------------------------------------------------------------------------
// Like patterns

struct PatternItem {
  enum Kind { Literal, Any, Digit, Many, List };
  explicit PatternItem(Kind k, char16_t c = 0) : kind(k), ch(c) {}
  Kind kind;
  char16_t ch;
  bool negate = false;
  std::vector<std::pair<char16_t, char16_t>> ranges;
  bool Matches(char16_t c) const {
    switch (kind) {
      case Literal: return c == ch;
      case Any: return true;
      case Digit: return c >= u'0' && c <= u'9';
      case List: {
        bool in = false;
        for (const auto& r : ranges) in = in || (c >= r.first && c <= r.second);
        return in != negate;
      }
      case Many: break;
    }
    return false;
  }
};

std::vector<PatternItem> ParsePattern(ustring_view p) {
  std::vector<PatternItem> items;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char16_t c = p[i];
    if (c == u'*') {
      if (items.empty() || items.back().kind != PatternItem::Many)
        items.emplace_back(PatternItem::Many);
    } else if (c == u'?') {
      items.emplace_back(PatternItem::Any);
    } else if (c == u'#') {
      items.emplace_back(PatternItem::Digit);
    } else if (c == u'[') {
      const std::size_t close = p.find(u']', i + 1);
      if (close == npos) throw Error(ErrInvalidPattern);
      ustring_view body = p.substr(i + 1, close - i - 1);
      i = close;
      if (body.empty()) continue;  // "[]" matches the empty text
      PatternItem item(PatternItem::List);
      if (body[0] == u'!') {
        item.negate = true;
        body.remove_prefix(1);
        if (body.empty()) {  // "[!]" is a literal '!'
          items.emplace_back(PatternItem::Literal, u'!');
          continue;
        }
      }
      for (std::size_t k = 0; k < body.size(); ++k) {
        if (k + 2 < body.size() && body[k + 1] == u'-') {
          if (body[k] > body[k + 2]) throw Error(ErrInvalidPattern);
          item.ranges.emplace_back(body[k], body[k + 2]);
          k += 2;
        } else {
          item.ranges.emplace_back(body[k], body[k]);
        }
      }
      items.push_back(std::move(item));
    } else {
      items.emplace_back(PatternItem::Literal, c);
    }
  }
  return items;
}

}  // namespace

// ---------------------------------------------------------------------------

long Len(ustring_view s) { return static_cast<long>(s.size()); }

ustring Left(ustring_view s, long n) {
  if (n < 0) Invalid();
  return ustring(s.substr(0, Pos(n)));
}

ustring Right(ustring_view s, long n) {
  if (n < 0) Invalid();
  const std::size_t k = std::min(Pos(n), s.size());
  return ustring(s.substr(s.size() - k));
}

ustring Mid(ustring_view s, long start) {
  if (start < 1) Invalid();
  if (Pos(start) > s.size()) return {};
  return ustring(s.substr(Pos(start) - 1));
}

ustring Mid(ustring_view s, long start, long length) {
  if (start < 1 || length < 0) Invalid();
  if (Pos(start) > s.size()) return {};
  return ustring(s.substr(Pos(start) - 1, Pos(length)));
}

void MidAssign(ustring& s, long start, long length, ustring_view with) {
  if (start < 1 || length < 0 || Pos(start) > s.size()) Invalid();
  const std::size_t at = Pos(start) - 1;
  const std::size_t k = std::min({Pos(length), with.size(), s.size() - at});
  s.replace(at, k, with.substr(0, k));
}

void MidAssign(ustring& s, long start, ustring_view with) {
  if (start < 1 || Pos(start) > s.size()) Invalid();
  MidAssign(s, start, static_cast<long>(with.size()), with);
}

namespace {

// First match of find in s at or after unit `from` (0-based); the caller has
// made sure s is not empty and from <= s.size().
Match FindForward(ustring_view s, ustring_view find, std::size_t from, Compare cmp) {
  if (cmp == Compare::Binary) {
    const std::size_t at = s.find(find, from);
    return {at, find.size()};
  }
  const Folded fs = Fold(s, true);
  const ustring fk = Fold(find, false).key;
  const std::size_t k0 =
      std::lower_bound(fs.from.begin(), fs.from.end(), from) - fs.from.begin();
  const std::size_t k = fs.key.find(fk, k0);
  if (k == npos) return {npos, 0};
  return {fs.from[k], fs.from[k + fk.size()] - fs.from[k]};
}

}  // namespace

long InStr(ustring_view s, ustring_view find, Compare cmp) { return InStr(1, s, find, cmp); }

long InStr(long start, ustring_view s, ustring_view find, Compare cmp) {
  if (start < 1) Invalid();
  CheckCompare(cmp);
  if (s.empty() || Pos(start) > s.size() + 1) return 0;
  if (find.empty()) return start;
  const Match m = FindForward(s, find, Pos(start) - 1, cmp);
  return m.at == npos ? 0 : static_cast<long>(m.at + 1);
}

long InStrRev(ustring_view s, ustring_view find, long start, Compare cmp) {
  if (start == 0 || start < -1) Invalid();
  CheckCompare(cmp);
  if (start == -1) start = Len(s);
  if (s.empty() || Pos(start) > s.size()) return 0;
  if (find.empty()) return start;
  const std::size_t end = Pos(start);  // the match must end by here
  if (cmp == Compare::Binary) {
    if (find.size() > end) return 0;
    const std::size_t at = s.substr(0, end).rfind(find);
    return at == npos ? 0 : static_cast<long>(at + 1);
  }
  const Folded fs = Fold(s, true);
  const ustring fk = Fold(find, false).key;
  // Folded units that lie wholly inside the first `end` units of s.
  const std::size_t kEnd =
      std::upper_bound(fs.from.begin(), fs.from.end(), end) - fs.from.begin() - 1;
  if (fk.size() > kEnd) return 0;
  const std::size_t k = ustring_view(fs.key).substr(0, kEnd).rfind(fk);
  return k == npos ? 0 : static_cast<long>(fs.from[k] + 1);
}

ustring LTrim(ustring_view s) {
  const std::size_t i = s.find_first_not_of(u' ');
  return i == npos ? ustring() : ustring(s.substr(i));
}

ustring RTrim(ustring_view s) {
  const std::size_t i = s.find_last_not_of(u' ');
  return i == npos ? ustring() : ustring(s.substr(0, i + 1));
}

ustring Trim(ustring_view s) { return LTrim(RTrim(s)); }

ustring UCase(ustring_view s) {
  ustring out(s);
  for (auto& c : out) c = Upper(c);
  return out;
}

ustring LCase(ustring_view s) {
  ustring out(s);
  for (auto& c : out) c = Lower(c);
  return out;
}

ustring Replace(ustring_view s, ustring_view find, ustring_view with, long start, long count,
                Compare cmp) {
  if (start < 1 || count < -1) Invalid();
  CheckCompare(cmp);
  if (Pos(start) > s.size()) return {};
  const ustring_view rest = s.substr(Pos(start) - 1);
  if (find.empty() || count == 0) return ustring(rest);
  ustring out;
  out.reserve(rest.size());
  std::size_t pos = 0;
  long done = 0;
  // Folding once keeps a text-mode Replace linear in the length of s.
  Folded fs;
  ustring fk;
  if (cmp == Compare::Text) {
    fs = Fold(rest, true);
    fk = Fold(find, false).key;
  }
  std::size_t k = 0;  // folded position, text mode
  while (count < 0 || done < count) {
    Match m;
    if (cmp == Compare::Binary) {
      m = {rest.find(find, pos), find.size()};
    } else {
      k = fs.key.find(fk, k);
      m = k == npos ? Match{npos, 0} : Match{fs.from[k], fs.from[k + fk.size()] - fs.from[k]};
      if (k != npos) k += fk.size();
    }
    if (m.at == npos) break;
    out.append(rest.substr(pos, m.at - pos));
    out.append(with);
    pos = m.at + m.length;
    ++done;
  }
  out.append(rest.substr(pos));
  return out;
}

ustring Space(long n) { return String(n, u' '); }

ustring String(long n, char16_t ch) {
  if (n < 0) Invalid();
  try {
    return ustring(Pos(n), ch);
  } catch (const std::length_error&) {
    throw Error(ErrOutOfMemory);
  } catch (const std::bad_alloc&) {
    throw Error(ErrOutOfMemory);
  }
}

ustring String(long n, ustring_view firstCharOf) {
  if (firstCharOf.empty()) Invalid();
  return String(n, firstCharOf[0]);
}

ustring Chr(long code) {
  if (code < -32768 || code > 65535) Invalid();
  const unsigned v = static_cast<unsigned>(code) & 0xFFFF;
  if (v <= 0xFF) return FromCp932(std::string(1, static_cast<char>(v)));
  const unsigned char lead = static_cast<unsigned char>(v >> 8);
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) Invalid();
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(v & 0xFF)};
  ustring ch = FromCp932(std::string_view(bytes, 2));
  if (ch.size() != 1 || (ch[0] >= 0xDC00 && ch[0] <= 0xDCFF)) Invalid();
  return ch;
}

ustring ChrW(long code) {
  if (code < -32768 || code > 65535) Invalid();
  return ustring(1, static_cast<char16_t>(static_cast<unsigned>(code) & 0xFFFF));
}

int Asc(ustring_view s) {
  if (s.empty()) Invalid();
  const std::string bytes = ToCp932(s.substr(0, CharUnits(s, 0)));
  const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) return b0;
  return static_cast<int16_t>((b0 << 8) | static_cast<unsigned char>(bytes[1]));
}

int AscW(ustring_view s) {
  if (s.empty()) Invalid();
  return static_cast<int16_t>(s[0]);
}

ustring StrConv(ustring_view s, int flags) {
  constexpr int kKnown = vbProperCase | vbWide | vbNarrow | vbKatakana | vbHiragana;
  if ((flags & ~kKnown) != 0 || (flags & vbWide && flags & vbNarrow) ||
      (flags & vbKatakana && flags & vbHiragana))
    Invalid();
  ustring out(s);
  // Width first when widening (so ｶﾞ joins before becoming hiragana), kana
  // first when narrowing (so hiragana can become half-width katakana).
  auto kana = [&out, flags] {
    if (flags & vbKatakana)
      for (auto& c : out) c = ToKatakanaChar(c);
    if (flags & vbHiragana)
      for (auto& c : out) c = ToHiraganaChar(c, false);
  };
  if (flags & vbWide) {
    out = ToWide(out);
    kana();
  } else if (flags & vbNarrow) {
    kana();
    out = ToNarrow(out);
  } else {
    kana();
  }
  switch (flags & vbProperCase) {
    case vbUpperCase: out = UCase(out); break;
    case vbLowerCase: out = LCase(out); break;
    case vbProperCase: {
      bool wordStart = true;
      for (auto& c : out) {
        c = wordStart ? Upper(c) : Lower(c);
        wordStart = IsWordSeparator(c);
      }
      break;
    }
    default: break;
  }
  return out;
}

long LenB(ustring_view s) { return static_cast<long>(Cp932Length(s)); }

ustring LeftB(ustring_view s, long nbytes) {
  if (nbytes < 0) Invalid();
  return MidB(s, 1, nbytes);
}

ustring MidB(ustring_view s, long startByte) {
  if (startByte < 1) Invalid();
  return MidB(s, startByte, LenB(s));
}

ustring MidB(ustring_view s, long startByte, long nbytes) {
  if (startByte < 1 || nbytes < 0) Invalid();
  const std::size_t first = Pos(startByte) - 1;
  const std::size_t last = first + Pos(nbytes);  // bytes [first, last)
  std::size_t byte = 0;
  std::size_t from = npos, to = 0;
  for (std::size_t i = 0; i < s.size() && byte < last;) {
    const std::size_t units = CharUnits(s, i);
    const std::size_t b = CharBytes(s.substr(i, units));
    if (byte >= first && byte + b <= last) {
      if (from == npos) from = i;
      to = i + units;
    }
    byte += b;
    i += units;
  }
  return from == npos ? ustring() : ustring(s.substr(from, to - from));
}

int StrComp(ustring_view a, ustring_view b, Compare cmp) {
  CheckCompare(cmp);
  int r;
  if (cmp == Compare::Binary) {
    r = a.compare(b);
  } else {
    r = Fold(a, false).key.compare(Fold(b, false).key);
  }
  return (r > 0) - (r < 0);
}

bool TextEqual(ustring_view a, ustring_view b) { return StrComp(a, b, Compare::Text) == 0; }

bool Like(ustring_view s, ustring_view pattern) {
  const std::vector<PatternItem> items = ParsePattern(pattern);
  // Every item but '*' takes exactly one character, so the classic
  // backtrack-to-the-last-star walk is enough and stays linear per star.
  std::size_t si = 0, pi = 0;
  std::size_t starItem = npos, starText = 0;
  while (si < s.size()) {
    if (pi < items.size() && items[pi].kind == PatternItem::Many) {
      starItem = pi++;
      starText = si;
    } else if (pi < items.size() && items[pi].Matches(s[si])) {
      ++pi;
      ++si;
    } else if (starItem != npos) {
      pi = starItem + 1;
      si = ++starText;
    } else {
      return false;
    }
  }
  while (pi < items.size() && items[pi].kind == PatternItem::Many) ++pi;
  return pi == items.size();
}

}  // namespace runtime
