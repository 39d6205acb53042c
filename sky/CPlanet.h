#pragma once
// CPlanet: where the Sun, the Moon and the eight planets Mercury to Pluto
// stand on the sky for one observer, one date and one clock time, with the
// obliquity of the ecliptic and the apparent semidiameters of the Sun and
// the Moon.
//
// The model is a small mean-element one, cheap enough for every redraw:
//  - every body runs on a Kepler ellipse whose mean elements are linear or
//    quadratic in time (days d from JD 2451545.0 in universal time, and
//    Julian centuries T = d / 36525);
//  - the anomaly is found by 101 fixed steps of a Newton form that adds
//    e sin E to degrees unchanged, and the true anomaly by the "2e" form
//    atan(tan(E/2) sqrt((1 + 2e) / (1 - 2e))); together they give the
//    first-order equation of the centre v = M + 2e sin M. Both are the
//    model's own, kept so that drawn skies stay as they always were;
//  - the Moon gets six longitude and two latitude terms and is seen from
//    the observer's place on a spherical Earth (topocentric);
//  - planets are heliocentric ellipses turned geocentric by adding the
//    Sun's geocentric vector (no light time, no aberration, no nutation).
//
// Accuracy, measured against the published almanac values and an
// independent Kepler model in the tests, within 1990..2030: Sun and Venus
// within 0.05 deg, the Moon (topocentric) within 0.5 deg, Mars, Jupiter,
// Saturn within 1 deg, Mercury, Uranus, Neptune within about 1.5 deg; Pluto
// within 1 deg near 2000, drifting by some 0.03 deg a year away from it. The semidiameters are
// within 0.1 arc minute (Sun) and 0.5 arc minute (Moon).
//
// Results are sky positions in map units (1/10000 degree) on the composite
// control's globe: x is the right ascension negated and brought into
// -1,800,000..1,800,000, y the declination. A right ascension just below
// 0 h gives a small positive x, 12 h gives +-1,800,000.
//
// Units: the obliquity in degrees; semidiameters in kilometres of the
// 6378.14 km globe the sky is drawn on (one arc minute is
// pi x 6378.14 / 10800 km, about 1.8553 km).
//
// Calling order: setKanPx, setKanPy and setLocalTime, then GetPlanetPos,
// then GetSMW and Se. An instance keeps nothing between uses that matters.
#include <array>
#include <cstdint>
#include <span>

namespace sky {

// Index of a body in the body table.
enum SkyBodyIndex : int {
  kSun = 0,
  kMoon = 1,
  kMercury = 2,
  kVenus = 3,
  kMars = 4,
  kJupiter = 5,
  kSaturn = 6,
  kUranus = 7,
  kNeptune = 8,
  kPluto = 9,
  kSunDisc = 10,
  kMoonDisc = 11,
};
inline constexpr int kBodyCount = 10;  // bodies placed by CPlanet (0..9)
inline constexpr int kBodyTable = 12;  // with the two discs

class CPlanet {
 public:
  // Zone hours: local clock time minus universal time (9 for Japan). A
  // fraction is taken as it is (5.5 for a zone half an hour off the hour).
  void setLocalTime(double zoneHours) { zoneHours_ = zoneHours; }
  // Observer in map units, longitude east positive, latitude north positive.
  void setKanPx(int32_t v) { kanPx_ = v; }
  void setKanPy(int32_t v) { kanPy_ = v; }

  // Obliquity of the ecliptic (degrees) from the last GetPlanetPos; 0 before.
  double Se() const { return se_; }
  // Semidiameters of the Sun (element 0) and the Moon (element 1) from the
  // last GetPlanetPos in globe kilometres; fewer than two elements is
  // error 9 and nothing is written.
  void GetSMW(std::span<double> smw) const;

  // Places bodies 0..9 for the date (a real calendar date; the year from 1
  // on) and the local clock time of day f (0 <= f < 1) into px and py
  // (elements 0..9; the others are left as they are). Arrays of fewer than
  // ten elements are error 9, and nothing is computed. A body whose place
  // cannot be computed (non-finite input) is left as it was.
  void GetPlanetPos(int16_t year, int16_t month, int16_t day, double f, std::span<int32_t> px,
                    std::span<int32_t> py);

  // ---- The steps, public for tests ----------------------------------------

  // Day of the year counted from 1 for 1 January, plus 1, plus f: 1 January
  // 0 h gives 2; every year divisible by 4 is a leap year (no century rule),
  // so 1 March 1900 gives 62.
  static double DayOfYear(int year, int month, int day, double f);
  // Days since 30 December 1899 of a calendar date (the proleptic Gregorian
  // calendar).
  static int64_t DayCount(int year, int month, int day);
  // Obliquity in degrees for the year and the day number of DayOfYear.
  static double Obliquity(int year, double dayNumber);

  // A point of an orbit: ecliptic longitude and latitude (radians) and the
  // radius vector (in the unit of the semi-major axis).
  struct Ecliptic {
    double lon = 0, lat = 0, r = 0;
  };
  // The mean elements of a body, degrees (a in AU, Earth radii for the Moon).
  struct Elements {
    double L = 0, P = 0, N = 0, I = 0, e = 0, a = 0;
  };
  static Elements OrbitOf(int body, double d, double T);
  static Ecliptic KeplerPosition(const Elements& el);
  // Equatorial right ascension (-pi/2 .. 3 pi/2), declination (radians) and
  // distance of an ecliptic point moved by the equatorial offset (x0, y0, z0).
  struct Equatorial {
    double ra = 0, dec = 0, dist = 0;
  };
  static Equatorial OrbitToPolar(const std::array<double, 3>& offset, double e0,
                                 const Ecliptic& p);

 private:
  int32_t kanPx_ = 0;
  int32_t kanPy_ = 0;
  double zoneHours_ = 0;
  double se_ = 0;
  std::array<double, 2> smw_{};
};

}  // namespace sky
