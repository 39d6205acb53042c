/*
 * Paints the backdrop of the map picture and, in a second pass, darkens the globe's rim, drawing
 * straight onto the picture box of the drawing context. InmapdatFill picks flight view, space view
 * or plain sea from the projection's values; InmapdatFill2 has to follow the map layers, because
 * its pen combines with the pixels already there. Work is split into small ResumeNext steps, so
 * values shared between steps are declared outside them with defaults that a failed step leaves in
 * force. Only the star field is kept between calls.
 */
#include "mapengine/CMapFill.h"

#include <algorithm>
#include <cmath>

#include "geo/CLhtPic.h"
#include "geo/Cpal.h"
#include "geo/modGraphics.h"
#include "mapengine/CMapComm.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace mapengine {

using runtime::ResumeNext;

namespace {

constexpr int32_t kSkyStyle = 1;
constexpr int32_t kSeaStyle = 2;
constexpr double kQuarterTurn = 900000;  // 90 degrees in LHT
constexpr int16_t kTrue = -1;

// Shading rings: their number, the grey of the outermost, the share of R
// the ring band spans, and the shift of their centre.
constexpr int kRings = 20;
constexpr double kRingGreyFrom = 128;
constexpr double kRingBand = 0.5;
constexpr double kShiftX = -0.15, kShiftY = -0.05;

int32_t N(double v) { return runtime::CLng(v); }

// A part's font-name field names a picture file when it holds a ".".
bool NamesPicture(const runtime::ustring& field) { return runtime::InStr(field, u".") > 0; }

// FontName takes no part number, so the part has to be set first; the palette stays on that part
// afterwards.
runtime::ustring PartPicture(geo::Cpal& pal, int16_t part) {
  pal.setPno(part);
  return pal.FontName();
}

}  // namespace

void CMapFill::Scatter(double width, double height) {
  const int64_t w = N(width), h = N(height);
  // This is the highest index, not the number of stars, so the loop below includes it: 800 x 600
  // gives 240, hence 241 stars. The product is taken in 64 bits before the cap.
  starCount_ = static_cast<int32_t>(std::min<int64_t>(w * h / 2000, kMaxStars - 1));
  if (starCount_ < 0) starCount_ = 0;
  // Set before the loop, so a failure while placing stars still counts as scattered; stars not
  // reached stay at (0, 0).
  scattered_ = true;
  for (int32_t i = 0; i <= starCount_; ++i) {
    stars_[i].x = runtime::CInt(runtime::Rnd() * static_cast<double>(w));
    stars_[i].y = runtime::CInt(runtime::Rnd() * static_cast<double>(h));
  }
}

void CMapFill::TileBitmap(CMapComm& mlcX, runtime::ustring_view name) {
  platform::PictureBox& pic = *mlcX.Mappic();
  const runtime::ustring path = mlcX.Pal().FolderFile(name);
  if (path.empty()) return;  // not a plain name of the palette folder
  const platform::Picture picture = platform::LoadPicture(path);
  int32_t w = 0, h = 0;
  geo::modGraphics::GetBmpSize(path, w, h);
  // With a size of 0 the loops below would not advance and would not end.
  if (w <= 0 || h <= 0) return;
  const double sw = pic.ScaleWidth(), sh = pic.ScaleHeight();
  for (double y = 0; y <= sh; y += h)
    for (double x = 0; x <= sw; x += w) pic.PaintPicture(picture, x, y);
}

