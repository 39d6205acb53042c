// The manager's timer steps and its result list: the map following the
// selection, the autorun step, the step through the sets or the contents
// tree, and the result list in the host's list view with the autorun
// properties.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "placecontrol/CShsA.h"
#include "hostapi/Codes.h"
#include "placecontrol/CShsA_sinks.h"
#include "placestore/CShsStr.h"
#include "placeui/CShSeA.h"
#include "placeui/CShsList.h"
#include "placeui/CShsLview.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placecontrol {

using placestore::CShsStr;

using runtime::ustring;

namespace {

using hostapi::kRemakePaintArea;
using hostapi::kRemakeRedraw;
// Timer_Mapout compares these two levels with Get_Shspl(item). The first asks for a redraw on
// every tick while such an item is selected; the second asks only on the tick when the selection
// moves to the item.
constexpr uint8_t kLevelWhileSelected = 20, kLevelAlwaysRedraw = 100;
constexpr uint8_t kKindPaintArea = 169;
constexpr int32_t kEdge = 16;  // pixels from the map's edge that count as out of view

}  // namespace

// ---- Map follow and autorun ---------------------------------------------------------------------

void CShsA::Remake(int16_t code) {
  int16_t dd = code;
  events_.SetMapremake(dd);
}

// Compares the current selection with the snapshot in follow_ from the tick before and picks a
// target item, where 0 means leave the map alone. Only a target with a position can then recentre
// the map, and mSbnowx and mSbnowy are written in that case alone. With no set in the current slot
// nothing is touched, the snapshot included.
void CShsA::Timer_Mapout(int16_t Startup_st, int16_t Mapremake, float mFukaku, int32_t& mSbnowx, int32_t& mSbnowy,
                         int16_t& MapRemakeNo, int16_t& mKenonly, int32_t MapscW, int32_t MapscH) {
  CShsData* s = Slot(sxno());
  if (!s) return;
  FollowState& F = follow_;
  const int32_t item = Itemno();
  const int16_t point = Lineno();
  const bool line = s->IsLine(item);
  if (s->Get_Shspl(item) == kLevelWhileSelected) Remake(kRemakeRedraw);

  if (item != 0 && (item != F.lastItem || point != F.lastPoint)) {
    // Only a pending text holding "+shsb" asks for this; no part of the
    // system writes one, so under the system's own hosts it stays 0.
    if (cboNewFile_.find(u"+shsb") != ustring::npos) {
      const int32_t first = s->Get_KenStasno(s->Get_GrpNo_Sno(item));
      // The item's 1-based place in its group, held to 0..47. In a group that starts at item 101,
      // item 130 gives 30 and item 200 gives 47. The subtraction is done in 64 bits so that it
      // cannot overflow.
      mKenonly = static_cast<int16_t>(std::clamp<int64_t>(int64_t(item) - first + 1, 0, 47));
    } else {
      mKenonly = 0;
    }
  }

  // On a map 800 wide, x from 16 to 784 is in view, while 15 and 785 are out.
  auto outOfView = [&](int32_t x, int32_t y) {
    return x < kEdge || y < kEdge || x > MapscW - kEdge || y > MapscH - kEdge;
  };
  int32_t target = 0;
  // An unchanged item and point normally end the matter here. A line gets through even when
  // nothing changed, because its point is looked at again on each tick.
  if (item != 0 && !(item == F.lastItem && point == F.lastPoint && !line)) {
    if (item != F.lastItem) {
      // Moving between two plain items of the same set leaves the result list as it is. The list
      // is rebuilt when the set or its size changed, or when the item entered or the item left is
      // a line.
      const bool changed = sxno() != F.lastSet || line || s->IsLine(F.lastItem) || s->Shsmax() != F.lastSetSize;
      if (changed) {
        if (!AutorunLine()) List_GroupOfItem(item, sxno());
        if (Mapremake == 0 && mFukaku == 0) Remake(kRemakeRedraw);
      }
      if (s->Get_Shspl(item) == kLevelAlwaysRedraw) Remake(kRemakeRedraw);
      target = item;
    } else if (AutorunLine()) {
      // Reached with the item unchanged: while AutorunLine() holds, the line is a target on every
      // tick, whether or not its point moved.
      target = item;
    } else if (point != F.lastPoint) {
      target = item;
      // A different number of points since the last tick means the rows listed for this line no
      // longer match it, so the group is listed again.
      if (s->LinePointmax(item) != F.lastPointCount) List_GroupOfItem(item, s->Tagno());
    } else {
      // Same item and same point. LHTtoPICXY turns x and y into picture positions in place; a
      // point already out of view gives no target, so a map that was moved away from it is not
      // pulled back.
      int32_t x = s->Get_LineX(item, point), y = s->Get_LineY(item, point);
      float bai = 0;
      events_.LHTtoPICXY(x, y, bai);
      target = outOfView(x, y) ? 0 : item;
    }
  }

  if (target > 0) {
    // kubun(), px() and py() read the item at the set's cursor, so the cursor has to be on the
    // target first.
    s->setSno(target);
    if (s->kubun() == kKindPaintArea) {
      Remake(kRemakePaintArea);
    } else {
      const int32_t px = line ? s->Get_LineX(target, point) : s->px();
      const int32_t py = line ? s->Get_LineY(target, point) : s->py();
      // A position of 0,0 counts as none: the map stays put and MapRemakeNo keeps its value.
      if (px != 0 || py != 0) {
        int32_t x = px, y = py;
        float bai = 0;
        events_.LHTtoPICXY(x, y, bai);
        bool out = bai == 0 || outOfView(x, y);
        // A tilt above 10 adds a strip at the top that counts as out of view. With MapscH 600 and
        // mFukaku 45 it is 600 * 0.1 * 45 / 90 = 30 pixels, and it shrinks to nothing at 90.
        if (!out && mFukaku > 10) out = y < MapscH * 0.1 * (90 - mFukaku) / 90;
        // A Startup_st of 0 recentres in any case. Otherwise the point must be out of view,
        // MapRemakeNo must be 0 and the item must not have been picked on the map itself.
        if (Startup_st == 0 || (out && MapRemakeNo == 0 && !selectedOnMap_)) {
          s->setSno(target);
          mSbnowx = px, mSbnowy = py;
          Remake(hostapi::kRemakeRecentre);
        }
        // Cleared after the test above, so a nonzero value holds back recentring for one target
        // only.
        MapRemakeNo = 0;
      }
    }
  }

  // The snapshot is taken last, since the tests above need the values of the previous tick.
  F.lastSet = sxno();
  F.lastItem = item;
  F.lastSetSize = s->Shsmax();
  F.lastPoint = point;
  if (line) F.lastPointCount = Clamp16(s->LinePointmax(item));
}

