// The picture's set-up per MarkSlot: fonts through the cache, the ranked
// name sizes, line widths, black pens and fills, and the relief shades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacePalette.h"
#include "composite/CMapShsMk.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

using namespace composite;
using runtime::ustring;

namespace {

struct Reports : CMapShsMk::Events {
  std::vector<std::string> log;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    log.push_back(std::to_string(cmd) + " " + std::to_string(pval) + " " + runtime::ToUtf8(pstr));
  }
};

constexpr int32_t kLand = 0x30C030, kSea = 0xC08030;

class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    palette.Write(u"ap00.pas", u"標準", lines);
    mk.setEvents(&reports);
    mk.PalSet(palette.Folder(), u"ap00.pas", u"IPAゴシック", int16_t(lines.size()),
              PlacePalette::Names(lines), PlacePalette::Keys(lines));
    reports.log.clear();
    pic.setScaleMode(platform::vbPixels);
    pic.setFontName(u"IPAゴシック");
    pic.setFontSize(9);
    mk.CacheFontOf(pic);
    mk.setCol_Map0(kLand);
    mk.setCol_Sea(kSea);
    mk.setlp_bai(2);
  }
  // Part 1 a name font, part 2 a road (width step 3), part 3 the 3-D relief.
  const std::vector<PalLine> lines = {
      {u"CITY", {-1, 0x0000FF, 2, u"IPA明朝", 12, true, false, 0x00FF00, 1}},
      {u"ROAD", {-1, 0x4080C0, 3, u"IPAゴシック", 9, false, false, 0x000080, 0}},
      {u"YAMA3D", {-1, 0xFA1482, 0, u"IPAゴシック", 9, false, false, 0, 0}},
  };
  PlacePalette palette;
  Reports reports;
  CMapShsMk mk;
  platform::Form form{u"frmMap"};
  platform::PictureBox pic{form, u"picMap"};
};

TEST_F(StyleTest, EachMarkSlotGetsItsFontPenAndFill) {
  struct Case {
    int16_t slot, part;
    const char16_t* font;
    float size;
    int32_t fore;
    int width;        // 0: left as it was
    int32_t fill;     // -1: left as it was
  };
  const Case cases[] = {
      {47, 1, u"IPA明朝", 12, 0x00FF00, 0, -1},     // a mark with its name
      {67, 1, u"IPA明朝", 12, 0x00FF00, 0, kLand},  // areas fill with land
      {73, 1, u"IPA明朝", 12, 0x00FF00, 0, kLand},
      {72, 1, u"IPA明朝", 12, 0x00FF00, 0, kSea},
      {57, 2, u"IPAゴシック", 9, 0x000000, 1, -1},   // the font stays as it was
      {60, 2, u"IPAゴシック", 9, 0x4080C0, 6, -1},   // 25 / 2 / 2 = 6.25 beats step 4
      {61, 2, u"IPAゴシック", 9, 0x4080C0, 5, -1},   // 5 beats 4
      {62, 2, u"IPAゴシック", 9, 0x4080C0, 4, -1},   // 2 (2.5 to even) loses to 4
      {65, 2, u"IPAゴシック", 9, 0x4080C0, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    pic.setFontName(u"IPAゴシック");
    pic.setFontSize(9);
    pic.setFontBold(false);
    pic.setDrawWidth(3);
    pic.setDrawStyle(platform::vbDot);
    pic.setFillColor(-1 & 0x123456);
    mk.CacheFontOf(pic);
    mk.Psetspfontset(c.slot, c.part, pic);
    EXPECT_EQ(pic.DrawStyle(), platform::vbSolid);
    EXPECT_EQ(pic.FontName(), c.font);
    EXPECT_EQ(pic.FontSize(), c.size);
    EXPECT_EQ(pic.ForeColor(), c.fore);
    EXPECT_EQ(pic.DrawWidth(), c.width ? c.width : 3);
    EXPECT_EQ(pic.FillColor(), c.fill >= 0 ? c.fill : 0x123456);
  }
  EXPECT_TRUE(reports.log.empty());
  EXPECT_TRUE(pic.FontBold() == false);  // the road part is not bold
}

TEST_F(StyleTest, AFontReachesThePictureOnlyWhereItDiffersFromTheCache) {
  mk.Psetspfontset(47, 1, pic);
  EXPECT_EQ(pic.FontName(), u"IPA明朝");
  EXPECT_TRUE(pic.FontBold());
  EXPECT_EQ(pic.FontCharset(), 128);
  // Changed behind the renderer's back: the cache still says 明朝, bold.
  pic.setFontName(u"IPAゴシック");
  pic.setFontBold(false);
  pic.setForeColor(0);
  mk.Psetspfontset(46, 1, pic);
  EXPECT_EQ(pic.FontName(), u"IPAゴシック");
  EXPECT_FALSE(pic.FontBold());
  EXPECT_EQ(pic.ForeColor(), 0x00FF00);  // the colour is always set
  EXPECT_EQ(mk.Font().name, u"IPA明朝");
}

TEST_F(StyleTest, RankedNamesTakeTheLadderAndTheCacheTakesWhatTheFontReports) {
  mk.Psetshsfont(300, 10.5f, 9);
  const struct {
    int16_t slot;
    float size;
  } cases[] = {{52, 32}, {51, 23}, {50, 15}, {49, 10}};
  for (const auto& c : cases) {
    mk.Psetspfontset(c.slot, 1, pic);
    // The font comes in whole device pixels: the cache follows the font.
    EXPECT_NEAR(pic.FontSize(), c.size, 0.5) << c.slot;
    EXPECT_EQ(mk.Font().size, pic.FontSize()) << c.slot;
  }
}

TEST(FontLadder, RowsAreTriedFromTheTopWithBothEndsIncluded) {
  struct Case {
    float scale, s;
    int16_t e0, e1, e3;
  };
  const Case cases[] = {
      {500000, 10, 10, 10, 10}, {6000, 10, 10, 10, 10}, {4800, 10, 12, 11, 10},
      {1000, 10, 22, 16, 11},   {300, 9, 32, 23, 15},   {12.5f, 10, 80, 56, 32},
      {12.4f, 10, 100, 67, 35}, {600000, 10, 100, 67, 35}, {0, 10, 100, 67, 35},
  };
  CMapShsMk mk;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    mk.Psetshsfont(c.scale, 11.5f, c.s);
    EXPECT_EQ(mk.Ladder(0), c.e0);
    EXPECT_EQ(mk.Ladder(1), c.e1);
    EXPECT_EQ(mk.Ladder(3), c.e3);
    EXPECT_EQ(mk.Ladder(6), 12);
  }
}

