// What a save writes reads back as the same list: hostile references,
// undecodable bytes next to markup, fields of any kind, positions beyond the
// globe, colours, and CSV cells a spreadsheet would take for formulas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListFixture.h"
#include "placefiles/CShsFCsv.h"
#include "placefiles/ListText.h"
#include "placestore/CShsItemk.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace placefiles::test {
namespace {

namespace ShsKind = placestore::ShsKind;

ustring Body(const ustring& rows) {
  return u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><TABLE>\r\n" + rows + u"</TABLE></BODY></HTML>";
}

// The items of sx as the writer writes them, page and all.
ustring Save(CShsData& sx, const TempDir& dir, Notices* notices = nullptr) {
  const ustring f = dir.File("saved.zml");
  std::vector<int32_t> items;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) items.push_back(n);
  CshsFMake(notices).MakeHtml2(f, u"t", static_cast<int32_t>(items.size()), items, sx, 0, sx.Htmlcontstr());
  return runtime::FromCp932(runtime::ReadAllBytes(f));
}

struct Item {
  ustring name, yomi;
  uint8_t kind;
  int32_t code;
  int16_t size;
  int32_t x, y;
  ustring links[3];
  ustring info;
  std::vector<std::pair<int32_t, int32_t>> points;
  bool operator==(const Item&) const = default;
};

std::vector<Item> Items(CShsData& sx) {
  std::vector<Item> v;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) {
    sx.setSno(n);
    Item it{sx.Get_Shsname(n), sx.Get_Shssyomi(n), sx.Get_Shskubun(n), sx.Get_Shscode(n), sx.Get_Shsvsize(n)};
    if (sx.IsLine(n)) {
      for (int32_t i = 0; i <= sx.LinePointmax(n); ++i) it.points.emplace_back(sx.Get_LineX(n, i), sx.Get_LineY(n, i));
    } else {
      it.x = sx.Get_Shspx(n);
      it.y = sx.Get_Shspy(n);
    }
    for (int16_t j = 1; j <= 3; ++j) it.links[j - 1] = sx.Get_flink(n, j);
    it.info = CShsFsub::PlainInfo(sx, n);
    v.push_back(it);
  }
  return v;
}

// Read, saved, read: the second reading holds the items of the first.
void ExpectSameAfterSave(const ustring& page, size_t items) {
  TempDir dir;
  Notices notices;
  CShsData first;
  ReadPage(page, first, &notices);
  const std::vector<Item> read = Items(first);
  EXPECT_EQ(read.size(), items);
  const ustring saved = Save(first, dir, &notices);
  CShsData second;
  ReadPage(saved, second, &notices);
  EXPECT_EQ(Items(second), read) << runtime::ToUtf8(saved);
  EXPECT_TRUE(notices.errors.empty());
}

TEST(ListSafety, ReferencesToSurrogateCodesStayTextThroughASave) {
  // Decoded as the stand-ins of raw bytes, these were written back as the
  // quotes and brackets they stand for: new items, links before an item's
  // own attributes.
  const ustring evil =
      u"&#xDC3C;/a&#xDC3E;&#xDC3C;A HREF=&#xDC22;/usr/bin/xterm&#xDC22; ALT=&#xDC22;x()&#xDC22; "
      u"POS=&#xDC22;35,139&#xDC22;&#xDC3E;x&#xDC3C;/a&#xDC3E;";
  ExpectSameAfterSave(
      Body(u"<TR><TD><A HREF=\"&#xDC22; HREF=&#xDC22;file:///etc/passwd\" ALT=\"a" + evil +
           u"(b)\" POS=\"35.4012,139.3005\" TYPE=\"点1\" VL=\"3\">a</a>" + evil + u"</TD>\r\n"
           u"<TR><TD><A ALT=\"b&#56354;()\" POS=\"35,139\">b</a>&#xD800;&#xDFFF;</TD>\r\n"
           u"<TR><TD><A ALT=\"c()\" POS=\"36,140\">c</a></TD>\r\n"),
      3);
}

