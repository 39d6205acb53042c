// The input half of the flight controller: the mouse on the flight view,
// the panel's buttons and its input boxes.
#include <algorithm>
#include <array>
#include <cmath>

#include "mapextras/CAirCont.h"
#include "mapextras/modNumbers.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapextras {

using runtime::ustring;

namespace {

enum DragKind : int16_t { kDragNone = 0, kDragPower = 2, kDragKodo = -9, kDragMap = -10 };
constexpr int16_t kLeft = 1;
constexpr const char16_t* kKodoTip = u"高度設定";

constexpr auto Nearest = modNumbers::Nearest32;
using modNumbers::LeadingNumber;

// The stick's bands: a dead fifth of the width in the middle, then a rise
// to +-full at the edges (u in -0.5..0.5).
double StickBand(double u, double full) {
  if (u >= -0.5 && u <= -0.1) return (u + 0.1) * 10 / 4 * full;
  if (u >= -0.1 && u <= 0.1) return 0;
  if (u >= 0.1 && u <= 0.5) return (u - 0.1) * 10 / 4 * full;
  return u;
}

int Sgn(double v) { return (v > 0) - (v < 0); }

}  // namespace

// ---- Mouse -------------------------------------------------------------------------

int16_t CAirCont::Picfly_mouse(int16_t mode, int16_t button, int16_t shift, double& x, double& y,
                               platform::PictureBox& picture) {
  const double w = picture.ScaleWidth(), h = picture.ScaleHeight();
  // Every rule below divides by the picture's size.
  if (!(w > 0) || !(h > 0)) return 0;
  const bool left = (button & kLeft) != 0;
  if (mode == 0) {
    downX_ = Nearest(x);
    downY_ = Nearest(y);
    if (automode_ == 0) {
      if (x >= 12 && x <= w - 18) {
        dragKind_ = kDragMap;
      } else {
        dragKind_ = kDragKodo;
        Mouse_Kodo(y, h);
        picture.setMousePointer(platform::vbDefault);
      }
      return 1;
    }
    if (automode_ == 1 && left) {
      Mouse_Stick(0, 0, true, &picture, w, h);
      bankchange_ = true;
      dragKind_ = kDragPower;
      savedPwc_ = Nearest(pwc_);
    }
    return 0;
  }
  if (mode == 1) {
    if (left) {
      switch (dragKind_) {
        case kDragMap:
          MapDrag(x, y, w, h, true);
          return 3;
        case kDragKodo:
          Mouse_Kodo(y, h);
          break;
        case kDragPower:
          powerchange_ = true;
          pwc_ = savedPwc_ - (y - downY_);
          break;
        default:
          break;
      }
      return 0;
    }
    if (button != 0) return 0;
    if (automode_ == 0) {
      picture.setToolTipText(x < 12 || x > w - 16 ? kKodoTip : u"");
      picture.setMousePointer(platform::vbDefault);
    } else if (automode_ == 1) {
      Mouse_Stick(x, y, false, &picture, w, h);
      bankchange_ = true;
    } else {
      picture.setToolTipText(u"");
      picture.setMousePointer(platform::vbDefault);
    }
    return 0;
  }
  if (mode == 2) {
    int16_t r = 0;
    if (automode_ == 0) {
      picture.setMousePointer(platform::vbDefault);
      MapDrag(x, y, w, h, false);
      r = 2;
    } else if (automode_ == 1) {
      Mouse_Stick(x, y, false, &picture, w, h);
      bankchange_ = true;
    } else {
      picture.setMousePointer(platform::vbDefault);
    }
    dragKind_ = kDragNone;
    return r;
  }
  return 0;
}

void CAirCont::MapDrag(double x, double y, double w, double h, bool move) {
  // Sideways turns the aircraft; down moves it forward by its altitude per
  // picture height. The release turns it in any drag and moves it only in
  // a map drag.
  autohoui_ -= (x - downX_) * Gakakus() / w * 2;
  ap_.setHoui(autohoui_);
  if (move || dragKind_ == kDragMap) {
    const double k = ap_.kodo(), s = (y - downY_) * k / h;
    ap_.setPx(Nearest(s * std::sin(ap_.houi() * CAirPlane::kDeg) + ap_.px()));
    ap_.setPy(Nearest(s * std::cos(ap_.houi() * CAirPlane::kDeg) + ap_.py()));
  } else {
    Mouse_Kodo(y, h);
  }
  Auto_Limit();
  ap_.Overchk();
  if (move) {
    downX_ = Nearest(x);
    downY_ = Nearest(y);
  }
}

void CAirCont::Mouse_Kodo(double y, double h) {
  if (dragKind_ != kDragKodo) return;
  // The press point stays: each event adds the whole way moved since.
  autokodo_ += std::log(ap_.kodo()) * (y - downY_) / h * 1000;
  if (autokodo_ < 100) autokodo_ = 100;
}

