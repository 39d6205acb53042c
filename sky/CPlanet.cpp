/*
 * Turns a date, a clock time and an observer into map positions by one chain: the date becomes
 * days d and centuries T, OrbitOf evaluates the mean elements, KeplerPosition makes an ecliptic
 * point of them, and OrbitToPolar shifts and converts it. GetPlanetPos drives the chain and must
 * take the Sun first, because its longitude sets the observer's sidereal angle, its elements feed
 * the Moon's terms and its vector moves the planets. The static steps keep no state; only se_ and
 * smw_ stay behind for the accessors.
 */
#include "sky/CPlanet.h"

#include <algorithm>
#include <cmath>

#include "geo/CZahyo.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace sky {

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kRad = kPi / 180.0;

// One arc minute on the 6378.14 km globe.
const double kKmPerArcMinute = kPi * 6378.14 / 10800.0;

// A mean element: c0 + cd d + cT T + cT2 T^2 (degrees, or AU).
struct Term {
  // cd multiplies days and cT and cT2 centuries, so a rate put in the wrong column is off by a
  // factor of 36525.
  double c0, cd, cT, cT2;
  double at(double d, double T) const { return c0 + cd * d + cT * T + cT2 * T * T; }
};
struct Row {
  // OrbitOf copies these by position into Elements, so both structs must keep the same order.
  Term L, P, N, I, e, a;
};

// The mean elements of bodies 0..9 (SkyBodyIndex order).
const Row kRows[kBodyCount] = {
    // Sun
    {{280.4665, 0.98564736, 0, 0.0003}, {282.9373, 0.00004708, 0, 0.0005}, {0, 0, 0, 0},
     {0, 0, 0, 0}, {0.016709, 0, -0.000042, 0}, {1.000001, 0, 0, 0}},
    // Moon (a in Earth radii)
    {{218.3166, 13.17639648, 0, -0.0015}, {83.3532, 0.11140352, 0, -0.0103},
     {125.0446, -0.05295376, 0, 0.0021}, {5.15669, 0, 0, 0}, {0.055546, 0, 0, 0},
     {60.11122, 0, 0, 0}},
    // Mercury
    {{252.2509, 4.09237706, 0, 0.0003}, {77.4561, 0, 1.5564, 0.0003}, {48.3309, 0, 1.1861, 0.0002},
     {7.005, 0, 0.0018, 0}, {0.205632, 0, 0.00002, 0}, {0.387098, 0, 0, 0}},
    // Venus
    {{181.9798, 1.60216873, 0, 0.0003}, {131.5637, 0, 1.4022, -0.0011}, {76.6799, 0, 0.901, 0.0004},
     {3.3947, 0, 0.001, 0}, {0.006772, 0, -0.000048, 0}, {0.72333, 0, 0, 0}},
    // Mars
    {{355.433, 0.52407108, 0, 0.0003}, {336.0602, 0, 1.841, 0.0001}, {49.5581, 0, 0.772, 0},
     {1.8497, 0, -0.006, 0}, {0.093401, 0, 0.00009, 0}, {1.523679, 0, 0, 0}},
    // Jupiter
    {{34.3515, 0.08312944, 0, 0.0002}, {14.3312, 0, 1.6126, 0.001}, {100.4644, 0, 1.021, 0.0004},
     {1.3033, 0, -0.0055, 0}, {0.048498, 0, 0.000163, 0}, {5.202603, 0, 0, 0}},
    // Saturn
    {{50.0774, 0.03349791, 0, 0.0005}, {93.0572, 0, 1.9638, 0.0008},
     {113.6655, 0, 0.8771, -0.0001}, {2.4889, 0, -0.0037, 0}, {0.055548, 0, -0.000347, 0},
     {9.554909, 0, -0.000002, 0}},
    // Uranus
    {{314.055, 0.01176904, 0, 0.0003}, {173.0052, 0, 1.4863, 0.0002}, {74.006, 0, 0.5211, 0.0013},
     {0.7732, 0, 0.0008, 0}, {0.046381, 0, -0.000027, 0}, {19.218446, 0, 0, 0}},
    // Neptune
    {{304.3487, 0.00602008, 0, 0.0003}, {48.1203, 0, 1.4263, 0.0004},
     {131.7841, 0, 1.1022, 0.0003}, {1.77, 0, -0.0093, 0}, {0.009456, 0, 0.000006, 0},
     {30.110387, 0, 0, 0}},
    // Pluto
    {{238.467, 0.00401596, 0, -0.0091}, {224.1416, 0, 1.3901, 0.0003},
     {110.3182, 0, 1.3507, 0.0004}, {17.1451, 0, -0.0055, 0}, {0.249005, 0, 0.000039, 0},
     {39.540343, 0, 0.003131, 0}},
};

