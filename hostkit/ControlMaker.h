#pragma once
// ControlMaker: where a host's hidden forms get the controls they hold.
// A control is made by its class name through the class factory, as any
// host makes it (never linked); a control that cannot be made is the
// factory's error (429). Tests put a maker of their own in its place, for
// the controls made after it; an empty maker restores the class factory.
// Each deliverable carries its own maker.
#include <functional>

#include "platform/Dispatch.h"
#include "runtime/Strings.h"

namespace hostkit {

// Makes a control by class name.
using ControlMaker =
    std::function<platform::RefPtr<platform::DispatchObject>(runtime::ustring_view className)>;

// The control of that class, from the maker set last, else from the class factory.
platform::RefPtr<platform::DispatchObject> MakeControl(runtime::ustring_view className);

// Replaces the way controls are made (see above).
void SetControlMaker(ControlMaker maker);

}  // namespace hostkit
