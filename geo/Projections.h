#pragma once
// Small numeric pieces of the projection engine's per-point path, kept apart
// so that they can be checked on their own. Each gives exactly the result of
// its plain form; it is only cheaper.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace geo::Projections {

// The 32-bit conversion of a projected value: nearest integer, halves to
// even, exactly as runtime::CLng. Returns false (and leaves `out`) where the
// conversion would overflow or the value is NaN, so that the caller can skip
// the step instead of unwinding an error for every far-off point.
// Adding and taking off 1.5 * 2^52 rounds any value of magnitude below 2^51
// to an integer in the processor's rounding, which the system keeps at its
// default, nearest with ties to even.
inline bool toInt32(double v, int32_t& out) {
  if (!(v >= -2147483648.5 && v < 2147483647.5)) return false;
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  out = static_cast<int32_t>((v + kShift) - kShift);
  return true;
}

inline int sgn(double v) { return (v > 0) - (v < 0); }

// sin(x) for |x| <= 4.5 within 1e-11 (the odd Taylor polynomial to x^15
// after folding into [-pi/2, pi/2], whose next term stays below 6.2e-12),
// evaluated in Estrin's order to keep the chain of dependent operations short.
inline double sinNear(double x) {
  constexpr double kPi = 3.141592653589793;
  constexpr double kHalfPi = 1.5707963267948966;
  const double folded = x > kHalfPi ? kPi - x : x;
  x = folded < -kHalfPi ? -kPi - folded : folded;
  const double z = x * x, z2 = z * z, z4 = z2 * z2;
  const double a0 = 1 + z * (-1.0 / 6), a1 = 1.0 / 120 + z * (-1.0 / 5040);
  const double a2 = 1.0 / 362880 + z * (-1.0 / 39916800);
  const double a3 = 1.0 / 6227020800 + z * (-1.0 / 1307674368000);
  return x * ((a0 + z2 * a1) + z4 * (a2 + z2 * a3));
}

// Whether 2m + sin 2m - a is negative. The cheap sine settles it whenever
// the value lies more than 1e-10 from zero (its error cannot flip the sign
// there); the full sine decides the rest, so the answer is always the one
// the full sine gives.
inline bool mollweideBelow(double m, double a) {
  const double m2 = 2 * m;
  const double g = std::abs(m2) <= 4.5 ? m2 + sinNear(m2) - a : 0;
  bool below = g < 0;
  if (!(std::abs(g) > 1e-10)) below = m2 + std::sin(m2) - a < 0;  // rare
  return below;
}

// The Mollweide auxiliary angle: solves 2t + sin 2t = a by `steps` halvings
// of [a/2 - 0.5, a/2 + 0.5] and returns the last midpoint (0 for no steps).
// Two halvings are taken per round: the midpoint and both midpoints that can
// follow it are tested side by side, which shortens the chain of dependent
// steps without changing a single midpoint.
inline double mollweideTheta(double a, int steps) {
  double lo = a / 2 - 0.5, hi = a / 2 + 0.5, m = 0;
  int i = 0;
  for (; i + 1 < steps; i += 2) {
    m = (lo + hi) / 2;
    const double left = (lo + m) / 2, right = (m + hi) / 2;
    const bool below = mollweideBelow(m, a);
    const bool belowLeft = mollweideBelow(left, a), belowRight = mollweideBelow(right, a);
    // Without branches: the direction of a step cannot be predicted.
    lo = below ? m : lo;
    hi = below ? hi : m;
    const double next = below ? right : left;
    const bool nextBelow = below ? belowRight : belowLeft;
    lo = nextBelow ? next : lo;
    hi = nextBelow ? hi : next;
    m = next;
  }
  if (i < steps) {
    m = (lo + hi) / 2;
    const bool below = mollweideBelow(m, a);
    lo = below ? m : lo;
    hi = below ? hi : m;
  }
  return m;
}


