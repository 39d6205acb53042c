#pragma once
// Snapshot: what a window shows now, as a picture - for screen shots of
// forms driven without a screen (the offscreen platform draws them too).
#include "platform/Control.h"
#include "platform/Picture.h"
#include "runtime/Strings.h"

namespace platform {

// The control as it would be drawn now, with every visible control inside
// it; for a form its inner area (the window frame belongs to the window
// system). A control without a window gives the empty picture.
Picture Snapshot(const Control& control);

// Saves a picture as a PNG file (the file is replaced whole, with the file
// errors of runtime::WriteAllBytes). Error 380 for an empty picture.
void SavePng(const Picture& picture, runtime::ustring_view path);

}  // namespace platform
