// The drawing pass: MarkSlots from 73 down to 0, one item at a time in
// its style, lines and areas, and the printer's side of each.
#include <algorithm>
#include <cmath>

#include "composite/CMapShsMk.h"
#include "geo/CPolyPrn.h"
#include "geo/WinPicPr.h"
#include "platform/Application.h"
#include "platform/Printer.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

namespace {

constexpr const char16_t* kPass = u"psetshspp";
constexpr const char16_t* kSetUp = u"z_Mpset";
constexpr const char16_t* kItem = u"z_Psetshspp_pic";
constexpr const char16_t* kLine = u"z_psetshspp_zline";

constexpr int16_t kPicture = 0;
constexpr int16_t kPrinter = 1;
constexpr int kTopSlot = 73;
constexpr int kCell = 16;          // a mark cell of the sheet, pixels
constexpr int kCellsPerRow = 20;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr double kPoint = -1, kLineEnd = -2, kBreak = -3;  // line markers in Offxd
constexpr float kSteep = 45;       // degrees of depression above which a view is steep
constexpr float kTilted = 10;      // circles flatten from this depression on

// The MarkSlots a steep view treats apart: the 3-D mountains wait for the
// end of the pass, the flight sky comes before the nations' largest names.
constexpr int kSlot3dMountain = 69;
constexpr int kSlotSky = 52;

// What a figure (style 6) of each shape kind is drawn with.
struct FigureRule {
  int fillStyle;
  int drawStyle;  // the pen's style while drawing (solid afterwards)
  int drawMode;   // the pen's mode while drawing (copy pen afterwards)
  bool circle;    // a distance circle by the owner, else a square
};
constexpr FigureRule kFigures[] = {
    {platform::vbFSTransparent, platform::vbSolid, platform::vbCopyPen, true},  // 160
    {platform::vbFSTransparent, platform::vbDot, platform::vbCopyPen, true},    // 161
    {platform::vbFSSolid, platform::vbSolid, platform::vbMaskPen, true},        // 162
    {platform::vbFSSolid, platform::vbSolid, platform::vbCopyPen, true},        // 163
    {platform::vbFSTransparent, platform::vbSolid, platform::vbCopyPen, false}, // 164
    {platform::vbFSTransparent, platform::vbDot, platform::vbCopyPen, false},   // 165
    {platform::vbFSSolid, platform::vbSolid, platform::vbMaskPen, false},       // 166
    {platform::vbFSSolid, platform::vbSolid, platform::vbCopyPen, false},       // 167
};
constexpr uint8_t kFirstFigure = 160;

// How the points of one line segment are drawn on the screen, by MarkSlot.
enum class Segment { Polyline, Dotted, Polygon, MaskedPolygon };
Segment SegmentOf(int slot) {
  switch (slot) {
    case 57:
    case 67:
      return Segment::Polygon;
    case 56:
      return Segment::MaskedPolygon;
    case 58:
      return Segment::Dotted;
    default:
      return Segment::Polyline;
  }
}

int32_t Half(int32_t v) { return v / 2; }  // "\ 2": truncates toward zero

}  // namespace

platform::Surface& CMapShsMk::ThePrinter() {
  return printer_ ? *printer_ : platform::Printer::Default();
}

// ---- the pass ---------------------------------------------------------------------

