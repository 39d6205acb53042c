#pragma once
// Where a docked control (a status bar, a toolbar) sits in its container:
// along an edge, as wide (top, bottom) or as high (left, right) as the
// container's inner area, following it when the container changes size,
// or where the program puts it (vbAlignNone). Any other value is error 380.
namespace platform {

enum AlignConstants : int { vbAlignNone = 0, vbAlignTop = 1, vbAlignBottom = 2, vbAlignLeft = 3, vbAlignRight = 4 };

}  // namespace platform
