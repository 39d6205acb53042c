/*
 * Carries out the list-file requests on the manager's slot table, reached through m_, and leaves
 * the reading and writing of the files themselves to shfX_. Request finds a row and runs its
 * method. A load goes through z_FileRead_main and OpenFile, which read into a fresh set before a
 * slot is touched; a close goes through Sx_Close, where the save question is asked. The open
 * dialog, a save and a save as only leave a text pending with the manager instead of loading at
 * once. Slot 0 is the built-in set, which the system link file is read into and written from; the
 * slots from 1 hold the opened lists.
 */
#include "placecontrol/ShsFileLife.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "hostapi/Codes.h"
#include "placefiles/CShsFsub.h"
#include "placecontrol/ShsListUrl.h"
#include "placeui/CShSeA.h"
#include "placeui/CShsList.h"
#include "placeui/CShsLview.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace placecontrol {

using placefiles::CShsFsub;
using runtime::ustring;

namespace {

constexpr int kMaxProposals = 100000;

// Label and patterns alternate, parted by bars. The extensions stand once in the label the user
// reads and once in the patterns that select files, so a new one has to be added to both.
const ustring kOpenFilter = ustring(u"対応ファイル") +
                            u"(*.ZML *.HTM *.HTML *.CSV *.POT *.TXT *.LML *.ZAR *.ZRW *.YMD *.NDB|"
                            u"*.ZML;*.HTM;*.HTML;*.CSV;*.POT;*.TXT;*.LML;*.ZAR;*.ZRW;*.YMD;*.NDB|" +
                            u"すべてのファイル" + u"(*.*)|*.*";
constexpr char16_t kNewFilter[] = u"Data File(*.ZML)|*.zml";
constexpr char16_t kNewTitle[] = u"新規ファイル";

// Two kinds of failure end in the same answer: file system errors go into ec instead of being
// thrown, and a path that cannot be resolved raises a runtime error. Either way the file counts as
// not there.
bool Exists(const ustring& path) {
  try {
    std::error_code ec;
    return std::filesystem::exists(runtime::ResolvePath(path), ec);
  } catch (const runtime::Error&) {
    return false;
  }
}

}  // namespace

// shfX_ gets this object as its event receiver, so the name searches, notices and file dialogs of
// the file work come back to the methods at the end of this source.
ShsFileLife::ShsFileLife(CShsA& manager) : m_(manager), shfX_(*this) {}

ShsFileLife::~ShsFileLife() {
  // Slot 0 is included. The manager's slots must still exist when this runs, so the file side has
  // to be destroyed before them.
  for (int16_t i = 0; i <= CShsA::kMaxSlot; ++i)
    if (CShsData* s = m_.Slot(i)) CShsFa::DropWorkingCopy(*s);
}

// ---- Requests -----------------------------------------------------------------------------

const std::vector<ShsFileLife::Row>& ShsFileLife::Rows() {
  static const std::vector<Row> rows = {
      {hostapi::kGnFileNew, &ShsFileLife::RqNew},
      {hostapi::kGnFileOpen, &ShsFileLife::RqOpenDlg},
      {hostapi::kGnFileRead, &ShsFileLife::RqLoad},
      {hostapi::kGnFileClose, &ShsFileLife::RqClose},
      {hostapi::kGnFileCloseAll, &ShsFileLife::RqCloseAll},
      {hostapi::kGnLinkFileRead, &ShsFileLife::RqLinkRead},
      {hostapi::kGnLinkFileWrite, &ShsFileLife::RqLinkSave},
      {hostapi::kGnAnchorCopy, &ShsFileLife::RqTagToClipboard},
      {hostapi::kGnFileSave, &ShsFileLife::RqSave},
      {hostapi::kGnFileSaveAs, &ShsFileLife::RqSaveAs},
      {hostapi::kGnAnchorTag, &ShsFileLife::RqTagText},
  };
  return rows;
}

