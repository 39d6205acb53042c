// frmMap: the window's controls, start-up, shut-down and settings.
#include "mainwindow/frmMap.h"

#include <cmath>
#include <functional>
#include <vector>

#include "geo/WinFonWP.h"
#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "hostkit/WinIni.h"
#include "mainwindow/AppImages.h"
#include "mainwindow/CKubMp.h"
#include "mainwindow/CfmToolB.h"
#include "mainwindow/ErrorMes.h"
#include "mainwindow/frmMapOc.h"
#include "mainwindow/frmMap_p.h"
#include "placeui/CfmIml.h"
#include "platform/Application.h"
#include "platform/DataObject.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using runtime::ustring;
using runtime::ustring_view;
namespace ErrorMes = mainwin::ErrorMes;

namespace {
constexpr int32_t kBlack = 0;
constexpr char16_t kDataList[] = u",..\\oru\\,..\\zarvo\\";
constexpr char16_t kMarker[] = u"zarvo.url";
}  // namespace

// Only major and minor get a point between them; the revision follows directly, so 1, 2 and 3 give
// "1.23".
ustring frmMap::VersionText() {
  return runtime::CStr(static_cast<long long>(platform::App::Major())) + u"." +
         runtime::CStr(static_cast<long long>(platform::App::Minor())) +
         runtime::CStr(static_cast<long long>(platform::App::Revision()));
}

// Members are built in the order the header declares them, not the order listed here, so a
// container such as picTba0 or picMap0 must stay declared before the controls built inside it.
frmMap::frmMap(ustring_view commandLine)
    : platform::Form(u"frmMap"),
      Timer1(*this, u"Timer1"),
      tmrQuit(*this, u"tmrQuit"),
      imlItem(*this, u"imlItem"),
      Tbar1(*this, u"Tbar1"),
      ImgIc0(*this, u"ImgIc", 0),
      picTba0(*this, u"picTba", 0),
      picTba1(*this, u"picTba", 1),
      cboFile(picTba0, u"cboFile"),
      sldM(picTba1, u"sldM"),
      tvwItem(*this, u"tvwItem"),
      ivwItem(*this, u"ivwItem"),
      lblS0(*this, u"lblS", 0),
      lblS1(*this, u"lblS", 1),
      picMap0(*this, u"picMap", 0),
      picMap1(*this, u"picMap", 1),
      picMap2(*this, u"picMap", 2),
      picPop(picMap0, u"picPop"),
      imgNow0(picMap0, u"imgNow", 0),
      imgPs0(picMap0, u"imgPs", 0),
      imgPs1(picMap0, u"imgPs", 1),
      lblChi0(picMap0, u"lblChi", 0),
      hsbMap0(*this, u"hsbMap", 0),
      vsbMap0(*this, u"vsbMap", 0),
      vsbMap1(*this, u"vsbMap", 1),
      sbrSts(*this, u"sbrSts"),
      picSep0(*this, u"picSep", 0),
      picSep1(*this, u"picSep", 1),
      picSep2(*this, u"picSep", 2),
      commandLine_(commandLine),
      handler_(std::make_unique<Handler>(*this)),
      sink_(std::make_unique<MsxSink>(*this)),
      sepEvents_(std::make_unique<SepEvents>(*this)) {
  // The design: what the form holds before its start-up runs.
  MenuDesign();
  Tbar1.setAlign(platform::vbAlignNone);
  sbrSts.setAlign(platform::vbAlignBottom);
  sbrSts.setEnabled(false);
  for (platform::PictureBox* p : {&picTba0, &picTba1}) {
    p->setScaleMode(platform::vbPixels);
    p->setBorderStyle(0);
  }
  for (platform::PictureBox* p : {&picMap0, &picMap1, &picMap2, &picPop}) p->setScaleMode(platform::vbPixels);
  for (platform::PictureBox* p : {&picSep0, &picSep1, &picSep2}) {
    p->setScaleMode(platform::vbPixels);
    p->setBorderStyle(0);
    p->setEnabled(false);
  }
  picPop.setVisible(false);
  picMap1.setVisible(false);
  imgPs0.setVisible(false);
  imgPs1.setVisible(false);
  lblChi0.setVisible(false);
  imgNow0.setVisible(false);
  sldM.setMin(0);
  sldM.setMax(80);
  sldM.setTickStyle(platform::sldNoTicks);
  sldM.setEnabled(false);
  hsbMap0.setEnabled(false);
  vsbMap0.setEnabled(false);
  cboFile.setText(u"");
  ivwItem.setView(platform::lvwReport);
  lblS0.setCaption(u"目次");
  lblS1.setCaption(u"");
  for (platform::Label* l : {&lblS0, &lblS1}) l->setBackStyle(0);
  // The one handler serves the form and every control listed by now; entries that MenuArray::Load
  // makes later take theirs from the lowest element of the array.
  setEvents(handler_.get());
  for (platform::Control* c : Controls()) c->setEvents(handler_.get());
  platform::setOLEDropMode(*this, platform::vbOLEDropManual);
  // The lambda holds this, so the destructor has to clear the handler before the window is gone.
  ErrorMes::SetExitHandler([this] { RequestClose(); });
  PanelPartsMake();
}

