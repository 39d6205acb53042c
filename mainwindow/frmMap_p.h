/*
 * Receives the events of the window's controls and turns them into calls on one frmMap, which each
 * receiver holds by reference and does not own. Handler takes the stock control events, SepEvents
 * the splitter's and MsxSink those of the ZarvoBoxControl; a few MsxSink methods write straight
 * into st_ instead of calling a method of the form. Step and ToBox are guards for the form's own
 * work: they turn exceptions into error reports, and ToBox also skips the work when there is no
 * box.
 */
#pragma once
// The window's event receivers: they pass each event of the form, its
// controls, the splitter object and the composite control to frmMap.
#include "mainwindow/frmMap.h"
#include "mainwindow/ErrorMes.h"
#include "mainwindow/frmMap_panel_p.h"
#include "platform/DataObject.h"
#include "runtime/Error.h"

// One object can serve many controls, because the control that raised the event comes in as the
// first argument. Controls get it as a raw pointer through setEvents, so it has to outlive their
// use of it.
struct frmMap::Handler : platform::FormEvents,
                         platform::StatusBarEvents,
                         platform::ToolbarEvents,
                         platform::TreeViewEvents,
                         platform::ListViewEvents,
                         platform::OLEDragDropEvents {
  explicit Handler(frmMap& f) : f(f) {}
  frmMap& f;

  void QueryUnload(platform::Form&, int16_t& cancel, int16_t) override { f.Form_QueryUnload(cancel); }
  void Unload(platform::Form&, int16_t&) override { f.Form_Unload(); }
  void Load(platform::Form&) override { f.Form_Load(); }
  void Resize(platform::Control& c) override;
  void Paint(platform::Control& c) override;
  void Timer(platform::Control& c) override;
  void Click(platform::Control& c) override;
  void Change(platform::Control& c) override;
  void Scroll(platform::Control& c) override;
  void KeyDown(platform::Control& c, int16_t& keyCode, int16_t shift) override;
  void KeyPress(platform::Control& c, int16_t& keyAscii) override;
  void MouseDown(platform::Control& c, int16_t b, int16_t s, float x, float y) override;
  void MouseMove(platform::Control& c, int16_t b, int16_t s, float x, float y) override;
  void MouseUp(platform::Control& c, int16_t b, int16_t s, float x, float y) override;
  void DblClick(platform::Control& c) override;
  // DragOver and DragDrop share RouteDrag; its last argument is false while the source is over the
  // control and true once it is dropped.
  void DragOver(platform::Control& c, platform::Control& source, float x, float y, int16_t) override {
    f.RouteDrag(c, source, x, y, false);
  }
  void DragDrop(platform::Control& c, platform::Control& source, float x, float y) override {
    f.RouteDrag(c, source, x, y, true);
  }
  void NodeClick(platform::TreeView&, platform::Node& node) override;
  void PanelClick(platform::StatusBar&, platform::Panel& panel) override;
  void ButtonClick(platform::Toolbar&, platform::Button& button) override { f.Tbar1_ButtonClick(button); }
  void Expand(platform::TreeView&, platform::Node& node) override;
  // ContextHelp opens a topic only while st_.HelpArmed is 1, so an ordinary focus change of the
  // two scroll bars merely resets the mouse pointer.
  void GotFocus(platform::Control& c) override {
    if (&c == &f.hsbMap0 || &c == &f.vsbMap0) f.ContextHelp(c);
  }
  void ItemClick(platform::ListView&, platform::ListItem& item) override;
  void ColumnClick(platform::ListView&, platform::ColumnHeader& column) override;
  void OLEDragDrop(platform::Control&, platform::DataObject& data, int32_t&, int16_t, int16_t, float,
                   float) override;
};

struct frmMap::SepEvents : CfmPicSep::Events {
  explicit SepEvents(frmMap& f) : f(f) {}
  frmMap& f;
  void Resize() override { f.Form_Resize(); }
};

