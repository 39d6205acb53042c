// Tree views: where nodes go by relative and relationship, removing
// branches, opening and closing with their events, clicks on nodes, hit
// tests, pictures and the drop highlight.
#include "platform/TreeView.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <string>

#include "CommonControls.h"
#include "EventLog.h"
#include "platform/ImageList.h"

using namespace testing_controls;
using namespace testing_events;
using platform::Form;
using platform::Node;
using platform::TreeView;
using runtime::ustring;

namespace {

class TreeViewTest : public ControlTest {};

struct TreeLog : EventLog, platform::TreeViewEvents {
  std::function<void(Node&)> onExpand;
  void NodeClick(TreeView&, Node& n) override { log.push_back("NodeClick " + Narrow(n.Key())); }
  void Expand(TreeView&, Node& n) override {
    log.push_back("Expand " + Narrow(n.Key()));
    if (onExpand) onExpand(n);
  }
  void Collapse(TreeView&, Node& n) override { log.push_back("Collapse " + Narrow(n.Key())); }
};

// The keys of a node's children (or of the roots), in order.
std::string Keys(const Node* first) {
  std::string out;
  // Walks forward from the given node, so it must be the first sibling to list the whole row; a
  // null start gives an empty string.
  for (const Node* n = first; n; n = n->Next()) out += (out.empty() ? "" : ",") + Narrow(n->Key());
  return out;
}

QTreeWidget* Widget(const TreeView& t) { return static_cast<QTreeWidget*>(WidgetOf(t)); }

// Matches by caption, not key, and the first item in tree order wins, so a test must give the
// nodes it looks up distinct texts. Items in closed branches are found too. The result is null
// when nothing matches.
QTreeWidgetItem* ItemOf(const TreeView& t, const Node& n) {
  for (QTreeWidgetItemIterator it(Widget(t)); *it; ++it)
    if ((*it)->text(0) == QString::fromStdU16String(n.Text())) return *it;
  return nullptr;
}

// Delivers press and release straight to the viewport, where Qt item views take their mouse
// events; at is in viewport pixels. sendEvent returns after the handlers have run, so the log can
// be read at once.
void Press(const TreeView& t, QPoint at, Qt::MouseButton button) {
  QWidget* vp = Widget(t)->viewport();
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), vp->mapToGlobal(QPointF(at)), button, button,
                   Qt::NoModifier);
  QApplication::sendEvent(vp, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), vp->mapToGlobal(QPointF(at)), button, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(vp, &up);
}

// Gives a viewport point 24 pixels right of where the node's row begins and halfway down it, clear
// of the sign to its left. The row must be laid out, so the form is shown and the node's ancestors
// are open before this is called.
QPoint CaptionOf(const TreeView& t, const Node& n) {
  const QRect r = Widget(t)->visualItemRect(ItemOf(t, n));
  return QPoint(r.left() + 24, r.center().y());
}

TEST_F(TreeViewTest, RelationshipsPlaceNodesAmongTheirSiblings) {
  Form f(u"f");
  TreeView tv(f, u"tvwItem");
  auto& nodes = tv.Nodes();
  nodes.Add(nullptr, platform::tvwLast, u"r1", u"Root 1");
  nodes.Add(nullptr, platform::tvwFirst, u"r0", u"Root 0");
  nodes.Add(nullptr, platform::tvwNext, u"r2", u"Root 2");  // no relative: last
  nodes.Add(u"r1", platform::tvwChild, u"b", u"B");
  // First and Last place a node among the siblings of the relative, not under it: a and d go to
  // b's level, below r1.
  nodes.Add(u"b", platform::tvwFirst, u"a", u"A");
  nodes.Add(u"b", platform::tvwLast, u"d", u"D");
  nodes.Add(u"d", platform::tvwPrevious, u"c", u"C");
  nodes.Add(&nodes.Item(u"d"), platform::tvwNext, u"e", u"E");
  nodes.Add(u"r0", platform::tvwNext, u"r05", u"Root 0.5");
  nodes.Add(u"c", platform::tvwChild, u"c1", u"C1");

  // Item(1) is r1, the first node added though not the first shown, so FirstSibling has to step
  // back to r0.
  EXPECT_EQ(Keys(nodes.Item(1).FirstSibling()), "r0,r05,r1,r2");
  const Node& r1 = nodes.Item(u"r1");
  EXPECT_EQ(Keys(r1.Child()), "a,b,c,d,e");
  EXPECT_EQ(r1.Children(), 5);
  const Node& c1 = nodes.Item(u"c1");
  EXPECT_EQ(c1.Parent()->Key(), u"c");
  EXPECT_EQ(c1.Root(), &r1);
  // The path joins the texts, not the keys, from the root down with a backslash.
  EXPECT_EQ(c1.FullPath(), u"Root 1\\C\\C1");
  EXPECT_EQ(nodes.Item(u"a").Previous(), nullptr);
  EXPECT_EQ(nodes.Item(u"e").Next(), nullptr);
  EXPECT_EQ(nodes.Item(u"c").LastSibling()->Key(), u"e");
  EXPECT_EQ(c1.Child(), nullptr);
  // Index is the order of adding.
  EXPECT_EQ(nodes.Item(u"r1").Index(), 1);
  EXPECT_EQ(nodes.Item(u"c1").Index(), 10);
  // The widget shows the same order.
  QTreeWidgetItem* r1Item = ItemOf(tv, r1);
  ASSERT_EQ(r1Item->childCount(), 5);
  EXPECT_EQ(r1Item->child(2)->text(0), "C");
  EXPECT_EQ(Widget(tv)->topLevelItem(1)->text(0), "Root 0.5");
}

