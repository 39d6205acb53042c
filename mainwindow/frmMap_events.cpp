// frmMap: the composite control's events and the routing of mouse, keys,
// bars and drops into it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "geo/WinHtml.h"
#include "hostapi/Codes.h"
#include "mainwindow/AppImages.h"
#include "mainwindow/CfmSBar.h"
#include "mainwindow/CfmSts.h"
#include "mainwindow/CfmToolB.h"
#include "mainwindow/ErrorMes.h"
#include "mainwindow/frmMap.h"
#include "mainwindow/frmMap_p.h"
#include "platform/Keys.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using runtime::ustring;
namespace ErrorMes = mainwin::ErrorMes;

namespace {

// Milliseconds since the process started (its own clock tick count).
double ProcessMilliseconds() {
  std::ifstream stat("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The second field is the program's name in parentheses and may itself contain blanks or a
  // parenthesis, so counting starts after the last closing one.
  const auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  // Skips fields 3 to 21; the next one, field 22, is the process's start time in clock ticks since
  // boot.
  for (int i = 3; i < 22 && rest >> field; ++i) {
  }
  unsigned long long start = 0;
  rest >> start;
  timespec now{};
  // This clock counts from boot and includes time spent suspended, as the start time does, so the
  // two can be subtracted.
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  // With 100 ticks a second and a start at 5000, a clock of 50.25 s gives (50.25 - 50) * 1000 =
  // 250 ms.
  return (now.tv_sec + now.tv_nsec / 1e9 - start / ticks) * 1000.0;
}

// A fixed text of 32 characters: cut, or padded with blanks.
ustring Fixed32(const ustring& s) {
  ustring t = s.substr(0, 32);
  t.resize(32, u' ');
  return t;
}

}  // namespace

ustring frmMap::ScaleText(float bai) {
  const float denominator = bai * 10000.0f;
  return u"1:" + runtime::Format(denominator, u"#,###,###,###");
}

// ---- events of the composite control ---------------------------------------------

void frmMap::msX_Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  switch (cmd) {
    // pval names the place for the text: 0 the first status bar panel, 1 the caption lblS1, 2 the
    // address box's history. Other values are ignored.
    case hostapi::kEvStatus:
      if (pval == 0) {
        CfmSts().Ensure(sbrSts);
        sbrSts.Panels().Item(1).setText(pstr);
      } else if (pval == 1) {
        lblS1.setCaption(pstr);
      } else if (pval == 2 && cboF_) {
        cboF_->CboFileHistset(pstr);
      }
      return;
    case hostapi::kEvError:
      ErrorMes::ErrorReport(pval, pstr);
      return;
    case hostapi::kEvFly:
      if (runtime::LCase(pstr) == u"fly") {
        int16_t mode = static_cast<int16_t>(pval);
        FlyMode(mode);
        st_.FlyOn = static_cast<int16_t>(pval);
      }
      return;
    case hostapi::kEvLookup:
      WebSearch(pval);
      return;
    default:
      return;
  }
}

void frmMap::msX_MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                              const ustring& tstr) {
  // Mode 0 hands the position to DDE whatever shift is, where mode 1 does so only with shift set.
  // A right button also opens the map's menu, unless shift is -1 or picPop is showing.
  if (mode == 0) {
    if (dde_) dde_->setik(hstr + u"," + tstr);
    if (Button == platform::vbRightButton && shift != -1 && !picPop.Visible()) MapPopup();
    return;
  }
  if (mode != 1) return;
  if (sepX_ && sepX_->Nowmove()) return;
  CfmSts().MousePos(sbrSts, hstr, tstr, st_.MapBai);
  if (shift != 0 && dde_) dde_->setik(hstr + u"," + tstr);
}

