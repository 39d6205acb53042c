// Star dots: graded dots or discs by magnitude and colour class.
#include <cmath>

#include "composite/CMapShsMk.h"
#include "geo/WinPicPr.h"
#include "platform/Application.h"
#include "runtime/Number.h"

namespace composite {

namespace {

constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0x808080, kDarkGrey = 0x404040;

// Colour classes: red, green and blue as multiples of the brightness.
struct StarClass {
  double r, g, b;
};
StarClass ClassOf(int32_t cls) {
  switch (cls) {
    case 1: return {0.8, 1.1, 1.1};
    case 3: return {1.05, 1.05, 0.9};
    case 4: return {1.1, 1.1, 0.8};
    case 5: return {1.15, 1, 0.85};
    case 6: return {1.2, 0.9, 0.9};
    default: return {1, 1, 1};
  }
}

// The colour of a star of brightness value b (lower is brighter).
int32_t StarColour(double b, int32_t cls) {
  const int32_t v = std::min(runtime::CLng(std::sqrt(std::pow(2.5, 15 - b))), 210);
  const StarClass c = ClassOf(cls);
  return runtime::RGB(runtime::CInt(c.r * v), runtime::CInt(c.g * v), runtime::CInt(c.b * v));
}

// The disc radius of a magnitude; the rows are tried from the top, both
// ends included.
int32_t DiscRadius(double m) {
  struct Row {
    double low, high;
    int32_t radius;
  };
  constexpr Row rows[] = {{-10000, 1, 5}, {1, 2, 4}, {2, 3, 3}, {3, 4, 2}, {4, 5, 1}};
  for (const Row& row : rows)
    if (m >= row.low && m <= row.high) return row.radius;
  return 0;
}

enum class DotForm { Box, GreyCross, DarkCross, Pixel, None };
DotForm DotFormOf(float d) {
  if (d >= -10000 && d <= 1) return DotForm::Box;
  if (d >= 1 && d <= 2) return DotForm::GreyCross;
  if (d >= 2 && d <= 4) return DotForm::DarkCross;
  if (d >= 4 && d <= 10) return DotForm::Pixel;
  return DotForm::None;
}

}  // namespace

void CMapShsMk::StarDot(int32_t j, int16_t picprn) {
  const PsItem& item = psn_[std::size_t(j)];
  const PsPoint at = psnop_[std::size_t(j)];
  platform::Surface& pic = *mappic_;
  const int32_t x = at.x, y = at.y;
  const int32_t cls = item.Col / 10000;
  const double m = double(item.Col % 10000) / 100 - 10;
  // Screen pixels become a screen pixel's worth of twips on the printer.
  const int32_t u = picprn == 0 ? 1 : platform::Screen::TwipsPerPixelX();
  pic.setDrawWidth(1);

  if (starPat_ == 3 || starPat_ == 4) {
    const int32_t fore = pic.ForeColor();
    pic.setFillStyle(platform::vbFSSolid);
    const int32_t colour = starPat_ == 3 ? StarColour(-1, cls) : kWhite;
    pic.setFillColor(colour);
    pic.setForeColor(colour);
    const int32_t radius = DiscRadius(m);
    if (radius > 0)
      geo::WinPicPr::DrawCircle(picprn, pic, x, y, radius * u, &ThePrinter());
    else
      Dot(picprn, x, y, 0, 0, pic.FillColor());
    pic.setForeColor(fore);
    if (!item.Sname.empty()) NameBeside(picprn, at, 7, item.Sname);
    return;
  }

  const double b = std::log(double(lpBai_)) + m - 7 - starVol_;
  int32_t colour = kBlack;
  if (starPat_ == 0) colour = StarColour(b, cls);
  else if (starPat_ == 1 || starPat_ == 2) colour = StarColour(b - 2, cls);
  // The far edge of a box of screen pixels: the pixel itself on the screen.
  const int32_t far = picprn == 0 ? 0 : runtime::CLng(PrintedSpan(ThePrinter(), u));
  auto box = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
    // Pixel columns x1..x2 and rows y1..y2 of the screen.
    geo::WinPicPr::DrawLine(picprn, pic, x + x1 * u, y + y1 * u, x + x2 * u + far, y + y2 * u + far,
                            false, c, u"BF", &ThePrinter());
  };
  auto cross = [&](int32_t arms) {
    Dot(picprn, x, y, 0, 0, colour);
    Dot(picprn, x, y, -1, 0, arms);
    Dot(picprn, x, y, 1, 0, arms);
    Dot(picprn, x, y, 0, -1, arms);
    Dot(picprn, x, y, 0, 1, arms);
  };
  switch (DotFormOf(float(b))) {
    case DotForm::Box:
      box(0, 0, 1, 1, colour);
      box(-1, 0, -1, 1, kGrey);
      box(0, -1, 1, -1, kGrey);
      box(2, 0, 2, 1, kGrey);
      box(0, 2, 1, 2, kGrey);
      break;
    case DotForm::GreyCross:
      cross(kGrey);
      break;
    case DotForm::DarkCross:
      cross(kDarkGrey);
      break;
    case DotForm::Pixel:
      Dot(picprn, x, y, 0, 0, colour);
      break;
    case DotForm::None:
      break;
  }
  if (!item.Sname.empty()) NameBeside(picprn, at, 5, item.Sname);
}

}  // namespace composite
