// The numbered commands of the hub, the timer step, the pending redraw, the
// guide sliders, and the glue of the map extras.
#include <cmath>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/CZahyo.h"
#include "mapengine/CMapA.h"
#include "mapengine/CMapA_sinks.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapHyojiOp.h"
#include "mapengine/CMapMake.h"
#include "mapengine/CMapMouse.h"
#include "mapengine/CMpmSmth.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace mapengine {

using runtime::ustring;
using runtime::Variant;

namespace {

// Handlers that take a 16-bit value take the low 16 bits of pval.
int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

constexpr const char16_t* kFlyName = u"Fly";
constexpr const char16_t* kFlyMake = u"z_JW_Fly_Make";

}  // namespace

// ---- The command table ---------------------------------------------------------

int16_t CMapA::Command(int16_t cmd, int32_t& pval, ustring& cmdstr) {
  using Run = int16_t (*)(CMapA&, int32_t&, ustring&);
  struct Entry {
    int16_t cmd;
    Run run;
  };
  static constexpr Entry kCommands[] = {
      {kMapTimerTick, [](CMapA& a, int32_t& p, ustring&) -> int16_t { return a.Timer_Tick(p); }},
      {kMapPendingRedraw, [](CMapA& a, int32_t& p, ustring&) -> int16_t { return a.Pending_Redraw(p); }},
      {kMapFullRedraw, [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.z_maphyoji_main(), 0; }},
      {kMapSmoothRedraw,
       [](CMapA& a, int32_t& p, ustring&) -> int16_t { return a.Smooth_Redraw(Low16(p)), 0; }},
      {kMapSaveCopy, [](CMapA& a, int32_t&, ustring& s) -> int16_t { return a.Map_SaveCopy(s), 0; }},
      {kMapZoomStep, [](CMapA& a, int32_t& p, ustring& s) -> int16_t {
         return a.Zoom_Step(Low16(p), !s.empty()), 0;
       }},
      {kMapPictureReset, [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.Picture_Reset(), 0; }},
      {kMapNorthUp, [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.North_Up(), 0; }},
      {kMapRangeStart, [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.Range_Start(), 0; }},
      {kMapCentreOnMouseDown,
       [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.Centre_OnMouseDown(), 0; }},
      {kMapCentreByDialog, [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.Centre_ByDialog(), 0; }},
      {kMapToolbar, [](CMapA& a, int32_t& p, ustring&) -> int16_t { return a.z_Maptb(Low16(p)), 0; }},
      {kMapReread, [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.Map_Reread(), 0; }},
      {kMapFly, [](CMapA& a, int32_t& p, ustring& s) -> int16_t {
         return a.z_JW_Fly_Make(Low16(p), s), 0;
       }},
      {kMapSubMap, [](CMapA& a, int32_t& p, ustring&) -> int16_t {
         int16_t on = Low16(p);
         return a.SubMap_Make(on), 0;
       }},
      {kMapFlyOff, [](CMapA& a, int32_t&, ustring&) -> int16_t { return a.Fly_Off(), 0; }},
      {kMapFlyButton, [](CMapA& a, int32_t& p, ustring&) -> int16_t {
         if (a.piflyX_) a.piflyX_->Fly_cmdAt_Click(Low16(p));
         return 0;
       }},
      {kMapFlyLabel, [](CMapA& a, int32_t& p, ustring&) -> int16_t {
         if (a.piflyX_) a.piflyX_->Fly_lblHt_Click(Low16(p));
         return 0;
       }},
      {kMapHtmlCont, [](CMapA& a, int32_t&, ustring& s) -> int16_t { return a.Map_HtmlCont(s); }},
      {kMapFlyOption, [](CMapA& a, int32_t&, ustring& s) -> int16_t { return a.Fly_Option(s), 0; }},
      {kMapAutoMap, [](CMapA& a, int32_t& p, ustring& s) -> int16_t { return a.AutoMap_Make(p, s), 0; }},
      {kMapItemShow, [](CMapA& a, int32_t&, ustring& s) -> int16_t { return a.MapItem_Show(s), 0; }},
      {kMapPicSelect, [](CMapA& a, int32_t& p, ustring&) -> int16_t { return a.Mappic_Select(p), 0; }},
      {kMapSpMapMode, [](CMapA& a, int32_t& p, ustring&) -> int16_t { return a.mkX_->SpMapMode(p), 0; }},
  };
  ReleaseRetired();
  for (const Entry& e : kCommands)
    if (e.cmd == cmd) return e.run(*this, pval, cmdstr);
  return 0;
}

