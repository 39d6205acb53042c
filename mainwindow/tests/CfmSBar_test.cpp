/*
 * Checks how a map position is turned into scroll bar values and how keys move the bars from
 * there. One bar unit is 100 map units, and both paths keep the values inside the bars' ends.
 */
#include "mainwindow/CfmSBar.h"

#include <gtest/gtest.h>

#include "platform/Form.h"
#include "platform/HScrollBar.h"
#include "platform/Keys.h"
#include "platform/VScrollBar.h"

namespace {

struct Bars : ::testing::Test {
  platform::Form f{u"f"};
  platform::HScrollBar h{f, u"hsb"};
  platform::VScrollBar v{f, u"vsb"};
  CfmSBar s;
};

TEST_F(Bars, ViewOnTheBars) {
  struct Case {
    int32_t x, y;
    float bai;
    int w, hgt;
    int hv, vv, hs, vs;
  };
  // The horizontal value wraps round: 1900000 less 3600000 is -1700000, giving -17000. The
  // vertical one stops instead, so 950000 gives 8999. Fractions are cut towards zero: -355550
  // gives -3555.
  const Case cases[] = {
      {1900000, 350000, 10, 800, 600, -17000, 3500, 2, 3},
      {1800000, 0, 10, 800, 600, -18000, 0, 2, 3},
      {-1800000, 950000, 10, 800, 600, -18000, 8999, 2, 3},
      {1395000, -355550, 0.01f, 600, 600, 13950, -3555, 1, 1},
      {0, 0, 100000, 800, 800, 0, 0, 8000, 8000},
  };
  for (const auto& c : cases) {
    s.SbMap_Set(0, h, v, c.x, c.y, c.bai, c.w, c.hgt);
    EXPECT_EQ(h.Value(), c.hv) << c.x;
    EXPECT_EQ(v.Value(), c.vv) << c.y;
    EXPECT_EQ(h.SmallChange(), c.hs);
    EXPECT_EQ(h.LargeChange(), 4 * c.hs);
    EXPECT_EQ(v.SmallChange(), c.vs);
  }
  // Min is the larger end, so paging down lowers the value.
  EXPECT_EQ(v.Min(), 8999);
  EXPECT_EQ(v.Max(), -9000);
}

TEST_F(Bars, KeysStopAtTheEnds) {
  s.SbMap_Set(0, h, v, 0, 890000, 10, 800, 600);
  v.setHeight(600);  // half a page: 300 units
  // 8900 plus 300 would be 9200, so the bar stops at 8999.
  s.Keycont_Map_m(platform::vbKeyPageUp, v, h, 180);
  EXPECT_EQ(v.Value(), 8999);
  v.setValue(-8900);
  s.Keycont_Map_m(platform::vbKeyPageDown, v, h, 180);
  EXPECT_EQ(v.Value(), -9000);
  h.setValue(-18000);
  s.Keycont_Map_m(platform::vbKeyLeft, v, h, 180);
  EXPECT_EQ(h.Value(), -18000);
  s.Keycont_Map_m(platform::vbKeyRight, v, h, 180);
  EXPECT_EQ(h.Value(), -17820);
  h.setEnabled(false);
  s.Keycont_Map_m(platform::vbKeyRight, v, h, 180);
  EXPECT_EQ(h.Value(), -17820);
}

}  // namespace
