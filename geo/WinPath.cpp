#include "geo/WinPath.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/Application.h"
#include "runtime/Cp932.h"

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

ustring GetAppPath() {
  // The address of this very function lies in the module it is linked into,
  // so a control library answers its own folder, not its host's.
  Dl_info info{};
  ustring folder;
  if (dladdr(reinterpret_cast<const void*>(&GetAppPath), &info) && info.dli_fname &&
      *info.dli_fname) {
    std::error_code ec;
    const auto file = std::filesystem::canonical(info.dli_fname, ec);
    if (!ec) folder = runtime::FromUtf8(file.parent_path().string());
  }
  if (folder.empty()) return platform::App::Path();
  if (folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  return folder;
}

}  // namespace geo::WinPath