void CShsA::Timer_autorun(const ustring& pstr) {
  // Each statement that fails is reported and the next one runs.
  auto step = [this](auto&& f) {
    runtime::ResumeNext(f, [this](const runtime::Error& e) { ErrReport(e.number, u"Timer_autorun"); });
  };
  step([&] {
    const int32_t rows = shliX_->ListSu();
    if (!inoX_.AutoNext() || rows < 1) return;
    // The list may have shrunk since the last step. With 5 rows the valid rows are 0 to 4, so 5
    // goes back to 0.
    if (follow_.autorunRow > rows - 1) follow_.autorunRow = 0;
    const int32_t r = follow_.autorunRow;
    Select(shliX_->Get_Sxno(r), shliX_->Get_Itemno(r), Clamp16(shliX_->Get_Lineno(r)));
    // Advanced only after Select returns; if Select throws, the same row is tried again next time.
    ++follow_.autorunRow;
    if (lview_ && lview_->ListItems().Count() > 0 && Itemno() > 0) {
      if (lview_->Visible()) {
        placeui::CShsLview v;
        v.setLview(lview_);
        v.List_Icchi(sxno(), Itemno(), Lineno());
      }
      inoX_.setAutorunSet(true);
    }
  });
  int16_t pending = 0;
  // A text that cannot be converted leaves pending at 0, and TimerMain still runs.
  step([&] { pending = runtime::CInt(pstr); });
  step([&] {
    const CShsData* s = Slot(sxno());
    inoX_.TimerMain(s && s->IsLine(Itemno()), pending, Clamp16(shliX_->ListSu()));
  });
}

void CShsA::ListStep(int16_t pval, const ustring& pstr) {
  if (OpenSetCount() >= 2) {
    int16_t n = sxno();
    // Goes round the slots 1 to kMaxSlot and skips slot 0. It stops only at an open slot, so one
    // of these must be open; pval plays no part in this branch.
    do n = n >= kMaxSlot ? 1 : n + 1;
    while (!Shon(n));
    Sx_Change(n);
    return;
  }
  if (!tview_) return;
  platform::Nodes& nodes = tview_->Nodes();
  platform::Node* node = nullptr;
  // Finds the first node whose tag occurs in pstr. Empty tags are skipped because an empty string
  // is found in every text.
  for (int i = 1; i <= nodes.Count() && !node; ++i) {
    platform::Node& n = nodes.Item(i);
    if (!n.Tag().empty() && pstr.find(n.Tag()) != ustring::npos) node = &n;
  }
  // Each round moves to another node, so the walk ends within the tree.
  for (int guard = nodes.Count() + 1; node && guard > 0; --guard) {
    // A pval of 0 walks backwards, anything else forwards. Without a sibling on that side the walk
    // climbs until an ancestor has one, and if none does it is at the end of the tree and stops
    // without wrapping round.
    platform::Node* next = pval == 0 ? node->Previous() : node->Next();
    for (platform::Node* up = node; !next && up->Parent(); up = up->Parent())
      next = pval == 0 ? up->Parent()->Previous() : up->Parent()->Next();
    if (!next) return;
    while (next->Children() > 0) next = pval == 0 ? next->Child()->LastSibling() : next->Child();
    node = next;
    // The descent above always ends on a node without children. One without a tag is passed over
    // and the walk goes on from it.
    if (!node->Tag().empty()) {
      Titem_Expand(node);
      return;
    }
  }
}

