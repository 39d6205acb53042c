/*
 * Routes control creation through a replaceable maker, with the class factory as the fallback.
 */
#include "hostkit/ControlMaker.h"

#include <utility>

#include "platform/ControlFactory.h"

namespace hostkit {

namespace {

ControlMaker& Maker() {
  // Built on first use, so start-up order does not matter.
  static ControlMaker maker;
  return maker;
}

}  // namespace

platform::RefPtr<platform::DispatchObject> MakeControl(runtime::ustring_view className) {
  if (Maker()) return Maker()(className);
  return platform::ControlFactory::Create(className);
}

void SetControlMaker(ControlMaker maker) { Maker() = std::move(maker); }

}  // namespace hostkit
