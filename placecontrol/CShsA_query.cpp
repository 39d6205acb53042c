// The manager's queries: the query set's members (sd_*), the name lists,
// the nearest item and the near and name searches, and the item arrays the
// host draws from.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "placecontrol/CShsA.h"
#include "placecontrol/CShsA_sinks.h"
#include "placestore/ShsItemKey.h"
#include "placeui/CShSeA.h"
#include "placeui/CShsList.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placecontrol {

namespace ShsItemKey = placestore::ShsItemKey;

using runtime::ustring;

namespace {

// Copies the first n entries, which from must have. With n at 0 or less the target array keeps its
// old bounds and contents, so callers have to go by the returned count.
template <class T>
void CopyOut(const std::vector<T>& from, int32_t n, runtime::Array<T>& to) {
  if (n <= 0) return;
  to.ReDim(0, n - 1);
  for (int32_t i = 0; i < n; ++i) to(i) = from[static_cast<size_t>(i)];
}

}  // namespace

// ---- Query set ------------------------------------------------------------------------

CShsData* CShsA::QuerySet() const {
  // The range is tested before the cast to 16 bits; otherwise a number such as 65536 would turn
  // into slot 0.
  return querySet_ >= 0 && querySet_ <= kMaxSlot ? Slot(static_cast<int16_t>(querySet_)) : nullptr;
}

// Places the cursor that the item queries without an argument read, such as sd_Name, sd_Code and
// sd_Px. It stays there until something else moves it, and other methods of the manager move it
// too.
void CShsA::sd_Sno(int32_t v) {
  if (CShsData* s = QuerySet()) s->setSno(v);
}
// Does the same for line points: sd_Linex and sd_Liney read the point set here.
void CShsA::sd_Lno(int32_t v) {
  if (CShsData* s = QuerySet()) s->setLineno(v);
}

// A query of the query set; the empty value without one.
#define SD_QUERY(Result, Expr)                  \
  const CShsData* s = QuerySet();               \
  return s ? static_cast<Result>(Expr) : Result{}

// The macro expands to a declaration and a return, so it has to be the whole body of each method.
int16_t CShsA::sd_GrpSta() const { SD_QUERY(int16_t, s->GrpSta()); }
int16_t CShsA::sd_GrpEnd() const { SD_QUERY(int16_t, s->Grpend()); }
uint8_t CShsA::sd_KenTopLayer(int16_t kno) const { SD_QUERY(uint8_t, s->Get_KenToplayer(kno)); }
bool CShsA::sd_GrpInMap(int16_t kno) const { SD_QUERY(bool, s->Get_GrpInmap(kno)); }
bool CShsA::sd_KenDisable(int16_t kno) const { SD_QUERY(bool, s->Get_KenDisable(kno)); }
ustring CShsA::sd_KenDatFname(int16_t kno) const { SD_QUERY(ustring, s->Get_KenDatFname(kno)); }
int32_t CShsA::sd_KenStaSno(int16_t kno) const { SD_QUERY(int32_t, s->Get_KenStasno(kno)); }
int32_t CShsA::sd_KenEndSno(int16_t kno) const { SD_QUERY(int32_t, s->Get_KenEndsno(kno)); }
ustring CShsA::sd_KenName(int16_t kno) const { SD_QUERY(ustring, s->Get_GrpName(kno)); }
uint8_t CShsA::sd_ShsKubun(int32_t sno) const { SD_QUERY(uint8_t, s->Get_Shskubun(sno)); }
// Takes an item number and gives the name of its group, whereas sd_KenName takes the group number
// itself.
ustring CShsA::sd_Grpname(int32_t sno) const { SD_QUERY(ustring, s->Get_GrpName_Sno(sno)); }
int32_t CShsA::sd_CodeShsno(int32_t code) const { SD_QUERY(int32_t, s->Codeshsno(code)); }
// Given as text, so a missing query set yields an empty string and not "0".
ustring CShsA::sd_ShsMin() const { SD_QUERY(ustring, runtime::CStr(s->Shsmin())); }
ustring CShsA::sd_ShsMax() const { SD_QUERY(ustring, runtime::CStr(s->Shsmax())); }
uint8_t CShsA::sd_Plevel() const { SD_QUERY(uint8_t, s->plevel()); }
uint8_t CShsA::sd_Kubun() const { SD_QUERY(uint8_t, s->kubun()); }
ustring CShsA::sd_Name() const { SD_QUERY(ustring, s->Name()); }
ustring CShsA::sd_Yomi() const { SD_QUERY(ustring, s->Yomi()); }
int32_t CShsA::sd_Code() const { SD_QUERY(int32_t, s->code()); }
float CShsA::sd_Vsize() const { SD_QUERY(float, s->vsize()); }
int32_t CShsA::sd_Px() const { SD_QUERY(int32_t, s->px()); }
int32_t CShsA::sd_Py() const { SD_QUERY(int32_t, s->py()); }
int32_t CShsA::sd_PxReal() const { SD_QUERY(int32_t, s->Px_Real()); }
int32_t CShsA::sd_PyReal() const { SD_QUERY(int32_t, s->Py_Real()); }
int32_t CShsA::sd_Linex() const { SD_QUERY(int32_t, s->LineX()); }
int32_t CShsA::sd_Liney() const { SD_QUERY(int32_t, s->LineY()); }

