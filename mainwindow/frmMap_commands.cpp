// frmMap: what the menu entries, the toolbar, the edit strip, the view
// toggles, the map tool strip and the status bar's panels do. They only
// send requests to the composite control (or change what the window
// shows); none looks at an answer.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "hostapi/Codes.h"
#include "mainwindow/AppImages.h"
#include "mainwindow/CfmToolB.h"
#include "mainwindow/frmMap.h"
#include "mainwindow/frmMap_p.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using runtime::ustring;
using runtime::ustring_view;

namespace {

// The high bit marks an index into the system colours instead of an RGB value, so these two follow
// the user's colour scheme.
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);
constexpr int32_t kGrayText = static_cast<int32_t>(0x80000011);
constexpr int32_t kWhite = 0xFFFFFF, kLight = 0xE0E0E0, kGrey = 0x808080, kDark = 0x404040;

// A numbered request with its arguments, as the menu tables give them.
struct Request {
  int16_t cmd;
  int32_t pval = 0;
  const char16_t* pstr = nullptr;  // nullptr: empty; u"@": the address box's text
};

// The edit strip's buttons: caption and the request of each.
struct StripButton {
  const char16_t* caption;
  int16_t cmd;
};
// Position links caption, request and enabled state: EditStripButton lists its menu entries in
// this same order, so a row added or moved here needs the same change there and in kStripCount.
constexpr StripButton kStrip[] = {
    {u"新規作成", hostapi::kGnFileNew},          {u"開く", hostapi::kGnFileOpen},
    {u"保存", hostapi::kGnFileSaveAs},           {u"ファイル情報", hostapi::kGnFileProperty},
    {u"アイテム情報", hostapi::kGnItemProperty}, {u"アイテム追加", hostapi::kGnItemAppend},
    {u"アイテム削除", hostapi::kGnItemDelete}};
constexpr int kStripCount = 7;

}  // namespace

// ---- scale entries --------------------------------------------------------------------------

std::optional<float> frmMap::ScaleOfCaption(ustring_view caption) {
  // Reads what follows the first colon, in units of 10000: "1:25,000" becomes "25000" and then
  // 2.5. A caption without a colon names no scale.
  const size_t colon = caption.find(u':');
  if (colon == ustring_view::npos) return std::nullopt;
  ustring digits;
  for (char16_t c : caption.substr(colon + 1))
    if (c != u',') digits += c;
  return static_cast<float>(runtime::Val(digits) / 10000.0);
}

// An entry captioned "input", in any letter case, asks for a scale; the others carry theirs in the
// caption. An empty result makes MenuClick send nothing.
std::optional<float> frmMap::ScaleFromMenu(int index) {
  const ustring caption = runtime::LCase(runtime::Trim(mnuMapbai(index).Caption()));
  if (caption != u"input") return ScaleOfCaption(caption);
  const ustring proposal = runtime::Format(static_cast<double>(st_.MapBai) * 10000.0, u"0");
  ustring answer = platform::InputBox(u"縮尺変更", ustring(u"縮尺変更"), proposal);
  // Thousands separators are part of how people write a scale.
  std::erase(answer, u',');
  const ustring t = runtime::Trim(answer);
  // Cancelled, empty, or no number: the scale stays as it is.
  const bool digit = !t.empty() && ((t[0] >= u'0' && t[0] <= u'9') || t[0] == u'.');
  if (!digit) return std::nullopt;
  const double v = runtime::Val(t);
  // A text such as "0" passes the test of the first character but is no scale; the negated
  // comparison would refuse a NaN too.
  if (!(v > 0)) return std::nullopt;
  return static_cast<float>(v / 10000.0);
}

void frmMap::SmoothSet(int16_t level) {
  ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) { box.MP_MSmooth(level); });
  RadioCheck(mnuMapSM, level);
}

void frmMap::SeidoSet(int16_t level) {
  ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) { box.MP_Seido(static_cast<float>(level)); });
  RadioCheck(mnuMapSte, level);
}

// ---- menu clicks ------------------------------------------------------------------------------

