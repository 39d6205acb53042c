/*
 * Builds the bytes of a shapefile in memory, one record per polygon, then puts the 100-byte header
 * in front once the total length is known. Callers pass rings open, since the first point is
 * repeated here to close each one.
 */
#pragma once
// A polygon shapefile (.shp) made in the test: each polygon a list of
// rings of (longitude, latitude) degrees, each ring closed as the format
// wants it.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace testing {

using ShapeRing = std::vector<std::pair<double, double>>;

inline std::string ShapeFile(const std::vector<std::vector<ShapeRing>>& polygons) {
  auto big = [](std::string& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto little = [](std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto real = [](std::string& b, double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  std::string records;
  uint32_t number = 0;
  for (const auto& polygon : polygons) {
    std::string c;
    little(c, 5);
    for (int i = 0; i < 4; ++i) real(c, 0);  // the box is not read
    uint32_t points = 0;
    // The extra one counts the closing point, so a ring of 4 corners counts as 5.
    for (const ShapeRing& r : polygon) points += static_cast<uint32_t>(r.size()) + 1;
    little(c, static_cast<uint32_t>(polygon.size()));
    little(c, points);
    uint32_t first = 0;
    for (const ShapeRing& r : polygon) {
      // Index of the ring's first point within the polygon: rings of 4 and 3 corners start at 0
      // and 5.
      little(c, first);
      first += static_cast<uint32_t>(r.size()) + 1;
    }
    for (const ShapeRing& r : polygon) {
      for (const auto& [x, y] : r) {
        real(c, x);
        real(c, y);
      }
      // front() needs a ring with at least one point.
      real(c, r.front().first);
      real(c, r.front().second);
    }
    big(records, ++number);
    // Lengths count 16-bit words, without the 8-byte record header: one ring of 4 corners takes
    // 128 bytes, giving 64.
    big(records, static_cast<uint32_t>(c.size() / 2));
    records += c;
  }
  std::string file;
  big(file, 9994);
  file.append(20, '\0');
  big(file, static_cast<uint32_t>((100 + records.size()) / 2));
  little(file, 1000);
  little(file, 5);
  file.append(64, '\0');
  return file + records;
}

}  // namespace testing
