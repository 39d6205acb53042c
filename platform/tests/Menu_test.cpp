// Menus: the bar and its room on the form, Click on choosing and opening,
// check marks, menu arrays loaded at run time, shortcuts and pop-ups.
#include "platform/Menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <memory>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/Label.h"
#include "runtime/Error.h"

using namespace testing_events;
using platform::Form;
using platform::Menu;
using runtime::ustring;

namespace {

class MenuTest : public ::testing::Test {
 protected:
  // Queued choices and pop-up records live outside the fixture and would carry over from one test
  // to the next, so both are emptied here. The application comes first because Qt widgets cannot
  // exist without it.
  void SetUp() override {
    platform::EnsureApplication();
    platform::ClearPopupMenuChoices();
    platform::TakePopupMenuRecords();
  }
  // Runs after the locals of the test body are destroyed, so it reaches just the forms still
  // listed at that point.
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

// Gives the number of the runtime::Error that f throws, or 0 if it throws none.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// Null when the form has no menu bar, so a test checks this before it relies on the bar.
QMenuBar* Bar(const Form& f) { return WidgetOf(f)->findChild<QMenuBar*>(); }

// The Qt action behind a menu: found among the bar's and the drop-downs'.
QAction* ActionOf(const Form& f, const Menu& m) {
  // A depth-first search through the drop-downs. It is a std::function because the lambda has to
  // call itself by name.
  std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& list) -> QAction* {
    for (QAction* a : list) {
      // The data of an action holds the address of its Menu. Comparing addresses tells apart the
      // elements of a menu array, which share one name.
      if (a->data().value<void*>() == &m) return a;
      if (a->menu())
        if (QAction* in = find(a->menu()->actions())) return in;
    }
    return nullptr;
  };
  return find(Bar(f)->actions());
}

std::vector<ustring> Captions(const std::vector<Menu*>& menus) {
  std::vector<ustring> out;
  for (Menu* m : menus) out.push_back(m->Caption());
  return out;
}

TEST_F(MenuTest, TheBarTakesItsRoomFromTheInnerArea) {
  Form f(u"frmMap");
  f.setScaleMode(platform::vbPixels);
  EventLog ev;
  f.setEvents(&ev);
  // Both heights are taken before a menu exists, to compare with the heights once the bar is
  // there. With the scale in pixels they can be set directly against the height of the Qt widget.
  const float before = f.ScaleHeight();
  const float outer = f.Height();
  Menu file(f, u"mnuT", 0);
  file.setCaption(u"ファイル(&F)");
  Menu open(file, u"mnuFL", 0);
  f.Show();
  // Drops the events raised by showing the form, so that the Take further down sees just what
  // hiding the menu caused.
  ev.Take();
  ASSERT_NE(Bar(f), nullptr);
  EXPECT_TRUE(Bar(f)->isVisible());
  const int bar = Bar(f)->height();
  EXPECT_GT(bar, 12);
  // The bar takes its room from the inside: the inner height shrinks by the height of the bar, and
  // the outer height stays as it was.
  EXPECT_EQ(f.ScaleHeight(), before - bar);
  EXPECT_EQ(f.Height(), outer);
  // Children sit below the bar.
  platform::Label lbl(f, u"lbl");
  lbl.Move(0, 0);
  EXPECT_EQ(WidgetOf(lbl)->y(), bar);
  // No visible top menu, no bar.
  file.setVisible(false);
  EXPECT_FALSE(Bar(f)->isVisible());
  EXPECT_EQ(f.ScaleHeight(), before);
  EXPECT_EQ(WidgetOf(lbl)->y(), 0);
  // Hiding the last visible top menu gives the room back, and the form hears of it as a single
  // Resize.
  EXPECT_EQ(ev.Take(), Log{"Resize frmMap"});
  file.setVisible(true);
  EXPECT_EQ(f.ScaleHeight(), before - bar);
  // A label cannot own a menu, so the constructor refuses it with error 5.
  EXPECT_EQ(ErrorOf([&] { Menu bad(lbl, u"bad"); }), 5);
}

TEST_F(MenuTest, ChoosingAnEntryOrOpeningAMenuRaisesClick) {
  Form f(u"f");
  Menu view(f, u"mnuT", 2);
  Menu bar(view, u"mnuV", 0), sep(view, u"mnuV", 5), font(view, u"mnuV", 13);
  // A caption of "-" turns the entry into a separator, which the Qt action shows below.
  sep.setCaption(u"-");
  bar.setChecked(true);
  EventLog ev;
  for (platform::Control* c : f.Controls()) c->setEvents(&ev);
  f.Show();
  QAction* a = ActionOf(f, bar);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(ActionOf(f, sep)->isSeparator());
  // Qt sends this signal when a drop-down is about to open. Emitting it by hand stands for opening
  // the menu, which raises Click on mnuT(2).
  emit ActionOf(f, view)->menu()->aboutToShow();
  // QAction flips the mark of a checkable action when it is triggered, so the menu has to put the
  // mark back for the next two checks to hold.
  a->trigger();
  EXPECT_TRUE(bar.Checked());  // choosing leaves the check mark to the program
  EXPECT_TRUE(a->isChecked());
  bar.setChecked(false);
  EXPECT_FALSE(a->isChecked());
  font.setEnabled(false);
  // Triggering a disabled action does nothing, so mnuV(13) is absent from the log.
  ActionOf(f, font)->trigger();
  EXPECT_EQ(ev.Take(), (Log{"Click mnuT(2)", "Click mnuV(0)"}));
  // The two entries that were given no caption show their name instead.
  EXPECT_EQ(Captions(view.Entries()), (std::vector<ustring>{u"mnuV", u"-", u"mnuV"}));
}

TEST_F(MenuTest, KeysInAnOpenDropDownGoToTheHighlightedEntryOrItsMenu) {
  Form f(u"f");
  Menu move(f, u"mnuT", 3);
  Menu go(move, u"mnuGo", 0), more(move, u"mnuGo", 1);
  // Held by pointer so that the test can destroy this entry while its drop-down still exists.
  auto deeper = std::make_unique<Menu>(more, u"mnuDeep", 0);
  EventLog ev;
  for (platform::Control* c : f.Controls()) c->setEvents(&ev);
  f.Show();
  QMenu* drop = ActionOf(f, move)->menu();
  // Nothing is highlighted yet, so the key goes to the menu that owns the drop-down, mnuT(3).
  Type(drop, Qt::Key_F1);
  drop->setActiveAction(ActionOf(f, go));
  Type(drop, Qt::Key_F1);
  // The entry highlighted when the key arrives gets the event, even for a key that then moves the
  // highlight.
  Type(drop, Qt::Key_Down);
  QMenu* sub = ActionOf(f, more)->menu();
  Type(sub, Qt::Key_F1, {}, Qt::ShiftModifier);
  EXPECT_EQ(ev.Take(), (Log{"KeyDown mnuT(3) 112", "KeyDown mnuGo(0) 112", "KeyDown mnuGo(0) 40", "KeyDown mnuGo(1) 112"}));
  // A highlighted entry that is gone is not told; its menu is.
  sub->setActiveAction(ActionOf(f, *deeper));
  Type(sub, Qt::Key_F1);
  deeper.reset();
  Type(sub, Qt::Key_F1);
  EXPECT_EQ(ev.Take(), (Log{"KeyDown mnuDeep(0) 112", "KeyDown mnuGo(1) 112"}));
}

TEST_F(MenuTest, LoadedElementsFollowTheirArrayAndShow) {
  Form f(u"f");
  Menu file(f, u"mnuT", 0);
  Menu sw(file, u"mnuFL", 11);
  Menu flc(sw, u"mnuFlc", 0);
  Menu after(sw, u"mnuOther");
  flc.setCaption(u"");
  after.setCaption(u"after");
  std::vector<std::unique_ptr<platform::Control>> loaded;
  // Loaded out of order on purpose: the entries must still come out as 0, 1, 2, 3. The group also
  // stays ahead of mnuOther, which was created before the loading and has index -1 because it is
  // in no array.
  for (int i : {1, 3, 2}) loaded.push_back(flc.LoadElement(i));
  std::vector<int> order;
  for (Menu* m : sw.Entries()) order.push_back(m->Index());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, -1}));
  for (auto& c : loaded) {
    EXPECT_TRUE(c->Visible());
    EXPECT_TRUE(ActionOf(f, static_cast<Menu&>(*c))->isVisible());
  }
  // Unloading an element takes it out of the menu.
  loaded.erase(loaded.begin());
  EXPECT_EQ(sw.Entries().size(), 4u);
  EXPECT_EQ(f.FindControl(u"mnuFlc", 1), nullptr);
  EXPECT_NE(f.FindControl(u"MNUFLC", 2), nullptr);
}

