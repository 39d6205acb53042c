// Combo boxes. The items, the choice and the text are kept here; the Qt
// widget of the style (QComboBox for the drop-down styles, an edit field
// over a list for the simple one) only shows them and reports the person's
// choices and typing.
#include "platform/ComboBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// The drop-down styles are the font's height and this many pixels of edge.
constexpr int kEdgePixels = 8;

// The number in data belongs to its text and moves with it when the list is sorted; AddItem starts
// it at 0.
struct Item {
  runtime::ustring text;
  int32_t data = 0;
};

// What the control needs of its widget, whatever the style. None of these
// report back.
struct ComboView {
  virtual ~ComboView() = default;
  virtual void Insert(int i, const QString& text) = 0;
  virtual void Remove(int i) = 0;
  virtual void Rename(int i, const QString& text) = 0;
  virtual void Empty() = 0;
  // Shows the chosen item (-1 none) and the text.
  virtual void Show(int index, const QString& text) = 0;
  // What was typed left no item chosen.
  virtual void Unchoose() {}
};

}  // namespace

// The control's own state, from which Build can fill a new widget. listIndex is -1 or a valid
// position in items, so whatever inserts, removes or reorders items must adjust it too. newIndex
// is where the last AddItem put its item, and -1 after RemoveItem or Clear.
struct ComboBox::Data {
  int style = vbComboDropdown;
  std::vector<Item> items;
  int listIndex = -1;
  runtime::ustring text;
  bool sorted = false;
  int newIndex = -1;
};

// The widgets report the person's choices through here.
struct ComboEvents {
  static void Chosen(ComboBox* c, int index) {
    if (c) c->Chosen(index);
  }
  static void Typed(ComboBox* c) {
    if (c) c->Typed();
  }
  // Moves the choice by one and stops at the ends. With three items and none chosen, down gives 0
  // and up gives 2; from 2, down is clamped to 2 and raises no Click.
  static void Step(ComboBox* c, int by) {
    if (!c || c->c_->items.empty()) return;
    const int last = static_cast<int>(c->c_->items.size()) - 1;
    const int from = c->c_->listIndex;
    const int to = from < 0 ? (by > 0 ? 0 : last) : std::clamp(from + by, 0, last);
    if (to != from) c->Chosen(to);
  }
};

namespace {

// The widget of both drop-down styles; only the editable one has a line edit, and so reports
// typing.
struct DropWidget : KeysEndHere<QComboBox>, ComboView {
  ComboBox* owner = nullptr;
  DropWidget(QWidget* parent, bool editable) : KeysEndHere<QComboBox>(parent) {
    setEditable(editable);
    // Otherwise Enter would add the typed text to Qt's list, whose positions would no longer match
    // the control's items.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // Qt's default completer would extend the typed text with that of a matching item.
    if (editable) setCompleter(nullptr);
    // activated comes from the person's choices only, so setCurrentIndex in Show does not return
    // here. It also comes when the item already chosen is picked again.
    QObject::connect(this, &QComboBox::activated, this, [this](int i) {
      if (!editEnding_) ComboEvents::Chosen(owner, i);
    });
    if (QLineEdit* edit = lineEdit())
      QObject::connect(edit, &QLineEdit::textEdited, this, [this] { ComboEvents::Typed(owner); });
  }
  void Insert(int i, const QString& text) override {
    const QSignalBlocker quiet(this);
    insertItem(i, text);
  }
  void Remove(int i) override {
    const QSignalBlocker quiet(this);
    removeItem(i);
  }
  void Rename(int i, const QString& text) override { setItemText(i, text); }
  void Empty() override {
    const QSignalBlocker quiet(this);
    clear();
  }
  void Show(int index, const QString& text) override {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    // Comes after setCurrentIndex, which can overwrite the edit field with the item's text or
    // empty it.
    if (isEditable() && currentText() != text) setEditText(text);
  }

