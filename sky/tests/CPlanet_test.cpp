// The Sun, Moon and planet model against published almanac values (worked
// examples of the standard astronomical algorithms text, apparent places)
// and against an independent Keplerian model built here from the published
// JPL approximate elements for 1800-2050, with the model's own worked
// numbers (day numbers, epoch, obliquity).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/Error.h"
#include "sky/CPlanet.h"

namespace {

using sky::CPlanet;

const double kPi = 4.0 * std::atan(1.0);
const double kRad = kPi / 180.0;

struct RaDec {
  double ra, dec;  // degrees
};

RaDec FromSky(int32_t x, int32_t y) {
  double ra = std::fmod(-x / 10000.0, 360.0);
  if (ra < 0) ra += 360;
  return {ra, y / 10000.0};
}

// Angular separation in degrees.
double Separation(RaDec a, RaDec b) {
  const double c = std::sin(a.dec * kRad) * std::sin(b.dec * kRad) +
                   std::cos(a.dec * kRad) * std::cos(b.dec * kRad) * std::cos((a.ra - b.ra) * kRad);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kRad;
}

struct Sky {
  std::array<int32_t, 12> x{}, y{};
  std::array<double, 2> smw{};
  double se = 0;
};

// Bodies for a universal date and hour, seen from (lon, lat) degrees, zone 0.
Sky Place(int year, int month, int day, double f, double lonDeg = 139.77, double latDeg = 35.68,
          double zone = 0) {
  CPlanet p;
  p.setKanPx(int32_t(std::lround(lonDeg * 10000)));
  p.setKanPy(int32_t(std::lround(latDeg * 10000)));
  p.setLocalTime(zone);
  Sky s;
  p.GetPlanetPos(int16_t(year), int16_t(month), int16_t(day), f, s.x, s.y);
  p.GetSMW(s.smw);
  s.se = p.Se();
  return s;
}

RaDec Body(const Sky& s, int i) { return FromSky(s.x[i], s.y[i]); }

double Hms(double h, double m, double sec) { return (h + m / 60 + sec / 3600) * 15; }
double Dms(double d, double m, double sec) {
  const double v = std::abs(d) + m / 60 + sec / 3600;
  return d < 0 ? -v : v;
}

// Mean sidereal time at Greenwich (IAU 1982), degrees, for JD in UT.
double Gmst(double jd) {
  const double t = (jd - 2451545.0) / 36525;
  return std::fmod(280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t * t -
                       t * t * t / 38710000,
                   360.0);
}

double Jd(int y, int m, int d, double f) {
  return double(CPlanet::DayCount(y, m, d)) + 2415018.5 + f;
}

TEST(CPlanet, TheModelsOwnNumbers) {
  struct Case {
    int y, m, d;
    double f, dayNumber;
  } cases[] = {
      {2000, 1, 1, 0.5, 2.5},   {2001, 1, 1, 0.0, 2.0},   {2001, 3, 1, 0.0, 61.0},
      {2000, 3, 1, 0.0, 62.0},  {1900, 3, 1, 0.0, 62.0},  {2001, 12, 31, 0.0, 366.0},
      {2000, 12, 31, 0.0, 367.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CPlanet::DayOfYear(c.y, c.m, c.d, c.f), c.dayNumber) << c.y << "/" << c.m;
  EXPECT_EQ(CPlanet::DayCount(1999, 12, 31), 36525);
  EXPECT_EQ(CPlanet::DayCount(1899, 12, 30), 0);
  EXPECT_EQ(CPlanet::DayCount(1900, 3, 1), 61);  // 1900 had no 29 February
  EXPECT_NEAR(CPlanet::Obliquity(2000, 2.5), 23.43929, 5e-6);
  EXPECT_NEAR(Place(2000, 1, 1, 0.5).se, 23.43929, 5e-6);
}

TEST(CPlanet, TheZoneMovesTheInstant) {
  // Local 2000/1/2 0:00 at zone 9 is universal 2000/1/1 15:00.
  const Sky local = Place(2000, 1, 2, 0.0, 139.77, 35.68, 9);
  const Sky ut = Place(2000, 1, 1, 0.625, 139.77, 35.68, 0);
  // The Moon's observer turns with the local clock (a year's day more per
  // year), so it differs by a few thousandths of a degree.
  for (int i = 0; i < 10; ++i) {
    const int tol = i == sky::kMoon ? 100 : 2;
    EXPECT_NEAR(local.x[i], ut.x[i], tol) << i;
    EXPECT_NEAR(local.y[i], ut.y[i], tol) << i;
  }
  // A zone half an hour off the hour counts its half hour.
  const Sky half = Place(2000, 1, 1, 0.625 + 5.5 / 24, 139.77, 35.68, 5.5);
  EXPECT_NEAR(half.x[sky::kSun], ut.x[sky::kSun], 2);
  EXPECT_NEAR(half.x[sky::kMoon], ut.x[sky::kMoon], 100);
}

TEST(CPlanet, TheSunAgainstTheAlmanac) {
  // 1992 October 13.0: apparent 13h13m31.4s, -7 deg 47' 06", R 0.99760775.
  const Sky s = Place(1992, 10, 13, 0.0);
  const RaDec sun = Body(s, sky::kSun);
  EXPECT_LT(Separation(sun, {Hms(13, 13, 31.4), Dms(-7, 47, 6)}), 0.05);
  // Semidiameter 959.63" / R in arc minutes, as globe kilometres.
  const double km = kPi * 6378.14 / 10800;
  EXPECT_NEAR(s.smw[0] / km, 959.63 / 0.99760775 / 60, 0.1);
}

TEST(CPlanet, TheMoonAgainstTheAlmanacSeenFromTheObserver) {
  // 1992 April 12.0: geocentric apparent RA 134.688470, Dec 13.768368,
  // distance 368409.7 km; made topocentric here for a spherical Earth.
  struct Observer {
    double lon, lat;
  } observers[] = {{139.77, 35.68}, {0.0, 51.48}, {-74.0, 40.7}, {18.4, -33.9}};
  for (const Observer& o : observers) {
    const Sky s = Place(1992, 4, 12, 0.0, o.lon, o.lat);
    const double rho = 368409.7 / 6378.14;
    const double a = 134.688470 * kRad, d = 13.768368 * kRad;
    const double lst = (Gmst(Jd(1992, 4, 12, 0.0)) + o.lon) * kRad;
    const double x = rho * std::cos(d) * std::cos(a) - std::cos(o.lat * kRad) * std::cos(lst);
    const double y = rho * std::cos(d) * std::sin(a) - std::cos(o.lat * kRad) * std::sin(lst);
    const double z = rho * std::sin(d) - std::sin(o.lat * kRad);
    RaDec topo{std::atan2(y, x) / kRad, std::atan2(z, std::hypot(x, y)) / kRad};
    if (topo.ra < 0) topo.ra += 360;
    EXPECT_LT(Separation(Body(s, sky::kMoon), topo), 0.5) << o.lon << "," << o.lat;
    const double km = kPi * 6378.14 / 10800;
    const double topoDistKm = std::sqrt(x * x + y * y + z * z) * 6378.14;
    EXPECT_NEAR(s.smw[1] / km, 358473400.0 / topoDistKm / 60, 0.5);
  }
}

TEST(CPlanet, VenusAgainstTheAlmanac) {
  // 1992 December 20.0: apparent 21h04m41.454s, -18 deg 53' 16.84".
  const Sky s = Place(1992, 12, 20, 0.0);
  EXPECT_LT(Separation(Body(s, sky::kVenus), {Hms(21, 4, 41.454), Dms(-18, 53, 16.84)}), 0.05);
}

// ---- An independent Keplerian model (JPL approximate elements, J2000) ----

struct Jpl {
  double a, da, e, de, i, di, L, dL, w, dw, n, dn;
};
// Mercury .. Pluto, then the Earth-Moon barycentre (index 8).
const Jpl kJpl[9] = {
    {0.38709927, 0.00000037, 0.20563593, 0.00001906, 7.00497902, -0.00594749, 252.25032350,
     149472.67411175, 77.45779628, 0.16047689, 48.33076593, -0.12534081},
    {0.72333566, 0.00000390, 0.00677672, -0.00004107, 3.39467605, -0.00078890, 181.97909950,
     58517.81538729, 131.60246718, 0.00268329, 76.67984255, -0.27769418},
    {1.52371034, 0.00001847, 0.09339410, 0.00007882, 1.84969142, -0.00813131, -4.55343205,
     19140.30268499, -23.94362959, 0.44441088, 49.55953891, -0.29257343},
    {5.20288700, -0.00011607, 0.04838624, -0.00013253, 1.30439695, -0.00183714, 34.39644051,
     3034.74612775, 14.72847983, 0.21252668, 100.47390909, 0.20469106},
    {9.53667594, -0.00125060, 0.05386179, -0.00050991, 2.48599187, 0.00193609, 49.95424423,
     1222.49362201, 92.59887831, -0.41897216, 113.66242448, -0.28867794},
    {19.18916464, -0.00196176, 0.04725744, -0.00004397, 0.77263783, -0.00242939, 313.23810451,
     428.48202785, 170.95427630, 0.40805281, 74.01692503, 0.04240589},
    {30.06992276, 0.00026291, 0.00859048, 0.00005105, 1.77004347, 0.00035372, -55.12002969,
     218.45945325, 44.96476227, -0.32241464, 131.78422574, -0.00508664},
    {39.48211675, -0.00031596, 0.24882730, 0.00005170, 17.14001206, 0.00004818, 238.92903833,
     145.20780515, 224.06891629, -0.04062942, 110.30393684, -0.01183482},
    {1.00000261, 0.00000562, 0.01671123, -0.00004392, -0.00001531, -0.01294668, 100.46457166,
     35999.37244981, 102.93768193, 0.32327364, 0.0, 0.0},
};

std::array<double, 3> Helio(const Jpl& j, double T) {
  const double a = j.a + j.da * T, e = j.e + j.de * T, i = (j.i + j.di * T) * kRad;
  const double L = j.L + j.dL * T, w = j.w + j.dw * T, n = (j.n + j.dn * T) * kRad;
  const double M = std::remainder(L - w, 360.0) * kRad;
  double E = M + e * std::sin(M);
  for (int k = 0; k < 30; ++k) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
  const double xp = a * (std::cos(E) - e), yp = a * std::sqrt(1 - e * e) * std::sin(E);
  const double om = w * kRad - n;
  const double co = std::cos(om), so = std::sin(om), cn = std::cos(n), sn = std::sin(n);
  const double ci = std::cos(i), si = std::sin(i);
  return {(co * cn - so * sn * ci) * xp + (-so * cn - co * sn * ci) * yp,
          (co * sn + so * cn * ci) * xp + (-so * sn + co * cn * ci) * yp,
          (so * si) * xp + (co * si) * yp};
}

// Geocentric right ascension and declination of date of planet k.
RaDec Reference(int k, double jd) {
  const double T = (jd - 2451545.0) / 36525;
  const auto p = Helio(kJpl[k], T), e = Helio(kJpl[8], T);
  const double x = p[0] - e[0], y = p[1] - e[1], z = p[2] - e[2];
  // Ecliptic of J2000 to the equinox of date: the general precession in
  // longitude; then to the equator with the obliquity of date.
  const double lon = std::atan2(y, x) + 1.396971 * T * kRad;
  const double lat = std::atan2(z, std::hypot(x, y));
  const double eps = (23.43929111 - 0.0130042 * T) * kRad;
  const double X = std::cos(lat) * std::cos(lon);
  const double Y = std::cos(lat) * std::sin(lon) * std::cos(eps) - std::sin(lat) * std::sin(eps);
  const double Z = std::cos(lat) * std::sin(lon) * std::sin(eps) + std::sin(lat) * std::cos(eps);
  RaDec r{std::atan2(Y, X) / kRad, std::atan2(Z, std::hypot(X, Y)) / kRad};
  if (r.ra < 0) r.ra += 360;
  return r;
}

TEST(CPlanet, ThePlanetsAgainstAnIndependentKeplerModel) {
  struct Date {
    int y, m, d;
  } dates[] = {{1990, 2, 1}, {1992, 12, 20}, {2000, 1, 1}, {2010, 7, 1}, {2024, 3, 15},
               {2030, 10, 1}};
  // Worst separation allowed per planet (degrees), both models' errors together.
  const double tolerance[8] = {1.6, 0.1, 1.0, 0.5, 0.6, 1.5, 1.1, 1.0};
  for (const Date& dt : dates) {
    const Sky s = Place(dt.y, dt.m, dt.d, 0.0);
    const double years = std::abs(dt.y - 2000);
    for (int k = 0; k < 8; ++k) {
      const double tol = tolerance[k] + (k == 7 ? 0.03 * years : 0);
      const double sep = Separation(Body(s, sky::kMercury + k), Reference(k, Jd(dt.y, dt.m, dt.d, 0)));
      EXPECT_LT(sep, tol)
          << "planet " << k << " on " << dt.y << "/" << dt.m << "/" << dt.d;
    }
  }
}

TEST(CPlanet, SkyFrameAndUntouchedEntries) {
  Sky s;
  s.x[10] = s.x[11] = 777;
  s.y[10] = s.y[11] = -777;
  CPlanet p;
  p.GetPlanetPos(2000, 3, 20, 0.3, s.x, s.y);  // the Sun near 0 h at the equinox
  EXPECT_EQ(s.x[10], 777);
  EXPECT_EQ(s.y[11], -777);
  // x is minus the right ascension, within -1800000..1800000.
  for (int i = 0; i < 10; ++i) {
    EXPECT_LE(std::abs(s.x[i]), 1800000);
    EXPECT_LE(std::abs(s.y[i]), 900000);
  }
  EXPECT_LT(std::abs(s.x[sky::kSun]), 20000);
  // Too small arrays are refused before anything is written.
  std::array<int32_t, 9> shortX{}, shortY{};
  EXPECT_THROW(p.GetPlanetPos(2000, 1, 1, 0, shortX, shortY), runtime::Error);
  std::array<double, 1> shortSmw{};
  EXPECT_THROW(p.GetSMW(shortSmw), runtime::Error);
}

TEST(CPlanet, TheQuadrantOfARightAscensionWithXZero) {
  // Straight on the -y side is 270 degrees (-90), not 90.
  const auto q = CPlanet::OrbitToPolar({0, -2, 0}, 0, {0, 0, 0});
  EXPECT_NEAR(q.ra, -0.5 * kPi, 1e-12);
  EXPECT_NEAR(q.dist, 2, 1e-12);
}

}  // namespace
