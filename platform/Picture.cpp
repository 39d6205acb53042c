// Image values: loading, saving as 24-bit BMP, pixels.
#include "platform/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cmath>

#include "platform/Surface_p.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace platform {

// Turns image files, single colours and pixel arrays into shared picture values, reads them back,
// and encodes them as BMP bytes. Blank, FromPixels and LoadPicture each build a QImage and hand it
// to PictureFromImage, which brings it to one of two 32-bit formats. PixelColor and EncodeBmp24
// depend on that when they read a scan line as uint32_t. An empty picture has no Impl, so the
// getters ask IsEmpty before they touch the image.
struct Picture::Impl {
  QImage image;  // RGB32, or ARGB32 when it has transparent pixels
  int type = Picture::Bitmap;
};

namespace {

// A static, so that PictureImage has something lasting to refer to for an empty picture.
const QImage& EmptyImage() {
  static const QImage empty;
  return empty;
}

QImage Normalised(const QImage& img) {
  if (img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_ARGB32);
  return img.convertToFormat(QImage::Format_RGB32);
}

// Low byte first on every host, as BMP needs: 24 goes out as 18 00 in hex.
void Put16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// An uncompressed 24-bit bottom-up BMP of the image.
std::string EncodeBmp24(const QImage& img) {
  const uint32_t w = static_cast<uint32_t>(img.width()), h = static_cast<uint32_t>(img.height());
  // BMP rows fill whole 4-byte units: w = 5 needs 15 bytes, and (15 + 3) & ~3 gives 16.
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;
  const uint32_t dataSize = rowBytes * h;
  std::string b;
  b.reserve(54 + dataSize);
  b += "BM";
  // The pixels start after 54 bytes: a 14-byte file header and a 40-byte info header.
  Put32(b, 54 + dataSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // no compression
  Put32(b, dataSize);
  Put32(b, 3780);  // 96 pixels an inch
  Put32(b, 3780);
  Put32(b, 0);
  Put32(b, 0);
  const bool alpha = img.format() == QImage::Format_ARGB32;
  // y is unsigned, so it is tested before it is decremented: h = 2 visits rows 1 and 0, then
  // stops.
  for (uint32_t y = h; y-- > 0;) {
    const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(static_cast<int>(y)));
    uint32_t n = 0;
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t p = row[x];
      // The same cut as in PixelColor: alpha 0x7F becomes black, 0x80 keeps its full colour.
      if (alpha && (p >> 24) < 0x80) p = 0;
      b.push_back(static_cast<char>(p & 0xFF));          // blue
      b.push_back(static_cast<char>((p >> 8) & 0xFF));   // green
      b.push_back(static_cast<char>((p >> 16) & 0xFF));  // red
      n += 3;
    }
    for (; n < rowBytes; ++n) b.push_back('\0');
  }
  return b;
}

}  // namespace

// The reference points into the shared Impl, so it is good only while some picture still holds
// that Impl.
const QImage& PictureImage(const Picture& picture) {
  return picture.impl() ? picture.impl()->image : EmptyImage();
}

Picture PictureFromImage(const QImage& image, int type) {
  if (image.isNull()) return Picture();
  auto d = std::make_shared<Picture::Impl>();
  d->image = Normalised(image);
  d->type = type;
  return Picture(std::move(d));
}

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;
Picture::Picture(std::shared_ptr<const Impl> d) : d_(std::move(d)) {}

Picture Picture::Blank(int width, int height, int32_t color) {
  if (width < 1 || height < 1) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(raster::ToArgb(ResolveColor(color)));
  return PictureFromImage(img);
}

Picture Picture::FromPixels(int width, int height, const int32_t* pixels) {
  if (width < 1 || height < 1 || !pixels) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  QImage img(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    // The index is widened before multiplying, so a large image can't overflow int; the mask drops
    // the top byte of each value.
    for (int x = 0; x < width; ++x) row[x] = raster::ToArgb(pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF);
  }
  return PictureFromImage(img);
}

bool Picture::IsEmpty() const { return !d_ || d_->image.isNull(); }
int Picture::Type() const { return IsEmpty() ? None : d_->type; }
int Picture::PixelWidth() const { return IsEmpty() ? 0 : d_->image.width(); }
int Picture::PixelHeight() const { return IsEmpty() ? 0 : d_->image.height(); }
// 2540 HiMetric make an inch. Halves go to the even number in the default rounding mode: 12 pixels
// (317.5) give 318, 36 pixels (952.5) give 952.
int32_t Picture::Width() const { return static_cast<int32_t>(std::nearbyint(PixelWidth() * 2540.0 / 96.0)); }
int32_t Picture::Height() const { return static_cast<int32_t>(std::nearbyint(PixelHeight() * 2540.0 / 96.0)); }

int32_t Picture::PixelColor(int x, int y) const {
  if (IsEmpty() || x < 0 || y < 0 || x >= d_->image.width() || y >= d_->image.height()) return -1;
  const uint32_t p = reinterpret_cast<const uint32_t*>(d_->image.constScanLine(y))[x];
  if (d_->image.format() == QImage::Format_ARGB32 && (p >> 24) < 0x80) return -1;
  return raster::ToBgr(p);
}

Picture LoadPicture(runtime::ustring_view path) {
  if (path.empty()) return Picture();
  const std::string bytes = runtime::ReadAllBytes(path);
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf);
  reader.setAutoTransform(false);
  // Asked before read(), since the reader may no longer report the format afterwards.
  const QByteArray format = reader.format();
  QImage img = reader.read();
  if (img.isNull()) throw runtime::Error(runtime::ErrInvalidPicture);
  const bool icon = format == "ico" || format == "cur";
  return PictureFromImage(img, icon ? Picture::Icon : Picture::Bitmap);
}

void SavePicture(const Picture& picture, runtime::ustring_view path) {
  // Checked before writing, so an existing file at path stays untouched.
  if (picture.IsEmpty()) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  runtime::WriteAllBytes(path, EncodeBmp24(PictureImage(picture)));
}

}  // namespace platform