 protected:
  // When the editing ends (the focus leaves the box, Enter), Qt takes an
  // edited text that equals an item for a choice of that item. The person
  // chose nothing then: no Click, or a click elsewhere in the window (the
  // result list) would hand the address on once more as if picked.
  void focusOutEvent(QFocusEvent* e) override {
    EditEnding([&] { KeysEndHere<QComboBox>::focusOutEvent(e); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
      EditEnding([&] { KeysEndHere<QComboBox>::keyPressEvent(e); });
    else
      KeysEndHere<QComboBox>::keyPressEvent(e);
  }

 private:
  // Runs f with choices ignored. The earlier flag is put back rather than false, so that nested
  // calls stay quiet until the outermost ends. Event code run by f may destroy the widget, so the
  // member is touched afterwards only if the QPointer still holds.
  template <class F>
  void EditEnding(F f) {
    const bool before = editEnding_;
    editEnding_ = true;
    QPointer<DropWidget> alive = this;
    f();
    if (alive) editEnding_ = before;
  }
  bool editEnding_ = false;
};

struct SimpleEdit : KeysEndHere<QLineEdit> {
  ComboBox* owner = nullptr;
  explicit SimpleEdit(QWidget* parent) : KeysEndHere<QLineEdit>(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The list never takes the focus, so the edit field moves the choice for it. The key is used
    // up here and does not reach QLineEdit.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
      ComboEvents::Step(owner, e->key() == Qt::Key_Up ? -1 : 1);
      e->accept();
      return;
    }
    KeysEndHere<QLineEdit>::keyPressEvent(e);
  }
};

// An edit field with a list always open below it. Both are children of this widget, which deletes
// them.
struct SimpleWidget : QWidget, ComboView {
  SimpleEdit* edit;
  QListWidget* list;
  ComboBox* owner = nullptr;

  explicit SimpleWidget(QWidget* parent) : QWidget(parent), edit(new SimpleEdit(this)), list(new QListWidget(this)) {
    // With the focus proxy below, this keeps the keyboard in the edit field even after a click in
    // the list.
    list->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit);
    QObject::connect(edit, &QLineEdit::textEdited, this, [this] { ComboEvents::Typed(owner); });
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
      // Row -1 means that no row is current, which is no choice.
      if (row >= 0) ComboEvents::Chosen(owner, row);
    });
  }
  void resizeEvent(QResizeEvent*) override {
    // With a font 12 pixels high the edit field gets 12 + 8 = 20. A control 100 high leaves 80 for
    // the list; one of 15 gives all 15 to the field and none to the list.
    const int h = std::min(height(), QFontMetrics(edit->font()).height() + kEdgePixels);
    edit->setGeometry(0, 0, width(), h);
    list->setGeometry(0, h, width(), std::max(0, height() - h));
  }
  void Insert(int i, const QString& text) override {
    const QSignalBlocker quiet(list);
    list->insertItem(i, text);
  }
  void Remove(int i) override {
    const QSignalBlocker quiet(list);
    // takeItem hands the item over to the caller, who must delete it.
    delete list->takeItem(i);
  }
  void Rename(int i, const QString& text) override { list->item(i)->setText(text); }
  void Empty() override {
    const QSignalBlocker quiet(list);
    list->clear();
  }
  void Show(int index, const QString& text) override {
    const QSignalBlocker quiet(list);
    if (index >= 0)
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else
      Unchoose();
    if (edit->text() != text) edit->setText(text);
  }
  // Clearing the selection alone is not enough: with the row still current, a click on it would
  // not emit currentRowChanged, and the person could not choose it again after typing.
  void Unchoose() override {
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setCurrentRow(-1);
  }
};

// The drop-down styles keep the height their font gives them.
struct ComboWindow : Control::Window {
  using Window::Window;
  // In pixels; 0 leaves the height free, as the simple style needs.
  int fixedHeight = 0;
  void Place() override {
    // Applied at each placing, so a height set from outside does not last.
    if (fixedHeight > 0) outer.setHeight(fixedHeight);
    Window::Place();
  }
};

