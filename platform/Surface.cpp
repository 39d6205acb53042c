// The drawing engine of picture boxes, forms and the printer.
#include "platform/Surface.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Fonts_p.h"
#include "platform/Picture.h"
#include "platform/Surface_p.h"
#include "platform/TextCache_p.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace platform {

using raster::Queue;

namespace {

constexpr float kMaxFontPoints = 2160.0f;
constexpr double kPictureTwipsPerPixel = 15.0;  // pictures are measured at 96 dpi

// The classic desktop's default system colours, 0x00BBGGRR by index.
constexpr int32_t kSystemColors[] = {
    0xC8D0D4,  // 0 scroll bar
    0xA56E3A,  // 1 desktop
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC8D0D4,  // 4 menu bar
    0xFFFFFF,  // 5 window background
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 3-D dark shadow
    0xC8D0D4,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
};

// Gives the twips in one unit of a scale mode, the common measure for all conversions between
// modes. Only pixels depend on tpp, and only characters differ by axis. A user scale has no fixed
// size and would fall to the default of 1, so ScaleX and ScaleY work it out themselves.
double TwipsPerUnit(int mode, bool xAxis, double tpp) {
  switch (mode) {
    case vbTwips: return 1.0;
    case vbPoints: return 20.0;
    case vbPixels: return tpp;
    case vbCharacters: return xAxis ? 120.0 : 240.0;
    case vbInches: return 1440.0;
    case vbMillimeters: return 1440.0 / 25.4;
    case vbCentimeters: return 14400.0 / 25.4;
    case vbHimetric: return 1440.0 / 2540.0;
    default: return 1.0;
  }
}

// Device coordinates from scale coordinates: nearest pixel, pinned far
// outside any image so that nothing overflows.
int64_t Px(double v) {
  // NaN is the one value unequal to itself. It passes both limit tests below, and casting it to an
  // integer would be undefined.
  if (!(v == v)) return 0;
  const double lim = static_cast<double>(raster::kCoordLimit);
  if (v > lim) v = lim;
  if (v < -lim) v = -lim;
  // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  return static_cast<int64_t>(std::nearbyint(v));
}

[[noreturn]] void InvalidValue() { throw runtime::Error(runtime::ErrInvalidPropertyValue); }

// The text as the device calls take it: its first byteCount bytes in code
// page 932, a double-byte character cut in half left out.
runtime::ustring LimitBytes(runtime::ustring_view text, int byteCount) {
  // A negative count stands for the whole text, as does a count at or beyond its length in bytes.
  if (byteCount < 0) return runtime::ustring(text);
  const std::string bytes = runtime::ToCp932(text);
  if (static_cast<size_t>(byteCount) >= bytes.size()) return runtime::ustring(text);
  size_t keep = 0;
  while (keep < static_cast<size_t>(byteCount)) {
    const auto b = static_cast<unsigned char>(bytes[keep]);
    // Bytes in these ranges open a two-byte character, so the loop steps by whole characters. For
    // "Aあ" and a count of 2, "A" brings keep to 1; the next character would end at 3, so only "A"
    // is left.
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const size_t len = lead ? 2 : 1;
    if (keep + len > static_cast<size_t>(byteCount)) break;
    keep += len;
  }
  return runtime::FromCp932(std::string_view(bytes).substr(0, keep));
}

// Splits printed text at CR LF, CR and LF.
std::vector<runtime::ustring_view> SplitLines(runtime::ustring_view text) {
  std::vector<runtime::ustring_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      lines.push_back(text.substr(start, i - start));
      // CR LF is one break: the LF is skipped here, or it would add an empty line.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  // What follows the last break is a line too, even when empty. Empty text therefore gives one
  // line, and "a" with a CR LF after it gives two, which Print and TextHeight count on.
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

// With the top bit set the low 24 bits are an index into the system colours: 0x8000000F is entry
// 15, 0xC8D0D4. An index beyond the table gives black. Other values lose their top byte, so the
// result is a plain 0x00BBGGRR.
int32_t ResolveColor(int32_t color) {
  const auto c = static_cast<uint32_t>(color);
  if (c & 0x80000000u) {
    const uint32_t i = c & 0xFFFFFFu;
    return i < std::size(kSystemColors) ? kSystemColors[i] : 0;
  }
  return static_cast<int32_t>(c & 0xFFFFFFu);
}

namespace {

// An image about to be painted over whole that shares its pixels with
// another (the screen layer keeps the persistent image after each refresh)
// takes new pixels instead of a copy of the old ones.
void LeaveShared(QImage& img) {
  // The new pixels hold no defined content, so the caller must paint the whole image. Resolution
  // and pixel ratio are carried over because the constructor takes only size and format.
  if (img.isDetached()) return;
  QImage fresh(img.size(), img.format());
  fresh.setDotsPerMeterX(img.dotsPerMeterX());
  fresh.setDotsPerMeterY(img.dotsPerMeterY());
  fresh.setDevicePixelRatio(img.devicePixelRatio());
  img = std::move(fresh);
}

}  // namespace

void FillWithBackground(Surface::Impl& s, QImage& img) {
  const Surface::Impl::Fill fill{0, raster::ToArgb(ResolveColor(s.backColor)),
                                 s.background.IsEmpty() ? 0 : PictureImage(s.background).cacheKey()};
  // An image's key changes with every access that may write its pixels: one
  // still holding the key this fill would leave is that fill already (a
  // drawing clears the picture twice: a new back colour, then Cls). Not
  // while a shown layer shares its pixels, though: the next drawing would
  // copy them whole, and a fill of a fresh image costs less than that copy.
  if (s.lastFill.key != 0 && img.cacheKey() == s.lastFill.key && s.lastFill.color == fill.color &&
      s.lastFill.background == fill.background && img.isDetached())
    return;
  LeaveShared(img);
  img.fill(fill.color);
  if (!s.background.IsEmpty()) {
    const QImage& bg = PictureImage(s.background);
    // A Bitmap counts its row length in pixels, hence the division by the four bytes of a 32-bit
    // pixel.
    const raster::Bitmap dst{reinterpret_cast<uint32_t*>(img.bits()), static_cast<int>(img.bytesPerLine() / 4),
                             img.width(), img.height()};
    const raster::Bitmap src{const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(bg.constBits())),
                             static_cast<int>(bg.bytesPerLine() / 4), bg.width(), bg.height()};
    // The background is laid at the top left in its own size. Where it is smaller than the image,
    // the back colour filled before shows beside and below it.
    raster::Blit(dst, 0, 0, bg.width(), bg.height(), src, 0, 0, SRCCOPY, 0);
  }
  s.lastFill = fill;
  // The key is read last, since fill() and bits() both change it. Taken any earlier it would not
  // match at the next call, and the shortcut above would not be used.
  s.lastFill.key = img.cacheKey();
}

// ---------------------------------------------------------------------------

const QFont& Surface::Impl::Font() const {
  // The font setters only mark the font as out of date. A run of changes thus costs one lookup,
  // done when the font is next asked for.
  if (fontDirty) {
    // Qt's fonts need an application object. The constructor resolves no font, so a surface can be
    // made before there is one.
    EnsureApplication();
    font = Fonts::Resolve(fontName, fontPixels, fontBold, fontItalic);
    font.setUnderline(fontUnderline);
    font.setStrikeOut(fontStrikethru);
    // Without kerning the distance from one character to the next does not depend on the pair.
    font.setKerning(false);
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    fontDirty = false;
  }
  return font;
}

void Surface::Impl::RescaleForMode() {
  // A user scale keeps its numbers when the image or the resolution changes; the same numbers then
  // span the new size.
  if (scaleMode == vbUser) return;
  scaleLeft = 0;
  scaleTop = 0;
  // The image's size in twips over the twips in one unit. At 15 twips per pixel, 200 pixels are
  // 3000 twips: a width of 3000 in vbTwips, 150 in vbPoints and 200 in vbPixels.
  scaleWidth = image.width() * tppX / TwipsPerUnit(scaleMode, true, tppX);
  scaleHeight = image.height() * tppY / TwipsPerUnit(scaleMode, false, tppY);
}

raster::Pen Surface::Impl::MakePen(int32_t color) const {
  raster::Pen p;
  p.color = raster::ToArgb(ResolveColor(color));
  p.width = drawWidth;
  p.style = drawStyle;
  p.rop2 = drawMode;
  return p;
}

raster::Brush Surface::Impl::MakeBrush() const {
  raster::Brush b;
  b.color = raster::ToArgb(ResolveColor(fillColor));
  b.style = fillStyle;
  b.rop2 = drawMode;
  return b;
}

// ---------------------------------------------------------------------------

Surface::Surface(int widthPx, int heightPx) : d_(std::make_unique<Impl>()) {
  // At least one pixel each way, because a QImage without size has no pixels to paint on.
  d_->image = QImage(std::max(widthPx, 1), std::max(heightPx, 1), QImage::Format_RGB32);
  d_->image.fill(raster::ToArgb(d_->backColor));
  d_->fontName = u"ＭＳ Ｐゴシック";
  setFontSize(9);
  d_->RescaleForMode();
}

Surface::~Surface() = default;

// --- batches ---

void Surface::BeginBatch() { ++d_->batch; }

// Batches nest, and only the end of the outermost one draws what is queued. An end without a
// beginning is ignored, so the count does not fall below zero.
void Surface::EndBatch() {
  if (d_->batch > 0 && --d_->batch == 0) Settle();
}

Surface::Batch::Batch(Surface* surface) : surface_(surface) {
  if (surface_) surface_->BeginBatch();
}

// Ending the batch in the destructor draws the queue on every way out of the scope, early returns
// included.
Surface::Batch::~Batch() {
  if (surface_) surface_->EndBatch();
}

// Null means no batch is open and the caller must draw at once. The queue is made for the first
// figure of a batch and kept for later batches.
raster::Queue* Surface::Queued() {
  if (d_->batch == 0) return nullptr;
  if (!d_->queue) d_->queue = std::make_unique<Queue>();
  return d_->queue.get();
}

// Called after a figure is queued. A full queue is drawn to its end here, while one that is only
// ready is started and goes on taking figures.
void Surface::Advance(Queue& q) {
  if (q.Full()) {
    Settle();
  } else if (q.Ready()) {
    q.Start(d_->bitmap());
  }
}

// Draws what is still queued. Whatever reads pixels or paints them directly has to come through
// here first, or it would miss figures drawn earlier. It is const because reading members such as
// Point and Image need it as well.
void Surface::Settle() const {
  if (d_->queue && !d_->queue->Empty()) d_->queue->Draw(d_->bitmap(), d_->cov, d_->polygon);
}

// Every drawing that bypasses the queue begins here. Queued figures go down first, so that
// overlapping ones lie in the order of the calls; AfterDraw closes the drawing.
void Surface::Prepare() {
  Settle();
  BeforeDraw();
}

int Surface::PixelWidth() const { return d_->image.width(); }
int Surface::PixelHeight() const { return d_->image.height(); }
double Surface::TwipsPerPixelX() const { return d_->tppX; }
double Surface::TwipsPerPixelY() const { return d_->tppY; }

void Surface::ResizePixels(int widthPx, int heightPx) {
  // Queued figures were meant for the image as it is now, so they are drawn before it is replaced.
  Settle();
  widthPx = std::max(widthPx, 1);
  heightPx = std::max(heightPx, 1);
  if (widthPx == d_->image.width() && heightPx == d_->image.height()) return;
  QImage next(widthPx, heightPx, QImage::Format_RGB32);
  next.fill(raster::ToArgb(ResolveColor(d_->backColor)));
  // The old drawing keeps its place at the top left. A larger image shows the back colour beside
  // and below it, a smaller one cuts it off.
  QPainter p(&next);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, d_->image);
  p.end();
  const bool onImage = d_->target == &d_->image;
  d_->image = std::move(next);
  if (onImage) d_->target = &d_->image;
  d_->RescaleForMode();
}

