#pragma once
// CMpmSmth: smooth changes of the view, and the opening animation.
//
// It never draws. For every frame it sets the view state (CMpm) through
// its properties and raises an event; the owner (the map hub) draws on it:
// MapMake draws a frame of the view the state now holds, ShsNow tells that
// the view changed (the hub's notice 110), MapMakeOp draws an opening
// frame with the title. Between frames and while it waits, window messages
// keep flowing (platform::DoEvents), so host calls may arrive meanwhile.
//
// Transitions (JSmooth_Map). The saved view (Oldmpm, after every full
// drawing) is the start, the view state the end. The centre moves along
// the great circle between them; scale, heading, depression and eye-height
// factor are blended (mode 0), or in mode 1 the scale rises along a sine
// arc to a peak and comes back while the rest takes its new value at once,
// with the centre easing in and out. The way never takes the long way
// round: the saved longitude and heading are first moved by a turn toward
// the new ones when they are more than half a turn apart. Frames use the
// view's quick display style (CMpm::MoveStyle) and the style is 0 again
// afterwards; the caller then draws the final view in full.
//
// Frames and Speed. A transition of movetime seconds has n + 1 frames,
// n = round(movetime x Speed) held to 1..kMaxFrames. Afterwards Speed moves
// a fifth of the way toward the frame rate reached, so that later
// transitions take about movetime seconds on this machine; it is never
// below 2. A movetime of 0 changes no Speed, nor does a transition that
// the clock measured as taking no time (there is no rate to learn from).
// The peak scale of mode 1, when not given (Mvsca 0), is the one that shows
// the whole way across the picture; a way that is visible already halves
// movetime and needs no zoom-out.
//
// Opening (Openingsub, once per timer step). The first call saves the
// user's view as the target, starts far out (style 0 at the largest scale,
// style 1 at 5,000,000 / picture height) over the orthographic globe
// seen straight down, with random offsets of centre and heading, raises
// MapMakeOp and waits 200 ms. Then each call makes one step: style 0 flies
// in, the offsets shrinking with the scale; style 1 first turns the globe
// westward once every 3 seconds (Cut ends the turn), then zooms in. When
// the scale reaches the target's, or stopf is set, the saved view comes
// back with a last frame, and every later call answers True at once. Any
// other style only ends through stopf.
//
// Clock and randomness: runtime::timeGetTime and runtime::Rnd (tests pin
// both with ScopedClock and ScopedRnd). Angles in degrees become radians
// through 0.0174533; reals become integers halves to even.
#include <cstdint>

namespace geo {
class CMpm;
}

namespace mapengine {

class CMpmSmth {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    virtual void MapMake() {}
    virtual void ShsNow() {}
    virtual void MapMakeOp() {}
  };

  // One view: centre (LHT), projection, scale, heading, depression and
  // eye-height factor.
  struct View {
    int32_t x = 0, y = 0;
    int16_t zuho = 0;
    float bai = 0, houi = 0, fukaku = 0, fukakubai = 0;
    friend bool operator==(const View&, const View&) = default;
  };

  static constexpr float kMinSpeed = 2;
  static constexpr int32_t kMaxFrames = 1000;
  static constexpr uint32_t kOpeningWaitMs = 200;

  explicit CMpmSmth(Events* events = nullptr) : events_(events) {}
  void setEvents(Events* events) { events_ = events; }

  // --- members in slot order ---
  float Speed() const { return speed_; }
  void setSpeed(float v) { speed_ = v; }
  // 0 fly-in, 1 rotate then zoom; set before the first Openingsub.
  void setOtype(int16_t v) { otype_ = v; }
  // Ends the rotation of opening style 1: the longitude becomes the
  // target's.
  void Cut(geo::CMpm& mmpmx);
  // Saves the view of mpmX as the start of the next transition.
  void Oldmpm(const geo::CMpm& mpmX);
  // Animates from the saved view to the view of mpmX: mode 1 the arc,
  // anything else the blend; movetime in seconds; Mvsca the peak scale of
  // the arc, 0 to find it. False, with no frame, no event and nothing
  // changed, when the view equals the saved one.
  bool JSmooth_Map(int16_t mode, float movetime, geo::CMpm& mpmX, float Mvsca);
  // One step of the opening; True when it is over.
  bool Openingsub(int16_t stopf, geo::CMpm& mmpmx);

  // --- reading aids ---
  const View& Saved() const { return saved_; }
  int16_t Otype() const { return otype_; }
  // 0 not started, 1 running, -1 finished.
  int32_t Phase() const { return phase_; }
  bool Reached() const { return reached_; }
  bool RotationDone() const { return rotationDone_; }
  // The random offsets of the opening: latitude and longitude (LHT) and
  // heading (degrees).
  int32_t LatOffset() const { return latOffset_; }
  int32_t LonOffset() const { return lonOffset_; }
  float HeadingOffset() const { return headingOffset_; }
  // True while JSmooth_Map runs its frames (the owner may want to hold
  // another animation that a host call starts meanwhile).
  bool Animating() const { return animating_; }

 private:
  double PeakScale(geo::CMpm& mpmX, const View& to, float& movetime) const;
  void OpeningStep(geo::CMpm& m);
  void Raise(void (Events::*event)());
  static void WaitMs(uint32_t ms);

  Events* events_;
  View saved_;
  float speed_ = kMinSpeed;
  int16_t otype_ = 0;
  bool reached_ = false;
  bool rotationDone_ = false;
  int32_t latOffset_ = 0, lonOffset_ = 0;
  float headingOffset_ = 0;
  int32_t phase_ = 0;
  bool hasTick_ = false;
  uint32_t lastTick_ = 0;
  uint32_t timingStart_ = 0;
  bool animating_ = false;
};

}  // namespace mapengine
