// The interactive members of COnMapLine: two-point measuring with the
// right mouse button and the two draggable marker images.
#include <cmath>

#include "composite/COnMapLine.h"
#include "geo/CKyoho.h"
#include "geo/WinPicPr.h"
#include "hostkit/WinComm.h"
#include "platform/Application.h"
#include "platform/Keys.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ResumeNext;
using runtime::ustring;

namespace {

constexpr int16_t kRightButton = 2;

int32_t Whole(double v) { return runtime::CLng(v); }

// Screen twips per pixel, never 0.
int32_t Tpx() { return std::max(1, platform::Screen::TwipsPerPixelX()); }
int32_t Tpy() { return std::max(1, platform::Screen::TwipsPerPixelY()); }

// An image's size in whole pixels (controls measure in twips).
int32_t WidthPx(const platform::Image& i) { return Whole(i.Width() / Tpx()); }
int32_t HeightPx(const platform::Image& i) { return Whole(i.Height() / Tpy()); }

}  // namespace

// ---- Two-point measuring -----------------------------------------------------------------

void COnMapLine::NitenOn() {
  // Does nothing without a picture, so setMappic has to come before measuring starts.
  if (!mappic_) return;
  mappic_->setAutoRedraw(false);  // what follows is on the screen only
  mappic_->setCurrentX(double(Whole(mappic_->ScaleWidth()) / 2));
  mappic_->setCurrentY(double(Whole(mappic_->ScaleHeight()) / 2));
  mappic_->setMousePointer(platform::vbCrosshair);
}

void COnMapLine::NitenOff() {
  if (!mappic_) return;
  mappic_->Cls();
  mappic_->setMousePointer(platform::vbDefault);
}

// Point 0 is kept in map units, so later moves measure from the same place on the map. A press
// goes on to NitenDraw too, which clears the previous measurement.
void COnMapLine::Mouse_Niten(int16_t mode, int16_t Button, int16_t, float X, float Y,
                             int32_t Linecol, int16_t linedw) {
  if (Button != kRightButton) return;
  if (mode == 0) {
    nx_[0] = Whole(X), ny_[0] = Whole(Y);
    if (events_) events_->PICXYtoLHT(nx_[0], ny_[0]);
  } else if (mode != 1 && mode != 2) {
    return;
  }
  NitenDraw(X, Y, Linecol, linedw, true);
}

// Each step has its own ResumeNext, so one that fails does not stop those after it. The distance
// starts at 0 and keeps that value if its calculation fails, which then suppresses the circle.
void COnMapLine::NitenDraw(float X, float Y, int32_t colour, int16_t width, bool labels) {
  double kyori = 0, houi = 0;
  ResumeNext([&] {
    if (mappic_) mappic_->Cls();
  });
  ResumeNext([&] {
    nx_[1] = Whole(X), ny_[1] = Whole(Y);
    if (events_) events_->PICXYtoLHT(nx_[1], ny_[1]);
  });
  ResumeNext([&] {
    const ustring names[2];
    // All three elements go in: the third is never set and stays (0, 0), which ends the route
    // after a single leg.
    NitenLineKyoho(nx_, ny_, names, colour, width);
  });
  ResumeNext([&] { geo::CKyoho::GetKyoriHoui(nx_[0], ny_[0], nx_[1], ny_[1], kyori, houi); });
  // The circle through the pointer is an outline over the map, and there is
  // none while both points are one.
  ResumeNext([&] {
    // A radius of 0 asks KyohoLine for the automatic rings, so a zero distance must not reach it.
    if (!mappic_ || kyori == 0) return;
    // Needed after the route, because drawing lines leaves the fill style solid and the circle
    // would then cover the map.
    mappic_->setFillStyle(platform::vbFSTransparent);
    KyohoLine(nx_[0], ny_[0], kyori, colour, width, labels ? 1 : 0);
  });
}

// ---- Markers -----------------------------------------------------------------------------

void COnMapLine::PlaceMarker(int i, int32_t left, int32_t top) {
  if (!img_[i]) return;
  img_[i]->setLeft(float(left) * Tpx());
  img_[i]->setTop(float(top) * Tpy());
}