void Surface::setTwipsPerPixel(double x, double y) {
  d_->tppX = x;
  d_->tppY = y;
  const float pts = FontSize();
  setFontSize(pts);
  d_->RescaleForMode();
}

// --- drawing state ---

int32_t Surface::ForeColor() const { return d_->foreColor; }
void Surface::setForeColor(int32_t c) { d_->foreColor = c; }
int32_t Surface::BackColor() const { return d_->backColor; }
void Surface::setBackColor(int32_t c) {
  // Figures queued before the change must be drawn before the fill; later they would show up on
  // the cleared image.
  Settle();
  d_->backColor = c;
  // A new back colour erases the persistent drawing too, as on the original;
  // Cls then clears whatever layer is shown.
  FillWithBackground(*d_, d_->image);
  // Cls also puts the current position back to 0,0, so setting a back colour moves it, even to the
  // same colour.
  Cls();
}
int32_t Surface::FillColor() const { return d_->fillColor; }
void Surface::setFillColor(int32_t c) { d_->fillColor = c; }
int Surface::FillStyle() const { return d_->fillStyle; }
void Surface::setFillStyle(int s) {
  // Tested before it is stored, here and in the setters below, so a refused value leaves the old
  // one in force.
  if (s < 0 || s > 7) InvalidValue();
  d_->fillStyle = s;
}
int Surface::DrawWidth() const { return d_->drawWidth; }
void Surface::setDrawWidth(int w) {
  if (w < 1 || w > 32767) InvalidValue();
  d_->drawWidth = w;
}
int Surface::DrawStyle() const { return d_->drawStyle; }
void Surface::setDrawStyle(int s) {
  if (s < 0 || s > 6) InvalidValue();
  d_->drawStyle = s;
}
int Surface::DrawMode() const { return d_->drawMode; }
void Surface::setDrawMode(int m) {
  if (m < 1 || m > 16) InvalidValue();
  d_->drawMode = m;
}
bool Surface::FontTransparent() const { return d_->fontTransparent; }
void Surface::setFontTransparent(bool on) { d_->fontTransparent = on; }

