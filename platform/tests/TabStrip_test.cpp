// Tab strips: tabs and the chosen one, Click for every choice (mouse,
// arrow keys, Ctrl+Tab from anywhere in the window, the program), and the
// focus moving into the page after Ctrl+Tab. Input goes through Qt's own
// events to the widget that has the focus.
#include "platform/TabStrip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>

#include "CommonControls.h"
#include "EventLog.h"
#include "platform/CommandButton.h"
#include "platform/Frame.h"
#include "platform/TextBox.h"

using namespace testing_controls;
using namespace testing_events;
using platform::Form;
using platform::TabStrip;

namespace {

class TabStripTest : public ControlTest {};

QTabBar* Bar(const TabStrip& t) { return WidgetOf(t)->findChild<QTabBar*>(); }

// A key typed where the focus is, as the window system hands it over.
void TypeAtFocus(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  Type(w, key, {}, mods);
}

TEST_F(TabStripTest, TabsAndTheProgramsChoice) {
  EventLog ev;  // outlives the controls that report to it
  Form f(u"frmTabs");
  TabStrip t(f, u"tabS");
  t.setEvents(&ev);
  EXPECT_EQ(t.SelectedIndex(), 0);
  EXPECT_EQ(ErrorOf([&] { t.setSelectedIndex(1); }), 380);
  EXPECT_EQ(t.AddTab(u"ルート"), 1);
  EXPECT_EQ(t.AddTab(u"等距離線"), 2);
  EXPECT_EQ(t.AddTab(u"ラベル"), 3);
  EXPECT_EQ(t.SelectedIndex(), 1);  // the first tab added is chosen, silently
  EXPECT_EQ(Bar(t)->count(), 3);
  EXPECT_EQ(Bar(t)->tabText(1).toStdU16String(), u"等距離線");
  t.setTabCaption(3, u"札");
  EXPECT_EQ(t.TabCaption(3), u"札");
  EXPECT_EQ(ErrorOf([&] { (void)t.TabCaption(4); }), 380);
  EXPECT_EQ(ErrorOf([&] { t.setSelectedIndex(0); }), 380);
  t.setSelectedIndex(3);
  t.setSelectedIndex(3);
  EXPECT_EQ(Bar(t)->currentIndex(), 2);
  EXPECT_EQ(ev.Take(), Log{"Click tabS"});
}

// The window of the map tools in small: the strip, then the page's frame
// with a button and a text box.
struct Window {
  EventLog ev;  // outlives the controls that report to it
  Form f{u"frmTabs"};
  TabStrip t{f, u"tabS"};
  platform::Frame page{f, u"fraN"};
  platform::CommandButton cmd{page, u"cmdB"};
  platform::TextBox txt{page, u"txtAt"};
  Window() {
    for (const char16_t* c : {u"A", u"B", u"C"}) t.AddTab(c);
    f.Move(0, 0, 6000, 4500);
    t.Move(120, 120, 5400, 3800);
    page.Move(240, 700, 5000, 3000);
    cmd.Move(120, 240, 1200, 400);
    txt.Move(120, 900, 1200, 400);
    t.setEvents(&ev);
    f.Show();
    QApplication::processEvents();
  }
};

TEST_F(TabStripTest, APressOnATabChoosesIt) {
  Window w;
  QTabBar* bar = Bar(w.t);
  ClickAt(bar, bar->tabRect(1).center());
  EXPECT_EQ(w.t.SelectedIndex(), 2);
  ClickAt(bar, bar->tabRect(1).center());  // the chosen one again: nothing
  const Log log = w.ev.Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Click tabS"), 1);
}

TEST_F(TabStripTest, KeysChooseTabs) {
  Window w;
  struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    bool onStrip;  // where the key is typed: the strip, or the page's text box
    int chosen;
    const char* focus;  // the control with the focus afterwards
  } steps[] = {
      {Qt::Key_Right, Qt::NoModifier, true, 2, "tabS"},
      {Qt::Key_Down, Qt::NoModifier, true, 3, "tabS"},
      {Qt::Key_Right, Qt::NoModifier, true, 3, "tabS"},  // the last tab stays
      {Qt::Key_Home, Qt::NoModifier, true, 1, "tabS"},
      {Qt::Key_End, Qt::NoModifier, true, 3, "tabS"},
      {Qt::Key_Left, Qt::NoModifier, true, 2, "tabS"},
      // Ctrl+Tab round the ends, from the strip or the page; the focus goes
      // into the page, to its first control.
      {Qt::Key_Tab, Qt::ControlModifier, true, 3, "cmdB"},
      {Qt::Key_Tab, Qt::ControlModifier, false, 1, "cmdB"},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false, 3, "cmdB"},
      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, true, 2, "cmdB"},
  };
  for (const Step& s : steps) {
    if (s.onStrip) WidgetOf(w.t)->setFocus(); else WidgetOf(w.txt)->setFocus();
    QApplication::processEvents();
    const int before = w.t.SelectedIndex();
    w.ev.Take();
    TypeAtFocus(s.key, s.mods);
    QApplication::processEvents();
    const std::string what = std::to_string(s.key) + " from " + std::to_string(before);
    EXPECT_EQ(w.t.SelectedIndex(), s.chosen) << what;
    EXPECT_EQ(Bar(w.t)->currentIndex(), s.chosen - 1) << what;
    const Log log = w.ev.Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Click tabS"), before != s.chosen ? 1 : 0) << what;
    platform::Control* focus = nullptr;
    for (platform::Control* c : {static_cast<platform::Control*>(&w.t), static_cast<platform::Control*>(&w.cmd),
                                 static_cast<platform::Control*>(&w.txt)})
      if (WidgetOf(*c)->hasFocus() || WidgetOf(*c)->isAncestorOf(QApplication::focusWidget())) focus = c;
    ASSERT_NE(focus, nullptr) << what;
    EXPECT_EQ(std::string(focus->Name().begin(), focus->Name().end()), s.focus) << what;
  }
}

TEST_F(TabStripTest, CtrlTabBelongsToTheStripsOwnWindow) {
  Window w;
  Form other(u"frmOther");
  platform::CommandButton box(other, u"cmdOther");
  other.Show();
  WidgetOf(box)->setFocus();
  QApplication::processEvents();
  Type(WidgetOf(box), Qt::Key_Tab, {}, Qt::ControlModifier);
  EXPECT_EQ(w.t.SelectedIndex(), 1);
  w.t.setVisible(false);
  WidgetOf(w.txt)->setFocus();
  Type(WidgetOf(w.txt), Qt::Key_Tab, {}, Qt::ControlModifier);
  EXPECT_EQ(w.t.SelectedIndex(), 1);  // a hidden strip chooses nothing
  WidgetOf(w.cmd)->setFocus();  // the windows go with the focus on buttons
}

}  // namespace