void frmMap::msX_MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku) {
  st_.MapSbnowx = sbnowx;
  st_.MapSbnowy = sbnowy;
  st_.MapBai = bai;
  st_.MapHoui = houi;
  st_.MapFukaku = fukaku;
  if (!firstMapSeen_) {
    firstMapSeen_ = true;
    // The start-up benchmark asks the program to say when the first map
    // stands and to close then.
    if (const char* b = std::getenv("ZARVO_BENCH_FIRST_MAP"); b && *b) {
      std::printf("first-map %.1f ms\n", ProcessMilliseconds());
      std::fflush(stdout);
      RequestClose();
    }
  }
  if (bai > 0) {
    // The slider is logarithmic: at 2.5 it stands at its maximum, and at 25 it stands ten times ln
    // 10, about 23 steps, below it. The test above keeps zero and negative scales away from the
    // logarithm.
    const double v = std::nearbyint(sldM.Max() - 10 * std::log(bai / 2.5));
    const int32_t value = static_cast<int32_t>(std::clamp<double>(v, sldM.Min(), sldM.Max()));
    if (value != sldM.Value()) {
      // The tag tells SliderChanged that this move is the window's own; without it the map's
      // report would be sent back as a request. It is set only when the value differs, since an
      // unchanged slider raises no event to clear the tag and the user's next move would be
      // swallowed.
      sldM.setTag(u"no");
      sldM.setValue(value);
    }
  }
  CfmSBar().SbMap_Set(0, hsbMap0, vsbMap0, sbnowx, sbnowy, bai,
                      static_cast<int32_t>(std::nearbyint(picMap0.ScaleWidth())),
                      static_cast<int32_t>(std::nearbyint(picMap0.ScaleHeight())));
  CfmSts().bais(sbrSts, ScaleText(bai));
}

void frmMap::msX_MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle, int32_t KeiIntval,
                               int16_t Smooth, int16_t seido) {
  st_.MapZuho = zuho;
  st_.MapHyojiStyle = HyojiStyle;
  // The low 16 bits hold two byte values, which the handlers of mnuMapkii and mnuMapkik change one
  // at a time.
  st_.MapKeiIntval = static_cast<int16_t>(KeiIntval & 0xFFFF);
  st_.MapSmooth = Smooth;
  st_.MapSeido = seido;
  CfmSts().ZuhoS(sbrSts, ZuhoStr);
}

void frmMap::msX_PalChange2(int16_t ls, const ustring& paltitle, const runtime::Array<ustring>& palstr,
                            const runtime::Array<ustring>& titstr) {
  if (ls == 0) {
    CfmSts().paltitleM(sbrSts, paltitle);
    MapPaletteMenuSet(palstr, titstr);
  }
  if (ls == 1) {
    CfmSts().PalTitleS(sbrSts, paltitle);
    NamePaletteMenuSet(palstr, titstr);
  }
}

// Records the control's current item, then brings what depends on it into line: pointer, edit
// strip, DDE and information pane. An Itemno of 0 gives the map its default pointer back.
void frmMap::msX_ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi, int32_t px,
                            int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize, int32_t code) {
  st_.NowSxno = sxno;
  st_.NowItemno = Itemno;
  try {
    if (Itemno != 0) {
      // The picture is built at the first item and shared from then on. A runtime error here or in
      // setting the pointer is swallowed, so that the item's data below are still recorded.
      static const platform::Picture target = AppImages::TargetPointer();
      picMap0.setMouseIcon(target);
      picMap0.setMousePointer(platform::vbCustom);
    } else {
      picMap0.setMousePointer(platform::vbDefault);
    }
  } catch (const runtime::Error&) {
  }
  st_.NowPx = px;
  st_.NowPy = py;
  st_.NowKubun = kubun;
  st_.NowPlevel = plv;
  st_.NowCode = code;
  // Both names are held at exactly 32 characters: a name of 5 gets 27 blanks, one longer than 32
  // is cut.
  st_.NowName = Fixed32(sname);
  st_.NowYomi = Fixed32(syomi);
  st_.NowVsize = vsize;
  if (set_.TreeT == 2) EditStripDraw();
  if (dde_) dde_->setShsCode(code);
  // The information pane shows the current item's text: a new item is
  // painted at once, not only at the pane's next repaint.
  if (sepX_ && sepX_->Johogyo() > 1 && picMap2.Visible()) Step(nullptr, [&] { picMap2.Refresh(); });
}

