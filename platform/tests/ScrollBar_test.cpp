// Scroll bars: the 16-bit numbers, a Max below Min, Change and Scroll.
#include "platform/ScrollBar.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <functional>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/HScrollBar.h"
#include "platform/VScrollBar.h"
#include "runtime/Error.h"

using namespace testing_events;
using platform::Form;
using platform::HScrollBar;
using platform::VScrollBar;

namespace {

// Qt needs its application object before any widget is made, so SetUp provides it. The tests drive
// a bar from both sides, through its properties and through mouse and key events sent to the Qt
// widget, and read an EventLog to see which events the program would get.
class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

// A result of 0 means that nothing was thrown.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// The cast is unchecked, so pass scroll bars only.
QScrollBar* Bar(const platform::Control& c) { return static_cast<QScrollBar*>(WidgetOf(c)); }

// The centre of a part of the bar (an arrow, the track, the thumb).
QPoint Part(QScrollBar* bar, QStyle::SubControl part) {
  // QScrollBar keeps its own option filler protected, so the option is filled by hand. The style
  // places the parts from the range, position and orientation; a field left out would give the
  // wrong spot. Ask again after each move, since the track parts shift with the thumb.
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.subControls = QStyle::SC_All;
  opt.orientation = bar->orientation();
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = bar->sliderPosition();
  opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  opt.upsideDown = bar->invertedAppearance();
  if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar).center();
}

TEST_F(ScrollBarTest, NumbersAreSixteenBitAndValueStaysInTheRange) {
  Form f(u"f");
  HScrollBar hsb(f, u"hsbMap", 0);
  EXPECT_EQ(hsb.Max(), 32767);
  EXPECT_EQ(hsb.Height(), 255);
  // The numbers lie just past a limit: -32769 and 32768 for 16 bits, 0 for a step, and -1 for the
  // value while Min is still 0.
  const std::function<void()> bad[] = {
      [&] { hsb.setMin(-32769); },  [&] { hsb.setMax(32768); },      [&] { hsb.setSmallChange(0); },
      [&] { hsb.setLargeChange(32768); }, [&] { hsb.setValue(32768); }, [&] { hsb.setValue(-1); },
  };
  for (const auto& b : bad) EXPECT_EQ(ErrorOf(b), 380);
  hsb.setMin(-18000);
  hsb.setMax(17999);
  hsb.setValue(-18000);
  EventLog ev;
  // The log is attached after the setup, so it holds only what follows.
  hsb.setEvents(&ev);
  hsb.setMin(-100);  // the value comes along
  EXPECT_EQ(hsb.Value(), -100);
  EXPECT_EQ(ev.Take(), Log{"Change hsbMap(0)"});
  hsb.setValue(-100);  // the same: nothing
  hsb.setMin(-200);
  // Widening the range to -200 leaves the value at -100 inside it, so nothing is reported.
  EXPECT_TRUE(ev.Take().empty());
}

TEST_F(ScrollBarTest, AMaxBelowMinRunsTheOtherWay) {
  Form f(u"f");
  VScrollBar vsb(f, u"vsbMap", 0);
  vsb.Move(0, 0, 255, 3000);
  vsb.setMin(8999);
  vsb.setMax(-9000);
  vsb.setSmallChange(100);
  vsb.setLargeChange(400);
  EXPECT_EQ(vsb.Value(), 8999);  // brought along by Min
  EventLog ev;
  vsb.setEvents(&ev);
  // The bar is shown before any part is located, so that its geometry is settled.
  f.Show();
  QScrollBar* bar = Bar(vsb);
  EXPECT_EQ(bar->sliderPosition(), bar->minimum());  // Min at the top
  // The lower arrow goes towards Max; the track below the thumb by a large change.
  ClickAt(bar, Part(bar, QStyle::SC_ScrollBarAddLine));
  // Towards Max means downwards here: 8999 - 100 = 8899, then two large steps give 8499 and 8099,
  // and the Up key goes back by 100 to 8199.
  EXPECT_EQ(vsb.Value(), 8899);
  ClickAt(bar, Part(bar, QStyle::SC_ScrollBarAddPage));
  EXPECT_EQ(vsb.Value(), 8499);
  Type(bar, Qt::Key_PageDown);
  EXPECT_EQ(vsb.Value(), 8099);
  Type(bar, Qt::Key_Up);
  EXPECT_EQ(vsb.Value(), 8199);
  // Clicks and keys log other events too, so only Change and Scroll are kept.
  Log changes;
  for (const std::string& s : ev.Take())
    if (s.rfind("Change", 0) == 0 || s.rfind("Scroll", 0) == 0) changes.push_back(s);
  // Four copies of one entry: two clicks and two keys give a Change each and no Scroll.
  EXPECT_EQ(changes, Log(4, "Change vsbMap(0)"));
  vsb.setValue(-9000);
  EXPECT_EQ(bar->sliderPosition(), bar->maximum());
  EXPECT_EQ(ErrorOf([&] { vsb.setValue(9000); }), 380);
  // One entry, from the move to -9000; the refused 9000, just beyond Min, reports nothing.
  EXPECT_EQ(ev.Take(), Log{"Change vsbMap(0)"});
}

TEST_F(ScrollBarTest, DraggingTheThumbScrollsThenChangesOnce) {
  Form f(u"f");
  HScrollBar hsb(f, u"hsb");
  hsb.Move(0, 0, 3000, 255);
  hsb.setMax(100);
  EventLog ev;
  hsb.setEvents(&ev);
  f.Show();
  QScrollBar* bar = Bar(hsb);
  const QPoint thumb = Part(bar, QStyle::SC_ScrollBarSlider);
  // The held buttons are the state after the event, so a move still has the left button and the
  // release has none. sendEvent returns once the event is handled, so the log is complete after
  // each call.
  auto send = [&](QEvent::Type t, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(t, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
  };
  send(QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  send(QEvent::MouseMove, thumb + QPoint(30, 0), Qt::LeftButton);
  send(QEvent::MouseMove, thumb + QPoint(60, 0), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, thumb + QPoint(60, 0), Qt::NoButton);
  // How far 60 pixels carry the value depends on the style's thumb and track sizes, so only the
  // direction is checked.
  EXPECT_GT(hsb.Value(), 0);
  Log events;
  for (const std::string& s : ev.Take())
    if (s.rfind("Change", 0) == 0 || s.rfind("Scroll", 0) == 0) events.push_back(s);
  EXPECT_EQ(events, (Log{"Scroll hsb", "Scroll hsb", "Change hsb"}));
  // A new element copies the numbers.
  HScrollBar arr(f, u"arr", 0);
  // Min goes first and takes the value from 0 to 5; with Max at -5 the range is reversed, and the
  // copy must keep both that and the value.
  arr.setMin(5);
  arr.setMax(-5);
  arr.setLargeChange(3);
  auto copy = arr.LoadElement(1);
  // A reference cast throws if the new element is of another type, which fails the test.
  auto& c = dynamic_cast<HScrollBar&>(*copy);
  EXPECT_EQ(c.Min(), 5);
  EXPECT_EQ(c.Max(), -5);
  EXPECT_EQ(c.LargeChange(), 3);
  EXPECT_EQ(c.Value(), 5);
}

}  // namespace
