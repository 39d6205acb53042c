// Steep views: the shaded 3-D mountains, drawn far ones first at the end
// of a steep pass, and the sky of the flight view.
#include <algorithm>
#include <cmath>
#include <vector>

#include "composite/CMapShsMk.h"
#include "geo/WinPicPr.h"
#include "platform/Application.h"
#include "runtime/Clock.h"
#include "runtime/Number.h"

namespace composite {

namespace {

constexpr const char16_t* kSky = u"InmapdatFillsky";
constexpr int16_t kPicture = 0;
constexpr int kSlot3dMountain = 69;
constexpr int32_t kWhite = 0xFFFFFF;
// In the flight view only the nearest of the far too many mountains count.
constexpr std::size_t kFlightMountains = 300;

using runtime::CLng;

struct Triangle {
  platform::PointL p[3];
};

}  // namespace

// ---- one mountain ------------------------------------------------------------------

void CMapShsMk::Yama3d(int32_t j, int16_t picprn) {
  const PsItem& item = psn_[std::size_t(j)];
  const PsPoint at = psnop_[std::size_t(j)];
  platform::Surface& pic = *mappic_;
  const double a = item.Offxd, p = item.Pbai, s = bankSine_;
  const int32_t x = at.x, y = at.y;
  pic.setFillStyle(platform::vbFSSolid);
  const int32_t w = CLng(a * 3 * p);
  if (w <= 3) return;  // too small to show, name included
  const int32_t h = CLng(a * lpPsype_ * p);
  const int32_t e = CLng((1 - s) * w / 2);
  const double q = std::min(p * p, 1.0);
  const int32_t g = CLng(a * 2.6 * lpFukrad_ * q);
  // A near mountain seen from low shows its back faces too.
  const bool tall = p * lpFukrad_ > 0.5 && h < g;
  const int32_t ws = CLng(w * s), es = CLng(e * s), gs = CLng(g * s);

  auto triangle = [&](platform::PointL a0, platform::PointL a1, platform::PointL a2) {
    const platform::PointL pts[3] = {a0, a1, a2};
    geo::WinPicPr::DrawPolygon(picprn, pic, pts, 3, &ThePrinter());
  };
  pic.setForeColor(shades_[1]);
  pic.setFillColor(shades_[2]);
  const platform::PointL P0{CLng(x - h * s), y - h};
  platform::PointL P1{x - w, y + ws};
  platform::PointL P2{P0.x - e + gs, y + g + es};
  const platform::PointL front = P2;
  triangle(P0, P1, P2);
  if (tall) {
    P2.y = y - g + es;
    triangle(P0, P1, P2);
    P1 = {P0.x + gs + e, y - g - es};
    pic.setFillColor(shades_[1]);
    triangle(P0, P1, P2);
  } else {
    pic.setFillColor(shades_[1]);
  }
  P1 = front;
  P2 = {P0.x + e + gs, y + g - es};
  triangle(P0, P1, P2);
  pic.setFillColor(shades_[0]);
  P1 = {x + w, y - ws};
  triangle(P0, P1, P2);
  if (tall) {
    P2 = {P0.x + gs + e, y - g};
    triangle(P0, P1, P2);
  }

  // Names of far mountains, and of minor ones while the view is wide, stay off.
  // In single precision, as the factor is kept: 0.2 itself is not near enough.
  if (!(item.Pbai > 0.2f) || item.Sname.empty()) return;
  if (!(level_ >= item.Plevel / std::sqrt(p) - lpPicbai_ + 1)) return;
  pal_.setPno(mpYama_);
  pic.setForeColor(pal_.FontColor());
  if (picprn == kPicture)
    pic.TextOut(P0.x - w88_ / 2, P0.y + h88_, item.Sname);
  else
    geo::WinPicPr::DrawText(picprn, P0.x - w88_ / 2, P0.y + h88_, item.Sname, pic, -1, &ThePrinter());
}

// ---- the steep view's mountains, far ones first -----------------------------------

void CMapShsMk::Yama3dSorted(int32_t last, int16_t picprn) {
  platform::Surface& pic = *mappic_;
  pic.setForeColor(shades_[1]);
  pic.setFillColor(shades_[1]);
  pic.setDrawWidth(1);
  pic.setDrawStyle(platform::vbSolid);
  pic.setFillStyle(platform::vbFSSolid);

  struct Entry {
    int32_t index;
    float key;
  };
  std::vector<Entry> v;
  for (int32_t j = 0; j <= last; ++j) {
    const PsItem& it = psn_[std::size_t(j)];
    if (it.Kaku == kSlot3dMountain && double(it.Pbai) * it.Offxd > 5) v.push_back({j, it.Pbai});
  }
  if (v.empty()) return;
  // A Shell sort on the perspective factor with gaps 1, 4, 13, 40, ...
  const std::size_t n = v.size();
  std::size_t gap = 1;
  while (gap * 3 + 1 < n) gap = gap * 3 + 1;
  for (; gap > 0; gap = std::size_t(runtime::CLng(double(gap) / 3))) {
    for (std::size_t i = gap; i < n; ++i) {
      const Entry e = v[i];
      std::size_t k = i;
      while (k >= gap && v[k - gap].key > e.key) {
        v[k] = v[k - gap];
        k -= gap;
      }
      v[k] = e;
    }
  }
  const std::size_t first = (n > kFlightMountains && lpZarja_ != 0) ? n - kFlightMountains : 0;
  for (std::size_t i = first; i < n; ++i) Yama3d(v[i].index, picprn);
}

// ---- the flight view's sky -------------------------------------------------------------

void CMapShsMk::InmapdatFillsky(int16_t picprn) {
  Step(kSky, [&] {
    if (picprn == kPicture) {
      FillskyOn(*mappic_, mappic_->PixelWidth(), mappic_->PixelHeight(), 1, false);
    } else {
      // The printed sky is the screen's in twips: a band line, a dot and a
      // step upwards each a screen pixel's worth of the page.
      platform::Surface& pr = ThePrinter();
      FillskyOn(pr, pr.ScaleWidth(), pr.ScaleHeight(), platform::Screen::TwipsPerPixelX(), true);
    }
  });
}

void CMapShsMk::FillskyOn(platform::Surface& s, double W, double H, double u, bool printer) {
  const int32_t y0 = CLng(lpChipy_ + lpChipx_ * bankSine_);
  const int32_t y1 = CLng(lpChipy_ - (W - lpChipx_) * bankSine_);
  if (y0 < 0 && y1 < 0) return;            // the horizon lies above the picture
  if (y0 > 1.5 * H && y1 > 1.5 * H) return;  // or far below it
  int32_t r = colSky_ & 0xFF, g = (colSky_ >> 8) & 0xFF, b = (colSky_ >> 16) & 0xFF;
  const int32_t n = runtime::CInt(H / u / 3);
  // A blue sky pales towards the horizon; any other stays one colour.
  const bool gradient = b >= 160;
  if (gradient) r = 255 - r, g = 255 - g, b = 255 - b;
  const int pen = s.DrawWidth();
  // On the printer each band line is as thick as a screen pixel.
  if (printer) s.setDrawWidth(std::max(1, int(std::ceil(u / s.TwipsPerPixelY()))));
  double e0 = y0, e1 = y1;
  int32_t colour = colSky_;
  for (int32_t k = 0; k <= n; ++k) {
    Step(kSky, [&] {
      if (gradient) {
        const double f = n > 0 ? double(k) / n : 0;
        colour = runtime::RGB(runtime::CInt(255 - r * f), runtime::CInt(255 - g * f),
                              runtime::CInt(255 - b * f));
      }
      s.setFillColor(colour);
      s.setForeColor(colour);
      s.Line(0, e0, W, e1);
    });
    e0 -= u;
    e1 -= u;
  }
  Step(kSky, [&] {
    if (e0 < 0 && e1 < 0) return;
    // The rest of the sky above the band, in its last colour.
    if (!printer) {
      s.setFillStyle(platform::vbFSSolid);
      const platform::PointL rest[4] = {
          {0, CLng(e0)}, {CLng(W), CLng(e1)}, {CLng(W), -1}, {0, -1}};
      s.Polygon(rest, 4);
    } else {
      for (; e0 >= 0 || e1 >= 0; e0 -= u, e1 -= u) s.Line(0, e0, W, e1);
    }
  });
  if (printer) s.setDrawWidth(pen);
  Step(kSky, [&] {
    // Stars of the sky: a thousandth of the picture's pixels, above the horizon.
    const double wp = W / u, hp = H / u;
    const int32_t m = int32_t((int64_t(wp) * int64_t(hp)) / 1000);
    for (int32_t t = 0; t <= m; ++t) {
      const int32_t x = CLng(runtime::Rnd() * wp), y = CLng(runtime::Rnd() * hp);
      if (y0 - (y0 - y1) * (x * u) / W > y * u) {
        if (!printer) {
          s.SetPixel(x + 1, y + 1, kWhite);
        } else {
          const double px = (x + 1) * u, py = (y + 1) * u;
          s.Line(px, py, px + u - 1, py + u - 1, kWhite, platform::LineBox::BoxFill);
        }
      }
    }
  });
}

}  // namespace composite
