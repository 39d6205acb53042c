/*
 * Runs the palette editor window: scrolling rows of controls for the parts, a list of palette
 * files, a grid of marks and six buttons. One Handler receives the events and passes them by
 * control name and index to the row and button methods, which read and change the palette through
 * PalEditorRequests. OnLoad makes buttons, rows and row kinds in that order, then sets ready_,
 * which Activated and the later half of Layout wait for. busy_ and selecting_ mark changes made by
 * code, so that they are not taken for the person's; changed_ decides whether edits are saved
 * before another file is chosen.
 */
#include "geo/frmPaletto.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "geo/WinDir.h"
#include "geo/WinHtml.h"
#include "hostapi/Codes.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace geo {

using runtime::ResumeNext;
using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int kRowsThatAct = 100;  // rows beyond take no action
constexpr int kMarkPx = 16;        // a mark of the strips
constexpr int kMarksPerStrip = 20;

// Which controls of a row a part's kind shows (by the kind's editor tag).
struct RowShows {
  ustring_view tag;
  bool box, swatch, step, font;
};
// ShowsOf looks a tag up here as a whole, but the row methods test for words inside it with Has.
// So "selimgfon" shows all four controls and also answers to "sel", "img" and "fon"; a new tag
// must fit both uses.
constexpr std::array<RowShows, 10> kRowShows{{
    {u"sel", true, false, false, false},
    {u"col", true, true, false, false},  // the box ticked and locked
    {u"selcol", true, true, false, false},
    {u"selcolwid", true, true, true, false},
    {u"selfon", true, false, true, true},
    {u"selcolfon", true, true, true, true},
    {u"selimgfon", true, true, true, true},
    {u"imgfon", false, true, true, true},
    {u"colhai", false, true, false, true},
    {u"wid", false, false, true, false},
}};

// Null means an unknown kind, and RowKinds then hides the whole row. The pointer leads into a
// constant table, so it stays valid.
const RowShows* ShowsOf(ustring_view tag) {
  for (const RowShows& s : kRowShows)
    if (s.tag == tag) return &s;
  return nullptr;
}

bool Has(ustring_view tag, ustring_view word) { return tag.find(word) != ustring_view::npos; }

// The step button's caption of a font part, by its name-form step.
constexpr std::array<ustring_view, 4> kNameForms{u"漢", u"A ", u"あ", u"--"};

// 0 -> 1 -> 2 -> 3 -> 0; anything else starts again at 0.
int16_t NextStep(int16_t v) { return v >= 0 && v < 3 ? static_cast<int16_t>(v + 1) : 0; }

// Makes a further element of a control array and hands it over under its own type. The cast is
// checked before release, so when the type is wrong the control is still owned here and is
// destroyed as the error leaves.
template <class T>
std::unique_ptr<T> Element(const T& first, int index) {
  std::unique_ptr<platform::Control> c = first.LoadElement(index);
  T* t = dynamic_cast<T*>(c.get());
  if (!t) throw runtime::Error(runtime::ErrInvalidCall);
  c.release();
  return std::unique_ptr<T>(t);
}

// Deletes exactly the file of that path.
void RemoveOneFile(const ustring& path) {
  // Kill reads "*" and "?" as a pattern, so a name holding either goes through the file system
  // calls below, which take it literally.
  if (path.find_first_of(u"*?") == ustring::npos) return runtime::Kill(path);
  const std::filesystem::path file = runtime::ResolvePath(path);
  std::error_code ec;
  // A folder or a missing file ends here, so remove is asked to delete regular files alone.
  if (!std::filesystem::is_regular_file(file, ec)) throw runtime::Error(runtime::ErrFileNotFound);
  if (!std::filesystem::remove(file, ec)) throw runtime::Error(runtime::ErrPathFileAccess);
}

// The editor as the palette sees it: the window, shown without blocking.
class EditorWindow : public Cpal::Editor {
 public:
  explicit EditorWindow(PalEditorRequests& pal) : form_(std::make_unique<frmPaletto>(pal)) {}
  void Show() override { form_->Show(platform::vbModeless); }
  void BringToFront() override {
    // A window that is not visible has to be shown first, since raising it in the stacking order
    // would not make it appear.
    if (!form_->Visible()) form_->Show(platform::vbModeless);
    form_->ZOrder(0);
  }
  void SetMarkPicture(const platform::Picture& marks) override { form_->SetMarkPicture(marks); }

 private:
  std::unique_ptr<frmPaletto> form_;
};

}  // namespace

// Every event of the window and its controls comes here.
struct frmPaletto::Handler : platform::FormEvents {
  frmPaletto& f;
  explicit Handler(frmPaletto& form) : f(form) {}

