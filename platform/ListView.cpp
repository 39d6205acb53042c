// List views over a QTreeWidget without branches: one Qt row per item, one
// Qt column per column header. The items, columns and order are kept here;
// the widget shows them and reports clicks and key moves.
#include "platform/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_map>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/ImageList_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Data role under which the first cell of a row holds the address of its ListItem, as an integer;
// Add writes it and ItemOf reads it back.
constexpr int kItemRole = Qt::UserRole;
// Indexed by ListColumnAlignmentConstants, so the order here must stay left, right, center.
// CheckRange on every alignment taken in keeps the index within 0..2.
constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                    Qt::AlignHCenter | Qt::AlignVCenter};

}  // namespace

// The list's settings and the link from items to their Qt rows. ListView.h only declares it, so
// callers of the header see no Qt types.
struct ListView::Data {
  ImageListLink smallIcons, icons;
  int view = lvwIcon;
  int arrange = lvwNone;
  bool multiSelect = false;
  bool sorted = false;
  int sortKey = 0;
  int sortOrder = lvwAscending;
  // Finds the row of an item by the item's address, so an item must keep its address as long as it
  // is listed. The rows belong to the tree widget: an entry has to go whenever its row is deleted,
  // or RowOf would answer a dangling pointer.
  std::unordered_map<const ListItem*, QTreeWidgetItem*> rows;
};

// The one friend of the list, its collections and their elements, through which they reach each
// other's private fields and the widget. ShowRow and ShowColumns copy the kept state to Qt, and
// Reorder brings both into the same order.
struct ListAccess {
  static ListView::Data& D(const ListView& l) { return *l.d_; }
  static QTreeWidget* Widget(const ListView& l) { return static_cast<QTreeWidget*>(l.window()->widget.data()); }
  static QTreeWidgetItem* RowOf(const ListItem& i) {
    auto& rows = D(i.list_).rows;
    auto it = rows.find(&i);
    return it == rows.end() ? nullptr : it->second;
  }
  // The way back from RowOf: reads the address stored under kItemRole. A null row gives null, so
  // the results of itemAt and currentItem can be passed in unchecked.
  static ListItem* ItemOf(const QTreeWidgetItem* row) {
    return row ? reinterpret_cast<ListItem*>(row->data(0, kItemRole).value<quintptr>()) : nullptr;
  }
  // Null when no handler is set or when the handler is not a ListViewEvents too; the event is then
  // dropped.
  static ListViewEvents* Handler(const ListView& l) { return dynamic_cast<ListViewEvents*>(l.Events()); }

  // Column 0 is the item's text and column k is subItems_[k - 1]. With one sub-item stored, column
  // 1 reads subItems_[0], and column 2 fails 2 <= 1 and reads as empty. The empty text is static
  // because a reference is returned. The column must not be negative.
  static const runtime::ustring& Cell(const ListItem& i, int column) {
    static const runtime::ustring empty;
    if (column == 0) return i.text_;
    return static_cast<size_t>(column) <= i.subItems_.size() ? i.subItems_[static_cast<size_t>(column - 1)] : empty;
  }

  static void ShowRow(const ListItem& i) {
    QTreeWidgetItem* row = RowOf(i);
    if (!row) return;
    const ListView& l = i.list_;
    // A list without column headers still has one Qt column, so that the items' texts show.
    const int columns = std::max(1, l.columns_.Count());
    const QString tip = ToQString(i.toolTip_);
    for (int c = 0; c < columns; ++c) {
      row->setText(c, ToQString(Cell(i, c)));
      row->setToolTip(c, tip);
      // Without headers there is no alignment to read for column 0, hence the test against Count.
      // Column c belongs to header c + 1, as headers count from 1, and the first column stays left
      // whatever its header says.
      if (c < l.columns_.Count()) row->setTextAlignment(c, kAlign[c == 0 ? 0 : l.columns_.Item(c + 1).alignment_]);
    }
    const bool large = D(l).view == lvwIcon;
    row->setIcon(0, large ? D(l).icons.Icon(i.icon_) : D(l).smallIcons.Icon(i.smallIcon_));
  }