// Starts with an editable drop-down, matching the default style in Data. The height of 20 holds
// until the constructor's FontChanged reaches FitHeight.
std::unique_ptr<Control::Window> MakeWindow(Control& container) {
  auto w = std::make_unique<ComboWindow>(new DropWidget(ContainerWidget(&container), true));
  w->outer = QRect(0, 0, PixelsX(1215), 20);
  return w;
}

// Casts across from QWidget to the ComboView base of the same object. Gives null when the widget
// is gone, so callers test the result.
ComboView* View(const ComboBox& c) { return dynamic_cast<ComboView*>(c.window()->widget.data()); }

// A null owner silences the widget, since ComboEvents ignores reports without one. A null widget
// is ignored too.
void SetOwner(QWidget* w, ComboBox* owner) {
  if (auto* d = dynamic_cast<DropWidget*>(w)) d->owner = owner;
  if (auto* s = dynamic_cast<SimpleWidget*>(w)) {
    s->owner = owner;
    s->edit->owner = owner;
  }
}

// Hooks a fresh widget's input to the control's translation.
void Hook(Control::Window& w) {
  PrepareNative(w);
  if (auto* d = dynamic_cast<DropWidget*>(w.widget.data())) {
    ForwardMouse(w, d->lineEdit());
  } else if (auto* s = dynamic_cast<SimpleWidget*>(w.widget.data())) {
    ForwardInput(w, s->edit);
    // In a Qt item view the mouse events arrive at the viewport, not at the list itself.
    ForwardMouse(w, s->list->viewport());
  }
}

}  // namespace

ComboBox::ComboBox(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, MakeWindow(container)),
      ControlColors(kWindowBackground, kWindowText),
      c_(std::make_unique<Data>()) {
  c_->text = runtime::ustring(name);
  SetOwner(window()->widget, this);
  Hook(*window());
  SetColors(window()->widget, *this, QPalette::Base);
  // Needs c_ and the widget in place, as FitHeight reads the style.
  FontChanged();
  Show();
}

// The widget may outlive the control, so its reports must lead nowhere from here on.
ComboBox::~ComboBox() { SetOwner(window()->widget, nullptr); }

// Swaps in a widget for the present style and refills it from Data, which the swap leaves
// untouched. The new widget is hooked and filled before Show, which selects by position.
void ComboBox::Build() {
  Window& w = *window();
  QWidget* parent = ContainerWidget(w.container);
  QWidget* fresh = c_->style == vbComboSimple ? static_cast<QWidget*>(new SimpleWidget(parent))
                                              : new DropWidget(parent, c_->style == vbComboDropdown);
  // Done before the swap, so that nothing the old widget reports while going away changes the
  // control.
  SetOwner(w.widget, nullptr);
  // The drop-down styles get their height again from FitHeight, through FontChanged below.
  if (c_->style == vbComboSimple) static_cast<ComboWindow&>(w).fixedHeight = 0;
  ReplaceWidget(w, fresh);
  SetOwner(fresh, this);
  Hook(w);
  ComboView* view = View(*this);
  for (size_t i = 0; i < c_->items.size(); ++i) view->Insert(static_cast<int>(i), ToQString(c_->items[i].text));
  SetColors(fresh, *this, QPalette::Base);
  FontChanged();
  Show();
}

void ComboBox::Show() {
  // This style has no text of its own: it is the chosen item's, or empty. The other styles keep
  // their text, even when the chosen item is removed.
  if (c_->style == vbComboDropdownList)
    c_->text = c_->listIndex >= 0 ? c_->items[c_->listIndex].text : runtime::ustring();
  if (ComboView* view = View(*this)) view->Show(c_->listIndex, ToQString(c_->text));
}

