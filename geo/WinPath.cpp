#include "geo/WinPath.h"

namespace geo::WinPath {

using runtime::ustring;
using runtime::ustring_view;

ustring GetFileName(ustring_view path) {
  const auto p = path.rfind(u'\\');
  return ustring(p == ustring_view::npos ? path : path.substr(p + 1));
}

ustring GetDirPart(ustring_view path) {
  const auto p = path.find_last_of(u"\\/");
  return p == ustring_view::npos ? ustring() : ustring(path.substr(0, p + 1));
}

}  // namespace geo::WinPath