// The item editor's requests (56..60, 79, 81) are not this side's: they
// answer 0 and change nothing.
int16_t ShsFileLife::Request(CShsA&, int16_t shu, int32_t& pval, ustring& cmdstr) {
  // The rows are searched one by one, so unlike the manager's table their order does not matter.
  // Reload has no row: the manager drives it by calling Sx_Close and z_FileRead_main itself.
  for (const Row& r : Rows())
    if (r.shu == shu) return (this->*r.run)(pval, cmdstr);
  return 0;
}

int16_t ShsFileLife::RqNew(int32_t&, ustring&) {
  FileNew();
  return 0;
}
int16_t ShsFileLife::RqOpenDlg(int32_t&, ustring&) {
  FileOpenDlg();
  return 0;
}
int16_t ShsFileLife::RqLoad(int32_t&, ustring& cmdstr) {
  z_FileLoad(cmdstr);
  return 0;
}
int16_t ShsFileLife::RqLinkRead(int32_t&, ustring& cmdstr) {
  LinkFileRead(cmdstr);
  return 0;
}
int16_t ShsFileLife::RqLinkSave(int32_t&, ustring&) {
  SysLinkSave();
  return 0;
}
int16_t ShsFileLife::RqSave(int32_t&, ustring&) {
  Sx_Save(m_.sxno());
  return 0;
}
int16_t ShsFileLife::RqSaveAs(int32_t&, ustring&) {
  Sx_SaveAs(m_.sxno());
  return 0;
}
int16_t ShsFileLife::RqTagText(int32_t& pval, ustring& cmdstr) {
  if (CShsData* s = m_.Slot(m_.sxno())) cmdstr = CShsFsub().HtmlTag(pval, 0, *s, u"");
  return 0;
}
int16_t ShsFileLife::RqTagToClipboard(int32_t&, ustring&) {
  CShsData* s = m_.Slot(m_.sxno());
  // Tested before the clipboard is cleared, so that without a current set its contents survive.
  if (!s) return 0;
  platform::Clipboard::Clear();
  platform::Clipboard::SetText(CShsFsub().HtmlTag(m_.Itemno(), 0, *s, u""));
  return 0;
}

// ---- Loading ---------------------------------------------------------------------------------

void ShsFileLife::z_FileLoad(const ustring& nfname) { z_FileRead_main(m_, nfname); }

void ShsFileLife::z_FileRead_main(CShsA&, const ustring& text) {
  // Runs one step and reports an error under this method's name instead of passing it on. Without
  // it a failing step would skip the ones below, leaving the hourglass and the busy state on.
  auto step = [this](auto&& f) {
    runtime::ResumeNext(f, [this](const runtime::Error& e) { m_.ErrReport(e.number, u"z_FileRead_main"); });
  };
  CShsA::Events& host = m_.HostEvents();
  host.Command(hostapi::kEvBusyBegin, 0, {});
  step([&] {
    if (platform::Form* f = m_.HostForm()) f->setMousePointer(platform::vbHourglass);
  });
  host.Command(hostapi::kEvStatus, 0, text + u"を読み込み中。");
  // The last four characters are compared in upper case, so .bmp is caught as well. Such a text
  // gets the busy and status notices, but opens nothing and raises no file events.
  if (runtime::UCase(runtime::Right(text, 4)) != u".BMP") {
    step([&] {
      m_.setItemno(0);
      m_.setLineno(0);
    });
    // List requests are told apart by their prefix, in lower case only, and come before the test
    // for full slots, so they run even when OpenfileFull() is true.
    if (runtime::Left(text, 6) == u"zar://") {
      step([&] { ShsListUrl(m_, text); });
      step([&] { OpenedListSelect(); });
    } else if (m_.OpenfileFull()) {
      step([&] { platform::MsgBox(u"Openfile Full", platform::vbOKOnly); });
    } else {
      OpenFile(text);
    }
    step([&] {
      const CShsData* s = m_.Slot(m_.sxno());
      RaiseFileEvents(0, text, s ? s->Htmlcontstr() : ustring(), m_.sxno());
    });
  }
  step([&] {
    if (platform::Form* f = m_.HostForm()) f->setMousePointer(platform::vbDefault);
  });
  host.Command(hostapi::kEvStatus, 0, {});
  host.Command(hostapi::kEvBusyEnd, 0, {});
}

