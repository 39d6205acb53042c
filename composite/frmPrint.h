#pragma once
// frmPrint: the print dialog - the top and left margins in millimetres,
// whether place-name marks print as pictures, and a button for the
// printer's set-up dialog.
//
// The window holds its values only while it is loaded; its owner gives it
// the font and the values through GetFont and GetMargn when it loads, and
// takes them back through SetOk. OK reads each margin box as its leading
// number ("12mm" is 12, "1 2" is 12, an empty box 0; "&H" and "&O" read
// hexadecimal and octal), taken to the nearest whole number with halves to
// even and held to -32768..32767, raises SetOk and closes; Cancel raises
// SetCansel and closes; the close box raises neither. Enter presses OK and
// Escape Cancel. A margin box selects its whole text when it takes the
// focus. The printer set-up dialog changes neither margins nor mark; its
// failures and its cancel are passed over, as are failing steps of the
// window's loading.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/CommonDialog.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/TextBox.h"

namespace composite {

class frmPrint : public platform::Form {
 public:
  // Top margin (0) and left margin (1), millimetres.
  using Margins = std::array<int16_t, 2>;

  // The owner's side; the default bodies leave every value as it is.
  class Events {
   public:
    virtual ~Events() = default;
    virtual void GetMargn(Margins& mg, int16_t& mbmp) {}
    virtual void SetOk(Margins& mg, int16_t& mbmp) {}
    virtual void SetCansel() {}
    // The owner sets the window's font name, size and character set.
    virtual void GetFont(platform::Form& frm) {}
  };

  explicit frmPrint(Events& owner);
  ~frmPrint() override;

  platform::Label& lbl1(int i) { return i == 0 ? lbl1_0 : lbl1_1; }
  platform::TextBox& txt1(int i) { return i == 0 ? txt1_0 : txt1_1; }
  platform::CheckBox& chkA(int) { return chkA_0; }
  platform::CommandButton OKButton;
  platform::CommandButton CancelButton;
  platform::CommandButton cmdSet;
  platform::CommonDialog CmDialog1;

  // The margin a box's text stands for.
  static int16_t MarginOf(runtime::ustring_view text);

 private:
  struct Handler;
  void OnLoad();
  void OnOk();
  void OnCancel();
  void OnPrinterSetUp();

  platform::Label lbl1_0, lbl1_1;
  platform::TextBox txt1_0, txt1_1;
  platform::CheckBox chkA_0;
  Events& owner_;
  Margins margins_{};
  int16_t mark_ = 0;
  std::unique_ptr<Handler> handler_;
};

}  // namespace composite
