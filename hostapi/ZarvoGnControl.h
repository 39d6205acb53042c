#pragma once
// ZarvoGnControl (host side): the place-name control as a host holds it.
// Every member of _ZarvoGnControl is a C++ call here, made from its row in
// hostapi/ZarvoGnTable.h, that goes through the dispatch boundary by its
// DISPID; the control itself lives in libZarvoGn.so, which the class factory
// loads. A host links only this header, platform and runtime.
//
//   hostapi::ZarvoGnControl shsX = hostapi::ZarvoGnControl::Create();
//   MyPlaceEvents events;             // derives ZarvoGnControl::Events
//   shsX.Connect(events);
//   int32_t fonth = 12;
//   shsX.Init0(&form, dataFolder, &picInfo, tree, list, images, fonth,
//              u"pname\\japan*.dat", u"pname\\world*.dat", u"pname\\map*.dat", treeFile);
//   shsX.Init1(int16_t(-1));
//   int16_t slot = 0;
//   int32_t item = 0, px = 0, py = 0;
//   ustring name;
//   shsX.GetShsSI(u"東京", name, px, py, slot, item);
//
// Arguments go as platform/Binder.h says: a variable of a by-reference
// parameter's own type gets the control's new value when the call returns;
// values and expressions go by value; trailing optional parameters (those
// of Command) may be left out. A get/let pair is X() and setX(v); the other
// lets keep their names (sd_Xno(v)) or read setX(v) where the row says so.
// Windows are borrowed by the control for as long as the host keeps them.
// A failing member throws runtime::Error with the control's error number; a
// call without a control (after Reset, or on a default-made proxy) is error
// 91.
//
// Events: derive ZarvoGnControl::Events, override what the host answers and
// Connect it. Each event arrives with its parameters in the order of the
// event interface, as its row declares them; by-reference parameters are
// references whose new values go back to the control when the handler
// returns. An event the host does not override, or a parameter it leaves
// alone, keeps the control's values. The events come synchronously inside
// the member call that caused them (or inside a window event of the
// control's own windows), on the user-interface thread.
#include <cstdint>
#include <utility>

#include "hostapi/ZarvoGnTable.h"
#include "platform/Binder.h"
#include "platform/ControlFactory.h"
#include "platform/Dispatch.h"
#include "runtime/Strings.h"

namespace hostapi {

class ZarvoGnControl : public platform::ControlProxy {
 public:
  class Events;
  using ustring = runtime::ustring;
  using D = ZarvoGnDispId;

  // Holds no control (calls fail with error 91).
  ZarvoGnControl() = default;
  explicit ZarvoGnControl(platform::RefPtr<platform::DispatchObject> object)
      : ControlProxy(std::move(object)) {}
  // A new place-name control from libZarvoGn.so (error 429 when no library
  // provides it).
  static ZarvoGnControl Create() {
    return ZarvoGnControl(platform::ControlFactory::Create(ZarvoGnNames::Class));
  }

  // One call per slot, named and documented in hostapi/ZarvoGnTable.h.
  ZARVO_PROXY_CALLS(ZarvoGnMember, ZARVO_GN_MEMBERS)
};

// The host's side of __ZarvoGnControl: one virtual function per event with
// the row's parameters, each leaving every value alone. The host owns it;
// it must outlive its connection (ControlProxy::Connect / Disconnect).
class ZarvoGnControl::Events : public platform::EventSink {
 public:
  using ustring = runtime::ustring;
  virtual ~Events() = default;

  ZARVO_EVENT_SINK(Events, ZARVO_GN_EVENTS)
};

}  // namespace hostapi
