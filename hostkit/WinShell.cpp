#include "hostkit/WinShell.h"

#include <filesystem>

#include "platform/Process.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace hostkit::WinShell {

using runtime::ustring;
using runtime::ustring_view;

namespace {

namespace fs = std::filesystem;

bool HasControl(ustring_view s) {
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Whether text has a surrogate that is not half of a pair. The escape of
// an undecodable byte (U+DC80..U+DCFF) counts only when escapes is false:
// a file's name may hold such a byte, a web address may not.
bool HasLoneSurrogate(ustring_view s, bool escapes) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF && !(escapes && c >= 0xDC80 && c <= 0xDCFF)) return true;
  }
  return false;
}

// The file a document text names, or an empty path. Names go to the file
// system through the runtime's own conversion, which keeps escaped bytes
// as the bytes they were; a text the runtime refuses as a path names no
// document.
fs::path DocumentPath(ustring_view text, ustring_view programFolder) {
  ustring t(text);
  for (char16_t& c : t)
    if (c == u'\\') c = u'/';
  fs::path p(runtime::ToUtf8(t));
  if (p.is_relative()) {
    for (const fs::path& part : p)
      if (part == "..") return {};
    p = fs::path(runtime::ToUtf8(programFolder)) / p;
  }
  try {
    // Letter case as the data folder's files have it (runtime's own lookup).
    std::error_code ec;
    fs::path found = fs::absolute(runtime::ResolvePath(runtime::FromUtf8(p.string())), ec);
    if (ec || !platform::Process::IsDocument(runtime::FromUtf8(found.string()))) return {};
    return found;
  } catch (const runtime::Error&) {
    return {};
  }
}

}  // namespace

Target Classify(ustring_view text, ustring_view programFolder, std::string& path) {
  path.clear();
  if (text.empty() || HasControl(text) || HasLoneSurrogate(text, true)) return Target::None;
  if (platform::Process::IsWebAddress(text)) {
    if (HasLoneSurrogate(text, false)) return Target::None;
    path = runtime::ToUtf8(text);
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
      return platform::Process::OpenDocument(runtime::FromUtf8(target));
    case Target::None:
      break;
  }
  return false;
}

}  // namespace hostkit::WinShell