TEST_F(TreeViewTest, AddingToAMissingOrEmptyKeyOrTwiceFailsAsTheOriginal) {
  Form f(u"f");
  TreeView tv(f, u"tv");
  auto& nodes = tv.Nodes();
  nodes.Add(nullptr, platform::tvwLast, u"RAI", u"index");
  struct Case {
    std::function<void()> call;
    int error;
  };
  // The codes tell the failures apart: 35601 for a key not found, 35602 for a key in use, 35600
  // for an index past the count, 5 for an unknown relationship and 380 for a property value out of
  // range.
  const Case cases[] = {
      {[&] { nodes.Add(u"rai", platform::tvwChild, u"x", u"x"); }, 35601},  // keys keep their case
      {[&] { nodes.Add(u"", platform::tvwChild, u"x", u"x"); }, 35601},
      {[&] { nodes.Add(nullptr, platform::tvwLast, u"RAI", u"again"); }, 35602},
      {[&] { nodes.Add(u"RAI", 5, u"x", u"x"); }, 5},
      {[&] { nodes.Item(2); }, 35600},
      {[&] { nodes.Item(u"x"); }, 35601},
      {[&] { nodes.Remove(u"x"); }, 35601},
      {[&] { tv.setLineStyle(2); }, 380},
      {[&] { tv.setIndentation(-1); }, 380},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error);
  // The refused calls leave nothing behind: the node from before is still alone.
  EXPECT_EQ(nodes.Count(), 1);
  // Nodes without keys can be many.
  nodes.Add(u"RAI", platform::tvwChild, u"", u"a");
  nodes.Add(u"RAI", platform::tvwChild, u"", u"b");
  EXPECT_EQ(nodes.Count(), 3);
}

TEST_F(TreeViewTest, RemovingANodeTakesItsBranchAndRenumbers) {
  Form f(u"f");
  TreeView tv(f, u"tv");
  auto& nodes = tv.Nodes();
  nodes.Add(nullptr, platform::tvwLast, u"g1", u"G1");
  nodes.Add(nullptr, platform::tvwLast, u"g2", u"G2");
  // Adds three nodes under g1 with one child apiece, so the tree holds 2 + 6 + 1 = 9 nodes once g3
  // is in.
  for (int i = 0; i < 3; ++i) {
    const ustring k = u"RDDC0000" + ustring(1, static_cast<char16_t>(u'0' + i));
    nodes.Add(u"g1", platform::tvwChild, k, k);
    nodes.Add(k, platform::tvwChild, k + u"x", k + u"x");
  }
  nodes.Add(nullptr, platform::tvwLast, u"g3", u"G3");
  // Selection and drop highlight both sit in the branch about to go, one on the child and one on
  // its top node, so the removal has to let go of both or they would point at nodes that are gone.
  nodes.Item(u"RDDC00001x").setSelected(true);
  tv.setDropHighlight(&nodes.Item(u"RDDC00001"));
  nodes.Remove(u"RDDC00001");
  // 9 less the node and its child; g3, added ninth, moves down to index 7.
  EXPECT_EQ(nodes.Count(), 7);
  EXPECT_EQ(Keys(nodes.Item(u"g1").Child()), "RDDC00000,RDDC00002");
  EXPECT_EQ(nodes.Item(u"g3").Index(), 7);
  EXPECT_EQ(ErrorOf([&] { nodes.Item(u"RDDC00001x"); }), 35601);
  EXPECT_EQ(tv.SelectedItem(), nullptr);
  EXPECT_EQ(tv.DropHighlight(), nullptr);
  // A key that is free again can be used again.
  nodes.Add(u"g2", platform::tvwChild, u"RDDC00001", u"again");
  nodes.Clear();
  EXPECT_EQ(nodes.Count(), 0);
  EXPECT_EQ(Widget(tv)->topLevelItemCount(), 0);
}

