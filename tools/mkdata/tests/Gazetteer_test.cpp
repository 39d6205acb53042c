// The gazetteer files byte by byte: header, groups, items, masks, levels,
// text cuts and block padding, as the place-name store reads them.
#include "tools/mkdata/Gazetteer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Cp932.h"

namespace mkdata {
namespace {

int32_t I32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return static_cast<int32_t>(v);
}
int16_t I16(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(b[at]) |
                              (static_cast<unsigned char>(b[at + 1]) << 8));
}
// A text field as the reader takes it: cut at the first NUL, trailing
// blanks dropped.
std::u16string Text(const std::string& b, size_t at) {
  std::string f = b.substr(at, 32);
  f = f.substr(0, f.find('\0'));
  while (!f.empty() && f.back() == ' ') f.pop_back();
  return runtime::FromCp932(f);
}
size_t EntryAt(size_t e) { return 24000 * (e / 300 + 1) + 80 * (e % 300); }

TEST(Gazetteer, HeaderGroupsAndItemsLieWhereTheReaderLooks) {
  GazetteerFile f(u"日本");
  GazGroup& tokyo = f.AddGroup(u"東京都", u"関東");
  tokyo.items.push_back({u"東京都", u"とうきょうと", 1396917, 356895, 21, 3, 0, 13000});
  tokyo.items.push_back({u"千代田区", u"ちよだく", 1397536, 356940, 27, 7, -5, 13101});
  f.AddGroup(u"空", u"");  // empty: left out
  GazGroup& world = f.AddGroup(u"!隠し", u"世界\\都市");
  // 300 items cross into the second item block.
  for (int i = 0; i < 300; ++i)
    world.items.push_back({u"ロンドン", u"ろんどん", -1257, 515085, 56, static_cast<uint8_t>(20 + i % 2), 0, i});
  const std::string b = f.Bytes();
  ASSERT_EQ(b.size(), 24000u * 3);  // header block + 302 items in two blocks

  // Header: the version text padded with blanks (never NUL), the title.
  EXPECT_EQ(b.substr(0, 32), std::string("Zarvov3.4") + std::string(23, ' '));
  EXPECT_EQ(Text(b, 32), u"日本");
  EXPECT_EQ(I32(b, 64), 1);
  EXPECT_EQ(I32(b, 68), 2);

  // Group 1: entries 0..1, top level 3, Tokyo lies on sheet 38.
  EXPECT_EQ(Text(b, 80), u"東京都");
  EXPECT_EQ(Text(b, 80 + 32), u"関東");
  EXPECT_EQ(I32(b, 80 + 64), 0);
  EXPECT_EQ(I32(b, 80 + 68), 1);
  EXPECT_EQ(static_cast<unsigned char>(b[80 + 73]), 3);
  EXPECT_EQ(I32(b, 80 + 76), 0);
  EXPECT_EQ(I16(b, 80 + 74), 1 << (38 - 30));
  // Group 2 (the empty one was left out): entries 2..301, its smallest
  // level 20 becomes 0, London lies on sheet 12.
  EXPECT_EQ(Text(b, 160), u"!隠し");
  EXPECT_EQ(Text(b, 160 + 32), u"世界\\都市");
  EXPECT_EQ(I32(b, 160 + 64), 2);
  EXPECT_EQ(I32(b, 160 + 68), 301);
  EXPECT_EQ(static_cast<unsigned char>(b[160 + 73]), 0);
  EXPECT_EQ(I32(b, 160 + 76), 1 << 12);
  EXPECT_EQ(I16(b, 160 + 74), 0);

  // Items: every field of entry 1, and entries 299 / 300 around the block
  // boundary.
  const size_t e1 = EntryAt(1);
  EXPECT_EQ(Text(b, e1), u"千代田区");
  EXPECT_EQ(Text(b, e1 + 32), u"ちよだく");
  EXPECT_EQ(I32(b, e1 + 64), 1397536);
  EXPECT_EQ(I32(b, e1 + 68), 356940);
  EXPECT_EQ(static_cast<unsigned char>(b[e1 + 72]), 27);
  EXPECT_EQ(static_cast<unsigned char>(b[e1 + 73]), 7);
  EXPECT_EQ(I16(b, e1 + 74), -5);
  EXPECT_EQ(I32(b, e1 + 76), 13101);
  EXPECT_EQ(I32(b, EntryAt(299) + 76), 297);
  EXPECT_EQ(I32(b, EntryAt(300) + 76), 298);
  EXPECT_EQ(EntryAt(300), 48000u);
  // Past the last item the block is zero.
  EXPECT_EQ(b.find_first_not_of('\0', EntryAt(302)), std::string::npos);
}

