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
constexpr std::array<std::string_view, 29> kProgramKinds = {
    ".desktop", ".sh",   ".bash",     ".csh",       ".tcsh", ".zsh",     ".ksh",  ".fish",
    ".py",      ".pyw",  ".pl",       ".rb",        ".php",  ".jar",     ".jnlp", ".exe",
    ".com",     ".bat",  ".cmd",      ".msi",       ".run",  ".appimage", ".bin", ".deb",
    ".rpm",     ".snap", ".flatpak", ".flatpakref", ".flatpakrepo"};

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

// The kind a file name gives, in lower case: what follows its last dot,
// blanks, control characters and dots at its end aside (a desktop finds a
// launcher behind "x.desktop " or "x.desktop." too). Empty without one.
std::string KindOfName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  while (!name.empty() && (static_cast<unsigned char>(name.back()) <= 0x20 || name.back() == 0x7F ||
                           name.back() == '.'))
    name.remove_suffix(1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return Lower(std::string(name.substr(dot)));
}

bool IsProgramKind(std::string_view name) {
  const std::string kind = KindOfName(name);
  for (std::string_view k : kProgramKinds)
    if (kind == k) return true;
  return false;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Whether the first bytes of a file are those of something a desktop runs
// whatever its name: a script with a "#!" line, a program, a launcher, an
// application reference or an application for a web starter.
bool LooksLikeProgram(std::string_view head) {
  if (StartsWith(head, "\xEF\xBB\xBF")) head.remove_prefix(3);
  if (StartsWith(head, "#!") || StartsWith(head, "\x7F" "ELF") || StartsWith(head, "MZ")) return true;
  // Key files: the first group, past blank and comment lines.
  std::string_view rest = head;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      for (std::string_view group : {"[Desktop Entry]", "[KDE Desktop Entry]", "[Desktop Action",
                                     "[Flatpak Ref]", "[Flatpak Repo]"})
        if (StartsWith(line, group)) return true;
    }
    break;
  }
  // XML: the first element, past the declaration, comments and a DOCTYPE.
  std::string_view x = head;
  for (;;) {
    while (!x.empty() && static_cast<unsigned char>(x.front()) <= 0x20) x.remove_prefix(1);
    std::string_view close;
    if (StartsWith(x, "<?")) close = "?>";
    else if (StartsWith(x, "<!--")) close = "-->";
    else if (StartsWith(x, "<!")) close = ">";
    else break;
    const std::size_t end = x.find(close);
    if (end == std::string_view::npos) return false;
    x.remove_prefix(end + close.size());
  }
  if (Lower(std::string(x.substr(0, 5))) != "<jnlp") return false;
  return x.size() == 5 || x[5] == '>' || x[5] == '/' || static_cast<unsigned char>(x[5]) <= 0x20;
}

// The file path names, links resolved, when it is a document; else empty.
std::string DocumentTarget(runtime::ustring_view path) {
  const std::string p = runtime::ToUtf8(path);
  if (p.empty() || p.find('\0') != std::string::npos || IsProgramKind(p)) return {};
  char* real = ::realpath(p.c_str(), nullptr);
  if (!real) return {};
  const std::string target(real);
  std::free(real);
  if (IsProgramKind(target)) return {};
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return {};
  struct stat st {};
  bool document = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
  if (document) {
    char head[4096];
    ssize_t n;
    do n = ::read(fd, head, sizeof head);
    while (n < 0 && errno == EINTR);
    document = n >= 0 && !LooksLikeProgram(std::string_view(head, static_cast<std::size_t>(n)));
  }
  ::close(fd);
  return document ? target : std::string();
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

bool IsDocument(runtime::ustring_view path) { return !DocumentTarget(path).empty(); }

bool OpenDocument(runtime::ustring_view path) {
  if (path.empty() || path[0] != u'/') return false;
  // The file itself, not a link the desktop would follow on its own.
  const std::string target = DocumentTarget(path);
  return !target.empty() && ToOpener(target);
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
