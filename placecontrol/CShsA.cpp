// The manager's life (made with the control, Init0, Init1, Term), its table
// of data-set slots, the selection and its announcements, its settings,
// error reports and in-map marks. The other parts: CShsA_request.cpp (the
// requests), CShsA_query.cpp (queries and searches), CShsA_follow.cpp (the
// follow timer and the result list), CShsA_popup.cpp (the popup and the
// information pane); the children's events are answered in CShsA_sinks.h.
#include "placecontrol/CShsA.h"

#include "hostapi/Codes.h"
#include "placecontrol/CShsA_sinks.h"
#include "placecontrol/ShsFileLife.h"
#include "placestore/CShsFSys.h"
#include "placestore/CShsInMap.h"
#include "placestore/modFile.h"
#include "placeui/CShSeA.h"
#include "placeui/CShsAEdit.h"
#include "placeui/CShsList.h"
#include "placeui/CShsLview.h"
#include "placeui/CShsPop.h"
#include "placeui/CfmIml.h"
#include "placeui/CfmTview.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/MsgBox.h"
#include "platform/TreeView.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placecontrol {

namespace modFile = placestore::modFile;

using runtime::ustring;
using runtime::ustring_view;

// ---- Life ---------------------------------------------------------------------------

CShsA::CShsA(Events& events) : events_(events), relay_(std::make_unique<Relay>(*this)) {
  // The clock reports through the relay, which the initializer list has already made for the parts
  // below.
  inoX_.setEvents(relay_.get());
  shliX_ = std::make_unique<placeui::CShsList>(*relay_);
  seseX_ = std::make_unique<placeui::CShSeA>(*relay_, events_);
  tree_ = std::make_unique<placeui::CfmTview>();
  // The four entries exist from the start, still empty, so Init1 can use them even when Init0
  // never ran.
  patterns_.ReDim(0, 3);
  lists_ = std::make_unique<ShsFileLife>(*this);
  // The manager's own list-file side is the default; setFileSide(nullptr) comes back to it.
  fileSide_ = lists_.get();
  editOwner_ = std::make_unique<EditOwner>(*this);
  edit_ = std::make_unique<placeui::CShsAEdit>(*editOwner_, events_);
}

// The popup and the searches may still ask for stores: they go first.
CShsA::~CShsA() {
  // The editor was made with the owner object, so it goes before it.
  edit_.reset();
  editOwner_.reset();
  // Cleared before lists_ is freed, so the plain pointer never refers to a dead side. The slots
  // are members and go only after this body has finished.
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
  // The settings must be read before the patterns are filled, since patterns_(3) takes the user
  // data file's name from them.
  IniRead();
  johopic_ = johopic;
  slots_[0] = std::make_unique<CShsData>();
  slots_[0]->setTagno(0);
  zarvodir_ = zarvodir;
  // Without a form the field defaults stay: size 9, character set 128 and no font name.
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
  if (lview_) {
    // The wrapper is needed only for this set-up; the list view itself belongs to the host.
    placeui::CShsLview v;
    v.setLview(lview_);
    v.Init_ivw(Sfonth, imlItem_);
  }
  tree_->setTview(tview_);
  sfsX_ = std::make_unique<CShsFSys>();
  sfsX_->setEvents(relay_.get());
  patterns_(0) = zarvodir_ + mfname;
  patterns_(1) = zarvodir_ + Jfname;
  patterns_(2) = zarvodir_ + wfname;
  // Unlike the other three, this name is used as the setting gives it, without the program folder
  // in front.
  patterns_(3) = userDataFile_;
  // With no tree view there is nothing to fill; sfsX_ stays alive for Init1 either way.
  if (!tview_) return;
  runtime::Array<ustring> entries;
  sfsX_->GetDatafileforTVW(patterns_, entries);
  tree_->Init_tvw(zarvodir_, treefname, entries, imlItem_);
  tview_->Refresh();
}

