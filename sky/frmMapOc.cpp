#include "sky/frmMapOc.h"

#include <utility>

#include "platform/ControlFactory.h"

namespace sky {

namespace {

ControlMaker& Maker() {
  static ControlMaker maker;
  return maker;
}

platform::RefPtr<platform::DispatchObject> Make(runtime::ustring_view className) {
  if (Maker()) return Maker()(className);
  return platform::ControlFactory::Create(className);
}

}  // namespace

void SetControlMaker(ControlMaker maker) { Maker() = std::move(maker); }

frmMapOc::frmMapOc() : platform::Form(u"frmMapOc"), msX(Make(hostapi::ZarvoBoxNames::Class)) {}

// The events go first, so that nothing reaches the engine while the control goes.
frmMapOc::~frmMapOc() { msX.Reset(); }

frmTelSt::frmTelSt() : platform::Form(u"frmTelSt"), gnX(Make(hostapi::ZarvoGnNames::Class)) {}

frmTelSt::~frmTelSt() { gnX.Reset(); }

}  // namespace sky
