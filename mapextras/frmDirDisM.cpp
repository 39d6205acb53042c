/*
 * Keeps a position and a bearing and distance from a start point in step while either side is
 * being edited. One Handler receives the events of the form and its controls and passes them on to
 * the form; an edit ends in BoxChanged, which reads the boxes, has Events do the conversion and
 * writes the other side. The boxes themselves hold the current values, so each calculation parses
 * them afresh. Two guards, one for the position sets and one for bearing and distance, stop
 * written results from counting as new edits. OnLoad has to measure the font cell before sizes and
 * places can be worked out.
 */
#include "mapextras/frmDirDisM.h"
#include "mapextras/modNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geo/CZahyo.h"
#include "platform/Application.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapextras {

using platform::Frame;
using platform::Label;
using platform::TextBox;
using runtime::ustring;

namespace {

// One numbering covers both box arrays, so a number below kBearing means a latitude or longitude
// box, and txt1 index 1 becomes 13.
constexpr int kBoxes = 14;  // txtIk 0-11, then the bearing and distance boxes
constexpr int kBearing = 12, kDistance = 13;

// What each box last accepted, kept for the program's life.
std::array<ustring, kBoxes>& LastTexts() {
  // A local static is shared by every instance of the dialog and outlives each of them.
  static std::array<ustring, kBoxes> texts;
  return texts;
}

using modNumbers::LeadingNumber;

// A box's number written with the picture ("00", "000", "000.0").
ustring Formatted(const ustring& text, std::u16string_view picture) {
  return runtime::Format(LeadingNumber(text), picture);
}

// NaN, infinities and magnitudes above 2e9 become "0" before the conversion, which keeps CLng
// inside the 32-bit range (up to 2147483647).
ustring Whole(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return u"0";
  return runtime::CStr(static_cast<long long>(runtime::CLng(v)));
}

// Minutes or seconds as two digits, so that "5" minutes are 05 and not 50.
ustring TwoDigits(const ustring& text) {
  // Fix cuts the fraction and fabs drops the sign, so "-5" also gives "05" and the joined D.MMSS
  // text holds digits only after its point.
  return runtime::Format(std::fabs(runtime::Fix(LeadingNumber(text))), u"00");
}

}  // namespace

// Holds a plain reference back to the form that owns it. The sender is told apart by its type or
// its name, because one object serves all controls.
struct frmDirDisM::Handler : platform::FormEvents {
  frmDirDisM& f;
  explicit Handler(frmDirDisM& form) : f(form) {}
  void Load(platform::Form&) override { f.OnLoad(); }
  void Resize(platform::Control& c) override {
    // The handler is shared with the child controls, so the sender is compared with the form
    // itself before laying out.
    if (&c == &f) f.Layout();
  }
  void Unload(platform::Form&, int16_t&) override {
    ustring name = kPositionName;
    f.host_.IniPutForm(&f, name);
  }
  void Change(platform::Control& c) override {
    // Text set by code can arrive here just like typing, which is why BoxChanged looks at the
    // guards first.
    if (auto* box = dynamic_cast<TextBox*>(&c)) f.BoxChanged(*box);
  }
  void GotFocus(platform::Control& c) override {
    if (auto* box = dynamic_cast<TextBox*>(&c)) {
      // Selecting the whole text lets the first key typed replace it, which suits boxes this
      // short.
      box->setSelStart(0);
      box->setSelLength(runtime::Len(box->Text()));
    }
  }
  void LostFocus(platform::Control& c) override {
    if (auto* box = dynamic_cast<TextBox*>(&c)) f.BoxLeft(*box);
  }
  void Click(platform::Control& c) override {
    if (c.Name() == u"lblNs") f.LabelClicked(c.Index());
    if (c.Name() == u"cmdB") f.ButtonClicked(c.Index());
  }
};

