/*
 * Buffers points and draws them as a chain of segments, passing over those with both ends outside
 * the printer's scale rectangle. setSu comes first, because it clears the points already set;
 * Polyline_Set then fills them and Polyline_Prn draws them.
 */
#include "geo/CPolyPrn.h"

#include <new>
#include <stdexcept>

#include "platform/Printer.h"
#include "runtime/Error.h"

namespace geo {

void CPolyPrn::setSu(int32_t count) {
  su_ = count;
  p_.assign(count > 0 ? static_cast<size_t>(count) : 0, platform::PointL{0, 0});
}

void CPolyPrn::Polyline_Set(int32_t i, int32_t x, int32_t y) {
  if (i < 0) throw runtime::Error(runtime::ErrSubscript);
  const auto at = static_cast<size_t>(i);
  if (at >= p_.size()) {
    try {
      p_.resize(at + 1, platform::PointL{0, 0});
    } catch (const std::bad_alloc&) {
      throw runtime::Error(runtime::ErrOutOfMemory);
    } catch (const std::length_error&) {
      throw runtime::Error(runtime::ErrOutOfMemory);
    }
  }
  p_[at] = {x, y};
}

void CPolyPrn::Polyline_Prn() { Polyline_Prn(platform::Printer::Default()); }

void CPolyPrn::Polyline_Prn(platform::Surface& printer) {
  // The buffer only ever grows past the count, so every index below the
  // count is held.
  const int32_t count = su_;
  if (count <= 0) return;
  // Sets the start of the first segment without drawing; each later LineTo starts from the current
  // point.
  runtime::ResumeNext([&] {
    printer.setCurrentX(p_[0].x);
    printer.setCurrentY(p_[0].y);
  });
  const double left = printer.ScaleLeft(), top = printer.ScaleTop();
  const double right = left + printer.ScaleWidth(), bottom = top + printer.ScaleHeight();
  bool lastInside = false;
  for (int32_t i = 1; i < count; ++i) {
    const double x = p_[i].x, y = p_[i].y;
    const bool inside = left < x && x < right && top < y && y < bottom;
    if (inside || lastInside) {
      runtime::ResumeNext([&] { printer.LineTo(x, y); });
    } else {
      // The current point moves even when nothing is drawn. With points outside, outside, inside,
      // the last segment must start at the second point, not at the first.
      runtime::ResumeNext([&] {
        printer.setCurrentX(x);
        printer.setCurrentY(y);
      });
    }
    lastInside = inside;
  }
}

}  // namespace geo
