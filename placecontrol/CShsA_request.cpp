// The manager's requests 51..86 (one routing table, and the requests it
// answers itself), the reload and the browsing requests of the host's list
// view and contents tree.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "hostapi/Codes.h"
#include "placecontrol/CShsA.h"
#include "placecontrol/CShsA_sinks.h"
#include "placestore/ShsItemKey.h"
#include "placeui/CShSeA.h"
#include "placeui/CShsAEdit.h"
#include "placeui/CShsList.h"
#include "placeui/modTitem.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"
#include "runtime/Number.h"

namespace placecontrol {

namespace ShsItemKey = placestore::ShsItemKey;

using runtime::ustring;

// ---- Requests ---------------------------------------------------------------------------

namespace {

// The low 16 bits of a request's value, as a signed 16-bit number.
int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

}  // namespace

// A request goes through three stages: the lookup of its row, the check for a dialog running over
// the sets, and the hand-over to the side the row names. pval and cmdstr travel by reference all
// the way, so a request can answer through them as well as through the return value, as RqKeyPos
// does with cmdstr.
int16_t CShsA::Command(int16_t shu, int32_t& pval, ustring& cmdstr) {
  // One row a request: who carries it out, and what it does while a dialog
  // runs over the sets (the requests that would replace or close a set
  // wait; a load is left pending, so the timer step after the dialog runs
  // it).
  static constexpr RequestRow kRoutes[] = {
      {hostapi::kGnInMapRefresh, By::Manager, Held::Runs, &CShsA::RqInMap},
      {hostapi::kGnPopupCreate, By::Manager, Held::Runs, &CShsA::RqPopupCreate},
      {hostapi::kGnPopupClose, By::Manager, Held::Runs, &CShsA::RqPopupClose},
      {hostapi::kGnListStep, By::Manager, Held::Runs, &CShsA::RqListStep},
      {hostapi::kGnAutorun, By::Manager, Held::Runs, &CShsA::RqAutorun},
      {hostapi::kGnItemDelete, By::Editor, Held::Runs},
      {hostapi::kGnItemAppend, By::Editor, Held::Runs},
      {hostapi::kGnItemLinkOpen, By::Editor, Held::Runs},
      {hostapi::kGnItemProperty, By::Editor, Held::Runs},
      {hostapi::kGnFileProperty, By::Editor, Held::Runs},
      {hostapi::kGnFileNew, By::NewList, Held::Waits},
      {hostapi::kGnFileOpen, By::Lists, Held::Waits},
      {hostapi::kGnFileRead, By::Lists, Held::Pends},
      {hostapi::kGnFileReload, By::Manager, Held::Waits, &CShsA::RqReload},
      {hostapi::kGnFileClose, By::Lists, Held::Waits},
      {hostapi::kGnFileCloseAll, By::Lists, Held::Waits},
      {hostapi::kGnLinkFileRead, By::Lists, Held::Waits},
      {hostapi::kGnLinkFileWrite, By::Lists, Held::Runs},
      {hostapi::kGnSortType, By::Manager, Held::Runs, &CShsA::RqSortType},
      {hostapi::kGnSortKey, By::Manager, Held::Runs, &CShsA::RqSortKey},
      {hostapi::kGnInfoScroll, By::Manager, Held::Runs, &CShsA::RqInfoPane},
      {hostapi::kGnAnchorCopy, By::Lists, Held::Runs},
      {hostapi::kGnSetChange, By::Manager, Held::Runs, &CShsA::RqSetChange},
      {hostapi::kGnFileSave, By::Lists, Held::Waits},
      {hostapi::kGnFileSaveAs, By::Lists, Held::Waits},
      {hostapi::kGnHeadClick, By::Manager, Held::Runs, &CShsA::RqHeadClick},
      {hostapi::kGnListItemProperty, By::Editor, Held::Runs},
      {hostapi::kGnListRowSelect, By::Manager, Held::Runs, &CShsA::RqRowSelect},
      {hostapi::kGnMapSetRet, By::Editor, Held::Runs},
      {hostapi::kGnItemX, By::Manager, Held::Runs, &CShsA::RqKeyX},
      {hostapi::kGnItemY, By::Manager, Held::Runs, &CShsA::RqKeyY},
      {hostapi::kGnCboNewFile, By::Manager, Held::Runs, &CShsA::RqPending},
      {hostapi::kGnAnchorTag, By::Lists, Held::Runs},
      {hostapi::kGnBuiltinSelect, By::Manager, Held::Runs, &CShsA::RqSysItem},
  };
  // The lookup below is a binary search, which needs strictly rising numbers: a row out of place
  // could be missed, and of two rows with one number the second would be unreachable. Breaking the
  // order stops the build.
  static_assert(
      [] {
        for (size_t i = 1; i < std::size(kRoutes); ++i)
          if (kRoutes[i].shu <= kRoutes[i - 1].shu) return false;
        return true;
      }(),
      "one row a request, in order");

  // Requests without a row (67 and 75 among them) do nothing and answer 0.
  const RequestRow* const end = std::end(kRoutes);
  const RequestRow* const found =
      std::lower_bound(std::begin(kRoutes), end, shu, [](const RequestRow& r, int16_t n) { return r.shu < n; });
  // lower_bound stops at the first row not below shu, so a number without a row lands on the next
  // higher one or on the end. Request 67, for example, stops at the row of 68; the comparison
  // turns that into the answer 0.
  if (found == end || found->shu != shu) return 0;
  const RequestRow& r = *found;
  if (r.held != Held::Runs && SetsHeld()) {
    // An empty text is not stored, so it cannot wipe out a load that is already pending. The field
    // holds one text: a second load asked for during the same dialog replaces the first. Requests
    // marked Waits are dropped here, not queued.
    if (r.held == Held::Pends && !cmdstr.empty()) cboNewFile_ = cmdstr;
    return 0;
  }
  switch (r.by) {
    case By::Manager:
      // Only the Manager rows name a method, so run may be called in this case alone.
      return (this->*r.run)(pval, cmdstr);
    case By::Editor:
      return edit_->Request(shu, pval, cmdstr);
    case By::Lists:
      return RqFileSide(shu, pval, cmdstr);
    case By::NewList: {
      // A new list asks for its properties once it is open.
      const int16_t before = OpenSetCount();
      // The answer does not tell whether a list was made: RqNew returns 0 for a cancelled dialog
      // too. A grown number of open sets does tell, and the load has by then made the new set
      // current, so sxno() names it.
      const int16_t answer = RqFileSide(shu, pval, cmdstr);
      if (OpenSetCount() > before) edit_->FilePropertyOfSet(sxno());
      return answer;
    }
  }
  return 0;
}

int16_t CShsA::RqInMap(int32_t&, ustring&) {
  InMap_Refresh();
  return 0;
}
int16_t CShsA::RqPopupCreate(int32_t&, ustring&) {
  PopupCreate();
  return 0;
}
int16_t CShsA::RqPopupClose(int32_t&, ustring&) {
  if (popupShown_) PopupClose();
  return 0;
}
int16_t CShsA::RqListStep(int32_t& pval, ustring& cmdstr) {
  ListStep(Low16(pval), cmdstr);
  return 0;
}
int16_t CShsA::RqAutorun(int32_t& pval, ustring& cmdstr) {
  // Only the low 16 bits decide, so 65537 (0x10001) counts as 1. Values other than 1 and 2 do
  // nothing.
  const int16_t v = Low16(pval);
  if (v == 1) Timer_autorun(cmdstr);
  if (v == 2) inoX_.Timer_Autorun_Set();
  return 0;
}
int16_t CShsA::RqSortType(int32_t& pval, ustring&) {
  if (lview_) {
    // The sort type is kept as text in the list view's tag, and the rows follow it only once the
    // view is remade. Without a list view there is nowhere to keep it and the request is ignored.
    lview_->setTag(runtime::CStr(Low16(pval)));
    Lview_Remake(Itemno());
  }
  return 0;
}
int16_t CShsA::RqSortKey(int32_t& pval, ustring&) {
  if (lview_) {
    lview_->setSortOrder(Low16(pval));
    Lview_Remake(Itemno());
  }
  return 0;
}
int16_t CShsA::RqInfoPane(int32_t& pval, ustring&) {
  InfoPaneShow(Low16(pval));
  return 0;
}
int16_t CShsA::RqSetChange(int32_t& pval, ustring&) {
  Sx_Change(Low16(pval));
  return 0;
}
int16_t CShsA::RqHeadClick(int32_t&, ustring& cmdstr) {
  ListHeadClick(cmdstr);
  return 0;
}
int16_t CShsA::RqRowSelect(int32_t& pval, ustring&) {
  ListRowSelect(Low16(pval));
  return 0;
}
int16_t CShsA::RqKeyX(int32_t& pval, ustring& cmdstr) { return RqKeyPos(pval, false, cmdstr); }
int16_t CShsA::RqKeyY(int32_t& pval, ustring& cmdstr) { return RqKeyPos(pval, true, cmdstr); }

// A key that names no open slot leaves the text as it was.
int16_t CShsA::RqKeyPos(int32_t key, bool y, ustring& cmdstr) {
  int16_t slot = 0;
  int32_t item = 0;
  if (!ShsItemKey::Decode(key, slot, item)) return 0;
  if (const CShsData* s = Slot(slot)) cmdstr = runtime::CStr(y ? s->Get_Shspy(item) : s->Get_Shspx(item));
  return 0;
}

// Nothing is loaded here; the text is only left pending. Unlike the pending load in Command, an
// empty text is stored too and so clears what was waiting.
int16_t CShsA::RqPending(int32_t&, ustring& cmdstr) {
  cboNewFile_ = cmdstr;
  return 0;
}
// All 32 bits of the item number count: built-in items above 32,767 are
// selected like any other.
int16_t CShsA::RqSysItem(int32_t& pval, ustring&) {
  SysItemSelect(pval);
  return 0;
}

// Any one of the three is enough to hold the sets. The editor and the search are tested for null
// first, so the question may be asked while they do not exist.
bool CShsA::SetsHeld() const {
  return dialogs_ > 0 || (edit_ && edit_->Editing()) || (seseX_ && seseX_->Busy());
}

int16_t CShsA::RqFileSide(int16_t shu, int32_t& pval, ustring& cmdstr) {
  return fileSide_ ? fileSide_->Request(*this, shu, pval, cmdstr) : 0;
}

// ---- Reload ----------------------------------------------------------------------------------

void CShsA::Itemadd_mouse(int16_t shift, int32_t mPx, int32_t mPy, int16_t mdrag) {
  edit_->Itemadd_mouse(shift, mPx, mPy, mdrag);
}

int16_t CShsA::SetReload(int16_t n, const ustring& text) {
  reloading_ = true;
  reloadSlot_ = n;
  events_.Command(hostapi::kEvBusyBegin, 0, {});
  // Item and point are noted before the close, because Sx_Close selects item 0 of another set and
  // the load sets both to 0 again.
  const int32_t item = Itemno();
  const int16_t point = Lineno();
  const CShsData* old = Slot(n);
  // The name is copied, not referred to: the close releases the set, and old must not be used
  // after it.
  const ustring oldName = old ? old->fFileName() : ustring();
  // The file is read again only when the close went through. If the user cancels the save
  // question, Sx_Close answers -1 and the set stays open with its changes. While reloading_ is
  // set, the file side keeps the result list, raises no file events for the close and puts the
  // reread set back into reloadSlot_.
  if (fileSide_ && fileSide_->Sx_Close(*this, n) == 0) fileSide_->z_FileRead_main(*this, text);
  int16_t m = Sx_FindFile(text);
  // After a cancelled close the set may still be open only under its old name, so that is tried
  // next, and the slot itself last. If the reread failed the slot can be empty, hence the Shon
  // test before the selection is restored.
  if (m == 0 && !oldName.empty()) m = Sx_FindFile(oldName);
  if (m == 0) m = n;
  if (Shon(m)) Select(m, item, point);
  Lview_ReadSelected(m, item, point);
  events_.Command(hostapi::kEvBusyEnd, 0, {});
  reloading_ = false;
  return 0;
}

// ---- Browsing requests --------------------------------------------------------------------------

void CShsA::Litem_MouseMove(float X, float y) {
  if (!lview_) return;
  placeui::modTitem::Litem_MouseMove(*lview_, X, y, [this](int16_t slot) { return Slot(slot); });
}

void CShsA::Titem_Expand(platform::Node* mNode) { placeui::modTitem::Titem_Expand(*tree_, mNode, cboNewFile_); }

ustring CShsA::Titem_NodeClick(platform::Node* node) {
  return placeui::modTitem::Titem_NodeClick(*tree_, node, Slot(0), cboNewFile_);
}

void CShsA::ListHeadClick(const ustring& header) {
  const int16_t t = ListSortType();
  int16_t next = 0;
  // Clicks on this header step through the types 0, 1, 2, 3 and back to 0. The other header
  // switches between 2 and 3: from type 0 it gives 2, then 3, then 2 again. An unknown header
  // gives 0.
  if (header == u"地名") next = t >= 0 && t < 3 ? t + 1 : 0;
  if (header == u"ちめい") next = t == 2 ? 3 : 2;
  int32_t pval = next;
  ustring none;
  RqSortType(pval, none);
}

void CShsA::ListRowSelect(int32_t row) {
  // Rows count from 0, so with five rows 0 to 4 are accepted and anything else leaves the
  // selection alone.
  if (row < 0 || row >= shliX_->ListSu()) return;
  // The line number is limited, not cut to 16 bits: 40000 becomes 32767 where a plain cast would
  // make it negative.
  Select(shliX_->Get_Sxno(row), shliX_->Get_Itemno(row), Clamp16(shliX_->Get_Lineno(row)));
  selectedOnMap_ = false;
  if (!Autorun()) {
    events_.Command(hostapi::kEvBusyBegin, 0, {});
    events_.Command(hostapi::kEvBusyEnd, 0, {});
  }
}

void CShsA::SysItemSelect(int32_t item) {
  Select(0, item, 0);
  selectedOnMap_ = false;
}

}  // namespace placecontrol
