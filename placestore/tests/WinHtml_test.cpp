/*
 * Checks the HTML and string helpers of WinHtml against exact outputs: page head and foot, markup
 * to plain text, line ends, cuts at blanks, colours and kana. LineEndSet and CrlfDel also change
 * their argument, so both the result and the argument are compared. The colour texts here carry no
 * leading zeros, unlike those of ShsText.
 */
#include "placestore/WinHtml.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace WinHtml = placestore::WinHtml;

TEST(WinHtml, PageHeadAndFoot) {
  EXPECT_EQ(WinHtml::HtmlHead(u"地名"),
            u"<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"ZarvoGn 1.05\">\r\n"
            u"<TITLE>地名</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE>");
  EXPECT_EQ(WinHtml::HtmlFoot(), u"</TABLE>\r\n</BODY>\r\n</HTML>");
  EXPECT_EQ(WinHtml::CrlfToBr(u"a\r\nb"), u"a<BR>\r\nb");
  EXPECT_EQ(WinHtml::CrlfToBr(u"\r\nb"), u"<BR>\r\nb");
}

TEST(WinHtml, HtmlToText) {
  struct Case {
    std::u16string_view in, out;
  };
  // The tags' case matters: without a capital tag "<br>" gives no break, but in "b<P>c<br>d" the
  // capital P makes the small one count too. Line ends of the source never reach the output by
  // themselves.
  const Case cases[] = {
      {u"<A HREF=\"x\">link</A>one<BR>two", u"one\r\ntwo"},
      {u"<A HREF=\"x\">link</a>one<br>two", u"onetwo"},  // no capital tag: no break
      {u"<IMG SRC=a.jpg>\r\n", u""},
      {u"a\r\nb<P>c<br>d", u"ab\r\nc\r\nd"},
      {u"x<b>y</b>z", u"xyz"},
      {u"open < never closed", u"open < never closed"},
      {u"\r\n", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(WinHtml::HtmlToText(c.in), c.out);
}

TEST(WinHtml, LineEndsAndBlanks) {
  // The first blank is an ordinary one, the second full-width; both go, along with the two line
  // ends.
  std::u16string t = u"語 　\r\n\r\n";
  EXPECT_EQ(WinHtml::LineEndSet(t), u"語\r\n");
  EXPECT_EQ(t, u"語");
  std::u16string empty;
  EXPECT_EQ(WinHtml::LineEndSet(empty), u"\r\n");
  std::u16string two = u"a\r\nb\r\n";
  EXPECT_EQ(WinHtml::CrlfDel(two), u"ab");
  EXPECT_EQ(two, u"ab");
  EXPECT_EQ(WinHtml::AfterFirstBlank(u"富士山　3776 m "), u"3776 m");
  EXPECT_EQ(WinHtml::AfterFirstBlank(u"none"), u"");
  EXPECT_EQ(WinHtml::BeforeFirstBlank(u" a b"), u"");
  // A carriage return ends the text just as a blank does.
  EXPECT_EQ(WinHtml::BeforeFirstBlank(u"ab\rcd"), u"ab");
  EXPECT_EQ(WinHtml::BeforeFirstBlank(u"ab"), u"ab");
  EXPECT_EQ(WinHtml::StrInner(u"\"名\""), u"名");
  EXPECT_EQ(WinHtml::StrInner(u"\"\""), u"\"\"");
  EXPECT_EQ(WinHtml::FileUrlCut(u"file://a.zml"), u"a.zml");
  EXPECT_EQ(WinHtml::FileUrlCut(u"FILE://a.zml"), u"FILE://a.zml");
  EXPECT_EQ(WinHtml::Chr255Cut(u"ab" + runtime::Chr(255) + u"cd"), u"ab");
  EXPECT_EQ(WinHtml::Chr255Cut(u"abcd"), u"abcd");
}

TEST(WinHtml, ColoursSwapRedAndBlue) {
  EXPECT_EQ(WinHtml::ColorStrToLong(u"#FF0000"), 255);
  EXPECT_EQ(WinHtml::ColorStrToLong(u"0000FF"), 16711680);
  // The digits before "zz" are read as the number 0x12, whose low byte is blue, hence the high
  // byte of the result.
  EXPECT_EQ(WinHtml::ColorStrToLong(u"#12zz"), 0x120000);
  EXPECT_EQ(WinHtml::ColorStrToLong(u"zz"), 0);
  EXPECT_EQ(WinHtml::ColorLongToStr(0), u"#0");
  // Red is 00, green 12 and blue 34, so the six-digit form 001234 shortens to 1234.
  EXPECT_EQ(WinHtml::ColorLongToStr(0x341200), u"#1234");
  // Short texts read back: no leading zeros are needed.
  for (int32_t c : {0, 255, 0x00FFFF, 0x341200, 0xFFFFFF}) EXPECT_EQ(WinHtml::ColorStrToLong(WinHtml::ColorLongToStr(c)), c);
  EXPECT_THROW(WinHtml::ColorStrToLong(u"#123456789"), runtime::Error);
}

TEST(WinHtml, KanaWithoutVoicingMarks) {
  EXPECT_EQ(WinHtml::KanaPlain(u"ガイド"), u"カイト");
  EXPECT_EQ(WinHtml::KanaPlain(u"ぜぞゼゾばぱボポ"), u"せそセソははホホ");
  EXPECT_EQ(WinHtml::KanaPlain(u"だぢづでど"), u"たちつてと");
  EXPECT_EQ(WinHtml::KanaPlain(u"っｯょョゃゔヴ"), u"つツよヨゃゔヴ");
  EXPECT_EQ(WinHtml::KanaPlainChar(u""), u"");
  EXPECT_EQ(WinHtml::KanaPlainChar(u"ぎ"), u"き");
}
