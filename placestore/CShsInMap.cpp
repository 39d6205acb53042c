/*
 * Reduces the item positions of a group to two sheet masks, so that a later visibility question
 * asks the host about marked sheets instead of about single items. Set_UsgsTopl writes the masks
 * and the top level into the group; Get_KenInMap reads the stored masks through SheetMarked and
 * does not look at the items. After items move, Set_UsgsTopl therefore has to run again before the
 * in-map answers follow.
 */
#include "placestore/CShsInMap.h"

#include <algorithm>

namespace placestore {

namespace {

// The sheets each mask records: first sheet, last sheet.
constexpr int32_t kMask1First = 0, kMask1Last = 27;
constexpr int32_t kMask2First = 30, kMask2Last = 45;
constexpr uint8_t kNoLevel = 100;
constexpr uint8_t kLevelShownAsTop = 20;

}  // namespace

bool CShsInMap::SheetMarked(int32_t mask1, int16_t mask2, int32_t s) {
  if (s >= kMask1First && s <= kMask1Last) return (static_cast<uint32_t>(mask1) >> s) & 1u;
  if (s >= kMask2First && s <= kMask2Last)
    return (static_cast<uint16_t>(mask2) >> (s - kMask2First)) & 1u;
  return false;
}

void CShsInMap::Set_UsgsTopl(CShsData& set) {
  // The counter is wider than a group number, so it can step past 32767 and end the loop.
  for (int32_t k = set.GrpSta(); k <= set.Grpend(); ++k) {
    ShsGroup* g = set.Group(static_cast<int16_t>(k));
    if (!g) continue;
    uint32_t m1 = 0;
    uint16_t m2 = 0;
    uint8_t top = kNoLevel;
    for (int64_t n = std::max<int32_t>(g->KenStasno, 0); n <= g->KenEndsno; ++n) {
      const ShsItem* it = set.Item(static_cast<int32_t>(n));
      if (!it) break;  // past the end of the item array
      const int32_t i = static_cast<int32_t>(n);
      // Reset for each item: an unanswered question marks sheet 0, not the sheet of the item
      // before.
      int16_t s = 0;
      events_.GetUsgsNo(set.Get_Shspx(i), set.Get_Shspy(i), s);
      if (s >= kMask1First && s <= kMask1Last) m1 |= 1u << s;
      else if (s >= kMask2First && s <= kMask2Last) m2 = static_cast<uint16_t>(m2 | (1u << (s - kMask2First)));
      if (it->plevel < top) top = it->plevel;
    }
    if (top == kLevelShownAsTop) top = 0;
    g->KenUsgsMap1 = static_cast<int32_t>(m1);
    g->KenUsgsMap2 = static_cast<int16_t>(m2);
    g->KenTopLayer = top;
  }
}

bool CShsInMap::Get_KenInMap(int16_t k, const CShsData& set) {
  const ShsGroup* g = set.Group(k);
  if (!g) return false;
  // Without an answer the range stays 0..0 and only sheet 0 is tested.
  int16_t lo = 0, hi = 0;
  events_.GetUsgsMinMax(lo, hi);
  for (int32_t s = lo; s <= hi; ++s) {
    if (!SheetMarked(g->KenUsgsMap1, g->KenUsgsMap2, s)) continue;
    bool shown = false;
    events_.InmapUsgs(static_cast<int16_t>(s), true, shown);
    if (shown) return true;
  }
  return false;
}

void CShsInMap::All_KenInMap(CShsData& set) {
  for (int32_t k = set.GrpSta(); k <= set.Grpend(); ++k)
    set.Let_GrpInmap(static_cast<int16_t>(k), Get_KenInMap(static_cast<int16_t>(k), set));
}

}  // namespace placestore
