// Forms: top-level windows with the original's life cycle, modal loops and
// activation order, drawn through their own Surface.
#include "platform/Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Picture.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);

// Frame and caption of the classic desktop by BorderStyle, in pixels.
struct FrameMetrics {
  int edge;
  int caption;
};
constexpr FrameMetrics kFrames[] = {
    {0, 0},   // none
    {3, 19},  // fixed single
    {4, 19},  // sizable
    {3, 19},  // fixed dialog
    {3, 16},  // fixed tool window
    {4, 16},  // sizable tool window
};

QMargins FrameMargins(int style) {
  const FrameMetrics& f = kFrames[style];
  return QMargins(f.edge, f.edge + f.caption, f.edge, f.edge);
}

bool Sizable(int style) { return style == vbSizable || style == vbSizableToolWindow; }

struct Registry {
  std::vector<Form*> loaded;      // load order
  std::vector<Form*> activation;  // least recently active first
  Form* active = nullptr;
};

Registry& Reg() {
  static Registry r;
  return r;
}

void Erase(std::vector<Form*>& v, Form* f) { v.erase(std::remove(v.begin(), v.end(), f), v.end()); }

FormEvents* FormHandler(const Form& f) { return dynamic_cast<FormEvents*>(f.Events()); }

// Modal loops open without a screen (innermost last), each with its wait and
// the number of timer handlers that were running when it began, and the
// handlers running now: only the innermost form gives up, and never while a
// handler begun inside its loop works.
struct Waiting {
  QTimer* timer;
  int steps;
};
struct ModalWatch {
  std::vector<Waiting> waits;
  int stepsRunning = 0;
  int waitMs = 10000;
};

ModalWatch& Watch() {
  static ModalWatch w;
  return w;
}

// A modal form's wait: leaves the list as it goes, however its loop ended.
struct EndWait {
  void operator()(QTimer* t) const {
    auto& w = Watch().waits;
    w.erase(std::remove_if(w.begin(), w.end(), [t](const Waiting& x) { return x.timer == t; }), w.end());
    delete t;
  }
};
using Wait = std::unique_ptr<QTimer, EndWait>;

// Without a screen nobody can answer a modal form but the test's own timers
// (a scripted person), which act within moments. A form still open after
// the wait is taken as forgotten by its test: it is closed as with its close
// box, or hidden if it refuses, so that the test goes on (and fails where it
// expected an answer) instead of hanging until its time limit.
Wait WatchUnanswered(Form& f) {
  Wait t(new QTimer);
  t->setSingleShot(true);
  t->setInterval(Watch().waitMs);
  QTimer* self = t.get();
  QObject::connect(self, &QTimer::timeout, [&f, self] {
    const ModalWatch& m = Watch();
    if (m.waits.empty() || m.waits.back().timer != self || m.stepsRunning > m.waits.back().steps) {
      self->start();
      return;
    }
    std::fprintf(stderr,
                 "platform: modal form \"%s\" shown offscreen with nothing to answer it; "
                 "closed as cancelled after %d ms\n",
                 ToQString(f.Caption()).toUtf8().constData(), self->interval());
    std::fflush(stderr);
    if (QWidget* w = f.window()->widget) w->close();
    if (f.IsModal()) f.Hide();
  });
  Watch().waits.push_back({self, Watch().stepsRunning});
  self->start();
  return t;
}

}  // namespace

TimerStep::TimerStep() { ++Watch().stepsRunning; }
TimerStep::~TimerStep() { --Watch().stepsRunning; }

int SetUnansweredWait(int milliseconds) {
  const int before = Watch().waitMs;
  Watch().waitMs = milliseconds;
  return before;
}

struct Form::Data {
  bool loaded = false;
  bool shownOnce = false;
  bool autoRedraw = false;
  // The next paint only shows what was drawn (no clearing, no Paint).
  bool ownUpdate = false;
  int windowState = vbNormal;
  int borderStyle = vbSizable;
  bool minButton = true;
  bool maxButton = true;
  runtime::ustring caption;
  QEventLoop* modalLoop = nullptr;
};

