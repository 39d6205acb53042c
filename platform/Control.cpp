// The base of window objects: identity, geometry in twips, and the
// translation of Qt's input events into the original's.
#include "platform/Control.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace platform {

namespace {

// The widget's property that leads back to its control's window.
constexpr char kWindowProperty[] = "zarvoWindow";

// Qt holds widget sizes below 2^24 pixels.
constexpr double kMaxPixels = 16777215.0;

// Converts a length in twips to whole pixels: 1500 twips at 15 twips per pixel give 100. Negative
// lengths are valid, since a control may lie left of or above its container's origin.
int ToPixels(double twips, int tpp) {
  const double px = twips / tpp;
  // The comparison is negated so that NaN, which fails every comparison, raises the overflow error
  // too instead of reaching CLng.
  if (!(std::fabs(px) <= kMaxPixels)) throw runtime::Error(runtime::ErrOverflow);
  return runtime::CLng(px);
}

// Qt keys that are not letters or main-block digits, and the virtual key
// each stands for.
struct KeyPair {
  int qt;
  int16_t vk;
};
// Searched from Qt key to virtual key, so several Qt keys may share one code. Qt reports Shift+Tab
// as Key_Backtab, which is why it also stands for vbKeyTab.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},   {Qt::Key_Tab, vbKeyTab},           {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear},      {Qt::Key_Return, vbKeyReturn},     {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},      {Qt::Key_Control, vbKeyControl},   {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},      {Qt::Key_CapsLock, vbKeyCapital},  {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},      {Qt::Key_PageUp, vbKeyPageUp},     {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},          {Qt::Key_Home, vbKeyHome},         {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},            {Qt::Key_Right, vbKeyRight},       {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Select, vbKeySelect},    {Qt::Key_Print, vbKeySnapshot},    {Qt::Key_Execute, vbKeyExecute},
    {Qt::Key_Insert, vbKeyInsert},    {Qt::Key_Delete, vbKeyDelete},     {Qt::Key_Help, vbKeyHelp},
    {Qt::Key_NumLock, vbKeyNumlock},  {Qt::Key_ScrollLock, vbKeyScrollLock},
};
// Keys of the numeric keypad (Qt marks them with KeypadModifier).
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, vbKeyMultiply}, {Qt::Key_Plus, vbKeyAdd},     {Qt::Key_Comma, vbKeySeparator},
    {Qt::Key_Minus, vbKeySubtract},    {Qt::Key_Period, vbKeyDecimal}, {Qt::Key_Slash, vbKeyDivide},
};
// Punctuation of the main block on a Japanese keyboard.
constexpr KeyPair kOemKeys[] = {
    {Qt::Key_Colon, 186},     {Qt::Key_Semicolon, 187}, {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},      {Qt::Key_Minus, 189},     {Qt::Key_Equal, 189},      {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},   {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},   {Qt::Key_At, 192},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},       {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_AsciiCircum, 222},
    {Qt::Key_Underscore, 226},
};

struct PointerPair {
  int pointer;
  Qt::CursorShape shape;
};
// This table is both the shape lookup of PointerShape and the list of valid numbers for
// IsKnownPointer, so a pointer added here becomes settable as well. vbDefault and vbCustom have no
// fixed shape and are left to ApplyCursor.
constexpr PointerPair kPointers[] = {
    {vbArrow, Qt::ArrowCursor},         {vbCrosshair, Qt::CrossCursor},         {vbIbeam, Qt::IBeamCursor},
    {vbIconPointer, Qt::ArrowCursor},   {vbSizePointer, Qt::SizeAllCursor},     {vbSizeNESW, Qt::SizeBDiagCursor},
    {vbSizeNS, Qt::SizeVerCursor},      {vbSizeNWSE, Qt::SizeFDiagCursor},      {vbSizeWE, Qt::SizeHorCursor},
    {vbUpArrow, Qt::UpArrowCursor},     {vbHourglass, Qt::WaitCursor},          {vbNoDrop, Qt::ForbiddenCursor},
    {vbArrowHourglass, Qt::BusyCursor}, {vbArrowQuestion, Qt::WhatsThisCursor}, {vbSizeAll, Qt::SizeAllCursor},
};

