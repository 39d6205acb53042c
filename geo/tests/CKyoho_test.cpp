#include "geo/CKyoho.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using geo::CKyoho;

namespace {

const double kPi = 4 * std::atan(1.0);
const double kCircumference = 2 * kPi * CKyoho::kRadiusKm;  // 40075.02 km

struct Pos {
  int32_t x, y;
};

// Difference of two azimuths, in degrees, across the 0/360 seam.
double AngleDiff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// Longitude difference in map units across the date line.
int32_t LonDiff(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::fabs(std::remainder(double(a) - b, 3600000.0)));
}

// Haversine distance and atan2 bearing: an independent reckoning of the same
// sphere to hold the class's arccos/arcsin evaluation against.
void Reference(Pos a, Pos b, double& km, double& az) {
  const double k = kPi / 1800000;
  const double l1 = a.x * k, p1 = a.y * k, l2 = b.x * k, p2 = b.y * k;
  const double h = std::pow(std::sin((p2 - p1) / 2), 2) +
                   std::cos(p1) * std::cos(p2) * std::pow(std::sin((l2 - l1) / 2), 2);
  km = CKyoho::kRadiusKm * 2 * std::asin(std::sqrt(h));
  az = std::atan2(std::sin(l2 - l1) * std::cos(p2),
                  std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(l2 - l1)) *
       180 / kPi;
  if (az < 0) az += 360;
}

const Pos kTokyo{1397671, 356812}, kOsaka{1354959, 347025}, kSapporo{1413544, 430621},
    kSydney{1512093, -338688}, kLondon{-1278, 515074}, kNewYork{-740060, 407128};

