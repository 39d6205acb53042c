/*
 * Builds and runs one dialog that shows the properties of a data-set file (page 1) or of a single
 * place item (page 2); the page, its contents and the right to edit come from the owner through
 * events_. OnLoad prepares font, position and cell size first, then the shared buttons, the chosen
 * page and the final placement, since each stage uses what the earlier ones set. Layout is given
 * in cells and scaled by W_ and H_. Array elements above 0 must be loaded before at() can name
 * them. While ready_ is false, OnChange ignores text that the code itself writes.
 */
#include "placeui/frmItem.h"

#include <algorithm>

#include "geo/WinFonWP.h"
#include "geo/WinHtml.h"
#include "placestore/CShsItemk.h"
#include "placestore/CShsStr.h"
#include "platform/Application.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placeui {

using platform::ComboBox;
using platform::CommandButton;
using platform::Control;
using platform::Frame;
using platform::Label;
using platform::TextBox;
using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr int kErrNoElement = 340;  // control array element does not exist
constexpr int kStyleDropdownList = 2;

bool IsColourKind(uint8_t k) { return placestore::ShsKind::IsColourKind(k); }

// Where a cell-placed control goes: left, top, width, height in cells.
struct Place {
  float l, t, w, h;
};

// Page 2 rows: label and field of row r, and the field's width.
struct ItemRow {
  // Number of the label in lblT_ and, except for rows 4 and 5, of the text box in txtJ_. Rows 4
  // and 5 use the combo boxes cboK_ 0 and 1 instead.
  int index;
  const char16_t* caption;
  float fieldWidth;
};
constexpr ItemRow kItemRows[] = {
    {0, u"地名", 16},  {1, u"ちめい", 16},    {2, u"緯度", 7},      {3, u"経度", 7},
    {4, u"表示レベル", 7}, {5, u"種別", 7}, {6, u"コードNo.", 5}, {7, u"サイズ", 5},
};
// In cells. A field is 1.5 high, so 0.7 of a cell stays free between two rows.
constexpr float kRowPitch = 2.2f;

// Page 1: the list options - label, box, the attribute each stands for.
struct FileOption {
  // Index in cboK_, while label is an index in lblT_. The two differ for the first option (box 1,
  // label 5) because labels 0 and 1 already serve the file name and the title.
  int box;
  int label;
  const char16_t* caption;
  const char16_t* attribute;  // with its "=", as the comment carries it
  Place labelAt;
  Place boxAt;
};
constexpr FileOption kFileOptions[] = {
    {1, 5, u"地名表示", u"SHS=", {1, 1.8f, 6.5f, 1.5f}, {8.5f, 1.6f, 12, 0}},
    {2, 2, u"情報窓サイズ", u"JOHOHEIGHT=", {1, 4.3f, 6.5f, 1.5f}, {8.5f, 4.1f, 4, 0}},
    {3, 3, u"リストサイズ", u"LISTWIDTH=", {1, 6.8f, 6.5f, 1.5f}, {8.5f, 6.6f, 4, 0}},
    {4, 4, u"オートラン", u"AUTORUN=", {1, 9.3f, 6.5f, 1.5f}, {8.5f, 9.1f, 4, 0}},
};
// The order the comment's values are read in (JOHOHEIGHT, LISTWIDTH,
// AUTORUN, SHS) and the order OK writes them in (SHS first).
constexpr int kReadOrder[] = {1, 2, 3, 0};
// Both arrays hold positions in kFileOptions, not box numbers. Each position occurs once, so an
// attribute is written at most once.
constexpr int kWriteOrder[] = {0, 1, 2, 3};

}  // namespace

// ---- Control arrays ----------------------------------------------------------------

template <class T>
T& frmItem::Array<T>::at(int i) const {
  // Element 0 is a member of the array object and never stands in the map; the cast lets the const
  // accessors hand out a control that can be changed.
  if (i == 0) return const_cast<T&>(zero);
  auto it = more.find(i);
  if (it == more.end()) throw runtime::Error(kErrNoElement);
  return static_cast<T&>(*it->second);
}

