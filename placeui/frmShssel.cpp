/*
 * Runs a search window whose controller, reached through Events, does the searching, while this
 * code only carries data between it and the controls. One handler serves the form and all its
 * controls and forwards their events to the private methods. Loading takes the font before
 * measuring the cell, because Layout works in multiples of that cell. A search selects the first
 * hit, and choosing a row splits its number into slot and item to fetch the label.
 */
#include "placeui/frmShssel.h"

#include <algorithm>
#include <cmath>

#include "geo/WinFonWP.h"
#include "platform/Application.h"

namespace placeui {

using runtime::ustring;

struct frmShssel::Handler : platform::FormEvents {
  frmShssel& f;
  explicit Handler(frmShssel& form) : f(form) {}
  void Load(platform::Form&) override { f.OnLoad(); }
  void Resize(platform::Control& c) override {
    // The child controls share this handler, so their own size changes arrive here too and must
    // not start another layout.
    if (&c == &f) f.Layout();
  }
  void Unload(platform::Form&, int16_t&) override { hostapi::StorePlace(f.host_, f, u"Shssel"); }
  void Click(platform::Control& c) override {
    if (&c == &f.cmd1_0) {
      f.Search();
    } else if (&c == &f.cmd1_1) {
      f.events_.Ok();
      f.Unload();
    } else if (&c == &f.lst1) {
      f.RowChosen();
    }
  }
  // The click before has chosen the row; the double-click ends without it.
  void DblClick(platform::Control& c) override {
    if (&c == &f.lst1) f.Unload();
  }
};

int32_t frmShssel::RowData(int16_t sxno, int32_t item) {
  // Unsigned arithmetic lets a large slot wrap to 32 bits instead of overflowing. Slot 2, item 345
  // gives 200345.
  return static_cast<int32_t>(static_cast<uint32_t>(item) + static_cast<uint32_t>(sxno) * kSlotFactor);
}

frmShssel::frmShssel(Events& events, hostapi::HostServices& host)
    : platform::Form(u"frmShssel"),
      txt1(*this, u"txt1"),
      cmd1_0(*this, u"cmd1", 0),
      cmd1_1(*this, u"cmd1", 1),
      lbl1(*this, u"lbl1"),
      lst1(*this, u"lst1"),
      events_(events),
      host_(host),
      handler_(std::make_unique<Handler>(*this)) {
  setMinButton(false);
  setMaxButton(false);
  txt1.setText(u"");
  cmd1_1.setCaption(u"OK");
  cmd1_1.setEnabled(false);
  lbl1.setCaption(u"");
  lbl1.setBorderStyle(1);
  setEvents(handler_.get());
  for (platform::Control* c : Controls()) c->setEvents(handler_.get());
}

frmShssel::~frmShssel() {
  // Members die in reverse order, handler_ before the controls, so no control may still point to
  // it.
  for (platform::Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
}

void frmShssel::OnLoad() {
  events_.GetFont(*this);
  geo::WinFonWP::FontToControls(*this);
  geo::FontCellMetrics cell;
  geo::WinFonWP::GetFontCell(cell, this, nullptr);
  W_ = static_cast<float>(cell.FormCellWidth);
  H_ = static_cast<float>(cell.FormCellHeight);
  const double tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  // Twips become whole pixels, cut downwards and never negative: 4800 twips at 15 per pixel give
  // 320.
  auto px = [](double twips, double per) { return static_cast<int32_t>(std::max(twips / per, 0.0)); };
  hostapi::RestorePlace(host_, *this, u"Shssel", 0, 0, px(Width(), tx), px(Height(), ty));
  ustring chim;
  events_.GetDefchim(chim);
  if (!chim.empty()) {
    txt1.setText(chim);
    Search();
  }
  setCaption(u"地名検索");
  cmd1_0.setCaption(u"検索(&S)");
  Layout();
}

void frmShssel::Layout() {
  // The cell is 0 until OnLoad has measured it, and an earlier resize has nothing to lay out with.
  if (W_ <= 0 || H_ <= 0) return;
  const float A = std::max(static_cast<float>(ScaleWidth()), 10 * W_);
  const float B = std::max(static_cast<float>(ScaleHeight()), 10 * H_);
  txt1.Move(W_, H_, A - 8 * W_, 1.8f * H_);
  cmd1_0.Move(A - 6 * W_, H_, 5 * W_, 1.8f * H_);
  lbl1.Move(W_, 3 * H_, A - 8 * W_, 1.8f * H_);
  cmd1_1.Move(A - 6 * W_, 3 * H_, 5 * W_, 1.8f * H_);
  lst1.Move(W_, 5 * H_, A - 2 * W_, B - 6 * H_);
}

void frmShssel::Search() {
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  int32_t lno = 0;
  events_.StrSearch(txt1.Text(), llsx, llsh, lno, lst1);
  if (lst1.ListCount() == 0) {
    cmd1_1.setEnabled(false);
    return;
  }
  lst1.setListIndex(0);  // names the row in the label
  cmd1_1.setEnabled(true);
}

void frmShssel::RowChosen() {
  const int row = lst1.ListIndex();
  if (row < 0) return;
  const int32_t data = lst1.ItemData(row);
  ustring label;
  // Undoes RowData for items below 100,000: 200345 gives slot 2, item 345.
  events_.SetSno(static_cast<int16_t>(data / kSlotFactor), data % kSlotFactor, label);
  lbl1.setCaption(label);
}

}  // namespace placeui
