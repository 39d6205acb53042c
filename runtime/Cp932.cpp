#include "runtime/Cp932.h"

#include <iconv.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <atomic>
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

// What the C library's converter makes of one code, asked once per code and
// kept: code page 932 has no shift states, so a code converts alike wherever
// it stands, and asking the converter for every run of a long file cost more
// than the rest of reading it. An entry is 0 while not yet asked; entries are
// written whole, so threads asking at once store the same value.
constexpr uint32_t kKnown = 0x80000000u;   // asked; the low bits hold the answer
constexpr uint32_t kCode = 0x40000000u;    // converts (else: no character)
constexpr uint32_t kLead = 0x20000000u;    // a single byte that needs a second one

struct Learnt {
  std::atomic<uint32_t> single[256];    // byte -> kCode | unit, kLead, or neither
  std::atomic<uint32_t> pair[65536];    // lead << 8 | second -> kCode | unit, or not
  std::atomic<uint32_t> encode[65536];  // unit -> kCode | length << 16 | bytes, or not
};
Learnt learnt;

uint32_t AskDecoder(const char* bytes, std::size_t n) {
  iconv_t cd = ThreadConverters().decoder();
  char16_t unit[2] = {0, 0};
  char* in = const_cast<char*>(bytes);
  std::size_t inLeft = n;
  char* o = reinterpret_cast<char*>(unit);
  std::size_t outLeft = sizeof(unit);
  const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  const int err = errno;
  if (r != static_cast<std::size_t>(-1) && inLeft == 0 && outLeft == sizeof(char16_t)) return kKnown | kCode | unit[0];
  if (r == static_cast<std::size_t>(-1) && err == EINVAL && inLeft == n) return kKnown | kLead;
  if (r == static_cast<std::size_t>(-1) && err != EILSEQ && err != EINVAL)
    throw Error(ErrInvalidCall, "CP932 decoding failed");
  return kKnown;
}

uint32_t Single(unsigned char b) {
  uint32_t v = learnt.single[b].load(std::memory_order_relaxed);
  if (v == 0) {
    const char c = static_cast<char>(b);
    v = AskDecoder(&c, 1);
    learnt.single[b].store(v, std::memory_order_relaxed);
  }
  return v;
}

uint32_t Pair(unsigned char lead, unsigned char second) {
  const std::size_t k = static_cast<std::size_t>(lead) << 8 | second;
  uint32_t v = learnt.pair[k].load(std::memory_order_relaxed);
  if (v == 0) {
    const char c[2] = {static_cast<char>(lead), static_cast<char>(second)};
    v = AskDecoder(c, 2) & ~kLead;
    learnt.pair[k].store(v, std::memory_order_relaxed);
  }
  return v;
}

uint32_t Encoded(char16_t u) {
  uint32_t v = learnt.encode[u].load(std::memory_order_relaxed);
  if (v == 0) {
    iconv_t cd = ThreadConverters().encoder();
    char bytes[4] = {0, 0, 0, 0};
    char* in = reinterpret_cast<char*>(&u);
    std::size_t inLeft = sizeof(u);
    char* o = bytes;
    std::size_t outLeft = sizeof(bytes);
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    const int err = errno;
    const std::size_t len = sizeof(bytes) - outLeft;
    if (r != static_cast<std::size_t>(-1) && inLeft == 0 && (len == 1 || len == 2)) {
      v = kKnown | kCode | static_cast<uint32_t>(len) << 16 | static_cast<unsigned char>(bytes[0]) |
          (len == 2 ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 : 0);
    } else if (r == static_cast<std::size_t>(-1) && err != EILSEQ && err != EINVAL) {
      throw Error(ErrInvalidCall, "CP932 encoding failed");
    } else {
      v = kKnown;
    }
    learnt.encode[u].store(v, std::memory_order_relaxed);
  }
  return v;
}

}  // namespace

std::u16string FromCp932(std::string_view bytes) {
  std::u16string out;
  AppendFromCp932(out, bytes, false);
  return out;
}