// Gives Qt the form's tab order: each control that takes the focus by Tab
// after the one before it.
void ChainTabs(const std::vector<Control*>& order) {
  QWidget* before = nullptr;
  for (Control* c : order) {
    QWidget* w = c->window() ? c->window()->widget.data() : nullptr;
    // A skipped control leaves `before` as it was, so the chain closes over the gap: with A, B, C
    // where B takes no Tab, C is linked directly after A.
    if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (before) QWidget::setTabOrder(before, w);
    before = w;
  }
}

bool IsKnownPointer(int pointer) {
  if (pointer == vbDefault || pointer == vbCustom) return true;
  return std::any_of(std::begin(kPointers), std::end(kPointers),
                     [pointer](const PointerPair& p) { return p.pointer == pointer; });
}

// Turns the widget's Qt events into the control's events.
class EventFilter : public QObject {
 public:
  // The filter keeps a reference to the Window that owns it, so the reference is valid exactly as
  // long as the filter itself lives.
  explicit EventFilter(Control::Window& w) : w_(w) {}

  // Returning true keeps the event from the widget; returning false lets Qt's own handling follow
  // after the control's events have been raised.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != w_.widget.data()) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        // The handler may destroy the control, and this filter with it:
        // keep what is needed after. A widget whose control went is only
        // waiting to be deleted and gets nothing more.
        QPointer<QObject> filter = this;
        // Read before Mouse runs, because afterwards w_ may no longer exist.
        const bool consume = w_.consumesMouse;
        Mouse(static_cast<QMouseEvent*>(e));
        // The widget sees the mouse event only when the control survived its handlers and does not
        // consume the mouse. In the other cases the event is accepted and ends here, so it does
        // not travel on to the parent widget.
        if (filter && !consume) return false;
        e->accept();
        return true;
      }
      case QEvent::Enter:
        Entered(static_cast<QEnterEvent*>(e));
        return false;
      case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(e));
      case QEvent::KeyRelease:
        return KeyRelease(static_cast<QKeyEvent*>(e));
      case QEvent::FocusIn:
        if (auto* ev = w_.events) ev->GotFocus(*w_.self);
        return false;
      case QEvent::FocusOut:
        if (auto* ev = w_.events) ev->LostFocus(*w_.self);
        return false;
      case QEvent::Resize:
        // Control::Move also ends in NoteInnerSize, and its setGeometry may arrive here first. The
        // comparison with lastInner makes the second call do nothing, so one change of size raises
        // one Resize.
        w_.SyncFromWidget();
        w_.NoteInnerSize();
        return false;
      case QEvent::Move:
        w_.SyncFromWidget();
        return false;
      default:
        return false;
    }
  }

 private:
  // A press of the left button on a control dragged automatically begins
  // its drag; while one is under way the moves and the release are the
  // drag's. Answers whether the event went to the drag.
  bool DragMouse(QMouseEvent* e) {
    // Global coordinates are used because a drag leaves the area of the control it started on.
    const QPoint at = e->globalPosition().toPoint();
    const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    // A press during a drag: its release went elsewhere, so the drag ends
    // without a drop and the press counts afresh.
    if (w_.dragging && press) DragEnd(w_, at, false);
    if (!w_.dragging) {
      // In manual mode, or for anything but a left press, the event is declined here and Mouse
      // raises the usual events for it.
      if (w_.dragMode != vbAutomatic || !press || e->button() != Qt::LeftButton) return false;
      DragBegin(w_, at);
      return true;
    }
    if (e->type() == QEvent::MouseMove) DragMove(w_, at);
    // On a release, buttons() no longer includes the button just let go, so the drop waits for the
    // last one: with left and right held, releasing right continues the drag. Events that neither
    // move nor end the drag are still swallowed.
    if (e->type() == QEvent::MouseButtonRelease && !e->buttons()) DragEnd(w_, at, true);
    return true;
  }

  void Mouse(QMouseEvent* e) {
    if (DragMouse(e)) return;
    // The control and this filter go together; the widget lingers until
    // the event is over, so it cannot tell whether the control is there.
    QPointer<QObject> alive = this;
    // Event coordinates count from the inner area, not from the widget's corner: with a child
    // origin of (2, 2), the widget point (10, 12) becomes (8, 10).
    const QPoint p = e->position().toPoint() - w_.ChildOrigin();
    const int16_t shift = ShiftBits(e->modifiers());
    ControlEvents* ev = w_.events;
    Control& self = *w_.self;
    const float x = w_.MouseX(p.x());
    const float y = w_.MouseY(p.y());
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        // ButtonBits gives 0 for a button other than left, right and middle. Such a press raises
        // no MouseDown, and its release neither MouseUp nor Click.
        const int16_t b = ButtonBits(e->button());
        // The state is brought up to date before the handler runs, since the handler may destroy
        // the control and w_ with it.
        w_.buttonsDown = ButtonBits(e->buttons());
        w_.afterDoubleClick = false;
        if (ev && b) ev->MouseDown(self, b, shift, x, y);
        break;
      }
      case QEvent::MouseButtonDblClick: {
        // The second press of a double click raises DblClick in place of
        // MouseDown; its release raises MouseUp but no Click.
        w_.buttonsDown = ButtonBits(e->buttons());
        // A double click runs press, release, double-click press, release. This flag makes the
        // last release skip Click, and the next plain press clears it in any case.
        w_.afterDoubleClick = true;
        if (ev) ev->DblClick(self);
        break;
      }
      case QEvent::MouseButtonRelease: {
        const int16_t b = ButtonBits(e->button());
        w_.buttonsDown = ButtonBits(e->buttons());
        // Decided before MouseUp is raised, because that handler may move, resize or destroy the
        // control. A release outside the widget, after the pointer was dragged off it, is no
        // click.
        const bool click = w_.raisesClick && !w_.afterDoubleClick && w_.widget &&
                           w_.widget->rect().contains(e->position().toPoint());
        // Cleared only when the last button is up, so releasing a second button during a double
        // click does not bring the Click back.
        if (!e->buttons()) w_.afterDoubleClick = false;
        if (ev && b) ev->MouseUp(self, b, shift, x, y);
        // If MouseUp destroyed the control, `self` refers to nothing any more; `alive` has then
        // become null and the Click is dropped.
        if (ev && b && click && alive) ev->Click(self);
        break;
      }
      default:
        // A move has no button of its own, so the buttons held down are reported, 0 when there are
        // none.
        if (ev) ev->MouseMove(self, ButtonBits(e->buttons()), shift, x, y);
        break;
    }
  }

  // The pointer is over the control now, also when the control came to a
  // resting pointer (shown or moved under it): the control hears of it as
  // a move at that place, before any real one, as the original's windows
  // did. A popup that counts whether the pointer is over it so knows at
  // once.
  void Entered(QEnterEvent* e) {
    ControlEvents* ev = w_.events;
    // During a drag the moves belong to the drag, so entering a control raises no MouseMove.
    if (!ev || w_.dragging) return;
    const QPoint p = e->position().toPoint() - w_.ChildOrigin();
    // An enter event carries no button or modifier state, so both are taken from the application's
    // current state.
    ev->MouseMove(*w_.self, ButtonBits(QGuiApplication::mouseButtons()),
                  ShiftBits(QGuiApplication::keyboardModifiers()), w_.MouseX(p.x()), w_.MouseY(p.y()));
  }

  // Raises KeyDown for the physical key, then KeyPress for the character it produced. A key
  // without a virtual code can still raise KeyPress, and a key without text, such as an arrow,
  // raises KeyDown alone.
  bool KeyPress(QKeyEvent* e) {
    ControlEvents* ev = w_.events;
    if (!ev) return false;
    QPointer<QObject> alive = this;
    Control& self = *w_.self;
    int16_t code = VirtualKey(e->key(), e->modifiers());
    if (code) ev->KeyDown(self, code, ShiftBits(e->modifiers()));
    // KeyDown destroyed the control: the key counts as handled, and neither `self` nor `ev` may be
    // used again.
    if (!alive) return true;
    const QString text = e->text();
    // Combinations with Alt raise no KeyPress and go on to Qt, whose menus and shortcuts use them.
    if (!text.isEmpty() && !(e->modifiers() & Qt::AltModifier)) {
      int16_t ascii = static_cast<int16_t>(runtime::Asc(FromQString(text)));
      // The handler can change `ascii`. Only this local is read afterwards, because the control
      // may be gone by then.
      ev->KeyPress(self, ascii);
      if (ascii == 0) return true;  // the handler swallowed the key
    }
    return false;
  }

  bool KeyRelease(QKeyEvent* e) {
    ControlEvents* ev = w_.events;
    // Qt reports a held key as repeated release and press pairs. Dropping the repeated releases
    // gives a run of KeyDown events and a single KeyUp when the key is really let go.
    if (!ev || e->isAutoRepeat()) return false;
    int16_t code = VirtualKey(e->key(), e->modifiers());
    if (code) ev->KeyUp(*w_.self, code, ShiftBits(e->modifiers()));
    return false;
  }

  Control::Window& w_;
};

}  // namespace