void CMapA::ReleaseRetired() {
  // Extras that closed themselves during an event of their own are let go
  // at the next call from the host, outside their calls.
  retiredFly_.reset();
  retiredSubMap_.reset();
}

// ---- Timer step and pending redraw -------------------------------------------------

int16_t CMapA::Timer_Tick(int32_t force) {
  int16_t answer = kTickNothing;
  geo::CMpm& m = *mpmX_;
  if (m.HyojiStyle() == 1) {
    if (mpsmX_->Openingsub(0, m)) {
      if (pics_[0]) op_->PicRes(*pics_[0]);
      m.setHyojiStyle(0);
      answer = kTickOpeningEnded;
    } else {
      answer = kTickOpening;
    }
  }
  if (mmX_->McMode() == kMouseDrag) {
    Pending_Redraw(force);
    answer = kTickDragging;
  }
  if (piflyX_ && mapremake_ != kRemakeFlyStart) {
    int32_t x = m.sbnowx(), y = m.sbnowy();
    float houi = m.houi();
    const int16_t c = piflyX_->Fly_Mapremake(x, y, houi);
    if (c != 0) {
      mapremake_ = c;
      m.setSbnowx(x);
      m.setSbnowy(y);
      m.setHoui(houi);
    }
  }
  if (autoMap_) {
    int32_t x = m.sbnowx(), y = m.sbnowy();
    float bai = m.bai(), houi = m.houi(), fukaku = m.fukaku(), fukakubai = m.Fukakubai();
    float idoh = 0, keiw = 0;
    int16_t zuho = m.zuho();
    ustring palfname = m.palfname();
    const int16_t r =
        autoMap_->TimerWork(x, y, bai, idoh, keiw, houi, fukaku, fukakubai, zuho, palfname);
    if (r != 0) {
      m.setSbnowx(x);
      m.setSbnowy(y);
      if (idoh > 0) {
        int32_t kw = geo::CZahyo::HTtoLHT(keiw), ih = geo::CZahyo::HTtoLHT(idoh);
        m.setBai(m.IdohKeiwtoBai2(kw, ih));  // the fit is held to the scale's limits too
      } else {
        m.setBai(bai);
      }
      m.setHoui(houi);
      m.setFukaku(fukaku);
      m.setFukakubai(fukakubai);
      m.setZuho(zuho);
      if (!palfname.empty()) m.setPalfname(palfname);
      mapremake_ = r;
    }
  }
  return answer;
}

int16_t CMapA::Pending_Redraw(int32_t force) {
  // The codes drawn at once, 101 to 108 and 113; every other code is
  // animated (0 draws nothing).
  const int16_t code = mapremake_;
  const bool now = code == kRemakeNone || code == kRemakeProjection ||
                   (code >= kRemakeLive && code <= kRemakePaintArea);
  if (now || force != 0)
    z_maphyoji_main();
  else
    Smooth_Redraw(code == kRemakeRecentre ? 1 : 0);
  return 0;
}

// ---- Guide sliders -----------------------------------------------------------------

