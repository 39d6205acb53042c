/*
 * Runs the map tools window, in which three pages share one set of row controls that is refilled
 * from the owner whenever the page changes. A single Handler receives the events of the form and
 * its controls, finds the source by address and passes the action to the owner. OnLoad has to fix
 * the row count and the cell size before Layout and ShowRows can do their work, since Layout
 * returns while cellH_ is 0. The flag refreshing_ keeps texts the window sets itself from being
 * reported as edits, and laying_ keeps Layout from entering itself.
 */
#include "composite/frmOnmap.h"

#include <algorithm>
#include <array>

#include "geo/WinFonWP.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ResumeNext;
using runtime::ustring;

namespace {

constexpr const char16_t* kTabs[3] = {u"ルート", u"等距離線", u"ラベル"};
constexpr int16_t kRoute = 0, kCircles = 1, kLabels = 2;
constexpr int32_t kMenuBar = int32_t(0x80000004), kWindowBack = int32_t(0x80000005);
constexpr int32_t kWindowText = int32_t(0x80000008);

// Row columns in cells (left, width; a width of 0 keeps the control's own).
struct Column {
  float left, width;
};
// Both text box columns end at cell 27 (21.5 + 5.5 and 24 + 3). The narrower one leaves room for
// the radius caption, which starts at 21.5.
constexpr Column kNumber{0.5f, 0}, kCheck{2, 1}, kPlace{3.5f, 13.5f}, kSet{17, 3.5f},
    kRadius{21.5f, 0}, kText{21.5f, 5.5f}, kTextOnCircles{24, 3};
constexpr float kRowHeight = 1.6f;

// Colour captions by page (an empty text leaves the caption as it is).
constexpr std::array<std::array<const char16_t*, 2>, 3> kColourCaptions{{
    {u"ルート色", u""}, {u"距離色", u"方位色"}, {u"", u""}}};

}  // namespace

struct frmOnmap::Handler : platform::FormEvents {
  frmOnmap& f;
  explicit Handler(frmOnmap& form) : f(form) {}
  void Load(platform::Form&) override { f.OnLoad(); }
  void Resize(platform::Control& c) override {
    // The controls share this handler, so a resize of any of them arrives here too; only the
    // form's own may start a layout.
    if (&c == &f) f.Layout();
  }
  void QueryUnload(platform::Form&, int16_t&, int16_t) override {}
  void Unload(platform::Form&, int16_t&) override { f.OnClosing(); }
  void Click(platform::Control& c) override {
    if (&c == &f.tabS) {
      // Tabs count from 1 and pages from 0: selected tab 2 is page 1.
      f.ShowPage(int16_t(f.tabS.SelectedIndex() - 1));
    } else if (&c == &f.cmdB0) {
      f.owner_.DataRead(f.page_);
      f.ShowRows();
    } else if (&c == &f.cmdB1) {
      f.owner_.DataSave(f.page_);
    } else if (&c == &f.lblC0) {
      f.OnSwatch(0);
    } else if (&c == &f.lblC1) {
      f.OnSwatch(1);
    } else if (const int16_t r = f.RowOf(c); r >= 0) {
      // RowOf gives only the index; the address decides which control of the row was pressed, and
      // a press on one of its labels does nothing.
      if (&c == f.rows_[std::size_t(r)].chkAt.get())
        f.owner_.chkatclick(f.page_, r, f.chkAt(r).Value() != 0);
      else if (&c == f.rows_[std::size_t(r)].cmdAt.get())
        f.OnSetButton(r);
    }
  }
  void Change(platform::Control& c) override {
    // Texts put in by ShowRows end here. Without this test, filling a page would send the owner
    // its own texts back as edits.
    if (f.refreshing_) return;
    const int16_t r = f.RowOf(c);
    if (r >= 0 && &c == f.rows_[std::size_t(r)].txtAt.get())
      f.owner_.txtatchange(f.page_, r, f.txtAt(r).Text());
  }
};

