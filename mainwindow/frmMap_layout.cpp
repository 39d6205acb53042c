// frmMap: the layout of the window and its drawn bars.
#include <algorithm>
#include <cmath>

#include "hostapi/Codes.h"
#include "mainwindow/AppImages.h"
#include "mainwindow/CfmSts.h"
#include "mainwindow/ErrorMes.h"
#include "mainwindow/frmMap.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace ErrorMes = mainwin::ErrorMes;

namespace {

// The high bit marks a system colour number, not an RGB value, so text drawn with it follows the
// user's colour scheme. White, grey and black read the same in either byte order.
constexpr int32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0;
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008);

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// The value must fit an int32_t.
int32_t Whole(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Each statement of a layout runs on its own: one that fails is reported
// with the layout's tag and the next runs.
template <class F>
void Guard(const char16_t* tag, F&& f, bool quietOverflow = false) {
  // An error leaves the rest of this one step undone, so statements that must not stop each other
  // go into separate Guard calls.
  runtime::ResumeNext(f, [&](const runtime::Error& e) {
    // The drawn bars pass quietOverflow, and an overflow there is dropped without a report; other
    // errors are still reported.
    if (!(quietOverflow && e.number == runtime::ErrOverflow)) ErrorMes::ErrorReport(e.number, tag);
  });
}

// The picture is loaded on the first call and kept, since the map bar is redrawn at every layout.
const platform::Picture& Strip() {
  static const platform::Picture strip = AppImages::ToolStrip();
  return strip;
}

}  // namespace

// Does nothing until the form is ready, unless LayoutOnLoad asks for a layout during loading.
void frmMap::Form_Resize() {
  if (!st_.FormReady && !st_.LayoutOnLoad) return;
  Guard(u"Form_Resize", [&] {
    const int state = WindowState();
    // Skips the layout when the window becomes minimised and also on the first resize after that,
    // which only records the new state. Returning here also keeps the minimised state out of
    // set_.Wstate.
    if (state == platform::vbMinimized || storedState_ == platform::vbMinimized) {
      storedState_ = state;
      return;
    }
    storedState_ = state;
    set_.Wstate = static_cast<int16_t>(state);
    Windowset();
    Refresh();
    // During a layout on load the map control gets no reset command and the mouse lock stays as it
    // was.
    if (st_.FormReady) {
      BoxCommand(hostapi::kMapPictureReset);
      st_.ResizeMouseLock = true;
    }
  });
}

