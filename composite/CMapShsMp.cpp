/*
 * Maps an 8-bit place kind to its drawing slot through a 256-entry table filled at compile time,
 * which needs no range check because every possible kind has an entry; only kind 120 is answered
 * outside the table, since its slot depends on a switch set at run time.
 */
#include "composite/CMapShsMp.h"

#include <array>

namespace composite {

namespace {

constexpr uint8_t kMountain = 120;
constexpr int16_t kMountainSlot = 68, kMountain3dSlot = 69;
constexpr int16_t kDefaultSlot = 1;

// All entries start at the default, so a kind left out below, such as 52, still yields a valid
// slot.
constexpr std::array<int16_t, 256> MakeSlots() {
  std::array<int16_t, 256> s{};
  for (int16_t& v : s) v = kDefaultSlot;
  struct Pair {
    uint8_t kind;
    int16_t slot;
  };
  constexpr Pair named[] = {
      {21, 47},  {22, 46},  {23, 45},  {24, 39},  {25, 38},  {26, 37},  {27, 36},  {28, 35},
      {29, 44},  {51, 52},  {56, 43},  {57, 42},  {58, 41},  {59, 40},  {60, 48},  {101, 72},
      {102, 73}, {103, 34}, {104, 53}, {105, 54}, {110, 32}, {111, 33}, {168, 31}, {169, 71},
      {201, 66}, {202, 60}, {203, 61}, {204, 62}, {205, 63}, {206, 59}, {207, 58}, {209, 67},
      {210, 57}, {211, 56}, {212, 55}, {213, 64}, {214, 65},
  };
  for (const Pair& p : named) s[p.kind] = p.slot;
  for (int k = 130; k <= 159; ++k) s[std::size_t(k)] = int16_t(k - 129);  // user point kinds
  for (int k = 160; k <= 167; ++k) s[std::size_t(k)] = 70;                // circles and squares
  return s;
}
constexpr std::array<int16_t, 256> kSlots = MakeSlots();

}  // namespace

int16_t CMapShsMp::KubtoKaku(uint8_t kubs) const {
  if (kubs == kMountain) return yama3dSel_ ? kMountain3dSlot : kMountainSlot;
  return kSlots[kubs];
}

}  // namespace composite