#undef SD_QUERY

// ---- Name lists ---------------------------------------------------------------------------

void CShsA::FillNames(int32_t count, const std::vector<int16_t>& slots, const std::vector<int32_t>& items,
                      runtime::Array<ustring>& names) const {
  // The bound is count, not count - 1, so there is one entry more than there are names and the
  // loop does not write it. Three names give the indexes 0 to 3.
  names.ReDimPreserve(std::max(count, 0));
  for (int32_t i = 0; i < count; ++i) {
    const int16_t slot = slots[static_cast<size_t>(i)];
    const int32_t item = items[static_cast<size_t>(i)];
    const CShsData* s = Slot(slot);
    // Each name is paired with a key made of slot and item. An item whose set is gone keeps its
    // row with an empty name, so positions still match the search result.
    names(i) = ShsItemKey::Entry(ShsItemKey::Encode(slot, item), s ? s->Get_Shsname(item) : ustring());
  }
}

// kno numbers the groups of slot 0 first and the other slots after them. If slot 0 ends at group
// 40, kno 12 is group 12 of slot 0 and kno 43 is slot 3 with group 0. A slot that is not open
// gives 0 names.
int32_t CShsA::Shs_ListSelect(int16_t kno, runtime::Array<ustring>& names) {
  const CShsData* s0 = Slot(0);
  const int16_t last = s0 ? s0->Grpend() : 0;
  const int32_t slot = kno <= last ? 0 : int32_t(kno) - last;
  const int16_t group = kno <= last ? kno : 0;
  std::vector<int32_t> items;
  const int32_t n = Shon(Clamp16(slot)) ? seseX_->GetListNow(Clamp16(slot), group, items) : 0;
  // All items come from one slot, so the slot list is that number repeated. A negative n must not
  // reach the vector's size, hence the lower bound.
  FillNames(n, std::vector<int16_t>(static_cast<size_t>(std::max(n, 0)), Clamp16(slot)), items, names);
  return n;
}

int32_t CShsA::Shs_ListSearch(const ustring& SeaWord, runtime::Array<ustring>& names) {
  MarkCurrentSetInMap();
  std::vector<int16_t> slots;
  std::vector<int32_t> items;
  const int32_t n = seseX_->GetList_SeaWord(SeaWord, slots, items);
  FillNames(n, slots, items, names);
  return n;
}

// The unnamed flag is ignored: the search covers the slots up to kMaxSlot whatever the caller
// passes.
int32_t CShsA::Shs_ListNear(int32_t px, int32_t py, int16_t maxsu, bool, runtime::Array<ustring>& names) {
  MarkCurrentSetInMap();
  std::vector<int16_t> slots;
  std::vector<int32_t> items;
  bool inJapan = false;  // what the search finds is not handed back
  const int32_t n = seseX_->NearItemList(px, py, maxsu, slots, items, inJapan, 0, kMaxSlot);
  FillNames(n, slots, items, names);
  return n;
}

// ---- Nearest item, near and search queries ------------------------------------------------------

bool CShsA::Onread() const { return shliX_ && (shliX_->ListSu() > 0 || OpenSetCount() > 0); }