// The file is read into a fresh set, which takes its slot only once it was
// read: a failed read leaves the slot table, and the set it was meant to
// refresh, as they were.
void ShsFileLife::OpenFile(const ustring& text) {
  auto step = [this](auto&& f) {
    runtime::ResumeNext(f, [this](const runtime::Error& e) { m_.ErrReport(e.number, u"z_FileRead_main"); });
  };
  int16_t n = FindOpen(text);
  const CShsData* open = n > 0 ? m_.Slot(n) : nullptr;
  // FindOpen's answer decides what happens: a set with unsaved changes is only selected, an
  // unchanged one is read anew into the same slot, and 0 means a slot has to be found after the
  // read.
  if (open && open->DataChange()) {
    // Its file would overwrite the changes: the set is only made current.
    m_.setSxno(n);
  } else {
    auto fresh = std::make_unique<CShsData>();
    const CShsData none;  // before Init0 there is no built-in set to resolve names in
    const CShsData* builtIn = m_.Slot(0);
    bool read = false;
    step([&] {
      // A file that cannot be read is reported in a modal box; slot n is
      // filled only after it, so the sets wait until it has closed.
      CShsA::DialogScope asking(m_);
      read = shfX_.MFileRead(text, *fresh, m_.ProgramFolder(), builtIn ? *builtIn : none);
    });
    // read also stays false when the step ended in an error. The fresh set may have got a working
    // copy by then, so that is deleted before the set goes.
    if (!read) {
      CShsFa::DropWorkingCopy(*fresh);
      step([&] {
        int16_t code = hostapi::kRemakeListOpened;
        m_.HostEvents().SetMapremake(code);
      });
      // With no set open for this text the current one stays current. Otherwise the set that was
      // to be refreshed, still with its old contents, becomes current.
      if (n == 0) return;
      m_.setSxno(n);
    } else {
      const int16_t back = m_.ReloadSlot();
      // During a reload of slot 3, Sx_Close has just emptied it, so FindOpen gives 0 and back is
      // 3; the reread set returns there. Sx_Alloc is asked only outside a reload or when that slot
      // is taken.
      if (n == 0) n = m_.reloading() && back > 0 && !m_.Shon(back) ? back : m_.Sx_Alloc();
      // Sx_Put hands back the set that was in the slot. Its working copy is deleted while the set
      // still exists; the set itself is freed at the end of this statement, and open must not be
      // used after that.
      if (std::unique_ptr<CShsData> old = m_.Sx_Put(n, std::move(fresh))) CShsFa::DropWorkingCopy(*old);
      m_.setSxno(n);
      step([&] { m_.InMap_SetTopl(n); });
      step([&] { m_.List_GroupOfItem(0, n); });
    }
  }
  step([&] {
    if (CShsData* s = m_.Slot(m_.sxno())) {
      ustring htc = s->Htmlcontstr();
      m_.Clock().HtmlContCode(htc);
    }
  });
  step([&] { m_.List_GroupOfItem(0, m_.sxno()); });
}

