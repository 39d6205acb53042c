#pragma once
// frmMapshs: the coordinator's hidden form - never shown - holding the two
// inner controls and the clock of the timer step:
//   mapX    the map control (ZarvoMp.ZarvoMpControl),
//   shsX    the place-name control (ZarvoGn.ZarvoGnControl),
//   Timer1  disabled until the start-up switches it on.
// Both controls are made by their class names through
// hostkit::MakeControl, as any host makes them (never linked); a control
// that cannot be made is the factory's error (429) and no form is made.
//
// Each tick of Timer1 switches the timer off, raises Timer and switches it
// on again, whatever happened meanwhile. A tick that comes while a Timer
// handler still runs (window messages let through inside it) is left out,
// so steps never nest.
//
// Each coordinator makes its own form: two composite controls of one host
// never share inner controls. The form lets its controls go when it ends;
// ending them (Term) is the coordinator's. A coordinator that ends inside
// a tick hands its form over with Orphan: the form then raises nothing more
// and deletes itself once the tick has returned.
#include "hostapi/ZarvoGnControl.h"
#include "hostapi/ZarvoMpControl.h"
#include "platform/Dispatch.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace composite {

class frmMapshs : public platform::Form, private platform::ControlEvents {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    virtual void Timer() {}
  };

  explicit frmMapshs(Events* events);
  ~frmMapshs() override;

  bool Ticking() const { return ticking_; }
  // See above; only while Ticking, by the owner that lets the form go.
  void Orphan();

  hostapi::ZarvoMpControl mapX;
  hostapi::ZarvoGnControl shsX;
  platform::Timer Timer1;

 private:
  void Timer(platform::Control& sender) override;

  Events* events_;
  bool ticking_ = false;
  bool orphaned_ = false;
};

}  // namespace composite
