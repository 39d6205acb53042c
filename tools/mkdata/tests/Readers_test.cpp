// The readers of the source formats: JSON and TopoJSON, gettext
// catalogues, R polygon maps; and the readings of place names.
#include <gtest/gtest.h>

#include "runtime/Cp932.h"
#include "tools/mkdata/GeoJson.h"
#include "tools/mkdata/Json.h"
#include "tools/mkdata/Kana.h"
#include "tools/mkdata/MoFile.h"
#include "tools/mkdata/RMaps.h"
#include "tools/mkdata/Shapefile.h"
#include "tools/mkdata/TopoJson.h"
#include "ShapeFixture.h"

namespace mkdata {
namespace {

// Covers the parser and its accessors together. They differ on a missing key: Field throws, Text
// takes a fallback, and Member answers with a null pointer.
TEST(Readers, JsonReadsStrictJsonAndRefusesTheRest) {
  const Json v = ParseJson(
      R"( {"a": [1, -2.5e1, true, null], "s": "\u6771\u4eac \ud83d\uddfe \"x\"", "o": {}} )");
  EXPECT_EQ(Number(Array(Field(v, "a"))[1]), -25);
  EXPECT_EQ(Text(v, "s"), "東京 🗾 \"x\"");
  EXPECT_TRUE(Field(v, "o").empty());
  EXPECT_EQ(Text(v, "missing", "fb"), "fb");
  EXPECT_EQ(Member(Field(v, "a"), "x"), nullptr);  // an array has no members
  const std::string deep(600, '[');
  // Among these are a trailing comma, a missing colon, a leading zero, a second value after the
  // first, an unknown escape, an exponent without digits, a raw control character, half a
  // surrogate pair and a byte that is not UTF-8.
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "01", "1 2", "\"a", "\"\\x\"", "nul",
                          "[1e]", "\"\x01\"", "\"\\ud83d\"", "\"\xff\"", deep.c_str()})
    EXPECT_THROW(ParseJson(bad), JsonError) << bad;
  EXPECT_THROW(Number(Field(v, "s")), JsonError);
  EXPECT_THROW(Array(Field(v, "o")), JsonError);
  EXPECT_THROW(Field(v, "missing"), JsonError);
}

// Features are picked by their A3 property, and the polygons of a MultiPolygon become separate
// rings in one flat list.
TEST(Readers, GeoJsonGivesOneCountrysOuterRings) {
  const char* text = R"({"type":"FeatureCollection", "features": [
    {"type":"Feature","geometry":{"type":"Polygon","coordinates":[[[126,37],[127,37],[127,38],[126,37]]]},
     "properties":{"A3":"KOR"}},
    {"type":"Feature","geometry":{"type":"MultiPolygon","coordinates":[
      [[[139.5,35.5],[140,35.5],[140,36],[139.5,36],[139.5,35.5]],[[139.6,35.6],[139.7,35.6],[139.7,35.7],[139.6,35.6]]],
      [[[135,34],[135.5,34],[135.5,34.5],[135,34]]]]},
     "properties":{"A3":"JPN"}}]})";
  const std::vector<Ring> japan = CountryOutlines(text, "JPN");
  ASSERT_EQ(japan.size(), 2u);  // the hole left out
  ASSERT_EQ(japan[0].size(), 4u);  // the closing point dropped
  // Coordinates are stored as whole numbers, 10000 to the degree, so 140 degrees becomes 1400000.
  EXPECT_EQ(japan[0][1].x, 1400000);
  EXPECT_EQ(japan[0][2].y, 360000);
  EXPECT_EQ(japan[1].size(), 3u);
  EXPECT_EQ(CountryOutlines(text, "KOR").size(), 1u);
  EXPECT_TRUE(CountryOutlines(text, "USA").empty());
  const std::string polygon = R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"A3":"JPN"},)";
  // The geometry cases carry the requested code JPN, so the reader cannot pass over them as
  // another country's. They hold a point instead of an area, a longitude of 1e300 and a position
  // with one number.
  for (const std::string& bad :
       {std::string(R"({"type":"Topology"})"), std::string(R"({"type":"FeatureCollection")"),
        polygon + R"("geometry":{"type":"Point","coordinates":[139,35]}}]})",
        polygon + R"("geometry":{"type":"Polygon","coordinates":[[[139,35],[1e300,35],[139,36]]]}}]})",
        polygon + R"("geometry":{"type":"Polygon","coordinates":[[[139,35],[140],[139,36]]]}}]})"})
    EXPECT_THROW(CountryOutlines(bad, "JPN"), JsonError) << bad;
}

