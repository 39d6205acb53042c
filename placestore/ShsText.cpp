#include "placestore/ShsText.h"

#include <algorithm>
#include <array>

#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placestore::ShsText {

using runtime::InStr;
using runtime::Len;
using runtime::Mid;

namespace {

struct NamedRef {
  std::u16string_view ref;
  char16_t ch;
};

// The named and bracket references, as written.
constexpr std::array<NamedRef, 6> kNamed{{{u"&lt;", u'<'},
                                         {u"&gt;", u'>'},
                                         {u"&amp;", u'&'},
                                         {u"&quot;", u'"'},
                                         {u"&#40;", u'('},
                                         {u"&#41;", u')'}}};

constexpr int kMaxRefDigits = 7;

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

void AppendCode(ustring& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}


constexpr char16_t kCrlf[] = u"\r\n";
constexpr char16_t kIdeographicBlank = u'\u3000';

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Position of tag (upper case ASCII) in s, in any case; npos for none.
size_t FindAnyCase(ustring_view s, ustring_view tag, size_t from = 0) {
  if (tag.size() > s.size()) return ustring_view::npos;
  for (size_t i = from; i + tag.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < tag.size() && AsciiUpper(s[i + k]) == tag[k]) ++k;
    if (k == tag.size()) return i;
  }
  return ustring_view::npos;
}

// Every tag (upper case ASCII, in any case) replaced by CRLF.
ustring ReplaceAnyCase(ustring_view s, ustring_view tag) {
  ustring out;
  out.reserve(s.size());
  size_t from = 0;
  for (size_t p; (p = FindAnyCase(s, tag, from)) != ustring_view::npos; from = p + tag.size()) {
    out.append(s.substr(from, p - from));
    out += kCrlf;
  }
  out.append(s.substr(from));
  return out;
}

bool IsByteEscape(char16_t c) { return c >= 0xDC00 && c <= 0xDCFF; }
bool IsLeadByteEscape(char16_t c) {
  return (c >= 0xDC81 && c <= 0xDC9F) || (c >= 0xDCE0 && c <= 0xDCFC);
}

// Appends c; where markup between them was taken out, a blank keeps an
// undecodable lead byte from meeting another undecodable byte, which it was
// never next to: written out, the two would read as one other character.
void PutApart(ustring& out, char16_t c, bool afterRemoval) {
  if (afterRemoval && IsByteEscape(c) && !out.empty() && IsLeadByteEscape(out.back())) {
    out.push_back(u' ');
  }
  out.push_back(c);
}

// Position (from 1) of the first blank or ideographic blank, 0 for none.
long FirstBlank(ustring_view s) {
  const size_t p = s.find_first_of(u" \u3000");
  return p == ustring_view::npos ? 0 : static_cast<long>(p) + 1;
}

// The voiced and small kana that lose their mark, with what they become.
struct KanaPair {
  char16_t from, to;
};
// か..と (and カ..ト) are every second code after か; っ breaks the run
// before つ.
constexpr int kVoicedOffsets[15] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 27, 29};
constexpr auto kPlainKana = [] {
  std::array<KanaPair, 4 + 2 * (15 + 10)> t{};
  size_t n = 0;
  // が..ど: the voiced kana follow their plain kana one code later; ば..ぽ
  // come as plain, voiced, half-voiced triples.
  for (char16_t base : {u'\u304B', u'\u30AB'}) {  // か, カ
    for (int i = 0; i < 15; ++i) {
      const char16_t plain = static_cast<char16_t>(base + kVoicedOffsets[i]);
      t[n++] = {static_cast<char16_t>(plain + 1), plain};
    }
    for (int i = 0; i < 5; ++i) {
      const char16_t plain = static_cast<char16_t>(base + 0x24 + 3 * i);  // は, ひ, ふ, へ, ほ
      t[n++] = {static_cast<char16_t>(plain + 1), plain};
      t[n++] = {static_cast<char16_t>(plain + 2), plain};
    }
  }
  t[n++] = {u'\u3063', u'\u3064'};  // っ -> つ
  t[n++] = {u'\uFF6F', u'\u30C4'};  // ｯ -> ツ
  t[n++] = {u'\u3087', u'\u3088'};  // ょ -> よ
  t[n++] = {u'\u30E7', u'\u30E8'};  // ョ -> ヨ
  return t;
}();

}  // namespace

ustring HtmlHead(ustring_view title) {
  ustring s = u"<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"";
  s += kLibraryTitle;
  s += u" ";
  s += runtime::CStr(kLibraryMajor) + u"." + runtime::CStr(kLibraryMinor) +
       runtime::CStr(kLibraryRevision);
  s += u"\">\r\n<TITLE>";
  s += title;
  s += u"</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE>";
  return s;
}

ustring HtmlFoot() { return u"</TABLE>\r\n</BODY>\r\n</HTML>"; }

ustring CrlfToBr(ustring_view text) { return runtime::Replace(text, kCrlf, u"<BR>\r\n"); }

