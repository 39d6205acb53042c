// The renderer's state: pictures, colours, the place-name palette with its
// relayed events, the item records and the per-MarkSlot arrays.
#include "composite/CMapShsMk.h"

#include "geo/CPolyPrn.h"
#include "hostapi/Codes.h"
#include "platform/Application.h"
#include "runtime/Error.h"

namespace composite {

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr int kMarkCell = 16;  // pixels of one cell of the mark sheet

// An array sized to 0..n accepts n and refuses n + 1; one never sized refuses 0 as well.
void CheckIndex(int32_t index, std::size_t size) {
  if (index < 0 || std::size_t(index) >= size) throw runtime::Error(runtime::ErrSubscript);
}

// Sizes an array to 0..n, keeping what it held.
template <class V>
void Redim(V& v, int32_t n) {
  // n is the highest index, not the count: 5 gives six elements. A smaller n than before drops the
  // tail.
  if (n < 0) throw runtime::Error(runtime::ErrSubscript);
  v.resize(std::size_t(n) + 1);
}

}  // namespace

// The palette reports to this object, which passes its events on to the owner.
CMapShsMk::CMapShsMk() { pal_.setEvents(this); }

// Detached while the palette still exists, so it raises nothing into an object that is going away.
CMapShsMk::~CMapShsMk() { pal_.setEvents(nullptr); }

// Accepts null, which only forgets the sheet. Otherwise the picture keeps its place and shrinks to
// one cell, 16 pixels each way; without a border the whole of it is drawing area.
void CMapShsMk::setMarkbuf(platform::PictureBox* pic) {
  markbuf_ = pic;
  if (!pic) return;
  pic->setVisible(false);
  pic->setAutoRedraw(true);
  pic->setScaleMode(platform::vbPixels);
  pic->setBorderStyle(0);
  pic->Move(pic->Left(), pic->Top(), float(kMarkCell * platform::Screen::TwipsPerPixelX()),
            float(kMarkCell * platform::Screen::TwipsPerPixelY()));
}

// ---- the place-name palette ----------------------------------------------------

void CMapShsMk::PalSet(ustring_view folder, ustring_view fileName, ustring_view defaultFont,
                       int16_t count, ustring_view partStrings, ustring_view partKinds) {
  pal_.setMax(count);
  // Naming the extension also resets the current file; only the first
  // set-up may do that, later ones keep the file they are not given.
  if (!extensionSet_) pal_.setKakucho(u"pas");
  extensionSet_ = true;
  pal_.setPalShu(u"地名パレット");
  pal_.setPalpath(folder);
  pal_.setMappstr(partStrings);
  pal_.setMappkub(partKinds);
  // An empty font or file name means "leave as it is", so a later set-up can change the folder or
  // parts alone.
  if (!defaultFont.empty()) pal_.setOrgFontName(defaultFont);
  if (!fileName.empty()) pal_.setPalfname(fileName);
  // Loads last, since the folder, parts, font and file name set above have to be in place by then.
  pal_.Load_Pal(0);
}

void CMapShsMk::PalChange(const ustring& palfname, const ustring& paltitle) {
  if (events_) events_->PalChange(palfname, paltitle);
}
void CMapShsMk::PalRemake(const ustring& palfname, const ustring& paltitle) {
  if (events_) events_->PalRemake(palfname, paltitle);
}
void CMapShsMk::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  if (events_) events_->Command(cmd, pval, pstr);
}
// The arguments are passed on by reference, so the owner's answer goes straight back to the
// palette. Without an owner col and ret return unchanged; the two choosers below work the same
// way.
void CMapShsMk::ChooseColor(int32_t& col, int16_t& ret) {
  if (events_) events_->ChooseColor(col, ret);
}
void CMapShsMk::ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                           int16_t& ret) {
  if (events_) events_->ChooseFont(fonn, fons, fonb, foni, fonc, ret);
}
void CMapShsMk::ChooseFile(int16_t opsv, ustring& fname, const ustring& title,
                           const ustring& filtx, int16_t filtindex, const ustring& defex,
                           const ustring& idir, int16_t& ret) {
  if (events_) events_->ChooseFile(opsv, fname, title, filtx, filtindex, defex, idir, ret);
}

void CMapShsMk::Report(int error, const char16_t* routine) {
  if (events_) events_->Command(hostapi::kEvError, error, routine);
}

// ---- per-MarkSlot arrays ---------------------------------------------------------

