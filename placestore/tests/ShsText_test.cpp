/*
 * Checks the text helpers that turn gazetteer texts into HTML and back, and those that cut, clean
 * and convert short strings. Most checks compare one input with one exact output, so blanks, line
 * ends and letter case all count. The helpers that take a string by reference are checked twice,
 * for the returned text and for what is left in the argument. The HTML cases also cover lone
 * surrogates that carry undecodable bytes, which must not join into a new character when the
 * markup between them goes.
 */
#include "placestore/ShsText.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/Cp932.h"
#include "runtime/Strings.h"

namespace ShsText = placestore::ShsText;

TEST(ShsText, PageHeadAndFoot) {
  EXPECT_EQ(ShsText::HtmlHead(u"地名"),
            u"<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"ZarvoGn 1.05\">\r\n"
            u"<TITLE>地名</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE>");
  EXPECT_EQ(ShsText::HtmlFoot(), u"</TABLE>\r\n</BODY>\r\n</HTML>");
  // The break itself stays behind the inserted tag, so the HTML source keeps its lines.
  EXPECT_EQ(ShsText::CrlfToBr(u"a\r\nb"), u"a<BR>\r\nb");
  EXPECT_EQ(ShsText::CrlfToBr(u"\r\nb"), u"<BR>\r\nb");
}

TEST(ShsText, HtmlToText) {
  struct Case {
    std::u16string_view in, out;
  };
  // An anchor goes together with its text, so "link" vanishes in the first case. Line ends of the
  // source are dropped, and breaks come from BR and P tags; one capital tag is enough for the
  // small ones to count too, as in "b<P>c<br>d". A "<" without its ">" stays as text.
  const Case cases[] = {
      {u"<A HREF=\"x\">link</A>one<BR>two", u"one\r\ntwo"},
      {u"<A HREF=\"x\">link</a>one<br>two", u"onetwo"},  // no capital tag: no break
      {u"<IMG SRC=a.jpg>\r\n", u""},
      {u"a\r\nb<P>c<br>d", u"ab\r\nc\r\nd"},
      {u"x<b>y</b>z", u"xyz"},
      {u"open < never closed", u"open < never closed"},
      {u"\r\n", u""},
      {u"a<BR>b<br>c<P>d<p>e", u"a\r\nb\r\nc\r\nd\r\ne"},
      {u"<a>x</a>y</A>z<BR>", u"yz\r\n"},  // dropped through the first "</A>" only
      // Undecodable bytes that markup kept apart stay apart: a lead byte
      // that met the byte after it would read as another character.
      {u"\xDC81<B>\xDC81</B>@", u"\xDC81 \xDC81@"},
      {u"\xDC81\r\n\xDC85<BR>", u"\xDC81 \xDC85\r\n"},
      {u"\xDC81\xDC40<B>x", u"\xDC81\xDC40x"},   // a pair the file held stays as it was
      {u"\xDCFD<B>\xDC81", u"\xDCFD\xDC81"},     // no lead byte before the tag
  };
  for (const Case& c : cases) EXPECT_EQ(ShsText::HtmlToText(c.in), c.out) << runtime::ToUtf8(c.in);
}

TEST(ShsText, LineEndsAndBlanks) {
  std::u16string t = u"語 　\r\n\r\n";
  // Trailing blanks, the full-width one included, and all trailing line ends are stripped from the
  // argument; the result is that text plus exactly one line end.
  EXPECT_EQ(ShsText::LineEndSet(t), u"語\r\n");
  EXPECT_EQ(t, u"語");
  std::u16string empty;
  EXPECT_EQ(ShsText::LineEndSet(empty), u"\r\n");
  std::u16string two = u"a\r\nb\r\n";
  EXPECT_EQ(ShsText::CrlfDel(two), u"ab");
  EXPECT_EQ(two, u"ab");
  // The literal is split before "A" because a hex escape takes every hex digit that follows it,
  // and A is one.
  std::u16string bytes = u"\xDC83\r\n\xDC83\r\n" u"A";  // a lead byte kept from the byte after the break
  EXPECT_EQ(ShsText::CrlfDel(bytes), u"\xDC83 \xDC83" u"A");
  // The full-width blank separates as well; the blank at the end is trimmed and the one inside
  // "3776 m" stays.
  EXPECT_EQ(ShsText::AfterFirstBlank(u"富士山　3776 m "), u"3776 m");
  EXPECT_EQ(ShsText::AfterFirstBlank(u"none"), u"");
  EXPECT_EQ(ShsText::BeforeFirstBlank(u" a b"), u"");
  EXPECT_EQ(ShsText::BeforeFirstBlank(u"ab\rcd"), u"ab");
  EXPECT_EQ(ShsText::BeforeFirstBlank(u"ab"), u"ab");
  EXPECT_EQ(ShsText::StrInner(u"\"名\""), u"名");
  // A pair of quotes with nothing between them comes back as it is, not as an empty text.
  EXPECT_EQ(ShsText::StrInner(u"\"\""), u"\"\"");
  EXPECT_EQ(ShsText::FileUrlCut(u"file://a.zml"), u"a.zml");
  EXPECT_EQ(ShsText::FileUrlCut(u"FILE://a.zml"), u"FILE://a.zml");
  EXPECT_EQ(ShsText::Chr255Cut(u"ab" + runtime::Chr(255) + u"cd"), u"ab");
  EXPECT_EQ(ShsText::Chr255Cut(u"abcd"), u"abcd");
}

