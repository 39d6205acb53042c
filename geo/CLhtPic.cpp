#include "geo/CLhtPic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <iterator>
#include <limits>

#include "geo/CKyoho.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace geo {

namespace {

using proj::k;
using proj::sinCosQuick;
using proj::kd;
using proj::kFullTurn;
using proj::kGlobeError;
using proj::kHalfPi;
using proj::kPole;
using proj::finiteBoth;
using proj::sgn;
using proj::sinCos;
using proj::toInt32;

constexpr int32_t kFarOut = 2 * kFullTurn;

// A 64-bit intermediate stored into a 32-bit variable: fails outside.
inline bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The facts of every projection number; a number without formulas above
// the globes' counts as a flat map (drawn twice where the view repeats).
constexpr proj::Facts kUnnumbered{1, false, false, true, kPole, 0};
constexpr proj::Facts kFacts[] = {
    proj::Orthographic::kFacts,   proj::AzimuthalEquidistant::kFacts,
    proj::LambertAzimuthal::kFacts, proj::Conic::kFacts,
    proj::Bonne::kFacts,          proj::Mercator::kFacts,
    proj::Miller::kFacts,         proj::EquidistantCylindrical::kFacts,
    proj::Sanson::kFacts,         proj::Mollweide::kFacts,
    proj::Eckert::kFacts,         kUnnumbered,
    proj::SansonInset::kFacts,
};
const proj::Facts& factsOf(int16_t z) {
  if (z >= 0 && z < static_cast<int>(std::size(kFacts))) return kFacts[z];
  return z < 0 ? proj::NoProjection::kFacts : kUnnumbered;
}

// The nine candidates of one search pass, in the order they are tried.
constexpr int kCandidates[9][2] = {{0, 0},  {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                   {0, 1},  {1, -1},  {1, 0},  {1, 1}};

}  // namespace

// ---------------------------------------------------------------------------
// View set-up

void CLhtPic::Make_LpxProperty(int16_t picprn, int16_t zuho, int32_t psmx, int32_t psmy,
                               int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                               float fukaku, int32_t tppx, int32_t tppy, int16_t Zarja,
                               float Kyori, float rbank, int32_t psyp) {
  if (picprn == 1) {
    if (tppx == 0) throw runtime::Error(runtime::ErrDivisionByZero);
    bai_ = static_cast<float>(static_cast<double>(bai) / tppx);
  } else {
    bai_ = bai;
  }
  Mpmbai_ = bai;
  psmx_ = psmx;
  psmy_ = psmy;
  sbnowx_ = sbnowx;
  sbnowy_ = sbnowy;
  zuho_ = zuho;
  houi_ = houi;
  fukaku_ = fukaku;
  Zarja_ = Zarja;
  Kyori_ = Kyori;
  rbank_ = rbank;
  psyp_ = psyp;
  stale_ = true;
  MaphyojiXYSRote(tppx, tppy);
}

double CLhtPic::Zuho_Picbai(int16_t z, float s, int32_t y0) {
  if (s == 0) return 0;
  const double c = 56.7 / s;
  const proj::Facts& f = factsOf(z);
  if (f.scaleByCentreLatitude) {
    return std::abs(static_cast<int64_t>(y0)) >= 450000 ? c * std::cos(0.7853985)
                                                        : c * std::cos(y0 * k);
  }
  return f.scaleDivisor == 1 ? c : c / f.scaleDivisor;
}

void CLhtPic::MaphyojiXYSRote(int32_t tppx, int32_t tppy) {
  picbai_ = Zuho_Picbai(zuho_, bai_, sbnowy_);
  mpmpicbai_ = runtime::CSng(Zuho_Picbai(zuho_, Mpmbai_, sbnowy_));
  if (tppx == 0 || tppy == 0) throw runtime::Error(runtime::ErrDivisionByZero);
  picbaiptwx_ = picbai_ / tppx;
  picbaiptwy_ = picbai_ / tppy;
  Dx_ = picbaiptwx_ * 900000;
  Dy_ = picbaiptwy_ * 900000;
  Sx_ = runtime::CLng(Dx_);
  Sy_ = runtime::CLng(Dy_);
  perSx_ = Sx_ != 0 ? 1.0 / Sx_ : 0;
  perSy_ = Sy_ != 0 ? 1.0 / Sy_ : 0;
  pixelX_ = Sx_;
  pixelY_ = Sy_;
  pixelsPerUnit_ = std::max(std::abs(static_cast<double>(Sx_)), std::abs(static_cast<double>(Sy_)));

  perspective_ = fukaku_ >= 10;
  Fukrad_ = std::sin((90 - static_cast<double>(fukaku_)) * kd);
  Psype_ = std::cos((90 - static_cast<double>(fukaku_)) * kd);
  sinCos(Fukrad_, sinFukrad_, cosFukrad_);
  globe_ = factsOf(zuho_).globe;
  hiddenThreshold_ = zuho_ >= 1 && zuho_ <= 3 ? -0.99 : 0;

  h_ = houi_ * kd;
  sinCos(-h_, sh_, ch_);
  // The heading turns a move of r in each component into one of up to
  // r sqrt(2) in either.
  if (sh_ != 0) pixelsPerUnit_ *= 1.4143;
  sinCos(-static_cast<double>(rbank_), sb_, cb_);
  sinCos(h_, sinH_, cosH_);

  // M brings the centre to the front with the direction houi straight up.
  double sL, cL, sP, cP;
  sinCos(sbnowx_ * k, sL, cL);
  sinCos(sbnowy_ * k, sP, cP);
  const double sH = sinH_, cH = cosH_;
  M_[0] = cH * cL + sL * sP * sH;
  M_[1] = sL * sP * cH - sH * cL;
  M_[2] = cP * sL;
  M_[3] = cP * sH;
  M_[4] = cH * cP;
  M_[5] = -sP;
  M_[6] = cL * sP * sH - cH * sL;
  M_[7] = sH * sL + cL * sP * cH;
  M_[8] = cL * cP;

  // T tilts the picture by the true depression angle.
  double sF, cF;
  sinCos(fukaku_ * kd, sF, cF);
  const double T[9] = {1, 0, 0, 0, cF, sF, 0, -sF, cF};
  for (int i = 0; i < 9; ++i) T_[i] = T[i];

  // The centre's own vector after both turns, U(L0, P0) M T.
  const double ux = cP * sL, uy = -sP, uz = cP * cL;
  const double my = ux * M_[1] + uy * M_[4] + uz * M_[7];
  const double mz = ux * M_[2] + uy * M_[5] + uz * M_[8];
  const double s1 = my * T_[4] + mz * T_[7];
  const double s2 = my * T_[5] + mz * T_[8];

  stale_ = true;
  if (!perspective_) {
    Kyori_ = 0;
    return;
  }
  Ex_ = 0;
  if (globe_) {
    Ey_ = s1;
    Ez_ = Kyori_ + s2;
    globePerspective_ = 1;
  } else {
    Ey_ = 0;
    Ez_ = Kyori_;
    globePerspective_ = 0;
  }
}

void CLhtPic::MaphyojixyRote2(int32_t o_chipx, int32_t o_chipy) {
  Chipx_ = o_chipx;
  Chipy_ = o_chipy;
}

void CLhtPic::setPrinterScale(float scaleWidth, float scaleHeight) {
  printerLimitX_ = runtime::CLng(scaleWidth) / 2;
  printerLimitY_ = runtime::CLng(scaleHeight) / 2;
}

void CLhtPic::setSbnowx(int32_t v) {
  sbnowx_ = v;
  stale_ = true;
}

void CLhtPic::setSbnowy(int32_t v) {
  sbnowy_ = v;
  stale_ = true;
}

void CLhtPic::setBai(float v) {
  bai_ = v;
  stale_ = true;
}

float CLhtPic::picbaiptwx() const { return runtime::CSng(picbaiptwx_); }
float CLhtPic::picbaiptwy() const { return runtime::CSng(picbaiptwy_); }
float CLhtPic::Fukrad() const { return runtime::CSng(Fukrad_); }
float CLhtPic::Psype() const { return runtime::CSng(Psype_); }
bool CLhtPic::Get_w123mode() const {
  return (Mpmbai_ > 5000 || std::abs(static_cast<int64_t>(sbnowx_)) > 900000) &&
         factsOf(zuho_).repeatsInX;
}

// ---------------------------------------------------------------------------
// The projection unit

template <class U>
void CLhtPic::use() {
  U& unit = unit_.emplace<U>();
  const proj::CentreView view{sbnowx_, sbnowy_, bai_, Sy_};
  if constexpr (U::kFacts.globe) {
    unit.prepare(view, M_, hiddenThreshold_, perspective_);
  } else {
    unit.prepare(view);
  }
  forward_ = &forwardWith<U>;
  run_ = &forwardRun<U>;
  picture_ = &pictureWith<U>;
  inverse_ = &inverseOf<U>;
}

void CLhtPic::refreshUnit() {
  using Use = void (CLhtPic::*)();
  static constexpr Use kFlat[] = {
      &CLhtPic::use<proj::NoProjection>, &CLhtPic::use<proj::NoProjection>,
      &CLhtPic::use<proj::NoProjection>, &CLhtPic::use<proj::Conic>,
      &CLhtPic::use<proj::Bonne>,        &CLhtPic::use<proj::Mercator>,
      &CLhtPic::use<proj::Miller>,       &CLhtPic::use<proj::EquidistantCylindrical>,
      &CLhtPic::use<proj::Sanson>,       &CLhtPic::use<proj::Mollweide>,
      &CLhtPic::use<proj::Eckert>,       &CLhtPic::use<proj::NoProjection>,
      &CLhtPic::use<proj::SansonInset>,
  };
  if (globe_) {
    // A view prepared as a globe keeps the globe's turn and hidden side.
    if (zuho_ == 1) {
      use<proj::AzimuthalEquidistant>();
    } else if (zuho_ == 2) {
      use<proj::LambertAzimuthal>();
    } else {
      use<proj::Orthographic>();
    }
  } else if (zuho_ >= 0 && zuho_ < static_cast<int>(std::size(kFlat))) {
    (this->*kFlat[zuho_])();
  } else {
    use<proj::NoProjection>();
  }
  stale_ = false;
}

// ---------------------------------------------------------------------------
// Forward pipeline
//
// In a flat view every point goes first through the unit's cheap
// polynomial forms, which come with `err`, a bound on how far either
// component can lie from the vector the plain formulas compute for the
// same point: the library functions' own error, the polynomials' and every
// rounding of both ways, generously. Only when the pixel conversion lies
// further than that from a half (and the visibility test further from its
// threshold) is the quick pixel taken: then it is necessarily the plain
// one. Anything else (a rounding too close to call, a pole, a huge
// argument, NaN) goes the plain way, which stays the definition of every
// result.

namespace {

using proj::kEps;

// What the rounding of the pixel conversion itself (Sx vx, Sy vy + psyp,
// below 2e9 pixels) can add to a pixel: four roundings of 2^-53 relative
// of 2e9 and of psyp, generously.
constexpr double kPixelSlack = 2e-6;

// The rounded values when (vx, vy) are certain to round there although
// either may be off by `e`; false where a conversion could go either way
// or fail. Both at once in one register pair.
[[gnu::always_inline]] inline bool certainPair(double vx, double vy, double e, int32_t& ox,
                                               int32_t& oy) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
#if defined(__SSE2__)
  alignas(16) static constexpr double kShifts[2] = {kShift, kShift}, kHalves[2] = {0.5, 0.5},
                                      kLimits[2] = {2e9, 2e9};
  alignas(16) static constexpr uint64_t kAbs[2] = {0x7fffffffffffffff, 0x7fffffffffffffff};
  const __m128d v = _mm_set_pd(vy, vx);
  const __m128d shift = _mm_load_pd(kShifts);
  const __m128d r = _mm_sub_pd(_mm_add_pd(v, shift), shift);
  const __m128d abs = _mm_load_pd(reinterpret_cast<const double*>(kAbs));
  const __m128d off = _mm_add_pd(_mm_and_pd(_mm_sub_pd(v, r), abs), _mm_set1_pd(e));
  const __m128d ok = _mm_and_pd(_mm_cmplt_pd(off, _mm_load_pd(kHalves)),
                                _mm_cmplt_pd(_mm_and_pd(v, abs), _mm_load_pd(kLimits)));
  if (_mm_movemask_pd(ok) != 3) return false;
  // The conversion in the processor's rounding gives the same integers as
  // r, without waiting for it.
  const __m128i n = _mm_cvtpd_epi32(v);
  ox = _mm_cvtsi128_si32(n);
  oy = _mm_cvtsi128_si32(_mm_shuffle_epi32(n, 1));
  return true;
#else
  if (!(std::abs(vx) < 2e9) || !(std::abs(vy) < 2e9)) return false;
  const double rx = (vx + kShift) - kShift, ry = (vy + kShift) - kShift;
  if (!(std::abs(vx - rx) + e < 0.5) || !(std::abs(vy - ry) + e < 0.5)) return false;
  ox = static_cast<int32_t>(rx);
  oy = static_cast<int32_t>(ry);
  return true;
#endif
}

// Positions more than two turns out are brought in once at the entry: a
// longitude by whole turns, a latitude to its pole. Nearer values stay as
// they are: the map repeats longitudes a turn away, and the inverse search
// steps a little beyond the poles on its way.
[[gnu::always_inline]] inline void bringIn(int32_t& lx, int32_t& ly) {
  constexpr uint32_t kSpan = 2u * kFarOut;
  if (static_cast<uint32_t>(lx) + static_cast<uint32_t>(kFarOut) > kSpan) [[unlikely]] {
    lx = static_cast<int32_t>(std::remainder(static_cast<double>(lx), kFullTurn));
  }
  if (static_cast<uint32_t>(ly) + static_cast<uint32_t>(kFarOut) > kSpan) [[unlikely]] {
    ly = ly > 0 ? kPole : -kPole;
  }
}

}  // namespace

