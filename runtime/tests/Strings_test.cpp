/*
 * Pins down the runtime's string functions, mostly with tables whose rows pair a call's input with
 * the answer expected. A loop runs each table and streams the input or index into the failure
 * message, so a bad row can be found. Positions start at 1 and count UTF-16 code units, except in
 * the byte functions, which count code page 932 bytes. Calls that must fail are gathered in the
 * last test, where ErrorOf turns the thrown Error into its number. The tests share no state and
 * may run in any order.
 */
#include "runtime/Strings.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/Cp932.h"
#include "runtime/Error.h"

using namespace runtime;

namespace {

// Binary compares code units as they are, while Text ignores case, width and kana type. The short
// names keep each table row on one line.
constexpr Compare B = Compare::Binary;
constexpr Compare T = Compare::Text;

// Failure messages are narrow streams, so UTF-16 text is turned into UTF-8 before it is streamed.
std::string U8(ustring_view s) { return ToUtf8(s); }

// Answers 0 when f returns normally, so 0 must not be the number of an error under test. An
// exception of another type is not caught here and fails the test through the framework.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number;
  }
  return 0;
}

TEST(Strings, LeftRightMidClip) {
  const ustring s = u"東京abc";
  EXPECT_EQ(Len(s), 5);
  EXPECT_EQ(Len(u""), 0);
  struct Case {
    ustring got, want;
  };
  // Counts past the end are clipped, not refused. Mid with start 6, one past the five units of s,
  // gives an empty text, and so does start 99. Only negative counts and starts below 1 raise an
  // error.
  const Case cases[] = {
      {Left(s, 0), u""},       {Left(s, 2), u"東京"},     {Left(s, 99), s},
      {Right(s, 0), u""},      {Right(s, 2), u"bc"},      {Right(s, 99), s},
      {Mid(s, 1), s},          {Mid(s, 3), u"abc"},       {Mid(s, 5), u"c"},
      {Mid(s, 6), u""},        {Mid(s, 99), u""},         {Mid(s, 2, 2), u"京a"},
      {Mid(s, 4, 99), u"bc"},  {Mid(s, 2, 0), u""},       {Mid(s, 6, 1), u""},
      {Mid(u"", 1, 1), u""},   {Left(u"", 3), u""},       {Right(u"", 3), u""},
  };
  // The rows hold finished results rather than arguments, so the index is the way back to the
  // failing call.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i << ": " << U8(cases[i].got);
}

TEST(Strings, MidStatementKeepsLength) {
  struct Case {
    ustring s;
    long start, length;  // length -1: the form without a length
    ustring with, want;
  };
  // The number of units overwritten is the smallest of the length, the length of the new text and
  // what is left of s. Start 5 in a text of six leaves two places, so of WXYZ only WX is written
  // and the answer is abcdWX.
  const Case cases[] = {
      {u"abcdef", 2, -1, u"XY", u"aXYdef"},
      {u"abcdef", 2, 1, u"XY", u"aXcdef"},    // length limits
      {u"abcdef", 5, -1, u"WXYZ", u"abcdWX"},  // the end of s limits
      {u"abcdef", 1, 10, u"XY", u"XYcdef"},   // with limits
      {u"abcdef", 6, 0, u"XY", u"abcdef"},
      {u"abcdef", 3, -1, u"", u"abcdef"},
      {u"東京都", 3, -1, u"府", u"東京府"},
  };
  for (const auto& c : cases) {
    // MidAssign changes its argument in place, and the table row is const, so each row works on
    // its own copy.
    ustring s = c.s;
    // The -1 is a marker of this table only. Passed on as a real length it would raise
    // ErrInvalidCall.
    if (c.length < 0)
      MidAssign(s, c.start, c.with);
    else
      MidAssign(s, c.start, c.length, c.with);
    EXPECT_EQ(s, c.want) << U8(c.s) << " " << c.start;
  }
}

