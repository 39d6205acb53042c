// The checked views of gazetteer bytes: damaged headers, groups and counts
// never size the set beyond what the file backs.
#include "placestore/ShsSysFile.h"

#include <gtest/gtest.h>

#include "GazFixture.h"

using namespace placestore;

namespace {

// The view is built over the caller's bytes and lives only for this call, so a test reads its
// results from the set and the returned fault. G and S are the start offsets for groups and items;
// zero for both loads into the front of the set.
ShsItemLoad Load(const std::string& bytes, CShsData& set, int16_t G = 0, int32_t S = 0) {
  const ShsItemFile f(bytes);
  return LoadItemFile(f, G, S, 0, u"japan1.dat", set, nullptr);
}

}  // namespace

TEST(ShsSysFile, DamagedHeadersAndGroupsAreRefused) {
  struct Case {
    const char* what;
    int32_t first, last;  // header group records
    int32_t gpx, gpy;     // the one group's entries
    ShsItemLoad::Fault fault;
    int number;
  };
  using F = ShsItemLoad::Fault;
  // The fixture's one group has five entries, 0 to 4, and the entry bounds are inclusive. A last
  // record just below the first (1, 0) is an empty range and loads without fault, while 3, 1 is
  // refused. The header is judged before the groups, and both before the file's length decides.
  const Case cases[] = {
      {"sound", 1, 1, 0, 4, F::None, 0},
      {"no groups", 1, 0, 0, 4, F::None, 0},
      {"first record 0", 0, 1, 0, 4, F::BadHeader, 321},
      {"beyond block 1", 1, 300, 0, 4, F::BadHeader, 321},
      {"reversed", 3, 1, 0, 4, F::BadHeader, 321},
      {"negative entries", 1, 1, -5, 4, F::BadGroup, 321},
      {"reversed entries", 1, 1, 4, 2, F::BadGroup, 321},
      {"entries past the file", 1, 1, 0, 300, F::Truncated, 62},
      {"a huge group", 1, 1, 0, INT32_MAX, F::Truncated, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gazfix::ItemFile f;
    f.AddGroup(u"g", 5);
    f.groups[0].px = c.gpx;
    f.groups[0].py = c.gpy;
    f.firstGroup = c.first;
    f.lastGroup = c.last;
    CShsData set;
    const ShsItemLoad r = Load(f.Bytes(), set);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.errorNumber, c.number);
    // Checked for refused files as well: even a group claiming INT32_MAX entries must leave the
    // tables within these bounds.
    EXPECT_LE(set.ShsUbound(), 300);
    EXPECT_LE(set.KenUbound(), 299);
  }
}

TEST(ShsSysFile, AShortBlockOneOrGroupOffsetsBeyond16BitsEndTheFile) {
  gazfix::ItemFile f;
  f.AddGroup(u"g", 5);
  CShsData set;
  // Entries start at byte 24000, so 23999 bytes leave the part before them one byte short.
  EXPECT_EQ(Load(f.Bytes().substr(0, 23999), set).fault, ShsItemLoad::Fault::Truncated);
  // One more group on top of 32767 no longer fits a signed 16-bit index; in the next check five
  // items on top of INT32_MAX - 2 pass the 32-bit limit.
  EXPECT_EQ(Load(f.Bytes(), set, 32767).fault, ShsItemLoad::Fault::Overflow);
  EXPECT_EQ(Load(f.Bytes(), set, 0, INT32_MAX - 2).fault, ShsItemLoad::Fault::Overflow);
  EXPECT_TRUE(ShsItemFile(std::string()).Title().empty());
  EXPECT_FALSE(ShsItemFile(std::string()).VersionOk());
}

TEST(ShsSysFile, EntriesOfAFileEndingInsideABlock) {
  gazfix::ItemFile f;
  f.AddGroup(u"g", 5);
  const std::string whole = f.Bytes();
  // The file ends right after entry 4: every entry is held.
  EXPECT_EQ(ShsItemFile(whole.substr(0, 24000 + 5 * 80)).EntryCount(), 5);
  // An entry takes 80 bytes: 24400 bytes hold five, and one byte less leaves four, because a
  // partly held entry does not count.
  EXPECT_EQ(ShsItemFile(whole.substr(0, 24000 + 5 * 80 - 1)).EntryCount(), 4);
  CShsData set;
  EXPECT_TRUE(Load(whole.substr(0, 24000 + 5 * 80), set).ok());
  EXPECT_EQ(set.Get_Shsname(4), u"g4");
  // The group still claims entries 0 to 4 but only four are whole, so the load fails instead of
  // giving a shorter group.
  EXPECT_FALSE(Load(whole.substr(0, 24000 + 4 * 80 + 79), set).ok());
}

TEST(ShsSysFile, LineCountsAreHeldToThePairsTheFileHolds) {
  struct Case {
    int32_t stored;
    size_t pairs;
    int32_t count;
  };
  // A negative count becomes 0, and a count of a million over five pairs is cut to 128, the number
  // the fixture's file backs.
  const Case cases[] = {{5, 5, 5}, {-3, 5, 0}, {1000000, 5, 128}, {0, 5, 0}, {256, 256, 256}};
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, int32_t>> pts(c.pairs, {7, 8});
    const std::string bytes = gazfix::LineBytes(pts, c.stored);
    const ShsLineFile f(bytes);
    EXPECT_EQ(f.Count(), c.count);
    CShsData set;
    EXPECT_EQ(LoadLineFile(f, 10, set), c.count);
    if (c.count > 0) {
      // The table ends 128 beyond the points loaded: five points from index 10 give 143.
      EXPECT_EQ(set.TotalLineEnd(), 10 + c.count + 128);
      EXPECT_EQ(set.Point(10)->x, 7);
    }
  }
  CShsData set;
  // The start index plus the point and the 128 spare ones would pass INT32_MAX, so nothing is
  // loaded.
  EXPECT_EQ(LoadLineFile(ShsLineFile(gazfix::LineBytes({{1, 1}})), INT32_MAX - 100, set), 0);
  EXPECT_EQ(ShsLineFile("ab").Count(), 0);
}

TEST(ShsSysFile, TextFieldsEndAtTheirFirstNul) {
  // The explicit length 4 keeps the leading NUL, which a plain C string would end at.
  std::string field = runtime::ToCp932(u"東京") + std::string("\0xyz", 4);
  field.resize(32, ' ');
  EXPECT_EQ(ShsSysRecord::Text(field), u"東京");
  EXPECT_EQ(ShsSysRecord::Text(std::string(32, ' ')), u"");
  EXPECT_EQ(NextItemOffset(1234), 1300);
  // 1299 gives 1400 and not 1300: the results fit the next hundred strictly above the number that
  // follows the input.
  EXPECT_EQ(NextItemOffset(1299), 1400);
  EXPECT_EQ(NextItemOffset(1199), 1300);
}