void CMapShsMk::RedimShskub(int32_t n) {
  Redim(shskub_, n);
  Redim(shskubs_, n);
}

// Only raises the flag; RedimShskub keeps raised flags for the slots that remain.
void CMapShsMk::Set_pshskub(uint8_t slot) {
  CheckIndex(slot, shskub_.size());
  shskub_[slot] = true;
}

void CMapShsMk::Set_pshskubs(uint8_t slot, int16_t part) {
  CheckIndex(slot, shskubs_.size());
  shskubs_[slot] = part;
}

// The slot is a signed 32-bit value here, so a negative one reaches the check and throws instead
// of wrapping to a valid slot.
bool CMapShsMk::pshskub(int32_t slot) const {
  CheckIndex(slot, shskub_.size());
  return shskub_[std::size_t(slot)];
}

int16_t CMapShsMk::pshskubs(int32_t slot) const {
  CheckIndex(slot, shskubs_.size());
  return shskubs_[std::size_t(slot)];
}

// ---- item records ----------------------------------------------------------------

void CMapShsMk::RedimPsn(int32_t n) {
  // Records and positions are parallel arrays: one index names the same item in both, so they have
  // to be sized together.
  Redim(psn_, n);
  Redim(psnop_, n);
}

// psp_ is checked at each access, so a wrong index throws when a field is used. The reference does
// not survive a RedimPsn that moves the records.
PsItem& CMapShsMk::Cur() {
  CheckIndex(psp_, psn_.size());
  return psn_[std::size_t(psp_)];
}
const PsItem& CMapShsMk::Cur() const {
  CheckIndex(psp_, psn_.size());
  return psn_[std::size_t(psp_)];
}
PsPoint& CMapShsMk::CurPos() {
  CheckIndex(psp_, psnop_.size());
  return psnop_[std::size_t(psp_)];
}
const PsPoint& CMapShsMk::CurPos() const {
  CheckIndex(psp_, psnop_.size());
  return psnop_[std::size_t(psp_)];
}

// These accessors work on the item psp_ points to, so psp_ has to be set before them.
void CMapShsMk::setPsnopX(int32_t x) { CurPos().x = x; }
void CMapShsMk::setPsnopY(int32_t y) { CurPos().y = y; }
int32_t CMapShsMk::PsnopX() const { return CurPos().x; }
int32_t CMapShsMk::PsnopY() const { return CurPos().y; }
void CMapShsMk::setPs_ItemHyojiStyle(int16_t v) { Cur().ItemHyojiStyle = v; }
void CMapShsMk::setPs_Kaku(uint8_t v) { Cur().Kaku = v; }
void CMapShsMk::setPs_Kaku2(uint8_t v) { Cur().Kaku2 = v; }
// Makes its own copy of the text, so the caller's buffer may go afterwards.
void CMapShsMk::setPs_Sname(ustring_view v) { Cur().Sname = ustring(v); }
void CMapShsMk::setPs_Plevel(uint8_t v) { Cur().Plevel = v; }
uint8_t CMapShsMk::Ps_Plevel() const { return Cur().Plevel; }
void CMapShsMk::setPs_Offxd(double v) { Cur().Offxd = v; }
double CMapShsMk::Ps_Offxd() const { return Cur().Offxd; }
void CMapShsMk::setPs_Col(int32_t v) { Cur().Col = v; }
void CMapShsMk::setPs_Pbai(float v) { Cur().Pbai = v; }
float CMapShsMk::Ps_Pbai() const { return Cur().Pbai; }
void CMapShsMk::setPs_Optkaku(int16_t v) { Cur().Optkaku = v; }
int16_t CMapShsMk::Ps_Optkaku() const { return Cur().Optkaku; }

// Copies the record only; the position in psnop_ stays with its index and has to be set
// separately. Both indexes are checked before anything is written, so a bad one changes nothing.
void CMapShsMk::PsCopy(int32_t to, int32_t from) {
  CheckIndex(to, psn_.size());
  CheckIndex(from, psn_.size());
  if (to != from) psn_[std::size_t(to)] = psn_[std::size_t(from)];
}

// Hands out a reference into the array, to be used before the next RedimPsn; Position returns a
// copy, which stays valid.
const PsItem& CMapShsMk::Item(int32_t index) const {
  CheckIndex(index, psn_.size());
  return psn_[std::size_t(index)];
}

PsPoint CMapShsMk::Position(int32_t index) const {
  CheckIndex(index, psnop_.size());
  return psnop_[std::size_t(index)];
}

}  // namespace composite
