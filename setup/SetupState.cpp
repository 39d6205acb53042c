/*
 * Reads the settings file into SetupState and holds the path and text helpers that the rest of
 * setup builds on. read_setup_inf fills the title, the folders and the entry counts. After that,
 * load_file_entry or load_group_entry puts one numbered entry into the shared entry_ fields, which
 * the next load overwrites. Targets are joined to install_dir at load time, so an entry must be
 * loaded again once that folder changes.
 */
#include "setup/SetupState.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Profile.h"

namespace setup {

namespace {

constexpr char16_t kBrokenSettings[] = u"設定ファイルが壊れているか、または見つかりません。";
constexpr char16_t kErrorCaption[] = u"エラー";

// Read lengths of the settings, as buffer sizes (the text plus its end).
constexpr std::size_t kNameBuffer = 100;
constexpr std::size_t kFlagBuffer = 10;
constexpr std::size_t kPathBuffer = 260;

ustring Read(const SetupState& s, ustring_view section, ustring_view key, std::size_t buffer) {
  return runtime::GetPrivateProfileString(section, key, u"", s.inf_path, buffer);
}

}  // namespace

SetupState::SetupState()
    : start_program(platform::Process::Start), open_document(platform::Process::OpenDocument) {}

ustring slashes(ustring text) {
  for (char16_t& c : text)
    if (c == u'\\') c = u'/';
  return text;
}

// Turns the runtime's exception into an empty path, so callers must test for empty before using
// the result.
std::filesystem::path local_path(ustring_view path) {
  try {
    return runtime::ResolvePath(path);
  } catch (const runtime::Error&) {
    return {};
  }
}

bool path_exists(ustring_view path) {
  const std::filesystem::path p = local_path(path);
  struct stat st {};
  // lstat looks at the link itself, so a link with a missing target still counts as existing.
  return !p.empty() && ::lstat(p.c_str(), &st) == 0;
}

ustring inf_name_for(ustring_view own_name) {
  const std::size_t n = own_name.size();
  // "setup.exe" has its "." at n - 4 and becomes "setup.INF"; "a.so" has it elsewhere and becomes
  // "a.so.INF".
  if (n >= 4 && own_name[n - 4] == u'.') return ustring(own_name.substr(0, n - 3)) + u"INF";
  return ustring(own_name) + u".INF";
}

ustring num_key(int n) { return runtime::FromUtf8(std::to_string(n)); }

std::optional<std::size_t> mbs_chr(ustring_view text, char16_t c) {
  const std::size_t at = text.find(c);
  if (at == ustring_view::npos) return std::nullopt;
  return at;
}

bool mbs_split_at(ustring_view text, std::size_t offset) {
  // For "a" followed by a surrogate pair, offset 2 is inside a character while offset 1 is at its
  // start.
  return offset > 0 && offset < text.size() && text[offset] >= 0xDC00 && text[offset] <= 0xDFFF &&
         text[offset - 1] >= 0xD800 && text[offset - 1] <= 0xDBFF;
}

void add_backslash(ustring& text) {
  if (text.empty() || text.back() != u'/') text += u'/';
}

bool relative_path_ok(ustring_view path) {
  if (path.empty() || path.front() == u'/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = path.find(u'/', start);
    const ustring_view part = path.substr(start, cut == ustring_view::npos ? ustring_view::npos : cut - start);
    // The empty test refuses "a//b" and also "docs/", whose last part is empty. A name such as
    // "..data" passes, since only whole components are compared.
    if (part.empty() || part == u"." || part == u"..") return false;
    for (char16_t c : part)
      if (c < 0x20 || c == 0x7F || ustring_view(u":*?\"<>|\\").find(c) != ustring_view::npos) return false;
    if (cut == ustring_view::npos) return true;
    start = cut + 1;
  }
}

void load_file_entry(SetupState& s, int n) {
  ustring source, target;
  if (n == -1 || n == 0) {
    // The installer and its settings file keep their names in the install folder and need no key
    // in the settings.
    source = target = n == -1 ? s.own_name : s.inf_name;
  } else {
    const ustring value = Read(s, u"Install", num_key(n), kPathBuffer);
    const std::optional<std::size_t> comma = mbs_chr(value, u',');
    // "bin\a.exe,b.exe" gives source "bin/a.exe" and target "b.exe". A missing key gives an empty
    // source, which read_setup_inf takes as the end of the list.
    source = slashes(value.substr(0, comma.value_or(value.size())));
    target = comma ? slashes(value.substr(*comma + 1)) : source;
  }
  s.entry_text = source;
  s.entry_target = s.install_dir + target;
  s.entry_rel = s.install_dir.size();
  s.entry_safe = relative_path_ok(source) && relative_path_ok(target);
}

void load_group_entry(SetupState& s, int n) {
  const ustring value = Read(s, u"Group", num_key(n), kPathBuffer);
  const std::optional<std::size_t> comma = mbs_chr(value, u',');
  if (!comma) {
    s.entry_text.clear();
    return;
  }
  s.entry_text = value.substr(0, *comma);
  // Only the path takes "/" for "\": the arguments go to the program as
  // they were written.
  const ustring rest = value.substr(*comma + 1);
  // "Help,bin\prog,a\b" leaves "bin\prog,a\b" in rest: the path becomes "bin/prog", and ",a\b" is
  // put back behind it with its comma, for entry_path_and_arguments to split at.
  const std::size_t args = rest.find(u',');
  const ustring path = slashes(rest.substr(0, args));
  s.entry_target = s.install_dir + path + (args == ustring::npos ? ustring() : rest.substr(args));
  s.entry_rel = s.install_dir.size();
  // Only the path is checked; the arguments may hold any characters.
  s.entry_safe = relative_path_ok(path);
}

std::pair<ustring, ustring> entry_path_and_arguments(const SetupState& s) {
  // The comma is looked for behind the install folder, which may hold
  // commas of its own.
  const std::size_t comma = s.entry_target.find(u',', std::min(s.entry_rel, s.entry_target.size()));
  if (comma == ustring::npos) return {s.entry_target, {}};
  return {s.entry_target.substr(0, comma), s.entry_target.substr(comma + 1)};
}

ustring default_install_dir(ustring_view folder_name) {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  ustring base = data && data[0] == '/' ? runtime::FromUtf8(data)
                                         : runtime::FromUtf8(home ? home : "") + u"/.local/share";
  add_backslash(base);
  return base + ustring(folder_name) + u"/";
}

// Undoes what write_uninstall_key wrote. From "/opt/app/setup" in quotes with /r behind it, the
// text up to the closing quote is used and cut after its last "/", giving "/opt/app/".
std::optional<ustring> earlier_install_dir(ustring_view folder_name) {
  std::optional<ustring> value;
  try {
    value = platform::Registry::QueryValue(platform::Registry::Root::LocalMachine,
                                           ustring(kUninstallKey) + ustring(folder_name), u"UninstallString");
  } catch (const runtime::Error&) {
    return std::nullopt;
  }
  if (!value) return std::nullopt;
  ustring v = *value;
  char16_t end = u' ';
  if (!v.empty() && v.front() == u'"') {
    v.erase(0, 1);
    end = u'"';
  }
  const std::optional<std::size_t> mark = mbs_chr(v, end);
  if (mark) {
    // Searching back from the mark passes over the "/" of "/r", which stands behind it.
    const std::size_t slash = v.rfind(u'/', *mark);
    if (slash == ustring::npos || slash > *mark) return std::nullopt;
    v = v.substr(0, slash + 1);
  } else {
    // Without an end mark the whole value is taken as a folder.
    add_backslash(v);
  }
  // The root is refused as well, so the caller falls back to the default folder.
  if (v.empty() || v.front() != u'/' || v == u"/") return std::nullopt;
  return v;
}

bool read_setup_inf(SetupState& s) {
  s.title = Read(s, u"Install", u"Title", kNameBuffer);
  s.folder_name = Read(s, u"Install", u"Folder", kNameBuffer);
  // The folder name becomes a folder and a registry key: one plain name.
  if (s.title.empty() || s.folder_name.empty() || !platform::ShellLink::IsPlainName(s.folder_name)) {
    error_box(kBrokenSettings);
    return false;
  }
  s.tsr = Read(s, u"Install", u"TSR", kFlagBuffer).starts_with(u'1');
  // An earlier installation's folder wins over the default, so installing again offers the same
  // place.
  s.install_dir = earlier_install_dir(s.folder_name).value_or(default_install_dir(s.folder_name));
  s.file_count = 0;
  // Counting stops at the first gap: with keys 1, 2 and 4 the count is 2. Unsafe entries count
  // too. The entry_ fields then hold the entry that ended the loop, so callers must load their own
  // before using them.
  for (;;) {
    load_file_entry(s, s.file_count + 1);
    if (s.entry_text.empty()) break;
    ++s.file_count;
  }
  s.group_count = 0;
  for (;;) {
    s.entry_text.clear();
    load_group_entry(s, s.group_count + 1);
    if (s.entry_text.empty()) break;
    ++s.group_count;
  }
  return true;
}

void error_box(ustring_view text) {
  platform::MsgBox(text, platform::vbOKOnly | platform::vbCritical, ustring(kErrorCaption));
}

int question_box(const SetupState& s, ustring_view text, int buttons) {
  return platform::MsgBox(text, buttons | platform::vbQuestion, s.title);
}

}  // namespace setup