// Under autorun a list request's first row becomes the selection.
void ShsFileLife::OpenedListSelect() {
  platform::ListView* lv = m_.Lview();
  if (!lv || lv->ListItems().Count() < 1 || !m_.Autorun()) return;
  if (lv->Visible()) {
    try {
      lv->SetFocus();
    } catch (const runtime::Error& e) {  // a window not shown cannot take the focus
      // Only this error is let through, since the missing focus does not hinder the selection. Any
      // other goes on to the step in z_FileRead_main, which reports it.
      if (e.number != runtime::ErrInvalidCall) throw;
    }
  }
  placeui::CShsLview v;
  v.setLview(lv);
  // The first row is number 1 here. Its tag yields set, item and line; the line is then limited to
  // 0..32767, so -1 becomes 0.
  v.GetItemTagno(&lv->ListItems().Item(1));
  m_.Select(v.RetSxno(), v.RetItemno(), static_cast<int16_t>(std::clamp<int32_t>(v.RetLineno(), 0, INT16_MAX)));
}

int16_t ShsFileLife::FindOpen(const ustring& text) const {
  if (text.empty()) return 0;
  // The text itself is compared first. Only if no set was opened under it are the paths compared,
  // by a key that is the same for different spellings of one path.
  if (const int16_t n = m_.Sx_FindFile(text); n > 0) return n;
  ustring path;
  if (!CShsFa::ListPath(text, m_.ProgramFolder(), path)) return 0;
  const ustring key = CShsFa::SamePathKey(path);
  if (key.empty()) return 0;
  // Slot 0 is left out, because 0 as an answer means that no set holds the file. Sets without a
  // file name are passed over.
  for (int16_t i = 1; i <= CShsA::kMaxSlot; ++i)
    if (const CShsData* s = m_.Slot(i); s && !s->sFileName().empty() && CShsFa::SamePathKey(s->sFileName()) == key)
      return i;
  return 0;
}

void ShsFileLife::RaiseFileEvents(int16_t mode, const ustring& nfname, const ustring& htmls, int16_t set) {
  runtime::Array<ustring> menu;
  m_.MenuFileStrs(menu);
  const CShsData* s = m_.Slot(set);
  m_.HostEvents().FileEvent2(mode, nfname, htmls, m_.Onread(), m_.PrevListOk(), m_.NextListOk(),
                             s && s->ReadOnly(), menu);
  runtime::Array<int32_t> param;
  // The bounds are 0 and 1, so there are two values: the current set, which need not be the set
  // passed in, and -1 or 0 for whether the open files are full.
  param.ReDim(0, 1);
  param(0) = m_.sxno();
  param(1) = m_.OpenfileFull() ? -1 : 0;
  m_.HostEvents().FileEvent(param);
}

// ---- Closing ---------------------------------------------------------------------------------

int16_t ShsFileLife::Sx_Close(CShsA&, int16_t n) {
  CShsData* s = m_.Slot(n);
  // An empty slot counts as closed. Callers take any other answer than 0 as a cancelled close.
  if (!s) return 0;
  {
    // The save question is modal: the set stays in its slot while it shows.
    CShsA::DialogScope asking(m_);
    if (shfX_.MFileClose(*s) == -1) return -1;
  }
  // From here on s must not be used, as the slot has given up its set. last is the slot to go on
  // with, or 0 when no list is left; the result list is then cleared, except in a reload, where
  // the reread fills it again.
  const int16_t last = m_.Sx_Release(n);
  m_.setAutorun(false);
  m_.Select(last, 0, 0);
  if (last > 0)
    m_.List_GroupOfItem(0, last);
  else if (!m_.reloading())
    m_.List().Clear();
  if (!m_.reloading()) RaiseFileEvents(1, {}, {}, last);
  return 0;
}

int16_t ShsFileLife::FileClose() { return Sx_Close(m_, m_.sxno()); }

int16_t ShsFileLife::FileCloseAll() {
  bool cancelled = false;
  // A cancelled close does not stop the others: with sets 1, 2 and 3 open and the question for 2
  // cancelled, 1 and 3 are closed, 2 stays and the answer is -1.
  for (int16_t i = 1; i <= CShsA::kMaxSlot; ++i)
    if (m_.Shon(i) && Sx_Close(m_, i) != 0) cancelled = true;
  return cancelled ? -1 : 0;
}