// --- Quick functions -------------------------------------------------------
// Cheap forms of the C library's sine, cosine, logarithm and arc tangent for
// the quick forward path (see CLhtPic.cpp). Each states how far its result
// may lie from the library's result for the same argument; the quick path
// adds these bounds up and lets the plain formulas decide wherever the sum
// could change a rounded pixel. The bounds are several times the largest
// differences measured (tests/Projections_test.cpp).

// Largest argument of sinCosQuick; beyond it the reduction loses accuracy.
inline constexpr double kQuickTrigRange = 1e5;
// |sinCosQuick - sin, cos| for |x| <= kQuickTrigRange.
inline constexpr double kQuickTrigError = 2e-15;
// |logQuick(x) - log(x)| <= kQuickLogError * max(1, |log x|).
inline constexpr double kQuickLogError = 2e-15;
// |atanQuick(x) - atan(x)|.
inline constexpr double kQuickAtanError = 2e-15;

// sin and cos of j pi / 32 for j = 0..63, and log c with 1 / c for
// c = 1 + j / 64, j = 0..64: the doubles nearest to the exact values.
inline constexpr double kSinCos32[64][2] = {
    {0.0, 1.0}, {0.0980171403295606, 0.9951847266721969},
    {0.19509032201612828, 0.9807852804032304}, {0.2902846772544624, 0.9569403357322088},
    {0.3826834323650898, 0.9238795325112867}, {0.47139673682599764, 0.881921264348355},
    {0.5555702330196022, 0.8314696123025452}, {0.6343932841636455, 0.773010453362737},
    {0.7071067811865476, 0.7071067811865476}, {0.773010453362737, 0.6343932841636455},
    {0.8314696123025452, 0.5555702330196022}, {0.881921264348355, 0.47139673682599764},
    {0.9238795325112867, 0.3826834323650898}, {0.9569403357322088, 0.2902846772544624},
    {0.9807852804032304, 0.19509032201612828}, {0.9951847266721969, 0.0980171403295606},
    {1.0, 5.709968497124349e-62}, {0.9951847266721969, -0.0980171403295606},
    {0.9807852804032304, -0.19509032201612828}, {0.9569403357322088, -0.2902846772544624},
    {0.9238795325112867, -0.3826834323650898}, {0.881921264348355, -0.47139673682599764},
    {0.8314696123025452, -0.5555702330196022}, {0.773010453362737, -0.6343932841636455},
    {0.7071067811865476, -0.7071067811865476}, {0.6343932841636455, -0.773010453362737},
    {0.5555702330196022, -0.8314696123025452}, {0.47139673682599764, -0.881921264348355},
    {0.3826834323650898, -0.9238795325112867}, {0.2902846772544624, -0.9569403357322088},
    {0.19509032201612828, -0.9807852804032304}, {0.0980171403295606, -0.9951847266721969},
    {1.1419936994248699e-61, -1.0}, {-0.0980171403295606, -0.9951847266721969},
    {-0.19509032201612828, -0.9807852804032304}, {-0.2902846772544624, -0.9569403357322088},
    {-0.3826834323650898, -0.9238795325112867}, {-0.47139673682599764, -0.881921264348355},
    {-0.5555702330196022, -0.8314696123025452}, {-0.6343932841636455, -0.773010453362737},
    {-0.7071067811865476, -0.7071067811865476}, {-0.773010453362737, -0.6343932841636455},
    {-0.8314696123025452, -0.5555702330196022}, {-0.881921264348355, -0.47139673682599764},
    {-0.9238795325112867, -0.3826834323650898}, {-0.9569403357322088, -0.2902846772544624},
    {-0.9807852804032304, -0.19509032201612828}, {-0.9951847266721969, -0.0980171403295606},
    {-1.0, 2.3179070562307263e-60}, {-0.9951847266721969, 0.0980171403295606},
    {-0.9807852804032304, 0.19509032201612828}, {-0.9569403357322088, 0.2902846772544624},
    {-0.9238795325112867, 0.3826834323650898}, {-0.881921264348355, 0.47139673682599764},
    {-0.8314696123025452, 0.5555702330196022}, {-0.773010453362737, 0.6343932841636455},
    {-0.7071067811865476, 0.7071067811865476}, {-0.6343932841636455, 0.773010453362737},
    {-0.5555702330196022, 0.8314696123025452}, {-0.47139673682599764, 0.881921264348355},
    {-0.3826834323650898, 0.9238795325112867}, {-0.2902846772544624, 0.9569403357322088},
    {-0.19509032201612828, 0.9807852804032304}, {-0.0980171403295606, 0.9951847266721969},
};
inline constexpr double kLogSixtyFourths[65][2] = {
    {0.0, 1.0}, {0.015504186535965254, 0.9846153846153847},
    {0.030771658666753687, 0.9696969696969697}, {0.0458095360312942, 0.9552238805970149},
    {0.06062462181643484, 0.9411764705882353}, {0.07522342123758753, 0.927536231884058},
    {0.08961215868968714, 0.9142857142857143}, {0.10379679368164356, 0.9014084507042254},
    {0.11778303565638346, 0.8888888888888888}, {0.13157635778871926, 0.8767123287671232},
    {0.1451820098444979, 0.8648648648648649}, {0.15860503017663857, 0.8533333333333334},
    {0.17185025692665923, 0.8421052631578947}, {0.184922338494012, 0.8311688311688312},
    {0.19782574332991987, 0.8205128205128205}, {0.21056476910734964, 0.810126582278481},
    {0.22314355131420976, 0.8}, {0.2355660713127669, 0.7901234567901234},
    {0.24783616390458127, 0.7804878048780488}, {0.25995752443692605, 0.7710843373493976},
    {0.27193371548364176, 0.7619047619047619}, {0.2837681731306446, 0.7529411764705882},
    {0.2954642128938359, 0.7441860465116279}, {0.3070250352949119, 0.735632183908046},
    {0.3184537311185346, 0.7272727272727273}, {0.329753286372468, 0.7191011235955056},
    {0.3409265869705932, 0.7111111111111111}, {0.3519764231571782, 0.7032967032967034},
    {0.3629054936893685, 0.6956521739130435}, {0.37371640979358406, 0.6881720430107527},
    {0.38441169891033206, 0.6808510638297872}, {0.394993808240869, 0.6736842105263158},
    {0.4054651081081644, 0.6666666666666666}, {0.415827895143711, 0.6597938144329897},
    {0.4260843953109001, 0.6530612244897959}, {0.43623676677491807, 0.6464646464646465},
    {0.44628710262841953, 0.64}, {0.4562374334815876, 0.6336633663366337},
    {0.46608972992459924, 0.6274509803921569}, {0.4758459048699639, 0.6213592233009708},
    {0.4855078157817008, 0.6153846153846154}, {0.4950772667978515, 0.6095238095238096},
    {0.5045560107523953, 0.6037735849056604}, {0.5139457511022343, 0.5981308411214953},
    {0.5232481437645479, 0.5925925925925926}, {0.5324647988694718, 0.5871559633027523},
    {0.5415972824327444, 0.5818181818181818}, {0.5506471179526623, 0.5765765765765766},
    {0.5596157879354227, 0.5714285714285714}, {0.5685047353526688, 0.5663716814159292},
    {0.5773153650348236, 0.5614035087719298}, {0.5860490450035782, 0.5565217391304348},
    {0.5947071077466928, 0.5517241379310345}, {0.6032908514380843, 0.5470085470085471},
    {0.6118015411059929, 0.5423728813559322}, {0.6202404097518576, 0.5378151260504201},
    {0.6286086594223741, 0.5333333333333333}, {0.6369074622370692, 0.5289256198347108},
    {0.6451379613735847, 0.5245901639344263}, {0.6533012720127457, 0.5203252032520326},
    {0.661398482245365, 0.5161290322580645}, {0.6694306539426292, 0.512},
    {0.6773988235918061, 0.5079365079365079}, {0.6853040030989194, 0.5039370078740157},
    {0.6931471805599453, 0.5},
};

