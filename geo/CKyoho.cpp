#include "geo/CKyoho.h"

#include <algorithm>
#include <cmath>

#include "geo/LhtRange.h"
#include "runtime/Number.h"

namespace geo {
namespace {

constexpr double kRadPerDegree = 0.0174533;

// arccos as pi/2 + arctan(-v / sqrt(1 - v^2)), with the caller's pi: the
// results of each member depend on its own pi. v lies strictly inside -1..1
// here, so the root is never 0.
double Arccos(double v, double pi) { return pi / 2 + std::atan(-v / std::sqrt(1 - v * v)); }

// A cosine computed from a sum of products can stray a rounding step
// beyond -1..1; it is taken back so the roots below never see a negative.
double Cosine(double v) { return std::clamp(v, -1.0, 1.0); }

}  // namespace

void CKyoho::GetPos_Kyorihoui(int32_t sx, int32_t sy, double kyori, double houi, int32_t& dx,
                              int32_t& dy) {
  const double pi = 4 * std::atan(1.0);
  const double x0 = LhtRange::WrapLongitude(sx);
  const double y0 = LhtRange::ClampLatitude(sy);
  if (!std::isfinite(kyori) || !std::isfinite(houi)) {
    dx = static_cast<int32_t>(x0);
    dy = static_cast<int32_t>(y0);
    return;
  }

  const double c0 = (900000 - y0) * pi / 1800000;  // colatitude of the start
  double d = kyori / kRadiusKm;                     // angular distance
  // Whole circumferences change nothing. Between one and two this is the
  // plain subtraction of one (exact); a negative distance is the same way
  // round the other side.
  if (d > 2 * pi)
    d = std::fmod(d, 2 * pi);
  else if (d < 0)
    d = std::fmod(d, 2 * pi) + 2 * pi;
  const double a = houi * kRadPerDegree;

  const double cc = Cosine(std::cos(d) * std::cos(c0) + std::sin(c0) * std::sin(d) * std::cos(a));
  const double sc = cc == 1 ? 0 : std::sqrt(1 - cc * cc);
  double cl = 0;  // cosine of the longitude difference; 0 at either pole
  if (std::sin(c0) * sc != 0)
    cl = Cosine((std::cos(d) - std::cos(c0) * cc) / (std::sin(c0) * sc));

  const double c = cc == 1 ? 0 : cc == -1 ? pi : Arccos(cc, pi);
  dy = runtime::CLng(900000 - c * 1800000 / pi);

  double dl = cl == 1 ? 0 : cl == -1 ? pi : Arccos(cl, pi);
  if (cl != 1 && cl != -1 && std::sin(a) < 0) dl = -dl;
  if (d > pi) dl = -dl;  // past the antipode the way back is shorter
  dx = static_cast<int32_t>(LhtRange::WrapLongitude(runtime::CLng(x0 + dl * 1800000 / pi)));
}

void CKyoho::GetKyoriHoui(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double& kyori,
                          double& houi) {
  const double pi = 3.14159265358979;
  if (x1 == x2 && y1 == y2) {
    kyori = 0;
    houi = 0;
    return;
  }
  const double l1 = x1 * pi / 1800000, p1 = y1 * pi / 1800000;
  const double l2 = x2 * pi / 1800000, p2 = y2 * pi / 1800000;
  const double dl = l2 - l1;

  const double c = Cosine(std::sin(p2) * std::sin(p1) + std::cos(p1) * std::cos(p2) * std::cos(dl));
  const double d = c == -1 ? pi : c == 1 ? 0 : Arccos(c, pi);
  kyori = kRadiusKm * d;
  if (std::sin(d) == 0) {
    houi = 0;
    return;
  }

  const double s = std::cos(p2) * std::sin(dl) / std::sin(d);  // sine of the azimuth
  if (1 - s * s < 0 || std::sqrt(1 - s * s) == 0) {
    houi = std::sin(dl) > 0 ? 90 : 270;
    return;
  }
  double az = std::atan(s / std::sqrt(1 - s * s));
  // Behind the start's east-west line the azimuth lies in the southern half.
  if (std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl) < 0) az = pi - az;
  houi = az * 180 / pi;
  if (houi < 0) houi += 360;
}

}  // namespace geo
