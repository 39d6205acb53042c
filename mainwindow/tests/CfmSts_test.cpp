/*
 * Checks the status bar's panel widths at a wide, a narrow and a tiny total, then the texts
 * written into the panels. Resize has to come first, as the text calls expect the eight panels to
 * be there.
 */
#include "mainwindow/CfmSts.h"

#include <gtest/gtest.h>

#include "platform/Form.h"

namespace {

TEST(CfmSts, ThreeWidthCases) {
  const auto wide = CfmSts::Widths(12000, 180);
  const double wantWide[] = {2550, 1890, 1170, 1890, 990, 1440, 1440, 180};
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(wide[i], wantWide[i]) << i;
  const auto narrow = CfmSts::Widths(9000, 180);
  EXPECT_DOUBLE_EQ(narrow[1], 1890);
  EXPECT_DOUBLE_EQ(narrow[0], 1125);
  const auto tiny = CfmSts::Widths(3000, 180);
  // 2640 is the total of 3000 less twice 180; the panels share it by weight, here 8 parts of 58.5.
  EXPECT_DOUBLE_EQ(tiny[0], 8 / 58.5 * 2640);
  EXPECT_DOUBLE_EQ(tiny[1], 10.5 / 58.5 * 2640);
}

TEST(CfmSts, PanelsAndTexts) {
  platform::Form f(u"f");
  platform::StatusBar bar(f, u"sbr");
  CfmSts s;
  s.Resize(bar, 12000, 180);
  ASSERT_EQ(bar.Panels().Count(), 8);
  s.MousePos(bar, u"N35", u"E139", 0);
  EXPECT_EQ(bar.Panels().Item(2).Text(), u" N35 E139");
  s.bais(bar, u"1:25,000");
  s.PalTitleS(bar, u"標準");
  EXPECT_EQ(bar.Panels().Item(3).Text(), u"1:25,000");
  EXPECT_EQ(bar.Panels().Item(7).Text(), u"標準");
}

}  // namespace
