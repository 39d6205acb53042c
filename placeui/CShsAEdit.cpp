#include "placeui/CShsAEdit.h"

#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "hostkit/WinShell.h"
#include "placestore/ShsText.h"
#include "platform/DataObject.h"

namespace placeui {

using placestore::CShsData;
using runtime::ustring;

namespace {

constexpr int32_t kPairOffset = 32;  // pixels right and down to the second point

bool StartsWithNoCase(const ustring& s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = s[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsRelativeName(const ustring& s) {
  if (StartsWithNoCase(s, u"http://") || StartsWithNoCase(s, u"https://")) return false;
  if (!s.empty() && (s[0] == u'/' || s[0] == u'\\')) return false;
  return true;
}

bool DefaultOpener(const ustring& target, const ustring& folder) {
  return hostkit::WinShell::OpenTarget(target, folder);
}

}  // namespace

// One edit object for the length of a command. Its dialogs are modal and
// the event loop runs on under them; an edit asked for meanwhile (a timer,
// a hand-over) would put a new edit object in place of the one whose dialog
// is showing, so it does nothing while one runs.
struct CShsAEdit::Edit {
  CShsAEdit& e;
  Edit(CShsAEdit& editor, CShsData* store) : e(editor) {
    e.myX_ = std::make_unique<CMyData>(static_cast<CMyData::Events&>(e), e.host_);
    e.myX_->setSx(store);
    e.editing_ = store;
  }
  ~Edit() {
    e.myX_.reset();
    e.editing_ = nullptr;
  }
  CMyData& operator*() const { return *e.myX_; }
  CMyData* operator->() const { return e.myX_.get(); }
};

CShsAEdit::CShsAEdit(Owner& owner, hostapi::HostServices& host)
    : owner_(owner), host_(host), opener_(DefaultOpener) {}
CShsAEdit::~CShsAEdit() = default;

// ---- Requests ---------------------------------------------------------------------------

namespace {
struct RequestRow {
  int16_t shu;
  void (*run)(CShsAEdit& e, int16_t pval, const ustring& pstr);
};
constexpr RequestRow kRequests[] = {
    {hostapi::kGnItemDelete, [](CShsAEdit& e, int16_t, const ustring&) { e.ItemDelete(); }},
    {hostapi::kGnItemAppend, [](CShsAEdit& e, int16_t, const ustring&) { e.ItemAppend(); }},
    {hostapi::kGnItemLinkOpen, [](CShsAEdit& e, int16_t n, const ustring&) { e.ItemLinkOpen(n); }},
    {hostapi::kGnItemProperty, [](CShsAEdit& e, int16_t, const ustring&) { e.ItemProperty(); }},
    {hostapi::kGnFileProperty, [](CShsAEdit& e, int16_t, const ustring&) { e.FileProperty(); }},
    {hostapi::kGnListItemProperty, [](CShsAEdit& e, int16_t, const ustring&) { e.ListItemProperty(); }},
    {hostapi::kGnMapSetRet, [](CShsAEdit& e, int16_t, const ustring& text) { e.MyData_MapSetRet(text); }},
};
}  // namespace

bool CShsAEdit::Handles(int16_t shu) {
  for (const RequestRow& r : kRequests)
    if (r.shu == shu) return true;
  return false;
}

int16_t CShsAEdit::Request(int16_t shu, int32_t pval, const ustring& pstr) {
  for (const RequestRow& r : kRequests)
    if (r.shu == shu) r.run(*this, static_cast<int16_t>(pval & 0xFFFF), pstr);
  return 0;
}

void CShsAEdit::MyData_MapSetRet(const ustring& text) {
  if (myX_) myX_->MapSetRet(text);
}

void CShsAEdit::Mapset() {
  host_.Command(hostapi::kEvMapSet, 0, editing_ ? editing_->Htmlcontstr() : ustring());
}

// ---- Deleting, appending, moving ---------------------------------------------------------

void CShsAEdit::ItemDelete() {
  if (myX_) return;  // an edit dialog is open: its set stays as it is
  const int16_t s = owner_.sxno();
  CShsData* store = owner_.Store(s);
  const int32_t n = owner_.Itemno();
  const int16_t p = owner_.Lineno();
  if (!store || n <= 0) return;  // nothing selected: nothing to ask about
  bool deleted = false;
  {
    Edit edit(*this, store);
    deleted = edit->Itemdel(s, n, p);
  }
  if (!deleted) return;
  owner_.setItemno(n);
  owner_.setLineno(p);
  AfterItemEdit(s);
}

void CShsAEdit::ItemAppend() {
  const int16_t s = owner_.sxno();
  CShsData* store = owner_.Store(s);
  const int32_t n = owner_.Itemno();
  const int16_t p = owner_.Lineno();
  if (!store || n <= 0) return;
  if (p <= 0) {
    ItemAppendAt(s, store->Get_Shspx(n), store->Get_Shspy(n), 0, 0, false);
    return;
  }
  const int32_t x = store->Get_LineX(n, p), y = store->Get_LineY(n, p);
  ItemAppendAt(s, x, y, x, y, false);
  ItemPropertySx(s);
}

void CShsAEdit::ItemAddAtPoint(int16_t s, int32_t x, int32_t y) {
  int32_t px = 0, py = 0, qx = 0, qy = 0;
  EditPointPair(x, y, px, py, qx, qy);
  ItemAppendAt(s, px, py, qx, qy, true);
}

void CShsAEdit::ItemAppendAt(int16_t s, int32_t x, int32_t y, int32_t x2, int32_t y2, bool onmap) {
  if (myX_) return;  // an edit dialog is open: its set stays as it is
  host_.Command(hostapi::kEvBusyBegin, 0, ustring());
  CShsData* store = owner_.Store(s);
  bool added = false;
  int32_t n = 0;
  int16_t p = 0;
  if (store) {
    Edit edit(*this, store);
    const uint8_t k = store->Get_Shskubun(owner_.Itemno());
    int16_t lineadd = 0;
    if (owner_.Itemno() <= 0) {
      n = store->Shsmax();
      lineadd = 2;
    } else {
      n = owner_.Itemno();
      p = owner_.Lineno();
    }
    added = edit->MydataAppend(s, x, y, x2, y2, k, n, p, lineadd, onmap ? 1 : 0);
  }
  if (added) {
    owner_.setItemno(n);
    owner_.setLineno(p);
    AfterItemEdit(s);
  }
  host_.Command(hostapi::kEvBusyEnd, 0, ustring());
}

void CShsAEdit::EditPointPair(int32_t x, int32_t y, int32_t& px, int32_t& py, int32_t& qx, int32_t& qy) {
  px = x;
  py = y;
  qx = x + kPairOffset;
  qy = y + kPairOffset;
  owner_.PicXYtoLht(px, py);
  owner_.PicXYtoLht(qx, qy);
}

void CShsAEdit::Itemadd_mouse(int16_t shift, int32_t mPx, int32_t mPy, int16_t mdrag) {
  if (myX_) return;  // an edit dialog is open: its set stays as it is
  const int16_t s = owner_.sxno();
  int32_t px = 0, py = 0, qx = 0, qy = 0;
  EditPointPair(mPx, mPy, px, py, qx, qy);
  if (CShsData* store = owner_.Store(s)) {
    Edit edit(*this, store);
    int32_t n = owner_.Itemno();
    int16_t p = owner_.Lineno();
    const uint8_t k = store->Get_Shskubun(n);
    if (shift == 1) {
      if (edit->MydataAppend(s, px, py, qx, qy, k, n, p, -1, 1)) {
        owner_.setItemno(n);
        owner_.setLineno(p);
      }
    } else if (shift == 2) {
      if (edit->MydataAppend(s, px, py, qx, qy, k, n, p, 2, 1)) {
        owner_.setLineno(p);
        owner_.setItemno(n);
      }
    } else if (shift == 0 && mdrag != 0 && n > 0) {
      int16_t keycont = 0;
      edit->Poschn(n, p, px, py, keycont);
    }
  }
  owner_.SetMapremake(hostapi::kRemakeItemsChanged);
}

// ---- Dialogs ------------------------------------------------------------------------------

void CShsAEdit::ItemPropertySx(int16_t s) {
  if (myX_) return;  // an edit dialog is open: its set stays as it is
  CShsData* store = owner_.Store(s);
  if (!store || owner_.Itemno() <= 0) return;
  bool changed = false;
  {
    Edit edit(*this, store);
    changed = edit->ItemProperty(s, owner_.Itemno(), owner_.Lineno());
  }
  if (changed) AfterItemEdit(s);
}

void CShsAEdit::ListItemProperty() {
  if (owner_.ListRowCount() >= 1) ItemPropertySx(owner_.sxno());
}

void CShsAEdit::FilePropertyOfSet(int16_t s) {
  if (myX_) return;  // an edit dialog is open: its set stays as it is
  if (CShsData* store = owner_.Store(s)) {
    const ustring before = store->Get_GrpName(0);
    {
      Edit edit(*this, store);
      edit->File_Property(s);
    }
    // The rewrite shows the set's first group before the file is read
    // back, under the title it had; a new title reaches the group only with
    // the reading, so the list is shown again to carry it to the caption.
    if (owner_.Store(s) == store && store->Get_GrpName(0) != before) owner_.List_GroupOfItem(0, s);
  }
  owner_.SetMapremake(hostapi::kRemakeRedraw);
}

void CShsAEdit::AfterItemEdit(int16_t s) {
  owner_.List_GroupOfItem(owner_.Itemno(), s);
  owner_.Lview_ReadSelected(s, owner_.Itemno(), owner_.Lineno());
  owner_.RaiseItemChange();
  owner_.SetMapremake(hostapi::kRemakeItemsChanged);
}

// ---- Links and dropped files ------------------------------------------------------------

void CShsAEdit::ItemLinkOpenSx(int16_t s, int16_t n) {
  CShsData* store = owner_.Store(s);
  if (!store) return;
  const int32_t item = owner_.Itemno();
  ustring link = n >= 1 && n <= 3 ? store->Get_flink(item, n) : ustring();
  if (link.empty()) link = store->SeekImg(item);
  if (link.empty()) {
    ItemPropertySx(s);
    return;
  }
  owner_.RefreshHostForm();
  link = placestore::ShsText::FileUrlCut(link);
  const ustring folder = geo::WinPath::GetDirPart(placestore::ShsText::FileUrlCut(store->sFileName()));
  if (folder.empty() && IsRelativeName(link)) return;  // no folder to take it in
  opener_(link, folder);
}

void CShsAEdit::OleDd(int32_t x, int32_t y, const platform::DataObject& data, const ustring& fname) {
  if (myX_) return;  // an edit dialog is open: its set stays as it is
  const int16_t s = owner_.sxno();
  CShsData* store = owner_.Store(s);
  if (!store) return;
  {
    Edit edit(*this, store);
    owner_.PicXYtoLht(x, y);
    edit->MydataFileOle(data, s, x, y);
  }
  const ustring& save = store->sFileName();
  if (save.find(u"sysdata\\mydata.zml") != ustring::npos || save.find(u"sysdata/mydata.zml") != ustring::npos)
    owner_.SetReload(s, fname);
}

}  // namespace placeui
