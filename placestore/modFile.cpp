#include "placestore/modFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <mutex>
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

// A copy younger than this is never taken for a stale one: its program may
// not have put its lock beside it yet, or be of a version that keeps none.
constexpr std::time_t kSettleSeconds = 60 * 60;

// The lock file beside a copy: "zvtXXXX.tmp" -> "zvtXXXX.lck".
std::string LockOf(const std::string& copy) { return copy.substr(0, copy.size() - 4) + ".lck"; }

bool IsCopyName(const std::string& name) {
  return name.size() > 7 && name.compare(0, 3, "zvt") == 0 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// The locks this process holds, by copy.
std::mutex& LocksMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, int>& Locks() {
  static std::map<std::string, int> locks;
  return locks;
}

// Opens the lock file (made when missing); -1 when it cannot be.
int OpenLock(const std::string& lock) {
  return ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void Hold(const runtime::ustring& copy) {
  std::string path;
  try {
    path = runtime::ResolvePath(copy).string();
  } catch (const runtime::Error&) {
    return;
  }
  const int fd = OpenLock(LockOf(path));
  if (fd < 0) return;
  if (::flock(fd, LOCK_SH) != 0) {
    ::close(fd);
    return;
  }
  std::lock_guard lock(LocksMutex());
  Locks()[path] = fd;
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
  runtime::ustring name;
  try {
    name = runtime::TempFileName(folder, kPrefix);
  } catch (const runtime::Error&) {
    return {};
  }
  Hold(name);
  return name;
}

void Release(const runtime::ustring& name) {
  std::string path;
  try {
    path = runtime::ResolvePath(name).string();
  } catch (const runtime::Error&) {
    return;
  }
  std::lock_guard lock(LocksMutex());
  auto it = Locks().find(path);
  if (it == Locks().end()) return;
  ::unlink(LockOf(path).c_str());
  ::close(it->second);
  Locks().erase(it);
}

int RemoveStale() {
  const runtime::ustring folder = TempPath();
  runtime::ustring system;
  try {
    system = runtime::TempPath();
  } catch (const runtime::Error&) {
    return 0;
  }
  // Only in the folder of this user alone, never in the shared one.
  if (folder.empty() || folder == system) return 0;
  const std::string dir = runtime::ResolvePath(folder).string();
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  const std::time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (!IsCopyName(name)) continue;
    const std::string copy = dir + "/" + name;
    struct stat st{};
    if (::lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < kSettleSeconds) continue;
    const int fd = OpenLock(LockOf(copy));
    if (fd < 0) continue;
    // A program that still has the copy holds its lock; one that ended,
    // however it ended, holds none.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (::unlink(copy.c_str()) == 0) ++removed;
      ::unlink(LockOf(copy).c_str());
    }
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

}  // namespace placestore::modFile
