#include "mainwindow/AppImages.h"

#include <cmath>
#include <vector>

#include "platform/IconPicture.h"

namespace AppImages {

namespace {

constexpr int32_t kClear = -1;

// A canvas of 0x00BBGGRR pixels (or kClear) with the few shapes the
// pictures need.
struct Canvas {
  int w, h;
  std::vector<int32_t> px;
  Canvas(int width, int height, int32_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}
  void Set(int x, int y, int32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
  }
  // Pixels whose centre lies within r of (cx, cy), and outside r0.
  void Disc(double cx, double cy, double r, int32_t c, double r0 = -1) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d <= r && d > r0) Set(x, y, c);
      }
  }
  void HLine(int x1, int x2, int y, int32_t c) {
    for (int x = x1; x <= x2; ++x) Set(x, y, c);
  }
  void VLine(int x, int y1, int y2, int32_t c) {
    for (int y = y1; y <= y2; ++y) Set(x, y, c);
  }
};

}  // namespace

platform::Picture WindowIcon() {
  Canvas c(32, 32, kClear);
  c.Disc(16, 16, 15, 0x202020);
  c.Disc(16, 16, 14, 0xC08030);
  // Two land masses and the graticule.
  c.Disc(11, 12, 6, 0x40A040);
  c.Disc(21, 21, 5, 0x40A040);
  for (int x = 3; x < 29; ++x) c.Set(x, 16, 0xE0E0E0);
  for (int y = 3; y < 29; ++y) c.Set(16, y, 0xE0E0E0);
  return platform::IconFromPixels(c.w, c.h, c.px.data());
}

platform::Picture MarkerIcon() {
  Canvas c(32, 32, kClear);
  c.Disc(16, 8, 6, 0x000000);
  c.Disc(16, 8, 5, 0x0000E0);
  c.Disc(14.5, 6.5, 1.5, 0xFFFFFF);
  for (int y = 13; y <= 16; ++y) c.HLine(16 - (16 - y) / 2, 16 + (16 - y) / 2, y, 0x000000);
  return platform::IconFromPixels(c.w, c.h, c.px.data());
}

platform::Picture TargetPointer() {
  Canvas c(32, 32, kClear);
  c.Disc(16, 16, 9.5, 0x000000, 6.5);
  c.Disc(16, 16, 8.5, 0xFFFFFF, 7.5);
  c.Set(16, 16, 0xFFFFFF);
  return platform::IconFromPixels(c.w, c.h, c.px.data());
}

platform::Picture ToolStrip() {
  constexpr int32_t kFace = 0xC0C0C0;
  Canvas c(180, 24, kFace);
  for (int i = 0; i < 8; ++i) {
    const double cx = i * 22.5 + 11.25, cy = 12;
    c.Disc(cx, cy, 10.5, 0x808080);
    c.Disc(cx - 0.5, cy - 0.5, 9.5, 0xFFFFFF);
    c.Disc(cx, cy, 9, 0xE0E0E0);
    const int x = static_cast<int>(cx), y = 12;
    // The sign of each tool, in the order of the strip's cells: zoom in,
    // range, zoom out, projection (a globe), layers (three stacked
    // sheets), map palette (four colour patches), place-name palette (a
    // letter over a coloured bar), guide map (a frame with its inset).
    switch (i) {
      case 0: c.HLine(x - 4, x + 4, y, 0); c.VLine(x, y - 4, y + 4, 0); break;
      case 1: c.HLine(x - 4, x + 4, y - 4, 0); c.HLine(x - 4, x + 4, y + 4, 0);
              c.VLine(x - 4, y - 4, y + 4, 0); c.VLine(x + 4, y - 4, y + 4, 0); break;
      case 2: c.HLine(x - 4, x + 4, y, 0); break;
      case 3: c.Disc(x + 0.5, y + 0.5, 5.5, 0xC08030);
              c.Disc(x + 0.5, y + 0.5, 5.5, 0, 4.5);
              c.HLine(x - 4, x + 4, y, 0); c.VLine(x, y - 4, y + 4, 0); break;
      case 4:
        for (int k = 0; k < 3; ++k) {
          const int top = y - 5 + 3 * k;
          for (int d = 0; d < 3; ++d) c.HLine(x - 5 + (2 - d), x + 3 + (2 - d), top + d, k == 0 ? 0x40A040 : 0);
        }
        break;
      case 5:
        for (int yy = y - 5; yy <= y - 1; ++yy) { c.HLine(x - 5, x - 1, yy, 0x40A040); c.HLine(x + 1, x + 5, yy, 0xC08030); }
        for (int yy = y + 1; yy <= y + 5; ++yy) { c.HLine(x - 5, x - 1, yy, 0x3080C0); c.HLine(x + 1, x + 5, yy, 0x40C0E0); }
        break;
      case 6:
        // An "A": two slopes and a bar, over a red line.
        for (int d = 0; d <= 7; ++d) { c.Set(x - d / 2, y - 5 + d, 0); c.Set(x + d / 2, y - 5 + d, 0); }
        c.HLine(x - 2, x + 2, y, 0);
        c.HLine(x - 5, x + 5, y + 4, 0x0000C0); c.HLine(x - 5, x + 5, y + 5, 0x0000C0); break;
      default:
        c.HLine(x - 5, x + 5, y - 4, 0); c.HLine(x - 5, x + 5, y + 4, 0);
        c.VLine(x - 5, y - 4, y + 4, 0); c.VLine(x + 5, y - 4, y + 4, 0);
        for (int yy = y - 3; yy <= y; ++yy) c.HLine(x - 4, x - 1, yy, 0xC08030);
        c.HLine(x - 4, x, y + 1, 0); c.VLine(x, y - 3, y + 1, 0); break;
    }
  }
  return platform::Picture::FromPixels(c.w, c.h, c.px.data());
}

}  // namespace AppImages
