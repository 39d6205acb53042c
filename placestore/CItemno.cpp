/*
 * Keeps the current selection and moves it along by time. The setters store first and announce
 * afterwards, so a listener reads the new value. TimerMain asks the listener for the last point of
 * a line and hands it to LineStep, which sets stepping_; AutoNext reads that flag and so waits
 * until the line has run through.
 */
#include "placestore/CItemno.h"

#include <algorithm>
#include <cmath>

#include "geo/WinHtml.h"
#include "hostapi/Codes.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placestore {

namespace {
constexpr int32_t kPointStepMs = 300;
}

void CItemno::setSxno(int16_t v) {
  sxno_ = v;
  AnnounceItem();
}

void CItemno::setItemno(int32_t v) {
  itemno_ = v;
  AnnounceItem();
}

void CItemno::setLineno(int16_t v) {
  lineno_ = v;
  AnnouncePoint();
}

void CItemno::AnnounceItem() {
  if (itemno_ == lastAnnouncedItem_) return;
  // Noted before the call, so setting the same number again from inside the listener raises
  // nothing.
  lastAnnouncedItem_ = itemno_;
  if (events_) events_->ItemChange();
}

void CItemno::AnnouncePoint() {
  if (lineno_ == lastAnnouncedPoint_) return;
  lastAnnouncedPoint_ = lineno_;
  if (events_) events_->LineChange();
}

double CItemno::SecondsSinceBase() const { return std::fabs(runtime::Timer() - baseTime_); }

bool CItemno::AutoNext() const {
  return autorun_ != 0 && !stepping_ && autorunTime_ - 1 <= SecondsSinceBase();
}

void CItemno::Timer_Autorun_Set() {
  if (!autorunSet_) return;
  baseTime_ = static_cast<int32_t>(std::nearbyint(runtime::Timer()));  // halves to even
  autorunSet_ = false;
}

void CItemno::HtmlContCode(runtime::ustring& htc) {
  const runtime::ustring v = geo::WinHtml::GetAttrValue(htc, u"AUTORUN=");
  if (v.empty()) {
    autorunTime_ = 0;
    autorun_ = 0;
    return;
  }
  double n = 0;
  try {
    n = runtime::Val(v);
  } catch (const runtime::Error&) {
    n = 0;  // beyond any number: no dwell of its own
  }
  // Held to 16 bits: a huge dwell is the longest one, never an overflow.
  autorunTime_ = runtime::CInt(std::clamp(n + 1, double{INT16_MIN}, double{INT16_MAX}));
  autorun_ = -1;
}

void CItemno::TimerMain(bool isLine, int16_t mmapremake, int16_t listsu) {
  const bool mapIdle = mmapremake == hostapi::kRemakeNone;
  if (isLine) {
    int32_t pmax = 0;
    if (events_) events_->GetLinePmax(sxno_, itemno_, pmax);
    LineStep(mapIdle, true, pmax, listsu);
  } else {
    LineStep(mapIdle, false, 0, listsu);
  }
}

void CItemno::LineStep(bool mapIdle, bool isLine, int32_t pmax, int16_t listsu) {
  if (autorunTime_ > SecondsSinceBase() || listsu <= 0 || !isLine || autorunLine_ == 0) {
    stepping_ = false;
    return;
  }
  stepping_ = true;
  if (itemno_ != lastSteppedItem_) {
    lineno_ = 0;
    lastStepTick_ = runtime::timeGetTime();
    lastSteppedItem_ = itemno_;
    return;
  }
  const uint32_t now = runtime::timeGetTime();
  // The tick is left alone while the map is busy, so a step that is due runs as soon as the map is
  // idle.
  if (!mapIdle || runtime::TickDiff(now, lastStepTick_) <= kPointStepMs) return;
  lastStepTick_ = now;
  if (lineno_ < std::min<int32_t>(pmax, INT16_MAX)) {
    ++lineno_;
  } else {
    lineno_ = 0;
    // The line has run through; clearing the flag lets AutoNext go on to the next row.
    if (autorun_ != 0) stepping_ = false;
  }
  AnnouncePoint();
}

}  // namespace placestore
