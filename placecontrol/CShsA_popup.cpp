// The manager's popup over the map (its rows and what a picked row does)
// and the information pane.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "geo/CZahyo.h"
#include "hostapi/Codes.h"
#include "placecontrol/CShsA.h"
#include "placecontrol/CShsA_sinks.h"
#include "placeui/CShsAEdit.h"
#include "placeui/CShsJhyoji.h"
#include "placeui/CShsPop.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Number.h"

namespace placecontrol {

using runtime::ustring;

namespace {

// Upper limit on the items that PpNearItems and PpNearGroups ask NearListAtPopup for.
constexpr int16_t kNearPopupMax = 50;

}  // namespace

// ---- Popups and the information pane ------------------------------------------------------------

void CShsA::PicPopInit(platform::PictureBox* picPop, platform::PictureBox* mappop) {
  // Without picPop no popup can be created, while the map picture may be null, as PopupPick tests
  // for it. Neither picture is freed by the code here.
  picPop_ = picPop;
  mapPic_ = mappop;
}

// Replaces an earlier popup object with a fresh one but puts no rows in it; the caller follows
// with one of the Pop_Show calls. relay_ must exist by now.
void CShsA::PopupCreate() {
  if (!picPop_) return;
  poX_ = std::make_unique<placeui::CShsPop>(*relay_);
  poX_->setPic(picPop_);
  poX_->setMappic(mapPic_);
  popupShown_ = true;
}

void CShsA::PopupClose() {
  if (!picPop_) return;
  picPop_->setVisible(false);
  popupShown_ = false;
  // From here poX_ is null, so PicPopMain ignores further mouse events, and whatever a caller
  // still needs from the popup must be read before the close.
  poX_.reset();
  if (form_) form_->Refresh();
}

void CShsA::Pop_Show_Menu(int32_t X, int32_t y, int16_t sx, int32_t item) {
  if (popupShown_ && poX_) poX_->Pop_Show_Menu(X, y, sx, item);
}

// Counts ticks until the popup closes by itself. While the pointer is over it the count is
// refilled, for example to 30 ticks with a timint of 100. The lower bound of 1 prevents a division
// by zero.
void CShsA::PicPopTimer(int16_t timint, bool picpopmousest) {
  if (!picPop_ || !picPop_->Visible()) return;
  if (picpopmousest)
    follow_.popupCountdown = runtime::CInt(3000.0 / std::max<int16_t>(timint, 1));
  else
    --follow_.popupCountdown;
  if (follow_.popupCountdown <= 0) {
    follow_.popupCountdown = 0;
    PopupClose();
  }
}

// Mode 1 is a move over the rows and mode 2 a click: button 1 picks the row under y, button 2
// closes the popup.
void CShsA::PicPopMain(int16_t mode, int16_t Button, float X, float y, int16_t Plvofset) {
  if (!poX_) return;
  if (mode == 1) poX_->Pop_PicMove(y);
  if (mode == 2 && Button == 1) PopupPick(X, y, Plvofset);
  if (mode == 2 && Button == 2) PopupClose();
}

// Maps the first five characters of a row's code to the method that runs it. A new word must be
// exactly five characters long, or PopupPick will never match it.
const std::vector<CShsA::PopupRow>& CShsA::PopupActions() {
  static const std::vector<PopupRow> rows = {
      {u"PEXEC", &CShsA::PpExec},      {u"PSENG", &CShsA::PpEngines},    {u"NEARL", &CShsA::PpNearList},
      {u"NEARI", &CShsA::PpNearItems}, {u"NEARG", &CShsA::PpNearGroups}, {u"GRPNO", &CShsA::PpPending},
      {u"ITEMN", &CShsA::PpItem},      {u"MYDAT", &CShsA::PpAddItem},    {u"SEYAH", &CShsA::PpSearch0},
      {u"SEGOO", &CShsA::PpSearch1},   {u"SEINF", &CShsA::PpSearch2},    {u"QBLMN", &CShsA::PpPostal},
      {u"QBLP=", &CShsA::PpPostCode},  {u"QBLT=", &CShsA::PpAreaCode},
  };
  return rows;
}

// Splits the code of the picked row into a five-character word and a parameter, so "ITEMN12" gives
// ITEMN and "12". TITLE and PPROP return early and leave the popup open; a word that is not in the
// table only closes it.
void CShsA::PopupPick(float X, float y, int16_t Plvofset) {
  Pick p;
  const ustring code = poX_->Pop_PicUp(y, p.value);
  const ustring word = code.substr(0, 5);
  p.param = code.size() > 5 ? code.substr(5) : ustring();
  p.level = Plvofset;
  if (word == u"TITLE") return;
  if (word == u"PPROP") {
    edit_->ItemPropertyPop(p.value);
    return;
  }
  // Where the row lay, in the map picture's units, read before the close.
  double left = picPop_->Left(), top = picPop_->Top();
  if (mapPic_) {
    left = mapPic_->ScaleX(left, platform::vbTwips, -1) + mapPic_->ScaleLeft();
    top = mapPic_->ScaleY(top, platform::vbTwips, -1) + mapPic_->ScaleTop();
  }
  p.x = left + X;
  p.y = top + y;
  // Closed before the action runs, because many actions open a new popup through NewPopup and a
  // later close would destroy that one. All they need is already in p.
  PopupClose();
  for (const PopupRow& r : PopupActions())
    if (word == r.word) return (this->*r.run)(p);
}

// Needs picPop_ to be set, since PopupCreate makes nothing without it. The actions come through
// PopupPick, which has already used that picture.
placeui::CShsPop& CShsA::NewPopup() {
  PopupCreate();
  return *poX_;
}

void CShsA::PpExec(const Pick& p) {
  const int32_t n = LeadingLong(p.param);
  // Only links 1 to 3 are opened; other numbers are ignored.
  if (n >= 1 && n <= 3) edit_->ItemLinkOpenSx(p.value, static_cast<int16_t>(n));
}

void CShsA::PpEngines(const Pick& p) {
  if (CShsData* s = Slot(sxno())) NewPopup().Pop_Show_SE(p.x, p.y, sxno(), Itemno(), *s);
}

void CShsA::PpNearList(const Pick&) {
  // Works on copies because PicXYtoLht converts in place, and the stored mouse position must stay
  // in picture units. The text takes y first, then x.
  int32_t x = mouseDownX_, y = mouseDownY_;
  events_.PicXYtoLht(x, y);
  cboNewFile_ = u"zar://+near=" + runtime::CStr(geo::CZahyo::LHTtoHT(y)) + u"," +
                runtime::CStr(geo::CZahyo::LHTtoHT(x));
}

void CShsA::PpNearItems(const Pick& p) {
  std::vector<int16_t> sx;
  std::vector<int32_t> it;
  bool inJapan = false;
  const int16_t n = NearListAtPopup(kNearPopupMax, sx, it, inJapan, p.level);
  NewPopup().Pop_Show_Item(p.x, p.y, n, sx, it);
}

void CShsA::PpNearGroups(const Pick& p) {
  std::vector<int16_t> sx;
  std::vector<int32_t> it, builtIn;
  bool inJapan = false;
  const int16_t n = NearListAtPopup(kNearPopupMax, sx, it, inJapan, p.level);
  // Keeps the items of slot 0 only. The limit applies before this filter: if 50 items are found
  // and 20 are from slot 0, the popup gets 20.
  for (int16_t i = 0; i < n; ++i)
    if (sx[static_cast<size_t>(i)] == 0) builtIn.push_back(it[static_cast<size_t>(i)]);
  NewPopup().Pop_Show_Grp(p.x, p.y, static_cast<int32_t>(builtIn.size()), builtIn, inJapan);
}

void CShsA::PpPending(const Pick& p) { cboNewFile_ = p.param; }

void CShsA::PpItem(const Pick& p) {
  selectedOnMap_ = false;
  const int32_t item = LeadingLong(p.param);
  // The counter brackets both setters, so the change is announced once, after slot and item agree
  // again.
  ++selecting_;
  inoX_.setSxno(p.value);
  inoX_.setItemno(item);
  --selecting_;
  AnnounceSlotChange();
  if (const CShsData* s = Slot(p.value)) {
    int32_t x = s->Get_Shspx(item), y = s->Get_Shspy(item);
    float bai = 0;
    events_.LHTtoPICXY(x, y, bai);
    // Moves the stored mouse position to the item, so a near search or an added item picked from
    // the next popup starts from the item instead of the original click.
    mouseDownX_ = x, mouseDownY_ = y;
  }
  NewPopup().Pop_Show_Menu(p.x, p.y, sxno(), Itemno());
}

void CShsA::PpAddItem(const Pick&) {
  edit_->ItemAddAtPoint(sxno(), mouseDownX_, mouseDownY_);
}

void CShsA::PpPostal(const Pick& p) {
  if (CShsData* s0 = Slot(0)) NewPopup().Pop_Show_Qbl(p.x, p.y, 0, Itemno(), *s0);
}

void CShsA::Lookup(int32_t pval, const Pick& p) { events_.Command(hostapi::kEvLookup, pval, p.param); }

void CShsA::InfoPaneShow(int16_t scroll) {
  placeui::CShsJhyoji painter;
  int16_t value = scroll, height = 0;
  // The painter gets a copy of the item shown last, and the stored number is replaced only after
  // the painting and the event. The scroll value and height it hands back go on to the host.
  int32_t last = follow_.lastShownItem;
  painter.ShsJohoHyoji(Itemno(), johopic_, last, Slot(sxno()), value, height);
  events_.ShsJohoHyoji(value, height);
  follow_.lastShownItem = Itemno();
}

}  // namespace placecontrol