TEST(Strings, InStr) {
  struct Case {
    long start;
    ustring s, find;
    Compare cmp;
    long want;
  };
  // The answer counts from the beginning of the text, not from start: searching bc in abcabc from
  // 3 skips the match at 2 and gives 5.
  const Case cases[] = {
      {1, u"abcabc", u"bc", B, 2},
      {3, u"abcabc", u"bc", B, 5},
      {6, u"abcabc", u"bc", B, 0},
      {1, u"abcabc", u"BC", B, 0},
      {1, u"abcabc", u"BC", T, 2},
      {4, u"abcabc", u"BC", T, 5},
      {1, u"abc", u"", B, 1},     // empty find answers start
      {3, u"abc", u"", B, 3},
      {4, u"abc", u"", B, 4},     // .. up to Len + 1
      {5, u"abc", u"", B, 0},
      {1, u"", u"", B, 0},        // empty text answers 0
      {1, u"", u"a", B, 0},
      {9, u"abc", u"c", B, 0},
      {1, u"abc", u"abcd", B, 0},
      {1, u"東京都", u"京", B, 2},
      // Text mode ignores width and kana type and keeps original positions.
      {1, u"ＡＢＣ", u"b", T, 2},
      {1, u"abc", u"ＢＣ", T, 2},
      {1, u"かたかな", u"カナ", T, 3},
      {1, u"xｶﾞｲﾄﾞ", u"ガイド", T, 2},
      {1, u"xｶﾞｲﾄﾞz", u"Z", T, 7},      // position counts the two units of ｶﾞ
      {1, u"ｶﾞｲﾄﾞ", u"ｶ", T, 0},         // a kana is not split from its mark
      {1, u"a\u3000b", u" B", T, 2},
      {1, u"ｶﾞｲﾄﾞ", u"ｶ", B, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InStr(c.start, c.s, c.find, c.cmp), c.want)
        << U8(c.s) << " / " << U8(c.find) << " from " << c.start;
    // The form without a start must answer like start 1, so those rows are run through both forms.
    if (c.start == 1) {
      EXPECT_EQ(InStr(c.s, c.find, c.cmp), c.want) << U8(c.s);
    }
  }
}

