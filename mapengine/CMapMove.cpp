/*
 * Turns a left-button drag into a new map centre, and a rectangle pulled over the picture into a
 * new centre and scale. Both handlers take mode 0 for the press, 1 for a move and 2 for the
 * release, and share lastX_/lastY_ as the anchor and mcMode_ as the current state. Positions are
 * picture pixels until PicXYtoLHT converts them in place; the results go into mpm_, and redrawing
 * is left to the caller.
 */
#include "mapengine/CMapMove.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "geo/CMpm.h"
#include "platform/Control.h"
#include "platform/Keys.h"
#include "platform/Picture.h"
#include "platform/Surface.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

constexpr int32_t kTurn = 3600000;
constexpr int32_t kHalfTurn = 1800000;

// The two cursors of the map picture, drawn from 16 x 16 patterns ('#'
// black, '.' white, ' ' the light back of the cursor box): 102 the hand of
// a drag, 101 the small frame of a range selection.
enum CursorKind { kCursorDefault = 0, kCursorRange = 101, kCursorDrag = 102 };

constexpr std::array<const char*, 16> kDragPattern = {
    "      ##        ", "     #..#       ", "     #..# ##    ", "     #..##..### ",
    "  ## #..#..#..# ", " #..##..#..#..##", " #...#........#.", "  #..#........#.",
    "   #...........#", "   #..........# ", "    #.........# ", "    #........#  ",
    "     #.......#  ", "     #.......#  ", "      #######   ", "                "};
constexpr std::array<const char*, 16> kRangePattern = {
    "       #        ", "       #        ", "       #        ", "       #        ",
    "                ", "                ", "                ", "####       #####",
    "                ", "   ########     ", "   #      #     ", "   #      #     ",
    "   #      #     ", "   ########     ", "       #        ", "       #        "};

platform::Picture CursorPicture(int kind) {
  const auto& pattern = kind == kCursorDrag ? kDragPattern : kRangePattern;
  std::array<int32_t, 16 * 16> px{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = pattern[y][x];
      px[y * 16 + x] = c == '#' ? 0x000000 : c == '.' ? 0xFFFFFF : 0xF0F0F0;
    }
  return platform::Picture::FromPixels(16, 16, px.data());
}

}  // namespace

platform::Surface* CMapMove::picture() const { return mpm_ ? mpm_->Mappic() : nullptr; }

// Never gives less than 1, even without a picture, so callers can divide by either side.
void CMapMove::pictureSize(int32_t& w, int32_t& h) const {
  w = h = 1;
  if (auto* pic = picture()) {
    w = std::max<int32_t>(runtime::CLng(pic->ScaleWidth()), 1);
    h = std::max<int32_t>(runtime::CLng(pic->ScaleHeight()), 1);
  }
}

void CMapMove::SetCursor(int kind) const {
  auto* ctl = dynamic_cast<platform::Control*>(picture());
  if (!ctl) return;
  if (kind == kCursorDefault) {
    ctl->setMousePointer(platform::vbDefault);
    return;
  }
  static const platform::Picture drag = CursorPicture(kCursorDrag);
  static const platform::Picture range = CursorPicture(kCursorRange);
  ctl->setMouseIcon(kind == kCursorDrag ? drag : range);
  ctl->setMousePointer(platform::vbCustom);
}

// The new centre is the old middle moved against the drag: with a width of 800, a drag from 300 to
// 350 picks pixel 400 + 300 - 350 = 350, and the land follows the mouse to the right.
void CMapMove::NewCentre(float x, float y) {
  int32_t w, h;
  pictureSize(w, h);
  int32_t px = runtime::CLng(double(w / 2) + lastX_ - x);
  int32_t py = runtime::CLng(double(h / 2) + lastY_ - y);
  if (events_) events_->PicXYtoLHT(px, py);
  // Brings the longitude back within half a turn, so 1850000 becomes -1750000.
  if (px < -kHalfTurn) px += kTurn;
  if (px > kHalfTurn) px -= kTurn;
  if (mpm_) {
    mpm_->setSbnowx(px);
    mpm_->setSbnowy(py);
  }
}

