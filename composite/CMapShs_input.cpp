// The coordinator's mouse and key input: the map control's share, the
// drag of the current-place label, the popup picture and the item keys.
#include "composite/CMapShs.h"
#include "hostapi/Codes.h"
#include "platform/Application.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

namespace {

// BoxPictureSource, the shu of Cont_Mouse.
enum Source : int16_t { kMainMap = 0, kSubMap = 1, kPopup = 2, kLabel = 3 };
// MouseMode.
enum Mode : int16_t { kIdle = 0, kOverPopup = 2, kArmed = 3, kDragging = 4 };

struct KeyCommand {
  int16_t key, command;
};
// Esc closes the popup, I the item's properties, D deletes the item;
// letters by key code alone. A has no meaning of its own: the number it
// once sent (75) stands for nothing anywhere, so the key sends nothing.
constexpr KeyCommand kKeys[] = {
    {27, hostapi::kGnPopupClose}, {73, hostapi::kGnItemProperty}, {68, hostapi::kGnItemDelete}};

}  // namespace

void CMapShs::Cont_Mouse(int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X,
                         float y) {
  if (mouseMode_ != kArmed && mouseMode_ != kDragging)
    mapX().Cont_Mouse(shu, mode, Button, shift, X, y);
  switch (shu) {
    case kMainMap: MapMouse(mode, Button, shift, X, y); break;
    case kPopup: PopupMouse(mode, Button, X, y); break;
    case kLabel: LabelPress(mode, X, y); break;
    default: break;
  }
}

// A press arms the drag only where its release will be served: once
// started up and not while autorun steps a loaded list. So every press
// that stops the timer is ended by its release.
void CMapShs::LabelPress(int16_t mode, float X, float y) {
  if (mode != 0 || shsX().sxno() <= 0) return;
  if (!startUp_ || (shsX().Onread() && shsX().Autorun())) return;
  SetTimer(false);
  mouseMode_ = kArmed;
  grabX_ = runtime::CLng(X);
  grabY_ = runtime::CLng(y);
}

// Moves the label to (x - gx, v - gy) and gives the marker point, 12
// pixels left of the label at its vertical centre (pixels of the picture).
void CMapShs::MoveLabel(int32_t x, int32_t v, int32_t& cx, int32_t& cy) {
  const int tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  int32_t lh = 0;
  if (placeLabel_) {
    placeLabel_->Move(float(x - grabX_) * tx, float(v - grabY_) * ty);
    lh = runtime::CLng(placeLabel_->Height() / ty);
  }
  cx = x - grabX_ - 12;
  cy = v + lh / 2 - grabY_;
}

void CMapShs::MapMouse(int16_t mode, int16_t, int16_t shift, float X, float y) {
  const bool dragging = mouseMode_ == kArmed || mouseMode_ == kDragging;
  // An armed drag is always ended by its release, whatever else holds.
  if (mode == 2 && dragging) {
    EndLabelDrag(shift, X, y);
    return;
  }
  if (!startUp_ || (shsX().Onread() && shsX().Autorun())) return;
  if (mode == 0) {
    shsX().setMouseDownXS(runtime::CLng(X));
    shsX().setMouseDownYS(runtime::CLng(y));
  } else if (mode == 1) {
    if (dragging) {
      int32_t cx = 0, cy = 0;
      MoveLabel(runtime::CLng(X), runtime::CLng(y), cx, cy);
      if (placeImage_) {
        const int tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
        const int32_t iw = runtime::CLng(placeImage_->Width() / tx);
        const int32_t ih = runtime::CLng(placeImage_->Height() / ty);
        placeImage_->Move(float(cx - iw / 2) * tx, float(cy - ih / 2) * ty);
      }
      mouseMode_ = kDragging;
    } else {
      (void)shsX().MouseMovePosS(runtime::CLng(X), runtime::CLng(y));
    }
  }
}

void CMapShs::EndLabelDrag(int16_t shift, float X, float y) {
  // The timer comes back whatever the place-name control answers.
  struct Restart {
    CMapShs& c;
    ~Restart() {
      c.mouseMode_ = kIdle;
      c.SetTimer(true);
    }
  } restart{*this};
  if (shift != 0 || mouseMode_ == kDragging) {
    int32_t cx = 0, cy = 0;
    MoveLabel(runtime::CLng(X), runtime::CLng(y), cx, cy);
    shsX().Itemadd_mouse(shift, cx, cy, int16_t(mouseMode_ == kDragging ? -1 : 0));
  } else {
    int32_t v = 0;
    ustring s;
    shsX().Command(hostapi::kGnPopupCreate, v, s);
    shsX().Pop_Show_Menu(runtime::CLng(X), runtime::CLng(y), shsX().sxno(), shsX().Itemno());
  }
  mouseMode_ = kIdle;
  RefreshHost();
}

void CMapShs::PopupMouse(int16_t mode, int16_t Button, float X, float y) {
  if (mode == 1) mouseMode_ = kOverPopup;
  const float offset = LevelOffset(viewBai_, viewFukaku_);
  shsX().PicPopMain(mode, Button, X, y, runtime::CInt(offset + 3));
}

void CMapShs::Cont_Key(int16_t& KeyCode, int16_t& shift) {
  mapX().Cont_Key(KeyCode, shift);
  for (const KeyCommand& k : kKeys) {
    if (k.key != KeyCode) continue;
    int32_t v = 0;
    ustring s;
    shsX().Command(k.command, v, s);
    return;
  }
}

void CMapShs::Litem_MouseMove(int16_t&, int16_t&, float& X, float& y) {
  shsX().Litem_MouseMove(X, y);
}

void CMapShs::Titem_Expand(platform::Node* Node) { shsX().Titem_Expand(Node); }

void CMapShs::Titem_NodeClick(platform::Node* Node) { (void)shsX().Titem_NodeClick(Node); }

}  // namespace composite
