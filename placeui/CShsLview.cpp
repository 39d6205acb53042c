/*
 * Fills a report-style list view from a CShsList and turns its rows back into slot, item and point
 * numbers. Init_ivw comes first, since List_next searches as many sub-items as there are columns;
 * Set_Liset then appends the rows. The row tag links both directions: Set_Liset writes it with
 * RowTag, List_Icchi rebuilds it to find a row, and GetItemTagno splits it into the values that
 * the Ret getters hand out. Without a list view set, the members that need one do nothing or
 * answer a default.
 */
#include "placeui/CShsLview.h"

#include <cmath>

#include "geo/CZahyo.h"
#include "placestore/CShsItemk.h"
#include "placeui/CShsList.h"
#include "platform/ListView.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placeui {

using runtime::ResumeNext;
using runtime::ustring;
using runtime::ustring_view;

namespace {

struct KindIconEntry {
  uint8_t kind;
  int icon;
};
// KindIcon takes the first entry that fits; each kind stands here once, so the order of the
// entries is free.
constexpr KindIconEntry kKindIcons[] = {
    {1, 0},                                                                    // deleted: no icon
    {21, 5},  {22, 5},  {23, 5},  {51, 5},  {52, 5},  {60, 5},                 // areas
    {24, 6},  {25, 6},  {26, 6},  {27, 6},  {56, 6},  {57, 6},  {58, 6}, {59, 6},  // municipalities
    {110, 4},                                                                  // airport
    {120, 12},                                                                 // mountain
    {102, 13},                                                                 // island
    {101, 14},                                                                 // lake
    {201, 8}, {206, 8}, {207, 8}, {214, 8},                                    // rivers and lines
    {202, 11}, {203, 11}, {204, 11},                                           // railways
    {205, 10}, {213, 10},                                                      // roads
};
constexpr int kOtherIcon = 15;

struct Column {
  ustring_view header;
  float width;  // times the font height
};
// The position here is the sub-item number that Set_Liset writes to, position 0 being the row's
// own text, so a change of order must be made in both places. The columns that ColumMode 2 drops
// must stay last, because it takes the first kShortColumns.
constexpr Column kColumns[] = {{u"地名", 7}, {u"ちめい", 7}, {u"緯度", 5}, {u"経度", 5},
                               {u"種別", 5}, {u"VL", 1},    {u"NO", 1}};
constexpr int kShortColumns = 4;  // ColumMode 2

// The range is tested before the cast, because casting a double that does not fit to int32_t is
// undefined; such a value reads as 0.
int32_t Number(ustring_view text) {
  const double v = runtime::Val(text);
  return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int32_t>(std::nearbyint(v)) : 0;
}

}  // namespace

int CShsLview::KindIcon(uint8_t kind) {
  for (const KindIconEntry& e : kKindIcons)
    if (e.kind == kind) return e.icon;
  return kOtherIcon;
}

ustring CShsLview::RowTag(int16_t sxno, int32_t item, int32_t lineno) {
  return runtime::CStr(sxno) + u"-" + runtime::CStr(item) + u"-" + runtime::CStr(lineno);
}

void CShsLview::Init_ivw(int32_t Sfonth, platform::ImageList* imlItem) {
  if (!lview_) return;
  platform::ListView& lv = *lview_;
  ResumeNext([&] { lv.setArrange(platform::lvwAutoTop); });
  ResumeNext([&] { lv.setView(platform::lvwReport); });
  ResumeNext([&] { lv.setSmallIcons(imlItem); });
  lv.setTag(u"0");
  const int count = columMode_ == 2 ? kShortColumns : static_cast<int>(std::size(kColumns));
  for (int i = 0; i < count; ++i) {
    // With Sfonth 12 the reading column is 84 wide, but 12 in mode 1. It is narrowed rather than
    // left out, so the later sub-item numbers stay the same.
    const float factor = columMode_ == 1 && i == 1 ? 1.0f : kColumns[i].width;
    ResumeNext([&] { lv.ColumnHeaders().Add(0, u"", kColumns[i].header, factor * static_cast<float>(Sfonth)); });
  }
}

