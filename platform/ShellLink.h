#pragma once
// ShellLink: shortcuts of the desktop, as freedesktop desktop entries
// (".desktop" files), in the three places a program is started from: the
// applications menu, the desktop and the session's autostart.
//
// Folders (ending in "/"; made on first need by Save, never by reading):
//   Programs  $XDG_DATA_HOME/applications/ ($XDG_DATA_HOME only when it is
//             an absolute path; else ~/.local/share/applications/); menus
//             read the folders inside it too
//   Desktop   XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config
//             when unset), with "$HOME" in it replaced; else ~/Desktop/
//   Startup   $XDG_CONFIG_HOME/autostart/ (else ~/.config/autostart/)
//
// A link file is written as an application entry: Name and Comment from
// the link, Exec with the target and the arguments each quoted as the
// desktop entry format asks (blanks, quotes, "$", "`", "\" and "%" inside
// an argument stay literal: no argument is ever read as a field code or
// split), and the owner text under X-Setup-Owner, by which the installer
// that made a link finds it again. Files are UTF-8, replaced whole; a link
// on the desktop is made executable, which desktops ask of a launcher they
// are to trust.
#include <optional>
#include <vector>

#include "runtime/Strings.h"

namespace platform::ShellLink {

enum class Folder { Programs, Desktop, Startup };

// The folder's path, ending in "/".
runtime::ustring FolderPath(Folder folder);

struct Link {
  runtime::ustring name;         // shown in the menu or under the icon
  runtime::ustring description;  // the tooltip
  runtime::ustring target;       // the program, an absolute path
  std::vector<runtime::ustring> arguments;
  runtime::ustring owner;  // who made it (X-Setup-Owner), may be empty
};

// Whether name can name a link file in a folder: not empty, not "." or
// "..", no "/" or "\", no control characters.
bool IsPlainName(runtime::ustring_view name);

// The words of a command-line argument text: blanks separate them, a pair
// of double quotes keeps blanks inside one word (the quotes themselves are
// dropped). An empty or all-blank text gives none.
std::vector<runtime::ustring> SplitArguments(runtime::ustring_view text);

// Writes link into file (a path ending in ".desktop"), replacing it.
// executable: with the execute permission (for the desktop folder).
// Error 5 for a link with an empty name, a target that is not absolute, or
// a text holding a control character; the file errors of runtime's files.
void Save(runtime::ustring_view file, const Link& link, bool executable);

// The X-Setup-Owner of the desktop entry in file; nullopt when file is no
// readable regular file (a symbolic link included) or holds no owner.
std::optional<runtime::ustring> OwnerOf(runtime::ustring_view file);

// The Exec value Save writes for target and arguments (for tests and for
// readers that compare).
runtime::ustring ExecLine(runtime::ustring_view target, const std::vector<runtime::ustring>& arguments);

}  // namespace platform::ShellLink
