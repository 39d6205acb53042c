/*
 * Shows the print dialog, which edits two margins in millimetres and a mark for the owner. OnLoad
 * fetches the values into margins_ and mark_; the mark then follows each click, while the margin
 * boxes are read only on OK. OK hands both back through SetOk, cancel only reports itself, and
 * either way the form unloads.
 */
#include "composite/frmPrint.h"

#include <algorithm>

#include "geo/WinFonWP.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ResumeNext;
using runtime::ustring;
using runtime::ustring_view;

namespace {

struct Place {
  platform::Control& ctl;
  float left, top, width, height;  // twips; width 0 for labels that size themselves
};

// The printer's set-up form, without the print-to-file box.
constexpr int32_t kSetUpFlags = platform::cdlPDHidePrintToFile | platform::cdlPDPrintSetup;

}  // namespace

struct frmPrint::Handler : platform::FormEvents {
  frmPrint& f;
  explicit Handler(frmPrint& form) : f(form) {}
  void Load(platform::Form&) override { f.OnLoad(); }
  void Click(platform::Control& c) override {
    if (&c == &f.OKButton) f.OnOk();
    else if (&c == &f.CancelButton) f.OnCancel();
    else if (&c == &f.cmdSet) f.OnPrinterSetUp();
    else if (&c == &f.chkA_0) f.mark_ = int16_t(f.chkA_0.Value());
  }
  void GotFocus(platform::Control& c) override {
    for (platform::TextBox* box : {&f.txt1_0, &f.txt1_1}) {
      if (&c != box) continue;
      // Selects the whole text, so that a typed number replaces the old margin instead of being
      // added to it.
      box->setSelStart(0);
      box->setSelLength(runtime::Len(box->Text()));
    }
  }
};

frmPrint::frmPrint(Events& owner)
    : platform::Form(u"frmPrint"),
      OKButton(*this, u"OKButton"),
      CancelButton(*this, u"CancelButton"),
      cmdSet(*this, u"cmdSet"),
      lbl1_0(*this, u"lbl1", 0),
      lbl1_1(*this, u"lbl1", 1),
      txt1_0(*this, u"txt1", 0),
      txt1_1(*this, u"txt1", 1),
      chkA_0(*this, u"chkA", 0),
      owner_(owner),
      handler_(std::make_unique<Handler>(*this)) {
  setBorderStyle(platform::vbFixedDouble);
  setMinButton(false);
  setMaxButton(false);
  Move(2760, 3750, 4725, 1860);
  const Place places[] = {
      {lbl1_0, 360, 360, 0, 0},          {txt1_0, 2040, 240, 615, 375},
      {lbl1_1, 360, 840, 0, 0},          {txt1_1, 2040, 720, 615, 375},
      {chkA_0, 360, 1320, 1575, 255},    {OKButton, 2880, 120, 1695, 375},
      {CancelButton, 2880, 600, 1695, 375}, {cmdSet, 2880, 1080, 1695, 375},
  };
  for (const Place& p : places) {
    // A width of 0 moves the label without giving it a size; setAutoSize below then fits it to its
    // caption.
    if (p.width > 0) p.ctl.Move(p.left, p.top, p.width, p.height);
    else p.ctl.Move(p.left, p.top);
  }
  for (platform::Label* l : {&lbl1_0, &lbl1_1}) l->setAutoSize(true);
  OKButton.setDefault(true);
  CancelButton.setCancel(true);
  // Tab goes through the margins, the mark and then the buttons.
  int order = 0;
  for (platform::Control* c : std::initializer_list<platform::Control*>{
           &txt1_0, &txt1_1, &chkA_0, &OKButton, &CancelButton, &cmdSet})
    c->setTabIndex(order++);
  setEvents(handler_.get());
  for (platform::Control* c : Controls()) c->setEvents(handler_.get());
  CmDialog1.setOwner(this);
}

frmPrint::~frmPrint() {
  // Detached before the members go, so that nothing raised during destruction can reach a freed
  // handler.
  for (platform::Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
}

void frmPrint::OnLoad() {
  ResumeNext([&] { setCaption(u"印刷"); });
  ResumeNext([&] { owner_.GetFont(*this); });
  ResumeNext([&] { geo::WinFonWP::FontToControls(*this); });
  // Must come before the boxes are filled. If it fails, they show what margins_ and mark_ already
  // held.
  ResumeNext([&] { owner_.GetMargn(margins_, mark_); });
  ResumeNext([&] { txt1_0.setText(runtime::CStr(int(margins_[0]))); });
  ResumeNext([&] { txt1_1.setText(runtime::CStr(int(margins_[1]))); });
  ResumeNext([&] {
    lbl1_0.setCaption(u"上マージン[mm](&T)");
    lbl1_1.setCaption(u"左マージン[mm](&L)");
    chkA_0.setCaption(u"地名マーク");
    OKButton.setCaption(u"ＯＫ");
    CancelButton.setCaption(u"ｷｬﾝｾﾙ");
    cmdSet.setCaption(u"プリンタ設定(&P)...");
  });
  // The box shows the mark the owner gave; its Click takes the value back.
  ResumeNext([&] { chkA_0.setValue(mark_); });
}

// Val reads the leading number, so "12.7 mm" gives 13 and "abc" gives 0. "40000" stops at 32767,
// and a negative number stays negative.
int16_t frmPrint::MarginOf(ustring_view text) {
  double v = 0;
  try {
    v = runtime::Val(text);
  } catch (const runtime::Error&) {
    return 0;  // a number beyond any range reads as none
  }
  // Margins are 16-bit: a larger number stops at the nearest end.
  v = std::clamp(runtime::Round(v), double(INT16_MIN), double(INT16_MAX));
  // The clamp has to precede this cast, as converting a double outside the 16-bit range is
  // undefined.
  return int16_t(v);
}

void frmPrint::OnOk() {
  margins_[0] = MarginOf(txt1_0.Text());
  margins_[1] = MarginOf(txt1_1.Text());
  // mark_ needs no reading here, since the Click handler keeps it in step with the box.
  owner_.SetOk(margins_, mark_);
  Unload();
}

void frmPrint::OnCancel() {
  // margins_ still holds the owner's values, as typed text was never read. mark_ may have changed,
  // but the next load asks GetMargn again.
  owner_.SetCansel();
  Unload();
}

void frmPrint::OnPrinterSetUp() {
  try {
    // The flags have to be in place before ShowPrinter, which takes them when it opens the dialog.
    CmDialog1.setFlags(kSetUpFlags);
    CmDialog1.ShowPrinter();
  } catch (...) {
    // A cancelled or failing set-up changes nothing here.
  }
}

}  // namespace composite
