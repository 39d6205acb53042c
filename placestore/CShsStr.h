#pragma once
// CShsStr: the nine layer words of the display-density choice, in the order
// the menus and the item dialog show them (0 "標準" .. 8 "表示なし").
// Callers ask 0, 1, 2, ... and stop at the first empty answer.
#include <cstdint>

#include "runtime/Strings.h"

namespace placestore {

class CShsStr {
 public:
  // The word with that index; empty outside 0..8.
  runtime::ustring Layerstr(int32_t index) const;
};

}  // namespace placestore