void frmMap::msX_FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread, bool prevlist,
                            bool nextlist, bool ReadOnly, const runtime::Array<ustring>& mnuStrs) {
  st_.FileOnread = Onread;
  st_.FilePrevlist = prevlist;
  st_.FileNextlist = nextlist;
  st_.FileReadOnly = ReadOnly;
  Step(nullptr, [&] { CfmToolB().Tbarchn_set(Tbar1, Onread, prevlist, nextlist); });
  FileEvent2Panes(mode, nfname, htmls);
  FileSwitchMenuSet(Onread, mnuStrs);
}

// Mode 0 sizes the panes from attributes in the file's HTML, mode 1 empties and closes them. Other
// modes change nothing, and neither does a call before sepX_ exists.
void frmMap::FileEvent2Panes(int16_t mode, const ustring& nfname, const ustring& htmls) {
  if (!sepX_) return;
  if (mode == 0) {
    // One is added to the attribute's number: a JOHOHEIGHT of 5 gives 6. Without the attribute the
    // height stays as it was.
    const ustring johoh = geo::WinHtml::GetAttrValue(htmls, u"JOHOHEIGHT=");
    if (!johoh.empty()) sepX_->setJohogyo(static_cast<float>(runtime::Val(johoh) + 1));
    const ustring listw = geo::WinHtml::GetAttrValue(htmls, u"LISTWIDTH=");
    if (!listw.empty()) sepX_->setListwidth(static_cast<float>(runtime::Val(listw) + 1));
    // The list width is counted in character cells and the separator's place in the form's units,
    // hence the product with the cell width.
    if (sepX_->Listwidth() > 0)
      sepX_->setSepalst(static_cast<int32_t>(std::nearbyint(sepX_->Listwidth() * cell_.FormCellWidth)));
    if (st_.FormReady && cboF_) cboF_->CbohistSet(nfname);
    Windowset();
    tvwItem.setDropHighlight(nullptr);
    Refresh();
  } else if (mode == 1) {
    try {
      // Moves the bar to 0 or the nearest value it allows: a range of 5 to 20 gives 5. clamp needs
      // the lower bound first, and a bar's Min may lie above its Max, so the two are ordered here.
      vsbMap1.setValue(std::clamp(0, std::min(vsbMap1.Min(), vsbMap1.Max()), std::max(vsbMap1.Min(), vsbMap1.Max())));
    } catch (const runtime::Error&) {
    }
    sepX_->setListwidth(0);
    sepX_->setJohogyo(0);
    cboFile.setText(u"");
    Form_Resize();
  }
}

// The order counts: the font is applied, then the cell size is measured again, then the window is
// laid out with that size.
void frmMap::msX_FontChange(const ustring& fontn, float fonts, int16_t fontc) {
  set_.FontN = fontn;
  set_.FontS = fonts;
  set_.FontC = static_cast<uint8_t>(fontc & 0xFF);
  FontApply();
  geo::WinFonWP::GetFontCell(cell_, this, &picTba0);
  Form_Resize();
}

void frmMap::msX_ShsJohoHyoji(int16_t vsbval, int16_t vsbmax) {
  // The report comes from inside the pane's paint: a bar change it causes
  // (a new item starts at the top) must not repaint the pane again, which
  // would put back the empty picture while the composite control still
  // holds its redraws and so cannot draw the text again.
  const bool outer = infoBarFromPane_;
  infoBarFromPane_ = true;
  // Puts the earlier value back on each way out, an exception included. Restoring it instead of
  // writing false keeps an outer call's mark in place when reports are nested.
  struct Reset {
    bool& flag;
    bool value;
    ~Reset() { flag = value; }
  } reset{infoBarFromPane_, outer};
  try {
    const int h = static_cast<int>(std::nearbyint(picMap2.ScaleHeight()));
    // The bar covers what does not fit: with a text height of 500 in a pane of 200 it runs from 0
    // to 300, moving 200 by page and 25 by step. Both steps have a lower bound of 1, so a very low
    // pane still scrolls.
    if (vsbmax > h) {
      vsbMap1.setMin(0);
      vsbMap1.setMax(vsbmax - h);
      vsbMap1.setLargeChange(std::max(1, h));
      vsbMap1.setSmallChange(h >= 8 ? h / 8 : 1);
      vsbMap1.setEnabled(true);
    } else {
      vsbMap1.setEnabled(false);
    }
    vsbMap1.setValue(std::clamp<int>(vsbval, vsbMap1.Min(), vsbMap1.Max()));
  } catch (const runtime::Error&) {
  }
}

