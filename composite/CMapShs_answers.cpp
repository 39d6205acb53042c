// The coordinator's answers to the events of its two inner controls, its
// renderer and its marker: service events answered here (never seen by the
// host), notices acted on or raised again as the coordinator's own.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "composite/CListFit.h"
#include "composite/CMapShs.h"
#include "composite/CMapShs_sinks.h"
#include "hostapi/Codes.h"
#include "hostkit/WinIni.h"
#include "hostkit/modChooseColor.h"
#include "hostkit/modChooseFont.h"
#include "hostkit/modGetOpenFile.h"
#include "platform/Printer.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;
using runtime::Variant;

// ---- Shared answers ------------------------------------------------------------------------

void CMapShs::AnswerChooseColor(int32_t& col, int16_t& ret) {
  // The dialog works on the caller's col directly. The answer is -1 for a confirmed choice and 0
  // otherwise, a convention the font and file answers share.
  ret = hostkit::modChooseColor::ShowColorDialog(col, hostForm_) ? -1 : 0;
}

void CMapShs::AnswerChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                               int16_t& ret) {
  // The dialog edits a copy, so that after a cancel the caller's five font values are exactly as
  // they were.
  hostkit::FontChoice f{fonn, fons, fonb, foni, fonc, 0};
  const bool ok = hostkit::modChooseFont::ShowFontDialog(f, hostForm_);
  if (ok) fonn = f.name, fons = f.size, fonb = f.bold, foni = f.italic, fonc = f.colour;
  ret = ok ? -1 : 0;
}

void CMapShs::AnswerChooseFile(int16_t opsv, ustring& FName, const ustring& Title,
                               const ustring& Filtx, int16_t filtindex, const ustring& defex,
                               const ustring& idir, int16_t& ret) {
  // index is local, so a filter picked in the dialog is not reported back to the caller.
  int16_t index = filtindex;
  bool ok = false;
  // 0 opens and 1 saves; another opsv shows no dialog and is answered like a cancel. The default
  // extension defex matters only for saving.
  if (opsv == 0) ok = hostkit::modGetOpenFile::ShowOpenDialog(FName, Title, Filtx, index, idir, hostForm_);
  else if (opsv == 1)
    ok = hostkit::modGetOpenFile::ShowSaveDialog(FName, Title, Filtx, index, defex, idir, hostForm_);
  ret = ok ? -1 : 0;
}

// The default becomes text; the answer is always a text.
void CMapShs::AnswerIniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) {
  // A numeric default such as 12 is handed over as the text "12", and a caller that needs a number
  // has to convert dd itself.
  dd = Variant(hostkit::WinIni::IniGetStr(Tname, Kom, runtime::VariantAs<ustring>(defs)));
}

void CMapShs::AnswerIniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt,
                               int32_t& ww, int32_t& hh) {
  // Without a form the four values stay as the caller set them, so they should hold usable
  // defaults beforehand.
  if (frm) hostkit::WinIni::IniGetForm(*frm, Tname, ll, tt, ww, hh);
}

void CMapShs::AnswerIniPutForm(platform::Form* frm, ustring& Tname) {
  if (frm) hostkit::WinIni::IniPutForm(*frm, Tname);
}

void CMapShs::AnswerListfitPos(Array<int32_t>& px, Array<int32_t>& py, int32_t& retx,
                               int32_t& rety, int32_t& retkw, int32_t& retih) {
  // Taking the address of the first element below needs at least one element in both arrays.
  // Otherwise the routine returns early and the four results keep the caller's values.
  if (!px.IsDimensioned() || !py.IsDimensioned() || px.Count() == 0 || py.Count() == 0) return;
  // The spans look straight into the caller's arrays without copying and drop their lower bound:
  // an array 1..5 is seen as 0..4.
  const std::span<const int32_t> sx(&px[px.LBound()], std::size_t(px.Count()));
  const std::span<const int32_t> sy(&py[py.LBound()], std::size_t(py.Count()));
  CListFit().ListfitPos(sx, sy, retx, rety, retkw, retih);
}

// ---- The renderer's and the marker's events ---------------------------------------------------

void CMapShs::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  if (events_) events_->Command(cmd, pval, pstr);
}

void CMapShs::KubMp(uint8_t kub, int16_t& mp) {
  // For a kind above 250, or before the names pass exists, mp keeps the caller's value; Mpshu
  // itself would answer 0 for such a kind.
  if (names_ && kub <= 250) mp = names_->Mpshu(kub);
}

