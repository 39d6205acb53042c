// Progress bars over QProgressBar; the range and value are kept here and
// handed to Qt whole, so Qt's own clamping never changes what reads back.
#include "platform/ProgressBar.h"

#include <QProgressBar>

#include <algorithm>

#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Keeps a progress bar's state in a small Data record and mirrors it to a Qt widget. A setter
// checks its argument first, then changes Data and calls Show, which writes range, value and frame
// to the widget again. The getters read Data alone, so they still answer when the widget is gone,
// and Show then does nothing.
QProgressBar* Widget(const ProgressBar& p) { return static_cast<QProgressBar*>(p.window()->widget.data()); }

}  // namespace

struct ProgressBar::Data {
  int32_t min = 0, max = 100, value = 0;
  int borderStyle = 0;
};

ProgressBar::ProgressBar(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<QProgressBar>(container, 4800, 255)),
      p_(std::make_unique<Data>()) {
  PrepareNative(*window());
  if (QProgressBar* bar = Widget(*this)) {
    bar->setTextVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
  }
  Show();
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::Show() {
  QProgressBar* bar = Widget(*this);
  if (!bar) return;
  // The range goes first, because QProgressBar ignores a value outside the range it has at that
  // moment.
  bar->setRange(p_->min, p_->max);
  bar->setValue(p_->value);
  bar->setStyleSheet(p_->borderStyle ? QStringLiteral("QProgressBar { border: 1px solid black; }") : QString());
}

int32_t ProgressBar::Min() const { return p_->min; }
void ProgressBar::setMin(int32_t value) {
  // Equality is refused too, so the range is never empty: with Max 100, setMin(100) throws before
  // anything has changed.
  if (value >= p_->max) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  p_->min = value;
  p_->value = std::max(p_->value, value);
  Show();
}
int32_t ProgressBar::Max() const { return p_->max; }
void ProgressBar::setMax(int32_t value) {
  if (value <= p_->min) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  p_->max = value;
  p_->value = std::min(p_->value, value);
  Show();
}
int32_t ProgressBar::Value() const { return p_->value; }
void ProgressBar::setValue(int32_t value) {
  if (value < p_->min || value > p_->max) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  p_->value = value;
  Show();
}
int ProgressBar::BorderStyle() const { return p_->borderStyle; }
void ProgressBar::setBorderStyle(int style) {
  CheckRange(style, 0, 1);
  p_->borderStyle = style;
  Show();
}

std::unique_ptr<Control> ProgressBar::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<ProgressBar>(container, Name(), index);
  *copy->p_ = *p_;
  // The constructor has already shown the defaults, so the copied Data needs a second Show to
  // reach the widget.
  copy->Show();
  return copy;
}

}  // namespace platform
