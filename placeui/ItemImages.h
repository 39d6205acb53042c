#pragma once
// ItemImages: the 33 small pictures of the item image list, drawn here in
// code: 22 coloured item pictures (LI1..LI22: folders, pages, balls, kinds
// of places) and 11 toolbar pictures (TL1..TL11: grey and white line
// drawings). Each is 16 x 16 pixels on the mask colour &H800080, which the
// image list leaves out when it shows them.
//
// Number n (1..33) is the n-th picture of the list: LI1..LI22 are 1..22,
// TL1..TL11 are 23..33. Pixels gives its 256 colours (0x00BBGGRR) row by
// row from the top; a number outside 1..33 gives an empty vector. Key gives
// its key in the list ("LI6", "TL1"), "" outside 1..33.
#include <cstdint>
#include <vector>

#include "runtime/Strings.h"

namespace ItemImages {

constexpr int kCount = 33;
constexpr int kSize = 16;
constexpr int32_t kMaskColor = 0x800080;

std::vector<int32_t> Pixels(int number);
runtime::ustring Key(int number);

}  // namespace ItemImages