// Works from the top down, and the order matters: later steps read back positions and sizes that
// earlier moves have just set, such as the height of picTba0 or the left edge of sldM. Form
// geometry is in twips; cell sizes and scale sizes inside the bars are in pixels, so they are
// multiplied by px or py.
void frmMap::Windowset() {
  const char16_t* tag = u"Windowset";
  const int32_t px = cell_.TwipsPerPixelX, py = cell_.TwipsPerPixelY;
  const int32_t H = cell_.FormCellHeight, W = cell_.FormCellWidth;
  const int32_t h = cell_.PicCellHeight, w = cell_.PicCellWidth;
  const bool toolB = set_.ToolB != 0, addrB = set_.AddrB != 0, mapTB = set_.MapTB != 0;
  const bool mapSC = set_.MapSC != 0, stsB = set_.StsB != 0;
  const double SW = ScaleWidth();
  CfmPicSep& sep = *sepX_;

  // 1: what is shown.
  Guard(tag, [&] { Tbar1.setVisible(toolB); });
  Guard(tag, [&] { ImgIc0.setVisible(toolB); });
  Guard(tag, [&] { picTba0.setVisible(addrB); });
  Guard(tag, [&] { picTba1.setVisible(mapTB); });
  Guard(tag, [&] { hsbMap0.setVisible(mapSC); });
  Guard(tag, [&] { vsbMap0.setVisible(mapSC); });
  Guard(tag, [&] { sbrSts.setVisible(stsB); });
  // 2, 3: the top of the pane area and the usable height.
  int32_t T = toolB ? Whole(Tbar1.Height() + py) : py;
  // The floor of ten text rows keeps the heights derived from U from collapsing in a very low
  // window.
  const int32_t U = std::max<int32_t>(Whole(ScaleHeight()), 10 * H);
  // 4 to 7: the toolbar row and the address bar.
  Guard(tag, [&] { Tbar1.Move(float(px), float(py), std::max(0.0f, float(SW - ImgIc0.Width() - 8 * px))); });
  Guard(tag, [&] { ImgIc0.Move(float(SW - ImgIc0.Width() - 4 * px), float(4 * py), 32.0f * px, 32.0f * py); });
  Guard(tag, [&] {
    picTba0.Move(float(px), float(T), std::max(0.0f, float(SW - 2 * px)),
                 float((cboFile.Height() / py + 10) * py));
  });
  Guard(tag, [&] {
    // C is in pixels: with a bar 800 wide and w = 8 it is 800 - 56 - 190 = 554. A narrow bar would
    // give a negative width, so 2 * h is the least.
    int32_t C = Whole(picTba0.ScaleWidth() - 7 * w - 180 - 10);
    if (C < 2 * h) C = 2 * h;
    // Inside the bar the places are its pixels; a control's geometry is twips.
    cboFile.Move(float(7 * w * px), float(4 * py), float(C * px));
  });
  // 8, 9: the pane area.
  sep.setSepHaniTop(addrB ? T + Whole(picTba0.Height()) : T + py);
  // S is the height of the status bar, one text row plus 7 pixels. It is reserved here and applied
  // to sbrSts near the end, so both must use the same value.
  const int32_t S = (h + 7) * py;
  // The top must be set first, as it is subtracted here. With U = 9000, S = 285 and a top of 1000
  // the area is 7715 high; without a status bar only one pixel is kept free.
  sep.setSepHaniHeight(U - (stsB ? S : py) - sep.SepHaniTop());
  // 10, 11: the panes.
  const bool treeHyoji = set_.TreeT != 0;
  // A list width of exactly 1 stands for a collapsed list, so it counts as not shown. With no file
  // read, neither this flag nor the collapsed one is set.
  const bool listHyoji = sep.Listwidth() != 1.0f && st_.FileOnread;
  sep.setTreeHyoji(treeHyoji);
  sep.setListHyoji(listHyoji);
  sep.setListCollapsed(sep.Listwidth() == 1.0f && st_.FileOnread);
  // The separator gets the thickness of the scroll bars, or zeros when they are off. The area and
  // the flags above are handed over before this call.
  Guard(tag, [&] {
    if (mapSC)
      sep.WindowSet2(Whole(hsbMap0.Height()), Whole(vsbMap0.Width()));
    else
      sep.WindowSet2(0, 0);
  });
  // From here on T is the top of the pane area, no longer the bottom of the toolbar.
  T = sep.SepHaniTop();
  // 12 to 18: the captions, the list and the left pane.
  const int32_t K = std::max<int32_t>(Whole(1.5 * H), 26 * py);
  // K is the caption strip above the list and the left pane; L is where their contents start. With
  // K = 390 and H = 180 a caption sits 105 below T, centred in the strip.
  const int32_t L = T + K;
  const float paneH = float(sep.SepHaniHeight() - K);
  Guard(tag, [&] { ivwItem.Move(float(sep.ListLeft()), float(L), float(sep.Sepalst()), paneH); });
  Guard(tag, [&] {
    lblS1.Move(float(sep.ListLeft() + 2 * px), float(T + runtime::IDiv(K - H, 2)), float(sep.Sepalst() - 4 * px),
               float(H));
  });
  Guard(tag, [&] { ivwItem.setVisible(listHyoji); });
  Guard(tag, [&] { lblS1.setVisible(listHyoji); });
  Guard(tag, [&] { tvwItem.Move(0, float(L), float(sep.SepaTree()), paneH); });
  Guard(tag, [&] {
    lblS0.Move(float(2 * px), float(T + runtime::IDiv(K - H, 2)), float(sep.SepaTree() - 4 * px), float(H));
  });
  // The edit pane takes the same rectangle as the tree: TreeT 1 shows the tree, 2 the edit pane,
  // which may not have been created yet.
  if (set_.TreeT == 2 && picTba2_) {
    Guard(tag, [&] {
      picTba2_->Move(0, float(L), float(sep.SepaTree()), paneH);
      picTba2_->setVisible(true);
    });
    EditStripDraw();
  }
  Guard(tag, [&] { tvwItem.setVisible(set_.TreeT == 1); });
  Guard(tag, [&] { lblS0.setVisible(set_.TreeT != 0); });
  // 19, 20: the map bar with the slider.
  Guard(tag, [&] {
    const int32_t B = std::max<int32_t>(1, Whole(SW - sep.MapLeft() - px));
    picTba1.Move(float(sep.MapLeft()), float(sep.MapTop() - 2 * py), float(B), float(26 * py));
  });
  Guard(tag, [&] {
    // The slider takes what is left of the bar, between 1 and 400 pixels. With a width of 500 and
    // w = 8 it gets 278 and starts at 34; with 900 the 678 left over is cut to 400.
    const int32_t V = std::clamp<int32_t>(Whole(picTba1.ScaleWidth() - 180 - 10 - 4 * w), 1, 400);
    sldM.Move(float((picTba1.ScaleWidth() - 180 - V - w) * px), float(2 * py), float(V * px),
              std::max(float(py), float((picTba1.ScaleHeight() - 3) * py)));
  });
  // 21 to 24: the map and its scroll bars.
  int32_t M = sep.MapTop(), G = sep.MapHeight();
  // The map bar starts 2 pixels above MapTop and is 26 high, so the map begins 24 pixels down,
  // right at its lower edge.
  if (mapTB) {
    M = sep.MapTop() + 24 * py;
    G = std::max<int32_t>(sep.MapHeight() - 24 * py, 4 * py);
  }
  Guard(tag, [&] { picMap0.Move(float(sep.MapLeft()), float(M), float(sep.MapWidth()), float(std::max(G, py))); });
  Guard(tag, [&] { hsbMap0.Move(float(sep.MapLeft()), float(M + G), float(std::max(sep.MapWidth() - py, 1))); });
  Guard(tag, [&] {
    vsbMap0.Move(float(sep.MapLeft() + sep.MapWidth()), float(M + py), -1, float(std::max(G - 2 * py, py)));
  });
  // 25, 26: the information pane.
  const bool joho = sep.Johogyo() > 1;
  // When the information pane is off its geometry is left alone and only its visibility changes.
  if (joho) {
    Guard(tag, [&] {
      picMap2.Move(float(sep.MapLeft()), float(sep.JohoTop()), float(sep.MapWidth()),
                   float(std::max(sep.JohoHeight(), py)));
    });
    Guard(tag, [&] {
      vsbMap1.Move(float(sep.MapLeft() + sep.MapWidth()), float(sep.JohoTop()), vsbMap0.Width(),
                   float(std::max(sep.JohoHeight() - py, py)));
    });
  }
  Guard(tag, [&] { picMap2.setVisible(joho); });
  Guard(tag, [&] { vsbMap1.setVisible(joho); });
  // 27: the guide map in the map's top right corner.
  Guard(tag, [&] {
    // Uses the place picMap0 has after its move above, so this step must follow it.
    picMap1.Move(float(picMap0.Left() + picMap0.Width() - 11.5 * H - px), float(picMap0.Top() + py), float(13 * H),
                 float(13 * H));
  });
  // 28: the drawn bars.
  StsberMake(picTba0, 0);
  // The bars are drawn only now because their texts are placed by the positions of cboFile and
  // sldM.
  StsberMake2(picTba1, 0);
  // 29, 30: the status bar and the map size in panel 2.
  Guard(tag, [&] {
    sbrSts.setHeight(float(S));
    CfmSts().Resize(sbrSts, float(Whole(SW)), W);
  });
  Guard(tag, [&] {
    // The width is turned from twips into whole pixels, less 4: 6060 at 15 twips per pixel gives
    // 404 - 4 = 400.
    const int32_t mw = runtime::IDiv(Whole(picMap0.Width()), px) - 4;
    const int32_t mh = runtime::IDiv(Whole(picMap0.Height()), py) - 4;
    CfmSts().Ensure(sbrSts);
    sbrSts.Panels().Item(2).setText(runtime::CStr(static_cast<long long>(mw)) + u"*" +
                                    runtime::CStr(static_cast<long long>(mh)));
  });
}

