#pragma once
// CfmSts: the main window's status bar - its eight panel texts and widths.
// It keeps nothing; the window makes one for each call.
//
// Panels (from 1): 1 status text, 2 mouse position, 3 scale, 4 projection,
// 5 place-name density, 6 map palette title, 7 place-name palette title,
// 8 an empty end panel. A bar with fewer panels gets the missing ones
// first (Ensure). Widths come from the window's inner width scw and the
// width w of "88" (both twips), in three cases:
//   - wide (58.5 w <= scw): panel 1 takes scw - 52.5 w, the others 10.5,
//     6.5, 10.5, 5.5, 8, 8 and 1 w;
//   - narrow, with m = scw - 12.5 w at least 10 w: panel 2 keeps 10.5 w,
//     the others share m in 48ths (8, 6.5, 10.5, 5.5, 8, 8, 1);
//   - very narrow: all share s = scw - 2 w in 58.5ths (8, 10.5, 6.5, 10.5,
//     5.5, 8, 8, 1).
// A width below 0 (a window narrower than 2 w) is set as 0.
#include <array>

#include "platform/StatusBar.h"
#include "runtime/Strings.h"

class CfmSts {
 public:
  static constexpr int PanelCount = 8;

  // Gives the bar its eight panels (text style, no autosize).
  void Ensure(platform::StatusBar& stsb) const;
  // Panel 2 gets " " + hstr + " " + tstr when that differs from its text.
  void MousePos(platform::StatusBar& stsb, runtime::ustring_view hstr, runtime::ustring_view tstr,
                float bai) const;
  void bais(platform::StatusBar& stsb, runtime::ustring_view baistr) const;
  void ZuhoS(platform::StatusBar& stsb, runtime::ustring_view zuhostr) const;
  void Layer(platform::StatusBar& stsb, runtime::ustring_view layerstr) const;
  void paltitleM(platform::StatusBar& stsb, runtime::ustring_view palstr) const;
  void PalTitleS(platform::StatusBar& stsb, runtime::ustring_view palstr) const;
  void Resize(platform::StatusBar& stsb, float scw, int32_t sfontw) const;

  // The eight widths of Resize (twips, index 0 is panel 1).
  static std::array<double, PanelCount> Widths(double scw, double w);

 private:
  void SetText(platform::StatusBar& stsb, int panel, runtime::ustring_view text) const;
};
