// List boxes over QListWidget: item data beside each text, sorted
// insertion by the original's text order, and Click when the choice changes.
#include "platform/ListBox.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Holds ItemData. setSorted borrows the next role, UserRole + 1, for a while, so a new role must
// avoid both.
constexpr int kDataRole = Qt::UserRole;

struct ListWidget : KeysEndHere<QListWidget> {
  explicit ListWidget(QWidget* parent) : KeysEndHere<QListWidget>(parent) {
    // Makes the scroll bar count rows instead of pixels, which TopIndex and setTopIndex rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
  }
};

// Indexed by the MultiSelect value in setMultiSelect, so the order must follow the numbers of the
// vbMultiSelect constants.
constexpr QAbstractItemView::SelectionMode kModes[] = {
    QAbstractItemView::SingleSelection, QAbstractItemView::MultiSelection, QAbstractItemView::ExtendedSelection};

}  // namespace

struct ListBox::Data {
  bool sorted = false;
  int multiSelect = vbMultiSelectNone;
  // Where AddItem last put an item; -1 when nothing was added yet and after RemoveItem or Clear.
  int newIndex = -1;
  // The chosen rows Click was last raised for.
  std::vector<int> chosen;
  // Items are being added or removed: the choice moves with them quietly.
  int quiet = 0;
};

namespace {

// Null once the Qt widget is gone, which can happen before the list box itself goes.
QListWidget* Widget(const ListBox& l) { return static_cast<QListWidget*>(l.window()->widget.data()); }

// The chosen rows, in order.
std::vector<int> ChosenRows(const QListWidget& w) {
  std::vector<int> rows;
  for (int i = 0; i < w.count(); ++i)
    if (w.item(i)->isSelected()) rows.push_back(i);
  return rows;
}

}  // namespace

ListBox::ListBox(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<ListWidget>(container, 1215, 1035)),
      ControlColors(kWindowBackground, kWindowText),
      l_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  QListWidget* list = Widget(*this);
  // In a Qt item view the mouse events go to the viewport, not to the list widget around it.
  ForwardMouse(w, list->viewport());
  // One choice can send both signals. Chosen compares rows, so the second call finds nothing new
  // and Click is raised once.
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] { Chosen(); });
  QObject::connect(list, &QListWidget::currentRowChanged, list, [this] { Chosen(); });
  SetColors(list, *this, QPalette::Base);
  FontChanged();
}

ListBox::~ListBox() {
  // The connected lambdas hold this, and a signal sent later would reach Chosen after its data is
  // destroyed.
  if (QListWidget* list = Widget(*this)) QObject::disconnect(list, nullptr, list, nullptr);
}

// Compares the chosen rows with those remembered from the last call and raises Click only when
// they differ and no quiet change is running.
void ListBox::Chosen() {
  QListWidget* list = Widget(*this);
  if (!list) return;
  std::vector<int> rows = ChosenRows(*list);
  // The focus moving through a multiple-choice list chooses nothing.
  const bool same = rows == l_->chosen;
  // Stored before Click is raised, so a handler that changes the choice again is compared with the
  // present rows.
  l_->chosen = std::move(rows);
  if (same || l_->quiet) return;
  if (ControlEvents* ev = Events()) ev->Click(*this);
}

void ListBox::AddItem(runtime::ustring_view item, int index) {
  QListWidget* list = Widget(*this);
  const int count = list->count();
  if (index < -1 || index > count) throw runtime::Error(runtime::ErrInvalidCall);
  // A given index wins over Sorted; only -1 looks for the sorted place, or the end in an unsorted
  // list.
  if (index == -1)
    index = l_->sorted ? SortedPosition(count, item, [&](int i) { return FromQString(list->item(i)->text()); })
                       : count;
  auto* it = new QListWidgetItem(ToQString(item));
  it->setData(kDataRole, 0);
  // Inserting above a chosen item moves it, say from row 2 to 3, which Chosen would otherwise take
  // for a new choice and raise Click.
  ++l_->quiet;
  list->insertItem(index, it);
  --l_->quiet;
  // Read again because the rows may have moved without a signal; a stale list would make the next
  // comparison wrong.
  l_->chosen = ChosenRows(*list);
  l_->newIndex = index;
}

void ListBox::RemoveItem(int index) {
  QListWidget* list = Widget(*this);
  if (index < 0 || index >= list->count()) throw runtime::Error(runtime::ErrInvalidCall);
  // Must be asked before the item is taken, since Qt then makes another row current.
  const bool wasCurrent = list->currentRow() == index;
  ++l_->quiet;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete list->takeItem(index);
  // The current item gone, none is chosen (Qt would move to a neighbour).
  if (wasCurrent) {
    list->clearSelection();
    list->setCurrentRow(-1);
  }
  --l_->quiet;
  l_->chosen = ChosenRows(*list);
  l_->newIndex = -1;
}

void ListBox::Clear() {
  QListWidget* list = Widget(*this);
  ++l_->quiet;
  list->clear();
  --l_->quiet;
  l_->chosen = ChosenRows(*list);
  l_->newIndex = -1;
}

int ListBox::ListCount() const { return Widget(*this)->count(); }

runtime::ustring ListBox::List(int index) const {
  QListWidget* list = Widget(*this);
  // Answers an empty string where setList raises an error; Text depends on this when ListIndex is
  // -1.
  if (index < 0 || index >= list->count()) return {};
  return FromQString(list->item(index)->text());
}

