/*
 * Finds a control's midpoint by adding half its size to its position.
 */
#include "hostkit/WinComm.h"

namespace hostkit::WinComm {

float CenterX(const platform::Control& c) { return c.Left() + c.Width() / 2.0f; }
float CenterY(const platform::Control& c) { return c.Top() + c.Height() / 2.0f; }

}  // namespace hostkit::WinComm
