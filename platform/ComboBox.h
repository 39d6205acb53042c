#pragma once
// ComboBox: an edit field with a list of texts, or a list to drop down.
//
// Style 0 (drop-down combo): an edit field with a list that drops down;
// 1 (simple combo): the edit field over a list always shown; 2 (drop-down
// list): only the list's choice shows, nothing can be typed. Meant to be
// set up front: the box is made anew with its items. The height of styles
// 0 and 2 follows the font (what is set is not kept); style 1 takes any.
//
// Items, NewIndex and ItemData as in a list box (see platform/ListBox.h),
// with its errors (5 for AddItem/RemoveItem, 381 for ItemData and setting
// List, 380 for ListIndex); Sorted puts new items in their place by text
// order (letter case and width ignored).
//
// ListIndex is the chosen item (-1 none) and Text what the box shows: the
// chosen item's text, or in styles 0 and 1 what was typed. Choosing an item
// (by the person, or setListIndex to another value) shows its text and
// raises Click; in styles 0 and 1 Up and Down in the edit field choose the
// item before or after, and with style 2 the arrow keys and first letters
// choose while the list is closed, raising Click too. Typing in styles 0 and
// 1 leaves no item chosen (ListIndex -1) and raises Change; so does setText
// with another text (it keeps the chosen item when its text is the same).
// In style 2 setText chooses the item of that text (letter case ignored) or
// is error 383 when there is none. setListIndex(-1) empties the text.
// Clear empties the list and the text; removing the chosen item leaves none
// chosen (the typed text of styles 0 and 1 stays). Adding, removing and
// clearing raise no events.
//
// Events: Click, Change, the key and focus events, the mouse events (twips)
// over the edit field and list.
//
// A new combo box: 1215 twips wide, style 0, empty, text = its name, not
// sorted, back colour window background (&H80000005), fore colour window
// text (&H80000008), font "ＭＳ Ｐゴシック" 9 pt.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

enum ComboBoxConstants : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

class ComboBox : public Control, public ControlFont, public ControlColors {
 public:
  ComboBox(Control& container, runtime::ustring_view name, int index = -1);
  ~ComboBox() override;

  int Style() const;
  void setStyle(int style);  // 0..2, else error 380

  void AddItem(runtime::ustring_view item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  runtime::ustring List(int index) const;  // "" for an index that is not there
  void setList(int index, runtime::ustring_view text);
  int32_t ItemData(int index) const;
  void setItemData(int index, int32_t data);
  int NewIndex() const;

  int ListIndex() const;
  void setListIndex(int index);
  runtime::ustring Text() const;
  void setText(runtime::ustring_view text);

  bool Sorted() const;
  // Turning it on sorts the items there now; the chosen one stays chosen.
  void setSorted(bool on);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  struct Data;
  friend struct ComboEvents;
  void Build();
  void Show();
  void FitHeight();
  void Chosen(int index);
  void Typed();
  std::unique_ptr<Data> c_;
};

}  // namespace platform
