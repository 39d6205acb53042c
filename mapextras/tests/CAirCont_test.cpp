// The flight controller: the timer step paced by the clock, the autopilot
// law and its limits, routes and their arrival, the palette cycle.
#include "mapextras/CAirCont.h"

#include <gtest/gtest.h>

#include "geo/CKyoho.h"
#include "runtime/Clock.h"

using mapextras::CAirCont;

namespace {

class Controller : public ::testing::Test {
 protected:
  runtime::FakeClock clock;
  runtime::ScopedClock scope{clock};
  CAirCont c;
  // One timer step 100 ms after the last.
  int16_t Tick(uint32_t ms = 100) {
    clock.ticks += ms;
    return c.TimerWork();
  }
};

TEST_F(Controller, ManualFlightDoesNotMoveAndAnswersOnlyAfterAnInput) {
  clock.ticks = 5000;
  c.ap().setKodo(1000);
  c.ap().setPx(1390000);
  EXPECT_EQ(Tick(), 0);
  EXPECT_EQ(Tick(), 0);
  c.AutoCont_cmdB(3);
  EXPECT_EQ(Tick(), 104);
  EXPECT_EQ(Tick(), 0);
  EXPECT_EQ(c.ap().px(), 1390000);
  c.setGakaku(120);
  EXPECT_EQ(Tick(), 104);
}

TEST_F(Controller, TheAutopilotFliesToItsTargets) {
  clock.ticks = 0xFFFFFF00u;  // across the clock's wrap
  c.setAutomode(1);
  c.ap().setPx(1390000);
  c.ap().setPy(350000);
  c.ap().setKodo(1000);
  c.ap().setHspd(3 * 340);
  c.setAutospeed(3 * 340);
  c.setAutohoui(90);
  c.setAutokodo(3000);
  EXPECT_EQ(Tick(0), 104);  // the first step has no time yet
  for (int i = 0; i < 600; ++i) EXPECT_EQ(Tick(), 104);
  // Turned toward the east, climbed, and flown on.
  EXPECT_GT(c.ap().houi(), 45);
  EXPECT_LT(c.ap().houi(), 135);
  EXPECT_GT(c.ap().px(), 1390000);
  EXPECT_GT(c.ap().kodo(), 1000);
  EXPECT_GT(c.pwc(), 0);
  EXPECT_TRUE(c.bankchange());
}

TEST_F(Controller, TargetsAreLimited) {
  struct Case {
    double houi, kodo, expectHoui, expectKodo;
  };
  const Case cases[] = {{365, 50, 5, 100}, {-10, 300000, 350, 200000}};
  for (const Case& k : cases) {
    CAirCont a;
    a.setAutomode(1);
    a.ap().setKodo(1000);
    a.setAutohoui(k.houi);
    a.setAutokodo(k.kodo);
    a.setAutospeed(-5);
    a.TimerWork();
    EXPECT_EQ(a.Autohoui(), k.expectHoui);
    EXPECT_EQ(a.Autokodo(), k.expectKodo);
    EXPECT_EQ(a.Autospeed(), 0);
    EXPECT_GE(a.pwc(), 0);
    EXPECT_LE(a.pwc(), 100);
  }
}

TEST_F(Controller, ARouteStartsOnItsFirstPointAndArrivesAtItsLast) {
  clock.ticks = 1000;
  double kodo = 3000;
  int32_t seconds = 600;
  ASSERT_TRUE(c.KoroStart(u"350000,1390000,360000,1400000,", kodo, seconds));
  EXPECT_EQ(c.automode(), 3);
  EXPECT_EQ(c.ap().px(), 1390000);
  EXPECT_EQ(c.ap().kodo(), 3000);
  EXPECT_GT(c.Autohoui(), 0);
  EXPECT_LT(c.Autohoui(), 90);  // toward the north-east
  // About 143 km in 600 s: 238 speed units a ... second per 1000.
  EXPECT_NEAR(c.Autospeed(), 143.0 / 600 * 1000, 5);
  int16_t r = 0;
  int steps = 0;
  for (; steps < 20000 && r != 21; ++steps) r = Tick(1000);
  EXPECT_EQ(r, 21);
  // Arrived within the radius of its speed: 1 km plus 2/3 km a Mach.
  double km = 0, az = 0;
  geo::CKyoho::GetKyoriHoui(c.ap().px(), c.ap().py(), 1400000, 360000, km, az);
  EXPECT_LT(km, c.ap().Speed() / 340 / 1.5 + 1 + 1);
}

TEST_F(Controller, RoutesOfLessThanTwoPointsOrNoNumbersStartNothing) {
  double kodo = 1000;
  int32_t seconds = 60;
  for (const char16_t* text : {u"", u"350000,1390000,", u"350000,1e12,360000,1400000,"}) {
    CAirCont a;
    EXPECT_FALSE(a.KoroStart(text, kodo, seconds)) << std::u16string(text).size();
    EXPECT_EQ(a.automode(), 0);
  }
}

TEST_F(Controller, WithoutAFlightTimeTheRouteFliesAtTheTargetSpeed) {
  c.setAutospeed(680);
  double kodo = 5000;
  int32_t seconds = 0;
  ASSERT_TRUE(c.KoroStart(u"350000,1390000,360000,1400000,", kodo, seconds));
  EXPECT_EQ(c.Autospeed(), 680);
  EXPECT_EQ(c.ap().Hspd(), 680);
  // Above 4,000 m the power counts from (5 + 50) x 340.
  EXPECT_NEAR(c.pwc(), 680 * 100 / (55 * 340.0), 1e-9);
}

TEST_F(Controller, TheFlightPaletteCyclesAndARouteKeepsTheFirst) {
  c.setAutomode(1);
  c.ap().setKodo(1000);
  clock.ticks = 10;
  c.TimerWork();
  EXPECT_EQ(c.MapHyoji_Colset(u"ap00.pal", u""), u"s_fv01.pal");  // weather 0
  EXPECT_EQ(c.MapHyoji_Colset(u"s_fv01.pal", u""), u"s_fv01.pal");
  // 200 seconds on: step 32 of the 48, palette 6.
  clock.ticks += 200000;
  c.TimerWork();
  EXPECT_EQ(c.MapHyoji_Colset(u"s_fv01.pal", u""), u"s_fv06.pal");
  // Past 300 seconds the cycle starts again.
  clock.ticks += 101000;
  c.TimerWork();
  const auto name = c.MapHyoji_Colset(u"s_fv06.pal", u"");
  EXPECT_NE(name, u"s_fv06.pal");
  CAirCont route;
  route.setAutomode(3);
  EXPECT_EQ(route.MapHyoji_Colset(u"ap00.pal", u""), u"s_fv01.pal");
}

TEST_F(Controller, ViewAngleSteps) {
  c.setGakaku(70);
  c.Gakaku_Kakushuku(1);
  EXPECT_EQ(c.Gakaku(), 60);
  c.setGakaku(170);
  c.Gakaku_Kakushuku(2);
  EXPECT_EQ(c.Gakaku(), 180);
  c.setGakaku(135);
  EXPECT_NEAR(c.Gakakus(), 46.19, 0.01);
}

TEST_F(Controller, RandomCruisePicksATargetAtOnceAndThenWaits) {
  c.setAutomode(2);
  c.ap().setPx(1390000);
  c.ap().setPy(357000);  // over Japan: 1 to 10 Mach, below 10 km
  c.ap().setKodo(3000);
  clock.ticks = 7;
  c.TimerWork();
  const double speed = c.Autospeed();
  EXPECT_GE(speed, 340);
  EXPECT_LE(speed, 3400);
  EXPECT_LE(c.Autokodo(), 10000);
  Tick(20000);  // 20 s: still the same target
  EXPECT_EQ(c.Autospeed(), speed);
}

}  // namespace
