#pragma once
// frmMap: the main window of the atlas.
//
// Start() loads the window, which brings the system up in a fixed order
// (Form_Load): its own settings and layout, the data folder, the composite
// map control msX (taken from frmMapOc, reached only through its proxy),
// the place-kind and palette-part tables, the map's start (MS_Init1B), and
// last the command line. Closing asks the control (Command 66, which may
// cancel), then Form_Unload saves the window's place and settings, sends
// Command 9 and releases the splitter and history objects (SEPPOS and
// Johofile).
//
// The window lays itself out by hand (Windowset): toolbar row, address
// bar, the pane area of CfmPicSep (left pane, result list, map column with
// map bar, map, scroll bars and the information pane), the status bar.
// Mouse, keys and drops on the map, list and tree go to the control's
// input members; the control's events update the status bar, the bars and
// the address history.
//
// Errors of the guarded steps go to ErrorMes with the step's tag and the
// next step runs. Where this window differs from the letter of its
// description, for soundness:
//   - Exit in an error box runs the ordinary shut-down (lists offered for
//     saving, settings written), and one error box shows at a time;
//   - a map press always gets its release: the lock set by a resize is
//     cleared by the next press on a map picture;
//   - a list hidden by a narrow drag keeps its splitter, to drag it back;
//   - a command line that is only the word "quick" opens nothing, and a
//     path that starts with "/" is opened (only "/word" is a switch);
//   - without a data folder, or without the composite control, the window
//     says so once and closes through the ordinary shut-down.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geo/WinFonWP.h"
#include "hostapi/ZarvoBoxControl.h"
#include "mainwindow/CfmCboF.h"
#include "mainwindow/CfmPicSep.h"
#include "mainwindow/MenuArray.h"
#include "mainwindow/CZarDDE.h"
#include "platform/ComboBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/HScrollBar.h"
#include "platform/Image.h"
#include "platform/ImageList.h"
#include "platform/Label.h"
#include "platform/ListView.h"
#include "platform/Menu.h"
#include "platform/PictureBox.h"
#include "platform/Slider.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "platform/Toolbar.h"
#include "platform/TreeView.h"
#include "platform/VScrollBar.h"
#include "runtime/Array.h"
#include "runtime/Strings.h"

class CfmAirPanel;

class frmMap : public platform::Form {
 public:
  // The program's title and the version text (major.minor revision).
  static constexpr char16_t AppTitle[] = u"Zarvo-Oru";
  static runtime::ustring VersionText();

  explicit frmMap(runtime::ustring_view commandLine = u"");
  ~frmMap() override;

  // Loads the window (the whole start-up); answers false when the window
  // closed again during it (a failed start, Exit chosen in an error box).
  bool Start();
  // Whether the window went through its shut-down.
  bool ShutDown() const { return shutDown_; }
  // The folder the data-folder search starts from: the program's folder
  // unless set (before Start).
  void setSearchFolder(runtime::ustring_view folder) { searchFolder_ = runtime::ustring(folder); }

  // The argument a command line opens ("" for none) and its quick flag.
  static runtime::ustring CommandArgument(runtime::ustring_view commandLine);
  static bool QuickFlag(runtime::ustring_view commandLine);

  // --- the window's routes, callable by a driver without a screen ---
  void AddressGo();
  void MapKeyRoute(int16_t KeyCode, int16_t Shift);
  void KeyRoute(int16_t KeyCode, int16_t Shift);
  void SbMapChange(int16_t bar);
  void SbMapScroll(int16_t bar);
  void DroppedFiles(const std::vector<runtime::ustring>& files);
  static runtime::ustring ScaleText(float bai);