struct FormWidget : QWidget {
  Form* form = nullptr;

  FormWidget() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

  void paintEvent(QPaintEvent*) override {
    if (!form) return;
    form->PaintInner();
    QPainter p(this);
    p.drawImage(form->window()->ChildOrigin(), form->impl().image);
  }

  void closeEvent(QCloseEvent* e) override {
    // The form decides through QueryUnload/Unload; the window stays.
    e->ignore();
    if (form) form->TryUnload(vbFormControlMenu);
  }

  void changeEvent(QEvent* e) override {
    if (form && e->type() == QEvent::WindowStateChange && isVisible()) {
      const Qt::WindowStates s = windowState();
      form->f_->windowState = (s & Qt::WindowMinimized) ? vbMinimized : (s & Qt::WindowMaximized) ? vbMaximized : vbNormal;
    }
    QWidget::changeEvent(e);
  }

  bool event(QEvent* e) override {
    if (form && e->type() == QEvent::WindowActivate && form->Visible()) form->Activated();
    return QWidget::event(e);
  }
};

namespace {

struct FormWindow : Control::Window {
  explicit FormWindow(FormWidget* w) : Window(w) {}

  // The menu bar is inside the top-level widget, over the inner area; the
  // border holds it.
  int menuBar = 0;
  QMargins Frame() const { return border - QMargins(0, menuBar, 0, 0); }

  void Place() override {
    if (!widget) return;
    widget->setGeometry(outer.marginsRemoved(Frame()));
  }
  void SyncFromWidget() override {
    if (widget && widget->isVisible()) outer = widget->geometry().marginsAdded(Frame());
  }
  QPoint ChildOrigin() const override { return {0, menuBar}; }
};

std::unique_ptr<Control::Window> MakeFormWindow() {
  EnsureApplication();  // before the first widget
  return std::make_unique<FormWindow>(new FormWidget());
}

// Makes f the active form, raising Deactivate on the one before.
void MakeActive(Form* f) {
  Registry& r = Reg();
  if (r.active == f) return;
  Form* before = r.active;
  r.active = f;
  if (f) {
    Erase(r.activation, f);
    r.activation.push_back(f);
  }
  if (before)
    if (FormEvents* e = FormHandler(*before)) e->Deactivate(*before);
  if (f)
    if (FormEvents* e = FormHandler(*f)) e->Activate(*f);
}

// f is no longer shown: the form shown most recently before it becomes
// active. A form being unloaded is not told it lost the activation.
void Withdraw(Form* f, bool unloading) {
  Registry& r = Reg();
  Erase(r.activation, f);
  if (r.active != f) return;
  if (unloading) r.active = nullptr;
  Form* next = nullptr;
  for (auto it = r.activation.rbegin(); it != r.activation.rend(); ++it)
    if ((*it)->Visible()) {
      next = *it;
      break;
    }
  MakeActive(next);
}

}  // namespace

// ---------------------------------------------------------------------------

Form::Form(runtime::ustring_view name)
    : Control(nullptr, name, -1, MakeFormWindow()),
      Surface(1, 1),
      f_(std::make_unique<Data>()) {
  Window& w = *window();
  w.form = this;
  w.visible = false;
  w.raisesResize = true;
  w.raisesPaint = true;
  static_cast<FormWidget*>(w.widget.data())->form = this;
  f_->caption = runtime::ustring(name);
  w.widget->setWindowTitle(ToQString(f_->caption));
  w.border = FrameMargins(f_->borderStyle);
  w.outer = QRect(0, 0, PixelsX(4800), PixelsY(3600));
  w.lastInner = w.InnerSize();
  ResizePixels(w.lastInner.width(), w.lastInner.height());
  setTwipsPerPixel(Screen::TwipsPerPixelX(), Screen::TwipsPerPixelY());
  setBackColor(kButtonFace);
  Decorate();
  w.Place();
}

