/*
 * Joins the data sets, the selection, the result list, the searches and the popup behind one
 * object that the host drives. Requests enter through Command and go to a handler from a table, to
 * the editing side or to the list-file side; answers and redraw wishes leave through events_. Slot
 * 0 holds the built-in set, the slots above it the opened lists. The selection lives in inoX_,
 * whose events come back through Relay, so that one change reaches both the host and the list
 * view. Init0 comes before Init1, which reads the file patterns that Init0 fills.
 */
#include "placestore/CShsA.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geo/CZahyo.h"
#include "placefiles/ShsFileLife.h"
#include "placestore/CShsFSys.h"
#include "placestore/CShsInMap.h"
#include "placestore/CShsStr.h"
#include "placestore/ShsItemKey.h"
#include "placestore/modFile.h"
#include "placeui/CShSeA.h"
#include "placeui/CShsAEdit.h"
#include "placeui/CShsJhyoji.h"
#include "placeui/CShsList.h"
#include "placeui/CShsLview.h"
#include "placeui/CShsPop.h"
#include "placeui/CfmIml.h"
#include "placeui/CfmTview.h"
#include "placeui/modTitem.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/TreeView.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placestore {

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr int16_t kRemakeRedraw = 114, kRemakeCentre = 115, kRemakePaintArea = 108;
// Item levels that Timer_Mapout treats specially: the first asks for a redraw on each call while
// the item is selected, the second when the selection reaches the item.
constexpr uint8_t kLevelWhileSelected = 20, kLevelAlwaysRedraw = 100;
constexpr uint8_t kKindPaintArea = 169;
constexpr int32_t kEdge = 16;  // pixels from the map's edge that count as out of view
constexpr int16_t kNearPopupMax = 50;

// The low 16 bits of a request's value, as a signed 16-bit number.
int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

// Holds a value to the 16-bit range where Low16 cuts it: 40000 becomes 32767 here, but -25536
// there. Counts and point numbers go through this one, request values through the other.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// The leading number of a text as a 32-bit integer (0 when it has none or
// it does not fit).
int32_t LeadingLong(ustring_view s) {
  // The size is tested before the conversion, so "13104 x" gives 13104 while a number of twelve
  // digits gives 0 instead of an overflow.
  const double v = runtime::Val(s);
  return std::fabs(v) < 2147483647.0 ? runtime::CLng(v) : 0;
}

template <class T>
void CopyOut(const std::vector<T>& from, int32_t n, runtime::Array<T>& to) {
  // With nothing to copy the caller's array stays as it was, so the caller must go by the returned
  // count and not by the array's bounds.
  if (n <= 0) return;
  to.ReDim(0, n - 1);
  for (int32_t i = 0; i < n; ++i) to(i) = from[static_cast<size_t>(i)];
}

}  // namespace

// The children's events, answered by the manager or passed on to the host.
// (The searches' events carry the slot questions the result list and the
// popup ask too.)
struct CShsA::Relay : CItemno::Events, placeui::CShSeA::Events, CShsFSys::Events, CShsInMap::Events {
  explicit Relay(CShsA& m) : m(m) {}
  CShsA& m;

  void ItemChange() override { m.RaiseItemChange(); }
  void LineChange() override { m.RaiseLineChange(); }
  void GetLinePmax(int16_t sxno, int32_t itemno, int32_t& pmax) override {
    // For a closed slot the answer stays at the 0 that TimerMain passes in.
    if (CShsData* s = m.Slot(sxno)) pmax = s->LinePointmax(itemno);
  }
  // Hands out a pointer to the manager's own store, or null for a closed slot. It is valid until
  // that slot is released or replaced.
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

// ---- Life ---------------------------------------------------------------------------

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
  // Counts the rows on show in the view, not the rows held by shliX_.
  int32_t ListRowCount() override { return m.lview_ ? m.lview_->ListItems().Count() : 0; }
  void RefreshHostForm() override {
    if (m.form_) m.form_->Refresh();
  }
  // The working copy rewritten by the list-file side and read back.
  void MakeHtml(CShsData& msx, int16_t sxno, const ustring& fname, const ustring& title,
                const ustring& kencontstr) override {
    auto* lists = dynamic_cast<placefiles::ShsFileLife*>(m.lists_.get());
    m.List_GroupOfItem(0, sxno);
    // A failed write ends here, before the reread, so the store keeps the items it has in memory.
    if (!lists || !lists->FileWrite(sxno, fname, title, kencontstr)) return;
    lists->Files().TempFileReRead(msx);
    m.InMap_SetTopl(sxno);
  }
  void SetReload(int16_t s, const ustring& text) override { m.SetReload(s, text); }
};

// The relay is made first because the selection, the result list and the searches all report to
// it.
CShsA::CShsA(Events& events) : events_(events), relay_(std::make_unique<Relay>(*this)) {
  inoX_.setEvents(relay_.get());
  shliX_ = std::make_unique<placeui::CShsList>(*relay_);
  seseX_ = std::make_unique<placeui::CShSeA>(*relay_, events_);
  tree_ = std::make_unique<placeui::CfmTview>();
  patterns_.ReDim(0, 3);
  lists_ = std::make_unique<placefiles::ShsFileLife>(*this);
  // A plain pointer to the object that lists_ owns; requests go through it, and the destructor
  // clears it before that object is deleted.
  fileSide_ = lists_.get();
  editOwner_ = std::make_unique<EditOwner>(*this);
  // Works through a reference to editOwner_, so it is made after it and must be destroyed before
  // it.
  edit_ = std::make_unique<placeui::CShsAEdit>(*editOwner_, events_);
}

// The popup and the searches may still ask for stores: they go first.
CShsA::~CShsA() {
  // Goes before editOwner_, which it refers to.
  edit_.reset();
  editOwner_.reset();
  fileSide_ = nullptr;
  lists_.reset();
  poX_.reset();
  tree_.reset();
  seseX_.reset();
  shliX_.reset();
}