// Creates element i from element 0 and gives it the event sink, or returns the element unchanged
// if it exists already, so loading twice does no harm. The map owns the control through a pointer,
// so the returned reference stays valid when further elements are added.
template <class T>
T& frmItem::Array<T>::Load(int i, platform::ControlEvents* events) {
  auto it = more.find(i);
  if (it != more.end()) return static_cast<T&>(*it->second);
  std::unique_ptr<Control> c = zero.LoadElement(i);
  c->setEvents(events);
  T& t = static_cast<T&>(*c);
  more.emplace(i, std::move(c));
  return t;
}

Frame& frmItem::fraO(int i) const { return fraO_.at(i); }
Label& frmItem::lblT(int i) const { return lblT_.at(i); }
TextBox& frmItem::txtJ(int i) const { return txtJ_.at(i); }
ComboBox& frmItem::cboK(int i) const { return cboK_.at(i); }
CommandButton& frmItem::cmdK(int i) const { return cmdK_.at(i); }
CommandButton& frmItem::cmdB(int i) const { return cmdB_.at(i); }

bool frmItem::HasElement(ustring_view array, int i) const {
  const Control* c = FindControl(array, i);
  return c != nullptr;
}

// ---- Events of the controls ---------------------------------------------------------

struct frmItem::Handler : platform::FormEvents {
  // The form owns this handler through handler_, so the reference lives as long as the handler
  // does.
  frmItem& f;
  explicit Handler(frmItem& form) : f(form) {}
  void Load(platform::Form&) override { f.OnLoad(); }
  // Saves the window place under the same name, "Opt", that OnLoad restores it from.
  void Unload(platform::Form&, int16_t&) override { hostapi::StorePlace(f.host_, f, u"Opt"); }
  void Click(Control& c) override { f.OnClick(c); }
  void Change(Control& c) override { f.OnChange(c); }
  void GotFocus(Control& c) override {
    f.OnGotFocus(c);
    f.OnButtonFocus(c, true);
  }
  void LostFocus(Control& c) override { f.OnButtonFocus(c, false); }
  void MouseDown(Control& c, int16_t, int16_t, float, float) override { f.OnMouseDown(c); }
};

// The handler is created in the initialiser list, before the body hands it to the form and to the
// controls that exist by then. Elements loaded later are not covered by the loop at the end and
// get the handler from Array::Load.
frmItem::frmItem(Events& events, hostapi::HostServices& host)
    : platform::Form(u"frmItem"),
      txtM(*this, u"txtM"),
      events_(events),
      host_(host),
      handler_(std::make_unique<Handler>(*this)),
      fraO_(*this, u"fraO"),
      lblT_(fraO_.zero, u"lblT"),
      txtJ_(fraO_.zero, u"txtJ"),
      cboK_(fraO_.zero, u"cboK"),
      cmdK_(fraO_.zero, u"cmdK"),
      cmdB_(*this, u"cmdB") {
  setBorderStyle(platform::vbFixedDouble);
  setMinButton(false);
  setMaxButton(false);
  setAutoRedraw(true);
  txtM.setContainer(fraO_.zero);
  txtM.setMultiLine(true);
  txtM.setScrollBars(platform::vbBoth);
  txtM.setText(u"");
  txtM.setVisible(false);
  fraO_.zero.setCaption(u"");
  lblT_.zero.setAutoSize(true);
  txtJ_.zero.setText(u"");
  cboK_.zero.setStyle(kStyleDropdownList);
  cmdB_.zero.setCaption(u"OK");
  // These element 0 controls start hidden; the page that uses one shows it.
  for (Control* c : {static_cast<Control*>(&lblT_.zero), static_cast<Control*>(&txtJ_.zero),
                     static_cast<Control*>(&cboK_.zero), static_cast<Control*>(&cmdK_.zero)})
    c->setVisible(false);
  setEvents(handler_.get());
  for (Control* c : Controls()) c->setEvents(handler_.get());
}

