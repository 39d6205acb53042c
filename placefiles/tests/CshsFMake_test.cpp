// The native list writer: the page layout it writes, its failures, and the
// round trip of random sets through the writer and the reader.
#include "placefiles/CshsFMake.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "placefiles/CShsFHtmS.h"
#include "geo/CZahyo.h"
#include "placefiles/ListText.h"
#include "placestore/CShsItemk.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace placefiles::test {
namespace {

namespace ShsKind = placestore::ShsKind;

// Carries the title T, which is also the default title in Write. Tests compare whole pages against
// this text, the rows and kFoot, so a change to one line end or quote in the layout fails them.
const ustring kHead =
    u"<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"ZarvoGn 1.05\">\r\n<TITLE>T</TITLE>\r\n"
    u"</HEAD>\r\n<BODY>\r\n<TABLE>\r\n";
const ustring kFoot = u"</TABLE>\r\n</BODY>\r\n</HTML>\r\n";

// The page is read into the returned string before dir goes out of scope, because the TempDir
// destructor removes the folder and the file with it.
ustring Write(CShsData& sx, const std::vector<int32_t>& items, int16_t style = 0,
              const ustring& content = u"", const ustring& title = u"T") {
  TempDir dir;
  const ustring f = dir.File("list.zml");
  CshsFMake w;
  w.MakeHtml2(f, title, static_cast<int32_t>(items.size()), items, sx, style, content);
  return runtime::ReadAllText(f);
}

TEST(CshsFMake, RowsAsThePagesHaveThem) {
  CShsData sx;
  SetBuilder b(sx);
  ItemSpec park{u"北公園", u"きたこうえん"};
  park.level = 3;
  park.x = 1395014;
  park.y = 356700;
  park.info = u"桜の名所";
  b.Add(park);
  ItemSpec path{u"散歩道"};
  path.kind = 206;
  // The low byte of a colour code is red, while the page writes red first: 255 (0x0000FF) becomes
  // #FF0000.
  path.code = 255;  // red
  // Pairs are x (longitude) then y (latitude), in 1/10000 degree, but the page writes latitude
  // first, as degrees.minutes-seconds. 356694 is 35.6694 degrees, or 35° 40' 9.84", which gives
  // 35.4010. The first point goes into the A tag and each later one into a ZARVO comment of its
  // own.
  path.points = {{1395000, 356667}, {1395028, 356694}, {1395014, 356722}};
  b.Add(path);
  EXPECT_EQ(Write(sx, b.All()),
            kHead +
                u"<TR><TD><A HREF=\"\" ALT=\"北公園(きたこうえん)\" POS=\"35.4012,139.3005\" "
                u"TYPE=\"点1\" VL=\"3\">北公園</a>桜の名所</TD>\r\n"
                u"<TR><TD><A HREF=\"\" ALT=\"散歩道()\" POS=\"35.4000,139.3000\" TYPE=\"線\" "
                u"VL=\"0\" COLOR=\"#FF0000\">散歩道</a><!-- ZARVO POS=\"35.4010,139.3010\" -->\r\n"
                u"<!-- ZARVO POS=\"35.4020,139.3005\" --></TD>\r\n" +
                kFoot);
}

// Second and third links where an item has them, and a text of several
// lines with a break before each later line.
TEST(CshsFMake, RowsWithLinksAndInformationLines) {
  CShsData sx;
  SetBuilder b(sx);
  ItemSpec both{u"駅", u"えき"};
  both.links[0] = u"a.htm";
  both.links[1] = u"b.htm";
  both.links[2] = u"c.htm";
  both.info = u"一行目\r\n二行目";
  b.Add(both);
  ItemSpec third{u"港"};
  third.links[2] = u"c.htm";
  third.info = u"一行";
  b.Add(third);
  // HREF is written even when the first link is empty, but HREF2 and HREF3 only when they hold a
  // link. The second item therefore has HREF="" followed directly by HREF3.
  EXPECT_EQ(Write(sx, b.All()),
            kHead +
                u"<TR><TD><A HREF=\"a.htm\" HREF2=\"b.htm\" HREF3=\"c.htm\" ALT=\"駅(えき)\" "
                u"POS=\"00.0000,000.0000\" TYPE=\"点1\" VL=\"0\">駅</a>一行目<BR>\r\n二行目</TD>\r\n"
                u"<TR><TD><A HREF=\"\" HREF3=\"c.htm\" ALT=\"港()\" POS=\"00.0000,000.0000\" "
                u"TYPE=\"点1\" VL=\"0\">港</a>一行</TD>\r\n" +
                kFoot);
}

TEST(CshsFMake, EmptyPagesAndContentLines) {
  TempDir dir;
  CshsFMake w;
  w.MakeHtmlNew(dir.File("new.zml"), u"T");
  EXPECT_EQ(runtime::ReadAllText(dir.File("new.zml")), kHead + kFoot);

  CShsData sx;
  // This exact word is replaced by a ZARVOCONT comment, whereas the lower-case word below is
  // written as it stands on a line of its own.
  EXPECT_EQ(Write(sx, {}, 0, u"JOHOZERO_FIT"),
            kHead + u"<!-- ZARVOCONT JOHOHEIGHT=\"0\" LISTFIT=\"1\" -->\r\n" + kFoot);
  EXPECT_EQ(Write(sx, {}, 0, u"johozero"), kHead + u"johozero\r\n" + kFoot);
  // The ampersand of the title is escaped as well, so a title that already reads &amp; becomes
  // &amp;amp; and comes back as the five characters it was.
  EXPECT_EQ(Write(sx, {}, 0, u"", u"<TITLE>&amp;</TITLE>"),
            u"<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"ZarvoGn 1.05\">\r\n"
            u"<TITLE>&lt;TITLE&gt;&amp;amp;&lt;/TITLE&gt;</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE>\r\n" +
                kFoot);
}

TEST(CshsFMake, SkipsEmptyDeletedAndMissingItems) {
  CShsData sx;
  SetBuilder b(sx);
  ItemSpec nothing{u""};
  // Kind 0 together with an empty name makes an item empty. The third item has no name either, but
  // its default kind 130 is enough to give it a row.
  nothing.kind = 0;
  b.Add(nothing);
  ItemSpec deleted{u""};
  deleted.kind = ShsKind::Deleted;
  b.Add(deleted);
  ItemSpec unnamed{u""};
  b.Add(unnamed);
  // Numbers 77 and -4 lie outside the set of three items. They must be passed over without an
  // error, although the count handed to the writer is 5.
  const ustring page = Write(sx, {1, 2, 3, 77, -4});
  EXPECT_EQ(page, kHead +
                      u"<TR><TD><A HREF=\"\" ALT=\"()\" POS=\"00.0000,000.0000\" TYPE=\"点1\" "
                      u"VL=\"0\"></a></TD>\r\n" +
                      kFoot);
}

TEST(CshsFMake, FailedWriteIsReportedThrownAndLeavesTheFile) {
  TempDir dir;
  CShsData sx;
  Notices notices;
  CshsFMake w(&notices);
  // TempDir creates only its own folder, so the path through "missing" cannot be opened and the
  // write fails.
  EXPECT_THROW(w.MakeHtmlNew(dir.File("missing/x.zml"), u"T"), runtime::Error);
  ASSERT_EQ(notices.errors.size(), 1u);
  EXPECT_EQ(notices.errors[0].second, u"make_Html");

  // Emptied so that the last check sees only the second write: setNoErr silences the notice, but
  // the exception must still come.
  notices.errors.clear();
  w.setNoErr(true);
  EXPECT_THROW(w.MakeSysLink(dir.File("missing/LINKS.HTM"), u"LINKS", sx), runtime::Error);
  EXPECT_TRUE(notices.errors.empty());
}

TEST(CshsFMake, SystemLinkFile) {
  CShsData sx;
  SetBuilder b(sx);
  ItemSpec ward{u"千代田区"};
  ward.kind = 27;
  ward.code = 1100;
  ward.links[0] = u"http://a/?x=\"1\"";
  b.Add(ward);
  ItemSpec other{u"富士山"};
  other.kind = 28;
  other.links[0] = u"http://b/";
  b.Add(other);
  // Has the same kind as the first item but neither link nor code, so it must get no row, while
  // the item before it is left out despite its link.
  ItemSpec quiet{u"港区"};
  quiet.kind = 27;
  b.Add(quiet);
  TempDir dir;
  CshsFMake w;
  w.MakeSysLink(dir.File("LINKS.HTM"), u"LINKS", sx);
  const ustring page = runtime::ReadAllText(dir.File("LINKS.HTM"));
  // The code is padded to five digits, 1100 giving 01100. Unlike the list page, this one writes
  // HREF2 and HREF3 even when they are empty.
  EXPECT_NE(page.find(u"<TR><TD><A HREF=\"http://a/?x=&quot;1&quot;\" HREF2=\"\" HREF3=\"\" "
                      u"CODE=\"01100\">千代田区</A></TD>\r\n"),
            ustring::npos);
  EXPECT_EQ(page.find(u"富士山"), ustring::npos);
  EXPECT_EQ(page.find(u"港区"), ustring::npos);
  EXPECT_NE(page.find(u"<!-- ZARVOCONT JOHOHEIGHT=\"0\" -->"), ustring::npos);
}

TEST(CshsFMake, SearchPage) {
  CShsData sx;
  SetBuilder b(sx);
  ItemSpec ward{u"千代田区", u"ちよだく"};
  ward.kind = 27;
  ward.code = 13101;
  b.Add(ward);
  ItemSpec hill{u"Ueno Hill", u"うえの"};
  b.Add(hill);
  TempDir dir;
  CshsFMake w;
  auto rows = [&](const ustring& word) {
    w.MakeHtmlSearch(dir.File("s.zml"), word, sx, 0);
    const ustring page = runtime::ReadAllText(dir.File("s.zml"));
    int n = 0;
    // Counts the rows by their opening tag; the search resumes at p + 1 because starting at p
    // would find the same tag forever.
    for (size_t p = page.find(u"<TR>"); p != ustring::npos; p = page.find(u"<TR>", p + 1)) ++n;
    return n;
  };
  // The four words try a municipality code, a word that merely starts with a digit, a name in
  // different case, and the beginning of a reading.
  EXPECT_EQ(rows(u"13101"), 1);
  EXPECT_EQ(rows(u"3丁目"), 0);
  EXPECT_EQ(rows(u"ueno"), 1);
  EXPECT_EQ(rows(u"ちよだ"), 1);
}

// Every position form gives back the unit it was written from; positions
// whole seconds hold keep the classic text.
TEST(CShsFsub, PositionTextsKeepTheUnit) {
  CShsFsub sub;
  // One unit is 0.36 seconds. 1395014 is 5.04" past the minute, and the whole second 05 still
  // rounds back to it. Latitude 356701 is 12.36", where 12 would read back as 356700, so two
  // digits for hundredths are added.
  EXPECT_EQ(sub.FormPos(0, 1395014, 356700), u"POS=\"35.4012,139.3005\"");
  EXPECT_EQ(sub.FormPos(0, 1395014, 356701), u"POS=\"35.401236,139.3005\"");
  EXPECT_EQ(sub.FormPos(0, -1, -1), u"POS=\"-00.000036,-000.000036\"");
  std::mt19937 rng(7);
  // The full globe in 1/10000 degree: 180 degrees either way for longitude and 90 for latitude.
  std::uniform_int_distribution<int32_t> lon(-1800000, 1800000), lat(-900000, 900000);
  CShsFHtmS reader;
  for (int i = 0; i < 20000; ++i) {
    const int32_t x = lon(rng), y = lat(rng);
    // Whole-second texts are the ones positions have always had.
    const ustring pos = sub.FormPos(0, x, y);
    // The latitude starts after the five characters POS=" and ends at the comma. The longitude's
    // length is reduced by 2 to leave out the comma and the closing quote.
    const ustring lat0 = pos.substr(5, pos.find(u',') - 5);
    const ustring lon0 = pos.substr(pos.find(u',') + 1, pos.size() - pos.find(u',') - 2);
    // The longest whole-second latitude is 8 characters, as in -35.4012, and the shortest with
    // hundredths is 9, as in 35.401236. Longitudes have one more degree digit, hence the 9 below.
    if (lat0.size() <= 8) {
      ASSERT_EQ(lat0, geo::CZahyo::LHtoHStr(y));
    }
    if (lon0.size() <= 9) {
      ASSERT_EQ(lon0, geo::CZahyo::LTtoTStr(x));
    }
    for (int16_t style : {0, 1, 2, 7}) {
      int32_t rx = 0, ry = 0;
      const ustring text = sub.FormPos(style, x, y);
      ASSERT_TRUE(reader.HtmlPosSub(u"<A " + text + u">", rx, ry)) << style;
      ASSERT_EQ(rx, x) << runtime::ToUtf8(text);
      ASSERT_EQ(ry, y) << runtime::ToUtf8(text);
    }
  }
}

// ---- Round trip ------------------------------------------------------------

// Characters a name, reading, link or text must survive.
const std::vector<ustring> kAwkward = {
    u"(", u")", u"()", u"\"", u"<", u">", u"&", u"&amp;", u"&lt;", u"&#40;", u"&#x41;", u"'",
    u"=", u"POS=", u"TOKYO", u"<TR>", u"</A>", u"<BR>", u"<!-- ZARVO ", u"-->", u" ", u"\t",
    u",", u";", u"\\", u"/", u"東京", u"とうきょう", u"ｶﾀｶﾅ", u"é", u"\U0001F5FB", ustring(1, u'\0'),
    u"〜", u"－", u"∥", u"¬", u"a", u"Z", u"9", u"北緯", u"ZARVOCONT", u"SCPS=1,2"};
const std::vector<ustring> kAwkwardText = {u"\r\n", u"\r", u"\n", u"<P>", u"  "};

// Makes items from a seed. Every draw comes from the one generator, so adding, removing or
// reordering a draw changes all the data that follows for that seed.
class RandomSet {
 public:
  explicit RandomSet(unsigned seed) : rng_(seed) {
    placestore::CShsItemk k;
    for (int kind = 0; kind <= 250; ++kind) {
      // A page names the kind by its type text, so kinds without one are left out, apart from 0.
      // Deleted items are left out because the writer skips them.
      if (kind != ShsKind::Deleted && (kind == 0 || !k.Get_Itemtype(kind).empty())) {
        kinds_.push_back(static_cast<uint8_t>(kind));
      }
    }
  }

