#pragma once
// ProjMollweide: projection 9, Mollweide's map as drawn: the auxiliary
// angle t of 2t + sin 2t = pi sin(latitude) found by bisection with a count
// of halvings that follows the scale (log(1 / bai) + 17, at most 128; a
// scale without a logarithm leaves every t at 0, a count below 1 too), x
// the longitude difference times (pi / 2) cos t, y sqrt(2) sin t about the
// centre's row (a quarter turn is 1).
//
// Because t is the bisection's last midpoint, rows follow the latitude in
// teeth. The inverse answers the latitude whose row is nearest (see
// ProjMollweide.cpp); next to a pole, where a pixel spans more than a turn
// of longitude, the latitude nearest the pole whose longitude lies within
// a turn.
#include <limits>

#include "geo/ProjUnit.h"

namespace geo::proj {

class Mollweide {
 public:
  static constexpr Facts kFacts{1.57, false, false, true, kPole, 0, true, true};
  void prepare(const CentreView& v);
  void plain(int32_t x, int32_t y, double& vx, double& vy) const {
    const double t = theta(y);
    double st, ct;
    sinCos(t, st, ct);
    vx = static_cast<double>(static_cast<int64_t>(x) - x0_) * kQuarterPi * 2 * ct * u;
    vy = y0Row_ - kSqrt2 * st;
  }
  // theta comes from its grid (thetaNear) within et, or where that cannot
  // be shown it is the plain one, bit for bit; its sine and cosine are quick.
  [[gnu::always_inline]] bool quick(int32_t x, int32_t y, double& vx, double& vy, double& err) const {
    double t, et;
    if (!thetaNear(y, t, et)) {
      t = theta(y);
      et = 0;
    }
    double st, ct;
    sinCosQuick(t, st, ct);
    const double w = static_cast<double>(static_cast<int64_t>(x) - x0_) * kQuarterPi * 2;
    vx = w * ct * u;
    vy = y0Row_ - kSqrt2 * st;
    err = std::abs(w * u) * (1.01 * kQuickTrigError + et) + 6 * kEps * std::abs(vx) +
          kSqrt2 * (1.01 * kQuickTrigError + et) + 4 * kEps * (std::abs(y0Row_) + 2);
    return true;
  }
  bool inverse(double vx, double vy, double& lon, double& lat) const;
  // inverse's answer by quick forms: the same latitude, the longitude
  // within err. Each row's angle is its tooth's (a / 2 + c), the tooth
  // confirmed by the angle sums, its sine and secant by series about t;
  // the rows of the three teeth nearest and of a tooth's end are chosen
  // among as inverse chooses, by their bounds. False where a choice of
  // inverse's could go otherwise or where it would look further (next to
  // a pole, a longitude beyond a turn). The bounds allow each component of
  // the vector two roundings of its own: the answer is inverse's for the
  // vector those roundings came from.
  bool inverseQuick(double vx, double vy, double& lon, double& lat, double& err) const;
  // Latitudes of other teeth whose rows lie within two pixels of the row of
  // latitude y, nearest first, at most max of them (y itself left out);
  // the count. At the finest scales a tooth spans rows a pixel or more
  // apart and two teeth interleave their rows, so a pixel of a turned view
  // can hold the row of a latitude several units from the one the inverse
  // chose by the row alone: the search to the pixel tries these as well.
  int fellowLatitudes(int32_t y, int32_t* out, int max) const;
  // The answer's latitude is whole, so its row is the one the inverse
  // chose (its miss from vy counts in full, or a bound on it the quick
  // inverse kept); rounding the longitude moves x by half a unit at most.
  [[gnu::always_inline]] double reach(double, double vy, double, double lat) const {
    const int32_t y = static_cast<int32_t>(lat);
    if (y != lat || !thetaOk_ || steps_ == 0) return kNoReach;
    const double miss = y == missY_ && vy == missVy_ ? missBound_ : rowMiss(y, vy);
    return std::max(miss, 0.505 * kHalfPi * u) + 1e-12;
  }

