// The drawing pipeline of the hub: the full redraw, the animated redraw and
// the single pass (base half, the host's place names, finishing half) that
// every drawing uses.
#include <exception>
#include <new>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/CMpmstr.h"
#include "geo/WinTime.h"
#include "mapengine/CMapA.h"
#include "mapengine/CMapA_sinks.h"
#include "mapengine/CMapBar.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapFill.h"
#include "mapengine/CMapHyojiOp.h"
#include "mapengine/CMapIn.h"
#include "mapengine/CMapKeido.h"
#include "mapengine/CMapMake.h"
#include "mapengine/CMpmSmth.h"
#include "platform/Keys.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"

namespace mapengine {

using runtime::ustring;

namespace {

// Runs one step of a drawing routine; what it throws is reported under the
// routine's name and the routine goes on with its next step.
template <class F>
void Step(CMapA& hub, void (CMapA::*report)(int, const char16_t*), const char16_t* routine,
          F&& f) {
  // Two error kinds are told apart here: a runtime::Error goes to the callback with its own
  // number, while an exhausted heap arrives as std::bad_alloc and is reported as ErrOutOfMemory.
  try {
    runtime::ResumeNext(f, [&](const runtime::Error& e) { (hub.*report)(e.number, routine); });
  } catch (const std::bad_alloc&) {
    (hub.*report)(runtime::ErrOutOfMemory, routine);
  }
}

constexpr const char16_t* kMain = u"z_maphyoji_main";
// MapDraw_Base and OpeningFrame report under this name too, so an error listed under it need not
// come from z_Maphyoji_GmainSub itself.
constexpr const char16_t* kSub = u"z_Maphyoji_GmainSub";

// Gives null for a missing surface and for one that is not a picture box; the cursor and refresh
// methods test for that and then do nothing.
platform::PictureBox* AsPictureBox(platform::Surface* s) {
  return dynamic_cast<platform::PictureBox*>(s);
}

}  // namespace

void CMapA::WaitCursor() {
  if (auto* pic = AsPictureBox(mpmX_->Mappic()))
    if (pic->MousePointer() != platform::vbHourglass) pic->setMousePointer(platform::vbHourglass);
}

void CMapA::DefaultCursor() {
  if (auto* pic = AsPictureBox(mpmX_->Mappic())) pic->setMousePointer(platform::vbDefault);
}

void CMapA::RefreshPicture() {
  if (auto* pic = AsPictureBox(mpmX_->Mappic())) pic->Refresh();
}

// ---- Full redraw -----------------------------------------------------------------

void CMapA::z_maphyoji_main() {
  // Both early returns leave mapremake_ as it is, so a pending redraw is not lost.
  if (!ready_) return;
  // A host call that arrives between the frames of an animation waits: the
  // animation's own full redraw at its end draws what is pending then.
  if (mpsmX_->Animating()) return;
  // With no code pending nothing is drawn, yet the view is still recorded below. Each action is a
  // separate Step, so a runtime error in the drawing still lets the last one put the cursor back.
  if (mapremake_ != kRemakeNone) {
    Step(*this, &CMapA::ErrReport, kMain, [&] { WaitCursor(); });
    Step(*this, &CMapA::ErrReport, kMain, [&] {
      const geo::CMpm& m = *mpmX_;
      const ustring name = geo::CMpmstr().prjstr(m.zuho(), 0);
      if (events_)
        events_->MapHyojiMain2(m.zuho(), name, m.HyojiStyle(), m.KeiIntval(), m.MSmooth(),
                               m.Mseido());
    });
    Step(*this, &CMapA::ErrReport, kMain, [&] { z_Maphyoji_GmainSub(); });
    Step(*this, &CMapA::ErrReport, kMain, [&] { SubMap_Refresh(); });
    Step(*this, &CMapA::ErrReport, kMain, [&] { RefreshPicture(); });
    Step(*this, &CMapA::ErrReport, kMain, [&] { DefaultCursor(); });
  }
  // Recorded after the drawing, because Smooth_Redraw relies on this record to find out whether
  // the view has changed since.
  Step(*this, &CMapA::ErrReport, kMain, [&] { mpsmX_->Oldmpm(*mpmX_); });
  mapremake_ = kRemakeNone;
}

// ---- Single pass -------------------------------------------------------------------

bool CMapA::z_Maphyoji_GmainSub() {
  // Stays false when MapDraw_Base throws, since the assignment is then never reached; the host's
  // events and the finishing half are skipped just as if it had returned false.
  bool drawn = false;
  Step(*this, &CMapA::ErrReport, kSub, [&] { drawn = MapDraw_Base(); });
  if (drawn) {
    Step(*this, &CMapA::ErrReport, kSub, [&] {
      if (!events_) return;
      const geo::CMpm& m = *mpmX_;
      const geo::Cpal& pal = mlcX_->Pal();
      events_->MapHyojiSubBaseMaked(0, mlcX_->Picprn(), m.bai(), m.HyojiStyle(),
                                    pal.Get_col(CMapComm::SKY), pal.Get_col(CMapComm::SEL),
                                    pal.Get_col(CMapComm::M0), pal.Get_col(CMapComm::SEA));
    });
    Step(*this, &CMapA::ErrReport, kSub, [&] {
      if (events_) events_->Command(kEvBaseMaked, 0, u"");
    });
    Step(*this, &CMapA::ErrReport, kSub, [&] {
      const geo::CMpmstr names;
      MapDraw_Finish(names.prjstr(mpmX_->zuho(), 0), names.Scastr(mpmX_->bai()));
    });
  }
  // Undoes the -1 that MapDraw_Base sets in flight. It must come after MapDraw_Finish, which reads
  // the value to leave out the scale bar.
  mpmX_->setZarja(0);
  return drawn;
}

// Prepares the view, tells the host, then draws the base. Errors inside a step are reported and
// passed over; those of the few calls outside a step reach the caller's Step, which then counts
// the base as not drawn.
bool CMapA::MapDraw_Base() {
  geo::CMpm& m = *mpmX_;
  auto step = [&](auto&& f) { Step(*this, &CMapA::ErrReport, kSub, f); };

  // The view: from the aircraft in flight, else as it stands.
  if (piflyX_) {
    step([&] {
      m.setPalfname(piflyX_->contX().MapHyoji_Colset(m.palfname(), mlcX_->Pal().mapptitle()));
    });
    step([&] { setzar(chipx_, chipy_); });
    // The flag is set first so that Set_LpxProperty already sees the flight value.
    step([&] {
      m.setZarja(-1);
      Set_LpxProperty();
    });
    step([&] {
      // Working copies: the conversions and the host change x and y, while chipx_ and chipy_ must
      // keep the position.
      int32_t x = chipx_, y = chipy_;
      lpx_->LHTtoPICXY1(x, y);
      lpx_->MaphyojixyRote2(x, y);
      if (events_) events_->MaphyojixyRote2(x, y);
    });
  } else {
    step([&] {
      m.setPsyp(0);
      Set_LpxProperty();
    });
  }

  // The view events; the guide sliders wait meanwhile.
  mapRemakeNo_ = true;
  // A runtime error in a host handler ends inside its step, so the line that clears mapRemakeNo_
  // is still reached.
  step([&] {
    if (events_) events_->MapHyojiSub1(m.sbnowx(), m.sbnowy(), m.bai(), m.houi(), m.fukaku());
  });
  step([&] {
    if (events_)
      events_->MapHyojiSub2(mlcX_->Picprn(), m.zuho(), m.psmx(), m.psmy(), m.sbnowx(), m.sbnowy(),
                            m.bai(), m.houi(), m.fukaku(), m.SctwX(), m.SctwY(), m.Zarja(),
                            m.Kyori(), m.rbank(), m.psyp());
  });
  mapRemakeNo_ = false;

  // Comes after the flight branch, which may have put another palette name into the view; the
  // palette is touched only when the names differ.
  step([&] {
    geo::Cpal& pal = mlcX_->Pal();
    if (pal.palfname() != m.palfname()) pal.setPalfname(m.palfname());
  });
  mlcX_->setMappic(AsPictureBox(m.Mappic()));
  // A false result ends the pass here: no background, no map data, and the callers skip the
  // finishing half.
  if (!mlcX_->Maphyoji_PicA(m.HyojiStyle())) return false;
  geo::WinTime::TimePassed(0);

  step([&] {
    pin_->SetInmapUsgs(lpx_->psmx(), lpx_->psmy(), lpx_->Get_w123mode() ? -1 : 0);
    pin_->InmapDataset2(lpx_->psmx(), lpx_->psmy(), lpx_->bai(), lpx_->sbnowx(), lpx_->sbnowy(),
                        lpx_->Zarja(), m.bai());
  });
  // Map_Print sets Picprn to 1, so the background is filled only for the picture, not on paper.
  if (mlcX_->Picprn() == 0) step([&] { Fill_Background(); });
  // Both calls share one step: if the first throws, the second is skipped, but the base still
  // counts as drawn.
  step([&] {
    mkX_->Maphyoji_PicA1(m.Mseido(), m.HyojiStyle(), m.palfname());
    mkX_->Maphyoji_PicA2(m.bai(), m.HyojiStyle(), kenonly_);
  });
  return true;
}

void CMapA::MapDraw_Finish(const ustring& prjs, const ustring& bais) {
  const geo::CMpm& m = *mpmX_;
  const int16_t style = m.HyojiStyle();
  // An empty prjs suppresses the bar, which OpeningFrame uses. Style 0 outside flight gets the bar
  // and then Maphyoji_PicB; style 3 gets the bar and a plain refresh; style 2 only the refresh.
  if ((style == 0 || style == 3) && !prjs.empty() && m.Zarja() == 0) {
    if (events_) events_->Command(kEvScaleBar, 0, u"");
    bar_->BarScale(*mlcX_, bais, prjs, m.bai());
  }
  if (style == 2 || style == 3)
    RefreshPicture();
  else
    mlcX_->Maphyoji_PicB();
}

// ---- Animated redraw ---------------------------------------------------------------

void CMapA::Smooth_Redraw(int16_t type) {
  if (mpsmX_->Animating()) return;  // as in z_maphyoji_main
  WaitCursor();
  if (events_) events_->Command(kEvViewChange, 0, u"");
  StarLink_Sync();
  // A nonzero jump_ skips the animation and goes straight to the full redraw. For type 1 the
  // result is ignored, so the pending code stands; otherwise a false result clears it, and
  // z_maphyoji_main then only records the view.
  if (jump_ == 0) {
    if (type == 1) {
      mpsmX_->JSmooth_Map(1, 2.0f, *mpmX_, 0);
    } else if (!mpsmX_->JSmooth_Map(0, 1.0f, *mpmX_, 0)) {
      // Nothing changed since the last full redraw: nothing to draw.
      mapremake_ = kRemakeNone;
    }
  }
  z_maphyoji_main();
  DefaultCursor();
}

void CMapA::StarLink_Sync() {
  geo::CMpm& m = *mpmX_;
  if (m.MSmooth() != 3 || !events_) return;
  // Filled with the current view before the call, so a handler that leaves them alone hands the
  // same values back. The direction travels as a double and is narrowed to float afterwards.
  int32_t px = m.sbnowx(), py = m.sbnowy();
  double houi = m.houi();
  events_->StarMouseMove(px, py, houi);
  m.setSbnowx(px);
  m.setSbnowy(py);
  m.setHoui(float(houi));
}

void CMapA::Progress_Refresh() {
  // The time is asked last, so TimePassed is not called at all in flight or in another style.
  if (mpmX_->Zarja() == 0 && mpmX_->HyojiStyle() == 0 && geo::WinTime::TimePassed(1))
    RefreshPicture();
}

// Follows z_Maphyoji_GmainSub, but draws the title where that one lets the host add its names, and
// passes empty texts to keep the scale bar off.
void CMapA::OpeningFrame() {
  bool drawn = false;
  Step(*this, &CMapA::ErrReport, kSub, [&] { drawn = MapDraw_Base(); });
  if (drawn) {
    Step(*this, &CMapA::ErrReport, kSub, [&] {
      if (pics_[0]) op_->OpeningTitle(*pics_[0]);
    });
    Step(*this, &CMapA::ErrReport, kSub, [&] { MapDraw_Finish(ustring(), ustring()); });
  }
  mpmX_->setZarja(0);
}

// ---- Background and graticule ------------------------------------------------------

void CMapA::Fill_Background() {
  CMapFill fill;
  fill.InmapdatFill(*mlcX_);
}

void CMapA::Fill_Background2() {
  CMapFill fill;
  fill.InmapdatFill2(*mlcX_);
}

void CMapA::Graticule_Draw() {
  // Lives for this call only and borrows both parts through plain pointers; the hub goes on owning
  // them.
  CMapKeido keido;
  keido.mcomX(mlcX_.get());
  keido.pinX(pin_.get());
  keido.KeiidoLine(mpmX_->KeiIntval());
}

}  // namespace mapengine