frmOnmap::frmOnmap(Events& owner, hostapi::HostServices& host)
    : platform::Form(u"frmOnmap"),
      tabS(*this, u"tabS"),
      fraN(*this, u"fraN"),
      cmdB0(fraN, u"cmdB", 0),
      cmdB1(fraN, u"cmdB", 1),
      lblCt0(fraN, u"lblCt", 0),
      lblCt1(fraN, u"lblCt", 1),
      lblC0(fraN, u"lblC", 0),
      lblC1(fraN, u"lblC", 1),
      owner_(owner),
      host_(host),
      handler_(std::make_unique<Handler>(*this)) {
  setBorderStyle(platform::vbSizable);
  setMaxButton(false);
  Move(1200, 1200, 7500, 6000);
  for (const char16_t* caption : kTabs) tabS.AddTab(caption);
  fraN.setBorderStyle(0);
  fraN.setCaption(u"");
  fraN.ZOrder(0);
  for (platform::Label* l : {&lblCt0, &lblCt1}) l->setAutoSize(true);
  for (platform::Label* l : {&lblC0, &lblC1}) {
    l->setBorderStyle(1);
    l->setCaption(u"");
  }
  // Hooked up last, so that the moves and tabs added above reach no handler. Row controls are made
  // later and get theirs in MakeRows.
  setEvents(handler_.get());
  for (platform::Control* c : Controls()) c->setEvents(handler_.get());
}

frmOnmap::~frmOnmap() {
  // Members are destroyed in reverse order, so handler_ goes before rows_ and the other controls.
  // Detaching first keeps a late event from reaching a freed handler.
  for (platform::Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
}

// An answer of 0 or more does not prove a row control: cmdB, lblCt and lblC also sit in fraN with
// indexes 0 and 1. Callers must still compare addresses.
int16_t frmOnmap::RowOf(const platform::Control& c) const {
  if (c.Container() != &fraN || c.Index() < 0 || c.Index() >= int(rows_.size())) return -1;
  return int16_t(c.Index());
}

// ---- Loading -----------------------------------------------------------------------------

void frmOnmap::OnLoad() {
  ResumeNext([&] { owner_.GetFont(*this); });
  int16_t rr = lastRow_;
  ResumeNext([&] { owner_.GetLrows(rr); });
  // lastRow_ is the highest index, not a count: an answer of 150 becomes 99 (100 rows), and -3
  // becomes 0 (one row).
  lastRow_ = std::clamp<int16_t>(rr, 0, kMaxRows - 1);
  ResumeNext([&] { MakeRows(); });
  // The form's font goes to the controls before the cell is measured, so both follow what GetFont
  // set.
  ResumeNext([&] { geo::WinFonWP::FontToControls(*this); });
  geo::FontCellMetrics cell;
  ResumeNext([&] { geo::WinFonWP::GetFontCell(cell, this, nullptr); });
  cellH_ = float(cell.FormCellHeight), cellW_ = float(cell.FormCellWidth);
  refreshing_ = true;
  ResumeNext([&] {
    // The lower bound of 1 prevents a division by zero when the metrics were not filled. At 15
    // twips per pixel the initial 7500 by 6000 becomes 500 by 400.
    const int32_t tx = std::max(1, cell.TwipsPerPixelX), ty = std::max(1, cell.TwipsPerPixelY);
    hostapi::RestorePlace(host_, *this, u"Onmap", 0, 0, runtime::CLng(Width()) / tx, runtime::CLng(Height()) / ty);
  });
  ResumeNext([&] { Layout(); });
  ResumeNext([&] { ShowRows(); });
  refreshing_ = false;
}

void frmOnmap::MakeRows() {
  ResumeNext([&] {
    cmdB0.setCaption(u"読込(&R)");
    cmdB1.setCaption(u"保存(&S)");
    setCaption(u"地図ツール");
  });
  for (platform::Label* l : {&lblC0, &lblC1}) l->setVisible(true);
  for (int16_t i = 0; i < 2; ++i) PaintSwatch(i);
  // A second load adds only what is lacking: with 5 rows made and lastRow_ 7, rows 5 to 7 are new.
  // Rows are not taken away when lastRow_ shrinks.
  for (int16_t i = int16_t(rows_.size()); i <= lastRow_; ++i) {
    Row r;
    r.lblT = std::make_unique<platform::Label>(fraN, u"lblT", i);
    r.chkAt = std::make_unique<platform::CheckBox>(fraN, u"chkAt", i);
    r.lblAt = std::make_unique<platform::Label>(fraN, u"lblAt", i);
    r.cmdAt = std::make_unique<platform::CommandButton>(fraN, u"cmdAt", i);
    r.lblR = std::make_unique<platform::Label>(fraN, u"lblR", i);
    r.txtAt = std::make_unique<platform::TextBox>(fraN, u"txtAt", i);
    r.lblT->setAutoSize(true);
    r.lblT->setCaption(runtime::Str(int(i) + 1));
    r.chkAt->setCaption(u"");
    r.chkAt->setValue(platform::vbChecked);
    r.lblAt->setBorderStyle(1);
    r.lblAt->setBackColor(kWindowBack);
    r.lblAt->setForeColor(kWindowText);
    r.lblAt->setCaption(u"");
    r.cmdAt->setCaption(u"設定");
    r.lblR->setAutoSize(true);
    r.lblR->setCaption(u"半径");
    // Events come after the presets, so the initial tick is not reported to the owner as a click.
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             r.lblT.get(), r.chkAt.get(), r.lblAt.get(), r.cmdAt.get(), r.lblR.get(), r.txtAt.get()})
      c->setEvents(handler_.get());
    // Moving the Row moves only its pointers; the controls stay where they are, so the addresses
    // compared in Handler hold when the vector grows.
    rows_.push_back(std::move(r));
  }
}

