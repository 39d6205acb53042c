#include "geo/Projections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "runtime/Error.h"
#include "runtime/Number.h"

namespace P = geo::Projections;

namespace {

// What runtime::CLng makes of v, or false where it fails.
bool viaRuntime(double v, int32_t& out) {
  try {
    out = runtime::CLng(v);
    return true;
  } catch (const runtime::Error&) {
    return false;
  }
}

// The bisection with the full sine at every step.
double plainTheta(double a, int steps) {
  double lo = a / 2 - 0.5, hi = a / 2 + 0.5, m = 0;
  for (int i = 0; i < steps; ++i) {
    m = (lo + hi) / 2;
    if (2 * m + std::sin(2 * m) - a < 0) {
      lo = m;
    } else {
      hi = m;
    }
  }
  return m;
}

}  // namespace

TEST(Projections, ConversionRoundsAsTheRuntimeAndReportsOverflow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    bool fits;
    int32_t expected;
  };
  const Case cases[] = {
      {0.5, true, 0},
      {1.5, true, 2},
      {2.5, true, 2},
      {-0.5, true, 0},
      {-1.5, true, -2},
      {-2.5, true, -2},
      {1000000000.5, true, 1000000000},
      {1000000001.5, true, 1000000002},
      {0.49999999999999994, true, 0},
      {2147483647.4999998, true, 2147483647},
      {2147483647.5, false, 0},
      {-2147483648.5, true, INT32_MIN},
      {-2147483648.5000005, false, 0},
      {1e300, false, 0},
      {nan, false, 0},
      {inf, false, 0},
      {-inf, false, 0},
  };
  for (const Case& c : cases) {
    int32_t out = 12345, rt = 0;
    EXPECT_EQ(P::toInt32(c.v, out), c.fits) << c.v;
    EXPECT_EQ(viaRuntime(c.v, rt), c.fits) << c.v;
    if (c.fits) {
      EXPECT_EQ(out, c.expected) << c.v;
      EXPECT_EQ(rt, c.expected) << c.v;
    } else {
      EXPECT_EQ(out, 12345) << c.v;  // left as it was
    }
  }
  // Values of every size, halves among them.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mag(-33, 33);
  for (int i = 0; i < 200000; ++i) {
    double v = std::ldexp(1.0, static_cast<int>(mag(rng))) * (rng() % 2 ? 1 : -1) *
               std::uniform_real_distribution<double>(1, 2)(rng);
    if (i % 4 == 0) v = std::floor(v) + 0.5;
    int32_t a = 0, b = 0;
    const bool fa = P::toInt32(v, a), fb = viaRuntime(v, b);
    ASSERT_EQ(fa, fb) << v;
    if (fa) {
      ASSERT_EQ(a, b) << v;
    }
  }
}

TEST(Projections, CheapSineStaysWithinItsBound) {
  double worst = 0;
  for (int i = -450000; i <= 450000; ++i) {
    const double x = i / 100000.0;
    worst = std::max(worst, std::abs(P::sinNear(x) - std::sin(x)));
  }
  EXPECT_LT(worst, 1e-11);
}

TEST(Projections, MollweideBisectionStepsAsWithTheFullSine) {
  const double pi = 4 * std::atan(1.0);
  for (int steps : {0, 1, 6, 11, 18, 40, 121}) {
    for (int i = -20000; i <= 20000; ++i) {
      const double a = pi * std::sin(i / 20000.0 * 1.5707963);
      ASSERT_EQ(P::mollweideTheta(a, steps), plainTheta(a, steps)) << a << " " << steps;
    }
    // The poles and the equator, where the sign of each step is closest.
    for (double a : {pi, -pi, pi * std::sin(1.570797), 0.0, 1e-300, -1e-17, 3.1415926}) {
      ASSERT_EQ(P::mollweideTheta(a, steps), plainTheta(a, steps)) << a << " " << steps;
    }
  }
}