  // Brings the whole widget in line with the kept state: columns, headers, icon size and then
  // every row. Its cost grows with items times columns, and each change to a header, the view or
  // an image list goes through it.
  static void ShowColumns(const ListView& l) {
    QTreeWidget* w = Widget(l);
    if (!w) return;
    const int count = l.columns_.Count();
    const bool report = D(l).view == lvwReport;
    // Must come before the loop below, which resizes, aligns and hides columns by number and needs
    // them to exist.
    w->setColumnCount(std::max(1, count));
    QStringList labels;
    for (const auto& c : l.columns_.items_) labels << ToQString(c->text_);
    w->setHeaderLabels(labels);
    w->setHeaderHidden(!report || count == 0);
    for (const auto& c : l.columns_.items_) {
      const int col = c->Index() - 1;
      w->header()->resizeSection(col, c->widthPx_);
      w->headerItem()->setTextAlignment(col, kAlign[col == 0 ? 0 : c->alignment_]);
      // Outside report view only the first column stays visible; the others keep their width and
      // texts for a later return to report view.
      w->setColumnHidden(col, !report && col > 0);
    }
    // Only lvwIcon takes the large pictures; the three other views take the small ones, as in
    // ShowRow. When the link has no image size, the widget's former icon size stays.
    const ImageListLink& icons = D(l).view == lvwIcon ? D(l).icons : D(l).smallIcons;
    if (!icons.ImageSize().isEmpty()) w->setIconSize(icons.ImageSize());
    for (const auto& i : l.items_.items_) ShowRow(*i);
  }

  // Puts the rows in the order of the items (after sorting).
  static void Reorder(ListView& l) {
    ListView::Data& d = D(l);
    // Callers need not test for Sorted themselves. Turning Sorted off restores nothing: the items
    // stay where the last sort put them.
    if (!d.sorted) return;
    const int key = d.sortKey;
    const bool down = d.sortOrder == lvwDescending;
    l.items_.items_.StableSort([&](const ListItem& a, const ListItem& b) {
      const int c = runtime::StrComp(Cell(a, key), Cell(b, key), runtime::Compare::Text);
      // Descending tests c > 0 instead of reversing an ascending result, so equal texts keep their
      // order both ways: b, a, B becomes a, b, B ascending and b, B, a descending.
      return down ? c > 0 : c < 0;
    });
    QTreeWidget* w = Widget(l);
    if (!w) return;
    const QSignalBlocker quiet(w);
    QTreeWidgetItem* current = w->currentItem();
    // Taking a row out of the widget loses its selection, so each row's state is noted here first.
    // The rows themselves live on, as takeTopLevelItem hands them over without deleting them.
    std::vector<std::pair<QTreeWidgetItem*, bool>> chosen;
    while (w->topLevelItemCount() > 0) {
      QTreeWidgetItem* row = w->topLevelItem(0);
      chosen.emplace_back(row, row->isSelected());
      w->takeTopLevelItem(0);
    }
    for (const auto& i : l.items_.items_) w->addTopLevelItem(RowOf(*i));
    // NoUpdate moves the focus alone. The selection is then put back row by row, which also
    // restores many chosen rows in a multiple-choice list.
    if (current) w->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (auto& [row, on] : chosen) row->setSelected(on);
  }

  // Clears the focus as well as the selection, with the widget's signals held back. No ItemClick
  // comes of it, since that is raised only from the mouse and key handlers.
  static void Unselect(ListView& l) {
    QTreeWidget* w = Widget(l);
    if (!w) return;
    const QSignalBlocker quiet(w);
    w->clearSelection();
    w->setCurrentItem(nullptr);
  }

  static void Clicked(ListView& l, QTreeWidgetItem* row) {
    ListItem* i = ItemOf(row);
    if (!i) return;
    if (ListViewEvents* ev = Handler(l)) ev->ItemClick(l, *i);
  }

