#pragma once
// MapWriter: builds a vector map file (or one file of an elevation tile
// pair) record by record, in exactly the layout the map engine reads
// (mapengine/MapRecord.h), padded with zero records to whole 16 KB blocks.
//
// Layout written:
//   record 0            zero
//   records 1..129      the chapter table (absent chapters F = E = 0)
//   from record 130     the items in the order added, each as
//                         H    header (S = H + 2, P = S + 2 + points)
//                         H+1  style code
//                         H+2  box west, south; H+3 east, north
//                         H+4  the points
//   then                the entry lists of chapters 1..129 in turn: F and
//                       F+1 reserved (zero), the entries F+2 .. E-1
//   then                zero records up to the next whole block.
//
// Items are independent of chapters: one item may be referred to by many
// entries of many chapters. The box of an item is computed from its points
// (an item without points has the box 0, 0, 0, 0) unless one is given.
//
// Records() gives the finished array for tests that want to damage it
// before writing it out with Bytes() / WriteFile().
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapengine/MapRecord.h"

namespace mapwriter {

using mapengine::MapRecord;

struct Point {
  int32_t x = 0;  // longitude, 1/10000 degree, east positive
  int32_t y = 0;  // latitude, north positive
};

struct Box {
  int32_t x1 = 0, y1 = 0;  // west, south
  int32_t x2 = 0, y2 = 0;  // east, north
};

// The smallest box around the points; all zero for none.
Box BoxOf(std::span<const Point> points);

class MapWriter {
 public:
  MapWriter();

  // An item of a style (a MapStyleCode) with its points; answers the index
  // of its header, the H an entry refers to.
  int32_t AddItem(int32_t style, std::span<const Point> points);
  int32_t AddItem(int32_t style, std::span<const Point> points, const Box& box);
  int32_t AddItem(int32_t style, std::initializer_list<Point> points) {
    return AddItem(style, std::span<const Point>(points.begin(), points.size()));
  }

  // The file's one break item (style break, no points), made on first use;
  // an entry of kind 9 pointing at it closes the ring collected so far.
  int32_t BreakItem();

  // Makes chapter c (1..129) present, with no entries yet (F + 2 = E).
  void AddChapter(int c);
  // Adds an entry to chapter c referring to item header h. kind goes whole
  // into the entry's b: its low 16 bits are the entry kind.
  void AddEntry(int c, int32_t h, int32_t kind = 0);

  // The whole file, padded to whole blocks.
  std::vector<MapRecord> Records() const;
  std::string Bytes() const;
  void Write(const std::filesystem::path& path) const;

 private:
  std::vector<MapRecord> items_;  // from record 130 on
  std::vector<std::vector<MapRecord>> entries_;  // per chapter 0..129
  std::vector<bool> present_;
  int32_t break_ = 0;
};

// Records as little-endian bytes; with pad, zero records up to a whole
// number of blocks follow.
std::string ToBytes(std::span<const MapRecord> records, bool pad = true);
// Writes bytes to a file, making its folders.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The pair of an elevation tile in a data folder:
// <dataFolder>/mapdata/SE/<name>a.dat and ...b.dat.
std::filesystem::path TilePath(const std::filesystem::path& dataFolder, std::string_view name,
                               char part);
void WriteTilePair(const std::filesystem::path& dataFolder, std::string_view name,
                   const MapWriter& a, const MapWriter& b);

}  // namespace mapwriter
