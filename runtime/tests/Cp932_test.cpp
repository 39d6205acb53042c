#include "runtime/Cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <thread>
#include <vector>

using namespace runtime;

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

const DecodeCase kDecode[] = {
    {"ascii", "Tokyo 123", u"Tokyo 123"},
    {"backslash stays", "C:\\a", u"C:\\a"},
    {"tilde stays", "~", u"~"},
    {"kanji", "\x93\x8c\x8b\x9e", u"東京"},
    {"half-width katakana", "\xb6\xde\xa1\xdf", u"ｶﾞ｡ﾟ"},
    {"ideographic space", "\x81\x40", u"\u3000"},
    {"wave dash row", "\x81\x60", u"\uFF5E"},
    {"nec special", "\x87\x40\x87\x5f", u"\u2460\u3349"},
    {"ibm extension", "\xfa\x40\xfa\x5c", u"\u2170\u7E8A"},
    {"user area", "\xf0\x40", u"\uE000"},
    {"lone 0x80", "a\x80" "b", u"a\xDC80" u"b"},
    {"lone 0xA0", "\xa0", u"\xDCA0"},
    {"lone FD FE FF", "\xfd\xfe\xff", u"\xDCFD\xDCFE\xDCFF"},
    {"invalid trail keeps next", "\x81\x20", u"\xDC81 "},
    {"invalid trail 7F", "\x81\x7f", u"\xDC81\x7F"},
    {"unassigned row", "\x85\x40", u"\xDC85\xDC40"},
    {"lead at end", "\x93\x8c\x93", u"東\xDC93"},
    {"broken pair, then a pair", "\x85\x81\x81\x40", u"\xDC85\xDC81\u3000"},
    // Read as an escape and the duplicate code FA 4A, written back as 81 87 54.
    {"broken pair before a duplicate's bytes", "\x81\xfa\x4a", u"\xDC81\xDCFA" u"J"},
    {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

TEST(Cp932, DecodesAndEncodesBack) {
  for (const auto& c : kDecode) {
    EXPECT_EQ(FromCp932(c.bytes), c.text) << c.name;
    EXPECT_EQ(ToCp932(c.text), c.bytes) << c.name;
    EXPECT_EQ(Cp932Length(c.text), c.bytes.size()) << c.name;
  }
}

TEST(Cp932, EncodesOddCharacters) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"\u00A5", "\x5c"},                // yen sign folds onto 0x5C
      {u"\u203E", "\x7e"},                // overline folds onto 0x7E
      {u"\uFF3C", "\x81\x5f"},            // full-width backslash
      {u"\u301C", "\x81\x60"},            // wave dash and full-width tilde share a code
      {u"\u2212", "\x81\x7c"},            // minus sign
      {u"\u2252", "\x81\xe0"},            // NEC 0x8790 comes back as the JIS code
      {u"\u7E8A", "\xfa\x5c"},            // NEC-selected 0xED40 comes back as 0xFA5C
      {u"\u00E9", "?"},                   // not in the code page
      {u"a\U0001F600b", "a?b"},           // a surrogate pair is one '?'
      {u"\xD800", "?"},                   // lone high surrogate at the end
      {u"\xD800x", "?x"},                 // lone high surrogate inside
      {u"\xDE00", "?"},                   // lone low surrogate outside the escapes
      {u"\xDC41", "A"},                   // an escape always writes its byte
      {u"\u30F4\u30F7", "\x83\x94?"},     // ヴ is there, ヷ is not
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToCp932(c.text), c.bytes) << ToUtf8(c.text);
    EXPECT_EQ(Cp932Length(c.text), c.bytes.size()) << ToUtf8(c.text);
  }
}

// Every single byte and every lead/trail pair comes back unchanged, apart
// from the duplicate codes, which come back as their preferred code (and
// that code must decode to the same character).
TEST(Cp932, EveryCodeRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string bytes(1, static_cast<char>(b));
    EXPECT_EQ(ToCp932(FromCp932(bytes)), bytes) << b;
  }
  int duplicates = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string text = FromCp932(bytes);
      const std::string back = ToCp932(text);
      if (back == bytes) continue;
      const bool dupRow = lead == 0x87 || lead == 0xED || lead == 0xEE || lead == 0xFA;
      ASSERT_TRUE(dupRow && text.size() == 1 && back.size() == 2)
          << std::hex << lead << " " << trail;
      EXPECT_EQ(FromCp932(back), text) << std::hex << lead << " " << trail;
      ++duplicates;
    }
  }
  EXPECT_GT(duplicates, 0);
}