void frmMap::MsxSink::MapShsParaChange2(bool Autorun, bool AutorunLine, int16_t AutorunTime, bool mapclick,
                                        int16_t chimlevel, int16_t koikihani, const ustring& Laystr) {
  f.st_.ShsAutorun = Autorun;
  f.st_.ShsAutorunLine = AutorunLine;
  f.st_.ShsAutorunTime = AutorunTime;
  f.st_.ShsMapclick = mapclick;
  f.st_.ShsChimlevel = chimlevel;
  f.st_.ShsKoikihani = koikihani;
  CfmSts().Layer(f.sbrSts, Laystr);
}

// ---- the address bar, bars and keys -------------------------------------------------

void frmMap::AddressGo() {
  const ustring text = cboFile.Text();
  if (text.empty()) return;
  ToBox(u"AddressGo",
        [&](hostapi::ZarvoBoxControl&) { BoxCommand(hostapi::kGnCboNewFile, 0, text); });
}

void frmMap::SbMapChange(int16_t bar) {
  if (bar == 0) {
    ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) {
      // The control gets both bar positions and the slider together, whichever of them moved. The
      // word tells a finished change from a scroll in progress.
      box.MPA_SbmapCS(u"Change", hsbMap0.Value(), vsbMap0.Value(), sldM.Max(), sldM.Value());
    });
  } else if (bar == 1 && !infoBarFromPane_) {
    // Repainting the pane makes picMap_Paint send the bar's new value. infoBarFromPane_ prevents
    // that when the value was set from inside a paint.
    picMap2.Refresh();
  }
}

void frmMap::SbMapScroll(int16_t bar) {
  if (bar == 0) {
    ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) {
      box.MPA_SbmapCS(u"Scroll", hsbMap0.Value(), vsbMap0.Value(), sldM.Max(), sldM.Value());
    });
  } else if (bar == 1 && !infoBarFromPane_) {
    picMap2.Refresh();
  }
}

void frmMap::SliderChanged(bool scroll) {
  // A value the window set itself from the map's report moves nothing.
  if (sldM.Tag() == u"no") {
    sldM.setTag(u"");
    return;
  }
  if (scroll)
    SbMapScroll(0);
  else
    SbMapChange(0);
}

void frmMap::KeyRoute(int16_t KeyCode, int16_t Shift) {
  if (Shift != 0) return;
  // Escape moves the focus to the address box and still goes on to the control; a refused focus
  // must not stop that.
  if (KeyCode == platform::vbKeyEscape && cboFile.Visible()) {
    try {
      cboFile.SetFocus();
    } catch (const runtime::Error&) {
    }
  }
  ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) {
    int16_t key = KeyCode, shift = Shift;
    box.Cont_Key(key, shift);
  });
}

void frmMap::MapKeyRoute(int16_t KeyCode, int16_t Shift) {
  KeyRoute(KeyCode, Shift);
  try {
    // This part runs even when KeyRoute has turned the key away because of Shift; the key code
    // alone reaches the bars.
    CfmSBar().Keycont_Map_m(KeyCode, vsbMap0, hsbMap0, cell_.FormCellHeight);
  } catch (const runtime::Error&) {
  }
}

void frmMap::DroppedFiles(const std::vector<ustring>& files) {
  if (files.empty()) return;
  // Only the first of several dropped files is read.
  ToBox(nullptr,
        [&](hostapi::ZarvoBoxControl&) { BoxCommand(hostapi::kGnFileRead, 0, files.front()); });
}

