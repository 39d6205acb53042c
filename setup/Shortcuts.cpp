#include "setup/Shortcuts.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/ShellLink.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "setup/InstallCopy.h"

namespace setup {

namespace {

namespace fs = std::filesystem;
namespace shl = platform::ShellLink;

constexpr shl::Folder kFolders[] = {shl::Folder::Programs, shl::Folder::Desktop, shl::Folder::Startup};
constexpr char16_t kSuffix[] = u".desktop";
constexpr char16_t kRemovalSuffix[] = u"の削除";

bool Ours(const SetupState& s, ustring_view file) { return shl::OwnerOf(file) == s.install_dir; }

// Deletes file when it is one of our links; false when it was ours and
// stays.
bool RemoveOurs(const SetupState& s, ustring_view file) {
  if (!Ours(s, file)) return true;
  try {
    runtime::Kill(file);
    return true;
  } catch (const runtime::Error&) {
    return false;
  }
}

// The links of the menu folder that are ours go; the folder goes when
// nothing else is left in it.
bool RemoveMenuFolder(const SetupState& s, const ustring& folder) {
  const fs::path p = runtime::ResolvePath(folder);
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
  std::vector<ustring> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
    if (e.symlink_status(ec).type() == fs::file_type::regular) names.push_back(runtime::FromUtf8(e.path().filename().string()));
  std::sort(names.begin(), names.end());
  bool ok = true;
  for (const ustring& n : names) ok = RemoveOurs(s, folder + n) && ok;
  fs::remove(p, ec);  // only when empty
  return ok;
}

// Writes the link of the entry loaded last, named name, into folder.
bool SaveLink(const SetupState& s, const ustring& folder, const ustring& name, int kind) {
  if (!s.entry_safe || !shl::IsPlainName(name)) return false;
  const auto [path, arguments] = entry_path_and_arguments(s);
  try {
    shl::Save(folder + name + kSuffix, {name, name, path, shl::SplitArguments(arguments), s.install_dir}, kind == 1);
    return true;
  } catch (const runtime::Error&) {
    return false;
  }
}

}  // namespace

ustring shortcut_file(int kind, ustring_view name) {
  return shl::FolderPath(kFolders[kind]) + ustring(name) + kSuffix;
}

ustring removal_name(const SetupState& s) { return s.own_name + kRemovalSuffix; }

bool make_shortcut(SetupState& s, int kind, bool remove) {
  if (kind < 0 || kind > 2) return false;
  ustring folder = shl::FolderPath(kFolders[kind]);
  const bool menuFolder = kind == 0 && s.group_count > 0;
  if (!shl::IsPlainName(s.title)) return remove;
  if (menuFolder) {
    folder += s.title + u"/";
    if (remove) return RemoveMenuFolder(s, folder);
  } else if (remove) {
    const bool ok = RemoveOurs(s, folder + s.title + kSuffix);
    return (kind != 0 || RemoveOurs(s, folder + removal_name(s) + kSuffix)) && ok;
  }
  // The kind's folder is a standard place that may not exist yet; the
  // menu folder of the product is ours and must be a real folder.
  bool ok = make_dirs(shl::FolderPath(kFolders[kind]));
  if (menuFolder) ok = make_dir(folder, false) && ok;
  if (!menuFolder) {
    load_file_entry(s, 1);
    ok = SaveLink(s, folder, s.title, kind) && ok;
  } else {
    for (int i = 1; i <= s.group_count; ++i) {
      load_group_entry(s, i);
      ok = SaveLink(s, folder, s.entry_text, kind) && ok;
    }
  }
  if (kind == 0) {
    // Beside the product in the menu: the installed setup program asked to
    // remove it.
    load_file_entry(s, -1);
    s.entry_target += u",/r";
    ok = SaveLink(s, folder, removal_name(s), kind) && ok;
  }
  return ok;
}

}  // namespace setup