void frmMap::StsberMake(platform::PictureBox& bar, int16_t mode) {
  if (mode != 0) return;
  const char16_t* tag = u"StsberMake";
  const double SW = bar.ScaleWidth(), SH = bar.ScaleHeight();
  // With AutoRedraw on, the drawing goes into the bar's persistent image, which repaints itself;
  // switching it off at the end leaves that image as the background.
  Guard(tag, [&] { bar.setAutoRedraw(true); bar.Cls(); }, true);
  Guard(tag, [&] { bar.Line(0, 0, SW, 0, kWhite); }, true);
  Guard(tag, [&] { bar.Line(0, 0, 0, SH - 1, kWhite); }, true);
  Guard(tag, [&] { bar.Line(SW - 1, 0, SW - 1, SH - 1, kGrey); }, true);
  Guard(tag, [&] { bar.Line(0, SH - 2, SW - 1, SH - 2, kGrey); }, true);
  Guard(tag, [&] { bar.Line(0, SH - 1, SW - 1, SH - 1, kWhite); }, true);
  Guard(tag, [&] {
    bar.setCurrentX(0.75 * cell_.PicCellWidth);
    // Falls back to 15 twips per pixel while the cell sizes are unset, which avoids a division by
    // zero.
    const double ty = cell_.TwipsPerPixelY > 0 ? cell_.TwipsPerPixelY : 15;
    // The combo box is placed in twips, the text in pixels. Top 60, height 300 and ty = 15 put the
    // middle at 14; a 12 pixel cell then gives 14 - 6 - 2 = 6.
    bar.setCurrentY((cboFile.Top() + cboFile.Height() / 2) / ty - runtime::IDiv(cell_.PicCellHeight, 2) - 2);
  }, true);
  Guard(tag, [&] {
    bar.setForeColor(kWindowText);
    bar.setFontTransparent(true);
    bar.Print(u"アドレス/検索");
  }, true);
  Guard(tag, [&] { bar.setAutoRedraw(false); }, true);
}