void frmMap::MenuClick(platform::Menu& entry) {
  const int i = entry.Index();
  const ustring address = cboFile.Text();
  auto send = [&](const Request& r) {
    const ustring pstr = !r.pstr ? ustring() : ustring_view(r.pstr) == u"@" ? address : ustring(r.pstr);
    BoxCommand(r.cmd, r.pval, pstr);
  };
  // A table of requests by index; an index it does not hold does nothing.
  auto table = [&](std::initializer_list<std::pair<int, Request>> rows) {
    for (const auto& [index, r] : rows)
      if (index == i) send(r);
  };
  auto box = [&](auto&& f) { ToBox(nullptr, [&](hostapi::ZarvoBoxControl& b) { f(b); }); };
  const State& s = st_;
  using Handler = std::function<void()>;
  // Pairs each menu array with what its entries do. The handlers capture this call's locals by
  // reference, so they may run only while MenuClick is running.
  const std::pair<const MenuArray*, Handler> routes[] = {
      {&mnuT, [&] { MenuStateSet(static_cast<int16_t>(i)); }},
      {&mnuFL,
       [&] {
         if (i == 16) {
           Form::Unload();
           return;
         }
         table({{0, {hostapi::kGnFileNew}},
                {1, {hostapi::kGnFileOpen}},
                {2, {hostapi::kGnFileClose}},
                {3, {hostapi::kGnFileCloseAll}},
                {4, {hostapi::kGnFileReload, 0, u"@"}},
                {6, {hostapi::kGnFileSave}},
                {7, {hostapi::kGnFileSaveAs}},
                {9, {hostapi::kGnFileProperty}},
                {13, {hostapi::kMapSaveCopy, 0, u"save"}},
                {14, {hostapi::kBoxPrint}}});
       }},
      {&mnuFlc, [&] { BoxCommand(hostapi::kGnSetChange, i); }},
      {&mnuEl,
       [&] { table({{1, {hostapi::kMapSaveCopy, 0, u"copy"}}, {2, {hostapi::kGnAnchorCopy}}}); }},
      {&mnuV,
       [&] {
         const std::pair<int, Handler> view[] = {
             {0, [&] { ToolbarToggle(); }},     {1, [&] { AddressBarToggle(); }}, {2, [&] { MapBarToggle(); }},
             {3, [&] { MapScrollToggle(); }},   {4, [&] { StatusBarToggle(); }},  {6, [&] { PaneModeSet(1); }},
             {8, [&] { PaneModeSet(2); }},      {10, [&] { GuideToggle(); }},
             {11, [&] { BoxCommand(hostapi::kBoxPlugOnmap, -1); }},
             {13, [&] { FontDialog(); }}};
         for (const auto& [index, h] : view)
           if (index == i) h();
       }},
      {&mnuM,
       [&] {
         table({{0, {hostapi::kMapCentreByDialog}},
                {1, {hostapi::kBoxPlaceSearch}},
                {3, {hostapi::kGnListStep, 0, u"@"}},
                {4, {hostapi::kGnListStep, 1, u"@"}}});
       }},
      {&mnuLiiLi, [&] { BoxCommand(hostapi::kGnItemLinkOpen, i + 1); }},
      {&mnuLii, [&] { table({{3, {hostapi::kGnItemProperty}}}); }},
      {&mnuLiiE,
       [&] { table({{0, {hostapi::kGnItemAppend}}, {1, {hostapi::kGnItemDelete}}}); }},
      {&mnuLik, [&] { if (i <= 2) BoxCommand(hostapi::kGnSortType, i); }},
      {&mnuLil, [&] { BoxCommand(hostapi::kGnSortKey, i); }},
      {&mnuLiiAr,
       [&] {
         // Autorun_Set takes all three settings together: the one clicked is inverted, the other
         // two go back as last stored. st_ is not touched here; MapShsParaChange2 writes it.
         if (i == 0) box([&](auto& b) { b.Autorun_Set(!s.ShsAutorun, s.ShsAutorunLine, s.ShsAutorunTime); });
         if (i == 1) box([&](auto& b) { b.Autorun_Set(s.ShsAutorun, !s.ShsAutorunLine, s.ShsAutorunTime); });
         MenuStateSet(4);
       }},
      {&mnuOa,
       [&] {
         // The time sent is one more than the number in the caption: a caption with 5 sends 6.
         const int16_t t = runtime::CInt(CaptionNumber(entry.Caption()) + 1);
         box([&](auto& b) { b.Autorun_Set(s.ShsAutorun, s.ShsAutorunLine, t); });
       }},
      {&mnuLiis,
       [&] {
         if (i == 0) box([&](auto& b) { b.SHS_ParaSet(!s.ShsMapclick, s.ShsChimlevel, s.ShsKoikihani); });
         if (i == 1) {
           // The lock is switched: the control keeps what it is given and
           // reports nothing back, so the window keeps what it sent.
           runtime::Array<int16_t> para(0, static_cast<int32_t>(s.ShsPara.size()) - 1);
           for (size_t k = 0; k < s.ShsPara.size(); ++k) para[static_cast<int32_t>(k)] = s.ShsPara[k];
           // A nonzero lock becomes 0, and 0 becomes -1, the value with all bits set that stands
           // for true.
           para[0] = s.ShsPara[0] != 0 ? int16_t(0) : int16_t(-1);
           st_.ShsPara[0] = para[0];
           box([&](auto& b) { b.SHS_ParaSets(para); });
         }
       }},
      {&mnuMap,
       [&] {
         table({{0, {hostapi::kMapRangeStart}},
                {1, {hostapi::kMapZoomStep, -1, u"onmap"}},
                {2, {hostapi::kMapZoomStep, 1, u"onmap"}},
                {3, {hostapi::kMapCentreOnMouseDown}},
                {4, {hostapi::kMapNorthUp}},
                {5, {hostapi::kBoxListFit}},
                {19, {hostapi::kMapCentreByDialog}}});
       }},
      {&mnuMapzu, [&] { box([&](auto& b) { b.MP_Zuho(static_cast<int16_t>(i)); }); }},
      {&mnuMapbai,
       [&] {
         if (const std::optional<float> v = ScaleFromMenu(i)) box([&](auto& b) { b.MP_Bai(*v); });
       }},
      {&mnuViewh,
       [&] {
         RadioCheck(mnuViewh, i);
         box([&](auto& b) { b.MP_HOUI(static_cast<float>(CaptionNumber(entry.Caption()))); });
       }},
      {&mnuViewg,
       [&] {
         RadioCheck(mnuViewg, i);
         // The caption's number is subtracted from 90, so a caption with 30 sends 60.
         box([&](auto& b) { b.MP_Fukaku(static_cast<float>(90.0 - CaptionNumber(entry.Caption()))); });
       }},
      {&mnuViewb,
       [&] {
         RadioCheck(mnuViewb, i);
         viewpoint_ = i;
         // Entry 0 stands for a fixed 100; the others send the number in their caption.
         const float v = i == 0 ? 100.0f : static_cast<float>(CaptionNumber(entry.Caption()));
         box([&](auto& b) { b.MP_Fukakubai(v); });
       }},
      {&mnuMapkii,
       [&] {
         // Two values share this number: this menu's index goes into the high byte and the low
         // byte is kept. With 259 stored (1 and 3), index 2 gives 2 * 256 + 3 = 515.
         const int16_t v = static_cast<int16_t>(i * 256 + (s.MapKeiIntval & 255));
         box([&](auto& b) { b.MP_KeiIntval(int32_t(v)); });
       }},
      {&mnuMapkik,
       [&] {
         // The counterpart for the low byte: 515 divided by 256 is 2, so index 7 gives 2 * 256 + 7
         // = 519. An index of 256 or more would spill into the high byte.
         const int16_t v = static_cast<int16_t>((s.MapKeiIntval / 256) * 256 + i);
         box([&](auto& b) { b.MP_KeiIntval(int32_t(v)); });
       }},
      {&mnuMplevel, [&] { box([&](auto& b) { b.SHS_ParaSet(s.ShsMapclick, static_cast<int16_t>(i), s.ShsKoikihani); }); }},
      {&mnuMappale, [&] { if (i == 0) box([&](auto& b) { ustring cap; b.Pal_Show(int16_t(0), cap, &ImgIc0); }); }},
      {&mnuMappal, [&] { BoxCommand(hostapi::kBoxMapPaletteFile, 0, entry.Tag()); }},
      // A system palette is chosen like the others.
      {&mnuMappals, [&] { BoxCommand(hostapi::kBoxMapPaletteFile, 0, entry.Tag()); }},
      {&mnuMappalshe, [&] { if (i == 0) box([&](auto& b) { ustring cap; b.Pal_Show(int16_t(1), cap, &ImgIc0); }); }},
      {&mnuMappalsh, [&] { BoxCommand(hostapi::kBoxShsPaletteFile, 0, entry.Tag()); }},
      {&mnuMapSM, [&] { SmoothSet(static_cast<int16_t>(i)); }},
      {&mnuMapSte, [&] { SeidoSet(static_cast<int16_t>(i)); }},
  };
  // The first array that holds the entry handles the click and ends the search. An entry in none
  // of them goes on to PanelMenuClick.
  for (const auto& [array, handler] : routes) {
    if (!array->Holds(entry)) continue;
    Step(nullptr, handler);
    return;
  }
  PanelMenuClick(entry);
}

