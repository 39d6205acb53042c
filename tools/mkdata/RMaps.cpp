/*
 * Turns three byte strings into lines, polygons that refer to those lines by signed number, and
 * polygon names. Open only loads the files and hands them to FromBytes, where every binary read
 * goes through U, so a truncated file ends in RMapsError rather than a read past the buffer. Lines
 * are decoded first because polygon references are checked against their count, and names last
 * because they attach to polygons already stored. Outline and Uses index lines_ without checks of
 * their own and rely on that validation.
 */
#include "tools/mkdata/RMaps.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace mkdata {

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw RMapsError("cannot open " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return std::move(s).str();
}

// Builds the value from the highest byte down, so the result does not depend on the host's byte
// order; n must be at most 4 to fit.
uint32_t U(const std::string& b, uint64_t at, int n) {
  if (at + static_cast<uint64_t>(n) > b.size()) throw RMapsError("R map file runs past its end");
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
float F(const std::string& b, uint64_t at) { return std::bit_cast<float>(U(b, at, 4)); }

int32_t RadToLht(float r) {
  return ToLht(static_cast<double>(r) * 180.0 / std::numbers::pi);
}

}  // namespace

RMaps RMaps::Open(const std::filesystem::path& base) {
  auto with = [&](const char* ext) {
    std::filesystem::path p = base;
    // Appends to the file name itself, where /= would start a new path component.
    p += ext;
    return ReadFile(p);
  };
  return FromBytes(with(".L"), with(".G"), with(".N"));
}

RMaps RMaps::FromBytes(const std::string& l, const std::string& g, const std::string& n) {
  RMaps m;
  if (static_cast<int32_t>(U(l, 0, 4)) != 2) throw RMapsError("R map lines are not in radians");
  const uint32_t count = U(l, 4, 4);
  if (static_cast<uint64_t>(count) * 28 + 8 > l.size()) throw RMapsError("R map line count too large");
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t h = 8 + 28ull * i;
    const uint32_t off = U(l, h, 4), npair = U(l, h + 4, 2);
    RMapLine line;
    line.left = static_cast<int>(U(l, h + 6, 2));
    line.right = static_cast<int>(U(l, h + 8, 2));
    if (static_cast<uint64_t>(off) + 8ull * npair > l.size()) throw RMapsError("R map line runs past the end");
    for (uint32_t k = 0; k < npair; ++k)
      line.points.push_back({RadToLht(F(l, off + 8ull * k)), RadToLht(F(l, off + 8ull * k + 4))});
    m.lines_.push_back(std::move(line));
  }
  const uint32_t polys = U(g, 0, 2);
  for (uint32_t i = 0; i < polys; ++i) {
    const uint64_t h = 2 + 24ull * i;
    const uint32_t off = U(g, h, 4), nline = U(g, h + 4, 1);
    RMapPolygon p;
    for (uint32_t k = 0; k < nline; ++k) {
      const int32_t ref = static_cast<int32_t>(U(g, off + 4ull * k, 4));
      if (ref == 0 || static_cast<uint32_t>(std::abs(ref)) > count)
        throw RMapsError("R map polygon names a line that does not exist");
      p.lines.push_back(ref);
    }
    m.polygons_.push_back(std::move(p));
  }
  std::istringstream names(n);
  std::string row;
  while (std::getline(names, row)) {
    const size_t tab = row.find('\t');
    if (tab == std::string::npos) continue;
    // strtol gives 0 for text that is no number, and the range test below then drops the row.
    const long id = std::strtol(row.c_str() + tab + 1, nullptr, 10);
    if (id >= 1 && static_cast<size_t>(id) <= m.polygons_.size())
      m.polygons_[static_cast<size_t>(id) - 1].name = row.substr(0, tab);
  }
  return m;
}

Ring RMaps::Outline(size_t p) const {
  Ring r;
  for (int ref : polygons_.at(p).lines) {
    const auto& pts = lines_[static_cast<size_t>(std::abs(ref)) - 1].points;
    const size_t n = pts.size();
    for (size_t k = 0; k < n; ++k) {
      // A negative reference walks the line from its far end: with n = 4, k = 0 takes pts[3].
      const Point& q = ref < 0 ? pts[n - 1 - k] : pts[k];
      // Consecutive lines meet in a common end point, which would otherwise appear twice at each
      // joint.
      if (k == 0 && !r.empty() && r.back().x == q.x && r.back().y == q.y) continue;
      r.push_back(q);
    }
  }
  Dedup(r);
  return r;
}

std::vector<int> RMaps::Uses() const {
  std::vector<int> uses(lines_.size(), 0);
  for (const RMapPolygon& p : polygons_)
    for (int ref : p.lines) ++uses[static_cast<size_t>(std::abs(ref)) - 1];
  return uses;
}

}  // namespace mkdata