Form::~Form() {
  if (f_->modalLoop) f_->modalLoop->exit(0);
  Registry& r = Reg();
  Erase(r.loaded, this);
  Erase(r.activation, this);
  if (r.active == this) r.active = nullptr;
  for (Control* c : controls_) {
    c->window()->form = nullptr;
    c->window()->container = nullptr;
  }
  controls_.clear();
  tabOrder_.clear();
  if (auto* fw = static_cast<FormWidget*>(window()->widget.data())) fw->form = nullptr;
  window()->form = nullptr;
}

bool Form::Loaded() const { return f_->loaded; }

void Form::Load() {
  if (f_->loaded) return;
  f_->loaded = true;
  Reg().loaded.push_back(this);
  if (FormEvents* e = FormHandler(*this)) e->Load(*this);
}

void Form::Show(int modal) {
  if (modal != vbModeless && modal != vbModal) throw runtime::Error(runtime::ErrInvalidCall);
  if (modal == vbModal && Visible()) throw runtime::Error(runtime::ErrShownCannotBeModal);
  if (modal == vbModeless && !Visible()) {
    for (Form* f : Reg().loaded)
      if (f != this && f->IsModal() && f->Visible()) throw runtime::Error(runtime::ErrModelessUnderModal);
  }
  Load();
  if (!f_->loaded) return;  // unloaded by its own Load
  Window& w = *window();
  QWidget* widget = w.widget;
  const bool first = !f_->shownOnce;
  w.visible = true;
  f_->shownOnce = true;
  if (widget) {
    widget->setWindowModality(modal == vbModal ? Qt::ApplicationModal : Qt::NonModal);
    widget->show();
    widget->activateWindow();
  }
  if (first) {
    w.lastInner = QSize(-1, -1);
    w.NoteInnerSize();
  }
  MakeActive(this);
  if (modal == vbModal && w.visible && f_->loaded) {
    QEventLoop loop;
    f_->modalLoop = &loop;
    Wait unanswered;
    if (Unattended()) unanswered = WatchUnanswered(*this);
    loop.exec();
    unanswered.reset();
    f_->modalLoop = nullptr;
    if (widget) widget->setWindowModality(Qt::NonModal);
  }
}

void Form::Hide() {
  Window& w = *window();
  const bool was = w.visible;
  w.visible = false;
  if (w.widget) w.widget->hide();
  if (f_->modalLoop) f_->modalLoop->exit(0);
  Withdraw(this, !f_->loaded);
  if (was) FormClosed();
}

bool Form::Unload() { return TryUnload(vbFormCode); }

bool Form::TryUnload(int mode) {
  if (!f_->loaded) return true;
  int16_t cancel = 0;
  if (FormEvents* e = FormHandler(*this)) e->QueryUnload(*this, cancel, static_cast<int16_t>(mode));
  if (cancel) return false;
  if (FormEvents* e = FormHandler(*this)) e->Unload(*this, cancel);
  if (cancel) return false;
  f_->loaded = false;
  f_->shownOnce = false;
  Erase(Reg().loaded, this);
  Hide();
  return true;
}

bool Form::IsModal() const { return f_->modalLoop != nullptr; }

void Form::setVisible(bool on) {
  if (on)
    Show();
  else
    Hide();
}

runtime::ustring Form::Caption() const { return f_->caption; }
void Form::setCaption(runtime::ustring_view caption) {
  f_->caption = runtime::ustring(caption);
  if (QWidget* w = window()->widget) w->setWindowTitle(ToQString(f_->caption));
}