// ---- toolbar --------------------------------------------------------------------------------

void frmMap::Tbar1_ButtonClick(platform::Button& button) {
  Refresh();
  // GetBno turns the button into the number the table below goes by; a number outside 1 to 11 does
  // nothing.
  const int n = CfmToolB().GetBno(button);
  const ustring address = cboFile.Text();
  const std::pair<int, std::function<void()>> actions[] = {
      {1, [&] { BoxCommand(hostapi::kGnListStep, 0, address); }},
      {2, [&] { BoxCommand(hostapi::kGnListStep, 1, address); }},
      {3, [&] { BoxCommand(hostapi::kGnFileClose); }},
      {4, [&] { BoxCommand(hostapi::kGnFileReload, 0, address); }},
      {5, [&] { PaneModeSet(1); }},
      {6, [&] { PaneModeSet(2); }},
      {7, [&] { BoxCommand(hostapi::kBoxPlaceSearch); }},
      {8, [&] { BoxCommand(hostapi::kMapCentreByDialog); }},
      {9, [&] { BoxCommand(hostapi::kBoxPlugOnmap, -1); }},
      {10, [&] { BoxCommand(hostapi::kBoxPrint); }},
      {11, [&] { ContextHelpArm(); }},
  };
  for (const auto& [number, action] : actions)
    if (number == n) Step(nullptr, action);
}

