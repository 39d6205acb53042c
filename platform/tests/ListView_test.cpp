// List views in report view: columns and sub-items, finding rows, the
// choice and its events, header clicks, hit tests, sorting and tooltips.
#include "platform/ListView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

#include <string>

#include "CommonControls.h"
#include "EventLog.h"
#include "platform/Control_p.h"
#include "platform/ImageList.h"
#include "platform/UserInput.h"

using namespace testing_controls;
using namespace testing_events;
using platform::Form;
using platform::ListItem;
using platform::ListView;
using runtime::ustring;

namespace {

class ListViewTest : public ControlTest {};

// Both sets of events are written to the one log, so the tests can check how ItemClick and
// ColumnClick fall among the mouse and key events.
struct ListLog : EventLog, platform::ListViewEvents {
  void ItemClick(ListView&, ListItem& i) override { log.push_back("ItemClick " + Narrow(i.Text())); }
  void ColumnClick(ListView&, platform::ColumnHeader& c) override { log.push_back("ColumnClick " + Narrow(c.Text())); }
};

QTreeWidget* Widget(const ListView& l) { return static_cast<QTreeWidget*>(WidgetOf(l)); }

// Takes the row number from 1, as ListItems does, while Qt counts from 0. The point is in viewport
// coordinates, so it has to be mapped before use with any other widget.
QPoint RowPoint(const ListView& l, int index) {
  const QRect r = Widget(l)->visualItemRect(Widget(l)->topLevelItem(index - 1));
  return QPoint(r.left() + 30, r.center().y());  // in the first column
}

// A list as the result list sets it up: seven columns and rows with their
// tags and tooltips.
void ResultColumns(ListView& l) {
  l.setView(platform::lvwReport);
  for (const char16_t* h : {u"地名", u"ちめい", u"緯度", u"経度", u"種別", u"VL", u"NO"})
    l.ColumnHeaders().Add(0, u"", h, 7 * 180);
}

// Needs the columns of ResultColumns first, because sub-item 6 exists only with seven of them.
// Sub-item 6 holds the row's number counted from 0 as a single character: the first row gets "0"
// and the third "2", which works for up to ten rows.
ListItem& Row(ListView& l, ustring name, ustring tag) {
  ListItem& i = l.ListItems().Add(0, u"", name, 0, 6);
  i.setSubItems(1, name + u"よみ");
  i.setSubItems(6, ustring(1, static_cast<char16_t>(u'0' + l.ListItems().Count() - 1)));
  i.setTag(tag);
  i.setToolTipText(name + u"(tip)");
  return i;
}

TEST_F(ListViewTest, ColumnsShowTheTextAndTheSubItemsOfEachRow) {
  Form f(u"f");
  ListView l(f, u"ivwItem");
  ResultColumns(l);
  // The reference is used again after more rows are added, so adding must not move existing items
  // in memory.
  ListItem& a = Row(l, u"富士山", u"0-1234-0");
  Row(l, u"東京", u"2-15-3");
  EXPECT_EQ(l.ColumnHeaders().Count(), 7);
  // The first column shows the row's own text, so sub-item numbers run one behind column numbers.
  EXPECT_EQ(l.ColumnHeaders().Item(2).SubItemIndex(), 1);
  EXPECT_EQ(l.ColumnHeaders().Item(1).Width(), 1260.0f);
  EXPECT_EQ(a.SubItems(1), u"富士山よみ");
  EXPECT_EQ(a.SubItems(3), u"");  // never set
  EXPECT_EQ(a.SubItems(6), u"0");
  EXPECT_EQ(l.ListItems().Item(2).SubItems(6), u"1");
  // Qt counts rows from 0, so this is the second one, 東京.
  QTreeWidgetItem* row = Widget(l)->topLevelItem(1);
  EXPECT_EQ(row->text(0), QString::fromStdU16String(u"東京"));
  EXPECT_EQ(row->text(6), "1");
  EXPECT_FALSE(Widget(l)->isHeaderHidden());
  EXPECT_EQ(Widget(l)->headerItem()->text(4), QString::fromStdU16String(u"種別"));

  struct Case {
    std::function<void()> call;
    int error;
  };
  // The order matters: Item(3) is out of range only while there are two rows. The duplicate key
  // case adds a third row before its second Add fails, and a start of 9 is still outside after
  // that.
  const Case cases[] = {
      {[&] { a.setSubItems(7, u"x"); }, 380},  // seven columns: sub-items 1..6
      {[&] { a.SubItems(0); }, 380},
      {[&] { l.ColumnHeaders().Add(0, u"", u"x", -1); }, 380},
      {[&] { l.ListItems().Item(3); }, 35600},
      {[&] { l.ListItems().Add(0, u"k", u"x"); l.ListItems().Add(0, u"k", u"y"); }, 35602},
      {[&] { l.setView(4); }, 380},
      {[&] { l.FindItem(u"x", platform::lvwText, 9); }, 35600},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error);
  // With four columns there is no sixth sub-item to write.
  ListView narrow(f, u"narrow");
  for (const char16_t* h : {u"a", u"b", u"c", u"d"}) narrow.ColumnHeaders().Add(0, u"", h);
  ListItem& n = narrow.ListItems().Add(0, u"", u"x");
  EXPECT_EQ(ErrorOf([&] { n.setSubItems(6, u"0"); }), 380);
  // Four columns give sub-items 1 to 3, so 3 is the last one allowed, and 0 from ErrorOf means no
  // error was raised.
  EXPECT_EQ(ErrorOf([&] { n.setSubItems(3, u"ok"); }), 0);
}

TEST_F(ListViewTest, FindItemMatchesWholeOrPartFromTheStartIndex) {
  Form f(u"f");
  ListView l(f, u"l");
  ResultColumns(l);
  Row(l, u"Abc", u"0-12-0");
  Row(l, u"abcd", u"0-1-0");
  Row(l, u"x", u"0-1-01");
  struct Case {
    ustring text;
    int where, start, match;
    int found;  // index, 0 for none
  };
  // The search does not wrap round: from row 3 the whole tag "0-1-0" is not found although row 2
  // has it, while a partial match accepts "0-1-01". A sub-item search looks beyond the first one,
  // as "2" is found in sub-item 6 of row 3.
  const Case cases[] = {
      {u"0-1-0", platform::lvwTag, 1, platform::lvwWholeWord, 2},
      {u"0-1-0", platform::lvwTag, 3, platform::lvwWholeWord, 0},
      {u"0-1-0", platform::lvwTag, 3, platform::lvwPartial, 3},
      {u"ABC", platform::lvwText, 1, platform::lvwWholeWord, 1},  // letter case ignored
      {u"ABC", platform::lvwText, 2, platform::lvwPartial, 2},
      {u"xよみ", platform::lvwSubItem, 1, platform::lvwWholeWord, 3},
      {u"2", platform::lvwSubItem, 1, platform::lvwWholeWord, 3},
      {u"nothing", platform::lvwText, 1, platform::lvwPartial, 0},
  };
  for (const Case& c : cases) {
    ListItem* got = l.FindItem(c.text, c.where, c.start, c.match);
    // Item numbers start at 1, which leaves 0 free to stand for nothing found.
    EXPECT_EQ(got ? got->Index() : 0, c.found) << Narrow(c.text) << " from " << c.start;
  }
  ListView empty(f, u"empty");
  // With no rows at all the default start must give null and not the 35600 that a start past the
  // end raises.
  EXPECT_EQ(empty.FindItem(u"x"), nullptr);
}

TEST_F(ListViewTest, ClicksAndKeysRaiseItemClickAndTheProgramsChoiceNone) {
  Form f(u"f");
  ListView l(f, u"l");
  ResultColumns(l);
  for (const char16_t* s : {u"a", u"b", u"c"}) Row(l, s, s);
  ListLog ev;
  l.setEvents(&ev);
  f.Show();
  ClickAt(Widget(l)->viewport(), RowPoint(l, 2));
  // The row is chosen on the press, so ItemClick precedes MouseUp. The plain Click follows only
  // after the release.
  EXPECT_EQ(ev.Take(), (Log{"MouseDown l 1", "ItemClick b", "MouseUp l 1", "Click l"}));
  EXPECT_EQ(l.SelectedItem(), &l.ListItems().Item(2));
  Type(Widget(l), Qt::Key_Down);
  // The key moves the choice to the next row and raises ItemClick, but no Click as the mouse does.
  EXPECT_EQ(ev.Take(), (Log{"KeyDown l 40", "ItemClick c"}));
  // Only one row is chosen at a time, so this also takes the choice from row 3. Being the
  // program's own doing, it raises no ItemClick.
  l.ListItems().Item(1).setSelected(true);
  EXPECT_TRUE(l.ListItems().Item(1).Selected());
  EXPECT_FALSE(l.ListItems().Item(3).Selected());
  l.ListItems().Item(1).EnsureVisible();
  EXPECT_EQ(ev.Take(), Log{});
  // Removing the chosen row leaves none chosen.
  l.ListItems().Remove(1);
  // The choice must not pass to the neighbouring row, and losing it raises nothing.
  EXPECT_EQ(l.SelectedItem(), nullptr);
  EXPECT_EQ(ev.Take(), Log{});
  // A header click names its column.
  QHeaderView* header = Widget(l)->header();
  // Section 2 is the third column, since Qt counts from 0. The 5 pixels keep the click off the
  // section's edge, where a press could grab the divider instead.
  ClickAt(header->viewport(), QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
  EXPECT_EQ(ev.Take(), (Log{"ColumnClick " + Narrow(u"緯度")}));
}

// The test input's click at a row, in the list's inner pixels, reaches the
// rows area as the pointer's does: the row is chosen and its ItemClick
// comes with the mouse events; a click on the header names its column.
TEST_F(ListViewTest, TheTestInputsClickChoosesTheRowUnderIt) {
  Form f(u"f");
  ListView l(f, u"l");
  ResultColumns(l);
  for (const char16_t* s : {u"a", u"b", u"c"}) Row(l, s, s);
  ListLog ev;
  l.setEvents(&ev);
  f.Show();
  Widget(l)->setFocus();
  QApplication::processEvents();
  // Throws away whatever showing the list and giving it the focus logged, so that the checks below
  // see only what the click causes.
  ev.Take();
  // Turns a point in the viewport or header into the pixels UserInput::Click expects: first into
  // the list widget's coordinates, then less the offset at which the control's inner area begins.
  const auto inner = [&](QWidget* part, QPoint p) { return part->mapTo(Widget(l), p) - l.window()->ChildOrigin(); };
  const QPoint row = inner(Widget(l)->viewport(), RowPoint(l, 3));
  platform::UserInput::Click(l, row.x(), row.y());
  EXPECT_EQ(l.SelectedItem(), &l.ListItems().Item(3));
  EXPECT_EQ(ev.Take(), (Log{"MouseDown l 1", "ItemClick c", "MouseUp l 1", "Click l"}));
  QHeaderView* header = Widget(l)->header();
  const QPoint head = inner(header->viewport(), QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
  platform::UserInput::Click(l, head.x(), head.y());
  EXPECT_EQ(ev.Take(), (Log{"ColumnClick " + Narrow(u"ちめい")}));
  // The header click must leave the chosen row alone.
  EXPECT_EQ(l.SelectedItem(), &l.ListItems().Item(3));
}

TEST_F(ListViewTest, HitTestFindsTheRowUnderAPointInTwips) {
  Form f(u"f");
  ListView l(f, u"l");
  ResultColumns(l);
  Row(l, u"a", u"0-1-0");
  Row(l, u"b", u"2-15-0");
  f.Show();
  const int tpp = platform::Screen::TwipsPerPixelX();
  // HitTest measures from the list's own corner, so the viewport's offset is added by mapTo. The
  // result is then multiplied by the twips per pixel.
  const QPoint at = Widget(l)->viewport()->mapTo(Widget(l), RowPoint(l, 2));
  ListItem* hit = l.HitTest(static_cast<float>(at.x() * tpp), static_cast<float>(at.y() * tpp));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Tag(), u"2-15-0");
  // This point is near the bottom edge, well below the two rows, and empty space must give null.
  EXPECT_EQ(l.HitTest(30, l.Height() - 60), nullptr);
}

TEST_F(ListViewTest, SortedListsKeepTheirOrderAndIndexFollowsIt) {
  Form f(u"f");
  ListView l(f, u"l");
  ResultColumns(l);
  Row(l, u"b", u"1");
  Row(l, u"C", u"2");
  Row(l, u"a", u"3");
  EXPECT_FALSE(l.Sorted());
  EXPECT_EQ(l.ListItems().Item(1).Text(), u"b");
  // Sorting applies at once to the rows already there. Letter case is ignored, so "C" comes after
  // "b" and not before "a".
  l.setSorted(true);
  auto texts = [&] {
    std::string s;
    for (int i = 1; i <= l.ListItems().Count(); ++i) s += Narrow(l.ListItems().Item(i).Text());
    return s;
  };
  EXPECT_EQ(texts(), "abC");
  l.setSortOrder(platform::lvwDescending);
  EXPECT_EQ(texts(), "Cba");
  EXPECT_EQ(Widget(l)->topLevelItem(0)->text(0), "C");
  // The list's order decides the place, so the new row does not go to the end. "B" equals "b" and
  // follows it, which gives C, b, B, a.
  l.ListItems().Add(0, u"", u"B");
  EXPECT_EQ(texts(), "CbBa");  // equal texts keep the order they came in
}

TEST_F(ListViewTest, TheRowsToolTipComesBeforeTheListsAndIconsShow) {
  Form f(u"f");
  platform::ImageList iml(f, u"iml");
  // Only the sixth image is red and the others are black. Row asks for small icon 6, so a
  // numbering slip of one would show black.
  for (int i = 0; i < 6; ++i) iml.ListImages().Add(0, u"", Framed(16, 16, 0x0000FF * (i == 5), 0xC0C0C0));
  ListView l(f, u"l");
  l.setSmallIcons(&iml);
  ResultColumns(l);
  Row(l, u"a", u"t");
  l.setToolTipText(u"富士山/ふじさん");
  f.Show();
  const QIcon icon = Widget(l)->topLevelItem(0)->icon(0);
  ASSERT_FALSE(icon.isNull());
  // The low-byte red 0x0000FF is 0xFF0000 in Qt's order. The mask drops the alpha byte before
  // comparing.
  EXPECT_EQ(icon.pixmap(16, 16).toImage().pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
  // The row's tip is looked up in the fourth column to show that it covers the whole row and not
  // just the first cell.
  EXPECT_EQ(Widget(l)->topLevelItem(0)->toolTip(3), "a(tip)");
  EXPECT_EQ(Widget(l)->toolTip(), QString::fromStdU16String(u"富士山/ふじさん"));
}

}  // namespace