std::size_t AppendFromCp932(std::u16string& out, std::string_view bytes, bool more) {
  const std::size_t start = out.size();
  out.resize(start + bytes.size());  // every byte yields at most one UTF-16 unit
  char16_t* o = out.data() + start;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Code page 932 keeps ASCII as it is; most texts are mostly ASCII.
    if (b[i] < 0x80) {
#if defined(__SSE2__)
      // Sixteen at a time: all sixteen are written (there is room, since
      // no byte yields more than one unit), and the run of ASCII among them
      // is kept.
      const __m128i zero = _mm_setzero_si128();
      while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high != 0) {
          const unsigned run = static_cast<unsigned>(__builtin_ctz(high));
          i += run;
          o += run;
          break;
        }
        i += 16;
        o += 16;
      }
      if (i >= n || b[i] >= 0x80) continue;
#endif
      *o++ = b[i++];
      continue;
    }
    const uint32_t s = Single(b[i]);
    if (s & kCode) {
      *o++ = static_cast<char16_t>(s & 0xFFFF);
      ++i;
      continue;
    }
    if ((s & kLead) && i + 1 < n) {
      const uint32_t p = Pair(b[i], b[i + 1]);
      if (p & kCode) {
        *o++ = static_cast<char16_t>(p & 0xFFFF);
        i += 2;
        continue;
      }
    }
    // A last byte whose meaning hangs on the byte after it waits for it.
    if (more && i + 1 == n && ((s & kLead) || IsLeadByte(bytes[i]))) break;
    // A byte that starts no character, or one cut off by the end: keep it
    // as an escape and go on with the next byte, which may well start a
    // character itself. A lead byte whose second byte could be one, the
    // pair standing for no character, is one broken character and both
    // bytes become escapes: were the second byte read as the start of the
    // next character, that character (a duplicate code written back as
    // its preferred one) could be written back as other bytes, which the
    // escaped lead byte before them would join into another character.
    const std::size_t broken =
        IsLeadByte(bytes[i]) && i + 1 < n && IsTrailByte(bytes[i + 1]) ? 2 : 1;
    for (std::size_t k = 0; k < broken; ++k, ++i) *o++ = static_cast<char16_t>(kEscapeBase + b[i]);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return i;
}

std::string ToCp932(std::u16string_view text) {
  std::string out;
  AppendCp932(out, text);
  return out;
}

void AppendCp932(std::string& out, std::u16string_view text) {
  const std::size_t start = out.size();
  out.resize(start + text.size() * 2);  // a BMP character takes at most two bytes
  char* o = out.data() + start;
  const std::size_t n = text.size();
  const char16_t* t = text.data();
  std::size_t i = 0;
  while (i < n) {
    // ASCII stays as it is, eight characters at a time where it can.
#if defined(__SSE2__)
    while (i + 8 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-128)),
                                            _mm_setzero_si128())) != 0xFFFF)
        break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
      o += 8;
      i += 8;
    }
#else
    while (i + 8 <= n && ((t[i] | t[i + 1] | t[i + 2] | t[i + 3] | t[i + 4] | t[i + 5] | t[i + 6] |
                           t[i + 7]) & 0xFF80) == 0) {
      for (int k = 0; k < 8; ++k) o[k] = static_cast<char>(t[i + k]);
      o += 8;
      i += 8;
    }
#endif
    if (i >= n) break;
    const char16_t u = t[i];
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
      ++i;
      continue;
    }
    if (IsEscapedByte(u)) {
      *o++ = static_cast<char>(u - kEscapeBase);
      ++i;
      continue;
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      // Code page 932 holds nothing beyond the BMP: a pair becomes one '?',
      // as does a lone half.
      *o++ = '?';
      i += (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(text[i + 1])) ? 2 : 1;
      continue;
    }
    const uint32_t e = Encoded(u);
    if (e & kCode) {
      *o++ = static_cast<char>(e & 0xFF);
      if (((e >> 16) & 0xFF) == 2) *o++ = static_cast<char>((e >> 8) & 0xFF);
    } else {
      *o++ = '?';
    }
    ++i;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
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