runtime::ustring Surface::FontName() const { return d_->fontName; }
void Surface::setFontName(runtime::ustring_view name) {
  d_->fontName = runtime::ustring(name);
  d_->fontDirty = true;
}
// Computed back from whole pixels, so it can differ from the size that was set. At 15 twips per
// pixel, 10 points are 13.33 pixels, kept as 13, and read back as 9.75.
float Surface::FontSize() const { return static_cast<float>(d_->fontPixels * d_->tppY / 20.0); }
void Surface::setFontSize(float points) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(points > 0)) InvalidValue();
  if (points > kMaxFontPoints) points = kMaxFontPoints;
  // A point is 20 twips: at 15 twips per pixel, 9 points are 180 twips or 12 pixels. Tiny sizes
  // are raised to one pixel on the next line.
  const double px = std::nearbyint(points * 20.0 / d_->tppY);
  d_->fontPixels = std::max(1, static_cast<int>(px));
  d_->fontDirty = true;
}
bool Surface::FontBold() const { return d_->fontBold; }
void Surface::setFontBold(bool on) { d_->fontBold = on; d_->fontDirty = true; }
bool Surface::FontItalic() const { return d_->fontItalic; }
void Surface::setFontItalic(bool on) { d_->fontItalic = on; d_->fontDirty = true; }
bool Surface::FontUnderline() const { return d_->fontUnderline; }
void Surface::setFontUnderline(bool on) { d_->fontUnderline = on; d_->fontDirty = true; }
bool Surface::FontStrikethru() const { return d_->fontStrikethru; }
void Surface::setFontStrikethru(bool on) { d_->fontStrikethru = on; d_->fontDirty = true; }
int Surface::FontCharset() const { return d_->fontCharset; }
// The font need not be resolved again, since Font() does not use the character set. It counts only
// in the text cache's key.
void Surface::setFontCharset(int cs) { d_->fontCharset = cs; }

double Surface::CurrentX() const { return d_->currentX; }
void Surface::setCurrentX(double x) { d_->currentX = x; }
double Surface::CurrentY() const { return d_->currentY; }
void Surface::setCurrentY(double y) { d_->currentY = y; }

// --- scale ---