// A null row answers 0 and leaves the kept values as they were. A negative item number is returned
// but not kept either, so after it the Ret getters still give the previous row.
int32_t CShsLview::GetItemTagno(const platform::ListItem* item) {
  if (!item) return 0;
  const ustring& tag = item->Tag();
  int16_t s = 0;
  int32_t n = 0, l = 0;
  const long p = runtime::InStr(tag, u"-");
  // InStr counts from 1, so p >= 2 means that something stands before the first "-". For "2-15-3"
  // p is 2 and s is 2; rest is then "15-3" and q is 3, which gives n 15 and l 3.
  if (p >= 2) {
    s = static_cast<int16_t>(Number(runtime::Left(tag, p - 1)));
    const ustring rest = runtime::Mid(tag, p + 1);
    const long q = runtime::InStr(rest, u"-");
    if (q < 2) {
      n = Number(rest);
    } else {
      n = Number(runtime::Left(rest, q - 1));
      l = Number(runtime::Mid(rest, q + 1));
    }
  }
  if (n >= 0) {
    retSxno_ = s;
    retItemno_ = n;
    retLineno_ = l;
  }
  return n;
}

// The number is compared as text with every sub-item, not just the NO column, and the first row
// with a hit decides. Of 5 rows, a hit in row 3 gives 4 and one in row 5 wraps to 1; an empty list
// gives 1.
int32_t CShsLview::List_next(int32_t ino) const {
  if (!lview_) return 1;
  const platform::ListItems& items = lview_->ListItems();
  const ustring want = runtime::CStr(ino);
  const int columns = lview_->ColumnHeaders().Count();
  int found = 1;  // counting starts from row 1 when nothing matches
  for (int i = 1; i <= items.Count(); ++i) {
    const platform::ListItem& it = items.Item(i);
    bool hit = false;
    for (int c = 1; c < columns && !hit; ++c) hit = it.SubItems(c) == want;
    if (hit) {
      found = i;
      break;
    }
  }
  return found >= items.Count() ? 1 : found + 1;
}

// Slot, item and point must all agree, as whole tags are compared. Focusing, scrolling and
// selecting are guarded one by one, so a failure in one neither stops the next nor keeps the row
// from being returned.
platform::ListItem* CShsLview::List_Icchi(int16_t sxno, int32_t ino, int32_t lno) {
  if (!lview_) return nullptr;
  const ustring tag = RowTag(sxno, ino, lno);
  platform::ListItems& items = lview_->ListItems();
  for (int i = 1; i <= items.Count(); ++i) {
    platform::ListItem& it = items.Item(i);
    if (it.Tag() != tag) continue;
    ResumeNext([&] {
      if (lview_->Visible()) lview_->SetFocus();
    });
    ResumeNext([&] { it.EnsureVisible(); });
    ResumeNext([&] { it.setSelected(true); });
    return &it;
  }
  return nullptr;
}

void CShsLview::Set_Liset(const CShsList& model) {
  if (!lview_) return;
  placestore::CShsItemk kinds;
  for (int32_t n = 0; n < model.ListSu(); ++n) {
    platform::ListItem* it = nullptr;
    ResumeNext([&] { it = &lview_->ListItems().Add(0, u"", model.Get_Name(n), 0, KindIcon(model.Get_Kubun(n))); });
    // A row that could not be added is skipped whole, but n still moves on, so the NO column keeps
    // naming the row's index in the model.
    if (!it) continue;
    const ustring lat = geo::CZahyo::LHtoHStr(model.Get_Py(n));
    const ustring lon = geo::CZahyo::LTtoTStr(model.Get_Px(n));
    ResumeNext([&] { it->setSubItems(1, model.Get_Yomi(n)); });
    ResumeNext([&] { it->setSubItems(2, lat); });
    ResumeNext([&] { it->setSubItems(3, lon); });
    if (columMode_ != 2) {
      ResumeNext([&] { it->setSubItems(4, kinds.Get_Itemtype(model.Get_Kubun(n))); });
      ResumeNext([&] { it->setSubItems(5, runtime::CStr(model.Get_Plevel(n))); });
      ResumeNext([&] { it->setSubItems(6, runtime::CStr(n)); });
    }
    it->setTag(RowTag(model.Get_Sxno(n), model.Get_Itemno(n), model.Get_Lineno(n)));
    it->setToolTipText(it->Text() + u"(" + model.Get_Yomi(n) + u") 緯度:" + lat + u",経度:" + lon);
  }
}

}  // namespace placeui
