// Tree views over QTreeWidget. The nodes, their order and their open state
// are kept here; the Qt items only show them and report what the person
// does, which becomes the original's events.
#include "platform/TreeView.h"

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

constexpr int kMinIndentPixels = 19;
constexpr int kNodeRole = Qt::UserRole;

}  // namespace

struct TreeView::Data {
  ImageListLink images;
  int lineStyle = tvwTreeLines;
  // Must match the setIndentation(38) in TreeWidget, since Indentation reads this value and not
  // the widget's.
  int indentPx = 38;
  // The items belong to Qt: deleting a parent item deletes those below it, so the entries here
  // have to be dropped along with them.
  std::unordered_map<const Node*, QTreeWidgetItem*> items;
  Node* dropHighlight = nullptr;
  // Qt reports our own changes too: those are not the person's.
  int quiet = 0;
};

// The widget and the node classes reach the tree's inside through here.
struct TreeAccess {
  static TreeView::Data& D(const TreeView& t) { return *t.d_; }
  static QTreeWidget* Widget(const TreeView& t) { return static_cast<QTreeWidget*>(t.window()->widget.data()); }
  static QTreeWidgetItem* ItemOf(const Node& n) {
    auto& items = D(n.tree_).items;
    auto it = items.find(&n);
    return it == items.end() ? nullptr : it->second;
  }
  // Each item carries its node's address as an integer; no item, or one without an address, gives
  // null.
  static Node* NodeOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<Node*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
  }
  static TreeViewEvents* Handler(const TreeView& t) { return dynamic_cast<TreeViewEvents*>(t.Events()); }

  static void ShowIcon(const Node& n) {
    QTreeWidgetItem* item = ItemOf(n);
    if (!item) return;
    const bool selected = n.Selected();
    // A selectedImage_ of 0 means no picture of its own: with image 3 and selected image 5 a
    // selected node shows 5, with 3 and 0 it shows 3.
    const int number = selected && n.selectedImage_ ? n.selectedImage_ : n.image_;
    item->setIcon(0, D(n.tree_).images.Icon(number));
  }

  // Makes the Qt item of a node just added at position pos of its siblings.
  static void Show(TreeView& t, Node& n, int pos) {
    // Expects the node to be linked already, and a parent node to have its item. pos is the index
    // in the sibling vector, which keeps both orders alike.
    TreeView::Data& d = D(t);
    auto* item = new QTreeWidgetItem(QStringList(ToQString(n.text_)));
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&n)));
    d.items[&n] = item;
    ++d.quiet;
    if (n.parent_) {
      QTreeWidgetItem* parent = ItemOf(*n.parent_);
      parent->insertChild(pos, item);
      // Qt keeps no open state for an item without children.
      if (n.parent_->expanded_) parent->setExpanded(true);
    } else if (QTreeWidget* w = Widget(t)) {
      w->insertTopLevelItem(pos, item);
    }
    --d.quiet;
    ShowIcon(n);
  }

  // The person opened or closed a node.
  static void PersonOpened(TreeView& t, QTreeWidgetItem* item, bool open) {
    Node* n = NodeOf(item);
    // While quiet is above 0 the change came from this code. expanded_ is set before the event, so
    // a handler reads the new state.
    if (D(t).quiet || !n || n->expanded_ == open) return;
    n->expanded_ = open;
    Raise(t, *n, open);
  }

  static void Raise(TreeView& t, Node& n, bool opened) {
    if (TreeViewEvents* ev = Handler(t)) opened ? ev->Expand(t, n) : ev->Collapse(t, n);
  }

  static void Clicked(TreeView& t, QTreeWidgetItem* item) {
    Node* n = NodeOf(item);
    if (!n) return;
    if (TreeViewEvents* ev = Handler(t)) ev->NodeClick(t, *n);
  }

  // Clears the selection and the current item, as Selected and SelectedItem look at both. Icons
  // still follow, because the handlers for them do not ask quiet.
  static void Unselect(TreeView& t) {
    QTreeWidget* w = Widget(t);
    if (!w) return;
    ++D(t).quiet;
    w->clearSelection();
    w->setCurrentItem(nullptr);
    --D(t).quiet;
  }

  static void Highlight(const Node* n, bool on) {
    QTreeWidgetItem* item = n ? ItemOf(*n) : nullptr;
    if (!item) return;
    if (on) {
      const QPalette& pal = item->treeWidget()->palette();
      item->setBackground(0, pal.highlight());
      item->setForeground(0, pal.highlightedText());
    } else {
      // Empty values remove the item's own colours, so the view's normal ones return.
      item->setData(0, Qt::BackgroundRole, QVariant());
      item->setData(0, Qt::ForegroundRole, QVariant());
    }
  }
};

