// Timers over Qt's, raising the original's Timer event.
#include "platform/Timer.h"

#include <QTimer>
#include <QWidget>

#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

constexpr int32_t kMaxInterval = 65535;

// Control takes a Window even for something that never shows, so it gets an empty widget of no
// size, marked not visible.
std::unique_ptr<Control::Window> HiddenWindow(Control& container) {
  auto w = std::make_unique<Control::Window>(new QWidget(ContainerWidget(&container)));
  w->visible = false;
  w->outer = QRect(0, 0, 0, 0);
  return w;
}

}  // namespace

struct Timer::Data {
  // Deleted later: a timer may be destroyed from inside its own tick.
  QTimer* timer = new QTimer;
  int32_t interval = 0;
  bool inTick = false;
  // Cleared when the timer goes, so a handler that destroys it is noticed.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

Timer::Timer(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, HiddenWindow(container)), t_(std::make_unique<Data>()) {
  t_->timer->setTimerType(Qt::PreciseTimer);
  // The connection names no receiver, so destroying the Timer does not end it; the destructor must
  // disconnect, as the lambda holds this.
  QObject::connect(t_->timer, &QTimer::timeout, [this] { Tick(); });
}

Timer::~Timer() {
  *t_->alive = false;
  t_->timer->stop();
  t_->timer->disconnect();
  t_->timer->deleteLater();
}

int32_t Timer::Interval() const { return t_->interval; }

void Timer::setInterval(int32_t milliseconds) {
  CheckRange(milliseconds, 0, kMaxInterval);
  t_->interval = milliseconds;
  Restart();
}

void Timer::setEnabled(bool on) {
  const bool was = Enabled();
  Control::setEnabled(on);
  // Enabling a timer that is already enabled leaves the running count alone.
  if (on != was) Restart();
}

// A QTimer started with 0 fires as often as the event loop turns, so Interval 0 must not reach
// start().
void Timer::Restart() {
  t_->timer->stop();
  if (Enabled() && t_->interval > 0) t_->timer->start(t_->interval);
}

void Timer::Tick() {
  if (t_->inTick) return;
  // The copy keeps the flag readable after a handler has destroyed the timer and t_ with it.
  const std::shared_ptr<bool> alive = t_->alive;
  t_->inTick = true;
  if (ControlEvents* e = Events()) {
    TimerStep step;
    e->Timer(*this);
  }
  if (*alive) t_->inTick = false;
}

std::unique_ptr<Control> Timer::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<Timer>(container, Name(), index);
  copy->setInterval(t_->interval);
  return copy;
}

}  // namespace platform