TEST(Projections, QuickFunctionsStayWellWithinTheirBounds) {
  // The quick forward path is only as sound as these bounds: the largest
  // difference from the library must stay far below each.
  std::mt19937_64 rng(11);
  struct Range {
    double lo, hi;
  };
  double trig = 0, logs = 0, atans = 0;
  for (const Range r : {Range{-1.6, 1.6}, Range{-13, 13}, Range{-P::kQuickTrigRange, P::kQuickTrigRange},
                        Range{-1e-6, 1e-6}}) {
    std::uniform_real_distribution<double> arg(r.lo, r.hi);
    for (int i = 0; i < 300000; ++i) {
      const double x = arg(rng);
      double s, c;
      P::sinCosQuick(x, s, c);
      trig = std::max({trig, std::abs(s - std::sin(x)), std::abs(c - std::cos(x))});
      const double t = std::abs(x) * 1e3 + 1e-300;
      logs = std::max(logs, std::abs(P::logQuick(t) - std::log(t)) / std::max(1.0, std::abs(std::log(t))));
      atans = std::max(atans, std::abs(P::atanQuick(x) - std::atan(x)));
    }
  }
  // The grid of LHT latitudes and longitudes, and the eighths and quadrants.
  for (int32_t v = -7200000; v <= 7200000; v += 997) {
    const double x = v * 1.74533e-06;
    double s, c;
    P::sinCosQuick(x, s, c);
    trig = std::max({trig, std::abs(s - std::sin(x)), std::abs(c - std::cos(x))});
  }
  for (double x : {0.0, 0.125, 0.5, 1.0, 1.5707963267948966, 3.141592653589793, -0.0625}) {
    double s, c;
    P::sinCosQuick(x, s, c);
    trig = std::max({trig, std::abs(s - std::sin(x)), std::abs(c - std::cos(x))});
    atans = std::max(atans, std::abs(P::atanQuick(x) - std::atan(x)));
  }
  EXPECT_LT(trig, P::kQuickTrigError / 4);
  EXPECT_LT(logs, P::kQuickLogError / 4);
  EXPECT_LT(atans, P::kQuickAtanError / 4);
}

TEST(Projections, QuickMollweideBisectionStepsAsWithTheFullSine) {
  const double pi = 4 * std::atan(1.0);
  for (int steps : {0, 1, 2, 6, 9, 11, 18, 19, 40, 121}) {
    for (int i = -20000; i <= 20000; ++i) {
      const double a = pi * std::sin(i / 20000.0 * 1.5707963);
      ASSERT_EQ(P::mollweideThetaQuick(a, steps), plainTheta(a, steps)) << a << " " << steps;
    }
    // The poles, the edge of the quick range, the equator, and NaN.
    for (double a : {pi, -pi, 3.14, -3.14, 3.1400000000000001, 3.1399999, pi * std::sin(1.570797),
                     0.0, 1e-300, -1e-17, 3.1415926}) {
      ASSERT_EQ(P::mollweideThetaQuick(a, steps), plainTheta(a, steps)) << a << " " << steps;
    }
    EXPECT_TRUE(std::isnan(P::mollweideThetaQuick(std::nan(""), steps)) || steps == 0);
  }
}

TEST(Projections, QuickLogTangentHoldsItsBoundForEveryLatitude) {
  // Every argument the Mercator (to 85 degrees) and Miller (to the pole)
  // formulas form from an LHT latitude, against the plain expression.
  constexpr double k = 1.74533e-06;
  const double ln10 = std::log(10.0);
  double worst = 0;
  auto check = [&](double z) {
    ASSERT_TRUE(z >= P::kLog10TanFrom && z < P::kLog10TanTo) << z;
    worst = std::max(worst, std::abs(P::log10TanQuick(z) - std::log(std::tan(z)) / ln10));
  };
  for (int32_t y = 0; y <= 850000; ++y) check((y / 2.0 + 450000) * k);
  for (int32_t y = 0; y <= 899999; ++y) check((2.0 * y / 5 + 450000) * k);
  // The ends of the range and of each step.
  for (int j = 0; j < 96; ++j) {
    const double z = P::kLog10TanFrom + j / 128.0;
    check(z);
    check(std::nextafter(z + 1 / 128.0, 0.0));
  }
  EXPECT_LT(worst, P::kQuickLog10TanError / 4);
}