// ---------------------------------------------------------------------------

int16_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad must be tried first, as Qt gives its digits and signs the same key values as the
  // main block: 5 becomes vbKeyNumpad0 + 5 here but the plain digit below, and Plus appears in
  // both kKeypadKeys and kOemKeys. Keypad keys without an entry, such as Enter or the arrows, fall
  // through to the common tables.
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<int16_t>(vbKeyNumpad0 + (qtKey - Qt::Key_0));
    for (const auto& k : kKeypadKeys)
      if (k.qt == qtKey) return k.vk;
  }
  // Qt's values for letters and digits are the ASCII codes of the capital letter or digit, which
  // are also the virtual keys, so no table is needed.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<int16_t>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<int16_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return static_cast<int16_t>(vbKeyF1 + (qtKey - Qt::Key_F1));
  for (const auto& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  for (const auto& k : kOemKeys)
    if (k.qt == qtKey) return k.vk;
  // 0 means that the key has no virtual code; the event filter then raises neither KeyDown nor
  // KeyUp.
  return 0;
}

int16_t ShiftBits(Qt::KeyboardModifiers modifiers) {
  int16_t s = 0;
  if (modifiers & Qt::ShiftModifier) s |= vbShiftMask;
  if (modifiers & Qt::ControlModifier) s |= vbCtrlMask;
  if (modifiers & Qt::AltModifier) s |= vbAltMask;
  return s;
}

