#pragma once
// MapFile: the records of one vector map file or elevation tile file in
// memory (layout in MapRecord.h), with checked access for the drawers.
//
// Records come from whole 16,384-byte blocks only. A file of L bytes gives
// L \ 8 + 1 records (indices 0 .. L \ 8); what no whole block covered reads
// as zero. So a file of 16,383 bytes gives 2,048 zero records, and one of
// 16,392 bytes gives records 0..2049 of which 2048 and 2049 are zero.
//
// Every index a file holds (F, E, H, S, P) is checked before it is followed:
//  - Chapter(c) gives the entry indices F+2 .. E-1 of chapter c, cut to the
//    records that exist; F+2 >= E gives no entries. An absent chapter is
//    F = E = 0 and an empty one F + 2 = E; a list that ends before it starts
//    (F + 2 > E otherwise: a block of all 0xFF bytes, say) cannot be right
//    and is marked reversed. A chapter outside 1..129 or beyond the file has
//    none.
//  - Entry(i) follows entry i to its item and answers Ok only when the item
//    header, the style record, both box records and every point lie inside
//    the file and the point range is not reversed (P >= S + 2). An empty
//    item (S = 0) is Skip, as the drawer skips it; anything leading outside
//    the file (a negative S among it) is Bad and is passed over in the same
//    way.
//  - Item(e) of an Ok entry can then be read without further checks.
// No walk reads a record more than once per entry, and none can run longer
// than the file is: a huge E is cut to the file's end.
//
// Check() walks all chapters once and answers the first fault found; the
// reader reports it (a damaged file is drawn as far as it is sound).
//
// Read() takes a file from disk. Its records live in memory that is
// committed only where the file holds something other than zeros: a long
// file of zeros (a sparse file, say) costs next to nothing. A file longer
// than kMaxMapFileBytes, far more than any map file, is not read.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "mapengine/MapRecord.h"
#include "runtime/Strings.h"

namespace mapengine {

// The longest file Read() takes (1 GiB; the largest map files are tens of
// megabytes).
constexpr int64_t kMaxMapFileBytes = int64_t{1} << 30;

// One entry of a chapter as the drawer takes it.
struct MapEntry {
  int32_t header = 0;  // H: index of the item header
  int32_t first = 0;   // S: index of the first box record (style at S-1)
  int32_t end = 0;     // P: one past the last point
  int16_t kind = 0;    // 0, 1, 9, 11 or 19 (MapEntryKind::Of)
};

// An item read through an Ok entry.
struct MapItem {
  int32_t style = 0;                   // the MapStyleCode at S-1
  int32_t x1 = 0, y1 = 0;              // west, south
  int32_t x2 = 0, y2 = 0;              // east, north
  std::span<const MapRecord> points;   // S+2 .. P-1: a longitude, b latitude
};

class MapFile {
 public:
  enum class EntryState { Ok, Skip, Bad };

  enum class Fault {
    None,
    Empty,         // a file of no bytes
    PartBlock,     // the length is not a whole number of blocks: the tail is not read
    ChapterRange,  // a chapter's entry list reaches outside the file
    ChapterOrder,  // a chapter's entry list ends before it starts
    EntryHeader,   // an entry's item header lies outside the file
    ItemRange,     // an item's style, box or points lie outside (S < 0 among
                   // it), or P < S + 2
  };

  // No records at all: every chapter is empty.
  MapFile() = default;
  // The records of a file of byteLength bytes whose whole blocks were read
  // into records (records.size() must be byteLength \ 8 + 1).
  MapFile(std::vector<MapRecord> records, int64_t byteLength);

  // The file as the reader takes it from its bytes (whole blocks only).
  static MapFile FromBytes(std::span<const uint8_t> bytes);
  // The file at path (as the runtime resolves it), read in whole blocks.
  // Throws runtime::Error: the file errors of runtime/File.h, 7 for a file
  // longer than kMaxMapFileBytes or memory that cannot be had.
  static MapFile Read(runtime::ustring_view path);

  // Decodes little-endian records: bytes.size() / 8 of them go to out.
  static void DecodeRecords(std::span<const uint8_t> bytes, MapRecord* out);

  // The number of records a file of byteLength bytes has in memory.
  static int64_t RecordCountFor(int64_t byteLength) { return byteLength / 8 + 1; }

  // Copies share the records, which never change.
  int32_t size() const { return static_cast<int32_t>(records_.size()); }
  int64_t byteLength() const { return byteLength_; }
  std::span<const MapRecord> records() const { return records_; }
  // Record i, or a zero record for an index outside the file.
  MapRecord At(int64_t i) const {
    return (i >= 0 && i < static_cast<int64_t>(records_.size())) ? records_[static_cast<size_t>(i)]
                                                                 : MapRecord{};
  }

  struct Range {
    int32_t begin = 0;  // first entry index
    int32_t end = 0;    // one past the last
    bool clipped = false;  // the stored list reached outside the file
    bool reversed = false; // the stored list ends before it starts
  };
  Range Chapter(int c) const;
  EntryState Entry(int32_t i, MapEntry& e) const;
  MapItem Item(const MapEntry& e) const;

  Fault Check() const;

 private:
  MapFile(std::shared_ptr<const void> storage, std::span<const MapRecord> records,
          int64_t byteLength);

  std::shared_ptr<const void> storage_;  // what holds the records
  std::span<const MapRecord> records_;
  int64_t byteLength_ = 0;
};

// Entry and Item run once per item of every drawing: inline, beside the
// drawer's loop.
inline MapFile::EntryState MapFile::Entry(int32_t i, MapEntry& e) const {
  const int64_t n = size();
  if (i < 0 || i >= n) return EntryState::Bad;
  const MapRecord& entry = records_[static_cast<size_t>(i)];
  const int32_t h = entry.a;
  if (h < 0 || h >= n) return EntryState::Bad;
  const MapRecord& header = records_[static_cast<size_t>(h)];
  const int64_t s = header.a;
  const int64_t p = header.b;
  if (s == 0) return EntryState::Skip;  // empty item
  // Style at S-1, box at S and S+1, points S+2 .. P-1.
  if (s < 0 || s + 1 >= n || p < s + 2 || p > n) return EntryState::Bad;
  e.header = h;
  e.first = static_cast<int32_t>(s);
  e.end = static_cast<int32_t>(p);
  e.kind = MapEntryKind::Of(entry.b);
  return EntryState::Ok;
}

inline MapItem MapFile::Item(const MapEntry& e) const {
  MapItem it;
  const size_t s = static_cast<size_t>(e.first);
  it.style = records_[s - 1].a;
  it.x1 = records_[s].a;
  it.y1 = records_[s].b;
  it.x2 = records_[s + 1].a;
  it.y2 = records_[s + 1].b;
  it.points = std::span<const MapRecord>(records_).subspan(s + 2, static_cast<size_t>(e.end) - (s + 2));
  return it;
}

}  // namespace mapengine
