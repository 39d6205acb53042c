// Map labels on an offscreen picture: the table, the types, the balloon,
// hidden anchors.
#include "composite/COnMapLbl.h"

#include <gtest/gtest.h>

#include "MapToolsRig.h"

using namespace composite;
using namespace rig;

namespace {

class Labels : public ::testing::Test {
 protected:
  MapPicture map;
  Converter conv{map};
  COnMapLbl lbl{&conv};
  void SetUp() override { lbl.setPic(&map.pic); }
  void One(int16_t type, int32_t lbpx, int32_t lbpy, int32_t fill = kGreen) {
    lbl.setLno(0);
    lbl.setCaption(u"東京タワー");
    lbl.setPx(kTokyoX);
    lbl.setPy(kTokyoY);
    lbl.setLbpx(lbpx);
    lbl.setLbpy(lbpy);
    lbl.setLtype(type);
    lbl.setLblcolor(fill);
  }
};

TEST_F(Labels, TheTableGrowsWithLnoAndNeverShrinks) {
  EXPECT_EQ(lbl.Count(), 1);
  lbl.setLno(3);
  lbl.setLno(1);
  EXPECT_EQ(lbl.LnoMax(), 3);
  EXPECT_EQ(lbl.Count(), 4);
  lbl.setLno(-2);  // ignored
  EXPECT_EQ(lbl.lno(), 1);
  lbl.setLnoMax(9);  // the table follows, nothing outside it
  EXPECT_EQ(lbl.Count(), 10);
  lbl.PicLabelAll(0);
  EXPECT_EQ(lbl.lno(), 1);
}

TEST_F(Labels, TypesDrawTheirLeaderBoxAndText) {
  const auto p = map.At(kTokyoX, kTokyoY);
  const struct {
    int16_t type;
    bool box, text;
  } cases[] = {{0, true, true}, {2, true, true}, {3, false, true}, {4, false, true},
               {5, false, false}, {7, false, false}};
  for (const auto& c : cases) {
    map.pic.Cls();
    One(c.type, 20, -10);
    lbl.PicLabelAll(0);
    EXPECT_EQ(map.Count(kGreen) > 50, c.box) << c.type;
    EXPECT_EQ(map.Count(0, p.x + 20, p.y - 40, p.x + 140, p.y - 8) > 10, c.text) << c.type;
    EXPECT_EQ(map.pic.FillStyle(), platform::vbFSSolid) << c.type;
  }
}

TEST_F(Labels, BalloonRisesFromItsAnchorToTheBottomOfItsBox) {
  One(1, 15, -15, kWhite);
  map.pic.setBackColor(0xC0C0C0);
  lbl.PicLabelAll(0);
  const auto p = map.At(kTokyoX, kTokyoY);
  // The white box right of and above the point, its outline black; the tail
  // touches the anchor.
  EXPECT_GT(map.Count(kWhite, p.x + 10, p.y - 40, p.x + 120, p.y - 10), 200);
  EXPECT_TRUE(map.Near(0, p.x, p.y, 1));
  EXPECT_EQ(map.Count(kWhite, p.x - 30, p.y + 5, p.x + 120, p.y + 30), 0);
}

TEST_F(Labels, HiddenAnchorsAreSkipped) {
  map.View(0, 138 * kDeg, 37 * kDeg, 3000);  // the globe: the far side is hidden
  One(0, 10, -10);
  lbl.setPx(-40 * kDeg);
  lbl.setPy(-37 * kDeg);
  lbl.PicLabelAll(0);
  EXPECT_EQ(map.NotWhite(), 0);
}

TEST_F(Labels, FontSizeBelowFiveKeepsThePictures) {
  map.pic.setFontSize(9);
  One(4, 10, -10);
  lbl.setFontSize(4);
  lbl.PicLabelAll(0);
  const int small = map.Count(0);
  map.pic.Cls();
  lbl.setFontSize(18);
  lbl.PicLabelAll(0);
  EXPECT_GT(map.Count(0), small);
  EXPECT_FLOAT_EQ(map.pic.FontSize(), 9);  // given back after the label
}

}  // namespace
