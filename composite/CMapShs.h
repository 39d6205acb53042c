#pragma once
// CMapShs: the coordinator behind the composite control. It takes a map
// control and a place-name control from its hidden form (frmMapshs), starts
// them in order, drives both from its timer, routes the host's numbered
// requests, answers every service event of both itself (the host never sees
// those) and raises what the host needs as its own events.
//
// Life: made by the control on Command 8, which names the settings file
// after the host (hostkit::WinIni::SetIniName) and sets up (SetUp: the form and its
// two controls, the projection mirror, the place-name renderer, section
// "MAPSHS"). The host then calls MS_Init0, MS_Init1B, StartUp = True and
// MS_InitPS; Command 9 asks the place-name control to save its link file
// (69) and routes 65 (close the shown list). When the last owner lets it go
// it writes "MAPSHS", ends the place-name control and then the map control
// (Term) and lets everything go. The control and a running timer step each
// hold it (shared ownership), so a host that lets it go from inside an
// event ends it once that work has returned.
//
// Commands (Command): its own numbers 1..9, 11, 12, 13, 35, 101..103 answer
// 0; every other number goes to the place-name control and then, with
// pval and pstr as they came back, to the map control; the place-name
// control's answer wins when it is not 0.
//
// The projection mirror is a CLhtPic loaded with the fifteen values of
// every MapHyojiSub2 of the map control; the place-name control's
// coordinate requests, the marker and LP_LHTtoPICXY / LP_PICXYtoLHT use
// it, never the map control. In a printer pass it takes the printer's
// drawing area as its clamp (so the map tools land on the page), and once
// the print dialog's pass has ended it holds the last screen view again,
// and drawing requests go to the screen.
//
// The timer step (TimerStep, each tick; one at a time): map Command 21
// (opening, drag, flight: when it answers 1..3 the step ends there); then a
// resting mouse selects (RestCheck), the pending text of the address box is
// handled (NewFileBox), place-name Command 55 with 1 and the pending redraw
// code, the selection is followed (Timer_Mapout), once started up map
// Command 22 and the popup's ageing, and place-name Command 55 with 2. An
// error inside a step is reported to the host as Command(102, error,
// "TimerStep") and the step ends.
//
// The pending text (NewFileBox): "zar:/" and "file:" texts go to the
// place-name control (Command 63); "plug:" texts to the map tools and the
// map control (Command 42); a text ending in "\" is dropped; a web address
// (http or https) or an existing document that is no program goes to the
// desktop's opener (WinShell) - nothing is ever run; every other text (a
// name holding a ".", such as "St. Louis", too) is looked up as a place
// (TypedPlaceJump) and reported as Command(101, 2, text). The text is
// cleared in every case but the empty one.
//
// Mouse (Cont_Mouse): unless the current-place label is being dragged
// (MouseMode 3 or 4) the map control gets every input first. A press on
// the label (shu 3) while the current item is of a user list arms a drag
// and stops the timer - only once started up and not while autorun steps
// a loaded list, the states in which the release is served; the release on
// the map ends it and starts the timer again, placing or moving the item
// (dragged, or with a modifier key) or showing the item's popup menu.
// Keys (Cont_Key): the map control's first; then Esc, I, A and D send the
// place-name control 53, 59, 75 and 56.
//
// Errors: the members trap nothing (an inner control's error goes back to
// the host's call); a member called before SetUp has run is error 91.
#include <cstdint>
#include <memory>
#include <span>

#include "hostapi/HostServices.h"
#include "composite/CMapShsL.h"
#include "composite/CMapShsMk.h"
#include "composite/CMapShsNames.h"
#include "composite/frmMapshs.h"
#include "geo/CLhtPic.h"
#include "hostkit/modChooseFont.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "runtime/Array.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace composite {

class COnMapLine;
class COnmap;

