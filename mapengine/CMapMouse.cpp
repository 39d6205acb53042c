/*
 * Passes the mouse input of the map picture on to a CMapMove and turns its drag results into
 * redraw codes. Position conversions go the other way: the CMapMove asks this object, which hands
 * the request to its own events_. Rest detection stands apart, shared by Set_MouseMovePos and
 * StopinTime through countdown_ and moved_.
 */
#include "mapengine/CMapMouse.h"

#include <array>

#include "hostapi/Codes.h"

namespace mapengine {

namespace {
// The redraw code for each MapMoveResult; 0 leaves the pending code.
constexpr std::array<int16_t, 5> kMoveCodes = {hostapi::kRemakeNone, hostapi::kRemakeLive,
                                                hostapi::kRemakeShifted, hostapi::kRemakeDragEnd,
                                                hostapi::kRemakeClick};
}  // namespace

CMapMouse::CMapMouse(Events* events)
    : events_(events), mmovX_(std::make_unique<CMapMove>(static_cast<CMapMove::Events*>(this))) {}

CMapMouse::~CMapMouse() = default;

void CMapMouse::setMpmX(geo::CMpm* mpm) { mmovX_->setMpmX(mpm); }

void CMapMouse::Set_MouseMovePos(int32_t xx, int32_t yy) {
  // A repeated position is no movement, so it neither restarts the countdown nor interrupts a
  // rest.
  if (xx == hoverX_ && yy == hoverY_) return;
  hoverX_ = xx;
  hoverY_ = yy;
  countdown_ = kRestPolls;
  moved_ = true;
}

bool CMapMouse::StopinTime() {
  if (countdown_ > 0) --countdown_;
  const bool resting = countdown_ > 0 && !moved_;
  moved_ = false;
  return resting;
}

void CMapMouse::Mouse_Mapmove2(int16_t mode, int16_t button, float x, float y,
                               int16_t& mapremake) {
  const int16_t r = mmovX_->Mouse_Mapmove(mode, button, x, y);
  if (r > 0 && r < int16_t(kMoveCodes.size())) mapremake = kMoveCodes[r];
}

void CMapMouse::PicXYtoLHT(int32_t& px, int32_t& py) {
  if (events_) events_->PicXYtoLHT(px, py);
}

}  // namespace mapengine
