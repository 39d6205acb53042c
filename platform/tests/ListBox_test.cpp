// List boxes: adding in order or sorted, item data, the choice and its
// Click, multiple choice and the top item.
#include "platform/ListBox.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <algorithm>
#include <functional>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using namespace testing_events;
using platform::Form;
using platform::ListBox;
using runtime::ustring;

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

// Gives the number of the error the call raises, or 0 when it raises none. Exceptions of other
// types pass through and fail the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

std::vector<ustring> Items(const ListBox& l) {
  std::vector<ustring> out;
  for (int i = 0; i < l.ListCount(); ++i) out.push_back(l.List(i));
  return out;
}

// The cast is unchecked, so this holds only while a list box is backed by a QListWidget.
QListWidget* Widget(const ListBox& l) { return static_cast<QListWidget*>(WidgetOf(l)); }

// Sends a press and a release straight to the viewport, the part of a Qt item view that receives
// the mouse and whose coordinates visualItemRect uses. sendEvent returns only after handling, so
// the effects and events can be checked at once. The release carries NoButton as its button state
// because nothing is held down any more.
void ClickItem(const ListBox& l, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* vp = Widget(l)->viewport();
  const QPoint at = Widget(l)->visualItemRect(Widget(l)->item(row)).center();
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton,
                   Qt::LeftButton, mods);
  QApplication::sendEvent(vp, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton,
                 Qt::NoButton, mods);
  QApplication::sendEvent(vp, &up);
}

TEST_F(ListBoxTest, ItemsGoWhereAskedOrInTextOrderWithTheirData) {
  struct Add {
    const char16_t* text;
    int index;
  };
  struct Case {
    bool sorted;
    std::vector<Add> adds;
    std::vector<ustring> items;
    int newIndex;
  };
  // An index of -1 leaves the place to the list: the end when unsorted, the text's place when
  // sorted. In the third case the last "a" equals "A" and goes right after it, so the items read
  // A, a, b, ｃ and NewIndex is 1.
  const Case cases[] = {
      {false, {{u"b", -1}, {u"a", -1}, {u"c", 0}}, {u"c", u"b", u"a"}, 0},
      {false, {{u"x", -1}, {u"y", 1}}, {u"x", u"y"}, 1},
      // Text order ignores letter case and width; equal texts keep their order.
      {true, {{u"b", -1}, {u"A", -1}, {u"ｃ", -1}, {u"a", -1}}, {u"A", u"a", u"b", u"ｃ"}, 1},
      {true, {{u"b", -1}, {u"z", 0}}, {u"z", u"b"}, 0},  // an index is obeyed even when sorted
  };
  for (const Case& c : cases) {
    Form f(u"f");
    ListBox lst(f, u"lst1");
    lst.setSorted(c.sorted);
    int32_t data = 100;
    for (const Add& a : c.adds) {
      lst.AddItem(a.text, a.index);
      // NewIndex must be read before the next AddItem, as it tells where this item landed. The
      // k-th added item gets 100 + k, so its data still shows the order of adding after later
      // items have moved it.
      lst.setItemData(lst.NewIndex(), data++);
    }
    EXPECT_EQ(Items(lst), c.items);
    EXPECT_EQ(lst.NewIndex(), c.newIndex);
    // Each item's data stayed with it.
    for (int i = 0; i < lst.ListCount(); ++i)
      for (size_t k = 0; k < c.adds.size(); ++k)
        if (lst.List(i) == c.adds[k].text) {
          // The texts are compared exactly, so "A" and "a" are told apart here although they sort
          // as equal.
          EXPECT_EQ(lst.ItemData(i), 100 + static_cast<int>(k));
        }
  }
}

TEST_F(ListBoxTest, BadIndexesAreTheOriginalsErrors) {
  Form f(u"f");
  ListBox lst(f, u"lst");
  lst.AddItem(u"a");
  // With one item, index 1 would still be a place at the end, so 2 is the first bad one. On the
  // low side -1 means no index given, which makes -2 the first bad value.
  EXPECT_EQ(ErrorOf([&] { lst.AddItem(u"x", 2); }), 5);
  EXPECT_EQ(ErrorOf([&] { lst.AddItem(u"x", -2); }), 5);
  EXPECT_EQ(ErrorOf([&] { lst.RemoveItem(1); }), 5);
  EXPECT_EQ(ErrorOf([&] { lst.ItemData(1); }), 381);
  EXPECT_EQ(ErrorOf([&] { lst.setItemData(-1, 0); }), 381);
  EXPECT_EQ(ErrorOf([&] { lst.setList(1, u"x"); }), 381);
  EXPECT_EQ(ErrorOf([&] { lst.Selected(1); }), 381);
  EXPECT_EQ(ErrorOf([&] { lst.setListIndex(1); }), 380);
  EXPECT_EQ(ErrorOf([&] { lst.setListIndex(-2); }), 380);
  EXPECT_EQ(ErrorOf([&] { lst.setMultiSelect(3); }), 380);
  // Reading the text at a bad index gives an empty string, while writing it through setList raises
  // 381.
  EXPECT_EQ(lst.List(1), u"");
  EXPECT_EQ(lst.List(-1), u"");
  EXPECT_EQ(lst.ListCount(), 1);
}

