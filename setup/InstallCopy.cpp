/*
 * Does the disk and registry work of an install: creates folders, copies the entry now loaded in
 * SetupState, measures free space and records how to uninstall. copy_entry needs a load_file_entry
 * before it, and make_dirs must have made the install folder, since copy_entry makes only the
 * levels below it. Exceptions from the runtime and the registry are turned into a message and
 * false, so the caller can go on with its next step.
 */
#include "setup/InstallCopy.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Registry.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace setup {

namespace {

namespace fs = std::filesystem;

constexpr char16_t kNameTaken[] = u" - 同じ名前のファイルが既に存在するのでフォルダが作成できません。";
constexpr char16_t kMkdirFailed[] = u" のフォルダ作成に失敗しました。";
constexpr char16_t kInUse[] = u" は他で使用中のため上書きできません。";
constexpr char16_t kCopyFailed[] = u" のコピーに失敗しました。";
constexpr char16_t kKeyFailed[] = u"アンインストール情報を登録できませんでした。";
// Below this many tens of bytes (100 MB) the person is asked first.
constexpr std::uint64_t kFreeTensWanted = 10485760;

// Compares whole path components after links are resolved, so "/a/bc" is not inside "/a/b"
// although the text begins alike. A folder counts as inside itself.
bool IsInside(const fs::path& inner, const fs::path& folder) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(inner, ec);
  const fs::path b = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // the trailing "/" of a folder
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

}  // namespace

bool make_dir(ustring_view path, bool follow_links) {
  if (path == u"/") return true;
  const ustring bare(path.substr(0, path.empty() ? 0 : path.size() - 1));
  const fs::path p = local_path(bare);
  struct stat st {};
  const int found = p.empty() ? -1 : follow_links ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
  if (found == 0 && S_ISDIR(st.st_mode)) return true;
  // found == 0 here means something that is no folder. The lstat catches a link whose target is
  // missing: stat reports it as absent, yet the name is taken.
  if (found == 0 || (follow_links && !p.empty() && ::lstat(p.c_str(), &st) == 0)) {
    error_box(bare + kNameTaken);
    return false;
  }
  try {
    runtime::MkDir(bare);
    return true;
  } catch (const runtime::Error&) {
    error_box(bare + kMkdirFailed);
    return false;
  }
}

bool make_dirs(ustring_view path) {
  if (path.empty() || path.front() != u'/') return make_dir(path, true);
  // The search starts behind the root's "/": "/opt/app/" makes "/opt/" and then "/opt/app/". Text
  // behind the last "/" is not made.
  for (std::size_t at = path.find(u'/', 1); at != ustring_view::npos; at = path.find(u'/', at + 1))
    if (!make_dir(path.substr(0, at + 1), true)) return false;
  return true;
}

bool copy_entry(const SetupState& s) {
  const ustring failed = s.entry_text + kCopyFailed;
  if (!s.entry_safe) {
    error_box(failed);
    return false;
  }
  // Starting at entry_rel leaves the install folder's own levels out of the no-links rule. For
  // "docs/a.txt" only "docs/" is made.
  for (std::size_t at = s.entry_target.find(u'/', s.entry_rel); at != ustring::npos;
       at = s.entry_target.find(u'/', at + 1)) {
    if (!make_dir(ustring_view(s.entry_target).substr(0, at + 1), false)) return false;
  }
  const ustring source = s.setup_dir + s.entry_text;
  const fs::path from = local_path(source), to = local_path(s.entry_target);
  struct stat src {}, dst {};
  if (from.empty() || to.empty() || ::stat(from.c_str(), &src) != 0 || !S_ISREG(src.st_mode) ||
      !IsInside(from, local_path(s.setup_dir))) {
    error_box(failed);
    return false;
  }
  // A link in the target's place would carry the copy elsewhere.
  if (::lstat(to.c_str(), &dst) == 0 && S_ISLNK(dst.st_mode)) ::unlink(to.c_str());
  try {
    runtime::FileCopy(source, s.entry_target);
  } catch (const runtime::Error& e) {
    // "In use" is shown only when the target exists and this process may write to it; a plain lack
    // of rights gets the general copy message.
    const bool inUse = (e.number == runtime::ErrPermissionDenied || e.number == runtime::ErrFileAlreadyOpen) &&
                       ::access(to.c_str(), W_OK) == 0;
    error_box(inUse ? s.entry_target + kInUse : failed);
    return false;
  }
  ::chmod(to.c_str(), (src.st_mode & 0777) | S_IWUSR);
  return true;
}

std::uint64_t drive_free_tens(ustring_view install_dir) {
  if (install_dir.empty() || install_dir.front() != u'/') return 0;
  fs::path p = local_path(install_dir);
  std::error_code ec;
  while (!p.empty() && !fs::is_directory(p, ec) && p != p.root_path()) p = p.parent_path();
  struct statvfs v {};
  if (p.empty() || ::statvfs(p.c_str(), &v) != 0) return 0;
  // Dividing before multiplying keeps the product small: 1000005 blocks of 4096 bytes give 100000
  // * 4096 = 409600000.
  return static_cast<std::uint64_t>(v.f_bavail) / 10 * v.f_frsize;
}

bool free_space_question_needed(std::uint64_t tens) { return tens < kFreeTensWanted; }
// At the asking limit: 10485760 / 102 = 102801, and / 1024 = 100.
std::uint64_t free_megabytes(std::uint64_t tens) { return tens / 102 / 1024; }

bool write_uninstall_key(const SetupState& s) {
  namespace reg = platform::Registry;
  const ustring key = ustring(kUninstallKey) + s.folder_name;
  try {
    reg::SetValue(reg::Root::LocalMachine, key, u"DisplayName", s.title);
    // The quotes let earlier_install_dir read back a folder with blanks in its name.
    reg::SetValue(reg::Root::LocalMachine, key, u"UninstallString", u"\"" + s.install_dir + s.own_name + u"\" /r");
    return true;
  } catch (const runtime::Error&) {
    error_box(kKeyFailed);
    return false;
  }
}

}  // namespace setup