// With a transform, each arc position is a step from the one before. Arc 0 adds up to (0,0),
// (2,0), (2,4), which scale and translate turn into 100 E 30 N, 101 E 30 N and 101 E 31 N.
TEST(Readers, TopoJsonUndoesQuantisationAndReversesArcs) {
  const char* topo = R"({"type":"Topology",
    "transform":{"scale":[0.5,0.25],"translate":[100,30]},
    "arcs":[[[0,0],[2,0],[0,4]],[[2,4],[-2,0],[0,-4]]],
    "objects":{"land":{"type":"GeometryCollection","geometries":[
      {"type":"Polygon","id":"392","properties":{"name":"Japan"},"arcs":[[0,1]]},
      {"type":"MultiPolygon","id":7,"arcs":[[[-2,-1]]]}]}}})";
  const TopoJson t = TopoJson::Parse(topo);
  ASSERT_EQ(t.arcs().size(), 2u);
  EXPECT_EQ(t.Arc(0)[1].x, 1010000);  // 100 + 2 x 0.5 degrees
  EXPECT_EQ(t.Arc(0)[2].y, 310000);   // 30 + 4 x 0.25
  const auto g = t.Object("land");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].id, "392");
  EXPECT_EQ(g[0].name, "Japan");
  EXPECT_EQ(g[1].id, "7");
  // A negative reference means the arc is walked backwards: -1 is arc 0 and -2 is arc 1. So
  // [-2,-1] is the ring [0,1] in the opposite direction, and its signed area changes sign. Two
  // arcs of three points give six, less the shared joint and the closing point, which leaves four.
  const Ring fwd = t.RingOf(g[0].polygons[0][0]), back = t.RingOf(g[1].polygons[0][0]);
  ASSERT_EQ(fwd.size(), 4u);  // joints not repeated, closing point dropped
  ASSERT_EQ(back.size(), 4u);
  EXPECT_DOUBLE_EQ(Area2(fwd), -Area2(back));
  EXPECT_THROW(TopoJson::Parse(R"({"type":"Topology","arcs":[],"objects":{"x":{"type":"Polygon","arcs":[[3]]}}})")
                   .Object("x"),
               JsonError);
  EXPECT_THROW(TopoJson::Parse(R"({"type":"FeatureCollection"})"), JsonError);
}

// Numbers that fit no integer, or no position on the globe, are refused
// before they are converted.
TEST(Readers, TopoJsonRefusesNumbersOutOfRange) {
  const std::string head = R"({"type":"Topology",)";
  const std::string arcs = R"("arcs":[[[0,0],[1,1]]],)";
  // A valid arc for the cases whose fault lies in the objects, so that only the reference or the
  // id can be the reason for the refusal.
  const std::string bad[] = {
      head + arcs + R"("objects":{"x":{"type":"Polygon","arcs":[[1e300]]}}})",
      head + arcs + R"("objects":{"x":{"type":"Polygon","arcs":[[-1e300]]}}})",
      head + arcs + R"("objects":{"x":{"type":"Polygon","arcs":[[0.5]]}}})",
      head + arcs + R"("objects":{"x":{"type":"Polygon","id":1e300,"arcs":[[0]]}}})",
      head + R"("arcs":[[[1e300,0]]],"objects":{"x":{"type":"Polygon","arcs":[[0]]}}})",
      head + R"("transform":{"scale":[1e300,1],"translate":[0,0]},"arcs":[[[2,0]]],)"
             R"("objects":{"x":{"type":"Polygon","arcs":[[0]]}}})",
  };
  for (const std::string& text : bad) {
    // Parse and Object stand in one expression because the test does not fix which of the two
    // refuses the text.
    EXPECT_THROW(TopoJson::Parse(text).Object("x"), JsonError) << text;
  }
}