template <class U, class V>
[[gnu::always_inline]] inline bool CLhtPic::quickForwardBy(const V& view, const U& unit, int32_t lx,
                                                           int32_t ly, int16_t mode, int32_t& px,
                                                           int32_t& py, double& F) {
  double vx = 0, vy = 0, err = 0;
  if constexpr (U::kFacts.globe) {
    double v[3];
    bool visible;
    if (!unit.quickTurn(lx, ly, mode, v, visible)) return false;
    F = visible ? 1 : 0;
    if (!unit.quickStep(v, visible, vx, vy, err)) return false;
  } else {
    if (!unit.quick(lx, ly, vx, vy, err)) return false;
    F = 1;
    if (view.sh_ != 0) {
      const double rx = vx * view.ch_ - vy * view.sh_;
      const double ry = vx * view.sh_ + vy * view.ch_;
      err = 1.5 * err + 6 * kEps * (std::abs(vx) + std::abs(vy));
      vx = rx;
      vy = ry;
    }
  }
  // pixelsPerUnit is at least either pixel factor.
  return certainPair(view.pixelX_ * vx, view.pixelY_ * vy + view.psyp_,
                     view.pixelsPerUnit_ * err + kPixelSlack, px, py);
}

template <class U>
double CLhtPic::plainForward(const U& unit, int32_t lx, int32_t ly, int16_t mode, int16_t linego,
                             Projected& r) const {
  double v[3] = {0, 0, 0};
  double F = 0;
  if constexpr (U::kFacts.globe) {
    // The globe turns inside M.
    F = unit.forward(v, lx * k, ly * k, mode, r.quadrant);
  } else {
    unit.plain(lx, ly, v[0], v[1]);
    if (sh_ != 0) {
      const double vx = v[0] * ch_ - v[1] * sh_;
      const double vy = v[0] * sh_ + v[1] * ch_;
      v[0] = vx;
      v[1] = vy;
    }
  }

  if (perspective_) {
    F = XY_Perspective(v, linego, mode, r.quadrant);
  } else if (!(U::kFacts.globe && (mode == proj::kModePlain || F == -1))) {
    F = 1;
  }

  int32_t n;
  if (toInt32(Sx_ * v[0], n)) r.x = n;
  if (toInt32(Sy_ * v[1] + psyp_, n)) r.y = n;
  return F;
}

