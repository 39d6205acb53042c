#include "setup/Uninstall.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Profile.h"
#include "setup/RemoveDialog.h"
#include "setup/Shortcuts.h"

namespace setup {

namespace {

namespace fs = std::filesystem;
namespace reg = platform::Registry;

constexpr char16_t kConfirm[] = u"を削除します。";
constexpr char16_t kEndResident[] = u"まだ常駐している場合は、今すぐ終了させてからOKボタンを押してください。";
constexpr char16_t kStartFailed[] = u"アンインストール用プログラムの起動に失敗しました。手動で削除してください。";
constexpr char16_t kNotRecorded[] = u"アンインストールの記録が見つかりません。";
constexpr char16_t kBadReg[] = u"Regセクションがおかしいです。";
constexpr char16_t kDeleteFailed[] = u"の削除に失敗しました。このファイルをスキップして処理を続行します。";
constexpr char16_t kMainFailed[] = u" の削除に失敗しました。";
constexpr char16_t kEndAndRetry[] = u"を終了して、もう一度アンインストールをやり直してください。";
constexpr char16_t kAskFile[] = u" - このファイルを削除してもいいですか？";
constexpr char16_t kRmdirFailed[] = u" - ディレクトリの削除に失敗しました";
// Where the request puts its copy: a new folder of this name and six
// random characters in the temporary folder.
constexpr char kCopyFolder[] = "setup-";
// The pending list's section stops growing here.
constexpr std::size_t kPendingLimit = 30000;

struct RootName {
  std::u16string_view name;
  reg::Root root;
};
constexpr std::array<RootName, 3> kRoots = {{{u"HKEY_CURRENT_USER", reg::Root::CurrentUser},
                                             {u"HKEY_LOCAL_MACHINE", reg::Root::LocalMachine},
                                             {u"HKEY_CLASSES_ROOT", reg::Root::ClassesRoot}}};

// Removes one file or link now. runtime's Kill is used for its check of
// files this process has open, but it reads "*" and "?" as a pattern, so a
// name holding them goes by its own path alone.
bool RemoveNow(ustring_view path) {
  try {
    const std::size_t slash = path.rfind(u'/');
    const ustring_view name = path.substr(slash == ustring_view::npos ? 0 : slash + 1);
    if (name.find_first_of(u"*?") == ustring_view::npos) {
      runtime::Kill(path);
      return true;
    }
    std::error_code ec;
    return fs::remove(local_path(path), ec) && !ec;
  } catch (const runtime::Error&) {
    return false;
  }
}

bool IsRealFolder(const fs::path& p) {
  struct stat st {};
  return !p.empty() && ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<ustring> Components(ustring_view key) {
  std::vector<ustring> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = key.find(u'\\', start);
    parts.emplace_back(key.substr(start, cut == ustring_view::npos ? ustring_view::npos : cut - start));
    if (cut == ustring_view::npos) return parts;
    start = cut + 1;
  }
}

// The quoted program path at the start of an "UninstallString".
std::optional<ustring> QuotedProgram(ustring_view value) {
  if (value.empty() || value.front() != u'"') return std::nullopt;
  const std::size_t end = value.find(u'"', 1);
  if (end == ustring_view::npos) return std::nullopt;
  return ustring(value.substr(1, end - 1));
}

bool SameFile(ustring_view a, ustring_view b) {
  std::error_code ec1, ec2;
  const fs::path pa = fs::weakly_canonical(local_path(a), ec1), pb = fs::weakly_canonical(local_path(b), ec2);
  return !ec1 && !ec2 && !pa.empty() && pa == pb;
}

// Every level between the install folder and the entry's file is a real
// folder (or missing, and the file with it).
bool LevelsAreFolders(const SetupState& s) {
  for (std::size_t at = s.entry_target.find(u'/', s.entry_rel); at != ustring::npos;
       at = s.entry_target.find(u'/', at + 1)) {
    const fs::path level = local_path(ustring_view(s.entry_target).substr(0, at));
    struct stat st {};
    if (level.empty() || ::lstat(level.c_str(), &st) != 0) return true;
    if (!S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

bool IsHelpIndex(const ustring& name) {
  const std::size_t dot = name.find(u'.');
  return dot != ustring::npos && runtime::TextEqual(ustring_view(name).substr(dot + 1), u"gid");
}

// The copy's folder made by the request, when path lies in one.
std::optional<fs::path> CopyFolderOf(ustring_view path) {
  const fs::path p = local_path(path);
  const fs::path folder = p.parent_path();
  std::error_code ec;
  const fs::path temp = fs::weakly_canonical(local_path(runtime::TempPath()), ec);
  if (ec || !folder.filename().string().starts_with(kCopyFolder) ||
      fs::weakly_canonical(folder.parent_path(), ec) != temp)
    return std::nullopt;
  return folder;
}

// ---- the pending list ----

// The pending list file split into what lies outside its [Rename] section
// and the entry lines of that section, all as the file's bytes.
struct PendingList {
  std::string rest;
  std::vector<std::string> lines;
};

std::string TrimBytes(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(" \t") - a + 1));
}

bool IsSection(const std::string& trimmed, std::string_view name) {
  if (trimmed.size() != name.size() + 2 || trimmed.front() != '[' || trimmed.back() != ']') return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(trimmed[i + 1])) != std::toupper(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

ustring PendingPath() { return runtime::FromUtf8(runtime::ProfilePath(kPendingFile).string()); }

PendingList ReadPending() {
  PendingList list;
  std::string bytes;
  try {
    bytes = runtime::ReadAllBytes(PendingPath());
  } catch (const runtime::Error&) {
    return list;
  }
  if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();  // the old end-of-file mark
  bool inRename = false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    std::string line = bytes.substr(at, next - at);
    at = next;
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::string trimmed = TrimBytes(text);
    if (!trimmed.empty() && trimmed.front() == '[') inRename = IsSection(trimmed, "Rename");
    if (!inRename) {
      list.rest += line;
    } else if (trimmed.find('=') != std::string::npos && trimmed.front() != ';') {
      list.lines.push_back(trimmed);
    }
  }
  return list;
}

// Writes the list back whole (a failure leaves the old file as it was).
bool WritePending(const PendingList& list) {
  std::string out = list.rest;
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  if (!list.lines.empty()) {
    out += "[Rename]\r\n";
    for (const std::string& l : list.lines) out += l + "\r\n";
  }
  try {
    runtime::WriteAllBytes(PendingPath(), out);
    return true;
  } catch (const runtime::Error&) {
    return false;
  }
}

// The path of a "NUL=" line, or nullopt for any other line.
std::optional<ustring> RemovalPath(const std::string& line) {
  const std::size_t eq = line.find('=');
  std::string key = TrimBytes(std::string_view(line).substr(0, eq));
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (key != "NUL") return std::nullopt;
  return runtime::FromCp932(TrimBytes(std::string_view(line).substr(eq + 1)));
}

}  // namespace

// ---- the request and the run ----

void uninstall_request(SetupState& s) {
  ustring text = s.title + kConfirm;
  if (s.tsr) text += kEndResident;
  if (platform::MsgBox(text, platform::vbOKCancel | platform::vbInformation, s.title) != platform::vbOK) return;
  std::string folder = runtime::ToUtf8(runtime::TempPath()) + kCopyFolder + "XXXXXX";
  bool started = false;
  if (::mkdtemp(folder.data())) {
    const ustring dir = runtime::FromUtf8(folder);
    const ustring copy = dir + u"/" + s.own_name;
    try {
      runtime::FileCopy(s.own_path, copy);
      ::chmod(runtime::ToUtf8(copy).c_str(), 0700);
      started = s.start_program({copy, u"x", s.own_path}, dir);
    } catch (const runtime::Error&) {
    }
    if (!started) {
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  }
  if (!started) error_box(kStartFailed);
}

bool install_recorded(const SetupState& s) {
  std::optional<ustring> value;
  try {
    value = reg::QueryValue(reg::Root::LocalMachine, ustring(kUninstallKey) + s.folder_name, u"UninstallString");
  } catch (const runtime::Error&) {
    return false;
  }
  const std::optional<ustring> program = value ? QuotedProgram(*value) : std::nullopt;
  return program && SameFile(*program, s.setup_dir + s.own_name);
}

void run_uninstall(SetupState& s) {
  s.install_dir = s.setup_dir;
  if (install_recorded(s)) {
    RemoveDialog dialog(s);
    dialog.ShowModal();
  } else {
    error_box(kNotRecorded);
  }
  // Only the copy the request made removes itself; the installed program
  // started by hand with "x" does not.
  if (const std::optional<fs::path> folder = CopyFolderOf(s.own_path)) {
    delete_on_reboot(s.own_path);
    std::error_code ec;
    fs::remove(*folder, ec);
  }
}

// ---- the removal work ----

bool reg_value_allowed(const SetupState& s, ustring_view value, reg::Root& root, ustring& key) {
  const RootName* found = nullptr;
  for (const RootName& r : kRoots)
    if (value.starts_with(r.name)) found = &r;
  if (!found || value.size() <= found->name.size() + 1) return false;
  root = found->root;
  key = ustring(value.substr(found->name.size() + 1));
  const std::vector<ustring> parts = Components(key);
  if (parts.size() < 2) return false;
  for (const ustring& p : parts)
    if (p.empty()) return false;
  if (root != reg::Root::LocalMachine) return true;
  // The uninstall list belongs to every product: neither it nor a key above
  // it goes, and inside it only this product's own entry.
  const std::vector<ustring> list = Components(ustring_view(kUninstallKey).substr(0, std::size(kUninstallKey) - 2));
  const std::size_t common = std::min(parts.size(), list.size());
  for (std::size_t i = 0; i < common; ++i)
    if (!runtime::TextEqual(parts[i], list[i])) return true;
  return parts.size() > list.size() && runtime::TextEqual(parts[list.size()], s.folder_name);
}

void reg_delete_tree(reg::Root root, ustring_view key) {
  if (key.empty()) return;
  try {
    ustring last;
    std::size_t index = 0;
    while (const std::optional<ustring> name = reg::EnumKey(root, key, index)) {
      if (runtime::TextEqual(*name, last)) {
        ++index;  // it could not be deleted: pass it over
        continue;
      }
      reg_delete_tree(root, ustring(key) + u"\\" + *name);
      last = *name;
    }
    reg::DeleteKey(root, key);
  } catch (const runtime::Error&) {
  }
}

bool delete_if_exists(ustring_view path) {
  if (!path_exists(path)) return true;
  if (RemoveNow(path)) return true;
  error_box(ustring(path) + kDeleteFailed);
  return false;
}

bool delete_tree_asking(const SetupState& s, ustring_view folder) {
  bool answer = true;
  const fs::path p = local_path(folder);
  std::vector<std::pair<ustring, bool>> names;  // name, is a real folder
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
    names.emplace_back(runtime::FromUtf8(e.path().filename().string()),
                       e.symlink_status(ec).type() == fs::file_type::directory);
  std::sort(names.begin(), names.end());
  for (const auto& [name, isFolder] : names) {
    const ustring path = ustring(folder) + name;
    if (isFolder) {
      if (!delete_tree_asking(s, path + u"/")) return false;
    } else if (IsHelpIndex(name)) {
      delete_if_exists(path);
    } else {
      const int a = platform::MsgBox(path + kAskFile, platform::vbYesNoCancel | platform::vbQuestion, s.title);
      if (a == platform::vbCancel) return false;
      if (a == platform::vbYes && !delete_if_exists(path)) answer = false;
    }
  }
  const ustring bare(folder.substr(0, folder.size() - 1));
  if (path_exists(bare)) {
    try {
      runtime::RmDir(bare);
    } catch (const runtime::Error&) {
      error_box(ustring(folder) + kRmdirFailed);
      answer = false;
    }
  }
  return answer;
}

bool uninstall_all(SetupState& s) {
  bool answer = true;
  for (int k = 1;; ++k) {
    const ustring value = runtime::GetPrivateProfileString(u"Reg", num_key(k), u"", s.inf_path, 1024);
    if (value.empty()) break;
    reg::Root root;
    ustring key;
    if (reg_value_allowed(s, value, root, key))
      reg_delete_tree(root, key);
    else
      error_box(kBadReg);
  }
  for (int n = s.file_count; n >= -1; --n) {
    load_file_entry(s, n);
    // What could never have been copied, or lies behind a link, is not
    // this install's to delete.
    if (!s.entry_safe || !LevelsAreFolders(s)) continue;
    if (delete_if_exists(s.entry_target)) continue;
    answer = false;
    if (n == 1) {
      error_box(s.entry_target + kMainFailed + s.title + kEndAndRetry);
      return false;
    }
  }
  if (!delete_tree_asking(s, s.install_dir)) answer = false;
  reg_delete_tree(reg::Root::LocalMachine, ustring(kUninstallKey) + s.folder_name);
  for (int kind = 0; kind <= 2; ++kind) make_shortcut(s, kind, true);
  return answer;
}

// ---- removal later ----

bool delete_on_reboot(ustring_view path) {
  if (!path_exists(path) || RemoveNow(path)) return true;
  const std::string bytes = runtime::ToCp932(path);
  if (runtime::FromCp932(bytes) != path) return false;  // the list could not hold the name
  PendingList list = ReadPending();
  list.lines.push_back("NUL=" + bytes);
  std::size_t size = 10;
  for (const std::string& l : list.lines) size += l.size() + 2;
  if (size > kPendingLimit) return false;
  return WritePending(list);
}

void process_pending_removals() {
  PendingList list = ReadPending();
  if (list.lines.empty()) return;
  std::vector<std::string> kept;
  for (const std::string& line : list.lines) {
    const std::optional<ustring> path = RemovalPath(line);
    const bool gone = path && !path->empty() && path->front() == u'/' &&
                      (!path_exists(*path) || (!IsRealFolder(local_path(*path)) && RemoveNow(*path)));
    if (!gone) kept.push_back(line);
  }
  if (kept.size() == list.lines.size()) return;
  list.lines = std::move(kept);
  WritePending(list);
}

}  // namespace setup