// ---- New file and open dialog --------------------------------------------------------------

ustring ShsFileLife::Choose(int16_t opsv, const ustring& fname, const ustring& title, const ustring& filter,
                            int16_t index, const ustring& defex) {
  ustring chosen = fname;
  int16_t ret = 0;
  // The lists' own folder: the one used last, else the person's documents
  // (never the program's folder, which holds no lists of theirs).
  const ustring folder = m_.LoadPass().empty() ? platform::App::DocumentsFolder() : m_.LoadPass();
  {
    CShsA::DialogScope asking(m_);
    m_.HostEvents().ChooseFile(opsv, chosen, title, filter, index, defex, folder, ret);
  }
  // chosen starts as the proposed name and may come back unchanged, so only ret tells a confirmed
  // dialog from a cancelled one.
  return ret != 0 ? chosen : ustring();
}

// Called only after a confirmed dialog; Choose starts the next one in this folder.
void ShsFileLife::RememberFolder(const ustring& name) { m_.setLoadPass(CShsFa::FolderPart(name)); }

void ShsFileLife::FileNew() {
  const ustring user = m_.ProgramFolder() + u"user\\";
  // Looks for the first free number: with Mydata0.zml and Mydata1.zml in the user folder it
  // proposes Mydata2.zml. The limit keeps the search from running on without end.
  int i = 0;
  while (i < kMaxProposals && Exists(user + u"Mydata" + runtime::CStr(i) + u".zml")) ++i;
  const ustring name = Choose(1, u"Mydata" + runtime::CStr(i) + u".zml", kNewTitle, kNewFilter, 1, u"ZML");
  if (name.empty()) return;
  RememberFolder(name);
  if (!shfX_.MakeNewList(name, kNewTitle)) return;
  // Loaded at once, not left pending, because Command counts the open sets right after this
  // request to decide whether to ask for the new list's properties.
  z_FileRead_main(m_, u"file://" + name);
}

void ShsFileLife::FileOpenDlg() {
  const ustring name = Choose(0, {}, u"情報ファイルを開く", kOpenFilter, 1, {});
  if (name.empty()) return;
  RememberFolder(name);
  m_.setCboNewFile(u"file://" + name);
}

// ---- Saving ----------------------------------------------------------------------------------

void ShsFileLife::Sx_Save(int16_t n) {
  const CShsData* s = m_.Slot(n);
  if (!s) return;
  if (!s->sFileName().empty() && CShsFa::MayWriteOver(s->sFileName()))
    Sx_WriteBack(n);
  else
    Sx_SaveAs(n);
}

void ShsFileLife::Sx_WriteBack(int16_t n) {
  CShsData* s = m_.Slot(n);
  // The written file is left pending so that the set is read back from it. FileWrite has cleared
  // DataChange by then; if it were still set, OpenFile would only make the set current. After a
  // failed write nothing is pending.
  if (s && FileWrite(n, s->sFileName(), s->STitle(), s->Htmlcontstr()))
    m_.setCboNewFile(u"file://" + s->sFileName());
}

