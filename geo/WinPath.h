#pragma once
// Parts of a path text, taken apart by text alone (nothing is asked of the
// file system). Both procedures keep the text's own separators and case.
// GetAppPath is the one that asks the system: where the running module is.
#include "runtime/Strings.h"

namespace geo::WinPath {

// The text after the last backslash, or the whole text when it holds none.
// Only "\" separates here: "C:\maps/a.pal" gives "maps/a.pal".
runtime::ustring GetFileName(runtime::ustring_view path);

// The text up to and including the last "\" or "/", or the empty text when
// there is neither: "C:\maps/a.pal" gives "C:\maps/".
runtime::ustring GetDirPart(runtime::ustring_view path);

// The folder of the running module - the control library or program this
// code is linked into - ending in a separator: "/" is added unless the
// folder already ends in "/" or "\" (the root "/" comes back as it is).
// When the system cannot tell the module's file, the program's folder.
runtime::ustring GetAppPath();

}  // namespace geo::WinPath
