/*
 * Fills a zeroed 40-byte buffer from the start of the file and assembles both sizes from it, so no
 * image is decoded.
 */
#include "geo/modGraphics.h"

#include <array>

#include "runtime/Error.h"
#include "runtime/File.h"

namespace geo::modGraphics {

namespace {

constexpr size_t kHeaderBytes = 40;  // file header and the start of the information header
constexpr size_t kWidthAt = 18, kHeightAt = 22;

int32_t Int32At(const std::array<uint8_t, kHeaderBytes>& b, size_t at) {
  // Widening to unsigned before shifting keeps a top byte of 0x80 or more from overflowing int;
  // bytes 9C FF FF FF give 0xFFFFFF9C, which is -100.
  return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                              static_cast<uint32_t>(b[at + 2]) << 16 |
                              static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

bool GetBmpSize(runtime::ustring_view path, int32_t& width, int32_t& height) {
  try {
    // Only the throw matters, the length is dropped; probing here returns before either output is
    // assigned.
    runtime::FileLen(path);
  } catch (const runtime::Error&) {
    return false;
  }
  std::array<uint8_t, kHeaderBytes> header{};  // what the file lacks stays 0
  runtime::ResumeNext([&] {
    runtime::BinaryFile f(path, runtime::Access::Read);
    // Positions count from 1, so file byte 18 lands at header[18].
    f.Get(1, header);
  });
  width = Int32At(header, kWidthAt);
  height = Int32At(header, kHeightAt);
  return true;
}

}  // namespace geo::modGraphics
