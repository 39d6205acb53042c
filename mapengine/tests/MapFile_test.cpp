// The map file structure as the drawer sees it: a round trip through the
// writer, the whole-block rule, and damaged files.
#include "mapengine/MapFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mapengine/MapWriter.h"

namespace {

using mapengine::MapEntry;
using mapengine::MapFile;
using mapengine::MapItem;
using mapengine::MapRecord;
namespace MapStyle = mapengine::MapStyle;
using mapwriter::MapWriter;
using mapwriter::Point;

// The span points into the caller's string, which is a temporary in the overload below and gone
// when that returns, so the tests rely on the MapFile not pointing into it afterwards.
MapFile Parse(const std::string& bytes) {
  return MapFile::FromBytes(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

MapFile Parse(const std::vector<MapRecord>& records, bool pad = true) {
  return Parse(mapwriter::ToBytes(records, pad));
}

// One entry joined with the item it leads to. The points are copied out of the file as (x, y)
// pairs, so a whole chapter can be compared with a list written by hand.
struct SeenEntry {
  int32_t header;
  int16_t kind;
  int32_t style;
  mapwriter::Box box;
  std::vector<std::pair<int32_t, int32_t>> points;
  bool operator==(const SeenEntry& o) const {
    return header == o.header && kind == o.kind && style == o.style && box.x1 == o.box.x1 &&
           box.y1 == o.box.y1 && box.x2 == o.box.x2 && box.y2 == o.box.y2 && points == o.points;
  }
};

// Everything chapter c hands the drawer, in order.
std::vector<SeenEntry> Walk(const MapFile& f, int c) {
  std::vector<SeenEntry> out;
  // The range is half open, and an absent or empty chapter gives begin = end, so the loop then
  // does nothing.
  const MapFile::Range r = f.Chapter(c);
  for (int32_t i = r.begin; i < r.end; ++i) {
    MapEntry e;
    // An entry with any state but Ok is dropped without a trace here; the damage tests see it only
    // as a header missing from the list. Item is asked only about entries that passed this check.
    if (f.Entry(i, e) != MapFile::EntryState::Ok) continue;
    const MapItem it = f.Item(e);
    SeenEntry s{e.header, e.kind, it.style, {it.x1, it.y1, it.x2, it.y2}, {}};
    for (const MapRecord& p : it.points) s.points.push_back({p.a, p.b});
    out.push_back(s);
  }
  return out;
}

// Reduces a chapter to its item headers, which is enough to tell which entries survived in the
// damage tests.
std::vector<int32_t> Headers(const MapFile& f, int c) {
  std::vector<int32_t> h;
  for (const SeenEntry& e : Walk(f, c)) h.push_back(e.header);
  return h;
}

TEST(MapFileTest, EveryChapterEntryItemStyleBoxAndPointReadsBack) {
  MapWriter w;
  // A ring of two land pieces closed by the shared break, a border line
  // used by two chapters, a lone sea area, and an item with many points.
  const std::vector<Point> coast{{1390000, 350000}, {1400000, 360000}, {1410000, 355000}};
  const std::vector<Point> edge{{1410000, 355000}, {1395000, 340000}};
  const std::vector<Point> border{{-50000, 450000}, {-40000, 460000}, {-30000, 455000}};
  std::vector<Point> longLine;
  // 5,000 points of 8 bytes are 40,000 bytes, more than two blocks, so reading this item back also
  // proves that records join up across block borders.
  for (int i = 0; i < 5000; ++i) longLine.push_back({-1800000 + 700 * i, -900000 + 300 * i});
  const int32_t hCoast = w.AddItem(MapStyle::LandOutline, coast);
  const int32_t hEdge = w.AddItem(MapStyle::LandArea, edge);
  const int32_t hBorder = w.AddItem(MapStyle::NationalBorder, border);
  const int32_t hSea = w.AddItem(MapStyle::SeaArea, {{0, 0}, {10, 0}, {10, 10}});
  const int32_t hLong = w.AddItem(MapStyle::Coast2, longLine);
  w.AddEntry(51, hCoast, 1);
  w.AddEntry(51, hEdge, 1);
  w.AddEntry(51, w.BreakItem(), 9);
  // Chapters 99 and 100 point to the same header, so the item is stored once and must read back
  // the same from both.
  w.AddEntry(99, hBorder, 0);
  w.AddEntry(100, hBorder, 0x7FFF0000);  // high bits are not the kind
  w.AddEntry(96, hSea, 19);
  w.AddEntry(96, w.BreakItem(), 11);
  w.AddEntry(129, hLong, 0);
  w.AddChapter(50);  // present, no entries

  const std::string bytes = w.Bytes();
  ASSERT_EQ(bytes.size() % 16384, 0u);
  const MapFile f = Parse(bytes);
  EXPECT_EQ(f.Check(), MapFile::Fault::None);
  // The array in memory has one record more than the file, which is why an empty file still has
  // size 1.
  EXPECT_EQ(f.size(), static_cast<int32_t>(bytes.size() / 8 + 1));

  auto pts = [](const std::vector<Point>& v) {
    std::vector<std::pair<int32_t, int32_t>> o;
    for (const Point& p : v) o.push_back({p.x, p.y});
    return o;
  };
  const mapwriter::Box none{};
  // BreakItem is called again after the bytes were taken, so this holds only while it keeps
  // returning the one shared header. A break has a zero box and no points.
  const SeenEntry brk9{w.BreakItem(), 9, MapStyle::Break, none, {}};
  const SeenEntry brk11{w.BreakItem(), 11, MapStyle::Break, none, {}};
  // The box is the extent of all points, not its two ends: the top, 460000, comes from the middle
  // point.
  const SeenEntry borderSeen{hBorder, 0, MapStyle::NationalBorder,
                             {-50000, 450000, -30000, 460000}, pts(border)};
  std::map<int, std::vector<SeenEntry>> expected{
      {51,
       {{hCoast, 1, MapStyle::LandOutline, {1390000, 350000, 1410000, 360000}, pts(coast)},
        {hEdge, 1, MapStyle::LandArea, {1395000, 340000, 1410000, 355000}, pts(edge)},
        brk9}},
      {99, {borderSeen}},
      {100, {borderSeen}},
      {96, {{hSea, 19, MapStyle::SeaArea, {0, 0, 10, 10}, {{0, 0}, {10, 0}, {10, 10}}}, brk11}},
      {129, {{hLong, 0, MapStyle::Coast2, mapwriter::BoxOf(longLine), pts(longLine)}}},
  };
  // Looking up a chapter that is not in the map creates an empty list, so every chapter not named
  // above must come back empty. An entry filed under a wrong number would show here.
  for (int c = 0; c <= 130; ++c) {
    SCOPED_TRACE("chapter " + std::to_string(c));
    EXPECT_EQ(Walk(f, c), expected[c]);
  }
  // The empty chapter is present but has F + 2 = E.
  EXPECT_NE(f.At(50).a, 0);
  // An absent chapter holds 0 in both fields, so the non-zero F is what tells an empty chapter
  // from a missing one.
  EXPECT_EQ(f.At(50).a + 2, f.At(50).b);
}

// Only whole 16,384-byte blocks are read; the array still spans the file.
TEST(MapFileTest, OnlyWholeBlocksAreRead) {
  struct Case {
    size_t length;
    int32_t size;            // records in memory
    int32_t lastReadRecord;  // last record taken from the file, -1 none
    MapFile::Fault fault;
  };
  // The size is length / 8 + 1, rounded down, whatever is read. For 3 x 16384 - 1 = 49151 bytes
  // that is 6143 + 1 = 6144 records, but only two blocks are whole, so the last record read is 2 x
  // 2048 - 1 = 4095.
  const Case cases[] = {
      {0, 1, -1, MapFile::Fault::Empty},
      {8, 2, -1, MapFile::Fault::PartBlock},
      {16383, 2048, -1, MapFile::Fault::PartBlock},
      // Chapters of all 0x01 bytes: F + 2 > E, lists that cannot be right.
      {16384, 2049, 2047, MapFile::Fault::ChapterOrder},
      {16384 + 8, 2050, 2047, MapFile::Fault::PartBlock},
      {3 * 16384 - 1, 6144, 4095, MapFile::Fault::PartBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    // Every byte set: a record that reads as zero was not read.
    const std::string bytes(c.length, '\x01');
    const MapFile f = Parse(bytes);
    ASSERT_EQ(f.size(), c.size);
    for (int32_t i = 0; i < f.size(); ++i) {
      const MapRecord want = i <= c.lastReadRecord ? MapRecord{0x01010101, 0x01010101} : MapRecord{};
      // ASSERT stops at the first record that differs; EXPECT could report thousands of them for
      // one wrong block.
      ASSERT_EQ(f.At(i), want) << "record " << i;
    }
    EXPECT_EQ(f.Check(), c.fault);
  }
}

TEST(MapFileTest, EntryKindsOtherThanTheFourCountAsOpen) {
  // Only the low 16 bits count: 0x10009 gives 9 and 0x7FFF0013 gives 0x13 = 19. The last value is
  // -65535, whose low half is 1. The test is on the whole low half and not on decimal digits, so
  // 111 and 119 are open.
  const std::pair<int32_t, int16_t> cases[] = {
      {0, 0},   {1, 1},   {9, 9},          {11, 11},        {19, 19},     {5, 0},
      {100, 0}, {111, 0}, {119, 0},        {-1, 0},         {0x10009, 9}, {0x7FFF0013, 19},
      {-9, 0},  {2, 0},   {0x00010000, 0}, {0xFFFF0001 - 0x100000000LL, 1},
  };
  for (const auto& [b, kind] : cases) EXPECT_EQ(mapengine::MapEntryKind::Of(b), kind) << b;
}

// A small sound file to damage: chapter 1 holds entries for items A, B, C.
struct Sound {
  // The records are kept as a plain list for the damage functions to overwrite; a, b and c are the
  // header indices of the three items and stay as they were.
  std::vector<MapRecord> r;
  int32_t a, b, c;
};
Sound MakeSound() {
  MapWriter w;
  Sound s;
  s.a = w.AddItem(MapStyle::LandOutline, {{1, 1}, {2, 2}, {3, 3}});
  s.b = w.AddItem(MapStyle::NationalBorder, {{4, 4}, {5, 5}, {6, 6}});
  s.c = w.AddItem(MapStyle::Coast, {{7, 7}, {8, 8}, {9, 9}});
  // The three kinds differ, but the order of the entries is what the expected lists below follow.
  w.AddEntry(1, s.a, 1);
  w.AddEntry(1, s.b, 0);
  w.AddEntry(1, s.c, 9);
  s.r = w.Records();
  return s;
}

TEST(MapFileTest, DamagedIndicesAreReportedAndPassedOver) {
  struct Case {
    const char* what;
    std::function<void(Sound&)> damage;
    MapFile::Fault fault;
    std::function<std::vector<int32_t>(const Sound&)> sound;  // headers still drawn
  };
  // The extra record in memory makes n the first index out of range and n - 1 the last valid one.
  // MakeSound builds the same file every time, so this n holds for each case.
  const int32_t n = static_cast<int32_t>(MakeSound().r.size()) + 1;  // records in memory
  auto header = [](Sound& s, int32_t h) -> MapRecord& { return s.r[h]; };
  // The list starts two records after F, so entry k of chapter 1 is at F + 2 + k. F is read from
  // the chapter record itself, which must still be intact when this is called.
  auto entryOf = [](Sound& s, int k) -> MapRecord& { return s.r[s.r[1].a + 2 + k]; };
  // Each row checks two things apart: the fault Check reports, and the entries that are still
  // drawn, since one bad entry must not cost its neighbours. The INT32_MAX and INT32_MIN rows also
  // guard the range checks against overflow: F + 2 or S + 1 does not fit in 32 bits there. A box
  // takes the records S and S + 1, so S = n - 1 puts its second corner just outside, and an end of
  // S + 1 falls inside the box itself.
  const Case cases[] = {
      {"sound", [](Sound&) {}, MapFile::Fault::None,
       [](const Sound& s) { return std::vector<int32_t>{s.a, s.b, s.c}; }},
      {"entry list runs past the end (huge E)", [](Sound& s) { s.r[1].b = INT32_MAX; },
       MapFile::Fault::ChapterRange,
       [](const Sound& s) { return std::vector<int32_t>{s.a, s.b, s.c}; }},
      {"entry list starts before the file", [](Sound& s) { s.r[1].a = INT32_MIN; },
       MapFile::Fault::ChapterRange,
       // From record 0 on: record 0 and the chapter table lead nowhere sound,
       // the item headers read as entries do not either, and the real
       // entries still do.
       [](const Sound& s) { return std::vector<int32_t>{s.a, s.b, s.c}; }},
      {"F + 2 = E: no entries", [](Sound& s) { s.r[1].b = s.r[1].a + 2; }, MapFile::Fault::None,
       [](const Sound&) { return std::vector<int32_t>{}; }},
      {"F beyond E: no entries", [](Sound& s) { s.r[1].a = INT32_MAX; },
       MapFile::Fault::ChapterOrder, [](const Sound&) { return std::vector<int32_t>{}; }},
      {"F + 1 = E: no entries", [](Sound& s) { s.r[1].b = s.r[1].a + 1; },
       MapFile::Fault::ChapterOrder, [](const Sound&) { return std::vector<int32_t>{}; }},
      {"absent chapter F = E = 0", [](Sound& s) { s.r[1] = {0, 0}; }, MapFile::Fault::None,
       [](const Sound&) { return std::vector<int32_t>{}; }},
      {"item header past the end", [&](Sound& s) { entryOf(s, 1).a = n; },
       MapFile::Fault::EntryHeader, [](const Sound& s) { return std::vector<int32_t>{s.a, s.c}; }},
      {"negative item header", [&](Sound& s) { entryOf(s, 0).a = -3; },
       MapFile::Fault::EntryHeader, [](const Sound& s) { return std::vector<int32_t>{s.b, s.c}; }},
      {"empty item (S = 0) is skipped quietly", [&](Sound& s) { header(s, s.b).a = 0; },
       MapFile::Fault::None, [](const Sound& s) { return std::vector<int32_t>{s.a, s.c}; }},
      {"negative S is passed over and reported", [&](Sound& s) { header(s, s.b).a = -7; },
       MapFile::Fault::ItemRange, [](const Sound& s) { return std::vector<int32_t>{s.a, s.c}; }},
      {"box past the end", [&](Sound& s) { header(s, s.b) = {n - 1, n}; },
       MapFile::Fault::ItemRange, [](const Sound& s) { return std::vector<int32_t>{s.a, s.c}; }},
      {"points past the end", [&](Sound& s) { header(s, s.c).b = n + 1; },
       MapFile::Fault::ItemRange, [](const Sound& s) { return std::vector<int32_t>{s.a, s.b}; }},
      {"huge point range", [&](Sound& s) { header(s, s.c).b = INT32_MAX; },
       MapFile::Fault::ItemRange, [](const Sound& s) { return std::vector<int32_t>{s.a, s.b}; }},
      {"reversed point range", [&](Sound& s) { header(s, s.a).b = header(s, s.a).a + 1; },
       MapFile::Fault::ItemRange, [](const Sound& s) { return std::vector<int32_t>{s.b, s.c}; }},
      {"far reversed point range", [&](Sound& s) { header(s, s.a).b = INT32_MIN; },
       MapFile::Fault::ItemRange, [](const Sound& s) { return std::vector<int32_t>{s.b, s.c}; }},
      {"huge S", [&](Sound& s) { header(s, s.a).a = INT32_MAX; }, MapFile::Fault::ItemRange,
       [](const Sound& s) { return std::vector<int32_t>{s.b, s.c}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sound s = MakeSound();
    c.damage(s);
    const MapFile f = Parse(s.r);
    EXPECT_EQ(f.Check(), c.fault);
    // The expected list is made from the damaged Sound, which is fine because damage changes only
    // the records and not a, b or c.
    EXPECT_EQ(Headers(f, 1), c.sound(s));
  }
}

TEST(MapFileTest, TruncatedFileDrawsWhatItsWholeBlocksHold) {
  // An entry list that lies in a second block cut short reads as zeros:
  // entries to record 0, whose S = 0 marks an empty item.
  MapWriter w;
  // 3,000 points take 24,000 bytes, more than the 16,384 of one block.
  std::vector<Point> many(3000, Point{5, 5});
  const int32_t big = w.AddItem(MapStyle::Coast2, many);  // pushes the entries past block 1
  w.AddEntry(2, big, 0);
  const std::string whole = w.Bytes();
  ASSERT_EQ(whole.size(), 2u * 16384);
  // Keeps the first block and 4,000 bytes of the second. The chapter table survives in the first,
  // but nothing of the cut block is read, so chapter 2 loses its entry.
  const MapFile f = Parse(whole.substr(0, 16384 + 4000));
  EXPECT_EQ(f.Check(), MapFile::Fault::PartBlock);
  EXPECT_TRUE(Headers(f, 2).empty());
  // The control: the uncut file does yield the entry, so the empty list above comes from the cut
  // alone.
  EXPECT_EQ(Headers(Parse(whole), 2), std::vector<int32_t>{big});
}

TEST(MapFileTest, AFileWithNoRecordsHasNoChapters) {
  // An empty span carries no pointer at all (found by fuzzing).
  const MapFile empty = MapFile::FromBytes(std::span<const uint8_t>());
  EXPECT_EQ(empty.size(), 1);
  EXPECT_EQ(empty.Check(), MapFile::Fault::Empty);
  // A MapFile that was never given any bytes must answer as quietly as one made from an empty
  // span.
  const MapFile none;
  for (const MapFile* f : {&empty, &none}) {
    // Runs one step below chapter 0 and past 129, the highest chapter these tests fill, so numbers
    // outside the table must give an empty range too.
    for (int c = -1; c <= 131; ++c) {
      const MapFile::Range r = f->Chapter(c);
      EXPECT_EQ(r.begin, r.end);
    }
    EXPECT_EQ(f->At(0), MapRecord{});
    MapEntry e;
    // Record 0 reads as zero here, and an entry made of it must be refused rather than handed on
    // as an item.
    EXPECT_NE(f->Entry(0, e), MapFile::EntryState::Ok);
  }
}

}  // namespace
