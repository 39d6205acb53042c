// Option buttons over Qt radio buttons; the group is kept here (by
// container), so that the program can also clear every button of one.
#include "platform/OptionButton.h"

#include <QRadioButton>
#include <QSignalBlocker>

#include <vector>

#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/Form.h"
#include "platform/StdControl_p.h"

namespace platform {

struct OptionButton::Data {
  runtime::ustring caption;
  bool value = false;
};

struct OptionWidget : KeysEndHere<QRadioButton> {
  OptionButton* owner = nullptr;
  explicit OptionWidget(QWidget* parent) : KeysEndHere<QRadioButton>(parent) { setAutoExclusive(false); }

 protected:
  // A click chooses; it never clears a chosen button.
  void nextCheckState() override {
    if (owner) owner->setValue(true);
  }
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Up:
      case Qt::Key_Left:
        if (owner) owner->Step(-1);
        e->accept();
        return;
      case Qt::Key_Down:
      case Qt::Key_Right:
        if (owner) owner->Step(1);
        e->accept();
        return;
      default:
        KeysEndHere<QRadioButton>::keyPressEvent(e);
    }
  }
};

namespace {

OptionWidget* Widget(const OptionButton& o) { return static_cast<OptionWidget*>(o.window()->widget.data()); }

// The option buttons that share a container with o, o among them, in the
// order they were made.
std::vector<OptionButton*> Group(const OptionButton& o) {
  std::vector<OptionButton*> group;
  if (!o.Parent()) return group;
  for (Control* c : o.Parent()->Controls())
    if (auto* b = dynamic_cast<OptionButton*>(c); b && b->Container() == o.Container()) group.push_back(b);
  return group;
}

}  // namespace

OptionButton::OptionButton(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<OptionWidget>(container, 1215, 495)),
      ControlColors(kButtonFace, kButtonText),
      o_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  Widget(*this)->owner = this;
  setCaption(name);
  SetColors(w.widget, *this, QPalette::Window);
  FontChanged();
}

OptionButton::~OptionButton() {
  if (OptionWidget* w = Widget(*this)) w->owner = nullptr;
}

const runtime::ustring& OptionButton::Caption() const { return o_->caption; }
void OptionButton::setCaption(runtime::ustring_view caption) {
  o_->caption = runtime::ustring(caption);
  if (OptionWidget* w = Widget(*this)) w->setText(ToQString(o_->caption));
}

bool OptionButton::Value() const { return o_->value; }

void OptionButton::Show(bool on) {
  o_->value = on;
  if (OptionWidget* w = Widget(*this)) {
    const QSignalBlocker quiet(w);
    w->setChecked(on);
  }
}

void OptionButton::setValue(bool on) {
  if (!on) {
    Show(false);
    return;
  }
  if (o_->value) return;
  for (OptionButton* other : Group(*this))
    if (other != this) other->Show(false);
  Show(true);
  if (ControlEvents* ev = Events()) ev->Click(*this);
}

void OptionButton::Step(int direction) {
  const std::vector<OptionButton*> group = Group(*this);
  const int n = static_cast<int>(group.size());
  int at = 0;
  while (at < n && group[at] != this) ++at;
  for (int k = 1; k < n; ++k) {
    OptionButton* next = group[((at + direction * k) % n + n) % n];
    QWidget* w = next->window()->widget;
    if (!w || !w->isVisible() || !w->isEnabled()) continue;
    w->setFocus(Qt::TabFocusReason);
    next->setValue(true);
    return;
  }
}

void OptionButton::ColorsChanged() {
  SetColors(Widget(*this), *this, QPalette::Window);
}

void OptionButton::FontChanged() {
  if (OptionWidget* w = Widget(*this)) w->setFont(Font().Make());
}

std::unique_ptr<Control> OptionButton::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<OptionButton>(container, Name(), index);
  copy->setCaption(o_->caption);
  copy->CopyColors(*this);
  copy->CopyFont(*this);
  // A new element joins the group unchosen: two chosen buttons in one group
  // would be a state the person could not make.
  return copy;
}

}  // namespace platform