// ---- edit strip ------------------------------------------------------------------------------

void frmMap::EditStripMake() {
  if (picTba2_) return;
  picTba2_ = std::make_unique<platform::PictureBox>(*this, u"picTba", 2);
  picTba2_->setScaleMode(platform::vbPixels);
  picTba2_->setBorderStyle(0);
  // The strip gets a bare pointer to the handler, so handler_ has to be set before this and must
  // outlive the strip.
  picTba2_->setEvents(handler_.get());
  picTba2_->setVisible(false);
}

void frmMap::EditStripDraw() {
  if (!picTba2_) return;
  platform::PictureBox& p = *picTba2_;
  // Each button is three text rows high with its caption in the middle row. At a row height of 16,
  // button 1 runs from 48 to 95 and its text starts at 64.
  const double h = cell_.PicCellHeight, w = cell_.PicCellWidth, SW = p.ScaleWidth();
  Step(nullptr, [&] {
    // Drawing with AutoRedraw on goes into the box's kept image, which is why it is switched on
    // before Cls and off after the last button.
    p.setAutoRedraw(true);
    p.Cls();
    for (int n = 0; n < kStripCount; ++n) {
      const double top = 3 * h * n, bottom = 3 * h * (n + 1) - 1, left = 1, right = SW - 2;
      // A raised edge: light outer and inner top-left, dark bottom-right.
      p.Line(left, top, right, top, kWhite);
      p.Line(left, top, left, bottom, kWhite);
      // Drawn after the white edges so that the dark colour wins the corners they share, at the
      // bottom left and top right.
      p.Line(left, bottom, right + 1, bottom, kDark);
      p.Line(right, top, right, bottom, kDark);
      p.Line(left + 1, top + 1, right - 1, top + 1, kLight);
      p.Line(left + 1, top + 1, left + 1, bottom - 1, kLight);
      p.Line(left + 1, bottom - 1, right, bottom - 1, kGrey);
      p.Line(right - 1, top + 1, right - 1, bottom - 1, kGrey);
      p.setCurrentX(w);
      p.setCurrentY(h * (3 * n + 1));
      p.setForeColor(EditStripButton(static_cast<int16_t>(n)) ? kButtonText : kGrayText);
      p.setFontTransparent(true);
      p.Print(kStrip[n].caption);
    }
    p.setAutoRedraw(false);
  });
}

