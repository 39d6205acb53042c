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

std::vector<runtime::ustring> LocalFiles(const QMimeData* data) {
  std::vector<runtime::ustring> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(FromQString(url.toLocalFile()));
  return files;
}

// Lives on the control's widget while it takes drops.
class DropTarget : public QObject {
 public:
  DropTarget(Control::Window& w) : QObject(w.widget), w_(w) { setObjectName(QStringLiteral("zarvo-drop-target")); }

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
    const QPoint at = e->position().toPoint() - w_.ChildOrigin();
    if (auto* ev = dynamic_cast<OLEDragDropEvents*>(w_.events))
      ev->OLEDragDrop(*w_.self, data, effect, ButtonBits(e->buttons()), ShiftBits(e->modifiers()), w_.MouseX(at.x()),
                      w_.MouseY(at.y()));
    if (effect == vbDropEffectNone) {
      e->ignore();
    } else {
      e->setDropAction(effect == vbDropEffectMove ? Qt::MoveAction : Qt::CopyAction);
      e->accept();
    }
  }

  Control::Window& w_;
};

DropTarget* TargetOf(const Control& c) {
  QWidget* w = c.window() ? c.window()->widget.data() : nullptr;
  return w ? w->findChild<DropTarget*>(QStringLiteral("zarvo-drop-target"), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

DataObject::DataObject(std::vector<runtime::ustring> files, runtime::ustring text)
    : files_(std::move(files)), text_(std::move(text)) {}

const runtime::ustring& DataObject::Files(int index) const {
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
  if (!w || !w->widget) return;
  DropTarget* target = TargetOf(control);
  if (mode == vbOLEDropManual && !target) {
    target = new DropTarget(*w);
    w->widget->installEventFilter(target);
  } else if (mode == vbOLEDropNone && target) {
    w->widget->removeEventFilter(target);
    delete target;
  }
  w->widget->setAcceptDrops(mode == vbOLEDropManual);
}

}  // namespace platform
