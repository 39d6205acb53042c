/*
 * Searches a list of folders for a marker file and applies a font record to a drawing surface,
 * treating failures as a folder without the marker or a setting to skip.
 */
#include "sky/WinPathData.h"

#include "runtime/Error.h"
#include "runtime/File.h"

namespace sky {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAbsolute(runtime::ustring_view p) {
  // Any second character ":" counts as a drive form, so "C:data" is not placed under the program
  // folder.
  return (!p.empty() && IsSeparator(p[0])) || (p.size() >= 2 && p[1] == u':');
}

runtime::ustring WithSeparator(runtime::ustring folder) {
  if (!folder.empty() && !IsSeparator(folder.back())) folder += u'/';
  return folder;
}

bool PlainName(runtime::ustring_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (IsSeparator(c) || c == 0) return false;
  return true;
}

bool Holds(const runtime::ustring& folder, runtime::ustring_view marker) {
  try {
    return runtime::FileExists(folder + runtime::ustring(marker));
  } catch (const runtime::Error&) {
    return false;
  }
}

}  // namespace

// A later hit replaces an earlier one, so the loop runs to the end. With program folder "/app" and
// list "data,/srv/x" it tries "/app/", "/app/data/" and "/srv/x/".
runtime::ustring DataDirFind(runtime::ustring_view list, runtime::ustring_view marker,
                             runtime::ustring_view programFolder) {
  if (!PlainName(marker)) return {};
  const runtime::ustring base = WithSeparator(runtime::ustring(programFolder));
  runtime::ustring found = Holds(base, marker) ? base : runtime::ustring();
  runtime::ustring_view rest = list;
  while (!rest.empty()) {
    const size_t comma = rest.find(u',');
    const runtime::ustring_view entry = rest.substr(0, comma);
    // The last entry has no comma; npos + 1 would wrap to 0 and repeat that entry forever.
    rest = comma == runtime::ustring_view::npos ? runtime::ustring_view() : rest.substr(comma + 1);
    if (entry.empty()) continue;
    const runtime::ustring folder =
        WithSeparator(IsAbsolute(entry) ? runtime::ustring(entry) : base + runtime::ustring(entry));
    if (Holds(folder, marker)) found = folder;
  }
  return found;
}

void ApplyPicFont(platform::Surface& target, const PicFont& font) {
  // Separate guards let size and charset still apply when the name is refused.
  try {
    target.setFontName(font.name);
  } catch (const runtime::Error&) {
  }
  try {
    target.setFontSize(font.size);
  } catch (const runtime::Error&) {
  }
  try {
    target.setFontCharset(font.charset);
  } catch (const runtime::Error&) {
  }
}

}  // namespace sky