int Form::WindowState() const { return f_->windowState; }
void Form::setWindowState(int state) {
  static constexpr Qt::WindowState kStates[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  CheckRange(state, vbNormal, vbMaximized);
  f_->windowState = state;
  if (QWidget* w = window()->widget) w->setWindowState(kStates[state]);
}

int Form::BorderStyle() const { return f_->borderStyle; }
void Form::setBorderStyle(int style) {
  CheckRange(style, vbBSNone, vbSizableToolWindow);
  Window& w = *window();
  const QRect inner = w.outer.marginsRemoved(w.border);
  f_->borderStyle = style;
  w.border = FrameMargins(style) + QMargins(0, static_cast<FormWindow&>(w).menuBar, 0, 0);
  w.outer = inner.marginsAdded(w.border);
  Decorate();
  w.Place();
}

bool Form::MinButton() const { return f_->minButton; }
void Form::setMinButton(bool on) {
  f_->minButton = on;
  Decorate();
}
bool Form::MaxButton() const { return f_->maxButton; }
void Form::setMaxButton(bool on) {
  f_->maxButton = on;
  Decorate();
}

void Form::Decorate() {
  QWidget* w = window()->widget;
  if (!w) return;
  const int style = f_->borderStyle;
  Qt::WindowFlags flags = (style == vbFixedToolWindow || style == vbSizableToolWindow) ? Qt::Tool : Qt::Window;
  if (style == vbBSNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f_->minButton) flags |= Qt::WindowMinimizeButtonHint;
    if (f_->maxButton && Sizable(style)) flags |= Qt::WindowMaximizeButtonHint;
  }
  // Changing the flags hides a shown window; show it again.
  const bool shown = w->isVisible();
  if (w->windowFlags() != flags) {
    w->setWindowFlags(flags);
    if (shown) w->show();
  }
}

void Form::setIcon(const Picture& icon) {
  QWidget* w = window()->widget;
  if (!w) return;
  if (icon.IsEmpty())
    w->setWindowIcon(QIcon());
  else
    w->setWindowIcon(QIcon(QPixmap::fromImage(PictureImage(icon))));
}

void Form::setMenuBarHeight(int px) {
  auto& w = static_cast<FormWindow&>(*window());
  if (w.menuBar == px) return;
  w.border.setTop(w.border.top() - w.menuBar + px);
  w.menuBar = px;
  w.Place();
  // The controls on the form move with its inner area.
  for (Control* c : controls_)
    if (c->Container() == this) c->window()->Place();
  w.NoteInnerSize();
  if (w.widget) w.widget->update();
}

bool Form::AutoRedraw() const { return f_->autoRedraw; }
void Form::setAutoRedraw(bool on) { f_->autoRedraw = on; }

void Form::Refresh() {
  QWidget* w = window()->widget;
  if (!w || !w->isVisible()) return;
  f_->ownUpdate = false;
  w->repaint();
}

void Form::PaintInner() {
  const bool own = f_->ownUpdate;
  f_->ownUpdate = false;
  if (f_->autoRedraw || own) return;
  // Without a persistent image the window starts blank and the program
  // draws it again in Paint.
  impl().image.fill(raster::ToArgb(ResolveColor(BackColor())));
  window()->RaisePaint();
}

void Form::AfterDraw() {
  QWidget* w = window()->widget;
  if (!w || !w->isVisible()) return;
  f_->ownUpdate = true;
  w->update();
}

Control* Form::FindControl(runtime::ustring_view name, int index) const {
  for (Control* c : controls_)
    if (c->Index() == index && runtime::TextEqual(c->Name(), name)) return c;
  return nullptr;
}

std::vector<Form*> Form::Forms() { return platform::Reg().loaded; }
Form* Form::ActiveForm() { return Reg().active; }

void Form::Activated() { MakeActive(this); }

float Form::EventX(int px) const { return static_cast<float>(impl().FromPxX(px)); }
float Form::EventY(int py) const { return static_cast<float>(impl().FromPxY(py)); }

void Form::OnResized(int widthPx, int heightPx) { ResizePixels(widthPx, heightPx); }

}  // namespace platform