TEST(Strings, InStrRev) {
  struct Case {
    ustring s, find;
    long start;
    Compare cmp;
    long want;
  };
  // Start is the last unit a match may cover, and -1 means the end of the text. With start 5, the
  // bc at units 5 to 6 reaches too far, so the one at 2 is the answer. In Text mode the extent is
  // measured in the original units, where ｶﾞ takes two.
  const Case cases[] = {
      {u"abcabc", u"bc", -1, B, 5},
      {u"abcabc", u"bc", 6, B, 5},
      {u"abcabc", u"bc", 5, B, 2},  // the match must end by start
      {u"abcabc", u"bc", 2, B, 0},
      {u"abcabc", u"bc", 3, B, 2},
      {u"abcabc", u"a", 1, B, 1},
      {u"abcabc", u"bc", 7, B, 0},  // beyond the text
      {u"abcabc", u"", -1, B, 6},   // empty find answers start
      {u"abcabc", u"", 3, B, 3},
      {u"", u"", -1, B, 0},
      {u"", u"a", -1, B, 0},
      {u"a\\b\\c", u"\\", -1, B, 4},
      {u"abcABC", u"bc", -1, T, 5},
      {u"ｶﾞｲﾄﾞｶﾞ", u"が", -1, T, 6},
      {u"ｶﾞｲﾄﾞｶﾞ", u"が", 6, T, 1},   // the last ｶﾞ ends at 7
      {u"ｶﾞｲﾄﾞｶﾞ", u"が", 7, T, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InStrRev(c.s, c.find, c.start, c.cmp), c.want)
        << U8(c.s) << " / " << U8(c.find) << " from " << c.start;
}

TEST(Strings, TrimRemovesAsciiBlanksOnly) {
  // Only the plain space is removed. The ideographic space in front stops LTrim at once, and the
  // tab stops RTrim after one space.
  const ustring s = u"\u3000 a b \t ";
  EXPECT_EQ(Trim(s), u"\u3000 a b \t");
  EXPECT_EQ(LTrim(s), s);
  EXPECT_EQ(LTrim(u"  a "), u"a ");
  EXPECT_EQ(RTrim(u"  a "), u"  a");
  EXPECT_EQ(Trim(u"   "), u"");
  EXPECT_EQ(Trim(u""), u"");
}

TEST(Strings, LetterCase) {
  struct Case {
    ustring lower, upper;
  };
  const Case cases[] = {
      {u"abc xyz 123", u"ABC XYZ 123"},
      {u"ａｂｚ", u"ＡＢＺ"},
      {u"éàþ", u"ÉÀÞ"},
      {u"αβω", u"ΑΒΩ"},
      {u"абяёџ", u"АБЯЁЏ"},
      {u"ⅰⅻ", u"ⅠⅫ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UCase(c.lower), c.upper) << U8(c.lower);
    EXPECT_EQ(LCase(c.upper), c.lower) << U8(c.upper);
  }
  // Several of these sit exactly 0x20 apart, as ASCII and Latin-1 letter pairs do: × and ÷, [ and
  // {, @ and `. A case change that only shifts by 0x20 over too wide a range would turn one into
  // the other.
  const ustring same = u"東京かなカナｶﾅ×÷ß[]@`{}";
  EXPECT_EQ(UCase(same), same);
  EXPECT_EQ(LCase(same), same);
  // Final sigma does not survive the round trip, since Σ goes back to σ, so it cannot be a row of
  // the table above.
  EXPECT_EQ(UCase(u"ς"), u"Σ");
  EXPECT_EQ(LCase(u"Σ"), u"σ");
}

TEST(Strings, Replace) {
  struct Case {
    ustring s, find, with;
    long start, count;
    Compare cmp;
    ustring want;
  };
  // The text before start is dropped from the answer, and a count of -1 means no limit. The scan
  // goes on after each match, so aaa with aa replaced gives b and the left-over a. In Text mode
  // the match can be longer than the text searched for: がいど has three units but replaces the five
  // of ｶﾞｲﾄﾞ, so the matched length must be skipped, not the length of find.
  const Case cases[] = {
      {u"a.b.c", u".", u"\\", 1, -1, B, u"a\\b\\c"},
      {u"a.b.c", u".", u"", 1, -1, B, u"abc"},
      {u"a.b.c", u".", u"--", 1, 1, B, u"a--b.c"},
      {u"a.b.c", u".", u"-", 3, -1, B, u"b-c"},  // the answer begins at start
      {u"a.b.c", u".", u"-", 5, -1, B, u"c"},
      {u"a.b.c", u".", u"-", 6, -1, B, u""},
      {u"a.b.c", u".", u"-", 1, 0, B, u"a.b.c"},
      {u"a.b.c", u"", u"-", 2, -1, B, u".b.c"},
      {u"aaaa", u"aa", u"b", 1, -1, B, u"bb"},   // no overlaps
      {u"aaa", u"aa", u"b", 1, -1, B, u"ba"},
      {u"aXbxc", u"x", u"-", 1, -1, B, u"aXb-c"},
      {u"aXbxc", u"x", u"-", 1, -1, T, u"a-b-c"},
      {u"ｶﾞｲﾄﾞとガイド", u"がいど", u"G", 1, -1, T, u"GとG"},
      {u"ＡＢａｂ", u"ab", u"x", 1, -1, T, u"xx"},
      {u"", u"a", u"b", 1, -1, B, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Replace(c.s, c.find, c.with, c.start, c.count, c.cmp), c.want)
        << U8(c.s) << " " << U8(c.find) << " " << c.start << " " << c.count;
  EXPECT_EQ(Replace(u"x/y", u"/", u"\\"), u"x\\y");
}

TEST(Strings, SpaceAndString) {
  EXPECT_EQ(Space(0), u"");
  EXPECT_EQ(Space(3), u"   ");
  EXPECT_EQ(String(3, u'*'), u"***");
  // Only the first character of the text is repeated.
  EXPECT_EQ(String(2, u"東京"), u"東東");
  EXPECT_EQ(String(0, u"x"), u"");
}

TEST(Strings, ChrAndAsc) {
  struct Case {
    long code;
    ustring ch;
    int asc;  // what Asc gives back
  };
  // Asc answers as a signed 16-bit number, so double-byte codes turn negative: 0x8140 is 33088,
  // and 33088 - 65536 = -32448. Chr takes either form of the code. A byte without a character of
  // its own becomes the lone surrogate 0xDC00 plus the byte, which lets Asc give the byte back.
  const Case cases[] = {
      {65, u"A", 65},
      {0, ustring(1, u'\0'), 0},
      {0x5C, u"\\", 0x5C},
      {0xB1, u"ｱ", 0xB1},
      {0xDF, u"ﾟ", 0xDF},
      {0x8140, u"\u3000", -32448},
      {-32448, u"\u3000", -32448},
      {0x889F, u"亜", static_cast<int16_t>(0x889F)},
      {0x8740, u"①", static_cast<int16_t>(0x8740)},
      {0xFA40, u"ⅰ", static_cast<int16_t>(0xFA40)},
      {255, u"\xDCFF", 255},  // the byte 255 as it decodes in files
      {0x80, u"\xDC80", 0x80},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Chr(c.code), c.ch) << std::hex << c.code;
    EXPECT_EQ(Asc(c.ch), c.asc) << std::hex << c.code;
  }
  EXPECT_EQ(Asc(u"東京"), static_cast<int16_t>(0x938C));
  EXPECT_EQ(Asc(u"é"), 63);           // not in the code page
  EXPECT_EQ(Asc(u"\U0001F600"), 63);  // one character, not two
  EXPECT_EQ(ChrW(0x6771), u"東");
  // Negative codes wrap by 65536, so -1 is 0xFFFF.
  EXPECT_EQ(ChrW(-1), u"\uFFFF");
  EXPECT_EQ(AscW(u"東"), 0x6771);
  EXPECT_EQ(AscW(u"\uFF71"), static_cast<int16_t>(0xFF71));
  EXPECT_EQ(AscW(u"\uFF71"), -143);
}

TEST(Strings, StrConvWidth) {
  struct Case {
    ustring narrow;
    ustring wide;
  };
  // Pairs that convert into each other both ways.
  const Case both[] = {
      {u"AZaz09", u"ＡＺａｚ０９"},
      {u"a b", u"ａ\u3000ｂ"},
      {u"\\", u"\uFF3C"},
      {u"!~", u"！～"},
      {u"ｶﾞｷﾞｸﾞｹﾞｺﾞ", u"ガギグゲゴ"},
      {u"ｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", u"ザジズゼゾダヂヅデド"},
      {u"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", u"バビブベボパピプペポ"},
      {u"ｳﾞ", u"ヴ"},
      {u"ｱｲｳｴｵﾝｦｯｧｬｰ", u"アイウエオンヲッァャー"},
      {u"｡｢｣､･", u"。「」、・"},
      {u"ﾞﾟ", u"゛゜"},
      {u"ﾅﾞ", u"ナ゛"},       // ﾅ takes no mark
      {u"ｶﾟ", u"カ゜"},       // ｶ takes no semi-voiced mark
      {u"東京", u"東京"},
  };
  // A kana and its voiced mark are two units when narrow and one when wide, so the length changes
  // in both directions: ｶﾞ becomes ガ and back. A mark that the kana before it cannot take stays a
  // character of its own.
  for (const auto& c : both) {
    EXPECT_EQ(StrConv(c.narrow, vbWide), c.wide) << U8(c.narrow);
    EXPECT_EQ(StrConv(c.wide, vbNarrow), c.narrow) << U8(c.wide);
  }
  // One way only.
  EXPECT_EQ(StrConv(u"ヮヵヶヷかな", vbNarrow), u"ヮヵヶヷかな");
  EXPECT_EQ(StrConv(u"ﾜﾞ", vbWide), u"ワ゛");  // ヷ is not in the code page
  EXPECT_EQ(StrConv(u"ﾞｶ", vbWide), u"゛カ");
  // A character without a half-width form, such as 点, passes through unchanged.
  EXPECT_EQ(StrConv(u"１２点", vbNarrow), u"12点");
}

TEST(Strings, StrConvKanaAndCase) {
  struct Case {
    ustring in;
    int flags;
    ustring want;
  };
  // The order of the combined steps matters. Widening must come before the change to hiragana,
  // because half-width kana alone are left as they are, and narrowing must come after the change
  // to katakana, because hiragana has no half-width form. In proper case a space, a tab or an
  // ideographic space starts a new word but a hyphen does not, so y-z becomes Y-z.
  const Case cases[] = {
      {u"ひらがなゝゞ", vbKatakana, u"ヒラガナヽヾ"},
      {u"カタカナヽヾー", vbHiragana, u"かたかなゝゞー"},
      {u"ヴヵヶヷ", vbHiragana, u"ヴヵヶヷ"},  // kept: no hiragana for them
      {u"ゔ", vbKatakana, u"ヴ"},
      {u"ｶﾞｯｺｳ", vbHiragana, u"ｶﾞｯｺｳ"},        // half-width stays without vbWide
      {u"ｶﾞｯｺｳ ﾔﾏ", vbWide | vbHiragana, u"がっこう\u3000やま"},
      {u"ｳﾞｧ", vbWide | vbHiragana, u"ヴぁ"},
      {u"フジサン", vbWide | vbHiragana, u"ふじさん"},
      {u"がっこう", vbNarrow | vbKatakana, u"ｶﾞｯｺｳ"},
      {u"abc DEF", vbUpperCase, u"ABC DEF"},
      {u"abc DEF", vbLowerCase, u"abc def"},
      {u"hELLO wORLD\tx\u3000y-z", vbProperCase, u"Hello World\tX\u3000Y-z"},
      {u"abc", vbWide | vbUpperCase, u"ＡＢＣ"},
      {u"ｔｏｋｙｏ", vbNarrow | vbProperCase, u"Tokyo"},
      {u"", vbWide, u""},
      {u"abc", 0, u"abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrConv(c.in, c.flags), c.want) << U8(c.in) << " " << c.flags;
}

TEST(Strings, ByteFunctionsCountCodePage932Bytes) {
  const ustring s = u"aｱ東京b";  // bytes: a=1 ｱ=2 東=3..4 京=5..6 b=7
  EXPECT_EQ(LenB(s), 7);
  EXPECT_EQ(LenB(u""), 0);
  EXPECT_EQ(LenB(u"é\xDC85"), 2);  // '?' and the escaped byte
  struct Case {
    ustring got, want;
  };
  // A character cut by either edge of the byte range is left out whole. MidB(s, 4, 3) covers bytes
  // 4 to 6: byte 4 is the second half of 東 and is dropped, and 5 to 6 give 京.
  const Case cases[] = {
      {LeftB(s, 0), u""},
      {LeftB(s, 2), u"aｱ"},
      {LeftB(s, 3), u"aｱ"},  // the cut inside 東 leaves it out
      {LeftB(s, 4), u"aｱ東"},
      {LeftB(s, 99), s},
      {MidB(s, 3), u"東京b"},
      {MidB(s, 4), u"京b"},       // starting on the trail byte of 東
      {MidB(s, 3, 2), u"東"},
      {MidB(s, 3, 3), u"東"},
      {MidB(s, 4, 3), u"京"},
      {MidB(s, 4, 1), u""},
      {MidB(s, 7, 9), u"b"},
      {MidB(s, 8), u""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i << ": " << U8(cases[i].got);
}

TEST(Strings, StrComp) {
  struct Case {
    ustring a, b;
    Compare cmp;
    int want;
  };
  // The answer is only the sign: -1, 0 or 1. Text mode still tells voiced from unvoiced kana, so
  // ｶﾞｲﾄﾞ sorts after かいと. The underscore row fixes the direction of case folding: 0x5F lies below
  // a (0x61) but above A (0x41), so folding to capitals would give 1.
  const Case cases[] = {
      {u"abc", u"abc", B, 0},
      {u"abc", u"abd", B, -1},
      {u"abd", u"abc", B, 1},
      {u"ab", u"abc", B, -1},
      {u"", u"", B, 0},
      {u"B", u"a", B, -1},        // code units: capitals first
      {u"B", u"a", T, 1},
      {u"abc", u"ABC", B, 1},
      {u"abc", u"ABC", T, 0},
      {u"ａｂｃ", u"ABC", T, 0},
      {u"ｶﾞｲﾄﾞ", u"がいど", T, 0},
      {u"ガイド", u"がいど", T, 0},
      {u"ｶﾞｲﾄﾞ", u"かいと", T, 1},
      {u"a\u3000b", u"A B", T, 0},
      {u"ヴ", u"ゔ", T, 0},
      {u"_", u"a", T, -1},
      {u"東京", u"東京都", T, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrComp(c.a, c.b, c.cmp), c.want) << U8(c.a) << " / " << U8(c.b);
    // TextEqual must agree with a Text comparison that answers 0, so these rows check both.
    if (c.cmp == T) {
      EXPECT_EQ(TextEqual(c.a, c.b), c.want == 0) << U8(c.a);
    }
  }
}

TEST(Strings, Like) {
  struct Case {
    ustring s, pattern;
    bool want;
  };
  // A star may have to give up its first match and try further on. For *ab? on abcabd, the first
  // ab leaves abd unmatched, so the star must take abc instead. Empty brackets match the empty
  // text, [!] means the exclamation mark itself, and a hyphen at the end of a list is literal.
  const Case cases[] = {
      {u"abc.ZAR", u"*.ZAR", true},
      {u"abc.zar", u"*.ZAR", false},  // binary
      {u"a", u"?", true},
      {u"", u"?", false},
      {u"", u"*", true},
      {u"", u"", true},
      {u"a", u"", false},
      {u"a1b", u"a#b", true},
      {u"axb", u"a#b", false},
      {u"F", u"[A-Z]", true},
      {u"f", u"[A-Z]", false},
      {u"f", u"[!A-Z]", true},
      {u"-", u"[a-]", true},
      {u"*", u"[*]", true},
      {u"x", u"[*]", false},
      {u"ab", u"a[]b", true},
      {u"!", u"[!]", true},
      {u"aXXbYYb", u"a*b", true},
      {u"aXXbYYc", u"a*b", false},
      {u"abcabd", u"*ab?", true},
      {u"mississippi", u"*iss*ipp*", true},
      {u"東京都", u"東*", true},
      {u"東京都", u"??都", true},
      {u"a]", u"a]", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Like(c.s, c.pattern), c.want) << U8(c.s) << " " << U8(c.pattern);
}

TEST(Strings, InvalidCallsRaiseTheirErrors) {
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  // Captured by reference in the three Mid= rows, so the check after the loop can show that a
  // refused assignment left it untouched.
  ustring s = u"abc";
  // The calls are wrapped in lambdas so that each throws inside ErrorOf and not while the table is
  // built. Mid= refuses start 4 on three characters, although Mid itself answers an empty text
  // there. The shift by 62 needs a long of 64 bits.
  const Case cases[] = {
      {"Left -1", [] { Left(u"abc", -1); }, ErrInvalidCall},
      {"Right -1", [] { Right(u"abc", -1); }, ErrInvalidCall},
      {"Mid 0", [] { Mid(u"abc", 0); }, ErrInvalidCall},
      {"Mid length -1", [] { Mid(u"abc", 1, -1); }, ErrInvalidCall},
      {"Mid= beyond", [&] { MidAssign(s, 4, u"x"); }, ErrInvalidCall},
      {"Mid= 0", [&] { MidAssign(s, 0, 1, u"x"); }, ErrInvalidCall},
      {"Mid= length -1", [&] { MidAssign(s, 1, -1, u"x"); }, ErrInvalidCall},
      {"InStr 0", [] { InStr(0, u"abc", u"a"); }, ErrInvalidCall},
      {"InStr compare 2", [] { InStr(1, u"abc", u"a", static_cast<Compare>(2)); }, ErrInvalidCall},
      {"InStrRev 0", [] { InStrRev(u"abc", u"a", 0); }, ErrInvalidCall},
      {"InStrRev -2", [] { InStrRev(u"abc", u"a", -2); }, ErrInvalidCall},
      {"Replace start 0", [] { Replace(u"abc", u"a", u"b", 0); }, ErrInvalidCall},
      {"Replace count -2", [] { Replace(u"abc", u"a", u"b", 1, -2); }, ErrInvalidCall},
      {"Space -1", [] { Space(-1); }, ErrInvalidCall},
      {"String empty", [] { String(1, u""); }, ErrInvalidCall},
      {"Space huge", [] { Space(1L << 62); }, ErrOutOfMemory},
      {"Chr 65536", [] { Chr(65536); }, ErrInvalidCall},
      {"Chr -32769", [] { Chr(-32769); }, ErrInvalidCall},
      {"Chr no lead byte", [] { Chr(0x4142); }, ErrInvalidCall},
      {"Chr kana lead", [] { Chr(0xB140); }, ErrInvalidCall},
      {"Chr bad trail", [] { Chr(0x8120); }, ErrInvalidCall},
      {"Chr unassigned", [] { Chr(0x8540); }, ErrInvalidCall},
      {"ChrW 65536", [] { ChrW(65536); }, ErrInvalidCall},
      {"Asc empty", [] { Asc(u""); }, ErrInvalidCall},
      {"AscW empty", [] { AscW(u""); }, ErrInvalidCall},
      {"StrConv wide+narrow", [] { StrConv(u"a", vbWide | vbNarrow); }, ErrInvalidCall},
      {"StrConv kata+hira", [] { StrConv(u"a", vbKatakana | vbHiragana); }, ErrInvalidCall},
      {"StrConv unknown", [] { StrConv(u"a", 64); }, ErrInvalidCall},
      {"LeftB -1", [] { LeftB(u"a", -1); }, ErrInvalidCall},
      {"MidB 0", [] { MidB(u"a", 0); }, ErrInvalidCall},
      {"MidB length -1", [] { MidB(u"a", 1, -1); }, ErrInvalidCall},
      {"Like unclosed", [] { Like(u"a", u"[a"); }, ErrInvalidPattern},
      {"Like descending", [] { Like(u"a", u"[z-a]"); }, ErrInvalidPattern},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
  EXPECT_EQ(s, u"abc");
}

}  // namespace