  void Load(platform::Form&) override { f.OnLoad(); }
  void Activate(platform::Form&) override { f.Activated(); }
  void Unload(platform::Form&, int16_t&) override { f.Closing(); }
  void Resize(platform::Control& c) override {
    // Child controls share this handler, and Layout moves them; answering their resizes too would
    // start Layout again from inside itself.
    if (&c == &f) f.Layout();
  }
  void Click(platform::Control& c) override {
    using Action = void (frmPaletto::*)(int);
    struct Route {
      ustring_view name;
      Action action;
    };
    static constexpr Route kRoutes[] = {
        {u"chkM", &frmPaletto::VisibilityClicked}, {u"cmdA", &frmPaletto::StepClicked},
        {u"cmdF", &frmPaletto::FontClicked},       {u"picOp", &frmPaletto::SwatchClick},
        {u"cmdB", &frmPaletto::ButtonClicked},
    };
    // The list is handled apart from the routes because selecting_ tells a choice by the person
    // from an index set by code.
    if (&c == &f.cboKS) {
      if (!f.selecting_) f.ListChosen();
      return;
    }
    // Elements of one control array share a name, so the name picks the method and the index tells
    // it which row or button was clicked.
    for (const Route& r : kRoutes)
      if (c.Name() == r.name && c.Index() >= 0) return (f.*r.action)(c.Index());
  }
  void MouseDown(platform::Control& c, int16_t, int16_t, float x, float y) override {
    if (&c == &f.picOpp) f.PickMark(x, y);
  }
  void Change(platform::Control& c) override {
    if (&c == &f.vsbNo) f.Scrolled();
  }
  void Scroll(platform::Control& c) override {
    if (&c == &f.vsbNo) f.Scrolled();
  }
};

// Runs one statement of a step; a failure is reported under the step's
// name and the step goes on.
template <class F>
void frmPaletto::Try(const char16_t* step, F&& f) {
  ResumeNext(f, [&](const runtime::Error& e) { report(e.number, step); });
}

// Containers are built before the controls inside them: fra1 before picOpp, picCon and vsbNo, and
// picCon before picMv. The declaration order in the class must keep to this, as members are
// initialised in that order.
frmPaletto::frmPaletto(PalEditorRequests& requests)
    : platform::Form(u"frmPaletto"),
      picPP(*this, u"picPP"),
      fra1(*this, u"fra1"),
      picOpp(fra1, u"picOpp"),
      picCon(fra1, u"picCon"),
      picMv(picCon, u"picMv"),
      vsbNo(fra1, u"vsbNo"),
      cboKS(*this, u"cboKS"),
      pal_(requests),
      handler_(std::make_unique<Handler>(*this)) {
  setMinButton(false);
  setMaxButton(false);
  setAutoRedraw(true);  // the kind text is printed once
  Move(Left(), Top(), 5250, 4380);
  setEvents(handler_.get());

  picPP.setVisible(false);
  picPP.setScaleMode(platform::vbPixels);
  picPP.setAutoRedraw(true);
  picPP.setBorderStyle(0);
  fra1.setCaption(u"");
  // The grid's 4-pixel margins lie inside it: picks there are marks too.
  picOpp.setVisible(false);
  picOpp.setScaleMode(platform::vbPixels);
  picOpp.setAutoRedraw(true);
  picOpp.setBorderStyle(0);
  picCon.setVisible(false);
  picCon.setBorderStyle(0);
  picMv.setBorderStyle(0);
  picMv.setAutoRedraw(true);
  cboKS.setVisible(false);
  cboKS.setStyle(platform::vbComboDropdownList);

  // Element 0 of each array is the model from which LoadRows and LoadButtons make the others. The
  // row controls lie on picMv, so that moving that one picture scrolls them together; the buttons
  // lie on the form and stay put.
  lblJ_.push_back(std::make_unique<platform::Label>(picMv, u"lblJ", 0));
  chkM_.push_back(std::make_unique<platform::CheckBox>(picMv, u"chkM", 0));
  picOp_.push_back(std::make_unique<platform::PictureBox>(picMv, u"picOp", 0));
  cmdA_.push_back(std::make_unique<platform::CommandButton>(picMv, u"cmdA", 0));
  cmdF_.push_back(std::make_unique<platform::CommandButton>(picMv, u"cmdF", 0));
  cmdB_.push_back(std::make_unique<platform::CommandButton>(*this, u"cmdB", 0));
  lblJ(0).setAlignment(platform::vbRightJustify);
  lblJ(0).setAutoSize(true);
  // The swatches keep what is painted on them: a repaint by the window
  // system must not ask the palette again (and so close the mark grid).
  picOp(0).setScaleMode(platform::vbPixels);
  picOp(0).setAutoRedraw(true);
  for (platform::Control* c : Controls()) c->setEvents(handler_.get());
}

