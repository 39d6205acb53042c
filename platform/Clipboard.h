#pragma once
// Clipboard: the system clipboard with text and pictures, as the original's
// Clipboard object.
//
// SetText and SetData replace what the clipboard held of their own format
// and keep the other (text and a picture may be on it together, as the
// original allowed after Clear); Clear empties it. GetText answers "" and
// GetData the empty picture when the clipboard holds none. Pictures go as
// bitmaps with their pixels exact; an empty picture is error 380.
#include "platform/Picture.h"
#include "runtime/Strings.h"

namespace platform {

enum ClipboardConstants : int {
  vbCFText = 1,
  vbCFBitmap = 2,
  vbCFDIB = 8,
};

namespace Clipboard {

void Clear();
void SetText(runtime::ustring_view text);
runtime::ustring GetText();
void SetData(const Picture& picture);
Picture GetData();
// Whether the clipboard holds the format (vbCFText, vbCFBitmap, vbCFDIB).
bool GetFormat(int format);

}  // namespace Clipboard

}  // namespace platform
