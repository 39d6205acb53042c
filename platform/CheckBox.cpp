// Check boxes over Qt's, with the original's two-way click and a grayed
// state the program sets.
#include "platform/CheckBox.h"

#include <QCheckBox>

#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

// Keeps the value and caption of a check box in Data and shows them in a Qt check box. While the
// widget exists, every change of value takes one path: a click or setValue changes the widget's
// state, its stateChanged signal calls Took, and Took stores the value and raises Click. Without a
// widget, setValue calls Took directly. Caption, font and colours flow only from the control to
// the widget.
struct CheckBox::Data {
  runtime::ustring caption;
  int value = vbUnchecked;
};

namespace {

// Indexed by Value. A cast would not do, since Qt numbers PartiallyChecked 1 and Checked 2, the
// reverse of vbChecked and vbGrayed.
constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};

}  // namespace

struct CheckWidget : KeysEndHere<QCheckBox> {
  CheckBox* owner = nullptr;
  explicit CheckWidget(QWidget* parent) : KeysEndHere<QCheckBox>(parent) { setTristate(true); }

 protected:
  // Checked goes to unchecked; unchecked and grayed go to checked.
  void nextCheckState() override {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
};

namespace {

CheckWidget* Widget(const CheckBox& c) { return static_cast<CheckWidget*>(c.window()->widget.data()); }

}  // namespace

CheckBox::CheckBox(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<CheckWidget>(container, 1215, 495)),
      ControlColors(kButtonFace, kButtonText),
      c_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  CheckWidget* widget = Widget(*this);
  widget->owner = this;
  QObject::connect(widget, &QCheckBox::stateChanged, widget, [this](int s) {
    Took(s == Qt::Checked ? vbChecked : s == Qt::PartiallyChecked ? vbGrayed : vbUnchecked);
  });
  setCaption(name);
  SetColors(widget, *this, QPalette::Window);
  FontChanged();
}

// The signal handler captures this, so it must be disconnected in case the widget outlives the
// control.
CheckBox::~CheckBox() {
  if (CheckWidget* w = Widget(*this)) {
    w->owner = nullptr;
    QObject::disconnect(w, nullptr, w, nullptr);
  }
}

void CheckBox::Took(int value) {
  // Setting the value it already has stops here, without a Click. Otherwise the value is stored
  // first, so a Click handler reads the new one.
  if (value == c_->value) return;
  c_->value = value;
  if (ControlEvents* ev = Events()) ev->Click(*this);
}

const runtime::ustring& CheckBox::Caption() const { return c_->caption; }
void CheckBox::setCaption(runtime::ustring_view caption) {
  c_->caption = runtime::ustring(caption);
  if (CheckWidget* w = Widget(*this)) w->setText(ToQString(c_->caption));
}

int CheckBox::Value() const { return c_->value; }
void CheckBox::setValue(int value) {
  // Must come before the lookup in kStates, which has entries for 0 to 2 only.
  CheckRange(value, vbUnchecked, vbGrayed);
  if (CheckWidget* w = Widget(*this))
    w->setCheckState(kStates[value]);  // reports back through Took
  else
    Took(value);
}

void CheckBox::ColorsChanged() {
  SetColors(Widget(*this), *this, QPalette::Window);
}

void CheckBox::FontChanged() {
  if (CheckWidget* w = Widget(*this)) w->setFont(Font().Make());
}

std::unique_ptr<Control> CheckBox::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<CheckBox>(container, Name(), index);
  copy->setCaption(c_->caption);
  copy->CopyColors(*this);
  copy->CopyFont(*this);
  // The value is copied without a Click: the new element has not been
  // clicked.
  copy->c_->value = c_->value;
  if (CheckWidget* w = Widget(*copy)) {
    // Without the blocker, stateChanged would reach the copy's Took.
    const QSignalBlocker quiet(w);
    w->setCheckState(kStates[c_->value]);
  }
  return copy;
}

}  // namespace platform
