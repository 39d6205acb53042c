#pragma once
// modGetOpenFile (the bridge's build): the open dialog in one call.
//
// The dialog starts in initDir when that is not empty, else in the folder
// of the file chosen last in this program, else (before any choice) in the
// bridge's own folder (WinPath::GetAppPath). It hides the read-only box,
// leaves the current folder alone and takes the typed name unvalidated.
//
// Answers true when a file was chosen: fileName then holds its path,
// filterIndex the filter index the dialog came back with, and the chosen
// file's folder is remembered for the next call. A cancelled or failed
// dialog answers false and leaves both as they were. Never throws.
#include <cstdint>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace bridge::modGetOpenFile {

bool ShowOpenDialog(runtime::ustring& fileName, runtime::ustring_view title,
                    runtime::ustring_view filter, int16_t& filterIndex,
                    runtime::ustring_view initDir, platform::Control* owner);

// The folder the next call without a start folder opens in ("" until the
// first call).
const runtime::ustring& RememberedFolder();

}  // namespace bridge::modGetOpenFile