// Reads the data files named by the patterns into slot 0. It makes the slot and the reader itself
// if they are absent, so it can run without Init0 and can run again after the reader was released.
bool CShsA::Init1(int16_t doeve) {
  if (!slots_[0]) slots_[0] = std::make_unique<CShsData>();
  if (!sfsX_) {
    sfsX_ = std::make_unique<CShsFSys>();
    sfsX_->setEvents(relay_.get());
  }
  const int16_t r = sfsX_->Init_Data_Sp(patterns_, doeve != 0, 0, 0, *slots_[0]);
  // The message appears only when a main file was named; without Init0 the pattern is empty and
  // the case passes silently.
  if (r == -2 && !patterns_(0).empty()) platform::MsgBox(u"地名データファイルが見つかりません", platform::vbOKOnly);
  tree_->Init_tvw2(zarvodir_, *sfsX_);
  // Slot 0 has just been read anew, so an index made from its earlier contents must not be used.
  seseX_->ForgetIndex();
  // The reader is released only here because the tree set-up above still takes from it.
  sfsX_.reset();
  return true;
}

void CShsA::Term() { initfile(u"WRITE"); }

// ---- Slots ----------------------------------------------------------------------------

CShsData* CShsA::Slot(int16_t n) const {
  // The range check comes before the indexing; the other members rely on this one test and check
  // just for null.
  return n >= 0 && n <= kMaxSlot ? slots_[static_cast<size_t>(n)].get() : nullptr;
}

bool CShsA::Shon(int16_t dd) const { return Slot(dd) != nullptr; }

bool CShsA::OpenfileFull() const {
  for (int16_t i = 0; i <= kMaxSlot; ++i)
    if (!Shon(i)) return false;
  return true;
}

// Gaps are filled first: with 0, 1 and 3 in use the answer is 2. The search starts at 0, so slot 0
// is handed out too if Init0 has not filled it yet.
int16_t CShsA::Sx_Alloc() {
  for (int16_t i = 0; i <= kMaxSlot; ++i) {
    if (Shon(i)) continue;
    slots_[static_cast<size_t>(i)] = std::make_unique<CShsData>();
    slots_[static_cast<size_t>(i)]->setTagno(i);
    return i;
  }
  return -1;
}

// Ownership changes hands both ways: after the swap s holds the former store, which dies if the
// caller drops the answer. A null s empties the slot.
std::unique_ptr<CShsData> CShsA::Sx_Put(int16_t n, std::unique_ptr<CShsData> s) {
  // Slot 0 cannot be replaced here; the caller gets its own store back.
  if (n < 1 || n > kMaxSlot) return s;
  if (s) s->setTagno(n);
  std::swap(slots_[static_cast<size_t>(n)], s);
  return s;
}

// The search includes slot 0, so an answer of 0 means either the built-in set or no match.
int16_t CShsA::Sx_FindFile(ustring_view name) const {
  for (int16_t i = 0; i <= kMaxSlot; ++i)
    if (const CShsData* s = Slot(i); s && s->fFileName() == name) return i;
  return 0;
}

// The scan runs after the release: with 1, 3 and 5 open, releasing 5 answers 3. A number outside
// 1..100 frees nothing but still gets the highest open slot.
int16_t CShsA::Sx_Release(int16_t n) {
  if (n > 0 && n <= kMaxSlot) slots_[static_cast<size_t>(n)].reset();
  for (int16_t i = kMaxSlot; i >= 1; --i)
    if (Shon(i)) return i;
  return 0;
}

int16_t CShsA::OpenSetCount() const {
  int16_t n = 0;
  for (int16_t i = 1; i <= kMaxSlot; ++i) n += Shon(i) ? 1 : 0;
  return n;
}

// ---- Selection --------------------------------------------------------------------------

