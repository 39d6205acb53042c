#pragma once
// The map extras as the map hub sees them: the flight view, the guide map,
// the automatic map, the map-link dialog and the position dialog.
//
// The extras live in their own library. The hub holds them only through
// the interfaces below and makes them through a MapExtras factory that the
// owner of the hub installs (CMapA::setExtras). Without a factory, or when
// the factory answers null, the object simply does not exist: no flight is
// active, no guide map is shown, the automatic map never steps and the
// dialogs answer "cancelled". Every path of the hub is written for that
// case as well.
//
// Units: positions in LHT (1/10000 degree, x longitude), headings in
// degrees, picture positions in pixels of the picture the event came from.
// Events follow the house rule: by-reference parameters are references and
// an unanswered event leaves the values the raiser put in.
#include <cstdint>
#include <memory>

#include "hostapi/HostServices.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace geo {
class CLhtPic;
class CMpm;
}  // namespace geo
namespace platform {
class Form;
class PictureBox;
}  // namespace platform

namespace mapengine {

class CMapComm;

// ---- Flight view -----------------------------------------------------------

// The flight controller of an active flight.
class CAirCont {
 public:
  virtual ~CAirCont() = default;
  // The palette file to draw the flight view with, given the map palette's
  // file and title: the same file while the flight's choice is unchanged,
  // otherwise a flight palette ("s_fv01.pal" .. "s_fv10.pal") or the file
  // that was in use when the flight began. Never fails.
  virtual runtime::ustring MapHyoji_Colset(const runtime::ustring& palfname,
                                           const runtime::ustring& paltitle) = 0;
};

// The flight window. A flight is active exactly while the hub holds one.
class CPi_Fly {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // Something on the flight panel changed: the map needs a flight step.
    virtual void Change() {}
    virtual void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy,
                         double& mpwc, double& sp, double& houi, double& kodo, double& mHed,
                         double& mBank, double& mKodo, double& mSpeed, double& mMaph,
                         double& mHoui, int16_t& automode) {}
    // The flight's own settings (section "AIRP2").
    virtual void IniGet(const runtime::ustring& Tname, const runtime::ustring& Kom,
                        const runtime::Variant& defs, runtime::Variant& dd) {}
    virtual void IniPutStr(const runtime::ustring& Tname, const runtime::ustring& Kom,
                           const runtime::ustring& dd) {}
    // A position by the position dialog; ok False when cancelled.
    virtual void GetPos(runtime::ustring& sname, int32_t& px, int32_t& py, bool& ok) {}
    // A place found by name.
    virtual void GetshsCs(const runtime::ustring& stxt, runtime::ustring& sname, int32_t& px,
                          int32_t& py, bool& ok) {}
    // The flight window was closed by the person.
    virtual void Unload() {}
  };

  virtual ~CPi_Fly() = default;
  // Starts the flight with the options text (what follows "+fly=") from
  // the view as it stands (centre, scale, heading; the aircraft starts
  // there unless the options began a route). Its steps each run even when
  // one fails; the first failure is thrown afterwards.
  virtual void Start(const runtime::ustring& options, const geo::CMpm& view) = 0;
  virtual CAirCont& contX() = 0;
  // One step of the flight: the aircraft's position and heading are written
  // into x, y and heading; the answer is the redraw code of the step (0
  // nothing to draw, 104 an automatic step, 21 the destination reached).
  virtual int16_t Fly_Mapremake(int32_t& x, int32_t& y, float& heading) = 0;
  virtual void Fly_cmdAt_Click(int16_t index) = 0;
  virtual void Fly_lblHt_Click(int16_t index) = 0;
  // The vertical flight control; Change is raised only when show is not 0.
  virtual void Fly_vsbVsm_Change(int16_t value, int16_t show) = 0;
  // A mouse event on the map picture (mode 0 press, 1 move, 2 release).
  // Answers 1 for a press in manual flight, 3 for a steering move, 2 for a
  // release in manual flight, otherwise 0.
  virtual int16_t Fly_Picfly_mouse(int16_t mode, int16_t Button, int16_t shift, double X,
                                   double Y, platform::PictureBox& pic) = 0;
  // 1 narrows the view angle, 2 widens it.
  virtual void Fly_Gakaku_Kakushuku(int16_t mode) = 0;
  // The flight camera: sets the view from the aircraft (centre, heading,
  // bank, depression, Kyori, psyp), copies it into lpx for the drawing
  // target picprn (as the hub does) and answers in chipx, chipy the
  // horizon point on the picture's vertical centre line. twipsPerPixelX is
  // the screen's. A step that fails is skipped and the next one runs; the
  // first failure is thrown once the camera is done.
  virtual void setzar(geo::CMpm& view, geo::CLhtPic& lpx, int32_t twipsPerPixelX, int16_t picprn,
                      int32_t& chipx, int32_t& chipy) = 0;
};

