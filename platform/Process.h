#pragma once
// Process: starting another program, and handing a document or an address
// to the desktop's opener ("xdg-open", the first found on PATH in an
// absolute folder - never the current one). Programs are started from an argument vector - the
// program's absolute path first - with execv, never through a shell, so
// no text of an argument is ever read as a command. The new program runs
// in a process of its own that nobody waits for (no child is left
// unreaped), with its current folder set.
#include <vector>

#include "runtime/Strings.h"

namespace platform::Process {

// Starts argv[0] (an absolute path) with the rest as its arguments, in
// folder (an absolute path; empty: this process's current folder). Answers
// true when the program was started; false when argv is empty, the path is
// not absolute, the folder cannot be entered, or the program cannot be
// run (missing, not executable).
bool Start(const std::vector<runtime::ustring>& argv, runtime::ustring_view folder);

// Whether path names an existing regular file that is no program, links
// followed: no execute permission; neither the name given nor the file's
// own is of a kind a desktop would start rather than show (".desktop"
// files, scripts, installers, packages, application references; any letter
// case, blanks and dots at the end of the name aside); and its first bytes
// are no "#!" line, no program and no launcher or application reference by
// content. A file that cannot be read is no document.
bool IsDocument(runtime::ustring_view path);

// Hands a document (see IsDocument; path absolute) to the desktop's opener
// ("xdg-open", found on PATH, never in the current folder), as the file a
// link names. Answers whether the opener was started; false for anything
// that is no document.
bool OpenDocument(runtime::ustring_view path);

// Whether address is a web address: "http://" or "https://" (any letter
// case) and at least one character more, without control characters.
bool IsWebAddress(runtime::ustring_view address);

// Hands a web address (see IsWebAddress) or a file address ("file:///" and
// a full path, without control characters) to the desktop's opener, as its
// one argument; the caller has checked what the address names. Answers
// whether the opener was started; false for any other text or when no
// opener is found.
bool OpenAddress(runtime::ustring_view address);

}  // namespace platform::Process