void CShsA::RaiseItemChange() {
  // Slot and item are read once, so both events name the same pair even if a handler moves the
  // selection in between.
  const int16_t slot = sxno();
  const int32_t item = Itemno();
  // Noted before the events go out, so a handler that sets the selection within the same slot does
  // not set off a second announcement.
  announcedSlot_ = slot;
  CShsData* s = Slot(slot);
  if (!s) {
    // A free slot is announced too, with empty values, so the host hears that nothing is selected
    // there.
    events_.ItemChange(slot, item, {}, {}, 0, 0, 0, 0, 0, 0);
    events_.ItemChange2(false, false, {}, {}, {});
    return;
  }
  // The calls without an item number, such as Name and px, answer for the store's current item, so
  // that must be set first.
  s->setSno(item);
  events_.ItemChange(slot, item, s->Name(), s->Yomi(), s->px(), s->py(), s->kubun(), s->plevel(),
                     runtime::CInt(static_cast<double>(s->vsize())), s->code());
  events_.ItemChange2(s->IsLine(item), s->Get_flinkari(item), s->Get_flink(item, 1), s->Get_flink(item, 2),
                      s->Get_flink(item, 3));
  Lview_ReadSelected(slot, item, Lineno());
}

void CShsA::RaiseLineChange() {
  const CShsData* s = Slot(sxno());
  const int32_t item = Itemno();
  // Only line items have points to announce; a free slot or any other item ends here.
  if (!s || !s->IsLine(item)) return;
  events_.LineChange(Lineno(), s->Get_LineX(item, Lineno()), s->Get_LineY(item, Lineno()));
  Lview_ReadSelected(sxno(), item, Lineno());
}

// The clock announces only a new item number; a selection that moved to
// another slot under the same number is announced here, once the whole
// selection is set.
void CShsA::AnnounceSlotChange() {
  // Going from slot 2, item 7 to slot 3, item 7 leaves the clock silent, but announcedSlot_ is
  // still 2 and the change is raised here. If the clock's announcement already went through
  // RaiseItemChange, the slots agree and nothing is repeated.
  if (selecting_ == 0 && sxno() != announcedSlot_) RaiseItemChange();
}

// The slot is set before the item so that an announcement made by the clock already sees the new
// slot. The counter holds back the slot check meanwhile, and being a counter it also stands a
// handler calling Select again.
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
// A point change cannot move the slot, so no slot check follows.
void CShsA::setLineno(int16_t v) { inoX_.setLineno(v); }

bool CShsA::MouseMovePosS(int32_t xx, int32_t yy) {
  mouseX_ = xx;
  mouseY_ = yy;
  return false;
}

// ---- Settings, errors, in-map flags --------------------------------------------------------

namespace {

// One setting: its section, key and default; how a read value lands in the
// manager and how the field is written.
struct Setting {
  std::u16string_view section, key;
  int16_t defaultValue;  // for the texts: none (empty)
  bool text;
  // Both pointers are null in the UserDataFile row; initfile must recognise that key before it
  // calls them.
  void (*read)(CShsA&, CItemno&, const runtime::Variant&);
  ustring (*write)(const CShsA&, const CItemno&);
};

ustring TrueFalse(bool v) { return v ? u"True" : u"False"; }

// The rows are read and written in this order. These functions stand outside the class and reach
// it through public members only, which is why userDataFile_, having no public setter, is left to
// initfile.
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
  if (!read && mode != u"WRITE") return;
  for (const Setting& s : kSettings) {
    // The try stands inside the loop, so one bad value costs only its own setting. A conversion
    // throws before the setter is called: an AutorunTime that is no number leaves the old time in
    // place.
    try {
      // The host receives these by reference and may write to them, so it gets copies instead of
      // the table's own texts.
      ustring section(s.section), key(s.key);
      const bool userData = s.key == u"UserDataFile";
      if (read) {
        runtime::Variant defs = s.text ? runtime::Variant(ustring()) : runtime::Variant(s.defaultValue);
        // The answer starts out as the default, which therefore holds if the host leaves it
        // untouched.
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

void CShsA::ErrReport(int32_t number, const ustring& routine) { events_.Command(hostapi::kEvError, number, routine); }

void CShsA::InMap_Refresh() {
  CShsInMap kix(*relay_);
  // When the tree's PostNof is set, the whole current set is marked as in the map; otherwise each
  // open set, slot 0 included, is tested by itself.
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
  if (CShsData* s = Slot(sxno())) s->Let_GrpInmapAll(true);
}

}  // namespace placecontrol