void CMapFill::InmapdatFill(CMapComm& mlcX) {
  platform::PictureBox* picp = mlcX.Mappic();
  const geo::CLhtPic* lpxp = mlcX.lpx();
  if (!picp || !lpxp) return;
  platform::PictureBox& pic = *picp;
  const geo::CLhtPic& lpx = *lpxp;
  geo::Cpal& pal = mlcX.Pal();

  ResumeNext([&] { mlcX.ColReset(); });
  // Sky and sea are filled solid, whatever the last drawing left.
  ResumeNext([&] { pic.setFillStyle(platform::vbFSSolid); });
  const int32_t psmx = lpx.psmx(), psmy = lpx.psmy();
  const double R = static_cast<double>(lpx.picbaiptwx()) * kQuarterTurn;

  if (lpx.Zarja() != 0) {
    int32_t d = 0;
    // Rounding comes before the division: 399.6 becomes 400 and d = 2. The cap keeps 255 - d from
    // going negative, and a failure leaves d at 0, full blue.
    ResumeNext([&] { d = static_cast<int32_t>(std::min<int64_t>(N(lpx.bai()) / 200, 255)); });
    ResumeNext([&] {
      const int32_t blue = runtime::RGB(0, 0, 255 - d);
      pic.setFillColor(blue);
      pic.setForeColor(blue);
    });
    ResumeNext([&] { pic.Rectangle(0, 0, 2 * psmx, 2 * psmy); });
    // The sky was set past the colour services: let them know, so the sea
    // colour is written even when it equals the colour they last saw.
    ResumeNext([&] { mlcX.ColReset(); });
    ResumeNext([&] {
      mlcX.MapColor(kSeaStyle);
      mlcX.ColSet();
    });
    if (lpx.zuho() == 0) {
      ResumeNext([&] {
        const int32_t r = N(R);
        const int32_t v = N(lpx.Psype() * kQuarterTurn * lpx.picbaiptwy());
        const int32_t c = psmy + lpx.psyp();
        pic.Ellipse(psmx - r, c - r + v, psmx + r, c + r + v);
      });
    } else {
      ResumeNext([&] { pic.Rectangle(0, 0, 2 * psmx, 2 * psmy); });
    }
    return;
  }

  bool space = false;
  ResumeNext([&] {
    const double hw = N(pic.ScaleWidth()) / 2, hh = N(pic.ScaleHeight()) / 2;
    // An 800 x 600 picture has a half diagonal of 500; from R = 500 on, a centred disk reaches the
    // corners and leaves no sky. If this test fails, space stays false and the sea is filled.
    space = lpx.zuho() == 0 && R < std::sqrt(hw * hw + hh * hh) && lpx.fukaku() < kPerspective;
  });

  if (space) {
    ResumeNext([&] {
      if (!scattered_) Scatter(pic.ScaleWidth(), pic.ScaleHeight());
    });
    runtime::ustring sky;
    ResumeNext([&] { sky = PartPicture(pal, CMapComm::SKY); });
    if (NamesPicture(sky)) {
      ResumeNext([&] { TileBitmap(mlcX, sky); });
    } else {
      ResumeNext([&] {
        mlcX.MapColor(kSkyStyle);
        mlcX.ColSet();
      });
      ResumeNext([&] { pic.setFillStyle(platform::vbFSSolid); });
      ResumeNext([&] { pic.Rectangle(0, 0, 2 * psmx + 1, 2 * psmy + 1); });
      ResumeNext([&] {
        if (!scattered_) return;
        for (int32_t i = 0; i <= starCount_; ++i) pic.SetPixel(stars_[i].x, stars_[i].y, kStarColour);
      });
    }
    // The disk is painted last so that it covers the stars or tiles behind it.
    ResumeNext([&] {
      const int32_t r = N(R);
      const int32_t v = N(lpx.Psype() * kQuarterTurn * lpx.picbaiptwx());
      mlcX.MapColor(kSeaStyle);
      mlcX.ColSet();
      pic.Ellipse(psmx - r, psmy - r + v, psmx + r, psmy + r + v);
    });
    return;
  }

  runtime::ustring sea;
  ResumeNext([&] { sea = PartPicture(pal, CMapComm::SEA); });
  // The name alone decides: if the file cannot be loaded, the return below still skips the sea
  // colour.
  if (NamesPicture(sea)) {
    ResumeNext([&] { TileBitmap(mlcX, sea); });
    return;
  }
  ResumeNext([&] {
    mlcX.MapColor(kSeaStyle);
    mlcX.ColSet();
  });
  ResumeNext([&] { pic.Rectangle(0, 0, 2 * psmx + 1, 2 * psmy + 1); });
}

void CMapFill::InmapdatFill2(CMapComm& mlcX) {
  platform::PictureBox* picp = mlcX.Mappic();
  const geo::CLhtPic* lpxp = mlcX.lpx();
  if (!picp || !lpxp) return;
  platform::PictureBox& pic = *picp;
  const geo::CLhtPic& lpx = *lpxp;
  geo::Cpal& pal = mlcX.Pal();

  const int32_t psmx = lpx.psmx(), psmy = lpx.psmy();
  bool skip = true;
  ResumeNext([&] {
    const runtime::ustring sea = PartPicture(pal, CMapComm::SEA);
    skip = lpx.Zarja() != 0 || pal.Get_Sel(CMapComm::SSH) != kTrue || NamesPicture(sea);
  });
  if (skip) return;
  if (!(lpx.zuho() == 0 && lpx.bai() > kShadeScale && lpx.fukaku() == 0)) return;

  // With a solid fill each circle would mask its whole interior, not just its ring.
  ResumeNext([&] { pic.setFillStyle(platform::vbFSTransparent); });
  int32_t r = 0, dx = 0, dy = 0, pw = 1;
  ResumeNext([&] {
    r = N(static_cast<double>(lpx.picbaiptwx()) * kQuarterTurn);
    dx = N(kShiftX * r);
    dy = N(kShiftY * r);
  });
  ResumeNext([&] {
    // Radii shrink by one pen width per ring, so the rings touch without gaps. For r = 400, pw is
    // 10 and band 100, and the radii run from 500 down to 300. For a tiny globe pw is held at 1,
    // and rho below is held at 1 too.
    pw = std::max<int32_t>(1, runtime::CInt(r * kRingBand / kRings));
    pic.setDrawWidth(pw);
  });
  // Mask pen ANDs the pen with the picture, so a ring can only darken: grey 128 turns a channel of
  // 200 into 128 and one of 100 into 0.
  ResumeNext([&] { pic.setDrawMode(platform::vbMaskPen); });
  ResumeNext([&] {
    const int32_t band = N(r * kRingBand) / 2;
    for (int i = 0; i <= kRings; ++i) {
      // 128 outside up to 256 inside; the colour holds channels at 255, so
      // the innermost ring leaves the globe as it is.
      const int32_t g = N(i * 128.0 / kRings + kRingGreyFrom);
      const int32_t rho = std::max<int32_t>(1, r + band - pw * i);
      pic.Circle(psmx + dx, psmy + dy, rho, runtime::RGB(g, g, g));
    }
  });
  // Left in mask mode, later drawing would be ANDed with the picture instead of replacing it.
  ResumeNext([&] { pic.setDrawMode(platform::vbCopyPen); });
}

}  // namespace mapengine