int Surface::ScaleMode() const { return d_->scaleMode; }
void Surface::setScaleMode(int mode) {
  // The range test relies on vbUser being the lowest mode and vbCentimeters the highest. Choosing
  // vbUser keeps the present scale, because RescaleForMode leaves it alone.
  if (mode < vbUser || mode > vbCentimeters) InvalidValue();
  d_->scaleMode = mode;
  d_->RescaleForMode();
}
double Surface::ScaleLeft() const { return d_->scaleLeft; }
// Setting one edge turns the scale into a user scale, and the other three values stay as the
// former mode left them. From then on resizing does not recompute them.
void Surface::setScaleLeft(double v) { d_->scaleMode = vbUser; d_->scaleLeft = v; }
double Surface::ScaleTop() const { return d_->scaleTop; }
void Surface::setScaleTop(double v) { d_->scaleMode = vbUser; d_->scaleTop = v; }
double Surface::ScaleWidth() const { return d_->scaleWidth; }
void Surface::setScaleWidth(double v) {
  // Zero would leave the scale without extent, and NaN is caught by the comparison with itself. A
  // negative width is allowed and reverses the axis.
  if (v == 0 || !(v == v)) InvalidValue();
  d_->scaleMode = vbUser;
  d_->scaleWidth = v;
}
double Surface::ScaleHeight() const { return d_->scaleHeight; }
void Surface::setScaleHeight(double v) {
  if (v == 0 || !(v == v)) InvalidValue();
  d_->scaleMode = vbUser;
  d_->scaleHeight = v;
}
void Surface::Scale(double x1, double y1, double x2, double y2) {
  if (x2 == x1 || y2 == y1) InvalidValue();
  d_->scaleMode = vbUser;
  d_->scaleLeft = x1;
  d_->scaleTop = y1;
  // The differences keep their sign. From (0, 100) to (100, 0) the top is 100 and the height -100,
  // a scale whose numbers fall towards the bottom.
  d_->scaleWidth = x2 - x1;
  d_->scaleHeight = y2 - y1;
}
void Surface::Scale() {
  d_->scaleMode = vbTwips;
  d_->RescaleForMode();
}

// Converts a length, not a position, so ScaleLeft plays no part. It goes through twips: one inch
// to points is 1 * 1440 / 20 = 72. A negative mode stands for the current one.
double Surface::ScaleX(double width, int fromScale, int toScale) const {
  auto tpu = [&](int mode) {
    if (mode < 0) mode = d_->scaleMode;
    // Twips per pixel over units per pixel gives twips per unit. With 15 twips and half a unit to
    // the pixel, a unit is 30 twips.
    if (mode == vbUser) return d_->tppX / d_->UnitsPerPxX();
    return TwipsPerUnit(mode, true, d_->tppX);
  };
  return width * tpu(fromScale) / tpu(toScale);
}
// As ScaleX, with the vertical resolution and scale. The two differ even between fixed modes when
// characters are involved, as these are 240 twips high but 120 wide.
double Surface::ScaleY(double height, int fromScale, int toScale) const {
  auto tpu = [&](int mode) {
    if (mode < 0) mode = d_->scaleMode;
    if (mode == vbUser) return d_->tppY / d_->UnitsPerPxY();
    return TwipsPerUnit(mode, false, d_->tppY);
  };
  return height * tpu(fromScale) / tpu(toScale);
}

// --- picture-box members ---

void Surface::Cls() {
  Prepare();
  FillWithBackground(*d_, *d_->target);
  // The position becomes 0,0 in scale units, which is not the top left corner under a user scale
  // that starts elsewhere.
  d_->currentX = 0;
  d_->currentY = 0;
  AfterDraw();
}

namespace {

// A B box's outline with the pen, each pixel once.
void BoxOutline(Surface::Impl& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const raster::Pen& pen) {
  if (!pen.visible()) return;
  const raster::Bitmap bm = s.bitmap();
  // A dashed outline goes as one closed figure of four corners rather than four separate lines,
  // each of which would begin its pattern anew.
  if (pen.styled()) {
    const int32_t xy[8] = {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                           static_cast<int32_t>(y0), static_cast<int32_t>(x1), static_cast<int32_t>(y1),
                           static_cast<int32_t>(x0), static_cast<int32_t>(y1)};
    raster::Polyline(bm, s.cov, xy, 4, true, pen);
    return;
  }
  // The sides are first collected as coverage and then painted in one go. Painted one by one they
  // would meet twice at the corners, and with an inverting draw mode the second pass would undo
  // the first.
  s.cov.Begin(bm.w, bm.h);
  if (pen.width <= 1) {
    for (int64_t y : {y0, y1})
      if (y >= 0 && y < bm.h) s.cov.Add(static_cast<int>(y), x0, x1);
    for (int64_t y = std::max<int64_t>(y0, 0); y <= std::min<int64_t>(y1, bm.h - 1); ++y) {
      s.cov.Add(static_cast<int>(y), x0, x0);
      s.cov.Add(static_cast<int>(y), x1, x1);
    }
  } else {
    raster::WideSegment(s.cov, x0, y0, x1, y0, pen.width);
    raster::WideSegment(s.cov, x1, y0, x1, y1, pen.width);
    raster::WideSegment(s.cov, x1, y1, x0, y1, pen.width);
    raster::WideSegment(s.cov, x0, y1, x0, y0, pen.width);
  }
  s.cov.ApplyPen(bm, pen.color, pen.rop2);
}

void FillBox(Surface::Impl& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const raster::Brush& b) {
  // The ends are inclusive, so a box one pixel wide has an interior with x0 beyond x1 and nothing
  // to fill. Rows are cut to the image, which keeps the cost of a huge box to the rows that can be
  // seen.
  if (!b.visible() || x0 > x1) return;
  const raster::Bitmap bm = s.bitmap();
  for (int64_t y = std::max<int64_t>(y0, 0); y <= std::min<int64_t>(y1, bm.h - 1); ++y)
    raster::FillSpan(bm, static_cast<int>(y), x0, x1, b);
}

// A line with the pen: thin ones leave out the end point.
void PenLine(Surface::Impl& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const raster::Pen& pen) {
  if (!pen.visible()) return;
  const raster::Bitmap bm = s.bitmap();
  if (pen.width <= 1) {
    // The dash state is local, so the pattern starts afresh with each line.
    raster::Dash dash;
    raster::ThinLine(bm, x0, y0, x1, y1, false, pen, &dash);
    return;
  }
  // A wide line goes through coverage so that the draw mode acts once on each pixel it touches.
  s.cov.Begin(bm.w, bm.h);
  raster::WideSegment(s.cov, x0, y0, x1, y1, pen.width);
  s.cov.ApplyPen(bm, pen.color, pen.rop2);
}

}  // namespace

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<int32_t> color, LineBox box) {
  Prepare();
  Impl& s = *d_;
  const int32_t c = color.value_or(s.foreColor);
  const raster::Pen pen = s.MakePen(c);
  int64_t px1 = Px(s.ToPxX(x1)), py1 = Px(s.ToPxY(y1));
  int64_t px2 = Px(s.ToPxX(x2)), py2 = Px(s.ToPxY(y2));
  if (box == LineBox::None) {
    PenLine(s, px1, py1, px2, py2, pen);
  } else {
    // The box helpers expect the smaller coordinate first. Only the pixel values are swapped; the
    // current position below still ends at the second point as it was given.
    if (px1 > px2) std::swap(px1, px2);
    if (py1 > py2) std::swap(py1, py2);
    if (box == LineBox::BoxFill) {
      // A filled box takes the line's colour and a solid style, whatever FillColor and FillStyle
      // say.
      raster::Brush solid;
      solid.color = pen.color;
      solid.style = vbFSSolid;
      solid.rop2 = s.drawMode;
      FillBox(s, px1, py1, px2, py2, solid);
      // The fill already covers a one-pixel edge, and drawing that again would undo it in an
      // inverting draw mode. A wider pen reaches beyond the box and needs its outline.
      if (pen.width > 1) BoxOutline(s, px1, py1, px2, py2, pen);
    } else {
      // The interior stops one pixel inside the outline: for a box from 10 to 20 the brush fills
      // 11 to 19.
      FillBox(s, px1 + 1, py1 + 1, px2 - 1, py2 - 1, s.MakeBrush());
      BoxOutline(s, px1, py1, px2, py2, pen);
    }
  }
  s.currentX = x2;
  s.currentY = y2;
  AfterDraw();
}