template <class U>
[[gnu::always_inline]] inline void CLhtPic::forwardWith(CLhtPic& e, int32_t x, int32_t y, int16_t mode,
                                                        int16_t linego, Projected& r) {
  int32_t lx = x, ly = y;
  bringIn(lx, ly);
  const U& unit = *std::get_if<U>(&e.unit_);

  r.x = x;
  r.y = y;
  r.quadrant = 0;
  double F = 0;
  if (e.perspective_ || !e.quickForward(unit, lx, ly, mode, r.x, r.y, F)) {
    F = e.plainForward(unit, lx, ly, mode, linego, r);
  }

  if (e.Zarja_ != 0) {
    if (mode == proj::kModeNames && r.y < static_cast<int64_t>(e.Chipy_) - e.psmy_) r.y = -1000;
    const double bx = r.x, by = r.y;
    int32_t n;
    if (toInt32(bx * e.cb_ - by * e.sb_, n)) r.x = n;
    if (toInt32(bx * e.sb_ + by * e.cb_, n)) r.y = n;
  }

  // The factor as a float; one beyond the float range is not stored.
  r.factor = std::abs(F) > std::numeric_limits<float>::max() ? 0 : static_cast<float>(F);
}

template <class U>
[[gnu::noinline]] void CLhtPic::forwardOne(CLhtPic& e, int32_t x, int32_t y, int16_t mode,
                                           int16_t linego, Projected& r) {
  forwardWith<U>(e, x, y, mode, linego, r);
}