void ShsFileLife::Sx_SaveAs(int16_t n) {
  if (!m_.Slot(n)) return;
  const ustring chosen = Choose(1, {}, kNewTitle, CShsFa::kSaveFilter, m_.Follow().saveAsFilter, {});
  if (chosen.empty()) return;
  RememberFolder(chosen);
  // Remembered as the filter the next save-as dialog starts with: 2 after a CSV name, 1 after any
  // other.
  m_.setSaveAsFilter(CShsFa::Ext3(chosen) == u"CSV" ? 2 : 1);
  const ustring name = CShsFa::WritableName(chosen);
  // For such a set the rows of the current result list are written, not all its items. It keeps
  // its own names, and nothing is read back.
  if (m_.Slot(n)->SysFile()) {
    ListWrite(n, name, m_.Slot(n)->Htmlcontstr());
    return;
  }
  // A set that holds the file now gives it up first (its own save question
  // included), so that one file never belongs to two sets.
  const ustring key = CShsFa::SamePathKey(name);
  for (int16_t i = 1; i <= CShsA::kMaxSlot && !key.empty(); ++i) {
    const CShsData* other = m_.Slot(i);
    if (i == n || !other || CShsFa::SamePathKey(other->sFileName()) != key) continue;
    // If the user cancels the other set's save question, the save as ends here with nothing
    // written and set n still under its old names.
    if (Sx_Close(m_, i) != 0) return;
  }
  // Fetched from the slot only now, since the closes above change the slot table. The names change
  // after the write, so a failed write leaves the set tied to its old file.
  CShsData& s = *m_.Slot(n);
  if (!FileWrite(n, name, s.STitle(), s.Htmlcontstr())) return;
  s.setsFileName(name);
  s.setfFileName(u"file://" + name);
  m_.setCboNewFile(u"file://" + name);
}

bool ShsFileLife::FileWrite(int16_t n, const ustring& fname, const ustring& title, const ustring& kencontstr) {
  CShsData* s = m_.Slot(n);
  if (!s || !shfX_.WriteList(fname, title, CShsFa::ListAll(*s), *s, kencontstr)) return false;
  s->setDataChange(false);
  return true;
}

bool ShsFileLife::ListWrite(int16_t n, const ustring& fname, const ustring& kencontstr) {
  std::vector<int32_t> items;
  CShsData* s = m_.Slot(n);
  if (!s || m_.List().Get_llsh(items) <= 0) return false;
  if (!shfX_.WriteList(fname, m_.List().Title(), items, *s, kencontstr)) return false;
  s->setDataChange(false);
  return true;
}

// ---- The system link file -------------------------------------------------------------------

void ShsFileLife::LinkFileRead(const ustring& name) {
  // Kept even when empty or when there is no built-in set yet: SysLinkSave writes to this name,
  // and an empty one turns it off.
  linkFile_ = name;
  CShsData* s0 = m_.Slot(0);
  if (name.empty() || !s0) return;
  // Link mode is on only for this read and close. The same shfX_ serves the ordinary lists, so it
  // has to be off again before the next one. Set 0 is both filled and used to look up names.
  shfX_.setLinkMode(true);
  shfX_.MFileRead(name, *s0, m_.ProgramFolder(), *s0);
  shfX_.MFileClose(*s0);
  shfX_.setLinkMode(false);
}

void ShsFileLife::SysLinkSave() {
  CShsData* s0 = m_.Slot(0);
  ustring path;
  if (linkFile_.empty() || !s0 || !s0->SysDataChange()) return;
  // A save that did not happen keeps the change flag and is reported once.
  if (!CShsFa::ListPath(linkFile_, m_.ProgramFolder(), path)) {
    m_.ErrReport(runtime::ErrBadFileName, u"SysLinkSave");
    return;
  }
  // Cleared only after a successful write, so a later request tries again.
  if (shfX_.WriteSysLink(path, u"LINKS", *s0)) s0->setSysDataChange(false);
}

// ---- CShsFa's events ---------------------------------------------------------------------------

void ShsFileLife::SeaName(const ustring& sname, int32_t& sno) { sno = m_.Search().SeaName(sname); }

void ShsFileLife::Command(int16_t cmd, int32_t pval, const ustring& pstr) { m_.HostEvents().Command(cmd, pval, pstr); }

void ShsFileLife::ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx,
                             int16_t filtindex, const ustring& defex, const ustring& idir, int16_t& ret) {
  // No DialogScope is opened here: the save question of a close arrives through this method, and
  // Sx_Close is already holding the sets. Choose, which calls the host directly, opens its own.
  m_.HostEvents().ChooseFile(opsv, fname, Title, Filtx, filtindex, defex, idir, ret);
}

}  // namespace placecontrol
