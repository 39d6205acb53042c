#pragma once
// ZarvoBoxControl (host side): the composite map control as a host holds
// it. Every member of _ZarvoBoxControl is a C++ call here, made from its row
// in hostapi/ZarvoBoxTable.h, that goes through the dispatch boundary by its
// DISPID; the control itself lives in libZarvoBox.so, which the class
// factory loads. A host links only this header, platform and runtime.
//
//   hostapi::ZarvoBoxControl msX = hostapi::ZarvoBoxControl::Create();
//   MyMapEvents events;               // derives ZarvoBoxControl::Events
//   msX.Connect(events);
//   int32_t pval = 0;
//   ustring host = u"ZarvoA";
//   msX.Command(hostapi::kBoxSetUp, pval, host);  // the coordinator, before any other member
//   msX.MS_Init0(&form, dataFolder, tree, list, images, fonth, ...);
//   msX.MS_Init1B(...);
//   msX.setStartUp(true);
//
// Arguments go as platform/Binder.h says: a variable of a by-reference
// parameter's own type gets the control's new value when the call returns;
// values and expressions go by value; trailing optional parameters (those
// of Command) may be left out. The start flag is setStartUp(v); the view
// properties keep their names (MP_Bai(v)). The request and notice numbers
// are named in hostapi/Codes.h.
// Windows are borrowed by the control for as long as the host keeps them.
// A failing member throws runtime::Error with the control's error number; a
// call without a control (after Reset, or on a default-made proxy) is error
// 91, and so is every member but Command 8 before Command 8 and after
// Command 9, when the control holds no coordinator.
//
// Events: derive ZarvoBoxControl::Events, override what the host answers and
// Connect it. Each event arrives with its parameters in the order of the
// event interface, as its row declares them; by-reference parameters are
// references whose new values go back to the control when the handler
// returns. An event the host does not override, or a parameter it leaves
// alone, keeps the control's values. The events come synchronously inside
// the member call that caused them (or inside a window event of the
// control's own windows), on the user-interface thread.
#include <cstdint>
#include <utility>

#include "hostapi/ZarvoBoxTable.h"
#include "platform/Binder.h"
#include "platform/ControlFactory.h"
#include "platform/Dispatch.h"
#include "runtime/Strings.h"

namespace hostapi {

class ZarvoBoxControl : public platform::ControlProxy {
 public:
  class Events;
  using ustring = runtime::ustring;
  using D = ZarvoBoxDispId;

  // Holds no control (calls fail with error 91).
  ZarvoBoxControl() = default;
  explicit ZarvoBoxControl(platform::RefPtr<platform::DispatchObject> object)
      : ControlProxy(std::move(object)) {}
  // A new composite control from libZarvoBox.so (error 429 when no library
  // provides it).
  static ZarvoBoxControl Create() {
    return ZarvoBoxControl(platform::ControlFactory::Create(ZarvoBoxNames::Class));
  }

  // One call per slot, named and documented in hostapi/ZarvoBoxTable.h.
  ZARVO_PROXY_CALLS(ZarvoBoxMember, ZARVO_BOX_MEMBERS)
};

// The host's side of __ZarvoBoxControl: one virtual function per event with
// the row's parameters, each leaving every value alone. The host owns it;
// it must outlive its connection (ControlProxy::Connect / Disconnect).
class ZarvoBoxControl::Events : public platform::EventSink {
 public:
  using ustring = runtime::ustring;
  virtual ~Events() = default;

  ZARVO_EVENT_SINK(Events, ZARVO_BOX_EVENTS)
};

}  // namespace hostapi
