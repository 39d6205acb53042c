#include "composite/frmMapshs.h"

#include "hostkit/ControlMaker.h"

namespace composite {

frmMapshs::frmMapshs(Events* events)
    : platform::Form(u"frmMapshs"),
      mapX(hostkit::MakeControl(hostapi::ZarvoMpNames::Class)),
      shsX(hostkit::MakeControl(hostapi::ZarvoGnNames::Class)),
      Timer1(*this, u"Timer1"),
      events_(events) {
  Timer1.setEnabled(false);
  Timer1.setEvents(this);
}

frmMapshs::~frmMapshs() {
  Timer1.setEnabled(false);
  Timer1.setEvents(nullptr);
  // Events first, so that nothing reaches the coordinator while the
  // controls go.
  shsX.Reset();
  mapX.Reset();
}

void frmMapshs::Orphan() {
  events_ = nullptr;
  orphaned_ = true;
  Timer1.setEnabled(false);
  shsX.Reset();
  mapX.Reset();
}

// The clock comes back on however the step ends; an exception of a step
// never leaves the handler (the coordinator reports its own, and a stray
// one is dropped here rather than let out into the event loop).
void frmMapshs::Timer(platform::Control&) {
  if (ticking_) return;
  ticking_ = true;
  Timer1.setEnabled(false);
  struct Tick {
    frmMapshs& f;
    ~Tick() {
      f.ticking_ = false;
      if (f.orphaned_)
        delete &f;
      else
        f.Timer1.setEnabled(true);
    }
  } tick{*this};
  try {
    if (events_) events_->Timer();
  } catch (...) {
  }
}

}  // namespace composite
