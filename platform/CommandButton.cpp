// Command buttons over Qt push buttons, with the form-wide Enter and Escape
// keys of Default and Cancel buttons.
#include "platform/CommandButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/Form.h"
#include "platform/StdControl_p.h"

namespace platform {

// State of one button. The key filter reads both flags through Default() and Cancel(); only
// isDefault is also handed to the Qt button, in setDefault.
struct CommandButton::Data {
  runtime::ustring caption;
  bool isDefault = false;
  bool isCancel = false;
};

namespace {

// The Qt button with a way back to its CommandButton. The owner is null until the constructor has
// set it and again once the destructor has run, so the key filter tests it before use. With
// autoDefault off, a button is marked as default only through setDefault.
struct ButtonWidget : KeysEndHere<QPushButton> {
  CommandButton* owner = nullptr;
  explicit ButtonWidget(QWidget* parent) : KeysEndHere<QPushButton>(parent) { setAutoDefault(false); }
};

// The form whose window holds widget, if it is a form's.
Form* FormOf(QWidget* widget) {
  if (!widget) return nullptr;
  QWidget* top = widget->window();
  for (Form* f : Form::Forms())
    if (f->window() && f->window()->widget == top) return f;
  return nullptr;
}

bool Usable(const CommandButton& b) {
  const QWidget* w = b.window()->widget;
  return w && w->isVisible() && w->isEnabled();
}

// Enter and Escape on a form go to its Default and Cancel buttons before
// the focused control sees them, as the original's forms did.
class FormKeys : public QObject {
 public:
  // The filter sits on the application, so it sees the events of every widget and lets nearly all
  // pass by returning false. Returning true ends the event: the focused widget gets nothing of it.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    if (!enter && !escape) return false;
    // Shift is not tested, so Shift with Enter acts as Enter alone.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    auto* widget = static_cast<QWidget*>(watched);
    Form* form = FormOf(widget);
    if (!form) return false;
    if (enter)
      if (auto* focused = dynamic_cast<ButtonWidget*>(widget); focused && focused->owner) {
        focused->owner->Press();
        return true;
      }
    for (Control* c : form->Controls()) {
      auto* b = dynamic_cast<CommandButton*>(c);
      if (!b || !(enter ? b->Default() : b->Cancel())) continue;
      // The search ends at the first matching button even when it cannot be pressed; the key then
      // goes on to the widget.
      if (!Usable(*b)) return false;
      b->Press();
      return true;
    }
    return false;
  }
};

void WatchFormKeys() {
  // The initializer of the static runs once, so the application gets one filter however many
  // buttons are made. qApp must exist by then.
  static FormKeys* keys = [] {
    auto* k = new FormKeys();
    qApp->installEventFilter(k);
    return k;
  }();
  (void)keys;
}

ButtonWidget* Widget(const CommandButton& b) { return static_cast<ButtonWidget*>(b.window()->widget.data()); }

}  // namespace

CommandButton::CommandButton(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<ButtonWidget>(container, 1215, 495)),
      b_(std::make_unique<Data>()) {
  WatchFormKeys();
  Window& w = *window();
  PrepareNative(w);
  auto* widget = static_cast<ButtonWidget*>(w.widget.data());
  widget->owner = this;
  QObject::connect(widget, &QPushButton::clicked, widget, [this] { Press(); });
  setCaption(name);
  FontChanged();
}

CommandButton::~CommandButton() {
  // The widget may be gone already. If it is still there it must lose its owner and the clicked
  // connection, because the connected lambda holds this button's pointer.
  if (ButtonWidget* w = Widget(*this)) {
    w->owner = nullptr;
    QObject::disconnect(w, nullptr, w, nullptr);
  }
}

const runtime::ustring& CommandButton::Caption() const { return b_->caption; }
void CommandButton::setCaption(runtime::ustring_view caption) {
  b_->caption = runtime::ustring(caption);
  if (ButtonWidget* w = Widget(*this)) w->setText(ToQString(b_->caption));
}

bool CommandButton::Default() const { return b_->isDefault; }
void CommandButton::setDefault(bool on) {
  // Turning the flag off leaves the other buttons alone, and without a parent there are no others
  // to look through.
  if (on && Parent())
    for (Control* c : Parent()->Controls())
      if (auto* other = dynamic_cast<CommandButton*>(c); other && other != this) {
        other->b_->isDefault = false;
        if (ButtonWidget* w = Widget(*other)) w->setDefault(false);
      }
  b_->isDefault = on;
  if (ButtonWidget* w = Widget(*this)) w->setDefault(on);
}

bool CommandButton::Cancel() const { return b_->isCancel; }
void CommandButton::setCancel(bool on) {
  if (on && Parent())
    for (Control* c : Parent()->Controls())
      if (auto* other = dynamic_cast<CommandButton*>(c); other && other != this) other->b_->isCancel = false;
  // Qt push buttons have no cancel mark, so this flag alone decides what Escape does in the key
  // filter.
  b_->isCancel = on;
}

void CommandButton::setValue(bool on) {
  if (on) Press();
}

void CommandButton::Press() {
  if (ControlEvents* ev = Events()) ev->Click(*this);
}

void CommandButton::FontChanged() {
  if (ButtonWidget* w = Widget(*this)) w->setFont(Font().Make());
}

std::unique_ptr<Control> CommandButton::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<CommandButton>(container, Name(), index);
  copy->setCaption(b_->caption);
  copy->CopyFont(*this);
  // Default and Cancel stay with this button: a form has one of each.
  return copy;
}

}  // namespace platform