void CShsA::Init0(platform::Form* fm, const ustring& zarvodir, platform::PictureBox* johopic, platform::TreeView* tv,
                  platform::ListView* lv, platform::ImageList* iml, int32_t& Sfonth, const ustring& Jfname,
                  const ustring& wfname, const ustring& mfname, const ustring& treefname) {
  modFile::RemoveStale();  // working copies of programs that were killed
  // The settings come in before the patterns are filled, since the last pattern is the user data
  // file named in them.
  IniRead();
  johopic_ = johopic;
  // Slot 0 is filled straight away, so later allocations start at slot 1. Running Init0 again
  // would drop the built-in set held so far.
  slots_[0] = std::make_unique<CShsData>();
  slots_[0]->setTagno(0);
  zarvodir_ = zarvodir;
  if (fm) {
    form_ = fm;
    fontName_ = fm->FontName();
    fontSize_ = fm->FontSize();
    fontCharset_ = static_cast<int16_t>(fm->FontCharset());
  }
  tview_ = tv;
  lview_ = lv;
  imlItem_ = iml;
  if (imlItem_) CfmIml().Init(*imlItem_);
  // The views are optional. Whatever uses lview_ or tview_ later tests the pointer again.
  if (lview_) {
    placeui::CShsLview v;
    v.setLview(lview_);
    v.Init_ivw(Sfonth, imlItem_);
  }
  tree_->setTview(tview_);
  sfsX_ = std::make_unique<CShsFSys>();
  sfsX_->setEvents(relay_.get());
  // The three names are joined directly to the folder, which therefore has to end with a
  // separator. The user data file is taken as it stands.
  patterns_(0) = zarvodir_ + mfname;
  patterns_(1) = zarvodir_ + Jfname;
  patterns_(2) = zarvodir_ + wfname;
  patterns_(3) = userDataFile_;
  // What follows only feeds the tree. The patterns are complete by now, so Init1 works without a
  // tree view.
  if (!tview_) return;
  runtime::Array<ustring> entries;
  sfsX_->GetDatafileforTVW(patterns_, entries);
  tree_->Init_tvw(zarvodir_, treefname, entries, imlItem_);
  tview_->Refresh();
}

bool CShsA::Init1(int16_t doeve) {
  // Makes up what Init0 would have prepared, so this call can also stand alone.
  if (!slots_[0]) slots_[0] = std::make_unique<CShsData>();
  if (!sfsX_) {
    sfsX_ = std::make_unique<CShsFSys>();
    sfsX_->setEvents(relay_.get());
  }
  // Loads the built-in data into slot 0. Of the results only -2 is acted on, by the message below;
  // the method itself returns true in either case.
  const int16_t r = sfsX_->Init_Data_Sp(patterns_, doeve != 0, 0, 0, *slots_[0]);
  if (r == -2 && !patterns_(0).empty()) platform::MsgBox(u"地名データファイルが見つかりません", platform::vbOKOnly);
  // The tree still reads from the file system object, so this has to come before the object is
  // released below.
  tree_->Init_tvw2(zarvodir_, *sfsX_);
  // Slot 0 has just been loaded again, so an index made from its earlier contents no longer fits.
  seseX_->ForgetIndex();
  sfsX_.reset();
  return true;
}

// Only saves the settings; the stores and helper objects stay until the destructor runs.
void CShsA::Term() { initfile(u"WRITE"); }

// ---- Slots ----------------------------------------------------------------------------

CShsData* CShsA::Slot(int16_t n) const {
  // A number outside the table gives null just like a closed slot, so callers can pass what they
  // were given and test one thing.
  return n >= 0 && n <= kMaxSlot ? slots_[static_cast<size_t>(n)].get() : nullptr;
}

bool CShsA::Shon(int16_t dd) const { return Slot(dd) != nullptr; }

// Slot 0 counts too, so before the built-in set exists the table is not full.
bool CShsA::OpenfileFull() const {
  for (int16_t i = 0; i <= kMaxSlot; ++i)
    if (!Shon(i)) return false;
  return true;
}

// Takes the lowest free slot and numbers the new store with it. With slots 0, 1 and 3 in use the
// answer is 2; a full table gives -1.
int16_t CShsA::Sx_Alloc() {
  for (int16_t i = 0; i <= kMaxSlot; ++i) {
    if (Shon(i)) continue;
    slots_[static_cast<size_t>(i)] = std::make_unique<CShsData>();
    slots_[static_cast<size_t>(i)]->setTagno(i);
    return i;
  }
  return -1;
}

// Puts a store into a slot and hands back the one that was there, which then belongs to the
// caller. For slot 0 or a number outside the table the given store itself comes back unchanged. A
// null store empties the slot.
std::unique_ptr<CShsData> CShsA::Sx_Put(int16_t n, std::unique_ptr<CShsData> s) {
  if (n < 1 || n > kMaxSlot) return s;
  if (s) s->setTagno(n);
  std::swap(slots_[static_cast<size_t>(n)], s);
  return s;
}

// Compares the names as texts, so two spellings of one path do not match here. The answer 0 stands
// both for slot 0 and for not found; callers that look for an opened list take it as not found.
int16_t CShsA::Sx_FindFile(ustring_view name) const {
  for (int16_t i = 0; i <= kMaxSlot; ++i)
    if (const CShsData* s = Slot(i); s && s->fFileName() == name) return i;
  return 0;
}

// Closes a slot and answers the highest one still open, or 0 when no list is left. Releasing 2 out
// of 1, 2 and 3 gives 3. Slot 0 is not released, but the answer is worked out in the same way.
int16_t CShsA::Sx_Release(int16_t n) {
  if (n > 0 && n <= kMaxSlot) slots_[static_cast<size_t>(n)].reset();
  for (int16_t i = kMaxSlot; i >= 1; --i)
    if (Shon(i)) return i;
  return 0;
}

// Leaves out slot 0, so the result is the number of opened lists.
int16_t CShsA::OpenSetCount() const {
  int16_t n = 0;
  for (int16_t i = 1; i <= kMaxSlot; ++i) n += Shon(i) ? 1 : 0;
  return n;
}

// ---- Settings, errors, in-map flags --------------------------------------------------------

namespace {

// One setting: its section, key and default; how a read value lands in the
// manager and how the field is written.
struct Setting {
  std::u16string_view section, key;
  int16_t defaultValue;  // for the texts: none (empty)
  bool text;
  // Null for the user data file, which initfile has to recognise before it would call either
  // function.
  void (*read)(CShsA&, CItemno&, const runtime::Variant&);
  ustring (*write)(const CShsA&, const CItemno&);
};

ustring TrueFalse(bool v) { return v ? u"True" : u"False"; }

// The flags are written as True and False and read back to -1 and 0. A new setting needs one row
// here and no change to the loop in initfile.
const Setting kSettings[] = {
    {u"HOLD", u"LoadPass", 0, true, [](CShsA& m, CItemno&, const runtime::Variant& v) { m.setLoadPass(v.toString()); },
     [](const CShsA& m, const CItemno&) { return m.LoadPass(); }},
    {u"USERDATA", u"UserDataFile", 0, true, nullptr, nullptr},  // handled by the manager itself
    {u"AUTORUN", u"Autorun2", 0, false,
     [](CShsA&, CItemno& c, const runtime::Variant& v) { c.setAutorun(v.toBool() ? -1 : 0); },
     [](const CShsA&, const CItemno& c) { return TrueFalse(c.Autorun()); }},
    {u"AUTORUN", u"LineAutorun", 1, false,
     [](CShsA&, CItemno& c, const runtime::Variant& v) { c.setAutorunLine(v.toBool() ? -1 : 0); },
     [](const CShsA&, const CItemno& c) { return TrueFalse(c.AutorunLine()); }},
    {u"AUTORUN", u"AutorunTime", 1, false,
     [](CShsA&, CItemno& c, const runtime::Variant& v) { c.setAutorunTime(v.toInt16()); },
     [](const CShsA&, const CItemno& c) { return runtime::CStr(c.AutorunTime()); }},
};

}  // namespace

