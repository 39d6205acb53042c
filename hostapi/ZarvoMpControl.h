#pragma once
// ZarvoMpControl (host side): the map control as a host holds it. Every
// member of _ZarvoMpControl is a C++ call here, made from its row in
// hostapi/ZarvoMpTable.h, that goes through the dispatch boundary by its
// DISPID; the control itself lives in libZarvoMp.so, which the class factory
// loads. A host links only this header, platform and runtime.
//
//   hostapi::ZarvoMpControl mapX = hostapi::ZarvoMpControl::Create();
//   MyMapEvents events;               // derives ZarvoMpControl::Events
//   mapX.Connect(events);
//   mapX.Init0(&picMain, nullptr);
//   mapX.Init1(...);
//   mapX.Init_Open(true);
//
// Arguments go as platform/Binder.h says: a variable of a by-reference
// parameter's own type gets the control's new value when the call returns;
// values and expressions go by value; trailing optional parameters may be
// left out. Property lets are setX(v), property gets X(), let-only view
// setters keep their names (m_bai(v)). Windows (picture boxes, forms) are
// borrowed by the control for as long as the host keeps them. A failing
// member throws runtime::Error with the control's error number; a call
// without a control (after Reset, or on a default-made proxy) is error 91.
//
// Events: derive ZarvoMpControl::Events, override what the host answers and
// Connect it. Each event arrives with its parameters in the order of the
// event interface, as its row declares them; by-reference parameters are
// references whose new values go back to the control when the handler
// returns. An event the host does not override, or a parameter it leaves
// alone, keeps the control's values.
// The events come synchronously inside the member call that caused them
// (or inside a window event of the control's own windows, such as the
// palette editor), on the user-interface thread.
#include <cstdint>
#include <utility>

#include "hostapi/ZarvoMpTable.h"
#include "platform/Binder.h"
#include "platform/ControlFactory.h"
#include "platform/Dispatch.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Array.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace hostapi {

class ZarvoMpControl : public platform::ControlProxy {
 public:
  class Events;
  using ustring = runtime::ustring;
  using D = ZarvoMpDispId;

  // Holds no control (calls fail with error 91).
  ZarvoMpControl() = default;
  explicit ZarvoMpControl(platform::RefPtr<platform::DispatchObject> object)
      : ControlProxy(std::move(object)) {}
  // A new map control from libZarvoMp.so (error 429 when no library
  // provides it).
  static ZarvoMpControl Create() {
    return ZarvoMpControl(platform::ControlFactory::Create(ZarvoMpNames::Class));
  }

  // One call per slot, named and documented in hostapi/ZarvoMpTable.h.
  ZARVO_PROXY_CALLS(ZarvoMpMember, ZARVO_MP_MEMBERS)
};

// The host's side of __ZarvoMpControl: one virtual function per event with
// the row's parameters, each leaving every value alone. The host owns it;
// it must outlive its connection (ControlProxy::Connect / Disconnect).
class ZarvoMpControl::Events : public platform::EventSink {
 public:
  using ustring = runtime::ustring;
  virtual ~Events() = default;

  ZARVO_EVENT_SINK(Events, ZARVO_MP_EVENTS)
};

}  // namespace hostapi
