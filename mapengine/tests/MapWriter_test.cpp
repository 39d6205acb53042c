// The bytes the writer lays down, checked by hand rather than through the
// reader, so that a fault both share cannot hide.
#include "mapengine/MapWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using mapwriter::MapWriter;

std::string Word(uint32_t v) {
  return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}
std::string Rec(uint32_t a, uint32_t b) { return Word(a) + Word(b); }

TEST(MapWriterTest, LaysOutChaptersItemsAndEntriesInWholeBlocks) {
  MapWriter w;
  const int32_t h = w.AddItem(mapengine::MapStyle::Coast2, {{-1, 20}, {300, -4}});
  w.AddEntry(2, h, 9);
  w.AddEntry(2, w.BreakItem(), 0x10001);
  const std::string b = w.Bytes();
  ASSERT_EQ(b.size(), 16384u);
  auto at = [&](size_t r) { return b.substr(8 * r, 8); };
  EXPECT_EQ(h, 130);
  EXPECT_EQ(at(0), Rec(0, 0));
  EXPECT_EQ(at(1), Rec(0, 0));  // absent chapter: F = E = 0
  EXPECT_EQ(at(2), Rec(140, 144));
  EXPECT_EQ(at(130), Rec(132, 136));  // header: S, P
  EXPECT_EQ(at(131), Rec(0xA5A50044, 0));
  EXPECT_EQ(at(132), Rec(0xFFFFFFFF, 0xFFFFFFFC));  // west, south
  EXPECT_EQ(at(133), Rec(300, 20));                 // east, north
  EXPECT_EQ(at(134), Rec(0xFFFFFFFF, 20));
  EXPECT_EQ(at(135), Rec(300, 0xFFFFFFFC));
  EXPECT_EQ(at(136), Rec(138, 140));  // the break item: no points, box 0
  EXPECT_EQ(at(137), Rec(0xA5A50010, 0));
  EXPECT_EQ(at(138) + at(139), Rec(0, 0) + Rec(0, 0));
  EXPECT_EQ(at(140) + at(141), Rec(0, 0) + Rec(0, 0));  // reserved F, F+1
  EXPECT_EQ(at(142), Rec(130, 9));
  EXPECT_EQ(at(143), Rec(136, 0x10001));
  EXPECT_EQ(b.find_first_not_of('\0', 8 * 144), std::string::npos);
  EXPECT_EQ(w.BreakItem(), 136);  // one shared break item
}

TEST(MapWriterTest, PadsToTheNextWholeBlock) {
  MapWriter w;
  w.AddChapter(129);
  EXPECT_EQ(w.Records().size(), 2048u);
  w.AddItem(mapengine::MapStyle::Coast, std::vector<mapwriter::Point>(2048 - 130 - 4 - 2));
  EXPECT_EQ(w.Records().size(), 2048u);  // exactly full
  w.AddChapter(1);
  EXPECT_EQ(w.Records().size(), 4096u);
  EXPECT_EQ(mapwriter::ToBytes(std::vector<mapengine::MapRecord>(3), false).size(), 24u);
  EXPECT_THROW(w.AddEntry(130, 1), std::invalid_argument);
  EXPECT_THROW(w.AddChapter(0), std::invalid_argument);
}

}  // namespace