void CMapShs::LHTtoPICXY(int32_t& px, int32_t& py, float& bai) {
  // px and py are converted in place and the scale at that point comes back through bai. The
  // place-name control's event of the same name is answered here too.
  bai = mirror_->LHTtoPICXY1(px, py);
}

// ---- The map control -------------------------------------------------------------------------

void CMapShs::mapX_Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  // Cases that return without calling events_ are internal and stay hidden from the host. A code
  // not listed here goes through unchanged, so a new internal code needs a case of its own.
  switch (cmd) {
    case hostapi::kEvFly:
      // The flight notice is the exception that does both: the palette is handled first, then the
      // host is told.
      FlightPalette(pval, pstr);
      if (events_) events_->Command(cmd, pval, pstr);
      return;
    case hostapi::kEvViewChange: RefreshMarker(); return;
    case hostapi::kEvBusyEnd: SetTimer(true); return;
    case hostapi::kEvBusyBegin: SetTimer(false); return;
    case hostapi::kEvMapLink: {
      // The map control's link request is passed on to the place-name control. v and s are copies,
      // so whatever that control writes into them is not carried back.
      int32_t v = pval;
      ustring s = pstr;
      shsX().Command(hostapi::kGnMapSetRet, v, s);
      return;
    }
    case hostapi::kEvBaseMaked: DrawOnmapOverlays(); return;
    default:
      if (events_) events_->Command(cmd, pval, pstr);
  }
}

void CMapShs::mapX_MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                                const ustring& tstr) {
  // The popup is closed before the host hears of the movement, so a host that opens something in
  // its handler is not disturbed by the closing.
  if (mode == 0 && Button == 2 && shift != -1) {
    int32_t v = 0;
    ustring s;
    shsX().Command(hostapi::kGnPopupClose, v, s);
  }
  if (events_) events_->MapMouseMove(mode, Button, shift, hstr, tstr);
  // The reset comes after the host's notice, so the handler still sees the old mode. Mode 3 is the
  // one value that survives a mouse movement.
  if (mouseMode_ != 3) mouseMode_ = 0;
}

void CMapShs::mapX_MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) {
  // The level is worked out from the scale and tilt that came with this event, not from the stored
  // view.
  const float level = LevelOffset(mbai, mFukaku);
  if (mode == 0) {
    shsX().MapMouseNormal(level);
  } else if (mode == 1) {
    // In mode 1 a popup that is already visible only has its items refreshed, while a missing one
    // is created. Both paths then show the menu at the pointer for the current slot and item.
    if (shsX().picpopV()) {
      shsX().MapMouseNormal(level);
    } else {
      int32_t v = 0;
      ustring s;
      shsX().Command(hostapi::kGnPopupCreate, v, s);
    }
    shsX().Pop_Show_Menu(runtime::CLng(X), runtime::CLng(y), shsX().sxno(), shsX().Itemno());
  }
  if (events_) events_->MapNotMove(X, y);
}

void CMapShs::mapX_MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                                float fukaku) {
  if (events_) events_->MapHyojiSub1(sbnowx, sbnowy, bai, houi, fukaku);
  // The view is stored after the host's notice, so code that runs inside the handler still finds
  // the previous view in these fields.
  viewX_ = sbnowx, viewY_ = sbnowy, viewBai_ = bai, viewFukaku_ = fukaku;
}

void CMapShs::mapX_MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                                int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui,
                                float mFukaku, int32_t msctwx, int32_t msctwy, int16_t mZarja,
                                float mKyori, float mRbank, int32_t mpsyp) {
  if (mPicprn == 1) {
    // The tools convert onto the page: the mirror clamps to the printer's
    // drawing area, as the map control's own projection does.
    const platform::Printer& pr = platform::Printer::Default();
    mirror_->setPrinterScale(float(pr.ScaleWidth()), float(pr.ScaleHeight()));
  } else {
    // Only a screen pass is remembered. A printer pass leaves this record alone, which is what
    // lets RestoreScreenView return to the last screen view afterwards.
    screenView_ = {true,   mZuho,  mpsmx,  mpsmy,  msbnowx, mSbnowy, mbai, mHoui,
                   mFukaku, msctwx, msctwy, mZarja, mKyori,  mRbank,  mpsyp};
  }
  mirror_->Make_LpxProperty(mPicprn, mZuho, mpsmx, mpsmy, msbnowx, mSbnowy, mbai, mHoui, mFukaku,
                            msctwx, msctwy, mZarja, mKyori, mRbank, mpsyp);
  if (mslX_) {
    // psmx and psmy are half the picture's size, so 400 by 300 tells the marker 800 by 600.
    mslX_->setMapscW(2 * mpsmx);
    mslX_->setMapscH(2 * mpsmy);
  }
}

