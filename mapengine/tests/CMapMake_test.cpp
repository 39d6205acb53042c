// Reading and loading policy of the map files and elevation tiles.
#include "mapengine/CMapMake.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MapTestFolder.h"
#include "geo/CLhtPic.h"
#include "runtime/Error.h"
#include "mapengine/MapWriter.h"

namespace {

using mapengine::CMapMake;
using mapengine::MapEntry;
using mapengine::MapFile;
using mapengine::MapRecord;
namespace MapStyle = mapengine::MapStyle;
using maptest::kMap1;
using maptest::kMap2;
using maptest::kMap3;
using maptest::MapPath;
using maptest::TestFolder;
using mapwriter::MapWriter;

// Records what the reader tells its owner.
struct Owner : CMapMake::Events {
  struct Notice {
    int16_t cmd;
    int32_t pval;
    runtime::ustring pstr;
    bool operator==(const Notice&) const = default;
  };
  std::vector<Notice> notices;
  std::vector<runtime::ustring> messages;
  void command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override {
    notices.push_back({cmd, pval, pstr});
  }
  void MsgBox(const runtime::ustring& prompt) override { messages.push_back(prompt); }
};

const Owner::Notice kBadFileReport{102, runtime::ErrBadFileFormat, u"mapfileread"};

// A map file whose chapter 1 holds one line item with a marker point.
MapWriter Marked(int32_t marker, int chapter = 1) {
  MapWriter w;
  w.AddEntry(chapter, w.AddItem(MapStyle::NationalBorder, {{marker, 0}, {marker, 1}, {marker, 2}}));
  return w;
}

// The marker of chapter c of a file, or -1 when the chapter draws nothing.
int32_t MarkerOf(const MapFile& f, int c = 1) {
  const MapFile::Range r = f.Chapter(c);
  for (int32_t i = r.begin; i < r.end; ++i) {
    MapEntry e;
    if (f.Entry(i, e) == MapFile::EntryState::Ok) return f.Item(e).points[0].a;
  }
  return -1;
}

TEST(CMapMakeTest, StartUpReadsTheFirstFileOnly) {
  TestFolder dir;
  Marked(11).Write(MapPath(dir, 1));
  Marked(22).Write(MapPath(dir, 2));
  Owner owner;
  CMapMake mk(&owner);
  EXPECT_FALSE(mk.MapAvailable());
  EXPECT_TRUE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_TRUE(mk.MapAvailable());
  EXPECT_EQ(MarkerOf(mk.File(0)), 11);
  EXPECT_FALSE(mk.FileLoaded(1));  // read on first use only
  EXPECT_TRUE(mk.Mapfile_Load(1));
  EXPECT_EQ(MarkerOf(mk.File(1)), 22);
  EXPECT_FALSE(mk.Mapfile_Load(2));  // missing third file: quiet
  EXPECT_TRUE(owner.notices.empty());
  EXPECT_TRUE(owner.messages.empty());
}

TEST(CMapMakeTest, MissingFirstFileShowsTheMessageUnlessUnnamed) {
  TestFolder dir;
  {
    Owner owner;
    CMapMake mk(&owner);
    EXPECT_FALSE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
    EXPECT_FALSE(mk.MapAvailable());
    EXPECT_EQ(owner.messages, std::vector<runtime::ustring>{u"地図データファイルが見つかりません"});
    EXPECT_TRUE(owner.notices.empty());  // a missing file is no error report
  }
  {
    Marked(1).Write(MapPath(dir, 1));
    Owner owner;
    CMapMake mk(&owner);
    EXPECT_FALSE(mk.Read_Mapfile(dir.dd(), u"", kMap2, kMap3));
    EXPECT_FALSE(mk.MapAvailable());
    EXPECT_TRUE(owner.messages.empty());
  }
}

TEST(CMapMakeTest, ASecondFileThatFailedIsNotTriedAgainUntilReRead) {
  TestFolder dir;
  Marked(1).Write(MapPath(dir, 1));
  Owner owner;
  CMapMake mk(&owner);
  ASSERT_TRUE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_FALSE(mk.Mapfile_Load(1));
  Marked(2).Write(MapPath(dir, 2));
  Marked(3).Write(MapPath(dir, 3));
  EXPECT_FALSE(mk.Mapfile_Load(1));  // no second attempt
  EXPECT_TRUE(mk.Mapfile_Load(2));   // the third file had not been tried
  EXPECT_TRUE(mk.ReRead_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_TRUE(mk.Mapfile_Load(1));
  EXPECT_EQ(MarkerOf(mk.File(1)), 2);
  // Read once: later changes on disk are not seen.
  Marked(9).Write(MapPath(dir, 2));
  EXPECT_TRUE(mk.Mapfile_Load(1));
  EXPECT_EQ(MarkerOf(mk.File(1)), 2);
  EXPECT_TRUE(owner.notices.empty());
}

TEST(CMapMakeTest, ReReadReportsItsOutcomeAndNeverKeepsOldRecords) {
  TestFolder dir;
  Owner owner;
  CMapMake mk(&owner);
  // Missing at start-up, there after the re-read: the map becomes available.
  EXPECT_FALSE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  MapWriter big = Marked(7);
  big.AddItem(MapStyle::Coast, std::vector<mapwriter::Point>(3000, {1, 1}));  // two blocks
  big.AddEntry(5, big.AddItem(MapStyle::Coast2, {{5, 5}, {6, 6}, {7, 7}}));
  big.Write(MapPath(dir, 1));
  EXPECT_TRUE(mk.ReRead_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_TRUE(mk.MapAvailable());
  EXPECT_EQ(MarkerOf(mk.File(0)), 7);
  EXPECT_EQ(MarkerOf(mk.File(0), 5), 5);

  // A shorter file replaces every record: nothing of the longer one stays.
  Marked(8).Write(MapPath(dir, 1));
  EXPECT_TRUE(mk.ReRead_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_EQ(mk.File(0).size(), 2049);
  EXPECT_EQ(MarkerOf(mk.File(0)), 8);
  EXPECT_EQ(MarkerOf(mk.File(0), 5), -1);

  // Gone: the re-read says so and the map is no longer available.
  std::filesystem::remove(MapPath(dir, 1));
  EXPECT_FALSE(mk.ReRead_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_FALSE(mk.MapAvailable());
  EXPECT_EQ(mk.File(0).size(), 0);
  EXPECT_TRUE(owner.messages.size() == 1);  // only the start-up message
}

// Damaged files on disk are read as far as they are sound and reported once.
TEST(CMapMakeTest, DamagedFilesAreReportedAndReadAsFarAsSound) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;        // Read_Mapfile's answer
    bool reported;    // one report 102 / 321 / "mapfileread"
    int32_t marker;   // what chapter 1 still draws
  };
  std::vector<MapRecord> pastEnd = Marked(4).Records();
  pastEnd[pastEnd[1].a + 2].a = static_cast<int32_t>(pastEnd.size()) + 100;  // H past the end
  std::vector<MapRecord> longList = Marked(4).Records();
  longList[1].b = 0x7FFFFFFF;  // the entry list runs past the end
  std::vector<MapRecord> reversed = Marked(4).Records();
  reversed[2] = {reversed[1].a + 3, reversed[1].a};  // chapter 2: F + 2 > E
  const std::string sound = Marked(4).Bytes();
  const Case cases[] = {
      {"sound", sound, true, false, 4},
      {"empty file", "", true, true, -1},
      {"truncated block", sound.substr(0, 16000), true, true, -1},
      {"trailing part block", sound + std::string(100, '\x7f'), true, true, 4},
      {"an index past the end", mapwriter::ToBytes(pastEnd), true, true, -1},
      {"entry list past the end", mapwriter::ToBytes(longList), true, true, 4},
      {"another chapter's list reversed", mapwriter::ToBytes(reversed), true, true, 4},
      {"a block of all 0xFF", std::string(16384, '\xff'), true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder dir;
    mapwriter::WriteFile(MapPath(dir, 1), c.bytes);
    Owner owner;
    CMapMake mk(&owner);
    EXPECT_EQ(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3), c.read);
    EXPECT_EQ(owner.notices, c.reported ? std::vector<Owner::Notice>{kBadFileReport}
                                        : std::vector<Owner::Notice>{});
    EXPECT_EQ(MarkerOf(mk.File(0)), c.marker);
  }
}

TEST(CMapMakeTest, AFolderOrPipeInPlaceOfTheFileCountsAsMissing) {
  TestFolder dir;
  std::filesystem::create_directories(MapPath(dir, 1));
  std::filesystem::create_directories(MapPath(dir, 2).parent_path());
  ASSERT_EQ(::mkfifo(MapPath(dir, 2).c_str(), 0600), 0);
  Owner owner;
  CMapMake mk(&owner);
  EXPECT_FALSE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_TRUE(owner.notices.empty());
  EXPECT_EQ(owner.messages.size(), 1u);
  EXPECT_FALSE(mk.Read_Mapfile(dir.dd(), kMap2, kMap1, kMap3));  // the pipe: no wait
  EXPECT_TRUE(owner.notices.empty());
}

// Resident memory of the process in bytes.
int64_t Resident() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// A file of zeros but for its first block (a sparse file) costs the memory
// of what it holds, not of its length; a file longer than any map file is
// not read at all.
TEST(CMapMakeTest, MemoryGoesOnlyToWhatTheFileHolds) {
  TestFolder dir;
  const std::string sound = Marked(4).Bytes();
  mapwriter::WriteFile(MapPath(dir, 1), sound);
  constexpr int64_t kSparse = int64_t{256} << 20;
  ASSERT_EQ(::truncate(MapPath(dir, 1).c_str(), kSparse), 0);
  Owner owner;
  CMapMake mk(&owner);
  const int64_t before = Resident();
  ASSERT_TRUE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_LT(Resident() - before, kSparse / 8);
  EXPECT_EQ(mk.File(0).size(), kSparse / 8 + 1);
  EXPECT_EQ(MarkerOf(mk.File(0)), 4);
  EXPECT_TRUE(owner.notices.empty());

  ASSERT_EQ(::truncate(MapPath(dir, 1).c_str(), mapengine::kMaxMapFileBytes + 16384), 0);
  EXPECT_FALSE(mk.ReRead_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  EXPECT_EQ(owner.notices,
            (std::vector<Owner::Notice>{{102, runtime::ErrOutOfMemory, u"mapfileread"}}));
  EXPECT_EQ(mk.File(0).size(), 0);
}

// ---- Elevation tiles --------------------------------------------------------

// A flat equidistant cylindrical view of 1280 x 960 pixels at scale bai.
geo::CLhtPic View(int32_t cx, int32_t cy, float bai) {
  geo::CLhtPic p;
  p.Make_LpxProperty(0, 7, 640, 480, cx, cy, bai, 0, 0, 15, 15, 0, 0, 0, 0);
  return p;
}

// Tile pairs marked by their position in the list, for the names given.
void WriteTiles(const TestFolder& dir, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i)
    mapwriter::WriteTilePair(dir.path(), names[i], Marked(100 + int32_t(i), 51),
                             Marked(200 + int32_t(i), 101));
}

std::vector<std::string> CornerNames(const CMapMake& mk) {
  std::vector<std::string> v;
  for (int c = 0; c < 4; ++c) v.emplace_back(mk.TileName(c).begin(), mk.TileName(c).end());
  return v;
}

TEST(CMapMakeTest, TilesUnderTheFourPictureCorners) {
  TestFolder dir;
  Marked(1).Write(MapPath(dir, 1));
  // Centred on 140 E, 40 N, about 1.7 degrees each way: every corner lies
  // in a tile of its own.
  const std::vector<std::string> names{"E100N90", "E100N40", "E140N90", "E140N40"};
  WriteTiles(dir, names);
  geo::CLhtPic view = View(1400000, 400000, 100);
  Owner owner;
  CMapMake mk(&owner);
  mk.SetProjection(&view);
  mk.SpMapMode(500);
  ASSERT_TRUE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));
  ASSERT_TRUE(mk.Tiles_Load(false));
  EXPECT_EQ(CornerNames(mk), names);  // top left, bottom left, top right, bottom right
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(mk.TileLoaded(c));
    EXPECT_EQ(MarkerOf(mk.TileA(c), 51), 100 + c);
    EXPECT_EQ(MarkerOf(mk.TileB(c), 101), 200 + c);
  }