class CMapShs : public std::enable_shared_from_this<CMapShs>,
                private frmMapshs::Events,
                private CMapShsMk::Events,
                private CMapShsL::Events {
 public:
  using ustring = runtime::ustring;
  template <class T>
  using Array = runtime::Array<T>;

  // The coordinator's events, raised again by the control one to one.
  // Its notices go to the host services' Command (the composite answers
  // the other services of its parts itself).
  class Events : public hostapi::HostServices {
   public:
    virtual void Init1(Array<ustring>& prj, Array<ustring>& lay) {}
    virtual void MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                              const ustring& tstr) {}
    virtual void MapNotMove(float X, float y) {}
    virtual void StarMouseMove(int32_t& px, int32_t& py, double& houi) {}
    virtual void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                              float fukaku) {}
    virtual void MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                               int32_t KeiIntval, int16_t Smooth, int16_t seido) {}
    virtual void PalChange2(int16_t ls, int16_t mode, const ustring& palfname,
                            const ustring& paltitle, Array<ustring>& palstr,
                            Array<ustring>& titstr) {}
    virtual void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname,
                            const ustring& syomi, int32_t px, int32_t py, uint8_t kubun,
                            uint8_t plv, int16_t vsize, int32_t code) {}
    virtual void ItemChange2(bool linkari, const ustring& link1, const ustring& link2,
                             const ustring& link3) {}
    virtual void FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls,
                            bool Onread, bool prevlist, bool nextlist, bool ReadOnly,
                            Array<ustring>& mnuStrs) {}
    virtual void FileEvent(Array<int32_t>& param) {}
    virtual void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy,
                         double& mpwc, double& sp, double& houi, double& kodo, double& mhed,
                         double& mbank, double& mkodo, double& mSpeed, double& mMaph,
                         double& mHoui, int16_t& automode) {}
    virtual void FontChange(const ustring& fontn, float fonts, int16_t fontc) {}
    virtual void MapShsParaChange2(bool Autorun, bool AutorunLine, int16_t AutorunTime,
                                   bool mapclick, int16_t chimlevel, int16_t koikihani,
                                   const ustring& Laystr) {}
    virtual void ShsJohoHyoji(int16_t vsbval, int16_t vsbmax) {}
  };

  explicit CMapShs(Events* events);
  ~CMapShs() override;
  // The end (see above), at once: nothing is raised any more and every
  // member but this one is error 91 afterwards. The destructor runs it when
  // it has not run.
  void Terminate();
  CMapShs(const CMapShs&) = delete;
  CMapShs& operator=(const CMapShs&) = delete;

  // ---- start-up and requests ----
  int16_t Command(int16_t cmd, int32_t& pval, ustring& pstr);
  runtime::Variant MS_Init0(platform::Form* fm, const ustring& zarvodir, platform::TreeView* tvwItem,
                            platform::ListView* ivwItem, platform::ImageList* imlItem, int32_t& Sfonth,
                            const ustring& Jfname, const ustring& wfname, const ustring& mfname,
                            const ustring& treefname, platform::PictureBox* johopic);
  bool MS_Init1B(int16_t withshs, platform::Form* fm, platform::PictureBox* mappic,
                 platform::PictureBox* subpic, platform::PictureBox* johopic,
                 platform::PictureBox* poppic, platform::Label* lbl, platform::Image* img,
                 const ustring& apptit, const ustring& appver, ustring& mZarvodir, bool& quick,
                 const ustring& map1, const ustring& map2, const ustring& map3,
                 const ustring& paldir, const ustring& syslinkfname, const ustring& mappstrs,
                 const ustring& Mappkub, int16_t mappmax, Array<int16_t>& mpshu);
  bool MS_Init1S(bool doeve, platform::PictureBox* poppic, platform::PictureBox* mappic,
                 const ustring& syslinkfname);
  runtime::Variant MS_InitPS(platform::Image* imga, platform::Image* imgb);
  void setStartUp(bool value);
  bool StartUp() const { return startUp_; }

  // ---- view forwards and conversions ----
  void MP_Zuho(int16_t v);
  void MP_Px(int32_t v);
  void MP_Py(int32_t v);
  void MP_Bai(float v);
  void MP_HOUI(float v);
  void MP_Fukaku(float v);
  void MP_Fukakubai(float v);
  void MP_MSmooth(int16_t v);
  void MP_JSmooth(int16_t v);
  void MP_Seido(float v);
  void MP_KeiIntval(int32_t v);
  void MPA_SbmapCS(const ustring& cmd, int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv);
  runtime::Variant MPA_GetPos(ustring& sname, int32_t& px, int32_t& py);
  // The picture point of a position: of its three copies a turn apart, the
  // one nearest the picture's horizontal centre (ties to the later copy);
  // answers the mirror's visibility of that copy, px and py its point.
  float LP_LHTtoPICXY(int32_t& px, int32_t& py);
  bool LP_PICXYtoLHT(int32_t& px, int32_t& py);

  // ---- input ----
  void Cont_Mouse(int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X, float y);
  void Cont_Key(int16_t& KeyCode, int16_t& shift);
  void Litem_MouseMove(int16_t& Button, int16_t& shift, float& X, float& y);
  void Titem_Expand(platform::Node* Node);
  void Titem_NodeClick(platform::Node* Node);
  int16_t MouseMode() const { return mouseMode_; }

  // ---- palettes, autorun and place-name parameters ----
  void Pal_Show(int16_t ls, ustring& Capstr, runtime::Object* icon);
  void Pal_Set(int16_t ls, int16_t shu, int16_t Index, int32_t dt);
  int32_t Pal_Get(int16_t ls, int16_t shu, int16_t Index);
  void Autorun_Set(bool achim, bool aline, int16_t atime);
  void SHS_ParaSet(bool mapclick, int16_t chimlevel, int16_t koikihani);
  void SHS_ParaSets(Array<int16_t>& shspara);
  int16_t SHS_ListIndex(Array<ustring>& names);
  int32_t SHS_ListSelect(int16_t kno, Array<ustring>& names);
  int32_t SHS_ListSearch(const ustring& Seaword, Array<ustring>& names);
  int32_t SHS_ListNear(int32_t px, int32_t py, int16_t maxsu, bool InJapan, Array<ustring>& names);

  // ---- drawing requests of the host ----
  int32_t OnMapLine(int16_t mode, Array<int32_t>& px, Array<int32_t>& py, Array<ustring>& Mname,
                    double dis, int32_t Linecol, int16_t linedw);
  int32_t OnMapCont(int16_t mode, int16_t Button, int16_t shift, float X, float y, int32_t Linecol,
                    int16_t linedw);
  bool Pset_LineMake(Array<int32_t>& ppx, Array<int32_t>& ppy, int16_t lpm_in, int32_t ysosu);
  // Points with names drawn by the renderer onto the map picture as place
  // names are, each in the mark of its kind (gKub), its name by the label
  // form of the kind's palette part (pname, the romaji of pyomi, pyomi, or
  // none), figures coloured by gcode and sized by gsize (Pset_Set: all 0).
  // Elements 0..UBound(gPx) are used; a point without a name or outside
  // the map (the map control's in-map test with the wrap of the last names
  // pass) is skipped. Positions are the mirror's picture points, with no
  // window or level test. The view and picture are those of the last names
  // pass, so a host draws at the notices 105 and 106. ZuhoisEarth is not
  // read. Always False. An array without element 0..UBound(gPx) is error 9
  // with nothing drawn; gPx never dimensioned draws nothing.
  bool Pset_Set(Array<int32_t>& gPx, Array<int32_t>& gPy, Array<ustring>& pname,
                Array<ustring>& pyomi, Array<uint8_t>& gKub, bool& ZuhoisEarth);
  bool Pset_Set3(Array<int32_t>& gPx, Array<int32_t>& gPy, Array<ustring>& pname,
                 Array<ustring>& pyomi, Array<uint8_t>& gKub, Array<int32_t>& gcode,
                 Array<double>& gsize, bool& ZuhoisEarth);

  // ---- what the step and the answers use, for those who look ----
  // The map tools' controller while its window is open, else null.
  COnmap* MapTools() { return pinitX_.get(); }
  COnMapLine* LineObject() { return omlX_.get(); }
  const geo::CLhtPic& Mirror() const { return *mirror_; }
  CMapShsMk& Renderer() { return mk(); }
  // The names pass (made by the set-up); it keeps the density and the
  // band of wide areas.
  CMapShsNames& Names();
  int16_t chimlevel() const;
  bool TimerEnabled() const;
  int32_t TimerInterval() const;
  // One timer step as a tick runs it (see above).
  bool TimerStep(bool startFlag, int16_t interval);

 private:
  struct MapSink;
  struct Answers;
  struct GnSink;
  struct NamesLink;
  struct ToolsLink;
  friend struct ToolsLink;
  friend struct MapSink;
  friend struct Answers;
  friend struct GnSink;
  friend struct NamesLink;

  hostapi::ZarvoMpControl& mapX();
  hostapi::ZarvoGnControl& shsX();
  CMapShsMk& mk();
  void SetUp();
  void MapShsIni(runtime::ustring_view what);
  void BoxShutDown();
  int16_t Route(int16_t cmd, int32_t& pval, ustring& pstr);
  void SetTimer(bool on);
  void WaitOpening();
  void RaiseInit1();
  void RaiseShsPara();
  void ReportError(int error, runtime::ustring_view routine);
  void RefreshHost();

  // own commands
  void InfoScroll(int32_t pval);
  void TypedPlaceJump(const ustring& text);
  bool FindPlace(const ustring& text, ustring& name, int32_t& px, int32_t& py, int16_t& sxno,
                 int32_t& item);
  void ListFit();
  void ContentJump(const ustring& text);
  void SelectPicture(int32_t pval);
  void PrintDialog();
  void FontDialog();
  void SetPaletteFile(int16_t ls, const ustring& name);
  // the map tools
  void z_Plug_OnmapMake(int32_t mode, const ustring& text);
  void PlugOnmap(const ustring& text);
  void CloseOnmap();
  void DrawOnmapOverlays();
  void PutMapLabels(std::span<const int32_t> px, std::span<const int32_t> py,
                    std::span<const ustring> Mname, int32_t Linecol);
  ToolsLink& Tools();
  void MakeLineObject();
  void GiveLineObjectPictures();
  void ReleaseMapTools();
  // The host's points (see Pset_Set3); globe for an orthographic view.
  bool PsetPoints(const Array<int32_t>& gPx, const Array<int32_t>& gPy,
                  const Array<ustring>& pname, const Array<ustring>& pyomi,
                  const Array<uint8_t>& gKub, const Array<int32_t>& gcode,
                  const Array<double>& gsize, bool globe);
  void OpenedListSetup(const ustring& htmls);
  void FlightPalette(int32_t pval, const ustring& pstr);
  int16_t PaletteList(Array<ustring>& files, Array<ustring>& titles);
  platform::PictureBox* CurrentPicture() const;

  // the timer step
  void Timer() override;
  void RestCheck();
  void NewFileBox();
  void FollowSelection(bool startFlag);

  // mouse
  void MapMouse(int16_t mode, int16_t Button, int16_t shift, float X, float y);
  void PopupMouse(int16_t mode, int16_t Button, float X, float y);
  void LabelPress(int16_t mode, float X, float y);
  void MoveLabel(int32_t x, int32_t v, int32_t& cx, int32_t& cy);
  void EndLabelDrag(int16_t shift, float X, float y);

  // answers to the map control
  void mapX_Command(int16_t cmd, int32_t pval, const ustring& pstr);
  void mapX_MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                         const ustring& tstr);
  void mapX_MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku);
  void mapX_MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku);
  void mapX_MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                         int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui, float mFukaku,
                         int32_t msctwx, int32_t msctwy, int16_t mZarja, float mKyori,
                         float mRbank, int32_t mpsyp);
  void mapX_MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                                 int32_t skycol, int32_t seakcol, int32_t map0col, int32_t seacol);
  void mapX_PalchangeM2(int16_t mode, const ustring& palfname, const ustring& paltitle,
                        Array<ustring>& palfstr, Array<ustring>& titstr);
  void mapX_MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                          int32_t KeiIntval, int16_t Smooth, int16_t seido);

  // answers to the place-name control
  void shsX_Command(int16_t cmd, int32_t pval, const ustring& pstr);
  void shsX_ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi,
                       int32_t px, int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize,
                       int32_t code);
  void shsX_FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread,
                       bool prevlist, bool nextlist, bool ReadOnly, Array<ustring>& mnuStrs);
  void RefreshMarker();
  void GazetteerLoaded(const ustring& fileName);
  // The display-level offset of a view for the place-name control.
  float LevelOffset(float bai, float fukaku) const;

  // shared answers (both controls, the renderer, the marker)
  void AnswerChooseColor(int32_t& col, int16_t& ret);
  void AnswerChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                        int16_t& ret);
  void AnswerChooseFile(int16_t opsv, ustring& FName, const ustring& Title, const ustring& Filtx,
                        int16_t filtindex, const ustring& defex, const ustring& idir,
                        int16_t& ret);
  void AnswerIniGet(ustring& Tname, ustring& Kom, runtime::Variant& defs, runtime::Variant& dd);
  void AnswerIniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt,
                        int32_t& ww, int32_t& hh);
  void AnswerIniPutForm(platform::Form* frm, ustring& Tname);
  void AnswerListfitPos(Array<int32_t>& px, Array<int32_t>& py, int32_t& retx, int32_t& rety,
                        int32_t& retkw, int32_t& retih);

  // the renderer's and the marker's events
  void PalChange(const ustring& palfname, const ustring& paltitle) override;
  void PalRemake(const ustring& palfname, const ustring& paltitle) override;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override;
  void KubMp(uint8_t kub, int16_t& mp) override;
  void ChooseColor(int32_t& col, int16_t& ret) override { AnswerChooseColor(col, ret); }
  void ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                  int16_t& ret) override {
    AnswerChooseFont(fonn, fons, fonb, foni, fonc, ret);
  }
  void ChooseFile(int16_t opsv, ustring& fname, const ustring& title, const ustring& filtx,
                  int16_t filtindex, const ustring& defex, const ustring& idir,
                  int16_t& ret) override {
    AnswerChooseFile(opsv, fname, title, filtx, filtindex, defex, idir, ret);
  }
  void DrawZukei(int16_t shu, int32_t x, int32_t y, double size, int16_t picprn) override;
  void LHTtoPICXY(int32_t& px, int32_t& py, float& bai) override;

  Events* events_;
  std::unique_ptr<MapSink> mapSink_;
  std::unique_ptr<GnSink> gnSink_;
  std::unique_ptr<frmMapshs> fmWork_;
  std::unique_ptr<geo::CLhtPic> mirror_;
  std::unique_ptr<CMapShsMk> mmksX_;
  std::unique_ptr<CMapShsL> mslX_;
  std::unique_ptr<NamesLink> namesLink_;
  std::unique_ptr<CMapShsNames> names_;
  std::unique_ptr<ToolsLink> toolsLink_;
  std::unique_ptr<Answers> answers_;  // made with the tools' link, let go after the tools
  std::unique_ptr<COnMapLine> omlX_;
  std::unique_ptr<COnmap> pinitX_;
  // a tools controller closed from inside its own window's event
  std::unique_ptr<COnmap> retiredOnmap_;

  platform::Form* hostForm_ = nullptr;
  hostkit::FontChoice hostFont_;
  platform::PictureBox* mapPics_[2] = {nullptr, nullptr};
  int16_t pictureNo_ = 0;
  platform::Label* placeLabel_ = nullptr;
  platform::Image* placeImage_ = nullptr;
  platform::Image* markA_ = nullptr;
  platform::Image* markB_ = nullptr;
  ustring paletteFolder_;

  bool startUp_ = false;
  int16_t mouseMode_ = 0;
  int32_t grabX_ = 0, grabY_ = 0;
  bool mapclick_ = false;
  int16_t moveNG_ = 0;
  int16_t circleLabels_ = 0;
  ustring pasName_ = u"ap00.pas";
  ustring flightPasName_;
  int16_t smoothing_ = 0;
  // the last names pass: its target (0 picture, 1 printer) and drawing style
  int16_t lastPp_ = 0;
  int16_t lastHstyle_ = 0;
  bool stepping_ = false;

  // The last screen view the map control reported (MapHyojiSub2 with
  // target 0), put back into the mirror after a printer pass.
  struct ScreenView {
    bool set = false;
    int16_t zuho = 0;
    int32_t psmx = 0, psmy = 0, sbnowx = 0, sbnowy = 0;
    float bai = 0, houi = 0, fukaku = 0;
    int32_t tppx = 0, tppy = 0;
    int16_t zarja = 0;
    float kyori = 0, rbank = 0;
    int32_t psyp = 0;
  } screenView_;
  void RestoreScreenView();

  // kept from the views and the selection
  int32_t viewX_ = 0, viewY_ = 0;
  float viewBai_ = 0, viewFukaku_ = 0;
  int32_t itemX_ = 0, itemY_ = 0;
  bool itemIsLine_ = false;
  int32_t lineX_ = 0, lineY_ = 0;
};

}  // namespace composite