// ---- Guide map -------------------------------------------------------------

class CPi_SubM {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // The guide map moved the main map's centre: code 10 (button held) or
    // 30 (released) becomes the pending redraw code.
    virtual void Mapremake(int16_t& code) {}
    // Draw the map layers once into the current target for the guide map.
    virtual void MapMake() {}
    // Push the view into the projection engine.
    virtual void MakeMpmPro() {}
  };

  virtual ~CPi_SubM() = default;
  // Starts the guide map with the screen's twips per pixel and the main
  // picture's text height, on the hub's view, drawing context and pictures,
  // and draws it once.
  virtual void Start(int32_t twipsPerPixelX, int32_t twipsPerPixelY, float textHeight,
                     geo::CMpm& view, CMapComm& comm, platform::PictureBox& subpic,
                     platform::PictureBox& mainpic) = 0;
  // Redraws the guide map around the current view.
  virtual void Refresh() = 0;
  // A mouse event on the guide-map picture.
  virtual void Mouse(int16_t mode, int16_t Button, float X, float Y) = 0;
};

// ---- Automatic map ---------------------------------------------------------

class CAutoMap {
 public:
  virtual ~CAutoMap() = default;
  // 1 opens the option window, 2 reads the map links of the tagged text;
  // answers 0.
  virtual int32_t Command(int32_t pval, const runtime::ustring& text) = 0;
  // The next entry of the list into the parameters (the extents in D.MMSS);
  // answers 101, or 0 when there is nothing to show.
  virtual int16_t TimerWork(int32_t& x, int32_t& y, float& bai, float& idoh, float& keiw,
                            float& houi, float& fukaku, float& fukakubai, int16_t& zuho,
                            runtime::ustring& palfname) = 0;
};

// ---- Dialogs -----------------------------------------------------------------

// The map-link property dialog.
class CMapItem {
 public:
  // The dialog's window place ("Opt") goes to the host services; the hub
  // answers none, so the dialog opens at its own place and keeps none.
  class Events : public hostapi::HostServices {
   public:
    virtual void Getpos(runtime::ustring& sname, int32_t& px, int32_t& py, bool& ok) {}
    // The edited map-link text.
    virtual void MapSetRet(const runtime::ustring& contstr) {}
  };
  virtual ~CMapItem() = default;
  // Modal; returns when the dialog closes.
  virtual void Show(int16_t page, const runtime::ustring& fontName, float fontSize,
                    int16_t charset, const runtime::ustring& linktext,
                    const runtime::ustring& choice) = 0;
};

// The position dialog (by place name, or by bearing and distance).
class CDirDisM {
 public:
  // The dialog's window place ("DDM") is asked of the host services.
  class Events : public hostapi::HostServices {
   public:
    virtual void GetShs(runtime::ustring& sname, int32_t& px, int32_t& py, bool& ok) {}
    // milest not 0: distances in nautical miles; dirdisst: the dialog's
    // own state, carried by the hub.
    virtual void GetStatus(int16_t& milest, int16_t& dirdisst) {}
  };
  virtual ~CDirDisM() = default;
  // Modal from the start position; True when the person confirmed.
  virtual bool Show(int32_t x, int32_t y, const runtime::ustring& fontName, float fontSize,
                    int16_t charset) = 0;
  virtual runtime::Variant tpx() const = 0;
  virtual runtime::Variant tpy() const = 0;
  virtual runtime::ustring ShsName() const = 0;
};

// ---- The factory -----------------------------------------------------------

// Makes the extras for one hub. Each member may answer null: that extra is
// then not available and the hub goes on without it.
class MapExtras {
 public:
  virtual ~MapExtras() = default;
  virtual std::unique_ptr<CPi_Fly> NewFly(CPi_Fly::Events& events) { return nullptr; }
  virtual std::unique_ptr<CPi_SubM> NewSubMap(CPi_SubM::Events& events) { return nullptr; }
  virtual std::unique_ptr<CAutoMap> NewAutoMap() { return nullptr; }
  virtual std::unique_ptr<CMapItem> NewMapItem(CMapItem::Events& events) { return nullptr; }
  virtual std::unique_ptr<CDirDisM> NewDirDisM(CDirDisM::Events& events) { return nullptr; }
};

}  // namespace mapengine
