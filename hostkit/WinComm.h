#pragma once
// WinComm: the centre of a control in its container's
// units (twips for controls on a form), for placing draggable markers.
#include "platform/Control.h"

namespace hostkit::WinComm {

// Left + Width / 2, and Top + Height / 2, in single precision.
float CenterX(const platform::Control& c);
float CenterY(const platform::Control& c);

}  // namespace hostkit::WinComm