TEST(CKyohoDistance, KnownValues) {
  struct Case {
    Pos a, b;
    double km, az;
  } cases[] = {
      {{0, 0}, {0, 900000}, 10018.759, 0},
      {{0, 0}, {900000, 0}, 10018.759, 90},
      {{0, 0}, {-900000, 0}, 10018.759, 270},
      {{0, 0}, {0, -10000}, 111.320, 180},
      {{1397583, 356812}, {0, -900000}, 13990.774, 180},
      {kTokyo, kOsaka, 403.510, 255.576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
    double km = -1, az = -1;
    CKyoho::GetKyoriHoui(c.a.x, c.a.y, c.b.x, c.b.y, km, az);
    EXPECT_NEAR(km, c.km, 0.001);
    EXPECT_LT(AngleDiff(az, c.az), 0.001);
    EXPECT_GE(az, 0);
    EXPECT_LT(az, 360);
  }

  // Towards the north pole the azimuth is 0, or a hair below 360.
  double km, az;
  CKyoho::GetKyoriHoui(1397583, 356812, 0, 900000, km, az);
  EXPECT_LT(AngleDiff(az, 0), 1e-9);
  EXPECT_NEAR(km, CKyoho::kRadiusKm * (900000 - 356812) * kPi / 1800000, 1e-6);
}

TEST(CKyohoDistance, SamePointAndAntipodes) {
  for (Pos p : {kTokyo, Pos{0, 0}, Pos{0, 900000}, Pos{-1800000, -900000}}) {
    double km = -1, az = -1;
    CKyoho::GetKyoriHoui(p.x, p.y, p.x, p.y, km, az);
    EXPECT_EQ(km, 0);
    EXPECT_EQ(az, 0);
  }
  // Half the circumference with the class's own pi; off the equator the
  // cosine comes out a rounding step beyond -1, which must not read as 0 km.
  const double half = CKyoho::kRadiusKm * 3.14159265358979;  // 20037.51 km
  for (Pos p : {Pos{0, 0}, kTokyo, kSydney, Pos{36633, 139793}, Pos{1391646, 63858},
                Pos{-5, 899999}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    double km = -1, az = -1;
    CKyoho::GetKyoriHoui(p.x, p.y, p.x > 0 ? p.x - 1800000 : p.x + 1800000, -p.y, km, az);
    EXPECT_NEAR(km, half, 1e-3);
    EXPECT_GE(az, 0);
    EXPECT_LT(az, 360);
  }
}

TEST(CKyohoDistance, AgreesWithHaversine) {
  const Pos pairs[][2] = {
      {kTokyo, kOsaka},    {kOsaka, kTokyo},      {kTokyo, kSapporo},
      {kTokyo, kSydney},   {kTokyo, kLondon},     {kTokyo, kNewYork},
      {kLondon, kNewYork}, {kSydney, kNewYork},
      {{1750000, 100000}, {-1750000, -100000}},  // across the date line
      {{-1790000, 0}, {1790000, 10}},
      {{0, 800000}, {1800000, 810000}},  // over the pole
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p[0].x << "," << p[0].y << " -> " << p[1].x << "," << p[1].y);
    double km, az, rkm, raz;
    CKyoho::GetKyoriHoui(p[0].x, p[0].y, p[1].x, p[1].y, km, az);
    Reference(p[0], p[1], rkm, raz);
    EXPECT_NEAR(km, rkm, 1e-6);
    EXPECT_LT(AngleDiff(az, raz), 1e-6);
    EXPECT_GE(az, 0);
    EXPECT_LT(az, 360);
  }
}

TEST(CKyohoDestination, KnownValues) {
  struct Case {
    Pos start;
    double km, az;
    Pos dest;
  } cases[] = {
      {{1750000, 0}, 1000, 90, {-1760169, 0}},     // over the date line
      {{0, 900000}, 1000, 90, {900000, 810169}},   // leaving the north pole
      {{0, 900000}, 1000, 0, {900000, 810169}},
      {{0, 900000}, 1000, 270, {-900000, 810169}},
      {{1500000, 900000}, 1000, 90, {-1200000, 810169}},
      {kTokyo, 0, 123, kTokyo},
      {{-1800000, -123456}, 0, 300, {-1800000, -123456}},
      {{1800000, 1}, 0, 45, {1800000, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " " << c.km << " km " << c.az);
    int32_t x = 0, y = 0;
    CKyoho::GetPos_Kyorihoui(c.start.x, c.start.y, c.km, c.az, x, y);
    EXPECT_EQ(x, c.dest.x);
    EXPECT_EQ(y, c.dest.y);
  }

  // Reaching or staying at a pole: only the latitude is meaningful.
  struct Polar {
    Pos start;
    double km, az;
    int32_t y;
  } polar[] = {
      {{0, 0}, 10018.76, 0, 900000},
      // 180 degrees through 0.0174533 is a hair east of due south: the path
      // misses the pole by less than a unit.
      {{0, 0}, 10018.76, 180, -899999},
      {{123456, 900000}, 0, 45, 900000},
      {{0, -900000}, 0, 0, -900000},
      {{0, -900000}, 1000, 0, -810169},
      {{kTokyo.x, kTokyo.y}, CKyoho::kRadiusKm * (900000 - kTokyo.y) * kPi / 1800000, 0, 900000},
      // Up the meridian to the pole, where the cosine of the colatitude
      // comes out a rounding step above 1.
      {{0, -726140}, 18102.11619030652, 0, 900000},
      {{0, 256586}, 7162.455253834158, 0, 900000},
  };
  for (const Polar& c : polar) {
    int32_t x = 0, y = 0;
    CKyoho::GetPos_Kyorihoui(c.start.x, c.start.y, c.km, c.az, x, y);
    EXPECT_EQ(y, c.y) << c.start.x << "," << c.start.y << " " << c.km;
    EXPECT_LE(std::abs(x), 1800000);
  }
}

TEST(CKyohoDestination, AgreesWithDirectFormula) {
  struct Case {
    Pos start;
    double km, az;
  } cases[] = {
      {kTokyo, 403.51, 255.576}, {kTokyo, 8000, 330},    {kSydney, 12000, 10},
      {{0, 0}, 5000, 45},        {{1790000, -500000}, 3000, 120}, {{-1790000, 850000}, 2500, 200},
      {kLondon, 19000, 75},      {kNewYork, 25000, 15},  // beyond the antipode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " " << c.km << " km " << c.az);
    int32_t x = 0, y = 0;
    CKyoho::GetPos_Kyorihoui(c.start.x, c.start.y, c.km, c.az, x, y);

    // Degrees become radians through the short constant, as in the class.
    const double k = kPi / 1800000, d = c.km / CKyoho::kRadiusKm, t = c.az * 0.0174533;
    const double p1 = c.start.y * k;
    const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(t));
    const double l2 = c.start.x * k + std::atan2(std::sin(t) * std::sin(d) * std::cos(p1),
                                                 std::cos(d) - std::sin(p1) * std::sin(p2));
    EXPECT_LE(std::abs(y - std::lround(p2 / k)), 1);
    EXPECT_LE(LonDiff(x, static_cast<int32_t>(std::lround(l2 / k))), 1);
    EXPECT_LE(std::abs(x), 1800000);

    // And back: the distance and azimuth measured to the point reached.
    double km, az;
    CKyoho::GetKyoriHoui(c.start.x, c.start.y, x, y, km, az);
    if (c.km < kCircumference / 2) {
      EXPECT_NEAR(km, c.km, 0.02);
      EXPECT_LT(AngleDiff(az, c.az), 0.01);
    } else {
      EXPECT_NEAR(km, kCircumference - c.km, 0.02);
    }
  }
}

TEST(CKyohoDestination, LongNegativeAndUnusableInput) {
  const Pos s = kTokyo;
  int32_t x500, y500;
  CKyoho::GetPos_Kyorihoui(s.x, s.y, 500, 60, x500, y500);

  // Whole circumferences change nothing, however many; a negative distance
  // runs the other way.
  for (double km : {kCircumference + 500, 2 * kCircumference + 500, 7 * kCircumference + 500}) {
    int32_t x, y;
    CKyoho::GetPos_Kyorihoui(s.x, s.y, km, 60, x, y);
    EXPECT_LE(LonDiff(x, x500), 1) << km;
    EXPECT_LE(std::abs(y - y500), 1) << km;
  }
  int32_t x, y, bx, by;
  CKyoho::GetPos_Kyorihoui(s.x, s.y, -500, 60, x, y);
  CKyoho::GetPos_Kyorihoui(s.x, s.y, 500, 240, bx, by);
  EXPECT_LE(LonDiff(x, bx), 1);
  EXPECT_LE(std::abs(y - by), 1);

  // NaN or infinite distance or azimuth gives the start back.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (auto [km, az] : {std::pair{nan, 0.0}, {100.0, nan}, {inf, 0.0}, {100.0, -inf}}) {
    CKyoho::GetPos_Kyorihoui(s.x, s.y, km, az, x, y);
    EXPECT_EQ(x, s.x);
    EXPECT_EQ(y, s.y);
  }

  // A start far outside: longitude wrapped, latitude held at the pole.
  CKyoho::GetPos_Kyorihoui(INT32_MAX, 0, 0, 0, x, y);
  EXPECT_EQ(x, -1716353);
  EXPECT_EQ(y, 0);
  CKyoho::GetPos_Kyorihoui(INT32_MIN, INT32_MAX, 1000, 90, x, y);
  EXPECT_EQ(y, 810169);
  EXPECT_LE(std::abs(x), 1800000);
  CKyoho::GetPos_Kyorihoui(0, 0, 1.0e300, 1.0e300, x, y);
  EXPECT_LE(std::abs(x), 1800000);
  EXPECT_LE(std::abs(y), 900000);

  // Huge coordinates are no trouble for the distance either.
  double km, az;
  CKyoho::GetKyoriHoui(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, km, az);
  EXPECT_TRUE(std::isfinite(km));
  EXPECT_TRUE(std::isfinite(az));
}

}  // namespace
