/*
 * Wraps one use of the dialog object in a call that reports by its result, and keeps the last
 * chosen folder in a static string shared by later calls.
 */
#include "bridge/modGetOpenFile.h"

#include "bridge/clsGetOpenFile.h"
#include "geo/WinPath.h"
#include "platform/CommonDialog.h"

namespace bridge::modGetOpenFile {

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr int32_t kOpenFlags =
    platform::cdlOFNHideReadOnly | platform::cdlOFNNoChangeDir | platform::cdlOFNNoValidate;
static_assert(kOpenFlags == 268);

ustring& Remembered() {
  static ustring folder;
  return folder;
}

}  // namespace

bool ShowOpenDialog(ustring& fileName, ustring_view title, ustring_view filter, int16_t& filterIndex,
                    ustring_view initDir, platform::Control* owner) {
  try {
    clsGetOpenFile dlg;
    // Needed for the LastError test below: without it a cancelled dialog leaves 0 and would pass
    // for a choice.
    dlg.setCancelError(true);
    dlg.sethWnd(owner);
    // Filled before the dialog shows, so the bridge's folder stays remembered even when this first
    // call is cancelled.
    if (initDir.empty() && Remembered().empty()) Remembered() = geo::WinPath::GetAppPath();
    dlg.setInitDir(initDir.empty() ? ustring_view(Remembered()) : initDir);
    dlg.setFileName(fileName);
    dlg.setFilter(filter);
    dlg.setFilterIndex(filterIndex);
    dlg.setflags(kOpenFlags);
    dlg.setDialogTitle(title);
    dlg.ShowOpen();
    if (dlg.LastError() != 0) return false;
    filterIndex = dlg.FilterIndex();
    Remembered() = geo::WinPath::GetDirPart(dlg.FileName());
    fileName = dlg.FileName();
    return true;
  } catch (...) {
    return false;
  }
}

const ustring& RememberedFolder() { return Remembered(); }

}  // namespace bridge::modGetOpenFile