 private:
  // The quick inverse's values for one vector and a row of one of its
  // teeth (ProjMollweide.cpp).
  struct Chain;
  struct ToothRow;
  // How far row y lies from vy.
  [[gnu::noinline]] double rowMiss(int32_t y, double vy) const;
  // The auxiliary angle of a latitude as drawn. The last one is kept: the
  // inverse asks again for the latitude it chose.
  double theta(int32_t y) const {
    if (y == memoY_ && memoOk_) return memoTheta_;
    memoTheta_ = angleOf(kPi * std::sin(y * k));
    memoY_ = y;
    memoOk_ = true;
    return memoTheta_;
  }
  // theta(y) within et by the bisection's grid, its sine quick (within
  // kQuickTrigError of the library's, the product by pi within a rounding
  // of 3.2); false where the grid cannot show it.
  [[gnu::always_inline]] bool thetaNear(int32_t y, double& t, double& et) const {
    if (!thetaOk_ || steps_ == 0) return false;
    double s, c;
    sinCosQuick(y * k, s, c);
    return Projections::mollweideThetaNear(kPi * s, kPi * 1.01 * kQuickTrigError + 8 * kEps, steps_, t, et);
  }
  double angleOf(double a) const {
    return thetaOk_ && steps_ != 0 ? Projections::mollweideThetaQuick(a, steps_) : 0;
  }
  // The same answer by the grid's angles (thetaNear) where inverseQuick's
  // bounds leave a choice open: slower, but it answers some of those.
  bool inverseQuickTeeth(double vx, double vy, double& lon, double& lat, double& err) const;
  [[gnu::always_inline]] inline bool rowAngleQuick(double vy, double& s, double& t, double& ct) const;
  [[gnu::always_inline]] inline bool chainOf(double vx, double vy, Chain& c) const;
  // chainOf after t: the tooth of t and what every row needs of t.
  [[gnu::always_inline]] inline bool chainRows(double vx, double vy, Chain& c) const;
  template <bool kFull>
  [[gnu::always_inline]] inline ToothRow toothRow(const Chain& c, double j) const;
  bool answer(const ToothRow& r, double vy, double& lon, double& lat, double& err) const;
  // The choices among the three teeth and a tooth's end where the first
  // tooth's row does not settle the answer alone.
  [[gnu::noinline]] bool inverseQuickRest(double vx, double vy, double s, double t, double ct, double& lon,
                                          double& lat, double& err) const;
  // The answer's row for reach.
  void keepMiss(int32_t y, double vy, double bound) const {
    missY_ = y;
    missVy_ = vy;
    missBound_ = bound;
  }
  int32_t x0_ = 0, y0_ = 0;
  bool thetaOk_ = false;
  int steps_ = 0;        // halvings, or 0 for a result of 0
  double y0Row_ = 0;     // sqrt(2) sin(theta of the centre)
  double enough_ = 0;    // half a pixel of y, in the vector's units
  // The quick inverse's view constants: whether it answers at all (a count
  // of halvings from 4 to 30), the halving g = 2^-steps and 1 / (2g), and
  // whether the centre lies within a turn.
  bool quickOk_ = false, inside_ = false;
  double g_ = 0, cells_ = 0;
  // sin 2g and cos 2g, the bound on a tooth row's angle and the margin of
  // the tooth's test (ProjMollweide.cpp).
  double s2g_ = 0, c2g_ = 1, emTooth_ = 0, toothDoubt_ = 0;
  // The parts of a row's bounds that stay with the view: the tooth's test
  // on f, the rounding of a row's latitude, the miss's and the longitude's.
  double efTooth_ = 0, evRow_ = 0, eeRow_ = 0, perLonRow_ = 0;
  bool otherOk_ = false;  // a row of another tooth may be bounded below
  double toothShare_ = 0, toothShare0_ = 0;  // 2 c / pi of tooth n: n times the first plus the second
  // The row of the quick inverse's last answer: its latitude, the vy it
  // answered and a bound on the row's miss from it.
  mutable int32_t missY_ = 0;
  mutable double missVy_ = std::numeric_limits<double>::quiet_NaN(), missBound_ = 0;
  mutable int32_t memoY_ = 0;
  mutable bool memoOk_ = false;
  mutable double memoTheta_ = 0;
};

}  // namespace geo::proj