// Selects the item nearest to the mouse, or clears the item when none is found. With a result list
// or an open set the search stays within the listed rows; otherwise it goes through the open
// slots.
void CShsA::MapMouseNormal(float mPlvofset) {
  int32_t x = mouseX_, y = mouseY_;
  events_.PicXYtoLht(x, y);
  // Adds 2 and rounds to a whole level, so 7.3 becomes 9.
  const float level = static_cast<float>(runtime::CLng(static_cast<double>(mPlvofset) + 2.0));
  const bool inList = Onread();
  int16_t slot = inList ? sxno() : 0;
  int32_t item = 0, point = 0;
  if (inList) {
    const int32_t rows = shliX_->ListSu();
    std::vector<int16_t> sx(static_cast<size_t>(rows));
    std::vector<int32_t> it(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
      sx[static_cast<size_t>(r)] = shliX_->Get_Sxno(r);
      it[static_cast<size_t>(r)] = shliX_->Get_Itemno(r);
    }
    // selectedOnMap_ still tells how the previous selection was made here, as it is updated only
    // below.
    seseX_->NearItem_InList(x, y, slot, item, point, Itemno() > 0 && selectedOnMap_, level, rows, sx, it);
  } else {
    InMap_Refresh();
    // Searching the slots 0..i in turn: the distance improves at slot i only
    // when its nearest item is nearer than every earlier slot's, so the item
    // found there belongs to slot i (an equal distance keeps the earlier).
    int32_t best = 999999;
    for (int16_t i = 0; i <= kMaxSlot; ++i) {
      if (!Shon(i)) continue;
      int32_t it = 0, pt = 0, dist = 0;
      // A hit at distance 999999 or more is not taken, because best starts at that value.
      if (seseX_->NearItem(x, y, it, pt, dist, level, i) && dist < best) {
        slot = i, item = it, point = pt, best = dist;
      }
    }
  }
  if (item != 0) {
    // Set before Select, and read by Timer_Mapout: an item picked with the mouse does not recentre
    // the map once startup is over.
    selectedOnMap_ = true;
    Select(slot, item, Clamp16(point));
  } else {
    selectedOnMap_ = false;
    // Clearing the item keeps the current set when there is a list, and falls back to slot 0 when
    // there is none.
    Select(inList ? sxno() : 0, 0, 0);
  }
}

// Searches at a fixed level of 10 through the slots up to kMaxSlot. Only the item number is handed
// back, not its slot, and sno is 0 when nothing is found.
bool CShsA::Shs_Near(int32_t px, int32_t py, int32_t& sno) {
  InMap_Refresh();
  int32_t item = 0, point = 0, dist = 0;
  const bool found = seseX_->NearItem(px, py, item, point, dist, 10.0f, kMaxSlot);
  sno = found ? item : 0;
  return found;
}

int16_t CShsA::Shs_NearList(int32_t px, int32_t py, runtime::Array<int16_t>& llsx, runtime::Array<int32_t>& llsh,
                            int16_t maxsu, bool) {
  MarkCurrentSetInMap();
  std::vector<int16_t> sx;
  std::vector<int32_t> it;
  bool inJapan = false;
  const int16_t n = seseX_->NearItemList(px, py, maxsu, sx, it, inJapan, 0, kMaxSlot);
  CopyOut(sx, n, llsx);
  CopyOut(it, n, llsh);
  return n;
}

int16_t CShsA::Shs_SearchList(const ustring& sstr, runtime::Array<int16_t>& llsx, runtime::Array<int32_t>& llsh) {
  std::vector<int16_t> sx;
  std::vector<int32_t> it;
  // The count is 16-bit: the arrays hold as many entries as it says.
  const int16_t n = Clamp16(seseX_->GetList_SeaWord(sstr, sx, it));
  // With 40000 hits n is 32767, so both arrays end at index 32766 and stay parallel.
  CopyOut(sx, n, llsx);
  CopyOut(it, n, llsh);
  return n;
}

bool CShsA::Shs_Search(const ustring& seatxt, ustring& sname, int32_t& px, int32_t& py, int16_t& sxno,
                       int32_t& Itemno) {
  ustring name;
  int32_t x = 0, y = 0, item = 0;
  int16_t slot = 0;
  // The results go into locals first, so a failed search leaves the caller's variables as they
  // were. The parameters sxno and Itemno hide the methods of the same names here.
  if (!seseX_->Shs_Search(seatxt, name, x, y, slot, item, fontName_, fontSize_, static_cast<uint8_t>(fontCharset_)))
    return false;
  sname = name, px = x, py = y, sxno = slot, Itemno = item;
  return true;
}