void CMapA::Sbmap_CS(const ustring& cmd, int16_t hmv, int16_t vmv, int16_t sldMMax,
                     int16_t sldMv) {
  const ustring c = runtime::LCase(cmd);
  if (c == u"change")
    Slider_Change(hmv, vmv, sldMMax, sldMv);
  else if (c == u"scroll")
    Slider_Scroll(hmv, vmv, sldMMax, sldMv);
}

float CMapA::SliderScale(int16_t sldMMax, int16_t sldMv) const {
  const int16_t steps = runtime::CheckedInt16(int32_t(sldMMax) - sldMv);
  return mpmX_->Hos_Mapbai(float(2.5 * std::exp(steps / 10.0)));
}

void CMapA::Slider_Change(int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv) {
  if (piflyX_) {
    if (!mapRemakeNo_) {
      piflyX_->Fly_vsbVsm_Change(vmv, 0);
      mapremake_ = kRemakeFlyStep;
    }
    return;
  }
  if (mapRemakeNo_) return;
  geo::CMpm& m = *mpmX_;
  m.setSbnowx(int32_t(hmv) * 100);
  m.setSbnowy(int32_t(vmv) * 100);
  m.setBai(SliderScale(sldMMax, sldMv));
  if (mapremake_ == kRemakeSliderPreview) {
    z_maphyoji_main();
  } else {
    mapremake_ = kRemakeCentre;
    Smooth_Redraw(0);
  }
}

void CMapA::Slider_Scroll(int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv) {
  if (mapRemakeNo_) return;
  geo::CMpm& m = *mpmX_;
  const int32_t x = int32_t(hmv) * 100, y = int32_t(vmv) * 100;
  const float bai = SliderScale(sldMMax, sldMv);
  if (x == m.sbnowx() && y == m.sbnowy() && bai == m.bai()) return;
  m.setSbnowx(x);
  m.setSbnowy(y);
  m.setBai(bai);
  m.setHyojiStyle(m.MoveStyle());
  z_Maphyoji_GmainSub();
  m.setHyojiStyle(0);
  if (events_) events_->Command(kEvViewChange, 0, u"");
  mapremake_ = kRemakeSliderPreview;
}

// ---- Small handlers ---------------------------------------------------------------

void CMapA::Fly_Off() {
  if (piflyX_) z_JW_Fly_Make(0, ustring());
}

void CMapA::Fly_Option(const ustring& cmdstr) {
  Fly_Off();
  if (runtime::InStr(cmdstr, u"+fly") > 0) z_JW_Fly_Make(-1, cmdstr);
}

void CMapA::AutoMap_Make(int32_t pval, const ustring& cmdstr) {
  if (pval == 0) {
    autoMap_.reset();
    return;
  }
  autoMap_ = extras_ ? extras_->NewAutoMap() : nullptr;
  if (autoMap_) autoMap_->Command(pval, cmdstr);
}

void CMapA::MapItem_Show(const ustring& cmdstr) {
  runtime::Array<ustring> files, titles;
  ustring choice;
  const int16_t n = Pal_FileList(files, titles);
  for (int16_t i = 0; i < n; ++i) choice += titles[i] + u"(" + files[i] + u"),";
  if (n > 0) choice += ustring(kEmbeddedPalette) + u",";
  std::unique_ptr<CMapItem> item = extras_ ? extras_->NewMapItem(sinks_->item) : nullptr;
  if (!item) return;
  item->Show(0, fontName_, fontSize_, charset_, cmdstr, choice);
}

void CMapA::Mappic_Select(int32_t pval) {
  // Only the two pictures of the table, and only one that exists.
  if (pval != 0 && pval != 1) return;
  if (!pics_[pval]) return;
  picIndex_ = int16_t(pval);
  mpmX_->setMappic(pics_[pval]);
}

// ---- Flight view -------------------------------------------------------------------