TEST_F(TreeViewTest, OpeningAndClosingRaiseExpandAndCollapseOnce) {
  Form f(u"f");
  TreeView tv(f, u"tv");
  TreeLog ev;
  tv.setEvents(&ev);
  auto& nodes = tv.Nodes();
  nodes.Add(nullptr, platform::tvwLast, u"a", u"A");
  nodes.Add(u"a", platform::tvwChild, u"b", u"B");
  nodes.Add(u"b", platform::tvwChild, u"c", u"C");
  nodes.Add(u"c", platform::tvwChild, u"d", u"D");
  f.Show();
  Node& a = nodes.Item(u"a");
  a.setExpanded(true);
  a.setExpanded(true);
  EXPECT_TRUE(ItemOf(tv, a)->isExpanded());
  a.setExpanded(false);
  EXPECT_EQ(ev.Take(), (Log{"Expand a", "Collapse a"}));
  // Selecting a hidden node opens what is above it, outermost first.
  nodes.Item(u"d").setSelected(true);
  EXPECT_EQ(ev.Take(), (Log{"Expand a", "Expand b", "Expand c"}));
  EXPECT_EQ(tv.SelectedItem(), &nodes.Item(u"d"));
  EXPECT_TRUE(nodes.Item(u"d").Selected());
  // The person's double click opens and closes too.
  nodes.Item(u"c").setExpanded(false);
  // Empties the log of the Collapse just raised, so that what follows comes from the double click.
  ev.Take();
  DoubleClickAt(Widget(tv)->viewport(), CaptionOf(tv, nodes.Item(u"c")));
  EXPECT_TRUE(nodes.Item(u"c").Expanded());
  Log got = ev.Take();
  // The double click logs mouse events as well, so the test looks for this entry instead of
  // comparing the whole log.
  EXPECT_NE(std::find(got.begin(), got.end(), "Expand c"), got.end());
  // A node opened before its children come stays open for them.
  nodes.Add(u"d", platform::tvwChild, u"e", u"E");
  Node& e = nodes.Item(u"e");
  // e has no children yet; the open state must be kept and reach the widget when f arrives.
  nodes.Item(u"e").setExpanded(true);
  nodes.Add(u"e", platform::tvwChild, u"f", u"F");
  EXPECT_TRUE(ItemOf(tv, e)->isExpanded());
}

TEST_F(TreeViewTest, AClickOnANodeRaisesNodeClickAndTheRightButtonSelectsNothing) {
  Form f(u"f");
  TreeView tv(f, u"tv");
  TreeLog ev;
  tv.setEvents(&ev);
  // A press further down aims at the sign left of the root node b, so roots need signs of their
  // own.
  tv.setLineStyle(platform::tvwRootLines);
  auto& nodes = tv.Nodes();
  nodes.Add(nullptr, platform::tvwLast, u"a", u"A");
  nodes.Add(nullptr, platform::tvwLast, u"b", u"B");
  nodes.Add(u"b", platform::tvwChild, u"b1", u"B1");
  f.Show();
  Press(tv, CaptionOf(tv, nodes.Item(u"a")), Qt::LeftButton);
  EXPECT_EQ(ev.Take(), (Log{"MouseDown tv 1", "NodeClick a", "MouseUp tv 1", "Click tv"}));
  EXPECT_EQ(tv.SelectedItem(), &nodes.Item(u"a"));
  Press(tv, CaptionOf(tv, nodes.Item(u"b")), Qt::RightButton);
  EXPECT_EQ(ev.Take(), (Log{"MouseDown tv 2", "NodeClick b", "MouseUp tv 2", "Click tv"}));
  EXPECT_EQ(tv.SelectedItem(), &nodes.Item(u"a"));
  // The sign before a node opens it without clicking it.
  const QRect r = Widget(tv)->visualItemRect(ItemOf(tv, nodes.Item(u"b")));
  // Half an indentation left of the row is the middle of the column that holds the sign.
  Press(tv, QPoint(r.left() - Widget(tv)->indentation() / 2, r.center().y()), Qt::LeftButton);
  Log got = ev.Take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "NodeClick b"), 0);
  EXPECT_TRUE(nodes.Item(u"b").Expanded());
  // Below the last node there is none.
  Press(tv, QPoint(5, Widget(tv)->viewport()->height() - 3), Qt::LeftButton);
  got = ev.Take();
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& s) { return s.rfind("NodeClick", 0) == 0; }),
            0);
  // The program's choice clicks nothing.
  nodes.Item(u"b1").setSelected(true);
  // b was opened by its sign above, so selecting b1 has nothing to open and the log stays empty;
  // with b closed an Expand would appear.
  EXPECT_EQ(ev.Take(), Log{});
}

