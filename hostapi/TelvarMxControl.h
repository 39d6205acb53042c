#pragma once
// TelvarControl (host side): the sky-view control as an outside sky program
// holds it. Every member of _TelvarControl is a C++ call here, made from its
// row in hostapi/TelvarMxTable.h, that goes through the dispatch boundary by
// its DISPID; the control lives in libTelvarMx.so, which the class factory
// loads (and which in turn makes its composite control the same way).
//
//   hostapi::TelvarControl sky = hostapi::TelvarControl::Create();
//   runtime::Object *fm = &form, *p1 = &pic1, *p2 = &pic2;
//   sky.Init1c(u"", u"zarvo.url", fm, p1, p2);
//   sky.setYMD(45474); sky.setStime(0.875); sky.setTimeZone(int16_t(0));
//   sky.StarMake();
//
// Arguments go as platform/Binder.h says; Init1c's objects are passed as
// runtime::Object* variables and come back as the control left them. A
// failing member throws runtime::Error with the control's number; after
// Unload every member but Unload is error 91.
#include <utility>

#include "hostapi/TelvarMxTable.h"
#include "platform/Binder.h"
#include "platform/ControlFactory.h"
#include "platform/Dispatch.h"

namespace hostapi {

class TelvarControl : public platform::ControlProxy {
 public:
  class Events;
  using ustring = runtime::ustring;
  using D = TelvarDispId;

  TelvarControl() = default;
  explicit TelvarControl(platform::RefPtr<platform::DispatchObject> object)
      : ControlProxy(std::move(object)) {}
  // A new sky-view control from libTelvarMx.so (error 429 when no library
  // provides it).
  static TelvarControl Create() {
    return TelvarControl(platform::ControlFactory::Create(TelvarNames::Class));
  }

  ZARVO_PROXY_CALLS(TelvarMember, ZARVO_TELVAR_MEMBERS)
};

class TelvarControl::Events : public platform::EventSink {
 public:
  using ustring = runtime::ustring;
  virtual ~Events() = default;

  ZARVO_EVENT_SINK(Events, ZARVO_TELVAR_EVENTS)
};

}  // namespace hostapi
