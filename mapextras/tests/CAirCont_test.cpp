// The flight controller: the timer step paced by the clock, the autopilot
// law and its limits, routes and their arrival, the palette cycle.
#include "mapextras/CAirCont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geo/CKyoho.h"
#include "runtime/Clock.h"
#include "runtime/Number.h"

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

// The random cruise with its random numbers scripted: the first step picks
// its target at once. The numbers are drawn in this order: the interval,
// b, the heading's a, the seventh rule's own number (only there), and over
// Japan the altitude's.
TEST_F(Controller, TheRandomCruiseByItsRules) {
  struct Case {
    const char* rule;
    int32_t px, py;
    double houi;                // the aircraft's heading
    std::vector<float> rnd;     // interval, b, a, [7th], [altitude]
    double autohoui, autokodo;  // the targets
    double mach;                // the target speed in Mach
  };
  const Case cases[] = {
      // Over Japan: 1 to 10 Mach below about 10 km.
      {"5: south-east, Sea of Japan side", 1310000, 355000, 0, {0.5f, 0.5f, 0.75f, 0.25f}, 165, 5250, 5.5},
      {"6: north-west, Pacific side", 1430000, 410000, 0, {0.5f, 0.5f, 0.75f, 0.25f}, 345, 5250, 5.5},
      {"7: the middle follows the heading", 1395000, 365000, 100, {0.5f, 0.5f, 0.75f, 0.25f, 0.5f}, 70, 5000, 5.5},
      {"7: past north comes round", 1395000, 365000, 350, {0.5f, 0.25f, 0.75f, 0.875f, 0.125f}, 35, 3125, 3.25},
      // Elsewhere: 10 to 100 Mach between 10 and 100 km.
      {"1: west of 130 E", 1000000, 350000, 0, {0.5f, 0.5f, 0.75f}, 120, 55000, 55},
      {"2: east of 145 E", 1600000, 350000, 0, {0.5f, 0.5f, 0.75f}, 300, 55000, 55},
      {"3: south of 30 N", 1400000, 100000, 0, {0.5f, 0.5f, 0.0f}, 300, 55000, 55},
      {"4: north of 45 N", 1400000, 500000, 0, {0.5f, 0.5f, 0.75f}, 210, 55000, 55},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rule);
    runtime::ScopedRnd rnd(k.rnd);
    CAirCont a;
    a.setAutomode(2);
    a.ap().setPx(k.px);
    a.ap().setPy(k.py);
    a.ap().setHoui(k.houi);
    a.ap().setKodo(60000);  // high enough for every target speed
    EXPECT_EQ(a.TimerWork(), 104);
    EXPECT_DOUBLE_EQ(a.Autohoui(), k.autohoui);
    EXPECT_NEAR(a.Autokodo(), k.autokodo, 1e-6);
    EXPECT_NEAR(a.Autospeed() / a.ap().Maph(), k.mach, 1e-6);
  }
}

// The next random target comes after the interval drawn (30 to 60 s).
TEST_F(Controller, TheNextRandomTargetAfterItsInterval) {
  runtime::ScopedRnd rnd({0.5f, 0.5f, 0.75f, 0.25f});  // 45 s; heading 165 at first
  c.setAutomode(2);
  c.ap().setPx(1310000);
  c.ap().setPy(355000);
  c.ap().setKodo(8000);
  Tick(0);
  EXPECT_DOUBLE_EQ(c.Autohoui(), 165);
  c.setAutohoui(10);
  Tick(44000);
  EXPECT_NEAR(c.Autohoui(), 10, 1e-9);  // not yet
  Tick(1500);
  EXPECT_NE(c.Autohoui(), 10);  // 45.5 s after the first
}

// The flight-view palette: the evening and night steps by their table, the
// day by the weather value drawn at step 30, 31 or 47, in its bands.
TEST_F(Controller, TheWeatherBandsOfTheFlightViewPalette) {
  struct Case {
    float weather;
    const char16_t* day;
  };
  const Case cases[] = {
      {0.59375f, u"s_fv01.pal"},   {0.625f, u"s_fv02.pal"},       {0.875f, u"s_fv02.pal"},
      {0.984375f, u"s_fv03.pal"},  {0.9921875f, u"s_fv04.pal"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.weather);
    runtime::ScopedRnd rnd({k.weather});
    CAirCont a;
    uint32_t t = 0;
    auto after = [&](uint32_t ms) {
      clock.ticks = t += ms;
      a.TimerWork();
      return a.MapHyoji_Colset(u"now.pal", u"");
    };
    EXPECT_EQ(after(0), u"s_fv01.pal");         // step 0, weather 0
    EXPECT_EQ(after(190000), u"s_fv05.pal");    // step 30: the weather drawn
    EXPECT_EQ(after(70000), u"s_fv10.pal");     // 260 s: step 41
    EXPECT_EQ(after(50000), k.day);             // past 300 s: step 0 again
    EXPECT_EQ(after(1000), u"now.pal");          // the same palette: the name as it was
  }
}

// A route point counts as reached within 1 km plus two thirds of a
// kilometre per Mach: 3 km at 3 Mach, 2 km at 1.5 Mach.
TEST_F(Controller, ARoutePointIsReachedWithinItsRadius) {
  struct Case {
    double speed, km;
    int16_t answer;
  };
  // One LHT unit of latitude is 11.13 m on the globe of the distances.
  const Case cases[] = {
      {1020, 2.95, 21}, {1020, 3.05, 104}, {510, 1.95, 21}, {510, 2.05, 104},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.speed) + " " + std::to_string(k.km));
    CAirCont a;
    double dist = 0, az = 0;
    int32_t dy = 0;
    while (dist < k.km) geo::CKyoho::GetKyoriHoui(1390000, 350000, 1390000, 350000 + ++dy, dist, az);
    const runtime::ustring route = u"350000,1390000," + runtime::CStr(350000 + dy) + u",1390000,";
    double kodo = 1000;
    int32_t seconds = 0;
    ASSERT_TRUE(a.KoroStart(route, kodo, seconds));
    a.ap().setHspd(k.speed);
    a.ap().setVspd(0);
    ASSERT_NEAR(a.ap().Speed(), k.speed, 1e-9);
    EXPECT_EQ(a.TimerWork(), k.answer);  // the first step: no time, no way flown
  }
}

}  // namespace
