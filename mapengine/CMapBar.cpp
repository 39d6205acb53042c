#include "mapengine/CMapBar.h"

#include <cmath>

#include "geo/CLhtPic.h"
#include "geo/WinPicPr.h"
#include "mapengine/CMapComm.h"
#include "platform/Application.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

// From the first two digits of a length code to the next round length:
// the factor and the divisions of the new length.
struct RoundStep {
  const char16_t* lead;
  double factor;
  int16_t divisions;
};
const RoundStep kRoundSteps[] = {
    {u"10", 1.5, 3},     {u"15", 2 / 1.5, 4}, {u"20", 3.0 / 2, 3},
    {u"30", 5.0 / 3, 5}, {u"50", 8.0 / 5, 4}, {u"80", 10.0 / 8, 5},
};

constexpr int32_t kMinPixels = 120;
constexpr int16_t kPartDIS = CMapComm::DIS;
constexpr int32_t kBlackStyle = 999;
constexpr int16_t kTrue = -1;

int32_t N(double v) { return runtime::CLng(v); }

double PerKm(bool mile, int32_t tpp) {
  return CMapBar::kPixelsPerKm15 * 15 / tpp * (mile ? CMapBar::kKmPerMile : 1);
}

}  // namespace

int32_t CMapBar::TwipsPerPixel(const geo::CLhtPic& lpx) {
  const double perLht = lpx.picbaiptwx();
  const double picbai = lpx.picbai();
  if (perLht > 0 && picbai > 0 && std::isfinite(picbai / perLht)) {
    const double t = std::round(picbai / perLht);
    if (t >= 1 && t <= 1000) return static_cast<int32_t>(t);
  }
  const int32_t screen = platform::Screen::TwipsPerPixelX();
  return screen > 0 ? screen : 15;
}

CMapBar::Length CMapBar::ChooseLength(double bai, bool mile, double textWidth, int32_t tpp) {
  const double perKm = PerKm(mile, tpp);
  Length r;
  int32_t d = 10;
  // The lengths grow geometrically: a scale that allows no length ends in
  // an overflow of d (error 6), never in an endless search.
  for (;;) {
    const runtime::ustring lead = runtime::Left(runtime::CStr(d), 2);
    const RoundStep* step = nullptr;
    for (const RoundStep& s : kRoundSteps)
      if (lead == s.lead) step = &s;
    if (!step) throw runtime::Error(runtime::ErrOverflow);  // cannot happen from 10
    d = N(d * step->factor);
    r.n = step->divisions;
    r.g = d / 10.0;
    r.f = N(r.g / bai * perKm);
    if (r.f > textWidth && r.f >= kMinPixels) return r;
  }
}