TEST_F(TreeViewTest, HitTestFindsTheNodeUnderAPointInTwips) {
  Form f(u"f");
  TreeView tv(f, u"tv");
  auto& nodes = tv.Nodes();
  nodes.Add(nullptr, platform::tvwLast, u"a", u"A");
  nodes.Add(nullptr, platform::tvwLast, u"b", u"B");
  f.Show();
  const int tpp = platform::Screen::TwipsPerPixelX();
  // HitTest takes the whole widget's coordinates while CaptionOf answers in the viewport's, which
  // a frame can offset, hence the mapping before pixels become twips.
  const QPoint at = Widget(tv)->viewport()->mapTo(Widget(tv), CaptionOf(tv, nodes.Item(u"b")));
  EXPECT_EQ(tv.HitTest(static_cast<float>(at.x() * tpp), static_cast<float>(at.y() * tpp)), &nodes.Item(u"b"));
  EXPECT_EQ(tv.HitTest(30, tv.Height() - 60), nullptr);
}

TEST_F(TreeViewTest, ASelectedNodeShowsItsSelectedPicture) {
  Form f(u"f");
  platform::ImageList iml(f, u"iml");
  iml.setMaskColor(0x800080);
  // The colours carry red in the low byte, so 0x0000FF comes back as 0xFF0000 from the Qt pixel
  // read below.
  iml.ListImages().Add(0, u"LI1", Framed(16, 16, 0x0000FF, 0x800080));
  iml.ListImages().Add(0, u"LI2", Framed(16, 16, 0x00FF00, 0x800080));
  TreeView tv(f, u"tv");
  tv.setImageList(&iml);
  auto& nodes = tv.Nodes();
  // The last two numbers are the picture and the selected picture: a has both, b just the first,
  // and c has 0 and a number past the two-entry list.
  Node& a = nodes.Add(nullptr, platform::tvwLast, u"a", u"A", 1, 2);
  Node& b = nodes.Add(nullptr, platform::tvwLast, u"b", u"B", 1);
  Node& c = nodes.Add(nullptr, platform::tvwLast, u"c", u"C", 0, 9);
  f.Show();
  auto centre = [&](const Node& n) {
    const QIcon icon = ItemOf(tv, n)->icon(0);
    // A missing icon gives 0, which neither picture's colour equals. The mask drops the alpha
    // byte, and pixel (8, 8) is the middle of the 16 by 16 picture.
    return icon.isNull() ? QRgb(0) : icon.pixmap(16, 16).toImage().pixel(8, 8) & 0xFFFFFF;
  };
  EXPECT_EQ(centre(a), 0xFF0000u);  // red
  a.setSelected(true);
  EXPECT_EQ(centre(a), 0x00FF00u);
  b.setSelected(true);
  EXPECT_EQ(centre(a), 0xFF0000u);
  EXPECT_EQ(centre(b), 0xFF0000u);  // no selected picture: its picture
  EXPECT_EQ(centre(c), 0u);          // 0 and numbers not in the list: none
  // Indentation has a floor.
  tv.setIndentation(0);
  // 0 is accepted, unlike -1, but reads back as 19 pixels in twips.
  EXPECT_EQ(tv.Indentation(), 19.0f * platform::Screen::TwipsPerPixelX());
  EXPECT_EQ(Widget(tv)->indentation(), 19);
}

TEST_F(TreeViewTest, TheDropHighlightMovesWithoutSelecting) {
  Form f(u"f");
  TreeView tv(f, u"tv");
  Node& a = tv.Nodes().Add(nullptr, platform::tvwLast, u"a", u"A");
  Node& b = tv.Nodes().Add(nullptr, platform::tvwLast, u"b", u"B");
  tv.setDropHighlight(&a);
  EXPECT_EQ(tv.DropHighlight(), &a);
  EXPECT_EQ(tv.SelectedItem(), nullptr);
  // A valid background is the mark of the highlight; when it moves on, the old node's background
  // must be invalid again, not merely repainted.
  EXPECT_TRUE(ItemOf(tv, a)->data(0, Qt::BackgroundRole).isValid());
  tv.setDropHighlight(&b);
  EXPECT_FALSE(ItemOf(tv, a)->data(0, Qt::BackgroundRole).isValid());
  tv.setDropHighlight(nullptr);
  EXPECT_EQ(tv.DropHighlight(), nullptr);
  EXPECT_FALSE(ItemOf(tv, b)->data(0, Qt::BackgroundRole).isValid());
}

}  // namespace
