#pragma once
// ListBox: a list of texts to choose from, one or many at a time.
//
// Items are numbered from 0. AddItem puts an item at index (the others move
// down), or at the end when index is left out, or, in a Sorted list, in its
// place by text order (letter case and width ignored; equal texts keep the
// order they came in). NewIndex is the index of the item added last (-1
// after RemoveItem or Clear). Every item carries a 32-bit ItemData (0 when
// added); it moves with its item.
//
// Errors: AddItem at an index below -1 or above ListCount, and RemoveItem
// of one that is not there, are error 5; ItemData, Selected and setting
// List of an index that is not there are error 381; List of such an index
// reads ""; ListIndex outside -1..ListCount-1 and TopIndex outside the items
// are error 380.
//
// Choosing: ListIndex is the chosen item (-1 none), in a multiple-choice
// list the item with the focus; Text is its text ("" for none). MultiSelect
// 0: one item at a time; 1: a click or Space adds or takes away an item;
// 2: Shift and Ctrl extend the choice. Selected(i) tells and sets whether
// item i is chosen; SelCount counts the chosen items. TopIndex is the item
// shown at the top.
//
// Click is raised when the choice changes, by the person or the program
// (setListIndex, setSelected), not when items are added or removed. The
// mouse events (twips) and DblClick come too, and the key and focus events.
//
// A new list box: 1215 x 1035 twips, empty, MultiSelect 0, not sorted, back
// colour window background (&H80000005), fore colour window text
// (&H80000008), font "ＭＳ Ｐゴシック" 9 pt.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

enum MultiSelectConstants : int { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

class ListBox : public Control, public ControlFont, public ControlColors {
 public:
  ListBox(Control& container, runtime::ustring_view name, int index = -1);
  ~ListBox() override;

  void AddItem(runtime::ustring_view item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  runtime::ustring List(int index) const;
  void setList(int index, runtime::ustring_view text);
  int32_t ItemData(int index) const;
  void setItemData(int index, int32_t data);
  int NewIndex() const;

  int ListIndex() const;
  void setListIndex(int index);
  runtime::ustring Text() const;

  bool Sorted() const;
  // Turning it on sorts the items there now; their data and choice go with
  // them.
  void setSorted(bool on);
  int MultiSelect() const;
  void setMultiSelect(int mode);  // 0..2, else error 380
  bool Selected(int index) const;
  void setSelected(int index, bool on);
  int SelCount() const;
  int TopIndex() const;
  void setTopIndex(int index);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  struct Data;
  void Chosen();
  std::unique_ptr<Data> l_;
};

}  // namespace platform