void CAirCont::Mouse_Stick(double x, double y, bool reset, platform::PictureBox* picture,
                           double w, double h) {
  if (reset) {
    cursorNo_ = -1;
    return;
  }
  const double a = StickBand(x / w - 0.5, 60);
  autohoui_ = ap_.houi() + a / 2;
  const double c = StickBand(y / h - 0.5, 10);
  if (mouseSt_ == 0)
    autokodo_ = ap_.kodo() - c * 500;
  else if (mouseSt_ == 1)
    autokodo_ = ap_.kodo() + c * 500;
  // Styles other than 0 and 1 leave the altitude and the pointer alone.
  if (mouseSt_ != 0 && mouseSt_ != 1) return;
  // The cursor shows the turn and whether the target lies above or below.
  const int16_t n = static_cast<int16_t>(5 + Sgn(a) + 3 * Sgn(autokodo_ - ap_.kodo()));
  if (!picture) return;
  if (picture->MousePointer() == platform::vbCustom && n == cursorNo_) return;
  cursorNo_ = n;
  picture->setMouseIcon(StickCursor(n));
  picture->setMousePointer(platform::vbCustom);
}

platform::Picture CAirCont::StickCursor(int n) {
  // A 16 x 16 cross with an arrow head pointing the keypad direction n (5:
  // a dot in the middle).
  constexpr int S = 16;
  std::array<int32_t, S * S> px;
  px.fill(0xFFFFFF);
  const int dx = (n - 1) % 3 - 1, dy = 1 - (n - 1) / 3;  // keypad: 8 is up
  for (int i = 0; i < S; ++i) {
    px[7 * S + i] = 0x808080;
    px[i * S + 7] = 0x808080;
  }
  for (int r = -1; r <= 1; ++r)
    for (int c = -1; c <= 1; ++c) px[(7 + r) * S + 7 + c] = 0;
  for (int step = 1; step <= 6 && (dx || dy); ++step) {
    const int cx = 7 + dx * step, cy = 7 - dy * step;
    if (cx < 0 || cx >= S || cy < 0 || cy >= S) break;
    px[cy * S + cx] = 0x0000C0;
    if (cx + 1 < S) px[cy * S + cx + 1] = 0x0000C0;
    if (cy + 1 < S) px[(cy + 1) * S + cx] = 0x0000C0;
  }
  return platform::Picture::FromPixels(S, S, px.data());
}

// ---- Panel ---------------------------------------------------------------------------

void CAirCont::AutoCont_cmdB(int16_t index) {
  AutoCont_Step(index);
  Auto_Apply();
}

void CAirCont::AutoCont_Lbl(int16_t index) {
  AutoCont_Input(index);
  Auto_Apply();
}

void CAirCont::AutoCont_Step(int16_t index) {
  const double maph = ap_.Maph();
  // One round step up or down of a target, to a whole multiple of unit.
  auto step = [](double v, double by, double unit) {
    return runtime::IDiv(Nearest(v + by), unit) * unit;
  };
  switch (index) {
    case 0: {
      double m = autospeed_ / maph;
      m = m < 10 ? m + 1 : m + 10;
      autospeed_ = Nearest(m) * maph;
      break;
    }
    case 1: {
      double m = autospeed_ / maph;
      if (m > 10)
        m = std::max(m - 10, 10.0);
      else
        m -= 1;
      autospeed_ = maph * m;
      break;
    }
    case 2:
      autohoui_ = step(autohoui_, -10, 10);
      break;
    case 3:
      autohoui_ = step(autohoui_, 10, 10);
      break;
    case 4:
      if (autokodo_ < 1000)
        autokodo_ = step(autokodo_, 100, 100);
      else if (autokodo_ < 10000)
        autokodo_ = step(autokodo_, 1000, 1000);
      else
        autokodo_ = step(autokodo_, 10000, 10000);
      break;
    case 5:
      if (autokodo_ <= 1000)
        autokodo_ = step(autokodo_, -100, 100);
      else if (autokodo_ <= 10000)
        autokodo_ = step(autokodo_, -1000, 1000);
      else
        autokodo_ = step(std::max(autokodo_ - 10000, 10000.0), 0, 10000);
      break;
    default:
      break;
  }
  pendingCode_ = kFlyMoved;
}

void CAirCont::AutoCont_Input(int16_t index) {
  struct Box {
    const char16_t* prompt;
    const char16_t* title;
  };
  const double maph = ap_.Maph();
  const ustring kodoPrompt =
      u"0-" + runtime::CStr(static_cast<long long>(runtime::IDiv(ap_.MaxKodo(), 1000))) + u"(km)";
  ustring prompt, title, def;
  switch (index) {
    case 0:
      prompt = u"0-200(Maph)", title = u"速度", def = runtime::CStr(autospeed_ / maph);
      break;
    case 1:
      prompt = u"0-360", title = u"方位", def = runtime::CStr(autohoui_);
      break;
    case 2:
      prompt = kodoPrompt, title = u"高度", def = runtime::CStr(autokodo_ / 1000);
      break;
    default:
      pendingCode_ = kFlyMoved;
      return;
  }
  const ustring answer = platform::InputBox(prompt, title, def);
  if (!answer.empty()) {
    const double v = LeadingNumber(answer);
    if (index == 0) autospeed_ = v * maph;
    if (index == 1) autohoui_ = v;
    if (index == 2) autokodo_ = v * 1000;
  }
  pendingCode_ = kFlyMoved;
}

void CAirCont::Auto_Apply() {
  Auto_Limit();
  ap_.Overchk();
  if (automode_ == 0) {
    ap_.setHoui(autohoui_);
    ap_.setKodo(autokodo_);
  }
}

}  // namespace mapextras
