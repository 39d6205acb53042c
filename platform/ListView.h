#pragma once
// ListView: rows of items, in report view one column per column header:
// the item's text in the first, its sub-items in the others.
//
// Columns (ColumnHeaders()): Add(index, key, text, width, alignment) puts a
// column header at index (1..Count+1, or at the end for 0 or below); width
// is in twips (1440 when left out, negative: error 380), held in whole
// pixels. SubItemIndex is the sub-item a column shows (0 for the first
// column, which shows the item's text). The first column is always aligned
// left.
//
// Items (ListItems()): Add(index, key, text, icon, smallIcon). SubItems(i)
// for i from 1 to ColumnHeaders().Count() - 1: a sub-item never set reads
// ""; an i outside is error 380. SmallIcon and Icon are numbers of the
// images of SmallIcons and Icons (from 1); 0 or a number the list does not
// hold shows no picture. An item's ToolTipText is shown over its row; over
// the rest of the list, the list view's own ToolTipText. Element errors of
// both collections as in platform/KeyedItems.h.
//
// View: lvwReport (3) shows the columns under their headers; the other
// views show the items' texts and small icons in one column. Arrange is
// kept for the callers and changes nothing in report view.
//
// Choosing: one item at a time (MultiSelect off, the default) or many.
// SelectedItem is the item with the focus when it is selected (null for
// none). A press of the left button on a row selects its item and raises,
// in this order, MouseDown, ItemClick, then on release MouseUp and Click;
// the keys that move the choice raise ItemClick too. The program's choice
// (setSelected, setSelectedItem) raises none. A click on a column header
// raises ColumnClick. Removing items raises nothing.
//
// Order: with Sorted off (the default) the items stay where they were
// added. With Sorted on they are kept in the order of the text of column
// SortKey (0 the item's text, k the sub-item k; letter case and width
// ignored), ascending or descending (SortOrder), equal texts in the order
// they came; Index follows the order shown.
//
// FindItem(text, where, start, match) answers the first item from index
// start (from 1) whose text (lvwText), any sub-item (lvwSubItem) or tag
// (lvwTag) is the text (lvwWholeWord) or begins with it (lvwPartial),
// letter case ignored; null when none. A start that is no item's index is
// error 35600.
//
// HitTest gives the item at a point in twips of the control (null for
// none), the units of the mouse events. The list view's own events come to
// the handler given with setEvents when it is a ListViewEvents as well.
//
// A new list view: 2430 x 1695 twips, no columns or items, view lvwIcon
// (0), back colour window background (&H80000005), fore colour window text
// (&H80000008), font "ＭＳ Ｐゴシック" 9 pt.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "platform/KeyedItems.h"
#include "runtime/Strings.h"

namespace platform {

class ImageList;
class ListView;

enum ListViewConstants : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ListArrangeConstants : int { lvwNone = 0, lvwAutoLeft = 1, lvwAutoTop = 2 };
enum ListFindItemWhereConstants : int { lvwText = 0, lvwSubItem = 1, lvwTag = 2 };
enum ListFindItemHowConstants : int { lvwWholeWord = 0, lvwPartial = 1 };
enum ListColumnAlignmentConstants : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
enum ListSortOrderConstants : int { lvwAscending = 0, lvwDescending = 1 };

class ColumnHeader : public KeyedItem {
 public:
  ColumnHeader(platform::ListView& list, runtime::ustring_view key, runtime::ustring_view text, int widthPx,
               int alignment);

  const runtime::ustring& Text() const { return text_; }
  void setText(runtime::ustring_view text);
  float Width() const;  // twips
  void setWidth(float twips);
  int Alignment() const { return alignment_; }
  void setAlignment(int alignment);  // 0..2, else error 380
  int SubItemIndex() const { return Index() - 1; }

 private:
  friend struct ListAccess;
  platform::ListView& list_;
  runtime::ustring text_;
  int widthPx_;
  int alignment_;
};

class ColumnHeaders {
 public:
  explicit ColumnHeaders(platform::ListView& list) : list_(list) {}
  ColumnHeader& Add(int index = 0, runtime::ustring_view key = {}, runtime::ustring_view text = {},
                    float width = 1440, int alignment = lvwColumnLeft);
  int Count() const { return items_.Count(); }
  ColumnHeader& Item(int index) const { return items_.At(index); }
  ColumnHeader& Item(runtime::ustring_view key) const { return items_.At(key); }
  void Remove(int index);
  void Remove(runtime::ustring_view key) { Remove(Item(key).Index()); }
  void Clear();