  // Unchanged corners: nothing is read again, unless forced.
  WriteTiles(dir, {"E140N40", "E140N90", "E100N40", "E100N90"});
  EXPECT_TRUE(mk.Tiles_Load(false));
  EXPECT_EQ(MarkerOf(mk.TileA(0), 51), 100);
  EXPECT_TRUE(mk.Tiles_Load(true));
  EXPECT_EQ(MarkerOf(mk.TileA(0), 51), 103);
  EXPECT_EQ(MarkerOf(mk.TileB(3), 101), 200);

  // A view whose corners all lie in tiles already held keeps them.
  view = View(1200000, 200000, 100);
  EXPECT_TRUE(mk.Tiles_Load(false));
  EXPECT_EQ(CornerNames(mk), names);
  EXPECT_EQ(MarkerOf(mk.TileA(0), 51), 103);

  // One inside a tile not held: all four corners take it, each counts.
  WriteTiles(dir, {"E060N40"});
  view = View(800000, 200000, 100);
  EXPECT_TRUE(mk.Tiles_Load(false));
  EXPECT_EQ(CornerNames(mk), std::vector<std::string>(4, "E060N40"));
  for (int c = 0; c < 4; ++c) {
    EXPECT_TRUE(mk.TileLoaded(c));
    EXPECT_EQ(MarkerOf(mk.TileA(c), 51), 100);
  }
  EXPECT_TRUE(owner.notices.empty());
}