  // --- menus (the captions and open rules, the commands) ---
  // Packed lists: cut at blanks (ASCII or ideographic, pieces trimmed, none
  // empty), into pieces of a fixed width, or at a mark (pieces kept whole).
  static std::vector<runtime::ustring> CutAtBlanks(runtime::ustring_view packed);
  static std::vector<runtime::ustring> CutFixed(runtime::ustring_view packed, size_t width);
  static std::vector<runtime::ustring> CutAt(runtime::ustring_view packed, char16_t mark);
  // The leading number of a caption (" 2s" 2, "Auto" 0).
  static double CaptionNumber(runtime::ustring_view caption);
  // The scale factor of a caption "1:n" (n with thousands separators, over
  // 10000); none for any other caption.
  static std::optional<float> ScaleOfCaption(runtime::ustring_view caption);
  void MenuCaptionsSet();
  // Applies the open rules of top menu `menu` (0 file .. 5 map); others do nothing.
  void MenuStateSet(int16_t menu);
  void SubMenusBuild();
  void MapPaletteMenuSet(const runtime::Array<runtime::ustring>& palstr, const runtime::Array<runtime::ustring>& titstr);
  void NamePaletteMenuSet(const runtime::Array<runtime::ustring>& palstr, const runtime::Array<runtime::ustring>& titstr);
  void TreePopup();
  void ItemPopup(int16_t mode);
  void MapPopup();
  // The scale factor of scale entry `index`; none for "Input" answered with
  // no number (or cancelled), so that the scale stays.
  std::optional<float> ScaleFromMenu(int index);
  void SmoothSet(int16_t level);
  void SeidoSet(int16_t level);
  // A menu entry chosen (by its array and index).
  void MenuClick(platform::Menu& entry);
  // --- toolbar, edit strip, view toggles, map tool strip ---
  void Tbar1_ButtonClick(platform::Button& button);
  void EditStripDraw();
  bool EditStripButton(int16_t n);
  void EditStripClick(float y);
  void FontDialog();
  void GuideToggle();
  void ToolbarToggle();
  void AddressBarToggle();
  void MapBarToggle();
  void MapScrollToggle();
  void StatusBarToggle();
  void PaneModeSet(int16_t mode);
  void PaneModeLabel();
  void MapToolStripMouse(int16_t kind, float x, int16_t button);
  void sbrSts_PanelClick(int panel);
  // The tooltip of map tool strip cell c ("" for no button).
  runtime::ustring MapToolTip(int c) const;

  // --- flight panel, web search and lookup, help (frmMap_panel.cpp) ---
  // -1 enters flight mode, 0 leaves it (each once), other values do nothing.
  void FlyMode(int16_t& mode);
  void AirPanelSet(platform::Form& container, platform::PictureBox& host);
  void cmdAT_Click(int index);
  void lblHt_Click(int index);
  // 0..3 a search engine, 10 postal code, 11 telephone area code.
  void WebSearch(int32_t& code);
  void mnuLiise_Click(int index);
  void mnuLiiQbl_Click(int index);
  void HelpFileSet();
  void HelpIdsSet();
  void ContextHelpArm();
  // Called first by a press; true when it was taken for help.
  bool ContextHelp(platform::Control& control);
  void mnuH_Click(int index);
  // The help document used now (beside the program, else in the data folder).
  runtime::ustring HelpFile() const;
  // The F1 number of a control (0 for none).
  int HelpContextID(const platform::Control& control) const;
  platform::PictureBox& picBan(int i);
  platform::Label& lblHt(int i);
  platform::CommandButton& cmdAT(int i);
  CfmAirPanel* airPanel() const;

  // --- state the window keeps (MainWindowState and its settings) ---
  struct Settings {
    int16_t Wstate = 2, ToolB = -1, AddrB = -1, MapTB = -1, MapSC = -1, StsB = -1, TreeT = 1;
    runtime::ustring FontN;
    float FontS = 9;
    uint8_t FontC = 128;
  };
  struct State {
    bool FormReady = false, LayoutOnLoad = false, ResizeMouseLock = false;
    // A press on a map picture waits for its release.
    bool MapPressOpen = false;
    int16_t HelpArmed = 0;
    bool FileOnread = false, FilePrevlist = false, FileNextlist = false, FileReadOnly = false;
    int32_t FileParam0 = 0;
    int16_t NowSxno = 0;
    int32_t NowItemno = 0;
    runtime::ustring NowName = runtime::ustring(32, u'\0'), NowYomi = runtime::ustring(32, u'\0');
    int32_t NowPx = 0, NowPy = 0, NowCode = 0;
    uint8_t NowKubun = 0, NowPlevel = 0;
    int16_t NowVsize = 0;
    bool NowLinkari = false;
    runtime::ustring NowLink1, NowLink2, NowLink3;
    int16_t MapZuho = 0, MapHyojiStyle = 0, MapKeiIntval = 0, MapSmooth = 0, MapSeido = 0;
    int32_t MapSbnowx = 0, MapSbnowy = 0;
    float MapBai = 0, MapHoui = 0, MapFukaku = 0;
    int16_t FlyOn = 0;
    bool ShsAutorun = false, ShsAutorunLine = false, ShsMapclick = false;
    int16_t ShsAutorunTime = 0, ShsChimlevel = 0, ShsKoikihani = 0;
    std::array<int16_t, 8> ShsPara{};
    // Element 1 of the last FileEvent: every data-set slot is in use.
    bool FileSlotsFull = false;
  };
  const Settings& settings() const { return set_; }
  const State& state() const { return st_; }
  const geo::FontCellMetrics& metrics() const { return cell_; }
  const runtime::ustring& DataFolder() const { return zarvodir_; }
  CfmPicSep* sepX() const { return sepX_.get(); }
  CfmCboF* cbofX() const { return cboF_.get(); }
  const runtime::Array<int16_t>& mpshu() const { return mpshu_; }