void CMapShsMk::PsetshsppMain(int32_t last, int16_t picprn, int16_t level, int16_t zuhoIsEarth) {
  if (!mappic_) {
    Report(runtime::ErrObjectNotSet, kPass);
    return;
  }
  level_ = level;
  // Records that are not in the table are never read.
  last = std::min(last, PsnMax());
  float cities = 0, nations = 0;
  Step(kPass, [&] {
    int16_t mp = 0;
    if (events_) events_->KubMp(56, mp);
    pal_.setPno(mp);
    cities = pal_.FontSize();
  });
  Step(kPass, [&] {
    int16_t mp = 0;
    if (events_) events_->KubMp(52, mp);
    pal_.setPno(mp);
    nations = pal_.FontSize();
  });
  Psetshsfont(lpBai_, cities, nations);
  Step(kPass, [&] { MakeReliefShades(); });
  z_Mpset();

  const bool steep = lpFukaku_ > kSteep;
  for (int i = kTopSlot; i >= 0; --i) {
    if (steep && i == kSlot3dMountain) continue;  // drawn at the end of the pass
    if (steep && i == kSlotSky && lpZarja_ != 0 && zuhoIsEarth == 0) InmapdatFillsky(picprn);
    if (steep && i == 0 && i <= ShskubMax() && kSlot3dMountain <= ShskubMax() &&
        shskub_[kSlot3dMountain]) {
      Psetspfontset(kSlot3dMountain, shskubs_[kSlot3dMountain], *mappic_);
      Step(kPass, [&] { Yama3dSorted(last, picprn); });
    }
    if (i <= ShskubMax() && shskub_[std::size_t(i)]) DrawSlot(int16_t(i), shskubs_[std::size_t(i)], last, picprn);
  }
}

void CMapShsMk::DrawSlot(int16_t slot, int16_t part, int32_t last, int16_t picprn) {
  Psetspfontset(slot, part, *mappic_);
  if (picprn == kPrinter) polyPrn_ = std::make_unique<geo::CPolyPrn>();
  for (int32_t j = 0; j <= last; ++j)
    if (psn_[std::size_t(j)].Kaku == slot) z_Psetshspp_pic(j, picprn, part, last);
  polyPrn_.reset();
}

void CMapShsMk::z_Mpset() {
  Step(kSetUp, [&] { bankSine_ = std::sin(double(lpRbank_)); });
  Step(kSetUp, [&] {
    // Names are centred by this height for the whole pass, whatever font
    // a MarkSlot sets later.
    w88_ = runtime::CLng(mappic_->TextWidth(u"88"));
    h88_ = runtime::CLng(mappic_->TextHeight(u"88"));
  });
  Step(kSetUp, [&] { CacheFontOf(*mappic_); });
}

// ---- one item -----------------------------------------------------------------------

void CMapShsMk::z_Psetshspp_pic(int32_t& j, int16_t picprn, int16_t part, int32_t last) {
  const PsItem& item = psn_[std::size_t(j)];
  const PsPoint at = psnop_[std::size_t(j)];
  platform::Surface& pic = *mappic_;
  switch (item.ItemHyojiStyle) {
    case 0:
      Step(kItem, [&] {
        const int32_t cell = runtime::CInt(item.Offxd);
        if (picprn == kPicture) {
          MarkOnScreen(at, cell);
          pic.TextOut(at.x + kCell / 2, at.y - Half(h88_), item.Sname);
        } else {
          MarkOnPrinter(at, cell);
          NameBeside(picprn, at, kCell / 2, item.Sname);
        }
      });
      break;
    case 1:
      Step(kItem, [&] { CentredName(picprn, at, item.Sname); });
      break;
    case 2:
      if (picprn == kPicture)
        z_psetshspp_zline(j, last);
      else
        Step(kItem, [&] { PrintLine(j, last); });
      break;
    case 3:
      Step(kItem, [&] { Yama3d(j, picprn); });
      break;
    case 4:
      Step(kItem, [&] {
        PsItem& circle = psn_[std::size_t(j)];
        if (circle.Offxd > 1) {
          double aspect = 1;
          if (lpFukaku_ >= kTilted) {
            circle.Pbai = std::min(circle.Pbai, 1.0f);
            aspect = double(circle.Pbai) * lpFukrad_ / 2;
          }
          pic.setForeColor(colSeak_);
          geo::WinPicPr::DrawCircleAspect(picprn, pic, at.x, at.y,
                                          runtime::CLng(double(circle.Pbai) * circle.Offxd), aspect,
                                          &ThePrinter());
        }
      });
      Step(kItem, [&] {
        const bool named = (item.Kaku == 72 || item.Kaku == 73) && pal_.Get_Sel(part) != 0 &&
                           item.Plevel <= level_;
        if (named) CentredName(picprn, at, item.Sname);
      });
      break;
    case 5:
      // A run of single pixels up to its end mark, which is not drawn; on
      // the printer each pixel is a screen pixel's box, as star dots are.
      if (picprn != kPicture && picprn != kPrinter) break;
      while (psn_[std::size_t(j)].Offxd != kLineEnd) {
        const PsPoint p = psnop_[std::size_t(j)];
        const int32_t col = psn_[std::size_t(j)].Col;
        Step(kItem, [&] { Dot(picprn, p.x, p.y, 0, 0, col); });
        if (j >= last) break;
        ++j;
      }
      break;
    case 6:
      Step(kItem, [&] { Figure(item, at, picprn); });
      break;
    case 7:
      Step(kItem, [&] { FloodFill(item, at, picprn); });
      break;
    case 8:
      Step(kItem, [&] { StarDot(j, picprn); });
      break;
    default:
      break;
  }
}

