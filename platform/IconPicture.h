#pragma once
// IconPicture: an icon made by the program itself - pixels with a
// transparent part, as the original's icon resources were - for a
// window's icon, a custom mouse pointer or an image control.
#include <cstdint>

#include "platform/Picture.h"

namespace platform {

// An icon of width x height pixels from 0x00BBGGRR values row by row from
// the top; -1 marks a transparent pixel. Error 380 for a size below 1 or no
// pixels.
Picture IconFromPixels(int width, int height, const int32_t* pixels);

}  // namespace platform