  // --- controls, named as the window's code knows them ---
  MenuArray mnuT{u"mnuT"}, mnuFL{u"mnuFL"}, mnuFlc{u"mnuFlc"}, mnuEl{u"mnuEl"}, mnuV{u"mnuV"}, mnuM{u"mnuM"};
  MenuArray mnuLii{u"mnuLii"}, mnuLiiLi{u"mnuLiiLi"}, mnuLiise{u"mnuLiise"}, mnuLiiQbl{u"mnuLiiQbl"},
      mnuLiiE{u"mnuLiiE"}, mnuLik{u"mnuLik"}, mnuLil{u"mnuLil"}, mnuLiiAr{u"mnuLiiAr"}, mnuOa{u"mnuOa"},
      mnuLiis{u"mnuLiis"};
  MenuArray mnuMap{u"mnuMap"}, mnuMapzu{u"mnuMapzu"}, mnuMapbai{u"mnuMapbai"}, mnuViewh{u"mnuViewh"};
  std::unique_ptr<platform::Menu> mnuViewbt;
  MenuArray mnuViewb{u"mnuViewb"}, mnuViewg{u"mnuViewg"}, mnuMapki{u"mnuMapki"}, mnuMapkii{u"mnuMapkii"},
      mnuMapkik{u"mnuMapkik"}, mnuMplevel{u"mnuMplevel"}, mnuMappale{u"mnuMappale"}, mnuMappal{u"mnuMappal"},
      mnuMappald{u"mnuMappald"}, mnuMappals{u"mnuMappals"}, mnuMappalshe{u"mnuMappalshe"},
      mnuMappalsh{u"mnuMappalsh"}, mnuMapSM{u"mnuMapSM"}, mnuMapSte{u"mnuMapSte"}, mnuH{u"mnuH"};
  platform::Timer Timer1, tmrQuit;
  platform::ImageList imlItem;
  platform::Toolbar Tbar1;
  platform::Image ImgIc0;
  platform::PictureBox picTba0, picTba1;
  platform::ComboBox cboFile;
  platform::Slider sldM;
  platform::TreeView tvwItem;
  platform::ListView ivwItem;
  platform::Label lblS0, lblS1;
  platform::PictureBox picMap0, picMap1, picMap2;
  platform::PictureBox picPop;
  platform::Image imgNow0, imgPs0, imgPs1;
  platform::Label lblChi0;
  platform::HScrollBar hsbMap0;
  platform::VScrollBar vsbMap0, vsbMap1;
  platform::StatusBar sbrSts;
  platform::PictureBox picSep0, picSep1, picSep2;

  platform::PictureBox& picMap(int i);
  // picTba(2), the edit strip, exists only in pane mode 2 (error 340 otherwise).
  platform::PictureBox& picTba(int i);
  bool HasEditStrip() const { return picTba2_ != nullptr; }
  platform::PictureBox& picSep(int i);
  platform::VScrollBar& vsbMap(int i);
  platform::Label& lblS(int i);

  // The layout (also run by the splitter's end of drag).
  void Form_Resize();
  void Windowset();

 private:
  struct Handler;
  struct MsxSink;
  struct SepEvents;
  friend struct Handler;
  friend struct MsxSink;