  static void ColumnClicked(ListView& l, int section) {
    // With no column headers the widget still has its one Qt section, which matches no
    // ColumnHeader. Otherwise section 0 is header 1.
    if (section < 0 || section >= l.columns_.Count()) return;
    if (ListViewEvents* ev = Handler(l)) ev->ColumnClick(l, l.columns_.Item(section + 1));
  }

  // Allows 1..Count - 1: with three columns the sub-items 1 and 2, with one column or none no
  // index at all.
  static void CheckSubItem(const ListItem& i, int index) {
    if (index < 1 || index >= i.list_.columns_.Count()) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  }
};

namespace {

// The tree widget behind a ListView, set up as a flat list. It turns presses and key moves into
// ItemClick, as long as owner is set; the ListView sets owner after construction and clears it in
// its destructor.
struct ListWidget : KeysEndHere<QTreeWidget> {
  ListView* owner = nullptr;
  explicit ListWidget(QWidget* parent) : KeysEndHere<QTreeWidget>(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order comes from Reorder alone, so Qt's own sorting stays off. This call also makes the
    // header sections unclickable, so setSectionsClickable(true) has to follow it for ColumnClick
    // to work.
    setSortingEnabled(false);
    setHeaderHidden(true);
    // Otherwise Qt would widen the last column to fill the view, whatever width its header was
    // given.
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Handlers run during the press may destroy the list. The QPointer turns null then, and no
    // member may be touched before it has been tested.
    QPointer<ListWidget> alive = this;
    // Qt's handling goes first, so that the row is already selected when ItemClick is raised. A
    // press on a row that was chosen before raises ItemClick again.
    KeysEndHere<QTreeWidget>::mousePressEvent(e);
    if (!alive || !owner || e->button() != Qt::LeftButton) return;
    if (QTreeWidgetItem* row = itemAt(e->position().toPoint())) ListAccess::Clicked(*owner, row);
  }
  void keyPressEvent(QKeyEvent* e) override {
    QTreeWidgetItem* before = currentItem();
    QPointer<ListWidget> alive = this;
    KeysEndHere<QTreeWidget>::keyPressEvent(e);
    if (!alive || !owner) return;
    QTreeWidgetItem* now = currentItem();
    // The old row is only compared, never read, as it may be gone by now. A key that moves
    // nothing, such as Down on the last row, raises nothing; nor does one that moves the focus
    // without selecting, such as Ctrl with an arrow in a multiple-choice list.
    if (now && now != before && now->isSelected()) ListAccess::Clicked(*owner, now);
  }
};

int WidthPixels(float twips) {
  if (twips < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  return PixelsX(twips);
}

// For lvwPartial the length test comes first, so a text shorter than the one sought never matches.
// Sought "tab" against "Table" compares "Tab" with "tab" and matches; an empty sought text is the
// beginning of every text.
bool Matches(const runtime::ustring& s, runtime::ustring_view text, int match) {
  if (match == lvwPartial)
    return s.size() >= text.size() && runtime::TextEqual(runtime::ustring_view(s).substr(0, text.size()), text);
  return runtime::TextEqual(s, text);
}

}  // namespace

// ---------------------------------------------------------------------------

ColumnHeader::ColumnHeader(platform::ListView& list, runtime::ustring_view key, runtime::ustring_view text,
                           int widthPx, int alignment)
    : KeyedItem(key), list_(list), text_(text), widthPx_(widthPx), alignment_(alignment) {}

void ColumnHeader::setText(runtime::ustring_view text) {
  text_ = runtime::ustring(text);
  ListAccess::ShowColumns(list_);
}

// Computed from whole pixels, so it can differ a little from the value set. At 15 twips per pixel,
// 96 pixels read as 1440.
float ColumnHeader::Width() const { return static_cast<float>(widthPx_ * Screen::TwipsPerPixelX()); }
void ColumnHeader::setWidth(float twips) {
  widthPx_ = WidthPixels(twips);
  ListAccess::ShowColumns(list_);
}

void ColumnHeader::setAlignment(int alignment) {
  CheckRange(alignment, lvwColumnLeft, lvwColumnCenter);
  alignment_ = alignment;
  ListAccess::ShowColumns(list_);
}

ColumnHeader& ColumnHeaders::Add(int index, runtime::ustring_view key, runtime::ustring_view text, float width,
                                 int alignment) {
  // Alignment, width, index and key are all checked before the insertion, so a failing Add leaves
  // the columns as they were.
  CheckRange(alignment, lvwColumnLeft, lvwColumnCenter);
  const int px = WidthPixels(width);
  index = items_.CheckInsert(index, key);
  ColumnHeader& c = items_.Insert(index, std::make_unique<ColumnHeader>(list_, key, text, px, alignment));
  ListAccess::ShowColumns(list_);
  return c;
}

// Only the header goes. The items' sub-items stay at their numbers, so the columns after it now
// show the sub-item one lower than before.
void ColumnHeaders::Remove(int index) {
  items_.Take(index);
  ListAccess::ShowColumns(list_);
}

void ColumnHeaders::Clear() {
  items_.Clear();
  ListAccess::ShowColumns(list_);
}

// ---------------------------------------------------------------------------

ListItem::ListItem(platform::ListView& list, runtime::ustring_view key, runtime::ustring_view text, int icon,
                   int smallIcon)
    : KeyedItem(key), list_(list), text_(text), icon_(icon), smallIcon_(smallIcon) {}

void ListItem::setText(runtime::ustring_view text) {
  text_ = runtime::ustring(text);
  ListAccess::ShowRow(*this);
  // A new text can change the item's place only when the text is the sort key; setSubItems does
  // the same for its own column.
  if (list_.SortKey() == 0) ListAccess::Reorder(list_);
}

runtime::ustring ListItem::SubItems(int index) const {
  ListAccess::CheckSubItem(*this, index);
  return ListAccess::Cell(*this, index);
}

void ListItem::setSubItems(int index, runtime::ustring_view text) {
  ListAccess::CheckSubItem(*this, index);
  // Grows the list just far enough: setting sub-item 3 on an item with none makes three entries,
  // with 1 and 2 empty.
  if (subItems_.size() < static_cast<size_t>(index)) subItems_.resize(static_cast<size_t>(index));
  subItems_[static_cast<size_t>(index - 1)] = runtime::ustring(text);
  ListAccess::ShowRow(*this);
  if (list_.SortKey() == index) ListAccess::Reorder(list_);
}

void ListItem::setIcon(int image) {
  icon_ = image;
  ListAccess::ShowRow(*this);
}

void ListItem::setSmallIcon(int image) {
  smallIcon_ = image;
  ListAccess::ShowRow(*this);
}

void ListItem::setToolTipText(runtime::ustring_view text) {
  toolTip_ = runtime::ustring(text);
  ListAccess::ShowRow(*this);
}

bool ListItem::Selected() const {
  QTreeWidgetItem* row = ListAccess::RowOf(*this);
  return row && row->isSelected();
}

void ListItem::setSelected(bool on) {
  QTreeWidgetItem* row = ListAccess::RowOf(*this);
  QTreeWidget* w = ListAccess::Widget(list_);
  if (!row || !w) return;
  const QSignalBlocker quiet(w);
  // In a single-choice list the item replaces the former choice and takes the focus. In every
  // other case only this row's own state changes, and the focus stays where it is.
  if (on && !list_.MultiSelect())
    w->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  else
    row->setSelected(on);
  w->viewport()->update();
}

void ListItem::EnsureVisible() {
  QTreeWidgetItem* row = ListAccess::RowOf(*this);
  if (QTreeWidget* w = ListAccess::Widget(list_); row && w) w->scrollToItem(row);
}

ListItem& ListItems::Add(int index, runtime::ustring_view key, runtime::ustring_view text, int icon,
                         int smallIcon) {
  // Throws for a bad index or key before anything is made. The index it answers is the final place
  // counted from 1, hence index - 1 for the Qt row below.
  index = items_.CheckInsert(index, key);
  ListItem& i = items_.Insert(index, std::make_unique<ListItem>(list_, key, text, icon, smallIcon));
  auto* row = new QTreeWidgetItem();
  row->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(&i)));
  // Must be entered before ShowRow and Reorder, which both find the row through this map.
  ListAccess::D(list_).rows[&i] = row;
  if (QTreeWidget* w = ListAccess::Widget(list_)) {
    const QSignalBlocker quiet(w);
    w->insertTopLevelItem(index - 1, row);
  }
  ListAccess::ShowRow(i);
  // In a sorted list the item may move away from the index asked for. The reference stays good,
  // because the sort changes the order and not the items' addresses.
  ListAccess::Reorder(list_);
  return i;
}