TEST(Gazetteer, TextsAreCutOnCharacterBoundaries) {
  const std::u16string k16(16, u'東'), k17(17, u'東');
  struct Case {
    std::u16string in;
    std::u16string kept;
  } cases[] = {
      {k16, k16},                                    // exactly 32 bytes
      {k17, k16},                                    // one too many
      {u"a" + k16, u"a" + std::u16string(15, u'東')},  // a kanji would straddle byte 32
      {std::u16string(40, u'ｱ'), std::u16string(32, u'ｱ')},  // half-width kana: one byte each
      {u"", u""},
  };
  for (const Case& c : cases) {
    const std::string f = CpField(c.in);
    ASSERT_EQ(f.size(), 32u);
    std::string t = f;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    EXPECT_EQ(runtime::FromCp932(t), c.kept) << runtime::ToUtf8(c.in);
    EXPECT_EQ(f.find('\0'), std::string::npos);
  }
}

TEST(Gazetteer, LineItemsNumberTheirPointsInTheLineFile) {
  GazetteerFile f(u"線");
  GazGroup& g = f.AddGroup(u"境界", u"");
  std::vector<Point> a(130), b(3);
  for (size_t i = 0; i < a.size(); ++i) a[i] = {1300000 + static_cast<int32_t>(i), 340000};
  for (size_t i = 0; i < b.size(); ++i) b[i] = {-1000, 515000 + static_cast<int32_t>(i)};
  f.AddLine(g, {u"甲", u"", 0, 0, 214, 6, 0, 0}, a);
  f.AddLine(g, {u"乙", u"", 0, 0, 214, 6, 0, 0}, b);
  const std::string items = f.Bytes(), lines = f.LineBytes();
  EXPECT_EQ(I32(items, EntryAt(0) + 64), 0);
  EXPECT_EQ(I32(items, EntryAt(0) + 68), 129);
  EXPECT_EQ(I32(items, EntryAt(1) + 64), 130);
  EXPECT_EQ(I32(items, EntryAt(1) + 68), 132);
  // Masks from the first points: 130 E 34 N is sheet 32, the other sheet 12.
  EXPECT_EQ(I32(items, 80 + 76), 1 << 12);
  EXPECT_EQ(I16(items, 80 + 74), 1 << 2);
  ASSERT_EQ(lines.size(), 1024u * 3);  // count record + 133 points in two records
  EXPECT_EQ(I32(lines, 0), 133);
  auto at = [](size_t p) { return 1024 * (p / 128 + 1) + 8 * (p % 128); };
  EXPECT_EQ(I32(lines, at(127)), 1300127);
  EXPECT_EQ(I32(lines, at(128)), 1300128);
  EXPECT_EQ(I32(lines, at(132) + 4), 515002);
}

TEST(Gazetteer, MoreGroupsThanBlockOneHoldsAreRefused) {
  GazetteerFile f(u"多");
  for (int i = 0; i < 300; ++i) f.AddGroup(u"g").items.push_back({u"x", u"", 0, 0, 28, 5, 0, 0});
  EXPECT_THROW(f.Bytes(), std::length_error);
}

}  // namespace
}  // namespace mkdata