namespace {

struct TreeWidget : KeysEndHere<QTreeWidget> {
  TreeView* owner = nullptr;
  explicit TreeWidget(QWidget* parent) : KeysEndHere<QTreeWidget>(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setIndentation(38);
    setExpandsOnDoubleClick(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    QTreeWidgetItem* item = itemAt(at);
    // The sign before a node opens it; only its caption and picture click it.
    const bool onNode = item && visualItemRect(item).contains(at);
    // The press can run handlers that destroy the widget, after which owner cannot be read.
    QPointer<TreeWidget> alive = this;
    // A right press skips Qt's handling, so it does not move the selection, yet it still raises
    // NodeClick on a node.
    if (e->button() == Qt::RightButton) {
      e->accept();
    } else {
      KeysEndHere<QTreeWidget>::mousePressEvent(e);
    }
    if (alive && owner && onNode && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton))
      TreeAccess::Clicked(*owner, item);
  }
};

// Every node of the branch from n down, n first.
void Branch(Node& n, std::vector<Node*>& out) {
  out.push_back(&n);
  for (Node* c = n.Child(); c; c = c->Next()) Branch(*c, out);
}

}  // namespace

// ---------------------------------------------------------------------------

Node::Node(platform::TreeView& tree, runtime::ustring_view key, runtime::ustring_view text, int image,
           int selectedImage)
    : KeyedItem(key), tree_(tree), text_(text), image_(image), selectedImage_(selectedImage) {}

Node::~Node() = default;

void Node::setText(runtime::ustring_view text) {
  text_ = runtime::ustring(text);
  if (QTreeWidgetItem* item = TreeAccess::ItemOf(*this)) item->setText(0, ToQString(text_));
}

void Node::setImage(int image) {
  image_ = image;
  TreeAccess::ShowIcon(*this);
}

void Node::setSelectedImage(int image) {
  selectedImage_ = image;
  TreeAccess::ShowIcon(*this);
}

void Node::setExpanded(bool on) {
  if (on == expanded_) return;
  // The state is set first and Qt's echo is held back, then Raise reports the change once. So
  // opening a node from code raises Expand just as a person's click does.
  expanded_ = on;
  if (QTreeWidgetItem* item = TreeAccess::ItemOf(*this)) {
    ++TreeAccess::D(tree_).quiet;
    item->setExpanded(on);
    --TreeAccess::D(tree_).quiet;
  }
  TreeAccess::Raise(tree_, *this, on);
}

bool Node::Selected() const {
  QTreeWidgetItem* item = TreeAccess::ItemOf(*this);
  // Qt can keep an item current after it is no longer selected, so both are asked.
  return item && item->treeWidget() && item->treeWidget()->currentItem() == item && item->isSelected();
}

void Node::setSelected(bool on) {
  QTreeWidgetItem* item = TreeAccess::ItemOf(*this);
  if (!item) return;
  if (!on) {
    if (Selected()) TreeAccess::Unselect(tree_);
    return;
  }
  EnsureVisible();
  item = TreeAccess::ItemOf(*this);  // a handler of Expand may have removed it
  if (!item || !item->treeWidget()) return;
  ++TreeAccess::D(tree_).quiet;
  // No NodeClick comes from this; that event starts from a mouse press in TreeWidget.
  item->treeWidget()->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
  --TreeAccess::D(tree_).quiet;
}

void Node::EnsureVisible() {
  // Parents are gathered from the nearest up and opened from the root down: for a node in B in A,
  // above holds B, A and Expand comes for A, then B. Those already open raise nothing.
  std::vector<Node*> above;
  for (Node* p = parent_; p; p = p->parent_) above.push_back(p);
  for (auto it = above.rbegin(); it != above.rend(); ++it)
    if (TreeAccess::ItemOf(**it)) (*it)->setExpanded(true);
  if (QTreeWidgetItem* item = TreeAccess::ItemOf(*this))
    if (item->treeWidget()) item->treeWidget()->scrollToItem(item);
}

Node* Node::Root() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return const_cast<Node*>(n);
}

// Top level nodes have no parent, so their order is kept in roots_; the sibling methods below then
// treat both cases alike.
const std::vector<Node*>& Node::Siblings() const { return parent_ ? parent_->children_ : tree_.nodes_.roots_; }

Node* Node::FirstSibling() const { return Siblings().front(); }
Node* Node::LastSibling() const { return Siblings().back(); }

Node* Node::Next() const {
  const auto& s = Siblings();
  auto it = std::find(s.begin(), s.end(), this);
  return it == s.end() || it + 1 == s.end() ? nullptr : *(it + 1);
}

