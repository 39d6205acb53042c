#pragma once
// RemoveDialog: the window of the uninstall run. It shows "削除しています
// ..." while the removal waits to begin, runs the removal 300 ms after it
// opened (so the window is drawn first), then shows the result and lets
// the person close it with "終了", which is disabled until then. Closing it
// earlier ends the run without removing anything.
#include <memory>

#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Timer.h"
#include "setup/SetupState.h"

namespace setup {

class RemoveDialog : public platform::FormEvents {
 public:
  explicit RemoveDialog(SetupState& state);
  ~RemoveDialog() override;

  // Shows the dialog and returns when it has been closed.
  void ShowModal();
  // Whether the removal has run, and its answer.
  bool Done() const { return done_; }
  bool Removed() const { return removed_; }

  platform::Form frm{u"frmRemove"};
  platform::Label lblText{frm, u"lblText"};
  platform::CommandButton cmdClose{frm, u"cmdClose"};
  platform::Timer tmrStart{frm, u"tmrStart"};

  // The event handlers (the remove dialog's procedure).
  void Timer(platform::Control& sender) override;
  void Click(platform::Control& sender) override;

 private:
  SetupState& s_;
  bool done_ = false;
  bool removed_ = false;
};

// Moves a form to the middle of the screen (halves rounded down).
void center_window(platform::Form& form);

}  // namespace setup
