#pragma once
// Listing the names of files that match a pattern, and the sub-folders of
// a folder (for the contents tree).
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Strings.h"

namespace geo::WinDir {

// Fills names with the ordinary files (no folders, no hidden files) that
// match pattern, a folder and a name with wild cards ("Palette\*.pal";
// names are matched without regard to letter case). The names come without
// their folder, at indexes 0 .. count - 1; the array is re-dimensioned to
// exactly that, and keeps its old contents when nothing matches. With sort
// set the names are put in code-unit order (WinSort::SortStr). Answers the
// count; a bad pattern or an unreadable folder counts as nothing found. At
// most 32767 names are taken, the most a 16-bit count can tell.
int16_t GetFileList(runtime::ustring_view pattern, runtime::Array<runtime::ustring>& names,
                    bool sort);
// The same; GetFileList forwards to it.
int16_t GetFileListSub(runtime::ustring_view pattern, runtime::Array<runtime::ustring>& names,
                       bool sort);

// Appends, for every sub-folder of folder (not descending into them; "."
// and ".." and files left out), the prefix in lower case followed by the
// folder's name at names(count), the list growing to that index with what
// it held kept, and counts it in count. folder ends with a
// separator; entry names are appended to it directly. With sort non-zero
// and count > 0 the whole list is then sorted ascending by code units
// (WinSort::SortStr). A folder that cannot be read adds nothing, an entry
// whose attributes cannot be read is passed over.
void DirTree(runtime::ustring_view folder, runtime::Array<runtime::ustring>& names,
             runtime::ustring_view prefix, int16_t sort, int32_t& count);

}  // namespace geo::WinDir
