#include "placestore/modFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace placestore::modFile {

namespace {

constexpr char16_t kPrefix[] = u"zvtemp";

// True when path is a folder (not a link) of this user that nobody else may
// enter or change.
bool IsPrivateFolder(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

runtime::ustring TempPath() {
  runtime::ustring system;
  try {
    system = runtime::TempPath();
  } catch (const runtime::Error&) {
    return {};
  }
  const runtime::ustring own = system + u"zarvo-" + runtime::FromUtf8(std::to_string(::geteuid()));
  const std::string path = runtime::ResolvePath(own).string();
  // mkdir fails on anything already there; what is there is then checked.
  ::mkdir(path.c_str(), 0700);
  return IsPrivateFolder(path) ? own + u"/" : system;
}

runtime::ustring TempFileName() {
  const runtime::ustring folder = TempPath();
  if (folder.empty()) return {};
  try {
    return runtime::TempFileName(folder, kPrefix);
  } catch (const runtime::Error&) {
    return {};
  }
}

}  // namespace placestore::modFile
