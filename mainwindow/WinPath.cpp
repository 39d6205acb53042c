/*
 * Looks for the marker file in the program folder and then in each folder of the comma list, where
 * a later hit replaces an earlier one; an empty result means that no folder held it.
 */
#include "mainwindow/WinPath.h"

#include "geo/WinPath.h"
#include "runtime/File.h"

namespace mainwin::WinPath {

using runtime::ustring;
using runtime::ustring_view;

bool FileExists(ustring_view folder, ustring_view name) {
  try {
    // The parts are joined as they stand, so folder has to bring its closing separator.
    const ustring path = ustring(folder) + ustring(name);
    return runtime::FileExists(path) && runtime::FileLen(path) > 0;
  } catch (...) {
    // An error while looking counts as not found, and the search goes on.
    return false;
  }
}

ustring DataDirFind(ustring_view programFolder, ustring_view list, ustring_view marker) {
  ustring found = FileExists(programFolder, marker) ? ustring(programFolder) : ustring();
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(u',', start);
    const ustring_view entry = list.substr(start, comma == ustring_view::npos ? ustring_view::npos : comma - start);
    const bool absolute = (entry.size() >= 2 && entry[1] == u':') || (!entry.empty() && entry[0] == u'/');
    const ustring candidate = absolute ? ustring(entry) : ustring(programFolder) + ustring(entry);
    if (FileExists(candidate, marker)) found = candidate;
    if (comma == ustring_view::npos) break;
    start = comma + 1;
  }
  return found;
}

ustring DataDirFind(ustring_view list, ustring_view marker) {
  return DataDirFind(geo::WinPath::GetAppPath(), list, marker);
}

}  // namespace mainwin::WinPath
