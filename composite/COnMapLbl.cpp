/*
 * Draws map captions in layers: leader, then box, then text, so that a later part covers an
 * earlier one where they overlap. The setters and PicLabel both work on the record at the current
 * index, which PicLabelAll moves through the table and then puts back. PicLabel measures the text,
 * has the owner convert the anchor, and places every part from the anchor, the offset and the text
 * size.
 */
#include "composite/COnMapLbl.h"

#include <algorithm>

#include "geo/WinPicPr.h"
#include "platform/Application.h"
#include "runtime/Number.h"

namespace composite {

using platform::PointL;

namespace {

enum class Leader { None, Line, Balloon };
enum class Box { None, Fill, Underline };
struct Kind {
  Leader leader;
  Box box;
  bool text;
};
// By label type; any other type draws nothing.
constexpr Kind kKinds[] = {
    {Leader::Line, Box::Fill, true},     {Leader::Balloon, Box::None, true},
    {Leader::None, Box::Fill, true},     {Leader::Line, Box::Underline, true},
    {Leader::None, Box::Underline, true},
};
constexpr Kind kNothing{Leader::None, Box::None, false};

// Types 0 to 4 pick their row. A type of -1 or 5 gets kNothing, so PicLabel needs no range test of
// its own.
Kind KindOf(int16_t ltype) {
  return ltype >= 0 && ltype < int16_t(std::size(kKinds)) ? kKinds[ltype] : kNothing;
}

constexpr int kLabelLineWidth = 2, kBalloonLineWidth = 1;
constexpr float kSmallestFont = 5;

}  // namespace

COnMapLbl::COnMapLbl(Events* events) : events_(events) {}

void COnMapLbl::Grow(int16_t last) {
  if (last >= int16_t(labels_.size())) labels_.resize(std::size_t(last) + 1);
}

void COnMapLbl::setLno(int16_t v) {
  if (v < 0) return;
  // Choosing the last record, or one beyond it, makes it the drawing limit; an earlier one leaves
  // the limit alone. With five records and LnoMax 1, lno 3 keeps LnoMax at 1, while lno 4 raises
  // it to 4.
  if (v >= int16_t(labels_.size()) - 1) {
    lnoMax_ = v;
    Grow(v);
  }
  lno_ = v;
}

void COnMapLbl::setLnoMax(int16_t v) {
  if (v < 0) return;
  Grow(v);
  lnoMax_ = v;
}

void COnMapLbl::PicLabelAll(int16_t picprn) {
  const int16_t keep = lno_;
  for (int16_t i = 0; i <= lnoMax_; ++i) {
    lno_ = i;
    PicLabel(picprn);
  }
  lno_ = keep;
}

void COnMapLbl::PicLabel(int16_t picprn) {
  if (!pic_) return;
  platform::PictureBox& pic = *pic_;
  const Label& l = cur();
  const float keptSize = pic.FontSize();
  pic.setFillStyle(platform::vbFSSolid);
  pic.setForeColor(l.textColor);
  pic.setFillColor(l.lblcolor);
  // The font must be set before the text is measured, since box, underline and balloon take their
  // size from s.
  if (!l.fontName.empty()) pic.setFontName(l.fontName);
  if (l.fontSize >= kSmallestFont) pic.setFontSize(l.fontSize);
  platform::TextSize s{0, 0};
  geo::WinPicPr::GetTextSize(picprn, s, l.caption, pic, printer_);
  int32_t x = l.px, y = l.py;
  float ret = 0;
  if (events_) events_->LHTtoPPXY1(x, y, picprn, ret);
  if (ret > 0) {
    int32_t dx = 0, dy = 0;
    if (picprn == 0) dx = l.lbpx, dy = l.lbpy;
    else if (picprn == 1) {
      // At 15 twips per pixel, an lbpy of -20 becomes -300.
      dx = runtime::CInt(double(l.lbpx) * platform::Screen::TwipsPerPixelX());
      dy = runtime::CInt(double(l.lbpy) * platform::Screen::TwipsPerPixelY());
    }
    const Kind k = KindOf(l.ltype);
    if (k.leader == Leader::Line) {
      pic.setDrawWidth(kLabelLineWidth);
      geo::WinPicPr::DrawLine(picprn, pic, x, y, x + dx, y + dy, false, pic.ForeColor(), u"", printer_);
    } else if (k.leader == Leader::Balloon) {
      PicBalloon(l, s, x, y, dx, dy, picprn);
    }
    // Set again because a balloon leaves width 1, and because types without a leader have not set
    // a width yet.
    pic.setDrawWidth(kLabelLineWidth);
    if (k.box == Box::Fill)
      geo::WinPicPr::DrawLine(picprn, pic, x + dx, y + dy - s.cy, s.cx, s.cy, true, l.lblcolor, u"BF",
                              printer_);
    else if (k.box == Box::Underline)
      geo::WinPicPr::DrawLine(picprn, pic, x + dx, y + dy, x + dx + s.cx, y + dy, false,
                              pic.ForeColor(), u"", printer_);
    if (k.text) {
      pic.setForeColor(l.textColor);
      geo::WinPicPr::DrawText(picprn, x + dx, y + dy - s.cy, l.caption, pic, -1, printer_);
    }
  }
  pic.setFontSize(keptSize);
}

void COnMapLbl::PicBalloon(const Label& l, platform::TextSize s, int32_t x, int32_t y, int32_t dx,
                           int32_t dy, int16_t picprn) {
  // For a text of 80 x 16 at offset (10, -20) from (100, 100), m is 2, the body spans (108, 62) to
  // (192, 82), and with yaw 0 the tail's base runs from 114 to 126 on the bottom edge. A text
  // lower than 8 has no margin.
  const int32_t m = s.cy / 8;
  const int32_t left = x + dx, top = y + dy - s.cy - m, bottom = y + dy + m;
  // The tail leaves the edge nearer the anchor: the bottom one when the
  // text stands above it.
  const bool above = l.lbpy < 0;
  const int32_t nearEdge = above ? bottom : top, farEdge = above ? top : bottom;
  const int32_t t = l.yaw > 0 ? l.yaw : 8 * m;
  const PointL corners[7] = {
      {x, y},
      {left + 2 * m, nearEdge},
      {left - m, nearEdge},
      {left - m, farEdge},
      {left + s.cx + m, farEdge},
      {left + s.cx + m, nearEdge},
      {left + t, nearEdge},
  };
  pic_->setDrawWidth(kBalloonLineWidth);
  geo::WinPicPr::DrawPolygon(picprn, *pic_, corners, 7, printer_);
}

}  // namespace composite
