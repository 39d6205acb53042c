#include "composite/WinPicPr.h"

#include "geo/WinPicPr.h"
#include "platform/Printer.h"

namespace composite::WinPicPr {

namespace {

constexpr int16_t kPicture = 0;
constexpr int16_t kPrinter = 1;

// The surface a target draws on, with the picture's pen copied to a
// printer; null for a target that draws nothing.
platform::Surface* Target(int16_t picprn, platform::Surface& pic, platform::Surface* printer) {
  if (picprn == kPicture) return &pic;
  if (picprn != kPrinter) return nullptr;
  platform::Surface& pr = printer ? *printer : platform::Printer::Default();
  geo::WinPicPr::z_Printset(pic, pr);
  return &pr;
}

}  // namespace

void DrawCircle(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y, int32_t radius,
                platform::Surface* printer) {
  DrawCircleAspect(picprn, pic, x, y, radius, 1.0, printer);
}

void DrawCircleAspect(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y,
                      int32_t radius, double aspect, platform::Surface* printer) {
  platform::Surface* s = Target(picprn, pic, printer);
  if (!s) return;
  // The drawing surface took singles: the values pass through float.
  s->Circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), {}, {}, {},
            static_cast<float>(aspect));
}

}  // namespace composite::WinPicPr
