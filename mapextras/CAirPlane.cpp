#include "mapextras/CAirPlane.h"
#include "mapextras/modNumbers.h"

#include <algorithm>
#include <cmath>

namespace mapextras {

using modNumbers::Nearest32;

int32_t CAirPlane::px() const { return Nearest32(px_); }
int32_t CAirPlane::py() const { return Nearest32(py_); }

double CAirPlane::Speed() const { return std::sqrt(hspd_ * hspd_ + vspd_ * vspd_); }

runtime::Variant CAirPlane::BankR(double& viewAngle) const {
  return runtime::Variant(bank_ * kDeg * std::cos(viewAngle * kDeg) / 2);
}

double CAirPlane::MaxSpeedbyKODO() const {
  const double v = (kodo_ >= 0 && kodo_ <= 10000) ? 50 * kMaph : (kodo_ / 100 + 50) * kMaph;
  return std::min(v, 2000 * kMaph);
}

void CAirPlane::Overchk() {
  // One remainder instead of adding or taking 360 until it fits: a heading
  // of any size (or no number at all) cannot keep the step busy.
  if (!std::isfinite(houi_)) houi_ = 0;
  houi_ = std::fmod(houi_, 360.0);
  if (houi_ < 0) houi_ += 360;
  if (houi_ >= 360) houi_ = 0;
  if (px_ > 1800000)
    px_ = -1800000;
  else if (px_ < -1800000)
    px_ = 1800000;
  if (py_ > 900000 || py_ < -900000) {
    py_ = (py_ > 0 ? 1800000 : -1800000) - py_;
    houi_ += 180;
    if (houi_ >= 360) houi_ -= 360;
    px_ += 1800000;
    if (px_ > 1800000) px_ -= 3600000;
  }
  bank_ = std::clamp(bank_, -80.0, 80.0);
}

void CAirPlane::Turn(double turnDemand, double d) {
  const double stop = turnRate_ * turnRate_ / d / 2;  // the angle needed to stop turning
  if (turnDemand > 0) {
    if ((turnRate_ + d) * (turnRate_ + d) / d / 2 < turnDemand)
      turnRate_ += d;
    else if (stop > turnDemand)
      turnRate_ -= d;
  } else if (turnDemand < 0) {
    if (-turnDemand > (turnRate_ - d) * (turnRate_ - d) / d / 2)
      turnRate_ -= d;
    else if (-turnDemand < stop)
      turnRate_ += d;
  } else {
    turnRate_ = 0;
  }
}

void CAirPlane::Pitch(double pitchTarget, double dt) {
  const double g = std::max(std::fabs(hed_ - pitchTarget) / 4, 0.2);
  if (hed_ < pitchTarget - g * dt)
    hed_ += (g - 0.1) * dt;
  else if (hed_ > pitchTarget + g * dt)
    hed_ -= (g - 0.1) * dt;
  else
    hed_ = pitchTarget;
  hed_ = std::clamp(hed_, -45.0, 45.0);
}

void CAirPlane::Accelerate(double targetSpeed, double dt) {
  // The push per step by speed band; the step enters twice (here and below).
  double k = kFall;
  if (hspd_ >= 0 && hspd_ <= kMaph)
    k = 98;
  else if (hspd_ > kMaph && hspd_ <= 10 * kMaph)
    k = 196;
  const double a = k * dt;
  const double t = std::cos(hed_ * kDeg) * targetSpeed;
  if (hspd_ + a * 1.5 * dt < t)
    hspd_ += a * 1.5 * 0.9 * dt;
  else if (hspd_ - a * 1.5 * dt > t)
    hspd_ -= a * 1.5 * 0.9 * dt;
  else
    hspd_ = t;
}

void CAirPlane::TimerWork(double& power, double& turnDemand, double& pitchTarget,
                          double& stepSeconds, double& waypointKm) {
  if (!(stepSeconds >= 0.001)) stepSeconds = 0.001;
  const double dt = stepSeconds;
  const double ts = MaxSpeedbyKODO() * power / 100;

  double c = 2;
  if (waypointKm > 0) c = std::fabs(turnDemand) / (waypointKm * 1000 / (hspd_ + 1)) * 5 + 2;
  const double d = dt * std::min(c, 100.0);
  Turn(turnDemand, d);
  houi_ += turnRate_ * dt;
  bank_ = std::fabs(turnRate_) >= 1 ? turnRate_ : 0;
  bank_ = std::clamp(bank_, -80.0, 80.0);

  Pitch(pitchTarget, dt);
  Accelerate(ts, dt);
  const double ceiling = kodo_ * 1000 / kMaph + 50 * kMaph;
  if (hspd_ > ceiling) hspd_ = ceiling;

  const double lift = std::min(0.1 * std::cos(hed_ * kDeg) * hspd_, 9.8);
  vspd_ = (std::sin(hed_ * kDeg) * hspd_ + 4 * (vspd_ + lift - 9.8)) / 5;
  const double fall = -std::sqrt(kFall * kodo_);
  if (vspd_ < fall) vspd_ = fall;

  kodo_ += vspd_ * dt;
  if (kodo_ <= kMinKodo) {
    kodo_ = kMinKodo;
    vspd_ = 0;
  }
  if (kodo_ > kMaxKodo) {
    kodo_ = kMaxKodo;
    vspd_ = 0;
  }

  // The longitude moves first, with the latitude from before the step.
  const double k = std::max(std::cos(py_ * kLhtRad), 0.1);
  px_ += hspd_ * 0.1 * dt * std::sin(houi_ * kDeg) / k;
  py_ += hspd_ * 0.1 * dt * std::cos(houi_ * kDeg);
}

}  // namespace mapextras
