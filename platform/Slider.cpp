// Sliders over QSlider: the value, range and direction are kept here, and
// Qt's reports of the person's moves become Scroll and Change.
#include "platform/Slider.h"

#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Indexed by tickStyle, so the order must follow sldBottomRight (0) to sldNoTicks (3);
// setTickStyle refuses other values before they get here.
constexpr QSlider::TickPosition kTicks[] = {QSlider::TicksBelow, QSlider::TicksAbove, QSlider::TicksBothSides,
                                            QSlider::NoTicks};

QSlider* Widget(const Slider& s) { return static_cast<QSlider*>(s.window()->widget.data()); }

}  // namespace

// The slider's own state, which Show copies to the widget. min may be larger than max, so code
// that needs a lower and an upper end sorts the two first.
struct Slider::Data {
  int32_t min = 0, max = 10, value = 0;
  int32_t smallChange = 1, largeChange = 5, tickFrequency = 1;
  int tickStyle = sldBottomRight;
  int orientation = ccOrientationHorizontal;
  // The value Change was last raised for.
  int32_t reported = 0;
};

Slider::Slider(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<KeysEndHere<QSlider>>(container, 2400, 630)),
      s_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  QSlider* slider = Widget(*this);
  // With tracking on, Qt reports every step of a drag and not just its end, which Scroll depends
  // on.
  slider->setTracking(true);
  // isSliderDown tells a drag from a key or a click: during a drag Moved holds Change back, and
  // sliderReleased delivers it through Released.
  QObject::connect(slider, &QSlider::valueChanged, slider,
                   [this](int v) { Moved(v, Widget(*this) && Widget(*this)->isSliderDown()); });
  QObject::connect(slider, &QSlider::sliderReleased, slider, [this] { Released(); });
  Show();
}

Slider::~Slider() {
  // The lambdas capture this, and s_ is destroyed before the base class, so a late signal from the
  // widget must not reach them.
  if (QSlider* s = Widget(*this)) QObject::disconnect(s, nullptr, s, nullptr);
}

void Slider::Show() {
  QSlider* s = Widget(*this);
  if (!s) return;
  // Without the blocker, setRange and setValue could emit valueChanged, and Moved would take the
  // program's change for a person's move and raise Scroll.
  const QSignalBlocker quiet(s);
  const bool vertical = s_->orientation == ccOrientationVertical;
  s->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  s->setRange(std::min(s_->min, s_->max), std::max(s_->min, s_->max));
  // Qt puts the lower end at the bottom of a vertical slider; Min goes on
  // top here, and at the right when it is the larger end.
  const bool inverted = vertical != (s_->min > s_->max);
  // Vertical with Min 0 and Max 10 gives true, so 0 is on top; vertical with Min 10 and Max 0
  // gives false, and Qt's own layout already has 10 on top.
  s->setInvertedAppearance(inverted);
  s->setInvertedControls(inverted);
  s->setSingleStep(s_->smallChange);
  s->setPageStep(s_->largeChange);
  s->setTickInterval(s_->tickFrequency);
  s->setTickPosition(kTicks[s_->tickStyle]);
  // Comes after setRange because Qt clamps to the current range: 50 set while the range is still 0
  // to 10 would become 10.
  s->setValue(s_->value);
}

void Slider::Moved(int32_t value, bool dragging) {
  if (value == s_->value) return;
  s_->value = value;
  ControlEvents* ev = Events();
  if (ev) ev->Scroll(*this);
  // Compares the stored value, not the parameter, since the Scroll handler may have set Value. If
  // it did, ProgramValue has already raised Change and updated reported, and no second Change
  // follows.
  if (!dragging && s_->value != s_->reported) {
    s_->reported = s_->value;
    if ((ev = Events())) ev->Change(*this);
  }
}

void Slider::Released() {
  // A drag from 0 to 3 and back to 0 ends here without a Change, though each step raised Scroll.
  if (s_->value == s_->reported) return;
  s_->reported = s_->value;
  if (ControlEvents* ev = Events()) ev->Change(*this);
}

// Expects a value already inside the range; the callers clamp or check it. reported is updated
// before Change is raised, so a handler that sets the same value again causes no further event.
void Slider::ProgramValue(int32_t value) {
  s_->value = value;
  Show();
  if (value == s_->reported) return;
  s_->reported = value;
  if (ControlEvents* ev = Events()) ev->Change(*this);
}

int32_t Slider::Min() const { return s_->min; }
void Slider::setMin(int32_t value) {
  s_->min = value;
  // std::clamp needs its bounds in order, hence the sorting. With Value 3 and Max 10, a new Min of
  // 5 moves Value to 5 and raises Change; a new Min of 2 only refreshes the widget.
  ProgramValue(std::clamp(s_->value, std::min(s_->min, s_->max), std::max(s_->min, s_->max)));
}
int32_t Slider::Max() const { return s_->max; }
void Slider::setMax(int32_t value) {
  s_->max = value;
  ProgramValue(std::clamp(s_->value, std::min(s_->min, s_->max), std::max(s_->min, s_->max)));
}
int32_t Slider::Value() const { return s_->value; }
void Slider::setValue(int32_t value) {
  if (value < std::min(s_->min, s_->max) || value > std::max(s_->min, s_->max))
    throw runtime::Error(runtime::ErrInvalidPropertyValue);
  ProgramValue(value);
}

int32_t Slider::SmallChange() const { return s_->smallChange; }
void Slider::setSmallChange(int32_t step) {
  if (step < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  s_->smallChange = step;
  Show();
}
int32_t Slider::LargeChange() const { return s_->largeChange; }
void Slider::setLargeChange(int32_t step) {
  if (step < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  s_->largeChange = step;
  Show();
}
int32_t Slider::TickFrequency() const { return s_->tickFrequency; }
void Slider::setTickFrequency(int32_t step) {
  if (step < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  s_->tickFrequency = step;
  Show();
}
int Slider::TickStyle() const { return s_->tickStyle; }
void Slider::setTickStyle(int style) {
  CheckRange(style, sldBottomRight, sldNoTicks);
  s_->tickStyle = style;
  Show();
}
int Slider::Orientation() const { return s_->orientation; }
void Slider::setOrientation(int orientation) {
  CheckRange(orientation, ccOrientationHorizontal, ccOrientationVertical);
  s_->orientation = orientation;
  Show();
}

std::unique_ptr<Control> Slider::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<Slider>(container, Name(), index);
  *copy->s_ = *s_;
  // The copied state includes reported, so the new element raises no Change for the value it
  // starts with; its widget still shows the defaults until this call.
  copy->Show();
  return copy;
}

}  // namespace platform