// sin x and cos x together: x less the nearest multiple j of pi/32 (in two
// parts, exact for the range), the table's sine and cosine of j pi/32 and
// the Taylor series of the rest (at most pi/64) to its 7th and 8th power,
// whose first omitted terms stay below 1e-17.
[[gnu::always_inline]] inline void sinCosQuick(double x, double& s, double& c) {
  constexpr double kInvStep = 10.185916357881302;         // 32 / pi
  constexpr double kStepHi = 0.09817477042088285;          // pi/32 to 33 bits: j * hi is exact
  constexpr double kStepLo = 3.79818781656637e-12;         // pi/32 - hi
  constexpr double kShift = 6755399441055744.0;           // 1.5 * 2^52
  const double q = (x * kInvStep + kShift) - kShift;
  const double r = (x - q * kStepHi) - q * kStepLo;
  const double z = r * r, z2 = z * z;
  // Estrin's order keeps the chains short.
  const double sr = r + r * z * ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040));
  const double cr = 1 + z * ((-0.5 + z * (1.0 / 24)) + z2 * (-1.0 / 720 + z * (1.0 / 40320)));
  const double* t = kSinCos32[static_cast<int64_t>(q) & 63];
  s = t[0] * cr + t[1] * sr;
  c = t[1] * cr - t[0] * sr;
}

