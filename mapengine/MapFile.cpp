/*
 * Builds a record table from raw bytes or ready records and resolves chapter entry lists against
 * it. The constructors pair a view of the records with a shared owner, so copies stay cheap and
 * the view stays valid. Check takes each range from Chapter and passes its indices to Entry,
 * stopping at the first fault.
 */
#include "mapengine/MapFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace mapengine {

MapFile::MapFile(std::vector<MapRecord> records, int64_t byteLength) {
  auto held = std::make_shared<const std::vector<MapRecord>>(std::move(records));
  // The view is taken before held is moved from; afterwards held is null.
  records_ = *held;
  storage_ = std::move(held);
  byteLength_ = byteLength;
}

MapFile::MapFile(std::shared_ptr<const void> storage, std::span<const MapRecord> records,
                 int64_t byteLength)
    : storage_(std::move(storage)), records_(records), byteLength_(byteLength) {}

// Read() lives in MapFile_read.cpp, apart from the checked views, which the
// fuzz target builds alone.

void MapFile::DecodeRecords(std::span<const uint8_t> bytes, MapRecord* out) {
  const size_t n = bytes.size() / 8;
  if (n == 0) return;  // an empty span may hold no pointer at all
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, bytes.data(), n * 8);
  } else {
    const uint8_t* p = bytes.data();
    // Bytes widen to unsigned first, since shifting a promoted int by 24 could overflow.
    auto word = [](const uint8_t* q) {
      return static_cast<int32_t>(uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 |
                                  uint32_t(q[3]) << 24);
    };
    for (size_t i = 0; i < n; ++i, p += 8) out[i] = MapRecord{word(p), word(p + 4)};
  }
}

MapFile MapFile::FromBytes(std::span<const uint8_t> bytes) {
  const int64_t length = static_cast<int64_t>(bytes.size());
  std::vector<MapRecord> records(static_cast<size_t>(RecordCountFor(length)));
  // For 20,000 bytes, 2,501 records exist but only the first 2,048 are decoded; the rest stay
  // zero.
  const size_t whole = static_cast<size_t>(length / kMapBlockBytes) * kMapBlockBytes;
  DecodeRecords(bytes.first(whole), records.data());
  return MapFile(std::move(records), length);
}

MapFile::Range MapFile::Chapter(int c) const {
  Range r;
  if (c < 1 || c > kMapChapters || c >= size()) return r;
  const MapRecord& ch = records_[static_cast<size_t>(c)];
  // 64-bit: F + 2 must not overflow for F near the 32-bit limit.
  int64_t begin = int64_t{ch.a} + 2;
  int64_t end = ch.b;
  if (begin >= end) {
    // F = 10, E = 11 is reversed; E = 12 is merely empty.
    r.reversed = begin > end && !(ch.a == 0 && ch.b == 0);
    return r;
  }
  if (begin < 0) {
    begin = 0;
    r.clipped = true;
  }
  if (end > size()) {
    end = size();
    r.clipped = true;
  }
  // A list wholly outside the file ends here: empty, but still marked clipped, so Check reports
  // it.
  if (begin >= end) return r;
  r.begin = static_cast<int32_t>(begin);
  r.end = static_cast<int32_t>(end);
  return r;
}

MapFile::Fault MapFile::Check() const {
  if (byteLength_ == 0) return Fault::Empty;
  if (byteLength_ % kMapBlockBytes != 0) return Fault::PartBlock;
  for (int c = 1; c <= kMapChapters; ++c) {
    const Range r = Chapter(c);
    if (r.clipped) return Fault::ChapterRange;
    if (r.reversed) return Fault::ChapterOrder;
    MapEntry e;
    for (int32_t i = r.begin; i < r.end; ++i) {
      if (Entry(i, e) != EntryState::Bad) continue;
      const int32_t h = records_[static_cast<size_t>(i)].a;
      // Entry answers only Bad, so the header index is tested again to tell the two faults apart.
      return (h < 0 || h >= size()) ? Fault::EntryHeader : Fault::ItemRange;
    }
  }
  return Fault::None;
}

}  // namespace mapengine
