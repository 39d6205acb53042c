// The coordinator's map tools: the host's drawing requests (OnMapLine,
// OnMapCont), the tools window opened and closed (z_Plug_OnmapMake, "plug:"
// texts), its routes, circles and labels after each map, the renderer's
// distance circles, and the answers to the line, label and tools objects -
// which reach the map only through the coordinator's mirror and its map
// control.
#include <memory>
#include <span>

#include "composite/CListFit.h"
#include "composite/CMapShs.h"
#include "composite/CMapShs_sinks.h"
#include "composite/COnMapLbl.h"
#include "composite/COnMapLine.h"
#include "composite/COnmap.h"
#include "hostapi/Codes.h"
#include "hostkit/WinIni.h"
#include "hostkit/modChooseColor.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

namespace {
// The drawing styles of a base map the tools draw over.
bool ToolsStyle(int16_t hstyle) { return hstyle == 0 || hstyle == 3; }
}  // namespace

CMapShs::ToolsLink& CMapShs::Tools() {
  if (!toolsLink_) toolsLink_ = std::make_unique<ToolsLink>(*this);
  return *toolsLink_;
}

void CMapShs::MakeLineObject() {
  omlX_ = std::make_unique<COnMapLine>(&Tools());
}

void CMapShs::GiveLineObjectPictures() {
  if (!omlX_) return;
  omlX_->setMappic(mapPics_[0]);
  omlX_->setImga(markA_);
  omlX_->setImgb(markB_);
}

// ---- The host's drawing requests ---------------------------------------------------------------

int32_t CMapShs::OnMapLine(int16_t mode, Array<int32_t>& px, Array<int32_t>& py,
                           Array<ustring>& Mname, double dis, int32_t Linecol, int16_t linedw) {
  if (!omlX_) return 0;
  auto all = [](auto& a) {
    using T = std::remove_reference_t<decltype(a[0])>;
    return a.IsDimensioned() && a.Count() > 0 ? std::span<T>(&a[a.LBound()], std::size_t(a.Count()))
                                              : std::span<T>();
  };
  const std::span<int32_t> x = all(px), y = all(py);
  const std::span<ustring> names = all(Mname);
  platform::PictureBox* pic = mapPics_[0];
  const bool point = !x.empty() && !y.empty();
  // A request made while the names go onto the page (notices 105 and 106
  // of a print) is converted for the page, so it is drawn there too; the
  // measuring and the markers stay on the screen.
  struct Back {
    COnMapLine& oml;
    ~Back() { oml.setPicprn(0); }
  } back{*omlX_};
  omlX_->setPicprn(lastPp_ == 1 ? int16_t(1) : int16_t(0));
  switch (mode) {
    case 0: omlX_->NitenLineKyoho(x, y, names, Linecol, linedw); break;
    case 1:
    case 11:
      if (!point || !pic) break;
      pic->setFillStyle(platform::vbFSTransparent);
      omlX_->KyohoLine(x[0], y[0], dis, Linecol, linedw, mode == 1 ? 1 : 0);
      break;
    case 12:
      if (!point || !pic) break;
      pic->setFillStyle(platform::vbFSSolid);
      pic->setDrawMode(platform::vbMaskPen);
      omlX_->KyohoLine(x[0], y[0], dis, Linecol, linedw, 0);
      pic->setDrawMode(platform::vbCopyPen);
      break;
    case 2:
      if (point) omlX_->EWNSLine(x[0], y[0], dis, Linecol, linedw);
      break;
    case 3: PutMapLabels(x, y, names, Linecol); break;
    default: break;
  }
  return 0;
}

void CMapShs::PutMapLabels(std::span<const int32_t> px, std::span<const int32_t> py,
                           std::span<const ustring> Mname, int32_t Linecol) {
  COnMapLbl ombX(&Tools());
  ombX.setPic(mapPics_[0]);
  const std::size_t n = std::min(px.size(), py.size());
  if (n == 0) return;  // a fresh label would stand at (0, 0)
  for (std::size_t i = 0; i < n && i <= std::size_t(INT16_MAX); ++i) {
    ombX.setLno(int16_t(i));
    ombX.setPx(px[i]);
    ombX.setPy(py[i]);
    ombX.setLbpx(0);
    ombX.setLbpy(0);
    ombX.setLtype(0);
    ombX.setCaption(i < Mname.size() ? Mname[i] : ustring());
    ombX.setLblcolor(Linecol);
  }
  ombX.PicLabelAll(lastPp_);
}