int16_t CMapMove::Mouse_Mapmove(int16_t mode, int16_t button, float x, float y) {
  if (button != platform::vbKeyLButton) return kMoveNothing;
  switch (mode) {
    case 0:
      pressX_ = lastX_ = runtime::CLng(x);
      pressY_ = lastY_ = runtime::CLng(y);
      SetCursor(kCursorDrag);
      mcMode_ = kMouseDrag;
      return kMoveNothing;
    case 1: {
      if (mcMode_ != kMouseDrag) return kMoveNothing;
      if (mpm_ && mpm_->MSmooth() == 0) {
        // The anchor stays at the press here, so the offset is the whole drag so far and the
        // release moves the centre by all of it at once.
        if (auto* pic = picture()) pic->PaintPicture(pic->Image(), x - lastX_, y - lastY_);
        return kMoveShifted;
      }
      // Within the slack the anchor is not advanced either, so slow small moves add up until they
      // exceed it. After a live step the anchor follows the mouse, and the next step adds only the
      // new distance.
      if (std::fabs(x - lastX_) > kDragSlack || std::fabs(y - lastY_) > kDragSlack) {
        NewCentre(x, y);
        lastX_ = runtime::CLng(x);
        lastY_ = runtime::CLng(y);
        return kMoveLive;
      }
      return kMoveNothing;
    }
    case 2:
      if (mcMode_ != kMouseDrag) return kMoveNothing;
      mcMode_ = kMouseIdle;
      SetCursor(kCursorDefault);
      // Measured from the press, since after live steps lastX_/lastY_ lie close to the mouse and a
      // long drag would look like a click.
      if (std::fabs(x - pressX_) > kDragSlack || std::fabs(y - pressY_) > kDragSlack) {
        NewCentre(x, y);
        return kMoveReleased;
      }
      return kMoveNotMoved;
    default:
      return kMoveNothing;
  }
}

// Leaving drag mode makes Mouse_Mapmove ignore moves and releases until its next press. Until
// Mouse_Hani gets a press, moves only set the cursor.
void CMapMove::Mouse_HaniOn() {
  if (auto* pic = picture()) pic->setFillStyle(platform::vbFSTransparent);
  SetCursor(kCursorRange);
  mcMode_ = kMouseRange;
  bandStarted_ = false;
}

// Gives the band the picture's proportions by enlarging the side that is relatively too short,
// keeping its direction. In an 800 x 600 picture, dx 200 and dy 50 have a ratio of 4, above 1.33,
// so dy becomes 150; dx 100 and dy -150 give dx 200.
void CMapMove::BandSize(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t Wp, int32_t Hp,
                        int32_t& dx, int32_t& dy) {
  Wp = std::max<int32_t>(Wp, 1);
  Hp = std::max<int32_t>(Hp, 1);
  dx = x - x0;
  dy = y - y0;
  if (dx != 0 && std::abs(dx) < kBandMin) dx = dx < 0 ? -kBandMin : kBandMin;
  if (dy != 0 && std::abs(dy) < kBandMin) dy = dy < 0 ? -kBandMin : kBandMin;
  // Handled apart because the ratio below divides by dy; the height then takes the sign of dx.
  if (dy == 0) {
    dy = runtime::CLng(double(Hp) * dx / Wp);
  } else if (std::fabs(double(dx) / dy) > double(Wp) / Hp) {
    dy = runtime::CLng(runtime::Sgn(dy) * double(std::abs(dx)) * Hp / Wp);
  } else {
    dx = runtime::CLng(runtime::Sgn(dx) * double(std::abs(dy)) * Wp / Hp);
  }
}

void CMapMove::Mouse_Hani(int16_t mode, float x, float y) {
  auto* pic = picture();
  int32_t Wp, Hp;
  pictureSize(Wp, Hp);
  switch (mode) {
    case 0:
      lastX_ = runtime::CLng(x);
      lastY_ = runtime::CLng(y);
      bandStarted_ = true;
      break;
    case 1:
      if (bandStarted_ && pic) {
        pic->Cls();
        int32_t dx, dy;
        BandSize(runtime::CLng(x), runtime::CLng(y), lastX_, lastY_, Wp, Hp, dx, dy);
        pic->setDrawWidth(2);
        // A black frame one pixel off under the white one keeps the band visible on light and dark
        // ground.
        pic->Line(lastX_ + 1, lastY_ + 1, lastX_ + 1 + dx, lastY_ + 1 + dy, 0x000000,
                  platform::LineBox::Box);
        pic->Line(lastX_, lastY_, lastX_ + dx, lastY_ + dy, 0xFFFFFF, platform::LineBox::Box);
      }
      SetCursor(kCursorRange);
      break;
    case 2: {
      int32_t dx, dy;
      BandSize(runtime::CLng(x), runtime::CLng(y), lastX_, lastY_, Wp, Hp, dx, dy);
      int32_t px = lastX_ + dx / 2, py = lastY_ + dy / 2;
      if (events_) events_->PicXYtoLHT(px, py);
      if (mpm_) {
        // The scale shrinks with the band's share of the width: 200 of 800 pixels at a bai of 1000
        // asks for 250. The width alone is enough, as BandSize has already matched the height to
        // it.
        const float bai = mpm_->Hos_Mapbai(float(double(std::abs(dx)) * mpm_->bai() / Wp));
        mpm_->setSbnowx(px);
        mpm_->setSbnowy(py);
        mpm_->setBai(bai);
      }
      SetCursor(kCursorDefault);
      mcMode_ = kMouseIdle;
      bandStarted_ = false;
      break;
    }
    default:
      break;
  }
}

}  // namespace mapengine