frmPaletto::~frmPaletto() {
  // Whatever the window system still says while the window goes reaches no
  // palette.
  closing_ = true;
  for (platform::Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
}

void frmPaletto::Install() {
  // Each call of the factory makes a new window tied to the palette that asked, and the returned
  // editor owns it.
  Cpal::setEditorFactory(
      [](PalEditorRequests& pal) -> std::unique_ptr<Cpal::Editor> { return std::make_unique<EditorWindow>(pal); });
}

void frmPaletto::report(int error, const char16_t* step) {
  pal_.Command(hostapi::kEvError, error, step);
}

// ---- set-up ------------------------------------------------------------------------

void frmPaletto::OnLoad() {
  // Closing leaves closing_ set, so a window loaded again has to clear it. ready_ stays 0
  // meanwhile, because Show and Refresh below can raise events before the rows exist.
  closing_ = false;
  ready_ = 0;
  ustring caption;
  platform::Picture icon;
  // A failure here leaves the caption empty, and the program's title is used in its place.
  ResumeNext([&] { pal_.GetCaption(caption, icon); });
  setCaption(caption.empty() ? platform::App::Title() + u" - " + u"パレット" : caption);
  if (!icon.IsEmpty()) ResumeNext([&] { setIcon(icon); });
  ResumeNext([&] { pal_.GetFont(*this); });
  ResumeNext([&] { pal_.GetPartsMax(count_, kind_, userMarks_); });
  if (count_ < 0) count_ = 0;

  // The font goes to the controls before the cell is measured, because W_, H_ and the row pitch
  // are worked out from that cell.
  WinFonWP::FontToControls(*this);
  WinFonWP::GetFontCell(cell_, this, &picPP);
  picPP.setAutoSize(true);

  LoadButtons();
  Show(platform::vbModeless);
  Refresh();
  LoadRows();
  RowKinds();

  ready_ = -1;
  Layout();
  // PaintSwatch does nothing while picCon is hidden, so the refresh made by RowKinds painted no
  // swatches. They are painted here, once the rows have their places and the container shows.
  picCon.setVisible(true);
  for (int i = 0; i < Rows(); ++i) PaintSwatch(i);
  Refresh();
  changed_ = 0;
  // The window became active before its list was filled.
  if (ActiveForm() == this) Activated();
}

void frmPaletto::LoadButtons() {
  constexpr const char16_t* step = u"Loadoptdisp0";
  const auto cellPx = [](int32_t px) { return px <= 11 ? 12 : px; };
  // Cells of 11 pixels or less count as 12. A height of 10 pixels at 15 twips each gives H_ = 12 x
  // 15 = 180, and the row pitch P_ becomes 180 x 1.8 = 324 twips.
  W_ = static_cast<float>(cellPx(cell_.PicCellWidth) * cell_.TwipsPerPixelX);
  H_ = static_cast<float>(cellPx(cell_.PicCellHeight) * cell_.TwipsPerPixelY);
  P_ = runtime::CLng(H_ * 1.8);
  Try(step, [&] {
    setForeColor(0);
    setCurrentX(1.2 * W_);
    setCurrentY(H_);
    Print(kind_);
  });
  static constexpr ustring_view kCaptions[] = {u"名称変更", u"追加", u"削除", u"ＯＫ", u"ｷｬﾝｾﾙ", u"更新"};
  for (int i = 1; i < 6; ++i) {
    if (static_cast<int>(cmdB_.size()) > i) continue;  // loaded before
    Try(step, [&] {
      cmdB_.push_back(Element(cmdB(0), i));
      cmdB(i).setVisible(true);
    });
  }
  for (int i = 0; i < static_cast<int>(cmdB_.size()); ++i)
    Try(step, [&] { cmdB(i).setCaption(kCaptions[i]); });
  // Buttons 4 and 5 are touched just when the full set exists, as a copy that failed would leave
  // the vector shorter.
  if (cmdB_.size() == 6) {
    Try(step, [&] { cmdB(5).setEnabled(false); });
    Try(step, [&] { cmdB(4).setCancel(true); });
  }
  Try(step, [&] { cboKS.ZOrder(0); });
}

void frmPaletto::LoadRows() {
  constexpr const char16_t* step = u"loadoptdisp";
  for (int i = 0; i < count_; ++i) {
    // Rows from an earlier load are used again and only the lacking ones are made: on a first load
    // with count_ = 3, row 0 is there already and rows 1 and 2 are copied from it.
    if (i >= static_cast<int>(lblJ_.size())) {
      Try(step, [&] {
        lblJ_.push_back(Element(lblJ(0), i));
        chkM_.push_back(Element(chkM(0), i));
        picOp_.push_back(Element(picOp(0), i));
        cmdA_.push_back(Element(cmdA(0), i));
        cmdF_.push_back(Element(cmdF(0), i));
      });
      if (i >= Rows()) break;  // the copies could not be made
      Try(step, [&] { picOp(i).setBackColor(kWhite); });
      Try(step, [&] {
        lblJ(i).setFontBold(false);
        lblJ(i).setFontItalic(false);
      });
      lblJ(i).setTag(u"");
    }
    Try(step, [&] {
      lblJ(i).setVisible(true);
      chkM(i).setVisible(true);
      picOp(i).setVisible(true);
      cmdA(i).setVisible(true);
      cmdF(i).setVisible(true);
      chkM(i).setEnabled(true);
    });
  }
  if (count_ == 0)  // the designed row stands for no part
    for (platform::Control* c : std::initializer_list<platform::Control*>{&lblJ(0), &chkM(0), &picOp(0), &cmdA(0), &cmdF(0)})
      c->setVisible(false);

  ustring folder, ext;
  Try(step, [&] { pal_.Getpalpath(folder, ext); });
  Try(step, [&] { cboKS.Clear(); });
  runtime::Array<ustring> names;
  const int16_t n = WinDir::GetFileList(folder + u"*." + ext, names, true);
  for (int16_t k = 0; k < n; ++k) {
    Try(step, [&] {
      ustring title;
      pal_.GetMappTitlen(names[k], title);
      // The entry has the form title(file). SelectedFile takes the file name back out of the
      // brackets, so Rename and Add must write the same form.
      cboKS.AddItem(title + u"(" + names[k] + u")");
    });
  }
  // On the first load the list is shown only after it is filled: ListChosen returns while it is
  // hidden, so filling it cannot switch the palette.
  Try(step, [&] { cboKS.setVisible(true); });
}

void frmPaletto::RowKinds() {
  constexpr const char16_t* step = u"WIn_Optdispsub";
  // Setting a check box from code can raise a click; with busy_ set, VisibilityClicked does not
  // take it for an edit.
  busy_ = -1;
  ustring list;
  Try(step, [&] { pal_.GetMappStr(list); });
  for (int part = 1; part <= Rows(); ++part) {
    const int i = part - 1;
    // The list is used up from the front, one item per row, so its order must be the order of the
    // parts.
    const ustring item = WinHtml::CommaHead(list);
    list = WinHtml::CommaTail(list);
    Try(step, [&] {
      lblJ(i).setCaption(item);
      chkM(i).setCaption(u"");
      chkM(i).setEnabled(true);
    });
    const ustring_view tag = PalPartKind::TagOf(item);
    const RowShows* shows = ShowsOf(tag);
    Try(step, [&] {
      lblJ(i).setTag(tag);
      lblJ(i).setVisible(shows != nullptr);
      chkM(i).setVisible(shows && shows->box);
      picOp(i).setVisible(shows && shows->swatch);
      cmdA(i).setVisible(shows && shows->step);
      cmdF(i).setVisible(shows && shows->font);
      if (tag == u"col") {
        chkM(i).setValue(platform::vbChecked);
        chkM(i).setEnabled(false);
      }
    });
    // The caption drops the item's first character. The tag has to be taken from the whole item
    // before this, as the label no longer holds it all afterwards.
    Try(step, [&] { lblJ(i).setCaption(runtime::Trim(runtime::Mid(item, 2))); });
  }
  busy_ = 0;
  RefreshRows();
}

// ---- layout ------------------------------------------------------------------------

void frmPaletto::Layout() {
  // W_ is 0 until LoadButtons has measured the cell, and a resize before that has nothing to lay
  // out by.
  if (!Loaded() || W_ <= 0) return;
  const double tx = cell_.TwipsPerPixelX, ty = cell_.TwipsPerPixelY;
  const double W = W_, H = H_;

  // The width stays at 33 form cells; only the height is the person's.
  const double width = 33.0 * cell_.FormCellWidth;
  // setWidth raises another resize and so another Layout. Comparing in whole pixels lets that
  // second round find the widths equal and stop, even when the twips differ by a fraction.
  if (runtime::CLng(Width() / tx) != runtime::CLng(width / tx)) ResumeNext([&] { setWidth(static_cast<float>(width)); });

  const double ih = ScaleHeight(), iw = ScaleWidth();
  // Height of the frame: what eight cells of buttons and list leave over, but at least three. With
  // H = 180 a form height of 4000 gives 2560, while 1800 would give 360 and is raised to 540.
  double L = runtime::CLng(ih - 8 * H);
  if (L < 3 * H) L = 3 * H;
  const auto move = [&](platform::Control& c, double l, double t, double w, double h) {
    ResumeNext([&] { c.Move(static_cast<float>(l), static_cast<float>(t), static_cast<float>(std::max(w, 0.0)), static_cast<float>(std::max(h, 0.0))); });
  };
  if (cmdB_.size() == 6) {
    move(cmdB(0), 10 * W, 0.7 * H, 5 * W, 1.8 * H);
    move(cmdB(1), 15 * W, 0.7 * H, 5 * W, 1.8 * H);
    move(cmdB(2), 20 * W, 0.7 * H, 5 * W, 1.8 * H);
    move(cmdB(3), 9 * W, ih - 2.5 * H, 6 * W, 1.8 * H);
    move(cmdB(4), 15.5 * W, ih - 2.5 * H, 6 * W, 1.8 * H);
    move(cmdB(5), 22 * W, ih - 2.5 * H, 6 * W, 1.8 * H);
  }
  ResumeNext([&] { cboKS.Move(static_cast<float>(3 * W), static_cast<float>(3 * H), static_cast<float>(std::max(iw - 6 * W, 0.0))); });
  move(fra1, W, 5 * H, iw - 2 * W, L);
  move(picCon, runtime::IDiv(W, 2), 1.5 * H, fra1.Width() - 3 * W, L - 2 * H);
  ResumeNext([&] { picMv.Move(0, picMv.Top(), picCon.Width()); });
  move(vsbNo, fra1.Width() - 2 * W, H, 1.5 * W, L - 2 * H);
  const int m = userMarks_;
  // The grid is 20 marks of 16 pixels plus 4, so 324 wide. With two strips it is 36 pixels high
  // and starts 40 pixels above the lower edge of the frame.
  move(picOpp, runtime::IDiv(runtime::CLng(fra1.Width() - vsbNo.Width() - 324 * tx), 2),
       fra1.Height() - (16.0 * m + 8) * ty, 324 * tx, (16.0 * m + 4) * ty);
  if (!ready_) return;

  // r is the number of rows that fit and n the highest scroll value. With 20 parts and r = 8 the
  // bar runs to 13; with 5 parts n is -2, so the bar is switched off and set to 0.
  const int32_t r = P_ > 0 ? runtime::IDiv(runtime::CLng(fra1.Height() - 1.5 * H), P_) : 0;
  const int32_t n = count_ - r + 1;
  if (n <= 0) {
    ResumeNext([&] {
      vsbNo.setEnabled(false);
      vsbNo.setValue(0);
    });
  } else {
    ResumeNext([&] {
      vsbNo.setEnabled(true);
      vsbNo.setMax(static_cast<int16_t>(std::min<int32_t>(n, 32767)));
      vsbNo.setLargeChange(static_cast<int16_t>(std::clamp<int32_t>(r, 1, 32767)));
    });
  }
  for (int i = 0; i < Rows(); ++i) {
    const double y = static_cast<double>(i) * P_ + 2 * ty;
    move(lblJ(i), W, y + 2, 7.5 * W, 1.1 * H);
    move(chkM(i), 9 * W - 2, y + 2, W, H);
    move(picOp(i), 10.5 * W, y, 18 * tx, 18 * ty);
    move(cmdA(i), 22 * tx + 11 * W, y, 2.5 * W, 1.6 * H);
    move(cmdF(i), 22 * tx + 14 * W, y, 11 * W, 1.6 * H);
  }
  ResumeNext([&] { picMv.setHeight(static_cast<float>(static_cast<double>(count_) * P_)); });
  if (P_ > 0)
    ResumeNext([&] {
      // The container is cut to whole rows, so no row shows in part at its lower edge. With P_ =
      // 324 and 3000 twips free, nine rows fit and the height is 2916 plus two pixels.
      picCon.setHeight(static_cast<float>(static_cast<double>(P_) * runtime::IDiv(runtime::CLng(fra1.Height() - 2 * H), P_) + 2 * ty));
    });
  Scrolled();
}

void frmPaletto::Scrolled() {
  // A disabled bar counts as 0, so the rows return to the top when they all fit. Otherwise value 3
  // with a pitch of 324 puts picMv at -972.
  const int value = vsbNo.Enabled() ? vsbNo.Value() : 0;
  ResumeNext([&] {
    picMv.setTop(static_cast<float>(-static_cast<double>(value) * P_));
    picMv.Refresh();
  });
}

// ---- activation and the list ------------------------------------------------------------------

void frmPaletto::Activated() {
  if (!ready_ || closing_ || !Loaded()) return;
  busy_ = -1;
  ustring current;
  ResumeNext([&] { pal_.Getpalfname(current); });
  int index = -1;
  for (int i = 0; i < cboKS.ListCount(); ++i)
    if (runtime::InStr(cboKS.List(i), current) > 0) {
      index = i;
      break;
    }
  if (index < 0 && cboKS.ListCount() > 0) index = 0;
  busy_ = 0;
  if (index < 0) return;
  // Coming back to the window (a host dialog closing is enough) only shows
  // which palette is current. Were it a list choice, pending edits would be
  // saved on every return from a colour or font dialog, and Cancel could
  // no longer drop them. Only an entry of another file switches.
  selecting_ = true;
  ResumeNext([&] { cboKS.setListIndex(index); });
  selecting_ = false;
  // When no entry held the current file and the first was taken instead, this makes the choice
  // real, so that list and palette name the same file.
  if (SelectedFile() != current) ListChosen();
}

ustring frmPaletto::SelectedFile() const {
  const int i = cboKS.ListIndex();
  if (i < 0 || i >= cboKS.ListCount()) return {};
  return WinHtml::MidBetween(cboKS.List(i), u"(", u")", u"IN");
}

void frmPaletto::SelectEntry(int index) {
  if (index < 0 || index >= cboKS.ListCount()) return;
  // The click that setListIndex can raise is held back and ListChosen called directly, so the
  // choice takes effect once, even if the entry was selected already.
  selecting_ = true;
  ResumeNext([&] { cboKS.setListIndex(index); });
  selecting_ = false;
  ListChosen();
}

void frmPaletto::ListChosen() {
  if (!cboKS.Visible() || closing_) return;
  // Pending edits are saved before SetPalfname, while the palette still has the file they belong
  // to as its current one.
  if (changed_) ResumeNext([&] { pal_.Savepal(); });
  ResumeNext([&] { pal_.SetPalfname(SelectedFile()); });
  RefreshRows();
  changed_ = 0;
  ResumeNext([&] { cmdB(5).setEnabled(false); });
}

// ---- rows ------------------------------------------------------------------------

ustring frmPaletto::FontCaption(const ustring& name, float size) {
  return name + u" " + runtime::Str(size) + u"pt";
}

void frmPaletto::RefreshRows() {
  // The former value is put back at the end, because a caller may have set busy_ itself and still
  // need it.
  const int16_t wasBusy = busy_;
  busy_ = -1;
  for (int i = 0; i < Rows(); ++i) {
    int16_t sel = 0, alfa = 0, img = 0;
    int32_t col = 0;
    ustring font;
    float size = 0;
    ResumeNext([&] { pal_.Getpara(static_cast<int16_t>(i + 1), sel, col, font, size, alfa, img); });
    PaintSwatch(i);
    const ustring tag = lblJ(i).Tag();
    // A hand-edited file may hold another visibility: grayed, until a click
    // makes it shown or hidden.
    if (Has(tag, u"sel"))
      ResumeNext([&] { chkM(i).setValue(sel == -1 ? platform::vbChecked : sel == 0 ? platform::vbUnchecked : platform::vbGrayed); });
    if (Has(tag, u"hai")) ResumeNext([&] { cmdF(i).setCaption(Has(font, u".") ? font : ustring(u"---")); });
    if (Has(tag, u"fon")) {
      ResumeNext([&] { cmdF(i).setCaption(FontCaption(font, size)); });
      // alfa indexes kNameForms, so a value outside 0 to 3 leaves the caption as it was.
      if (alfa >= 0 && alfa < 4) ResumeNext([&] { cmdA(i).setCaption(kNameForms[static_cast<std::size_t>(alfa)]); });
    } else {
      // Marks count from 0 in the palette and from 1 on the button: img 0 shows "1".
      ResumeNext([&] { cmdA(i).setCaption(runtime::CStr(static_cast<int>(img) + 1)); });
    }
  }
  busy_ = wasBusy;
}

void frmPaletto::PaintSwatch(int row) {
  if (!picCon.Visible() || row < 0 || row >= Rows() || row >= kRowsThatAct) return;
  RowValues v;
  // Reading the row this way also hides the mark grid, so painting any swatch closes a grid that
  // is open.
  if (!BeginRowAction(row, v)) return;
  platform::PictureBox& sw = picOp(row);
  ResumeNext([&] {
    if (Has(lblJ(row).Tag(), u"img")) {
      sw.setBackColor(kWhite);
      // Each strip takes 32 pixels of height in picPP, the image above and its mask below. Mark 23
      // is column 3 of strip 1: x = 48, y = 32, with its mask at y = 48.
      const int32_t x = kMarkPx * runtime::Mod(v.img, kMarksPerStrip);
      const int32_t y = 2 * kMarkPx * runtime::IDiv(v.img, kMarksPerStrip);
      // The mask must be combined by AND before the image is combined by XOR; in the other order
      // the mask would cut into the image already drawn.
      sw.BitBlt(0, 0, 15, 15, picPP, x, y + kMarkPx, platform::SRCAND);
      sw.BitBlt(0, 0, 15, 15, picPP, x, y, platform::SRCINVERT);
    } else {
      sw.setBackColor(v.col);
    }
    sw.Refresh();
  });
}

void frmPaletto::PaintGrid() {
  ResumeNext([&] {
    picOpp.Cls();
    for (int i = 0; i < userMarks_; ++i) {
      // Strips lie 32 pixels apart in the source but 16 in the grid, as the masks are not shown:
      // strip 1 lands at y = 16, from a mask at 48 and an image at 32.
      picOpp.BitBlt(0, kMarkPx * i, kMarkPx * kMarksPerStrip, kMarkPx, picPP, 0, 2 * kMarkPx * i + kMarkPx,
                    platform::SRCAND);
      picOpp.BitBlt(0, kMarkPx * i, kMarkPx * kMarksPerStrip, kMarkPx, picPP, 0, 2 * kMarkPx * i,
                    platform::SRCINVERT);
    }
    picOpp.Refresh();
  });
}

void frmPaletto::SetMarkPicture(const platform::Picture& marks) {
  ResumeNext([&] { picPP.setPicture(marks); });
  for (int i = 0; i < Rows(); ++i)
    if (Has(lblJ(i).Tag(), u"img")) PaintSwatch(i);
}

void frmPaletto::ReadRow(int16_t part, RowValues& v) {
  ResumeNext([&] { pal_.Getpara(part, v.sel, v.col, v.font, v.size, v.alfa, v.img); });
}

bool frmPaletto::BeginRowAction(int row, RowValues& v) {
  // Common start of the row actions. The grid is hidden even when the row is refused; a caller
  // must stop on false, as v has then not been read. Rows count from 0 and parts from 1.
  ResumeNext([&] { picOpp.setVisible(false); });
  if (row < 0 || row >= Rows() || row >= kRowsThatAct) return false;
  ReadRow(static_cast<int16_t>(row + 1), v);
  return true;
}

void frmPaletto::EndRowAction() {
  // The update button is enabled just while there are edits and no refresh by code is under way.
  ResumeNext([&] { cmdB(5).setEnabled(changed_ != 0 && busy_ == 0); });
}

void frmPaletto::VisibilityClicked(int row) {
  if (busy_) return;
  RowValues v;
  if (!BeginRowAction(row, v)) return;
  const int16_t part = static_cast<int16_t>(row + 1);
  ResumeNext([&] { pal_.SetSel(part, chkM(row).Value() == platform::vbChecked ? -1 : 0); });
  changed_ = -1;
  EndRowAction();
}

void frmPaletto::StepClicked(int row) {
  RowValues v;
  if (!BeginRowAction(row, v)) return;
  const int16_t part = static_cast<int16_t>(row + 1);
  if (Has(lblJ(row).Tag(), u"fon")) {
    ResumeNext([&] { pal_.Setalfa(part, NextStep(v.alfa)); });
  } else {
    // The step runs through the first four marks: 3 goes back to 0, and so does a higher mark
    // picked from the grid, with caption "1".
    const int16_t next = NextStep(v.img);
    ResumeNext([&] { pal_.Setimg(part, next); });
    ResumeNext([&] { cmdA(row).setCaption(runtime::CStr(next + 1)); });
  }
  changed_ = -1;
  RefreshRows();
  EndRowAction();
}

void frmPaletto::FontClicked(int row) {
  RowValues v;
  if (!BeginRowAction(row, v)) return;
  const int16_t part = static_cast<int16_t>(row + 1);
  if (Has(lblJ(row).Tag(), u"hai")) {
    ustring fname;
    ResumeNext([&] { pal_.SetFile(part, fname); });
    // The button shows the name the part now holds: the palette keeps only
    // a plain name of a file in its folder, whatever path the dialog gave.
    ReadRow(part, v);
    ResumeNext([&] { cmdF(row).setCaption(!v.font.empty() ? v.font : ustring(u"---")); });
    changed_ = -1;
  } else {
    // The window takes no input while the font is being chosen. Errors of SetFont are passed over,
    // so the line that enables it again is reached in either case.
    ResumeNext([&] { setEnabled(false); });
    ustring name;
    float points = 0;
    ResumeNext([&] { pal_.SetFont(part, name, points); });
    // An empty name means no font came back, so the caption and changed_ stay as they are.
    if (!name.empty()) {
      changed_ = -1;
      ResumeNext([&] { cmdF(row).setCaption(FontCaption(name, points)); });
    }
    ResumeNext([&] { setEnabled(true); });
    ResumeNext([&] { ZOrder(0); });
  }
  EndRowAction();
}

void frmPaletto::SwatchClick(int row) {
  RowValues v;
  if (!BeginRowAction(row, v)) return;
  const int16_t part = static_cast<int16_t>(row + 1);
  if (Has(lblJ(row).Tag(), u"img")) {
    // A click on the grid carries only a position, so the row it is meant for is remembered here
    // for PickMark.
    markRow_ = static_cast<int16_t>(row);
    ResumeNext([&] {
      picOpp.setVisible(true);
      picOpp.ZOrder(0);
    });
    PaintGrid();
    changed_ = -1;
  } else {
    int16_t ret = 0;
    ResumeNext([&] { pal_.Setcol(part, ret); });
    // ret stays 0 when the call fails, and then neither the swatch nor changed_ is touched.
    if (ret != 0) {
      PaintSwatch(row);
      changed_ = -1;
    }
  }
  EndRowAction();
}

void frmPaletto::PickMark(float x, float y) {
  ResumeNext([&] { picOpp.setVisible(false); });
  if (markRow_ < 0 || markRow_ >= Rows()) return;
  // The reverse of the sum in PaintSwatch: x = 50, y = 20 gives 3 + 20 x 1 = 23. In the right
  // margin x = 322 gives column 20, which is the first mark of the next strip.
  const int32_t k = runtime::IDiv(runtime::CLng(x), kMarkPx) + kMarksPerStrip * runtime::IDiv(runtime::CLng(y), kMarkPx);
  ResumeNext([&] { pal_.Setimg(static_cast<int16_t>(markRow_ + 1), runtime::CheckedInt16(k)); });
  PaintSwatch(markRow_);
  changed_ = -1;
  EndRowAction();
}

bool frmPaletto::GridShown() const { return picOpp.Visible(); }

// ---- buttons ------------------------------------------------------------------------

void frmPaletto::ButtonClicked(int index) {
  ustring folder, ext, current, title;
  ResumeNext([&] { pal_.Getpalpath(folder, ext); });
  ResumeNext([&] { pal_.Getpalfname(current); });
  ResumeNext([&] { pal_.GetMappTitlen(current, title); });
  switch (index) {
    case 0: Rename(current, title); break;
    case 1: Add(ext); break;
    case 2: Delete(folder, current, title); break;
    case 3:
      // Saving has to come before Unload, because Closing loads the palette again and unsaved
      // edits would be lost.
      if (changed_) ResumeNext([&] { pal_.Savepal(); });
      Unload();
      break;
    case 4:
      // With the grid open, cancel closes just the grid; it takes a second press to leave the
      // window.
      if (picOpp.Visible())
        ResumeNext([&] { picOpp.setVisible(false); });
      else
        Unload();  // reads the file again: the edits are dropped
      break;
    case 5:
      if (changed_) ResumeNext([&] { pal_.Savepal(); });
      ResumeNext([&] { cmdB(5).setEnabled(false); });
      ResumeNext([&] { pal_.SetPalfname(SelectedFile()); });
      break;
    default: break;
  }
}

void frmPaletto::Rename(const ustring& current, const ustring& title) {
  const ustring name = platform::InputBox(u"パターン名を入力して下さい。", ustring(u"パターン名"), title);
  if (name.empty()) return;
  ResumeNext([&] { pal_.SetMapptitle(name); });
  ResumeNext([&] { pal_.Savepal(); });
  const int i = cboKS.ListIndex();
  if (i >= 0)
    ResumeNext([&] {
      // Rewriting the entry and selecting it again can raise clicks; selecting_ keeps them from
      // reaching ListChosen.
      selecting_ = true;
      cboKS.setList(i, name + u"(" + current + u")");
      cboKS.setListIndex(i);
      selecting_ = false;
    });
  // Cleared once more, because an error inside the step skips the line that clears it there, and
  // the list would then ignore the person's choices.
  selecting_ = false;
}

void frmPaletto::Add(const ustring& ext) {
  // Edits still pending belong to the current file, so they are saved before the new title is set
  // and the palette is stored under another name.
  if (changed_) ResumeNext([&] { pal_.Savepal(); });
  const ustring title = platform::InputBox(u"パターン名を入力して下さい。", ustring(u"パターン名"), u"");
  if (title.empty()) return;
  const ustring file = platform::InputBox(u"ファイル名を入力して下さい。", ustring(u"ファイル名"), u"");
  if (file.empty()) return;
  const ustring fname = file + u"." + ext;
  // The typed name stays a file of the palette folder.
  if (!Cpal::IsPlainFileName(fname)) {
    report(runtime::ErrBadFileName, u"cmdB_Click");
    return;
  }
  // The title is set first so that the new file is written with it; after that the palette is
  // switched to that file.
  ResumeNext([&] { pal_.SetMapptitle(title); });
  ResumeNext([&] { pal_.Savepfname(fname); });
  ResumeNext([&] { pal_.SetPalfname(fname); });
  ResumeNext([&] { cboKS.AddItem(title + u"(" + fname + u")"); });
  SelectEntry(cboKS.ListCount() - 1);
  changed_ = -1;
}

void frmPaletto::Delete(const ustring& folder, const ustring& current, const ustring& title) {
  const int answer = platform::MsgBox(title + u"(" + current + u") " + u"削除しますか？", platform::vbOKCancel,
                                      ustring(u"パレット削除"));
  if (answer != platform::vbOK) return;
  const int i = cboKS.ListIndex();
  if (i >= 0) ResumeNext([&] { cboKS.RemoveItem(i); });
  // Only the one file of the palette folder: never a path, and never the
  // files a name would match as a pattern ("a*b.pal" is one file here).
  const auto* pal = dynamic_cast<const Cpal*>(&pal_);
  const ustring path = pal ? pal->FolderFile(current) : Cpal::IsPlainFileName(current) ? folder + current : ustring();
  if (path.empty())
    report(runtime::ErrBadFileName, u"cmdB_Click");
  else
    Try(u"cmdB_Click", [&] { RemoveOneFile(path); });
  // This must come before SelectEntry: with changed_ still set, ListChosen would save the palette
  // first and could write the deleted file again.
  changed_ = 0;
  SelectEntry(0);
}

void frmPaletto::Closing() {
  // Set first, so that events raised while the palette is being reloaded no longer lead to a list
  // choice or an activation.
  closing_ = true;
  ResumeNext([&] { pal_.loadpal0(); });
  ResumeNext([&] { pal_.unload(); });
}

}  // namespace geo