  ustring Text(size_t maxChars, bool withLineBreaks) {
    ustring t;
    const int parts = Int(0, 6);
    for (int i = 0; i < parts; ++i) {
      if (withLineBreaks && Int(0, 3) == 0) {
        t += kAwkwardText[Int(0, static_cast<int>(kAwkwardText.size()) - 1)];
      } else {
        t += kAwkward[Int(0, static_cast<int>(kAwkward.size()) - 1)];
      }
    }
    // The cut may fall inside a part, leaving pieces such as "&am" or "<!-- ZA", which must
    // survive as well.
    if (t.size() > maxChars) t.resize(maxChars);
    // Never end inside a surrogate pair.
    if (!t.empty() && t.back() >= 0xD800 && t.back() <= 0xDBFF) t.pop_back();
    return t;
  }

  ItemSpec Item() {
    ItemSpec s;
    s.name = Text(placestore::kShsNameChars, false);
    s.yomi = Text(placestore::kShsNameChars, false);
    s.kind = kinds_[Int(0, static_cast<int>(kinds_.size()) - 1)];
    // The writer skips a kind 0 item without a name, which would shift the numbers of all later
    // items and break the comparison by number.
    if (s.kind == 0 && ListText::TrimView(s.name).empty()) s.name = u"名";
    s.level = static_cast<uint8_t>(Int(0, 255));
    s.x = Int(-1800000, 1800000);
    s.y = Int(-900000, 900000);
    if (ShsKind::IsLineKind(s.kind)) {
      // At least one point, since a line's first point is the position in its A tag.
      const int n = Int(1, 5);
      for (int i = 0; i < n; ++i) s.points.emplace_back(Int(-1800000, 1800000), Int(-900000, 900000));
    }
    if (ShsKind::IsMunicipality(s.kind)) s.code = Int(0, 47999);
    // Six hex digits is the widest colour; the reader refuses a wider one and leaves the code at
    // 0.
    if (ShsKind::IsColourKind(s.kind)) s.code = Int(0, 0xFFFFFF);
    s.size = static_cast<int16_t>(Int(-32768, 32767));
    for (ustring& l : s.links) l = Int(0, 2) == 0 ? ustring() : Text(60, true);
    s.info = Text(200, true);
    if (s.info == u"\r\n") s.info.clear();  // a text of one line break alone reads as empty
    return s;
  }

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
  std::vector<uint8_t> kinds_;
};

// Kinds whose size must survive the round trip. RandomSet gives a size to items of every kind, so
// for the others the sizes are not compared.
bool WritesSize(uint8_t k) {
  return k == 101 || k == 102 || k == 120 || (k >= 160 && k <= 168);
}

// A failed ASSERT leaves only this function, so the caller still goes on to its second cycle. The
// equal item counts checked first make each number n valid in both sets.
void ExpectSameItems(CShsData& a, CShsData& b, int16_t style) {
  ASSERT_EQ(b.Shsmax(), a.Shsmax());
  for (int32_t n = 1; n <= a.Shsmax(); ++n) {
    SCOPED_TRACE(testing::Message() << "item " << n << " " << runtime::ToUtf8(a.Get_Shsname(n)));
    const uint8_t kind = a.Get_Shskubun(n);
    ASSERT_EQ(b.Get_Shsname(n), a.Get_Shsname(n));
    ASSERT_EQ(b.Get_Shssyomi(n), a.Get_Shssyomi(n));
    ASSERT_EQ(b.Get_Shskubun(n), kind);
    ASSERT_EQ(b.Get_Shspl(n), a.Get_Shspl(n));
    if (ShsKind::IsMunicipality(kind) || ShsKind::IsColourKind(kind)) {
      ASSERT_EQ(b.Get_Shscode(n), a.Get_Shscode(n));
    }
    if (WritesSize(kind)) {
      ASSERT_EQ(b.Get_Shsvsize(n), a.Get_Shsvsize(n));
    }
    for (int16_t j = 1; j <= 3; ++j) ASSERT_EQ(b.Get_flink(n, j), a.Get_flink(n, j)) << j;
    ASSERT_EQ(CShsFsub::PlainInfo(b, n), CShsFsub::PlainInfo(a, n));
    // Every position comes back as the set held it, municipalities (kinds
    // 24..27, whose shown position is rounded) included.
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    // StoredPxy has no item argument and works on the item chosen by setSno, so each set must be
    // pointed at n first.
    a.setSno(n);
    a.StoredPxy(ax, ay);
    b.setSno(n);
    b.StoredPxy(bx, by);
    ASSERT_EQ(bx, ax);
    ASSERT_EQ(by, ay);
    if (a.IsLine(n)) {
      ASSERT_EQ(b.LinePointmax(n), a.LinePointmax(n));
      // LinePointmax is the index of the last point, not the count, so the loop includes it: a
      // line of one point has 0.
      for (int32_t i = 0; i <= a.LinePointmax(n); ++i) {
        ASSERT_EQ(b.Get_LineX(n, i), a.Get_LineX(n, i));
        ASSERT_EQ(b.Get_LineY(n, i), a.Get_LineY(n, i));
      }
    }
  }
}

TEST(CshsFMake, RandomSetsReadBackEqual) {
  TempDir dir;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    RandomSet gen(seed);
    CShsData source;
    SetBuilder b(source);
    const int count = gen.Int(1, 120);
    for (int i = 0; i < count; ++i) b.Add(gen.Item());
    // Seeds 1 to 40 run through styles 1, 2 and 0 in turn, so each style gets at least 13 sets.
    const int16_t style = static_cast<int16_t>(seed % 3);
    const ustring title = gen.Text(40, false);
    const ustring content = u"<!-- ZARVOCONT SHS=\"+1\" -->";

    const ustring f = dir.File("round.zml");
    Notices notices;
    CshsFMake w(&notices);
    w.MakeHtml2(f, title, count, b.All(), source, style, content);
    const ustring page = runtime::ReadAllText(f);

    CShsData back;
    ReadPage(page, back, &notices);
    EXPECT_TRUE(notices.errors.empty());
    EXPECT_EQ(back.Htmlcontstr(), content);
    ExpectSameItems(source, back, style);

    // A second cycle writes the very same page.
    CshsFMake w2;
    // Overwrites the first file, whose text is already held in page. Item numbers of source serve
    // for back too, as both number their items from 1. Comparing whole pages also covers written
    // values that ExpectSameItems does not check.
    w2.MakeHtml2(f, title, count, b.All(), back, style, content);
    EXPECT_EQ(runtime::ReadAllText(f), page);
  }
}

}  // namespace
}  // namespace placefiles::test