Node* Node::Previous() const {
  const auto& s = Siblings();
  auto it = std::find(s.begin(), s.end(), this);
  return it == s.end() || it == s.begin() ? nullptr : *(it - 1);
}

runtime::ustring Node::FullPath() const {
  // Built from the end: C in B in A goes from C to B\C to A\B\C. It uses the texts, not the keys.
  runtime::ustring path = text_;
  for (const Node* p = parent_; p; p = p->parent_) path = p->text_ + u"\\" + path;
  return path;
}

// ---------------------------------------------------------------------------

Node& Nodes::Add(const Node* relative, int relationship, runtime::ustring_view key, runtime::ustring_view text,
                 int image, int selectedImage) {
  // The checks come before the first change, so a refused call leaves the tree as it was.
  if (relationship < tvwFirst || relationship > tvwChild) throw runtime::Error(runtime::ErrInvalidCall);
  if (relative && !items_.Holds(relative)) throw runtime::Error(runtime::ErrElementNotFound);
  items_.CheckInsert(0, key);
  Node* parent = nullptr;
  std::vector<Node*>* siblings = &roots_;
  // Without a relative the node goes to the top level, in front for tvwFirst and at the end for
  // the other relationships, tvwChild included.
  size_t pos = relationship == tvwFirst ? 0 : roots_.size();
  if (relative && relationship == tvwChild) {
    parent = const_cast<Node*>(relative);
    siblings = &parent->children_;
    pos = siblings->size();
  } else if (relative) {
    parent = relative->parent_;
    siblings = parent ? &parent->children_ : &roots_;
    // With siblings A, B, C and relative B, at is 1: tvwNext gives 2 (A, B, new, C) and
    // tvwPrevious 1 (A, new, B, C).
    const size_t at = static_cast<size_t>(std::find(siblings->begin(), siblings->end(), relative) - siblings->begin());
    switch (relationship) {
      case tvwFirst: pos = 0; break;
      case tvwLast: pos = siblings->size(); break;
      case tvwNext: pos = at + 1; break;
      default: pos = at; break;  // tvwPrevious
    }
  }
  // items_ owns the nodes in one flat collection; parent_, children_ and roots_ give the tree its
  // shape with plain pointers.
  Node& n = items_.Insert(0, std::make_unique<Node>(tree_, key, text, image, selectedImage));
  n.parent_ = parent;
  siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(pos), &n);
  TreeAccess::Show(tree_, n, static_cast<int>(pos));
  return n;
}

Node& Nodes::Add(runtime::ustring_view relativeKey, int relationship, runtime::ustring_view key,
                 runtime::ustring_view text, int image, int selectedImage) {
  Node* relative = items_.Find(relativeKey);
  if (!relative) throw runtime::Error(runtime::ErrElementNotFound);
  return Add(relative, relationship, key, text, image, selectedImage);
}

void Nodes::Remove(int index) {
  Node& top = items_.At(index);
  std::vector<Node*> branch;
  Branch(top, branch);
  TreeView::Data& d = TreeAccess::D(tree_);
  // Asked while the Qt items still exist, since Selected looks at them. Unselecting before the
  // delete keeps Qt from making a neighbouring item current.
  const bool hadSelection = std::any_of(branch.begin(), branch.end(), [](Node* n) { return n->Selected(); });
  if (hadSelection) TreeAccess::Unselect(tree_);
  if (std::find(branch.begin(), branch.end(), d.dropHighlight) != branch.end()) d.dropHighlight = nullptr;
  auto& siblings = top.parent_ ? top.parent_->children_ : roots_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), &top));
  ++d.quiet;
  // Deletes the items of the whole branch with it, so their map entries dangle until the loop
  // below erases them.
  delete TreeAccess::ItemOf(top);
  --d.quiet;
  for (Node* n : branch) d.items.erase(n);
  // Taking an element moves the later ones down, so the highest goes first: for 2, 5 and 3 the
  // order is 5, 3, 2. Taking 2 first would put the others at 4 and 2.
  std::vector<int> indexes;
  for (Node* n : branch) indexes.push_back(n->Index());
  std::sort(indexes.rbegin(), indexes.rend());
  for (int i : indexes) items_.Take(i);
}

void Nodes::Clear() {
  TreeView::Data& d = TreeAccess::D(tree_);
  TreeAccess::Unselect(tree_);
  d.dropHighlight = nullptr;
  ++d.quiet;
  // The Qt items go while the nodes still live, because signals raised here can read node
  // addresses from them.
  if (QTreeWidget* w = TreeAccess::Widget(tree_)) w->clear();
  --d.quiet;
  d.items.clear();
  roots_.clear();
  items_.Clear();
}

// ---------------------------------------------------------------------------

