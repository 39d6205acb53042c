#pragma once
// modGetOpenFile: the open and save dialogs in one call each, for the
// composite control's answers to the file requests of the inner controls,
// the palettes and the map tools, and for the sky view and the bridge when
// they ask where the bridge or the main program is.
//
// Both remember one folder for the process: the folder of the last file
// confirmed in either dialog (not kept in the settings). A dialog given no
// first folder starts there, or, before any file was chosen, in the
// program's folder (WinPath::GetAppPath).
#include <cstdint>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace hostkit::modGetOpenFile {

// True when a file was chosen: fileName then holds its path. filterIndex
// (1-based) picks the filter shown and comes back unchanged. On false every
// argument is left as it was. Neither ever throws.
bool ShowOpenDialog(runtime::ustring& fileName, runtime::ustring_view title,
                    runtime::ustring_view filter, int16_t& filterIndex,
                    runtime::ustring_view initDir, platform::Control* owner);
// The same for saving: the chosen folder must exist, and a name typed
// without an extension gets defaultExt.
bool ShowSaveDialog(runtime::ustring& fileName, runtime::ustring_view title,
                    runtime::ustring_view filter, int16_t& filterIndex,
                    runtime::ustring_view defaultExt, runtime::ustring_view initDir,
                    platform::Control* owner);

// The folder the next dialog without a first folder starts in ("" until
// the first dialog).
const runtime::ustring& RememberedFolder();

}  // namespace hostkit::modGetOpenFile
