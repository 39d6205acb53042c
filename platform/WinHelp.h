#pragma once
// WinHelp: the program's help by context number, as a small layer of our
// own. A help file is an HTML document; each topic is an element whose id
// is "ctx" followed by the topic's context number ("ctx71"). A topic is
// shown by handing the document's file address with that fragment
// ("file:///.../ZarvoA.html#ctx71") to the desktop's opener ("xdg-open",
// found on PATH, never in the current folder), started with an argument
// vector and never through a shell; nothing waits for it.
//
// Commands:
//   - HELP_CONTEXT with a topic number: that topic; topic 0 (no topic of
//     its own) shows the document from its start;
//   - HELP_FINDER: the document's contents (its start);
//   - HELP_QUIT: the program needs the file no longer. Nothing is running
//     on its behalf, so there is nothing to tell anybody; answers true.
// Any other command shows nothing and answers false.
//
// A help file that does not exist (or is no regular file) is never handed
// on: a message box with an OK button, titled with the program's title,
// says which file is missing, and the call answers false. The program goes
// on. When the opener cannot be started (none installed), a message box
// with an OK button says so and gives the help file's full path, so that
// the person can open it by hand; the call answers false.
#include <cstdint>
#include <string>

#include "runtime/Strings.h"

namespace platform {

enum HelpCommand : uint32_t { HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_FINDER = 11 };

// The address the opener receives for the topic (no checks of the file):
// "file://" + the absolute path, its bytes outside the unreserved set and
// "/" percent-encoded, + "#ctx<topic>" when topic is not 0.
std::string HelpAddress(runtime::ustring_view helpFile, uint32_t topic);

// Shows help as the command says (see above). owner is not used: the
// document opens in a window of its own.
bool WinHelp(const void* owner, runtime::ustring_view helpFile, uint32_t command, uint32_t data);

}  // namespace platform