// The Moon's periodic terms: coefficient (degrees) and the multiples of
// Lm, Pm, Nm, Ls and Ps in the sine's argument.
struct MoonTerm {
  // The first longitude row, {1.27, 1, 1, 0, -2, 0}, reads 1.27 sin(Lm + Pm - 2 Ls).
  double c;
  int lm, pm, nm, ls, ps;
};
const MoonTerm kMoonLongitude[] = {
    {1.27, 1, 1, 0, -2, 0},  {0.66, 2, 0, 0, -2, 0},  {-0.19, 0, 0, 0, 1, -1},
    {-0.11, 2, 0, -2, 0, 0}, {0.06, 0, 2, 0, -2, 0},  {0.06, 1, 1, 0, -3, 1},
};
const MoonTerm kMoonLatitude[] = {
    {0.173, 1, 0, 1, -2, 0},
    {0.06, 2, 1, -1, -2, 0},
};

// Takes the angles in degrees but returns radians, ready to add to an Ecliptic. N comes from the
// array, so a new row needs no count changed.
template <std::size_t N>
double MoonSum(const MoonTerm (&terms)[N], const CPlanet::Elements& m, double Ls, double Ps) {
  double sum = 0;
  for (const MoonTerm& t : terms)
    sum += t.c * std::sin((t.lm * m.L + t.pm * m.P + t.nm * m.N + t.ls * Ls + t.ps * Ps) * kRad);
  return sum * kRad;
}

// Rounding can push a product of sines just past 1, where asin would give NaN.
double ArcSin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }

// Turns the ecliptic point about the x axis by e0 (radians). With e0 at 23.44 degrees, longitude
// 90 and latitude 0 give y = 0.917 r and z = 0.398 r.
std::array<double, 3> Rectangular(double e0, const CPlanet::Ecliptic& p) {
  const double cb = std::cos(p.lat), sb = std::sin(p.lat);
  const double cl = std::cos(p.lon), sl = std::sin(p.lon);
  const double ce = std::cos(e0), se = std::sin(e0);
  return {p.r * cb * cl, p.r * (cb * sl * ce - sb * se), p.r * (cb * sl * se + sb * ce)};
}

}  // namespace

