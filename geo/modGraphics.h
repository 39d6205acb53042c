#pragma once
// modGraphics: facts about picture files read without loading them.
#include <cstdint>

#include "runtime/Strings.h"

namespace geo::modGraphics {

// The width and height of a BMP picture from its header: the signed
// 32-bit fields at byte offsets 18 and 22 (the bitmap information header
// after the 14-byte file header). A top-down picture has a negative height.
// A missing file (its length cannot be read) answers false and leaves both
// outputs as they were; otherwise the answer is true, and bytes the file
// does not have read as 0 (a file shorter than 22 bytes gives a height of
// 0). Other read errors are passed over. The header is not checked further:
// callers look at the sizes they get.
bool GetBmpSize(runtime::ustring_view path, int32_t& width, int32_t& height);

}  // namespace geo::modGraphics
