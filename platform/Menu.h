#pragma once
// Menu: an entry of a form's menu tree.
//
// A Menu made on a form is a top menu of its menu bar; one made on a Menu is
// an entry of that menu's drop-down (any depth); any other parent is error
// 5. Entries show in the order they are made; a new element of a menu array
// (LoadElement) goes right after the element with the next lower index and
// starts visible, with the caption, check mark, enabled state and tag of
// the element it is copied from. The menu bar shows while at least one top
// menu is visible; it takes its height from the form's inner area (the
// outer size stays, Resize follows).
//
// Caption: "&" underlines the next character (Alt with it opens a top menu,
// the letter alone chooses in an open menu), "&&" shows one "&"; "-" makes
// the entry a separator line. Checked shows a check mark; choosing the entry
// does not change it (the program does). A disabled entry cannot be chosen,
// a disabled menu not opened; a hidden entry takes no room. Shortcut: a key
// with Ctrl/Shift/Alt (platform/Keys.h codes) that chooses the entry while
// its form is active, shown beside the caption; it works only while the
// entry and the menus above it are visible and enabled.
//
// Click is raised on the entry chosen (by the mouse, its letter or its
// shortcut), and on a menu with entries when it opens (so that the program
// can set the entries' state first). While a drop-down is open, a key
// pressed in it raises KeyDown on the entry highlighted there, or on the
// menu whose drop-down it is when none is (so that F1 can show the help of
// what the person is looking at); the drop-down then handles the key as
// usual. Menus have no other events.
//
// Form::PopupMenu shows a menu's entries at a point of the form and returns
// once it has closed; the menu itself raises no Click then, and it need not
// be visible on the bar (a menu kept for pop-ups is often hidden). A menu
// without entries shows nothing.
//
// Scripted pop-ups: a test (or a run without a person) queues the choices
// of the next pop-ups; while any are queued a pop-up shows nothing and takes
// the next: an entry somewhere under the menu shown, which is then chosen
// (error 5 when it is not under it, or it or a menu above it is hidden or
// disabled, so that a wrong script is noticed), or none for a pop-up closed
// without a choice. With none queued and no screen a person could use (the
// offscreen platform) a pop-up closes at once without a choice. Every
// pop-up is recorded for TakePopupMenuRecords.
#include <memory>
#include <vector>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace platform {

class Form;

class Menu : public Control {
 public:
  // parent: the form (a top menu) or the menu the entry is in.
  Menu(Control& parent, runtime::ustring_view name, int index = -1);
  ~Menu() override;

  const runtime::ustring& Caption() const;
  void setCaption(runtime::ustring_view caption);
  bool Checked() const;
  void setChecked(bool on);
  void setEnabled(bool on) override;
  void setVisible(bool on) override;

  // keyCode 0 takes the shortcut away; shift is vbShiftMask, vbCtrlMask and
  // vbAltMask added together. A key code without a key (and shift bits
  // other than those) is error 380.
  void setShortcut(int keyCode, int shift = 2);
  int ShortcutKey() const;
  int ShortcutShift() const;

  // The entries of this menu, in the order shown.
  std::vector<Menu*> Entries() const;

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  bool ElementStartsVisible() const override { return true; }

 private:
  struct Data;
  friend class Form;
  void Place(bool after);
  void Opened();
  static void UpdateBar(Form& form);
  std::unique_ptr<Data> m_;
};

// --- scripted pop-ups ---
void QueuePopupMenuChoice(Menu* entry);  // nullptr: closed without a choice
void ClearPopupMenuChoices();

struct PopupMenuRecord {
  Menu* menu = nullptr;
  // The captions of the menu's entries that were visible, in order.
  std::vector<runtime::ustring> shown;
  Menu* chosen = nullptr;
};
// The pop-ups since the last call, oldest first.
std::vector<PopupMenuRecord> TakePopupMenuRecords();

}  // namespace platform