TEST(Projections, QuickTangentHoldsItsBoundForEveryLatitude) {
  // Every argument the conic formula forms from an LHT latitude with either
  // standard parallel, within the quick range, and the ends of each step.
  constexpr double k = 1.74533e-06;
  double worst = 0;
  int checked = 0;
  auto check = [&](double x) {
    if (!(std::abs(x) < P::kTanQuickRange)) return;
    ++checked;
    const double t = std::tan(x);
    worst = std::max(worst, std::abs(P::tanQuick(x) - t) / std::max(1.0, std::abs(t)));
  };
  for (const double p1 : {30 * 0.0174533, -30 * 0.0174533}) {
    for (int32_t y = -900000; y <= 900000; ++y) check(y * k - p1);
  }
  for (int j = 0; j < 80; ++j) {
    for (const double x : {j / 64.0, std::nextafter((j + 1) / 64.0, 0.0)}) {
      check(x);
      check(-x);
    }
  }
  EXPECT_GT(checked, 2000000);
  EXPECT_LT(worst, P::kQuickTanError / 4);
}

TEST(Projections, QuickArcRatioStaysWellWithinItsBound) {
  // Against the arc cosine over a radius formed without cancellation.
  auto ratio = [](double v) { return std::acos(v) / std::sqrt((1 - v) * (1 + v)); };
  double worst = 0;
  auto check = [&](double v) { worst = std::max(worst, std::abs(P::arcRatioQuick(v) - ratio(v))); };
  for (int i = 0; i < (1 << 20); ++i) check(i / static_cast<double>(1 << 20));
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> arg(0, 1);
  for (int i = 0; i < 300000; ++i) check(arg(rng));
  for (double d = 1e-3; d > 1e-15; d /= 3) check(1 - d);
  for (int j = 1; j <= 64; ++j) check(std::nextafter(j / 64.0, 0.0));
  EXPECT_LT(worst, P::kQuickArcRatioError / 4);
}

TEST(Projections, MollweideRootTableHoldsItsLineBound) {
  // Between two of the table's roots the straight line lies within the
  // step's bound of the true root, so that no Newton step is needed where
  // the bound is small enough.
  const P::MollweideRoots& r = P::kMollweideRoots;
  const double h = P::MollweideRoots::kEnd / P::MollweideRoots::kSteps;
  for (int j = 0; j < P::MollweideRoots::kSteps; ++j) {
    for (double f : {0.1, 0.25, 0.5, 0.75, 0.9}) {
      const double a = (j + f) * h;
      double x = r.t[j];
      for (int i = 0; i < 60; ++i) x -= (2 * x + std::sin(2 * x) - a) / (2 + 2 * std::cos(2 * x));
      const double line = r.t[j] + f * (r.t[j + 1] - r.t[j]);
      ASSERT_LE(std::abs(line - x), r.lineError[j]) << j << " " << f;
    }
  }
}

TEST(Projections, QuickAngleHoldsItsBoundAllRound) {
  // Every direction, from next to the axes to the diagonals, at sizes from
  // tiny to large, and the signed zeros, against the library's atan2.
  uint64_t s = 0x2545F4914F6CDD1Du;
  double worst = 0;
  for (int i = 0; i < 400000; ++i) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    const double a = (static_cast<double>(s % 2000001) / 1000000 - 1) * 3.141592653589793;
    const double size = std::ldexp(1.0, static_cast<int>(s >> 40) % 60 - 30);
    const double x = size * std::cos(a), y = size * std::sin(a);
    worst = std::max(worst, std::abs(P::atan2Quick(y, x) - std::atan2(y, x)));
  }
  EXPECT_LT(worst, P::kQuickAtan2Error / 2);
  for (double y : {0.0, -0.0, 1.0, -1.0}) {
    for (double x : {0.0, -0.0, 1.0, -1.0}) {
      if (x == 0 && y == 0) continue;
      EXPECT_EQ(P::atan2Quick(y, x), std::atan2(y, x)) << y << " " << x;
    }
  }
  EXPECT_TRUE(std::isnan(P::atan2Quick(0.0, -0.0)));
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  EXPECT_TRUE(std::isnan(P::atan2Quick(nan, 1.0)));
  EXPECT_TRUE(std::isnan(P::atan2Quick(1.0, nan)));
  EXPECT_TRUE(std::isnan(P::atan2Quick(inf, -inf)));
  EXPECT_EQ(P::atan2Quick(1.0, inf), 0.0);
}