TEST_F(ListBoxTest, ClickFollowsTheChoiceNotTheItemsMoving) {
  Form f(u"f");
  ListBox lst(f, u"lst");
  for (const char16_t* s : {u"a", u"b", u"c"}) lst.AddItem(s);
  EventLog ev;
  lst.setEvents(&ev);
  f.Show();
  EXPECT_EQ(lst.ListIndex(), -1);
  EXPECT_EQ(lst.Text(), u"");
  ClickItem(lst, 1);
  EXPECT_EQ(lst.ListIndex(), 1);
  EXPECT_EQ(lst.Text(), u"b");
  // The choice is made on the press, so Click comes before MouseUp.
  EXPECT_EQ(ev.Take(), (Log{"MouseDown lst 1", "Click lst", "MouseUp lst 1"}));
  // Choosing the chosen item again raises nothing, so these two calls leave a single Click at the
  // head of the log checked below. The Up key then moves the choice from 2 to 1, with its KeyDown
  // logged first.
  lst.setListIndex(1);  // already chosen
  lst.setListIndex(2);
  Type(WidgetOf(lst), Qt::Key_Up);
  EXPECT_EQ(lst.ListIndex(), 1);
  EXPECT_EQ(ev.Take(), (Log{"Click lst", "KeyDown lst 38", "Click lst"}));
  // Items added or removed around the chosen one move the choice quietly.
  lst.AddItem(u"first", 0);
  // The new item at 0 pushes "b" from 1 to 2. The choice stays with the item, not with the number.
  EXPECT_EQ(lst.ListIndex(), 2);
  EXPECT_EQ(lst.Text(), u"b");
  lst.RemoveItem(0);
  EXPECT_EQ(lst.ListIndex(), 1);
  lst.RemoveItem(1);  // the chosen one: none is chosen
  EXPECT_EQ(lst.ListIndex(), -1);
  EXPECT_EQ(lst.NewIndex(), -1);
  lst.Clear();
  EXPECT_EQ(lst.ListCount(), 0);
  // Nothing since the last Take raised Click: neither the shifts, nor losing the chosen item, nor
  // Clear.
  EXPECT_TRUE(ev.Take().empty());
}

TEST_F(ListBoxTest, DoubleClickRaisesDblClick) {
  Form f(u"f");
  ListBox lst(f, u"lst");
  lst.AddItem(u"a");
  EventLog ev;
  lst.setEvents(&ev);
  f.Show();
  QWidget* vp = Widget(lst)->viewport();
  DoubleClickAt(vp, Widget(lst)->visualItemRect(Widget(lst)->item(0)).center());
  const Log log = ev.Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "DblClick lst"), log.end());
  // The first press chooses the item and raises Click. The second finds it already chosen and must
  // not add another.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Click lst"), 1);
}

TEST_F(ListBoxTest, MultipleChoice) {
  Form f(u"f");
  ListBox lst(f, u"lst");
  for (const char16_t* s : {u"a", u"b", u"c", u"d"}) lst.AddItem(s);
  lst.setMultiSelect(platform::vbMultiSelectSimple);
  EventLog ev;
  lst.setEvents(&ev);
  f.Show();
  ClickItem(lst, 0);
  ClickItem(lst, 2);
  EXPECT_EQ(lst.SelCount(), 2);
  EXPECT_EQ(lst.ListIndex(), 2);  // the item with the focus
  ClickItem(lst, 0);              // a second click takes it away
  EXPECT_FALSE(lst.Selected(0));
  lst.setSelected(3, true);
  // The clicks turned item 0 on and off again and item 2 on. Item 3 was added by the program,
  // which leaves two chosen.
  EXPECT_TRUE(lst.Selected(2) && lst.Selected(3));
  EXPECT_EQ(lst.SelCount(), 2);
  Log clicks;
  for (const std::string& s : ev.Take())
    if (s == "Click lst") clicks.push_back(s);
  // Three mouse clicks and one setSelected. Taking an item away counts as a Click too, and so does
  // a change made by the program.
  EXPECT_EQ(clicks.size(), 4u);

  // One choice at a time: choosing by Selected moves the choice.
  lst.setMultiSelect(platform::vbMultiSelectNone);
  // Items 2 and 3 were chosen in the mode before. In single choice this must leave item 1 as the
  // only one.
  lst.setSelected(1, true);
  EXPECT_EQ(lst.ListIndex(), 1);
  EXPECT_EQ(lst.SelCount(), 1);
}

TEST_F(ListBoxTest, SortingLaterKeepsDataAndChoice) {
  Form f(u"f");
  ListBox lst(f, u"lst");
  lst.AddItem(u"c");
  lst.AddItem(u"a");
  lst.AddItem(u"b");
  // Each item's data is its place before sorting: c has 0, a has 1 and b has 2. After sorting, "c"
  // stands at index 2 and must still carry 0.
  for (int i = 0; i < 3; ++i) lst.setItemData(i, i);
  lst.setListIndex(0);  // "c"
  lst.setSorted(true);
  EXPECT_EQ(Items(lst), (std::vector<ustring>{u"a", u"b", u"c"}));
  EXPECT_EQ(lst.ItemData(2), 0);
  EXPECT_EQ(lst.Text(), u"c");
  EXPECT_EQ(lst.ListIndex(), 2);
}

TEST_F(ListBoxTest, TopIndexScrollsTheList) {
  Form f(u"f");
  ListBox lst(f, u"lst");
  // 600 twips are only 40 pixels, far too low for 40 items, so there is something to scroll.
  lst.Move(0, 0, 1500, 600);
  for (int i = 0; i < 40; ++i) lst.AddItem(runtime::CStr(i));
  f.Show();
  EXPECT_EQ(lst.TopIndex(), 0);
  lst.setTopIndex(10);
  EXPECT_EQ(lst.TopIndex(), 10);
  // Asks the widget which row lies in its top corner, to prove that the view really moved and
  // TopIndex does not just repeat a stored number.
  EXPECT_EQ(Widget(lst)->indexAt(QPoint(2, 2)).row(), 10);
  EXPECT_EQ(ErrorOf([&] { lst.setTopIndex(40); }), 380);
}

}  // namespace