template <class U>
int32_t CLhtPic::forwardRun(CLhtPic& e, const int32_t* x, const int32_t* y, int32_t count,
                            int16_t mode, int16_t linego, Projected* __restrict out,
                            bool untilHidden) {
  int32_t i = 0;
  if (e.perspective_ || e.Zarja_ != 0) {
    while (i < count) {
      forwardOne<U>(e, x[i], y[i], mode, linego, out[i]);
      if (out[i++].quadrant != 0 && untilHidden) break;
    }
    return i;
  }
  // forwardWith without the perspective and the bank: the quick pixel and
  // its factor (0 or 1, a float as it stands) where it is certain. The
  // view and the unit are copied for the run, so that the points written
  // and the calls out of line leave them in registers.
  const U unit = *std::get_if<U>(&e.unit_);
  const QuickView q = e.quickView();
  while (i < count) {
    int32_t lx = x[i], ly = y[i];
    bringIn(lx, ly);
    double F;
    int32_t px, py;
    Projected& r = out[i];
    if (quickForwardBy(q, unit, lx, ly, mode, px, py, F)) [[likely]] {
      r.x = px;
      r.y = py;
      r.factor = static_cast<float>(F);
      r.quadrant = 0;
      ++i;
    } else {
      forwardOne<U>(e, x[i], y[i], mode, linego, r);
      ++i;
      if (r.quadrant != 0 && untilHidden) break;
    }
  }
  return i;
}

inline void CLhtPic::PicClamp(int32_t& x, int32_t& y, int16_t target) const {
  int32_t lx = 0, ly = 0;
  if (target == 0) {
    lx = ly = 4095;
  } else if (target == 1) {
    // Never less than the map's own half size (see setPrinterScale).
    lx = std::max(printerLimitX_, psmx_ < 0 ? -psmx_ : psmx_);
    ly = std::max(printerLimitY_, psmy_ < 0 ? -psmy_ : psmy_);
  }
  int64_t cx = x, cy = y;
  if (std::abs(cx) > lx) cx = cx < 0 ? -static_cast<int64_t>(lx) : lx;
  if (std::abs(cy) > ly) cy = cy < 0 ? -static_cast<int64_t>(ly) : ly;
  cx += psmx_;
  cy += psmy_;
  if (!fits32(cx) || !fits32(cy)) throw runtime::Error(runtime::ErrOverflow);
  x = static_cast<int32_t>(cx);
  y = static_cast<int32_t>(cy);
}

float CLhtPic::LHTtopicXY_LpsubM(int32_t& x, int32_t& y, int16_t linego) {
  const Projected r = Project(x, y, mode_, linego);
  x = r.x;
  y = r.y;
  siho_ |= r.quadrant;
  return r.factor;
}

template <class U>
float CLhtPic::pictureWith(CLhtPic& e, int32_t& x, int32_t& y) {
  // The quick path straight to the picture point (mode 0, no bank, no
  // perspective); anything it leaves open goes the whole way, out of line
  // so that this stays small.
  if (!e.perspective_ && e.Zarja_ == 0) [[likely]] {
    int32_t lx = x, ly = y;
    bringIn(lx, ly);
    double F;
    int32_t px, py;
    if (e.quickForward(*std::get_if<U>(&e.unit_), lx, ly, proj::kModePlain, px, py, F)) [[likely]] {
      e.PicClamp(px, py, 0);
      x = px;
      y = py;
      return static_cast<float>(F);
    }
  }
  return pictureWhole<U>(e, x, y);
}

template <class U>
[[gnu::noinline]] float CLhtPic::pictureWhole(CLhtPic& e, int32_t& x, int32_t& y) {
  Projected r;
  forwardWith<U>(e, x, y, proj::kModePlain, 0, r);
  x = r.x;
  y = r.y;
  e.PicClamp(x, y, 0);
  return r.factor;
}

float CLhtPic::LHTtoPPXY1(int32_t& retx, int32_t& rety, int16_t target) {
  mode_ = 0;
  const Projected r = Project(retx, rety, proj::kModePlain, 0);
  retx = r.x;
  rety = r.y;
  PicClamp(retx, rety, target);
  return r.factor;
}

// ---------------------------------------------------------------------------
// Perspective view

double CLhtPic::XY_Perspective(double v[3], int16_t linego, int16_t mode, int32_t& quadrant) const {
  const double Q = Psype_;
  if (globePerspective_ == 0) {
    // Flat maps lie in a plane tilted by the stored Fukrad number.
    v[1] = sinFukrad_ * v[1];
    v[2] = cosFukrad_ * v[1];
    if (v[2] < Ez_) {
      const double den = Ez_ - v[2];
      v[0] = v[0] * Ez_ / den;
      v[1] = v[1] * Ez_ / den;
      return Kyori_ / std::abs(v[2] - Ez_);
    }
    v[0] *= 100;
    v[1] *= 100;
    return 0.01;
  }

  const double ty = v[1] * T_[4] + v[2] * T_[7];
  const double tz = v[1] * T_[5] + v[2] * T_[8];
  v[1] = ty;
  v[2] = tz;
  if (linego == 0 && mode == proj::kModeNames && v[2] < 0) {
    v[0] = v[1] = -10;
    return 0.01;
  }
  const bool visible = v[2] >= hiddenThreshold_;
  if (!visible) proj::horizonClip(v, hiddenThreshold_, mode, quadrant);

  const double ex = v[0] - Ex_, ey = v[1] - Ey_, ez = v[2] - Ez_;
  const double d = std::sqrt(ex * ex + ey * ey + ez * ez);
  double q = 0;  // a zero distance leaves no factor
  if (d != 0) {
    const double t = Kyori_ / d;
    if (std::isfinite(t)) q = t;
  }

  if (visible) {
    if (v[1] <= -Q) {
      v[0] = q * v[0];
      v[1] = (Q + v[1]) * q;
    } else if (v[1] > -Q) {
      v[0] = q * v[0];
      if (q < 1) {
        if (q != 0) v[1] = (Q + v[1]) / q;
      } else {
        v[1] = (Q + v[1]) * q;
      }
    }
    return q;
  }
  if (v[1] > -Q && q < 1) {
    if (q != 0) {
      v[0] = v[0] / q;
      v[1] = (Q + v[1]) / q;
    }
  } else {
    v[0] = q * v[0];
    v[1] = (Q + v[1]) * q;
  }
  return 0;
}


