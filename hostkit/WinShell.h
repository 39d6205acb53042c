#pragma once
// WinShell: hands a web address or a document to the desktop's opener, the
// program the desktop session names for showing it ("xdg-open", found on
// PATH). The opener is started with an argument vector - its name and the
// one target - never through a shell, and never waited for: it goes on in
// a process of its own, and no child is left behind unreaped.
//
// What may be opened is decided here, from the text alone or the file it
// names, never by the opener:
//   - a web address: "http://" or "https://" (any letter case) followed by
//     at least one character, without control characters;
//   - a document: an existing regular file that is no program - no execute
//     permission, and none of the kinds a desktop starts as a program
//     (".desktop", scripts, installers; platform::Process::IsDocument). A
//     relative name is taken in the program folder and may not climb out
//     of it ("..").
// The opener is platform::Process's: found and started there.
// Anything else is refused and nothing is started. A text that does not
// decode (a lone surrogate; in a web address also the escape of a byte
// of code page 932, U+DC80..U+DCFF) names nothing: the classification
// never throws for a text, it answers None.
#include <string>

#include "runtime/Strings.h"

namespace hostkit::WinShell {

// What a text names for the opener.
enum class Target { None, WebAddress, Document };

// Which kind of target text is (see above); for a Document, path receives
// the file's full path. programFolder ends in a separator.
Target Classify(runtime::ustring_view text, runtime::ustring_view programFolder, std::string& path);

// Starts the opener with the web address or document text names. Answers
// whether an opener was started; false also when text names neither (see
// Classify) or no opener is found.
bool OpenTarget(runtime::ustring_view text, runtime::ustring_view programFolder);

}  // namespace hostkit::WinShell