void CMapA::z_JW_Fly_Make(int16_t mode, const ustring& options) {
  // Each statement under the error rule: a failing one is reported and the
  // next still runs, so a start always ends on code 20 and an end always
  // gives the start view back.
  auto step = [&](auto&& statement) {
    runtime::ResumeNext(statement, [&](const runtime::Error& e) { ErrReport(e.number, kFlyMake); });
  };
  auto flight = [&]() -> CPi_Fly& {
    if (!piflyX_) throw runtime::Error(runtime::ErrObjectNotSet);
    return *piflyX_;
  };
  if (mode == -1) {
    // The new window is made first, unseen, to know whether this build has
    // a flight view at all.
    std::unique_ptr<CPi_Fly> fly;
    const bool made = runtime::ResumeNext(
        [&] { fly = extras_ ? extras_->NewFly(sinks_->fly) : nullptr; },
        [&](const runtime::Error& e) { ErrReport(e.number, kFlyMake); });
    if (made && !fly) return;  // no flight view available
    step([&] {
      if (events_) events_->Command(kEvFly, -1, kFlyName);
    });
    // A new flight over a running one replaces its window; the view kept
    // at the first start stays the one to give back (the running view is
    // the flight camera's, not the map's).
    const bool flying = piflyX_ != nullptr;
    if (fly) {
      if (piflyX_) retiredFly_ = std::move(piflyX_);
      piflyX_ = std::move(fly);
    }
    step([&] {
      const int32_t at = runtime::InStr(options, u"+fly=");
      flight().Start(at > 0 ? runtime::Mid(options, at + 5) : runtime::Mid(options, 5), *mpmX_);
    });
    if (!flying) {
      const geo::CMpm& m = *mpmX_;
      flyKept_ = {m.palfname(), m.zuho(), m.bai(), m.houi(), m.fukaku()};
    }
    mapremake_ = kRemakeFlyStart;
  } else if (mode == 0) {
    if (!piflyX_) return;  // nothing kept to give back
    geo::CMpm& m = *mpmX_;
    m.setPalfname(flyKept_.palfname);
    m.setZuho(flyKept_.zuho);
    m.setBai(flyKept_.bai);
    m.setHoui(flyKept_.houi);
    m.setFukaku(flyKept_.fukaku);
    step([&] { Set_LpxProperty(); });
    // The flight may be the caller (its window was closed): it is let go
    // once its call has returned.
    retiredFly_ = std::move(piflyX_);
    step([&] {
      if (events_) events_->Command(kEvFly, 0, kFlyName);
    });
    mapremake_ = kRemakeRedraw;
  }
}

void CMapA::setzar(int32_t& chipx, int32_t& chipy) {
  try {
    piflyX_->setzar(*mpmX_, *lpx_, fontCell_.TwipsPerPixelX, mlcX_->Picprn(), chipx, chipy);
  } catch (const runtime::Error& e) {
    ErrReport(e.number, u"setzar");
  }
}

void CMapA::Sinks::Fly::Change() { a.mapremake_ = kRemakeFlyStep; }

void CMapA::Sinks::Fly::FlyProp(bool& bankchange, bool& powerchange, double& msojx,
                                double& msojy, double& mpwc, double& sp, double& houi,
                                double& kodo, double& mHed, double& mBank, double& mKodo,
                                double& mSpeed, double& mMaph, double& mHoui, int16_t& automode) {
  if (a.events_)
    a.events_->FlyProp(bankchange, powerchange, msojx, msojy, mpwc, sp, houi, kodo, mHed, mBank,
                       mKodo, mSpeed, mMaph, mHoui, automode);
}

void CMapA::Sinks::Fly::IniGet(const ustring& Tname, const ustring& Kom, const Variant& defs,
                               Variant& dd) {
  a.sinks_->mpm.IniGet(Tname, Kom, defs, dd);
}

void CMapA::Sinks::Fly::IniPutStr(const ustring& Tname, const ustring& Kom, const ustring& dd) {
  a.sinks_->mpm.IniPutStr(Tname, Kom, dd);
}