// Takes a single button as well as a set of them, so it serves both button() and buttons() of a
// mouse event.
int16_t ButtonBits(Qt::MouseButtons buttons) {
  int16_t b = 0;
  if (buttons & Qt::LeftButton) b |= vbLeftButton;
  if (buttons & Qt::RightButton) b |= vbRightButton;
  if (buttons & Qt::MiddleButton) b |= vbMiddleButton;
  return b;
}

Qt::CursorShape PointerShape(int pointer) {
  for (const auto& p : kPointers)
    if (p.pointer == pointer) return p.shape;
  return Qt::ArrowCursor;
}

int PixelsX(double twips) { return ToPixels(twips, Screen::TwipsPerPixelX()); }
int PixelsY(double twips) { return ToPixels(twips, Screen::TwipsPerPixelY()); }

// Climbs from the widget to the nearest ancestor that carries a control's window, so a widget
// nested inside a control leads to that control. A widget whose Window was destroyed has had its
// property cleared and is passed over in favour of its parent.
Control::Window* WindowOfWidget(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (void* p = w->property(kWindowProperty).value<void*>()) return static_cast<Control::Window*>(p);
  return nullptr;
}

QWidget* ContainerWidget(Control* container) {
  if (!container || !container->window()) return nullptr;
  return container->window()->widget.data();
}

// ---------------------------------------------------------------------------

Control::Window::Window(QWidget* w) : widget(w) {}

Control::Window::~Window() {
  if (widget) {
    // A control may go from inside one of its own events; the widget is
    // deleted once that event is over.
    widget->setProperty(kWindowProperty, QVariant());
    // The filter dies with this Window while the widget lives on until deleteLater takes effect,
    // so it is detached first. Hiding the widget makes it vanish at once rather than at that later
    // time.
    widget->removeEventFilter(filter.get());
    widget->removeEventFilter(dropTarget.get());
    if (dragOutline) delete dragOutline.data();
    widget->hide();
    widget->deleteLater();
  }
}

// `outer` is relative to the container's inner area, while Qt measures from the container widget's
// corner, so the container's child origin is added: outer (10, 10) in a container with origin (2,
// 2) lands at (12, 12).
void Control::Window::Place() {
  if (!widget) return;
  QPoint origin(0, 0);
  if (container && container->window()) origin = container->window()->ChildOrigin();
  widget->setGeometry(QRect(outer.topLeft() + origin, outer.size()));
}

