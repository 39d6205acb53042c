// libFuzzer target for the legacy binary list reader: any bytes, read as a
// list file into a fresh set, then the set checked and walked as the
// working copy's writer walks it. Sanitizers catch every read or write
// outside the file's bytes or the store's arrays. Inputs that begin with
// one of the four magics reach the record loop; the seeds do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ImportCheck.h"
#include "placefiles/CShsFZar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  placestore::CShsData sx;
  placefiles::CShsFZar reader;
  reader.ReadBytes(0, std::string_view(reinterpret_cast<const char*>(data), size), sx);
  placefiles::fuzz::CheckSet(sx);
  return 0;
}