// ---- mouse ----------------------------------------------------------------------------

void frmMap::ContMouse(int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X, float Y) {
  // shu names the source: 0 and 1 the map pictures, 2 picPop, 3 lblChi0, 4 the drag markers. For
  // sources 0 to 3, mode is 0 for a press, 1 for a move and 2 for a release.
  ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) { box.Cont_Mouse(shu, mode, Button, shift, X, Y); });
}

// Uses source 4 with other meanings: mode carries the marker's index and Button an action, which
// the callers give as 1 for a move over a marker, 2 for a drag and 3 for a repaint.
void frmMap::DragIconShow(int16_t image, int16_t action, int16_t shift, float X, float Y) {
  ContMouse(4, image, action, shift, X, Y);
}

// Calls itself until the position is in picMap0's pixels; only then is anything sent. A drop
// straight onto a marker is ignored.
void frmMap::RouteDrag(platform::Control& c, platform::Control& source, float X, float Y, bool drop) {
  const float tx = TwipsX(), ty = TwipsY();
  if (&c == &picMap0) {
    // The action is given in the main map's pixels, so only drags over that
    // picture count.
    if (&source == &imgPs0 || &source == &imgPs1) DragIconShow(static_cast<int16_t>(source.Index()), 2, 0, X, Y);
  } else if (&c == &imgNow0) {
    // With 15 twips to the pixel, X = 150 over a control at Left = 300 gives 10 + 20 = 30 map
    // pixels.
    RouteDrag(picMap0, source, X / tx + c.Left() / tx, Y / ty + c.Top() / ty, drop);
  } else if ((&c == &imgPs0 || &c == &imgPs1) && !drop) {
    // One marker dragged over the other (or over itself).
    RouteDrag(picMap0, source, static_cast<float>(runtime::IDiv(std::nearbyint(X), tx)) + c.Left() / tx,
              static_cast<float>(runtime::IDiv(std::nearbyint(Y), ty)) + c.Top() / ty, false);
  }
}

void frmMap::picMap_MouseDown(int index, int16_t Button, int16_t Shift, float X, float Y) {
  if (st_.HelpArmed == 1) return;
  if (index == 0 || (index == 1 && st_.FormReady)) {
    // A new press begins a new gesture: its release must reach the map.
    st_.ResizeMouseLock = false;
    st_.MapPressOpen = true;
    ContMouse(static_cast<int16_t>(index), 0, Button, Shift, X, Y);
  }
}

void frmMap::picMap_MouseMove(int index, int16_t Button, int16_t Shift, float X, float Y) {
  if (st_.HelpArmed == 1 || !st_.FormReady) return;
  if (index == 0) {
    // A separator drag that wanders over the map goes on: the position is converted to the form's
    // twips and given to sepX_, and the control is not told of the move.
    if (sepX_ && sepX_->Nowmove()) {
      setMousePointer(platform::vbDefault);
      sepX_->Setpicsep(1, picMap0.Left() + X * cell_.TwipsPerPixelX, picMap0.Top() + Y * cell_.TwipsPerPixelY);
      return;
    }
    ContMouse(0, 1, Button, Shift, X, Y);
  } else if (index == 1) {
    ContMouse(1, 1, Button, Shift, X, Y);
  } else {
    setMousePointer(platform::vbDefault);
  }
}

void frmMap::picMap_MouseUp(int index, int16_t Button, int16_t Shift, float X, float Y) {
  // A release is dropped while ResizeMouseLock is set, and MapPressOpen then stays on; the next
  // accepted press clears the lock.
  if (!st_.FormReady || st_.ResizeMouseLock) return;
  st_.MapPressOpen = false;
  if (index == 0 || index == 1) ContMouse(static_cast<int16_t>(index), 2, Button, Shift, X, Y);
}