// Here a hole is kept as a further ring after the outer one, unlike in the GeoJSON reader, which
// drops it.
TEST(Readers, ShapefilePolygonsComeBackAsRingsAndDamageIsRefused) {
  const std::string file = testing::ShapeFile(
      {{{{136.0, 35.0}, {136.2, 35.0}, {136.1, 35.4}}},
       {{{100.0, 50.0}, {110.0, 50.0}, {110.0, 55.0}, {100.0, 55.0}}, {{104.0, 52.0}, {105.0, 52.0}, {104.5, 53.0}}}});
  const auto polygons = ParseShapePolygons(file);
  ASSERT_EQ(polygons.size(), 2u);
  ASSERT_EQ(polygons[0].size(), 1u);
  auto xy = [](const Ring& r) {
    std::vector<std::pair<int32_t, int32_t>> v;
    for (const Point& p : r) v.push_back({p.x, p.y});
    return v;
  };
  EXPECT_EQ(xy(polygons[0][0]), (std::vector<std::pair<int32_t, int32_t>>{
                                    {1360000, 350000}, {1362000, 350000}, {1361000, 354000}}));
  ASSERT_EQ(polygons[1].size(), 2u);
  EXPECT_EQ(polygons[1][0].size(), 4u);  // the closing point is not repeated
  EXPECT_EQ(xy(polygons[1][1])[2], (std::pair<int32_t, int32_t>{1045000, 530000}));

  // Overwrites bytes in a copy without changing its length, so the sizes recorded in the file
  // still agree and only the chosen field is wrong.
  auto damaged = [&](size_t at, std::string bytes) {
    std::string d = file;
    d.replace(at, bytes.size(), bytes);
    return d;
  };
  // The same in either byte order: 0x7f7f7f7f, about 2.1 billion, far more than the small record
  // can hold.
  const std::string points4(4, '\x7f');  // a huge count
  // The offsets add up from the 100-byte file header and the 8-byte record header. Within the
  // record, the shape type is at 0, the number of parts at 36, the number of points at 40 and the
  // start of the only part at 44. The coordinates therefore begin at 48.
  const std::string bad[] = {
      file.substr(0, 99),                              // no header
      damaged(0, std::string("\0\0\0\0", 4)),          // no file code
      file.substr(0, file.size() - 1),                 // last record cut short
      damaged(100 + 8 + 36, points4),                  // parts beyond the record
      damaged(100 + 8 + 40, points4),                  // points beyond the record
      damaged(100 + 8 + 44, std::string("\x09\0\0\0", 4)),  // a part after the points
      damaged(100 + 8, std::string("\x03\0\0\0", 4)),      // a line, no polygon
      damaged(100 + 8 + 48, std::string(8, '\x7f')),   // a position that is no number
  };
  for (const std::string& b : bad) EXPECT_THROW(ParseShapePolygons(b), std::runtime_error);
}

// Builds a catalogue in memory: a header of seven 4-byte words (28 bytes), a table for the keys,
// one for the translations, then the texts. A table entry takes 8 bytes, a length and an offset
// from the start of the file.
std::string Mo(const std::vector<std::pair<std::string, std::string>>& m, bool bigEndian) {
  std::string b;
  auto put = [&](uint32_t v) {
    // The lowest byte goes first in little-endian order and last in big-endian order: 28 is
    // written 1c 00 00 00 or 00 00 00 1c.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * (bigEndian ? 3 - i : i))));
  };
  const uint32_t n = static_cast<uint32_t>(m.size());
  put(0x950412de);
  put(0);
  put(n);
  put(28);
  put(28 + 8 * n);
  put(0);
  put(0);
  // The texts start after both tables; with one message that is byte 44.
  uint32_t at = 28 + 16 * n;
  std::string texts;
  // The first pass writes the key table and the second the translation table, while the texts of
  // both gather in one string. The length leaves out the closing NUL.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [k, v] : m) {
      const std::string& s = pass == 0 ? k : v;
      put(static_cast<uint32_t>(s.size()));
      put(at + static_cast<uint32_t>(texts.size()));
      texts += s;
      texts.push_back('\0');
    }
  return b + texts;
}

TEST(Readers, MessageCataloguesInEitherByteOrder) {
  for (bool big : {false, true}) {
    const auto m = ReadMo(Mo({{"JP", "日本"}, {"1850147", "東京都"}, {"n", std::string("a\0b", 3)}}, big));
    EXPECT_EQ(m.at("JP"), "日本");
    EXPECT_EQ(m.at("1850147"), "東京都");
    // The stored length is 3, so the reader has to stop at the NUL inside the text and not rely on
    // the length alone.
    EXPECT_EQ(m.at("n"), "a");  // plural forms: the first
  }
  std::string broken = Mo({{"JP", "日本"}}, false);
  // Byte 32 is the low byte of the first key's offset, after the 28-byte header and the 4-byte
  // length. It changes the offset from 44 to 127 in a file of 54 bytes.
  broken[32] = '\x7f';  // the first text's offset points past the end
  EXPECT_THROW(ReadMo(broken), MoError);
  EXPECT_THROW(ReadMo("not a catalogue at all"), MoError);
}