void CShsA::initfile(const ustring& mode) {
  const bool read = mode == u"READ";
  // A mode other than the two known words does nothing.
  if (!read && mode != u"WRITE") return;
  for (const Setting& s : kSettings) {
    // The try stands inside the loop, so one bad entry does not keep the others from being read or
    // written. A value of the wrong type is passed over in silence and leaves its field as it was;
    // other errors are reported.
    try {
      ustring section(s.section), key(s.key);
      const bool userData = s.key == u"UserDataFile";
      if (read) {
        runtime::Variant defs = s.text ? runtime::Variant(ustring()) : runtime::Variant(s.defaultValue);
        // Starts out as the default, so a host that leaves it untouched has answered with the
        // default.
        runtime::Variant dd = defs;
        events_.IniGet(section, key, defs, dd);
        if (userData)
          userDataFile_ = dd.toString();
        else
          s.read(*this, inoX_, dd);
      } else {
        ustring dd = userData ? userDataFile_ : s.write(*this, inoX_);
        events_.IniPutStr(section, key, dd);
      }
    } catch (const runtime::Error& e) {
      if (e.number != runtime::ErrTypeMismatch) ErrReport(e.number, u"initfile");
    }
  }
}

// Errors reach the host as notice 102, with the number as its value and the routine's name as its
// text.
void CShsA::ErrReport(int32_t number, const ustring& routine) { events_.Command(102, number, routine); }

void CShsA::InMap_Refresh() {
  CShsInMap kix(*relay_);
  // In this state of the tree just the current set is marked, with all its groups in the map; the
  // other sets keep the flags they have.
  if (tree_->PostNof()) {
    MarkCurrentSetInMap();
    return;
  }
  for (int16_t i = 0; i <= kMaxSlot; ++i)
    if (CShsData* s = Slot(i)) kix.All_KenInMap(*s);
}

void CShsA::InMap_SetTopl(int16_t n) {
  if (CShsData* s = Slot(n)) CShsInMap(*relay_).Set_UsgsTopl(*s);
}

void CShsA::MarkCurrentSetInMap() {
  // Marks all groups of the set, so a search that skips groups outside the map still sees the
  // whole current set.
  if (CShsData* s = Slot(sxno())) s->Let_GrpInmapAll(true);
}

// ---- Query set ------------------------------------------------------------------------

CShsData* CShsA::QuerySet() const {
  // The range is tested before the cast; a value such as 65536 cut to 16 bits would otherwise name
  // slot 0.
  return querySet_ >= 0 && querySet_ <= kMaxSlot ? Slot(static_cast<int16_t>(querySet_)) : nullptr;
}

// Moves the store's own cursor, which other methods here move too. Set it right before the queries
// that depend on it.
void CShsA::sd_Sno(int32_t v) {
  if (CShsData* s = QuerySet()) s->setSno(v);
}
void CShsA::sd_Lno(int32_t v) {
  if (CShsData* s = QuerySet()) s->setLineno(v);
}

// A query of the query set; the empty value without one.
#define SD_QUERY(Result, Expr)                  \
  const CShsData* s = QuerySet();               \
  return s ? static_cast<Result>(Expr) : Result{}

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
ustring CShsA::sd_Grpname(int32_t sno) const { SD_QUERY(ustring, s->Get_GrpName_Sno(sno)); }
int32_t CShsA::sd_CodeShsno(int32_t code) const { SD_QUERY(int32_t, s->Codeshsno(code)); }
// Given as text, so an empty text can tell that there is no query set, where a number would look
// like item 0.
ustring CShsA::sd_ShsMin() const { SD_QUERY(ustring, runtime::CStr(s->Shsmin())); }
ustring CShsA::sd_ShsMax() const { SD_QUERY(ustring, runtime::CStr(s->Shsmax())); }
// From here on the queries take no number: they read the item last set through sd_Sno, and the
// last two the line point set through sd_Lno.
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
  // The upper bound is count itself, so one element follows the last name, and with a count of 0
  // there is still element 0.
  names.ReDimPreserve(std::max(count, 0));
  for (int32_t i = 0; i < count; ++i) {
    const int16_t slot = slots[static_cast<size_t>(i)];
    const int32_t item = items[static_cast<size_t>(i)];
    const CShsData* s = Slot(slot);
    // Each entry carries slot and item as a key, from which RqKeyX and RqKeyY can later find the
    // position. A slot without a store gives an empty name.
    names(i) = ShsItemKey::Entry(ShsItemKey::Encode(slot, item), s ? s->Get_Shsname(item) : ustring());
  }
}

// One number covers the groups of the built-in set and the opened lists behind them. If the last
// group is 47, then 13 means group 13 of slot 0 and 49 means slot 2 as a whole.
int32_t CShsA::Shs_ListSelect(int16_t kno, runtime::Array<ustring>& names) {
  const CShsData* s0 = Slot(0);
  const int16_t last = s0 ? s0->Grpend() : 0;
  const int32_t slot = kno <= last ? 0 : int32_t(kno) - last;
  const int16_t group = kno <= last ? kno : 0;
  std::vector<int32_t> items;
  // The 32-bit difference is held to 16 bits before it is used as a slot, so a far too large
  // number finds no store and gives an empty list.
  const int32_t n = Shon(Clamp16(slot)) ? seseX_->GetListNow(Clamp16(slot), group, items) : 0;
  FillNames(n, std::vector<int16_t>(static_cast<size_t>(std::max(n, 0)), Clamp16(slot)), items, names);
  return n;
}

int32_t CShsA::Shs_ListSearch(const ustring& SeaWord, runtime::Array<ustring>& names) {
  // The search may look at the flags for groups in the map; marking the current set first makes
  // all of its groups count.
  MarkCurrentSetInMap();
  std::vector<int16_t> slots;
  std::vector<int32_t> items;
  const int32_t n = seseX_->GetList_SeaWord(SeaWord, slots, items);
  FillNames(n, slots, items, names);
  return n;
}

int32_t CShsA::Shs_ListNear(int32_t px, int32_t py, int16_t maxsu, bool, runtime::Array<ustring>& names) {
  MarkCurrentSetInMap();
  std::vector<int16_t> slots;
  std::vector<int32_t> items;
  bool inJapan = false;  // what the search finds is not handed back
  const int32_t n = seseX_->NearItemList(px, py, maxsu, slots, items, inJapan, 0, kMaxSlot);
  FillNames(n, slots, items, names);
  return n;
}

// ---- Selection --------------------------------------------------------------------------

