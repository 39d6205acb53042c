/*
 * Gives the centre of a control from its position and size, dividing by 2.0f so that an odd size
 * keeps its half.
 */
#include "composite/WinComm.h"

namespace composite::WinComm {

float CenterX(const platform::Control& c) { return c.Left() + c.Width() / 2.0f; }
float CenterY(const platform::Control& c) { return c.Top() + c.Height() / 2.0f; }

}  // namespace composite::WinComm
