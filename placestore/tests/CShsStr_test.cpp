/*
 * Checks that layer words exist for 0 to 8 and that numbers outside give empty text.
 */
#include "placestore/CShsStr.h"

#include <gtest/gtest.h>

TEST(CShsStr, NineLayerWordsThenNothing) {
  const placestore::CShsStr s;
  EXPECT_EQ(s.Layerstr(0), u"標準");
  EXPECT_EQ(s.Layerstr(3), u"最大");
  EXPECT_EQ(s.Layerstr(8), u"表示なし");
  EXPECT_EQ(s.Layerstr(9), u"");
  EXPECT_EQ(s.Layerstr(-1), u"");
  EXPECT_EQ(s.Layerstr(INT32_MAX), u"");
}