void CShsA::RaiseItemChange() {
  const int16_t slot = sxno();
  const int32_t item = Itemno();
  // Recorded before the events go out, so a listener that sets the selection again does not have
  // the same slot announced a second time.
  announcedSlot_ = slot;
  CShsData* s = Slot(slot);
  if (!s) {
    // Without a store the host gets empty values, which lets it clear the item shown before.
    events_.ItemChange(slot, item, {}, {}, 0, 0, 0, 0, 0, 0);
    events_.ItemChange2(false, false, {}, {}, {});
    return;
  }
  // The argument-free getters below read the item under the cursor, so it is set first.
  s->setSno(item);
  events_.ItemChange(slot, item, s->Name(), s->Yomi(), s->px(), s->py(), s->kubun(), s->plevel(),
                     runtime::CInt(static_cast<double>(s->vsize())), s->code());
  events_.ItemChange2(s->IsLine(item), s->Get_flinkari(item), s->Get_flink(item, 1), s->Get_flink(item, 2),
                      s->Get_flink(item, 3));
  // Brings the list view into line with the selection. It may select again when the row it finds
  // carries another point.
  Lview_ReadSelected(slot, item, Lineno());
}

void CShsA::RaiseLineChange() {
  const CShsData* s = Slot(sxno());
  const int32_t item = Itemno();
  // A point number has meaning for line items only; for other items the change is not passed on.
  if (!s || !s->IsLine(item)) return;
  events_.LineChange(Lineno(), s->Get_LineX(item, Lineno()), s->Get_LineY(item, Lineno()));
  Lview_ReadSelected(sxno(), item, Lineno());
}

// The clock announces only a new item number; a selection that moved to
// another slot under the same number is announced here, once the whole
// selection is set.
void CShsA::AnnounceSlotChange() {
  // selecting_ is a count and not a flag, so a selection made by a listener inside another one
  // does not open the gate too early.
  if (selecting_ == 0 && sxno() != announcedSlot_) RaiseItemChange();
}

// Sets slot, item and point as one step. Going from slot 1 item 5 to slot 2 item 5, the clock sees
// no new number and the last line announces the move. If the number differs too, the clock
// announces it with the slot already set, and the last line finds nothing left to do.
void CShsA::Select(int16_t slot, int32_t item, int16_t point) {
  ++selecting_;
  inoX_.setSxno(slot);
  inoX_.setItemno(item);
  inoX_.setLineno(point);
  --selecting_;
  AnnounceSlotChange();
}

void CShsA::setSxno(int16_t v) {
  inoX_.setSxno(v);
  AnnounceSlotChange();
}
void CShsA::setItemno(int32_t v) {
  inoX_.setItemno(v);
  AnnounceSlotChange();
}
void CShsA::setLineno(int16_t v) { inoX_.setLineno(v); }

// Only stores the position, in the picture's units. MapMouseNormal converts it when it looks for
// the nearest item.
bool CShsA::MouseMovePosS(int32_t xx, int32_t yy) {
  mouseX_ = xx;
  mouseY_ = yy;
  return false;
}

// ---- Requests ---------------------------------------------------------------------------

const std::vector<CShsA::RequestRow>& CShsA::Requests() {
  static const std::vector<RequestRow> rows = {
      {51, &CShsA::RqInMap},      {52, &CShsA::RqPopupCreate}, {53, &CShsA::RqPopupClose},
      {54, &CShsA::RqListStep},   {55, &CShsA::RqAutorun},     {70, &CShsA::RqSortType},
      {71, &CShsA::RqSortKey},    {72, &CShsA::RqInfoPane},    {74, &CShsA::RqSetChange},
      {78, &CShsA::RqHeadClick},  {80, &CShsA::RqRowSelect},   {82, &CShsA::RqKeyX},
      {83, &CShsA::RqKeyY},       {84, &CShsA::RqPending},     {86, &CShsA::RqSysItem},
      {64, &CShsA::RqReload},
  };
  return rows;
}

