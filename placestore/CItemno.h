#pragma once
// CItemno: the selection of the place-name control (data set slot, item,
// point of a line item) and the autorun settings with their clock.
//
// Announcing. Setting sxno or Itemno raises ItemChange when Itemno differs
// from the item last announced (the slot is not compared: a new slot alone,
// or the same number in another set, raises nothing); setting Lineno raises
// LineChange when it differs from the point last announced. Events are
// synchronous: the owner's answer runs before the setter returns.
//
// The clock, driven once per host timer step:
//  - AutoNext: the autorun may take the next result row - Autorun on, no
//    line stepping running, and AutorunTime - 1 <= |T - base| seconds,
//    T the seconds since midnight (so midnight passes both thresholds);
//  - TimerMain: line stepping of a selected line item - with AutorunLine
//    on, a non-empty result list and AutorunTime <= |T - base|, the point
//    moves on by one every step that comes more than 300 ms after the last
//    one while the map has no pending redraw (mmapremake 0), from its last
//    point back to 0; the first tick after a new item only puts the point
//    to 0 (unannounced);
//  - Timer_Autorun_Set: a requested restart (AutorunSet) takes the base
//    time T to the nearest whole second.
// The point of a line is 16-bit here, as the control's interface carries
// it: on a line of more than 32,768 points stepping wraps after point
// 32,767 instead of overflowing.
#include <cstdint>

#include "runtime/Strings.h"

namespace placestore {

class CItemno {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    virtual void ItemChange() {}
    virtual void LineChange() {}
    // pmax comes in as 0; the answer is the line's last point index.
    virtual void GetLinePmax(int16_t sxno, int32_t itemno, int32_t& pmax) {}
  };
  void setEvents(Events* events) { events_ = events; }

  int16_t sxno() const { return sxno_; }
  void setSxno(int16_t v);
  int32_t Itemno() const { return itemno_; }
  void setItemno(int32_t v);
  int16_t Lineno() const { return lineno_; }
  void setLineno(int16_t v);

  // Stored as given; read as True for any non-zero value.
  bool Autorun() const { return autorun_ != 0; }
  void setAutorun(int16_t v) { autorun_ = v; }
  bool AutorunLine() const { return autorunLine_ != 0; }
  void setAutorunLine(int16_t v) { autorunLine_ = v; }
  int16_t AutorunTime() const { return autorunTime_; }
  void setAutorunTime(int16_t v) { autorunTime_ = v; }
  void setAutorunSet(bool v) { autorunSet_ = v; }
  bool AutorunSet() const { return autorunSet_; }
  bool Stepping() const { return stepping_; }

  bool AutoNext() const;
  void TimerMain(bool isLine, int16_t mmapremake, int16_t listsu);
  // AUTORUN="n" in a list's content-control text: AutorunTime n + 1 (the
  // leading number, 0 when none; halves to even) and Autorun on; without
  // the attribute AutorunTime 0 and Autorun off.
  void HtmlContCode(runtime::ustring& htc);
  void Timer_Autorun_Set();

 private:
  void LineStep(bool mapIdle, bool isLine, int32_t pmax, int16_t listsu);
  void AnnounceItem();
  void AnnouncePoint();
  double SecondsSinceBase() const;

  Events* events_ = nullptr;
  int16_t sxno_ = 0;
  int32_t itemno_ = 0;
  int16_t lineno_ = 0;
  bool stepping_ = false;
  int16_t autorun_ = 0;
  int16_t autorunLine_ = 0;
  int16_t autorunTime_ = 0;
  int32_t baseTime_ = 0;
  bool autorunSet_ = false;
  uint32_t lastStepTick_ = 0;
  int32_t lastSteppedItem_ = 0;
  int32_t lastAnnouncedItem_ = 0;
  int16_t lastAnnouncedPoint_ = 0;
};

}  // namespace placestore
