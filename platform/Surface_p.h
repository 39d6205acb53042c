#pragma once
// Inside of Surface, shared with the classes built on it (picture box,
// printer, forms) and with the clipboard. Qt types are allowed here.
#include <QFont>
#include <QImage>

#include <memory>
#include <vector>

#include "platform/Picture.h"
#include "platform/RasterQueue_p.h"
#include "platform/Surface.h"

namespace platform {

class TextCache;

struct Surface::Impl {
  // The persistent image, and the image drawing goes to: the persistent one,
  // or a picture box's screen layer while its AutoRedraw is off.
  QImage image;
  QImage* target = &image;
  // The picture shown under the drawing (a picture box's Picture); Cls
  // restores it.
  platform::Picture background;

  int32_t foreColor = 0x000000;
  int32_t backColor = 0xFFFFFF;
  int32_t fillColor = 0x000000;
  int fillStyle = vbFSTransparent;
  int drawWidth = 1;
  int drawStyle = vbSolid;
  int drawMode = vbCopyPen;
  bool fontTransparent = true;
  int polyFillMode = ALTERNATE;

  runtime::ustring fontName;
  int fontPixels = 12;  // the font's em height in device pixels
  bool fontBold = false, fontItalic = false, fontUnderline = false, fontStrikethru = false;
  int fontCharset = 128;
  mutable QFont font;
  mutable bool fontDirty = true;

  double currentX = 0, currentY = 0;
  int scaleMode = vbTwips;
  double scaleLeft = 0, scaleTop = 0, scaleWidth = 0, scaleHeight = 0;
  double tppX = 15, tppY = 15;

  // The last fill with the background: the image key it left (QImage's
  // cacheKey, which every writing access changes), its colour (ARGB) and
  // the background picture's key (0 for none).
  struct Fill {
    qint64 key = 0;
    uint32_t color = 0;
    qint64 background = 0;
  };
  Fill lastFill;

  raster::Coverage cov;
  raster::PolygonBuffers polygon;
  // Figures waiting for the batch that is open (see Surface::BeginBatch).
  std::unique_ptr<raster::Queue> queue;
  int batch = 0;

  raster::Bitmap bitmap() const {
    QImage& t = *target;
    return raster::Bitmap{reinterpret_cast<uint32_t*>(t.bits()), static_cast<int>(t.bytesPerLine() / 4),
                          t.width(), t.height()};
  }
  const QFont& Font() const;
  // Scale units <-> device pixels.
  double ToPxX(double x) const { return (x - scaleLeft) * image.width() / scaleWidth; }
  double ToPxY(double y) const { return (y - scaleTop) * image.height() / scaleHeight; }
  double FromPxX(double px) const { return scaleLeft + px * scaleWidth / image.width(); }
  double FromPxY(double py) const { return scaleTop + py * scaleHeight / image.height(); }
  double UnitsPerPxX() const { return scaleWidth / image.width(); }
  double UnitsPerPxY() const { return scaleHeight / image.height(); }
  void RescaleForMode();
  raster::Pen MakePen(int32_t color) const;
  raster::Brush MakeBrush() const;

  // Text: the widths and pixels of the texts measured and drawn, by font
  // (made at the first text call).
  mutable std::unique_ptr<TextCache> textCache;
  TextCache& Text() const;
};

struct Region::Data {
  struct Span {
    int32_t y, x0, x1;  // inclusive
  };
  std::vector<Span> spans;  // by row, then by x
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Fills an image of the surface with its back colour and background picture.
void FillWithBackground(Surface::Impl& s, QImage& image);

// A pixel-exact QImage view of a picture (RGB32 for bitmaps, ARGB32 for
// icons), and a picture made from an image.
const QImage& PictureImage(const platform::Picture& picture);
platform::Picture PictureFromImage(const QImage& image, int type = 1);

}  // namespace platform
