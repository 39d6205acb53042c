/*
 * Moves a view from one state to another in small steps, changing only the view state and leaving
 * the drawing to whoever receives the events. The saved view ties the two animations together: a
 * transition starts from it, while the opening ends on it, so it must be recorded before a
 * transition and is recorded by the opening's own first call. A transition runs all its frames
 * inside one call; the opening keeps its progress in members and advances one step per call. Both
 * let window messages run, so other calls can arrive between frames or during the opening's wait.
 */
#include "mapengine/CMpmSmth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "geo/CKyoho.h"
#include "geo/CMpm.h"
#include "platform/Application.h"
#include "platform/Surface.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

constexpr double kRadPerDegree = 0.0174533;
constexpr int64_t kTurn = 3600000, kHalfTurn = 1800000;
constexpr int32_t kQuarterTurn = 900000;
constexpr float kFullTurnDegrees = 360, kHalfTurnDegrees = 180;
constexpr int kFinePerFrame = 10;  // fine path points per frame of the arc

// Opening: start scales, the scale span of the offsets, the zoom-in rates,
// and the rotation of style 1.
constexpr float kFlyInStart = 200000;
constexpr double kStyle1Start = 5000000;
// Equals the fly-in's start scale, so the offsets begin at almost full strength: a target scale of
// 1,000 gives a first factor of 199,000 / 200,000 = 0.995.
constexpr double kOffsetSpan = 200000;
constexpr double kFlyInRate = 2.5, kZoomRate = 1.5;
constexpr double kLonOffsetSpan = 18000000, kHeadingOffsetSpan = 1440;
constexpr double kRotationMs = 3000;
constexpr int32_t kMaxTickMs = 300;

int32_t N(double v) { return runtime::CLng(v); }

// The values are matched to View's fields by position; four neighbouring ones are floats, so a
// swapped pair would still compile.
CMpmSmth::View ViewOf(const geo::CMpm& m) {
  return {m.sbnowx(), m.sbnowy(), m.zuho(), m.bai(), m.houi(), m.fukaku(), m.Fukakubai()};
}

double PictureSide(const geo::CMpm& m, bool width) {
  const platform::Surface* pic = m.Mappic();
  if (!pic) return 0;
  return width ? pic->ScaleWidth() : pic->ScaleHeight();
}

// The frame count of a transition: at least one step, and never so many
// that a broken Speed setting would hold the map for minutes.
int32_t FrameCount(double frames) {
  // Written as a negation so that NaN also gives one step; the upper limit is tested before the
  // conversion to an integer, which therefore sees small numbers only.
  if (!(frames >= 1)) return 1;
  if (frames >= CMpmSmth::kMaxFrames) return CMpmSmth::kMaxFrames;
  return std::max(1, N(frames));
}

}  // namespace

void CMpmSmth::Raise(void (Events::*event)()) {
  if (events_) (events_->*event)();
}

