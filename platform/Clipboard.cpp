// The clipboard over Qt's, keeping text and a bitmap side by side.
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform::Clipboard {

namespace {

// Reads and writes the system clipboard through Qt, starting the application first if need be.
// Setting one format goes through Copy, which gathers the present text and image, replaces one of
// them and hands the whole set back. The getters read the clipboard afresh on each call and keep
// nothing.
QClipboard* Board() {
  EnsureApplication();
  return QGuiApplication::clipboard();
}

// A fresh copy of what the clipboard holds in text and image, for adding one
// format while keeping the other.
QMimeData* Copy() {
  // The caller owns the result until setMimeData takes it over.
  auto* data = new QMimeData;
  if (const QMimeData* now = Board()->mimeData()) {
    // Only text and image are carried over; other formats, such as HTML, are lost at the next
    // SetText or SetData.
    if (now->hasText()) data->setText(now->text());
    if (now->hasImage()) data->setImageData(now->imageData());
  }
  return data;
}

}  // namespace

void Clear() { Board()->clear(); }

void SetText(runtime::ustring_view text) {
  QMimeData* data = Copy();
  data->setText(ToQString(text));
  Board()->setMimeData(data);
}

runtime::ustring GetText() {
  const QMimeData* data = Board()->mimeData();
  return data && data->hasText() ? FromQString(data->text()) : runtime::ustring();
}

void SetData(const Picture& picture) {
  if (picture.IsEmpty()) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  QMimeData* data = Copy();
  // RGB32 has no alpha channel, so the picture goes out opaque.
  data->setImageData(PictureImage(picture).convertToFormat(QImage::Format_RGB32));
  Board()->setMimeData(data);
}

Picture GetData() {
  const QMimeData* data = Board()->mimeData();
  if (!data || !data->hasImage()) return Picture();
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return Picture();
  return PictureFromImage(image.convertToFormat(QImage::Format_RGB32));
}

bool GetFormat(int format) {
  const QMimeData* data = Board()->mimeData();
  if (!data) return false;
  switch (format) {
    case vbCFText: return data->hasText();
    // Both picture formats give the same answer: whether there is an image.
    case vbCFBitmap:
    case vbCFDIB: return data->hasImage();
    default: return false;
  }
}

}  // namespace platform::Clipboard
