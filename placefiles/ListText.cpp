#include "placefiles/ListText.h"

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string_view>
#include <vector>

#include "placestore/ShsText.h"
#include "runtime/Cp932.h"

namespace placefiles::ListText {
namespace {

void AppendNumericRef(ustring& out, char32_t c) {
  out += u"&#";
  const std::u16string digits = [c] {
    std::u16string d;
    char32_t v = c;
    do {
      d.insert(d.begin(), static_cast<char16_t>(u'0' + v % 10));
      v /= 10;
    } while (v != 0);
    return d;
  }();
  out += digits;
  out.push_back(u';');
}

// Whether code page 932 holds the character: it converts and comes back
// unchanged. Asked once per character and kept.
std::array<uint8_t, 0x10000> known{};  // 0 unknown, 1 holds, 2 does not

bool Cp932Holds(char16_t c) {
  if (c >= 0x20 && c < 0x7F) return true;
  uint8_t& k = known[c];
  if (k == 0) {
    const std::u16string one(1, c);
    k = runtime::FromCp932(runtime::ToCp932(one)) == one ? 1 : 2;
  }
  return k == 1;
}

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
// The runtime's stand-ins for file bytes that do not decode.
bool IsByteEscape(char16_t c) { return c >= 0xDC00 && c <= 0xDCFF; }
bool IsLeadByte(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether the units, written as bytes, read back as the very same units.
bool ReadsBack(std::initializer_list<char16_t> units) {
  const std::u16string_view v(units.begin(), units.size());
  return runtime::FromCp932(runtime::ToCp932(v)) == v;
}

enum class Extra { None, Quote, QuoteAndBrackets };

// The escaped text, built so that raw bytes read back as the bytes they
// are: a byte escape is written as its byte only where the reader takes that
// byte for an undecodable one again, and never joins the character after it.
class Out {
 public:
  explicit Out(ustring& out) : out_(out) {}
  // A reference (it starts with "&", which no lead byte takes).
  void Ref(char32_t code) {
    AppendNumericRef(out_, code);
    lead_ = 0;
  }
  void Refs(ustring_view text) {
    out_ += text;
    lead_ = 0;
  }
  // Characters that read back as themselves after anything: printable
  // ASCII, once no raw lead byte waits for its second byte.
  bool Settled() const { return lead_ == 0; }
  void Ascii(ustring_view run) { out_ += run; }
  // A character code page 932 holds.
  void Plain(char16_t c) {
    if (lead_ != 0 && !ReadsBack({lead_, c})) return Ref(c);
    out_.push_back(c);
    lead_ = 0;
  }
  void ByteEscape(char16_t c) {
    const unsigned b = c - 0xDC00u;
    if (lead_ != 0) {
      // Taken with the lead byte before it, or on its own after it; neither
      // a lead byte nor, unless the pair reads back, a byte of its own.
      if (ReadsBack({lead_, c}) || b >= 0x80) {
        out_.push_back(c);
      } else {
        Ref(b);
      }
      lead_ = 0;
      return;
    }
    // On its own, an ASCII byte would read as that character: a quote or a
    // bracket would become markup.
    if (b < 0x80) return Ref(b);
    out_.push_back(c);
    lead_ = IsLeadByte(b) ? c : 0;
  }

 private:
  ustring& out_;
  char16_t lead_ = 0;  // a raw lead byte the reader pairs with the next byte
};

void Escape(ustring& out, ustring_view text, Extra extra) {
  out.reserve(out.size() + text.size() + 8);
  Out o(out);
  // A value loses blanks at its ends when read; written as references they stay.
  const size_t keepFrom = extra == Extra::None ? 0 : text.find_first_not_of(u' ');
  const size_t keepTo = extra == Extra::None ? text.size() : text.find_last_not_of(u' ');
  // Printable ASCII that no rule below touches: it goes out in runs.
  auto plainAscii = [&](size_t i) {
    const char16_t c = text[i];
    if (c < 0x20 || c > 0x7E) return false;
    switch (c) {
      case u'<': case u'>': case u'&': return false;
      case u'"': return extra == Extra::None;
      case u'(': case u')': return extra != Extra::QuoteAndBrackets;
      case u' ': return keepFrom != ustring_view::npos && i >= keepFrom && i <= keepTo;
      default: return true;
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (o.Settled() && plainAscii(i)) {
      size_t j = i + 1;
      while (j < text.size() && plainAscii(j)) ++j;
      o.Ascii(text.substr(i, j - i));
      i = j - 1;
      continue;
    }
    const char16_t c = text[i];
    if (c == u' ' && (keepFrom == ustring_view::npos || i < keepFrom || i > keepTo)) {
      o.Refs(u"&#32;");
      continue;
    }
    switch (c) {
      case u'<': o.Refs(u"&lt;"); continue;
      case u'>': o.Refs(u"&gt;"); continue;
      case u'&':
        if (placestore::ShsText::CharRefAt(text, i).length != 0) {
          o.Refs(u"&amp;");
        } else {
          o.Plain(c);
        }
        continue;
      case u'"':
        if (extra != Extra::None) {
          o.Refs(u"&quot;");
          continue;
        }
        break;
      case u'(':
      case u')':
        if (extra == Extra::QuoteAndBrackets) {
          o.Refs(c == u'(' ? u"&#40;" : u"&#41;");
          continue;
        }
        break;
      default: break;
    }
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      o.Ref(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsByteEscape(c)) {
      o.ByteEscape(c);
    } else if (c != 0 && Cp932Holds(c)) {
      o.Plain(c);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      o.Ref(0xFFFD);  // half a pair is no character, and no reference stands for one
    } else {
      o.Ref(c);
    }
  }
}

ustring Escaped(ustring_view text, Extra extra) {
  ustring out;
  Escape(out, text, extra);
  return out;
}

ustring_view Before(ustring_view text, size_t pos) { return text.substr(0, pos); }

void TrimInPlace(ustring& text) {
  const ustring_view trimmed = TrimView(text);
  if (trimmed.size() != text.size()) text = ustring(trimmed);
}

}  // namespace

ustring EscapeText(ustring_view text) { return Escaped(text, Extra::None); }
ustring EscapeValue(ustring_view text) { return Escaped(text, Extra::Quote); }
ustring EscapeAltPart(ustring_view text) { return Escaped(text, Extra::QuoteAndBrackets); }
void AppendText(ustring& out, ustring_view text) { Escape(out, text, Extra::None); }
void AppendValue(ustring& out, ustring_view text) { Escape(out, text, Extra::Quote); }
void AppendAltPart(ustring& out, ustring_view text) { Escape(out, text, Extra::QuoteAndBrackets); }

ustring Decode(ustring_view text) { return placestore::ShsText::DecodeCharRefs(text); }

ustring_view TrimView(ustring_view text) {
  const size_t a = text.find_first_not_of(u' ');
  if (a == ustring_view::npos) return {};
  const size_t b = text.find_last_not_of(u' ');
  return text.substr(a, b - a + 1);
}

void SplitNameYomi(ustring_view text, ustring& name, ustring& yomi) {
  const size_t open = text.find(u'(');
  const size_t close = open == ustring_view::npos ? open : text.find(u')', open + 1);
  yomi.clear();
  if (close != ustring_view::npos && close > open + 1) {
    name = Decode(TrimView(Before(text, open)));
    yomi = Decode(TrimView(text.substr(open + 1, close - open - 1)));
  } else if (text.find(u"()") != ustring_view::npos) {
    name = Decode(TrimView(Before(text, open)));
  } else {
    name = Decode(TrimView(text));
  }
  // A decoded reference may have brought blanks to either end.
  TrimInPlace(name);
  TrimInPlace(yomi);
}

}  // namespace placefiles::ListText
