#pragma once
// CfmSBar: the arithmetic of the main map's scroll bars. It keeps nothing.
//
// The longitude bar runs -18000..17999, the latitude bar 8999 (top) ..
// -9000 (bottom), both in 1/100 degree (LHT / 100). SbMap_Set in mode 0
// puts a view (centre in LHT, scale factor bai, the map's inner size in
// pixels) on the two bars: the steps are round(bai x width / 4000) and
// round(bai x height / 2000) (halves to even), each clamped to 1..8000,
// the page steps four times that; the longitude wraps into
// -1800000..1799999, the latitude is held to -899999..899999, and both are
// divided by 100 toward zero. Mode 1 makes the vertical bar a 0..45 bar at
// 15; other modes change nothing. A failing statement is reported with the
// tag "SbMap_set" and the rest go on.
//
// Keycont_Map_m moves the bars for the keys: Page Up/Down by half the
// latitude bar's height (twips, halved toward zero), the arrows by line
// (the form's text height of "88", used as bar units), never past the
// ends; a disabled bar does not move. Each move raises the bar's Change.
#include <cstdint>

#include "platform/ScrollBar.h"

class CfmSBar {
 public:
  void SbMap_Set(int16_t mode, platform::ScrollBar& hsb, platform::ScrollBar& vsb, int32_t sbnowx,
                 int32_t sbnowy, float bai, int32_t mmscw, int32_t mmsch) const;
  void Keycont_Map_m(int16_t KeyCode, platform::ScrollBar& vsb, platform::ScrollBar& hsb,
                     int32_t sfont) const;
  // Above 8000 becomes 8000, 0 or less becomes 1.
  static void ClampRange(int32_t& step);
};