// ---- Layout ------------------------------------------------------------------------------

void frmOnmap::Layout() {
  // The sizing below can raise Resize, which calls Layout again; laying_ stops that. A minimized
  // or maximized window is left as it is.
  if (laying_ || !Loaded() || WindowState() != platform::vbNormal || cellH_ <= 0) return;
  laying_ = true;
  const float H = cellH_, W = cellW_;
  ResumeNext([&] {
    if (Height() < 15 * H) Move(Left(), Top(), 33 * W, 15 * H);
    else setWidth(33 * W);
  });
  // Read after the window has its final size, because the tab strip and frame are fitted to the
  // inner area.
  const float iw = float(ScaleWidth()), ih = float(ScaleHeight());
  ResumeNext([&] { tabS.Move(W / 2, H / 2, std::max(0.f, iw - W), std::max(0.f, ih - H)); });
  ResumeNext([&] { fraN.Move(W, 2.5f * H, std::max(0.f, iw - 2 * W), std::max(0.f, ih - 4 * H)); });
  ResumeNext([&] {
    cmdB0.Move(1.5f * W, H, 5 * W, 2 * H);
    cmdB1.Move(7 * W, H, 5 * W, 2 * H);
  });
  ResumeNext([&] { PlaceRows(W, H); });
  ResumeNext([&] { PlaceColours(W, H); });
  laying_ = false;
}

void frmOnmap::PlaceRows(float W, float H) {
  const bool circles = page_ == kCircles;
  // n is the last row that fits. A frame 16.5H high gives (16.5 - 6.5) / 2 = 5, so rows 0 to 5
  // show, and row 5 ends at 15.1H. Even when CLng rounds up by a half, the last row ends inside
  // the frame. A very low frame gives a negative n and no rows.
  const int32_t n = runtime::CLng((fraN.Height() - 6.5 * H) / (2 * H));
  for (int16_t i = 0; i < int16_t(rows_.size()); ++i) {
    Row& r = rows_[std::size_t(i)];
    const float y = (2 * i + 3.5f) * H, y2 = (2 * i + 3.7f) * H;
    r.lblT->Move(kNumber.left * W, y2);
    r.chkAt->Move(kCheck.left * W, y, kCheck.width * W, kRowHeight * H);
    r.lblAt->Move(kPlace.left * W, y, kPlace.width * W, kRowHeight * H);
    r.cmdAt->Move(kSet.left * W, y, kSet.width * W, kRowHeight * H);
    r.lblR->Move(kRadius.left * W, y2);
    const Column t = circles ? kTextOnCircles : kText;
    r.txtAt->Move(t.left * W, y, t.width * W, kRowHeight * H);
    const bool shown = i <= n;
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             r.lblT.get(), r.chkAt.get(), r.lblAt.get(), r.cmdAt.get(), r.txtAt.get()})
      c->setVisible(shown);
    r.lblR->setVisible(shown && circles);
  }
  if (rows_.empty()) return;
  // Row 0 of the circle page is the map centre: fixed, no set button.
  rows_[0].cmdAt->setVisible(!circles && n >= 0);
  // The rows serve all pages, so the colour has to be set back on leaving the circle page.
  rows_[0].lblAt->setBackColor(circles ? kMenuBar : kWindowBack);
}