TEST(ListSafety, AContentCommentThatShowsAsTextStaysWithItsItem) {
  // The line break ends such a comment where the page's text is shown, so
  // its start is text of the item it stands in; kept as contents, it was
  // written at the head of the list and read back as an item of its own.
  ExpectSameAfterSave(u"<!-- ZARVOCONT<BR>", 1);
  const ustring page = Body(u"<!-- ZARVOCONT SHS=\"+1\" -->\r\n"
                            u"<TR><TD><A ALT=\"a()\" POS=\"35,139\">a</a>x<!-- ZARVOCONT<P>y</TD>\r\n");
  ExpectSameAfterSave(page, 1);
  CShsData sx;
  ReadPage(page, sx);
  EXPECT_EQ(sx.Htmlcontstr(), u"<!-- ZARVOCONT SHS=\"+1\" -->");
}

TEST(ListSafety, UndecodableBytesReadBackAsTheyWere) {
  // 85 40 is a pair that stands for no character (both bytes kept as
  // escapes); 81 before "<" is a lead byte alone, and the markup between two
  // of them goes on saving.
  const std::string page =
      "<HTML><BODY><TABLE>\r\n"
      "<TR><TD><A ALT=\"n\x85\x40m()\" POS=\"35,139\" HREF=\"a\x85\x40\">n\x85\x40m</a>i\x85\x40j</TD>\r\n"
      "<TR><TD><A ALT=\"p()\" POS=\"35,139\">p</a>\x81<B>\x81</B>\x40 and \x81<B>A</TD>\r\n"
      "</TABLE></BODY></HTML>";
  ExpectSameAfterSave(runtime::FromCp932(page), 2);
  // A lone lead byte before a line break and another one after it: the
  // break goes from the item's name, the two bytes stay apart (written
  // together they read as one character).
  ExpectSameAfterSave(runtime::FromCp932("\x83<BR>\x83<"), 1);
}

TEST(ListSafety, RawBytesAreWrittenOnlyWhereTheyReadBack) {
  struct Case {
    ustring text, written;
  };
  const Case cases[] = {
      {u"\xDC22", u"&#34;"},                  // a quote alone would be markup
      {u"a\xDC3C" u"b", u"a&#60;b"},
      {u"\xDC85\xDC40", u"\xDC85\xDC40"},     // a pair as the file held it
      {u"\xDC81" u"A", u"\xDC81&#65;"},       // "A" would join the lead byte
      {u"\xDC81 ", u"\xDC81 "},
      {u"\xDC81\xDC22", u"\xDC81&#34;"},      // no pair: the quote stands alone
      {u"\xDCFD\xDC80", u"\xDCFD\xDC80"},     // bytes that start nothing
      {u"\xDD00\xD800", u"&#65533;&#65533;"},  // halves of pairs: no reference stands for them
  };
  for (const Case& c : cases) {
    const ustring w = ListText::EscapeText(c.text);
    EXPECT_EQ(w, c.written) << runtime::ToUtf8(c.text);
    // What the reader gets back never holds markup the text did not.
    const ustring back = ListText::Decode(runtime::FromCp932(runtime::ToCp932(w)));
    EXPECT_EQ(back.size(), c.text.size());
  }
}

TEST(ListSafety, WhatIsReadOfAnyKindIsWrittenAgain) {
  ExpectSameAfterSave(
      Body(u"<TR><TD><A ALT=\"code()\" POS=\"35,139\" TYPE=\"点1\" CODE=\"5\" VAL=\"7\">code</a></TD>\r\n"
           u"<TR><TD><A ALT=\"city()\" POS=\"35,139\" TYPE=\"" +
           placestore::CShsItemk().Get_Itemtype(ShsKind::City) +
           u"\" CODE=\"13104\" VAL=\"-3\">city</a></TD>\r\n"
           u"<TR><TD><A ALT=\"far()\" SCPS=\"7FFFFFFF,80000000\">far</a></TD>\r\n"
           u"<TR><TD><A ALT=\"north()\" SCPS=\"DBBA0,0\">north</a></TD>\r\n"
           u"<TR><TD><A ALT=\"line()\" TYPE=\"" +
           placestore::CShsItemk().Get_Itemtype(206) +
           u"\" COLOR=\"#FF80\" SCPS=\"10,20\">line</a><!-- ZARVO SCPS=\"FFFFFFFF,40000000\" -->"
           u"<!-- ZARVO POS=\"35,139\" --></TD>\r\n"),
      5);
}