void CMapBar::BarScale(CMapComm& mlcX, runtime::ustring_view bais, runtime::ustring_view prjs,
                       double bai) {
  using geo::WinPicPr::DrawLine;
  using geo::WinPicPr::DrawText;
  using geo::WinPicPr::GetTextSize;
  geo::Cpal& pal = mlcX.Pal();
  if (pal.Get_Sel(kPartDIS) != kTrue) return;
  platform::PictureBox* picp = mlcX.Mappic();
  geo::CLhtPic* lpx = mlcX.lpx();
  if (!picp || !lpx) return;
  platform::Surface& pic = *picp;
  const int16_t target = mlcX.Picprn();
  // On paper the bar goes to the printer the drawing context prints on.
  platform::Surface* const pr = target == 1 ? &mlcX.printer() : nullptr;
  const int32_t tpp = TwipsPerPixel(*lpx);
  const int32_t u = target == 0 ? 1 : tpp;

  if (target == 0) {
    pic.setDrawWidth(1);
    pic.setDrawStyle(platform::vbSolid);
  }
  mlcX.MapColor(kPartDIS);
  pal.setPno(kPartDIS);
  const float partSize = pal.FontSize();

  platform::TextSize k{0, 0};
  GetTextSize(target, k, u"K", pic, pr);
  const int32_t kw = k.cx, kh = k.cy;
  platform::TextSize scaleText{0, 0};
  GetTextSize(0, scaleText, runtime::ustring(u"[") + runtime::ustring(bais) + u"]", pic, pr);
  pic.setFontSize(partSize - 1);

  const Length len = ChooseLength(bai, mileHyoji_, scaleText.cx, tpp);
  const runtime::ustring t = runtime::CStr(len.g);
  platform::TextSize size{0, 0};
  GetTextSize(target, size, t, pic, pr);
  const int32_t lw = size.cx;
  const int32_t l = N(len.g / lpx->bai() * PerKm(mileHyoji_, tpp));

  const int32_t W = l + 7 * kw + lw / 2;
  const int32_t h = 4 * kh;
  // The map's width and height on the target. A printed map is framed
  // kPrintFramePixels screen pixels inside the picture, everything beyond
  // the frame whited out: the box stands on that frame.
  int32_t mapW = 2 * lpx->psmx(), mapH = 2 * lpx->psmy();
  if (target == 1) {
    mapW -= kPrintFramePixels * platform::Screen::TwipsPerPixelX();
    mapH -= kPrintFramePixels * platform::Screen::TwipsPerPixelY();
  }
  const int32_t x0 = barScalePos_ == 1 ? mapW - W - u : 0;
  const int32_t y0 = mapH - h - u;
  box_ = {x0, y0, W, h, x0 + 3 * kw, l, u, len};

  mlcX.MapColor(kBlackStyle);
  DrawLine(target, pic, x0, y0, W, h, true, pic.ForeColor(), u"BF", pr);
  mlcX.MapColor(kPartDIS);
  DrawLine(target, pic, x0 + u, y0 + u, W - 2 * u, h - 2 * u, true, pic.ForeColor(), u"BF", pr);

  // Texts centred on the box: the scale a point larger, then the
  // projection name at the part's size.
  mlcX.MapColor(kBlackStyle);
  auto centred = [&](runtime::ustring_view text, double top) {
    platform::TextSize s{0, 0};
    GetTextSize(target, s, text, pic, pr);
    DrawText(target, N(x0 + W / 2.0 - s.cx / 2.0), N(top), text, pic, -1, pr);
  };
  pic.setFontSize(partSize + 1);
  centred(bais, y0 + N(1.7 * kh));
  pic.setFontSize(partSize);
  centred(runtime::ustring(u"[") + runtime::ustring(prjs) + u"]", y0 + N(2.8 * kh));

  // The bar with its labels: smaller labels for more divisions.
  pic.setFontSize(partSize - 1 - len.n / 5);
  const int32_t yl = y0 + N(0.2 * kh);
  const int32_t xs = x0 + 3 * kw;
  auto labelAt = [&](runtime::ustring_view text, double x) {
    platform::TextSize s{0, 0};
    GetTextSize(target, s, text, pic, pr);
    DrawText(target, N(x - s.cx / 2.0), yl, text, pic, -1, pr);
  };
  labelAt(u"0", xs);
  {
    platform::TextSize s{0, 0};
    GetTextSize(target, s, t, pic, pr);
    DrawText(target, N(xs + l - s.cx / 2.0), yl, t + (mileHyoji_ ? u"mile" : u"Km"), pic, -1, pr);
  }
  const int32_t black = pic.ForeColor();
  DrawLine(target, pic, xs, y0 + 4 * u + kh, l, u, true, black, u"BF", pr);
  for (int16_t i = 0; i <= len.n; ++i) {
    const runtime::ustring label = runtime::Trim(runtime::CStr(len.g * i / len.n));
    const double xi = xs + static_cast<double>(l) * i / len.n;
    labelAt(label, xi);
    DrawLine(target, pic, N(xi), y0 + kh, 0, 4 * u, true, black, u"", pr);
  }
}

}  // namespace mapengine