frmDirDisM::frmDirDisM(Events& events, hostapi::HostServices& host)
    : platform::Form(u"frmDirDisM"), events_(events), host_(host), handler_(std::make_unique<Handler>(*this)) {
  setBorderStyle(platform::vbFixedDouble);
  setMinButton(false);
  setMaxButton(false);
  // Made in tab order: the position set, the buttons, the start set, the
  // bearing and the distance.
  for (int s = 0; s < 2; ++s) {
    fra0_[size_t(s)] = std::make_unique<Frame>(*this, u"fra0", s);
    Frame& fr = *fra0_[size_t(s)];
    for (int i = 0; i < 2; ++i) {
      // Labels count two to a set: even numbers are latitude, odd ones longitude. Set 1 therefore
      // has labels 2 and 3, and boxes 6 to 11.
      const int e = 2 * s + i;
      lblIK_[size_t(e)] = std::make_unique<Label>(fr, u"lblIK", e);
      lblNs_[size_t(e)] = std::make_unique<Label>(fr, u"lblNs", e);
      lblDo_[size_t(e)] = std::make_unique<Label>(fr, u"lblDo", e);
      lblFun_[size_t(e)] = std::make_unique<Label>(fr, u"lblFun", e);
    }
    for (int i = 0; i < 6; ++i)
      txtIk_[size_t(6 * s + i)] = std::make_unique<TextBox>(fr, u"txtIk", 6 * s + i);
    if (s == 0)
      for (int i = 0; i < 4; ++i) cmdB_[size_t(i)] = std::make_unique<platform::CommandButton>(fr, u"cmdB", i);
  }
  for (int i = 0; i < 2; ++i) {
    lbl1_[size_t(i)] = std::make_unique<Label>(*fra0_[1], u"lbl1", i);
    txt1_[size_t(i)] = std::make_unique<TextBox>(*fra0_[1], u"txt1", i);
  }
  // Done before the handler is attached, so emptying the boxes starts no recomputation and leaves
  // the remembered texts alone.
  for (auto& b : txtIk_) b->setText(u"");
  cmdB_[0]->setDefault(true);
  cmdB_[1]->setCancel(true);
  setEvents(handler_.get());
  for (platform::Control* c : Controls()) c->setEvents(handler_.get());
}

frmDirDisM::~frmDirDisM() {
  // Detached first so that no event reaches a form already being destroyed. The base Form outlives
  // handler_ and must not keep a pointer to it.
  for (platform::Control* c : Controls()) c->setEvents(nullptr);
  setEvents(nullptr);
}

void frmDirDisM::ForgetLastTexts() { LastTexts().fill(ustring()); }

void frmDirDisM::OnLoad() {
  platform::Screen::setMousePointer(platform::vbHourglass);
  events_.GetFont(*this);
  geo::WinFonWP::FontToControls(*this);
  // Comes after FontToControls so that the slightly smaller size of the start boxes is the one
  // that stays.
  for (int i = 6; i < 12; ++i) txtIk_[size_t(i)]->setFontSize(FontSize() * 0.95f);
  const char16_t* rows[] = {u"緯度", u"経度"};
  for (int e = 0; e < 4; ++e) {
    lblIK_[size_t(e)]->setCaption(rows[e % 2]);
    lblDo_[size_t(e)]->setCaption(u".");
    lblFun_[size_t(e)]->setCaption(u"'");
    lblNs_[size_t(e)]->setCaption(u"");
  }
  const char16_t* buttons[] = {u"ＯＫ", u"ｷｬﾝｾﾙ", u"地名で設定(&N)", u"方位距離で設定(&D)"};
  for (int i = 0; i < 4; ++i) cmdB_[size_t(i)]->setCaption(buttons[i]);
  lbl1_[0]->setCaption(u"方位(Deg)");
  fra0_[0]->setCaption(u"");
  fra0_[1]->setCaption(u"指定位置からの方位距離で設定");
  setCaption(u"緯度経度設定");

  // Measured once the font is in place; ShowDirDisPart and Layout below multiply by this cell.
  geo::WinFonWP::GetFontCell(cell_, this, nullptr);
  ustring name = kPositionName;
  int32_t l = runtime::CLng(Left()), t = runtime::CLng(Top()), w = runtime::CLng(Width()),
          h = runtime::CLng(Height());
  host_.IniGetForm(this, name, l, t, w, h);

  int32_t x = 0, y = 0;
  events_.GetP(x, y);
  // Both sets begin at the same point, which agrees with the zero bearing and distance filled in
  // next.
  ShowPosition(0, x, y);
  ShowPosition(1, x, y);
  dirGuard_ = true;
  Fill(kBearing, u"000.0");
  Fill(kDistance, u"0");
  dirGuard_ = false;

  int16_t mile = 0, shown = 0;
  events_.GetStatus(mile, shown);
  // The flag only picks the unit in the caption; distances pass to and from Events without
  // conversion here.
  mile_ = mile != 0;
  ShowDirDisPart(shown != 0);
  lbl1_[1]->setCaption(ustring(u"距離") + u"(" + (mile_ ? u"mile" : u"Km") + u")");
  Layout();
  platform::Screen::setMousePointer(platform::vbDefault);
}

