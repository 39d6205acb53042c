#pragma once
// The install's file work: folders made level by level, one entry copied,
// the free space of the install folder's file system, and the uninstall
// entry. Each failure shows its message (an error box) and answers false;
// none of them stops the install.
//
// Links are never followed out of the install folder: a level of an
// entry's sub-folders, or an entry's target, that is a symbolic link is
// refused (a level) or replaced by the real file (a target). The levels of
// the install folder itself, which the person chose, may be links.
#include <cstdint>

#include "setup/SetupState.h"

namespace setup {

// Makes one folder level of path (which ends in "/"): true when it exists
// as a folder afterwards. Something else of that name: path + " - 同じ名前
// のファイルが既に存在するのでフォルダが作成できません。"; a folder that
// cannot be made: path + " のフォルダ作成に失敗しました。" (path without
// its "/"). follow_links: a symbolic link to a folder counts as a folder.
bool make_dir(ustring_view path, bool follow_links);
// Makes every level of an absolute path ending in "/" (links followed);
// false at the first level that fails. A relative path is handed to
// make_dir whole.
bool make_dirs(ustring_view path);

// Copies the entry loaded last (load_file_entry) from setup_dir into
// install_dir, making its sub-folders. The copy is writable by its owner
// and keeps the source's other permission bits (a program stays
// executable). Failures: an unsafe entry, or a source that is no regular
// file inside setup_dir, or any other copy failure: entry_text + " のコピー
// に失敗しました。"; a target open for writing: entry_target + " は他で使
// 用中のため上書きできません。".
bool copy_entry(const SetupState& s);

// The free space for an ordinary user on the file system of install_dir
// (its nearest existing folder), in bytes divided by ten; 0 when the path
// is not absolute or cannot be measured. 64-bit: large disks do not wrap.
std::uint64_t drive_free_tens(ustring_view install_dir);
// Whether the free-space question is asked for that value, and the number
// of megabytes it shows (the value / 102 / 1024).
bool free_space_question_needed(std::uint64_t tens);
std::uint64_t free_megabytes(std::uint64_t tens);

// Writes the product's uninstall entry: "DisplayName" = title and
// "UninstallString" = the quoted path of the installed setup program and
// " /r". A failure shows "アンインストール情報を登録できませんでした。" and
// answers false.
bool write_uninstall_key(const SetupState& s);

}  // namespace setup
