// Scroll bars over QScrollBar. Qt wants its minimum below its maximum, so a
// bar whose Max is below its Min runs on the negated numbers; the thumb has
// one size (Qt's page step is 0) and the large change is made here.
#include "platform/ScrollBar.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

constexpr int kLow = -32768, kHigh = 32767;

struct BarWidget : KeysEndHere<QScrollBar> {
  BarWidget(Qt::Orientation o, QWidget* parent) : KeysEndHere<QScrollBar>(parent) {
    setOrientation(o);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setPageStep(0);
    // Tracking makes Qt report values during a drag, which Moved needs to raise Scroll.
    setTracking(true);
  }
};

}  // namespace

struct ScrollBar::Data {
  int min = 0, max = 32767, value = 0, small = 1, large = 1;
  // The value when the thumb was taken.
  int atPress = 0;
  // Factor between Value and Qt's number, the same in both directions. With Min 8999 and Max -9000
  // Qt runs from -8999 to 9000, and Value 100 is Qt's -100.
  int Sign() const { return max < min ? -1 : 1; }
};

namespace {

QScrollBar* Bar(const Control& c) { return static_cast<QScrollBar*>(c.window()->widget.data()); }

}  // namespace

ScrollBar::ScrollBar(Control& container, runtime::ustring_view name, int index, bool vertical, float width,
                     float height)
    : Control(&container, name, index,
              std::make_unique<Window>(new BarWidget(vertical ? Qt::Vertical : Qt::Horizontal,
                                                     ContainerWidget(&container)))),
      s_(std::make_unique<Data>()) {
  PrepareNative(*window());
  Move(0, 0, width, height);
  QScrollBar* bar = Bar(*this);
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int v) { Moved(v); });
  // Remembered so that a drag that ends where it began raises no Change on release.
  QObject::connect(bar, &QScrollBar::sliderPressed, bar, [this] { s_->atPress = s_->value; });
  QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this] {
    if (s_->value != s_->atPress)
      if (ControlEvents* ev = Events()) ev->Change(*this);
  });
  // Qt emits this after moving the slider position but before taking it over as the value, so a
  // position set here becomes the new value. The step needs no sign, as Qt's numbers always grow
  // toward Max: from Value 0 on a bar from 8999 to -9000, a large change of 100 gives Value -100.
  QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this](int action) {
    QScrollBar* b = Bar(*this);
    const int by = action == QAbstractSlider::SliderPageStepAdd   ? s_->large
                   : action == QAbstractSlider::SliderPageStepSub ? -s_->large
                                                                  : 0;
    if (by) b->setSliderPosition(std::clamp(b->sliderPosition() + by, b->minimum(), b->maximum()));
  });
  Range();
}

// s_ is destroyed before the base class that was given the window, so the handlers, which use s_,
// must be cut off first.
ScrollBar::~ScrollBar() {
  if (QScrollBar* bar = Bar(*this)) QObject::disconnect(bar, nullptr, bar, nullptr);
}

// The value is stored before the event is raised, so a handler reads the new number.
void ScrollBar::Moved(int qtValue) {
  const int v = qtValue * s_->Sign();
  if (v == s_->value) return;
  s_->value = v;
  ControlEvents* ev = Events();
  if (!ev) return;
  if (Bar(*this)->isSliderDown())
    ev->Scroll(*this);
  else
    ev->Change(*this);
}

// Brings Value inside the limits and passes the numbers to Qt, then raises at most one Change:
// with Value 3, moving Min from 0 to 10 gives Value 10.
void ScrollBar::Range() {
  Data& d = *s_;
  const int before = d.value;
  d.value = std::clamp(d.value, std::min(d.min, d.max), std::max(d.min, d.max));
  if (QScrollBar* bar = Bar(*this)) {
    // Without this, setRange could clamp the old Qt value and Moved would read that passing number
    // under the new sign.
    const QSignalBlocker quiet(bar);
    const int sign = d.Sign();
    bar->setRange(d.min * sign, d.max * sign);
    bar->setSingleStep(d.small);
    bar->setValue(d.value * sign);
  }
  if (d.value != before)
    if (ControlEvents* ev = Events()) ev->Change(*this);
}

int ScrollBar::Min() const { return s_->min; }
void ScrollBar::setMin(int value) {
  CheckRange(value, kLow, kHigh);
  s_->min = value;
  Range();
}

int ScrollBar::Max() const { return s_->max; }
void ScrollBar::setMax(int value) {
  CheckRange(value, kLow, kHigh);
  s_->max = value;
  Range();
}

int ScrollBar::Value() const { return s_->value; }
void ScrollBar::setValue(int value) {
  // Min may be the larger of the two, so the limits are sorted first.
  CheckRange(value, std::min(s_->min, s_->max), std::max(s_->min, s_->max));
  if (value == s_->value) return;
  Bar(*this)->setValue(value * s_->Sign());  // raises Change through Moved
}

int ScrollBar::SmallChange() const { return s_->small; }
void ScrollBar::setSmallChange(int step) {
  CheckRange(step, 1, kHigh);
  s_->small = step;
  Range();
}

int ScrollBar::LargeChange() const { return s_->large; }
void ScrollBar::setLargeChange(int step) {
  CheckRange(step, 1, kHigh);
  // Qt never holds this number; the page action reads it when it happens, so Range is not needed.
  s_->large = step;
}

// Value is copied along with its limits, so Range finds nothing to clamp and raises no Change in
// the new element.
void ScrollBar::CopyNumbers(ScrollBar& to) const {
  *to.s_ = *s_;
  to.Range();
}

}  // namespace platform