void frmMap::picMap_Paint(int index) {
  if (!st_.FormReady) return;
  if (index == 0) {
    DragIconShow(0, 3, 0, 0, 0);
  } else if (index == 1) {
    try {
      // Draws a cross at the centre: black lines shifted by one under white ones, so that it
      // stands out on light and dark maps. At 200 by 100 the centre is 100, 50 and the white
      // upright runs from 35 to 66.
      const int cx = static_cast<int>(std::nearbyint(picMap1.ScaleWidth())) / 2;
      const int cy = static_cast<int>(std::nearbyint(picMap1.ScaleHeight())) / 2;
      picMap1.Line(cx + 1, cy - 14, cx + 1, cy + 17, 0);
      picMap1.Line(cx - 14, cy + 1, cx + 17, cy + 1, 0);
      picMap1.Line(cx, cy - 15, cx, cy + 16, 0xFFFFFF);
      picMap1.Line(cx - 15, cy, cx + 16, cy, 0xFFFFFF);
    } catch (const runtime::Error&) {
    }
  } else if (sepX_ && sepX_->Johogyo() > 1) {
    // The control reports back through msX_ShsJohoHyoji, which sets the bar; the flag raised there
    // keeps that from starting another repaint.
    BoxCommand(hostapi::kBoxInfoScroll, vsbMap1.Value());
  }
}

// Mouse events of the routed controls; kind 0 press, 1 move, 2 release.
void frmMap::RouteMouse(platform::Control& c, int kind, int16_t Button, int16_t Shift, float X, float Y) {
  const float tx = TwipsX(), ty = TwipsY();
  // For controls lying on the map: their twips become pixels and their own position is added, so
  // that the map's handlers see the event as if it had hit the map itself.
  auto toMap = [&](int k) {
    const float mx = X / tx + c.Left() / tx, my = Y / ty + c.Top() / ty;
    if (k == 0) picMap_MouseDown(0, Button, Shift, mx, my);
    if (k == 1) picMap_MouseMove(0, Button, Shift, mx, my);
    if (k == 2) picMap_MouseUp(0, Button, Shift, mx, my);
  };
  if (&c == &picMap0 || &c == &picMap1 || &c == &picMap2) {
    const int i = c.Index();
    if (kind == 0) picMap_MouseDown(i, Button, Shift, X, Y);
    if (kind == 1) picMap_MouseMove(i, Button, Shift, X, Y);
    if (kind == 2) picMap_MouseUp(i, Button, Shift, X, Y);
  } else if (&c == &picPop) {
    if (kind != 0) ContMouse(2, static_cast<int16_t>(kind), Button, Shift, X, Y);
  } else if (&c == &imgNow0) {
    // Left presses and every move or release fall through to the map. A right press opens a menu:
    // the item's with a shift key held, otherwise the map's.
    if (kind != 0 || Button == platform::vbLeftButton) {
      toMap(kind);
    } else if (Button == platform::vbRightButton) {
      if (Shift != 0)
        ItemPopup(1);
      else
        MapPopup();
    }
  } else if (&c == &lblChi0) {
    if (kind == 0 && Button == platform::vbLeftButton) {
      // Two messages in this order: the label's own press as source 3, then the same press as one
      // on the map.
      ContMouse(3, 0, Button, Shift, static_cast<float>(runtime::IDiv(std::nearbyint(X), tx)),
                static_cast<float>(runtime::IDiv(std::nearbyint(Y), ty)));
      toMap(0);
    } else if (kind == 0 && Button == platform::vbRightButton) {
      ItemPopup(1);
    } else if (kind != 0) {
      toMap(kind);
    }
  } else if (&c == &imgPs0 || &c == &imgPs1) {
    if (kind == 1) DragIconShow(static_cast<int16_t>(c.Index()), 1, Shift, X, Y);
  } else if (&c == &ivwItem) {
    if (kind == 0 && (Button & platform::vbRightButton) && st_.HelpArmed != 1) {
      // A row that is hit is reported to the control before the menu opens, so that the menu
      // applies to that row; empty space opens mnuT(4) instead.
      if (platform::ListItem* item = ivwItem.HitTest(X, Y)) {
        Step(nullptr, [&] {
          BoxCommand(hostapi::kGnListRowSelect,
                     static_cast<int32_t>(runtime::Val(item->SubItems(6))));
        });
        Step(nullptr, [&] { item->setSelected(true); });
        ItemPopup(1);
      } else {
        Step(nullptr, [&] { PopupMenu(mnuT(4)); });
      }
    } else if (kind == 1 && st_.HelpArmed != 1) {
      setMousePointer(platform::vbDefault);
      ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) {
        int16_t b = Button, s = Shift;
        float x = X, y = Y;
        box.Litem_MouseMove(b, s, x, y);
      });
    }
  } else if (&c == &tvwItem) {
    if (!st_.FormReady) return;
    if (kind == 0 && (Button & platform::vbRightButton) && st_.HelpArmed != 1) {
      tvwItem.setTag(u"1");
      TreePopup();
    }
    if (kind == 1 && st_.HelpArmed != 1) setMousePointer(platform::vbDefault);
  } else if (&c == &picSep0 || &c == &picSep1 || &c == &picSep2) {
    if (!sepX_) return;
    const int16_t i = static_cast<int16_t>(c.Index());
    const float fx = c.Left() + X * tx, fy = c.Top() + Y * ty;
    if (kind == 0) sepX_->MouseDown(i, Button, X, Y);
    if (kind == 1 && st_.HelpArmed != 1) {
      sepX_->MouseMove(i, X, Y);
      sepX_->Setpicsep(1, fx, fy);
    }
    if (kind == 2) sepX_->Setpicsep(2, fx, fy);
  } else if (&c == &picTba1) {
    if (kind == 0) MapToolStripMouse(0, X, Button);
    if (kind == 1 && st_.HelpArmed != 1) MapToolStripMouse(1, X, Button);
  } else if (picTba2_ && &c == picTba2_.get()) {
    // The strip acts on the release, and the pointer is tested first because the strip need not
    // exist.
    if (kind == 2) EditStripClick(Y);
  } else if (&c == this) {
    if (!sepX_) return;
    if (kind == 1) sepX_->Setpicsep(1, X, Y);
    if (kind == 2) sepX_->Setpicsep(2, X, Y);
  }
}

