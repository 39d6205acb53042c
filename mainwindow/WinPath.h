#pragma once
// WinPath (main program): finding the data folder beside the program.
//
// The data folder is the folder that holds the marker file "zarvo.url"
// with something in it. DataDirFind tests the program folder, then each
// entry of a comma-separated list in turn: an entry whose second
// character is ":" (or that starts with "/") is a folder of its own, any
// other is taken after the program folder; the empty entry is the program
// folder again. The last folder that holds the marker wins; the answer is
// the folder text as built (relative parts such as "..\" are left in,
// the file layer resolves them), or empty when no candidate holds it.
#include "runtime/Strings.h"

namespace mainwin::WinPath {

// True when folder + name is a file longer than 0 bytes; any error of the
// test answers false.
bool FileExists(runtime::ustring_view folder, runtime::ustring_view name);

// The search above from programFolder (ending in a separator).
runtime::ustring DataDirFind(runtime::ustring_view programFolder, runtime::ustring_view list,
                             runtime::ustring_view marker);
// The same from the running program's folder.
runtime::ustring DataDirFind(runtime::ustring_view list, runtime::ustring_view marker);

}  // namespace mainwin::WinPath