// The event links are cut first, so that no control can call into the form while its members are
// being destroyed.
frmItem::~frmItem() {
  for (Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
}

// ---- Loading ----------------------------------------------------------------------------

// A step that fails is given up and loading goes on.
void frmItem::Step(void (frmItem::*step)()) {
  // Only runtime::Error is caught; an exception of another type leaves OnLoad.
  try {
    (this->*step)();
  } catch (const runtime::Error&) {
  }
}

void frmItem::OnLoad() {
  // Filling the fields below sets text in them. With ready_ false, OnChange does not report that
  // to the owner as a change or open the position choice.
  ready_ = false;
  try {
    events_.Getfont(*this);
    geo::WinFonWP::FontToControls(*this);
  } catch (const runtime::Error&) {
  }
  try {
    hostapi::RestorePlace(host_, *this, u"Opt", 0, 0, static_cast<int32_t>(Width()),
                          static_cast<int32_t>(Height()));
  } catch (const runtime::Error&) {
  }
  // Measured after the font is set, because the cell size depends on it, and before the pages,
  // which multiply their coordinates by W_ and H_. If measuring fails, both keep their former
  // values.
  try {
    geo::FontCellMetrics cell;
    geo::WinFonWP::GetFontCell(cell, this, nullptr);
    W_ = static_cast<float>(cell.FormCellWidth);
    H_ = static_cast<float>(cell.FormCellHeight);
  } catch (const runtime::Error&) {
  }
  // Must come before the pages: they use cmdB_ element 2, which is loaded here and would otherwise
  // raise error 340.
  Step(&frmItem::CommonButtons);
  try {
    events_.GetPage(page_);
    events_.GetEditOk(editOk_);
  } catch (const runtime::Error&) {
  }
  if (page_ == 1) Step(&frmItem::FilePage);
  if (page_ == 2) Step(&frmItem::ItemPage);
  // Comes after the page because the page sets the size of the form, from which the frame and
  // button positions are computed. KeepOnScreen then needs that same final size.
  Step(&frmItem::PlaceFrameAndButtons);
  Step(&frmItem::KeepOnScreen);
  ready_ = true;
}

void frmItem::CommonButtons() {
  fraO_.zero.setVisible(true);
  fraO_.zero.ZOrder(0);
  // Carries the previous button along, so that the tab order runs OK, Cancel, Help.
  const Control* before = &cmdB_.zero;
  for (int i = 1; i <= 2; ++i) {
    CommandButton& b = cmdB_.Load(i, handler_.get());
    b.setVisible(true);
    b.ZOrder(0);
    TabAfter(b, *before);
    before = &b;
  }
  cmdB_.zero.setDefault(true);
  cmdB_.zero.setFontBold(true);
  cmdB_.at(1).setCaption(u"キャンセル");
  cmdB_.at(1).setCancel(true);
  cmdB_.at(2).setCaption(u"ヘルプ");
  cmdK_.zero.setCaption(u"設定");
}

void frmItem::FilePage() {
  setCaption(platform::App::Title() + u" - File Property");
  // Only the size changes here; left and top keep what RestorePlace set.
  Move(Left(), Top(), 35 * W_, 29 * H_);
  cmdB_.at(2).setVisible(true);
  // Must run before MakeFilePage, which gives new captions to labels 0 and 1 and starts its tab
  // order at text box 1.
  MakeNameFields();
  MakeFilePage();
  LayoutFilePage();
  FillFilePage();
}

void frmItem::ItemPage() {
  events_.GetSnoIsReg(builtIn_);
  setCaption(platform::App::Title() + u" - Item Property");
  Move(Left(), Top(), 41 * W_, 33 * H_);
  cmdB_.at(2).setVisible(true);
  MakeNameFields();
  // A set that may not be edited looks like the built-in one.
  MakeItemPage(builtIn_ || !editOk_);
  FillItemPage();
}

void frmItem::PlaceFrameAndButtons() {
  const float sw = static_cast<float>(ScaleWidth()), sh = static_cast<float>(ScaleHeight());
  // One cell is left free on each side and three and a half at the foot, where the buttons stand.
  // The sizes are held at 0 or more in case the window is smaller than these margins.
  fraO_.zero.Move(W_, 0.5f * H_, std::max(0.0f, sw - 2 * W_), std::max(0.0f, sh - 3.5f * H_));
  // The left edges lie 20, 13.5 and 7 cells from the right border. With a width of 6, the buttons
  // are half a cell apart and the last one ends one cell from the border.
  for (int i = 0; i <= 2; ++i)
    cmdB_.at(i).Move(sw - (20 - 6.5f * static_cast<float>(i)) * W_, sh - 2.3f * H_, 6 * W_, 1.7f * H_);
}

void frmItem::KeepOnScreen() {
  const float sw = static_cast<float>(platform::Screen::Width());
  const float sh = static_cast<float>(platform::Screen::Height());
  // A form that reaches past the right or bottom edge is moved back so that one cell stays free
  // there. The second test works on its own, so both corrections can apply.
  if (Left() + Width() > sw) setLeft(sw - Width() - W_);
  if (Top() + Height() > sh) setTop(sh - Height() - H_);
}

void frmItem::Cell(Control& c, float l, float t, float w, float h) const {
  // A combo box is moved without a height, so h is ignored for it; that is why the boxes in
  // kFileOptions carry 0.
  if (dynamic_cast<ComboBox*>(&c))
    c.Move(l * W_, t * H_, w * W_);
  else
    c.Move(l * W_, t * H_, w * W_, h * H_);
}

// Works from the current index of the control before, so a chain of calls must go from first to
// last.
void frmItem::TabAfter(Control& c, const Control& before) const { c.setTabIndex(before.TabIndex() + 1); }

void frmItem::MakeNameFields() {
  txtJ_.zero.setTabIndex(0);
  lblT_.Load(1, handler_.get());
  txtJ_.Load(1, handler_.get());
  // The two captions are the parts before and after the comma. Page 1 replaces both afterwards;
  // page 2 keeps them.
  const ustring words = u"地名,ちめい";
  lblT_.at(0).setCaption(geo::WinHtml::CommaHead(words));
  lblT_.at(1).setCaption(geo::WinHtml::CommaTail(words));
  for (int i = 0; i <= 1; ++i) {
    lblT_.at(i).setVisible(true);
    txtJ_.at(i).setVisible(true);
  }
  TabAfter(txtJ_.at(1), txtJ_.at(0));
}

// ---- Page 1 -----------------------------------------------------------------------------

void frmItem::MakeFilePage() {
  // A second frame inside the main one. The option labels, their boxes and the map button are put
  // into it, so their positions in LayoutFilePage count from this frame's corner.
  Frame& options = fraO_.Load(1, handler_.get());
  options.setContainer(fraO_.zero);
  options.setVisible(true);
  options.setCaption(u"その他");
  cmdK_.zero.setVisible(true);
  cmdK_.zero.setCaption(u"地図設定");
  cmdK_.zero.setContainer(options);
  lblT_.at(0).setCaption(u"ファイル名");
  txtJ_.at(0).setEnabled(false);
  lblT_.at(1).setCaption(u"タイトル");
  for (const FileOption& o : kFileOptions) {
    Label& l = lblT_.Load(o.label, handler_.get());
    l.setContainer(options);
    l.setCaption(o.caption);
    l.setVisible(true);
  }
  const Control* before = &txtJ_.at(1);
  for (int i = 1; i <= 4; ++i) {
    ComboBox& b = cboK_.Load(i, handler_.get());
    b.setContainer(options);
    b.setVisible(true);
    TabAfter(b, *before);
    before = &b;
  }
  ComboBox& shs = cboK_.at(1);
  shs.AddItem(u"-(指定なし)");
  placestore::CShsStr words;
  // The number of layer words is not known here; the first empty one ends the list.
  for (int32_t n = 0;; ++n) {
    const ustring w = words.Layerstr(n);
    if (w.empty()) break;
    shs.AddItem(w);
  }
  shs.setListIndex(0);
  // Each size box holds "-" at index 0 and then 0 to 20, so value v stands at index v + 1: 5 is at
  // index 6. Index 0 means the attribute is not set.
  for (int i = 2; i <= 4; ++i) {
    ComboBox& b = cboK_.at(i);
    b.AddItem(u"-");
    for (int v = 0; v <= 20; ++v) b.AddItem(runtime::CStr(v));
    b.setListIndex(0);
  }
}

void frmItem::LayoutFilePage() {
  Frame& options = fraO_.at(1);
  options.setBorderStyle(0);
  lblT_.at(0).setAlignment(platform::vbLeftJustify);
  Cell(lblT_.at(0), 3.5f, 2.3f, 4.5f, 1.5f);
  Cell(txtJ_.at(0), 9, 2.1f, 22, 1.5f);
  Cell(lblT_.at(1), 3.5f, 4.8f, 4.5f, 1.5f);
  Cell(txtJ_.at(1), 9, 4.6f, 22, 1.5f);
  Cell(options, 0.5f, 7, 26, 15);
  for (const FileOption& o : kFileOptions) {
    Cell(lblT_.at(o.label), o.labelAt.l, o.labelAt.t, o.labelAt.w, o.labelAt.h);
    Cell(cboK_.at(o.box), o.boxAt.l, o.boxAt.t, o.boxAt.w, o.boxAt.h);
  }
  Cell(cmdK_.zero, 8.5f, 12.3f, 12, 2);
}

// The boxes must have their entries by now, since the values are chosen by matching text against
// the lists. An attribute that is absent or empty leaves its box on entry 0.
void frmItem::FillFilePage() {
  ustring fname, tit, otxt;
  events_.GetFileProp(fname, tit, otxt);
  txtJ_.at(0).setText(fname);
  txtJ_.at(1).setText(tit);
  if (!editOk_) {
    // A set that may not be edited: its fields are greyed as on the item
    // page, and nothing on the page can be changed.
    txtJ_.at(1).setBackColor(kButtonFace);
    txtJ_.at(1).setLocked(true);
    for (int i = 1; i <= 4; ++i) {
      cboK_.at(i).setBackColor(kButtonFace);
      cboK_.at(i).setEnabled(false);
    }
    cmdK_.zero.setEnabled(false);
  }
  for (int k : kReadOrder) {
    const FileOption& o = kFileOptions[k];
    const ustring v = geo::WinHtml::GetAttrValue(otxt, o.attribute);
    if (v.empty()) continue;
    ComboBox& box = cboK_.at(o.box);
    // A size the list offers no entry for is added, so that OK keeps it.
    if (o.box != 1) {
      // With 0 to 20 listed, a stored 25 matches nothing, is appended at index 22 and is then
      // selected by SelectByText. Box 1 is left out of this and takes listed layer words only.
      bool listed = false;
      for (int i = 0; i < box.ListCount() && !listed; ++i) listed = runtime::Trim(box.List(i)) == runtime::Trim(v);
      if (!listed) box.AddItem(runtime::Trim(v));
    }
    SelectByText(v, box);
  }
}

// Selects the first entry equal to the value, with outer blanks ignored on both sides. Without a
// match entry 0 is chosen, which on page 1 is the unset entry; an empty list is left alone.
void frmItem::SelectByText(ustring_view value, ComboBox& box) {
  const ustring want = runtime::Trim(value);
  for (int i = 0; i < box.ListCount(); ++i) {
    if (runtime::Trim(box.List(i)) == want) {
      box.setListIndex(i);
      return;
    }
  }
  if (box.ListCount() > 0) box.setListIndex(0);
}

void frmItem::OkFilePage() {
  // Collects the set options as text, each with a blank in front. If only the list size is chosen,
  // as 5, the result is a blank followed by LISTWIDTH="5".
  ustring attributes;
  for (int k : kWriteOrder) {
    const FileOption& o = kFileOptions[k];
    const ustring text = cboK_.at(o.box).Text();
    // The unset entry of box 1 has words after its hyphen, so its first character decides; in the
    // size boxes the whole text is "-".
    const bool unset = o.box == 1 ? (!text.empty() && text[0] == u'-') : text == u"-";
    if (unset || text.empty()) continue;
    attributes += u" " + ustring(o.attribute) + u"\"" + text + u"\"";
  }
  events_.OkFileProp(txtJ_.at(1).Text(), attributes);
  // Reported last: if OkFileProp throws, the owner is not told that the page was accepted, though
  // OnClick still closes the form.
  events_.Setok(true);
}

// ---- Page 2 -----------------------------------------------------------------------------

void frmItem::MakeItemPage(bool builtIn) {
  runtime::ResumeNext([&] { cboK_.zero.setVisible(true); });
  runtime::ResumeNext([&] { cboK_.Load(1, handler_.get()); });
  runtime::ResumeNext([&] { lblT_.Load(4, handler_.get()).setCaption(u"表示レベル"); });
  runtime::ResumeNext([&] { lblT_.Load(5, handler_.get()).setCaption(u"種別"); });
  runtime::ResumeNext([&] { TabAfter(cboK_.zero, cmdK_.zero); });
  runtime::ResumeNext([&] { TabAfter(cboK_.at(1), cboK_.zero); });
  for (int i : {2, 3, 6, 7}) {
    runtime::ResumeNext([&] { lblT_.Load(i, handler_.get()).setVisible(true); });
    runtime::ResumeNext([&] { txtJ_.Load(i, handler_.get()).setVisible(true); });
  }
  runtime::ResumeNext([&] {
    lblT_.at(2).setCaption(u"緯度");
    lblT_.at(3).setCaption(u"経度");
    lblT_.at(6).setCaption(u"コードNo.");
    lblT_.at(7).setCaption(u"サイズ");
  });
  runtime::ResumeNext([&] { TabAfter(txtJ_.at(6), cboK_.at(1)); });
  runtime::ResumeNext([&] { TabAfter(txtJ_.at(7), txtJ_.at(6)); });
  for (int n = 1; n <= 3; ++n) runtime::ResumeNext([&] { cmdK_.Load(n, handler_.get()).setCaption(u"参照"); });
  for (int n = 1; n <= 3; ++n) {
    runtime::ResumeNext([&] {
      Label& l = lblT_.Load(7 + n, handler_.get());
      l.setCaption(u"リンク" + runtime::CStr(n));
      l.setVisible(true);
    });
    runtime::ResumeNext([&] { txtJ_.Load(7 + n, handler_.get()).setVisible(true); });
  }
  runtime::ResumeNext([&] {
    // Tab order: each link box, then its browse button; the text after all.
    const Control* before = &txtJ_.at(7);
    for (int n = 1; n <= 3; ++n) {
      TabAfter(txtJ_.at(7 + n), *before);
      TabAfter(cmdK_.at(n), txtJ_.at(7 + n));
      before = &cmdK_.at(n);
    }
    TabAfter(txtM, *before);
  });
  runtime::ResumeNext([&] { lblT_.Load(11, handler_.get()).setCaption(u"Infomation"); });
  runtime::ResumeNext([&] {
    placestore::CShsItemk kinds;
    ComboBox& kind = cboK_.at(1);
    // Kinds without a name are skipped, so the position in the list is not the kind number; the
    // number is kept as item data. For example, if only kind 1 had no name, kind 2 would stand at
    // index 0.
    for (int k = 1; k <= 250; ++k) {
      const ustring w = kinds.Get_Itemtype(static_cast<uint8_t>(k));
      if (w.empty()) continue;
      kind.AddItem(w);
      kind.setItemData(kind.NewIndex(), k);
    }
  });
  runtime::ResumeNext([&] {
    ComboBox& level = cboK_.zero;
    for (int v = 1; v <= 12; ++v) {
      level.AddItem(runtime::CStr(v));
      level.setItemData(level.NewIndex(), v);
    }
    // The last entry stands at index 12 but carries 20, so the level must be read from the item
    // data, not from the index.
    level.AddItem(u"選択時のみ表示");
    level.setItemData(level.NewIndex(), 20);
  });
  // The rows, then the buttons and the information text.
  for (const ItemRow& r : kItemRows) {
    // The position of the row in the table. Fields start at 2.3 + 2.2 * row, so row 4 is at 11.1,
    // and labels sit 0.2 lower to line up with the text.
    const float row = static_cast<float>(&r - kItemRows);
    runtime::ResumeNext([&] { Cell(lblT_.at(r.index), 1, 2.5f + kRowPitch * row, 5, 1.5f); });
    runtime::ResumeNext([&] {
      Control& field = r.index == 4 ? static_cast<Control&>(cboK_.zero)
                       : r.index == 5 ? static_cast<Control&>(cboK_.at(1))
                                      : static_cast<Control&>(txtJ_.at(r.index));
      Cell(field, 7, 2.3f + kRowPitch * row, r.fieldWidth, 1.5f);
    });
  }
  // The factor 2.2 puts the top at 7.34 and the foot at 9.84, so the one button stands beside both
  // the latitude and the longitude row, whose fields end at column 14.
  runtime::ResumeNext([&] { Cell(cmdK_.zero, 14.5f, 2.5f + kRowPitch * 2.2f, 3.5f, 2.5f); });
  for (int n = 1; n <= 3; ++n) {
    // Tops are 20.5, 22.5 and 24.5, below the last table row, which ends at 19.2. The browse
    // buttons end at column 37, as does the information text above them.
    const float t = 20.5f + 2 * static_cast<float>(n - 1);
    runtime::ResumeNext([&] { Cell(lblT_.at(7 + n), 1, t, 5, 1.5f); });
    runtime::ResumeNext([&] { Cell(txtJ_.at(7 + n), 7, t - 0.2f, 25, 1.5f); });
    runtime::ResumeNext([&] { Cell(cmdK_.at(n), 32, t - 0.2f, 5, 1.5f); });
  }
  runtime::ResumeNext([&] { Cell(lblT_.at(11), 19, 6.5f, 5, 1); });
  runtime::ResumeNext([&] { Cell(txtM, 19, 7.5f, 18, 11); });
  runtime::ResumeNext([&] {
    for (int i : {4, 5, 11}) lblT_.at(i).setVisible(true);
    cboK_.at(1).setVisible(true);
  });
  if (builtIn) {
    runtime::ResumeNext([&] {
      // Element 0 is not in the map and is coloured separately. The grey is more than looks:
      // OnGotFocus reads the background to decide whether to select the text.
      for (auto& [i, c] : txtJ_.more) static_cast<TextBox&>(*c).setBackColor(kButtonFace);
      txtJ_.zero.setBackColor(kButtonFace);
      txtM.setBackColor(kButtonFace);
      cboK_.zero.setBackColor(kButtonFace);
      for (auto& [i, c] : cboK_.more) static_cast<ComboBox&>(*c).setBackColor(kButtonFace);
    });
    runtime::ResumeNext([&] {
      cmdK_.zero.setVisible(false);
      for (int n = 1; n <= 3; ++n) {
        cmdK_.at(n).setEnabled(false);
        cmdK_.at(n).setVisible(true);
      }
    });
    runtime::ResumeNext([&] { txtM.setVisible(true); });
  } else {
    runtime::ResumeNext([&] {
      cmdK_.zero.setVisible(true);
      for (int n = 1; n <= 3; ++n) cmdK_.at(n).setVisible(true);
      txtM.setVisible(true);
    });
  }
}

void frmItem::FillItemPage() {
  ustring nam, yom, ido, kdo;
  uint8_t kub = 0;
  events_.Getitemshs(nam, yom, ido, kdo, kub);
  txtJ_.at(0).setText(nam);
  txtJ_.at(1).setText(yom);
  txtJ_.at(2).setText(ido);
  txtJ_.at(3).setText(kdo);
  // Links and text of the administrative units stay open in the built-in set.
  // (A list that may not be edited keeps them greyed: nothing would be kept.)
  if (placestore::ShsKind::IsMunicipality(kub) && (builtIn_ || editOk_)) {
    for (int n = 1; n <= 3; ++n) {
      cmdK_.at(n).setEnabled(true);
      txtJ_.at(7 + n).setBackColor(kWindowBackground);
    }
    txtM.setBackColor(kWindowBackground);
  }
}

// Adapts rows 6 and 7 to the kind now chosen in box 1. The kind number is looked up from the
// entry's text.
void frmItem::KindFields() {
  placestore::CShsItemk kinds;
  ComboBox& kind = cboK_.at(1);
  const uint8_t k = kinds.Get_Itemkubun(kind.Text());
  auto row = [&](int i, bool shown) {
    txtJ_.at(i).setVisible(shown);
    lblT_.at(i).setVisible(shown);
  };
  if (IsColourKind(k)) {
    row(6, true);
    row(7, true);
    lblT_.at(6).setCaption(u"Color");
    // For a colour kind the box holds no text; its background is the colour itself, which
    // OnMouseDown reads and changes.
    txtJ_.at(6).setText(u"");
    const int32_t back = txtJ_.at(6).BackColor();
    // A plain colour lies in 0 to 16777215. System colours have the top bit set and are negative
    // as int32_t, so they give way to grey.
    if (back > 16777215 || back < 0) txtJ_.at(6).setBackColor(kMiddleGrey);
  } else if (placestore::ShsKind::IsMunicipality(k)) {
    row(6, true);
    row(7, false);
  } else if (k == 101 || k == 102 || k == 120) {
    row(7, true);
  } else {
    row(6, false);
    row(7, false);
  }
  if (placestore::ShsKind::IsLineKind(k)) events_.Setkariline();
}

void frmItem::OkItemPage() {
  bool ret = false;
  // An error counts as a refusal: the form stays open with what was entered, and only a true
  // answer closes it.
  try {
    events_.okshsprop(ret);
  } catch (const runtime::Error&) {
    ret = false;
  }
  if (ret) Unload();
}

void frmItem::ChoosePosition() {
  ustring ido, kdo;
  bool ok = false;
  events_.IdoKdoSet(ido, kdo, ok);
  if (!ok) return;
  // Setting the text raises Change for boxes 2 and 3, and OnChange answers that by calling this
  // method. Without the flag the position choice would open again at once.
  ready_ = false;
  txtJ_.at(2).setText(ido);
  txtJ_.at(3).setText(kdo);
  ready_ = true;
}

// ---- Person's actions -----------------------------------------------------------------

void frmItem::OnClick(Control& c) {
  const ustring& name = c.Name();
  if (name == u"cboK") {
    // On page 1 the boxes are only read when OK is pressed, so choosing an entry there reports
    // nothing.
    if (page_ != 2) return;
    if (c.Index() == 1) KindFields();
    events_.Setchange();
  } else if (name == u"cmdK") {
    if (c.Index() == 0) {
      if (page_ == 2) ChoosePosition();
      if (page_ == 1) events_.Mapset();
    } else if (page_ == 2) {
      Browse(c.Index());
    }
  } else if (name == u"cmdB") {
    switch (c.Index()) {
      case 0:
        if (page_ == 1) {
          // Page 1 closes even if storing fails, unlike page 2, where OkItemPage decides. If no
          // page was set, OK simply closes the form.
          try {
            OkFilePage();
          } catch (const runtime::Error&) {
          }
          Unload();
        } else if (page_ == 2) {
          OkItemPage();
        } else {
          Unload();
        }
        break;
      case 1:
        events_.Setok(false);
        Unload();
        break;
      case 2: events_.ShowHelp(0); break;
      default: break;
    }
  }
}

void frmItem::OnChange(Control& c) {
  if (!ready_) return;
  if (c.Name() != u"txtJ") return;
  const int i = c.Index();
  // Name and reading go to the owner as they are typed. An edit in latitude or longitude opens the
  // position choice instead, and the remaining boxes only mark the item as changed.
  if (i == 0 || i == 1)
    events_.txtJchange(static_cast<int16_t>(i), static_cast<TextBox&>(c).Text());
  else if (i == 2 || i == 3)
    ChoosePosition();
  else if (i >= 4 && i <= 10)
    events_.Setchange();
}

void frmItem::OnGotFocus(Control& c) {
  if (c.Name() != u"txtJ" && &c != &txtM) return;
  // The cast holds because the test above lets through only txtJ elements and txtM, which are text
  // boxes.
  TextBox& box = static_cast<TextBox&>(c);
  if (page_ == 1) {
    if (c.Index() == 0 && c.Name() == u"txtJ") {
      txtJ_.at(1).SetFocus();
      return;
    }
  } else if (page_ == 2) {
    // Selects the whole text only in boxes with the normal window background. Greyed boxes and a
    // box showing a colour are left as they are.
    if (box.BackColor() != kWindowBackground) return;
  }
  box.setSelStart(0);
  box.setSelLength(static_cast<long>(box.Text().size()));
}

void frmItem::OnButtonFocus(Control& c, bool got) {
  if (c.Name() != u"cmdB") return;
  // OK is bold except while Cancel or Help has the focus; losing the focus makes it bold again.
  cmdB_.zero.setFontBold(!(got && (c.Index() == 1 || c.Index() == 2)));
}

void frmItem::OnMouseDown(Control& c) {
  if (page_ != 2 || c.Name() != u"txtJ" || c.Index() != 6) return;
  placestore::CShsItemk kinds;
  if (!IsColourKind(kinds.Get_Itemkubun(cboK_.at(1).Text()))) return;
  // The current background is passed in as the starting colour and replaced only if the dialog
  // returns a non-zero result.
  int32_t col = txtJ_.at(6).BackColor();
  int16_t ret = 0;
  host_.ChooseColor(col, ret);
  if (ret != 0) txtJ_.at(6).setBackColor(col);
}

void frmItem::Browse(int n) {
  ustring fname;
  int16_t ret = 0;
  host_.ChooseFile(0, fname, u"情報ファイルを開く", u"", 1, u"", u"", ret);
  // Buttons 1 to 3 belong to text boxes 8 to 10. Setting the text raises Change, and through it
  // OnChange reports the edit to the owner; a cancelled choice leaves the link as it was.
  if (ret != 0) txtJ_.at(7 + n).setText(fname);
}

}  // namespace placeui