// ---------------------------------------------------------------------------
// Inverse
//
// Every step of the forward pipeline is undone in the opposite order: the
// centre, the bank, psyp and the integer pixel factors, the perspective,
// the heading, and last the projection's own formula as it draws (its
// truncated constants, its stretched Mercator and Miller, its Mollweide
// and Eckert forms, its conic). What the rounding of pixels and LHT units
// leaves is settled by a search over whole LHT units around the answer.

namespace {

// Where the inverse search stops: a position whose pixel lies this close
// (squared pixels) to the target is the answer.
constexpr int64_t kHitSquared = 0;
constexpr double kTurnInside = kFullTurn - 1;

}  // namespace

namespace {

// Whether v, off by up to err, could round to another whole unit (by the
// shift of toInt32, which rounds as the conversion does); answers beyond
// 2^51 are left to the plain formulas.
[[gnu::always_inline]] inline bool uncertainUnit(double v, double err) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  if (!(std::abs(v) < 2251799813685248.0)) return true;
  return !(std::abs(v - ((v + kShift) - kShift)) < 0.5 - err);
}

}  // namespace

// The answer of estimate where it is certain by the unit's quick inverse
// on a plain flat or globe view (no perspective, heading or bank): the same
// steps, without what those views need. False wherever estimate would
// have gone another way (no scale, a fall-back to the plain inverse, a
// clamp, a conversion failing, an answer not certain): the whole way then
// decides.
template <class U>
[[gnu::always_inline]] inline bool CLhtPic::quickInverse(const U& unit, int32_t X, int32_t Y,
                                                         int32_t& ax, int32_t& ay) const {
  double vx, vy, lon, lat, err;
  if (!vectorOfPixel(X, Y, vx, vy, U::kFacts.quickInverseInputDoubt) ||
      !unit.inverseQuick(vx, vy, lon, lat, err)) {
    return false;
  }
  if constexpr (U::kFacts.wholeQuickLatitude) {
    if (!std::isfinite(lon) || uncertainUnit(lon, err)) return false;
    ay = static_cast<int32_t>(lat);
  } else {
    if (!finiteBoth(lon, lat)) return false;
    if (err != 0 && (uncertainUnit(lon, err) || uncertainUnit(lat, err))) return false;
    if (!(std::abs(lat) <= kPole) || !toInt32(lat, ay)) return false;
  }
  if (std::abs(sbnowx_) < kFullTurn && !(std::abs(lon) <= kTurnInside)) return false;
  if (!toInt32(lon, ax)) return false;
  return unit.reach(vx, vy, lon, lat) * pixelsPerUnit_ < 0.45;
}

template <class U>
void CLhtPic::inverseOf(CLhtPic& e, int32_t& x, int32_t& y) {
  // The certain answers of the quick inverse by a lean path; anything else
  // the whole way, out of line so that this stays small.
  if constexpr (requires(const U& u, double& d) { u.inverseQuick(0.0, 0.0, d, d, d); }) {
    // A flat unit is only ever chosen for its own number (3 to 10, 12).
    const bool projected = !U::kFacts.globe || (e.zuho_ >= 0 && e.zuho_ <= 10) || e.zuho_ == 12;
    int32_t ax, ay;
    if (!e.perspective_ && e.Zarja_ == 0 && e.sh_ == 0 && projected &&
        e.quickInverse(*std::get_if<U>(&e.unit_), x, y, ax, ay)) [[likely]] {
      // (What inverseWhole's end does with a certain answer.)
      e.mode_ = 0;
      if (ax >= kFullTurn || ax <= -kFullTurn) ax %= kFullTurn;
      x = ax;
      y = ay;
      return;
    }
  }
  inverseWhole<U>(e, x, y);
}

template <class U>
[[gnu::noinline]] void CLhtPic::inverseWhole(CLhtPic& e, int32_t& x, int32_t& y) {
  int32_t ax = 0, ay = 0;
  // Positions more than two turns out are brought in by the forward
  // pipeline before they are projected, so only nearer ones can be checked.
  bool certain = false;
  const bool defined = e.estimate<U>(ax, ay, x, y, certain);
  if (defined && !certain && ax >= -kFarOut && ax <= kFarOut) [[unlikely]] {
    const int32_t ax0 = ax, ay0 = ay;
    e.PicXYtoLht_Refine(ax, ay, x, y);
    // A unit whose rows of latitudes far apart interleave names the
    // latitudes that share the estimate's row; where the search above
    // ended off the pixel, one of them (a unit or two along) lands on it.
    if constexpr (requires(const U& u, int32_t* o) { u.fellowLatitudes(int32_t{}, o, 0); }) {
      const int64_t tx = static_cast<int64_t>(x) - e.psmx_, ty = static_cast<int64_t>(y) - e.psmy_;
      if (e.missOf(ax, ay, tx, ty) > kHitSquared) {
        int32_t fellows[16];
        const int n = std::get_if<U>(&e.unit_)->fellowLatitudes(ay0, fellows, 16);
        bool hit = false;
        for (int i = 0; i < n && !hit; ++i) {
          for (const int32_t d : {0, -1, 1, -2, 2}) {
            if (e.missOf(ax0 + d, fellows[i], tx, ty) <= kHitSquared) {
              ax = ax0 + d;
              ay = fellows[i];
              hit = true;
              break;
            }
          }
        }
      }
    }
  }
  e.mode_ = 0;
  if (ax >= kFullTurn || ax <= -kFullTurn) ax %= kFullTurn;  // keeps the sign
  if (ay > kPole) ay = kPole;
  if (ay < -kPole) ay = -kPole;
  x = ax;
  y = ay;
}

