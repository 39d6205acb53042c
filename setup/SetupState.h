#pragma once
// The installer's shared state and its settings file.
//
// The installer installs and removes a product described wholly by a
// settings file beside it: the program's file name with its last three
// characters replaced by "INF" ("setup.exe" reads "setup.INF"); a name
// without a three-letter extension, as programs here have, gets ".INF"
// appended ("setup" reads "setup.INF"). Files are found without regard to
// letter case (runtime/File.h).
//
//   [Install]  Title   the product's display title (required)
//              Folder  its folder name (required): the last level of the
//                      default install folder and the name of its
//                      uninstall entry; one plain name
//              TSR     "1" first: a resident program (autostart link only)
//              Open    a document in the install folder opened after Finish
//              1 .. N  file entries "source[,target]": source relative to
//                      the installer's folder, target relative to the
//                      install folder (the source when left out); the list
//                      ends before the first key whose source is empty
//   [Group]    1 .. M  "caption,target[,arguments]": one menu link each;
//                      the list ends before a value without a comma or
//                      with an empty caption
//   [Reg]      1 .. K  registry trees "HKEY_...\path" removed at uninstall
//
// Besides the numbered entries, entry -1 is the installer itself and
// entry 0 its settings file; both are copied into the install folder, so
// the installed copy can remove the product again.
//
// Paths. Folders end in "/" (texts from the settings file may use "\",
// which becomes "/"). A file entry's or group entry's path must stay inside
// its folder: relative, no "." or ".." component, no empty component, none
// of the characters ':*?"<>|' or control characters. An entry that breaks
// this is counted (so the numbering stays) but marked unsafe: it is never
// copied, linked, started or deleted.
//
// Texts are UTF-16 (runtime/Strings.h): a comma or a separator found in a
// text is always that character, never half of another one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/Strings.h"

namespace setup {

using runtime::ustring;
using runtime::ustring_view;

// The key of the product's uninstall entry, below the local machine's root
// of platform/Registry.h; the product's Folder follows.
inline constexpr char16_t kUninstallKey[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

struct SetupState {
  // Always true: the desktop has menu folders, links and an uninstall list
  // (there is no older shell to talk to here).
  bool new_shell = true;
  ustring own_path;     // the running program's file
  ustring setup_dir;    // the installer's folder, ending in "/"
  ustring own_name;     // the installer's file name
  ustring inf_name;     // the settings file's name
  ustring inf_path;     // setup_dir + inf_name
  ustring title;        // [Install] Title
  ustring folder_name;  // [Install] Folder
  bool tsr = false;     // [Install] TSR begins with "1"
  ustring install_dir;  // ending in "/"
  int file_count = 0;   // N
  int group_count = 0;  // M
  // The entry loaded last: a file entry's source or a group entry's
  // caption, its full target path, where the part relative to install_dir
  // begins in it, and whether its paths stay inside their folders.
  ustring entry_text;
  ustring entry_target;
  std::size_t entry_rel = 0;
  bool entry_safe = false;
  // The options page's choices.
  bool want_start_menu = true;
  bool want_desktop = false;
  int step_no = 0;  // the copy page's step counter
  // How programs and documents are started (platform/Process.h); tests
  // put recorders here.
  std::function<bool(const std::vector<ustring>&, ustring_view)> start_program;
  std::function<bool(ustring_view)> open_document;

  SetupState();
};

// The settings file's name for the installer's file name (see above).
ustring inf_name_for(ustring_view own_name);

// Fills the settings: Title and Folder (either empty, or a Folder that is
// no plain name: the message "設定ファイルが壊れているか、または見つかりま
// せん。" and false), TSR, the install folder (default_install_dir, or the
// folder of an earlier installation), N and M. inf_path, setup_dir,
// own_name and inf_name must be set.
bool read_setup_inf(SetupState& s);

// Loads file entry n (-1, 0 or 1..N) or [Group] entry n (1..M) into
// entry_text, entry_target, entry_rel and entry_safe. A group value without
// a comma leaves entry_text empty and entry_target as it was.
void load_file_entry(SetupState& s, int n);
void load_group_entry(SetupState& s, int n);

// The loaded entry's target split at the first comma of its relative part:
// the path, and the arguments behind the comma (empty without one).
std::pair<ustring, ustring> entry_path_and_arguments(const SetupState& s);

// The decimal key text of n ("1", "2", ...).
ustring num_key(int n);
// The first position of c in text, or nullopt.
std::optional<std::size_t> mbs_chr(ustring_view text, char16_t c);
// True when offset falls inside a character (on the second unit of a
// surrogate pair) rather than at its start.
bool mbs_split_at(ustring_view text, std::size_t offset);
// Appends the folder separator "/" unless text already ends in one; an
// empty text becomes "/".
void add_backslash(ustring& text);

// text with every "\" turned into "/".
ustring slashes(ustring text);
// The path a text names on this file system (letter case matched as
// runtime's files do), or the empty path when it cannot be one.
std::filesystem::path local_path(ustring_view path);
// Whether anything (a symbolic link too) is at path.
bool path_exists(ustring_view path);

// Whether path (with "/" separators) names a file inside its folder (see
// "Paths" above).
bool relative_path_ok(ustring_view path);

// $XDG_DATA_HOME (when absolute, else ~/.local/share) + "/" + folder +
// "/": the user's own place for programs.
ustring default_install_dir(ustring_view folder_name);
// The install folder an earlier installation wrote into the product's
// uninstall entry ("UninstallString": the quoted path of the installed
// setup program and " /r"), or nullopt when there is none that is an
// absolute folder.
std::optional<ustring> earlier_install_dir(ustring_view folder_name);

// The message boxes: an error box (the error icon, the system's caption),
// and a question with the product's title as its caption; the answer.
void error_box(ustring_view text);
int question_box(const SetupState& s, ustring_view text, int buttons);

}  // namespace setup