// The menus decide whether a button works: their state is brought up to date, then the entry's
// Enabled is read. Drawing and clicking both ask here, so a grey caption and a dead button go
// together.
bool frmMap::EditStripButton(int16_t n) {
  if (!st_.FormReady) return false;
  Step(nullptr, [&] {
    MenuStateSet(0);
    MenuStateSet(4);
  });
  bool on = false;
  Step(nullptr, [&] {
    // Same order as kStrip: kStrip[2], for example, sends what entry 7 of mnuFL sends.
    platform::Menu* entries[] = {&mnuFL(0), &mnuFL(1), &mnuFL(7), &mnuFL(9), &mnuLii(3), &mnuLiiE(0), &mnuLiiE(1)};
    if (n >= 0 && n < kStripCount) on = entries[n]->Enabled();
  });
  return on;
}

void frmMap::EditStripClick(float y) {
  const int32_t h3 = 3 * cell_.PicCellHeight;
  if (h3 <= 0) return;
  // Counts whole buttons of three rows: with a row height of 16, y = 100 gives 100 / 48 = 2, the
  // third button. The test above keeps the divisor from being zero.
  const int32_t n = static_cast<int32_t>(std::nearbyint(y)) / h3;
  if (n < 0 || n >= kStripCount || !EditStripButton(static_cast<int16_t>(n))) return;
  BoxCommand(kStrip[n].cmd);
}

// ---- view toggles ------------------------------------------------------------------------------

void frmMap::FontDialog() { BoxCommand(hostapi::kBoxFontDialog); }

// The menu's check mark is itself the stored state; it is flipped first, and the request then
// carries -1 for checked and 0 for unchecked.
void frmMap::GuideToggle() {
  mnuV(10).setChecked(!mnuV(10).Checked());
  BoxCommand(hostapi::kMapSubMap, mnuV(10).Checked() ? -1 : 0);
}

// The complement flips 0 to -1 and back, so the flags must hold only those two: a 1 would become
// -2 and still count as on. Form_Resize then lays the window out with the new flag.
void frmMap::BarToggle(int16_t Settings::*flag, int entry) {
  set_.*flag = static_cast<int16_t>(~(set_.*flag));
  mnuV(entry).setChecked(set_.*flag != 0);
  Form_Resize();
}

void frmMap::ToolbarToggle() { BarToggle(&Settings::ToolB, 0); }
void frmMap::AddressBarToggle() { BarToggle(&Settings::AddrB, 1); }
void frmMap::MapBarToggle() { BarToggle(&Settings::MapTB, 2); }
void frmMap::MapScrollToggle() { BarToggle(&Settings::MapSC, 3); }
void frmMap::StatusBarToggle() { BarToggle(&Settings::StsB, 4); }

