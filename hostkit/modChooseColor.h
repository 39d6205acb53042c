#pragma once
// modChooseColor: the colour dialog in one call, for the composite
// control's answers to the colour requests of the inner controls and the
// palettes.
#include <cstdint>

#include "platform/Control.h"

namespace hostkit::modChooseColor {

// Shows the colour dialog starting at colour (0x00BBGGRR), owned by owner's
// form. True when a colour was chosen: colour then holds it; otherwise
// colour is left as it was. Never throws.
bool ShowColorDialog(int32_t& colour, platform::Control* owner);

}  // namespace hostkit::modChooseColor