void CMpmSmth::WaitMs(uint32_t ms) {
  const uint32_t start = runtime::timeGetTime();
  // The wait lets window messages run; a clock that steps back counts as
  // no time passed, and a clock far ahead ends it.
  for (;;) {
    const int32_t passed = runtime::TickDiff(runtime::timeGetTime(), start);
    if (passed >= static_cast<int32_t>(ms)) return;
    platform::DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void CMpmSmth::Oldmpm(const geo::CMpm& mpmX) { saved_ = ViewOf(mpmX); }

void CMpmSmth::Cut(geo::CMpm& mmpmx) {
  mmpmx.setSbnowx(saved_.x);
  rotationDone_ = true;
}

// Scales the target scale by distance over visible width: a target scale of 100 with 50 across the
// picture and 500 to travel gives 1,000. Equal centres have distance 0 and so take the halving
// branch, even when the width could not be measured.
double CMpmSmth::PeakScale(geo::CMpm& mpmX, const View& to, float& movetime) const {
  double d = 0, a = 0;
  geo::CKyoho::GetKyoriHoui(saved_.x, saved_.y, to.x, to.y, d, a);
  double w = 0;
  try {
    const double side = std::clamp(PictureSide(mpmX, true), 0.0, 32767.0);
    w = mpmX.PicXYtoKiro(runtime::CInt(side));
  } catch (const runtime::Error&) {
    w = 0;  // a view that cannot be measured shows nothing more zoomed out
  }
  if (w >= d) {
    movetime /= 2;
    return to.bai;
  }
  if (!(w > 0)) return to.bai;
  return static_cast<double>(to.bai) * d / w;
}

bool CMpmSmth::JSmooth_Map(int16_t mode, float movetime, geo::CMpm& mpmX, float Mvsca) {
  const View to = ViewOf(mpmX);
  double peak = Mvsca;
  // Runs in either mode, so a way that is already visible halves the time of a blend too; the
  // shorter time then feeds both the frame count and the speed measurement.
  if (Mvsca == 0) peak = PeakScale(mpmX, to, movetime);
  if (to == saved_) return false;

  // Never the long way round.
  if (std::llabs(static_cast<int64_t>(saved_.x) - to.x) > kHalfTurn)
    saved_.x = static_cast<int32_t>(saved_.x + (to.x > saved_.x ? kTurn : -kTurn));
  // From 350 to 10 degrees the start becomes -10, and the blend turns 20 degrees instead of 340.
  if (std::fabs(saved_.houi - to.houi) > kHalfTurnDegrees)
    saved_.houi += to.houi > saved_.houi ? kFullTurnDegrees : -kFullTurnDegrees;

  const int32_t n = FrameCount(static_cast<double>(movetime) * speed_);
  const bool paced = movetime != 0;
  if (paced) {
    timingStart_ = runtime::timeGetTime();
    if (!(speed_ >= kMinSpeed)) speed_ = kMinSpeed;
  }

  double dist = 0, azimuth = 0;
  geo::CKyoho::GetKyoriHoui(saved_.x, saved_.y, to.x, to.y, dist, azimuth);
  const bool arc = mode == 1;
  const int32_t fine = kFinePerFrame * n;

  mpmX.setHyojiStyle(mpmX.MoveStyle());
  animating_ = true;
  // Both ends are included: step 0 shows the starting centre and step n the final one, so even a
  // movetime of 0 draws two frames.
  for (int32_t i = 0; i <= n; ++i) {
    const double part = static_cast<double>(i) / n;
    int32_t x = 0, y = 0;
    if (arc) {
      const double angle = i * 180.0 / n * kRadPerDegree;
      // The cosine eases the motion: with n = 4, fine is 40 and step 1 gives index 6, 15% of the
      // way instead of 25%; step 2 is exactly halfway.
      const int32_t idx = std::clamp(N(-std::cos(angle) * fine / 2 + fine / 2.0), 0, fine);
      geo::CKyoho::GetPos_Kyorihoui(saved_.x, saved_.y, idx * dist / fine, azimuth, x, y);
      mpmX.setBai(static_cast<float>(saved_.bai + std::sin(angle) * (peak - saved_.bai)));
      mpmX.setHoui(to.houi);
      mpmX.setFukaku(to.fukaku);
      mpmX.setFukakubai(to.fukakubai);
    } else {
      geo::CKyoho::GetPos_Kyorihoui(saved_.x, saved_.y, i * dist / n, azimuth, x, y);
      auto blend = [&](float from, float into) {
        return static_cast<float>(from + (static_cast<double>(into) - from) * part);
      };
      mpmX.setBai(blend(saved_.bai, to.bai));
      mpmX.setHoui(blend(saved_.houi, to.houi));
      mpmX.setFukaku(blend(saved_.fukaku, to.fukaku));
      mpmX.setFukakubai(blend(saved_.fukakubai, to.fukakubai));
    }
    mpmX.setSbnowx(x);
    mpmX.setSbnowy(y);
    Raise(&Events::MapMake);
    Raise(&Events::ShsNow);
    platform::DoEvents();
  }
  animating_ = false;

  if (paced) {
    const int32_t elapsed = runtime::TickDiff(runtime::timeGetTime(), timingStart_);
    // With movetime 2, Speed 10 and 4,000 ms elapsed, the rate reached is 5 and Speed becomes (5 +
    // 40) / 5 = 9.
    if (elapsed > 0)
      speed_ = static_cast<float>(
          (static_cast<double>(movetime) * 1000 / elapsed * speed_ + 4.0 * speed_) / 5);
    if (!(speed_ >= kMinSpeed)) speed_ = kMinSpeed;
  }
  mpmX.setHyojiStyle(0);
  return true;
}

bool CMpmSmth::Openingsub(int16_t stopf, geo::CMpm& mmpmx) {
  if (phase_ == -1) return true;
  if (phase_ == 0) {
    Oldmpm(mmpmx);
    if (otype_ == 0) {
      mmpmx.setBai(kFlyInStart);
    } else if (otype_ == 1) {
      // A picture 500 pixels high starts at 10,000; the lower bound of 1 avoids a division by zero
      // when there is no picture.
      mmpmx.setBai(static_cast<float>(kStyle1Start / std::max(1.0, PictureSide(mmpmx, false))));
    }
    if (otype_ == 0 || otype_ == 1) {
      mmpmx.setZuho(0);
      mmpmx.setFukaku(0);
    }
    const double r1 = runtime::Rnd(), r2 = runtime::Rnd(), r3 = runtime::Rnd();
    // Adding the target's own latitude puts the far end of the flight between the equator and the
    // opposite pole: 35 N with r1 = 0.5 gives 800,000, thus 45 S at factor 1.
    latOffset_ = N(std::abs(static_cast<double>(saved_.y)) + r1 * kQuarterTurn);
    lonOffset_ = N((r2 - 0.5) * kLonOffsetSpan);
    headingOffset_ = static_cast<float>((r3 - 0.5) * kHeadingOffsetSpan);
    // Running from here on: a timer step that arrives during the frame or
    // the wait makes an ordinary step instead of starting again.
    phase_ = 1;
    Raise(&Events::MapMakeOp);
    WaitMs(kOpeningWaitMs);
    if (phase_ == -1) return true;  // finished by a step during the wait
  }
  if (stopf != 0 || reached_) {
    mmpmx.setSbnowx(saved_.x);
    mmpmx.setSbnowy(saved_.y);
    mmpmx.setBai(saved_.bai);
    mmpmx.setHoui(saved_.houi);
    Raise(&Events::MapMakeOp);
    // Restored after the last frame is raised, so that frame still uses the opening's depression
    // and projection.
    mmpmx.setFukaku(saved_.fukaku);
    mmpmx.setZuho(saved_.zuho);
    phase_ = -1;
    return true;
  }
  OpeningStep(mmpmx);
  return false;
}

void CMpmSmth::OpeningStep(geo::CMpm& m) {
  // The step follows the square root of the scale: at rate 2.5, 10,000 drops by 2,500 to 7,500. An
  // overshoot only sets the flag; the next call puts the exact target back.
  auto zoomIn = [&](double rate) {
    const double s = m.bai();
    m.setBai(static_cast<float>(s - std::sqrt(s * 100) * rate));
    if (!(m.bai() > saved_.bai)) reached_ = true;
  };
  if (otype_ == 0) {
    const double f = (static_cast<double>(m.bai()) - saved_.bai) / kOffsetSpan;
    const double lat = saved_.y < 0 ? saved_.y + f * latOffset_ : saved_.y - f * latOffset_;
    m.setSbnowy(N(lat));
    m.setSbnowx(N(saved_.x + f * lonOffset_));
    m.setHoui(static_cast<float>(saved_.houi + f * headingOffset_));
    Raise(&Events::MapMakeOp);
    zoomIn(kFlyInRate);
  } else if (otype_ == 1) {
    if (!rotationDone_) {
      const uint32_t now = runtime::timeGetTime();
      if (hasTick_) {
        // The first step has no earlier tick and only draws. 100 ms turn the globe 12 degrees, and
        // the limit keeps a long pause from turning it more than 36.
        const int32_t e = std::clamp(runtime::TickDiff(now, lastTick_), 0, kMaxTickMs);
        m.setSbnowx(m.sbnowx() - N(e * kTurn / kRotationMs));
      }
      lastTick_ = now;
      hasTick_ = true;
      if (static_cast<int64_t>(m.sbnowx()) <= saved_.x - kTurn) {
        m.setSbnowx(saved_.x);
        rotationDone_ = true;
      }
      Raise(&Events::MapMakeOp);
    } else {
      Raise(&Events::MapMakeOp);
      zoomIn(kZoomRate);
    }
  }
}

}  // namespace mapengine