// Until the window is ready the mode is just recorded, with no layout and no toggling. Later a
// second request for the current mode closes the pane: mode 2 while TreeT is 2 gives 0.
void frmMap::PaneModeSet(int16_t mode) {
  if (!st_.FormReady) {
    set_.TreeT = mode;
    if (mode == 2) EditStripMake();
    PaneModeLabel();
    return;
  }
  // Leaving the edit mode destroys the strip, so picTba2_ can be null and its users have to test
  // it first.
  if (set_.TreeT == 2) picTba2_.reset();
  if (mode == set_.TreeT) {
    set_.TreeT = 0;
  } else {
    set_.TreeT = mode;
    if (mode == 2) EditStripMake();
    PaneModeLabel();
  }
  Form_Resize();
}

void frmMap::PaneModeLabel() {
  if (set_.TreeT == 1) lblS0.setCaption(u"一覧");
  if (set_.TreeT == 2) lblS0.setCaption(u"編集");
}

// ---- map tool strip ------------------------------------------------------------------------------

namespace {
// The strip sits at the right end: it begins 183 before the right edge, with cells 22 wide. For SW
// = 400, x = 217 is cell 0 and x = 240 is cell 1. Floor makes points left of the strip negative; a
// plain cast would put the nearest ones into cell 0.
int ToolCell(double x, double SW) { return static_cast<int>(std::floor((x - SW + 183) / 22)); }
}  // namespace

ustring frmMap::MapToolTip(int c) const {
  // The scale as it is: 2.5 is 1:25000.
  const ustring now = u" Now = 1:" + runtime::CStr(static_cast<long long>(std::nearbyint(double(st_.MapBai) * 10000.0)));
  static const char16_t* const kTips[] = {u"拡大", u"範囲指定", u"縮小", u"図法", u"レイヤ", u"地図パレット", u"地名パレット",
                                          u"ガイド表示"};
  if (c < 0 || c > 7) return {};
  return (c == 0 || c == 2) ? kTips[c] + now : ustring(kTips[c]);
}

void frmMap::MapToolStripMouse(int16_t kind, float x, int16_t button) {
  const int c = ToolCell(x, picTba1.ScaleWidth());
  Step(nullptr, [&] { MenuStateSet(5); });
  if (kind == 1) {
    setMousePointer(platform::vbDefault);
    picTba1.setToolTipText(MapToolTip(c));
    return;
  }
  // The range test guards the index into actions below: a point left of the strip gives a negative
  // cell, and the last 7 units at the right edge give cell 8.
  if (kind != 0 || button != platform::vbLeftButton || c < 0 || c > 7) return;
  // Same order as the tips in MapToolTip. Cells 0 to 2 send their own number to the control, 3 to
  // 6 open submenus and 7 switches the guide.
  const std::function<void()> actions[] = {
      [&] { BoxCommand(hostapi::kMapToolbar, 0); },
      [&] { BoxCommand(hostapi::kMapToolbar, 1); },
      [&] { BoxCommand(hostapi::kMapToolbar, 2); },
      [&] { PopupMenu(mnuMap(20)); },
      [&] { PopupMenu(mnuMap(26)); },
      [&] { PopupMenu(mnuMap(29)); },
      [&] { PopupMenu(mnuMap(30)); },
      [&] { GuideToggle(); },
  };
  Step(nullptr, actions[c]);
}

// ---- status bar panels ----------------------------------------------------------------------------

void frmMap::sbrSts_PanelClick(int panel) {
  Step(nullptr, [&] { MenuStateSet(5); });
  // Panel number and the mnuMap entry it opens. Panels 4 to 7 open the same submenus as cells 3 to
  // 6 of the map tool strip.
  const std::pair<int, int> submenus[] = {{3, 21}, {4, 20}, {5, 26}, {6, 29}, {7, 30}};
  Step(nullptr, [&] {
    if (panel == 2) BoxCommand(hostapi::kMapCentreByDialog);
    for (const auto& [p, entry] : submenus)
      if (p == panel) PopupMenu(mnuMap(entry));
  });
}
