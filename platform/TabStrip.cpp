// Tab strips over QTabBar: the bar at the top of a framed page area. The
// chosen tab is kept here; Qt's reports of the person's choices become
// Click, and Ctrl+Tab is caught for the whole window by an application
// filter, since the page's controls are the window's, not the strip's.
#include "platform/TabStrip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Up/Down and Home/End choose as Left/Right do; every key ends here.
struct Bar : QTabBar {
  using QTabBar::QTabBar;

 protected:
  // The arrow and Home/End cases use 0-based bar indexes and stop at the ends instead of wrapping.
  // setCurrentIndex emits currentChanged here, which is how a key press reaches TabStrip::Chosen.
  void keyPressEvent(QKeyEvent* e) override {
    const int n = count();
    switch (e->key()) {
      case Qt::Key_Up:
        if (currentIndex() > 0) setCurrentIndex(currentIndex() - 1);
        break;
      case Qt::Key_Down:
        if (currentIndex() + 1 < n) setCurrentIndex(currentIndex() + 1);
        break;
      case Qt::Key_Home:
        if (n > 0) setCurrentIndex(0);
        break;
      case Qt::Key_End:
        if (n > 0) setCurrentIndex(n - 1);
        break;
      default:
        QTabBar::keyPressEvent(e);
    }
    // Qt offers an ignored key event to the parent widget, so keys QTabBar has no use for are
    // accepted too.
    e->accept();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    QTabBar::keyReleaseEvent(e);
    e->accept();
  }
};

// The strip's widget: the bar over the page's frame.
struct Pane : QWidget {
  Bar* bar;
  explicit Pane(QWidget* parent) : QWidget(parent), bar(new Bar(this)) {
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setDrawBase(false);
    bar->setExpanding(false);
    setFocusProxy(bar);
  }
  // Capped at the pane's own height, so a pane shorter than the tabs gives the bar all of it.
  int BarHeight() const { return std::min(height(), bar->sizeHint().height()); }

 protected:
  void resizeEvent(QResizeEvent*) override { bar->setGeometry(0, 0, width(), BarHeight()); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts on the bar's last pixel row so that the two join. With a height of 120 and
    // a bar of 24 it covers rows 23 to 119.
    frame.rect = QRect(0, BarHeight() - 1, width(), height() - BarHeight() + 1);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
  }
};

// The cast is unchecked, so the control's widget must be a Pane. Later callers test the result for
// null before touching the bar.
Pane* PaneOf(const Control& c) { return static_cast<Pane*>(c.window()->widget.data()); }

// Ctrl+Tab and Ctrl+Shift+Tab anywhere in the strip's window.
struct CtrlTab : QObject {
  // Becomes null by itself when the pane is destroyed, after which the filter lets everything
  // through.
  QPointer<Pane> pane;
  std::function<void(int)> step;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !pane || !pane->isVisible() || !pane->isEnabled())
      return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Qt usually reports Shift+Tab as Key_Backtab, so both key codes are accepted.
    if (!(k->modifiers() & Qt::ControlModifier) || (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab))
      return false;
    // An application filter also sees the key on its way through the QWindow, which is no QWidget.
    // Passing that delivery on keeps one press from stepping twice.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != pane->window()) return false;
    const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
    step(back ? -1 : 1);
    return true;
  }
};

}  // namespace

// Caption i belongs to the bar's tab i, so both must be changed together.
struct TabStrip::Data {
  std::vector<runtime::ustring> captions;
  int selected = 0;  // 1-based; 0 without tabs
  std::unique_ptr<CtrlTab> ctrlTab;
};

TabStrip::TabStrip(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<Pane>(container, 2400, 1800)),
      t_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  Pane* pane = PaneOf(*this);
  ForwardInput(w, pane->bar);
  ForwardMouse(w, pane->bar);
  // The bar reports -1 when it has no current tab; other indexes become 1-based.
  QObject::connect(pane->bar, &QTabBar::currentChanged, pane->bar, [this](int i) {
    if (i >= 0) Chosen(i + 1, false);
  });
  t_->ctrlTab = std::make_unique<CtrlTab>();
  t_->ctrlTab->pane = pane;
  t_->ctrlTab->step = [this](int by) { Step(by); };
  qApp->installEventFilter(t_->ctrlTab.get());
}

