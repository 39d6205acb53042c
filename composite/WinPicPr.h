#pragma once
// WinPicPr (composite control): circles and ellipses on either drawing
// target with one call, beside the shared procedures of geo/WinPicPr.h.
//
// Target picprn: 0 the picture passed, in its own scale, with its pen (fore
// colour, width, style, draw mode) and its fill style and colour, so a
// filled circle is a matter of the picture's fill settings; 1 the printer
// (the one passed last, else the program's), in its twips, after the
// picture's drawing state was copied to it (geo::WinPicPr::z_Printset: the
// pen becomes 4 x the picture's width - 3 printer dots); any other value
// draws nothing. Always a whole figure in the fore colour.
#include <cstdint>

#include "platform/Surface.h"

namespace composite::WinPicPr {

// A circle of radius around (x, y).
void DrawCircle(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y, int32_t radius,
                platform::Surface* printer = nullptr);

// An ellipse around (x, y): aspect below 1 makes radius the horizontal
// half-axis and radius x aspect the vertical one; above 1 radius is the
// vertical half-axis and radius / aspect the horizontal one; 1 a circle.
// The aspect goes to the surface in single precision.
void DrawCircleAspect(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y,
                      int32_t radius, double aspect, platform::Surface* printer = nullptr);

}  // namespace composite::WinPicPr