TEST(ShsText, ColoursSwapRedAndBlue) {
  EXPECT_EQ(ShsText::ColorStrToLong(u"#FF0000"), 255);
  EXPECT_EQ(ShsText::ColorStrToLong(u"0000FF"), 16711680);
  // Reading stops at the first character that is no hex digit, and what was read counts as one
  // number: "12" is 0x000012, so 12 is the blue part and lands in the high byte.
  EXPECT_EQ(ShsText::ColorStrToLong(u"#12zz"), 0x120000);
  EXPECT_EQ(ShsText::ColorStrToLong(u"zz"), 0);
  // Six digits, as every reader of "#RRGGBB" expects; short texts still read.
  EXPECT_EQ(ShsText::ColorLongToStr(0), u"#000000");
  // The number holds blue 34, green 12 and red 00 from high to low byte; the text puts red first.
  EXPECT_EQ(ShsText::ColorLongToStr(0x341200), u"#001234");
  EXPECT_EQ(ShsText::ColorLongToStr(0x8000FF), u"#FF0080");
  EXPECT_EQ(ShsText::ColorStrToLong(u"#FF80"), 0x80FF00);
  EXPECT_EQ(ShsText::ColorStrToLong(u"#0"), 0);
  for (int32_t c : {0, 255, 0x00FFFF, 0x341200, 0xFFFFFF}) EXPECT_EQ(ShsText::ColorStrToLong(ShsText::ColorLongToStr(c)), c);
  // Nine hex digits do not fit 32 bits, and this raises an error instead of a cut value.
  EXPECT_THROW(ShsText::ColorStrToLong(u"#123456789"), runtime::Error);
}

TEST(ShsText, KanaWithoutVoicingMarks) {
  EXPECT_EQ(ShsText::KanaPlain(u"ガイド"), u"カイト");
  EXPECT_EQ(ShsText::KanaPlain(u"ぜぞゼゾばぱボポ"), u"せそセソははホホ");
  EXPECT_EQ(ShsText::KanaPlain(u"だぢづでど"), u"たちつてと");
  // Small tsu and yo become full size, while small ya and the voiced u stay as they are.
  EXPECT_EQ(ShsText::KanaPlain(u"っｯょョゃゔヴ"), u"つツよヨゃゔヴ");
  EXPECT_EQ(ShsText::KanaPlainChar(u""), u"");
  EXPECT_EQ(ShsText::KanaPlainChar(u"ぎ"), u"き");
}

TEST(ShsText, CharacterReferences) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  // Unknown names, references without digits and numbers above 0x10FFFF stay as text. The last
  // case takes the two codes next to the surrogate range, D7FF and E000, which are decoded.
  const Case cases[] = {
      {u"a&lt;b&gt;&amp;&quot;&#40;&#41;", u"a<b>&\"()"},
      {u"&#12354;&#x3042;", u"ああ"},
      {u"&#128512;", u"\U0001F600"},
      {u"A&B &nbsp; &#; &#12345678; &#x110000;", u"A&B &nbsp; &#; &#12345678; &#x110000;"},
      {u"&amp;lt;", u"&lt;"},  // decoded once only
      // A surrogate code is no character: no reference either.
      {u"&#xDC22;&#xdc3c;&#56382;&#xD800;&#57343;", u"&#xDC22;&#xdc3c;&#56382;&#xD800;&#57343;"},
      {u"&#xD7FF;&#xE000;", u"\uD7FF\uE000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShsText::DecodeCharRefs(c.in), c.out) << runtime::ToUtf8(c.in);
}
