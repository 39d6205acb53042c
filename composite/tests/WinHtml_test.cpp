/*
 * Checks the composite's text helpers against fixed inputs: cutting text between two markers, and
 * turning kana readings into romaji.
 */
#include "composite/WinHtml.h"

#include <gtest/gtest.h>

#include "geo/WinHtml.h"

namespace WinHtml = composite::WinHtml;

TEST(WinHtml, MidBetweenInAndOut) {
  struct Case {
    std::u16string_view text, start, end, mode, want;
  };
  // OUT keeps the start marker and one character of the end marker, so a(b)c gives (b) whole,
  // while a longer end marker is cut short. Missing or misordered markers and unknown modes give
  // empty text.
  const Case cases[] = {
      {u"<html><TITLE>地図</TITLE>", u"<TITLE>", u"</TITLE>", u"IN", u"地図"},
      {u"<title>地図</title>", u"<TITLE>", u"</TITLE>", u"IN", u"地図"},  // any case
      {u"a(b)c", u"(", u")", u"OUT", u"(b)"},
      {u"<TITLE>x</TITLE>", u"<TITLE>", u"</TITLE>", u"OUT", u"<TITLE>x<"},  // first character only
      {u"()", u"(", u")", u"IN", u""},                                        // markers touch
      {u")a(b", u"(", u")", u"IN", u""},                                      // end only before start
      {u"a(b", u"(", u")", u"IN", u""},
      {u"ab)", u"(", u")", u"IN", u""},
      {u"a(b)c", u"(", u")", u"in", u""},  // the mode is exact
      {u"a(b)c", u"(", u")", u"MID", u""},
      {u"PALETTE=\"ap01.pas\" x", u"PALETTE=\"", u"\"", u"IN", u"ap01.pas"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WinHtml::MidBetween(c.text, c.start, c.end, c.mode), c.want)
        << std::string(c.text.begin(), c.text.end()).size();
}

// The padded reading is compared only with geo's result, so the two must agree whatever becomes of
// the spaces.
TEST(WinHtml, YomiToRomajiStrIsTheSharedConverter) {
  EXPECT_EQ(WinHtml::YomiToRomajiStr(u"とうきょう"), u"Tokyo");
  EXPECT_EQ(WinHtml::YomiToRomajiStr(u" がっこう "), geo::WinHtml::YomiToRomaji(u" がっこう "));
}