void frmOnmap::PlaceColours(float W, float H) {
  lblCt0.Move(14 * W, 1.5f * H);
  lblC0.Move(18 * W, 1.2f * H, 3 * W, 1.5f * H);
  lblCt1.Move(22 * W, 1.5f * H);
  lblC1.Move(26 * W, 1.2f * H, 3 * W, 1.5f * H);
  const bool first = page_ != kLabels, second = page_ == kCircles;
  lblCt0.setVisible(first);
  lblC0.setVisible(first);
  lblCt1.setVisible(second);
  lblC1.setVisible(second);
  // page_ is a safe index here because ShowPage, which alone changes it, refuses values outside 0
  // to 2.
  const auto& caps = kColourCaptions[std::size_t(page_)];
  if (*caps[0]) lblCt0.setCaption(caps[0]);
  if (*caps[1]) lblCt1.setCaption(caps[1]);
}

// ---- Rows --------------------------------------------------------------------------------

void frmOnmap::PaintSwatch(int16_t i) {
  int32_t col = 0;
  owner_.GetLinecol(page_, i, col);
  lblC(i).setBackColor(col);
}

void frmOnmap::ShowRows() {
  // The earlier value is put back rather than false, since OnLoad and ShowPage call this with the
  // flag already set and still need it.
  const bool was = refreshing_;
  refreshing_ = true;
  // Rows hidden for lack of height are filled too, because Layout may reveal them later without
  // asking the owner again.
  for (int16_t i = 0; i < int16_t(rows_.size()); ++i) {
    ustring stxt, stxt2;
    ResumeNext([&] { owner_.Getlabel(page_, i, stxt, stxt2); });
    lblAt(i).setCaption(stxt);
    txtAt(i).setText(stxt2);
  }
  int16_t dd = 0;
  ResumeNext([&] { owner_.GetEq0(page_, dd); });
  if (!rows_.empty()) chkAt(0).setValue(dd != 0 ? platform::vbChecked : platform::vbUnchecked);
  if (page_ == kRoute || page_ == kCircles) PaintSwatch(0);
  if (page_ == kCircles) PaintSwatch(1);
  refreshing_ = was;
}

void frmOnmap::SelectTab(int16_t i) {
  if (i < 0 || i > 2) return;
  if (tabS.SelectedIndex() != i + 1) tabS.setSelectedIndex(i + 1);  // its Click shows the page
  else ShowPage(i);
}

void frmOnmap::ShowPage(int16_t i) {
  if (i < 0 || i > 2) return;
  // Set before the two calls below, which both read page_ to choose positions, colours and texts.
  page_ = i;
  const bool was = refreshing_;
  refreshing_ = true;
  Layout();
  ShowRows();
  refreshing_ = was;
}

void frmOnmap::OnSetButton(int16_t i) {
  // stxt starts as the present caption, so an owner that leaves Getlabel unanswered keeps the
  // text, whereas ShowRows would blank it.
  ustring stxt = lblAt(i).Caption(), stxt2;
  owner_.cmdatclick(page_, i);
  owner_.Getlabel(page_, i, stxt, stxt2);
  lblAt(i).setCaption(stxt);
  // A name the owner gives goes into the box as a typed one would.
  if ((page_ == kRoute || page_ == kLabels) && !stxt2.empty()) txtAt(i).setText(stxt2);
}

void frmOnmap::OnSwatch(int16_t i) {
  int32_t col = int32_t(lblC(i).BackColor());
  int16_t ret = 0;
  owner_.SetLinecol(page_, i, col, ret);
  // The swatch changes only on a nonzero ret; a col altered with ret 0 is dropped.
  if (ret != 0) lblC(i).setBackColor(col);
}

void frmOnmap::OnClosing() {
  ResumeNext([&] {
    // Done before the place is stored, so that the normal size is written and not the minimized or
    // maximized one.
    if (WindowState() != platform::vbNormal) setWindowState(platform::vbNormal);
  });
  ResumeNext([&] { hostapi::StorePlace(host_, *this, u"Onmap"); });
  owner_.unload();
}

}  // namespace composite
