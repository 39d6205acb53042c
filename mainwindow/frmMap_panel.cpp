// frmMap: the flight instrument panel in the information pane, the web
// search and postal-code lookup of the current place, and the help.
#include <algorithm>
#include <functional>
#include <vector>

#include <sys/stat.h>

#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "hostkit/WinIni.h"
#include "mainwindow/CYahoo.h"
#include "mainwindow/frmMap.h"
#include "mainwindow/frmMap_p.h"
#include "platform/Application.h"
#include "platform/Keys.h"
#include "platform/WinHelp.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

using runtime::ustring;

namespace {

// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue, not red.
constexpr int32_t kPureBlue = 0xFF0000, kGrey = 0x808080, kWhite = 0xFFFFFF;

bool IsFile(const ustring& path) {
  struct stat st {};
  // An empty path, a missing file and a folder all give false; stat follows links, so a link to a
  // regular file counts as a file.
  return !path.empty() && ::stat(runtime::ToUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The window answers the settings events of a search from its own file.
struct YahooSettings : CYahoo::Events {
  void IniGet(const ustring& section, const ustring& key, const ustring& def, ustring& answer) override {
    answer = hostkit::WinIni::IniGetStr(section, key, def);
  }
  void IniPutStr(const ustring& section, const ustring& key, const ustring& value) override {
    hostkit::WinIni::IniPutStr(section, key, value);
  }
};

}  // namespace

// ---- the panel's controls ---------------------------------------------------------------

void frmMap::PanelPartsMake() {
  // Only element 0 of each control array is made here, hidden; FlyMode loads the others from it
  // when a flight starts. handler_ must already be set, since its pointer is handed to the
  // controls below.
  panel_ = std::make_unique<PanelParts>(*this);
  PanelParts& p = *panel_;
  p.picBan0.setScaleMode(platform::vbPixels);
  p.picBan0.setAutoRedraw(true);
  p.picBan0.setBackColor(kPureBlue);
  p.lblHt0.setAlignment(platform::vbCenter);
  p.lblHt0.setCaption(u"");
  for (platform::Control* c : {static_cast<platform::Control*>(&p.picBan0), static_cast<platform::Control*>(&p.lblHt0),
                               static_cast<platform::Control*>(&p.cmdAT0)}) {
    c->setVisible(false);
    c->setEvents(handler_.get());
  }
  picMap2.setFillStyle(platform::vbFSSolid);
  picMap2.setFillColor(kGrey);
}

// Element 1 exists only during a flight. An index without a control throws error 340, which the
// callers' Step turns into a report or drops.
platform::PictureBox& frmMap::picBan(int i) {
  if (i == 0) return panel_->picBan0;
  if (i == 1 && panel_->picBan1) return *panel_->picBan1;
  throw runtime::Error(340);
}

platform::Label& frmMap::lblHt(int i) {
  if (i == 0) return panel_->lblHt0;
  // Loaded elements are stored one slot lower than their index, as element 0 is a separate member:
  // lblHt(2) reads lblHtX[1].
  if (i >= 1 && i <= 2 && panel_->lblHtX[i - 1]) return *panel_->lblHtX[i - 1];
  throw runtime::Error(340);
}

platform::CommandButton& frmMap::cmdAT(int i) {
  if (i == 0) return panel_->cmdAT0;
  // The same shift applies here: the end button cmdAT(6) is in cmdATX[5].
  if (i >= 1 && i <= 6 && panel_->cmdATX[i - 1]) return *panel_->cmdATX[i - 1];
  throw runtime::Error(340);
}

// Null before PanelPartsMake and outside a flight, which is how msX_FlyProp knows that there is no
// panel to update.
CfmAirPanel* frmMap::airPanel() const { return panel_ ? panel_->air.get() : nullptr; }

// ---- flight mode ------------------------------------------------------------------------

namespace {
// Takes ownership of the new element. The cast is unchecked and relies on LoadElement making a
// control of the same type as first.
template <class T>
std::unique_ptr<T> Element(const T& first, int index) {
  return std::unique_ptr<T>(static_cast<T*>(first.LoadElement(index).release()));
}
}  // namespace

// Mode -1 starts the flight display and 0 ends it. p.air marks whether it is on, so a repeated
// start or end, or another mode, does nothing.
void frmMap::FlyMode(int16_t& mode) {
  PanelParts& p = *panel_;
  if (mode == -1 && !p.air) {
    p.air = std::make_unique<CfmAirPanel>();
    Step(u"FlyMode", [&] {
      for (platform::Control* c : {static_cast<platform::Control*>(&p.picBan0), static_cast<platform::Control*>(&p.lblHt0),
                                   static_cast<platform::Control*>(&p.cmdAT0)})
        c->setContainer(picMap2);
    });
    Step(u"FlyMode", [&] {
      p.picBan1 = Element(p.picBan0, 1);
      for (int i = 1; i <= 2; ++i) p.lblHtX[i - 1] = Element(p.lblHt0, i);
      for (int i = 1; i <= 6; ++i) p.cmdATX[i - 1] = Element(p.cmdAT0, i);
    });
    if (sepX_) {
      // Kept to give the pane back as it was when the flight ends.
      p.johogyo = sepX_->Johogyo();
      p.johoistop = sepX_->Johoistop();
      sepX_->setJohoistop(false);
      sepX_->setJohogyo(6);
    }
    Step(u"FlyMode", [&] {
      platform::CommandButton& end = cmdAT(6);
      // Move takes twips while the cell size is in pixels. With a cell 8 pixels wide and 15 twips
      // per pixel, cw is 120, so the button starts at 60 and is 480 wide.
      const double cw = cell_.PicCellWidth * cell_.TwipsPerPixelX, ch = cell_.PicCellHeight * cell_.TwipsPerPixelY;
      end.Move(float(0.5 * cw), float(0.5 * ch), float(4 * cw), float(1.8 * ch));
      end.setCaption(u"終了");
      end.setVisible(true);
    });
    // This has to follow the loading of the elements, because AirPanelSet asks for each of them
    // and fails with error 340 if one is absent.
    Step(u"FlyMode", [&] { AirPanelSet(*this, picMap2); });
    Form_Resize();
  } else if (mode == 0 && p.air) {
    // Clearing the arrays destroys the loaded elements. Those with index 0 belong to PanelParts
    // itself and are only hidden, ready for the next flight.
    p.lblHtX = {};
    p.cmdATX = {};
    for (platform::Control* c : {static_cast<platform::Control*>(&p.lblHt0), static_cast<platform::Control*>(&p.cmdAT0),
                                 static_cast<platform::Control*>(&p.picBan0)})
      c->setVisible(false);
    p.picBan1.reset();
    if (sepX_) {
      sepX_->setJohogyo(p.johogyo);
      sepX_->setJohoistop(p.johoistop);
    }
    Form_Resize();
    Step(u"FlyMode", [&] { picMap2.setBackColor(kWhite); });
    // From here airPanel() returns null and a new FlyMode(-1) can build the panel again.
    p.air.reset();
  }
}

void frmMap::AirPanelSet(platform::Form&, platform::PictureBox& host) {
  if (!panel_->air) return;
  std::array<platform::CommandButton*, 6> buttons{};
  std::array<platform::Label*, 3> labels{};
  // Only buttons 0 to 5 go to the panel; the end button, 6, is left to cmdAT_Click. The pointers
  // passed on do not own the controls.
  for (int i = 0; i < 6; ++i) buttons[i] = &cmdAT(i);
  for (int i = 0; i < 3; ++i) labels[i] = &lblHt(i);
  panel_->air->SetPanel_Object(host, picBan(0), picBan(1), buttons, labels);
}

void frmMap::msX_FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc, double& sp,
                         double& houi, double& kodo, double& mhed, double& mbank, double& mkodo, double& mSpeed,
                         double& mMaph, double& mHoui, int16_t& automode) {
  CfmAirPanel* air = airPanel();
  if (!air) return;
  Step(u"FlyProp", [&] {
    air->TimerPanel(bankchange, powerchange, msojx, msojy, mpwc, sp, houi, kodo, mhed, mbank, mkodo, mSpeed, mMaph,
                    mHoui);
  });
  // Runs even if TimerPanel failed, since Step has ended that error.
  air->WindowPanel(automode);
}

void frmMap::cmdAT_Click(int index) {
  // Clicks count only during a flight. Buttons 0 to 5 send their index with kMapFlyButton, while
  // button 6 sends kMapFly with 0.
  if (st_.FlyOn == 0) return;
  if (index >= 0 && index <= 5) BoxCommand(hostapi::kMapFlyButton, index);
  if (index == 6) BoxCommand(hostapi::kMapFly, 0);
}

void frmMap::lblHt_Click(int index) {
  if (st_.FlyOn == 0) return;
  BoxCommand(hostapi::kMapFlyLabel, index);
}

// Clicks of the panel's buttons and labels. The end button's own click
// ends the flight and removes the panel's controls, the clicked one among
// them, so what is needed of it is read first and it is not looked at again.
void frmMap::PanelClick(platform::Control& c) {
  if (!panel_ || c.Parent() != this) return;
  const ustring name = c.Name();
  const int index = c.Index();
  if (name == u"cmdAT") Step(nullptr, [&] { cmdAT_Click(index); });
  else if (name == u"lblHt") Step(nullptr, [&] { lblHt_Click(index); });
}

// ---- web search and lookup ---------------------------------------------------------------

void frmMap::WebSearch(int32_t& code) {
  static constexpr const char16_t* kEngines[4] = {u"yahoo", u"google", u"goo", u"infoseek"};
  // Declared before the search object, which is given its address, so that it is destroyed after
  // it.
  YahooSettings answers;
  Step(u"WebSearch", [&] {
    CYahoo yahoo(&answers);
    yahoo.Init();
    // Codes 0 to 3 pick an engine by position, so 2 is goo. Codes 10 and 11 call QBL_SearchIno
    // with 0 and 1; other codes search nothing.
    if (code >= 0 && code <= 3) yahoo.Search_Engine(kEngines[code], st_.NowName, st_.NowYomi);
    if (code == 10 || code == 11) yahoo.QBL_SearchIno(static_cast<int16_t>(code - 10), st_.NowName);
  });
}

void frmMap::mnuLiise_Click(int index) {
  if (index < 0 || index > 3) return;
  int32_t code = index;
  WebSearch(code);
}

void frmMap::mnuLiiQbl_Click(int index) {
  if (index != 0 && index != 1) return;
  int32_t code = 10 + index;
  WebSearch(code);
}

// The entries of the list and help menus that end here; false for others.
bool frmMap::PanelMenuClick(platform::Menu& entry) {
  const std::pair<const MenuArray*, void (frmMap::*)(int)> routes[] = {
      {&mnuLiise, &frmMap::mnuLiise_Click}, {&mnuLiiQbl, &frmMap::mnuLiiQbl_Click}, {&mnuH, &frmMap::mnuH_Click}};
  for (const auto& [array, handler] : routes) {
    if (!array->Holds(entry)) continue;
    // The entry counts as handled even when its handler fails: the null tag drops the error and
    // true is still returned.
    Step(nullptr, [&] { (this->*handler)(entry.Index()); });
    return true;
  }
  return false;
}

// ---- help --------------------------------------------------------------------------------

namespace {

// F1 numbers and topics of the context help, by control name and index.
struct HelpRow {
  const char16_t* name;
  int index;  // -1: the control is no array element
  int f1;     // 0: none
  int topic;
};
// The two numbers serve different paths: HelpIdsSet takes f1 for the F1 key, ContextHelp takes
// topic for a click. Tbar1 has 25 for the first and 23 for the second, while picMap 1 has only
// topic 27.
constexpr HelpRow kHelpRows[] = {
    {u"Tbar1", -1, 25, 23},  {u"cboFile", -1, 25, 44}, {u"picTba", 0, 25, 45}, {u"picMap", 1, 0, 27},
    {u"tvwItem", -1, 25, 47}, {u"ivwItem", -1, 25, 46}, {u"picMap", 0, 25, 71}, {u"picMap", 2, 25, 48},
    {u"hsbMap", 0, 25, 48},  {u"vsbMap", 0, 25, 48},  {u"picSep", 0, 0, 50},  {u"picSep", 1, 0, 50},
    {u"picSep", 2, 0, 50},   {u"sbrSts", -1, 0, 49},
};
// F1 numbers of the top menus mnuT(0)..mnuT(6).
constexpr int kMenuHelp[7] = {19, 20, 33, 43, 21, 22, 24};

// Name and index must both match. The search does not stop at a hit, so the last matching row
// would win; null means no row.
const HelpRow* RowOf(const platform::Control& c) {
  const HelpRow* found = nullptr;
  for (const HelpRow& r : kHelpRows)
    if (c.Name() == r.name && c.Index() == r.index) found = &r;
  return found;
}

}  // namespace

void frmMap::HelpFileSet() { panel_->helpFile = geo::WinPath::GetAppPath() + platform::App::EXEName() + u".html"; }

ustring frmMap::HelpFile() const {
  const ustring& beside = panel_->helpFile;
  // The page beside the program comes first, then the one in zarvodir_. If neither exists the
  // first path is returned all the same, so the result may name a file that is not there.
  if (IsFile(beside) || zarvodir_.empty()) return beside;
  const ustring inData = zarvodir_ + platform::App::EXEName() + u".html";
  return IsFile(inData) ? inData : beside;
}

void frmMap::HelpIdsSet() {
  // The dialogs of the control libraries open the window's page too.
  platform::App::setHelpFile(HelpFile());
  auto& ids = panel_->helpIds;
  // Clearing first lets the list be rebuilt without duplicates. It holds plain control pointers,
  // so it must be made again if a listed control is replaced.
  ids.clear();
  for (platform::Control* c : Controls())
    if (c->Parent() == this)
      if (const HelpRow* r = RowOf(*c); r && r->f1 != 0) ids.emplace_back(c, r->f1);
  for (int i = 0; i < 7; ++i)
    if (mnuT.Has(i)) ids.emplace_back(&mnuT(i), kMenuHelp[i]);
}

int frmMap::HelpContextID(const platform::Control& control) const {
  // Controls are compared by address, and 0 stands for no number.
  for (const auto& [c, number] : panel_->helpIds)
    if (c == &control) return number;
  return 0;
}

void frmMap::ContextHelpArm() {
  // The arming lasts for one use: the next ContextHelp call opens a topic and clears it.
  st_.HelpArmed = 1;
  setMousePointer(platform::vbArrowQuestion);
}

bool frmMap::ContextHelp(platform::Control& control) {
  setMousePointer(platform::vbDefault);
  if (st_.HelpArmed != 1) return false;
  // A control without a row, or one whose parent is not this window, still opens the help, with
  // topic 0.
  const HelpRow* r = control.Parent() == this ? RowOf(control) : nullptr;
  platform::WinHelp(this, HelpFile(), platform::HELP_CONTEXT, r ? static_cast<uint32_t>(r->topic) : 0u);
  st_.HelpArmed = 0;
  return true;
}

void frmMap::mnuH_Click(int index) {
  if (index == 0) platform::WinHelp(this, HelpFile(), platform::HELP_FINDER, 0);
}

void frmMap::HelpKey(platform::Control& c) {
  // An entry of an open menu without a number of its own shows the topic of
  // the menu it is in.
  int number = HelpContextID(c);
  // The climb stops at the first menu with a number, or when the container is null or no menu. An
  // unnumbered entry inside mnuT(2) thus gets 33.
  for (platform::Control* up = c.Container(); number == 0 && dynamic_cast<platform::Menu*>(up); up = up->Container())
    number = HelpContextID(*up);
  if (number != 0) platform::WinHelp(this, HelpFile(), platform::HELP_CONTEXT, static_cast<uint32_t>(number));
}

// HELP_QUIT tells the help system that this window no longer needs it.
void frmMap::HelpQuit() { platform::WinHelp(this, HelpFile(), platform::HELP_QUIT, 0); }