void CMapShsMk::MarkOnScreen(const PsPoint& at, int32_t cell) {
  const int32_t sx = (cell % kCellsPerRow) * kCell;
  const int32_t sy = (cell / kCellsPerRow) * 2 * kCell;
  if (!markpic_) throw runtime::Error(runtime::ErrObjectNotSet);
  // The mask clears the mark's pixels, the image then lays its colours on.
  mappic_->BitBlt(at.x - kCell / 2, at.y - kCell / 2, kCell, kCell, *markpic_, sx, sy + kCell,
                  platform::SRCAND);
  mappic_->BitBlt(at.x - kCell / 2, at.y - kCell / 2, kCell, kCell, *markpic_, sx, sy,
                  platform::SRCINVERT);
}

void CMapShsMk::MarkOnPrinter(const PsPoint& at, int32_t cell) {
  const double t = platform::Screen::TwipsPerPixelX();
  platform::Surface& pic = *mappic_;
  pic.setFillColor(kWhite);
  pic.setFillStyle(platform::vbFSSolid);
  if (bmpMark_ != 0) {
    if (!markpic_ || !markbuf_) throw runtime::Error(runtime::ErrObjectNotSet);
    const int32_t sx = (cell % kCellsPerRow) * kCell;
    const int32_t sy = (cell / kCellsPerRow) * 2 * kCell;
    const double w = runtime::CLng(t * kCell / 2), d = runtime::CLng(t * kCell);
    platform::Surface& pr = ThePrinter();
    // The printer takes whole pictures: each cell goes through the buffer.
    markbuf_->BitBlt(0, 0, kCell, kCell, *markpic_, sx, sy + kCell, platform::SRCCOPY);
    pr.PaintPicture(markbuf_->Image(), at.x - w, at.y - w, d, d, {}, {}, {}, {}, platform::SRCAND);
    markbuf_->BitBlt(0, 0, kCell, kCell, *markpic_, sx, sy, platform::SRCCOPY);
    pr.PaintPicture(markbuf_->Image(), at.x - w, at.y - w, d, d, {}, {}, {}, {},
                    platform::SRCINVERT);
  } else {
    geo::WinPicPr::DrawCircle(kPrinter, pic, at.x, at.y, runtime::CLng(t * kCell / 2) / 2, &ThePrinter());
  }
}

void CMapShsMk::NameBeside(int16_t picprn, const PsPoint& at, int32_t dxPixels, const ustring& name) {
  if (picprn == kPicture) {
    mappic_->TextOut(at.x + dxPixels, at.y - Half(h88_), name);
    return;
  }
  if (name.empty()) return;
  platform::TextSize size{0, 0};
  geo::WinPicPr::GetTextSize(kPrinter, size, name, *mappic_, &ThePrinter());
  const int32_t x = runtime::CLng(at.x + platform::Screen::TwipsPerPixelX() * double(dxPixels));
  geo::WinPicPr::DrawText(kPrinter, x, at.y - Half(size.cy), name, *mappic_, -1, &ThePrinter());
}