void Surface::LineTo(double x2, double y2, std::optional<int32_t> color, LineBox box) {
  Line(d_->currentX, d_->currentY, x2, y2, color, box);
}

void Surface::LineStep(bool step1, double x1, double y1, bool step2, double x2, double y2,
                       std::optional<int32_t> color, LineBox box) {
  if (step1) {
    x1 += d_->currentX;
    y1 += d_->currentY;
  }
  // The second step counts from the first point, after that has been moved, not from the current
  // position. From 100,100 the steps 10,0 and 5,5 give a line from 110,100 to 115,105.
  if (step2) {
    x2 += x1;
    y2 += y1;
  }
  Line(x1, y1, x2, y2, color, box);
}

void Surface::Circle(double x, double y, double radius, std::optional<int32_t> color, std::optional<double> start,
                     std::optional<double> end, double aspect) {
  Prepare();
  Impl& s = *d_;
  const raster::Pen pen = s.MakePen(color.value_or(s.foreColor));
  raster::EllipseShape e;
  e.cx = static_cast<double>(Px(s.ToPxX(x)));
  e.cy = static_cast<double>(Px(s.ToPxY(y)));
  // The radius is measured in horizontal units for both axes. The absolute value also takes care
  // of a scale that runs backwards.
  const double r = std::fabs(radius / s.UnitsPerPxX());
  aspect = std::fabs(aspect);
  // The radius given is always the longer one, and the aspect shortens the other. A radius of 40
  // pixels gives 40 by 20 with aspect 0.5, and 20 by 40 with aspect 2.
  if (aspect <= 1.0) {
    e.rx = r;
    e.ry = r * aspect;
  } else {
    e.ry = r;
    e.rx = r / aspect;
  }
  const double lim = static_cast<double>(raster::kCoordLimit);
  e.rx = std::min(e.rx, lim);
  e.ry = std::min(e.ry, lim);
  if (start || end) {
    // With only one end given, the arc begins at 0 or runs to a full turn.
    const double a0 = start.value_or(0.0), a1 = end.value_or(6.283185307179586);
    e.arc = true;
    e.a0 = std::fabs(a0);
    e.a1 = std::fabs(a1);
    // A minus sign is no angle but asks for a line from the centre to that end; the angle itself
    // is the absolute value. An end at zero can't ask for one, since -0.0 is not below 0.
    e.pieStart = a0 < 0;
    e.pieEnd = a1 < 0;
  }
  raster::Ellipse(s.bitmap(), s.cov, e, pen, s.MakeBrush());
  s.currentX = x;
  s.currentY = y;
  AfterDraw();
}

void Surface::PSet(double x, double y, std::optional<int32_t> color) {
  Prepare();
  Impl& s = *d_;
  const raster::Pen pen = s.MakePen(color.value_or(s.foreColor));
  const int64_t px = Px(s.ToPxX(x)), py = Px(s.ToPxY(y));
  const raster::Bitmap bm = s.bitmap();
  // Only the draw mode can suppress the point. The pen's visibility is not asked, so the draw
  // style has no effect here.
  if (pen.rop2 != vbNop) {
    if (s.drawWidth <= 1) {
      raster::Plot(bm, px, py, pen.color, pen.rop2);
    } else {
      s.cov.Begin(bm.w, bm.h);
      // A segment that ends where it starts leaves a dot as wide as the pen.
      raster::WideSegment(s.cov, px, py, px, py, s.drawWidth);
      s.cov.ApplyPen(bm, pen.color, pen.rop2);
    }
  }
  s.currentX = x;
  s.currentY = y;
  AfterDraw();
}

int32_t Surface::Point(double x, double y) const {
  // Queued figures count as drawn, so they must be in the pixels before one is read. A point
  // outside the image answers -1.
  Settle();
  const int64_t px = Px(d_->ToPxX(x)), py = Px(d_->ToPxY(y));
  const QImage& t = *d_->target;
  if (px < 0 || py < 0 || px >= t.width() || py >= t.height()) return -1;
  return raster::ToBgr(reinterpret_cast<const uint32_t*>(t.constScanLine(static_cast<int>(py)))[px]);
}