void frmDirDisM::Layout() {
  const float W = float(cell_.FormCellWidth), H = float(cell_.FormCellHeight);
  // Without a measured cell there is nothing to place by, and the width is divided by W just
  // below.
  if (W <= 0 || H <= 0) return;
  auto move = [&](platform::Control& c, float l, float t, float w, float h) {
    geo::WinFonWP::MoveByCell(cell_, c, l, t, w, h);
  };
  // The floor of 15 cells keeps the frames at least 13 cells wide in a very narrow window.
  const float usable = std::max(float(ScaleWidth()) / W, 15.0f);
  move(*fra0_[0], 1, 1, usable - 2, 9);
  move(*fra0_[1], 1, 11, usable - 2, 6);
  for (int s = 0; s < 2; ++s) {
    for (int row = 0; row < 2; ++row) {
      // For the longitude row of the start set, s = 1 and row = 1 give label 3 and boxes 9 to 11,
      // at 3.5 cells from the frame's top.
      const int e = 2 * s + row, b = 6 * s + 3 * row;
      const float top = 1.5f + 2 * row;
      move(*lblIK_[size_t(e)], 1.5f, top + 0.2f, 2.2f, 1.2f);
      move(*lblNs_[size_t(e)], 3.8f, top + 0.1f, 1, 1.4f);
      move(*txtIk_[size_t(b)], 5, top, 2.5f, 1.6f);
      move(*lblDo_[size_t(e)], 7.8f, top + 0.2f, 0.6f, 1.2f);
      move(*txtIk_[size_t(b + 1)], 8.5f, top, 2, 1.6f);
      move(*lblFun_[size_t(e)], 10.8f, top + 0.2f, 0.6f, 1.2f);
      move(*txtIk_[size_t(b + 2)], 11.5f, top, 2, 1.6f);
    }
  }
  move(*cmdB_[0], 3.5f, 6, 5, 2);
  move(*cmdB_[1], 9, 6, 5, 2);
  move(*cmdB_[2], 16, 1.5f, 10, 1.6f);
  move(*cmdB_[3], 16, 3.5f, 10, 1.6f);
  move(*lbl1_[0], 15, 1.8f, 4.5f, 1.2f);
  move(*txt1_[0], 19.5f, 1.5f, 3.5f, 1.6f);
  move(*lbl1_[1], 15, 3.8f, 4.5f, 1.2f);
  move(*txt1_[1], 19.5f, 3.5f, 3.5f, 1.6f);
}

void frmDirDisM::ShowDirDisPart(bool shown) {
  shown_ = shown;
  const float W = float(cell_.FormCellWidth), H = float(cell_.FormCellHeight);
  if (W > 0 && H > 0) Move(Left(), Top(), 30 * W, (shown ? 19.5f : 12.0f) * H);
  // Only the boxes change visibility, which also keeps the focus out of them. The lower frame
  // starts at cell 11, at the foot of the shorter 12-cell window.
  for (int i = 6; i < 12; ++i) txtIk_[size_t(i)]->setVisible(shown);
  for (auto& b : txt1_) b->setVisible(shown);
}

