#include "geo/CLhtPicClip.h"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

const double kPi = 4 * std::atan(1.0);
const double kTwoPi = 8 * std::atan(1.0);

// How far inside the horizon the made points lie (in n . u): some LHT
// units, so that rounding them to whole units keeps them visible.
constexpr double kInside = 3e-6;

inline double Dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// An angle difference brought into (-pi, pi].
inline double Wrapped(double d) {
  while (d > kPi) d -= kTwoPi;
  while (d <= -kPi) d += kTwoPi;
  return d;
}

inline int32_t Rounded(double v) {
  return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483647.0, 2147483647.0));
}

}  // namespace

bool CLhtPicClip::Prepare(const CLhtPic& view) {
  side_ = view.VisibleSide();
  if (!side_.cap) return false;
  inner_ = side_.c + kInside;
  // The horizon's radius in picture units: the globe's radius on the
  // orthographic globe (more in the bird's-eye view, which enlarges what is
  // near), the arc or chord to the hidden circle (below pi) on the others.
  const double unit = std::max(std::abs(static_cast<double>(view.picbaiptwx())),
                               std::abs(static_cast<double>(view.picbaiptwy()))) * 900000;
  const double across = view.zuho() == 0 ? (view.fukaku() >= 10 ? 2.0 : 1.0) : kPi;
  const double radius = unit * across;
  // A chord of angle s on a circle of radius R lies R s^2 / 8 inside it.
  double step = radius > 0 ? std::sqrt(2 / radius) : kTwoPi / 72;
  if (!(step >= kTwoPi / 4096)) step = kTwoPi / 4096;
  if (step > kTwoPi / 72) step = kTwoPi / 72;
  step_ = step;
  return true;
}

double CLhtPicClip::Azimuth(const double u[3]) const {
  return std::atan2(Dot(u, side_.b), Dot(u, side_.a));
}

void CLhtPicClip::HorizonPoint(double phi, double u[3]) const {
  const double s = std::sqrt(std::max(0.0, 1 - inner_ * inner_));
  const double cp = std::cos(phi), sp = std::sin(phi);
  for (int i = 0; i < 3; ++i) u[i] = inner_ * side_.n[i] + s * (cp * side_.a[i] + sp * side_.b[i]);
}

void CLhtPicClip::Vector(int32_t i, double u[3]) const {
  if (unitsHeld_) {
    const double* v = &units_[3 * static_cast<size_t>(i)];
    u[0] = v[0];
    u[1] = v[1];
    u[2] = v[2];
    return;
  }
  CLhtPic::SphereVector(x_[i], y_[i], u);
}

bool CLhtPicClip::Emit(const CLhtPic& view, const double u[3], uint8_t flag) {
  double v[3] = {u[0], u[1], u[2]};
  double push = 1e-6;
  for (int attempt = 0; attempt < 6; ++attempt) {
    double lon, lat;
    CLhtPic::SphereToLht(v, lon, lat);
    const int32_t x = Rounded(lon), y = Rounded(lat);
    if (view.ShowsOnGlobe(x, y)) {
      ox_.push_back(x);
      oy_.push_back(y);
      of_.push_back(flag);
      return true;
    }
    // Rounded onto the hidden side: a little further in.
    for (int i = 0; i < 3; ++i) v[i] += push * side_.n[i];
    const double r = std::sqrt(Dot(v, v));
    for (int i = 0; i < 3; ++i) v[i] /= r;
    push *= 4;
  }
  return false;
}