// ---- the receivers ----------------------------------------------------------------------

void frmMap::Handler::Resize(platform::Control& c) {
  if (&c == &f) f.Form_Resize();
}

void frmMap::Handler::Paint(platform::Control& c) {
  if (&c == &f) f.Form_Paint();
  if (&c == &f.picMap0 || &c == &f.picMap1 || &c == &f.picMap2) f.picMap_Paint(c.Index());
}

void frmMap::Handler::Timer(platform::Control& c) {
  if (&c == &f.Timer1 && f.dde_) {
    // Timer1 serves the DDE items once the name is free (a first window
    // that held it has ended) and polls the bridge program.
    f.dde_->Serve();
    f.dde_->z_Dde_If([&ff = f](int16_t cmd, const ustring& text) { ff.BoxCommand(cmd, 0, text); });
    return;
  }
  if (&c != &f.tmrQuit) return;
  // Switched off first so that one request gives one attempt, even if Unload waits for an answer.
  f.tmrQuit.setEnabled(false);
  if (!f.Form::Unload()) {
    // The person kept the window open after all: a later Exit asks again.
    ErrorMes::Reset();
    ErrorMes::SetExitHandler([&ff = f] { ff.RequestClose(); });
  }
}

void frmMap::Handler::Click(platform::Control& c) {
  if (auto* m = dynamic_cast<platform::Menu*>(&c)) {
    f.MenuClick(*m);
    return;
  }
  if (&c == &f.cboFile) f.AddressGo();
  if (&c == &f.lblS1) {
    // The caption over the map opens the list of open files.
    f.Step(nullptr, [&] {
      f.MenuStateSet(0);
      if (f.mnuFL(11).Enabled()) f.PopupMenu(f.mnuFL(11));
    });
  }
  f.PanelClick(c);
}

void frmMap::Handler::PanelClick(platform::StatusBar&, platform::Panel& panel) { f.sbrSts_PanelClick(panel.Index()); }