void frmDirDisM::ShowPosition(int set, int32_t x, int32_t y) {
  // The earlier guard state is put back at the end, so a caller that already holds the guard does
  // not lose it here.
  const bool was = posGuard_;
  posGuard_ = true;
  const ustring lat = geo::CZahyo::FormIdoNS(y, 1), lon = geo::CZahyo::FormKdoEW(x, 1);
  const int b = 6 * set, l = 2 * set;
  lblNs_[size_t(l)]->setCaption(runtime::Mid(lat, 1, 1));
  lblNs_[size_t(l + 1)]->setCaption(runtime::Mid(lon, 1, 1));
  // The pieces are cut at fixed columns: latitude has its degrees at 2-3, minutes at 5-6 and
  // seconds at 8-9. The third degree digit of a longitude moves its minutes and seconds one place
  // right.
  const ustring parts[6] = {runtime::Mid(lat, 2, 2), runtime::Mid(lat, 5, 2), runtime::Mid(lat, 8, 2),
                            runtime::Mid(lon, 2, 3), runtime::Mid(lon, 6, 2), runtime::Mid(lon, 9, 2)};
  for (int i = 0; i < 6; ++i) Fill(b + i, parts[i]);
  posGuard_ = was;
}

void frmDirDisM::ReadPosition(int set, int32_t& x, int32_t& y) const {
  const int b = 6 * set, l = 2 * set;
  auto axis = [&](int first, const ustring& hemisphere, char16_t plus, char16_t minus) {
    const ustring text = txtIk_[size_t(first)]->Text() + u"." + TwoDigits(txtIk_[size_t(first + 1)]->Text()) +
                         TwoDigits(txtIk_[size_t(first + 2)]->Text());
    // A typed sign is ignored, as the hemisphere label alone decides it. Boxes 35, 5 and 7 join to
    // "35.0507", which under "S" becomes -35.0507; a label showing neither letter gives 0.
    double v = std::fabs(LeadingNumber(text));
    if (hemisphere == ustring(1, minus))
      v = -v;
    else if (hemisphere != ustring(1, plus))
      v = 0;
    // The clamp bounds what the conversion gets, yet 360 is still beyond both limits tested for
    // the OK button, so a longitude of 999 is not turned into an acceptable one.
    return static_cast<float>(std::clamp(v, -360.0, 360.0));
  };
  const float lat = axis(b, lblNs_[size_t(l)]->Caption(), u'N', u'S');
  const float lon = axis(b + 3, lblNs_[size_t(l + 1)]->Caption(), u'E', u'W');
  geo::CZahyo::HTtoLHTA(lat, lon, x, y);
}

int frmDirDisM::BoxNumber(const TextBox& box) {
  return box.Name() == u"txt1" ? kBearing + box.Index() : box.Index();
}

long frmDirDisM::Limit(int number) {
  if (number >= kBearing) return 5;
  // The remainder is 3 for boxes 3 and 9, the longitude degrees of the two sets.
  return number % 6 == 3 ? 3 : 2;
}

void frmDirDisM::BoxChanged(TextBox& box) {
  const int n = BoxNumber(box);
  if (n < 0 || n >= kBoxes) return;
  const bool position = n < kBearing;
  // Each guard silences its own group only, so results written to one group never start the
  // opposite calculation.
  if (position ? posGuard_ : dirGuard_) return;
  const long limit = Limit(n);
  ustring& last = LastTexts()[size_t(n)];
  // A fourth character in box 3, as in "1390", brings back "139". The method then carries on and
  // recomputes from the restored text.
  if (runtime::Len(box.Text()) > limit) {
    // Refused: the last accepted text comes back, without a round of its own.
    bool& guard = position ? posGuard_ : dirGuard_;
    guard = true;
    box.setText(last);
    box.setSelStart(std::min<long>(limit, runtime::Len(last)));
    guard = false;
  }
  // Boxes 0-5 write to 12-13, and boxes 6-13 write to 0-5, so a recomputation does not overwrite
  // the box being typed in.
  if (n < 6)
    DirDisFromPos();
  else
    PosFromDirDis();
  last = box.Text();
}

