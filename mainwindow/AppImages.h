#pragma once
// AppImages: the main program's own pictures, drawn in code.
//   WindowIcon    the program's icon (32 x 32): a globe.
//   MarkerIcon    the current-place marker and its drag icon (32 x 32):
//                 a red pin whose point is the icon's centre.
//   TargetPointer the pointer over the map while a place is current
//                 (32 x 32): a white ring about 18 pixels across.
//   ToolStrip     the map bar's tool strip (180 x 24): eight round buttons
//                 side by side, each 22 pixels wide with its sign: zoom
//                 in, range, zoom out, projection, layers, map palette,
//                 place-name palette, guide map (the strip's cells 0-7).
#include "platform/Picture.h"

namespace AppImages {

platform::Picture WindowIcon();
platform::Picture MarkerIcon();
platform::Picture TargetPointer();
platform::Picture ToolStrip();

}  // namespace AppImages
