// The pens of the style codes and the colour adjustment.
#include "mapengine/MapColors.h"

#include <gtest/gtest.h>

#include <array>

#include "mapengine/MapRecord.h"
#include "runtime/Number.h"

namespace {

using mapengine::MapStyleCode;
using mapengine::MapColors::Choose;
using mapengine::MapColors::Pen;
using mapengine::MapColors::Tune;
using runtime::RGB;

// Part k has a colour of its own (k in the blue component), is shown, and
// has the width step k Mod 4.
struct Palette : mapengine::MapColors::Palette {
  // The arrays have 27 slots so that parts 1 to 26 index them directly; slot 0 stays hidden and
  // black.
  std::array<bool, 27> shown{};
  std::array<int32_t, 27> col{};
  Palette() {
    for (int k = 1; k <= 26; ++k) {
      shown[k] = true;
      col[k] = RGB(0x40, 0x20, k);
    }
  }
  int32_t Col(int k) override { return col[k]; }
  bool Sel(int k) override { return shown[k]; }
  // A pen that takes its width from a part is one wider than the part's step: part 22 has step 22
  // Mod 4 = 2, and the prefecture border below expects width 3.
  int16_t Img(int k) override { return static_cast<int16_t>(k % 4); }
};

// Uses the same formula as the palette's constructor, so the blue component of a wrong colour
// tells which part was picked instead.
int32_t P(int k) { return RGB(0x40, 0x20, k); }

TEST(MapColorsTest, Tune) {
  Palette pal;
  // Round values replace the two parts Tune mixes with, so that tenths of them come out whole.
  pal.col[3] = RGB(200, 100, 0);    // coastline
  pal.col[2] = RGB(100, 150, 200);  // sea
  struct Case {
    int16_t mode;
    int32_t in, out;
  };
  // Mode 1 lifts each component towards 255, so 0 becomes 166 and 255 stays. The rows for 10, 15
  // and 19 take mode - 10 tenths of the coastline colour: for 19 the green is 0.9 x 100 + 0.1 x
  // 200 = 110, and 10 leaves the input as it is.
  const Case cases[] = {
      {0, 0x123456, 0x123456},
      {1, RGB(0, 0, 0), RGB(166, 166, 166)},
      {1, RGB(255, 0, 0), RGB(255, 166, 166)},
      {10, RGB(1, 2, 3), RGB(1, 2, 3)},
      {19, RGB(0, 200, 100), RGB(180, 110, 10)},  // 90 % coast, 10 % colour
      {15, RGB(0, 0, 0), RGB(100, 50, 0)},
      {20, RGB(9, 9, 9), RGB(70, 105, 140)},  // 70 % of the sea, whatever the colour
      {5, RGB(255, 255, 255), 0},
      {999, RGB(255, 255, 255), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(Tune(c.in, c.mode, pal), c.out);
  }
}

TEST(MapColorsTest, PenOfEachCode) {
  // Negative, so it cannot equal a colour made by RGB; a pen colour that Choose leaves alone stays
  // recognisable.
  constexpr int32_t kKeep = -7;  // the colour the pen held before
  // P(2) is RGB(64, 32, 2); 70 % of it is 44.8, 22.4 and 1.4, rounded to the nearest whole number.
  const int32_t kShade = RGB(45, 22, 1);  // 70 % of the sea colour P(2)
  struct Case {
    const char* what;
    int32_t code;
    int16_t tune;
    std::array<int, 2> hidden;  // parts hidden for this case (0: none)
    Pen pen;
  };
  // A pen lists line colour, fill colour, width and line style. Part 4 decides the land outline:
  // hidden, the line takes the coastline colour P(3); shown, line and fill are both P(9).
  const Case cases[] = {
      {"coast", MapStyleCode(0x09), 0, {}, {P(3), P(2), 1, 0}},
      {"coast, no coastline part", MapStyleCode(0x44), 0, {3}, {P(2), P(2), 1, 0}},
      {"sea keeps the fill", MapStyleCode(0x0A), 0, {}, {P(2), kKeep, 1, 0}},
      {"land outlined in the coastline colour", MapStyleCode(0x20), 0, {4}, {P(3), P(9), 4, 0}},
      {"land with the shadow shown", MapStyleCode(0x40), 0, {}, {P(9), P(9), 4, 0}},
      {"land, shadow edge", MapStyleCode(0x20), 999, {}, {P(4), P(4), 1, 0}},
      {"land, shadow pass", MapStyleCode(0x20), 20, {}, {kShade, kShade, 1, 0}},
      {"class 5 uses 2000m-", MapStyleCode(0x25), 0, {}, {P(14), P(14), 1, 0}},
      {"polar land", MapStyleCode(0x2A), 0, {4}, {P(3), P(19), 4, 0}},
      {"polar land in the shadow pass: its plain rule", MapStyleCode(0x2A), 20, {}, {kShade, kShade, 4, 0}},
      {"land area", MapStyleCode(0x30), 0, {}, {P(9), kKeep, 1, 0}},
      {"polar area", MapStyleCode(0x3A), 0, {}, {P(19), kKeep, 1, 0}},
      {"prefecture border", MapStyleCode(0x41), 0, {}, {P(22), P(9), 3, 0}},
      {"hidden national border vanishes into the land", MapStyleCode(0x42), 0, {20}, {P(9), P(9), 1, 0}},
      {"dash-dot national border", MapStyleCode(0x47), 0, {20}, {P(9), P(9), 1, 3}},
      {"graticule", MapStyleCode(0x43), 0, {}, {P(5), kKeep, 2, 0}},
      {"municipal border always its own", MapStyleCode(0x45), 0, {23}, {P(23), P(23), 1, 0}},
      {"state border", MapStyleCode(0x46), 0, {}, {P(21), P(9), 2, 0}},
      {"depth class keeps the colours", MapStyleCode(0x31), 0, {}, {kKeep, kKeep, 1, 0}},
      {"start of a drawing", -1, 0, {}, {kKeep, kKeep, 1, 0}},
      {"sky", 1, 0, {}, {P(1), P(1), 1, 0}},
      {"sea background, pale", 2, 1, {}, {RGB(188, 177, 166), RGB(188, 177, 166), 1, 0}},
      {"equator", 10, 0, {}, {P(6), kKeep, 3, 0}},
      {"tropics dotted", 11, 0, {}, {P(7), kKeep, 4, 2}},
      {"date line", 12, 0, {}, {P(8), kKeep, 1, 0}},
      {"scale bar", 24, 0, {}, {P(24), P(24), 1, 0}},
      {"black", 999, 0, {}, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a palette of its own, since the parts it hides would stay hidden for the
    // next one.
    Palette pal;
    for (int k : c.hidden)
      if (k) pal.shown[k] = false;
    // No row expects a width or style of 9, so a Choose that forgets to set either one fails.
    Pen pen{kKeep, kKeep, 9, 9};
    Choose(c.code, c.tune, pal, pen);
    EXPECT_EQ(pen, c.pen);
  }
}

}  // namespace