void ListItems::Remove(int index) {
  ListItem& i = items_.At(index);
  // Asked before the row is deleted, since both answers are read from the row.
  const bool wasChosen = i.Selected() || list_.SelectedItem() == &i;
  QTreeWidget* w = ListAccess::Widget(list_);
  {
    const QSignalBlocker quiet(w);
    // Deleting the row also takes it out of the widget. The row and its map entry go before the
    // item itself, so no row is left holding the address of an item that is gone.
    delete ListAccess::RowOf(i);
  }
  ListAccess::D(list_).rows.erase(&i);
  items_.Take(index);
  // Qt would pass the choice on to a neighbour; the original leaves none.
  if (wasChosen) ListAccess::Unselect(list_);
}

void ListItems::Clear() {
  if (QTreeWidget* w = ListAccess::Widget(list_)) {
    const QSignalBlocker quiet(w);
    // Deletes the rows but keeps the column headers. The map and the items must follow, as their
    // row pointers are now dead.
    w->clear();
  }
  ListAccess::D(list_).rows.clear();
  items_.Clear();
}

// ---------------------------------------------------------------------------

ListView::ListView(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<ListWidget>(container, 2430, 1695)),
      ControlColors(kWindowBackground, kWindowText),
      columns_(*this),
      items_(*this),
      d_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  w.raisesClick = true;
  auto* list = static_cast<ListWidget*>(w.widget.data());
  list->owner = this;
  // Qt delivers the mouse events of a scrolling view to its viewport, so they are forwarded from
  // there and not from the list widget.
  ForwardMouse(w, list->viewport());
  // The list widget is the context object, which lets the destructor drop this connection by
  // naming header and list.
  QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                   [this](int section) { ListAccess::ColumnClicked(*this, section); });
  SetColors(list, *this, QPalette::Base);
  FontChanged();
}