TEST(CMapMakeTest, ACornerWithoutItsPairIsNotLoadedQuietly) {
  TestFolder dir;
  WriteTiles(dir, {"E100N90", "E100N40", "E140N90"});
  mapwriter::WriteFile(mapwriter::TilePath(dir.path(), "E140N40", 'a'), Marked(5, 51).Bytes());
  geo::CLhtPic view = View(1400000, 400000, 100);
  Owner owner;
  CMapMake mk(&owner);
  mk.SetProjection(&view);
  mk.SpMapMode(500);
  EXPECT_FALSE(mk.Read_Mapfile(dir.dd(), kMap1, kMap2, kMap3));  // no map file: tiles still load
  ASSERT_TRUE(mk.Tiles_Load(false));
  EXPECT_TRUE(mk.TileLoaded(0));
  EXPECT_TRUE(mk.TileLoaded(1));
  EXPECT_TRUE(mk.TileLoaded(2));
  EXPECT_FALSE(mk.TileLoaded(3));  // its "b" file is missing
  EXPECT_TRUE(owner.notices.empty());
}

TEST(CMapMakeTest, TilesAreUsedOnlyBelowTheScaleLimit) {
  struct Case {
    int32_t limit;
    float bai;
    bool on;
  };
  const Case cases[] = {
      {500, 499.9f, true}, {500, 500, false}, {500, 100000, false},
      {0, 1, false},       {-5, 1, false},    {2000, 1999, true},
  };
  TestFolder dir;
  WriteTiles(dir, {"E100N40"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " / " + std::to_string(c.bai));
    geo::CLhtPic view = View(1200000, 200000, 100);
    CMapMake mk;
    mk.Read_Mapfile(dir.dd(), u"", u"", u"");  // the data folder only
    mk.SetProjection(&view);
    mk.SpMapMode(500);
    ASSERT_TRUE(mk.Tiles_Load(false));  // loaded at a large scale first
    mk.SpMapMode(c.limit);
    view = View(1200000, 200000, c.bai);
    EXPECT_EQ(mk.Tiles_Load(false), c.on);
    if (!c.on) {
      for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(mk.TileLoaded(k));
        EXPECT_TRUE(mk.TileName(k).empty());
      }
    }
  }
  // Without a projection engine tiles are never used.
  CMapMake none;
  none.SpMapMode(500);
  EXPECT_FALSE(none.Tiles_Load(true));
}

}  // namespace