TEST_F(MenuTest, ShortcutsAreTheOriginalsKeys) {
  Form f(u"f");
  Menu file(f, u"mnuT", 0);
  Menu n(file, u"mnuFL", 0), x(file, u"mnuFL", 16);
  // A letter given without a shift mask means Ctrl plus that letter.
  n.setShortcut('N');
  // The function key codes follow one another, so F1 + 3 is F4.
  x.setShortcut(platform::vbKeyF1 + 3, platform::vbCtrlMask);
  Menu del(file, u"del");
  del.setShortcut(platform::vbKeyDelete, platform::vbShiftMask);
  EXPECT_EQ(ActionOf(f, n)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  EXPECT_EQ(ActionOf(f, x)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F4")));
  EXPECT_EQ(ActionOf(f, del)->shortcut(), QKeySequence(QStringLiteral("Shift+Del")));
  EXPECT_EQ(x.ShortcutKey(), platform::vbKeyF1 + 3);
  // An unknown key and an unknown shift mask are both refused with error 380.
  EXPECT_EQ(ErrorOf([&] { n.setShortcut(255); }), 380);
  EXPECT_EQ(ErrorOf([&] { n.setShortcut('N', 8); }), 380);
  // Key 0 removes the shortcut, and the shift mask goes back to 0 with it.
  n.setShortcut(0);
  EXPECT_TRUE(ActionOf(f, n)->shortcut().isEmpty());
  EXPECT_EQ(n.ShortcutShift(), 0);
}

TEST_F(MenuTest, PopUpsTakeScriptedChoicesAndAreRecorded) {
  Form f(u"f");
  Menu map(f, u"mnuT", 5);
  map.setVisible(false);  // kept for pop-ups
  Menu zoom(map, u"mnuMap", 1), hidden(map, u"mnuMap", 2), sub(map, u"mnuMap", 20);
  zoom.setCaption(u"拡大(&O)");
  hidden.setCaption(u"縮小(&S)");
  hidden.setVisible(false);
  sub.setCaption(u"投影法");
  Menu proj(sub, u"mnuMapzu", 0);
  EventLog ev;
  for (platform::Control* c : f.Controls()) c->setEvents(&ev);
  f.Show();
  // Choices are used up in order, one for each pop-up. The first call picks proj, two levels down,
  // and the second is dismissed by the null.
  platform::QueuePopupMenuChoice(&proj);
  platform::QueuePopupMenuChoice(nullptr);
  f.PopupMenu(map);
  f.PopupMenu(map, 10.0f, 20.0f);
  f.PopupMenu(map);  // nothing queued, no person: closes at once
  // Three pop-ups give one Click, for the chosen entry. Opening mnuT(5) as a pop-up raises none.
  EXPECT_EQ(ev.Take(), Log{"Click mnuMapzu(0)"});
  const auto recs = platform::TakePopupMenuRecords();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].chosen, &proj);
  // The record lists the visible entries of the top level: the hidden one is left out, and so is
  // proj, which sits inside the submenu.
  EXPECT_EQ(recs[0].shown, (std::vector<ustring>{u"拡大(&O)", u"投影法"}));
  EXPECT_EQ(recs[1].chosen, nullptr);
  EXPECT_EQ(recs[2].menu, &map);
  // A choice the person could not make is a wrong script: a hidden entry,
  // one outside the menu shown, one under a disabled menu.
  struct Wrong {
    Menu* shown;
    Menu* choice;
  };
  // The third pair was a valid choice earlier in this test. It becomes wrong because its parent is
  // disabled just before its turn, so it has to stay last.
  for (const Wrong& w : {Wrong{&map, &hidden}, Wrong{&sub, &zoom}, Wrong{&map, &proj}}) {
    if (w.choice == &proj) sub.setEnabled(false);
    platform::QueuePopupMenuChoice(w.choice);
    EXPECT_EQ(ErrorOf([&] { f.PopupMenu(*w.shown); }), 5);
  }
  EXPECT_TRUE(ev.Take().empty());
}

}  // namespace