// The item stays at its row even in a sorted list; only setSorted(true) sorts again.
void ListBox::setList(int index, runtime::ustring_view text) {
  QListWidget* list = Widget(*this);
  if (index < 0 || index >= list->count()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  list->item(index)->setText(ToQString(text));
}

int32_t ListBox::ItemData(int index) const {
  QListWidget* list = Widget(*this);
  if (index < 0 || index >= list->count()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  return list->item(index)->data(kDataRole).toInt();
}

void ListBox::setItemData(int index, int32_t data) {
  QListWidget* list = Widget(*this);
  if (index < 0 || index >= list->count()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  list->item(index)->setData(kDataRole, data);
}

int ListBox::NewIndex() const { return l_->newIndex; }

int ListBox::ListIndex() const {
  QListWidget* list = Widget(*this);
  const int row = list->currentRow();
  // A single-choice list can have a current row that is not chosen, as after setSelected(index,
  // false), and then answers -1. With multiple choice the current row is the answer, chosen or
  // not.
  if (l_->multiSelect == vbMultiSelectNone && row >= 0 && !list->item(row)->isSelected()) return -1;
  return row;
}

void ListBox::setListIndex(int index) {
  QListWidget* list = Widget(*this);
  if (index < -1 || index >= list->count()) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  if (index < 0) {
    list->clearSelection();
    list->setCurrentRow(-1);
  } else if (l_->multiSelect == vbMultiSelectNone) {
    // Moves the current row and chooses it, so a change made by the program raises Click through
    // Chosen just as the user's does.
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  } else {
    // Only the focus moves; the chosen rows stay the same and no Click follows.
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  }
}

runtime::ustring ListBox::Text() const { return List(ListIndex()); }

bool ListBox::Sorted() const { return l_->sorted; }
void ListBox::setSorted(bool on) {
  l_->sorted = on;
  // Switching it off leaves the items in their present order and only affects later calls of
  // AddItem.
  if (!on) return;
  QListWidget* list = Widget(*this);
  ++l_->quiet;
  const int current = list->currentRow();
  std::vector<QListWidgetItem*> items;
  // Remembered as an item, since its row number may be another after sorting.
  QListWidgetItem* currentItem = current >= 0 ? list->item(current) : nullptr;
  std::vector<bool> chosen;
  // The view, not the item, knows what is chosen, and taking an item out loses it. So each flag is
  // read first, then its item is taken from the top.
  while (list->count() > 0) {
    chosen.push_back(list->item(0)->isSelected());
    items.push_back(list->takeItem(0));
  }
  // The flag is put on the item itself so that it travels with it through the sort.
  for (size_t i = 0; i < items.size(); ++i) items[i]->setData(Qt::UserRole + 1, static_cast<bool>(chosen[i]));
  // Stable, so items whose texts compare equal keep their order.
  std::stable_sort(items.begin(), items.end(), [](QListWidgetItem* a, QListWidgetItem* b) {
    return runtime::StrComp(FromQString(a->text()), FromQString(b->text()), runtime::Compare::Text) < 0;
  });
  for (QListWidgetItem* it : items) list->addItem(it);
  // Made current without touching the choice, which the loop below restores from the flags.
  if (currentItem) list->setCurrentItem(currentItem, QItemSelectionModel::NoUpdate);
  for (QListWidgetItem* it : items) {
    it->setSelected(it->data(Qt::UserRole + 1).toBool());
    it->setData(Qt::UserRole + 1, QVariant());
  }
  --l_->quiet;
  l_->chosen = ChosenRows(*list);
}

int ListBox::MultiSelect() const { return l_->multiSelect; }
void ListBox::setMultiSelect(int mode) {
  // Also keeps the index into kModes valid.
  CheckRange(mode, vbMultiSelectNone, vbMultiSelectExtended);
  l_->multiSelect = mode;
  Widget(*this)->setSelectionMode(kModes[mode]);
}

bool ListBox::Selected(int index) const {
  QListWidget* list = Widget(*this);
  if (index < 0 || index >= list->count()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  return list->item(index)->isSelected();
}

void ListBox::setSelected(int index, bool on) {
  QListWidget* list = Widget(*this);
  if (index < 0 || index >= list->count()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  // Taking the choice away leaves the row current; ListIndex then sees that it is not chosen and
  // answers -1.
  if (l_->multiSelect == vbMultiSelectNone) {
    // One choice: choosing an item makes it the chosen one.
    if (on)
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else if (list->item(index)->isSelected())
      list->item(index)->setSelected(false);
    return;
  }
  list->item(index)->setSelected(on);
}

int ListBox::SelCount() const { return static_cast<int>(ChosenRows(*Widget(*this)).size()); }

int ListBox::TopIndex() const {
  QListWidget* list = Widget(*this);
  return list->count() ? list->verticalScrollBar()->value() : 0;
}

void ListBox::setTopIndex(int index) {
  QListWidget* list = Widget(*this);
  // 0 is accepted even for an empty list, where TopIndex also answers 0.
  if (index < 0 || (index >= list->count() && index > 0)) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  list->verticalScrollBar()->setValue(index);
}

void ListBox::ColorsChanged() {
  SetColors(Widget(*this), *this, QPalette::Base);
}

void ListBox::FontChanged() {
  if (QListWidget* list = Widget(*this)) list->setFont(Font().Make());
}

std::unique_ptr<Control> ListBox::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<ListBox>(container, Name(), index);
  copy->CopyColors(*this);
  copy->setMultiSelect(l_->multiSelect);
  // Set directly, since the copy has no items to sort yet. The loop gives each item its own index,
  // so AddItem keeps this list's order.
  copy->l_->sorted = l_->sorted;
  copy->CopyFont(*this);
  for (int i = 0; i < ListCount(); ++i) {
    copy->AddItem(List(i), i);
    copy->setItemData(i, ItemData(i));
  }
  return copy;
}

}  // namespace platform
