#pragma once
// WinDir (place-name control): the sub-folders of one folder, for the
// contents tree.
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Strings.h"

namespace placestore::WinDir {

// Appends, for every sub-folder of folder (not descending into them; "."
// and ".." and files left out), the prefix in lower case followed by the
// folder's name at names(count), the list growing to that index with what
// it held kept, and counts it in count. folder ends with a
// separator; entry names are appended to it directly. With sort non-zero
// and count > 0 the whole list is then sorted ascending by code units
// (geo::WinSort::SortStr). A folder that cannot be read adds nothing, an
// entry whose attributes cannot be read is passed over.
void DirTree(runtime::ustring_view folder, runtime::Array<runtime::ustring>& names,
             runtime::ustring_view prefix, int16_t sort, int32_t& count);

}  // namespace placestore::WinDir
