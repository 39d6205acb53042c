// The aircraft's integration step and its limits.
#include "mapextras/CAirPlane.h"

#include <gtest/gtest.h>

#include <cmath>

using mapextras::CAirPlane;

namespace {

// One step with the given controls; answers the step the aircraft used.
double Step(CAirPlane& a, double power, double turn, double pitch, double dt, double km = 0) {
  a.TimerWork(power, turn, pitch, dt, km);
  a.Overchk();
  return dt;
}

TEST(CAirPlane, TopSpeedByAltitude) {
  struct Case {
    double kodo, top;
  };
  const Case cases[] = {{0, 17000},           {10000, 17000},  {10001, 51003.4},
                        {200000, 680000},     {-100, 16660},   {150000, 527000}};
  CAirPlane a;
  for (const Case& c : cases) {
    a.setKodo(c.kodo);
    EXPECT_NEAR(a.MaxSpeedbyKODO(), c.top, 1e-6) << c.kodo;
  }
}

TEST(CAirPlane, AStepKeepsSpeedAltitudeBankAndHeadingInTheirLimits) {
  // Each row: the state before, the controls, what must hold after one
  // step of 0.1 s.
  struct Case {
    const char* what;
    double kodo, hspd, vspd, houi, hed, bank;
    double power, turn, pitch;
    double minKodo, maxKodo, maxHspd, maxAbsBank;
  };
  const Case cases[] = {
      {"low and falling stops at 100 m", 100.5, 0, -500, 0, 0, 0, 0, 0, 0, 100, 100, 1e9, 80},
      {"ceiling at 200 km", 199999, 400000, 5000, 0, 45, 0, 100, 0, 45, 200000, 200000, 1e9, 80},
      {"speed held by the altitude's ceiling", 1000, 30000, 0, 0, 0, 0, 100, 0, 0, 0, 1e9,
       1000 * 1000 / 340.0 + 50 * 340, 80},
      {"bank clamped", 5000, 3000, 0, 0, 0, 200, 50, 0, 0, 0, 1e9, 1e9, 80},
      {"pitch limited", 5000, 3000, 0, 0, 60, 0, 50, 0, 90, 0, 1e9, 1e9, 80},
  };
  for (const Case& c : cases) {
    CAirPlane a;
    a.setPx(1390000);
    a.setPy(350000);
    a.setKodo(c.kodo);
    a.setHspd(c.hspd);
    a.setVspd(c.vspd);
    a.setHoui(c.houi);
    a.setHed(c.hed);
    a.setBank(c.bank);
    Step(a, c.power, c.turn, c.pitch, 0.1);
    EXPECT_GE(a.kodo(), c.minKodo) << c.what;
    EXPECT_LE(a.kodo(), c.maxKodo) << c.what;
    EXPECT_LE(a.Hspd(), c.maxHspd + 1e-9) << c.what;
    EXPECT_LE(std::fabs(a.Bank()), c.maxAbsBank) << c.what;
    EXPECT_LE(std::fabs(a.Hed()), 45) << c.what;
    EXPECT_GE(a.houi(), 0) << c.what;
    EXPECT_LT(a.houi(), 360) << c.what;
  }
}

TEST(CAirPlane, ALandingAtTheLowestAltitudeStopsTheFall) {
  for (double start : {100.5, 100.0}) {
    CAirPlane a;
    a.setKodo(start);
    a.setVspd(-50);
    Step(a, 0, 0, 0, 0.1);
    EXPECT_EQ(a.kodo(), 100) << start;
    EXPECT_EQ(a.Vspd(), 0) << start;
  }
}

TEST(CAirPlane, ATooSmallStepRunsAsOneMillisecond) {
  for (double dt : {0.0, -1.0, std::nan("")}) {
    CAirPlane a;
    a.setKodo(1000);
    EXPECT_EQ(Step(a, 50, 0, 0, dt), 0.001);
  }
}

TEST(CAirPlane, WithoutPowerTheSpeedFallsInStepsAndSnapsToZero) {
  CAirPlane a;
  a.setKodo(5000);
  a.setHspd(10);
  const double dt = 0.1, step = 98 * dt * 1.35 * dt;  // a x 1.35 x dt in the lowest band
  Step(a, 0, 0, 0, dt);
  EXPECT_NEAR(a.Hspd(), 10 - step, 1e-12);
  a.setHspd(98 * dt * 1.5 * dt / 2);  // within a x 1.5 x dt of the target
  Step(a, 0, 0, 0, dt);
  EXPECT_EQ(a.Hspd(), 0);
}

TEST(CAirPlane, TheTurnRateRisesByItsStepAndStopsWithoutDemand) {
  CAirPlane a;
  a.setKodo(5000);
  double previous = a.houi();
  // Demand 30 degrees, dt 0.01, no route: the rate grows by 0.02 a step,
  // so the heading grows by 0.0002, 0.0004, 0.0006 ...
  for (int i = 1; i <= 3; ++i) {
    Step(a, 0, 30, 0, 0.01);
    EXPECT_NEAR(a.houi() - previous, 0.02 * i * 0.01, 1e-12) << i;
    previous = a.houi();
  }
  EXPECT_EQ(a.Bank(), 0);  // below a degree a second the bank reads 0
  Step(a, 0, 0, 0, 0.01);
  EXPECT_EQ(a.houi(), previous);
}

TEST(CAirPlane, EdgesOfTheWorld) {
  CAirPlane a;
  a.setPy(900010);
  a.setPx(100000);
  a.setHoui(10);
  a.Overchk();
  EXPECT_EQ(a.py(), 899990);
  EXPECT_EQ(a.houi(), 190);
  EXPECT_EQ(a.px(), 1900000 - 3600000);
  CAirPlane b;
  b.setPx(1800003);
  b.Overchk();
  EXPECT_EQ(b.px(), -1800000);
  // A heading of any size comes back into a turn at once.
  b.setHoui(-725);
  b.Overchk();
  EXPECT_EQ(b.houi(), 355);
  b.setHoui(1e300);
  b.Overchk();
  EXPECT_GE(b.houi(), 0);
  EXPECT_LT(b.houi(), 360);
}

TEST(CAirPlane, TheNorthboundAircraftMovesByATenthOfItsSpeed) {
  CAirPlane a;
  a.setKodo(100000);
  a.setHspd(1000);
  a.setPy(0);
  Step(a, 100 * 1000 / a.MaxSpeedbyKODO(), 0, 0, 1);
  EXPECT_NEAR(a.py(), 100, 1);
  EXPECT_EQ(a.px(), 0);
}

}  // namespace
