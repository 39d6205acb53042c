#pragma once
// TreeView: nodes in a hierarchy, each with a caption and a small picture
// from an image list, opened and closed by the person or the program.
//
// Nodes (Nodes()): Add(relative, relationship, key, text, image,
// selectedImage) puts a node in the tree:
//   - without a relative (null): a root, the first one for tvwFirst and the
//     last one otherwise;
//   - relative to a node (given itself or by key): tvwFirst and tvwLast
//     make it the first or last of the relative's siblings, tvwNext and
//     tvwPrevious put it right after or before the relative, tvwChild makes
//     it the relative's last child.
// A relative key that names no node (the empty key included) is error
// 35601, a key already used 35602, a relationship outside 0..4 error 5. A
// node's Index is its place in the order nodes were added (from 1; later
// nodes move up when one is removed). Remove takes the node and everything
// under it; Clear takes them all. Element errors as in
// platform/KeyedItems.h.
//
// Pictures: Image and SelectedImage are numbers of the image list's images
// (from 1); 0 or a number the list does not hold shows no picture. A
// selected node shows SelectedImage, or Image when SelectedImage is 0. The
// pictures are taken from the list when a node is added or its numbers
// change, when the list is set, and on Refresh.
//
// Opening: setExpanded(true) opens a node and raises Expand (after it has
// opened) when it was closed; setExpanded(false) closes it and raises
// Collapse when it was open. The person opens and closes nodes with the
// sign before them, a double click and the keys, with the same events.
// Selecting a node (setSelected, setSelectedItem, EnsureVisible) first
// opens the closed nodes above it, outermost first, each raising Expand.
//
// Choosing: one node at a time is selected (SelectedItem; null for none).
// A press of the left button on a node's caption or picture selects it;
// the right button selects nothing. Either raises, in this order,
// MouseDown, NodeClick, then on release MouseUp and Click. Removing the
// selected node leaves none selected. The program's selection raises no
// NodeClick. DropHighlight shows one node (or none) in the selection's
// colours without selecting it.
//
// Layout: LineStyle tvwTreeLines (0) shows signs before the nodes under a
// root, tvwRootLines (1) before the roots too. Indentation (twips) is the
// step from one level to the next; it is at least 19 pixels, what is set
// below that reads back as 19 pixels; a negative value is error 380.
//
// HitTest gives the node at a point in twips of the control (null for
// none), the units of the mouse events. The tree view's own events come to
// the handler given with setEvents when it is a TreeViewEvents as well.
//
// A new tree view: 2430 x 1695 twips, empty, LineStyle 0, Indentation 570
// twips (38 pixels), no image list, font "ＭＳ Ｐゴシック" 9 pt.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Control.h"
#include "platform/ControlFont.h"
#include "platform/KeyedItems.h"
#include "runtime/Strings.h"

namespace platform {

class ImageList;
class TreeView;

enum TreeRelationshipConstants : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
enum TreeLineStyleConstants : int { tvwTreeLines = 0, tvwRootLines = 1 };

class Node : public KeyedItem {
 public:
  Node(platform::TreeView& tree, runtime::ustring_view key, runtime::ustring_view text, int image, int selectedImage);
  ~Node() override;

  platform::TreeView& TreeView() const { return tree_; }
  const runtime::ustring& Text() const { return text_; }
  void setText(runtime::ustring_view text);
  int Image() const { return image_; }
  void setImage(int image);
  int SelectedImage() const { return selectedImage_; }
  void setSelectedImage(int image);

  bool Expanded() const { return expanded_; }
  void setExpanded(bool on);
  bool Selected() const;
  void setSelected(bool on);
  // Opens the nodes above it and scrolls it into view.
  void EnsureVisible();

  // Relatives; null where there is none.
  int Children() const { return static_cast<int>(children_.size()); }
  Node* Child() const { return children_.empty() ? nullptr : children_.front(); }
  Node* Parent() const { return parent_; }
  Node* Root() const;
  Node* FirstSibling() const;
  Node* LastSibling() const;
  Node* Next() const;
  Node* Previous() const;
  // The captions from the root down to this node, joined by "\".
  runtime::ustring FullPath() const;

 private:
  friend class Nodes;
  friend class platform::TreeView;
  friend struct TreeAccess;
  const std::vector<Node*>& Siblings() const;
  platform::TreeView& tree_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  runtime::ustring text_;
  int image_ = 0;
  int selectedImage_ = 0;
  bool expanded_ = false;
};

class Nodes {
 public:
  explicit Nodes(platform::TreeView& tree) : tree_(tree) {}

  Node& Add(const Node* relative, int relationship, runtime::ustring_view key, runtime::ustring_view text,
            int image = 0, int selectedImage = 0);
  Node& Add(std::nullptr_t, int relationship, runtime::ustring_view key, runtime::ustring_view text, int image = 0,
            int selectedImage = 0) {
    return Add(static_cast<const Node*>(nullptr), relationship, key, text, image, selectedImage);
  }
  Node& Add(runtime::ustring_view relativeKey, int relationship, runtime::ustring_view key,
            runtime::ustring_view text, int image = 0, int selectedImage = 0);

  int Count() const { return items_.Count(); }
  Node& Item(int index) const { return items_.At(index); }
  Node& Item(runtime::ustring_view key) const { return items_.At(key); }
  void Remove(int index);
  void Remove(runtime::ustring_view key) { Remove(Item(key).Index()); }
  void Clear();

 private:
  friend class platform::TreeView;
  friend class Node;
  friend struct TreeAccess;
  platform::TreeView& tree_;
  KeyedItems<Node> items_;
  std::vector<Node*> roots_;
};

// The tree view's own events, beside those every control has.
class TreeViewEvents {
 public:
  virtual ~TreeViewEvents() = default;
  virtual void NodeClick(TreeView& sender, Node& node) {}
  virtual void Expand(TreeView& sender, Node& node) {}
  virtual void Collapse(TreeView& sender, Node& node) {}
};

class TreeView : public Control, public ControlFont {
 public:
  TreeView(Control& container, runtime::ustring_view name, int index = -1);
  ~TreeView() override;

  platform::Nodes& Nodes() { return nodes_; }
  const platform::Nodes& Nodes() const { return nodes_; }

  // Borrowed; null for none. Reads as null once the list is destroyed.
  platform::ImageList* ImageList() const;
  void setImageList(platform::ImageList* list);

  int LineStyle() const;
  void setLineStyle(int style);  // 0..1, else error 380
  float Indentation() const;     // twips
  void setIndentation(float twips);

  Node* SelectedItem() const;
  void setSelectedItem(Node* node);  // null: none selected
  Node* DropHighlight() const;
  void setDropHighlight(Node* node);  // null: none
  Node* HitTest(float x, float y) const;

  // Redraws the tree, taking the pictures from the image list again.
  void Refresh() override;

  struct Data;  // in TreeView.cpp

 protected:
  void FontChanged() override;

 private:
  friend class Node;
  friend class platform::Nodes;
  friend struct TreeAccess;
  platform::Nodes nodes_;
  std::unique_ptr<Data> d_;
};

}  // namespace platform
