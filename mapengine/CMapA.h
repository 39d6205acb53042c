#pragma once
// CMapA: the map hub, the one object behind the map control.
//
// It owns the parts of the map engine and wires them together: the
// projection engine of the map picture (CLhtPic), the drawing context with
// the map palette (CMapComm), the map files and layer drawing (CMapMake),
// the scale bar (CMapBar), the opening title (CMapHyojiOp), the view state
// (CMpm), smooth motion and the opening (CMpmSmth), the mouse state
// (CMapMouse) and the coverage (CMapIn). They are made in that order when
// the hub is made and let go in the reverse order (coverage first); the
// map extras (flight, guide map, automatic map, dialogs) are made on
// demand through the MapExtras factory and go before the parts.
//
// Life:
//   made        parts wired, nothing read or drawn, not ready
//   Init0       settings read (MAPA, HOLD, DDM, then the view's MAP),
//               pictures attached (pixels)
//   Init1       fonts and metrics taken, the view pushed into the projection
//               engine, the opening title prepared (unless quick), the map
//               palette loaded, the first map file opened; ready
//   opening     without quick: HyojiStyle 1 until Map_Opening or the timer
//               step sees the opening end
//   running     redraws on request (Command, Pending_Redraw, the mouse)
//   Term        settings written; the owner then releases the hub
//
// Drawing. One drawing raises, in this order: MapHyojiMain2 (full redraws
// only), MaphyojixyRote2 (in flight only), MapHyojiSub1, MapHyojiSub2,
// Command 999 (target prepared), the layer drawer's notices,
// MapHyojiSubBaseMaked (the host draws its place names), Command 120 and,
// when the scale bar is drawn, Command 107. An animated redraw raises
// Command 110 first, the sequence without MapHyojiMain2 once per frame,
// each followed by Command 110, and ends with a full redraw. MapRemakeNo
// is True exactly while MapHyojiSub1 and MapHyojiSub2 are raised.
//
// Redraw codes (Mapremake, Pending_Redraw): 0, 101..108 and 113 are drawn
// at once; every other code is animated (115 as a re-centre, type 1)
// unless the caller forces a full redraw. A full redraw always leaves the
// code 0.
//
// Errors never stop the hub: what a drawing, printing or flight routine
// catches is reported as Command 102 with the error number cut to its low
// 16 bits (sign-extended) and the routine's name, and the routine goes on.
//
// Messages keep flowing (platform::DoEvents) during the opening, between
// animation frames and while dialogs are open, so the host may call in
// during those waits; codes written meanwhile are picked up by the next
// pending redraw.
//
// Positions are LHT (1/10000 degree), picture positions pixels, window
// positions 32-bit twips.
#include <cstdint>
#include <memory>

#include "geo/WinFonWP.h"
#include "hostapi/Codes.h"
#include "mapengine/MapExtras.h"
#include "runtime/Array.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace geo {
class CLhtPic;
class CMpm;
}  // namespace geo
namespace platform {
class Form;
class Picture;
class PictureBox;
}  // namespace platform

