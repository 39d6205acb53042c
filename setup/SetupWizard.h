#pragma once
// SetupWizard: the install wizard, a window of three pages that go one
// way only (there is no way back):
//   0 the install folder: a prompt, the folder box with "参照(&B)..." to
//     pick a folder, and the note to end an older running version first;
//   1 the options: a menu link (ticked) and a desktop link; a resident
//     product skips this page and gets an autostart link only;
//   2 the copy: 300 ms after the page opens the copy runs by itself, one
//     step per timer tick (so the window repaints between steps) with a
//     progress bar, then shows its result and offers Finish alone.
// "キャンセル" (or the close box) closes the wizard at any time, also
// between copy steps; what is done stays done, and once the installer and
// its settings file are in the install folder the uninstall entry is
// written, so an install left half way can still be removed.
//
// Each page has its procedure (folder_page_proc, options_page_proc,
// copy_page_proc) that the wizard calls with the page's notices; a page
// answers kStay to the Next notice to keep the wizard where it is.
//
// Copy steps (N = file_count): 0 makes the install folder; 1 copies the
// installer, 2 its settings file (then the uninstall entry), 3 .. N + 2 the
// file entries 1 .. N; N + 3 makes the links. A failed step shows its
// message and the rest go on; the closing text then says that errors
// happened. Finish starts file entry 1 (argument vector, in the install
// folder) and opens the [Install] Open document when it is one inside the
// install folder; a program is never opened there.
#include <cstdint>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "platform/Timer.h"
#include "setup/SetupState.h"

namespace setup {

// The notices of a page.
enum class PageNote { InitDialog, SetActive, WizNext, WizFinish, Browse, Timer, Step };
inline constexpr int kStay = -1;

// The wizard's buttons (set_wiz_buttons).
enum WizButtons : int { kWizNext = 1, kWizFinish = 2 };

class SetupWizard : public platform::FormEvents {
 public:
  explicit SetupWizard(SetupState& state);
  ~SetupWizard() override;

  // Shows the wizard on its first page and returns when it has closed.
  void ShowModal();
  // Shows it without waiting (tests drive it so).
  void Show();
  int CurrentPage() const { return page_; }
  bool CopyDone() const;
  bool CopyFailed() const { return failed_; }

  int folder_page_proc(PageNote note);
  int options_page_proc(PageNote note);
  int copy_page_proc(PageNote note);
  void copy_step();

  platform::Form frm{u"frmSetup"};
  platform::Frame fraPage0{frm, u"fraPage0"}, fraPage1{frm, u"fraPage1"}, fraPage2{frm, u"fraPage2"};
  // The folder page.
  platform::Label lblPrompt{fraPage0, u"lblPrompt"};
  platform::TextBox txtFolder{fraPage0, u"txtFolder"};
  platform::CommandButton cmdBrowse{fraPage0, u"cmdBrowse"};
  platform::Label lblNoteHead{fraPage0, u"lblNoteHead"};
  platform::Label lblNote{fraPage0, u"lblNote"};
  // The options page.
  platform::CheckBox chkStartMenu{fraPage1, u"chkStartMenu"};
  platform::CheckBox chkDesktop{fraPage1, u"chkDesktop"};
  // The copy page.
  platform::Label lblStatus{fraPage2, u"lblStatus"};
  platform::ProgressBar prgCopy{fraPage2, u"prgCopy"};
  platform::Label lblUninstallNote{fraPage2, u"lblUninstallNote"};
  platform::Timer tmrCopy{fraPage2, u"tmrCopy"};
  // The wizard's own buttons.
  platform::CommandButton cmdBack{frm, u"cmdBack"};
  platform::CommandButton cmdNext{frm, u"cmdNext"};
  platform::CommandButton cmdFinish{frm, u"cmdFinish"};
  platform::CommandButton cmdCancel{frm, u"cmdCancel"};

  void Click(platform::Control& sender) override;
  void Timer(platform::Control& sender) override;
  // Closing the window by its close box stops the copy as Cancel does.
  void Unload(platform::Form& sender, int16_t& cancel) override;

 private:
  int PageProc(int page, PageNote note);
  void SetCurSel(int page);
  void set_wiz_buttons(int buttons);
  void Layout();
  void Finish();

  SetupState& s_;
  int page_ = -1;
  bool moved_ = false;   // a page chose the next page itself
  bool posted_ = false;  // the timer runs copy steps now
  bool failed_ = false;
};

}  // namespace setup
