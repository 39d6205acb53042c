// MapFile::Read: a map file from disk into memory committed only where the
// file holds something other than zeros.
#include <sys/mman.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "mapengine/MapFile.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace mapengine {

namespace {

// Zeroed memory for count records whose pages are committed only when
// written: an anonymous mapping reserved without swap. Error 7 when even
// the address space cannot be had.
std::shared_ptr<MapRecord> ZeroRecords(int64_t count) {
  const size_t bytes = static_cast<size_t>(count) * sizeof(MapRecord);
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) throw runtime::Error(runtime::ErrOutOfMemory);
  return std::shared_ptr<MapRecord>(static_cast<MapRecord*>(p),
                                    [bytes](MapRecord* q) { ::munmap(q, bytes); });
}

bool AllZero(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

MapFile MapFile::Read(runtime::ustring_view path) {
  runtime::BinaryFile file(path, runtime::Access::Read);
  const int64_t length = file.LOF();
  if (length > kMaxMapFileBytes) throw runtime::Error(runtime::ErrOutOfMemory);
  const int64_t count = RecordCountFor(length);
  std::shared_ptr<MapRecord> records = ZeroRecords(count);
  std::vector<uint8_t> block(kMapBlockBytes);
  for (int64_t i = 0; i < length / kMapBlockBytes; ++i) {
    // A block the file no longer holds whole (it shrank meanwhile) reads
    // its missing part as zeros, like records beyond the last block. A
    // block of zeros is left unwritten, so it takes no memory.
    file.Get(i * kMapBlockBytes + 1, block);
    if (!AllZero(block)) DecodeRecords(block, records.get() + i * kMapBlockRecords);
  }
  file.Close();
  const std::span<const MapRecord> view(records.get(), static_cast<size_t>(count));
  return MapFile(std::move(records), view, length);
}

}  // namespace mapengine