void frmMap::StsberMake2(platform::PictureBox& bar, int16_t mode) {
  if (mode != 0) return;
  // Shares its tag with StsberMake, so a report does not tell which of the two bars failed.
  const char16_t* tag = u"StsberMake";
  const double SW = bar.ScaleWidth(), SH = bar.ScaleHeight();
  Guard(tag, [&] { bar.setAutoRedraw(true); bar.Cls(); }, true);
  Guard(tag, [&] { bar.Line(0, 0, SW, 0, kWhite); }, true);
  Guard(tag, [&] { bar.Line(0, 0, 0, SH, kGrey); }, true);
  Guard(tag, [&] { bar.Line(1, 0, 1, SH, kWhite); }, true);
  Guard(tag, [&] { bar.Line(SW - 1, 0, SW - 1, SH - 1, kGrey); }, true);
  // The strip goes into the 180 pixels that Windowset leaves free to the right of the slider.
  Guard(tag, [&] { bar.PaintPicture(Strip(), SW - 180 - 5, 2); }, true);
  Guard(tag, [&] {
    const double tx = TwipsX();
    // The width is measured with a trailing blank but the text is printed without it, which leaves
    // a gap before the slider.
    bar.setCurrentX(Whole(sldM.Left() / tx - bar.TextWidth(u"縮尺 ")));
    bar.setCurrentY(runtime::IDiv(Whole(SH - cell_.PicCellHeight), 2));
    bar.setFontTransparent(true);
    bar.Print(u"縮尺");
  }, true);
  Guard(tag, [&] { bar.setAutoRedraw(false); }, true);
}

void frmMap::Form_Paint() {
  if (!sepX_) return;
  const double SW = ScaleWidth();
  const double px = cell_.TwipsPerPixelX, py = cell_.TwipsPerPixelY;
  const double T = sepX_->SepHaniTop();
  // Unlike Guard, the first failure here ends the remaining lines, and nothing is reported.
  try {
    if (set_.ToolB != 0) Line(SW - 40 * px, 0, SW - 1, 40 * py, kBlack, platform::LineBox::BoxFill);
    // Grey lines on the edge with white ones a pixel further in give the frame an etched look.
    Line(0, 0, SW, 0, kGrey);
    Line(0, 0, 0, T, kGrey);
    Line(px, py, px, py + T, kWhite);
    Line(SW - px, 0, SW - px, T, kWhite);
  } catch (...) {
  }
}
