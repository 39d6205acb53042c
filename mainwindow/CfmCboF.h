#pragma once
// CfmCboF: the address history of the main window's address box - the last
// 50 addresses, newest first (entries 1..50, an empty entry holds none) -
// and a back list of the last 10 opened addresses.
//
// The history lives in section "Johofile" of the program's settings file,
// keys "J01".."J50": read when the object is made, written when it is
// released. Entries are read back whole, however long (the settings file's
// usual reader would cut them at 254 characters).
//
// CboFileHistset(s): s without blanks around it moves to entry 1 (from
// where it was, or pushing the others down and dropping entry 50); the
// box's list is refilled with the non-empty entries in order and its text
// set to s. An empty s only refills the list. Texts are compared exactly
// (letter case counts). A failing statement is reported with the tag
// "CboWordHistset".
// CbohistSet(name): an opened address - nothing for a name holding
// "#FIF#"; else CboFileHistset, then onto the back list (unless a move
// through that list is under way).
#include <array>
#include <cstdint>

#include "platform/ComboBox.h"
#include "runtime/Strings.h"

class CfmCboF {
 public:
  static constexpr int HistoryCount = 50;
  static constexpr int BackCount = 10;

  CfmCboF();   // reads the history
  ~CfmCboF();  // writes it
  CfmCboF(const CfmCboF&) = delete;
  CfmCboF& operator=(const CfmCboF&) = delete;

  platform::ComboBox* Combo() const { return combo_; }
  void setCombo(platform::ComboBox* combo) { combo_ = combo; }

  bool CboFileHistset(runtime::ustring_view sstr);
  void CbohistSet(runtime::ustring_view nfname);

  // History entry n (1..50); others: "" / nothing.
  runtime::ustring s_GetRK_Str(int n) const;
  void s_SetRK_Str(int n, runtime::ustring_view text);

  bool penable() const { return pos_ < count_ - 1 && count_ > 1; }
  bool nenable() const { return pos_ > 0; }

  // "READ" reads the section; any other mode writes it.
  void HistoryIO(runtime::ustring_view mode);

 private:
  void Refill();
  platform::ComboBox* combo_ = nullptr;
  std::array<runtime::ustring, HistoryCount + 1> hist_{};  // 1..50
  std::array<runtime::ustring, BackCount> back_{};
  int count_ = 0, pos_ = 0;
  bool moving_ = false;
};