// The filter and the connection both call back into this object, so they are cut before its data
// goes. qApp is null if the application has already ended.
TabStrip::~TabStrip() {
  if (qApp && t_->ctrlTab) qApp->removeEventFilter(t_->ctrlTab.get());
  if (Pane* p = PaneOf(*this)) QObject::disconnect(p->bar, nullptr, p->bar, nullptr);
}

void TabStrip::CheckIndex(int index) const {
  CheckRange(index, 1, static_cast<long long>(t_->captions.size()));
}

int TabStrip::TabCount() const { return static_cast<int>(t_->captions.size()); }

int TabStrip::AddTab(runtime::ustring_view caption) {
  t_->captions.emplace_back(caption);
  if (Pane* p = PaneOf(*this)) {
    // QTabBar makes the first tab current and signals it. Blocked, adding tabs raises no Click,
    // and the first one is selected silently below.
    const QSignalBlocker quiet(p->bar);
    p->bar->addTab(QString::fromStdU16String(std::u16string(caption)));
    if (t_->selected > 0) p->bar->setCurrentIndex(t_->selected - 1);
  }
  if (t_->selected == 0) t_->selected = 1;
  return TabCount();
}

runtime::ustring TabStrip::TabCaption(int index) const {
  CheckIndex(index);
  return t_->captions[std::size_t(index - 1)];
}

void TabStrip::setTabCaption(int index, runtime::ustring_view caption) {
  CheckIndex(index);
  t_->captions[std::size_t(index - 1)] = runtime::ustring(caption);
  if (Pane* p = PaneOf(*this)) p->bar->setTabText(index - 1, QString::fromStdU16String(std::u16string(caption)));
}

int TabStrip::SelectedIndex() const { return t_->selected; }

void TabStrip::setSelectedIndex(int index) {
  CheckIndex(index);
  Chosen(index, false);
}

void TabStrip::Step(int by) {
  const int n = TabCount();
  if (n == 0) return;
  // Adding n keeps the remainder from going negative. With 3 tabs, stepping back from 1 gives (0 -
  // 1 + 3) % 3 + 1 = 3.
  Chosen((t_->selected - 1 + by + n) % n + 1, true);
}

// Keys, mouse, Ctrl+Tab and setSelectedIndex all end here. The signal is blocked while the bar
// catches up, otherwise currentChanged would re-enter this method.
void TabStrip::Chosen(int index, bool intoPage) {
  Pane* pane = PaneOf(*this);
  if (pane && pane->bar->currentIndex() != index - 1) {
    const QSignalBlocker quiet(pane->bar);
    pane->bar->setCurrentIndex(index - 1);
  }
  if (intoPage && pane) {
    // The first control after the strip in the tab order that takes the
    // focus; the strip keeps it when there is none.
    for (QWidget* w = pane->bar->nextInFocusChain(); w && w != pane->bar; w = w->nextInFocusChain()) {
      if (w == pane || pane->isAncestorOf(w) || w->window() != pane->window()) continue;
      if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
      w->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  // Tested after the focus move, so Ctrl+Tab on a single tab still enters the page but raises no
  // Click.
  if (index == t_->selected) return;
  // Stored before Click, so a handler reading SelectedIndex gets the new tab.
  t_->selected = index;
  if (ControlEvents* ev = Events()) ev->Click(*this);
}

std::unique_ptr<Control> TabStrip::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<TabStrip>(container, Name(), index);
  for (const runtime::ustring& c : t_->captions) copy->AddTab(c);
  // AddTab has already selected tab 1, so this changes something only for a later tab.
  if (t_->selected > 0) copy->setSelectedIndex(t_->selected);
  return copy;
}

}  // namespace platform