TextCache& Surface::Impl::Text() const {
  if (!textCache) textCache = std::make_unique<TextCache>();
  // The key names everything that changes how text looks or measures; a new font property has to
  // be added to it, or text of the old look could be reused. The font is passed as a call, to be
  // resolved only on demand.
  textCache->Use(TextCache::FontKey{fontName, fontPixels, fontBold, fontItalic, fontUnderline, fontStrikethru,
                                    fontCharset},
                 [this] { return Font(); });
  return *textCache;
}

namespace {

void DrawTextPx(Surface::Impl& s, int64_t x, int64_t y, runtime::ustring_view text) {
  if (text.empty()) return;
  s.Text().Draw(*s.target, x, y, text, raster::ToArgb(ResolveColor(s.foreColor)),
                raster::ToArgb(ResolveColor(s.backColor)), s.fontTransparent);
}

}  // namespace

void Surface::Print(runtime::ustring_view text, bool newLine) {
  Prepare();
  Impl& s = *d_;
  const double lineH = s.Text().Line().height * s.UnitsPerPxY();
  double x = s.currentX, y = s.currentY, lastW = 0;
  const auto lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      x = s.scaleLeft;
      y += lineH;
    }
    // Each line is rounded to pixels from the exact y, so rounding errors do not add up down the
    // text.
    DrawTextPx(s, Px(s.ToPxX(x)), Px(s.ToPxY(y)), lines[i]);
    lastW = s.Text().Width(lines[i]) * s.UnitsPerPxX();
  }
  if (newLine) {
    s.currentX = s.scaleLeft;
    s.currentY = y + lineH;
  } else {
    s.currentX = x + lastW;
    s.currentY = y;
  }
  AfterDraw();
}

// The width of the widest line, since line breaks split the text just as they do in Print.
double Surface::TextWidth(runtime::ustring_view text) const {
  TextCache& c = d_->Text();
  int w = 0;
  for (auto line : SplitLines(text)) w = std::max(w, c.Width(line));
  return w * d_->UnitsPerPxX();
}

double Surface::TextHeight(runtime::ustring_view text) const {
  return static_cast<double>(SplitLines(text).size()) * d_->Text().Line().height * d_->UnitsPerPxY();
}

void Surface::PaintPicture(const platform::Picture& picture, double x1, double y1, std::optional<double> width1,
                           std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
                           std::optional<double> width2, std::optional<double> height2, uint32_t opcode) {
  // Refused before Prepare, so the surface is left untouched.
  if (picture.IsEmpty()) throw runtime::Error(runtime::ErrInvalidPicture);
  Prepare();
  Impl& s = *d_;
  // Scale units of this surface <-> pixels of the picture.
  const double unitsPerPicPxX = ScaleX(kPictureTwipsPerPixel, vbTwips);
  const double unitsPerPicPxY = ScaleY(kPictureTwipsPerPixel, vbTwips);
  // The source part is given in this surface's scale units but measured at the picture's 96 dpi.
  // In a twips scale, an x2 of 150 is pixel 10 of the picture.
  const int64_t sx = x2 ? Px(*x2 / unitsPerPicPxX) : 0;
  const int64_t sy = y2 ? Px(*y2 / unitsPerPicPxY) : 0;
  // Without a width the part runs from sx to the picture's right edge; the height works the same
  // way.
  const int64_t sw = width2 ? Px(*width2 / unitsPerPicPxX) : picture.PixelWidth() - sx;
  const int64_t sh = height2 ? Px(*height2 / unitsPerPicPxY) : picture.PixelHeight() - sy;
  // Without a destination size the source part keeps its own size.
  const double w1 = width1.value_or(static_cast<double>(sw) * unitsPerPicPxX);
  const double h1 = height1.value_or(static_cast<double>(sh) * unitsPerPicPxY);
  const int64_t dx = Px(s.ToPxX(x1)), dy = Px(s.ToPxY(y1));
  // The size is the distance between two rounded edges, so pieces set side by side meet. At 15
  // twips per pixel, two pieces 20 twips wide cover pixels 0 to 1 and 1 to 3; rounding each width
  // alone would give 1 and 1 and leave a gap.
  const int64_t dw = Px(s.ToPxX(x1 + w1)) - dx, dh = Px(s.ToPxY(y1 + h1)) - dy;
  const QImage& img = PictureImage(picture);
  const raster::Bitmap src{const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(img.constBits())),
                           static_cast<int>(img.bytesPerLine() / 4), img.width(), img.height()};
  raster::StretchBlit(s.bitmap(), dx, dy, dw, dh, src, sx, sy, sw, sh, opcode,
                      raster::ToArgb(ResolveColor(s.fillColor)));
  AfterDraw();
}

platform::Picture Surface::Image() const {
  // The picture is made from the persistent image, whichever layer is the target now. Figures
  // still queued have to be drawn first.
  Settle();
  return PictureFromImage(d_->image);
}

// --- device calls ---

bool Surface::Polyline(const int32_t* xy, int count) {
  if (!xy || count < 2) return false;
  if (Queue* q = Queued()) {
    BeforeDraw();
    // Pen and colour are fixed when the figure is queued; a ForeColor set later in the batch
    // changes only later figures. No Settle is needed, because the queue itself keeps the order.
    q->Polyline(xy, count, d_->MakePen(d_->foreColor));
    AfterDraw();
    Advance(*q);
    return true;
  }
  Prepare();
  raster::Polyline(d_->bitmap(), d_->cov, xy, count, false, d_->MakePen(d_->foreColor));
  AfterDraw();
  return true;
}

bool Surface::Polyline(const PointL* points, int count) {
  // The cast relies on PointL being just two 32-bit integers, x before y.
  return Polyline(reinterpret_cast<const int32_t*>(points), count);
}