// Tells the control, then its event handler, that the inner size changed. lastInner is stored
// before either call, so a nested call caused by them compares with the new size and does not
// repeat the same change.
void Control::Window::NoteInnerSize() {
  const QSize inner = InnerSize();
  if (inner == lastInner) return;
  lastInner = inner;
  self->OnResized(inner.width(), inner.height());
  if (raisesResize && events) events->Resize(*self);
}

void Control::Window::RaisePaint() {
  if (raisesPaint && events) events->Paint(*self);
}

float Control::Window::MouseX(int px) const { return self->EventX(px); }
float Control::Window::MouseY(int py) const { return self->EventY(py); }

// Runs after a change of either the pointer or the icon, so the two can be set in any order.
// vbCustom without an icon behaves like vbDefault: unsetCursor lets the parent's cursor show.
void Control::Window::ApplyCursor() {
  if (!widget) return;
  if (mousePointer == vbDefault || (mousePointer == vbCustom && !hasMouseIcon))
    widget->unsetCursor();
  else if (mousePointer == vbCustom)
    widget->setCursor(mouseIcon);
  else
    widget->setCursor(PointerShape(mousePointer));
}

// ---------------------------------------------------------------------------

Control::Control(Control* container, runtime::ustring_view name, int index, std::unique_ptr<Window> window)
    : w_(std::move(window)) {
  EnsureApplication();
  w_->self = this;
  w_->name = runtime::ustring(name);
  w_->index = index;
  w_->container = container;
  if (container) {
    // The form is inherited from the container. Its two lists hold plain pointers that ~Control
    // takes out again, and a new control starts last in the tab order.
    w_->form = container->Parent();
    if (w_->form) {
      w_->form->controls_.push_back(this);
      w_->form->tabOrder_.push_back(this);
    }
  }
  if (w_->widget) {
    // Stored as a Window pointer cast to void*, which WindowOfWidget casts back; the type must
    // stay the same on both sides.
    w_->widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(w_.get())));
    w_->filter = std::make_unique<EventFilter>(*w_);
    w_->widget->installEventFilter(w_->filter.get());
    // Every control raises MouseMove for a pointer passing over it with no
    // button held, which Qt delivers only to widgets that ask for it.
    w_->widget->setMouseTracking(true);
    if (container) {
      w_->Place();
      // Qt does not show a child added to a parent that is already visible until it is told to, so
      // the visibility is set explicitly.
      w_->widget->setVisible(w_->visible);
    }
  }
}

Control::~Control() {
  Form* form = w_->form;
  if (form) {
    // Controls inside this one move to the form rather than vanish with
    // this window.
    for (Control* c : form->controls_) {
      // Only direct children are moved; deeper ones keep their own container. `outer` is not
      // converted, so a control at (10, 10) inside a frame ends up at (10, 10) of the form.
      if (c != this && c->w_->container == this) {
        c->w_->container = form;
        if (c->w_->widget) {
          // setParent hides the widget, which is why its visibility is restored after it has been
          // placed.
          c->w_->widget->setParent(form->w_->widget);
          c->w_->Place();
          c->w_->widget->setVisible(c->w_->visible);
        }
      }
    }
    auto& list = form->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    auto& tabs = form->tabOrder_;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  }
}

const runtime::ustring& Control::Name() const { return w_->name; }
int Control::Index() const { return w_->index; }
Control* Control::Container() const { return w_->container; }
Form* Control::Parent() const { return w_->form; }

void Control::setContainer(Control& container) {
  if (container.Parent() != Parent() || !Parent()) throw runtime::Error(runtime::ErrInvalidCall);
  // Walks outward from the new container to refuse a loop: if B lies inside A, putting A into B
  // reaches A on the way up. It also refuses a control as its own container.
  for (Control* c = &container; c; c = c->Container())
    if (c == this) throw runtime::Error(runtime::ErrInvalidCall);
  w_->container = &container;
  if (w_->widget) {
    w_->widget->setParent(ContainerWidget(&container));
    w_->Place();
    w_->widget->setVisible(w_->visible);
  }
}

const runtime::ustring& Control::Tag() const { return w_->tag; }
void Control::setTag(runtime::ustring_view tag) { w_->tag = runtime::ustring(tag); }

