/*
 * Decides what a text names and opens it. Classify tries the web address first, then a document
 * path, and gives None for the rest; OpenTarget acts on that answer and returns false when there
 * is nothing to open.
 */
#include "composite/WinShell.h"

#include <filesystem>

#include "platform/Process.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"

namespace composite::WinShell {

using runtime::ustring;
using runtime::ustring_view;

namespace {

namespace fs = std::filesystem;

std::string Utf8(ustring_view s) { return fs::path(std::u16string(s)).string(); }

bool HasControl(ustring_view s) {
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The file a document text names, or an empty path.
fs::path DocumentPath(ustring_view text, ustring_view programFolder) {
  ustring t(text);
  // Must come before the split into parts: where the backslash is no separator, "..\a" would be
  // one single part and slip past the test for "..".
  for (char16_t& c : t)
    if (c == u'\\') c = u'/';
  fs::path p(t);
  if (p.is_relative()) {
    // Compares whole parts, so "a..b/c" is accepted while "a/../b" gives the empty path.
    for (const fs::path& part : p)
      if (part == "..") return {};
    p = fs::path(ustring(programFolder)) / p;
  }
  // Letter case as the data folder's files have it (runtime's own lookup).
  std::error_code ec;
  fs::path found = fs::absolute(runtime::ResolvePath(p.u16string()), ec);
  // The kind is judged on the resolved absolute path, the same one that is returned.
  if (ec || !platform::Process::IsDocument(found.u16string())) return {};
  return found;
}

}  // namespace

Target Classify(ustring_view text, ustring_view programFolder, std::string& path) {
  path.clear();
  // Checked ahead of both kinds, so a line break or tab inside the text rules out an address as
  // well as a document.
  if (text.empty() || HasControl(text)) return Target::None;
  if (platform::Process::IsWebAddress(text)) {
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
  switch (Classify(text, programFolder, target)) {
    case Target::WebAddress:
      return platform::Process::OpenAddress(text);
    case Target::Document:
      // Opens the path Classify resolved, not the text as given; a relative text would otherwise
      // lose its program folder.
      return platform::Process::OpenDocument(runtime::FromUtf8(target));
    case Target::None:
      break;
  }
  return false;
}

}  // namespace composite::WinShell
