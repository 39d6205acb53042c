/*
 * Grabs a control's widget into a Picture, and encodes a Picture as PNG in memory before the bytes
 * go to the file writer, so a failed encoding never reaches the file.
 */
#include "platform/Snapshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Control_p.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace platform {

Picture Snapshot(const Control& control) {
  EnsureApplication();
  Control::Window* w = control.window();
  if (!w || !w->widget) return Picture();
  const QImage image = w->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // A null grab stays null through the conversion, so this one check after it covers both steps.
  if (image.isNull()) return Picture();
  return PictureFromImage(image);
}

void SavePng(const Picture& picture, runtime::ustring_view path) {
  if (picture.IsEmpty()) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!PictureImage(picture).save(&buffer, "PNG")) throw runtime::Error(runtime::ErrDeviceIO);
  runtime::WriteAllBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace platform