void ComboBox::FitHeight() {
  auto& w = static_cast<ComboWindow&>(*window());
  if (c_->style == vbComboSimple) return;
  // A font 15 pixels high gives 23.
  w.fixedHeight = QFontMetrics(Font().Make()).height() + kEdgePixels;
  w.Place();
}

// Picking the item already chosen still raises Click; setListIndex filters that case for the
// program, this method does not. Choice, text and widget are all up to date before the handler
// runs, and no Change is raised.
void ComboBox::Chosen(int index) {
  if (index < 0 || index >= ListCount()) return;
  c_->listIndex = index;
  c_->text = c_->items[index].text;
  Show();
  if (ControlEvents* ev = Events()) ev->Click(*this);
}

void ComboBox::Typed() {
  QWidget* w = window()->widget;
  QString typed;
  if (auto* d = dynamic_cast<DropWidget*>(w)) typed = d->currentText();
  if (auto* s = dynamic_cast<SimpleWidget*>(w)) typed = s->edit->text();
  const runtime::ustring now = FromQString(typed);
  // Typing drops the choice even if the text equals an item. Show is not called, since the widget
  // already holds the typed text; Unchoose only removes the highlight in the simple style.
  c_->listIndex = -1;
  if (ComboView* view = View(*this)) view->Unchoose();
  if (now == c_->text) return;
  c_->text = now;
  if (ControlEvents* ev = Events()) ev->Change(*this);
}

int ComboBox::Style() const { return c_->style; }
void ComboBox::setStyle(int style) {
  CheckRange(style, vbComboDropdown, vbComboDropdownList);
  // Keeps the widget, and with it the focus and cursor, when nothing changes.
  if (style == c_->style) return;
  c_->style = style;
  Build();
}

void ComboBox::AddItem(runtime::ustring_view item, int index) {
  const int count = ListCount();
  if (index < -1 || index > count) throw runtime::Error(runtime::ErrInvalidCall);
  // Sorting decides the place only when no index is given; an explicit one is obeyed in a sorted
  // box too.
  if (index == -1)
    index = c_->sorted ? SortedPosition(count, item, [&](int i) { return c_->items[i].text; }) : count;
  c_->items.insert(c_->items.begin() + index, Item{runtime::ustring(item), 0});
  // Keeps the same item chosen. With 2 chosen, an insert at 1 or 2 makes it 3, while one at 3
  // leaves it.
  if (c_->listIndex >= index) ++c_->listIndex;
  if (ComboView* view = View(*this)) view->Insert(index, ToQString(item));
  Show();
  c_->newIndex = index;
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) throw runtime::Error(runtime::ErrInvalidCall);
  c_->items.erase(c_->items.begin() + index);
  // With 3 chosen, removing 1 makes it 2. Removing the chosen item leaves none chosen and raises
  // no Click.
  if (c_->listIndex == index)
    c_->listIndex = -1;
  else if (c_->listIndex > index)
    --c_->listIndex;
  if (ComboView* view = View(*this)) view->Remove(index);
  Show();
  c_->newIndex = -1;
}

void ComboBox::Clear() {
  c_->items.clear();
  c_->listIndex = -1;
  c_->text.clear();
  c_->newIndex = -1;
  if (ComboView* view = View(*this)) view->Empty();
  Show();
}

int ComboBox::ListCount() const { return static_cast<int>(c_->items.size()); }

runtime::ustring ComboBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return c_->items[index].text;
}