void CMapShsMk::CentredName(int16_t picprn, const PsPoint& at, const ustring& name) {
  if (picprn == kPicture) {
    const platform::TextSize size = mappic_->GetTextExtentPoint(name);
    mappic_->TextOut(at.x - Half(size.cx), at.y - Half(size.cy), name);
  } else if (picprn == kPrinter && !name.empty()) {
    platform::TextSize size{0, 0};
    geo::WinPicPr::GetTextSize(kPrinter, size, name, *mappic_, &ThePrinter());
    geo::WinPicPr::DrawText(kPrinter, at.x - Half(size.cx), at.y - Half(size.cy), name, *mappic_, -1,
                            &ThePrinter());
  }
}

void CMapShsMk::Dot(int16_t picprn, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t color) {
  if (picprn == kPicture) {
    mappic_->SetPixel(x + dx, y + dy, color);
    return;
  }
  // A screen pixel's worth of the page, so that the printed dots keep the
  // size and spacing they have on the screen.
  const int32_t t = platform::Screen::TwipsPerPixelX();
  platform::Surface& pr = ThePrinter();
  const double left = double(x) + double(dx) * t, top = double(y) + double(dy) * t;
  const double span = PrintedSpan(pr, t);
  pr.Line(left, top, left + span, top + span, color, platform::LineBox::BoxFill);
}

double CMapShsMk::PrintedSpan(const platform::Surface& pr, double twips) {
  // A filled box covers both its corners' dots: the far corner stops a
  // dot short of the next pixel's first dot.
  return std::max(0.0, twips - pr.TwipsPerPixelX());
}

void CMapShsMk::Figure(const PsItem& item, const PsPoint& at, int16_t picprn) {
  platform::Surface& pic = *mappic_;
  pic.setForeColor(item.Col);
  pic.setFillColor(item.Col);
  if (item.Kaku2 < kFirstFigure || item.Kaku2 >= kFirstFigure + std::size(kFigures)) return;
  const FigureRule& rule = kFigures[item.Kaku2 - kFirstFigure];
  const double s = item.Offxd;
  pic.setFillStyle(rule.fillStyle);
  pic.setDrawStyle(rule.drawStyle);
  pic.setDrawMode(rule.drawMode);
  // Whatever the figure does, the pen is plain again afterwards.
  struct Plain {
    platform::Surface& pic;
    ~Plain() {
      pic.setDrawStyle(platform::vbSolid);
      pic.setDrawMode(platform::vbCopyPen);
    }
  } plain{pic};
  if (rule.circle) {
    if (events_) events_->DrawZukei(1, at.x, at.y, s, picprn);
  } else {
    const int32_t side = runtime::CLng(s);
    geo::WinPicPr::DrawLine(picprn, pic, runtime::CLng(at.x - s * 0.5), runtime::CLng(at.y - s * 0.5),
                            side, side, true, pic.ForeColor(), u"B", &ThePrinter());
  }
}

void CMapShsMk::FloodFill(const PsItem& item, const PsPoint& at, int16_t picprn) {
  if (picprn != kPicture && picprn != kPrinter) return;
  // The printer's page is drawn as an image too: the area around the point
  // is found on it, at the device pixel of the point's page position.
  platform::Surface& pic = picprn == kPicture ? *mappic_ : ThePrinter();
  int32_t x = at.x, y = at.y;
  if (picprn == kPrinter) {
    if (pic.ScaleWidth() == 0 || pic.ScaleHeight() == 0) return;
    x = runtime::CLng((at.x - pic.ScaleLeft()) * pic.PixelWidth() / pic.ScaleWidth());
    y = runtime::CLng((at.y - pic.ScaleTop()) * pic.PixelHeight() / pic.ScaleHeight());
  }
  const int32_t seed = pic.GetPixel(x, y);
  if (seed < 0) return;
  // A brush of its own: the target's fill settings stay as they were.
  const int32_t fill = pic.FillColor();
  const int style = pic.FillStyle();
  pic.setFillColor(item.Col);
  pic.setFillStyle(platform::vbFSSolid);
  pic.ExtFloodFill(x, y, seed, platform::FLOODFILLSURFACE);
  pic.setFillColor(fill);
  pic.setFillStyle(style);
}