TEST(Projections, QuickArcTangentOfPowersHoldsItsBound) {
  // The whole range, against the library's atan(pow(10, s)).
  double worst = 0;
  for (int i = 0; i < 3000000; ++i) {
    const double s = i * (P::kAtanTenPowTo / 3000000);
    worst = std::max(worst, std::abs(P::atanTenPowQuick(s) - std::atan(std::pow(10.0, s))));
  }
  EXPECT_LT(worst, P::kQuickAtanTenPowError / 2);
}

TEST(Projections, QuickArcSineHoldsItsBound) {
  double worst = 0, worstCos = 0;
  for (int i = -2000000; i <= 2000000; ++i) {
    const double x = i / 2000001.0;
    double c;
    worst = std::max(worst, std::abs(P::asinQuick(x, c) - std::asin(x)));
    const long double lx = x;
    worstCos = std::max(worstCos, static_cast<double>(std::abs(c - std::sqrt((1 - lx) * (1 + lx)))));
  }
  EXPECT_LT(worst, P::kQuickAsinError / 2);
  EXPECT_LT(worstCos, 4e-16);
}

TEST(Projections, GridMollweideAngleIsTheBisectionsLastMidpoint) {
  // Random arguments and arguments whose root lies next to the grid (the
  // ends of the teeth), at every count of halvings the grid takes: where
  // it answers, the bisection's own midpoint lies within em, for the
  // argument and for both ends of the band ea around it.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> any(-3.1, 3.1), off(-3e-9, 3e-9);
  for (int steps : {1, 4, 6, 9, 12, 18, 24, 30}) {
    int answered = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      double a = any(rng);
      if (i % 2) {
        // A root on the grid of a (near enough: the grid moves with a).
        const double h = std::ldexp(1.0, 1 - steps);
        const double r0 = P::mollweideTheta(a, 60);
        const double r = a / 2 - 0.5 + std::round((r0 - (a / 2 - 0.5)) / h) * h + off(rng);
        a = 2 * r + std::sin(2 * r);
        if (!(std::abs(a) <= 3.1)) continue;
      }
      const double ea = 2e-14;
      double m, em;
      if (!P::mollweideThetaNear(a, ea, steps, m, em)) continue;
      ++answered;
      for (double b : {a, a - ea, a + ea}) {
        ASSERT_LE(std::abs(m - P::mollweideTheta(b, steps)), em) << steps << " " << a << " " << b;
      }
    }
    if (steps <= 18) {
      EXPECT_GT(answered, n * 9 / 20) << steps;
    }
  }
  double m, em;
  EXPECT_FALSE(P::mollweideThetaNear(3.11, 0, 9, m, em));
  EXPECT_FALSE(P::mollweideThetaNear(1.0, 0, 31, m, em));
  EXPECT_FALSE(P::mollweideThetaNear(std::nan(""), 0, 9, m, em));
}

TEST(Projections, SecantStepsLieAboveTheSecant) {
  // Above the library's secant everywhere up to the end, and below the
  // secant a step further on; beyond the end and for NaN no bound.
  for (int i = 0; i <= 1500000; ++i) {
    const double x = i * 1e-6;
    const double sec = 1 / std::cos(x), above = P::secantAbove(x);
    ASSERT_GE(above, sec) << x;
    ASSERT_LE(above, (1 + 1e-13) / std::cos(x + 1.5 / 128)) << x;
  }
  EXPECT_EQ(P::secantAbove(1.5000001), HUGE_VAL);
  EXPECT_EQ(P::secantAbove(-1e-300), HUGE_VAL);
  EXPECT_EQ(P::secantAbove(std::nan("")), HUGE_VAL);
}

