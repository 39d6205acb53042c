#pragma once
// CPolyPrn: a polyline for the printer that leaves out what lies outside
// the printable area.
//
// The points are buffered (x, y in the printer's scale units, indexes from
// 0) and then drawn in one pass. The printable area is the printer's scale
// rectangle: a point is inside when ScaleLeft < x < ScaleLeft + ScaleWidth
// and ScaleTop < y < ScaleTop + ScaleHeight, all strict, so a point on the
// border is outside. Segments are drawn whole, never cut at the border:
//  - a segment ending inside is drawn (coming in from outside included);
//  - a segment leaving the area is drawn once, whole;
//  - a segment between two outside points is left out.
// Point 0 is never tested: the first segment is drawn only when point 1 is
// inside. Lines take the printer's fore colour and pen; copy the picture's
// state to it first (WinPicPr::z_Printset).
//
// One object serves one drawing call; it keeps nothing else.
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

namespace geo {

class CPolyPrn {
 public:
  // The point count. The buffer is made anew with count points at (0, 0); a
  // count of 0 or below leaves it empty and nothing is drawn.
  void setSu(int32_t count);
  // Point i; an index at or beyond the buffer grows it to i + 1 points,
  // keeping what it held (the count stays). A negative index is error 9
  // (subscript out of range); a buffer that cannot grow is error 7.
  void Polyline_Set(int32_t i, int32_t x, int32_t y);
  // Draws points 0..count-1 on the program's printer, or on another printer
  // surface. The current point ends at the last point. A step that fails
  // (the printer refusing a line) is passed over and the next one runs.
  void Polyline_Prn();
  void Polyline_Prn(platform::Surface& printer);

 private:
  std::vector<platform::PointL> p_;
  int32_t su_ = 0;
};

}  // namespace geo