// Natural logarithm of a positive, finite, normal x: the exponent times
// ln 2 (in two parts), the table's log c for the nearest c = 1 + j/64 to the
// mantissa m in [1, 2), and the series of log(1 + r), r = (m - c) / c at
// most 1/128, to its 8th power.
[[gnu::always_inline]] inline double logQuick(double x) {
  constexpr double kLn2Hi = 6.93147180369123816490e-01;  // e * hi is exact
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const int e = static_cast<int>(bits >> 52) - 1023;
  const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  const int j = static_cast<int>((m - 1) * 64 + 0.5);
  const double* t = kLogSixtyFourths[j];
  const double r = (m - (1 + j * (1.0 / 64))) * t[1];
  const double z = r * r, z2 = z * z;
  const double p = r + z * ((-0.5 + r * (1.0 / 3)) + z * (-0.25 + r * (1.0 / 5)) +
                            z2 * ((-1.0 / 6 + r * (1.0 / 7)) + z * (-1.0 / 8)));
  return e * kLn2Hi + (e * kLn2Lo + (t[0] + p));
}

// Arc tangent: 1/x above 1, then the nearest eighth c and the tangent of the
// difference, (x - c) / (1 + x c), at most 1/16, by the series to the 13th
// power.
[[gnu::always_inline]] inline double atanQuick(double x) {
  static constexpr double kAtanEighths[9] = {
      0.0,
      0.12435499454676144,
      0.24497866312686414,
      0.35877067027057225,
      0.4636476090008061,
      0.5585993153435624,
      0.6435011087932844,
      0.7188299996216245,
      0.7853981633974483,
  };
  constexpr double kHalfPi = 1.5707963267948966;
  const double ax = std::abs(x);
  const bool inverted = ax > 1;
  const double t = inverted ? 1 / ax : ax;
  const int j = static_cast<int>(t * 8 + 0.5);
  const double cj = j * 0.125;
  const double y = (t - cj) / (1 + t * cj), z = y * y;
  const double z2 = z * z;
  const double p = y + y * z *
                           ((-1.0 / 3 + z * (1.0 / 5)) +
                            z2 * ((-1.0 / 7 + z * (1.0 / 9)) + z2 * (-1.0 / 11 + z * (1.0 / 13))));
  const double r = kAtanEighths[j] + p;
  return std::copysign(inverted ? kHalfPi - r : r, x);
}

// a1 where x < y, else a2, without a jump.
[[gnu::always_inline]] inline double selectBelow(double x, double y, double a1, double a2) {
#if defined(__SSE2__)
  const __m128d mask = _mm_cmplt_sd(_mm_set_sd(x), _mm_set_sd(y));
  return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(a1)), _mm_andnot_pd(mask, _mm_set_sd(a2))));
