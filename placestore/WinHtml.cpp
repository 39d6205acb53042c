#include "placestore/WinHtml.h"

#include <algorithm>
#include <array>

#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placestore::WinHtml {

using runtime::InStr;
using runtime::Len;
using runtime::Mid;

namespace {

constexpr char16_t kCrlf[] = u"\r\n";
constexpr char16_t kIdeographicBlank = u'\u3000';

// Replaces the first occurrence of tag (any case) by CRLF; false when none.
bool ReplaceFirstTag(ustring& s, ustring_view tag) {
  const long p = InStr(runtime::UCase(s), tag);
  if (p == 0) return false;
  s.replace(static_cast<size_t>(p - 1), tag.size(), kCrlf);
  return true;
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
  ustring s(text);
  const long a = InStr(runtime::UCase(s), u"</A>");
  if (a > 0) s.erase(0, static_cast<size_t>(a - 1 + 4));
  if (InStr(s, u"<BR>") > 0 || InStr(s, u"<P>") > 0) {
    s = runtime::Replace(s, kCrlf, u"");
    // Each "<P>" is taken only when no "<BR>" is left, as the tags were
    // replaced one at a time, "<BR>" looked for first.
    while (ReplaceFirstTag(s, u"<BR>") || ReplaceFirstTag(s, u"<P>")) {
    }
  }
  for (;;) {
    const size_t lt = s.find(u'<');
    if (lt == ustring::npos) break;
    const size_t gt = s.find(u'>', lt);
    if (gt == ustring::npos) break;
    size_t end = gt + 1;
    if (s.compare(end, 2, kCrlf) == 0) end += 2;
    s.erase(lt, end - lt);
  }
  if (s == kCrlf) return {};
  return s;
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

int32_t ColorStrToLong(const ustring& text) {
  ustring_view s = text;
  if (!s.empty() && s.front() == u'#') s.remove_prefix(1);
  uint64_t v = 0;
  for (char16_t c : s) {
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else break;
    v = v * 16 + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFu) throw runtime::Error(runtime::ErrOverflow);
  }
  const int32_t x = static_cast<int32_t>(static_cast<uint32_t>(v));
  // Division truncates toward zero and the remainder keeps the sign, as the
  // colour of an eight-digit text with its top bit set expects.
  return (x % 256) * 65536 + ((x / 256) % 256) * 256 + x / 65536;
}

ustring ColorLongToStr(const int32_t& colour) {
  const int32_t x = colour;
  const int64_t swapped = int64_t{x % 256} * 65536 + ((x / 256) % 256) * 256 + x / 65536;
  return u"#" + runtime::Hex(swapped);
}

ustring FileUrlCut(const ustring& text) {
  constexpr ustring_view kScheme = u"file://";
  if (ustring_view(text).substr(0, kScheme.size()) == kScheme) return text.substr(kScheme.size());
  return text;
}

ustring CrlfDel(ustring& text) {
  text = runtime::Replace(text, kCrlf, u"");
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

}  // namespace placestore::WinHtml