bool Surface::Polygon(const int32_t* xy, int count) {
  // Two points are enough here, while Region::FromPolygon needs three.
  if (!xy || count < 2) return false;
  if (Queue* q = Queued()) {
    BeforeDraw();
    q->Polygon(xy, count, d_->polyFillMode, d_->MakeBrush(), d_->MakePen(d_->foreColor));
    AfterDraw();
    Advance(*q);
    return true;
  }
  Prepare();
  Impl& s = *d_;
  const raster::Bitmap bm = s.bitmap();
  raster::Polygon(bm, s.cov, s.polygon, xy, count, s.polyFillMode, s.MakeBrush(), s.MakePen(s.foreColor),
                  raster::Rows{0, bm.h});
  AfterDraw();
  return true;
}

bool Surface::Polygon(const PointL* points, int count) {
  return Polygon(reinterpret_cast<const int32_t*>(points), count);
}

bool Surface::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Prepare();
  Impl& s = *d_;
  const raster::Pen pen = s.MakePen(s.foreColor);
  const raster::Brush brush = s.MakeBrush();
  if (pen.visible()) {
    // Right and bottom are exclusive: from 0 to 10 the outline lies on 0 and 9 and the brush fills
    // 1 to 8. The differences are taken in 64 bits, as corners far apart would overflow 32.
    if (int64_t{right} - left >= 1 && int64_t{bottom} - top >= 1) {
      FillBox(s, int64_t{left} + 1, int64_t{top} + 1, int64_t{right} - 2, int64_t{bottom} - 2, brush);
      BoxOutline(s, left, top, int64_t{right} - 1, int64_t{bottom} - 1, pen);
    }
  } else {
    // Without a pen the figure is one pixel smaller, as on the original.
    FillBox(s, left, top, int64_t{right} - 2, int64_t{bottom} - 2, brush);
  }
  AfterDraw();
  return true;
}

bool Surface::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (int64_t{right} - left < 1 || int64_t{bottom} - top < 1) return true;
  Prepare();
  Impl& s = *d_;
  raster::EllipseShape e;
  // The centre may fall between pixels. From 0 to 10 both centre and radius are 4.5, which spans
  // pixels 0 to 9. Converting to double before adding avoids integer overflow.
  e.cx = (static_cast<double>(left) + right - 1) / 2.0;
  e.cy = (static_cast<double>(top) + bottom - 1) / 2.0;
  e.rx = (static_cast<double>(right) - left - 1) / 2.0;
  e.ry = (static_cast<double>(bottom) - top - 1) / 2.0;
  raster::Ellipse(s.bitmap(), s.cov, e, s.MakePen(s.foreColor), s.MakeBrush());
  AfterDraw();
  return true;
}

int Surface::SetPolyFillMode(int mode) {
  const int old = d_->polyFillMode;
  // An unknown mode is ignored. The former mode is returned either way, so a caller can put it
  // back later.
  if (mode == ALTERNATE || mode == WINDING) d_->polyFillMode = mode;
  return old;
}
int Surface::GetPolyFillMode() const { return d_->polyFillMode; }

bool Surface::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const Surface& src, int32_t srcX,
                     int32_t srcY, uint32_t rop) {
  // The source has a queue of its own, and Prepare settles only this surface. Without this call,
  // figures the source still holds would be missing from the copy.
  src.Settle();
  Prepare();
  raster::Blit(d_->bitmap(), x, y, width, height, src.d_->bitmap(), srcX, srcY, rop,
               raster::ToArgb(ResolveColor(d_->fillColor)));
  AfterDraw();
  return true;
}

bool Surface::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const platform::Picture& src,
                     int32_t srcX, int32_t srcY, uint32_t rop) {
  // An empty picture is reported by the result here, where PaintPicture throws.
  if (src.IsEmpty()) return false;
  Prepare();
  const QImage& img = PictureImage(src);
  const raster::Bitmap sb{const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(img.constBits())),
                          static_cast<int>(img.bytesPerLine() / 4), img.width(), img.height()};
  raster::Blit(d_->bitmap(), x, y, width, height, sb, srcX, srcY, rop, raster::ToArgb(ResolveColor(d_->fillColor)));
  AfterDraw();
  return true;
}

bool Surface::TextOut(int32_t x, int32_t y, runtime::ustring_view text, int byteCount) {
  // Coordinates are pixels here. Unlike Print, this neither splits lines nor moves the current
  // position.
  Prepare();
  if (byteCount < 0) DrawTextPx(*d_, x, y, text);
  else DrawTextPx(*d_, x, y, LimitBytes(text, byteCount));
  AfterDraw();
  return true;
}

TextSize Surface::GetTextExtentPoint(runtime::ustring_view text, int byteCount) const {
  TextCache& c = d_->Text();
  // Cuts the text as TextOut does, so the measured width is that of what would be drawn. The text
  // counts as a single line, line breaks or not.
  const int width = byteCount < 0 ? c.Width(text) : c.Width(LimitBytes(text, byteCount));
  return TextSize{width, c.Line().height};
}

int32_t Surface::SetPixel(int32_t x, int32_t y, int32_t color) {
  QImage& t = *d_->target;
  // Tested before anything is prepared, so a pixel outside the image draws nothing and answers -1.
  if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) return -1;
  Queue* q = Queued();
  // In a batch the queue keeps the order and must not be drawn for every pixel; outside one, the
  // pixel is written at once.
  if (q) BeforeDraw(); else Prepare();
  const int32_t c = ResolveColor(color);
  if (q) {
    q->Pixel(x, y, raster::ToArgb(c));
    Advance(*q);
  } else {
    reinterpret_cast<uint32_t*>(d_->target->scanLine(y))[x] = raster::ToArgb(c);
  }
  AfterDraw();
  // The answer is the resolved colour, so a system colour comes back as its plain value.
  return c;
}

