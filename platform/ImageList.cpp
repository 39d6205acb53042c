// Image lists: pictures of one size, kept as the program gave them and shown
// with their mask colour left out.
#include "platform/ImageList.h"

#include <QImage>
#include <QWidget>

#include "platform/Control_p.h"
#include "platform/ImageList_p.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// The list still gets a real child widget, so it has a window like other controls, but one of no
// size that is hidden from the start.
std::unique_ptr<Control::Window> HiddenWindow(Control& container) {
  auto w = std::make_unique<Control::Window>(new QWidget(ContainerWidget(&container)));
  w->visible = false;
  w->outer = QRect(0, 0, 0, 0);
  if (w->widget) w->widget->hide();
  return w;
}

}  // namespace

ListImage& ListImages::Add(int index, runtime::ustring_view key, const Picture& picture) {
  if (picture.IsEmpty()) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  // Throws for a bad index or a used key before the size below is taken over, so a refused Add
  // leaves the list as it was.
  index = items_.CheckInsert(index, key);
  ImageList::Data& d = *owner_.d_;
  // One missing dimension is enough to replace both: with width 16 and height 0, a first picture
  // of 32 x 32 makes the list 32 x 32.
  if (d.width == 0 || d.height == 0) {
    d.width = picture.PixelWidth();
    d.height = picture.PixelHeight();
  }
  Picture fitted = picture;
  if (picture.PixelWidth() != d.width || picture.PixelHeight() != d.height)
    fitted = PictureFromImage(PictureImage(picture).scaled(d.width, d.height), picture.Type());
  return items_.Insert(index, std::make_unique<ListImage>(key, std::move(fitted)));
}

void ListImages::Remove(int index) {
  items_.Take(index);
}

// The size is kept, so images added afterwards are still scaled to it until the program sets
// another.
void ListImages::Clear() {
  items_.Clear();
}

ImageList::ImageList(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, HiddenWindow(container)), d_(std::make_shared<Data>(*this)) {}

ImageList::~ImageList() = default;

int ImageList::ImageWidth() const { return d_->width; }
int ImageList::ImageHeight() const { return d_->height; }

void ImageList::setImageWidth(int pixels) {
  if (pixels < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  // Setting the present value again is accepted even while the list holds images; only a real
  // change is refused.
  if (pixels == d_->width) return;
  if (d_->images.Count() > 0) throw runtime::Error(runtime::ErrImageListHasImages);
  d_->width = pixels;
}

void ImageList::setImageHeight(int pixels) {
  if (pixels < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  if (pixels == d_->height) return;
  if (d_->images.Count() > 0) throw runtime::Error(runtime::ErrImageListHasImages);
  d_->height = pixels;
}

int32_t ImageList::MaskColor() const { return d_->maskColor; }
void ImageList::setMaskColor(int32_t color) {
  d_->maskColor = color;
}
bool ImageList::UseMaskColor() const { return d_->useMask; }
void ImageList::setUseMaskColor(bool on) {
  d_->useMask = on;
}

ListImages& ImageList::ListImages() { return d_->images; }
const ListImages& ImageList::ListImages() const { return d_->images; }

QPixmap ImageListLink::Pixmap(int index) const {
  // The lock keeps the Data alive until the pixmap is made; it gives null once the image list is
  // destroyed.
  const std::shared_ptr<ImageList::Data> d = data_.lock();
  if (!d || index < 1 || index > d->images.Count()) return {};
  // Makes each pixel one 32-bit word for the loop below. The work is done on this image, so the
  // stored picture keeps its mask colour.
  QImage img = PictureImage(d->images.Item(index).Picture()).convertToFormat(QImage::Format_ARGB32);
  if (d->useMask) {
    // MaskColor has red in its low byte and QRgb has it in the third, so the bytes are swapped:
    // 0x0000FF becomes qRgb(255, 0, 0).
    const QRgb mask = qRgb(d->maskColor & 0xFF, (d->maskColor >> 8) & 0xFF, (d->maskColor >> 16) & 0xFF);
    for (int y = 0; y < img.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
      // The comparison leaves alpha out; a match is set to 0, fully transparent.
      for (int x = 0; x < img.width(); ++x)
        if ((row[x] & 0xFFFFFFu) == (mask & 0xFFFFFFu)) row[x] = 0;
    }
  }
  return QPixmap::fromImage(img);
}

QIcon ImageListLink::Icon(int index) const {
  const QPixmap pm = Pixmap(index);
  return pm.isNull() ? QIcon() : QIcon(pm);
}

QSize ImageListLink::ImageSize() const {
  const std::shared_ptr<ImageList::Data> d = data_.lock();
  return d ? QSize(d->width, d->height) : QSize();
}

}  // namespace platform