void frmMap::Handler::Change(platform::Control& c) {
  if (&c == &f.hsbMap0 || &c == &f.vsbMap0) f.SbMapChange(0);
  if (&c == &f.vsbMap1) f.SbMapChange(1);
  if (&c == &f.sldM) f.SliderChanged(false);
}

void frmMap::Handler::Scroll(platform::Control& c) {
  if (&c == &f.hsbMap0 || &c == &f.vsbMap0) f.SbMapScroll(0);
  if (&c == &f.vsbMap1) f.SbMapScroll(1);
  if (&c == &f.sldM) f.SliderChanged(true);
}

void frmMap::Handler::KeyDown(platform::Control& c, int16_t& keyCode, int16_t shift) {
  const bool bar = &c == &f.picTba0 || &c == &f.picTba1 || (f.picTba2_ && &c == f.picTba2_.get());
  // Keys on the maps and bars can also move the map's scroll bars; those on the two lists only go
  // to the control. F1 asks for help in addition to either route.
  if (&c == &f.picMap0 || &c == &f.picMap1 || &c == &f.picMap2 || bar) f.MapKeyRoute(keyCode, shift);
  if (&c == &f.ivwItem || (&c == &f.tvwItem && f.st_.FormReady)) f.KeyRoute(keyCode, shift);
  if (keyCode == platform::vbKeyF1) f.HelpKey(c);
}

void frmMap::Handler::KeyPress(platform::Control& c, int16_t& keyAscii) {
  if (&c == &f.cboFile && keyAscii == 13) {
    // Zeroing the character swallows Enter, so the box itself does not act on it.
    keyAscii = 0;
    f.AddressGo();
  }
}

void frmMap::Handler::MouseDown(platform::Control& c, int16_t b, int16_t s, float x, float y) {
  // On the address bar, left of where the map bar's tool strip begins, the
  // press asks about the address box.
  platform::Control& asked =
      &c == &f.picTba0 && x <= static_cast<float>(f.picTba1.ScaleWidth()) - 183 ? f.cboFile : c;
  if (f.ContextHelp(asked)) return;
  f.RouteMouse(c, 0, b, s, x, y);
}
void frmMap::Handler::MouseMove(platform::Control& c, int16_t b, int16_t s, float x, float y) {
  f.RouteMouse(c, 1, b, s, x, y);
}
void frmMap::Handler::MouseUp(platform::Control& c, int16_t b, int16_t s, float x, float y) {
  f.RouteMouse(c, 2, b, s, x, y);
}

void frmMap::Handler::DblClick(platform::Control& c) {
  if (&c == &f.ivwItem) f.Step(nullptr, [&] { f.BoxCommand(hostapi::kGnListItemProperty); });
}

void frmMap::Handler::NodeClick(platform::TreeView&, platform::Node& node) {
  if (!f.st_.FormReady) return;
  f.ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) { box.Titem_NodeClick(&node); });
}

void frmMap::Handler::Expand(platform::TreeView&, platform::Node& node) {
  if (!f.st_.FormReady) return;
  f.ToBox(nullptr, [&](hostapi::ZarvoBoxControl& box) { box.Titem_Expand(&node); });
}

void frmMap::Handler::ItemClick(platform::ListView&, platform::ListItem& item) {
  f.Step(nullptr, [&] {
    // Sub-item 6 holds the number that the request names the row by, the same one a right press
    // sends.
    f.BoxCommand(hostapi::kGnListRowSelect, static_cast<int32_t>(runtime::Val(item.SubItems(6))));
  });
}

void frmMap::Handler::ColumnClick(platform::ListView&, platform::ColumnHeader& column) {
  // Columns are told apart by their heading text, so a changed heading changes the request.
  f.Step(nullptr, [&] { f.BoxCommand(hostapi::kGnHeadClick, 0, column.Text()); });
}

void frmMap::Handler::OLEDragDrop(platform::Control&, platform::DataObject& data, int32_t&, int16_t, int16_t, float,
                                  float) {
  std::vector<ustring> files;
  for (int i = 1; i <= data.FilesCount(); ++i) files.push_back(data.Files(i));
  f.DroppedFiles(files);
}