// Reads the text as an item code of slot 0 first and falls back to the general search when no such
// code exists. A code that matches also moves the cursor of slot 0; if both ways fail, px and py
// are unchanged.
bool CShsA::GetPosbyContStr(const ustring& ifs, int32_t& px, int32_t& py) {
  if (CShsData* s0 = Slot(0)) {
    const int32_t n = s0->Codeshsno(LeadingLong(ifs));
    if (n > 0) {
      s0->setSno(n);
      px = s0->px(), py = s0->py();
      return true;
    }
  }
  ustring name;
  int16_t slot = 0;
  int32_t item = 0;
  return Shs_Search(ifs, name, px, py, slot, item);
}

int16_t CShsA::NearListAtPopup(int16_t maxn, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh, bool& InJapan,
                               int16_t level) {
  InMap_Refresh();
  // Starts from the stored mouse-down position, which PpItem may have moved to an item. The copies
  // are converted, so the stored values stay in picture units.
  int32_t x = mouseDownX_, y = mouseDownY_;
  events_.PicXYtoLht(x, y);
  return seseX_->NearItemList(x, y, maxn, llsx, llsh, InJapan, level, kMaxSlot);
}

// ---- Item arrays for drawing --------------------------------------------------------------------

int32_t CShsA::SHS_Listllsh(runtime::Array<int32_t>& llsh) {
  std::vector<int32_t> items;
  const int32_t n = shliX_->Get_llsh(items);
  CopyOut(items, n, llsh);
  return n;
}

// llsh is input here: lsu item numbers, for which the other arrays are filled in parallel from the
// query set. An lsu of 0 gives empty arrays, while without a query set they are not touched.
void CShsA::SHS_Getllsh(int16_t lsu, runtime::Array<int32_t>& llsh, runtime::Array<uint8_t>& kub,
                        runtime::Array<int32_t>& pxr, runtime::Array<int32_t>& pyr, runtime::Array<uint8_t>& plv,
                        runtime::Array<int32_t>& code, runtime::Array<float>& vsize) {
  CShsData* s = QuerySet();
  if (!s) return;
  const long ub = static_cast<long>(lsu) - 1;
  // Every item number must be there before anything is sized (error 9).
  if (lsu > 0) (void)llsh(0), (void)llsh(ub);
  kub.ReDim(0, ub), pxr.ReDim(0, ub), pyr.ReDim(0, ub), plv.ReDim(0, ub), code.ReDim(0, ub), vsize.ReDim(0, ub);
  for (long i = 0; i <= ub; ++i) {
    // The reads below all go through the cursor, which is left on the last item afterwards.
    s->setSno(llsh(i));
    kub(i) = s->kubun();
    pxr(i) = s->Px_Real();
    pyr(i) = s->Py_Real();
    plv(i) = s->plevel();
    code(i) = s->code();
    vsize(i) = s->vsize();
  }
}

void CShsA::SHS_GetLineXY(int32_t lsta, int32_t lend, runtime::Array<int32_t>& lipx, runtime::Array<int32_t>& lipy) {
  CShsData* s = QuerySet();
  if (!s) return;
  // Both ends are included, so 10 to 12 gives three points. The 64-bit sum cannot overflow at
  // extreme arguments.
  const int64_t n = int64_t(lend) - lsta + 1;
  // A run outside the set's points is refused before anything is sized.
  if (n > 0 && (lsta < 0 || lend > s->TotalLineEnd())) throw runtime::Error(runtime::ErrSubscript, "SHS_GetLineXY");
  // An end before the start is no error: the bound becomes -1 and both arrays come back empty.
  const long ub = static_cast<long>(std::max<int64_t>(n, 0)) - 1;
  lipx.ReDim(0, ub), lipy.ReDim(0, ub);
  for (long k = 0; k <= ub; ++k) {
    // The point cursor of the query set moves along and stays on the last point, which sd_Linex
    // and sd_Liney then read.
    s->setLineno(lsta + static_cast<int32_t>(k));
    lipx(k) = s->LineX();
    lipy(k) = s->LineY();
  }
}

int16_t CShsA::GetListPos(runtime::Array<int32_t>& lipx, runtime::Array<int32_t>& lipy, uint8_t& topkub) {
  // The count is 16-bit: the arrays hold as many rows as it says.
  const int16_t n = Clamp16(shliX_->ListSu());
  lipx.ReDim(0, n - 1), lipy.ReDim(0, n - 1);
  for (int32_t r = 0; r < n; ++r) lipx(r) = shliX_->Get_Px(r), lipy(r) = shliX_->Get_Py(r);
  // The kind of the first row. With an empty list topkub keeps the caller's value, so the count
  // must be checked first.
  if (n > 0) topkub = shliX_->Get_Kubun(0);
  return n;
}

}  // namespace placecontrol
