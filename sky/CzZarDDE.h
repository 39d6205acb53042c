#pragma once
// CzZarDDE: lets the sky-view host take part in the DDE exchange of the
// atlas without DDE code of its own: it points one of the host's labels
// (a platform::LinkTarget, normally a platform::DdeLabel) at an item of the
// main program ("zarvo-oru", topic "zarvo") and switches the link on, and it
// can start the bridge program "zarif" with a text.
//
// Init_IK and ModeSet never fail: Init_IK skips a setting the label refuses
// (an object without link properties gets none), ModeSet answers whether
// the label is linked. Init_shsno and Init_Ifret pass a refusal on as the
// label's error (91 for Nothing, 438 for an object without the property).
//
// SendZarif starts the bridge found in the folder kept under ZARIF/PATH of
// the control's settings, asking the user for it when that folder holds no
// bridge; the chosen file must be a program named "zarif". The text is the
// program's one argument, passed as it is: no shell sees it. Answers 33 when
// the program was started (the shell's "above 32"), 0 when the user
// cancelled, 2 when nothing could be started.
#include <cstdint>
#include <functional>

#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace sky {

class CzZarDDE {
 public:
  using ustring = runtime::ustring;
  // Asks the user for the bridge program; true with its path when chosen.
  using Chooser = std::function<bool(ustring& path)>;

  CzZarDDE();

  void Init_IK(runtime::Object* dd);
  void Init_shsno(runtime::Object* dd);
  void Init_Ifret(runtime::Object* dd);
  bool ModeSet(runtime::Object* dd);
  int32_t SendZarif(const ustring& sendtxt, int32_t mhWnd);

  const ustring& BridgeFolder() const { return folder_; }
  // Replaces the file dialog (tests).
  void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

 private:
  ustring folder_;
  Chooser chooser_;
};

}  // namespace sky