void ComboBox::setList(int index, runtime::ustring_view text) {
  if (index < 0 || index >= ListCount()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  c_->items[index].text = runtime::ustring(text);
  if (ComboView* view = View(*this)) view->Rename(index, ToQString(text));
  Show();
}

int32_t ComboBox::ItemData(int index) const {
  if (index < 0 || index >= ListCount()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  return c_->items[index].data;
}

void ComboBox::setItemData(int index, int32_t data) {
  if (index < 0 || index >= ListCount()) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  c_->items[index].data = data;
}

int ComboBox::NewIndex() const { return c_->newIndex; }

int ComboBox::ListIndex() const { return c_->listIndex; }

void ComboBox::setListIndex(int index) {
  if (index < -1 || index >= ListCount()) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  if (index == c_->listIndex) return;
  // Removing the choice empties the text as well and raises Click, as choosing an item does.
  if (index < 0) {
    c_->listIndex = -1;
    c_->text.clear();
    Show();
    if (ControlEvents* ev = Events()) ev->Click(*this);
    return;
  }
  Chosen(index);
}

runtime::ustring ComboBox::Text() const { return c_->text; }

void ComboBox::setText(runtime::ustring_view text) {
  // Here the text can only pick an item: the first that matches regardless of case, with a Click
  // if the choice changes. With no match, the text is refused as read-only.
  if (c_->style == vbComboDropdownList) {
    const runtime::ustring wanted = runtime::UCase(text);
    for (int i = 0; i < ListCount(); ++i)
      if (runtime::UCase(c_->items[i].text) == wanted) {
        setListIndex(i);
        return;
      }
    throw runtime::Error(runtime::ErrTextReadOnly);
  }
  // The choice survives only if the text is exactly the chosen item's. Text that equals another
  // item does not choose that one.
  if (c_->listIndex >= 0 && c_->items[c_->listIndex].text != text) c_->listIndex = -1;
  // Compared before the text is overwritten.
  const bool changed = c_->text != text;
  c_->text = runtime::ustring(text);
  Show();
  if (changed)
    if (ControlEvents* ev = Events()) ev->Change(*this);
}

bool ComboBox::Sorted() const { return c_->sorted; }
void ComboBox::setSorted(bool on) {
  c_->sorted = on;
  // Turning sorting off leaves the items in their present order.
  if (!on || c_->items.empty()) return;
  const int chosen = c_->listIndex;
  // Positions are sorted instead of items, so the chosen one can be followed. For c, a, b with c
  // chosen (0), order becomes 1, 2, 0; the 0 stands at place 2, so listIndex becomes 2. No Click
  // is raised, as the same item stays chosen.
  std::vector<int> order(c_->items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Stable, so items that compare equal keep their order and their data stays in sequence.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return runtime::StrComp(c_->items[a].text, c_->items[b].text, runtime::Compare::Text) < 0;
  });
  std::vector<Item> sorted;
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(c_->items[order[i]]);
    if (order[i] == chosen) c_->listIndex = static_cast<int>(i);
  }
  c_->items = std::move(sorted);
  if (ComboView* view = View(*this)) {
    view->Empty();
    for (size_t i = 0; i < c_->items.size(); ++i) view->Insert(static_cast<int>(i), ToQString(c_->items[i].text));
  }
  Show();
}

void ComboBox::ColorsChanged() {
  SetColors(window()->widget, *this, QPalette::Base);
}

void ComboBox::FontChanged() {
  if (QWidget* w = window()->widget) w->setFont(Font().Make());
  FitHeight();
}

std::unique_ptr<Control> ComboBox::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<ComboBox>(container, Name(), index);
  copy->CopyColors(*this);
  copy->CopyFont(*this);
  copy->setStyle(c_->style);
  // Set directly, since setSorted would reorder; the items below go in by explicit index and keep
  // the source's order.
  copy->c_->sorted = c_->sorted;
  for (int i = 0; i < ListCount(); ++i) {
    copy->AddItem(c_->items[i].text, i);
    copy->setItemData(i, c_->items[i].data);
  }
  // Choice and text are written directly so that the copy raises neither Click nor Change. They
  // come after the items, because Show looks the choice up among them.
  copy->c_->listIndex = c_->listIndex;
  copy->c_->text = c_->text;
  copy->Show();
  return copy;
}

}  // namespace platform
