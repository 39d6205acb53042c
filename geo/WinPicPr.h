#pragma once
// WinPicPr: one set of drawing procedures for the two drawing targets.
//
// Every procedure takes the target first:
//  - 0: the picture (any surface: a picture box, a form) that is passed, in
//    that picture's scale units, with its own pen, brush and font;
//  - 1: the printer, in the printer's scale units (twips with the origin
//    at the margins' corner): the one passed last, or the program's printer
//    (platform::Printer::Default()) when none is passed, so that a drawing
//    aimed at another printer lands there whole. The pen still lives on the
//    picture: its drawing state is copied to the printer (z_Printset)
//    before each output, so the picture is passed here too;
//  - any other value draws nothing and measures nothing.
//
// Degenerate cases: a polyline needs a last index above 0, a polygon a
// point count above 0; otherwise nothing is drawn. A count that reaches
// beyond the point array is held to the points the array has.
// Errors of the drawing itself (a print job that cannot start: 482) reach
// the caller as runtime::Error; only z_Printset handles its own.
#include <cstdint>
#include <span>

#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace geo::WinPicPr {

// Width and height of text on the target: on the picture the device extent
// of its code page 932 bytes in pixels, in the picture's current font; on
// the printer TextWidth and TextHeight in twips, rounded (halves to even),
// in the font copied from the picture. Another target leaves size as it is.
void GetTextSize(int16_t picprn, platform::TextSize& size, runtime::ustring_view text,
                 platform::Surface& pic, platform::Surface* printer = nullptr);

// A line from (x1, y1) to (x2, y2), or to (x1 + x2, y1 + y2) when relative
// (x2, y2 are then a width and a height), in color. box, in any letter case:
// "BF" a box filled with the colour, "B" a box outline, anything else a line.
void DrawLine(int16_t picprn, platform::Surface& pic, int32_t x1, int32_t y1, int32_t x2,
              int32_t y2, bool relative, int32_t color, runtime::ustring_view box,
              platform::Surface* printer = nullptr);

// Text with its top-left corner at (x, y), printed in the target's font and
// fore colour. A backColor of 0 or above first draws a box of that colour
// under the text with a black frame one screen pixel wide around it (on
// the picture: one pixel; on the printer: the screen's twips per pixel); a
// negative backColor (-1 for none) draws no box. The current point is left
// where Print leaves it (ScaleLeft on the next line).
void DrawText(int16_t picprn, int32_t x, int32_t y, runtime::ustring_view text,
              platform::Surface& pic, int32_t backColor, platform::Surface* printer = nullptr);

// The line through points 0..n (n is the last index, so n = 1 is one
// segment). On the picture with its pen; on the printer through CPolyPrn,
// which leaves out segments outside the printable area.
void DrawPolyline(int16_t picprn, platform::Surface& pic, std::span<const platform::PointL> points,
                  int32_t n, platform::Surface* printer = nullptr);

// The closed figure through points 0..n-1 (n is the number of points). On
// the picture outlined with its pen and filled with its fill colour and
// style; on the printer an outline only, back to point 0, through CPolyPrn.
void DrawPolygon(int16_t picprn, platform::Surface& pic, std::span<const platform::PointL> points,
                 int32_t n, platform::Surface* printer = nullptr);

// A circle of radius around (x, y), a whole figure in the fore colour: on
// the picture with its pen and its fill style and colour (so a filled
// circle is a matter of the picture's fill settings); on the printer in
// twips with the pen copied from the picture.
void DrawCircle(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y, int32_t radius,
                platform::Surface* printer = nullptr);

// An ellipse around (x, y), drawn as DrawCircle draws: aspect below 1 makes
// radius the horizontal half-axis and radius x aspect the vertical one;
// above 1 radius is the vertical half-axis and radius / aspect the
// horizontal one; 1 a circle. The aspect goes to the surface in single
// precision.
void DrawCircleAspect(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y,
                      int32_t radius, double aspect, platform::Surface* printer = nullptr);

// Copies the picture's drawing state to the printer, one step each, in this
// order: draw mode, pen style, pen width (picture width x 4 - 3, for the
// printer's smaller dots: 1 stays 1, 2 becomes 5), fill colour, fill style,
// font name, bold, character set, italic, font size, fore colour. A step
// that fails with the printer error (482) is passed over silently; any other
// failure shows a message box with the error number, titled "z_Printset",
// and the next step runs.
void z_Printset(const platform::Surface& pic);
// The same onto another printer surface.
void z_Printset(const platform::Surface& pic, platform::Surface& printer);

}  // namespace geo::WinPicPr
