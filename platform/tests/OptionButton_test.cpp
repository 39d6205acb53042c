// Option buttons: one choice per container, Click only on the chosen one.
#include "platform/OptionButton.h"

#include <gtest/gtest.h>

#include <QRadioButton>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Frame.h"

using namespace testing_events;
using platform::Form;
using platform::Frame;
using platform::OptionButton;

namespace {

class OptionButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  // Hides forms that are still listed once the locals of the test body are gone.
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

// Reads the state of the Qt button itself. Value() is the control's own answer, so checking both
// shows that the two agree.
bool Shown(const OptionButton& o) { return static_cast<QRadioButton*>(WidgetOf(o))->isChecked(); }

TEST_F(OptionButtonTest, ChoosingOneClearsTheOthersOfItsContainerOnly) {
  Form f(u"f");
  Frame fra(f, u"fra");
  // Two groups: a and b belong to the form, c and d to the frame.
  OptionButton a(f, u"opt", 0), b(f, u"opt", 1), c(fra, u"optIn", 0), d(fra, u"optIn", 1);
  EventLog ev;
  for (platform::Control* ctl : f.Controls()) ctl->setEvents(&ev);
  f.Show();
  a.setValue(true);
  c.setValue(true);
  // Choosing from code raises Click just as a mouse click does, and each container keeps its own
  // choice.
  EXPECT_EQ(ev.Take(), (Log{"Click opt(0)", "Click optIn(0)"}));
  ClickAt(WidgetOf(b), QPoint(5, WidgetOf(b)->height() / 2));
  // The button that loses the choice, opt(0), raises nothing.
  EXPECT_EQ(ev.Take(), (Log{"MouseDown opt(1) 1", "MouseUp opt(1) 1", "Click opt(1)"}));
  EXPECT_FALSE(a.Value());
  EXPECT_TRUE(b.Value());
  EXPECT_TRUE(c.Value());  // another group
  EXPECT_FALSE(Shown(a));
  EXPECT_TRUE(Shown(b));
  // Clicking the chosen one again keeps it chosen and raises no Click.
  ClickAt(WidgetOf(b), QPoint(5, WidgetOf(b)->height() / 2));
  EXPECT_TRUE(b.Value());
  EXPECT_EQ(ev.Take(), (Log{"MouseDown opt(1) 1", "MouseUp opt(1) 1"}));
  // The program may clear a group entirely.
  b.setValue(false);
  EXPECT_FALSE(a.Value() || b.Value());
  EXPECT_FALSE(Shown(b));
  EXPECT_TRUE(ev.Take().empty());
}

TEST_F(OptionButtonTest, ArrowKeysMoveTheChoiceRoundTheGroup) {
  Form f(u"f");
  OptionButton a(f, u"a"), b(f, u"b"), c(f, u"c");
  c.setEnabled(false);  // passed over
  EventLog ev;
  for (platform::Control* ctl : f.Controls()) ctl->setEvents(&ev);
  f.Show();
  a.setValue(true);
  // Drops the Click from setting the first choice, so the count below starts with the arrow keys.
  ev.Take();
  Type(WidgetOf(a), Qt::Key_Down);
  EXPECT_TRUE(b.Value());
  Type(WidgetOf(b), Qt::Key_Right);  // past the disabled one, round to a
  EXPECT_TRUE(a.Value());
  // Going back from the first button wraps to the end, where c is disabled, and so lands on b.
  Type(WidgetOf(a), Qt::Key_Up);
  EXPECT_TRUE(b.Value());
  // Keeps the entries that begin with "Click", since typing may log key events as well.
  Log clicks;
  for (const std::string& s : ev.Take())
    if (s.rfind("Click", 0) == 0) clicks.push_back(s);
  EXPECT_EQ(clicks, (Log{"Click b", "Click a", "Click b"}));
}

}  // namespace