int32_t CMapShs::OnMapCont(int16_t mode, int16_t Button, int16_t shift, float X, float y,
                           int32_t Linecol, int16_t linedw) {
  if (!omlX_) return 0;
  switch (mode) {
    case 20: omlX_->NitenOn(); break;
    case 21: omlX_->Mouse_Niten(mode, Button, shift, X, y, Linecol, linedw); break;
    case 22: omlX_->NitenOff(); break;
    default:
      if (mapPics_[0]) mapPics_[0]->Cls();
      omlX_->Lblp(mode, Button, shift, X, y, Linecol, linedw);
  }
  return 0;
}

// The renderer's distance circle around a place item, on the pass's target.
void CMapShs::DrawZukei(int16_t shu, int32_t x, int32_t y, double size, int16_t picprn) {
  // The circle goes onto the picture the renderer draws on, in the colours
  // it set there: the current picture, which may be the second one (the
  // sky view draws its Sun and Moon discs so); on a printer pass onto the
  // page, with that picture's drawing state. The tools keep map picture 0
  // and the screen.
  platform::PictureBox* target = mmksX_ && mmksX_->mappic() ? mmksX_->mappic() : mapPics_[0];
  if (shu != 1 || !omlX_ || !target) return;
  platform::PictureBox& pic = *target;
  struct Back {
    COnMapLine& oml;
    platform::PictureBox* pic;
    ~Back() {
      oml.setMappic(pic);
      oml.setPicprn(0);
    }
  } back{*omlX_, mapPics_[0]};
  omlX_->setMappic(&pic);
  omlX_->setPicprn(picprn == 1 ? int16_t(1) : int16_t(0));
  mirror_->PicXYtoLht(x, y);
  omlX_->KyohoLine(x, y, size, pic.ForeColor(), int16_t(pic.DrawWidth()), circleLabels_);
}

// ---- The tools window -------------------------------------------------------------------------

void CMapShs::z_Plug_OnmapMake(int32_t mode, const ustring& text) {
  if (mode == -1) {
    if (pinitX_) return;
    retiredOnmap_.reset();
    if (!answers_) answers_ = std::make_unique<Answers>(*this);
    pinitX_ = std::make_unique<COnmap>(Tools(), *answers_);
    pinitX_->Init();
    pinitX_->setMileHyoji(false);
    pinitX_->Show(text, hostFont_.name, hostFont_.size, hostFont_.charset);
    mapX().setMapremake(hostapi::kRemakeOnmap);
  } else if (mode == 0) {
    if (!pinitX_) return;
    pinitX_->Term();
    // Inside one of the window's own events the controller goes at the
    // next opportunity, once that event has returned.
    std::unique_ptr<COnmap> old = std::move(pinitX_);
    if (old->Busy()) retiredOnmap_ = std::move(old);
    else old.reset();
    mapX().setMapremake(hostapi::kRemakeOnmap);
  }
}

void CMapShs::CloseOnmap() {
  if (pinitX_) z_Plug_OnmapMake(0, ustring());
}

void CMapShs::PlugOnmap(const ustring& text) {
  CloseOnmap();
  if (runtime::InStr(text, u"+Onmap") > 0 || runtime::InStr(text, u"+2ten") > 0)
    z_Plug_OnmapMake(-1, text);
  if (pinitX_) pinitX_->zzorder();
}

void CMapShs::DrawOnmapOverlays() {
  if (!pinitX_ || !ToolsStyle(lastHstyle_)) return;
  pinitX_->KyoholineMake(lastPp_);
  pinitX_->NitenMake(hostFont_.name, hostFont_.size, lastPp_);
  pinitX_->LabelMake(lastPp_, CurrentPicture());
}

void CMapShs::ReleaseMapTools() {
  pinitX_.reset();
  retiredOnmap_.reset();
  omlX_.reset();
  toolsLink_.reset();
}

}  // namespace composite