// ---- lines and areas -------------------------------------------------------------------

void CMapShsMk::z_psetshspp_zline(int32_t& j, int32_t last) {
  platform::Surface& pic = *mappic_;
  const int slot = psn_[std::size_t(j)].Kaku;
  const int32_t colour = psn_[std::size_t(j)].Col;
  Step(kLine, [&] {
    switch (slot) {
      case 67:
        pic.setFillStyle(platform::vbFSSolid);
        break;
      case 56:
      case 57:
        pic.setFillStyle(platform::vbFSSolid);
        pic.setForeColor(colour);
        pic.setFillColor(colour);
        break;
      case 58:
      case 59:
        pic.setForeColor(colour);
        break;
      default:
        break;
    }
  });
  static_assert(sizeof(PsPoint) == sizeof(platform::PointL));
  auto draw = [&](int32_t start, int32_t n) {
    if (n <= 0) return;
    const auto* pts = reinterpret_cast<const platform::PointL*>(&psnop_[std::size_t(start)]);
    Step(kLine, [&] {
      switch (SegmentOf(psn_[std::size_t(j)].Kaku)) {
        case Segment::Polygon:
          pic.Polygon(pts, n);
          break;
        case Segment::MaskedPolygon:
          pic.setDrawMode(platform::vbMaskPen);
          pic.Polygon(pts, n);
          pic.setDrawMode(platform::vbCopyPen);
          break;
        case Segment::Dotted:
          pic.setDrawStyle(platform::vbDot);
          pic.Polyline(pts, n);
          pic.setDrawStyle(platform::vbSolid);
          break;
        case Segment::Polyline:
          pic.Polyline(pts, n);
          break;
      }
    });
  };
  int32_t start = j;
  for (;;) {
    const double v = std::nearbyint(psn_[std::size_t(j)].Offxd);  // halves to even
    if (v == kBreak) {
      draw(start, j - start);
      start = j + 1;
    } else if (v == kLineEnd) {
      draw(start, j - start + 1);
      return;
    }
    if (j >= last) {
      // No end mark before the pass's last record: what was gathered is the
      // line's last segment.
      draw(start, j - start + 1);
      return;
    }
    ++j;
  }
}

void CMapShsMk::PrintLine(int32_t& j, int32_t last) {
  int32_t end = j;
  while (end < last && psn_[std::size_t(end)].Offxd != kLineEnd) ++end;
  platform::Surface& pr = ThePrinter();
  // The MarkSlot's pen, as the screen has it.
  geo::WinPicPr::z_Printset(*mappic_, pr);
  if (!polyPrn_) polyPrn_ = std::make_unique<geo::CPolyPrn>();
  auto draw = [&](int32_t start, int32_t stop) {  // records start..stop-1
    const int32_t n = stop - start;
    if (n <= 0) return;
    polyPrn_->setSu(n);
    for (int32_t k = 0; k < n; ++k) {
      const PsPoint p = psnop_[std::size_t(start + k)];
      polyPrn_->Polyline_Set(k, p.x, p.y);
    }
    polyPrn_->Polyline_Prn(pr);
  };
  int32_t start = j;
  for (int32_t k = j; k <= end; ++k) {
    if (psn_[std::size_t(k)].Offxd == kBreak) {
      draw(start, k);
      start = k + 1;
    }
  }
  draw(start, end + 1);
  j = end;
}

}  // namespace composite
