/*
 * Edits the map attributes of a link: it parses them into boxes, options and lists, and on OK
 * joins them into attribute text again. OnLoad asks Events for the page and, for the map page,
 * fills the lists before LoadLinkText selects entries in them. From then on option_ decides which
 * boxes are enabled and which values MakeLinkText writes. While loaded_ is false, filling the
 * latitude and longitude boxes does not open the position picker. The outcome goes back through
 * Events before the form unloads.
 */
#include "mapextras/frmMapItem.h"

#include <algorithm>

#include "geo/CMpmstr.h"
#include "geo/WinHtml.h"
#include "platform/Application.h"
#include "runtime/Number.h"

namespace mapextras {

using platform::ComboBox;
using platform::TextBox;
using runtime::ustring;

namespace {

// The high bit marks a Windows system colour index rather than an RGB value. The button-face
// colour also serves as the sign of a switched-off box, which GotFocus looks for.
constexpr int32_t kWindowBack = static_cast<int32_t>(0x80000005);
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr const char16_t* kPositionName = u"Opt";

// A typed text as it may stand inside a quoted value of a comment.
ustring Clean(const ustring& text) {
  ustring out;
  // A quote would end the value early and an angle bracket could end the comment around it, so
  // these are dropped: 12"34 becomes 1234.
  for (char16_t c : text)
    if (c != u'"' && c != u'<' && c != u'>') out += c;
  return out;
}

ustring Quoted(std::u16string_view name, const ustring& value) {
  // The name brings its own equals sign and the leading space separates the pieces, so they can
  // simply be appended: BAI= with 2 gives BAI="2" after a space.
  return u" " + ustring(name) + u"\"" + Clean(value) + u"\"";
}

}  // namespace

// Serves the form and all its controls, telling most of them apart by name and index; the form
// owns it and it refers back.
struct frmMapItem::Handler : platform::FormEvents {
  frmMapItem& f;
  explicit Handler(frmMapItem& form) : f(form) {}
  void Load(platform::Form&) override { f.OnLoad(); }
  void Unload(platform::Form&, int16_t&) override {
    hostapi::StorePlace(f.host_, f, kPositionName);
  }
  void Click(platform::Control& c) override {
    if (c.Name() == u"optK") f.ChooseOption();
    if (c.Name() == u"cmdK") f.ChoosePosition();
    if (c.Name() == u"cmdB") f.ButtonClicked(c.Index());
  }
  void Change(platform::Control& c) override {
    if (c.Name() != u"txtJ") return;
    const int i = c.Index();
    // Typing in the latitude or longitude box opens the position picker, but only once loading or
    // filling by code is over.
    if ((i == 2 || i == 3) && f.loaded_) f.ChoosePosition();
    // These two boxes are reported whatever loaded_ says, so Events also hears of texts set during
    // loading.
    if (i == 0 || i == 1) f.events_.txtJchange(f.txtJ_[size_t(i)]->Text(), int16_t(i));
  }
  void GotFocus(platform::Control& c) override {
    if (auto* box = dynamic_cast<TextBox*>(&c)) {
      // ChooseOption paints switched-off boxes in this colour, and their text is not selected.
      if (box->BackColor() == kButtonFace) return;
      box->setSelStart(0);
      box->setSelLength(runtime::Len(box->Text()));
    }
    // Bold type shows which button Enter will press: OK loses it while another button has the
    // focus.
    if (c.Name() == u"cmdB") f.cmdB_[0]->setFontBold(c.Index() == 0);
  }
  void LostFocus(platform::Control& c) override {
    // Moving between buttons first restores the bold here, then GotFocus settles it for the button
    // entered.
    if (c.Name() == u"cmdB") f.cmdB_[0]->setFontBold(true);
  }
};

frmMapItem::frmMapItem(Events& events, hostapi::HostServices& host)
    : platform::Form(u"frmMapItem"), events_(events), host_(host), handler_(std::make_unique<Handler>(*this)) {
  setBorderStyle(platform::vbFixedDouble);
  setMinButton(false);
  setMaxButton(false);
  fraO_[0] = std::make_unique<platform::Frame>(*this, u"fraO", 0);
  fraO_[0]->setBorderStyle(0);
  for (int i = 0; i < 2; ++i) {
    // Labels 0 to 8 share their index with the text box they describe; labels 9 and 10 belong to
    // the two lists.
    lblT_[size_t(i)] = std::make_unique<platform::Label>(*fraO_[0], u"lblT", i);
    txtJ_[size_t(i)] = std::make_unique<TextBox>(*fraO_[0], u"txtJ", i);
  }
  fraO_[1] = std::make_unique<platform::Frame>(*fraO_[0], u"fraO", 1);
  platform::Frame& map = *fraO_[1];
  for (int i = 0; i < 4; ++i) optK_[size_t(i)] = std::make_unique<platform::OptionButton>(map, u"optK", i);
  for (int i = 4; i <= 6; ++i) {
    lblT_[size_t(i)] = std::make_unique<platform::Label>(map, u"lblT", i);
    txtJ_[size_t(i)] = std::make_unique<TextBox>(map, u"txtJ", i);
  }
  for (int i = 2; i <= 3; ++i) {
    lblT_[size_t(i)] = std::make_unique<platform::Label>(map, u"lblT", i);
    txtJ_[size_t(i)] = std::make_unique<TextBox>(map, u"txtJ", i);
  }
  cmdK_ = std::make_unique<platform::CommandButton>(map, u"cmdK", 0);
  for (int i = 7; i <= 8; ++i) {
    lblT_[size_t(i)] = std::make_unique<platform::Label>(map, u"lblT", i);
    txtJ_[size_t(i)] = std::make_unique<TextBox>(map, u"txtJ", i);
  }
  for (int i = 0; i < 2; ++i) {
    lblT_[size_t(9 + i)] = std::make_unique<platform::Label>(map, u"lblT", 9 + i);
    cboK_[size_t(i)] = std::make_unique<ComboBox>(map, u"cboK", i);
    cboK_[size_t(i)]->setStyle(platform::vbComboDropdownList);
  }
  for (int i = 0; i < 3; ++i) cmdB_[size_t(i)] = std::make_unique<platform::CommandButton>(*this, u"cmdB", i);
  // The handler is not attached yet, so this neither reports a change to Events nor opens the
  // picker.
  for (auto& t : txtJ_) t->setText(u"");
  setEvents(handler_.get());
  for (platform::Control* c : Controls()) c->setEvents(handler_.get());
}

frmMapItem::~frmMapItem() {
  // No event may reach the form once its members start to go, and the base Form outlives handler_.
  for (platform::Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
}

void frmMapItem::OnLoad() {
  // Stays false until the end of loading, because LoadLinkText fills the latitude and longitude
  // boxes on the way.
  loaded_ = false;
  events_.GetFont(*this);
  geo::WinFonWP::FontToControls(*this);
  hostapi::RestorePlace(host_, *this, kPositionName, 0, 0, runtime::CLng(Width()), runtime::CLng(Height()));
  geo::WinFonWP::GetFontCell(cell_, this, nullptr);
  const float W = float(cell_.FormCellWidth), H = float(cell_.FormCellHeight);

  // Sends the frame behind its siblings, so that it cannot cover the buttons placed on the form.
  fraO_[0]->ZOrder(1);
  cmdB_[0]->setDefault(true);
  cmdB_[0]->setFontBold(true);
  cmdB_[1]->setCancel(true);
  const char16_t* buttons[] = {u"OK", u"キャンセル", u"ヘルプ"};
  for (int i = 0; i < 3; ++i) cmdB_[size_t(i)]->setCaption(buttons[i]);
  cmdK_->setCaption(u"設定");

  // The page stays 0 if Events does not set it. Only the map page fills and places its controls;
  // the frame and buttons below are placed for other pages too.
  page_ = 0;
  events_.GetPage(page_);
  if (page_ == kMapPage) {
    setCaption(platform::App::Title() + u" - " + u"MapItem Property");
    // The restored left and top are kept while the size is fixed in cells, so a stored size has no
    // effect on this page.
    if (W > 0 && H > 0) Move(Left(), Top(), 25 * W, 35 * H);
    cmdK_->setCaption(u"参照");
    const char16_t* rows[] = {u"地名", u"ちめい", u"緯度", u"経度"};
    for (int i = 0; i < 4; ++i) lblT_[size_t(i)]->setCaption(rows[i]);
    BuildMapFrame();
    // Both lists must be complete before LoadLinkText, which looks up its values among their
    // entries.
    FillPalettes();
    PlaceControls();
    LoadLinkText();
  }
  if (W > 0 && H > 0) {
    const float iw = float(ScaleWidth()), ih = float(ScaleHeight());
    // The buttons start 20, 13.5 and 7 cells from the right edge and are 6 wide, which leaves one
    // cell free beside the last.
    fraO_[0]->Move(W, 0.5f * H, iw - 2 * W, ih - 3.5f * H);
    for (int i = 0; i < 3; ++i)
      cmdB_[size_t(i)]->Move(iw - (20 - 6.5f * i) * W, ih - 2.3f * H, 6 * W, 1.7f * H);
    // On the screen.
    const float sw = float(platform::Screen::Width()), sh = float(platform::Screen::Height());
    // Only the right and bottom edges are checked; a window reaching past one is pulled back to a
    // cell short of it.
    if (Left() + Width() > sw) setLeft(sw - Width() - W);
    if (Top() + Height() > sh) setTop(sh - Height() - H);
  }
  loaded_ = true;
}

void frmMapItem::BuildMapFrame() {
  fraO_[1]->setCaption(u"地図設定");
  const char16_t* captions[] = {u"緯度幅", u"経度幅", u"縮尺", u"方位", u"俯角", u"図法", u"パレット"};
  for (int i = 4; i <= 10; ++i) lblT_[size_t(i)]->setCaption(captions[i - 4]);
  // The order matters, as the index becomes option_: 0 nothing, 1 centre only, 2 centre and scale,
  // 3 centre and range.
  ustring options = u"指定なし,中心のみ,中心+縮尺,中心+範囲";
  for (int i = 0; i < 4; ++i) {
    optK_[size_t(i)]->setCaption(geo::WinHtml::CommaHead(options));
    options = geo::WinHtml::CommaTail(options);
  }
  ComboBox& prj = *cboK_[0];
  prj.Clear();
  prj.AddItem(kNone);
  prj.setItemData(prj.NewIndex(), 0);
  const geo::CMpmstr names;
  for (int16_t n = 0; n < geo::CMpmstr::Count; ++n) {
    prj.AddItem(names.prjstr(n, 0));
    // Item data is the projection number plus one, since 0 is taken by the entry for no choice;
    // projection 8 is stored as 9.
    prj.setItemData(prj.NewIndex(), n + 1);
  }
}

void frmMapItem::FillPalettes() {
  ComboBox& pal = *cboK_[1];
  pal.Clear();
  // Goes in before Events adds the palettes, so that index 0 is the fallback SelectContaining
  // relies on.
  pal.AddItem(kNone);
  events_.SetPalMname(pal);
  // Replaces the caption OnLoad gave this label, so the order of the two calls decides what is
  // shown.
  lblT_[0]->setCaption(u"タイトル");
  cmdK_->setVisible(true);
}

void frmMapItem::PlaceControls() {
  auto move = [&](platform::Control& c, float l, float t, float w, float h) {
    geo::WinFonWP::MoveByCell(cell_, c, l, t, w, h);
  };
  for (int i = 0; i < 2; ++i) {
    move(*lblT_[size_t(i)], 2, 2.3f + 2 * i, 3.5f, 1.5f);
    move(*txtJ_[size_t(i)], 6, 2.1f + 2 * i, 14, 1.5f);
  }
  move(*fraO_[1], 2, 7, 18, 21);
  for (int i = 0; i < 4; ++i) move(*optK_[size_t(i)], 2, 1.8f + 1.8f * i, 7, 1.5f);
  for (int i = 4; i <= 6; ++i) {
    // These labels start at 3.6 and step by 1.8, which lines them up with the second to fourth
    // options.
    move(*lblT_[size_t(i)], 9, 3.6f + 1.8f * (i - 4), 4.5f, 1.5f);
    move(*txtJ_[size_t(i)], 14, 3.4f + 1.8f * (i - 4), 2.5f, 1.5f);
  }
  move(*lblT_[2], 1, 9.8f, 4, 1.5f);
  move(*lblT_[3], 1, 11.8f, 4, 1.5f);
  move(*txtJ_[2], 5.5f, 9.6f, 7, 1.5f);
  move(*txtJ_[3], 5.5f, 11.6f, 7, 1.5f);
  move(*cmdK_, 13, 10.1f, 3.5f, 2.5f);
  move(*lblT_[7], 0.5f, 13.8f, 4.5f, 1.5f);
  move(*txtJ_[7], 5.5f, 13.6f, 3, 1.2f);
  move(*lblT_[8], 8.5f, 13.8f, 4.5f, 1.5f);
  move(*txtJ_[8], 13.5f, 13.6f, 3, 1.2f);
  move(*lblT_[9], 0.5f, 15.8f, 4.5f, 1.5f);
  move(*cboK_[0], 5.5f, 15.6f, 11, 1.5f);
  move(*lblT_[10], 0.5f, 17.8f, 4.5f, 1.5f);
  move(*cboK_[1], 5.5f, 17.6f, 11, 1.5f);
}

void frmMapItem::LoadLinkText() {
  ustring fname, title, attrs, lat, lon;
  events_.GetFileProp(fname, title, attrs, lat, lon);
  // Later finds override earlier ones: a position gives 1, a scale 2, and a height with a width 3.
  // A link holding all of them therefore opens as 3, with the scale still in its box.
  int option = 0;
  auto value = [&](const char16_t* name) { return geo::WinHtml::GetAttrValue(attrs, name); };
  if (!lat.empty() && !lon.empty()) {
    txtJ_[2]->setText(lat);
    txtJ_[3]->setText(lon);
    option = 1;
  }
  if (const ustring v = value(u"BAI="); !v.empty()) {
    txtJ_[6]->setText(v);
    option = 2;
  }
  if (const ustring v = value(u"IDOH="); !v.empty()) {
    txtJ_[4]->setText(v);
    // Without a width the height is shown in its box, but the option stays what it was.
    if (const ustring k = value(u"KEIW="); !k.empty()) {
      txtJ_[5]->setText(k);
      option = 3;
    }
  }
  if (const ustring v = value(u"HOUI="); !v.empty()) txtJ_[7]->setText(v);
  if (const ustring v = value(u"FUKAKU="); !v.empty()) txtJ_[8]->setText(v);
  SelectContaining(*cboK_[0], value(u"PROJECTION="));
  SelectContaining(*cboK_[1], value(u"MAPPALFILE="));
  optK_[size_t(option)]->setValue(true);
  // Called directly so that enabling the boxes does not depend on setValue raising a click.
  ChooseOption();
}

void frmMapItem::SelectContaining(ComboBox& cbo, const ustring& value) {
  // The first entry whose text holds the value; none (or no value): the
  // first entry, "-(指定なし)".
  int chosen = 0;
  // A part of the entry is enough to match, because a palette entry holds more than the stored
  // value. With several matches the first in list order wins.
  const ustring v = runtime::Trim(value);
  if (!v.empty())
    for (int i = 0; i < cbo.ListCount(); ++i)
      if (runtime::Trim(cbo.List(i)).find(v) != ustring::npos) {
        chosen = i;
        break;
      }
  if (cbo.ListCount() > 0) cbo.setListIndex(chosen);
}

void frmMapItem::ChooseOption() {
  // If no option is set, option_ keeps its earlier value.
  for (int i = 0; i < 4; ++i)
    if (optK_[size_t(i)]->Value()) {
      option_ = i;
      break;
    }
  auto enable = [](TextBox& box, bool on) {
    box.setEnabled(on);
    box.setBackColor(on ? kWindowBack : kButtonFace);
  };
  enable(*txtJ_[2], option_ >= 1);
  enable(*txtJ_[3], option_ >= 1);
  cmdK_->setEnabled(option_ >= 1);
  // Switching a box off leaves its text in place, so it returns when the option is chosen again;
  // MakeLinkText skips it meanwhile.
  enable(*txtJ_[4], option_ == 3);
  enable(*txtJ_[5], option_ == 3);
  enable(*txtJ_[6], option_ == 2);
  enable(*txtJ_[7], true);
  enable(*txtJ_[8], true);
}

void frmMapItem::ChoosePosition() {
  ustring lat, lon;
  bool found = false;
  events_.IdoKdoSet(lat, lon, found);
  // When nothing was picked, both boxes keep their text, including a character just typed.
  if (!found) return;
  loaded_ = false;  // this filling opens no dialog of its own
  txtJ_[2]->setText(lat);
  txtJ_[3]->setText(lon);
  loaded_ = true;
}

ustring frmMapItem::MakeLinkText() {
  ustring text;
  if (page_ != kMapPage) return text;
  if (option_ >= 1) {
    ustring pos;
    // The position text comes from Events and not from the two boxes, which here only display it.
    events_.GetFilePosStr(pos);
    text += u" " + pos;
  }
  if (option_ == 2 && !txtJ_[6]->Text().empty()) text += Quoted(u"BAI=", txtJ_[6]->Text());
  // Height and width are written as a pair or not at all, matching what LoadLinkText needs to
  // choose option 3.
  if (option_ == 3 && !txtJ_[4]->Text().empty() && !txtJ_[5]->Text().empty())
    text += Quoted(u"IDOH=", txtJ_[4]->Text()) + Quoted(u"KEIW=", txtJ_[5]->Text());
  if (!txtJ_[7]->Text().empty()) text += Quoted(u"HOUI=", txtJ_[7]->Text());
  if (!txtJ_[8]->Text().empty()) text += Quoted(u"FUKAKU=", txtJ_[8]->Text());
  const ustring prj = cboK_[0]->Text();
  // The entry for no choice begins with a minus sign, so the first character tells it from a real
  // one and no attribute is written.
  if (!prj.empty() && prj[0] != u'-') text += Quoted(u"PROJECTION=", prj);
  const ustring pal = cboK_[1]->Text();
  // Only the part in parentheses is written for a palette; SelectContaining can find the entry by
  // it on the next load.
  if (!pal.empty() && pal[0] != u'-')
    text += Quoted(u"MAPPALFILE=", geo::WinHtml::MidBetween(pal, u"(", u")", u"IN"));
  return text;
}

void frmMapItem::ButtonClicked(int i) {
  if (i == 0) {
    if (page_ == kMapPage) {
      // The text is built and handed over before Unload, while the boxes can still be read. On
      // other pages OK just closes, without calling SetOk.
      const ustring text = MakeLinkText();
      events_.OkFileProp(txtJ_[1]->Text(), text);
      events_.SetOk(true);
    }
    Unload();
  } else if (i == 1) {
    events_.SetOk(false);
    Unload();
  } else if (i == 2) {
    events_.ShowHelp(*this);
  }
}

}  // namespace mapextras
