/*
 * Shows the uninstall window and runs the removal from a timer tick, so the work happens inside
 * the modal loop that ShowModal starts. The constructor builds the form and sets the interval; the
 * tick calls uninstall_all once, keeps its answer in removed_ and only then enables the close
 * button.
 */
#include "setup/RemoveDialog.h"

#include "platform/Application.h"
#include "setup/Uninstall.h"

namespace setup {

namespace {

constexpr char16_t kRemoving[] = u"削除しています...";
constexpr char16_t kRemoved[] = u"は正常に削除されました。";
constexpr char16_t kLeftOver[] = u" にはまだファイルが残っています。後で削除してください。";

// Layout numbers are pixels, while the form's measures are twips.
float Px(int px) { return static_cast<float>(px * platform::Screen::TwipsPerPixelX()); }

}  // namespace

void center_window(platform::Form& form) {
  const long left = (static_cast<long>(platform::Screen::Width()) - static_cast<long>(form.Width())) / 2;
  const long top = (static_cast<long>(platform::Screen::Height()) - static_cast<long>(form.Height())) / 2;
  form.Move(static_cast<float>(left), static_cast<float>(top));
}

RemoveDialog::RemoveDialog(SetupState& state) : s_(state) {
  frm.setEvents(this);
  lblText.setEvents(this);
  cmdClose.setEvents(this);
  tmrStart.setEvents(this);
  frm.setBorderStyle(platform::vbFixedDouble);
  frm.setMinButton(false);
  frm.setMaxButton(false);
  frm.setCaption(s_.title + u"の削除");
  frm.setWidth(Px(290));
  frm.setHeight(Px(150));
  lblText.Move(Px(12), Px(14), Px(260), Px(60));
  lblText.setWordWrap(true);
  lblText.setCaption(kRemoving);
  cmdClose.Move(Px(105), Px(82), Px(75), Px(23));
  cmdClose.setCaption(u"終了");
  cmdClose.setDefault(true);
  cmdClose.setCancel(true);
  cmdClose.setEnabled(false);
  center_window(frm);
  tmrStart.setInterval(300);
}

RemoveDialog::~RemoveDialog() {
  // Timer and form events are cut off first, so that no late event reaches an object being
  // destroyed.
  tmrStart.setEnabled(false);
  frm.setEvents(nullptr);
}

void RemoveDialog::ShowModal() { frm.Show(platform::vbModal); }

void RemoveDialog::Timer(platform::Control&) {
  // Stopped before the removal, which would otherwise be started again by later ticks; done_
  // guards the same rule.
  tmrStart.setEnabled(false);
  if (done_ || !frm.Visible()) return;
  removed_ = uninstall_all(s_);
  done_ = true;
  lblText.setCaption(removed_ ? s_.title + kRemoved : s_.install_dir + kLeftOver);
  cmdClose.setEnabled(true);
  cmdClose.SetFocus();
}

void RemoveDialog::Click(platform::Control& sender) {
  if (&sender == &cmdClose) frm.Unload();
}

}  // namespace setup