TEST(Projections, TableArcTangentsHoldTheirBoundsAllRound) {
  // The table's own range densely (its step edges included), beyond it up
  // to large arguments, and every direction at every size for the angle.
  double worst = 0;
  for (int i = -64000; i <= 64000; ++i) {
    const double x = i / 64000.0;
    worst = std::max(worst, std::abs(P::atanTable(x) - std::atan(x)));
  }
  for (int j = 0; j <= 32; ++j) {
    for (double d : {-1e-17, 0.0, 1e-17}) {
      const double x = j / 32.0 + d;
      worst = std::max(worst, std::abs(P::atanTable(x) - std::atan(x)));
    }
  }
  uint64_t s = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 200000; ++i) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    const double x = std::ldexp(static_cast<double>(s % 1000001) / 1000000, static_cast<int>(s >> 40) % 80 - 20);
    worst = std::max(worst, std::abs(P::atanTable(x) - std::atan(x)));
    worst = std::max(worst, std::abs(P::atanTable(-x) - std::atan(-x)));
  }
  EXPECT_LT(worst, P::kTableAtanError / 2);
  double worst2 = 0;
  for (int i = 0; i < 400000; ++i) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    const double a = (static_cast<double>(s % 2000001) / 1000000 - 1) * 3.141592653589793;
    const double size = std::ldexp(1.0, static_cast<int>(s >> 40) % 60 - 30);
    const double x = size * std::cos(a), y = size * std::sin(a);
    worst2 = std::max(worst2, std::abs(P::atan2Table(y, x) - std::atan2(y, x)));
  }
  EXPECT_LT(worst2, P::kTableAtan2Error / 2);
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  EXPECT_TRUE(std::isnan(P::atanTable(nan)));
  EXPECT_NEAR(P::atanTable(inf), std::atan(inf), P::kTableAtanError);
  EXPECT_NEAR(P::atanTable(-inf), std::atan(-inf), P::kTableAtanError);
  EXPECT_TRUE(std::isnan(P::atan2Table(0.0, 0.0)));
  EXPECT_TRUE(std::isnan(P::atan2Table(nan, 1.0)));
  EXPECT_TRUE(std::isnan(P::atan2Table(inf, -inf)));
}

TEST(Projections, PairedQuickSinesAreTheSingleOnesBitForBit) {
  uint64_t s = 0x2545F4914F6CDD1Du;
  for (int i = 0; i < 200000; ++i) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    const double scale = (s >> 62) == 0 ? P::kQuickTrigRange : 4;
    const double x0 = (static_cast<double>(s % 2000001) / 1000000 - 1) * scale;
    const double x1 = (static_cast<double>((s >> 21) % 2000001) / 1000000 - 1) * scale;
    double s0, c0, s1, c1, e0, f0, e1, f1;
    P::sinCos2Quick(x0, x1, s0, c0, s1, c1);
    P::sinCosQuick(x0, e0, f0);
    P::sinCosQuick(x1, e1, f1);
    ASSERT_EQ(s0, e0) << x0;
    ASSERT_EQ(c0, f0) << x0;
    ASSERT_EQ(s1, e1) << x1;
    ASSERT_EQ(c1, f1) << x1;
  }
}

TEST(Projections, SmallAngleSinesStayWellWithinTheQuickBound) {
  double worst = 0;
  for (int i = -500000; i <= 500000; ++i) {
    const double x = i * (P::kSmallAngle / 500000);
    double s, c;
    P::sinCosSmall(x, s, c);
    worst = std::max({worst, std::abs(s - std::sin(x)), std::abs(c - std::cos(x))});
  }
  EXPECT_LT(worst, P::kQuickTrigError / 4);
}
