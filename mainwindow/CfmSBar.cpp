/*
 * Sets the ranges, steps and values of two scroll bars from a map view, and moves them for key
 * presses. Both methods work straight on the bars passed in, which come in opposite order in the
 * two parameter lists. Keycont_Map_m relies on the upside-down vertical range that mode 0 of
 * SbMap_Set gives, with Min as the larger number.
 */
#include "mainwindow/CfmSBar.h"

#include <algorithm>
#include <cmath>

#include "mainwindow/ErrorMes.h"
#include "platform/Keys.h"
#include "runtime/Error.h"

namespace {

template <class F>
void Guarded(F&& f) {
  runtime::ResumeNext(f, [](const runtime::Error& e) {
    mainwin::ErrorMes::ErrorReport(e.number, u"SbMap_set");
  });
}

int32_t Step(double v) {
  // The clamp comes before the cast because converting a double that int32_t cannot hold is
  // undefined. A bai of 10 with a width of 1000 gives 2.5, rounded to 2.
  int32_t s = static_cast<int32_t>(std::clamp(std::nearbyint(v), -1e9, 1e9));
  CfmSBar::ClampRange(s);
  return s;
}

}  // namespace

void CfmSBar::ClampRange(int32_t& step) {
  if (step > 8000) step = 8000;
  if (step <= 0) step = 1;
}

void CfmSBar::SbMap_Set(int16_t mode, platform::ScrollBar& hsb, platform::ScrollBar& vsb,
                        int32_t sbnowx, int32_t sbnowy, float bai, int32_t mmscw,
                        int32_t mmsch) const {
  if (mode == 1) {
    Guarded([&] { vsb.setMax(45); });
    Guarded([&] { vsb.setMin(0); });
    Guarded([&] { vsb.setLargeChange(5); });
    Guarded([&] { vsb.setSmallChange(1); });
    Guarded([&] { vsb.setValue(15); });
    return;
  }
  if (mode != 0) return;
  Guarded([&] { hsb.setMax(17999); });
  Guarded([&] { hsb.setMin(-18000); });
  const int32_t hs = Step(double(bai) * mmscw / 4000);
  Guarded([&] { hsb.setSmallChange(hs); });
  Guarded([&] { hsb.setLargeChange(4 * hs); });
  // The longitude wraps once, whatever its size (remainder, not a loop).
  int64_t x = sbnowx;
  if (x > 1799999 || x < -1800000) {
    // The inner remainder may be negative, so one full turn is added and a second remainder taken:
    // -1900000 gives -100000, then 3500000, then 1700000.
    x = ((x + 1800000) % 3600000 + 3600000) % 3600000 - 1800000;
  }
  Guarded([&] { vsb.setMin(8999); });
  Guarded([&] { vsb.setMax(-9000); });
  const int32_t vs = Step(double(bai) * mmsch / 2000);
  Guarded([&] { vsb.setSmallChange(vs); });
  Guarded([&] { vsb.setLargeChange(4 * vs); });
  // Divided by 100 toward zero, these ends give -8999 and 8999, both inside the bar's range.
  const int32_t y = std::clamp(sbnowy, -899999, 899999);
  Guarded([&] { hsb.setValue(static_cast<int>(x / 100)); });
  Guarded([&] { vsb.setValue(static_cast<int>(y / 100)); });
}

void CfmSBar::Keycont_Map_m(int16_t KeyCode, platform::ScrollBar& vsb, platform::ScrollBar& hsb,
                            int32_t sfont) const {
  const int line = sfont;
  const int half = static_cast<int>(std::nearbyint(vsb.Height())) / 2;
  // The latitude bar's numbers fall from top (Min) to bottom (Max).
  auto up = [&](int by) { vsb.setValue(std::min<long>(long(vsb.Value()) + by, vsb.Min())); };
  // Max is the smaller number on this bar, so std::max holds the lower end: -8900 less 240 would
  // be -9140 and is set as -9000.
  auto down = [&](int by) { vsb.setValue(std::max<long>(long(vsb.Value()) - by, vsb.Max())); };
  if (vsb.Enabled()) {
    switch (KeyCode) {
      case platform::vbKeyPageUp: up(half); break;
      case platform::vbKeyPageDown: down(half); break;
      case platform::vbKeyUp: up(line); break;
      case platform::vbKeyDown: down(line); break;
      default: break;
    }
  }
  if (hsb.Enabled()) {
    if (KeyCode == platform::vbKeyRight)
      hsb.setValue(std::min<long>(long(hsb.Value()) + line, hsb.Max()));
    else if (KeyCode == platform::vbKeyLeft)
      hsb.setValue(std::max<long>(long(hsb.Value()) - line, hsb.Min()));
  }
}