void CMapShs::RestoreScreenView() {
  // Drawing requests after the pass (a host's labels) go to the screen.
  lastPp_ = 0;
  const ScreenView v = screenView_;
  // Until a first screen pass has filled the record there is nothing to go back to, and only
  // lastPp_ is changed.
  if (!v.set) return;
  // Replaying the whole notice with 0 in the printer's place resets the marker's picture size
  // along with the mirror.
  mapX_MapHyojiSub2(0, v.zuho, v.psmx, v.psmy, v.sbnowx, v.sbnowy, v.bai, v.houi, v.fukaku, v.tppx,
                    v.tppy, v.zarja, v.kyori, v.rbank, v.psyp);
}

void CMapShs::mapX_PalchangeM2(int16_t mode, const ustring& palfname, const ustring& paltitle,
                               Array<ustring>& palfstr, Array<ustring>& titstr) {
  if (events_) events_->PalChange2(0, mode, palfname, paltitle, palfstr, titstr);
}

void CMapShs::mapX_MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                                 int32_t KeiIntval, int16_t Smooth, int16_t seido) {
  if (events_) events_->MapHyojiMain2(zuho, ZuhoStr, HyojiStyle, KeiIntval, Smooth, seido);
  // RefreshMarker reads this later as a yes or no; any non-zero value counts as smoothed.
  smoothing_ = Smooth;
}

// ---- The place-name control -----------------------------------------------------------------

void CMapShs::shsX_Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  // As with the map control, the listed codes are consumed here and the rest reach the host. The
  // two busy codes drive the same timer from both controls, with the end switching it on and the
  // beginning off.
  switch (cmd) {
    case hostapi::kEvBusyEnd: SetTimer(true); return;
    case hostapi::kEvBusyBegin: SetTimer(false); return;
    case hostapi::kEvGazetteerFile: GazetteerLoaded(pstr); return;
    case hostapi::kEvMapSet: {
      // This is the opposite direction of the map's link request: the text goes to the map control
      // as an item to show, and pval is not used.
      int32_t v = 0;
      ustring s = pstr;
      mapX().Command(hostapi::kMapItemShow, v, s);
      return;
    }
    default:
      if (events_) events_->Command(cmd, pval, pstr);
  }
}

void CMapShs::shsX_ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname,
                              const ustring& syomi, int32_t px, int32_t py, uint8_t kubun,
                              uint8_t plv, int16_t vsize, int32_t code) {
  if (events_) events_->ItemChange(sxno, Itemno, sname, syomi, px, py, kubun, plv, vsize, code);
  // The position and the marker's name are set before RefreshMarker, which draws from these fields
  // and would otherwise show the previous item.
  itemX_ = px, itemY_ = py;
  if (mslX_) mslX_->ShsNow_Setname(sname);
  RefreshMarker();
}

void CMapShs::shsX_FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls,
                              bool Onread, bool prevlist, bool nextlist, bool ReadOnly,
                              Array<ustring>& mnuStrs) {
  if (events_)
    events_->FileEvent2(mode, nfname, htmls, Onread, prevlist, nextlist, ReadOnly, mnuStrs);
  // The list of a newly opened file is set up only after the host has had the notice, and only for
  // mode 0.
  if (mode == 0) OpenedListSetup(htmls);
}

void CMapShs::RefreshMarker() {
  // The marker is optional, so callers need not test for it themselves.
  if (!mslX_) return;
  // A line item is marked at its current line point, which LineChange supplies; any other item is
  // marked at its own position.
  const int32_t x = itemIsLine_ ? lineX_ : itemX_, y = itemIsLine_ ? lineY_ : itemY_;
  mslX_->ShsNow_Main(shsX().sxno(), shsX().Itemno(), shsX().Lineno(), 0, x, y, smoothing_ != 0);
}

// ---- Sinks: one line per event ---------------------------------------------------------------


