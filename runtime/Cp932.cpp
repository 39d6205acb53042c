#include "runtime/Cp932.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdint>

#include "runtime/Error.h"

namespace runtime {
namespace {

constexpr const char* kUnicodeName =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening an iconv descriptor loads and parses a gconv module, far too costly
// for every line of a file. An iconv descriptor also carries conversion state
// and must not be used by two threads at once, so each thread keeps its own
// pair, opened on first use and closed when the thread ends.
class Converters {
 public:
  Converters() = default;
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    if (decoder_ != kNoConverter) iconv_close(decoder_);
    if (encoder_ != kNoConverter) iconv_close(encoder_);
  }
  iconv_t decoder() { return Open(decoder_, kUnicodeName, "CP932"); }
  iconv_t encoder() { return Open(encoder_, "CP932", kUnicodeName); }

 private:
  static iconv_t Open(iconv_t& cd, const char* to, const char* from) {
    if (cd == kNoConverter) {
      cd = iconv_open(to, from);
      if (cd == kNoConverter)
        throw Error(ErrInvalidCall, "the CP932 converter of the C library is missing");
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd;
  }
  iconv_t decoder_ = kNoConverter;
  iconv_t encoder_ = kNoConverter;
};

Converters& ThreadConverters() {
  thread_local Converters converters;
  return converters;
}

constexpr char16_t kEscapeBase = 0xDC00;  // U+DC00 + byte for a byte that does not decode

// The bytes that can start a double-byte character, and those that can be
// its second byte.
bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrailByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

bool IsEscapedByte(char16_t u) { return u >= 0xDC00 && u <= 0xDCFF; }
bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::u16string FromCp932(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  iconv_t cd = kNoConverter;
  while (i < n) {
    // Code page 932 keeps ASCII as it is; most texts are mostly ASCII.
    while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) out.push_back(bytes[i++]);
    if (i == n) break;
    if (cd == kNoConverter) cd = ThreadConverters().decoder();

    // Every byte yields at most one UTF-16 unit, so the rest always fits.
    const std::size_t used = out.size();
    out.resize(used + (n - i));
    char* in = const_cast<char*>(bytes.data() + i);
    std::size_t inLeft = n - i;
    char* o = reinterpret_cast<char*>(out.data() + used);
    std::size_t outLeft = (n - i) * sizeof(char16_t);
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    const int err = errno;
    out.resize(used + ((n - i) * sizeof(char16_t) - outLeft) / sizeof(char16_t));
    i = n - inLeft;
    if (r != static_cast<std::size_t>(-1)) continue;
    if (err == EILSEQ || err == EINVAL) {
      // A byte that starts no character, or one cut off by the end: keep it
      // as an escape and go on with the next byte, which may well start a
      // character itself. A lead byte whose second byte could be one, the
      // pair standing for no character, is one broken character and both
      // bytes become escapes: were the second byte read as the start of the
      // next character, that character (a duplicate code written back as
      // its preferred one) could be written back as other bytes, which the
      // escaped lead byte before them would join into another character.
      const std::size_t broken = IsLeadByte(bytes[i]) && i + 1 < n && IsTrailByte(bytes[i + 1]) ? 2 : 1;
      for (std::size_t k = 0; k < broken; ++k, ++i)
        out.push_back(kEscapeBase + static_cast<unsigned char>(bytes[i]));
    } else {
      throw Error(ErrInvalidCall, "CP932 decoding failed");
    }
  }
  return out;
}

std::string ToCp932(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  const std::size_t n = text.size();
  std::size_t i = 0;
  iconv_t cd = kNoConverter;
  while (i < n) {
    while (i < n && text[i] < 0x80) out.push_back(static_cast<char>(text[i++]));
    if (i == n) break;
    if (IsEscapedByte(text[i])) {
      out.push_back(static_cast<char>(text[i++] - kEscapeBase));
      continue;
    }
    if (cd == kNoConverter) cd = ThreadConverters().encoder();

    // A BMP character takes at most two bytes; pairs become one '?'.
    const std::size_t used = out.size();
    out.resize(used + (n - i) * 2);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data() + i));
    std::size_t inLeft = (n - i) * sizeof(char16_t);
    char* o = out.data() + used;
    std::size_t outLeft = (n - i) * 2;
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    const int err = errno;
    out.resize(used + ((n - i) * 2 - outLeft));
    i = n - inLeft / sizeof(char16_t);
    if (r != static_cast<std::size_t>(-1)) continue;
    if (err == EILSEQ || err == EINVAL) {
      const char16_t u = text[i];
      if (IsEscapedByte(u)) {
        out.push_back(static_cast<char>(u - kEscapeBase));
        ++i;
      } else {
        out.push_back('?');
        i += (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(text[i + 1])) ? 2 : 1;
      }
    } else {
      throw Error(ErrInvalidCall, "CP932 encoding failed");
    }
  }
  return out;
}

std::size_t Cp932Length(std::u16string_view text) {
  std::size_t ascii = 0;
  while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
  if (ascii == text.size()) return ascii;
  // The converter decides the odd cases (U+00A5 and U+203E take one byte,
  // unencodable characters one '?'), so measure what it writes.
  return ascii + ToCp932(text.substr(ascii)).size();
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  auto put = [&out](char32_t c) { AppendUtf8(out, c); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      put(0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      out.push_back(static_cast<char>(u - kEscapeBase));  // an escaped raw byte
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put(0xFFFD);
    } else {
      put(u);
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto cont = [&](std::size_t k) {
    return k < n && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
  };
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t c = 0;
    std::size_t len = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, c = b & 0x07, min = 0x10000;
    }
    bool ok = len != 0;
    for (std::size_t k = 1; ok && k < len; ++k) {
      ok = cont(i + k);
      if (ok) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    ok = ok && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!ok) {
      // Not UTF-8 (a file name from elsewhere): keep the byte as an escape,
      // which ToUtf8 turns back into the same byte.
      out.push_back(kEscapeBase + b);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += len;
  }
  return out;
}

}  // namespace runtime