void CLhtPicClip::Crossing(const double u[3], const double w[3], double out[3]) const {
  auto depth = [&](double t, double m[3]) {
    for (int i = 0; i < 3; ++i) m[i] = u[i] + t * (w[i] - u[i]);
    const double r = std::sqrt(Dot(m, m));
    if (!(r > 0)) return -1.0;
    for (int i = 0; i < 3; ++i) m[i] /= r;
    return Dot(side_.n, m) - inner_;
  };
  double m[3];
  if (!(depth(0, m) > 0)) {  // u itself lies within the margin of the horizon
    for (int i = 0; i < 3; ++i) out[i] = u[i];
    return;
  }
  double lo = 0, hi = 1;
  for (int it = 0; it < 48; ++it) {
    const double mid = (lo + hi) / 2;
    if (depth(mid, m) > 0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  depth(lo, out);
}

void CLhtPicClip::Arc(const CLhtPic& view, double phi0, double sweep) {
  const int count = static_cast<int>(std::ceil(std::abs(sweep) / step_));
  double u[3];
  for (int j = 1; j < count; ++j) {
    HorizonPoint(phi0 + sweep * j / count, u);
    Emit(view, u, kHorizon);
  }
}

void CLhtPicClip::Turn(const CLhtPic& view, double phi0, double dir, bool back) {
  const int steps = static_cast<int>(std::ceil(kTwoPi / step_));
  double u[3];
  for (int j = 0; j < steps + (back ? 1 : 0); ++j) {
    HorizonPoint(phi0 + dir * kTwoPi * j / steps, u);
    Emit(view, u, kHorizon);
  }
}

bool CLhtPicClip::HoldsCentre(int32_t n) const {
  double lon, lat;
  CLhtPic::SphereToLht(side_.n, lon, lat);
  return Holds(n, lon, lat);
}

bool CLhtPicClip::Holds(int32_t n, double lon, double lat) const {
  // The ring's longitudes may lie a turn from the centre's.
  for (const double shift : {0.0, 3600000.0, -3600000.0}) {
    const double x = lon + shift;
    bool in = false;
    for (int32_t i = 0, j = n; i <= n; j = i++) {
      const double xi = x_[i], yi = y_[i], xj = x_[j], yj = y_[j];
      if ((yi > lat) != (yj > lat) && x < (xj - xi) * (lat - yi) / (yj - yi) + xi) in = !in;
    }
    if (in) return true;
  }
  return false;
}

bool CLhtPicClip::HoldsAntipodeOnly(int32_t n) const {
  if (!(side_.c < 0)) return false;  // a visible ring cannot go round a hemisphere
  const double minus[3] = {-side_.n[0], -side_.n[1], -side_.n[2]};
  double lon, lat;
  CLhtPic::SphereToLht(minus, lon, lat);
  return Holds(n, lon, lat) && !HoldsCentre(n);
}

bool CLhtPicClip::Clip(const CLhtPic& view, const int32_t* x, const int32_t* y,
                       const uint8_t* flags, int32_t n, bool closed) {
  if (!side_.cap || n < 0) return false;
  const int32_t count = n + 1;
  shown_.resize(static_cast<size_t>(count));
  const bool hidden = view.ShowsOnGlobeRun(x, y, count, shown_.data());
  x_ = x;
  y_ = y;
  unitsHeld_ = false;
  if (!hidden && !(closed && HoldsAntipodeOnly(n))) return false;
  ox_.clear();
  oy_.clear();
  of_.clear();
  auto flagOf = [&](int32_t i) -> uint8_t { return flags && flags[i] ? kClosing : 0; };
  auto keep = [&](int32_t i) {
    ox_.push_back(x[i]);
    oy_.push_back(y[i]);
    of_.push_back(flagOf(i));
  };
  // The crossing of segment i-j, i visible, j hidden.
  auto cross = [&](int32_t i, int32_t j, double out[3]) {
    double u[3], w[3];
    Vector(i, u);
    Vector(j, w);
    Crossing(u, w, out);
  };
  auto crossFlag = [&](int32_t i, int32_t j) -> uint8_t {
    return kHorizon | (flagOf(i) & flagOf(j));
  };

  if (!closed) {
    double c[3];
    for (int32_t i = 0; i < count; ++i) {
      if (!shown_[i]) continue;
      if (i > 0 && !shown_[i - 1]) {
        cross(i, i - 1, c);
        Emit(view, c, crossFlag(i, i - 1));
      }
      keep(i);
      if (i < n && !shown_[i + 1]) {
        cross(i, i + 1, c);
        Emit(view, c, crossFlag(i, i + 1));
      }
    }
    return true;
  }

  // A direction about the cap's centre; a position on its axis has none.
  auto direction = [&](const double u[3], double& phi) {
    if (std::abs(Dot(u, side_.a)) + std::abs(Dot(u, side_.b)) < 1e-12) return false;
    phi = Azimuth(u);
    return true;
  };
  int32_t s = 0;
  while (s < count && !shown_[s]) ++s;
  if (s == count) {
    // Wholly hidden: the whole visible side, or nothing.
    if (HoldsCentre(n)) {
      Turn(view, 0, 1, false);
    }
    return true;
  }

  // How often the ring winds round the cap's axis. Following each hidden
  // run's own turn along the horizon keeps that winding, so the clipped
  // ring holds the cap's centre exactly when the ring winds round it; but
  // a ring that winds round the axis may hold the antipode instead, and
  // one that does not may hold both. The map's own reading (the ring in
  // longitude and latitude) says which: where the two differ, one run goes
  // round the other way.
  // The walk finds every position's vector, which the clip below asks
  // for again: they are held.
  double winding = 0;
  {
    units_.resize(3 * static_cast<size_t>(count));
    double prev = 0;
    bool started = false;
    for (int32_t k = 0; k <= count; ++k) {
      double u[3], phi;
      if (k < count) {
        Vector(k, u);
        std::copy(u, u + 3, &units_[3 * static_cast<size_t>(k)]);
      } else {
        unitsHeld_ = true;
        Vector(0, u);
      }
      if (!direction(u, phi)) continue;
      if (started) winding += Wrapped(phi - prev);
      prev = phi;
      started = true;
    }
  }
  const bool winds = std::abs(winding) > kPi;
  const bool holdsCentre = HoldsCentre(n);
  double correction = 0;
  if (winds != holdsCentre) correction = winds ? -std::copysign(kTwoPi, winding) : kTwoPi;

  if (!hidden) {
    // Wholly visible round the hidden side: the ring and the horizon, in
    // the other sense, joined by a bridge that is never stroked. The ring
    // starts and ends on its first position, kept twice.
    double u[3], phi = 0;
    Vector(0, u);
    direction(u, phi);
    Turn(view, phi, winding > 0 ? -1 : 1, true);
    for (int32_t i = 0; i < count; ++i) keep(i);
    ox_.push_back(x[0]);
    oy_.push_back(y[0]);
    of_.push_back(kHorizon);
    of_[ox_.size() - count - 1] = kHorizon;
    return true;
  }

  keep(s);
  double exitPhi = 0, prev = 0, sweep = 0;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t i = (s + k) % count, j = (i + 1) % count;
    const bool last = k == count - 1;  // j is s, already kept
    double c[3], w[3], phi;
    if (shown_[i] && shown_[j]) {
      if (!last) keep(j);
    } else if (shown_[i]) {
      cross(i, j, c);
      Emit(view, c, crossFlag(i, j));
      exitPhi = prev = Azimuth(c);
      sweep = 0;
      Vector(j, w);
      if (direction(w, phi)) {
        sweep += Wrapped(phi - prev);
        prev = phi;
      }
    } else if (!shown_[j]) {
      Vector(j, w);
      if (direction(w, phi)) {
        sweep += Wrapped(phi - prev);
        prev = phi;
      }
    } else {
      cross(j, i, c);
      sweep += Wrapped(Azimuth(c) - prev) + correction;
      correction = 0;
      Arc(view, exitPhi, sweep);
      Emit(view, c, crossFlag(j, i));
      if (!last) keep(j);
    }
  }
  return true;
}

}  // namespace geo
