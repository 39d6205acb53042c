/*
 * Sends text, lines, polylines, polygons and circles to a picture or to a printer, picked by the
 * code in picprn. The picture path calls the surface directly; the printer path first settles
 * which printer is meant, then copies the picture's pen, fill and font onto it with z_Printset,
 * and then measures or draws. That order matters, because text sizes and line styles on the
 * printer come from the copied state. Polylines and polygons reach the printer through a CPolyPrn
 * that lives for one call.
 */
#include "geo/WinPicPr.h"

#include <algorithm>

#include "geo/CPolyPrn.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace geo::WinPicPr {

namespace {

constexpr int16_t kPicture = 0;
constexpr int16_t kPrinter = 1;
constexpr int32_t kBlack = 0x000000;

struct BoxMode {
  runtime::ustring_view text;  // upper case
  platform::LineBox box;
};
// Entries are compared as whole texts, so their order does not matter: "b" becomes "B" and matches
// just the outline entry.
constexpr BoxMode kBoxModes[] = {
    {u"BF", platform::LineBox::BoxFill},
    {u"B", platform::LineBox::Box},
};

platform::LineBox BoxOf(runtime::ustring_view mode) {
  const runtime::ustring upper = runtime::UCase(mode);
  for (const BoxMode& m : kBoxModes)
    if (upper == m.text) return m.box;
  return platform::LineBox::None;
}

// The printer of target 1: the one the caller aims at, else the program's.
platform::Surface& ThePrinter(platform::Surface* printer) {
  return printer ? *printer : platform::Printer::Default();
}

// The points a count may take from the array: never more than it holds.
int HeldCount(int64_t wanted, std::span<const platform::PointL> points) {
  // The minimum is taken in 64 bits, so a last index near the 32-bit limit plus one cannot wrap. A
  // negative count would come through unchanged; the callers turn away n of 0 or less first.
  return static_cast<int>(std::min<int64_t>(wanted, static_cast<int64_t>(points.size())));
}

}  // namespace

void z_Printset(const platform::Surface& pic) { z_Printset(pic, ThePrinter(nullptr)); }

void z_Printset(const platform::Surface& pic, platform::Surface& pr) {
  // Each setter runs under its own handler, so a property the printer refuses does not keep the
  // later ones from being copied.
  auto step = [](auto&& f) {
    runtime::ResumeNext(f, [](const runtime::Error& e) {
      if (e.number != runtime::ErrPrinter)
        platform::MsgBox(runtime::CStr(e.number), platform::vbOKOnly, runtime::ustring(u"z_Printset"));
    });
  };
  step([&] { pr.setDrawMode(pic.DrawMode()); });
  step([&] { pr.setDrawStyle(pic.DrawStyle()); });
  // The 64-bit literal widens the product before it is narrowed to 16 bits: a width of 8192 gives
  // 32765, which still fits, while 8193 gives 32769, which does not.
  step([&] { pr.setDrawWidth(runtime::CheckedInt16(pic.DrawWidth() * 4LL - 3)); });
  step([&] { pr.setFillColor(pic.FillColor()); });
  step([&] { pr.setFillStyle(pic.FillStyle()); });
  step([&] { pr.setFontName(pic.FontName()); });
  step([&] { pr.setFontBold(pic.FontBold()); });
  step([&] { pr.setFontCharset(pic.FontCharset()); });
  step([&] { pr.setFontItalic(pic.FontItalic()); });
  step([&] { pr.setFontSize(pic.FontSize()); });
  step([&] { pr.setForeColor(pic.ForeColor()); });
}

void GetTextSize(int16_t picprn, platform::TextSize& size, runtime::ustring_view text,
                 platform::Surface& pic, platform::Surface* printer) {
  if (picprn == kPicture) {
    size = pic.GetTextExtentPoint(text);
  } else if (picprn == kPrinter) {
    platform::Surface& pr = ThePrinter(printer);
    z_Printset(pic, pr);
    size.cx = runtime::CLng(pr.TextWidth(text));
    size.cy = runtime::CLng(pr.TextHeight(text));
  }
}

void DrawLine(int16_t picprn, platform::Surface& pic, int32_t x1, int32_t y1, int32_t x2,
              int32_t y2, bool relative, int32_t color, runtime::ustring_view box,
              platform::Surface* printer) {
  if (picprn != kPicture && picprn != kPrinter) return;
  // Summed as doubles: a relative corner never wraps round.
  const double ex = relative ? static_cast<double>(x1) + x2 : x2;
  const double ey = relative ? static_cast<double>(y1) + y2 : y2;
  const platform::LineBox mode = BoxOf(box);
  if (picprn == kPicture) {
    pic.Line(x1, y1, ex, ey, color, mode);
  } else {
    platform::Surface& pr = ThePrinter(printer);
    z_Printset(pic, pr);
    pr.Line(x1, y1, ex, ey, color, mode);
  }
}