// The unclamped picture offset of an LHT position in mode 0, and its
// squared distance from the target offset (tx, ty); -1 for a distance of
// 2^31.5 pixels (over three billion) or more: the target then lies beyond
// any picture, there is nothing to search for, and the search ends with the
// position at hand.
int64_t CLhtPic::missOf(int32_t ax, int32_t ay, int64_t tx, int64_t ty) {
  Projected r;
  forward_(*this, ax, ay, proj::kModePlain, 0, r);
  const int64_t ex = r.x - tx, ey = r.y - ty;
  // Beyond 3e9 pixels on one axis the other cannot bring the miss back
  // within range; keeps each square below 2^63 and their sum below 2^64.
  constexpr uint64_t kAxis = 3000000000;
  const uint64_t cx = std::min<uint64_t>(static_cast<uint64_t>(std::abs(ex)), kAxis),
                 cy = std::min<uint64_t>(static_cast<uint64_t>(std::abs(ey)), kAxis);
  const uint64_t sum = cx * cx + cy * cy;
  if (sum > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return -1;
  return static_cast<int64_t>(sum);
}

// The answer of the exact inverse lies within rounding of the target, so
// the search starts with steps of a few pixels and halves them down to
// one LHT unit. Each pass tries the eight neighbours of the best position
// in a fixed order; a neighbour strictly closer is taken, so the first
// of equals wins. Bounded: at most 40 passes of 8 projections.
void CLhtPic::PicXYtoLht_Refine(int32_t& ax, int32_t& ay, int32_t bx, int32_t by) {
  const int64_t tx = static_cast<int64_t>(bx) - psmx_, ty = static_cast<int64_t>(by) - psmy_;
  int64_t best = missOf(ax, ay, tx, ty);
  if (best <= kHitSquared || !(picbaiptwx_ > 0)) return;
  // A step of the miss in pixels (at least two), at the centre's scale;
  // where that ends short (on a fold of the bird's-eye globe, where many
  // positions crowd into a few pixels), wide steps of 100 pixels.
  best = searchAround(ax, ay, tx, ty, best, std::max(2.0, std::sqrt(static_cast<double>(best))));
  if (best > 1) searchAround(ax, ay, tx, ty, best, 100);
}

int64_t CLhtPic::searchAround(int32_t& ax, int32_t& ay, int64_t tx, int64_t ty, int64_t best,
                              double pixels) {
  double s = pixels / picbaiptwx_;
  if (!(s < 1e8)) s = 1e8;
  const double first = s;
  const bool inside = std::abs(ax) < kFullTurn;
  for (int pass = 0; pass < 40 && best > kHitSquared; ++pass) {
    if (s < 0.5) {
      if (s < 0.25) break;
      s = 1;  // the last passes try the neighbouring units themselves
    }
    bool moved = false;
    const int32_t cx = ax, cy = ay;
    for (int i = 1; i < 9 && best > kHitSquared; ++i) {
      int32_t x, y;
      double nx = cx + kCandidates[i][0] * s;
      if (inside) nx = std::clamp(nx, -kTurnInside, kTurnInside);
      // Not beyond a pole: the answer is held at the pole.
      const double ny = std::clamp(cy + kCandidates[i][1] * s, -1.0 * kPole, 1.0 * kPole);
      if (!toInt32(nx, x) || !toInt32(ny, y)) continue;
      const int64_t m = missOf(x, y, tx, ty);
      if (m < best) {
        best = m;
        ax = x;
        ay = y;
        moved = true;
      }
    }
    // A walk that keeps moving lengthens its step again, up to the first.
    if (moved && s < first) s = std::min(2 * s, first);
    if (!moved) s = s == 1 ? 0 : s / 2;
  }
  return best;
}

// The projected vector of a picture point: the centre, the bank, psyp and
// the integer pixel factors taken off, without a bank by products with
// their reciprocals where the caller allows two roundings. False for a
// view without scale or a bank that leaves no finite vector.
inline bool CLhtPic::vectorOfPixel(int32_t X, int32_t Y, double& vx, double& vy, bool byProducts) const {
  double dx = static_cast<double>(X) - psmx_, dy = static_cast<double>(Y) - psmy_;
  if (Sx_ == 0 || Sy_ == 0) return false;
  if (Zarja_ != 0) {
    const double bx = dx * cb_ + dy * sb_, by = -dx * sb_ + dy * cb_;
    vx = bx / Sx_;
    vy = (by - psyp_) / Sy_;
    return finiteBoth(vx, vy);
  }
  // Whole numbers over whole factors other than 0: always finite.
  vx = byProducts ? dx * perSx_ : dx / Sx_;
  vy = byProducts ? (dy - psyp_) * perSy_ : (dy - psyp_) / Sy_;
  return true;
}

template <class U>
[[gnu::always_inline]] inline bool CLhtPic::inverseWith(CLhtPic& e, double vx, double vy, double& lon,
                                                        double& lat, double& reach, double& err,
                                                        bool allowQuick) {
  const U& unit = *std::get_if<U>(&e.unit_);
  reach = proj::kNoReach;
  err = 0;
  if (e.perspective_) {
    if constexpr (U::kFacts.globe) return e.inverseGlobeTilted(unit, vx, vy, lon, lat);
  }
  if constexpr (!U::kFacts.globe) {
    if (e.perspective_ && !e.untilt(vx, vy)) return false;  // level with or behind the eye
    if (e.sh_ != 0) {
      const double ux = vx * e.ch_ + vy * e.sh_, uy = -vx * e.sh_ + vy * e.ch_;
      vx = ux;
      vy = uy;
    }
  }
  // The unit's quick inverse where it has one: err bounds how far its
  // answer lies from the plain one's (the caller falls back where that
  // could change a rounding).
  bool quick = false;
  if constexpr (requires { unit.inverseQuick(vx, vy, lon, lat, err); }) {
    quick = allowQuick && unit.inverseQuick(vx, vy, lon, lat, err) && finiteBoth(lon, lat);
  }
  if (!quick) {
    err = 0;
    if (!unit.inverse(vx, vy, lon, lat) || !finiteBoth(lon, lat)) return false;
  }
  // The bank rounds the pixel twice, and the tilt is no exact inverse.
  if (!e.perspective_ && e.Zarja_ == 0) reach = unit.reach(vx, vy, lon, lat);
  return true;
}

template <class U>
[[gnu::always_inline]] inline bool CLhtPic::estimate(int32_t& ax, int32_t& ay, int32_t X, int32_t Y,
                                                     bool& certain) {
  certain = false;
  const int32_t x0 = sbnowx_, y0 = sbnowy_;
  const bool projected = (zuho_ >= 0 && zuho_ <= 10) || zuho_ == 12;
  if (!projected) {
    ax = ay = 0;
    return false;
  }
  ax = x0;
  ay = y0;
  double vx, vy;
  if (!vectorOfPixel(X, Y, vx, vy)) return false;
  double lon = 0, lat = 0, reach = proj::kNoReach, err = 0;
  if (!inverseWith<U>(*this, vx, vy, lon, lat, reach, err, true)) return true;
  // A quick answer whose rounding to whole units is not certain is
  // answered by the plain formulas, so that both give the same units.
  auto uncertain = [err](double v) { return uncertainUnit(v, err); };
  if (err != 0 && (uncertain(lon) || uncertain(lat)) &&
      !inverseWith<U>(*this, vx, vy, lon, lat, reach, err, false)) {
    return true;
  }
  const double lon0 = lon, lat0 = lat;
  // Answers lie within a turn of the prime meridian: PicXYtoLht takes
  // whole turns off, which would move a pixel beyond them elsewhere.
  // (A centre beyond them keeps its own longitudes.)
  if (std::abs(x0) < kFullTurn) lon = std::clamp(lon, -kTurnInside, kTurnInside);
  lat = std::clamp(lat, -1.0 * kPole, 1.0 * kPole);
  int32_t lx, ly;
  if (toInt32(lon, lx) && toInt32(lat, ly)) {
    ax = lx;
    ay = ly;
    // The rounding to whole units moves the exact answer's vector by at
    // most the reach, turned by the heading: within 0.45 pixels of the
    // pixel's centre its own forward rounds to this pixel.
    certain = lon == lon0 && lat == lat0 && reach * pixelsPerUnit_ < 0.45;
  }
  return true;
}

// The tilt of a flat map undone: the plane seen from the eye at Ez.
bool CLhtPic::untilt(double& vx, double& vy) const {
  const double Ez = Ez_;
  if (!(Ez > 0) || sinFukrad_ == 0) return false;
  const double den = Ez + vy * cosFukrad_;
  if (!(den > 0)) return false;
  const double vy1 = vy * Ez / den;
  const double vz = cosFukrad_ * vy1;
  vx = vx * (Ez - vz) / Ez;
  vy = vy1 / sinFukrad_;
  return finiteBoth(vx, vy);
}

// The globe in the bird's-eye view: the perspective has no closed inverse,
// so Newton's method walks the forward formulas (unrounded) from the flat
// inverse of the same vector, and from the centre when that start fails.
template <class U>
bool CLhtPic::inverseGlobeTilted(const U& unit, double vx, double vy, double& lon, double& lat) const {
  const double tx = vx * Sx_, ty = vy * Sy_ + psyp_;
  double bestErr = std::numeric_limits<double>::infinity(), bestL = 0, bestP = 0;
  auto walk = [&](double l, double p) {
    const double e = newtonGlobe(unit, tx, ty, l, p);
    if (e < bestErr) {
      bestErr = e;
      bestL = l;
      bestP = p;
    }
    return bestErr < 0.5;
  };
  double l0, p0;
  bool done = unit.inverse(vx, vy, l0, p0) && finiteBoth(l0, p0) && walk(l0 * k, p0 * k);
  if (!done) done = walk(sbnowx_ * k, sbnowy_ * k);
  // Near the horizon the view folds over, and many positions crowd into a
  // few pixels: the walk may end on the wrong side of the fold. Starts all
  // round the centre find the other side (rare, so the cost is no matter).
  for (int ring = 1; ring <= 5 && !done; ++ring) {
    for (int dir = 0; dir < 8 && !done; ++dir) {
      int32_t x, y;
      CKyoho::GetPos_Kyorihoui(sbnowx_, sbnowy_, ring * 3339.0, dir * 45.0, x, y);
      done = walk(x * k, y * k);
    }
  }
  if (!(bestErr < 2)) return false;
  // The walk may have gone over a pole: back through the unit vector.
  const double cp = std::cos(bestP);
  lon = std::atan2(cp * std::sin(bestL), cp * std::cos(bestL)) / k;
  lat = std::atan2(std::sin(bestP), std::abs(cp)) / k;
  return true;
}

// The unrounded offset of a globe position (radians) in the bird's-eye
// view, before the bank; false where the view hides it.
template <class U>
bool CLhtPic::tiltedOffset(const U& unit, double l, double p, double& X, double& Y) const {
  double v[3];
  int32_t quadrant = 0;
  unit.forward(v, l, p, proj::kModePlain, quadrant);
  const double F = XY_Perspective(v, 0, proj::kModePlain, quadrant);
  X = Sx_ * v[0];
  Y = Sy_ * v[1] + psyp_;
  return F > 0 && finiteBoth(X, Y);
}

template <class U>
double CLhtPic::newtonGlobe(const U& unit, double tx, double ty, double& l, double& p) const {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double X, Y;
  if (!tiltedOffset(unit, l, p, X, Y)) return kNone;
  double err = std::hypot(X - tx, Y - ty);
  constexpr double h = 1e-7;  // radians, a twentieth of an LHT unit
  for (int it = 0; it < 40 && err > 0.01; ++it) {
    double Xl, Yl, Xp, Yp;
    if (!tiltedOffset(unit, l + h, p, Xl, Yl) || !tiltedOffset(unit, l, p + h, Xp, Yp)) {
      if (!tiltedOffset(unit, l - h, p, Xl, Yl) || !tiltedOffset(unit, l, p - h, Xp, Yp)) return err;
      Xl = 2 * X - Xl, Yl = 2 * Y - Yl, Xp = 2 * X - Xp, Yp = 2 * Y - Yp;
    }
    const double a = (Xl - X) / h, b = (Xp - X) / h, c = (Yl - Y) / h, d = (Yp - Y) / h;
    const double det = a * d - b * c;
    if (!(std::abs(det) > 0)) return err;
    const double rx = tx - X, ry = ty - Y;
    double dl = (d * rx - b * ry) / det, dp = (a * ry - c * rx) / det;
    // Damped: a step that does not bring the point nearer is halved.
    bool better = false;
    for (int half = 0; half < 20; ++half) {
      double nX, nY;
      if (tiltedOffset(unit, l + dl, p + dp, nX, nY)) {
        const double e = std::hypot(nX - tx, nY - ty);
        if (e < err) {
          l += dl;
          p += dp;
          X = nX;
          Y = nY;
          err = e;
          better = true;
          break;
        }
      }
      dl /= 2;
      dp /= 2;
    }
    if (!better) break;
  }
  return err;
}

// ---------------------------------------------------------------------------
// The globe's visible side

CLhtPic::GlobeSide CLhtPic::VisibleSide() const {
  GlobeSide g;
  if (!globe_ || (perspective_ && zuho_ != 0)) return g;
  const double a[3] = {M_[0], M_[3], M_[6]}, b[3] = {M_[1], M_[4], M_[7]};
  const double n[3] = {M_[2], M_[5], M_[8]};
  for (int i = 0; i < 3; ++i) {
    g.a[i] = a[i];
    // The bird's-eye view tilts the picture's y and depth about its x.
    g.b[i] = perspective_ ? T_[4] * b[i] + T_[7] * n[i] : b[i];
    g.n[i] = perspective_ ? T_[5] * b[i] + T_[8] * n[i] : n[i];
  }
  g.c = hiddenThreshold_;
  g.cap = true;
  return g;
}

void CLhtPic::SphereVector(int32_t lx, int32_t ly, double u[3]) {
  double sl, cl, sp, cp;
  sinCos(lx * k, sl, cl);
  sinCos(ly * k, sp, cp);
  u[0] = cp * sl;
  u[1] = -sp;
  u[2] = cp * cl;
}

void CLhtPic::SphereToLht(const double u[3], double& lon, double& lat) {
  lon = std::atan2(u[0], u[2]) / k;
  lat = std::atan2(-u[1], std::hypot(u[0], u[2])) / k;
}

namespace {

// ShowsOnGlobe of a globe view, for the single call and the run: first by
// the quick forms with their bound, as the quick path decides; where that
// is too close to call, by the plain formulas. clear: how far the quick
// depth lay from the horizon where it decided, 0 where the plain formulas
// did.
[[gnu::always_inline]] inline bool globeShows(const double M[9], const double T[9],
                                              bool perspective, double threshold, int32_t x,
                                              int32_t y, double& clear) {
  // The entry of the pipeline: far positions brought in.
  int32_t lx = x, ly = y;
  bringIn(lx, ly);
  auto depth = [&](double sl, double cl, double sp, double cp) {
    const double ux = cp * sl, uy = -sp, uz = cp * cl;
    const double v1 = ux * M[1] + uy * M[4] + uz * M[7];
    const double v2 = ux * M[2] + uy * M[5] + uz * M[8];
    return perspective ? v1 * T[5] + v2 * T[8] : v2;
  };
  double sl, cl, sp, cp;
  Projections::sinCos2Quick(lx * k, ly * k, sl, cl, sp, cp);
  const double quick = depth(sl, cl, sp, cp) - threshold;
  clear = std::abs(quick);
  if (clear > 2 * proj::kGlobeError) [[likely]] return quick > 0;
  clear = 0;
  proj::sinCos(lx * k, sl, cl);
  proj::sinCos(ly * k, sp, cp);
  return depth(sl, cl, sp, cp) >= threshold;
}

}  // namespace

bool CLhtPic::ShowsOnGlobe(int32_t x, int32_t y) const {
  if (!globe_) return true;
  double clear;
  return globeShows(M_, T_, perspective_, hiddenThreshold_, x, y, clear);
}

bool CLhtPic::ShowsOnGlobeRun(const int32_t* x, const int32_t* y, int32_t count,
                              uint8_t* shown) const {
  if (!globe_) {
    std::fill(shown, shown + std::max(count, 0), uint8_t{1});
    return false;
  }
  // The view's values in locals: the flags written cannot change them.
  double M[9], T[9];
  std::copy(M_, M_ + 9, M);
  std::copy(T_, T_ + 9, T);
  const bool perspective = perspective_;
  const double threshold = hiddenThreshold_;
  // A step of one LHT unit in longitude or latitude moves the unit vector,
  // and so the depth (a component of the turned, tilted vector), by at
  // most k. Where the last quick depth lay clear of the horizon by more
  // than its bound and the way walked since (with a hundredth to spare for
  // the sum's roundings), the next position lies on the same side: the
  // plain formulas could not put it on the other. A position the entry
  // brings in (more than two turns out) is decided on its own.
  constexpr double kStep = 1.01 * k;
  const double sure = 2 * proj::kGlobeError;
  double margin = -1;  // the last clearance, less the bound and the way walked
  bool side = false;
  int32_t lastX = 0, lastY = 0;
  bool hidden = false;
  auto near = [](int32_t v) {
    return static_cast<uint32_t>(v) + static_cast<uint32_t>(kFarOut) <= 2u * kFarOut;
  };
  for (int32_t i = 0; i < count; ++i) {
    const int32_t xi = x[i], yi = y[i];
    const bool inside = near(xi) && near(yi);
    if (inside && margin > 0) {
      margin -= kStep * (std::abs(static_cast<double>(xi) - lastX) +
                         std::abs(static_cast<double>(yi) - lastY));
    } else {
      margin = -1;
    }
    if (!(margin > 0)) {
      double clear;
      side = globeShows(M, T, perspective, threshold, xi, yi, clear);
      margin = inside ? clear - sure : -1;
    }
    lastX = xi;
    lastY = yi;
    shown[i] = side;
    hidden |= !side;
  }
  return hidden;
}

}  // namespace geo
