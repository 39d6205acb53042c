/*
 * Packs slot and item into one number and back; kWideBase alone separates the two layouts, so
 * Encode and Decode must change together.
 */
#include "placestore/ShsItemKey.h"

#include "runtime/Number.h"

namespace placestore::ShsItemKey {

int32_t Encode(int16_t slot, int32_t item) {
  if (slot < 0 || slot >= kSlots || item < 0 || item > kMaxItem) return -1;
  if (item < kSlotFactor) return slot * kSlotFactor + item;
  return kWideBase + (item - kSlotFactor) * kSlots + slot;
}

bool Decode(int32_t key, int16_t& slot, int32_t& item) {
  if (key < 0) return false;
  if (key < kWideBase) {
    slot = static_cast<int16_t>(key / kSlotFactor);
    item = key % kSlotFactor;
  } else {
    // Key 12,469,056 leaves r = 10,449,056 = 103,456 x 101 + 0, which is slot 0, item 123,456.
    const int32_t r = key - kWideBase;
    slot = static_cast<int16_t>(r % kSlots);
    item = r / kSlots + kSlotFactor;
  }
  return true;
}

runtime::ustring Entry(int32_t key, runtime::ustring_view name) {
  runtime::ustring s = runtime::Format(static_cast<long long>(key), u"00000");
  s += name;
  return s;
}

}  // namespace placestore::ShsItemKey