// A's centre is read from where its image lies; both images are then placed from their centres in
// whole pixels. An image 33 pixels wide centred at 100 gets its left edge at 100 - 16 = 84.
void COnMapLine::LblpShow() {
  if (img_[0]) {
    centre_[0] = {Whole(hostkit::WinComm::CenterX(*img_[0]) / Tpx()), Whole(hostkit::WinComm::CenterY(*img_[0]) / Tpy())};
  }
  centre_[1] = {100, 100};
  for (int i = 0; i < 2; ++i) {
    if (!img_[i]) continue;
    img_[i]->setVisible(true);
    img_[i]->setDragMode(platform::vbAutomatic);
    PlaceMarker(i, centre_[i].x - WidthPx(*img_[i]) / 2, centre_[i].y - HeightPx(*img_[i]) / 2);
  }
}

void COnMapLine::Lblp(int16_t mode, int16_t, int16_t, float mx, float my, int32_t Linecol,
                      int16_t linedw) {
  switch (mode) {
    case 0:
      markerState_ = 0;
      for (platform::Image* i : img_)
        if (i) i->setVisible(false);
      return;
    case 1:
    case 2:
      // Placement happens only when coming from state 0, so switching between 1 and 2 keeps
      // dragged positions, while hiding and showing again returns B to its starting place.
      if (markerState_ == 0) LblpShow();
      markerState_ = mode;
      return;
    case 8:
    case 9:
      // mx, my: where the pointer holds the image, in twips.
      grabX_ = float(Whole(mx) / Tpx());
      grabY_ = float(Whole(my) / Tpy());
      LblpDraw(Linecol, linedw);
      return;
    case 10:
    case 11: {
      const int i = mode - 10;
      const double left = mx - grabX_, top = my - grabY_;
      const int32_t w = img_[i] ? WidthPx(*img_[i]) : 0, h = img_[i] ? HeightPx(*img_[i]) : 0;
      if (img_[i]) {
        img_[i]->setLeft(float(left * Tpx()));
        img_[i]->setTop(float(top * Tpy()));
      }
      // With the pointer at 300, a grab offset of 16 and an image 32 pixels wide, left is 284 and
      // the centre 16 + 284 = 300. Without an image the size counts as 0 and the centre still
      // moves.
      centre_[i] = {Whole(w / 2 + left), Whole(h / 2 + top)};
      LblpDraw(Linecol, linedw);
      return;
    }
    case 12: LblpDraw(Linecol, linedw); return;
    default: return;
  }
}

void COnMapLine::LblpDraw(int32_t colour, int16_t width) {
  if (markerState_ == 0 || !mappic_) return;
  // The conversion works on copies, so centre_ stays in picture pixels and each drawing converts
  // it afresh. The third point, (0, 0), ends the route.
  int32_t x[3] = {centre_[0].x, centre_[1].x, 0}, y[3] = {centre_[0].y, centre_[1].y, 0};
  for (int i = 0; i < 2; ++i)
    if (events_) events_->PICXYtoLHT(x[i], y[i]);
  double kyori = 0, houi = 0;
  geo::CKyoho::GetKyoriHoui(x[0], y[0], x[1], y[1], kyori, houi);
  const ustring names[3];
  if (markerState_ == 1) {
    NitenLineKyoho(x, y, names, colour, width);
    return;
  }
  if (markerState_ != 2) return;
  platform::PictureBox& pic = *mappic_;
  // An outline around A, as in measuring.
  pic.setFillStyle(platform::vbFSTransparent);
  if (kyori != 0) KyohoLine(x[0], y[0], kyori, colour, width, 1);
  // The dots are filled in the line colour, so the picture's own fill colour is saved here and put
  // back at the end.
  const int32_t fill = pic.FillColor();
  pic.setFillColor(colour);
  for (const platform::PointL& c : centre_)
    geo::WinPicPr::DrawCircle(picprn_, pic, c.x, c.y, 2 * std::max<int>(1, width), printer_);
  TextPut(u"中心", centre_[0].x, centre_[0].y, 0.6, centre_[0].x, centre_[0].y);
  TextPut(KyoriText(kyori, mile_), centre_[1].x, centre_[1].y, 0.6, centre_[1].x, centre_[1].y);
  pic.setFillColor(fill);
}

}  // namespace composite
