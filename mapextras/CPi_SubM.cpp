/*
 * Draws the guide map through the hub's own view and turns clicks on it into a new main centre.
 * Start stores the view, context and pictures and draws at once; before it, drawing and mouse
 * calls return without effect. Drawing and clicking both save the main values with Borrow, set the
 * guide's with Guide_View and restore with GiveBack. The centre is not among the saved values,
 * since drawing uses the main centre as it is and a click is there to replace it.
 */
#include "mapextras/CPi_SubM.h"

#include <cmath>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/Cpal.h"
#include "hostapi/Codes.h"
#include "mapengine/CMapComm.h"
#include "platform/PictureBox.h"
#include "runtime/Number.h"

namespace mapextras {

namespace {

constexpr int16_t kLevels = 4;
constexpr int kArm = 15;  // a cross arm reaches 15 pixels each way
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);

}  // namespace

void CPi_SubM::Start(int32_t twipsPerPixelX, int32_t, float textHeight, geo::CMpm& view,
                     mapengine::CMapComm& comm, platform::PictureBox& subpic,
                     platform::PictureBox& mainpic) {
  Init(twipsPerPixelX, runtime::CLng(textHeight));
  mpmX_ = &view;
  mcomX_ = &comm;
  sbPic_ = &subpic;
  mapic_ = &mainpic;
  Win_Contdisp_C();
}

void CPi_SubM::Init(int32_t twx, int32_t textHeight) {
  twx_ = twx;
  textH_ = textHeight;
}

float CPi_SubM::LevelScale() const {
  if (!sbPic_) return 0;
  // With a picture 200 pixels wide and 15 twips per pixel, level 0 gives 3 x 200 x 15 / 5 = 1800
  // and level 3 gives 48600.
  return static_cast<float>(std::pow(3.0, level_ + 1) * sbPic_->ScaleWidth() * twx_ / 5);
}

CPi_SubM::Borrowed CPi_SubM::Borrow() const {
  return {mpmX_->bai(), mpmX_->fukaku(), mpmX_->psyp()};
}

void CPi_SubM::GiveBack(const Borrowed& b) {
  mpmX_->setMappic(mapic_);
  mpmX_->setBai(b.bai);
  mpmX_->setFukaku(b.fukaku);
  mpmX_->setPsyp(b.psyp);
}

void CPi_SubM::Guide_Draw() {
  if (!mpmX_) return;
  // The centre is remembered as drawn, because clicks move the main centre while later clicks must
  // still be read against this image.
  centreX_ = mpmX_->sbnowx();
  centreY_ = mpmX_->sbnowy();
  const Borrowed main = Borrow();
  geo::Cpal& pal = mcomX_->Pal();
  pal.setNoRaiseEvent(-1);
  pal.setPalfname(kPalette);
  pal.setNoRaiseEvent(0);
  mpmX_->setMappic(sbPic_);
  mcomX_->setMappic(sbPic_);
  Guide_View();
  events_.MapMake();
  GiveBack(main);
  Guide_Band();
  events_.MakeMpmPro();
}

void CPi_SubM::Guide_View() {
  mpmX_->setSbnowx(centreX_);
  mpmX_->setSbnowy(centreY_);
  mpmX_->setPsyp(0);
  mpmX_->setFukaku(0);
  mpmX_->setBai(LevelScale());
  // The hub takes the view into its projection here, so the call has to follow the setters.
  events_.MakeMpmPro();
}

void CPi_SubM::Guide_Band() {
  platform::PictureBox& p = *sbPic_;
  // With AutoRedraw on, the band joins the persistent image, so the Cls that removes an old cross
  // leaves it standing. It is turned off again at the end so that crosses stay out of that image.
  p.setAutoRedraw(true);
  p.setDrawWidth(1);
  p.setDrawStyle(0);
  const double w = p.ScaleWidth(), band = Band();
  p.Line(0, 0, w, band, runtime::QBColor(7), platform::LineBox::BoxFill);
  // A text height of 12 gives a band of 18, edge lines at 18 and 19, and the title at 12, 3.
  const int32_t a = runtime::CLng(band);
  p.Line(0, a, w, a, runtime::QBColor(8));
  p.Line(0, a + 1, w, a + 1, runtime::QBColor(15));
  p.setForeColor(runtime::QBColor(0));
  p.setCurrentX(textH_);
  p.setCurrentY(0.25 * textH_);
  p.Print(kBand);
  p.setForeColor(kButtonFace);
  p.setAutoRedraw(false);
}

int16_t CPi_SubM::SubMouse(int16_t mode, int16_t button, double& x, double& y) {
  if (!mpmX_) return 0;
  const bool left = (button & 1) != 0;
  const double band = Band();
  if (mode == 0 && left) {
    if (y < band) {
      // The levels run 0, 1, 2, 3 and then 0 again.
      level_ = static_cast<int16_t>((level_ + 1) % kLevels);
      Guide_Draw();
    } else {
      Guide_Click(x, y, false);
    }
  } else if (mode == 1 && left && y > band) {
    Guide_Click(x, y, false);
  } else if (mode == 2 && y > band) {
    Guide_Click(x, y, true);
  }
  return 0;
}

void CPi_SubM::Mouse(int16_t mode, int16_t Button, float X, float Y) {
  double x = X, y = Y;
  SubMouse(mode, Button, x, y);
}

void CPi_SubM::Guide_Click(double x, double y, bool release) {
  int32_t ix = runtime::CLng(x), iy = runtime::CLng(y);
  const Borrowed main = Borrow();
  mpmX_->setMappic(sbPic_);
  Guide_View();
  // The cross of the last click goes (it was drawn off the persistent
  // image) and a new one is drawn: white, with a black shadow.
  platform::PictureBox& p = *sbPic_;
  p.Cls();
  // The black pair is drawn first, one pixel right and down, so the white pair stays whole where
  // they overlap.
  p.Line(x + 1, y - kArm + 1, x + 1, y + kArm + 2, runtime::QBColor(0));
  p.Line(x - kArm + 1, y + 1, x + kArm + 2, y + 1, runtime::QBColor(0));
  p.Line(x, y - kArm, x, y + kArm + 1, runtime::QBColor(15));
  p.Line(x - kArm, y, x + kArm + 1, y, runtime::QBColor(15));
  GiveBack(main);
  if (geo::CLhtPic* lpx = mcomX_->lpx()) {
    // GiveBack restored the view's values but did not remake the projection, so the pixel is still
    // converted with the guide's. ix and iy go in as pixels and come out as map coordinates.
    lpx->PicXYtoLht(ix, iy);
    mpmX_->setSbnowx(ix);
    mpmX_->setSbnowy(iy);
  }
  int16_t code = release ? hostapi::kRemakeGuideRelease : hostapi::kRemakeGuideMove;
  events_.Mapremake(code);
}

}  // namespace mapextras
