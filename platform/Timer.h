#pragma once
// Timer: raises Timer (see ControlEvents) every Interval milliseconds while
// Enabled, from the event loop (Run, DoEvents, a modal form or message box).
//
// Interval 0 stops it without changing Enabled; 1..65535 ms, anything else
// is error 380. Setting Interval or switching Enabled on starts the count
// again. A tick that falls due while the handler of the previous one is
// still running (it called DoEvents or showed a modal form) is left out
// rather than nested. A timer is never visible; it belongs to its form's
// Controls like any control. New timers are enabled with Interval 0.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace platform {

class Timer : public Control {
 public:
  Timer(Control& container, runtime::ustring_view name, int index = -1);
  ~Timer() override;

  int32_t Interval() const;
  void setInterval(int32_t milliseconds);

  void setEnabled(bool on) override;
  // A timer has no window to show.
  void setVisible(bool on) override {}

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;

 private:
  struct Data;
  void Restart();
  void Tick();
  std::unique_ptr<Data> t_;
};

}  // namespace platform
