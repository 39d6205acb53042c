// libFuzzer target for the map file reader: any bytes, read as a map file,
// walked the way the layer drawer walks it. Sanitizers catch every read
// outside the records.
//
// Inputs are mostly padded to whole blocks (an input whose first byte is
// odd keeps its length), so short inputs reach the chapter table instead of
// reading as all zeros.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapengine/MapFile.h"

using mapengine::MapEntry;
using mapengine::MapFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size == 0 || (data[0] & 1) == 0) {
    const size_t block = mapengine::kMapBlockBytes;
    bytes.resize((size + block - 1) / block * block, 0);
  }
  const MapFile f = MapFile::FromBytes(bytes);
  volatile int64_t sum = static_cast<int>(f.Check());
  for (int c = 0; c <= mapengine::kMapChapters + 1; ++c) {
    const MapFile::Range r = f.Chapter(c);
    for (int32_t i = r.begin; i < r.end; ++i) {
      MapEntry e;
      if (f.Entry(i, e) != MapFile::EntryState::Ok) continue;
      const mapengine::MapItem it = f.Item(e);
      int64_t s = int64_t{it.style} + it.x1 + it.y1 + it.x2 + it.y2;
      for (const mapengine::MapRecord& p : it.points) s += int64_t{p.a} - p.b;
      sum = sum + s;
    }
  }
  return 0;
}
