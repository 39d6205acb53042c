/*
 * Writes texts into fixed panels of a status bar and shares the window's width among them. Each
 * text setter goes through SetText, which calls Ensure first, so a panel exists before it is used
 * and no separate setup call is needed. Resize applies what Widths computes, and Widths itself
 * touches no control.
 */
#include "mainwindow/CfmSts.h"

#include <algorithm>

using runtime::ustring;
using runtime::ustring_view;

void CfmSts::Ensure(platform::StatusBar& stsb) const {
  while (stsb.Panels().Count() < PanelCount) stsb.Panels().Add();
}

void CfmSts::SetText(platform::StatusBar& stsb, int panel, ustring_view text) const {
  Ensure(stsb);
  stsb.Panels().Item(panel).setText(text);
}

void CfmSts::MousePos(platform::StatusBar& stsb, ustring_view hstr, ustring_view tstr, float) const {
  const ustring text = u" " + ustring(hstr) + u" " + ustring(tstr);
  Ensure(stsb);
  if (stsb.Panels().Item(2).Text() != text) SetText(stsb, 2, text);
}

void CfmSts::bais(platform::StatusBar& stsb, ustring_view s) const { SetText(stsb, 3, s); }
void CfmSts::ZuhoS(platform::StatusBar& stsb, ustring_view s) const { SetText(stsb, 4, s); }
void CfmSts::Layer(platform::StatusBar& stsb, ustring_view s) const { SetText(stsb, 5, s); }
void CfmSts::paltitleM(platform::StatusBar& stsb, ustring_view s) const { SetText(stsb, 6, s); }
void CfmSts::PalTitleS(platform::StatusBar& stsb, ustring_view s) const { SetText(stsb, 7, s); }

std::array<double, CfmSts::PanelCount> CfmSts::Widths(double scw, double w) {
  // Shares of panels 1..8 in widths of "88".
  constexpr std::array<double, PanelCount> kShare = {8, 10.5, 6.5, 10.5, 5.5, 8, 8, 1};
  std::array<double, PanelCount> out{};
  const double m = scw - 12.5 * w;
  if (w * 58.5 <= scw) {
    for (int i = 0; i < PanelCount; ++i) out[i] = kShare[i] * w;
    // With scw 12000 and w 120, panel 1 gets 12000 - 6300 = 5700 and the others 6000 together,
    // which leaves 2.5 w of the width unassigned.
    out[0] = scw - 52.5 * w;
  } else if (10 * w <= m) {
    for (int i = 0; i < PanelCount; ++i) out[i] = kShare[i] / 48 * m;
    // Replaces the share the loop just gave panel 2: with scw 6000 and w 120, m is 4500, panel 1
    // gets 750 and panel 2 gets 1260.
    out[1] = 10.5 * w;
  } else {
    const double s = scw - 2 * w;
    for (int i = 0; i < PanelCount; ++i) out[i] = kShare[i] / 58.5 * s;
  }
  return out;
}

void CfmSts::Resize(platform::StatusBar& stsb, float scw, int32_t sfontw) const {
  Ensure(stsb);
  const auto widths = Widths(scw, sfontw);
  for (int i = 0; i < PanelCount; ++i)
    stsb.Panels().Item(i + 1).setWidth(static_cast<float>(std::max(0.0, widths[i])));
}
