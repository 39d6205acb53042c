// The native list reader on hand-made and hostile pages: what each page
// must read as, item by item.
#include "placefiles/CShsFHtm.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "geo/CZahyo.h"
#include "placestore/CShsItemk.h"
#include "runtime/Number.h"

namespace placefiles::test {
namespace {

using geo::CZahyo;

// Lat and Lon do the same conversion; the two names only tell the reader which axis a number
// belongs to. The packed value 35.4012 is 35 degrees 40 minutes 12 seconds, or 35.67 degrees, and
// gives 356700.
int32_t Lat(float dms) { return CZahyo::HTtoLHT(dms); }
int32_t Lon(float dms) { return CZahyo::HTtoLHT(dms); }
// Looks the number up by word, so the cases for lines and rivers hold whatever number the table
// assigns.
uint8_t KindOf(const ustring& word) { return placestore::CShsItemk().Get_Itemkubun(word); }

// The position expected for an item whose page gives none that can be read: 139.5 degrees east and
// 35 degrees north, in ten-thousandths of a degree.
constexpr int32_t kDefX = 1395000, kDefY = 350000;

struct Want {
  ustring name;
  ustring yomi;
  // Without TYPE an item is expected as 130, and a TYPE word that is not known gives 0. The words
  // 点1, 点2 and 点3 give 130, 131 and 132.
  uint8_t kind;
  // An anchor without VL gets 7 and plain list text gets 0. The word select, in either case and
  // with blanks around it, gives 20.
  uint8_t level;
  // x is the longitude and y the latitude, while POS and SCPS in the pages name the latitude
  // first. The pair SCPS="FFFFFFFB,1" therefore means y = -5 and x = 1.
  int32_t x, y;     // the item's position (a line's first point)
  int points = -1;  // a line's point count; -1 for point items
};

struct PageCase {
  // Shown with a failure through SCOPED_TRACE, so it has to identify the case by itself.
  const char* what;
  ustring page;
  std::vector<Want> items;
};

// The head is there so that reading begins at BODY, as on a full page. Cases about a missing BODY
// or TITLE write their page out instead of calling this.
ustring Body(const ustring& rows) {
  return u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><TABLE>\r\n" + rows + u"</TABLE></BODY></HTML>";
}

// Where numbers are written out they were worked by hand. "35.401236" is 35 degrees 40 minutes
// 12.36 seconds, and as one unit is 0.36 seconds it gives 356701, one more than "35.4012". SCPS
// holds 32-bit hexadecimal: FFFFFFFB is -5, while the short 9C40 is a positive 40000. dLAT and
// dLON are plain decimal degrees, so 35.67 gives 356700.
std::vector<PageCase> Cases() {
  int32_t navX = 0, navY = 0;
  // The text must stay the same as in the navigation case below, or the two positions no longer
  // describe the same input.
  CZahyo::NavintoLHT(u"北緯 035-30-45.0   東経 139-45-30.0", navX, navY);
  int32_t skpX = 0, skpY = 0;
  // The two numbers stand in the same order as in the SKP attribute of the sky case.
  CZahyo::SEKItoLHT(123000.0f, 452000.0f, skpX, skpY);
  // These start as the plain conversion of the POS in the datum case. The shift changes them in
  // place, so it has to run before the table is built. The case with TOKYO only in a name, a
  // reading or a link uses the same POS and expects the unshifted pair, which keeps the two
  // behaviours apart.
  int32_t tkX = Lon(139.4445f), tkY = Lat(35.393f);
  CZahyo::TokyoToWGS84(tkX, tkY);
  return {
      {"POS form, as written",
       Body(u"<TR><TD><A HREF=\"\" ALT=\"北公園(きたこうえん)\" POS=\"35.4012,139.3005\" TYPE=\"点1\" "
            u"VL=\"3\">北公園</a>桜の名所</TD>\r\n"),
       {{u"北公園", u"きたこうえん", 130, 3, 1395014, 356700}}},
      {"fine POS form keeps the unit",
       Body(u"<TR><TD><A ALT=\"f\" POS=\"35.401236,139.300504\">f</a></TD>"),
       {{u"f", u"", 130, 7, 1395014, 356701}}},
      {"SCPS form, negative eight digits and short hex",
       Body(u"<TR><TD><A ALT=\"s\" SCPS=\"FFFFFFFB,1\">s</a></TD><TR><TD><A ALT=\"t\" "
            u"SCPS=\"9C40,1\">t</a></TD>"),
       {{u"s", u"", 130, 7, 1, -5}, {u"t", u"", 130, 7, 1, 40000}}},
      {"dLAT and dLON unquoted",
       Body(u"<TR><TD><A ALT=\"d\" dLAT=35.67 dLON=139.5014>d</a></TD>"),
       {{u"d", u"", 130, 7, 1395014, 356700}}},
      {"navigation text",
       Body(u"<TR><TD><A ALT=\"n\" 北緯 035-30-45.0   東経 139-45-30.0>n</a></TD>"),
       {{u"n", u"", 130, 7, navX, navY}}},
      {"sky position",
       Body(u"<TR><TD><A ALT=\"k\" SKP=\"123000,452000\">k</a></TD>"),
       {{u"k", u"", 130, 7, skpX, skpY}}},
      {"POS without comma decides: no position",
       Body(u"<TR><TD><A ALT=\"p\" POS=\"35.3\" SCPS=\"1,1\">p</a></TD>"),
       {{u"p", u"", 130, 7, kDefX, kDefY}}},
      {"lower case tags, attributes in another order",
       Body(u"<tr><td><a type=\"川\" pos=\"35.3,135.1\" alt=\"川(かわ)\" href=\"x\">川</a></td>"),
       {{u"川", u"かわ", KindOf(u"川"), 7, Lon(135.1f), Lat(35.3f)}}},
      {"unquoted ALT",
       Body(u"<TR><TD><A ALT=富士山(ふじさん) POS=\"35.2,138.4\">x</a></TD>"),
       {{u"富士山", u"ふじさん", 130, 7, Lon(138.4f), Lat(35.2f)}}},
      {"plain text between item-ending tags",
       u"<BODY><UL><LI>東京<LI>大阪(おおさか)</UL>",
       {{u"東京", u"", 130, 0, kDefX, kDefY}, {u"大阪", u"おおさか", 130, 0, kDefX, kDefY}}},
      {"anchor without ALT gives no item",
       u"<BODY><UL><LI><A HREF=\"a.htm\">東京</A></UL>",
       {}},
      {"unknown kind word",
       Body(u"<TR><TD><A ALT=\"u\" TYPE=\"謎\" POS=\"35,139\">u</a></TD>"),
       {{u"u", u"", 0, 7, Lon(139), Lat(35)}}},
      {"IMG inside the information text keeps the item",
       Body(u"<TR><TD><A ALT=\"x\" POS=\"35.3,139.4\" TYPE=\"点2\" VL=\"5\">x</a>説明<IMG "
            u"SRC=\"p.gif\" ALT=\"写真\">続き</TD>"),
       {{u"x", u"", 131, 5, Lon(139.4f), Lat(35.3f)}}},
      {"IMG carries an item of its own text",
       u"<BODY><LI><IMG SRC=\"p.gif\" ALT=\"池\" POS=\"35.1,139.1\" TYPE=\"点3\">",
       {{u"池", u"", 132, 7, Lon(139.1f), Lat(35.1f)}}},
      {"point comment after a point item is passed over",
       Body(u"<TR><TD><A ALT=\"p\" POS=\"35.3,139.4\">p</a><!-- ZARVO POS=\"36,140\" --></TD>"),
       {{u"p", u"", 130, 7, Lon(139.4f), Lat(35.3f)}}},
      {"line with its points",
       Body(u"<TR><TD><A HREF=\"\" ALT=\"散歩道()\" POS=\"35.4000,139.3000\" TYPE=\"線\" VL=\"0\" "
            u"COLOR=\"#FF0000\">散歩道</a><!-- ZARVO POS=\"35.4010,139.3010\" -->\r\n"
            u"<!-- ZARVO POS=\"35.4020,139.3005\" --></TD>"),
       {{u"散歩道", u"", KindOf(u"線"), 0, Lon(139.3f), Lat(35.4f), 3}}},
      {"line without anchor position takes the comments' points",
       Body(u"<TR><TD><A ALT=\"l\" TYPE=\"線\">l</a><!-- ZARVO POS=\"35.1,139.1\" -->"
            u"<!-- ZARVO POS=\"35.2,139.2\" --></TD>"),
       {{u"l", u"", KindOf(u"線"), 7, Lon(139.1f), Lat(35.1f), 2}}},
      {"line without any position gets one default point",
       Body(u"<TR><TD><A ALT=\"m\" TYPE=\"線\">m</a></TD>"),
       {{u"m", u"", KindOf(u"線"), 7, kDefX, kDefY, 1}}},
      {"attribute names inside a link are no attributes",
       Body(u"<TR><TD><A HREF=\"a.cgi?CODE=12&TYPE=線&VL=9&POS=1,2&ALT=z\" ALT=\"q\" "
            u"POS=\"35.3,139.4\">q</a></TD>"),
       {{u"q", u"", 130, 7, Lon(139.4f), Lat(35.3f)}}},
      {"TOKYO in a name, a reading or a link shifts nothing",
       Body(u"<TR><TD><A HREF=\"http://tokyo.example/\" ALT=\"TOKYO TOWER(tokyo)\" "
            u"POS=\"35.393,139.4445\">TOKYO</a></TD>"),
       {{u"TOKYO TOWER", u"tokyo", 130, 7, Lon(139.4445f), Lat(35.393f)}}},
      {"the page's own Tokyo datum mark shifts",
       Body(u"<TR><TD><A ALT=\"a\" POS=\"35.393,139.4445\" TOKYO>a</a></TD><TR><TD><A ALT=\"b\" "
            u"POS=\"35.393,139.4445\" DATUM=\"tokyo\">b</a></TD>"),
       {{u"a", u"", 130, 7, tkX, tkY}, {u"b", u"", 130, 7, tkX, tkY}}},
      {"escaped quotes and brackets in names",
       Body(u"<TR><TD><A ALT=\"a&#40;b&#41;&quot;c&lt;&amp;(よ&#41;み)\" POS=\"35,139\">x</a></TD>"),
       {{u"a(b)\"c<&", u"よ)み", 130, 7, Lon(139), Lat(35)}}},
      {"unescaped brackets cut the name as they always did",
       Body(u"<TR><TD><A ALT=\"a(b)(c)\" POS=\"35,139\">x</a></TD><TR><TD><A ALT=\"A&B\" "
            u"POS=\"35,139\">x</a></TD>"),
       {{u"a", u"b", 130, 7, Lon(139), Lat(35)}, {u"A&B", u"", 130, 7, Lon(139), Lat(35)}}},
      {"references in a visible name",
       u"<BODY><LI>A&amp;B&lt;C&gt;</UL>",
       {{u"A&B<C>", u"", 130, 0, kDefX, kDefY}}},
      {"without BODY reading starts at </TITLE>",
       u"<A ALT=\"head\" POS=\"1,1\">h</a><TITLE>t</TITLE><A ALT=\"body\" POS=\"35,139\">b</a>",
       {{u"body", u"", 130, 7, Lon(139), Lat(35)}}},
      {"without BODY and TITLE reading starts at the first character",
       u"<A ALT=\"one\" POS=\"35,139\">1</a><HR><A ALT=\"two\" POS=\"36,139\">2</a>",
       {{u"one", u"", 130, 7, Lon(139), Lat(35)}, {u"two", u"", 130, 7, Lon(139), Lat(36)}}},
      {"comment without blank ends an item and is no point",
       Body(u"<TR><TD><A ALT=\"l\" TYPE=\"線\" POS=\"35,139\">l</a><!--ZARVO POS=\"35.1,135.1\" -->"
            u"</TD>"),
       {{u"l", u"", KindOf(u"線"), 7, Lon(139), Lat(35), 1}}},
      {"text after the last tag belongs to no item",
       u"<BODY><UL><LI>東京</UL>大阪",
       {{u"東京", u"", 130, 0, kDefX, kDefY}}},
      {"a page without tags gives nothing",
       u"東京", {}},
      {"level SELECT and a code through a single",
       Body(u"<TR><TD><A ALT=\"s\" POS=\"35,139\" VL=\" select \">s</a></TD>"),
       {{u"s", u"", 130, 20, Lon(139), Lat(35)}}},
      {"truncated inside an anchor",
       Body(u"<TR><TD><A ALT=\"a\" POS=\"35,139\">a</a></TD>\r\n") + u"<TR><TD><A ALT=\"b\" POS=\"3",
       {{u"a", u"", 130, 7, Lon(139), Lat(35)}}},
      {"truncated inside a line's point comments",
       u"<BODY><TR><TD><A ALT=\"l\" TYPE=\"線\" POS=\"35,139\">l</a><!-- ZARVO POS=\"35.1,139.1\" -->"
       u"<!-- ZARVO POS=\"35.2,",
       {{u"l", u"", KindOf(u"線"), 7, Lon(139), Lat(35), 2}}},
  };
}

// Compares a set with the wanted list, item by item from number 1. An ASSERT that fails leaves
// only this function, so the calling test goes on with its next page.
void ExpectItems(const CShsData& sx, const std::vector<Want>& want, const char* what) {
  SCOPED_TRACE(what);
  // The count comes first because the loop below reads as many items as are wanted; with fewer in
  // the set it would ask for numbers that were never filled.
  ASSERT_EQ(sx.Shsmax(), static_cast<int32_t>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i) + 1;
    const Want& w = want[i];
    // Adds the item number to a failure message, next to the name of the page.
    SCOPED_TRACE(n);
    EXPECT_EQ(sx.Get_Shsname(n), w.name);
    EXPECT_EQ(sx.Get_Shssyomi(n), w.yomi);
    EXPECT_EQ(sx.Get_Shskubun(n), w.kind);
    EXPECT_EQ(sx.Get_Shspl(n), w.level);
    EXPECT_EQ(sx.Get_Shspx(n), w.x);
    EXPECT_EQ(sx.Get_Shspy(n), w.y);
    // Only lines carry a point count. For an item left at -1 nothing is checked here, not even
    // that it is no line.
    if (w.points >= 0) {
      EXPECT_TRUE(sx.IsLine(n));
      // LinePointmax is the last index counted from 0, so a line with its anchor position and two
      // point comments has 2 there and 3 points.
      EXPECT_EQ(sx.LinePointmax(n) + 1, w.points);
      // px and py are the first and last index of the line's points in the store that the lines of
      // a set share, so they must lie inside its used part.
      EXPECT_GE(sx.Item(n)->px, 0);
      EXPECT_LE(sx.Item(n)->py, sx.TotalLineEnd());
    }
  }
}

TEST(CShsFHtm, PagesReadAsTheyMust) {
  for (const PageCase& c : Cases()) {
    // A new set and a new list of notices for each page keep items and errors of one case out of
    // the next.
    CShsData sx;
    Notices notices;
    ReadPage(c.page, sx, &notices);
    ExpectItems(sx, c.items, c.what);
    // Pages cut off in the middle of a tag are among the cases, and they too must end without an
    // error being raised.
    EXPECT_TRUE(notices.errors.empty()) << c.what;
  }
}

TEST(CShsFHtm, LineEndsDoNotMatter) {
  const ustring rows =
      u"<TR><TD><A HREF=\"\" ALT=\"a(あ)\" POS=\"35.4012,139.3005\" TYPE=\"点1\" VL=\"3\">a</a>x<BR>\r\ny</TD>\r\n"
      u"<TR><TD><A ALT=\"l\" POS=\"35.4,139.3\" TYPE=\"線\" VL=\"0\">l</a><!-- ZARVO POS=\"35.5,139.3\" -->\r\n"
      u"<!-- ZARVO POS=\"35.6,139.3\" --></TD>\r\n";
  const ustring crlf = Body(rows);
  // The page is rewritten once with CR alone and once with LF alone, and each version must give
  // the same items as the CRLF original.
  for (const ustring& eol : {ustring(u"\r"), ustring(u"\n")}) {
    ustring other;
    for (size_t i = 0; i < crlf.size(); ++i) {
      // At the last character only one is left to compare, which cannot equal the pair, so the
      // loop needs no check of its own for the end.
      if (crlf.compare(i, 2, u"\r\n") == 0) {
        other += eol;
        // Steps over the LF of the pair; without it each line end would turn into the new one
        // followed by a stray LF.
        ++i;
      } else {
        other.push_back(crlf[i]);
      }
    }
    CShsData a, b;
    ReadPage(crlf, a);
    ReadPage(other, b);
    // Both counts are pinned before the loop, so two sets that are equally empty cannot pass as
    // equal.
    ASSERT_EQ(a.Shsmax(), 2);
    ASSERT_EQ(b.Shsmax(), 2);
    for (int32_t n = 1; n <= 2; ++n) {
      EXPECT_EQ(a.Get_Shsname(n), b.Get_Shsname(n));
      EXPECT_EQ(a.Get_Shskubun(n), b.Get_Shskubun(n));
      EXPECT_EQ(a.Get_Shspx(n), b.Get_Shspx(n));
      EXPECT_EQ(a.Get_Shspy(n), b.Get_Shspy(n));
      EXPECT_EQ(a.LinePointmax(n), b.LinePointmax(n));
    }
  }
}

TEST(CShsFHtm, InformationTextIsTheStretchOfItsItem) {
  CShsData sx;
  ReadPage(Body(u"<TR><TD><A ALT=\"x\" POS=\"35,139\">x</a>説明<IMG SRC=\"p.gif\">続き</TD>\r\n"), sx);
  ASSERT_EQ(sx.Shsmax(), 1);
  // The text runs from the item's own anchor tag through the line end behind </TD>, with its tags
  // kept. Get_Johoonly takes the tags out and the anchor's visible name with them, which leaves
  // the words on both sides of the image.
  EXPECT_EQ(sx.Get_Joho(1),
            u"<A ALT=\"x\" POS=\"35,139\">x</a>説明<IMG SRC=\"p.gif\">続き</TD>\r\n");
  EXPECT_EQ(sx.SeekImg(1), u"p.gif");
  EXPECT_EQ(sx.Get_Johoonly(1), u"説明続き");
}

TEST(CShsFHtm, ContentCommentsAreKeptInOrder) {
  CShsData sx;
  ReadPage(Body(u"<!-- ZARVOCONT SHS=\"+1\" --><TR><TD><A ALT=\"x\" POS=\"35,139\">x</a></TD>"
                u"<!-- zarvocont AUTORUN=\"3\" -->"),
           sx);
  // The comments are joined with nothing between them and keep their own spelling, although the
  // mark is found in either case. They add no item, so the count stays at 1.
  EXPECT_EQ(sx.Htmlcontstr(), u"<!-- ZARVOCONT SHS=\"+1\" --><!-- zarvocont AUTORUN=\"3\" -->");
  EXPECT_EQ(sx.Shsmax(), 1);
}

TEST(CShsFHtm, FieldsOfTheAttributes) {
  CShsData sx;
  ReadPage(Body(u"<TR><TD><A HREF=\"h1\" HREF2=\"h2\" HREF3=\"h&quot;3\" ALT=\"c\" POS=\"35,139\" "
                u"CODE=\"16777217\">c</a></TD>"
                u"<TR><TD><A ALT=\"v\" POS=\"35,139\" TYPE=\"湖\" VAL=\"12.12\">v</a></TD>"
                u"<TR><TD><A ALT=\"r\" POS=\"35,139\" TYPE=\"円\" COLOR=\"#FF0000\">r</a></TD>"
                u"<TR><TD><A ALT=\"k\" POS=\"35,139\" COLOR=\"#FF0000\" VAL=\"3\">k</a></TD>"),
           sx);
  ASSERT_EQ(sx.Shsmax(), 4);
  EXPECT_EQ(sx.Get_flink(1, 1), u"h1");
  EXPECT_EQ(sx.Get_flink(1, 2), u"h2");
  // The reference &quot; is resolved in links as well as in names.
  EXPECT_EQ(sx.Get_flink(1, 3), u"h\"3");
  // The code passes through a single, which has 24 bits of precision: 16777217 is 2^24 + 1 and
  // rounds to 16777216.
  EXPECT_EQ(sx.Get_Shscode(1), 16777216);
  // The size is kept in hundredths here: 12.12 becomes 1212.
  EXPECT_EQ(sx.Get_Shsvsize(2), 1212);
  // The red part, written first in #FF0000, ends up in the lowest byte of the stored value.
  EXPECT_EQ(sx.Get_Shscode(3), 255);  // red as the colour value
  // COLOR and VAL count only with TYPE.
  EXPECT_EQ(sx.Get_Shscode(4), 0);
  EXPECT_EQ(sx.Get_Shsvsize(4), 0);
}

TEST(CShsFHtm, BadLevelIsReportedAndLeavesTheLevel) {
  CShsData sx;
  Notices notices;
  ReadPage(Body(u"<TR><TD><A ALT=\"x\" POS=\"35,139\" VL=\"300\">x</a></TD>"), sx, &notices);
  ASSERT_EQ(sx.Shsmax(), 1);
  // The item itself survives. Its level is 0 and not the 7 of an anchor without VL, because 300
  // does not fit the eight bits a level is held in here.
  EXPECT_EQ(sx.Get_Shspl(1), 0);
  ASSERT_EQ(notices.errors.size(), 1u);
  EXPECT_EQ(notices.errors[0].first, 6);
  EXPECT_EQ(notices.errors[0].second, u"z_Htmlmapcode");
}

TEST(CShsFHtm, LayerFilterDropsOnlyFullyDescribedItems) {
  CShsData sx;
  // The last argument of ReadPage is the deepest level let in. The first anchor has no VL, so its
  // level is 7 and it is dropped; the second sits exactly on the limit of 5 and stays.
  ReadPage(Body(u"<TR><TD><A ALT=\"deep\" POS=\"35,139\" TYPE=\"線\">d</a><!-- ZARVO POS=\"36,139\" -->"
                u"</TD><TR><TD><A ALT=\"kept\" POS=\"35,139\" VL=\"5\">k</a></TD><LI>平文"),
           sx, nullptr, false, 5);
  ASSERT_EQ(sx.Shsmax(), 2);
  // The dropped item leaves no gap: the next one takes number 1.
  EXPECT_EQ(sx.Get_Shsname(1), u"kept");
  EXPECT_EQ(sx.Get_Shsname(2), u"平文");
  // -1 means that no point index is in use. Had the two points stayed, this would be 1.
  EXPECT_EQ(sx.RegLineEnd(), -1);  // the dropped line gave its points back
}

TEST(CShsFHtm, PointsContinueAcrossLinesAndManyItems) {
  ustring rows;
  // Each of the 250 lines has two points, one from its anchor and one from its comment, so the set
  // needs 500 indexes, 0 to 499.
  for (int i = 0; i < 250; ++i) {
    rows += u"<TR><TD><A ALT=\"l" + runtime::CStr(i) +
            u"\" TYPE=\"線\" SCPS=\"1,2\">l</a><!-- ZARVO SCPS=\"3,4\" --></TD>\r\n";
  }
  CShsData sx;
  int32_t lineofset = 0;
  CShsFHtm parser;
  parser.JFilereadsubHTML(1, lineofset, Body(rows), sx);
  ASSERT_EQ(sx.Shsmax(), 250);
  EXPECT_EQ(lineofset, 499);
  EXPECT_EQ(sx.RegLineEnd(), 499);
  // The 249 lines before this one hold 2 * 249 = 498 points, numbered 0 to 497, so its own begin
  // at 498.
  EXPECT_EQ(sx.Item(250)->px, 498);
  // SCPS="3,4" names the latitude first, so the x of the second point is 4.
  EXPECT_EQ(sx.Get_LineX(250, 1), 4);
  EXPECT_GE(sx.ShsUbound(), 251);
  EXPECT_EQ(sx.Get_Shskubun(251), 1);  // the reset slot after the last item
}

// In link mode, switched on by the last argument of ReadPage, the page adds no items. It fills
// links and texts of items already in the set, found by their CODE. Code 999 matches none and is
// ignored; 13101 comes twice, and the later row replaces what the earlier one gave. 港区 is not on
// the page and keeps its empty link.
TEST(CShsFHtm, LinkModeGivesTextsToTheItemWithTheCode) {
  CShsData sx;
  SetBuilder b(sx);
  ItemSpec a{u"千代田区"};
  a.kind = 27;
  a.code = 13101;
  b.Add(a);
  ItemSpec other{u"港区"};
  other.kind = 27;
  other.code = 13103;
  b.Add(other);
  sx.Set_Johostr(2, u"");
  ReadPage(u"<BODY><TABLE><TR><TD><A HREF=\"l1\" HREF2=\"\" HREF3=\"\" CODE=\"999\">x</A>no</TD>"
           u"<TR><TD><A HREF=\"first\" CODE=\"13101\">千代田区</A>一</TD>"
           u"<TR><TD><A HREF=\"second\" HREF3=\"s3\" CODE=\"13101\">千代田区</A>二</TD></TABLE>",
           sx, nullptr, true);
  EXPECT_EQ(sx.Shsmax(), 2);
  EXPECT_EQ(sx.Get_flink(1, 1), u"second");
  EXPECT_EQ(sx.Get_flink(1, 3), u"s3");
  EXPECT_EQ(sx.Get_Johoonly(1), u"二");
  EXPECT_EQ(sx.Get_flink(2, 1), u"");
  EXPECT_EQ(sx.Get_Shsname(1), u"千代田区");
}

}  // namespace
}  // namespace placefiles::test