#else
  return x < y ? a1 : a2;
#endif
}

// Roots of 2t + sin 2t = a at 1024 even steps of a over [0, 3.14], the
// starting points of mollweideThetaQuick's Newton steps (their accuracy
// matters only for the number of steps).
struct MollweideRoots {
  static constexpr int kSteps = 1024;
  static constexpr double kEnd = 3.14;
  double t[kSteps + 1];
  MollweideRoots() {
    for (int j = 0; j <= kSteps; ++j) {
      const double a = kEnd * j / kSteps;
      double x = a / 4;
      for (int i = 0; i < 60; ++i) x -= (2 * x + std::sin(2 * x) - a) / (2 + 2 * std::cos(2 * x));
      t[j] = x;
    }
  }
};
inline const MollweideRoots kMollweideRoots;

// The Mollweide bisection of mollweideTheta with the same midpoints and the
// same result, but without a sine at its steps: 2t + sin 2t rises with t, so
// a step goes up exactly when its midpoint lies below the root. The root
// comes from the table and Newton's steps, with a bound on its error; should
// a midpoint come closer to it than the bound allows to judge, or should
// |a| exceed 3.14 (near the poles the function is too flat for the
// judgement), the bisection runs as mollweideTheta.
inline double mollweideThetaQuick(double a, int steps) {
  const double aa = std::abs(a);
  if (!(aa <= MollweideRoots::kEnd) || steps <= 0) return mollweideTheta(a, steps);
  const double pos = aa * (MollweideRoots::kSteps / MollweideRoots::kEnd);
  const int j = std::min(static_cast<int>(pos), MollweideRoots::kSteps - 1);
  const double* t = kMollweideRoots.t + j;
  double root = std::copysign(t[0] + (pos - j) * (t[1] - t[0]), a);
  // After a Newton step of size s the root is off by at most
  // max|g''| / (2 min g') s^2 (g'' = -4 sin 2t, g' = 2 + 2 cos 2t, neither
  // of which changes by 1% within 1e-4 of the root since |t| < 1.5), plus
  // what the quick sine's error (1e-14 in g, g' > 0.02) leaves. The bound
  // needs to be small only against the last halving's width.
  const double enough = steps >= 40 ? 1e-9 : std::max(1e-9, 1e-4 / static_cast<double>(1ull << steps));
  double bound = 1;
  for (int i = 0; i < 6 && bound > enough; ++i) {
    double s2, c2;
    sinCosQuick(2 * root, s2, c2);
    const double slope = 2 + 2 * c2;
    const double step = (2 * root + s2 - a) / slope;
    root -= step;
    bound = std::abs(step) < 1e-4 ? 2.1 * (std::abs(s2) + 0.02) * step * step / slope + 1e-12 : 1;
  }
  if (!(bound <= enough)) return mollweideTheta(a, steps);
  // Beyond 1e-10 from the root |g| exceeds 2e-12 (g' > 0.02), far above
  // the error of the evaluation, whose sign the comparison stands for.
  const double tolerance = bound + 1e-10;
  // Two halvings a round, as in mollweideTheta, chosen by masks: the
  // direction of a step cannot be predicted.
  double lo = a / 2 - 0.5, hi = a / 2 + 0.5, m = 0;
  bool close = false;
  int i = 0;
  for (; i + 1 < steps; i += 2) {
    m = (lo + hi) / 2;
    const double left = (lo + m) / 2, right = (m + hi) / 2;
    close |= std::abs(m - root) <= tolerance;
    const double mid = m;
    lo = selectBelow(mid, root, mid, lo);
    hi = selectBelow(mid, root, hi, mid);
    m = selectBelow(mid, root, right, left);
    close |= std::abs(m - root) <= tolerance;
    lo = selectBelow(m, root, m, lo);
    hi = selectBelow(m, root, hi, m);
  }
  if (i < steps) {
    m = (lo + hi) / 2;
    close |= std::abs(m - root) <= tolerance;
  }
  return close ? mollweideTheta(a, steps) : m;
}

}  // namespace geo::Projections