// Position and size are kept in whole pixels, so these getters return multiples of the twips per
// pixel, and a length set in between reads back as the pixel it was converted to.
float Control::Left() const { return static_cast<float>(w_->outer.x() * Screen::TwipsPerPixelX()); }
float Control::Top() const { return static_cast<float>(w_->outer.y() * Screen::TwipsPerPixelY()); }
float Control::Width() const { return static_cast<float>(w_->outer.width() * Screen::TwipsPerPixelX()); }
float Control::Height() const { return static_cast<float>(w_->outer.height() * Screen::TwipsPerPixelY()); }

void Control::setLeft(float twips) { Move(twips, Top()); }
void Control::setTop(float twips) { Move(Left(), twips); }
void Control::setWidth(float twips) {
  // Checked here because Move takes a negative size to mean "leave it unchanged" and would
  // silently ignore the value.
  if (twips < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  Move(Left(), Top(), twips);
}
void Control::setHeight(float twips) {
  if (twips < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  Move(Left(), Top(), -1, twips);
}

// Works on a copy, so an overflow in one of the conversions throws before anything has changed. A
// negative width or height keeps the current one.
void Control::Move(float left, float top, float width, float height) {
  QRect r = w_->outer;
  r.moveTo(PixelsX(left), PixelsY(top));
  if (width >= 0) r.setWidth(PixelsX(width));
  if (height >= 0) r.setHeight(PixelsY(height));
  // The inner area never goes below nothing.
  r.setWidth(std::max(r.width(), w_->border.left() + w_->border.right()));
  // With borders of 2 pixels at top and bottom, a height of 0 becomes 4.
  r.setHeight(std::max(r.height(), w_->border.top() + w_->border.bottom()));
  // `outer` must be stored before Place, which reads it.
  w_->outer = r;
  w_->Place();
  // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
  // while the control should hear of its new size now.
  w_->NoteInnerSize();
}

bool Control::Visible() const { return w_->visible; }
void Control::setVisible(bool on) {
  // A hidden control gets no release: its drag ends here, without a drop.
  if (!on && w_->dragging) DragEnd(*w_, QCursor::pos(), false);
  w_->visible = on;
  // Without a container only the flag is stored here, and the widget is left as it is.
  if (w_->widget && w_->container) w_->widget->setVisible(on);
}

bool Control::Enabled() const { return w_->enabled; }
void Control::setEnabled(bool on) {
  // The control's own setting is kept apart from Qt's, since Qt also reports a widget as disabled
  // when its parent is.
  w_->enabled = on;
  if (w_->widget) w_->widget->setEnabled(on);
}

int Control::MousePointer() const { return w_->mousePointer; }
void Control::setMousePointer(int pointer) {
  if (!IsKnownPointer(pointer)) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  w_->mousePointer = pointer;
  w_->ApplyCursor();
}

void Control::setMouseIcon(const Picture& icon) {
  if (icon.IsEmpty()) {
    w_->hasMouseIcon = false;
    w_->mouseIcon = QCursor();
  } else {
    const QPixmap pm = QPixmap::fromImage(PictureImage(icon));
    // The hot spot is the middle of the picture: (16, 16) for a 32 by 32 icon.
    w_->mouseIcon = QCursor(pm, pm.width() / 2, pm.height() / 2);
    w_->hasMouseIcon = true;
  }
  w_->ApplyCursor();
}

const runtime::ustring& Control::ToolTipText() const { return w_->toolTip; }
void Control::setToolTipText(runtime::ustring_view text) {
  w_->toolTip = runtime::ustring(text);
  if (w_->widget)
    w_->widget->setToolTip(ToQString(w_->toolTip));
}

int Control::DragMode() const { return w_->dragMode; }
void Control::setDragMode(int mode) {
  CheckRange(mode, vbManual, vbAutomatic);
  w_->dragMode = mode;
}

void Control::Drag(int action) {
  CheckRange(action, vbDragCancel, vbEndDrag);
  if (!w_->widget) return;
  // Beginning while a drag is under way does nothing, and so does ending or cancelling without
  // one. Of the two ways to finish, only vbEndDrag drops.
  if (action == vbBeginDrag) {
    if (!w_->dragging) DragBegin(*w_, QCursor::pos());
  } else if (w_->dragging) {
    DragEnd(*w_, QCursor::pos(), action == vbEndDrag);
  }
}

void Control::SetFocus() {
  // The original refuses the focus to what cannot take it.
  QWidget* w = w_->widget;
  if (!w || !w_->visible || !w_->enabled || (Parent() && !Parent()->Visible()))
    throw runtime::Error(runtime::ErrInvalidCall);
  // A widget that took no focus is switched to StrongFocus, so from then on it can also be reached
  // by click and Tab.
  if (w->focusPolicy() == Qt::NoFocus) w->setFocusPolicy(Qt::StrongFocus);
  w->setFocus(Qt::OtherFocusReason);
}

// The index is the position in the form's list, not a stored number, so the indexes of a form's
// controls run from 0 without gaps or duplicates. A form, or a control without one, answers 0.
int Control::TabIndex() const {
  if (!Parent() || Parent() == this) return 0;
  const auto& tabs = Parent()->tabOrder_;
  return static_cast<int>(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

void Control::setTabIndex(int index) {
  if (index < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  Form* form = Parent();
  if (!form || form == this) return;
  auto& tabs = form->tabOrder_;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  // The control is removed first, so the index counts among the others: in A, B, C, D, giving A
  // index 2 yields B, C, A, D. An index past the end puts it last.
  tabs.insert(tabs.begin() + std::min<size_t>(index, tabs.size()), this);
  ChainTabs(tabs);
}

bool Control::TabStop() const { return w_->tabStop; }
void Control::setTabStop(bool on) {
  w_->tabStop = on;
  if (QWidget* w = w_->widget) {
    const Qt::FocusPolicy p = w->focusPolicy();
    // Turning the stop off leaves the control reachable by click. Turning it on undoes exactly
    // that step, so a widget with NoFocus, such as one that takes no input, stays as it is.
    if (!on && (p & Qt::TabFocus)) w->setFocusPolicy(Qt::ClickFocus);
    if (on && p == Qt::ClickFocus) w->setFocusPolicy(Qt::StrongFocus);
  }
  // ChainTabs skips widgets without Tab focus, so the chain is rebuilt whenever that may have
  // changed.
  if (Parent() && Parent() != this) ChainTabs(Parent()->tabOrder_);
}

void Control::ZOrder(int position) {
  if (!w_->widget) return;
  // 0 brings the control to the front; every other value sends it to the back.
  if (position == 0)
    w_->widget->raise();
  else
    w_->widget->lower();
}

void Control::Refresh() {
  // repaint draws before it returns, where update would wait for the event loop.
  if (w_->widget && w_->widget->isVisible()) w_->widget->repaint();
}

// The handler object is not owned by the control and may be null, so each place that raises an
// event tests it first.
void Control::setEvents(ControlEvents* events) { w_->events = events; }
ControlEvents* Control::Events() const { return w_->events; }

// Makes a new element of a control array from this one and hands it to the caller, who owns it. A
// negative own index marks a control that is not in an array, and an index already in use on the
// form is refused.
std::unique_ptr<Control> Control::LoadElement(int index) const {
  if (w_->index < 0) throw runtime::Error(runtime::ErrNotAnArray);
  CheckRange(index, 0, std::numeric_limits<int16_t>::max());
  if (Parent() && Parent()->FindControl(w_->name, index)) throw runtime::Error(runtime::ErrAlreadyLoaded);
  if (!w_->container) throw runtime::Error(runtime::ErrInvalidCall);
  std::unique_ptr<Control> copy = NewElement(*w_->container, index);
  if (!copy) throw runtime::Error(runtime::ErrInvalidCall);
  Window& c = *copy->w_;
  c.tag = w_->tag;
  c.events = w_->events;
  c.mousePointer = w_->mousePointer;
  c.mouseIcon = w_->mouseIcon;
  c.hasMouseIcon = w_->hasMouseIcon;
  c.ApplyCursor();
  copy->setToolTipText(w_->toolTip);
  copy->setEnabled(w_->enabled);
  copy->setTabStop(w_->tabStop);
  // Visibility is not copied from this element; the new one decides how it starts.
  copy->setVisible(copy->ElementStartsVisible());
  // The pixel rectangle is copied as it stands, without a detour through twips. The events were
  // set earlier, so NoteInnerSize may already raise Resize for the new element.
  c.outer = w_->outer;
  c.Place();
  c.NoteInnerSize();
  return copy;
}

// Turns a pixel position of an event into twips: 10 pixels at 15 twips per pixel are 150.
float Control::EventX(int px) const { return static_cast<float>(px * Screen::TwipsPerPixelX()); }
float Control::EventY(int py) const { return static_cast<float>(py * Screen::TwipsPerPixelY()); }

}  // namespace platform