// Codes are looked up one by one and kept; the C library's converter, run
// over one long text of every code that converts, gives the same in both
// directions.
TEST(Cp932, EveryCodeAsTheLibraryConvertsALongText) {
  std::string bytes;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string one(1, static_cast<char>(b));
    if (FromCp932(one)[0] < 0xDC00 || FromCp932(one)[0] > 0xDCFF) bytes += one;
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string two{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string t = FromCp932(two);
      if (t.size() == 1) bytes += two;
    }
  ASSERT_GT(bytes.size(), 15000u);
  auto run = [](const char* to, const char* from, std::string in, std::size_t outSize) {
    iconv_t cd = iconv_open(to, from);
    std::string out(outSize, '\0');
    char* i = in.data();
    char* o = out.data();
    std::size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &i, &il, &o, &ol), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
  };
  const std::u16string text = FromCp932(bytes);
  const std::string utf16 = run("UTF-16LE", "CP932", bytes, bytes.size() * 2);
  ASSERT_EQ(utf16.size(), text.size() * 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(utf16.data()), text.size()), text);
  const std::string encoded = ToCp932(text);
  EXPECT_EQ(run("CP932", "UTF-16LE", utf16, text.size() * 2), encoded);
}

// Text with broken bytes reads and writes back unchanged, whatever follows
// them; written once, it goes round unchanged for ever.
TEST(Cp932, BrokenBytesRoundTripBeforeAnyCharacter) {
  int broken = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      // Broken: both bytes come back as escapes, whatever follows.
      const std::u16string text = FromCp932(pair + "A");
      const bool escapes = text == std::u16string{static_cast<char16_t>(0xDC00 + lead),
                                                  static_cast<char16_t>(0xDC00 + trail), u'A'};
      broken += escapes;
      // Duplicate codes after it are written back as their preferred codes.
      for (const std::string after : {"\xfa\x4a", "\xed\x40", "\x87\x90", "A", "\xb6"}) {
        const std::string once = ToCp932(FromCp932(pair + after));
        EXPECT_EQ(ToCp932(FromCp932(once)), once) << std::hex << lead << " " << trail;
        if (escapes) {
          EXPECT_EQ(once.substr(0, 2), pair) << std::hex << lead << " " << trail;
        }
      }
    }
  }
  EXPECT_GT(broken, 1000);
}

TEST(Cp932, ConvertsOnManyThreadsAtOnce) {
  const std::string bytes = "\x93\x8c\x8b\x9e \xb6\xde\x80\x87\x40";
  const std::u16string text = FromCp932(bytes);
  std::vector<std::thread> threads;
  std::vector<int> bad(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 2000; ++k)
        if (FromCp932(bytes) != text || ToCp932(text) != bytes) ++bad[t];
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(bad[t], 0) << t;
}

TEST(Utf8, RoundTripsTextAndForeignBytes) {
  struct Case {
    std::string utf8;
    std::u16string text;
  };
  const Case cases[] = {
      {"abc", u"abc"},
      {"\xe6\x9d\xb1\xe4\xba\xac", u"東京"},
      {"\xc3\xa9", u"\u00E9"},
      {"\xf0\x9f\x98\x80", u"\U0001F600"},
      {"a\xff" "b", u"a\xDCFF" u"b"},             // not UTF-8: escaped
      {"\x93\x8c", u"\xDC93\xDC8C"},              // a code page 932 name
      {"\xe6\x9d", u"\xDCE6\xDC9D"},              // cut-off sequence
      {"\xc0\xaf", u"\xDCC0\xDCAF"},              // overlong form
      {"\xed\xa0\x80", u"\xDCED\xDCA0\xDC80"},    // encoded surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.utf8), c.text) << c.utf8;
    EXPECT_EQ(ToUtf8(c.text), c.utf8) << c.utf8;
  }
  EXPECT_EQ(ToUtf8(u"\xD800x"), "\xef\xbf\xbdx");
  EXPECT_EQ(ToUtf8(u"\xDC41"), "\xef\xbf\xbd");  // below the raw-byte range
}

}  // namespace
