/*
 * Checks the view CListFit fits around points given in ten-thousandths of a degree. Shs runs
 * ListfitShs for one point set and returns its four outputs as a Fit to compare whole. The refusal
 * tests call the methods directly, since they also need the returned bool and outputs left
 * untouched.
 */
#include "composite/CListFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using composite::CListFit;

namespace {

struct Fit {
  int32_t x, y, kw, ih;
  bool operator==(const Fit&) const = default;
};

Fit Shs(const std::vector<int32_t>& px, const std::vector<int32_t>& py, int16_t minimum,
        std::optional<int16_t> n = {}) {
  // No case expects 7, so an output the call fails to write shows up as a mismatch even though the
  // bool is dropped.
  Fit f{7, 7, 7, 7};
  CListFit().ListfitShs(n.value_or(int16_t(px.size())), px, py, minimum, f.x, f.y, f.kw, f.ih, 0);
  return f;
}

TEST(CListFit, TheNarrowestOfTheThreeBoxesWins) {
  struct Case {
    const char* what;
    std::vector<int32_t> px, py;
    int16_t minimum;
    Fit want;
  };
  // Extents are 1.25 times the span. Tokyo and Osaka lie 42648 apart in x, giving 53310, and 9877
  // in y, giving 12346 with the fraction dropped. Over the date line, -1750000 counts as 1850000.
  const Case cases[] = {
      {"179 east and 179 west: the eastward shift, equal to the westward",
       {1790000, -1790000}, {350000, 350000}, 0, {1800000, 350000, 25000, 0}},
      {"Tokyo and Osaka", {1397670, 1355022}, {356814, 346937}, 0, {1376346, 351875, 53310, 12346}},
      {"one point", {1397670}, {356814}, 0, {1397670, 356814, 0, 0}},
      {"one point, with the minimum", {1397670}, {356814}, -1, {1397670, 356814, 10000, 10000}},
      {"a box wider than 1,440,000 is held to half a turn",
       {-700000, 800000}, {0, 100000}, 0, {50000, 50000, 1800000, 125000}},
      {"over the date line the centre wraps back west", {1700000, -1750000, -1600000}, {0, 0, 0},
       0, {-1750000, 0, 375000, 0}},
      {"(0, 0) counts like any other point", {0, 1000000}, {0, 200000}, 0,
       {500000, 100000, 1250000, 250000}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shs(c.px, c.py, c.minimum), c.want) << c.what;
}

TEST(CListFit, NoUsablePointLeavesTheViewAsItIs) {
  // Before, an empty set gave negative extents; now nothing changes.
  Fit f{11, 12, 13, 14};
  CListFit fit;
  EXPECT_FALSE(fit.ListfitShs(0, {}, {}, -1, f.x, f.y, f.kw, f.ih, 0));
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(f, (Fit{11, 12, 13, 14}));
  const std::vector<int32_t> zeros = {0, 0, 0};
  EXPECT_FALSE(fit.ListfitPos(zeros, zeros, f.x, f.y, f.kw, f.ih));
  EXPECT_EQ(f, (Fit{11, 12, 13, 14}));
  const std::vector<int32_t> one = {5};
  EXPECT_FALSE(fit.ListfitShs(-3, one, one, 0, f.x, f.y, f.kw, f.ih, 0));  // a negative count
  EXPECT_EQ(f, (Fit{11, 12, 13, 14}));
}

TEST(CListFit, ListfitPosSkipsUnsetRowsAndCountsNoMoreThanTheArraysHold) {
  // Were the zero rows counted, the x span would reach 1397670 instead of 42648.
  const std::vector<int32_t> px = {0, 1397670, 0, 1355022}, py = {0, 356814, 0, 346937};
  Fit f{};
  ASSERT_TRUE(CListFit().ListfitPos(px, py, f.x, f.y, f.kw, f.ih));
  EXPECT_EQ(f, (Fit{1376346, 351875, 53310, 12346}));
  // A count beyond the arrays takes what they hold.
  EXPECT_EQ(Shs({1397670}, {356814, 0}, 0, 50), (Fit{1397670, 356814, 0, 0}));
}

}  // namespace
