#pragma once
// Removal of an installed product, in two roles:
//   the uninstall request ("/r"): asks, copies the installed setup program
//     into a new private folder of the temporary folder (so no file of
//     that name anywhere is overwritten) and starts that copy with "x" and
//     the installed program's path, by argument vector;
//   the uninstall run ("x path"), in the copy: removes the [Reg] trees, the
//     files entries N down to -1 name, the install folder (asking for every
//     file nobody listed), the uninstall entry and the shortcuts, shows the
//     result, and finally removes its own file.
//
// The run works only on a recorded install: the product's uninstall entry
// must name exactly the setup program given after "x" (the same file, links
// resolved). Otherwise it shows "アンインストールの記録が見つかりません。"
// and removes nothing, so a path given by hand cannot turn it on another
// folder.
//
// Nothing is followed out of the install folder: a file entry below a
// level that is a symbolic link is left alone, and a link found in the
// folder is removed as a link (after the question), never entered.
//
// [Reg] values name a root exactly ("HKEY_CURRENT_USER",
// "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT"), one separator and a key
// path. A root alone, a path of one level ("Software"), the uninstall list
// or any key above it, and another product's uninstall entry are refused
// with "Regセクションがおかしいです。" like an unknown root.
//
// Removal later. A file that cannot be removed now is written into the
// pending list, the [Rename] section of "WININIT.INI" in the settings
// folder ("NUL=" and the path, one line each, the section moved to the end
// of the file); the list is worked through at the next start of setup
// (any role), before anything else.
#include "platform/Registry.h"
#include "setup/SetupState.h"

namespace setup {

inline constexpr char16_t kPendingFile[] = u"WININIT.INI";

// The uninstall request; answers when the copy has been started (or the
// person declined).
void uninstall_request(SetupState& s);
// The uninstall run: the removal dialog, then own_path removed.
void run_uninstall(SetupState& s);

// Whether the install at setup_dir is the one the uninstall entry records.
bool install_recorded(const SetupState& s);

// The removal work; true when nothing was left behind.
bool uninstall_all(SetupState& s);
// True when the file (or link) at path is gone; a failure shows path +
// "の削除に失敗しました。このファイルをスキップして処理を続行します。".
bool delete_if_exists(ustring_view path);
// Empties and removes folder (ending in "/"), asking about each file
// (Yes, No, Cancel); ".gid" files go without a question. True when the
// folder is gone.
bool delete_tree_asking(const SetupState& s, ustring_view folder);
// Deletes key with everything below it; a sub-key that cannot be deleted
// is passed over. Never the root itself.
void reg_delete_tree(platform::Registry::Root root, ustring_view key);
// Whether a [Reg] value may be removed, and the root and key it names.
bool reg_value_allowed(const SetupState& s, ustring_view value, platform::Registry::Root& root, ustring& key);

// Removes path now when it can go, else enters it in the pending list.
// Answers true when it is gone or listed.
bool delete_on_reboot(ustring_view path);
// Works through the pending list: each listed file (or link) that is gone
// or can be removed leaves the list; the others stay for the next time.
void process_pending_removals();

}  // namespace setup