ListView::~ListView() {
  // The widget can still get events after this body has run, so the ways back here are cut first:
  // owner for mouse and keys, the header connection for the lambda that holds this.
  if (auto* list = static_cast<ListWidget*>(window()->widget.data())) {
    list->owner = nullptr;
    QObject::disconnect(list->header(), nullptr, list, nullptr);
    const QSignalBlocker quiet(list);
    list->clear();
  }
  d_->rows.clear();
}

ImageList* ListView::SmallIcons() const { return d_->smallIcons.Get(); }
void ListView::setSmallIcons(ImageList* list) {
  d_->smallIcons.Set(list);
  // Reloads the pictures of all rows and the icon size, not only the columns.
  ListAccess::ShowColumns(*this);
}
ImageList* ListView::Icons() const { return d_->icons.Get(); }
void ListView::setIcons(ImageList* list) {
  d_->icons.Set(list);
  ListAccess::ShowColumns(*this);
}

int ListView::View() const { return d_->view; }
void ListView::setView(int view) {
  CheckRange(view, lvwIcon, lvwReport);
  d_->view = view;
  ListAccess::ShowColumns(*this);
}

int ListView::Arrange() const { return d_->arrange; }
void ListView::setArrange(int arrange) {
  CheckRange(arrange, lvwNone, lvwAutoTop);
  d_->arrange = arrange;
}