// Members die in reverse order of declaration, so handler_ goes before the controls: they must
// lose their pointer to it here, while it still exists. msX_ is null already after Form_Unload;
// otherwise the sink is disconnected before it is destroyed.
frmMap::~frmMap() {
  for (platform::Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
  ErrorMes::SetExitHandler(nullptr);
  if (msX_) msX_->Disconnect();
}

platform::PictureBox& frmMap::picMap(int i) { return i == 0 ? picMap0 : i == 1 ? picMap1 : picMap2; }
platform::PictureBox& frmMap::picTba(int i) {
  if (i == 2) {
    if (!picTba2_) throw runtime::Error(340);
    return *picTba2_;
  }
  return i == 0 ? picTba0 : picTba1;
}
platform::PictureBox& frmMap::picSep(int i) { return i == 0 ? picSep0 : i == 1 ? picSep1 : picSep2; }
platform::VScrollBar& frmMap::vsbMap(int i) { return i == 0 ? vsbMap0 : vsbMap1; }
platform::Label& frmMap::lblS(int i) { return i == 0 ? lblS0 : lblS1; }

int16_t frmMap::BoxCommand(int16_t cmd, int32_t pval, ustring pstr) {
  if (!msX_) return 0;
  return msX_->Command(cmd, pval, pstr);
}

bool frmMap::Start() {
  Form::Load();
  return Loaded() && !shutDown_;
}

// ---- the command line ------------------------------------------------------------

ustring frmMap::CommandArgument(ustring_view commandLine) {
  ustring arg;
  const ustring line(commandLine);
  // Only a line quoted as a whole and longer than three characters loses its quotes and keeps its
  // inner blanks: "C:\my maps\a.csv" in quotes gives the full path.
  if (line.size() > 3 && line.front() == u'"' && line.back() == u'"') {
    arg = line.substr(1, line.size() - 2);
  } else if (!line.empty()) {
    // The added blank makes find succeed always, so the first word is cut: a.csv /quick gives
    // a.csv, and a line of blanks gives an empty argument.
    const ustring t = runtime::Trim(line) + u" ";
    arg = t.substr(0, t.find(u' '));
  }
  // A leading "/" marks a switch ("/quick"); on this system a path starts
  // with one too, so only a word without a further "/" is a switch.
  if (arg.empty() || (arg[0] == u'/' && arg.find(u'/', 1) == ustring::npos)) return {};
  // The switch alone asks only for the quick start: it names no file.
  if (runtime::LCase(arg) == u"quick") return {};
  return arg;
}

// The word counts anywhere and in any case, also inside a file name, so QuickTour.csv asks for the
// quick start as well as naming the file to open.
bool frmMap::QuickFlag(ustring_view commandLine) {
  return runtime::LCase(commandLine).find(u"quick") != ustring::npos;
}

// ---- start-up ---------------------------------------------------------------------

void frmMap::Form_Load() {
  // While this is set, RequestClose and Form_QueryUnload only note a wish to close; the control is
  // still in use by the steps below.
  loading_ = true;
  // The order carries meaning: the settings are read before Map_Init and FontApply, and the font
  // cell is measured again after FontApply because the stored font can change it. LayoutOnLoad is
  // true around each Form_Resize called here. The control is connected, then set up, then given
  // the data folder found before.
  const std::vector<std::function<void()>> reported = {
      [&] { setMousePointer(platform::vbHourglass); },
      [&] { geo::WinFonWP::GetFontCell(cell_, this, &picTba0); },
      [&] { HelpFileSet(); },
      [&] { SettingsIO(u"READ"); },
      [&] { Map_Init(); },
      [&] { MenuCaptionsSet(); },
      [&] { FontApply(); },
      [&] { geo::WinFonWP::GetFontCell(cell_, this, &picTba0); },
      [&] { st_.LayoutOnLoad = true; },
      [&] { if (set_.Wstate == platform::vbMaximized) setWindowState(platform::vbMaximized); },
      [&] { Form_Resize(); },
      [&] { st_.LayoutOnLoad = false; },
      [&] { Show(); },
      [&] { Refresh(); },
      [&] {
        const ustring app = searchFolder_.empty() ? geo::WinPath::GetAppPath() : searchFolder_;
        zarvodir_ = geo::WinPath::DataDirFind(app, kDataList, kMarker);
        if (zarvodir_.empty()) {
          ErrorMes::ErrorBox(53, u"Form_load",
                             u"データフォルダが見つかりません (" + ustring(kMarker) + u" を " + app + u", " +
                                 app + u"..\\oru\\, " + app + u"..\\zarvo\\ で探しました): ");
          // Ends the start at the loop's next test, so no later step runs without a data folder;
          // the answer to the box makes no difference.
          startFailed_ = true;
        }
      },
      [&] {
        try {
          msX_ = &frmMapOc::Instance().msX();
        } catch (const runtime::Error& e) {
          ErrorMes::ErrorBox(e.number, u"Form_load", u"地図コントロール libZarvoBox.so を作れません: ");
          startFailed_ = true;
          return;
        }
        msX_->Connect(*sink_);
      },
      [&] {
        int32_t pval = 0;
        ustring exe = platform::App::EXEName();
        msX_->Command(hostapi::kBoxSetUp, pval, exe);
        // Reached only when the set-up command came back without an error; Form_Unload sends the
        // shut-down command only when this flag is set.
        boxMade_ = true;
      },
      [&] {
        int32_t fonth = cell_.FormCellHeight;
        msX_->MS_Init0(this, zarvodir_, &tvwItem, &ivwItem, &imlItem, fonth, u"pname\\japan*.dat",
                       u"pname\\world*.dat", u"pname\\map*.dat", u"sysdata\\tree.csv", &picMap2);
      },
      [&] {
        Tbar1.setImageList(&imlItem);
        CfmToolB().Init_Toolb(Tbar1, imlItem);
      },
      [&] { st_.LayoutOnLoad = true; },
      [&] { Form_Resize(); },
      [&] { MapShow(); },
      [&] { CKubMp().KubMpSet(mpshu_); },
  };
  for (const auto& s : reported) {
    if (startFailed_ || ErrorMes::ExitRequested()) break;
    Step(u"Form_load", s);
  }
  if (!startFailed_ && !ErrorMes::ExitRequested()) {
    userTitles_ = CKubMp::UserTitles(zarvodir_);
    if (!StartMap()) startFailed_ = true;
  }
  if (startFailed_ || ErrorMes::ExitRequested()) {
    // Has to be cleared first: Form_QueryUnload refuses every close while it is set. FormReady is
    // still false here, so the unload asks nothing about open lists.
    loading_ = false;
    Form::Unload();
    return;
  }
  // These run with no tag. FormReady turns true only after AfterLoad and before ControlsEnable,
  // which redraws the edit strip and would get it grey again from a window not yet ready.
  const std::vector<std::function<void()>> silent = {
      [&] { msX_->setStartUp(true); },
      [&] { msX_->MS_InitPS(&imgPs0, &imgPs1); },
      [&] { st_.LayoutOnLoad = false; },
      [&] { AfterLoad(); },
      [&] { setMousePointer(platform::vbDefault); },
      [&] { st_.FormReady = true; },
      [&] { ControlsEnable(); },
      [&] { BoxCommand(hostapi::kMapSpMapMode, 500); },
  };
  for (const auto& s : silent) Step(nullptr, s);
  loading_ = false;
  // Carries out a close noted during the start-up; loading_ is already false, or RequestClose
  // would merely note it once more.
  if (ErrorMes::ExitRequested() || closePending_) RequestClose();
}

bool frmMap::StartMap() {
  bool started = false;
  try {
    ustring appver = VersionText();
    bool quick = QuickFlag(commandLine_);
    const ustring mappstrs = CKubMp::FixedTitles() + userTitles_;
    started = msX_->MS_Init1B(-1, this, &picMap0, &picMap1, &picMap2, &picPop, &lblChi0, &imgNow0,
                              ustring(AppTitle), appver, zarvodir_, quick, u"mapdata\\ZARVO1.MAP",
                              u"mapdata\\ZARVO2.MAP", u"mapdata\\ZARVO3.MAP", u"Palette\\",
                              u"sysdata\\syslink.zml", mappstrs, CKubMp::PartCodes(),
                              CKubMp::PartCount, mpshu_);
  } catch (const runtime::Error& e) {
    ErrorMes::ErrorBox(e.number, u"Form_load", u"地図を始められません: ");
    started = false;
  }
  // An Exit chosen while the map was starting counts as a failed start, even when MS_Init1B
  // answered true.
  return started && !ErrorMes::ExitRequested();
}

void frmMap::Map_Init() {
  // Each step is guarded on its own, so a failing one leaves the rest of the window to be set up;
  // where a step uses the result of another, as PosInit uses sepX_, it must stay below it.
  const std::vector<std::function<void()>> steps = {
      [&] { runtime::Randomize(); },
      [&] {
        picMap0.setAutoRedraw(false);
        picMap0.setFillStyle(platform::vbFSSolid);
        picMap0.setDrawWidth(1);
        picMap0.SetPolyFillMode(platform::WINDING);
      },
      [&] {
        picMap1.ZOrder(0);
        picMap2.setVisible(true);
        picMap2.setAutoRedraw(false);
      },
      [&] { picMap0.setBackColor(kBlack); },
      [&] { vsbMap1.setVisible(true); },
      [&] {
        // The platform's scroll bar thickness, as the system metrics gave it.
        constexpr int kThumb = 17;
        // Control sizes are in twips: at 15 twips a pixel the bars become 17 * 15 = 255 thick.
        hsbMap0.setHeight(float(kThumb * cell_.TwipsPerPixelY));
        vsbMap0.setWidth(float(kThumb * cell_.TwipsPerPixelX));
        vsbMap1.setWidth(float(kThumb * cell_.TwipsPerPixelX));
      },
      [&] {
        const platform::Picture icon = AppImages::WindowIcon();
        setIcon(icon);
        ImgIc0.setStretch(true);
        ImgIc0.setPicture(icon);
        imgNow0.setPicture(AppImages::MarkerIcon());
      },
      [&] { setCaption(AppTitle); },
      [&] {
        picTba1.setVisible(true);
        picTba1.ZOrder(0);
      },
      [&] {
        for (platform::PictureBox* p : {&picSep1, &picSep2}) {
          p->setVisible(true);
          p->ZOrder(0);
        }
      },
      [&] {
        sepX_ = std::make_unique<CfmPicSep>(sepEvents_.get());
        sepX_->Init(*this, picSep0, picSep1, picSep2);
        sepX_->setMousePoints(true);
      },
      [&] { lblS1.setVisible(true); },
      [&] {
        const double tx = TwipsX(), ty = TwipsY();
        // Screen sizes come in twips and are turned into pixels: 28800 by 16200 at 15 a pixel is
        // 1920 by 1080, so the four numbers become 96, 22, 1728 and 972.
        const double sw = platform::Screen::Width() / tx, sh = platform::Screen::Height() / ty;
        hostkit::WinIni::IniGetForm(*this, u"MAIN", runtime::CInt(sw * 0.05), runtime::CInt(sh * 0.02),
                                    runtime::CInt(sw * 0.9), runtime::CInt(sh * 0.9));
      },
      [&] { sepX_->PosInit(float(ScaleHeight())); },
      [&] { mnuT.ForEach([](int, platform::Menu& m) { m.setEnabled(false); }); },
      [&] { ivwItem.setTag(u"0"); },
  };
  for (const auto& s : steps) Step(u"Map_Init", s);
}

void frmMap::AfterLoad() {
  const std::vector<std::function<void()>> steps = {
      [&] { SubMenusBuild(); },
      [&] { HelpIdsSet(); },
      [&] {
        cboF_ = std::make_unique<CfmCboF>();
        cboF_->setCombo(&cboFile);
        cboF_->CboFileHistset(u"");
      },
      [&] { CfmToolB().Tbarchn_set(Tbar1, st_.FileOnread, st_.FilePrevlist, st_.FileNextlist); },
      [&] { sbrSts.setEnabled(true); },
      [&] { tvwItem.setTabStop(true); },
      [&] { cboFile.SetFocus(); },
      [&] {
        // Comes last, when the toolbar, history and menus exist, because opening a file makes the
        // control report back to them.
        const ustring arg = CommandArgument(commandLine_);
        if (!arg.empty()) BoxCommand(hostapi::kGnCboNewFile, 0, u"file://" + arg);
      },
  };
  for (const auto& s : steps) Step(nullptr, s);
}

void frmMap::MapShow() { picMap0.setVisible(true); }

void frmMap::ControlsEnable() {
  Timer1.setInterval(500);
  Timer1.setEnabled(true);
  for (platform::Control* c : std::initializer_list<platform::Control*>{
           &hsbMap0, &vsbMap0, &sldM, &picTba0, &picTba1, &picSep0, &picSep1, &picSep2})
    c->setEnabled(true);
  // The strip was drawn while the window was not ready, every button grey.
  if (set_.TreeT == 2 && picTba2_) {
    picTba2_->setEnabled(true);
    EditStripDraw();
  }
  if (!dde_) dde_ = std::make_unique<CZarDDE>(*this, AppTitle);
}

// ---- closing -----------------------------------------------------------------------

void frmMap::RequestClose() {
  if (closing_) return;
  if (loading_) {
    closePending_ = true;
    return;
  }
  // The close is left to a timer instead of being done here: the request can come from an error
  // box inside a call from the control, and that call must return before the control is released.
  tmrQuit.setInterval(1);
  tmrQuit.setEnabled(true);
}

void frmMap::Form_QueryUnload(int16_t& cancel) {
  if (loading_) {
    // The start-up (the opening title keeps the window's events running)
    // still needs the map control it would shut down: the window closes
    // once the start-up has returned, without asking about user lists.
    closePending_ = true;
    closeQuiet_ = true;
    cancel = -1;
    return;
  }
  if (!st_.FormReady || closeQuiet_) return;
  // A minimized window is restored first, so that questions about saving lists have a visible
  // window behind them.
  if (WindowState() == platform::vbMinimized) setWindowState(platform::vbNormal);
  // Stays 0 when the command fails, so a control that no longer answers cannot hold the window
  // open.
  int16_t answer = 0;
  ToBox(u"Form_QueryUnload",
        [&](hostapi::ZarvoBoxControl&) { answer = BoxCommand(hostapi::kGnFileCloseAll); });
  if (answer != 0) cancel = -1;
}

void frmMap::Form_Unload() {
  // Set before any step, so an Exit chosen in an error box of this very shut-down starts no second
  // close.
  closing_ = true;
  int noted = platform::vbNormal;
  // The state is noted before Hide. A window closed while minimized keeps the old Wstate, so a
  // stored 2 still opens maximized next time; the settings are therefore written after that step,
  // and only while MapHyojiStyle is 0. The control is told to shut down before the splitter and
  // history objects go.
  const std::vector<std::function<void()>> steps = {
      [&] { Timer1.setEnabled(false); },
      [&] { st_.FormReady = false; },
      [&] { noted = WindowState(); },
      [&] { hostkit::WinIni::IniPutForm(*this, u"Main"); },
      [&] { HelpQuit(); },
      [&] { set_.Wstate = static_cast<int16_t>(noted == platform::vbMinimized ? set_.Wstate : noted); },
      [&] { if (st_.MapHyojiStyle == 0) SettingsIO(u"WRITE"); },
      [&] { Hide(); },
      [&] {
        if (msX_ && boxMade_) BoxCommand(hostapi::kBoxShutDown);
        boxMade_ = false;
      },
      [&] { sepX_.reset(); },
      [&] { cboF_.reset(); },
  };
  for (const auto& s : steps) Step(u"frmmain unload", s);
  // These lines stand outside the step list so that they run whatever failed above. Events are cut
  // off first, then the instance lets the control go, and only then is the pointer cleared, after
  // which BoxCommand answers 0.
  if (msX_) msX_->Disconnect();
  frmMapOc::Instance().Release();
  msX_ = nullptr;
  shutDown_ = true;
}

// ---- settings ----------------------------------------------------------------------

void frmMap::SettingsIO(const char16_t* mode) {
  namespace W = hostkit::WinIni;
  struct Flag {
    const char16_t* key;
    int16_t Settings::*field;
    int16_t def;
  };
  static constexpr Flag kFlags[] = {
      {u"Wstate", &Settings::Wstate, 2}, {u"ToolB", &Settings::ToolB, -1}, {u"AddrB", &Settings::AddrB, -1},
      {u"MapTB", &Settings::MapTB, -1},  {u"MapSC", &Settings::MapSC, -1}, {u"StsB", &Settings::StsB, -1},
      {u"TreeT", &Settings::TreeT, 1}};
  // A conversion error of a step is passed over; any other is reported.
  auto step = [&](auto&& f) {
    // A step that throws assigns nothing, so the field keeps its former value. ErrorReport also
    // lets the person choose Exit, which during the start-up stops Form_Load before its next step.
    runtime::ResumeNext(f, [](const runtime::Error& e) {
      if (e.number != runtime::ErrTypeMismatch) ErrorMes::ErrorReport(e.number, u"initfile");
    });
  };
  const ustring_view m(mode);
  if (m == u"READ") {
    for (const auto& f : kFlags)
      step([&] { set_.*f.field = runtime::CheckedInt16(W::IniGetInt(u"POSITION", f.key, f.def)); });
    // A stored mode that is none of the three shows the tree.
    step([&] { PaneModeSet(set_.TreeT < 0 || set_.TreeT > 2 ? int16_t(1) : set_.TreeT); });
    // The form's own font is the fallback here and in the next two reads, so without stored values
    // FontApply sets what is already there.
    step([&] { set_.FontN = W::IniGetStr(u"FONT", u"FontN", FontName()); });
    step([&] { set_.FontS = static_cast<float>(runtime::Val(W::IniGetStr(u"FONT", u"FontS", runtime::CStr(FontSize())))); });
    step([&] {
      set_.FontC = runtime::CByte(runtime::Val(W::IniGetStr(u"FONT", u"FontC", runtime::CStr(static_cast<long long>(FontCharset())))));
    });
  } else if (m == u"WRITE") {
    // Str puts a blank before a number that is not negative: 2 is written as " 2", -1 as "-1".
    for (const auto& f : kFlags)
      step([&] { W::IniPutStr(u"POSITION", f.key, runtime::Str(static_cast<long long>(set_.*f.field))); });
    step([&] { W::IniPutStr(u"FONT", u"FontN", set_.FontN); });
    step([&] { W::IniPutStr(u"FONT", u"FontS", runtime::Str(set_.FontS)); });
    step([&] { W::IniPutStr(u"FONT", u"FontC", runtime::Str(static_cast<long long>(set_.FontC))); });
    step([&] { W::IniPutStr(u"VERSION", u"Main", VersionText()); });
  }
}

// Each part is tried alone and any error is dropped, so an unknown font name still lets size and
// character set through. The controls come last, to take over the form's finished font.
void frmMap::FontApply() {
  auto quiet = [](auto&& f) {
    try {
      f();
    } catch (...) {
    }
  };
  quiet([&] { if (!set_.FontN.empty()) setFontName(set_.FontN); });
  quiet([&] { if (set_.FontS > 0) setFontSize(set_.FontS); });
  quiet([&] { setFontCharset(set_.FontC); });
  quiet([&] { geo::WinFonWP::FontToControls(*this); });
}