void CMapShs::MapSink::MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                      const ustring& tstr) {
  // The sink holds no state of its own. It hands the event to its owner c, where the handler
  // decides what the host gets to see.
  c.mapX_MapMouseMove(mode, Button, shift, hstr, tstr);
}
void CMapShs::MapSink::MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) {
  c.mapX_MapNotMove(mode, X, y, mbai, mFukaku);
}
void CMapShs::MapSink::MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                       int32_t KeiIntval, int16_t Smooth, int16_t seido) {
  c.mapX_MapHyojiMain2(zuho, ZuhoStr, HyojiStyle, KeiIntval, Smooth, seido);
}
void CMapShs::MapSink::MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku) {
  c.mapX_MapHyojiSub1(sbnowx, sbnowy, bai, houi, fukaku);
}
void CMapShs::MapSink::MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                      int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui, float mFukaku,
                      int32_t msctwx, int32_t msctwy, int16_t mZarja, float mKyori, float mRbank,
                      int32_t mpsyp) {
  c.mapX_MapHyojiSub2(mPicprn, mZuho, mpsmx, mpsmy, msbnowx, mSbnowy, mbai, mHoui, mFukaku,
                      msctwx, msctwy, mZarja, mKyori, mRbank, mpsyp);
}
void CMapShs::MapSink::MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                              int32_t skycol, int32_t seakcol, int32_t map0col, int32_t seacol) {
  c.mapX_MapHyojiSubBaseMaked(mode, pp, bai, hstyle, skycol, seakcol, map0col, seacol);
}
// This goes straight to the mirror and past the host, so the mirror's rotation keeps step with the
// map control's.
void CMapShs::MapSink::MaphyojixyRote2(int32_t Chipx, int32_t Chipy) { c.mirror_->MaphyojixyRote2(Chipx, Chipy); }
void CMapShs::MapSink::StarMouseMove(int32_t& px, int32_t& retpy, double& rethoui) {
  // Without a host the three values go back as the map control sent them.
  if (c.events_) c.events_->StarMouseMove(px, retpy, rethoui);
}
void CMapShs::MapSink::PalchangeM2(int16_t mode, const ustring& palfname, const ustring& paltitle,
                     Array<ustring>& palfstr, Array<ustring>& titstr) {
  c.mapX_PalchangeM2(mode, palfname, paltitle, palfstr, titstr);
}
void CMapShs::MapSink::GetShsCS(const ustring& stxt, ustring& Name, int32_t& px, int32_t& py, bool& ok) {
  // The slot and item number that FindPlace also delivers are dropped, since this event has room
  // only for the name, the position and whether a place was found.
  int16_t sxno = 0;
  int32_t item = 0;
  ok = c.FindPlace(stxt, Name, px, py, sxno, item);
}
void CMapShs::MapSink::FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,
                 double& sp, double& houi, double& kodo, double& mHed, double& mBank,
                 double& mKodo, double& mSpeed, double& mMaph, double& mHoui, int16_t& automode) {
  // The host fills the flight values in place through these references, so with no host the map
  // control gets its own values back.
  if (c.events_)
    c.events_->FlyProp(bankchange, powerchange, msojx, msojy, mpwc, sp, houi, kodo, mHed, mBank,
                       mKodo, mSpeed, mMaph, mHoui, automode);
}
void CMapShs::MapSink::Command(int16_t cmd, int32_t pval, const ustring& pstr) { c.mapX_Command(cmd, pval, pstr); }
void CMapShs::MapSink::ChooseColor(int32_t& col, int16_t& ret) { c.AnswerChooseColor(col, ret); }
void CMapShs::MapSink::ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                    int16_t& ret) {
  c.AnswerChooseFont(fonn, fons, fonb, foni, fonc, ret);
}
void CMapShs::MapSink::ChooseFile(int16_t opsv, ustring& FName, const ustring& Title, const ustring& Filtx,
                    int16_t filtindex, const ustring& defex, const ustring& idir, int16_t& ret) {
  c.AnswerChooseFile(opsv, FName, Title, Filtx, filtindex, defex, idir, ret);
}
void CMapShs::MapSink::IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                    int32_t& hh) {
  c.AnswerIniGetForm(frm, Tname, ll, tt, ww, hh);
}
void CMapShs::MapSink::IniPutForm(platform::Form* frm, ustring& Tname) { c.AnswerIniPutForm(frm, Tname); }
void CMapShs::MapSink::IniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) {
  c.AnswerIniGet(Tname, Kom, defs, dd);
}
void CMapShs::MapSink::IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) { hostkit::WinIni::IniPutStr(Tname, Kom, dd); }
void CMapShs::MapSink::ListfitPos(Array<int32_t>& px, Array<int32_t>& py, int32_t& retx, int32_t& rety,
                    int32_t& retkw, int32_t& retih) {
  c.AnswerListfitPos(px, py, retx, rety, retkw, retih);
}

