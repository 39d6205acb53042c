#pragma once
// What every import fuzz target checks of the set a reader left: group 0
// ends at Shsmax, every item of the list exists, every line item's points
// lie inside the point array, and each item can be written as a page row
// (the way the working copy is written) without reading outside an array.
#include <cstdint>

#include "placefiles/CShsFsub.h"
#include "placestore/CShsData.h"

namespace placefiles::fuzz {

inline void CheckSet(placestore::CShsData& sx) {
  if (sx.Get_KenEndsno(0) != sx.Shsmax()) __builtin_trap();
  CShsFsub sub;
  volatile size_t sum = 0;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) {
    const placestore::ShsItem* it = sx.Item(n);
    if (it == nullptr) __builtin_trap();
    if (sx.IsLine(n) && (it->px < 0 || it->py > sx.TotalLineEnd() || it->py < it->px - 1)) {
      __builtin_trap();
    }
    sum = sum + sub.HtmlTag(n, static_cast<int16_t>(n % 3), sx, CShsFsub::PlainInfo(sx, n)).size();
  }
}

}  // namespace placefiles::fuzz
