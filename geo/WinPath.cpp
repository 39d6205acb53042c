/*
 * Splits paths, finds the folder of the running module and searches a list of folders for the one
 * that holds a marker file. The shorter DataDirFind supplies GetAppPath as the base for relative
 * entries. Folders are given a closing separator before use, because FileExists joins folder and
 * name directly. Its errors count as "not there", so a bad entry merely drops out of the search.
 */
#include "geo/WinPath.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/Application.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"

namespace geo::WinPath {

using runtime::ustring;
using runtime::ustring_view;

ustring GetFileName(ustring_view path) {
  const auto p = path.rfind(u'\\');
  return ustring(p == ustring_view::npos ? path : path.substr(p + 1));
}

ustring GetDirPart(ustring_view path) {
  const auto p = path.find_last_of(u"\\/");
  // The separator stays on, so a file name can be appended as it is.
  return p == ustring_view::npos ? ustring() : ustring(path.substr(0, p + 1));
}

ustring GetAppPath() {
  // The address of this very function lies in the module it is linked into,
  // so a control library answers its own folder, not its host's.
  Dl_info info{};
  ustring folder;
  if (dladdr(reinterpret_cast<const void*>(&GetAppPath), &info) && info.dli_fname &&
      *info.dli_fname) {
    // Resolves links and relative parts. A failure is reported in ec and leaves folder empty,
    // which leads to the application's path below.
    std::error_code ec;
    const auto file = std::filesystem::canonical(info.dli_fname, ec);
    if (!ec) folder = runtime::FromUtf8(file.parent_path().string());
  }
  if (folder.empty()) return platform::App::Path();
  if (folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  return folder;
}

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAbsolute(ustring_view p) {
  // Either a leading separator or a colon in second place, as in "C:", counts as absolute.
  return (!p.empty() && IsSeparator(p[0])) || (p.size() >= 2 && p[1] == u':');
}

ustring WithSeparator(ustring folder) {
  // An empty folder stays empty; adding "/" would turn it into the root.
  if (!folder.empty() && !IsSeparator(folder.back())) folder += u'/';
  return folder;
}

bool PlainName(ustring_view name) {
  // Keeps the marker a single entry directly inside the candidate folder.
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (IsSeparator(c) || c == 0) return false;
  return true;
}

}  // namespace

bool FileExists(ustring_view folder, ustring_view name) {
  try {
    const ustring path = ustring(folder) + ustring(name);
    // A file of length 0 counts as absent.
    return runtime::FileExists(path) && runtime::FileLen(path) > 0;
  } catch (...) {
    return false;
  }
}

ustring DataDirFind(ustring_view programFolder, ustring_view list, ustring_view marker) {
  if (!PlainName(marker)) return {};
  const ustring base = WithSeparator(ustring(programFolder));
  ustring found = FileExists(base, marker) ? base : ustring();
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(u',', start);
    const ustring_view entry =
        list.substr(start, comma == ustring_view::npos ? ustring_view::npos : comma - start);
    // An empty entry stands for the base folder itself. Blanks around an entry are kept as part of
    // its name.
    const ustring candidate = WithSeparator(IsAbsolute(entry) ? ustring(entry) : base + ustring(entry));
    // The search goes on after a match, so the last one wins: with "a,b" and the marker in both,
    // the answer is b. The base is the fallback.
    if (FileExists(candidate, marker)) found = candidate;
    if (comma == ustring_view::npos) break;
    start = comma + 1;
  }
  return found;
}

ustring DataDirFind(ustring_view list, ustring_view marker) {
  return DataDirFind(GetAppPath(), list, marker);
}

}  // namespace geo::WinPath
