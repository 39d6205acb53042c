// Keys and mouse events of the map pictures, forwarded by the host.
#include <array>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/CZahyo.h"
#include "mapengine/CMapA.h"
#include "mapengine/CMapA_sinks.h"
#include "mapengine/CMapBar.h"
#include "mapengine/CMapMouse.h"
#include "platform/Keys.h"
#include "platform/PictureBox.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

// What a key does: zoom (in or out) or a move of the centre in a compass
// direction (dx east, dy north).
struct KeyAction {
  int16_t codes[2];
  enum Kind { ZoomIn, ZoomOut, Move } kind;
  int16_t dx, dy;
};

// Either code of a pair triggers the entry: 55 and 103 both give dx -1, dy 1, a move to the
// north-west. Code 101, keypad 5, is not listed and does nothing.
constexpr std::array<KeyAction, 10> kKeys = {{
    {{90, 90}, KeyAction::ZoomIn, 0, 0},     // Z
    {{88, 88}, KeyAction::ZoomOut, 0, 0},    // X
    {{74, 97}, KeyAction::Move, -1, -1},     // J, keypad 1
    {{75, 98}, KeyAction::Move, 0, -1},      // K, keypad 2
    {{76, 99}, KeyAction::Move, 1, -1},      // L, keypad 3
    {{85, 100}, KeyAction::Move, -1, 0},     // U, keypad 4
    {{79, 102}, KeyAction::Move, 1, 0},      // O, keypad 6
    {{55, 103}, KeyAction::Move, -1, 1},     // 7, keypad 7
    {{56, 104}, KeyAction::Move, 0, 1},      // 8, keypad 8
    {{57, 105}, KeyAction::Move, 1, 1},      // 9, keypad 9
}};

// The bottom corners where a click moves the scale bar, in pixels.
constexpr float kBarCorner = 16;

}  // namespace

void CMapA::Cont_Key(int16_t& KeyCode, int16_t& shift) {
  ReleaseRetired();
  geo::CMpm& m = *mpmX_;
  // The first match ends the search. Nothing is drawn here: the view is changed and mapremake_ is
  // left for a later redraw.
  for (const KeyAction& k : kKeys) {
    if (KeyCode != k.codes[0] && KeyCode != k.codes[1]) continue;
    switch (k.kind) {
      case KeyAction::ZoomIn:
        // Rounds to a whole number, halves, and drops the fraction: 75 gives 37.5 and passes 37
        // on. Zooming out from 37 asks for 74, so the two keys are not exact opposites.
        m.setBai(float(runtime::Int(runtime::CLng(m.bai()) / 2.0)));
        mapremake_ = kRemakeView;
        break;
      case KeyAction::ZoomOut:
        m.setBai(m.bai() * 2);
        mapremake_ = kRemakeView;
        break;
      case KeyAction::Move:
        m.MapMove(k.dx, k.dy, shift);
        mapremake_ = kRemakeCentre;
        break;
    }
    return;
  }
}

void CMapA::Cont_Mouse(int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X,
                       float y) {
  ReleaseRetired();
  // Picture 0 is the main map and 1 the sub map; other numbers are ignored.
  if (shu == 0)
    MainMap_Mouse(mode, Button, shift, X, y);
  else if (shu == 1)
    SubMap_MouseFwd(mode, Button, X, y);
}

void CMapA::MainMap_Mouse(int16_t mode, int16_t Button, int16_t shift, float X, float y) {
  if (nowStart_) {
    // During the opening a press only asks it to stop.
    if (mode == 0 && Map_Opening(true) && pics_[0]) pics_[0]->setMousePointer(platform::vbHourglass);
    return;
  }
  // Mode 0 is the press. Its position is kept before either handler runs, because Centre_MouseDown
  // later turns it into the new centre.
  if (mode == 0) {
    mmX_->setMouseDownX(runtime::CLng(X));
    mmX_->setMouseDownY(runtime::CLng(y));
  }
  // Needed before the handlers, since the pointer position is converted through lpx_.
  Set_LpxProperty();
  if (piflyX_)
    Fly_Mouse(mode, Button, shift, X, y);
  else
    Map_MouseHandle(mode, Button, shift, X, y);
}