bool ListView::MultiSelect() const { return d_->multiSelect; }
void ListView::setMultiSelect(bool on) {
  d_->multiSelect = on;
  if (QTreeWidget* w = ListAccess::Widget(*this))
    w->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListView::Sorted() const { return d_->sorted; }
void ListView::setSorted(bool on) {
  d_->sorted = on;
  ListAccess::Reorder(*this);
}
int ListView::SortKey() const { return d_->sortKey; }
void ListView::setSortKey(int column) {
  // There is no upper limit. A column no item has a text for reads as empty everywhere, so all
  // items count as equal and the order stays.
  if (column < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  d_->sortKey = column;
  ListAccess::Reorder(*this);
}
int ListView::SortOrder() const { return d_->sortOrder; }
void ListView::setSortOrder(int order) {
  CheckRange(order, lvwAscending, lvwDescending);
  d_->sortOrder = order;
  ListAccess::Reorder(*this);
}

ListItem* ListView::SelectedItem() const {
  QTreeWidget* w = ListAccess::Widget(*this);
  if (!w) return nullptr;
  // The focus counts only when its row is selected, as the two can part, for instance after
  // setSelected(false) on the item. Otherwise the first of the selected rows is answered, or null.
  if (QTreeWidgetItem* row = w->currentItem(); row && row->isSelected()) return ListAccess::ItemOf(row);
  const QList<QTreeWidgetItem*> chosen = w->selectedItems();
  return chosen.isEmpty() ? nullptr : ListAccess::ItemOf(chosen.front());
}

void ListView::setSelectedItem(ListItem* item) {
  if (!item) {
    ListAccess::Unselect(*this);
    return;
  }
  // An item of another list must not be chosen here, since its row belongs to another widget.
  if (&item->ListView() != this || !ListAccess::RowOf(*item)) throw runtime::Error(runtime::ErrElementNotFound);
  QTreeWidget* w = ListAccess::Widget(*this);
  const QSignalBlocker quiet(w);
  w->setCurrentItem(ListAccess::RowOf(*item), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

ListItem* ListView::FindItem(runtime::ustring_view text, int where, int start, int match) const {
  if (where < lvwText || where > lvwTag || match < lvwWholeWord || match > lvwPartial)
    throw runtime::Error(runtime::ErrInvalidCall);
  // Comes after the check of where and match, so bad constants are an error even in an empty list,
  // while start is not looked at there.
  if (items_.Count() == 0) return nullptr;
  items_.Item(start);  // 35600 for a start that is no item
  for (int i = start; i <= items_.Count(); ++i) {
    ListItem& item = items_.Item(i);
    if (where == lvwText && Matches(item.Text(), text, match)) return &item;
    if (where == lvwTag && Matches(item.Tag(), text, match)) return &item;
    if (where == lvwSubItem)
      for (int c = 1; c < columns_.Count(); ++c)
        if (Matches(ListAccess::Cell(item, c), text, match)) return &item;
  }
  return nullptr;
}

ListItem* ListView::HitTest(float x, float y) const {
  QTreeWidget* w = ListAccess::Widget(*this);
  if (!w) return nullptr;
  // The point goes from twips to pixels, then by ChildOrigin to the widget's coordinates and by
  // mapFrom to the viewport's, which itemAt expects. Where there is no row, itemAt gives null and
  // so does HitTest.
  const QPoint at = QPoint(PixelsX(x), PixelsY(y)) + window()->ChildOrigin();
  return ListAccess::ItemOf(w->itemAt(w->viewport()->mapFrom(w, at)));
}

void ListView::ColorsChanged() {
  SetColors(ListAccess::Widget(*this), *this, QPalette::Base);
}

void ListView::Refresh() {
  ListAccess::ShowColumns(*this);
  Control::Refresh();
}

void ListView::FontChanged() {
  if (QTreeWidget* w = ListAccess::Widget(*this)) w->setFont(Font().Make());
}

}  // namespace platform
