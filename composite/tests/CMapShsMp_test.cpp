/*
 * Checks the lookup from a kind byte to its mark slot through a table of pairs, then kind 120,
 * whose slot also depends on a switch kept in the object.
 */
#include "composite/CMapShsMp.h"

#include <gtest/gtest.h>

using composite::CMapShsMp;

TEST(MarkSlots, EachKindHasItsSlot) {
  const struct {
    uint8_t kind;
    int16_t slot;
  } cases[] = {
      {21, 47},  {27, 36}, {29, 44},  {51, 52},  {56, 43},  {59, 40},  {60, 48},  {101, 72},
      {102, 73}, {105, 54}, {111, 33}, {130, 1},  {159, 30}, {160, 70}, {167, 70}, {168, 31},
      {169, 71}, {201, 66}, {207, 58}, {209, 67}, {212, 55}, {214, 65},
      // no slot of their own
      {0, 1},    {1, 1},   {52, 1},   {208, 1},  {250, 1},  {255, 1},  {30, 1},
  };
  const CMapShsMp mp;
  for (const auto& c : cases) EXPECT_EQ(mp.KubtoKaku(c.kind), c.slot) << int(c.kind);
}

TEST(MarkSlots, MountainsFollowTheReliefSwitch) {
  CMapShsMp mp;
  EXPECT_EQ(mp.KubtoKaku(120), 68);
  mp.setYama3dSel(-1);
  EXPECT_EQ(mp.KubtoKaku(120), 69);
  // Both -1 and 5 give slot 69, so the switch is not tied to one set value.
  mp.setYama3dSel(5);
  EXPECT_EQ(mp.KubtoKaku(120), 69);
  mp.setYama3dSel(0);
  EXPECT_EQ(mp.KubtoKaku(120), 68);
}
