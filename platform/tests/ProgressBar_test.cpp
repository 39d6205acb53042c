// Progress bars: the range and value rules, and what the bar shows.
#include "platform/ProgressBar.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include "CommonControls.h"
#include "EventLog.h"

using namespace testing_controls;
using platform::Form;
using platform::ProgressBar;

namespace {

class ProgressBarTest : public ControlTest {};

QProgressBar* Widget(const ProgressBar& p) { return static_cast<QProgressBar*>(testing_events::WidgetOf(p)); }

TEST_F(ProgressBarTest, ValueStaysInsideTheRangeAndTheBarShowsIt) {
  Form f(u"frmCopy");
  ProgressBar bar(f, u"prgCopy");
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  bar.setMax(7);
  bar.setValue(3);
  EXPECT_EQ(Widget(bar)->maximum(), 7);
  EXPECT_EQ(Widget(bar)->value(), 3);
  EXPECT_FALSE(Widget(bar)->isTextVisible());
  EXPECT_EQ(ErrorOf([&] { bar.setValue(8); }), 380);
  EXPECT_EQ(ErrorOf([&] { bar.setValue(-1); }), 380);
  // An empty or reversed range is refused and leaves the range as it was.
  EXPECT_EQ(ErrorOf([&] { bar.setMax(0); }), 380);
  EXPECT_EQ(ErrorOf([&] { bar.setMin(7); }), 380);
  EXPECT_EQ(bar.Max(), 7);
  // A range that leaves the value outside brings it in.
  bar.setMax(2);
  EXPECT_EQ(bar.Value(), 2);
  bar.setMin(-5);
  bar.setMax(10);
  bar.setMin(5);
  EXPECT_EQ(bar.Value(), 5);
  EXPECT_EQ(Widget(bar)->value(), 5);
  EXPECT_EQ(ErrorOf([&] { bar.setBorderStyle(2); }), 380);
}

TEST_F(ProgressBarTest, ItTakesNoFocusAndCopiesItsStateIntoAnArray) {
  Form f(u"frmCopy");
  ProgressBar bar(f, u"prg", 0);
  bar.setMax(4);
  bar.setValue(1);
  EXPECT_EQ(Widget(bar)->focusPolicy(), Qt::NoFocus);
  std::unique_ptr<platform::Control> c = bar.LoadElement(1);
  auto* second = dynamic_cast<ProgressBar*>(c.get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Max(), 4);
  EXPECT_EQ(second->Value(), 1);
  EXPECT_FALSE(second->Visible());
}

}  // namespace