void CMapA::Sinks::Fly::GetPos(ustring& sname, int32_t& px, int32_t& py, bool& ok) {
  ok = a.DirDis_Getpos(sname, px, py);
}

void CMapA::Sinks::Fly::GetshsCs(const ustring& stxt, ustring& sname, int32_t& px, int32_t& py,
                                 bool& ok) {
  if (a.events_) a.events_->GetShsCS(stxt, sname, px, py, ok);
}

void CMapA::Sinks::Fly::Unload() { a.z_JW_Fly_Make(0, ustring()); }

// ---- Guide map ---------------------------------------------------------------------

void CMapA::SubMap_Make(int16_t& on) {
  if (on != 0) {
    // Every "on" makes a fresh guide map (level 0, drawn at once) in place
    // of a previous one; its main picture is the one the view draws into
    // now, which Command 45 may have changed.
    retiredSubMap_ = std::move(pisubm_);
    auto* mapic = dynamic_cast<platform::PictureBox*>(mpmX_->Mappic());
    if (subpic_ && mapic && extras_) {
      pisubm_ = extras_->NewSubMap(sinks_->subm);
      if (pisubm_)
        pisubm_->Start(fontCell_.TwipsPerPixelX, fontCell_.TwipsPerPixelY,
                       float(mapic->TextHeight(u"88")), *mpmX_, *mlcX_, *subpic_, *mapic);
    }
  } else {
    retiredSubMap_ = std::move(pisubm_);
  }
  if (subpic_) subpic_->setVisible(pisubm_ != nullptr);
}

void CMapA::SubMap_Refresh() {
  if (pisubm_ && mapremake_ != kRemakeGuideMove) pisubm_->Refresh();
}

void CMapA::SubMap_MouseFwd(int16_t mode, int16_t Button, float X, float Y) {
  if (pisubm_) pisubm_->Mouse(mode, Button, X, Y);
}

void CMapA::Sinks::SubM::Mapremake(int16_t& code) { a.mapremake_ = code; }

// One whole drawing of the layers into the picture the guide map has
// pointed the drawing context at (begun and finished like a map drawing).
void CMapA::Sinks::SubM::MapMake() {
  const geo::CMpm& m = *a.mpmX_;
  if (!a.mlcX_->Maphyoji_PicA(m.HyojiStyle())) return;
  a.mkX_->Maphyoji_PicA1(m.Mseido(), m.HyojiStyle(), ustring());
  a.mkX_->Maphyoji_PicA2(m.bai(), m.HyojiStyle(), 0);
  a.mlcX_->Maphyoji_PicB();
}

void CMapA::Sinks::SubM::MakeMpmPro() { a.Set_LpxProperty(); }

// ---- Dialogs ---------------------------------------------------------------------------

void CMapA::Sinks::DirDis::GetShs(ustring& sname, int32_t& px, int32_t& py, bool& ok) {
  if (a.events_) a.events_->GetShsCS(ustring(), sname, px, py, ok);
}

void CMapA::Sinks::DirDis::GetStatus(int16_t& milest, int16_t& dirdisst) {
  milest = a.mile_;
  dirdisst = a.ddst_;
}

void CMapA::Sinks::DirDis::IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll,
                                      int32_t& tt, int32_t& ww, int32_t& hh) {
  if (a.events_) a.events_->IniGetForm(frm, Tname, ll, tt, ww, hh);
}

void CMapA::Sinks::DirDis::IniPutForm(platform::Form* frm, ustring& Tname) {
  if (a.events_) a.events_->IniPutForm(frm, Tname);
}

void CMapA::Sinks::Item::Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) {
  ok = a.Getpos(sname, px, py);
}

void CMapA::Sinks::Item::MapSetRet(const ustring& contstr) {
  if (a.events_) a.events_->Command(kEvMapLink, 0, contstr);
}

}  // namespace mapengine
