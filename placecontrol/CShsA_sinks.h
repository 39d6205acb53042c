#pragma once
// The manager's answers to the events of its children (the clock, the
// searches, the result list, the popup, the gazetteer reader and the in-map
// marks; the item-editing commands), and the number helpers its sources
// share.
// Private to the manager's sources (CShsA*.cpp).
#include <algorithm>
#include <climits>
#include <cmath>

#include "placecontrol/CShsA.h"
#include "placecontrol/ShsFileLife.h"
#include "placestore/CShsFSys.h"
#include "placestore/CShsInMap.h"
#include "placeui/CShSeA.h"
#include "placeui/CShsAEdit.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "runtime/Number.h"

namespace placecontrol {

namespace shsa {

inline int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// The leading number of a text as a 32-bit integer (0 when it has none or
// it does not fit).
inline int32_t LeadingLong(runtime::ustring_view s) {
  const double v = runtime::Val(s);
  return std::fabs(v) < 2147483647.0 ? runtime::CLng(v) : 0;
}

}  // namespace shsa

using shsa::Clamp16;
using shsa::LeadingLong;
using placestore::CShsInMap;

// The children's events, answered by the manager or passed on to the host.
// (The searches' events carry the slot questions the result list and the
// popup ask too.)
struct CShsA::Relay : CItemno::Events, placeui::CShSeA::Events, CShsFSys::Events, CShsInMap::Events {
  explicit Relay(CShsA& m) : m(m) {}
  CShsA& m;

  void ItemChange() override { m.RaiseItemChange(); }
  void LineChange() override { m.RaiseLineChange(); }
  void GetLinePmax(int16_t sxno, int32_t itemno, int32_t& pmax) override {
    if (CShsData* s = m.Slot(sxno)) pmax = s->LinePointmax(itemno);
  }
  void GetShs(int16_t sxno, CShsData*& msx) override { msx = m.Slot(sxno); }
  void Getshon(int16_t sxno, bool& ret) override { ret = m.Shon(sxno); }
  void PicztoLHTz(int16_t pz, float& ret) override { m.events_.PicztoLHTz(pz, ret); }
  void KirotoPicXY(double km, int16_t& ret) override { m.events_.KirotoPicXY(km, ret); }
  // The file system's notices (the searches get the host services handed
  // down, see the constructor).
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override { m.events_.Command(cmd, pval, pstr); }
  void GetUsgsMinMax(int16_t& min, int16_t& max) override { m.events_.GetUsgsMinMax(min, max); }
  void GetUsgsNo(int32_t px, int32_t py, int16_t& ret) override { m.events_.GetUsgsNo(px, py, ret); }
  void InmapUsgs(int16_t uno, bool mode, bool& ret) override { m.events_.InmapUsgs(uno, mode, ret); }
};

// What the item-editing commands ask of the manager (the host services go
// to them handed down, see the constructor).
struct CShsA::EditOwner final : placeui::CShsAEdit::Owner {
  CShsA& m;
  explicit EditOwner(CShsA& manager) : m(manager) {}
  CShsData* Store(int16_t s) override { return m.Slot(s); }
  int16_t sxno() const override { return m.sxno(); }
  int32_t Itemno() const override { return m.Itemno(); }
  int16_t Lineno() const override { return m.Lineno(); }
  void setItemno(int32_t n) override { m.setItemno(n); }
  void setLineno(int16_t p) override { m.setLineno(p); }
  void PicXYtoLht(int32_t& px, int32_t& py) override { m.events_.PicXYtoLht(px, py); }
  void SetMapremake(int16_t dd) override { m.Remake(dd); }
  void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) override { m.events_.Getpos(sname, px, py, ok); }
  void GetFont(ustring& fontn, float& fonts, uint8_t& fontc) override {
    fontn = m.fontName_;
    fonts = m.fontSize_;
    fontc = static_cast<uint8_t>(m.fontCharset_);
  }
  void List_GroupOfItem(int32_t item, int16_t set) override { m.List_GroupOfItem(item, set); }
  void Lview_ReadSelected(int16_t set, int32_t item, int32_t point) override { m.Lview_ReadSelected(set, item, point); }
  void RaiseItemChange() override { m.RaiseItemChange(); }
  int32_t ListRowCount() override { return m.lview_ ? m.lview_->ListItems().Count() : 0; }
  void RefreshHostForm() override {
    if (m.form_) m.form_->Refresh();
  }
  // The working copy rewritten by the list-file side and read back.
  void MakeHtml(CShsData& msx, int16_t sxno, const ustring& fname, const ustring& title,
                const ustring& kencontstr) override {
    auto* lists = dynamic_cast<ShsFileLife*>(m.lists_.get());
    m.List_GroupOfItem(0, sxno);
    if (!lists || !lists->FileWrite(sxno, fname, title, kencontstr)) return;
    lists->Files().TempFileReRead(msx);
    m.InMap_SetTopl(sxno);
  }
  void SetReload(int16_t s, const ustring& text) override { m.SetReload(s, text); }
};

}  // namespace placecontrol
