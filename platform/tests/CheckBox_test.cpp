// Check boxes: the two-way click, the grayed state and when Click is raised.
#include "platform/CheckBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "runtime/Error.h"

using namespace testing_events;
using platform::CheckBox;
using platform::Form;

namespace {

// Drives check boxes on a shown form with simulated clicks and program assignments, then compares
// the value, the logged events and the state of the Qt widget beneath. The fixture makes sure the
// application exists before a test builds a form, and hides the forms still listed afterwards.
class CheckBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

TEST_F(CheckBoxTest, ClicksAndTheProgramChangeTheValue) {
  struct Case {
    int start;
    int set;  // -1: a mouse click
    int value;
    Log log;
  };
  const Case cases[] = {
      {0, -1, 1, {"MouseDown chk 1", "MouseUp chk 1", "Click chk"}},
      {1, -1, 0, {"MouseDown chk 1", "MouseUp chk 1", "Click chk"}},
      {2, -1, 1, {"MouseDown chk 1", "MouseUp chk 1", "Click chk"}},  // grayed goes to checked
      {0, 2, 2, {"Click chk"}},
      {1, 0, 0, {"Click chk"}},
      {1, 1, 1, {}},  // no change, no Click
  };
  for (const Case& c : cases) {
    Form f(u"f");
    CheckBox chk(f, u"chk");
    chk.setValue(c.start);
    // The log is attached only after the starting value is set, so the Click that setValue may
    // raise for it is not counted.
    EventLog ev;
    chk.setEvents(&ev);
    f.Show();
    if (c.set < 0)
      ClickAt(WidgetOf(chk), QPoint(5, WidgetOf(chk)->height() / 2));
    else
      chk.setValue(c.set);
    EXPECT_EQ(chk.Value(), c.value) << c.start << " " << c.set;
    EXPECT_EQ(ev.Take(), c.log) << c.start << " " << c.set;
    // Indexed by the value: a grayed box (2) that is clicked ends at 1, and kShown[1] is
    // Qt::Checked.
    constexpr Qt::CheckState kShown[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    EXPECT_EQ(static_cast<QCheckBox*>(WidgetOf(chk))->checkState(), kShown[c.value]);
  }
}

TEST_F(CheckBoxTest, ValuesOutsideTheThreeStatesAreRefused) {
  Form f(u"f");
  CheckBox chk(f, u"chk");
  // These lie just outside the range 0 to 2. FAIL is reached only when the setter returns without
  // an error.
  for (int bad : {-1, 3}) {
    try {
      chk.setValue(bad);
      FAIL() << bad;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, 380);
    }
  }
  // A refused value is not stored, so the initial 0 remains.
  EXPECT_EQ(chk.Value(), 0);
}

TEST_F(CheckBoxTest, AnElementTakesTheValueWithoutAClick) {
  Form f(u"f");
  CheckBox chk(f, u"chkAt", 0);
  chk.setValue(1);
  chk.setCaption(u"表示");
  EventLog ev;
  chk.setEvents(&ev);
  auto copy = chk.LoadElement(1);
  auto& c = dynamic_cast<CheckBox&>(*copy);
  EXPECT_EQ(c.Value(), 1);
  EXPECT_EQ(c.Caption(), u"表示");
  EXPECT_TRUE(ev.Take().empty());
}

}  // namespace