  // Start-up and shut-down.
  void Form_Load();
  void Map_Init();
  void AfterLoad();
  void MapShow();
  void ControlsEnable();
  void Form_QueryUnload(int16_t& cancel);
  void Form_Unload();
  void RequestClose();
  bool StartMap();
  // Settings.
  void SettingsIO(const char16_t* mode);
  void FontApply();
  // Drawn bars.
  void StsberMake(platform::PictureBox& bar, int16_t mode);
  void StsberMake2(platform::PictureBox& bar, int16_t mode);
  void Form_Paint();
  // Composite control events.
  void msX_Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr);
  void msX_MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const runtime::ustring& hstr,
                        const runtime::ustring& tstr);
  void msX_MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku);
  void msX_MapHyojiMain2(int16_t zuho, const runtime::ustring& ZuhoStr, int16_t HyojiStyle,
                         int32_t KeiIntval, int16_t Smooth, int16_t seido);
  void msX_PalChange2(int16_t ls, const runtime::ustring& paltitle, const runtime::Array<runtime::ustring>& palstr,
                      const runtime::Array<runtime::ustring>& titstr);
  void msX_ItemChange(int16_t sxno, int32_t Itemno, const runtime::ustring& sname,
                      const runtime::ustring& syomi, int32_t px, int32_t py, uint8_t kubun,
                      uint8_t plv, int16_t vsize, int32_t code);
  void msX_FileEvent2(int16_t mode, const runtime::ustring& nfname, const runtime::ustring& htmls,
                      bool Onread, bool prevlist, bool nextlist, bool ReadOnly,
                      const runtime::Array<runtime::ustring>& mnuStrs);
  void FileEvent2Panes(int16_t mode, const runtime::ustring& nfname, const runtime::ustring& htmls);
  void msX_FontChange(const runtime::ustring& fontn, float fonts, int16_t fontc);
  void msX_ShsJohoHyoji(int16_t vsbval, int16_t vsbmax);
  // Input routing.
  void picMap_MouseDown(int index, int16_t Button, int16_t Shift, float X, float Y);
  void picMap_MouseMove(int index, int16_t Button, int16_t Shift, float X, float Y);
  void picMap_MouseUp(int index, int16_t Button, int16_t Shift, float X, float Y);
  void picMap_Paint(int index);
  void ContMouse(int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X, float Y);
  void RouteMouse(platform::Control& sender, int kind, int16_t Button, int16_t Shift, float X, float Y);
  // Drags over (drop false) and drops on the routed controls; only the map
  // tools' marker images are passed on, to the map at its pixel position.
  void RouteDrag(platform::Control& target, platform::Control& source, float X, float Y, bool drop);
  void DragIconShow(int16_t image, int16_t action, int16_t shift, float X, float Y);
  void SliderChanged(bool scroll);
  void msX_Init1(const runtime::Array<runtime::ustring>& prj, const runtime::Array<runtime::ustring>& lay);
  void FileSwitchMenuSet(bool Onread, const runtime::Array<runtime::ustring>& mnuStrs);
  void MenuDesign();
  void MenuStateFile();
  void MenuStateList();
  void MenuStateMap();
  void BarToggle(int16_t Settings::*flag, int entry);
  void EditStripMake();
  void RadioCheck(const MenuArray& menu, int chosen);
  // Runs a click of one of the list-built submenus; false when `entry` is in none.
  bool SubMenuClick(platform::Menu& entry);

  // Calls into the control; a failure is reported with tag and goes on.
  template <class F>
  void ToBox(const char16_t* tag, F&& f);
  int16_t BoxCommand(int16_t cmd, int32_t pval = 0, runtime::ustring pstr = {});
  template <class F>
  void Step(const char16_t* tag, F&& f);

  Settings set_;
  State st_;
  geo::FontCellMetrics cell_{};
  // Twips a pixel as the cell metrics say (15 before they are taken).
  float TwipsX() const { return static_cast<float>(cell_.TwipsPerPixelX > 0 ? cell_.TwipsPerPixelX : 15); }
  float TwipsY() const { return static_cast<float>(cell_.TwipsPerPixelY > 0 ? cell_.TwipsPerPixelY : 15); }
  runtime::ustring commandLine_;
  runtime::ustring zarvodir_;
  runtime::ustring searchFolder_;
  bool firstMapSeen_ = false;
  bool closePending_ = false;  // a close asked for while the start-up ran
  bool closeQuiet_ = false;    // the window's close came during the start-up: nothing is asked
  // The information pane's bar is being set from the pane's own report: the
  // pane already shows that position.
  bool infoBarFromPane_ = false;
  runtime::Array<int16_t> mpshu_;
  runtime::ustring userTitles_;
  int storedState_ = platform::vbNormal;
  bool shutDown_ = false, closing_ = false, loading_ = false, startFailed_ = false, boxMade_ = false;
  std::unique_ptr<Handler> handler_;
  std::unique_ptr<MsxSink> sink_;
  std::unique_ptr<SepEvents> sepEvents_;
  std::unique_ptr<CfmPicSep> sepX_;
  std::unique_ptr<CfmCboF> cboF_;
  std::unique_ptr<platform::PictureBox> picTba2_;
  // The viewpoint chosen last: the control never reports it back.
  int viewpoint_ = 0;
  // Highest runtime-made entries of the palette submenus.
  int palMax_ = 0, palsMax_ = 0, palshMax_ = 0;
  hostapi::ZarvoBoxControl* msX_ = nullptr;
  std::unique_ptr<CZarDDE> dde_;  // the DDE labels, from the controls' enabling on
  // The flight panel's controls, the web search and the help (frmMap_panel.cpp).
  struct PanelParts;
  std::unique_ptr<PanelParts> panel_;
  void PanelPartsMake();
  bool PanelMenuClick(platform::Menu& entry);
  void PanelClick(platform::Control& c);
  void HelpKey(platform::Control& c);
  void HelpQuit();
  void msX_FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc, double& sp,
                   double& houi, double& kodo, double& mhed, double& mbank, double& mkodo, double& mSpeed,
                   double& mMaph, double& mHoui, int16_t& automode);

 public:
  CZarDDE* ddeX() const { return dde_.get(); }
};
