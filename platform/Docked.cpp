// Docked controls: kept at an edge of their container as it changes size.
#include <QEvent>
#include <QPointer>

#include "platform/Docked_p.h"
#include "runtime/Error.h"

namespace platform {

// Places the docked window again when its container's widget changes size.
struct DockedWindow::Watch : QObject {
  DockedWindow& w;
  QPointer<QWidget> watched;
  explicit Watch(DockedWindow& win) : w(win) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == watched && e->type() == QEvent::Resize && w.container && w.container->window()) {
      // The container's own filter learns its size only after this one.
      w.container->window()->SyncFromWidget();
      w.Place();
    }
    return false;
  }
};

DockedWindow::DockedWindow(QWidget* widget, int a) : Window(widget), align(a) {}

DockedWindow::~DockedWindow() {
  if (watch_ && watch_->watched) watch_->watched->removeEventFilter(watch_);
  delete watch_;
}

void DockedWindow::setAlign(int value) {
  CheckRange(value, vbAlignNone, vbAlignRight);
  align = value;
  Place();
}

void DockedWindow::WatchContainer() {
  QWidget* target = container && container->window() ? container->window()->widget.data() : nullptr;
  if (!watch_) watch_ = new Watch(*this);
  if (watch_->watched == target) return;
  if (watch_->watched) watch_->watched->removeEventFilter(watch_);
  watch_->watched = target;
  if (target) target->installEventFilter(watch_);
}

void DockedWindow::Place() {
  if (fixedHeight > 0) outer.setHeight(fixedHeight);
  if (align != vbAlignNone && container && container->window()) {
    WatchContainer();
    const QSize inner = container->window()->InnerSize();
    const int h = outer.height(), wd = outer.width();
    switch (align) {
      case vbAlignTop: outer = QRect(0, 0, inner.width(), h); break;
      case vbAlignBottom: outer = QRect(0, inner.height() - h, inner.width(), h); break;
      case vbAlignLeft: outer = QRect(0, 0, wd, inner.height()); break;
      default: outer = QRect(inner.width() - wd, 0, wd, inner.height()); break;
    }
  }
  Window::Place();
}

}  // namespace platform
