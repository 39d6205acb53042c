#include "sky/frmMapOc.h"

#include "hostkit/ControlMaker.h"

namespace sky {

frmMapOc::frmMapOc() : platform::Form(u"frmMapOc"), msX(hostkit::MakeControl(hostapi::ZarvoBoxNames::Class)) {}

// The events go first, so that nothing reaches the engine while the control goes.
frmMapOc::~frmMapOc() { msX.Reset(); }

frmTelSt::frmTelSt() : platform::Form(u"frmTelSt"), gnX(hostkit::MakeControl(hostapi::ZarvoGnNames::Class)) {}

frmTelSt::~frmTelSt() { gnX.Reset(); }

}  // namespace sky
