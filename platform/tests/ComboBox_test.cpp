// Combo boxes of the three styles: choosing, typing, their events, the
// text of a drop-down list, and the height the font gives.
#include "platform/ComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/TextBox.h"
#include "runtime/Error.h"

using namespace testing_events;
using platform::ComboBox;
using platform::Form;
using runtime::ustring;

namespace {

class ComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// The widget that takes the keys and the typing for each style.
QWidget* KeyTarget(const ComboBox& c) {
  if (c.Style() == platform::vbComboSimple) return WidgetOf(c)->findChild<QLineEdit*>();
  return WidgetOf(c);
}

void Fill(ComboBox& c) {
  for (const char16_t* s : {u"地名", u"種別", u"Abc"}) c.AddItem(s);
}

TEST_F(ComboBoxTest, ADropDownListShowsOnlyItsChoice) {
  Form f(u"f");
  ComboBox cbo(f, u"cboK");
  cbo.setStyle(platform::vbComboDropdownList);
  Fill(cbo);
  EventLog ev;
  cbo.setEvents(&ev);
  f.Show();
  EXPECT_EQ(cbo.ListIndex(), -1);
  EXPECT_EQ(cbo.Text(), u"");
  cbo.setListIndex(1);
  EXPECT_EQ(cbo.Text(), u"種別");
  cbo.setListIndex(1);  // the same: nothing
  cbo.setText(u"ABC");  // letter case ignored
  EXPECT_EQ(cbo.ListIndex(), 2);
  EXPECT_EQ(cbo.Text(), u"Abc");
  EXPECT_EQ(ErrorOf([&] { cbo.setText(u"none"); }), 383);
  EXPECT_EQ(ev.Take(), (Log{"Click cboK", "Click cboK"}));
  // The arrow keys choose while the list is closed.
  Type(KeyTarget(cbo), Qt::Key_Up);
  EXPECT_EQ(cbo.ListIndex(), 1);
  EXPECT_EQ(static_cast<QComboBox*>(WidgetOf(cbo))->currentIndex(), 1);
  EXPECT_EQ(ev.Take(), (Log{"KeyDown cboK 38", "Click cboK"}));
  Type(KeyTarget(cbo), Qt::Key_A, "a");  // the first letter of an item
  EXPECT_EQ(cbo.Text(), u"Abc");
  EXPECT_EQ(ev.Take(), (Log{"KeyDown cboK 65", "KeyPress cboK 97", "Click cboK"}));
  cbo.setListIndex(1);
  ev.Take();
  // Removing the chosen item leaves none; adding before it moves it.
  cbo.AddItem(u"先頭", 0);
  EXPECT_EQ(cbo.ListIndex(), 2);
  EXPECT_EQ(cbo.Text(), u"種別");
  cbo.RemoveItem(2);
  EXPECT_EQ(cbo.ListIndex(), -1);
  EXPECT_EQ(cbo.Text(), u"");
  EXPECT_EQ(static_cast<QComboBox*>(WidgetOf(cbo))->currentIndex(), -1);
  EXPECT_TRUE(ev.Take().empty());
}

TEST_F(ComboBoxTest, TypingLeavesNoItemChosenAndRaisesChange) {
  for (int style : {platform::vbComboDropdown, platform::vbComboSimple}) {
    Form f(u"f");
    ComboBox cbo(f, u"cboFile");
    cbo.setStyle(style);
    EXPECT_EQ(cbo.Text(), u"cboFile");
    Fill(cbo);
    EventLog ev;
    cbo.setEvents(&ev);
    f.Show();
    cbo.setListIndex(0);
    EXPECT_EQ(cbo.Text(), u"地名");
    Type(KeyTarget(cbo), Qt::Key_Down);  // the next item
    EXPECT_EQ(cbo.ListIndex(), 1);
    EXPECT_EQ(cbo.Text(), u"種別");
    EXPECT_EQ(ev.Take(), (Log{"Click cboFile", "KeyDown cboFile 40", "Click cboFile"})) << style;
    Type(KeyTarget(cbo), Qt::Key_X, "x");
    EXPECT_EQ(cbo.ListIndex(), -1);
    EXPECT_EQ(cbo.Text(), u"種別x");
    Type(KeyTarget(cbo), Qt::Key_Return, "\r");
    EXPECT_EQ(ev.Take(), (Log{"KeyDown cboFile 88", "KeyPress cboFile 120", "Change cboFile", "KeyDown cboFile 13",
                              "KeyPress cboFile 13"}))
        << style;
    // The program's text: Change when it differs; the chosen item stays when
    // the text is its own.
    cbo.setListIndex(2);
    cbo.setText(u"Abc");
    EXPECT_EQ(cbo.ListIndex(), 2);
    cbo.setText(u"zarvo");
    EXPECT_EQ(cbo.ListIndex(), -1);
    EXPECT_EQ(ev.Take(), (Log{"Click cboFile", "Change cboFile"})) << style;
    cbo.Clear();
    EXPECT_EQ(cbo.Text(), u"");
    EXPECT_EQ(cbo.ListCount(), 0);
    EXPECT_TRUE(ev.Take().empty());
  }
}

// A typed text that equals an item is no choice of it: when the editing
// ends, by the focus going to another control or by Enter, no Click comes
// (the address box would hand the address on once more). The arrow keys
// still choose.
TEST_F(ComboBoxTest, EndingTheEditOfAnItemsTextChoosesNothing) {
  struct Ending {
    const char* what;
    std::function<void(QWidget* combo, QWidget* other)> end;
    Log after;
  };
  const std::vector<Ending> cases = {
      {"a click on another control",
       [](QWidget*, QWidget* other) { PersonClickAt(other, QPoint(5, 5)); },
       {"LostFocus cboFile", "GotFocus txt", "MouseDown txt 1", "MouseUp txt 1", "Click txt"}},
      {"Enter", [](QWidget* combo, QWidget*) { Type(combo, Qt::Key_Return, "\r"); },
       {"KeyDown cboFile 13", "KeyPress cboFile 13"}},
  };
  for (const Ending& c : cases) {
    Form f(u"f");
    ComboBox cbo(f, u"cboFile");
    cbo.setStyle(platform::vbComboDropdown);
    Fill(cbo);
    platform::TextBox txt(f, u"txt");
    txt.Move(0, 600, 1200, 400);
    EventLog ev;
    cbo.setEvents(&ev);
    txt.setEvents(&ev);
    f.Show();
    QWidget* window = WidgetOf(f)->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    WidgetOf(cbo)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(WidgetOf(cbo)->hasFocus()) << c.what;
    ev.Take();
    cbo.setText(u"種別x");
    Type(KeyTarget(cbo), Qt::Key_Backspace);  // the item's text, typed
    EXPECT_EQ(cbo.Text(), u"種別");
    EXPECT_EQ(ev.Take(), (Log{"Change cboFile", "KeyDown cboFile 8", "Change cboFile"})) << c.what;
    c.end(WidgetOf(cbo), WidgetOf(txt));
    EXPECT_EQ(ev.Take(), c.after) << c.what;
    EXPECT_EQ(cbo.Text(), u"種別") << c.what;
    EXPECT_EQ(cbo.ListIndex(), -1) << c.what;
  }
}

TEST_F(ComboBoxTest, AClickInTheSimpleListChooses) {
  Form f(u"f");
  ComboBox cbo(f, u"cbo");
  cbo.setStyle(platform::vbComboSimple);
  cbo.Move(0, 0, 1500, 1500);
  Fill(cbo);
  EventLog ev;
  cbo.setEvents(&ev);
  f.Show();
  auto* list = WidgetOf(cbo)->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  ClickAt(list->viewport(), list->visualItemRect(list->item(2)).center());
  EXPECT_EQ(cbo.ListIndex(), 2);
  EXPECT_EQ(cbo.Text(), u"Abc");
  EXPECT_EQ(WidgetOf(cbo)->findChild<QLineEdit*>()->text(), QStringLiteral("Abc"));
  EXPECT_EQ(ev.Take(), (Log{"MouseDown cbo 1", "Click cbo", "MouseUp cbo 1"}));
}

TEST_F(ComboBoxTest, TheDropDownStylesKeepTheHeightOfTheirFont) {
  Form f(u"f");
  ComboBox cbo(f, u"cbo");
  const float h = cbo.Height();
  EXPECT_GT(h, 15 * 12);
  cbo.Move(0, 0, 2000, 3000);
  EXPECT_EQ(cbo.Height(), h);
  EXPECT_EQ(cbo.Width(), 1995);  // whole pixels
  cbo.setFontSize(18);
  EXPECT_GT(cbo.Height(), h);
  cbo.setStyle(platform::vbComboSimple);
  cbo.setHeight(3000);
  EXPECT_EQ(cbo.Height(), 3000);
}

TEST_F(ComboBoxTest, ItemsSortAndCarryTheirData) {
  Form f(u"f");
  ComboBox cbo(f, u"cbo");
  cbo.setSorted(true);
  for (const char16_t* s : {u"b", u"C", u"a"}) {
    cbo.AddItem(s);
    cbo.setItemData(cbo.NewIndex(), s[0]);
  }
  EXPECT_EQ(cbo.List(0), u"a");
  EXPECT_EQ(cbo.List(2), u"C");
  EXPECT_EQ(cbo.ItemData(2), 'C');
  EXPECT_EQ(cbo.List(3), u"");
  EXPECT_EQ(ErrorOf([&] { cbo.ItemData(3); }), 381);
  EXPECT_EQ(ErrorOf([&] { cbo.AddItem(u"x", 5); }), 5);
  EXPECT_EQ(ErrorOf([&] { cbo.RemoveItem(3); }), 5);
  EXPECT_EQ(ErrorOf([&] { cbo.setListIndex(3); }), 380);
  EXPECT_EQ(ErrorOf([&] { cbo.setStyle(3); }), 380);
  // A new element of an array copies style, items and data.
  ComboBox arr(f, u"cboK", 0);
  arr.setStyle(platform::vbComboDropdownList);
  arr.AddItem(u"x");
  arr.setItemData(0, 7);
  arr.setListIndex(0);
  auto copy = arr.LoadElement(1);
  auto& c = dynamic_cast<ComboBox&>(*copy);
  EXPECT_EQ(c.Style(), platform::vbComboDropdownList);
  EXPECT_EQ(c.ItemData(0), 7);
  EXPECT_EQ(c.Text(), u"x");
}

}  // namespace
