#include "geo/WinSort.h"

#include <cstddef>
#include <utility>

namespace geo::WinSort {

void SortStr(runtime::Array<runtime::ustring>& list) {
  runtime::ustring* a = list.begin();
  const std::size_t n = static_cast<std::size_t>(list.Count());
  std::size_t h = 1;
  while (h < n) h = 3 * h + 1;  // the first increment beyond the last index
  // Each increment is a third of the one before (3h + 1 divided by 3 leaves
  // h, so rounding never enters); the pass with increment 0 would move
  // nothing and is left out.
  for (h /= 3; h > 0; h /= 3) {
    for (std::size_t i = h; i < n; ++i) {
      runtime::ustring v = std::move(a[i]);
      std::size_t j = i;
      // u16string's operator< compares code unit by code unit.
      while (j >= h && v < a[j - h]) {
        a[j] = std::move(a[j - h]);
        j -= h;
      }
      a[j] = std::move(v);
    }
  }
}

}  // namespace geo::WinSort
