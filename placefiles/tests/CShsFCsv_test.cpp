// CSV lists: hand-made and hostile texts with what each must read as, the
// rows the writer makes, a failed write, and random sets written and read
// back equal.
#include "placefiles/CShsFCsv.h"

#include <gtest/gtest.h>

#include <random>

#include "ImportFixture.h"
#include "ListFixture.h"
#include "geo/CZahyo.h"
#include "placefiles/CShsFsub.h"
#include "placefiles/ListText.h"
#include "placestore/CShsItemk.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace placefiles::test {
namespace {

using geo::CZahyo;

// Turns degrees.minutes-seconds into the store's unit, a ten-thousandth of a degree: 35.4012 is
// 35° 40' 12", or 35.67 degrees, hence 356700. Passing the same number the row holds lets a case
// state its expected position without working it out.
int32_t U(float dms) { return CZahyo::HTtoLHT(dms); }
// Looks the number up from the word the row carries, so the expectations follow the kind table
// instead of repeating its numbers.
uint8_t KindOf(const ustring& word) { return placestore::CShsItemk().Get_Itemkubun(word); }

const ustring kHeader = u"地名,ちめい,緯度,経度,種別,レイヤ,色,サイズ,情報,リンク1,リンク2,リンク3\r\n";

// Reads from item 1 with line points starting at 0. lineofset goes in as the index of the first
// line point and comes back as the last one used, which lastPoint receives on request.
void ReadCsv(const ustring& text, CShsData& sx, int32_t* lastPoint = nullptr) {
  int32_t lineofset = 0;
  CShsFCsv().JFilereadsubCSV(1, lineofset, text, sx);
  if (lastPoint != nullptr) *lastPoint = lineofset;
}

struct CsvCase {
  const char* what;
  ustring text;
  // Positions here are longitude first, while the rows hold latitude first. The seventh value of a
  // line item is its number of points, counting the one in its own row: a row and two "↑" rows
  // give 3.
  std::vector<Want> items;
};

// Each case pins one rule. Several concern a row with an empty name: after a line it adds a point,
// unless its kind word is a known one, and after a point item it becomes an item of its own with
// kind 130.
std::vector<CsvCase> Cases() {
  const uint8_t river = KindOf(u"川");
  return {
      {"a point item",
       kHeader + u"北公園,きたこうえん,35.4012,139.3005,点1,3,0,0,桜の名所,,,\r\n",
       {{u"北公園", u"きたこうえん", 130, 3, 1395014, 356700}}},
      {"hundredths of a second keep the unit",
       kHeader + u"f,,35.401236,139.300504,点1,0\r\n",
       {{u"f", u"", 130, 0, 1395014, 356701}}},
      {"a line and its further points",
       kHeader + u"道,,35.4,139.3,川,2\r\n,,35.41,139.31,↑,0,,,\r\n,,35.42,139.32,↑,0,,,\r\n",
       {{u"道", u"", river, 2, U(139.3f), U(35.4f), 3}}},
      {"a point row after a point item is an item of its own",
       kHeader + u"p,,35,139,点1,0\r\n,,35.3,135.3,↑,0,,,\r\n",
       {{u"p", u"", 130, 0, U(139), U(35)}, {u"", u"", 130, 0, U(135.3f), U(35.3f)}}},
      {"an empty name with a known kind after a line is a new item",
       kHeader + u"道,,35.4,139.3,川,2\r\n,,35.5,139.5,点1,0\r\n",
       {{u"道", u"", river, 2, U(139.3f), U(35.4f), 1}, {u"", u"", 130, 0, U(139.5f), U(35.5f)}}},
      {"a row of a line kind starts a new line",
       kHeader + u"a,,35.4,139.3,川,0\r\nb,,35.6,139.6,川,0\r\n,,35.7,139.7,x,0\r\n",
       {{u"a", u"", river, 0, U(139.3f), U(35.4f), 1}, {u"b", u"", river, 0, U(139.6f), U(35.6f), 2}}},
      {"comments, and a ';' after a blank is no comment",
       kHeader + u";a,,35,139,点1,0\r\n ;b,,35,139,点1,0\r\n",
       {{u";b", u"", 130, 0, U(139), U(35)}}},
      {"empty lines are passed over",
       kHeader + u"\r\n\r\na,,35,139,点1,0\r\n\r\nb,,36,139,点1,0\r\n",
       {{u"a", u"", 130, 0, U(139), U(35)}, {u"b", u"", 130, 0, U(139), U(36)}}},
      {"a last line without line end is read",
       kHeader + u"a,,35,139,点1,0",
       {{u"a", u"", 130, 0, U(139), U(35)}}},
      {"LF-only and CR-only line ends",
       u"h\na,,35,139,点1,0\nb,,36,139,点1,0\rc,,37,139,点1,0\r",
       {{u"a", u"", 130, 0, U(139), U(35)}, {u"b", u"", 130, 0, U(139), U(36)},
        {u"c", u"", 130, 0, U(139), U(37)}}},
      {"a first line that is an item is the header", u"a,,35,139,点1,0\r\nb,,36,139,点1,0\r\n",
       {{u"b", u"", 130, 0, U(139), U(36)}}},
      {"a header alone gives nothing", kHeader, {}},
      {"a quoted name keeps its comma and the columns stay",
       kHeader + u"\"a,b\",\"よ\"\"み\",35,139,点2,4\r\n",
       {{u"a,b", u"よ\"み", 131, 4, U(139), U(35)}}},
      {"an unclosed quote reads as it always did",
       kHeader + u"\"a,よみ,35,139,点1,5\r\n",
       {{u"\"a", u"よみ", 130, 5, U(139), U(35)}}},
      {"an unknown kind word is kind 130", kHeader + u"u,,35,139,謎,1\r\n",
       {{u"u", u"", 130, 1, U(139), U(35)}}},
      {"a level beyond 255 stays 0, the row is read", kHeader + u"v,,35,139,点1,300\r\n",
       {{u"v", u"", 130, 0, U(139), U(35)}}},
      {"missing fields read as empty", kHeader + u"m\r\n", {{u"m", u"", 130, 0, 0, 0}}},
      {"dat= in lower case is this layout", u"dat=x\r\na,,35,139,点1,0\r\n",
       {{u"a", u"", 130, 0, U(139), U(35)}}},
  };
}

TEST(CShsFCsv, TextsReadAsTheyMust) {
  for (const CsvCase& c : Cases()) {
    // A fresh set for each case, because the reader is told to start at item 1 and the expected
    // lists count from there.
    CShsData sx;
    ReadCsv(c.text, sx);
    ExpectItems(sx, c.items, c.what);
  }
}

// The first line is the header whatever it holds, so a single line yields no item even if it looks
// like one. An unterminated last line is read only when a header line stands before it. With
// nothing read, lineofset keeps its 7.
TEST(CShsFCsv, TextWithoutLineEndReadsNothing) {
  CShsData sx;
  int32_t lineofset = 7;
  CShsFCsv().JFilereadsubCSV(1, lineofset, u"a,,35,139,点1,0", sx);
  EXPECT_EQ(lineofset, 7);
  EXPECT_EQ(sx.Shsmax(), 0);
  CShsFCsv().JFilereadsubCSV(1, lineofset, u"", sx);
  EXPECT_EQ(sx.Shsmax(), 0);
}

TEST(CShsFCsv, CodesSizesTextsAndLinks) {
  CShsData sx;
  ReadCsv(kHeader +
              u"横浜市,よこはまし,35.2640,139.3813,市,1,14100,0,港の<町>&amp;,http://a/?x=1,,l3\r\n"
              u"湖,,35,139,湖,2,0,12.12,,,,\r\n"
              u"円,,35,139,円,0,#FF0000,3\r\n"
              u"c,,35,139,点1,0,7abc,99999\r\n",
          sx);
  ASSERT_EQ(sx.Shsmax(), 4);
  // kubun(), code() and CodeStr() answer for the item chosen here, whereas the Get_ calls take the
  // item number themselves.
  sx.setSno(1);
  EXPECT_EQ(sx.kubun(), KindOf(u"市"));
  EXPECT_EQ(sx.code(), 14100);
  EXPECT_EQ(CShsFsub::PlainInfo(sx, 1), u"港の<町>&amp;");  // plain text, as the row held it
  EXPECT_EQ(sx.Get_flink(1, 1), u"http://a/?x=1");
  EXPECT_EQ(sx.Get_flink(1, 2), u"");
  EXPECT_EQ(sx.Get_flink(1, 3), u"l3");
  // The lake's size is kept in hundredths: the text 12.12 becomes 1212.
  EXPECT_EQ(sx.Get_Shsvsize(2), 1212);
  sx.setSno(3);
  EXPECT_EQ(sx.CodeStr(), u"#FF0000");
  // The leading digits count and the rest is dropped: "7abc" reads as 7.
  EXPECT_EQ(sx.Get_Shscode(4), 7);
  EXPECT_EQ(sx.Get_Shsvsize(4), 0);  // beyond the 16-bit field: passed over
}

TEST(CShsFCsv, PointsFollowLineofsetAndComeBack) {
  CShsData sx;
  int32_t lineofset = 5;
  CShsFCsv().JFilereadsubCSV(
      1, lineofset, kHeader + u"a,,35,139,川,0\r\n,,36,139,↑,0\r\n,,37,139,↑,0\r\n", sx);
  // Three points starting at 5 take the indices 5, 6 and 7, and the last one used comes back, not
  // the next free one.
  EXPECT_EQ(lineofset, 7);
  EXPECT_EQ(sx.Item(1)->px, 5);
  EXPECT_EQ(sx.Item(1)->py, 7);
  // Point numbers are relative to the line: point 2 is stored at 5 + 2 = 7, the row with latitude
  // 37.
  EXPECT_EQ(sx.Get_LineY(1, 2), U(37));
  EXPECT_EQ(sx.RegLineEnd(), 7);
}

TEST(CShsFCsv, WritesTheRowsOfTheFormat) {
  CShsData sx;
  SetBuilder b(sx);
  // The line break inside the information text must vanish in the file, since a row ends at its
  // line end.
  b.Add({u"北公園", u"きたこうえん", 130, 3, 1395014, 356700, {}, 0, 0, {u"http://a", u"", u""},
         u"桜の\r\n名所"});
  // The colour keeps red in its lowest byte, so 255 is written as #FF0000. The second point needs
  // six decimals: whole seconds (35.4012) would read back as 356700, not 356701.
  b.Add({u"散歩,道", u"", 206, 0, 0, 0, {{1395000, 354000}, {1395014, 356701}}, 255, 2, {}, u""});
  // The name is quoted because a bare ";" at the start of a row makes it a comment. The code 1100
  // is padded to five digits.
  b.Add({u";x", u"\"q", 24, 1, 1395049, 356250, {}, 1100, 0, {}, u""});
  b.Add({u"", u"", 0, 0, 1, 1, {}, 0, 0, {}, u""});  // no row: nothing to carry
  TempDir dir;
  const ustring file = dir.File("a.csv");
  CShsFCsv().Make_Csv(file, u"title", 4, b.All(), sx, 0, u"JOHOZERO");
  EXPECT_EQ(runtime::ReadAllText(file),
            kHeader + u"北公園,きたこうえん,35.4012,139.3005,点1,3,0,0,桜の名所,http://a,,\r\n"
                      u"\"散歩,道\",,35.2400,139.3000,線,0,#FF0000,2,,,,\r\n"
                      u",,35.401236,139.3005,↑,0,,,\r\n"
                      // a municipality keeps its own position: never rounded into a list
                      u"\";x\",\"\"\"q\",35.3730,139.301764,市,1,01100,0,,,,\r\n");
}

TEST(CShsFCsv, FailedWriteIsReportedThrownAndLeavesTheFile) {
  CShsData sx;
  SetBuilder b(sx);
  b.Add({u"a", u"", 130, 0, 1, 1});
  TempDir dir;
  ImportNotices notices;
  CShsFCsv writer(&notices);
  EXPECT_THROW(writer.Make_Csv(dir.File("missing/a.csv"), u"", 1, b.All(), sx, 0, u""),
               runtime::Error);
  // Stops the test here if the count is wrong, as the next line indexes the first notice.
  ASSERT_EQ(notices.errors.size(), 1u);
  EXPECT_EQ(notices.errors[0].second, u"Make_Csv");
  writer.Make_Csv(u"", u"", 1, b.All(), sx, 0, u"");  // an empty name writes nothing
  EXPECT_EQ(notices.errors.size(), 1u);
}

// Texts with every character the layout must survive.
ustring RandomText(std::mt19937& rng, size_t most) {
  // Separators, quotes, the comment sign, the "↑" mark, a kind word and a ready-made reference:
  // pieces that would shift columns or change meaning if written carelessly.
  static const ustring kPieces[] = {u"a",  u"Z",   u"東",   u"ｶ",  u",",   u"\"", u";",
                                    u"<",  u">",   u"&",    u"&lt;", u"(", u")",  u" ",
                                    u"↑",  u"#",   u"点1",  u"'",  u"\\", u"=",  u"/"};
  std::uniform_int_distribution<size_t> count(0, most), piece(0, std::size(kPieces) - 1);
  ustring s;
  for (size_t i = count(rng); i > 0; --i) s += kPieces[piece(rng)];
  return s;
}

TEST(CShsFCsv, RandomSetsReadBackEqual) {
  std::vector<uint8_t> kinds;
  const placestore::CShsItemk words;
  for (int k = 2; k <= 250; ++k) {
    // A row carries the kind as a word, so only kinds that have one can come back.
    if (!words.Get_Itemtype(static_cast<uint8_t>(k)).empty()) kinds.push_back(static_cast<uint8_t>(k));
  }
  // The fixed seed makes a failing round repeat on the next run with the same library.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int32_t> lon(-1800000, 1800000), lat(-900000, 900000);
  // Drawn as int and narrowed later, since the standard distributions do not accept uint8_t.
  std::uniform_int_distribution<int> level(0, 255), nPoints(0, 4);
  std::uniform_int_distribution<size_t> kindAt(0, kinds.size() - 1);
  std::uniform_int_distribution<int32_t> anyCode(INT32_MIN, INT32_MAX), townCode(1000, 47999),
      colour(0, 0xFFFFFF);
  std::uniform_int_distribution<int> size(-32768, 32767);
  TempDir dir;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    CShsData src;
    SetBuilder b(src);
    for (int i = 0; i < 40; ++i) {
      ItemSpec s;
      s.kind = kinds[kindAt(rng)];
      // Blanks at the ends are removed beforehand because names are compared exactly; links and
      // information texts go in untrimmed and must return as they were.
      s.name = ustring(ListText::TrimView(RandomText(rng, 6)));
      s.yomi = ustring(ListText::TrimView(RandomText(rng, 6)));
      s.level = static_cast<uint8_t>(level(rng));
      s.x = lon(rng);
      s.y = lat(rng);
      if (placestore::ShsKind::IsLineKind(s.kind)) {
        // One to five points, so a line is never without any.
        for (int p = nPoints(rng) + 1; p > 0; --p) s.points.emplace_back(lon(rng), lat(rng));
      }
      // The code column depends on the kind: five digits for a municipality, #RRGGBB for a colour,
      // otherwise a plain number that may be any 32-bit value. Each range stays within what its
      // form can carry.
      s.code = placestore::ShsKind::IsMunicipality(s.kind) ? townCode(rng)
               : placestore::ShsKind::IsColourKind(s.kind)  ? colour(rng)
                                                           : anyCode(rng);
      s.size = static_cast<int16_t>(size(rng));
      for (ustring& l : s.links) l = RandomText(rng, 5);
      s.info = RandomText(rng, 8);
      b.Add(s);
    }
    const ustring file = dir.File("r" + std::to_string(round) + ".csv");
    CShsFCsv().Make_Csv(file, u"", 40, b.All(), src, 0, u"");
    CShsData back;
    ReadCsv(runtime::ReadAllText(file), back);
    // Item numbers must match before items are compared pairwise; one row lost or split would
    // shift all those after it.
    ASSERT_EQ(back.Shsmax(), 40);
    for (int32_t n = 1; n <= 40; ++n) {
      SCOPED_TRACE(n);
      src.setSno(n);
      back.setSno(n);
      int32_t x = 0, y = 0;
      src.StoredPxy(x, y);  // municipalities too: a list never rounds them
      EXPECT_EQ(back.Name(), src.Name());
      EXPECT_EQ(back.Yomi(), src.Yomi());
      EXPECT_EQ(back.kubun(), src.kubun());
      EXPECT_EQ(back.plevel(), src.plevel());
      EXPECT_EQ(back.code(), src.code());
      EXPECT_EQ(back.Vsize_Real(), src.Vsize_Real());
      EXPECT_EQ(back.px(), x);
      EXPECT_EQ(back.py(), y);
      EXPECT_EQ(CShsFsub::PlainInfo(back, n), CShsFsub::PlainInfo(src, n));
      for (int16_t j = 1; j <= 3; ++j) EXPECT_EQ(back.Get_flink(n, j), src.Get_flink(n, j));
      ASSERT_EQ(back.IsLine(n), src.IsLine(n));
      if (!src.IsLine(n)) continue;
      ASSERT_EQ(back.LinePointmax(n), src.LinePointmax(n));
      // LinePointmax is the last index, not a count, hence "<=".
      for (int32_t i = 0; i <= src.LinePointmax(n); ++i) {
        EXPECT_EQ(back.Get_LineX(n, i), src.Get_LineX(n, i));
        EXPECT_EQ(back.Get_LineY(n, i), src.Get_LineY(n, i));
      }
    }
  }
}

}  // namespace
}  // namespace placefiles::test