void frmDirDisM::BoxLeft(TextBox& box) {
  const int n = BoxNumber(box);
  // The distance stays as typed. For bearings below 1000 the picture "000.0" gives five
  // characters, just what Limit allows.
  if (n == kDistance || n < 0 || n >= kBoxes) return;
  if (n == kBearing)
    box.setText(Formatted(box.Text(), u"000.0"));
  else
    box.setText(Formatted(box.Text(), Limit(n) == 3 ? u"000" : u"00"));
}

void frmDirDisM::LabelClicked(int i) {
  if (i < 0 || i > 3) return;
  Label& l = *lblNs_[size_t(i)];
  const bool latitude = i % 2 == 0;
  const ustring plus = latitude ? u"N" : u"E", minus = latitude ? u"S" : u"W";
  // Any caption other than the plus letter, an empty one included, turns into the plus letter.
  l.setCaption(l.Caption() == plus ? minus : plus);
}

void frmDirDisM::ButtonClicked(int i) {
  int32_t x = 0, y = 0;
  switch (i) {
    case 0: {
      ReadPosition(0, x, y);
      // Past a pole or beyond the date line there is no map to move to: say
      // so and keep the dialog open for a mend.
      const char16_t* bad = std::abs(y) > 900000    ? u"緯度は90度以内で入力してください。"
                            : std::abs(x) > 1800000 ? u"経度は180度以内で入力してください。"
                                                    : nullptr;
      if (bad) {
        platform::MsgBox(bad, platform::vbOKOnly | platform::vbExclamation, ustring(u"緯度経度設定"));
        break;
      }
      events_.Ok(x, y);
      Unload();
      break;
    }
    case 1:
      Unload();
      break;
    case 2: {
      bool found = false;
      events_.Shssel(x, y, found);
      // A place that was found goes straight to Ok without passing through the boxes; otherwise
      // the dialog stays as it was.
      if (found) {
        events_.Ok(x, y);
        Unload();
      }
      break;
    }
    case 3:
      ShowDirDisPart(!shown_);
      break;
    default:
      break;
  }
}

void frmDirDisM::DirDisFromPos() {
  int32_t sx = 0, sy = 0, tx = 0, ty = 0;
  ReadPosition(1, sx, sy);
  ReadPosition(0, tx, ty);
  // Zeros stand if Events leaves the results untouched, as its default implementation does.
  double dir = 0, dis = 0;
  events_.GetDirDisbyPos(sx, sy, tx, ty, dir, dis);
  ShowDirDis(dir, dis);
}

void frmDirDisM::ShowDirDis(double dir, double dis) {
  // Without the guard, the rounded bearing and distance would be used to recompute the position
  // and replace what the user has just typed.
  dirGuard_ = true;
  Fill(kBearing, Whole(dir));
  Fill(kDistance, Whole(dis));
  dirGuard_ = false;
}

void frmDirDisM::Fill(int number, const ustring& text) {
  // What the dialog shows counts as accepted: a refused key brings it back.
  TextBox& box = number >= kBearing ? *txt1_[size_t(number - kBearing)] : *txtIk_[size_t(number)];
  // Length is not checked here, and the caller must hold the guard of the box's group, or this
  // write would be handled as an edit.
  box.setText(text);
  LastTexts()[size_t(number)] = text;
}

void frmDirDisM::PosFromDirDis() {
  int32_t sx = 0, sy = 0, rx = 0, ry = 0;
  ReadPosition(1, sx, sy);
  // Presetting the result to the start point means that an Events which computes nothing yields
  // the start itself.
  rx = sx;
  ry = sy;
  events_.GetPosbyDirDis(sx, sy, LeadingNumber(txt1_[0]->Text()), LeadingNumber(txt1_[1]->Text()),
                         rx, ry);
  ShowPosition(0, rx, ry);
}

}  // namespace mapextras
