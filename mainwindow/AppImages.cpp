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
    // The sign of each tool: zoom in, range, zoom out, centre, north up,
    // position, guide map, map tools.
    switch (i) {
      case 0: c.HLine(x - 4, x + 4, y, 0); c.VLine(x, y - 4, y + 4, 0); break;
      case 1: c.HLine(x - 4, x + 4, y - 4, 0); c.HLine(x - 4, x + 4, y + 4, 0);
              c.VLine(x - 4, y - 4, y + 4, 0); c.VLine(x + 4, y - 4, y + 4, 0); break;
      case 2: c.HLine(x - 4, x + 4, y, 0); break;
      case 3: c.Disc(x + 0.5, y + 0.5, 2, 0); break;
      case 4: c.VLine(x, y - 5, y + 4, 0x0000C0); c.HLine(x - 2, x + 2, y - 3, 0x0000C0); break;
      case 5: c.HLine(x - 5, x + 5, y, 0); c.VLine(x, y - 5, y + 5, 0); c.Disc(x + 0.5, y + 0.5, 3, 0, 2); break;
      case 6: c.HLine(x - 4, x + 4, y - 3, 0); c.HLine(x - 4, x + 4, y + 3, 0);
              c.VLine(x - 4, y - 3, y + 3, 0); c.VLine(x + 4, y - 3, y + 3, 0); c.Disc(x + 2.5, y - 0.5, 1.5, 0x0000C0); break;
      default: c.HLine(x - 4, x + 4, y + 3, 0); c.Set(x - 3, y + 2, 0); c.Set(x - 2, y + 1, 0);
               c.Set(x - 1, y, 0); c.Set(x, y - 1, 0); c.Set(x + 1, y - 2, 0); c.Set(x + 2, y - 3, 0); break;
    }
  }
  return platform::Picture::FromPixels(c.w, c.h, c.px.data());
}

}  // namespace AppImages