void DrawText(int16_t picprn, int32_t x, int32_t y, runtime::ustring_view text,
              platform::Surface& pic, int32_t backColor, platform::Surface* printer) {
  using platform::LineBox;
  const double X = x, Y = y;
  if (picprn == kPicture) {
    if (backColor >= 0) {
      const platform::TextSize sz = pic.GetTextExtentPoint(text);
      // The frame is what the coloured box leaves uncovered, so black must come first. With X = 10
      // and a text width of 30 the black box runs from 9 to 41 and the coloured one from 10 to 40.
      pic.Line(X - 1, Y - 1, X - 1 + (sz.cx + 2.0), Y - 1 + (sz.cy + 2.0), kBlack, LineBox::BoxFill);
      pic.Line(X, Y, X + sz.cx, Y + sz.cy, backColor, LineBox::BoxFill);
    }
    pic.setCurrentX(X);
    pic.setCurrentY(Y);
    pic.Print(text);
  } else if (picprn == kPrinter) {
    const double u = platform::Screen::TwipsPerPixelX();
    platform::Surface& pr = ThePrinter(printer);
    z_Printset(pic, pr);
    if (backColor >= 0) {
      const double w = runtime::CLng(pr.TextWidth(text));
      const double h = runtime::CLng(pr.TextHeight(text));
      // This replaces the fill colour just copied from the picture; the next z_Printset puts the
      // picture's colour back.
      pr.setFillColor(kBlack);
      pr.Line(X - u, Y - u, X - u + (w + 2 * u), Y - u + (h + 2 * u), kBlack, LineBox::BoxFill);
      pr.setFillColor(backColor);
      pr.Line(X, Y, X + w, Y + h, backColor, LineBox::BoxFill);
    }
    pr.setCurrentX(X);
    pr.setCurrentY(Y);
    pr.Print(text);
  }
}

void DrawPolyline(int16_t picprn, platform::Surface& pic, std::span<const platform::PointL> points,
                  int32_t n, platform::Surface* printer) {
  if (n <= 0) return;
  // n is a last index, so n + 1 points are wanted: n = 3 takes four points, or three when the
  // array holds just three.
  const int count = HeldCount(static_cast<int64_t>(n) + 1, points);
  if (picprn == kPicture) {
    pic.Polyline(points.data(), count);
  } else if (picprn == kPrinter) {
    platform::Surface& pr = ThePrinter(printer);
    z_Printset(pic, pr);
    CPolyPrn line;
    line.setSu(count);
    for (int i = 0; i < count; ++i) line.Polyline_Set(i, points[i].x, points[i].y);
    line.Polyline_Prn(pr);
  }
}

void DrawPolygon(int16_t picprn, platform::Surface& pic, std::span<const platform::PointL> points,
                 int32_t n, platform::Surface* printer) {
  if (n <= 0) return;
  const int count = HeldCount(n, points);
  // An empty array gives a count of 0 even when n is positive, and the closing step below reads
  // points[0].
  if (count <= 0) return;
  if (picprn == kPicture) {
    pic.Polygon(points.data(), count);
  } else if (picprn == kPrinter) {
    platform::Surface& pr = ThePrinter(printer);
    z_Printset(pic, pr);
    CPolyPrn outline;
    // One more place than there are corners: a triangle fills indexes 0 to 2, and index 3 repeats
    // point 0 to close the outline.
    outline.setSu(count + 1);
    for (int i = 0; i < count; ++i) outline.Polyline_Set(i, points[i].x, points[i].y);
    outline.Polyline_Set(count, points[0].x, points[0].y);
    outline.Polyline_Prn(pr);
  }
}

void DrawCircle(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y, int32_t radius,
                platform::Surface* printer) {
  DrawCircleAspect(picprn, pic, x, y, radius, 1.0, printer);
}

void DrawCircleAspect(int16_t picprn, platform::Surface& pic, int32_t x, int32_t y,
                      int32_t radius, double aspect, platform::Surface* printer) {
  // Both targets end in the same Circle call; the printer must have the picture's state before it
  // gets there.
  platform::Surface* s = nullptr;
  if (picprn == kPicture) {
    s = &pic;
  } else if (picprn == kPrinter) {
    s = &ThePrinter(printer);
    z_Printset(pic, *s);
  } else {
    return;
  }
  // The drawing surface took singles: the values pass through float.
  s->Circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), {}, {}, {},
            static_cast<float>(aspect));
}

}  // namespace geo::WinPicPr