ustring HtmlToText(ustring_view text) {
  // Each step walks its text once: pages hold many thousands of breaks.
  ustring_view rest = text;
  const size_t a = FindAnyCase(rest, u"</A>");
  if (a != ustring_view::npos) rest.remove_prefix(a + 4);
  ustring broken;
  if (rest.find(u"<BR>") != ustring_view::npos || rest.find(u"<P>") != ustring_view::npos) {
    // Line ends go, then every "<BR>" and every "<P>" becomes one: the tags
    // were always replaced in that order.
    ustring joined;
    joined.reserve(rest.size());
    bool cut = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest.compare(i, 2, kCrlf) == 0) {
        ++i;
        cut = true;
        continue;
      }
      PutApart(joined, rest[i], cut);
      cut = false;
    }
    broken = ReplaceAnyCase(ReplaceAnyCase(joined, u"<BR>"), u"<P>");
    rest = broken;
  }
  ustring out;
  out.reserve(rest.size());
  bool removed = false;
  for (size_t i = 0; i < rest.size();) {
    if (rest[i] == u'<') {
      const size_t gt = rest.find(u'>', i);
      if (gt != ustring_view::npos) {
        i = gt + 1;
        if (rest.compare(i, 2, kCrlf) == 0) i += 2;
        removed = true;
        continue;
      }
      // An unclosed "<" and everything after it stay.
      for (; i < rest.size(); ++i) {
        PutApart(out, rest[i], removed);
        removed = false;
      }
      break;
    }
    PutApart(out, rest[i++], removed);
    removed = false;
  }
  if (out == kCrlf) return {};
  return out;
}

ustring LineEndSet(ustring& text) {
  for (;;) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, kCrlf) == 0) {
      text.resize(text.size() - 2);
    } else if (!text.empty() && (text.back() == u' ' || text.back() == kIdeographicBlank)) {
      text.pop_back();
    } else {
      break;
    }
  }
  return runtime::Trim(text) + kCrlf;
}

uint64_t ColorDigits(ustring_view s, uint64_t limit) {
  if (!s.empty() && s.front() == u'#') s.remove_prefix(1);
  uint64_t v = 0;
  for (char16_t c : s) {
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else break;
    v = v * 16 + static_cast<uint64_t>(d);
    if (v > limit) return limit + 1;
  }
  return v;
}

int32_t ColorStrToLong(const ustring& text) {
  const uint64_t v = ColorDigits(text, 0xFFFFFFFFu);
  if (v > 0xFFFFFFFFu) throw runtime::Error(runtime::ErrOverflow);
  const int32_t x = static_cast<int32_t>(static_cast<uint32_t>(v));
  // Division truncates toward zero and the remainder keeps the sign, as the
  // colour of an eight-digit text with its top bit set expects.
  return (x % 256) * 65536 + ((x / 256) % 256) * 256 + x / 65536;
}

ustring ColorLongToStr(const int32_t& colour) {
  const int32_t x = colour;
  const int64_t swapped = int64_t{x % 256} * 65536 + ((x / 256) % 256) * 256 + x / 65536;
  ustring digits = runtime::Hex(swapped);
  // Six digits, so that every reader takes "#RRGGBB" as it stands.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), u'0');
  return u"#" + digits;
}

ustring FileUrlCut(const ustring& text) {
  constexpr ustring_view kScheme = u"file://";
  if (ustring_view(text).substr(0, kScheme.size()) == kScheme) return text.substr(kScheme.size());
  return text;
}

ustring CrlfDel(ustring& text) {
  ustring out;
  out.reserve(text.size());
  bool cut = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, kCrlf) == 0) {
      ++i;
      cut = true;
      continue;
    }
    PutApart(out, text[i], cut);
    cut = false;
  }
  text.swap(out);
  return text;
}

ustring Chr255Cut(const ustring& text) {
  const ustring pad = runtime::Chr(255);
  const size_t p = text.find(pad);
  return p == ustring::npos ? text : text.substr(0, p);
}

ustring AfterFirstBlank(const ustring& text) {
  const long p = FirstBlank(text);
  if (p == 0) return {};
  return runtime::Trim(Mid(text, p + 1));
}

ustring BeforeFirstBlank(const ustring& text) {
  long p = FirstBlank(text);
  if (p == 0) p = InStr(text, u"\r");
  if (p == 0) return text;
  return runtime::Trim(text.substr(0, static_cast<size_t>(p - 1)));
}

ustring KanaPlainChar(ustring_view ch) {
  if (ch.size() != 1) return ustring(ch);
  for (const KanaPair& k : kPlainKana)
    if (k.from == ch[0]) return ustring(1, k.to);
  return ustring(ch);
}

ustring KanaPlain(const ustring& text) {
  ustring out;
  out.reserve(text.size());
  for (char16_t c : text) out += KanaPlainChar(ustring_view(&c, 1));
  return out;
}

ustring StrInner(const ustring& text) {
  if (text.size() < 3) return text;
  return text.substr(1, text.size() - 2);
}

CharRef CharRefAt(ustring_view text, size_t i) {
  ustring_view rest = text.substr(i);
  for (const NamedRef& n : kNamed) {
    if (rest.substr(0, n.ref.size()) == n.ref) return {n.ref.size(), n.ch};
  }
  if (rest.size() < 4 || rest[1] != u'#') return {};
  const bool hex = rest[2] == u'x' || rest[2] == u'X';
  const int base = hex ? 16 : 10;
  size_t k = hex ? 3 : 2;
  const size_t first = k;
  uint32_t v = 0;
  for (; k < rest.size() && k - first < kMaxRefDigits + 1; ++k) {
    const int d = HexDigit(rest[k]);
    if (d < 0 || d >= base) break;
    v = v * base + d;
  }
  const size_t digits = k - first;
  // A surrogate code is no character: taken as one, it would come back as
  // the stand-in of a raw file byte, a quote or a bracket among them.
  if (digits == 0 || digits > kMaxRefDigits || k >= rest.size() || rest[k] != u';' ||
      v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    return {};
  }
  return {k + 1, v};
}

ustring DecodeCharRefs(ustring_view text) {
  size_t amp = text.find(u'&');
  if (amp == ustring_view::npos) return ustring(text);
  ustring out(text.substr(0, amp));
  for (size_t i = amp; i < text.size();) {
    if (text[i] == u'&') {
      const CharRef r = CharRefAt(text, i);
      if (r.length != 0) {
        AppendCode(out, r.code);
        i += r.length;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace placestore::ShsText