void CMapShs::GnSink::ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi,
                    int32_t px, int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize,
                    int32_t code) {
  c.shsX_ItemChange(sxno, Itemno, sname, syomi, px, py, kubun, plv, vsize, code);
}
void CMapShs::GnSink::ItemChange2(bool IsLine, bool linkari, const ustring& link1, const ustring& link2,
                     const ustring& link3) {
  // The flag is kept for RefreshMarker's choice of position and is set before the host is told. It
  // is not among the values passed to the host, and no redraw happens here.
  c.itemIsLine_ = IsLine;
  if (c.events_) c.events_->ItemChange2(linkari, link1, link2, link3);
}
void CMapShs::GnSink::LineChange(int16_t, int32_t px, int32_t py) {
  // The point must be stored before the refresh. The line number is left unnamed because
  // RefreshMarker asks the control for it, and the host is not notified.
  c.lineX_ = px, c.lineY_ = py;
  c.RefreshMarker();
}
void CMapShs::GnSink::FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread,
                    bool prevlist, bool nextlist, bool ReadOnly, Array<ustring>& mnuStrs) {
  c.shsX_FileEvent2(mode, nfname, htmls, Onread, prevlist, nextlist, ReadOnly, mnuStrs);
}
void CMapShs::GnSink::FileEvent(Array<int32_t>& param) {
  if (c.events_) c.events_->FileEvent(param);
}
void CMapShs::GnSink::SetMapremake(int16_t& dd) { c.mapX().setMapremake(dd); }
void CMapShs::GnSink::LHTtoPICXY(int32_t& px, int32_t& py, float& bai) { c.LHTtoPICXY(px, py, bai); }
// The conversion runs on the coordinator's mirror and changes px and py in place; its return value
// is dropped because the event has nowhere to put it.
void CMapShs::GnSink::PicXYtoLht(int32_t& px, int32_t& py) { (void)c.mirror_->PicXYtoLht(px, py); }
void CMapShs::GnSink::PicztoLHTz(int16_t pz, float& ret) {
  // The map control is given a local copy, so the caller gets its answer through ret alone.
  int16_t v = pz;
  ret = c.mapX().LP_PicztoLHTz(v);
}
void CMapShs::GnSink::KirotoPicXY(double km, int16_t& ret) {
  double v = km;
  ret = c.mapX().LP_KirotoPicXY(v);
}
void CMapShs::GnSink::Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) {
  // ok carries the result of the search, and a caller should look at it before using px and py.
  ok = c.mapX().Getpos(sname, px, py);
}
void CMapShs::GnSink::GetUsgsMinMax(int16_t& Min, int16_t& max) { c.mapX().InmapUsgsMinMax(Min, max); }
void CMapShs::GnSink::GetUsgsNo(int32_t px, int32_t py, int16_t& ret) { ret = c.mapX().Usgs_Getno(px, py); }
void CMapShs::GnSink::InmapUsgs(int16_t uno, bool mode, bool& ret) { ret = c.mapX().InmapUsgs(uno, mode); }
void CMapShs::GnSink::ShsJohoHyoji(int16_t vsbval, int16_t vsbmax) {
  if (c.events_) c.events_->ShsJohoHyoji(vsbval, vsbmax);
}
void CMapShs::GnSink::Command(int16_t cmd, int32_t pval, const ustring& pstr) { c.shsX_Command(cmd, pval, pstr); }
void CMapShs::GnSink::ChooseColor(int32_t& col, int16_t& ret) { c.AnswerChooseColor(col, ret); }
void CMapShs::GnSink::ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx,
                    int16_t filtindex, const ustring& defex, const ustring& idir, int16_t& ret) {
  c.AnswerChooseFile(opsv, fname, Title, Filtx, filtindex, defex, idir, ret);
}
void CMapShs::GnSink::IniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) {
  c.AnswerIniGet(Tname, Kom, defs, dd);
}
// Ini texts are written directly, without a shared answer, because there is no result to hand
// back.
void CMapShs::GnSink::IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) { hostkit::WinIni::IniPutStr(Tname, Kom, dd); }
void CMapShs::GnSink::IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                    int32_t& hh) {
  c.AnswerIniGetForm(frm, Tname, ll, tt, ww, hh);
}
void CMapShs::GnSink::IniPutForm(platform::Form* frm, ustring& Tname) { c.AnswerIniPutForm(frm, Tname); }

}  // namespace composite
