/*
 * Leads the person through three pages in one form: the folder, the links, the copying. Clicks and
 * timer ticks arrive in Click and Timer, which hand them as a PageNote to a page's procedure; the
 * answer kStay keeps the form from moving on. The folder page sets install_dir, the options page
 * the wanted links, and the copy page then does one step per tick, counted in the shared step_no.
 * After the last step Finish replaces Next; it starts the installed program and opens a document
 * if the settings name one.
 */
#include "setup/SetupWizard.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/Application.h"
#include "platform/FolderDialog.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Profile.h"
#include "setup/InstallCopy.h"
#include "setup/RemoveDialog.h"
#include "setup/Shortcuts.h"

namespace setup {

namespace {

constexpr char16_t kPromptTail[] = u"のインストール先を指定してください";
constexpr char16_t kCaptionTail[] = u"のインストール";
constexpr char16_t kNoteHead[] = u"注意：";
constexpr char16_t kNote[] = u"古いバージョンが起動されている場合は終了させてから「次へ」を押してください。";
constexpr char16_t kStartMenu[] = u"スタートメニューに登録する";
constexpr char16_t kDesktop[] = u"デスクトップにショットカットを作成する";
constexpr char16_t kCopying[] = u"ファイルをコピーしています...";
// How to remove the product, on the last page: through its removal entry
// in the applications menu when one was made, else by the installed setup
// program itself.
constexpr char16_t kUninstallNoteHead[] = u"このソフトを削除するには、";
constexpr char16_t kUninstallNoteMenu[] = u"アプリケーションメニューの「%s」を使ってください。";
constexpr char16_t kUninstallNoteRun[] = u"「%s」を /r を付けて起動してください。";
constexpr char16_t kDone[] = u"インストールが完了しました。「完了」を押すと起動します。";
constexpr char16_t kDoneWithErrors[] = u"インストール中にエラーがありました。「完了」を押すと起動します。";
constexpr char16_t kRoot[] = u"ルートディレクトリにはインストールできません。";
constexpr char16_t kNeedFullPath[] = u"「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。";
constexpr char16_t kLowSpace[] =
    u"指定されたドライブの残り容量が %uメガバイトしかありません。かまわずにインストールしますか？";
constexpr char16_t kBrowseTitle[] = u"参照";
// The longest folder text the box takes.
constexpr long kFolderLength = 259;
constexpr int kCopyDelay = 300;  // ms from the copy page's opening to its first step

float Px(int px) { return static_cast<float>(px * platform::Screen::TwipsPerPixelX()); }

// Every character a "/": the root, however written (the empty text too,
// which add_backslash has made "/").
bool IsRoot(ustring_view dir) { return dir.find_first_not_of(u'/') == ustring_view::npos; }

// An absolute folder without "." or ".." levels or control characters.
bool IsFullPath(ustring_view dir) {
  if (dir.empty() || dir.front() != u'/') return false;
  for (char16_t c : dir)
    if (c < 0x20 || c == 0x7F) return false;
  // Begins behind the leading "/". Empty levels are let through, so "/a//b/" passes here, and so
  // does "/" itself; the root needs its own test with IsRoot.
  std::size_t start = 1;
  while (start < dir.size()) {
    std::size_t cut = dir.find(u'/', start);
    if (cut == ustring_view::npos) cut = dir.size();
    const ustring_view part = dir.substr(start, cut - start);
    if (part == u"." || part == u"..") return false;
    start = cut + 1;
  }
  return true;
}

// The regular file at path as this file system names it, or nullopt.
std::optional<ustring> RegularFile(ustring_view path) {
  const std::filesystem::path p = local_path(path);
  struct stat st {};
  // stat follows links, so a link to a regular file is accepted while a folder is not.
  if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return runtime::FromUtf8(p.string());
}

}  // namespace

SetupWizard::SetupWizard(SetupState& state) : s_(state) {
  for (platform::Control* c : frm.Controls()) c->setEvents(this);
  frm.setEvents(this);
  Layout();
}

SetupWizard::~SetupWizard() {
  // The timer is stopped and the handlers are detached before the members go, so that no event
  // reaches a wizard half destroyed.
  tmrCopy.setEnabled(false);
  for (platform::Control* c : frm.Controls()) c->setEvents(nullptr);
  frm.setEvents(nullptr);
}

void SetupWizard::Layout() {
  frm.setBorderStyle(platform::vbFixedDouble);
  frm.setMinButton(false);
  frm.setMaxButton(false);
  frm.setWidth(Px(360));
  frm.setHeight(Px(215));
  // The sizes above are the inner area's.
  frm.setWidth(Px(360) + frm.Width() - static_cast<float>(frm.ScaleWidth()));
  frm.setHeight(Px(215) + frm.Height() - static_cast<float>(frm.ScaleHeight()));
  for (platform::Frame* page : {&fraPage0, &fraPage1, &fraPage2}) {
    page->setBorderStyle(0);
    page->setCaption(u"");
    page->Move(Px(10), Px(8), Px(340), Px(164));
    page->setVisible(false);
  }
  lblPrompt.Move(Px(7), Px(10), Px(326), Px(18));
  txtFolder.Move(Px(7), Px(32), Px(250), Px(22));
  txtFolder.setText(u"");
  cmdBrowse.Move(Px(263), Px(31), Px(75), Px(24));
  cmdBrowse.setCaption(u"参照(&B)...");
  lblNoteHead.Move(Px(7), Px(84), Px(40), Px(18));
  lblNoteHead.setCaption(kNoteHead);
  lblNote.Move(Px(47), Px(84), Px(286), Px(50));
  lblNote.setWordWrap(true);
  lblNote.setCaption(kNote);
  chkStartMenu.Move(Px(20), Px(24), Px(310), Px(24));
  chkStartMenu.setCaption(kStartMenu);
  chkDesktop.Move(Px(20), Px(56), Px(310), Px(24));
  chkDesktop.setCaption(kDesktop);
  lblStatus.Move(Px(7), Px(16), Px(326), Px(18));
  lblStatus.setCaption(kCopying);
  prgCopy.Move(Px(7), Px(42), Px(326), Px(18));
  prgCopy.setBorderStyle(1);
  lblUninstallNote.Move(Px(7), Px(76), Px(326), Px(50));
  lblUninstallNote.setWordWrap(true);
  lblUninstallNote.setVisible(false);
  tmrCopy.setEnabled(false);
  cmdBack.Move(Px(103), Px(182), Px(75), Px(23));
  cmdBack.setCaption(u"< 戻る(&B)");
  cmdBack.setEnabled(false);
  // Next and Finish share one place; set_wiz_buttons shows one of them at a time.
  for (platform::CommandButton* b : {&cmdNext, &cmdFinish}) b->Move(Px(178), Px(182), Px(75), Px(23));
  cmdNext.setCaption(u"次へ(&N) >");
  cmdFinish.setCaption(u"完了");
  cmdFinish.setVisible(false);
  cmdCancel.Move(Px(268), Px(182), Px(75), Px(23));
  cmdCancel.setCaption(u"キャンセル");
  cmdCancel.setCancel(true);
}

void SetupWizard::Show() {
  // The first page is set up only once; showing the form again keeps the page it was on.
  if (page_ < 0) SetCurSel(0);
  frm.Show();
}

void SetupWizard::ShowModal() {
  if (page_ < 0) SetCurSel(0);
  frm.Show(platform::vbModal);
}

// Steps run from 0 to N + 3: one for the folders, N + 2 for the entries -1 to N, one for the
// links. With two file entries the last step is 5, and the copy is done when step_no reaches 6.
bool SetupWizard::CopyDone() const { return s_.step_no > s_.file_count + 3; }

int SetupWizard::PageProc(int page, PageNote note) {
  switch (page) {
    case 0:
      return folder_page_proc(note);
    case 1:
      return options_page_proc(note);
    case 2:
      return copy_page_proc(note);
  }
  return 0;
}

void SetupWizard::SetCurSel(int page) {
  platform::Frame* pages[] = {&fraPage0, &fraPage1, &fraPage2};
  const int before = page_;
  page_ = page;
  // Tells Click that a page's handler has changed the page by itself.
  moved_ = true;
  for (int i = 0; i < 3; ++i) pages[i]->setVisible(i == page);
  // A page is made when it is first shown.
  if (page > before) PageProc(page, PageNote::InitDialog);
  PageProc(page, PageNote::SetActive);
}

// The flags describe the whole state: what is not named is switched off. With 0, Next stays
// visible but disabled and Finish is hidden.
void SetupWizard::set_wiz_buttons(int buttons) {
  const bool finish = buttons & kWizFinish;
  // Finish stands and takes the focus before Next goes: a focus that fell
  // on from the hidden Next would reach Cancel, and Enter would cancel.
  cmdFinish.setVisible(finish);
  cmdFinish.setEnabled(finish);
  if (finish) {
    cmdFinish.setDefault(true);
    if (frm.Visible()) cmdFinish.SetFocus();
  }
  cmdNext.setEnabled(buttons & kWizNext);
  cmdNext.setVisible(!finish);
  if (buttons & kWizNext) cmdNext.setDefault(true);
}

void SetupWizard::Click(platform::Control& sender) {
  if (&sender == &cmdNext) {
    // Cleared before the handler runs; a leftover true from the last page change would keep Next
    // from moving on.
    moved_ = false;
    if (PageProc(page_, PageNote::WizNext) != kStay && !moved_ && page_ < 2) SetCurSel(page_ + 1);
  } else if (&sender == &cmdFinish) {
    // The page's work is done before the form is unloaded, since unloading ends ShowModal.
    if (PageProc(page_, PageNote::WizFinish) != kStay) frm.Unload();
  } else if (&sender == &cmdCancel) {
    // Stopping the timer first means that no further copy step starts. Files copied until then
    // stay.
    tmrCopy.setEnabled(false);
    frm.Unload();
  } else if (&sender == &cmdBrowse) {
    folder_page_proc(PageNote::Browse);
  }
}

void SetupWizard::Timer(platform::Control& sender) {
  // The first tick only ends the opening delay and sets posted_; the ticks after it are copy
  // steps.
  if (&sender == &tmrCopy) copy_page_proc(posted_ ? PageNote::Step : PageNote::Timer);
}

void SetupWizard::Unload(platform::Form&, int16_t&) { tmrCopy.setEnabled(false); }

int SetupWizard::folder_page_proc(PageNote note) {
  switch (note) {
    case PageNote::InitDialog:
      center_window(frm);
      txtFolder.setMaxLength(kFolderLength);
      lblPrompt.setCaption(s_.title + kPromptTail);
      frm.setCaption(s_.title + kCaptionTail);
      return 1;
    case PageNote::SetActive:
      set_wiz_buttons(kWizNext);
      txtFolder.setText(s_.install_dir);
      return 0;
    case PageNote::Browse:
      // A cancelled dialog gives no value and leaves the text as it was.
      if (const std::optional<ustring> chosen = platform::BrowseForFolder(kBrowseTitle, txtFolder.Text()))
        txtFolder.setText(*chosen);
      return 0;
    case PageNote::WizNext:
      break;
    default:
      return 0;
  }
  // "\opt\app" becomes "/opt/app/". An empty text becomes "/" and gets the root message rather
  // than the one about a full path.
  ustring dir = slashes(txtFolder.Text().substr(0, kFolderLength));
  add_backslash(dir);
  if (IsRoot(dir)) {
    error_box(kRoot);
    return kStay;
  }
  if (!IsFullPath(dir)) {
    error_box(kNeedFullPath);
    return kStay;
  }
  // Stored before the checks below, so the new folder is kept even when the person is held on this
  // page. Entries loaded earlier still point into the old folder.
  s_.install_dir = dir;
  // Make sure the folder can be made, and leave nothing made behind.
  if (!path_exists(dir)) {
    if (!make_dirs(dir)) return kStay;
    // A failed removal is ignored, because the first copy step calls make_dirs for the same folder
    // again.
    try {
      runtime::RmDir(ustring_view(dir).substr(0, dir.size() - 1));
    } catch (const runtime::Error&) {
    }
  }
  // A folder that cannot be measured gives 0, so the question is asked and shows 0 megabytes.
  const std::uint64_t tens = drive_free_tens(dir);
  if (free_space_question_needed(tens)) {
    ustring q = kLowSpace;
    q.replace(q.find(u"%u"), 2, runtime::FromUtf8(std::to_string(free_megabytes(tens))));
    if (question_box(s_, q, platform::vbYesNo) == platform::vbNo) return kStay;
  }
  // A resident program gets only its autostart link, so the options page is skipped. kStay then
  // stops Click from advancing once more.
  if (s_.tsr) {
    SetCurSel(2);
    return kStay;
  }
  return 0;
}

int SetupWizard::options_page_proc(PageNote note) {
  switch (note) {
    case PageNote::InitDialog:
      chkStartMenu.setValue(platform::vbChecked);
      if (!s_.new_shell) chkDesktop.setEnabled(false);
      return 1;
    case PageNote::SetActive:
      set_wiz_buttons(kWizNext);
      return 0;
    case PageNote::WizNext:
      // The choices reach the state only through Next; when the page is skipped, the state keeps
      // its defaults.
      s_.want_start_menu = chkStartMenu.Value() == platform::vbChecked;
      s_.want_desktop = chkDesktop.Value() == platform::vbChecked;
      return 0;
    default:
      return 0;
  }
}

int SetupWizard::copy_page_proc(PageNote note) {
  switch (note) {
    case PageNote::InitDialog:
      return 1;
    case PageNote::SetActive:
      // No button but Cancel can be used while copying; copy_step brings up Finish at the end.
      set_wiz_buttons(0);
      // Once the copy is done the timer is not started again, so showing the page anew repeats no
      // step.
      if (!CopyDone()) {
        tmrCopy.setInterval(kCopyDelay);
        tmrCopy.setEnabled(true);
      }
      return 0;
    case PageNote::Timer:
      // From now on each tick is one posted step.
      posted_ = true;
      // Doing one step per tick hands control back to the form in between, so Cancel can work
      // during a long copy.
      tmrCopy.setInterval(1);
      return 0;
    case PageNote::Step:
      copy_step();
      return 0;
    case PageNote::WizFinish:
      Finish();
      return 0;
    default:
      return 0;
  }
}

// Does the step numbered step_no and counts it. A failure only sets failed_, so the remaining
// files and links are still tried and the last page tells of the errors.
void SetupWizard::copy_step() {
  const int n = s_.file_count;
  if (CopyDone()) return;
  if (s_.step_no == 0) {
    prgCopy.setMin(0);
    prgCopy.setMax(n + 3);
    if (!make_dirs(s_.install_dir)) failed_ = true;
  } else if (s_.step_no <= n + 2) {
    // Step 1 loads entry -1, step 2 entry 0 and step 3 entry 1; with N entries, step N + 2 loads
    // the last.
    load_file_entry(s_, s_.step_no - 2);
    if (!copy_entry(s_)) failed_ = true;
    // Written at step 2, when the installer and its settings file, which the uninstall command
    // needs, have both had their turn.
    if (s_.step_no == 2 && !write_uninstall_key(s_)) failed_ = true;
  } else {
    bool ok = true;
    if (s_.tsr) {
      ok = make_shortcut(s_, 2, false);
    } else {
      // make_shortcut stands to the left of "&& ok" so that the desktop link is tried even if the
      // menu link failed.
      if (s_.want_start_menu) ok = make_shortcut(s_, 0, false) && ok;
      if (s_.want_desktop) ok = make_shortcut(s_, 1, false) && ok;
    }
    if (!ok) failed_ = true;
  }
  // There are N + 4 steps but the maximum is N + 3, so the value is capped at the last one.
  prgCopy.setValue(std::min(prgCopy.Value() + 1, prgCopy.Max()));
  ++s_.step_no;
  if (!CopyDone()) return;
  tmrCopy.setEnabled(false);
  prgCopy.setVisible(false);
  lblStatus.setCaption(failed_ ? kDoneWithErrors : kDone);
  if (s_.new_shell) {
    // A resident program has no menu link even though want_start_menu is true by default, so both
    // must be tested.
    const bool inMenu = !s_.tsr && s_.want_start_menu;
    const ustring how = inMenu ? ustring(kUninstallNoteMenu) : ustring(kUninstallNoteRun);
    const std::size_t at = how.find(u"%s");
    const ustring what = inMenu ? removal_name(s_) : s_.install_dir + s_.own_name;
    // at + 2 passes over the "%s", which what replaces.
    lblUninstallNote.setCaption(kUninstallNoteHead + how.substr(0, at) + what + how.substr(at + 2));
    lblUninstallNote.setVisible(true);
  }
  set_wiz_buttons(kWizFinish);
}

void SetupWizard::Finish() {
  // File entry 1 is the program to start. It is loaded again because the shared entry_ fields hold
  // whatever was used last. Without an entry 1 the path is empty, entry_safe is false and nothing
  // is started.
  load_file_entry(s_, 1);
  if (s_.entry_safe) {
    if (const std::optional<ustring> program = RegularFile(s_.entry_target))
      s_.start_program({*program}, s_.install_dir);
  }
  const ustring open = slashes(runtime::GetPrivateProfileString(u"Install", u"Open", u"", s_.inf_path, 260));
  // Open comes from the settings file, so it must pass the same path rule as the entries before it
  // is joined to the install folder.
  if (!open.empty() && relative_path_ok(open)) {
    if (const std::optional<ustring> doc = RegularFile(s_.install_dir + open)) s_.open_document(*doc);
  }
}

}  // namespace setup
