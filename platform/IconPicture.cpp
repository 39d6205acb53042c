/*
 * Turns rows of 0x00BBGGRR values into a 32-bit image with alpha and wraps it as an icon picture.
 */
#include "platform/IconPicture.h"

#include <QImage>

#include "platform/Raster_p.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform {

Picture IconFromPixels(int width, int height, const int32_t* pixels) {
  if (width < 1 || height < 1 || !pixels) throw runtime::Error(380);
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int32_t p = pixels[static_cast<size_t>(y) * width + x];
      // Tested before masking: -1 masked would be 0xFFFFFF, plain white. 0u is a fully transparent
      // pixel.
      row[x] = p == -1 ? 0u : raster::ToArgb(p & 0xFFFFFF);
    }
  }
  return PictureFromImage(img, Picture::Icon);
}

}  // namespace platform
