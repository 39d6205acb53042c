/*
 * Collects items and chapter entries in memory and lays them out as one array of records only when
 * the file is asked for. Item positions are fixed as soon as an item is added, because the items
 * directly follow the chapter table; entry lists come after the last item, so their positions are
 * worked out in Records(). Output then runs from Records() through ToBytes() to WriteFile(), and
 * the writer itself stays unchanged and can be extended and written again.
 */
#include "mapengine/MapWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace mapwriter {

using mapengine::kMapBlockRecords;
using mapengine::kMapChapters;

namespace {

constexpr int32_t kFirstItem = kMapChapters + 1;  // record 130

void CheckChapter(int c) {
  if (c < 1 || c > kMapChapters) throw std::invalid_argument("chapter outside 1..129");
}

void PutWord(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace

Box BoxOf(std::span<const Point> points) {
  if (points.empty()) return {};
  // Starting from the first point instead of zeros keeps the origin out of the box: (5, 7) and (3,
  // 9) give 3, 7, 5, 9.
  Box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    b.x1 = std::min(b.x1, p.x);
    b.y1 = std::min(b.y1, p.y);
    b.x2 = std::max(b.x2, p.x);
    b.y2 = std::max(b.y2, p.y);
  }
  return b;
}

// One slot more than there are chapters, so that a chapter number is the index itself; slot 0
// stays unused.
MapWriter::MapWriter() : entries_(kMapChapters + 1), present_(kMapChapters + 1, false) {}

int32_t MapWriter::AddItem(int32_t style, std::span<const Point> points) {
  return AddItem(style, points, BoxOf(points));
}

int32_t MapWriter::AddItem(int32_t style, std::span<const Point> points, const Box& box) {
  // The sums are 64-bit and checked before anything is stored, so a refused item leaves the writer
  // as it was. A first item of 3 points gets H = 130, S = 132, P = 137, and the next header lands
  // on 137.
  const int64_t h = kFirstItem + static_cast<int64_t>(items_.size());
  const int64_t s = h + 2;
  const int64_t p = s + 2 + static_cast<int64_t>(points.size());
  if (p > INT32_MAX) throw std::length_error("map file too large");
  items_.push_back({static_cast<int32_t>(s), static_cast<int32_t>(p)});
  items_.push_back({style, 0});
  items_.push_back({box.x1, box.y1});
  items_.push_back({box.x2, box.y2});
  for (const Point& pt : points) items_.push_back({pt.x, pt.y});
  return static_cast<int32_t>(h);
}

int32_t MapWriter::BreakItem() {
  // 0 can stand for "not made yet" because no header lies below record 130.
  if (break_ == 0) break_ = AddItem(mapengine::MapStyle::Break, std::span<const Point>());
  return break_;
}

void MapWriter::AddChapter(int c) {
  CheckChapter(c);
  present_[c] = true;
}

void MapWriter::AddEntry(int c, int32_t h, int32_t kind) {
  CheckChapter(c);
  present_[c] = true;
  entries_[c].push_back({h, kind});
}

std::vector<MapRecord> MapWriter::Records() const {
  std::vector<MapRecord> r(kFirstItem);
  r.insert(r.end(), items_.begin(), items_.end());
  for (int c = 1; c <= kMapChapters; ++c) {
    if (!present_[c]) continue;
    const size_t f = r.size();
    r.resize(f + 2);  // F and F+1 are reserved
    r.insert(r.end(), entries_[c].begin(), entries_[c].end());
    if (r.size() > INT32_MAX) throw std::length_error("map file too large");
    // With items ending at record 136, a chapter of two entries gets F = 137 and E = 141.
    r[c] = {static_cast<int32_t>(f), static_cast<int32_t>(r.size())};
  }
  const size_t whole = (r.size() + kMapBlockRecords - 1) / kMapBlockRecords * kMapBlockRecords;
  r.resize(whole);
  return r;
}

std::string MapWriter::Bytes() const { return ToBytes(Records()); }

void MapWriter::Write(const std::filesystem::path& path) const { WriteFile(path, Bytes()); }

std::string ToBytes(std::span<const MapRecord> records, bool pad) {
  size_t n = records.size();
  if (pad) n = (n + kMapBlockRecords - 1) / kMapBlockRecords * kMapBlockRecords;
  std::string out;
  out.reserve(n * 8);
  for (const MapRecord& rec : records) {
    PutWord(out, rec.a);
    PutWord(out, rec.b);
  }
  // Adds the padding as zero bytes; without pad the length already fits and nothing changes.
  out.resize(n * 8, '\0');
  return out;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches a write that fails only then.
  f.close();
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path TilePath(const std::filesystem::path& dataFolder, std::string_view name,
                               char part) {
  std::string file(name);
  file += part;
  file += ".dat";
  return dataFolder / "mapdata" / "SE" / file;
}

void WriteTilePair(const std::filesystem::path& dataFolder, std::string_view name,
                   const MapWriter& a, const MapWriter& b) {
  a.Write(TilePath(dataFolder, name, 'a'));
  b.Write(TilePath(dataFolder, name, 'b'));
}

}  // namespace mapwriter
