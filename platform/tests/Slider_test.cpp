// Sliders: the range and value rules, Change for the program's values, and
// Scroll then Change for the person's moves.
#include "platform/Slider.h"

#include <gtest/gtest.h>

#include <QSlider>

#include "CommonControls.h"
#include "EventLog.h"

using namespace testing_controls;
using namespace testing_events;
using platform::Form;
using platform::Slider;

namespace {

class SliderTest : public ControlTest {};

QSlider* Widget(const Slider& s) { return static_cast<QSlider*>(WidgetOf(s)); }

TEST_F(SliderTest, TheProgramsValueRaisesChangeOnlyWhenItIsAnother) {
  Form f(u"frmMap");
  Slider sld(f, u"sldM");
  EventLog ev;
  sld.setEvents(&ev);
  sld.setMax(80);
  EXPECT_EQ(ev.Take(), Log{});
  sld.setValue(40);
  sld.setValue(40);
  EXPECT_EQ(ev.Take(), Log{"Change sldM"});
  EXPECT_EQ(Widget(sld)->value(), 40);
  EXPECT_EQ(ErrorOf([&] { sld.setValue(81); }), 380);
  EXPECT_EQ(ErrorOf([&] { sld.setValue(-1); }), 380);
  EXPECT_EQ(ErrorOf([&] { sld.setTickStyle(4); }), 380);
  EXPECT_EQ(ErrorOf([&] { sld.setSmallChange(-1); }), 380);
  // A range that leaves the value outside brings it in.
  sld.setMax(30);
  EXPECT_EQ(sld.Value(), 30);
  EXPECT_EQ(ev.Take(), Log{"Change sldM"});
  // Min above Max runs the other way.
  sld.setMin(50);
  EXPECT_EQ(sld.Value(), 30);
  sld.setValue(45);
  EXPECT_EQ(sld.Value(), 45);
  EXPECT_TRUE(Widget(sld)->invertedAppearance());
}

TEST_F(SliderTest, ThePersonsMovesRaiseScrollAndThenChange) {
  Form f(u"f");
  Slider sld(f, u"sld");
  sld.setMax(80);
  EventLog ev;
  sld.setEvents(&ev);
  f.Show();
  Type(Widget(sld), Qt::Key_Right);
  EXPECT_EQ(sld.Value(), 1);
  EXPECT_EQ(ev.Take(), (Log{"KeyDown sld 39", "Scroll sld", "Change sld"}));
  Type(Widget(sld), Qt::Key_PageUp);
  EXPECT_EQ(sld.Value(), 6);
  ev.Take();
  // A drag: Scroll at every step, Change when the thumb is let go.
  QSlider* s = Widget(sld);
  s->setSliderDown(true);
  s->setSliderPosition(10);
  s->setSliderPosition(12);
  EXPECT_EQ(ev.Take(), (Log{"Scroll sld", "Scroll sld"}));
  s->setSliderDown(false);
  EXPECT_EQ(ev.Take(), Log{"Change sld"});
  EXPECT_EQ(sld.Value(), 12);
}

}  // namespace