TreeView::TreeView(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<TreeWidget>(container, 2430, 1695)),
      nodes_(*this),
      d_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  w.raisesClick = true;
  auto* tree = static_cast<TreeWidget*>(w.widget.data());
  tree->owner = this;
  // Mouse events of an item view arrive at its viewport, not at the view itself.
  ForwardMouse(w, tree->viewport());
  QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                   [this](QTreeWidgetItem* item) { TreeAccess::PersonOpened(*this, item, true); });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                   [this](QTreeWidgetItem* item) { TreeAccess::PersonOpened(*this, item, false); });
  // Both items get their picture again: the one left returns to its normal picture, the new one
  // may have a selected picture.
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                   [](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                     for (QTreeWidgetItem* item : {before, now})
                       if (Node* n = TreeAccess::NodeOf(item)) TreeAccess::ShowIcon(*n);
                   });
  // Qt reports the current item and the selection separately, and ShowIcon depends on both.
  QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this] {
    if (QTreeWidget* t = TreeAccess::Widget(*this))
      if (Node* n = TreeAccess::NodeOf(t->currentItem())) TreeAccess::ShowIcon(*n);
  });
  FontChanged();
}

TreeView::~TreeView() {
  if (auto* tree = static_cast<TreeWidget*>(window()->widget.data())) {
    // Cut off before clear(), so that the signals it causes do not reach a half destroyed tree.
    tree->owner = nullptr;
    QObject::disconnect(tree, nullptr, tree, nullptr);
    tree->clear();
  }
  d_->items.clear();
}

ImageList* TreeView::ImageList() const { return d_->images.Get(); }
void TreeView::setImageList(platform::ImageList* list) {
  d_->images.Set(list);
  const QSize size = d_->images.ImageSize();
  // Without a usable picture size the widget keeps the one it had.
  if (QTreeWidget* w = TreeAccess::Widget(*this); w && !size.isEmpty()) w->setIconSize(size);
  Refresh();
}

int TreeView::LineStyle() const { return d_->lineStyle; }
void TreeView::setLineStyle(int style) {
  CheckRange(style, tvwTreeLines, tvwRootLines);
  d_->lineStyle = style;
  if (QTreeWidget* w = TreeAccess::Widget(*this)) w->setRootIsDecorated(style == tvwRootLines);
}

float TreeView::Indentation() const { return static_cast<float>(d_->indentPx * Screen::TwipsPerPixelX()); }
void TreeView::setIndentation(float twips) {
  if (twips < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  // A value that comes to 10 pixels is raised to 19, and Indentation then reads back the 19.
  d_->indentPx = std::max(kMinIndentPixels, PixelsX(twips));
  if (QTreeWidget* w = TreeAccess::Widget(*this)) w->setIndentation(d_->indentPx);
}

Node* TreeView::SelectedItem() const {
  QTreeWidget* w = TreeAccess::Widget(*this);
  QTreeWidgetItem* item = w ? w->currentItem() : nullptr;
  return item && item->isSelected() ? TreeAccess::NodeOf(item) : nullptr;
}

void TreeView::setSelectedItem(Node* node) {
  if (node && &node->TreeView() == this && nodes_.items_.Holds(node)) {
    node->setSelected(true);
  } else if (!node) {
    TreeAccess::Unselect(*this);
  } else {
    throw runtime::Error(runtime::ErrElementNotFound);
  }
}

Node* TreeView::DropHighlight() const { return d_->dropHighlight; }
void TreeView::setDropHighlight(Node* node) {
  // Checked first, so a refused node leaves the old highlight in place.
  if (node && (&node->TreeView() != this || !nodes_.items_.Holds(node)))
    throw runtime::Error(runtime::ErrElementNotFound);
  TreeAccess::Highlight(d_->dropHighlight, false);
  d_->dropHighlight = node;
  TreeAccess::Highlight(node, true);
}

Node* TreeView::HitTest(float x, float y) const {
  QTreeWidget* w = TreeAccess::Widget(*this);
  if (!w) return nullptr;
  // The point goes from twips to pixels of the widget, then to the viewport, which itemAt counts
  // from. An empty spot gives null.
  const QPoint at = QPoint(PixelsX(x), PixelsY(y)) + window()->ChildOrigin();
  return TreeAccess::NodeOf(w->itemAt(w->viewport()->mapFrom(w, at)));
}

void TreeView::Refresh() {
  for (const auto& n : nodes_.items_) TreeAccess::ShowIcon(*n);
  Control::Refresh();
}

void TreeView::FontChanged() {
  if (QTreeWidget* w = TreeAccess::Widget(*this)) w->setFont(Font().Make());
}

}  // namespace platform
