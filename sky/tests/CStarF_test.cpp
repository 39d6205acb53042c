// The sky engine's model: time and sidereal time, the zone hours, the
// observer with its datum, the view, the sky geometry and the settings.
// The composite control is the stand-in of FakeBox.h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "FakeBox.h"
#include "hostkit/WinIni.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "sky/CStarF.h"

namespace {

using sky::CStarF;
namespace fs = std::filesystem;

class CStarFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = sky_test::TestFolder("sky-model");
    setenv("ZARVO_WINDIR", dir_.c_str(), 1);
  }
  fs::path dir_;
  sky_test::ScopedFakeBox box_;
};

// Greenwich mean sidereal time (IAU 1982), degrees, for a JD in UT.
double Gmst(double jd) {
  const double t = (jd - 2451545.0) / 36525;
  double g = std::fmod(280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t * t -
                           t * t * t / 38710000,
                       360.0);
  return g < 0 ? g + 360 : g;
}

double Lst(const CStarF& f) {
  double lst = std::fmod(-f.ZenithX() / 10000.0, 360.0);
  return lst < 0 ? lst + 360 : lst;
}

double AngleDiff(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST_F(CStarFTest, TheZenithIsTheLocalSiderealTime) {
  CStarF f(nullptr);
  f.setTimeZone(1);
  f.setObserver(0, 0);
  f.setYMD(36525);
  f.setStime(0);
  f.CalcZenith();
  EXPECT_EQ(f.ZenithX(), -989783);  // -0.2749397 of a turn
  EXPECT_EQ(f.ZenithY(), 0);

  // Published: 1987 April 10, 0 h UT, 13h10m46.3668s; 19:21 UT, 8h34m57.0896s.
  struct Case {
    int serial;
    double f, lst;
  } cases[] = {{31877, 0.0, (13 + 10 / 60.0 + 46.3668 / 3600) * 15},
               {31877, (19 + 21 / 60.0) / 24, 128.7378734}};
  for (const Case& c : cases) {
    f.setYMD(c.serial);
    f.setStime(c.f);
    f.CalcZenith();
    EXPECT_LT(AngleDiff(Lst(f), c.lst), 0.03) << c.f;
  }
  // Within the decades around now, against the standard formula, with a
  // longitude; the linear model drifts by some 0.0014 deg a year from 2000.
  f.setObserver(1397700, 356800);
  for (int serial : {36526, 40000, 43831, 45658, 47484}) {
    f.setYMD(serial);
    f.setStime(21.0 / 24);
    f.setTimeZone(2);
    f.CalcZenith();  // zone 0 still: UT 21:00
    EXPECT_LT(AngleDiff(Lst(f), Gmst(serial + 2415018.5 + 21.0 / 24) + 139.77), 0.05) << serial;
  }
}

TEST_F(CStarFTest, TheTimeOfDayRollsOver) {
  CStarF f(nullptr);
  struct Case {
    double t, stored;
    int days;
  } cases[] = {{1.25, 0.25, 1}, {2.5, 1.5, 1}, {-0.25, 1 - 1 / 86400.0, -1}, {0.5, 0.5, 0}};
  for (const Case& c : cases) {
    f.setYMD(40000);
    f.setStime(c.t);
    EXPECT_DOUBLE_EQ(f.Stime(), c.stored) << c.t;
    EXPECT_EQ(f.YMD(), 40000 + c.days) << c.t;
  }
  EXPECT_NEAR(1 - 1 / 86400.0, 0.999988425925926, 1e-15);
}

TEST_F(CStarFTest, ZoneHoursFromTheClockCountTheirMinutes) {
  struct Case {
    runtime::DateTime utc, local;
    double hours;
  } cases[] = {
      {{2024, 3, 31, 23, 0}, {2024, 4, 1, 8, 0}, 9},
      {{2024, 4, 1, 3, 0}, {2024, 3, 31, 22, 0}, -5},
      {{2024, 4, 2, 3, 0}, {2024, 4, 1, 22, 0}, -5},
      {{2024, 12, 31, 20, 0}, {2025, 1, 1, 1, 30}, 5.5},  // a half-hour zone across a year
      {{2024, 1, 1, 3, 0}, {2024, 1, 3, 3, 0}, 0},          // no zone is two days off
  };
  for (const Case& c : cases) {
    runtime::FakeClock clock;
    clock.utcTime = c.utc;
    clock.localTime = c.local;
    runtime::ScopedClock use(clock);
    EXPECT_DOUBLE_EQ(CStarF::ZoneHoursFromClock(), c.hours) << c.local.day << " " << c.local.hour;
    CStarF f(nullptr);
    f.setTimeZone(1);
    EXPECT_EQ(f.ZoneHours(), 0);
    f.setTimeZone(0);
    EXPECT_DOUBLE_EQ(f.ZoneHours(), c.hours);
    f.setTimeZone(2);  // other modes keep the hours
    EXPECT_EQ(f.TimeZone(), 2);
    EXPECT_DOUBLE_EQ(f.ZoneHours(), c.hours);
  }
}

TEST_F(CStarFTest, ObserverAndDatum) {
  CStarF f(nullptr);
  const int32_t x0 = f.KanPx(), y0 = f.KanPy();
  f.SetPosbyIdoKdo(u"35.2133");  // no comma: nothing changes
  EXPECT_EQ(f.KanPx(), x0);
  EXPECT_THROW(f.SetPosbyIdoKdo(u"north,138.4403"), runtime::Error);
  EXPECT_EQ(f.KanPy(), y0);
  f.SetPosbyIdoKdo(u"35.2133,138.4403");
  int16_t d, m, s, kd, km, ks;
  f.Getpos(d, m, s, kd, km, ks);
  EXPECT_EQ((std::array<int16_t, 6>{d, m, s, kd, km, ks}),
            (std::array<int16_t, 6>{35, 21, 33, 138, 44, 3}));

  // With the host in the Tokyo datum the engine works in WGS84 and answers back in Tokyo.
  f.setSokuchi(1);
  f.SetPos(35, 40, 0, 139, 45, 0);
  EXPECT_NE(f.KanPy(), 35 * 10000 + 6667);
  f.Getpos(d, m, s, kd, km, ks);
  EXPECT_EQ((std::array<int16_t, 6>{d, m, s, kd, km, ks}),
            (std::array<int16_t, 6>{35, 40, 0, 139, 45, 0}));
  const int32_t shiftedY = f.KanPy();
  f.SetPosbyIdoKdo(u"35.4000,139.4500");
  EXPECT_EQ(f.KanPy(), shiftedY);
  f.setSokuchi(0);
  f.SetPos(35, 40, 0, 139, 45, 0);
  EXPECT_EQ(f.KanPy(), 356667);
}

// The gazetteer's places are on WGS84, the engine's own datum: a picked
// place is taken as it stands, and the host reads it back in its own datum,
// as a position it set itself.
TEST_F(CStarFTest, APlacePickedByNameIsOnWGS84WhateverTheHostsDatum) {
  const int32_t px = 1397660, py = 356590;  // a place of the gazetteer
  box_.log->gnPlace = true;
  box_.log->gnX = px;
  box_.log->gnY = py;
  for (int16_t sokuchi : {0, 1}) {
    SCOPED_TRACE(sokuchi);
    CStarF f(nullptr);
    f.setSokuchi(sokuchi);
    f.setObserver(0, 0);
    f.SetPosbyShs();
    EXPECT_EQ(f.KanPx(), px);
    EXPECT_EQ(f.KanPy(), py);
    // The host's read-back equals what it would set for the same place.
    int16_t d, m, s, kd, km, ks;
    f.Getpos(d, m, s, kd, km, ks);
    CStarF g(nullptr);
    g.setSokuchi(sokuchi);
    g.SetPos(d, m, s, kd, km, ks);
    EXPECT_NEAR(g.KanPx(), px, 3);
    EXPECT_NEAR(g.KanPy(), py, 3);
    if (sokuchi == 1) EXPECT_GT(std::abs(d * 10000.0 + m * 10000 / 60.0 + s * 10000 / 3600.0 - py), 20);
  }
  // A cancelled dialog leaves the observer.
  box_.log->gnCancel = true;
  CStarF f(nullptr);
  f.setSokuchi(1);
  f.setObserver(5, 6);
  f.SetPosbyShs();
  EXPECT_EQ(f.KanPx(), 5);
  EXPECT_EQ(f.KanPy(), 6);
  EXPECT_EQ(box_.log->gnAsked, 3);
}

TEST_F(CStarFTest, TheViewAndItsHolds) {
  CStarF f(nullptr);
  f.setKotei(3);
  f.setgyokaku(-45);
  EXPECT_EQ(f.gyokaku(), -30);
  EXPECT_EQ(f.Kotei(), 0);
  f.setKotei(3);
  f.sethoui(20);
  EXPECT_EQ(f.Kotei(), 0);
  f.setzuho(1);
  EXPECT_EQ(f.ProjectionNumber(), 7);
  f.setzuho(3);
  EXPECT_EQ(f.ProjectionNumber(), 7);
  f.setzuho(2);
  EXPECT_EQ(f.ProjectionNumber(), 9);
}

TEST_F(CStarFTest, SkyGeometryRoundTrips) {
  CStarF f(nullptr);
  f.setTimeZone(1);
  f.setYMD(45000);
  f.setStime(0.3);
  f.CalcZenith();
  struct Dir {
    double az, alt;
  } dirs[] = {{30, 40}, {200, 10}, {300, 75}, {90, 0}};
  for (const Dir& d : dirs) {
    f.sethoui(d.az);
    f.setgyokaku(d.alt);
    int32_t cx, cy;
    double rot;
    f.ViewCenterFromDir(cx, cy, rot);
    double az, alt;
    f.PointToAltAz(cx, cy, az, alt);
    EXPECT_NEAR(std::remainder(az - d.az, 360.0), 0, 0.01) << d.az;
    EXPECT_NEAR(alt, d.alt, 0.01) << d.az;
  }
  std::vector<int32_t> x, y;
  f.AltitudeCircle(0, 0, 360, 90, x, y);
  ASSERT_EQ(x.size(), 5u);
  // 0 and 360 degrees are the same direction, to the rounding of the
  // degree factor of the destination routine.
  EXPECT_NEAR(x.front(), x.back(), 5);
  EXPECT_NEAR(y.front(), y.back(), 5);
  f.AltitudeCircle(0, 0, 360, 1, x, y);
  EXPECT_EQ(x.size(), 361u);
  f.AzimuthLine(0, 0, 85, 5, x, y);
  EXPECT_EQ(x.size(), 18u);
  f.AzimuthLine(0, 0, 85, 0, x, y);
  EXPECT_TRUE(x.empty());
  // The drawn horizon is 10080 km from the zenith: a point on it reads a
  // little below altitude 0 in the 10019 km measure.
  f.AltitudeCircle(0, 90, 90, 1, x, y);
  double az, alt;
  f.PointToAltAz(x[0], y[0], az, alt);
  EXPECT_NEAR(alt, -0.548, 0.01);
  EXPECT_NEAR(az, 270, 0.01);  // direction 90 from the zenith is azimuth 360 - 90
}

TEST_F(CStarFTest, TheEclipticLine) {
  std::vector<int32_t> x, y;
  CStarF::EclipticLine(x, y, 0, 23.44);
  ASSERT_EQ(x.size(), 361u);
  EXPECT_EQ(x[90], -900000);
  EXPECT_EQ(y[90], runtime::CLng(23.44 * 10019));
  EXPECT_EQ(x[360], 0);  // the point of longitude 0, left as it was
  EXPECT_EQ(y[360], 0);
  CStarF::EclipticLine(x, y, -1234567, 23.44);  // whole degrees toward zero: -123, so 237
  EXPECT_EQ(x[0], -2370000);
  EXPECT_EQ(x[122], -3590000);
  EXPECT_EQ(x[123], 0);
  EXPECT_EQ(x[360], -2370000);
}

TEST_F(CStarFTest, KindsAndLayers) {
  struct Case {
    int kind, layer;
  } cases[] = {{168, 1}, {104, 2}, {203, 3}, {105, 5}, {163, 9}, {23, 11}, {0, 0}, {250, 0}};
  for (const Case& c : cases) EXPECT_EQ(CStarF::KindToLayer(uint8_t(c.kind)), c.layer) << c.kind;
}

TEST_F(CStarFTest, SettingsSectionStar) {
  {
    CStarF f(nullptr);
    EXPECT_EQ(f.KanPx(), 1383000);  // defaults
    EXPECT_EQ(f.KanPy(), 367000);
    f.SetPos(43, 3, 0, 141, 21, 0);
    f.sethoui(123.75);
    f.setgyokaku(33.5);
    f.setSokuchi(0);
  }
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"STAR", u"Houi", u""), u"123.75");
  CStarF again(nullptr);
  EXPECT_EQ(again.KanPy(), 430500);
  EXPECT_EQ(again.houi(), 123);  // whole degrees back
  EXPECT_EQ(again.gyokaku(), 33);
}

TEST_F(CStarFTest, MembersOfTheRendererFailBeforeStartUp) {
  CStarF f(nullptr);
  EXPECT_THROW(f.StarMake(), runtime::Error);
  EXPECT_THROW(f.setPicNo(1), runtime::Error);
  EXPECT_THROW(f.SeizaName(), runtime::Error);
  EXPECT_TRUE(box_.log->calls.empty());  // nothing reached the control
}

}  // namespace
