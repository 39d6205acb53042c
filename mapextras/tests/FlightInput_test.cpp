// The flight controller's input: the mouse on the flight view in manual
// and autopilot flight, the panel's buttons and input boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "mapextras/CAirCont.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"

using mapextras::CAirCont;

namespace {

class FlightInput : public ::testing::Test {
 protected:
  FlightInput() {
    // Without a border the inner area keeps the full outer size.
    pic.setBorderStyle(0);
    pic.setScaleMode(platform::vbPixels);
    // The form measures in twips, 15 to a pixel, so the picture is 400 x 400 pixels with its
    // centre at (200, 200); the expected values in the tests rest on that size.
    pic.Move(0, 0, 400 * 15, 400 * 15);
    c.setGakaku(135);
    c.ap().setKodo(8000);
    c.setAutokodo(8000);
  }
  // Scripted answers live outside the fixture, so one left over would reach the next test.
  ~FlightInput() override { platform::ClearScriptedAnswers(); }
  // Mode 0 is a press, 1 a move and 2 a release; button 0 makes it a move with nothing held.
  int16_t Mouse(int16_t mode, double x, double y, int16_t button = 1) {
    return c.Picfly_mouse(mode, button, 0, x, y, pic);
  }
  platform::Form form{u"frmFly"};
  platform::PictureBox pic{form, u"picMap"};
  CAirCont c;
};

TEST_F(FlightInput, ManualPressesInTheEdgeStripsSetTheAltitude) {
  struct Case {
    double x;
    bool kodo;
  };
  // Each pair straddles a strip's inner edge: 11 and 383 still lie in a strip, 12 and 382 just
  // outside.
  const Case cases[] = {{11, true}, {12, false}, {382, false}, {383, true}};
  for (const Case& k : cases) {
    // The previous case may have moved the target, so both altitudes start again from 1000.
    c.setAutokodo(1000);
    c.ap().setKodo(1000);
    EXPECT_EQ(Mouse(0, k.x, 200), 1) << k.x;
    // Held 50 below the press on a 400-high picture: ln(1000) x 125 more
    // at every move, in the edge strips only.
    Mouse(1, k.x, 250);
    // ln(1000) is about 6.908, so the one move in a strip adds about 863.5; outside the strips the
    // target stays at 1000.
    const double added = k.kodo ? std::log(1000.0) * 125 : 0;
    EXPECT_NEAR(c.Autokodo(), 1000 + added, 1e-6) << k.x;
    Mouse(2, k.x, 250);
  }
  Mouse(1, 384, 10, 0);
  EXPECT_EQ(pic.ToolTipText(), u"");
  Mouse(1, 385, 10, 0);
  EXPECT_EQ(pic.ToolTipText(), u"高度設定");
}

TEST_F(FlightInput, AManualMapDragMovesTheAircraftAlongItsHeading) {
  c.ap().setPx(1390000);
  c.ap().setPy(350000);
  EXPECT_EQ(Mouse(0, 200, 100), 1);
  EXPECT_EQ(Mouse(1, 200, 200), 3);
  EXPECT_EQ(c.ap().py(), 352000);  // 100 of 400 at 8,000 m: 2,000 LHT north
  EXPECT_EQ(c.ap().px(), 1390000);
  EXPECT_EQ(Mouse(2, 200, 200), 2);
}

TEST_F(FlightInput, TheAutopilotStickSetsHeadingAndAltitudeWithItsCursor) {
  c.setAutomode(1);
  c.ap().setHoui(100);
  struct Case {
    double x, y;
    double houi, kodo;
    int cursor;
  };
  // Offsets count from the centre: 200 pixels to the right add 30 to heading 100, and 200 up add
  // 5000 to altitude 8000. The cursor numbers lie as on a number pad: 115 centre, 116 right, 118
  // up, 111 lower left.
  const Case cases[] = {
      {200, 200, 100, 8000, 115},
      {400, 200, 130, 8000, 116},
      {200, 0, 100, 13000, 118},
      {0, 400, 70, 3000, 111},
  };
  for (const Case& k : cases) {
    Mouse(1, k.x, k.y, 0);
    EXPECT_NEAR(c.Autohoui(), k.houi, 1e-9) << k.x << "," << k.y;
    EXPECT_NEAR(c.Autokodo(), k.kodo, 1e-9) << k.x << "," << k.y;
    EXPECT_EQ(pic.MousePointer(), platform::vbCustom);
    EXPECT_EQ(110 + c.CursorNo(), k.cursor) << k.x << "," << k.y;
  }
  // The other style climbs with the mouse below the centre.
  c.setMouse_St(1);
  // In the first style this height gives 8000 - 5000 = 3000; here the sign is turned round.
  Mouse(1, 200, 400, 0);
  EXPECT_NEAR(c.Autokodo(), 13000, 1e-9);
}

TEST_F(FlightInput, TheAutopilotPowerDrag) {
  c.setAutomode(1);
  c.ap().setKodo(1000);
  c.setAutospeed(c.ap().Speed());
  EXPECT_EQ(Mouse(0, 200, 200), 0);
  // pwc starts at 0 here; drag up by 30 and 100.
  Mouse(1, 200, 170);
  // The power grows by one for each pixel above the press: 200 - 170 = 30.
  EXPECT_EQ(c.pwc(), 30);
  Mouse(1, 200, 100);
  EXPECT_EQ(c.pwc(), 100);
  Mouse(1, 200, 50);
  EXPECT_EQ(c.pwc(), 150);  // until the next step limits it
  c.TimerWork();
  EXPECT_LE(c.pwc(), 100);
}

TEST_F(FlightInput, PanelSteps) {
  struct Case {
    int16_t button;
    double speedMach, houi, kodo;
    double expectMach, expectHoui, expectKodo;
  };
  // A step goes to the next round mark, not by a fixed amount: Mach 9.5 rises to 10 but 10 rises
  // to 20, and 10 falls to 9. Headings go to tens (123.4 to 130), altitudes by the size of the
  // number (950 to 1000, 1000 to 2000 or down to 900).
  const Case cases[] = {
      {0, 9.5, 0, 1000, 10, 0, 1000},   {0, 10, 0, 1000, 20, 0, 1000},
      {1, 15, 0, 1000, 10, 0, 1000},    {1, 10, 0, 1000, 9, 0, 1000},
      {3, 0, 123.4, 1000, 0, 130, 1000}, {2, 0, 5, 1000, 0, 0, 1000},
      {4, 0, 0, 950, 0, 0, 1000},       {4, 0, 0, 1000, 0, 0, 2000},
      {5, 0, 0, 12000, 0, 0, 10000},    {5, 0, 0, 1000, 0, 0, 900},
  };
  for (const Case& k : cases) {
    // A fresh controller for each row keeps one step from feeding the next.
    CAirCont a;
    a.setAutomode(1);
    // The aircraft's own altitude differs from every target in the table, so a step that started
    // from it would show.
    a.ap().setKodo(5000);
    a.setAutospeed(k.speedMach * 340);
    a.setAutohoui(k.houi);
    a.setAutokodo(k.kodo);
    a.AutoCont_cmdB(k.button);
    EXPECT_NEAR(a.Autospeed() / 340, k.expectMach, 1e-9) << k.button << " " << k.speedMach;
    EXPECT_NEAR(a.Autohoui(), k.expectHoui, 1e-9) << k.button << " " << k.houi;
    EXPECT_NEAR(a.Autokodo(), k.expectKodo, 1e-9) << k.button << " " << k.kodo;
  }
}

TEST_F(FlightInput, InputBoxesSetTheTargetsAndManualFlightTakesThemAtOnce) {
  // Taking the records empties them, so the count of four below covers this test alone.
  platform::TakeDialogRecords();
  platform::QueueInputBoxAnswer(u"3");
  c.AutoCont_Lbl(0);
  EXPECT_EQ(c.Autospeed(), 3 * 340);
  platform::QueueInputBoxAnswer(u"east");  // no number: 0
  // A heading other than 0 beforehand shows that the answer really was stored as 0.
  c.setAutohoui(45);
  c.AutoCont_Lbl(1);
  EXPECT_EQ(c.Autohoui(), 0);
  platform::QueueInputBoxAnswer(std::nullopt);  // cancelled: unchanged
  c.AutoCont_Lbl(2);
  EXPECT_EQ(c.Autokodo(), 8000);
  platform::QueueInputBoxAnswer(u"12.5");
  c.AutoCont_Lbl(2);
  EXPECT_EQ(c.Autokodo(), 12500);
  EXPECT_EQ(c.ap().kodo(), 12500);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].prompt, u"0-200(Maph)");
  EXPECT_EQ(boxes[0].title, u"速度");
  EXPECT_EQ(boxes[1].title, u"方位");
  EXPECT_EQ(boxes[2].prompt, u"0-200(km)");
  EXPECT_EQ(boxes[2].title, u"高度");
  // The third box is the cancelled one, opened while the target was still 8000 m, hence 8 km.
  EXPECT_EQ(boxes[2].defaultText, u"8");
}

}  // namespace
