/*
 * Turns directory listings from the runtime into arrays of names: the files that match a pattern,
 * or the sub-folders of a folder. Each listing is first collected in a local vector, so one that
 * fails leaves the caller's array as it was. Sorting comes last and works on the caller's whole
 * array.
 */
#include "geo/WinDir.h"

#include <algorithm>
#include <vector>

#include "geo/WinSort.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace geo::WinDir {

int16_t GetFileList(runtime::ustring_view pattern, runtime::Array<runtime::ustring>& names,
                    bool sort) {
  return GetFileListSub(pattern, names, sort);
}

int16_t GetFileListSub(runtime::ustring_view pattern, runtime::Array<runtime::ustring>& names,
                       bool sort) {
  std::vector<runtime::ustring> found;
  try {
    found = runtime::DirList(pattern, runtime::vbNormal);
  } catch (const runtime::Error&) {
    return 0;  // an empty or bad pattern matches nothing
  }
  if (found.empty()) return 0;
  // The cap comes before the narrowing at the return: 40000 matches give 32767 names, taken in
  // listing order before the sort.
  const long count = std::min<long>(static_cast<long>(found.size()), INT16_MAX);
  names.ReDim(0, count - 1);
  std::move(found.begin(), found.begin() + count, names.begin());
  if (sort) WinSort::SortStr(names);
  return static_cast<int16_t>(count);
}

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
    // count is both the next free index and the new upper bound: with count 3 the entry goes to
    // index 3. Calls can therefore be chained over several folders with the same count.
    names.ReDimPreserve(count);
    names(count) = lead + e;
    ++count;
  }
  if (count > 0 && sort != 0) WinSort::SortStr(names);
}

}  // namespace geo::WinDir
