#pragma once
// Parts of a path text, taken apart by text alone (nothing is asked of the
// file system). Both procedures keep the text's own separators and case.
#include "runtime/Strings.h"

namespace geo::WinPath {

// The text after the last backslash, or the whole text when it holds none.
// Only "\" separates here: "C:\maps/a.pal" gives "maps/a.pal".
runtime::ustring GetFileName(runtime::ustring_view path);

// The text up to and including the last "\" or "/", or the empty text when
// there is neither: "C:\maps/a.pal" gives "C:\maps/".
runtime::ustring GetDirPart(runtime::ustring_view path);

}  // namespace geo::WinPath