struct frmMap::MsxSink : hostapi::ZarvoBoxControl::Events {
  explicit MsxSink(frmMap& f) : f(f) {}
  frmMap& f;
  using ustring = runtime::ustring;

  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override { f.msX_Command(cmd, pval, pstr); }
  void MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                    const ustring& tstr) override {
    f.msX_MapMouseMove(mode, Button, shift, hstr, tstr);
  }
  void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku) override {
    f.msX_MapHyojiSub1(sbnowx, sbnowy, bai, houi, fukaku);
  }
  void MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle, int32_t KeiIntval,
                     int16_t Smooth, int16_t seido) override {
    f.msX_MapHyojiMain2(zuho, ZuhoStr, HyojiStyle, KeiIntval, Smooth, seido);
  }
  void PalChange2(int16_t ls, int16_t, const ustring&, const ustring& paltitle, runtime::Array<ustring>& palstr,
                  runtime::Array<ustring>& titstr) override {
    f.msX_PalChange2(ls, paltitle, palstr, titstr);
  }
  void Init1(runtime::Array<ustring>& prj, runtime::Array<ustring>& lay) override { f.msX_Init1(prj, lay); }
  void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi, int32_t px,
                  int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize, int32_t code) override {
    f.msX_ItemChange(sxno, Itemno, sname, syomi, px, py, kubun, plv, vsize, code);
  }
  void ItemChange2(bool linkari, const ustring& link1, const ustring& link2, const ustring& link3) override {
    f.st_.NowLinkari = linkari;
    f.st_.NowLink1 = link1;
    f.st_.NowLink2 = link2;
    f.st_.NowLink3 = link3;
  }
  void FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread, bool prevlist,
                  bool nextlist, bool ReadOnly, runtime::Array<ustring>& mnuStrs) override {
    f.msX_FileEvent2(mode, nfname, htmls, Onread, prevlist, nextlist, ReadOnly, mnuStrs);
  }
  void FileEvent(runtime::Array<int32_t>& param) override {
    if (!param.IsDimensioned()) return;
    // The bounds are tested for each element because the array may start or end elsewhere. With
    // bounds 0 to 0 only FileParam0 is set and FileSlotsFull keeps its earlier value.
    if (param.LBound() <= 0 && param.UBound() >= 0) f.st_.FileParam0 = param[0];
    if (param.LBound() <= 1 && param.UBound() >= 1) f.st_.FileSlotsFull = param[1] != 0;
  }
  void FontChange(const ustring& fontn, float fonts, int16_t fontc) override { f.msX_FontChange(fontn, fonts, fontc); }
  void MapShsParaChange2(bool Autorun, bool AutorunLine, int16_t AutorunTime, bool mapclick, int16_t chimlevel,
                         int16_t koikihani, const ustring& Laystr) override;
  void MapShsParaChange(runtime::Array<int16_t>& para) override {
    // Only element 0 is taken over; an undimensioned array, or one without that element, leaves
    // the old value.
    if (para.IsDimensioned() && para.LBound() <= 0 && para.UBound() >= 0) f.st_.ShsPara[0] = para[0];
  }
  void ShsJohoHyoji(int16_t vsbval, int16_t vsbmax) override { f.msX_ShsJohoHyoji(vsbval, vsbmax); }
  // The arguments stay references on the way through msX_FlyProp, so a value changed there reaches
  // the caller.
  void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc, double& sp,
               double& houi, double& kodo, double& mhed, double& mbank, double& mkodo, double& mSpeed, double& mMaph,
               double& mHoui, int16_t& automode) override {
    f.msX_FlyProp(bankchange, powerchange, msojx, msojy, mpwc, sp, houi, kodo, mhed, mbank, mkodo, mSpeed, mMaph,
                  mHoui, automode);
  }
};

// An exception leaves f at once, so the rest of that callable is skipped while the code after Step
// still runs. Work that must go on after a failure is therefore split over several Step calls, as
// in FlyMode. A null tag drops the error without a report.
template <class F>
void frmMap::Step(const char16_t* tag, F&& f) {
  try {
    runtime::ResumeNext(f, [&](const runtime::Error& e) {
      if (tag) mainwin::ErrorMes::ErrorReport(e.number, tag);
    });
  } catch (const std::exception&) {
    // A std::exception that gets out of ResumeNext is reported under the general number
    // ErrInternal.
    if (tag) mainwin::ErrorMes::ErrorReport(runtime::ErrInternal, tag);
  }
}

template <class F>
void frmMap::ToBox(const char16_t* tag, F&& f) {
  // Without a box f is not run and nothing is reported, so a caller cannot tell from ToBox whether
  // the call was made.
  if (!msX_) return;
  Step(tag, [&] { f(*msX_); });
}