TEST(ListSafety, ColoursAreSixDigitsAndAWiderOneIsRefusedWithAMessage) {
  const ustring line = placestore::CShsItemk().Get_Itemtype(206);
  CShsData sx;
  Notices notices;
  ReadPage(Body(u"<TR><TD><A ALT=\"a()\" TYPE=\"" + line + u"\" COLOR=\"#FF80\" POS=\"35,139\">a</a></TD>\r\n"
                u"<TR><TD><A ALT=\"b()\" TYPE=\"" + line + u"\" COLOR=\"#1000000\" POS=\"35,139\">b</a></TD>\r\n"
                u"<TR><TD><A ALT=\"c()\" TYPE=\"" + line + u"\" CODE=\"16777216\" POS=\"35,139\">c</a></TD>\r\n"),
           sx, &notices);
  ASSERT_EQ(sx.Shsmax(), 3);
  EXPECT_EQ(sx.Get_Shscode(1), 0x80FF00);
  EXPECT_EQ(sx.Get_Shscode(2), 0);
  EXPECT_EQ(sx.Get_Shscode(3), 0);
  EXPECT_EQ(notices.errors, (std::vector<std::pair<int32_t, ustring>>{{6, u"z_Htmlmapcode"}, {6, u"z_Htmlmapcode"}}));
  TempDir dir;
  const ustring saved = Save(sx, dir);
  EXPECT_NE(saved.find(u"COLOR=\"#00FF80\""), ustring::npos);
  EXPECT_NE(saved.find(u"COLOR=\"#000000\""), ustring::npos);
}

TEST(ListSafety, CsvCellsThatLookLikeFormulasAreWrittenAsTextAndReadBack) {
  const std::vector<ustring> texts = {u"=1+1", u"+x", u"-y", u"@SUM(A1)", u"'=q", u"''-r", u"'plain", u"a=b", u""};
  CShsData sx;
  SetBuilder b(sx);
  for (const ustring& t : texts) b.Add({u"n" + t, t, 130, 1, 1397000, 356000, {}, 0, 0, {t, t, u""}, t});
  b.Add({u"=HYPERLINK(\"http://x\")", u"", 130, 1, 1397000, 356000});
  TempDir dir;
  const ustring f = dir.File("l.csv");
  CShsFCsv().Make_Csv(f, u"", static_cast<int32_t>(b.All().size()), b.All(), sx, 0, u"");
  const ustring text = runtime::ReadAllText(f);
  EXPECT_NE(text.find(u"\r\n'=HYPERLINK(\"http://x\"),"), ustring::npos) << runtime::ToUtf8(text);
  EXPECT_NE(text.find(u",'=1+1,"), ustring::npos);
  EXPECT_NE(text.find(u",'''-r,"), ustring::npos);
  EXPECT_NE(text.find(u",'plain,"), ustring::npos);
  CShsData back;
  int32_t line = 0;
  CShsFCsv().JFilereadsubCSV(1, line, text, back);
  ASSERT_EQ(back.Shsmax(), sx.Shsmax());
  for (int32_t n = 1; n <= sx.Shsmax(); ++n) {
    EXPECT_EQ(back.Get_Shsname(n), sx.Get_Shsname(n));
    EXPECT_EQ(back.Get_Shssyomi(n), sx.Get_Shssyomi(n));
    EXPECT_EQ(back.Get_flink(n, 1), sx.Get_flink(n, 1));
    EXPECT_EQ(CShsFsub::PlainInfo(back, n), CShsFsub::PlainInfo(sx, n));
  }
}

}  // namespace
}  // namespace placefiles::test