TEST(LineWidths, ZoomingInThickensLinesExceptInTheFlightView) {
  struct Case {
    float bai;
    int16_t zarja, w, k, want;
  };
  const Case cases[] = {
      {1, 0, 1, 25, 12}, {1, 0, 1, 20, 10}, {1, 0, 1, 10, 5}, {1, 0, 1, 5, 2},
      {2, 0, 4, 25, 6},  {2, -1, 4, 25, 4}, {100, 0, 2, 25, 2}, {0.5f, 0, 30, 25, 30},
  };
  CMapShsMk mk;
  for (const Case& c : cases) {
    mk.setlp_bai(c.bai);
    mk.setlp_zarja(c.zarja);
    EXPECT_EQ(mk.LineWidth(c.w, c.k), c.want) << c.bai << " " << c.w << " " << c.k;
  }
}

TEST_F(StyleTest, ReliefShadesComeFromTheReliefPartsColour) {
  // 0xFA1482: red 130, green 20, blue 250.
  mk.setmp_yama3d(3);
  mk.MakeReliefShades();
  EXPECT_EQ(mk.Shade(0), 82 + 0 * 256 + 202 * 65536);
  EXPECT_EQ(mk.Shade(1), 98 + 52 * 256 + 218 * 65536);
  EXPECT_EQ(mk.Shade(2), 178 + 68 * 256 + 255 * 65536);
}

TEST_F(StyleTest, AFailingStepIsReportedAndTheSetUpGoesOn) {
  // Part 9 is no part of the palette: every palette read fails.
  pic.setDrawStyle(platform::vbDash);
  pic.setForeColor(0x111111);
  mk.Psetspfontset(60, 9, pic);
  EXPECT_EQ(pic.DrawStyle(), platform::vbSolid);
  EXPECT_EQ(reports.log, (std::vector<std::string>{"102 9 Psetspfontset", "102 9 Psetspfontset"}));
  reports.log.clear();
  mk.setlp_bai(0);  // no scale yet: the width cannot be computed
  mk.Psetspfontset(61, 2, pic);
  EXPECT_EQ(reports.log, (std::vector<std::string>{"102 6 Psetspfontset"}));
  EXPECT_EQ(pic.ForeColor(), 0x4080C0);  // the colour step still ran
}

}  // namespace
