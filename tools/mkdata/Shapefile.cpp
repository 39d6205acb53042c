/*
 * Reads the polygon records of a shapefile held in memory into rings of map units, one vector of
 * rings per polygon. ParseShapePolygons steps from record to record and passes each content slice
 * to Polygon, which splits the points into parts. The byte readers do no bounds checks, so sizes
 * are tested before they are called; a fault throws and no partial result is returned.
 */
#include "tools/mkdata/Shapefile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mkdata {

namespace {

[[noreturn]] void Bad(const char* what) { throw std::runtime_error(std::string("shapefile: ") + what); }

uint32_t Big32(std::string_view b, size_t at) {
  const auto u = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + k])); };
  return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

uint32_t Little32(std::string_view b, size_t at) {
  const auto u = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + k])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

double LittleDouble(std::string_view b, size_t at) {
  uint64_t v = 0;
  // Assembles the bits as an integer first, which keeps the result independent of the host's byte
  // order.
  for (int k = 7; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(k)]);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

constexpr uint32_t kPolygon = 5, kNull = 0;

// One polygon record's content.
std::vector<Ring> Polygon(std::string_view c) {
  constexpr size_t kFixed = 44;  // type, box, part count, point count
  if (c.size() < kFixed) Bad("short polygon record");
  const uint32_t parts = Little32(c, 36), points = Little32(c, 40);
  // Dividing the space left avoids overflow from huge counts, and testing parts first keeps the
  // second subtraction from wrapping. One part with 5 points needs 44 + 4 + 80 = 128 bytes.
  if (parts == 0 || parts > (c.size() - kFixed) / 4 ||
      points > (c.size() - kFixed - 4 * size_t{parts}) / 16)
    Bad("part or point count beyond the record");
  const size_t at = kFixed + 4 * size_t{parts};
  std::vector<Ring> rings;
  for (uint32_t p = 0; p < parts; ++p) {
    const uint32_t first = Little32(c, kFixed + 4 * size_t{p});
    const uint32_t end = p + 1 < parts ? Little32(c, kFixed + 4 * size_t{p + 1}) : points;
    if (first > end || end > points) Bad("part beyond the points");
    Ring r;
    for (uint32_t k = first; k < end; ++k) {
      const double x = LittleDouble(c, at + 16 * size_t{k}), y = LittleDouble(c, at + 16 * size_t{k} + 8);
      // Written as a negated test so that NaN is refused as well.
      if (!(std::fabs(x) <= 360 && std::fabs(y) <= 360)) Bad("position off the globe");
      r.push_back({ToLht(x), ToLht(y)});
    }
    // Rings are kept open, so a repeated closing point is dropped; the size test protects empty
    // and one-point parts.
    if (r.size() > 1 && r.front().x == r.back().x && r.front().y == r.back().y) r.pop_back();
    rings.push_back(std::move(r));
  }
  return rings;
}

}  // namespace

std::vector<std::vector<Ring>> ParseShapePolygons(std::string_view b) {
  if (b.size() < 100 || Big32(b, 0) != 9994) Bad("not a shapefile");
  std::vector<std::vector<Ring>> out;
  for (size_t at = 100; at < b.size();) {
    if (b.size() - at < 12) Bad("record header beyond the file");
    // The length is stored in 16-bit words: 64 means 128 bytes.
    const size_t length = 2 * size_t{Big32(b, at + 4)};
    if (length < 4 || length > b.size() - at - 8) Bad("record beyond the file");
    const std::string_view c = b.substr(at + 8, length);
    at += 8 + length;
    const uint32_t type = Little32(c, 0);
    // Null records leave no entry, so an index in the result need not match the record's position
    // in the file.
    if (type == kNull) continue;
    if (type != kPolygon) Bad("not a polygon record");
    out.push_back(Polygon(c));
  }
  return out;
}

std::vector<std::vector<Ring>> ReadShapePolygons(const std::filesystem::path& shp) {
  std::ifstream f(shp, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + shp.string());
  std::ostringstream s;
  s << f.rdbuf();
  return ParseShapePolygons(s.str());
}

}  // namespace mkdata
