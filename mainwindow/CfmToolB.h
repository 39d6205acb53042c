#pragma once
// CfmToolB: builds the main window's toolbar and keeps its buttons' state.
//
// The eleven buttons, numbered 1 to 11 by their place in the key text, are
// back, forward, close, reload, list, edit, search, position, map tools,
// print and help; the key of each is its caption (the first, "  戻る  ",
// carries blanks that widen every button). Their pictures are the image
// list's "TL1".."TL11", and three separators ("SEP2", "SEP3", "SEP4")
// divide them into the groups 1-4, 5-6, 7-9 and 10-11.
//
// Init_Toolb adds the buttons disabled, with their tooltips, then the
// separators; a step that fails is reported (ErrorMes, tag "init_toolb")
// and the next runs. Tbarchn_set enables back and forward by the list
// history, close and reload by whether a file is shown, and the others
// always. GetBno gives a button's number by its key, 0 for none.
#include <array>

#include "platform/ImageList.h"
#include "platform/Toolbar.h"
#include "runtime/Strings.h"

class CfmToolB {
 public:
  static constexpr int kButtons = 11;
  CfmToolB();

  void Init_Toolb(platform::Toolbar& tb, platform::ImageList& iml);
  void Tbarchn_set(platform::Toolbar& tbar, bool now_cont, bool penable, bool nenable);
  int GetBno(const platform::Button& button) const;
  // Key (and caption) and tooltip of button n (1..11).
  const runtime::ustring& Key(int n) const { return keys_[n - 1]; }
  const runtime::ustring& Tip(int n) const { return tips_[n - 1]; }

 private:
  std::array<runtime::ustring, kButtons> keys_, tips_;
};
