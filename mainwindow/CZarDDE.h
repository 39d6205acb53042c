#pragma once
// CZarDDE: the main window's DDE labels, and its side of the exchange with
// the bridge program.
//
// The window serves topic "zarvo" under its title ("Zarvo-Oru"; peers
// address it in any letter case). Four hidden labels of the window stand
// for the items; every item is a label's text, sent again to each linked
// peer on every change:
//   lblDDE_IK     the mouse position over the map, "<lat text>,<lon text>"
//                 (ik);
//   lblDDE_Shsno  the code of the current place in decimal, "-5", "0"
//                 (ShsCode);
//   lblDDE_IFret  the echo of the last text taken from the bridge (Difret);
//   lblDDE_IF     not served: it links to the bridge's text, "zarif|zarvo",
//                 item "lblshs" (DifLinkmode 0 none, 1 automatic; Dif).
// All items are empty until written. When another program already serves
// the name (a second main window), the labels work but nothing is served
// until Serve finds the name free again (the window tries on its timer).
//
// z_Dde_If polls the bridge (the window runs it from its 500 ms timer):
//   - no bridge to link to, or the bridge has gone: the echo and the
//     remembered text are emptied;
//   - not linked yet: links and ends (the text comes next time);
//   - a text other than the remembered one is handed to the composite
//     control: one holding "zar://", "plug://" or "file://" as Command 84
//     (like a text typed into the address bar), any other except one
//     holding "niten" as Command 6 (a position text); then it is echoed.
// A poll that comes while an earlier one is still handing its text on (a
// modal dialog of the hand-on runs the timer) does nothing.
// A peer's text is data: a text the desktop would open (a web address or a
// document, hostkit/WinShell.h) is echoed but never handed on, so no
// peer can make the window open or run anything. Peers are checked by the
// DDE layer (processes of this user only). A failure other than "no
// application answered" goes to the error report with the tag "z_Dde_If".
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Dde.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "runtime/Strings.h"

class CZarDDE {
 public:
  using ustring = runtime::ustring;
  // Hands a text to the composite control as Command cmd.
  using Send = std::function<void(int16_t cmd, const ustring& text)>;

  // Makes the labels on form and serves them as application | "zarvo".
  CZarDDE(platform::Form& form, runtime::ustring_view application);
  ~CZarDDE();
  CZarDDE(const CZarDDE&) = delete;
  CZarDDE& operator=(const CZarDDE&) = delete;

  void setik(runtime::ustring_view text);
  void setDifLinkmode(int16_t mode);  // 0 or 1; a link no bridge answers is error 282
  int16_t DifLinkmode() const;
  ustring Dif() const;
  void setDifret(runtime::ustring_view text);
  void setShsCode(int32_t code);

  // Whether the items are served.
  bool Serving() const { return server_ != nullptr; }
  // Serves the items when nothing does yet (another window held the name
  // and may have ended since); answers Serving().
  bool Serve();
  void z_Dde_If(const Send& send);

  platform::Label lblDDE_IK, lblDDE_Shsno, lblDDE_IFret, lblDDE_IF;

 private:
  void Put(platform::Label& label, runtime::ustring_view text);
  void Forget();

  ustring application_;
  platform::DdeLabel link_;
  std::unique_ptr<platform::DdeServer> server_;
  ustring last_;
  bool running_ = false;  // a poll is handing a text on
};
