/*
 * Reads one folder's entries through the runtime, keeps those whose attributes mark them as
 * folders, and adds them to the caller's array, which is sorted as a whole on request.
 */
#include "placestore/WinDir.h"

#include <vector>

#include "geo/WinSort.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace placestore::WinDir {

void DirTree(runtime::ustring_view folder, runtime::Array<runtime::ustring>& names,
             runtime::ustring_view prefix, int16_t sort, int32_t& count) {
  std::vector<runtime::ustring> entries;
  try {
    entries = runtime::DirList(runtime::ustring(folder) + u"*", runtime::vbDirectory);
  } catch (const runtime::Error&) {
    return;  // an unreadable folder adds nothing
  }
  const runtime::ustring lead = runtime::LCase(prefix);
  for (const runtime::ustring& e : entries) {
    try {
      if ((runtime::GetAttr(runtime::ustring(folder) + e) & runtime::vbDirectory) == 0) continue;
    } catch (const runtime::Error&) {
      continue;
    }
    // count is both the running total and the next free index: with count 2, the array grows to
    // index 2, names(2) is filled and count becomes 3.
    names.ReDimPreserve(count);
    names(count) = lead + e;
    ++count;
  }
  if (count > 0 && sort != 0) geo::WinSort::SortStr(names);
}

}  // namespace placestore::WinDir
