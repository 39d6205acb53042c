#pragma once
// Parts of a path text, taken apart by text alone (nothing is asked of the
// file system). Both procedures keep the text's own separators and case.
// GetAppPath is the one that asks the system: where the running module is;
// FileExists and DataDirFind look at files.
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

// True when folder + name is a file longer than 0 bytes; any error of the
// test answers false.
bool FileExists(runtime::ustring_view folder, runtime::ustring_view name);

// The data-folder search the main program and the sky view share: the
// folder that holds the marker file (with something in it). Candidates, in
// order: programFolder itself, then each entry of the comma list - an entry
// starting with "/" or "\" or whose second character is ":" is a folder
// of its own, any other lies under programFolder; the empty entry is
// programFolder again. The last candidate that holds the marker wins; the
// answer is its text as built (relative parts such as "..\" are left to
// the file layer), ending in a separator ("/" is added to an entry without
// one), or "" when none holds it. The marker must be a plain file name:
// one holding "\", "/" or a NUL, or "." or "..", is never looked for, so
// the search cannot be turned to files outside the folders named.
runtime::ustring DataDirFind(runtime::ustring_view programFolder, runtime::ustring_view list,
                             runtime::ustring_view marker);
// The same from the folder of the running module (GetAppPath): a control
// library searches from its own folder.
runtime::ustring DataDirFind(runtime::ustring_view list, runtime::ustring_view marker);

}  // namespace geo::WinPath