namespace mapengine {

class CMapBar;
class CMapComm;
class CMapHyojiOp;
class CMapIn;
class CMapMake;
class CMapMouse;
class CMpmSmth;

// The numbers of the Command channel (requests, notices, the timer step's
// answer and the pending redraw codes) are the ones both sides share.
using enum hostapi::MapCommandCode;
using enum hostapi::MapTickResult;
using enum hostapi::NoticeCode;
using enum hostapi::MapMakeNotice;
using enum hostapi::MapRemakeCode;

class CMapA {
 public:
  // The hub's events, in their order, then the host services (Command,
  // the dialogs, the settings and window places), which the hub hands down
  // to the extras it makes. By-reference parameters carry the host's answers
  // back; an unanswered event leaves the values the hub put in.
  class Events : public hostapi::HostServices {
   public:
    virtual void MapMouseMove(int16_t mode, int16_t Button, int16_t shift,
                              const runtime::ustring& hstr, const runtime::ustring& tstr) {}
    virtual void MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) {}
    virtual void MapHyojiMain2(int16_t zuho, const runtime::ustring& ZuhoStr, int16_t HyojiStyle,
                               int32_t KeiIntval, int16_t Smooth, int16_t seido) {}
    virtual void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                              float fukaku) {}
    virtual void MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                              int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui,
                              float mFukaku, int32_t msctwx, int32_t msctwy, int16_t mZarja,
                              float mKyori, float mRbank, int32_t mpsyp) {}
    virtual void MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                                      int32_t skycol, int32_t seakcol, int32_t map0col,
                                      int32_t seacol) {}
    virtual void MaphyojixyRote2(int32_t Chipx, int32_t Chipy) {}
    virtual void StarMouseMove(int32_t& px, int32_t& retpy, double& rethoui) {}
    virtual void PalchangeM2(int16_t mode, const runtime::ustring& palfname,
                             const runtime::ustring& paltitle,
                             runtime::Array<runtime::ustring>& palfstr,
                             runtime::Array<runtime::ustring>& titstr) {}
    virtual void GetShsCS(const runtime::ustring& stxt, runtime::ustring& Name, int32_t& px,
                          int32_t& py, bool& ok) {}
    virtual void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy,
                         double& mpwc, double& sp, double& houi, double& kodo, double& mHed,
                         double& mBank, double& mKodo, double& mSpeed, double& mMaph,
                         double& mHoui, int16_t& automode) {}
    // Declared for the control's event interface; the hub never raises it.
    virtual void ListfitPos(runtime::Array<int32_t>& px, runtime::Array<int32_t>& py,
                            int32_t& retx, int32_t& rety, int32_t& retkw, int32_t& retih) {}
  };

  // The settings of the hub (through IniGet and IniPutStr).
  static constexpr const char16_t* kSectionMapa = u"MAPA";
  static constexpr const char16_t* kSectionHold = u"HOLD";
  static constexpr const char16_t* kSectionDdm = u"DDM";
  // The choice that stands for the palette a tagged document carries.
  static constexpr const char16_t* kEmbeddedPalette = u"情報ファイルパレット";
  static constexpr const char16_t* kPrinterSettings =
      u"コントロールパネルで、プリンタの設定をして下さい";

  // events may be null: nothing is then raised and every question keeps
  // the value the hub put in.
  explicit CMapA(Events* events = nullptr);
  ~CMapA();
  CMapA(const CMapA&) = delete;
  CMapA& operator=(const CMapA&) = delete;

  // The factory of the map extras (borrowed; null: no extras).
  void setExtras(MapExtras* extras) { extras_ = extras; }

  // ---- Coverage of the drawn view --------------------------------------
  bool Inmap1(int32_t px, int32_t py, int16_t w123);
  // Points 0..lsu-1 of px and py (at most 32767); error 9 when an array
  // does not hold them.
  bool InmapAny(int32_t lsu, const runtime::Array<int32_t>& px,
                const runtime::Array<int32_t>& py, int16_t w123);
  void Inmaps(int32_t lsu, const runtime::Array<int32_t>& px, const runtime::Array<int32_t>& py,
              int16_t w123, runtime::Array<int16_t>& inm);
  void InmapUsgsMinMax(int16_t& Min, int16_t& Max);
  bool InmapUsgs(int16_t uno, bool mode);
  int16_t Usgs_Getno(int32_t px, int32_t py);

  // ---- Flags -------------------------------------------------------------
  void setNowStart(bool v) { nowStart_ = v; }
  bool NowStart() const { return nowStart_; }
  void setMapclick(bool v) { mapclick_ = v; }
  void setMapremake(int16_t v) { mapremake_ = v; }
  int16_t Mapremake() const { return mapremake_; }
  void setMapRemakeNo(bool v) { mapRemakeNo_ = v; }
  bool MapRemakeNo() const { return mapRemakeNo_; }
  void setMouseDownX(int32_t v);
  void setMouseDownY(int32_t v);
  int32_t MouseDownX() const;
  int32_t MouseDownY() const;
  bool StopinTime();
  void setKenonly(int16_t v) { kenonly_ = v; }

  // ---- Start-up and shut-down ------------------------------------------
  // One step of the opening (stop: end it now). True once it is over;
  // then the display style is 0 and the picture has its font size back.
  bool Map_Opening(bool stop);
  // Writes the view's section MAP, then the hub's own settings.
  void Term();

  // ---- Commands ------------------------------------------------------------
  // The numbered commands 21..48; every number answers 0 except 21 (the
  // MapTickResult) and 41.
  int16_t Command(int16_t cmd, int32_t& pval, runtime::ustring& cmdstr);
  int16_t Command(int16_t cmd) {
    int32_t pval = 0;
    runtime::ustring s;
    return Command(cmd, pval, s);
  }

  // subpic may be null.
  void Init0(platform::PictureBox& mainpic, platform::PictureBox* subpic);
  // Answers True when the first map file cannot be opened (an empty name
  // included); every step runs in any case.
  bool Init1(const runtime::ustring& apptitle, const runtime::ustring& appver,
             const runtime::ustring& ignored, const runtime::ustring& zarvodir, platform::Form& fm,
             bool qmode, const runtime::ustring& map1, const runtime::ustring& map2,
             const runtime::ustring& map3, const runtime::ustring& paldir);

  // The guide sliders: "change" or "scroll" (any case); hmv, vmv the centre
  // in 1/100 degree, sldMv the zoom slider's value below its maximum.
  void Sbmap_CS(const runtime::ustring& cmd, int16_t hmv, int16_t vmv, int16_t sldMMax,
                int16_t sldMv);

  // Prints the view as one job on the drawing context's printer (the
  // program's printer unless CMapComm::setPrinter aimed it elsewhere): the
  // single drawing pass with target 1, the host's names in
  // MapHyojiSubBaseMaked, the scale bar and the page decoration with the
  // text under the map (lines separated by line feeds) and the top and
  // left margins (millimetres). A pass that cannot prepare the page
  // (margins of 90 % of the page or more, no usable printer) shows
  // kPrinterSettings after its own message; printer error 482 or a
  // cancelled print stops quietly. Either way the job begun is dropped,
  // never left open, and every later drawing goes to the picture again.
  void Map_Print(const runtime::ustring& shsstr, int16_t uMagin, int16_t lMagin);

  // ---- View commands -------------------------------------------------------
  bool Getpos(runtime::ustring& sname, int32_t& px, int32_t& py);
  void GetMenu_Proj(runtime::Array<runtime::ustring>& prj);
  void Map_ListfitS(int32_t retx, int32_t rety, int32_t retkw, int32_t retih);

  // ---- Keys and mouse --------------------------------------------------------
  void Cont_Key(int16_t& KeyCode, int16_t& shift);
  // shu 0 the main map, 1 the guide map; mode 0 press, 1 move, 2 release;
  // X, y pixels of that picture.
  void Cont_Mouse(int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X, float y);

  // ---- Toolbar, palette and view setters ---------------------------------
  void z_Maptb(int16_t button);
  void setPal_Fname(const runtime::ustring& name);
  void Pal_Show(const runtime::ustring& Capstr, const platform::Picture& icon);
  void Pal_Set(int16_t shu, int16_t Index, int32_t dt);
  int32_t Pal_Get(int16_t shu, int16_t Index);
  void Pal_SetCol(int16_t Index, int32_t col);
  int32_t Pal_GetCol(int16_t Index);
  void m_zuho(int16_t v);
  void m_Px(int32_t v);
  void m_Py(int32_t v);
  void m_bai(float v);
  void m_houi(float v);
  void m_fukaku(float v);
  void m_Fukakubai(float v);
  void m_MSmooth(int16_t v);
  void m_JSmooth(int16_t v);
  void m_Seido(int16_t v);
  void m_KeiIntval(int32_t v);
  int16_t LP_KirotoPicXY(double dd);
  float LP_PicztoLHTz(int16_t dd);
  void Map_LineMake(const runtime::Array<int32_t>& ppx, const runtime::Array<int32_t>& ppy,
                    int16_t lpm_in, int32_t ysosu);

  // ---- Reading aids (the control and tests) -------------------------------
  bool Ready() const { return ready_; }
  int16_t JumpFlag() const { return jump_; }
  int16_t Mile() const { return mile_; }
  int16_t Ddst() const { return ddst_; }
  const runtime::ustring& MapBmpPass() const { return mapBmpPass_; }
  int16_t PictureIndex() const { return picIndex_; }
  bool FlightActive() const { return piflyX_ != nullptr; }
  bool GuideMapActive() const { return pisubm_ != nullptr; }
  bool AutoMapActive() const { return autoMap_ != nullptr; }
  geo::CMpm& mpmX() { return *mpmX_; }
  geo::CLhtPic& lpx() { return *lpx_; }
  CMapComm& mlcX() { return *mlcX_; }
  CMapMake& mkX() { return *mkX_; }
  CMapBar& Bar() { return *bar_; }
  CMpmSmth& mpsmX() { return *mpsmX_; }
  CMapMouse& mmX() { return *mmX_; }
  CMapIn& pin() { return *pin_; }
  platform::PictureBox* MainPicture() const { return pics_[0]; }
  const geo::FontCellMetrics& FontCell() const { return fontCell_; }

 private:
  class Sinks;
  friend class Sinks;

  // Settings, start-up.
  void Settings_IO(const char16_t* mode);
  void Set_LpxProperty();
  void Map_Reread();
  void ErrReport(int number, const char16_t* routine);
  void Raise102(int number, const runtime::ustring& routine);
  void ShowMessage(const runtime::ustring& prompt, int buttons);
  void ReleaseRetired();

  // Palette lists of the palette folder.
  int16_t Pal_FileList(runtime::Array<runtime::ustring>& files,
                       runtime::Array<runtime::ustring>& titles);
  void PaletteChanged(int16_t mode, const runtime::ustring& palfname,
                      const runtime::ustring& paltitle);

  // Drawing pipeline.
  void z_maphyoji_main();
  void Smooth_Redraw(int16_t type);
  bool z_Maphyoji_GmainSub();
  bool MapDraw_Base();
  void MapDraw_Finish(const runtime::ustring& prjs, const runtime::ustring& bais);
  void Progress_Refresh();
  void StarLink_Sync();
  void Fill_Background();
  void Fill_Background2();
  void Graticule_Draw();
  void OpeningFrame();
  void WaitCursor();
  void DefaultCursor();
  void RefreshPicture();

  // Commands.
  int16_t Timer_Tick(int32_t force);
  int16_t Pending_Redraw(int32_t force);
  void Slider_Change(int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv);
  void Slider_Scroll(int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv);
  float SliderScale(int16_t sldMMax, int16_t sldMv) const;
  void Fly_Off();
  void Fly_Option(const runtime::ustring& cmdstr);
  void AutoMap_Make(int32_t pval, const runtime::ustring& cmdstr);
  void MapItem_Show(const runtime::ustring& cmdstr);
  void Mappic_Select(int32_t pval);

  // Map extras glue.
  void z_JW_Fly_Make(int16_t mode, const runtime::ustring& options);
  void setzar(int32_t& chipx, int32_t& chipy);
  void SubMap_Make(int16_t& on);
  void SubMap_Refresh();
  void SubMap_MouseFwd(int16_t mode, int16_t Button, float X, float Y);

  // View commands.
  void Centre_MouseDown();
  void MouseDown_Centre();
  void Zoom_Step(int16_t step, bool centre);
  // Puts the mouse pointer on the middle of the map picture.
  void Cursor_Centre();
  bool DirDis_Getpos(runtime::ustring& sname, int32_t& px, int32_t& py);
  void Map_SaveCopy(const runtime::ustring& cmdstr);
  int16_t Map_HtmlCont(const runtime::ustring& cmdstr);
  void Picture_Reset();
  void North_Up();
  void Range_Start();
  void Centre_OnMouseDown();
  void Centre_ByDialog();

  // Mouse.
  void MainMap_Mouse(int16_t mode, int16_t Button, int16_t shift, float X, float y);
  void Map_MouseHandle(int16_t mode, int16_t Button, int16_t shift, float X, float y);
  void Fly_Mouse(int16_t mode, int16_t Button, int16_t shift, float X, float y);

  Events* events_;
  MapExtras* extras_ = nullptr;
  std::unique_ptr<Sinks> sinks_;

  // The parts, in the order they are made (and let go in reverse).
  std::unique_ptr<geo::CLhtPic> lpx_;
  std::unique_ptr<CMapComm> mlcX_;
  std::unique_ptr<CMapMake> mkX_;
  std::unique_ptr<CMapBar> bar_;
  std::unique_ptr<CMapHyojiOp> op_;
  std::unique_ptr<geo::CMpm> mpmX_;
  std::unique_ptr<CMpmSmth> mpsmX_;
  std::unique_ptr<CMapMouse> mmX_;
  std::unique_ptr<CMapIn> pin_;
  // Made on demand; go before the parts.
  std::unique_ptr<CAutoMap> autoMap_;
  std::unique_ptr<CPi_SubM> pisubm_;
  std::unique_ptr<CPi_Fly> piflyX_;
  // Extras switched off from inside one of their own events wait here until
  // their call has returned.
  std::unique_ptr<CPi_Fly> retiredFly_;
  std::unique_ptr<CPi_SubM> retiredSubMap_;

  // Start-up.
  runtime::ustring map1_, map2_, map3_;
  runtime::ustring zarvodir_;
  geo::FontCellMetrics fontCell_;
  platform::Form* form_ = nullptr;
  runtime::ustring fontName_;
  float fontSize_ = 0;
  int16_t charset_ = 0;
  platform::PictureBox* pics_[2] = {nullptr, nullptr};
  int16_t picIndex_ = 0;
  platform::PictureBox* subpic_ = nullptr;
  bool ready_ = false;

  // Flags.
  int16_t mapremake_ = kRemakeNone;
  bool mapRemakeNo_ = false;
  bool nowStart_ = false;
  int16_t jump_ = 0;
  bool mapclick_ = false;
  int16_t kenonly_ = 0;

  // Settings.
  int16_t mile_ = 0;
  int16_t ddst_ = 0;
  runtime::ustring mapBmpPass_;

  // The flight view.
  int32_t chipx_ = 0, chipy_ = 0;
  struct KeptView {
    runtime::ustring palfname;
    int16_t zuho = 0;
    float bai = 0, houi = 0, fukaku = 0;
  } flyKept_;
};

}  // namespace mapengine