void CMapA::Fly_Mouse(int16_t mode, int16_t Button, int16_t shift, float X, float y) {
  if (!pics_[0]) return;
  // The result decides what follows: 1 reports busy, 2 ends that and leaves a redraw pending, 3
  // draws a single pass at once. That pass does not clear mapremake_, so the code is still set
  // afterwards.
  switch (piflyX_->Fly_Picfly_mouse(mode, Button, shift, X, y, *pics_[0])) {
    case 1:
      if (events_) events_->Command(kEvBusyBegin, 0, u"");
      break;
    case 2:
      if (events_) events_->Command(kEvBusyEnd, 0, u"");
      mapremake_ = kRemakeFlyStep;
      break;
    case 3:
      mapremake_ = kRemakeFlyStep;
      z_Maphyoji_GmainSub();
      break;
    default:
      break;
  }
  if (mode == 1 && pics_[0]) pics_[0]->setMousePointer(platform::vbDefault);
}

void CMapA::Map_MouseHandle(int16_t mode, int16_t Button, int16_t shift, float X, float y) {
  geo::CMpm& m = *mpmX_;
  switch (mmX_->McMode()) {
    case kMouseDrag:
      // Mouse_Mapmove2 receives mapremake_ itself, and the switch below acts on the code found
      // there after the call.
      mmX_->Mouse_Mapmove2(mode, Button, X, y, mapremake_);
      switch (mapremake_) {
        case kRemakeLive:
          // A quick frame now; the full one follows at the next timer step.
          StarLink_Sync();
          // The move style holds for this one pass only. It is put back to 0, not to an earlier
          // value, and Set_LpxProperty runs again under the restored style.
          m.setHyojiStyle(m.MoveStyle());
          z_Maphyoji_GmainSub();
          m.setHyojiStyle(0);
          Set_LpxProperty();
          if (events_) events_->Command(kEvViewChange, 0, u"");
          break;
        case kRemakeShifted:
          if (events_) events_->Command(kEvViewChange, 0, u"");
          break;
        case kRemakeDragEnd:
          z_maphyoji_main();
          break;
        case kRemakeClick: {
          // A click is not a move, so the code is cleared and no redraw follows. The host gets
          // mode 0 when the position was taken over, 1 when Shift was held or mapclick_ is off.
          mapremake_ = kRemakeNone;
          int16_t clickMode = 1;
          if (shift == 0 && mapclick_) {
            mmX_->Set_MouseMovePos(runtime::CLng(X), runtime::CLng(y));
            clickMode = 0;
          }
          if (events_) events_->MapNotMove(clickMode, X, y, m.bai(), m.fukaku());
          break;
        }
        case kRemakeGuideRelease:
          StarLink_Sync();
          z_Maphyoji_GmainSub();
          mapremake_ = kRemakeNone;
          break;
        default:
          break;
      }
      break;
    case kMouseRange:
      mmX_->Mouse_Hani(mode, X, y);
      // Mouse_Hani going idle marks the end of the selection; kEvBusyEnd then answers the
      // kEvBusyBegin sent by Range_Start.
      if (mmX_->McMode() == kMouseIdle) {
        mapremake_ = kRemakeView;
        Smooth_Redraw(0);
        if (events_) events_->Command(kEvBusyEnd, 0, u"");
      }
      break;
    default: {
      if (shift == 1 || !mapclick_) mmX_->Set_MouseMovePos(runtime::CLng(X), runtime::CLng(y));
      mmX_->Mouse_Mapmove2(mode, Button, X, y, mapremake_);
      if (mode == 0 && Button == platform::vbKeyLButton && shift == 0) {
        // psmx and psmy are half the picture size. With 320 and 240 the picture is 640 by 480, and
        // a press at (630, 470) lies 10 pixels from both edges, within the 16 allowed, so the bar
        // moves.
        const float w = 2.0f * m.psmx(), h = 2.0f * m.psmy();
        if (h - y <= kBarCorner && (X <= kBarCorner || w - X <= kBarCorner)) {
          bar_->setBarScalePos(int16_t(bar_->BarScalePos() + 1));
          mapremake_ = kRemakeFull;
        }
      }
      // Start as pixels and are converted in place, after which py is formatted as the latitude
      // and px as the longitude.
      int32_t px = runtime::CLng(X), py = runtime::CLng(y);
      lpx_->PicXYtoLht(px, py);
      // A scale of 100 still asks for seconds; 101 does not.
      const int16_t seconds = m.bai() <= 100 ? 1 : 0;
      if (events_)
        events_->MapMouseMove(mode, Button, shift, geo::CZahyo::FormIdoNS(py, seconds),
                              geo::CZahyo::FormKdoEW(px, seconds));
      break;
    }
  }
}

}  // namespace mapengine
