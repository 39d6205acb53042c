#include "platform/Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/Cp932.h"
#include "runtime/Strings.h"

namespace platform::Process {

namespace {

// Files a desktop would start rather than show.
constexpr std::array<std::string_view, 22> kProgramKinds = {
    ".desktop", ".sh",  ".bash", ".csh", ".zsh", ".ksh", ".fish", ".py",       ".pl",  ".rb",  ".php",
    ".jar",     ".exe", ".com",  ".bat", ".cmd", ".msi", ".run",  ".appimage", ".bin", ".deb", ".rpm"};

// Addresses the opener may be given, by scheme (any letter case); a web
// address needs something after its scheme, a file address a full path.
struct Scheme {
  std::u16string_view prefix;
  bool web;
};
constexpr Scheme kSchemes[] = {{u"http://", true}, {u"https://", true}, {u"file:///", false}};

bool HasControl(runtime::ustring_view s) {
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The scheme address starts with, or null (also for a control character
// anywhere, or a web address with nothing after its scheme).
const Scheme* SchemeOf(runtime::ustring_view address) {
  if (HasControl(address)) return nullptr;
  for (const Scheme& k : kSchemes)
    if (address.size() >= k.prefix.size() && runtime::LCase(address.substr(0, k.prefix.size())) == k.prefix &&
        (!k.web || address.size() > k.prefix.size()))
      return &k;
  return nullptr;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The grandchild runs the program; the child in between only reports
// whether exec worked (through a pipe that exec closes) and ends, so the
// caller waits for nothing but that.
bool Spawn(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    // A session of its own, so the program outlives this one and its
    // terminal.
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::close(fds[0]);
      int err = 0;
      if (!folder.empty() && ::chdir(folder.c_str()) != 0) err = errno;
      if (!err) {
        ::execv(argv[0], argv.data());
        err = errno;
      }
      (void)!::write(fds[1], &err, sizeof err);
      ::_exit(127);
    }
    ::close(fds[1]);
    int err = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::_exit(grandchild > 0 && n == 0 ? 0 : 1);
  }
  ::close(fds[0]);
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty() || dir[0] != '/') continue;  // never the current folder
    const std::string candidate = std::string(dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Hands one checked target to the desktop's opener.
bool ToOpener(const std::string& target) {
  const std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) return false;
  return Spawn({opener, target}, {});
}

}  // namespace

bool Start(const std::vector<runtime::ustring>& argv, runtime::ustring_view folder) {
  if (argv.empty() || argv[0].empty() || argv[0][0] != u'/') return false;
  if (!folder.empty() && folder[0] != u'/') return false;
  std::vector<std::string> args;
  for (const runtime::ustring& a : argv) {
    if (a.find(u'\0') != runtime::ustring::npos) return false;
    args.push_back(runtime::ToUtf8(a));
  }
  return Spawn(args, runtime::ToUtf8(folder));
}

bool IsDocument(runtime::ustring_view path) {
  const std::string p = runtime::ToUtf8(path);
  struct stat st {};
  if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return false;
  const std::size_t slash = p.rfind('/');
  const std::size_t dot = p.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return true;
  const std::string ext = Lower(p.substr(dot));
  for (std::string_view k : kProgramKinds)
    if (ext == k) return false;
  return true;
}

bool OpenDocument(runtime::ustring_view path) {
  if (path.empty() || path[0] != u'/' || !IsDocument(path)) return false;
  return ToOpener(runtime::ToUtf8(path));
}

bool IsWebAddress(runtime::ustring_view address) {
  const Scheme* k = SchemeOf(address);
  return k && k->web;
}

bool OpenAddress(runtime::ustring_view address) {
  if (!SchemeOf(address)) return false;
  return ToOpener(runtime::ToUtf8(address));
}

}  // namespace platform::Process
