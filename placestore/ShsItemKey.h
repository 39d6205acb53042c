#pragma once
// ShsItemKey: one 32-bit number naming an item of any slot, as the name
// lists carry it to hosts (at least five digits, zero-filled, then the
// name) and as requests 82 and 83 take it back.
//
// Form. Items 0..19,999 keep the classic key slot x 20000 + item, so every
// key a host has seen for a set of fewer than 20,000 items reads as before
// (item 5 of slot 1 is 20005). Items from 20,000 on, where the classic form
// would run into the next slot, take keys above all classic ones:
//   kWideBase + (item - 20000) x 101 + slot,
// which stay apart for every slot 0..100. Classic keys end at 2,019,999
// (slot 100, item 19,999), so the two ranges never meet. Item 123,456 of
// slot 0 is 12,469,056.
//
// Range: items 0..kMaxItem (21,243,000 and a little more: the largest
// item whose wide key still fits 31 bits); a negative slot or item, a slot
// above 100 or an item above kMaxItem has no key (Encode answers -1). A
// set that large would need gigabytes of items, far beyond what the
// gazetteer files and list files give.
//
// Decode answers false for a negative key, leaving slot and item alone.
#include <cstdint>

#include "runtime/Strings.h"

namespace placestore {
namespace ShsItemKey {

constexpr int32_t kSlotFactor = 20000;
constexpr int32_t kSlots = 101;
constexpr int32_t kWideBase = kSlots * kSlotFactor;  // 2,020,000
constexpr int32_t kMaxItem = kSlotFactor + (INT32_MAX - kWideBase - (kSlots - 1)) / kSlots;

int32_t Encode(int16_t slot, int32_t item);
bool Decode(int32_t key, int16_t& slot, int32_t& item);

// The name-list entry: the key in at least five digits ("00000"), then the
// name as given (the caller trims it).
runtime::ustring Entry(int32_t key, runtime::ustring_view name);

}  // namespace ShsItemKey
}  // namespace placestore