int16_t CShsA::Command(int16_t shu, int32_t& pval, ustring& cmdstr) {
  // The list-file and editing requests (67 and 75 do nothing).
  static constexpr int16_t kFileSide[] = {61, 62, 63, 65, 66, 68, 69, 73, 76, 77, 85};
  static constexpr int16_t kNewList = 61;
  // The table comes first, then the editing side, then the list-file side. A number that none of
  // them knows gives 0.
  for (const RequestRow& r : Requests())
    if (r.shu == shu) return (this->*r.run)(pval, cmdstr);
  if (placeui::CShsAEdit::Handles(shu)) return edit_->Request(shu, pval, cmdstr);
  if (std::find(std::begin(kFileSide), std::end(kFileSide), shu) == std::end(kFileSide)) return 0;
  // Tested before anything runs, so a set cannot disappear under a dialog that still works on it.
  if (SetsHeld() && HeldBack(shu, cmdstr)) return 0;
  const int16_t before = OpenSetCount();
  const int16_t answer = RqFileSide(shu, pval, cmdstr);
  // A new list asks for its properties once it is open.
  if (shu == kNewList && OpenSetCount() > before) edit_->FilePropertyOfSet(sxno());
  return answer;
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
  // 1 runs one autorun step and 2 restarts its clock if that was asked for; other values do
  // nothing.
  const int16_t v = Low16(pval);
  if (v == 1) Timer_autorun(cmdstr);
  if (v == 2) inoX_.Timer_Autorun_Set();
  return 0;
}
int16_t CShsA::RqSortType(int32_t& pval, ustring&) {
  if (lview_) {
    // The list view's Tag is where the sort type is kept. ListSortType reads it from there
    // whenever the rows are built.
    lview_->setTag(runtime::CStr(Low16(pval)));
    Lview_Remake(Itemno());
  }
  return 0;
}
int16_t CShsA::RqSortKey(int32_t& pval, ustring&) {
  if (lview_) {
    // The order is stored in the view first, then the rows are built again around the current
    // item.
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
  // A key that cannot be decoded leaves the text as it was, too, so the caller cannot mistake it
  // for position 0.
  if (!ShsItemKey::Decode(key, slot, item)) return 0;
  if (const CShsData* s = Slot(slot)) cmdstr = runtime::CStr(y ? s->Get_Shspy(item) : s->Get_Shspx(item));
  return 0;
}

int16_t CShsA::RqPending(int32_t&, ustring& cmdstr) {
  // Replaces the pending text as a whole; an empty text therefore cancels a pending load.
  cboNewFile_ = cmdstr;
  return 0;
}
// All 32 bits of the item number count: built-in items above 32,767 are
// selected like any other.
int16_t CShsA::RqSysItem(int32_t& pval, ustring&) {
  SysItemSelect(pval);
  return 0;
}
bool CShsA::SetsHeld() const {
  // Three things hold the sets in place: an open dialog counted by dialogs_, a running edit and a
  // search in progress.
  return dialogs_ > 0 || (edit_ && edit_->Editing()) || (seseX_ && seseX_->Busy());
}

// The requests that may replace or close a set wait while a dialog runs
// over the sets; a load is left pending, so the timer step after the dialog
// runs it.
bool CShsA::HeldBack(int16_t shu, const ustring& cmdstr) {
  static constexpr int16_t kReplacing[] = {61, 62, 63, 64, 65, 66, 68, 76, 77};
  if (std::find(std::begin(kReplacing), std::end(kReplacing), shu) == std::end(kReplacing)) return false;
  // A load can wait, so its text is kept as pending. The other requests held back here are
  // dropped, and the person has to ask again.
  if (shu == 63 && !cmdstr.empty()) cboNewFile_ = cmdstr;
  return true;
}

int16_t CShsA::RqFileSide(int16_t shu, int32_t& pval, ustring& cmdstr) {
  return fileSide_ ? fileSide_->Request(*this, shu, pval, cmdstr) : 0;
}

// ---- Nearest item, near and search queries ------------------------------------------------------

bool CShsA::Onread() const { return shliX_ && (shliX_->ListSu() > 0 || OpenSetCount() > 0); }

void CShsA::MapMouseNormal(float mPlvofset) {
  int32_t x = mouseX_, y = mouseY_;
  // Converted in place: the two values go in as picture positions and come out as map coordinates.
  events_.PicXYtoLht(x, y);
  // The offset plus 2, rounded to a whole level: 1.4 gives 3.
  const float level = static_cast<float>(runtime::CLng(static_cast<double>(mPlvofset) + 2.0));
  const bool inList = Onread();
  // While rows or opened lists exist the current slot is kept; otherwise the search starts from
  // the built-in set.
  int16_t slot = inList ? sxno() : 0;
  int32_t item = 0, point = 0;
  // Just the rows of the result list can be hit here, so the pointer does not pick items the
  // person has not listed.
  if (inList) {
    const int32_t rows = shliX_->ListSu();
    std::vector<int16_t> sx(static_cast<size_t>(rows));
    std::vector<int32_t> it(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
      sx[static_cast<size_t>(r)] = shliX_->Get_Sxno(r);
      it[static_cast<size_t>(r)] = shliX_->Get_Itemno(r);
    }
    seseX_->NearItem_InList(x, y, slot, item, point, Itemno() > 0 && selectedOnMap_, level, rows, sx, it);
  } else {
    // The search below goes through whole sets, so their in-map flags must fit the present view.
    InMap_Refresh();
    // Searching the slots 0..i in turn: the distance improves at slot i only
    // when its nearest item is nearer than every earlier slot's, so the item
    // found there belongs to slot i (an equal distance keeps the earlier).
    int32_t best = 999999;
    for (int16_t i = 0; i <= kMaxSlot; ++i) {
      if (!Shon(i)) continue;
      int32_t it = 0, pt = 0, dist = 0;
      if (seseX_->NearItem(x, y, it, pt, dist, level, i) && dist < best) {
        slot = i, item = it, point = pt, best = dist;
      }
    }
  }
  if (item != 0) {
    // Set before Select, whose events run at once. Timer_Mapout reads this flag and then does not
    // centre the map on an item picked under the pointer.
    selectedOnMap_ = true;
    Select(slot, item, Clamp16(point));
  } else {
    selectedOnMap_ = false;
    // Nothing near clears the item but keeps the slot of a listed set, so the list stays current.
    Select(inList ? sxno() : 0, 0, 0);
  }
}

bool CShsA::Shs_Near(int32_t px, int32_t py, int32_t& sno) {
  InMap_Refresh();
  int32_t item = 0, point = 0, dist = 0;
  // Searches the slots from 0 to the last at a fixed level of 10, independent of the map's own
  // level.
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
  CopyOut(sx, n, llsx);
  CopyOut(it, n, llsh);
  return n;
}

bool CShsA::Shs_Search(const ustring& seatxt, ustring& sname, int32_t& px, int32_t& py, int16_t& sxno,
                       int32_t& Itemno) {
  ustring name;
  int32_t x = 0, y = 0, item = 0;
  int16_t slot = 0;
  // Works on local variables, so a search without a result leaves the caller's five values
  // untouched.
  if (!seseX_->Shs_Search(seatxt, name, x, y, slot, item, fontName_, fontSize_, static_cast<uint8_t>(fontCharset_)))
    return false;
  sname = name, px = x, py = y, sxno = slot, Itemno = item;
  return true;
}

bool CShsA::GetPosbyContStr(const ustring& ifs, int32_t& px, int32_t& py) {
  if (CShsData* s0 = Slot(0)) {
    // A leading number is tried as a code of the built-in set first, so a text that starts with
    // 13104 gives the place with that code. Only if no item has it is the text searched as a name.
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
  // Starts from the point where the popup was called for, not from the present pointer, which by
  // now lies on the popup.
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

void CShsA::SHS_Getllsh(int16_t lsu, runtime::Array<int32_t>& llsh, runtime::Array<uint8_t>& kub,
                        runtime::Array<int32_t>& pxr, runtime::Array<int32_t>& pyr, runtime::Array<uint8_t>& plv,
                        runtime::Array<int32_t>& code, runtime::Array<float>& vsize) {
  CShsData* s = QuerySet();
  if (!s) return;
  // A count of 0 gives an upper bound of -1; the loop then does not run.
  const long ub = static_cast<long>(lsu) - 1;
  // Every item number must be there before anything is sized (error 9).
  if (lsu > 0) (void)llsh(0), (void)llsh(ub);
  kub.ReDim(0, ub), pxr.ReDim(0, ub), pyr.ReDim(0, ub), plv.ReDim(0, ub), code.ReDim(0, ub), vsize.ReDim(0, ub);
  for (long i = 0; i <= ub; ++i) {
    // Moves the set's cursor through the items and leaves it on the last one, so a caller that
    // uses sd_Sno has to set it again afterwards.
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
  // Counted in 64 bits, so far apart ends cannot overflow. Points 5 to 7 give 3, and an end before
  // the start gives 0 or less and no loop.
  const int64_t n = int64_t(lend) - lsta + 1;
  // A run outside the set's points is refused before anything is sized.
  if (n > 0 && (lsta < 0 || lend > s->TotalLineEnd())) throw runtime::Error(runtime::ErrSubscript, "SHS_GetLineXY");
  const long ub = static_cast<long>(std::max<int64_t>(n, 0)) - 1;
  lipx.ReDim(0, ub), lipy.ReDim(0, ub);
  for (long k = 0; k <= ub; ++k) {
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
  // For an empty list topkub keeps the value the caller gave it.
  if (n > 0) topkub = shliX_->Get_Kubun(0);
  return n;
}

// ---- Map follow and autorun ---------------------------------------------------------------------

void CShsA::Remake(int16_t code) {
  // The event takes its argument by reference, so a constant needs a variable of its own.
  int16_t dd = code;
  events_.SetMapremake(dd);
}

// Runs with the host's timer and compares the selection with the one noted in follow_ at the end
// of the previous call. From the difference it decides whether to rebuild the list, ask for a
// redraw or move the map's centre. The centre is handed back through mSbnowx and mSbnowy, together
// with the remake code.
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
      // The item's place within its group, counted from 1: item 12 in a group that starts at 10
      // gives 3. The result is held between 0 and 47.
      mKenonly = static_cast<int16_t>(std::clamp<int64_t>(int64_t(item) - first + 1, 0, 47));
    } else {
      mKenonly = 0;
    }
  }

  auto outOfView = [&](int32_t x, int32_t y) {
    // On a map 800 wide, x from 16 to 784 counts as in view.
    return x < kEdge || y < kEdge || x > MapscW - kEdge || y > MapscH - kEdge;
  };
  int32_t target = 0;
  // An unchanged point item ends here. An unchanged line goes on, because its current point is
  // checked against the view each time.
  if (item != 0 && !(item == F.lastItem && point == F.lastPoint && !line)) {
    if (item != F.lastItem) {
      const bool changed = sxno() != F.lastSet || line || s->IsLine(F.lastItem) || s->Shsmax() != F.lastSetSize;
      if (changed) {
        // During line stepping the list is left alone, as building it again would disturb the
        // running sequence.
        if (!AutorunLine()) List_GroupOfItem(item, sxno());
        if (Mapremake == 0 && mFukaku == 0) Remake(kRemakeRedraw);
      }
      if (s->Get_Shspl(item) == kLevelAlwaysRedraw) Remake(kRemakeRedraw);
      target = item;
    } else if (AutorunLine()) {
      target = item;
    } else if (point != F.lastPoint) {
      target = item;
      // The rows of a line depend on its points, so the list is built again when their number is
      // not the one noted last.
      if (s->LinePointmax(item) != F.lastPointCount) List_GroupOfItem(item, s->Tagno());
    } else {
      int32_t x = s->Get_LineX(item, point), y = s->Get_LineY(item, point);
      float bai = 0;
      events_.LHTtoPICXY(x, y, bai);
      // A point that has left the view without a new selection is let go. At x = 10, inside the
      // edge of 16, the target becomes 0 and the map is not pulled back.
      target = outOfView(x, y) ? 0 : item;
    }
  }

  if (target > 0) {
    s->setSno(target);
    if (s->kubun() == kKindPaintArea) {
      Remake(kRemakePaintArea);
    } else {
      const int32_t px = line ? s->Get_LineX(target, point) : s->px();
      const int32_t py = line ? s->Get_LineY(target, point) : s->py();
      // A position of 0, 0 counts as no position, and the map stays where it is.
      if (px != 0 || py != 0) {
        int32_t x = px, y = py;
        float bai = 0;
        events_.LHTtoPICXY(x, y, bai);
        // A scale of 0 means the conversion gave nothing usable, so the point is treated as out of
        // view.
        bool out = bai == 0 || outOfView(x, y);
        // On a tilted map a strip at the top counts as out of view as well. With a height of 900
        // and mFukaku 45 it is 900 * 0.1 * 45 / 90 = 45 pixels high.
        if (!out && mFukaku > 10) out = y < MapscH * 0.1 * (90 - mFukaku) / 90;
        // At start the map is centred in any case. Later it moves only for a point out of view
        // that was not picked on the map, and only when MapRemakeNo does not hold it back.
        if (Startup_st == 0 || (out && MapRemakeNo == 0 && !selectedOnMap_)) {
          s->setSno(target);
          mSbnowx = px, mSbnowy = py;
          Remake(kRemakeCentre);
        }
        // The hold works for one selection and is used up here.
        MapRemakeNo = 0;
      }
    }
  }

  // item and point are the values read on entry. If an event changed the selection during this
  // call, the next call sees the difference and acts on it.
  F.lastSet = sxno();
  F.lastItem = item;
  F.lastSetSize = s->Shsmax();
  F.lastPoint = point;
  if (line) F.lastPointCount = Clamp16(s->LinePointmax(item));
}

void CShsA::Timer_autorun(const ustring& pstr) {
  // Each statement that fails is reported and the next one runs.
  auto step = [this](auto&& f) {
    try {
      f();
    } catch (const runtime::Error& e) {
      ErrReport(e.number, u"Timer_autorun");
    }
  };
  step([&] {
    const int32_t rows = shliX_->ListSu();
    // The return leaves this step only; line stepping below still runs.
    if (!inoX_.AutoNext() || rows < 1) return;
    // With 3 rows the row after 2 is 0 again. The test also catches a list that became shorter
    // since the last step.
    if (follow_.autorunRow > rows - 1) follow_.autorunRow = 0;
    const int32_t r = follow_.autorunRow;
    Select(shliX_->Get_Sxno(r), shliX_->Get_Itemno(r), Clamp16(shliX_->Get_Lineno(r)));
    ++follow_.autorunRow;
    if (lview_ && lview_->ListItems().Count() > 0 && Itemno() > 0) {
      if (lview_->Visible()) {
        placeui::CShsLview v;
        v.setLview(lview_);
        v.List_Icchi(sxno(), Itemno(), Lineno());
      }
      // Asks for a new start of the clock. It takes effect when the host sends request 55 with
      // value 2, and the dwell of the new row is counted from then.
      inoX_.setAutorunSet(true);
    }
  });
  int16_t pending = 0;
  // A text that is no number raises an error, which is reported; pending then stays 0 and the map
  // counts as idle.
  step([&] { pending = runtime::CInt(pstr); });
  step([&] {
    const CShsData* s = Slot(sxno());
    inoX_.TimerMain(s && s->IsLine(Itemno()), pending, Clamp16(shliX_->ListSu()));
  });
}

void CShsA::ListStep(int16_t pval, const ustring& pstr) {
  // With several lists open the request goes round the lists: from the last slot it wraps to 1 and
  // skips closed ones. The loop ends because at least two slots above 0 are open. The direction in
  // pval plays no part here.
  if (OpenSetCount() >= 2) {
    int16_t n = sxno();
    do n = n >= kMaxSlot ? 1 : n + 1;
    while (!Shon(n));
    Sx_Change(n);
    return;
  }
  if (!tview_) return;
  platform::Nodes& nodes = tview_->Nodes();
  platform::Node* node = nullptr;
  for (int i = 1; i <= nodes.Count() && !node; ++i) {
    platform::Node& n = nodes.Item(i);
    // The starting point is the first node whose tag occurs in the given text. Nodes count from 1.
    if (!n.Tag().empty() && pstr.find(n.Tag()) != ustring::npos) node = &n;
  }
  // Each round moves to another node, so the walk ends within the tree.
  for (int guard = nodes.Count() + 1; node && guard > 0; --guard) {
    platform::Node* next = pval == 0 ? node->Previous() : node->Next();
    // At the end of a branch the walk climbs until an ancestor has a neighbour in the wanted
    // direction. If there is none, the end of the tree is reached and nothing is opened.
    for (platform::Node* up = node; !next && up->Parent(); up = up->Parent())
      next = pval == 0 ? up->Parent()->Previous() : up->Parent()->Next();
    if (!next) return;
    while (next->Children() > 0) next = pval == 0 ? next->Child()->LastSibling() : next->Child();
    node = next;
    // Nodes without a tag stand for no list, so the walk passes over them to the next one.
    if (!node->Tag().empty()) {
      Titem_Expand(node);
      return;
    }
  }
}

// ---- Result list and autorun properties -----------------------------------------------------------

bool CShsA::PrevListOk() const { return OpenSetCount() > 1 || (sxno() == 0 && Onread()); }

// The Tag is a text, so one without a number counts as type 0, and so does a missing list view.
int16_t CShsA::ListSortType() const { return lview_ ? Clamp16(LeadingLong(lview_->Tag())) : 0; }

// Shows the group that the item belongs to, with the item marked as the current one. The set's
// cursor is moved to the item on the way.
void CShsA::List_GroupOfItem(int32_t item, int16_t set) {
  CShsData* s = Slot(set);
  if (!s) return;
  s->setSno(item);
  const int16_t g = s->Get_GrpNo_Sno(item);
  std::vector<int32_t> items;
  const int32_t n = seseX_->GetListNow(set, g, items);
  Lview_OneSet(n, items, item, set, s->Get_GrpName(g));
}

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
  // Sent for an empty result as well, so the host's title follows the list in both cases.
  events_.Command(101, 1, title);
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
  events_.Command(101, 1, title);
}

// Sorts the rows already held by shliX_ again, without a new search. This is what a change of sort
// type or order needs.
void CShsA::Lview_Remake(int32_t item) {
  if (!lview_) return;
  shliX_->ListStr_Remake(item, ListSortType(), !AutorunLine());
  Lview_Fill();
}

void CShsA::Lview_Fill() {
  if (!lview_) return;
  placeui::CShsLview v;
  v.setLview(lview_);
  // The old rows go first; Set_Liset then fills the view from the result list.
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
  // This ends the circle: Select raises an event that leads back here, and by then the selected
  // row agrees with the selection.
  if (v.RetSxno() == set && v.RetItemno() == item && v.RetLineno() == point) return;
  platform::ListItem* row = v.List_Icchi(set, item, point);
  if (!row) return;
  v.GetItemTagno(row);
  // The row may have been listed for a set that was closed since, so its slot is tested before it
  // is selected.
  if (Shon(v.RetSxno())) Select(v.RetSxno(), v.RetItemno(), Clamp16(v.RetLineno()));
}

void CShsA::setAutorun(bool v) {
  // The flag is stored as -1 or 0, and it is set before the focus is tried, so a refused focus
  // does not undo it.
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
  inoX_.setAutorunLine(v ? -1 : 0);
  // The flag is handed on when the rows are built, so a change needs the list built again.
  List_GroupOfItem(Itemno(), sxno());
}

void CShsA::MenuFileStrs(runtime::Array<ustring>& arr) const {
  int16_t last = 0;
  for (int16_t i = 1; i <= kMaxSlot; ++i)
    if (Shon(i)) last = i;
  if (last == 0) return;
  // Sized up to the highest open slot. With slots 1 and 3 open the array runs from 0 to 3, where 0
  // and 2 stay empty, so an index is also a slot number. With no list open the caller's array is
  // not touched.
  arr.ReDim(0, last);
  for (int16_t i = 1; i <= last; ++i)
    if (const CShsData* s = Slot(i)) arr(i) = s->STitle() + u"\t" + s->fFileName();
}

void CShsA::GetMenu_Layer(runtime::Array<ustring>& lay) const {
  const CShsStr words;
  // Grows the array by one word at a time and stops at the first empty one. That empty word stays
  // as the last element and marks the end.
  for (int32_t i = 0;; ++i) {
    lay.ReDimPreserve(i);
    lay(i) = words.Layerstr(i);
    if (lay(i).empty()) return;
  }
}

void CShsA::Sx_Change(int16_t slot) {
  // Item 0 means no item: the set becomes current first, then its list is shown without a selected
  // row.
  Select(slot, 0, 0);
  List_GroupOfItem(0, slot);
}

// ---- Popups and the information pane ------------------------------------------------------------

void CShsA::PicPopInit(platform::PictureBox* picPop, platform::PictureBox* mappop) {
  picPop_ = picPop;
  mapPic_ = mappop;
}

void CShsA::PopupCreate() {
  if (!picPop_) return;
  // A fresh popup replaces the one before it. Without a picture box the method returns early and
  // poX_ stays as it was.
  poX_ = std::make_unique<placeui::CShsPop>(*relay_);
  poX_->setPic(picPop_);
  poX_->setMappic(mapPic_);
  popupShown_ = true;
}

void CShsA::PopupClose() {
  if (!picPop_) return;
  picPop_->setVisible(false);
  popupShown_ = false;
  // The popup object is gone after this, so values that are still needed must be copied out
  // beforehand.
  poX_.reset();
  if (form_) form_->Refresh();
}

void CShsA::Pop_Show_Menu(int32_t X, int32_t y, int16_t sx, int32_t item) {
  if (popupShown_ && poX_) poX_->Pop_Show_Menu(X, y, sx, item);
}

void CShsA::PicPopTimer(int16_t timint, bool picpopmousest) {
  if (!picPop_ || !picPop_->Visible()) return;
  // 3000 ms counted in timer steps: an interval of 100 gives 30. The lower bound of 1 avoids a
  // division by zero. While picpopmousest holds, the count starts over at each step.
  if (picpopmousest)
    follow_.popupCountdown = runtime::CInt(3000.0 / std::max<int16_t>(timint, 1));
  else
    --follow_.popupCountdown;
  if (follow_.popupCountdown <= 0) {
    follow_.popupCountdown = 0;
    PopupClose();
  }
}

void CShsA::PicPopMain(int16_t mode, int16_t Button, float X, float y, int16_t Plvofset) {
  if (!poX_) return;
  // Mode 1 follows the pointer over the rows. Mode 2 is a click, where button 1 picks a row and
  // button 2 closes the popup.
  if (mode == 1) poX_->Pop_PicMove(y);
  if (mode == 2 && Button == 1) PopupPick(X, y, Plvofset);
  if (mode == 2 && Button == 2) PopupClose();
}

const std::vector<CShsA::PopupRow>& CShsA::PopupActions() {
  // The words are exactly five characters long, because PopupPick compares the first five of a
  // row's code; the equals sign in two of them belongs to the word.
  static const std::vector<PopupRow> rows = {
      {u"PEXEC", &CShsA::PpExec},      {u"PSENG", &CShsA::PpEngines},    {u"NEARL", &CShsA::PpNearList},
      {u"NEARI", &CShsA::PpNearItems}, {u"NEARG", &CShsA::PpNearGroups}, {u"GRPNO", &CShsA::PpPending},
      {u"ITEMN", &CShsA::PpItem},      {u"MYDAT", &CShsA::PpAddItem},    {u"SEYAH", &CShsA::PpSearch0},
      {u"SEGOO", &CShsA::PpSearch1},   {u"SEINF", &CShsA::PpSearch2},    {u"QBLMN", &CShsA::PpPostal},
      {u"QBLP=", &CShsA::PpPostCode},  {u"QBLT=", &CShsA::PpAreaCode},
  };
  return rows;
}

void CShsA::PopupPick(float X, float y, int16_t Plvofset) {
  Pick p;
  // A code such as ITEMN12 splits into the word ITEMN and the parameter 12. A code of five
  // characters has an empty parameter.
  const ustring code = poX_->Pop_PicUp(y, p.value);
  const ustring word = code.substr(0, 5);
  p.param = code.size() > 5 ? code.substr(5) : ustring();
  p.level = Plvofset;
  if (word == u"TITLE") return;
  // This row and the title return before the close below, so the popup stays open for them.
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
  // The action may open a popup of its own, so the old one goes first. p holds copies and stays
  // valid.
  PopupClose();
  for (const PopupRow& r : PopupActions())
    if (word == r.word) return (this->*r.run)(p);
}

// Needs a picture box, since PopupCreate makes nothing without one. The popup actions meet this,
// as they start from a popup that was already open.
placeui::CShsPop& CShsA::NewPopup() {
  PopupCreate();
  return *poX_;
}

void CShsA::PpExec(const Pick& p) {
  const int32_t n = LeadingLong(p.param);
  // An item has three links, so another number opens nothing.
  if (n >= 1 && n <= 3) edit_->ItemLinkOpenSx(p.value, static_cast<int16_t>(n));
}

void CShsA::PpEngines(const Pick& p) {
  if (CShsData* s = Slot(sxno())) NewPopup().Pop_Show_SE(p.x, p.y, sxno(), Itemno(), *s);
}

void CShsA::PpNearList(const Pick&) {
  int32_t x = mouseDownX_, y = mouseDownY_;
  events_.PicXYtoLht(x, y);
  // Leaves a text with the converted y first and x second. The search itself runs when the host
  // takes up the pending text.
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
  // The group popup is about the built-in set, so items found in opened lists are left out.
  for (int16_t i = 0; i < n; ++i)
    if (sx[static_cast<size_t>(i)] == 0) builtIn.push_back(it[static_cast<size_t>(i)]);
  NewPopup().Pop_Show_Grp(p.x, p.y, static_cast<int32_t>(builtIn.size()), builtIn, inJapan);
}

void CShsA::PpPending(const Pick& p) { cboNewFile_ = p.param; }

void CShsA::PpItem(const Pick& p) {
  // Cleared because the item comes from a menu: Timer_Mapout may then centre the map on it.
  selectedOnMap_ = false;
  const int32_t item = LeadingLong(p.param);
  // Sets slot and item like Select, but leaves the point number alone.
  ++selecting_;
  inoX_.setSxno(p.value);
  inoX_.setItemno(item);
  --selecting_;
  AnnounceSlotChange();
  if (const CShsData* s = Slot(p.value)) {
    int32_t x = s->Get_Shspx(item), y = s->Get_Shspy(item);
    float bai = 0;
    events_.LHTtoPICXY(x, y, bai);
    // The remembered press position moves to the item, so a near search started from the next
    // popup looks around the item and not around the old click.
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

// The lookup is left to the host: pval says which one is meant and the parameter is its text.
void CShsA::Lookup(int32_t pval, const Pick& p) { events_.Command(104, pval, p.param); }

void CShsA::InfoPaneShow(int16_t scroll) {
  placeui::CShsJhyoji painter;
  int16_t value = scroll, height = 0;
  // A copy goes to the painter, so that it can compare with the item shown last. The current item
  // is noted once the host has been told the new scroll values.
  int32_t last = follow_.lastShownItem;
  painter.ShsJohoHyoji(Itemno(), johopic_, last, Slot(sxno()), value, height);
  events_.ShsJohoHyoji(value, height);
  follow_.lastShownItem = Itemno();
}

// ---- Reload ----------------------------------------------------------------------------------

void CShsA::Itemadd_mouse(int16_t shift, int32_t mPx, int32_t mPy, int16_t mdrag) {
  edit_->Itemadd_mouse(shift, mPx, mPy, mdrag);
}

int16_t CShsA::SetReload(int16_t n, const ustring& text) {
  // Both are set before the close, so the list-file side knows during the whole exchange that this
  // is a reload and which slot it belongs to.
  reloading_ = true;
  reloadSlot_ = n;
  events_.Command(112, 0, {});
  // Noted before the close, which may change the selection.
  const int32_t item = Itemno();
  const int16_t point = Lineno();
  const CShsData* old = Slot(n);
  // Copied as text, because the close deletes the store it comes from.
  const ustring oldName = old ? old->fFileName() : ustring();
  // The file is read only when the close answers 0. After a cancel in the save question the old
  // set stays, and the lines below select in it again.
  if (fileSide_ && fileSide_->Sx_Close(*this, n) == 0) fileSide_->z_FileRead_main(*this, text);
  // The set is looked for under the requested text, then under its former name, and last in the
  // slot it came from. The 0 that stands for not found leads on to the next try.
  int16_t m = Sx_FindFile(text);
  if (m == 0 && !oldName.empty()) m = Sx_FindFile(oldName);
  if (m == 0) m = n;
  if (Shon(m)) Select(m, item, point);
  Lview_ReadSelected(m, item, point);
  events_.Command(111, 0, {});
  reloading_ = false;
  return 0;
}

// ---- Browsing requests --------------------------------------------------------------------------

void CShsA::Litem_MouseMove(float X, float y) {
  if (!lview_) return;
  placeui::modTitem::Litem_MouseMove(*lview_, X, y, [this](int16_t slot) { return Slot(slot); });
}

// The tree may turn a node into a load: it gets the pending text by reference, and the host runs
// it later.
void CShsA::Titem_Expand(platform::Node* mNode) { placeui::modTitem::Titem_Expand(*tree_, mNode, cboNewFile_); }

ustring CShsA::Titem_NodeClick(platform::Node* node) {
  return placeui::modTitem::Titem_NodeClick(*tree_, node, Slot(0), cboNewFile_);
}

void CShsA::ListHeadClick(const ustring& header) {
  const int16_t t = ListSortType();
  int16_t next = 0;
  // A click on this heading goes through the types 0, 1, 2, 3 and back to 0; the reading column
  // switches between 2 and 3. Another heading resets the type to 0.
  if (header == u"地名") next = t >= 0 && t < 3 ? t + 1 : 0;
  if (header == u"ちめい") next = t == 2 ? 3 : 2;
  int32_t pval = next;
  ustring none;
  RqSortType(pval, none);
}

void CShsA::ListRowSelect(int32_t row) {
  // Tested against the result list and not the view, since the row is read from there.
  if (row < 0 || row >= shliX_->ListSu()) return;
  Select(shliX_->Get_Sxno(row), shliX_->Get_Itemno(row), Clamp16(shliX_->Get_Lineno(row)));
  // The item was picked in the list, so the map may move to it.
  selectedOnMap_ = false;
  if (!Autorun()) {
    // During autorun this pair of notices is left out.
    events_.Command(112, 0, {});
    events_.Command(111, 0, {});
  }
}

void CShsA::SysItemSelect(int32_t item) {
  // Point 0 goes with the item, so the choice does not inherit a point number from a line selected
  // before.
  Select(0, item, 0);
  selectedOnMap_ = false;
}

}  // namespace placestore
