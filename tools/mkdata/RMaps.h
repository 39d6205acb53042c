#pragma once
// RMaps: a reader of the binary polygon maps of the R "maps" packages (the
// files <name>.L, <name>.G and <name>.N), used for the prefectures and the
// municipal borders of Japan.
//
//  .L  int32 coordinate type (2: radians), uint32 line count n, then n
//      line headers of 28 bytes {uint32 offset, uint16 point count,
//      uint16 left polygon, uint16 right polygon, 2 unused, float box[4]},
//      the points as float (longitude, latitude) pairs in radians at each
//      line's offset;
//  .G  uint16 polygon count m, then m headers of 24 bytes {uint32 offset,
//      uint8 line count, 3 unused, float box[4]}, each polygon's lines as
//      int32 numbers at its offset (1-based, negative: taken backwards);
//  .N  one line per polygon: its name, a tab, its number.
// All little-endian. Every offset and count is checked against the file;
// a fault throws RMapsError.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/mkdata/Geometry.h"

namespace mkdata {

class RMapsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RMapLine {
  std::vector<Point> points;  // map units
  int left = 0, right = 0;    // polygon numbers (1-based), 0 for none
};

struct RMapPolygon {
  std::string name;        // as in the .N file, e.g. "Hokkaido:Rishiri"
  std::vector<int> lines;  // 1-based line numbers, negative taken backwards
};

class RMaps {
 public:
  // Reads base + ".L", ".G" and ".N".
  static RMaps Open(const std::filesystem::path& base);
  static RMaps FromBytes(const std::string& l, const std::string& g, const std::string& n);

  const std::vector<RMapLine>& lines() const { return lines_; }
  const std::vector<RMapPolygon>& polygons() const { return polygons_; }

  // The outline of polygon p (0-based index) joined from its lines.
  Ring Outline(size_t p) const;
  // How many polygons use each line (index 0-based).
  std::vector<int> Uses() const;

 private:
  std::vector<RMapLine> lines_;
  std::vector<RMapPolygon> polygons_;
};

}  // namespace mkdata
