#include "composite/WinShell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/Process.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"

namespace composite::WinShell {

using runtime::ustring;
using runtime::ustring_view;

namespace {

namespace fs = std::filesystem;

// Files a desktop would start rather than show.
constexpr std::array<std::string_view, 22> kProgramExtensions = {
    ".desktop", ".sh",  ".bash", ".csh",   ".zsh", ".ksh", ".fish", ".py",
    ".pl",      ".rb",  ".php",  ".jar",   ".exe", ".com", ".bat",  ".cmd",
    ".msi",     ".run", ".bin",  ".appimage", ".deb", ".rpm"};

std::string Utf8(ustring_view s) { return fs::path(std::u16string(s)).string(); }

bool HasControl(ustring_view s) {
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

bool StartsWithNoCase(ustring_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = s[i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsWebAddress(ustring_view s) {
  for (std::u16string_view scheme : {u"http://", u"https://"})
    if (StartsWithNoCase(s, scheme) && s.size() > scheme.size()) return true;
  return false;
}

std::string LowerExtension(const fs::path& p) {
  std::string e = p.extension().string();
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return e;
}

bool IsProgram(const fs::path& p, const struct stat& st) {
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  const std::string e = LowerExtension(p);
  for (std::string_view x : kProgramExtensions)
    if (e == x) return true;
  return false;
}

// The file a document text names, or an empty path.
fs::path DocumentPath(ustring_view text, ustring_view programFolder) {
  ustring t(text);
  for (char16_t& c : t)
    if (c == u'\\') c = u'/';
  fs::path p(t);
  if (p.is_relative()) {
    for (const fs::path& part : p)
      if (part == "..") return {};
    p = fs::path(ustring(programFolder)) / p;
  }
  // Letter case as the data folder's files have it (runtime's own lookup).
  std::error_code ec;
  fs::path found = runtime::ResolvePath(p.u16string());
  struct stat st {};
  if (::stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || IsProgram(found, st)) return {};
  return fs::absolute(found, ec);
}

// The opener's full path from PATH, or empty.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty()) continue;  // never the current folder
    const std::string candidate = std::string(dir) + "/xdg-open";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Starts program with one argument, detached, by argument vector.
bool Spawn(const std::string& program, const std::string& argument) {
  return platform::Process::Start({runtime::FromUtf8(program), runtime::FromUtf8(argument)}, u"");
}

}  // namespace

Target Classify(ustring_view text, ustring_view programFolder, std::string& path) {
  path.clear();
  if (text.empty() || HasControl(text)) return Target::None;
  if (IsWebAddress(text)) {
    path = Utf8(text);
    return Target::WebAddress;
  }
  const fs::path doc = DocumentPath(text, programFolder);
  if (doc.empty()) return Target::None;
  path = doc.string();
  return Target::Document;
}

bool OpenTarget(ustring_view text, ustring_view programFolder) {
  std::string target;
  if (Classify(text, programFolder, target) == Target::None) return false;
  const std::string opener = FindOpener();
  if (opener.empty()) return false;
  return Spawn(opener, target);
}

}  // namespace composite::WinShell