 private:
  friend struct ListAccess;
  platform::ListView& list_;
  KeyedItems<ColumnHeader> items_;
};

class ListItem : public KeyedItem {
 public:
  ListItem(platform::ListView& list, runtime::ustring_view key, runtime::ustring_view text, int icon,
           int smallIcon);

  platform::ListView& ListView() const { return list_; }
  const runtime::ustring& Text() const { return text_; }
  void setText(runtime::ustring_view text);
  runtime::ustring SubItems(int index) const;
  void setSubItems(int index, runtime::ustring_view text);
  int Icon() const { return icon_; }
  void setIcon(int image);
  int SmallIcon() const { return smallIcon_; }
  void setSmallIcon(int image);
  const runtime::ustring& ToolTipText() const { return toolTip_; }
  void setToolTipText(runtime::ustring_view text);
  bool Selected() const;
  void setSelected(bool on);
  // Scrolls the list so that the item shows.
  void EnsureVisible();

 private:
  friend struct ListAccess;
  platform::ListView& list_;
  runtime::ustring text_;
  std::vector<runtime::ustring> subItems_;  // from sub-item 1
  int icon_, smallIcon_;
  runtime::ustring toolTip_;
};

class ListItems {
 public:
  explicit ListItems(platform::ListView& list) : list_(list) {}
  ListItem& Add(int index = 0, runtime::ustring_view key = {}, runtime::ustring_view text = {}, int icon = 0,
                int smallIcon = 0);
  int Count() const { return items_.Count(); }
  ListItem& Item(int index) const { return items_.At(index); }
  ListItem& Item(runtime::ustring_view key) const { return items_.At(key); }
  void Remove(int index);
  void Remove(runtime::ustring_view key) { Remove(Item(key).Index()); }
  void Clear();

 private:
  friend struct ListAccess;
  friend class platform::ListView;
  platform::ListView& list_;
  KeyedItems<ListItem> items_;
};

// The list view's own events, beside those every control has.
class ListViewEvents {
 public:
  virtual ~ListViewEvents() = default;
  virtual void ItemClick(ListView& sender, ListItem& item) {}
  virtual void ColumnClick(ListView& sender, ColumnHeader& column) {}
};

class ListView : public Control, public ControlFont, public ControlColors {
 public:
  ListView(Control& container, runtime::ustring_view name, int index = -1);
  ~ListView() override;

  platform::ColumnHeaders& ColumnHeaders() { return columns_; }
  const platform::ColumnHeaders& ColumnHeaders() const { return columns_; }
  platform::ListItems& ListItems() { return items_; }
  const platform::ListItems& ListItems() const { return items_; }

  // Borrowed; null for none. Read as null once the list is destroyed.
  ImageList* SmallIcons() const;
  void setSmallIcons(ImageList* list);
  ImageList* Icons() const;
  void setIcons(ImageList* list);

  int View() const;
  void setView(int view);  // 0..3, else error 380
  int Arrange() const;
  void setArrange(int arrange);  // 0..2, else error 380
  bool MultiSelect() const;
  void setMultiSelect(bool on);

  bool Sorted() const;
  void setSorted(bool on);
  int SortKey() const;
  void setSortKey(int column);  // from 0, else error 380
  int SortOrder() const;
  void setSortOrder(int order);  // 0..1, else error 380

  ListItem* SelectedItem() const;
  void setSelectedItem(ListItem* item);  // null: none selected
  ListItem* FindItem(runtime::ustring_view text, int where = lvwText, int start = 1,
                     int match = lvwWholeWord) const;
  ListItem* HitTest(float x, float y) const;

  // Redraws the list, taking the pictures from the image lists again.
  void Refresh() override;

  struct Data;  // in ListView.cpp

 protected:
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  friend struct ListAccess;
  platform::ColumnHeaders columns_;
  platform::ListItems items_;
  std::unique_ptr<Data> d_;
};

}  // namespace platform