int32_t Surface::GetPixel(int32_t x, int32_t y) const {
  // Inside a batch each read draws the queue early, so mixing reads with drawing gives up much of
  // what the batch saves.
  Settle();
  const QImage& t = *d_->target;
  if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) return -1;
  return raster::ToBgr(reinterpret_cast<const uint32_t*>(t.constScanLine(y))[x]);
}

bool Surface::FloodFill(int32_t x, int32_t y, int32_t color) { return ExtFloodFill(x, y, color, FLOODFILLBORDER); }

bool Surface::ExtFloodFill(int32_t x, int32_t y, int32_t color, int type) {
  Prepare();
  // The colour only tells the fill where to stop or, with FLOODFILLSURFACE, which pixels to
  // replace. What gets painted comes from the brush. Any other type counts as a border fill.
  const bool ok = raster::FloodFill(d_->bitmap(), d_->cov, x, y, raster::ToArgb(ResolveColor(color)),
                                    type == FLOODFILLSURFACE, d_->MakeBrush());
  AfterDraw();
  return ok;
}

bool Surface::FillRgn(const Region& region, int32_t color) {
  Prepare();
  raster::Brush b;
  b.color = raster::ToArgb(ResolveColor(color));
  // The region is filled solid in the colour given; of the drawing state only the draw mode
  // applies. PaintRgn uses the current brush instead.
  b.style = vbFSSolid;
  b.rop2 = d_->drawMode;
  const raster::Bitmap bm = d_->bitmap();
  for (const auto& sp : region.data().spans) raster::FillSpan(bm, sp.y, sp.x0, sp.x1, b);
  AfterDraw();
  return true;
}

bool Surface::PaintRgn(const Region& region) {
  Prepare();
  const raster::Brush b = d_->MakeBrush();
  const raster::Bitmap bm = d_->bitmap();
  for (const auto& sp : region.data().spans) raster::FillSpan(bm, sp.y, sp.x0, sp.x1, b);
  AfterDraw();
  return true;
}

// ---------------------------------------------------------------------------

namespace {
// Rows a region may span: far beyond any image, small enough to stay cheap.
constexpr int64_t kRegionRows = 1 << 16;

void Bound(Region::Data& d) {
  if (d.spans.empty()) {
    d.left = d.top = d.right = d.bottom = 0;
    return;
  }
  // Top and bottom come from the first and last span, so the spans must be in order of rows. Right
  // and bottom are exclusive: a single span on row 5 from 2 to 4 gives left 2, top 5, right 5 and
  // bottom 6.
  d.top = d.spans.front().y;
  d.bottom = d.spans.back().y + 1;
  d.left = INT32_MAX;
  d.right = INT32_MIN;
  for (const auto& s : d.spans) {
    d.left = std::min(d.left, s.x0);
    d.right = std::max(d.right, s.x1 + 1);
  }
}
}  // namespace

Region::Region() : d_(std::make_unique<Data>()) {}
Region::~Region() = default;
Region::Region(const Region& o) : d_(std::make_unique<Data>(*o.d_)) {}
Region& Region::operator=(const Region& o) {
  *d_ = *o.d_;
  return *this;
}
// The emptied region gets new data, because the members use d_ without a test.
Region::Region(Region&& o) noexcept : d_(std::move(o.d_)) { o.d_ = std::make_unique<Data>(); }
Region& Region::operator=(Region&& o) noexcept {
  // After the swap both regions still have data; the other one now holds what this one had.
  std::swap(d_, o.d_);
  return *this;
}

Region Region::FromPolygon(const int32_t* xy, int count, int fillMode) {
  Region r;
  if (!xy || count < 3) return r;
  raster::PolygonBuffers buffers;
  // Any mode but WINDING counts as ALTERNATE. Rows are limited on both sides of zero, since each
  // row in the region stores at least one span.
  raster::PolygonSpans(buffers, xy, count, fillMode == WINDING ? WINDING : ALTERNATE, -kRegionRows, kRegionRows,
                       [&](int64_t y, int64_t a, int64_t b) {
                         r.d_->spans.push_back({static_cast<int32_t>(y), static_cast<int32_t>(a),
                                                static_cast<int32_t>(b)});
                       });
  Bound(*r.d_);
  return r;
}

Region Region::FromPolygon(const PointL* points, int count, int fillMode) {
  return FromPolygon(reinterpret_cast<const int32_t*>(points), count, fillMode);
}

Region Region::FromRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Region r;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Every row becomes a span, so the limit keeps an extremely tall rectangle from filling the
  // memory. From 0 to 10 there are ten rows, each with x from 0 to 9.
  const int64_t t = std::max<int64_t>(top, -kRegionRows), b = std::min<int64_t>(bottom, kRegionRows);
  if (right > left)
    for (int64_t y = t; y < b; ++y) r.d_->spans.push_back({static_cast<int32_t>(y), left, right - 1});
  Bound(*r.d_);
  return r;
}

bool Region::IsEmpty() const { return d_->spans.empty(); }

bool Region::Contains(int32_t x, int32_t y) const {
  // Finds the first span of row y by halving, which needs the spans in order of rows. A row can
  // hold several, as in a concave polygon, so the loop tries them all.
  auto it = std::lower_bound(d_->spans.begin(), d_->spans.end(), y,
                             [](const Data::Span& s, int32_t v) { return s.y < v; });
  for (; it != d_->spans.end() && it->y == y; ++it)
    if (x >= it->x0 && x <= it->x1) return true;
  return false;
}

int32_t Region::Left() const { return d_->left; }
int32_t Region::Top() const { return d_->top; }
int32_t Region::Right() const { return d_->right; }
int32_t Region::Bottom() const { return d_->bottom; }

}  // namespace platform
