#pragma once
// CAirPlane: the simulated aircraft of the flight view.
//
// An arcade model: the horizontal speed is driven toward a target that the
// power setting takes of the top speed at this altitude, the heading turns
// at a rate steered by a braking rule, the nose follows a pitch target and
// the vertical speed follows the nose. TimerWork advances it by one
// integration step; the flight controller calls it ten times a map timer
// step, each followed by Overchk. The aircraft knows no map, mouse or clock.
//
// Units: px, py in LHT (1/10000 degree, x longitude); houi (heading,
// clockwise from north), Hed (pitch, nose up positive) and Bank in
// degrees; kodo (altitude) in metres; Vspd in metres per second; Hspd in
// speed units: 1 moves the aircraft 0.1 LHT a second along its heading
// (about a metre a second at the equator); Maph = 340 speed units is one
// "Mach" as the panel shows it. Degrees become radians by x 0.0174533 and
// LHT by x 1.74533e-6 (these truncated factors are part of the model).
//
// The lets store what they are given; limits apply only in TimerWork and
// Overchk. Nothing is reported: pitch, bank and altitude are clamped,
// heading and position normalised, a time step below 1 ms raised to 1 ms.
// No member allocates, loops without bound or throws.
#include <cstdint>

#include "runtime/Variant.h"

namespace mapextras {

class CAirPlane {
 public:
  static constexpr double kMaph = 340;
  static constexpr double kMinKodo = 100;
  static constexpr double kMaxKodo = 200000;
  static constexpr double kDeg = 0.0174533;       // radians a degree
  static constexpr double kLhtRad = 1.74533e-6;   // radians an LHT unit
  static constexpr double kFall = 490.00000000000006;  // 50 x 9.8 as doubles make it

  // Heading into 0 <= houi < 360 (a heading that is no number becomes 0);
  // a longitude beyond +-180 degrees to the opposite edge; across a pole
  // the latitude folds back, the heading turns by 180 and the longitude by
  // 180 degrees; the bank clamped to -80..80.
  void Overchk();
  // One step of stepSeconds (raised to 0.001, also in the caller's
  // variable): power 0..100 percent of the top speed, turnDemand the
  // heading still to be turned (signed degrees), pitchTarget degrees,
  // waypointKm the distance to the next route point (0 without a route).
  void TimerWork(double& power, double& turnDemand, double& pitchTarget, double& stepSeconds,
                 double& waypointKm);

  // The position to the nearest LHT (halves to even).
  int32_t px() const;
  void setPx(int32_t v) { px_ = v; }
  int32_t py() const;
  void setPy(int32_t v) { py_ = v; }
  double houi() const { return houi_; }
  void setHoui(double v) { houi_ = v; }
  double Hed() const { return hed_; }
  void setHed(double v) { hed_ = v; }
  double Bank() const { return bank_; }
  void setBank(double v) { bank_ = v; }
  // Bank x 0.0174533 x cos(viewAngle x 0.0174533) / 2, radians, as a real.
  runtime::Variant BankR(double& viewAngle) const;
  double kodo() const { return kodo_; }
  void setKodo(double v) { kodo_ = v; }
  double Hspd() const { return hspd_; }
  void setHspd(double v) { hspd_ = v; }
  double Vspd() const { return vspd_; }
  void setVspd(double v) { vspd_ = v; }
  // sqrt(Hspd^2 + Vspd^2).
  double Speed() const;
  double Maph() const { return kMaph; }
  double MaxKodo() const { return kMaxKodo; }
  double MinKodo() const { return kMinKodo; }
  // The top speed at this altitude: 50 Maph from 0 to 10,000 m, else
  // (kodo / 100 + 50) Maph, at most 2,000 Maph.
  double MaxSpeedbyKODO() const;

 private:
  void Turn(double turnDemand, double d);
  void Pitch(double pitchTarget, double dt);
  void Accelerate(double targetSpeed, double dt);

  double px_ = 0, py_ = 0;
  double houi_ = 0, hed_ = 0, bank_ = 0;
  double kodo_ = 0, hspd_ = 0, vspd_ = 0;
  double turnRate_ = 0;
};

}  // namespace mapextras