TEST(Readers, RPolygonMapsJoinLinesIntoOutlines) {
  std::string l, g;
  auto put = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto putf = [&](std::string& s, float f) { put(s, std::bit_cast<uint32_t>(f), 4); };
  // Two lines: a -> b -> c, and c -> a (taken backwards by the polygon as
  // a -> c). Points in radians.
  const float deg = 3.14159265f / 180;
  // The second line is stored from a to c. Its third point only fills the array and is not
  // written, as its count is 2.
  const float pts[2][3][2] = {{{130, 30}, {131, 30}, {131, 31}}, {{130, 30}, {131, 31}, {0, 0}}};
  const int counts[2] = {3, 2};
  put(l, 2, 4);
  put(l, 2, 4);
  // Points follow the 8-byte head and one 28-byte record per line. The first line's points start
  // at byte 64 and, at 8 bytes a point, the second's at 88.
  uint32_t off = 8 + 28 * 2;
  for (int i = 0; i < 2; ++i) {
    put(l, off, 4);
    put(l, static_cast<uint32_t>(counts[i]), 2);
    put(l, 1, 2);
    put(l, 0, 2);
    put(l, 0, 2);
    for (int k = 0; k < 4; ++k) putf(l, 0);
    off += 8 * counts[i];
  }
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < counts[i]; ++k) {
      putf(l, pts[i][k][0] * deg);
      putf(l, pts[i][k][1] * deg);
    }
  put(g, 1, 2);
  // The polygon's line references start at byte 26, after the 2-byte count and its one 24-byte
  // record.
  put(g, 2 + 24, 4);
  put(g, 2, 1);
  g.append(3 + 16, '\0');
  put(g, 1, 4);
  // References count from 1 and the sign gives the direction, so -2 is the second line taken
  // backwards, from c to a.
  put(g, static_cast<uint32_t>(-2), 4);
  const RMaps m = RMaps::FromBytes(l, g, "Tokyo:Oshima\t1\n");
  ASSERT_EQ(m.polygons().size(), 1u);
  EXPECT_EQ(m.polygons()[0].name, "Tokyo:Oshima");
  const Ring r = m.Outline(0);
  // Three points and two make five; the joint at c and the return to a are dropped.
  ASSERT_EQ(r.size(), 3u);
  // Points pass through radians in single precision, so one unit of rounding is allowed.
  EXPECT_NEAR(r[1].x, 1310000, 1);
  EXPECT_NEAR(r[2].y, 310000, 1);
  EXPECT_EQ(m.Uses(), (std::vector<int>{1, 1}));
  std::string badRef = g;
  // Only the low byte of -2 changes, which makes the reference -247, far beyond the two lines
  // there are.
  badRef[2 + 24 + 4] = 9;  // names line 9 of 2
  EXPECT_THROW(RMaps::FromBytes(l, badRef, ""), RMapsError);
  // Forty bytes end inside the second line's record, which runs from 36 to 64.
  EXPECT_THROW(RMaps::FromBytes(l.substr(0, 40), g, ""), RMapsError);
}

// Katakana turns into hiragana, the long-vowel mark stays, and the separators ・ and = disappear. A
// dictionary reading goes through the same conversion, so ペキン comes out as ぺきん. An empty result
// means that no reading is known.
TEST(Readers, ReadingsAreHiragana) {
  const std::map<std::u16string, std::u16string> dict{{u"北京", u"ペキン"}};
  struct Case {
    std::u16string name, reading;
  } cases[] = {
      {u"ロンドン", u"ろんどん"},
      {u"サンパウロ", u"さんぱうろ"},
      {u"ニュー・ヨーク", u"にゅーよーく"},
      {u"ヴェネツィア", u"ゔぇねつぃあ"},
      {u"グラーフ=ライネ", u"ぐらーふらいね"},
      {u"北京", u"ぺきん"},
      {u"上海", u""},  // not kana, not in the dictionary
  };
  for (const Case& c : cases) EXPECT_EQ(ReadingOf(c.name, &dict), c.reading) << runtime::ToUtf8(c.name);
}

}  // namespace
}  // namespace mkdata
