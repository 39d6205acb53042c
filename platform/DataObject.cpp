// File drops: Qt's drag-and-drop events on a control's widget become the
// original's OLEDragDrop with a data object of file names.
#include "platform/DataObject.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Remote URLs are skipped and the others keep their order. An empty result is what makes both the
// drag and the drop handling refuse the data.
std::vector<runtime::ustring> LocalFiles(const QMimeData* data) {
  std::vector<runtime::ustring> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(FromQString(url.toLocalFile()));
  return files;
}

// Watches the control's widget while it takes drops. Owned by the
// control's window, never by the widget: a form's widget outlives its
// window until the deferred deletion, and events that still reach it then
// must not come here.
class DropTarget : public QObject {
 public:
  explicit DropTarget(Control::Window& w) : w_(w) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != w_.widget.data()) return false;
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (LocalFiles(d->mimeData()).empty()) {
          d->ignore();
        } else {
          d->setDropAction(Qt::CopyAction);
          d->accept();
        }
        // Returning true ends the event here, so the widget's own handler cannot change the answer
        // just given.
        return true;
      }
      case QEvent::Drop:
        Drop(static_cast<QDropEvent*>(e));
        return true;
      default:
        return false;
    }
  }

 private:
  void Drop(QDropEvent* e) {
    std::vector<runtime::ustring> files = LocalFiles(e->mimeData());
    if (files.empty()) {
      e->ignore();
      return;
    }
    DataObject data(std::move(files), e->mimeData()->hasText() ? FromQString(e->mimeData()->text()) : u"");
    int32_t effect = vbDropEffectCopy;
    // The event position is relative to the widget. The child origin is taken off in pixels first,
    // and only then do MouseX and MouseY convert to scale units.
    const QPoint at = e->position().toPoint() - w_.ChildOrigin();
    // A handler that is not an OLEDragDropEvents leaves effect at copy, so the drop is still
    // accepted.
    if (auto* ev = dynamic_cast<OLEDragDropEvents*>(w_.events))
      ev->OLEDragDrop(*w_.self, data, effect, ButtonBits(e->buttons()), ShiftBits(e->modifiers()), w_.MouseX(at.x()),
                      w_.MouseY(at.y()));
    if (effect == vbDropEffectNone) {
      e->ignore();
    } else {
      // Any effect other than none or move is reported to the drag source as a copy.
      e->setDropAction(effect == vbDropEffectMove ? Qt::MoveAction : Qt::CopyAction);
      e->accept();
    }
  }

  Control::Window& w_;
};

// The mode is not stored anywhere else: a control is in manual mode exactly while its window holds
// a drop target.
QObject* TargetOf(const Control& c) { return c.window() ? c.window()->dropTarget.get() : nullptr; }

}  // namespace

DataObject::DataObject(std::vector<runtime::ustring> files, runtime::ustring text)
    : files_(std::move(files)), text_(std::move(text)) {}

const runtime::ustring& DataObject::Files(int index) const {
  // With two files, indexes 1 and 2 read files_[0] and files_[1], while 0 and 3 raise the error.
  if (index < 1 || index > FilesCount()) throw runtime::Error(runtime::ErrSubscript);
  return files_[static_cast<size_t>(index - 1)];
}

bool DataObject::GetFormat(int format) const {
  if (format == vbCFFiles) return !files_.empty();
  if (format == vbCFText) return !text_.empty();
  return false;
}

int OLEDropMode(const Control& control) { return TargetOf(control) ? vbOLEDropManual : vbOLEDropNone; }

void setOLEDropMode(Control& control, int mode) {
  CheckRange(mode, vbOLEDropNone, vbOLEDropManual);
  Control::Window* w = control.window();
  // The range check comes first, so a bad mode raises its error even for a control without a
  // window.
  if (!w || !w->widget) return;
  // Testing dropTarget as well makes setting the same mode twice harmless: the filter is installed
  // once.
  if (mode == vbOLEDropManual && !w->dropTarget) {
    w->dropTarget = std::make_unique<DropTarget>(*w);
    w->widget->installEventFilter(w->dropTarget.get());
  } else if (mode == vbOLEDropNone && w->dropTarget) {
    w->widget->removeEventFilter(w->dropTarget.get());
    w->dropTarget.reset();
  }
  w->widget->setAcceptDrops(mode == vbOLEDropManual);
}

}  // namespace platform