// ---- Result list and autorun properties -----------------------------------------------------------

bool CShsA::PrevListOk() const { return OpenSetCount() > 1 || (sxno() == 0 && Onread()); }

int16_t CShsA::ListSortType() const { return lview_ ? Clamp16(LeadingLong(lview_->Tag())) : 0; }

// Moves the cursor of the given set to the item as a side effect, then lists the whole group the
// item belongs to.
void CShsA::List_GroupOfItem(int32_t item, int16_t set) {
  CShsData* s = Slot(set);
  if (!s) return;
  s->setSno(item);
  const int16_t g = s->Get_GrpNo_Sno(item);
  std::vector<int32_t> items;
  const int32_t n = seseX_->GetListNow(set, g, items);
  Lview_OneSet(n, items, item, set, s->Get_GrpName(g));
}

// An n of 0 or less clears the view but leaves the rows held in shliX_ alone. The title goes to
// the status either way.
void CShsA::Lview_OneSet(int32_t n, const std::vector<int32_t>& llsh, int32_t item, int16_t set, const ustring& title) {
  if (!lview_) return;
  if (n > 0) {
    if (CShsData* s = Slot(set)) {
      shliX_->Liststr_OneGet(n, llsh, ListSortType(), false, *s, item, title, !AutorunLine());
      Lview_Fill();
    }
  } else {
    lview_->ListItems().Clear();
  }
  events_.Command(hostapi::kEvStatus, 1, title);
}

void CShsA::Lview_AllSet(int32_t n, const std::vector<int16_t>& llsx, const std::vector<int32_t>& llsh, int32_t item,
                         const ustring& title) {
  if (!lview_) return;
  if (n > 0) {
    shliX_->Liststr_AllGet(n, llsx, llsh, ListSortType(), false, item, title, !AutorunLine());
    Lview_Fill();
  } else {
    lview_->ListItems().Clear();
  }
  events_.Command(hostapi::kEvStatus, 1, title);
}

void CShsA::Lview_Remake(int32_t item) {
  if (!lview_) return;
  shliX_->ListStr_Remake(item, ListSortType(), !AutorunLine());
  Lview_Fill();
}

// Shows whatever shliX_ holds now, so callers load it first.
void CShsA::Lview_Fill() {
  if (!lview_) return;
  placeui::CShsLview v;
  v.setLview(lview_);
  lview_->ListItems().Clear();
  v.Set_Liset(*shliX_);
}

void CShsA::Lview_ReadSelected(int16_t set, int32_t item, int32_t point) {
  if (!lview_) return;
  platform::ListItem* selected = lview_->SelectedItem();
  if (!selected) return;
  placeui::CShsLview v;
  v.setLview(lview_);
  v.GetItemTagno(selected);
  if (v.RetSxno() == set && v.RetItemno() == item && v.RetLineno() == point) return;
  platform::ListItem* row = v.List_Icchi(set, item, point);
  if (!row) return;
  // GetItemTagno loads the values that the Ret calls return. They still describe the selected row,
  // so they are read again for the row that was found.
  v.GetItemTagno(row);
  if (Shon(v.RetSxno())) Select(v.RetSxno(), v.RetItemno(), Clamp16(v.RetLineno()));
}

void CShsA::setAutorun(bool v) {
  inoX_.setAutorun(v ? -1 : 0);
  if (!v || !lview_ || !lview_->Visible()) return;
  // The focus is a courtesy: a list view on a window that is not shown
  // cannot take it (error 5), and autorun is on all the same.
  try {
    lview_->SetFocus();
  } catch (const runtime::Error& e) {
    if (e.number != runtime::ErrInvalidCall) throw;
  }
}

void CShsA::setAutorunLine(bool v) {
  // The flag is set before the group is listed, because the list is built according to
  // AutorunLine().
  inoX_.setAutorunLine(v ? -1 : 0);
  List_GroupOfItem(Itemno(), sxno());
}

// The index is the slot number. With slots 1 and 3 open the array runs from 0 to 3 and entries 0
// and 2 stay empty. With none open the array is not touched.
void CShsA::MenuFileStrs(runtime::Array<ustring>& arr) const {
  int16_t last = 0;
  for (int16_t i = 1; i <= kMaxSlot; ++i)
    if (Shon(i)) last = i;
  if (last == 0) return;
  arr.ReDim(0, last);
  for (int16_t i = 1; i <= last; ++i)
    if (const CShsData* s = Slot(i)) arr(i) = s->STitle() + u"\t" + s->fFileName();
}

// The empty text that ends the loop is stored too, as an end mark: three names give four entries.
void CShsA::GetMenu_Layer(runtime::Array<ustring>& lay) const {
  const CShsStr words;
  for (int32_t i = 0;; ++i) {
    lay.ReDimPreserve(i);
    lay(i) = words.Layerstr(i);
    if (lay(i).empty()) return;
  }
}

void CShsA::Sx_Change(int16_t slot) {
  Select(slot, 0, 0);
  List_GroupOfItem(0, slot);
}

}  // namespace placecontrol
