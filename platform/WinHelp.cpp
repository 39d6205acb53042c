#include "platform/WinHelp.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/MsgBox.h"
#include "platform/Url.h"
#include "runtime/Cp932.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string LocalPath(runtime::ustring_view helpFile) {
  runtime::ustring t(helpFile);
  for (char16_t& c : t)
    if (c == u'\\') c = u'/';
  std::error_code ec;
  const fs::path p = fs::absolute(fs::path(runtime::ToUtf8(t)), ec);
  return p.lexically_normal().string();
}

// The opener's full path from PATH (empty entries, the current folder,
// are passed by), or empty.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;
    const std::string candidate = std::string(dir) + "/xdg-open";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Starts program with one argument in a grandchild: only the short-lived
// child in between is waited for, and no child is left unreaped.
bool Spawn(const std::string& program, const std::string& argument) {
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::fork() == 0) {
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string HelpAddress(runtime::ustring_view helpFile, uint32_t topic) {
  std::string address = "file://" + PercentEncode(LocalPath(helpFile), "/");
  if (topic != 0) address += "#ctx" + std::to_string(topic);
  return address;
}

bool WinHelp(const void*, runtime::ustring_view helpFile, uint32_t command, uint32_t data) {
  if (command == HELP_QUIT) return true;
  if (command != HELP_CONTEXT && command != HELP_FINDER) return false;
  struct stat st {};
  if (helpFile.empty() || ::stat(LocalPath(helpFile).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    MsgBox(u"ヘルプファイル " + runtime::ustring(helpFile) + u" が見つかりません。", vbOKOnly);
    return false;
  }
  const std::string opener = FindOpener();
  if (opener.empty()) return false;
  return Spawn(opener, HelpAddress(helpFile, command == HELP_CONTEXT ? data : 0));
}

}  // namespace platform