int64_t CPlanet::DayCount(int year, int month, int day) {
  // Days from 1970-01-01 of a proleptic Gregorian date, moved to 1899-12-30.
  const int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted first to round down: y = -1
  // falls in era -1 as year 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Months count from March = 0 to February = 11, which puts the leap day last in the year. 1
  // January 2000 is therefore taken in year 1999 and comes out as 36526.
  const int64_t mp = (month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;
}

double CPlanet::DayOfYear(int year, int month, int day, double f) {
  const int k = month - 1;
  const double g = std::floor(0.55 * k - 0.33);
  // h is 0 in January and February and 1 from March on, which switches in the month-length
  // correction g and the leap term. Despite its name, leap is 0 in years divisible by 4 and 1 in
  // the others.
  const double h = std::floor((month + 7) / 10.0);
  const double y4 = year / 4.0;
  const double leap = std::floor(y4 - std::floor(y4) + 0.77);
  return (g - leap) * h + 30 * k + (1 - h) * k + day + 1 + f;
}

double CPlanet::Obliquity(int year, double dayNumber) {
  return 23.69937 - 0.00013004 * (year + dayNumber / 365.25);
}

CPlanet::Elements CPlanet::OrbitOf(int body, double d, double T) {
  // The index is not checked; body must be 0..9.
  const Row& r = kRows[body];
  return {r.L.at(d, T), r.P.at(d, T), r.N.at(d, T), r.I.at(d, T), r.e.at(d, T), r.a.at(d, T)};
}

CPlanet::Ecliptic CPlanet::KeplerPosition(const Elements& el) {
  const double e = el.e;
  const double M = el.L - el.P;
  // The model's own fixed iteration (e sin E added to degrees unchanged).
  double E = M;
  for (int i = 0; i < 101; ++i)
    E = E + (M - E + e * std::sin(E * kRad)) / (1 - e * std::cos(E * kRad));
  // The root needs e below 0.5; the largest in the table is Pluto's, about 0.249.
  const double v = 2 * std::atan(std::tan(E * kRad / 2) * std::sqrt((1 + 2 * e) / (1 - 2 * e))) / kRad;
  // Argument of latitude in 0 < u <= 360, as the original's two loops left it.
  double u = std::fmod(v + el.P - el.N, 360.0);
  if (u <= 0) u += 360;
  const double t = std::tan(u * kRad) * std::cos(el.I * kRad);
  double lon = el.N * kRad + std::atan(t);
  // atan covers only -90..90 degrees, so the half turn is restored from u. For I = 0 and u = 120,
  // t is -1.73, atan gives -60, and adding 180 returns 120.
  if ((u >= 0 && u < 180 && t < 0) || (u >= 180 && t >= 0)) lon += kPi;
  // Folds by one turn only. The Moon's node runs back without limit, so lon can still lie outside
  // 0..2 pi; callers here use it only inside sines and cosines.
  if (lon > 2 * kPi) lon -= 2 * kPi;
  else if (lon < 0) lon += 2 * kPi;
  Ecliptic p;
  p.lon = lon;
  p.lat = ArcSin(std::sin(el.I * kRad) * std::sin(u * kRad));
  p.r = el.a * (1 - e * std::cos(E * kRad));
  return p;
}

CPlanet::Equatorial CPlanet::OrbitToPolar(const std::array<double, 3>& offset, double e0,
                                          const Ecliptic& p) {
  const std::array<double, 3> v = Rectangular(e0, p);
  const double x = v[0] + offset[0], y = v[1] + offset[1], z = v[2] + offset[2];
  Equatorial q;
  // atan(y / x), plus pi where x <= 0; atan2 gives the same angle without
  // dividing by a zero x (due "south" of the pole: 3 pi / 2, not pi / 2).
  q.ra = std::atan2(y, x);
  if (q.ra < -kPi / 2) q.ra += 2 * kPi;
  q.dec = std::atan2(z, std::hypot(x, y));
  q.dist = std::sqrt(x * x + y * y + z * z);
  return q;
}

void CPlanet::GetSMW(std::span<double> smw) const {
  if (smw.size() < 2) throw runtime::Error(runtime::ErrSubscript, "GetSMW");
  smw[0] = smw_[0];
  smw[1] = smw_[1];
}

void CPlanet::GetPlanetPos(int16_t year, int16_t month, int16_t day, double f,
                           std::span<int32_t> px, std::span<int32_t> py) {
  if (px.size() < kBodyCount || py.size() < kBodyCount)
    throw runtime::Error(runtime::ErrSubscript, "GetPlanetPos");
  const double dn = DayOfYear(year, month, day, f);
  const double S = double(DayCount(year, month, day));
  // Noon universal time on 1 January 2000 gives S = 36526 and f = 0.5, hence d = 0.
  const double d = S + 2415019 + f - zoneHours_ / 24.0 - 0.5 - 2451545;
  const double T = d / 36525;
  se_ = Obliquity(year, dn);
  const double e0 = se_ * kRad;

  auto put = [&](int body, const Equatorial& q) {
    // Both values are tested before either is written, so a body never gets a new x with an old y.
    if (!std::isfinite(q.ra) || !std::isfinite(q.dec)) return;
    px[body] = geo::CZahyo::RADtoLHT(-q.ra);
    py[body] = geo::CZahyo::RADtoLHT(q.dec);
  };

  // The Sun, and its geocentric vector for the planets.
  const Elements sun = OrbitOf(kSun, d, T);
  const Ecliptic sunEcl = KeplerPosition(sun);
  const Equatorial sunEq = OrbitToPolar({0, 0, 0}, e0, sunEcl);
  put(kSun, sunEq);
  // 15.993833 arc minutes is the size at distance 1, so it is divided by the Sun's distance in AU.
  smw_[0] = kKmPerArcMinute * 15.993833 / sunEq.dist;
  const std::array<double, 3> sunVec = Rectangular(e0, sunEcl);

  // The observer on the unit sphere, negated: t is the local sidereal time
  // plus pi, reckoned from the zone meridian.
  const double dl = geo::CZahyo::LHTtoRAD(runtime::CLng(kanPx_ - 150000.0 * zoneHours_));
  const double p = geo::CZahyo::LHTtoRAD(kanPy_);
  const double t = 2 * kPi * f * (1 + 1 / 365.25) + sunEcl.lon + dl;
  // One unit here is an Earth radius, as in the Moon's semi-major axis; the planets, in AU, cannot
  // take this offset.
  const std::array<double, 3> observer = {std::cos(t) * std::cos(p), std::sin(t) * std::cos(p),
                                          -std::sin(p)};

  // The Moon, topocentric.
  const Elements moon = OrbitOf(kMoon, d, T);
  Ecliptic moonEcl = KeplerPosition(moon);
  // The sums are added after the Kepler step, to radians; the Moon's distance gets no such
  // correction.
  moonEcl.lon += MoonSum(kMoonLongitude, moon, sun.L, sun.P);
  moonEcl.lat += MoonSum(kMoonLatitude, moon, sun.L, sun.P);
  const Equatorial moonEq = OrbitToPolar(observer, e0, moonEcl);
  put(kMoon, moonEq);
  // Scaled from the mean distance in the Moon's row, but divided by the distance from the
  // observer, so the disc grows as the Moon climbs.
  smw_[1] = kKmPerArcMinute * 15.533333 * 60.11122 / moonEq.dist;

  for (int body = kMercury; body <= kPluto; ++body)
    put(body, OrbitToPolar(sunVec, e0, KeplerPosition(OrbitOf(body, d, T))));
}

}  // namespace sky
