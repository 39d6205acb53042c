/*
 * Puts the open and save dialogs behind two functions that share one path, Run. Each call builds
 * its own clsGetOpenFile, so the remembered folder is what lasts between calls: it supplies the
 * first folder when none is given, and a confirmed choice replaces it.
 */
#include "hostkit/modGetOpenFile.h"

#include "geo/WinPath.h"
#include "hostkit/clsGetOpenFile.h"
#include "platform/CommonDialog.h"

namespace hostkit::modGetOpenFile {

using runtime::ustring;
using runtime::ustring_view;

namespace {

// Open: no read-only box, the current folder left alone, the typed name
// not validated. Save: the folder must exist.
constexpr int32_t kOpenFlags =
    platform::cdlOFNHideReadOnly | platform::cdlOFNNoChangeDir | platform::cdlOFNNoValidate;
constexpr int32_t kSaveFlags = platform::cdlOFNPathMustExist;

// The static is built on first use, so it does not depend on the start-up order of other files.
ustring& Remembered() {
  static ustring folder;
  return folder;
}

ustring FirstFolder(ustring_view initDir) {
  if (!initDir.empty()) return ustring(initDir);
  // The program's folder is stored here, before the dialog opens, so it stays remembered even
  // after a cancel.
  if (Remembered().empty()) Remembered() = geo::WinPath::GetAppPath();
  return Remembered();
}

bool Run(bool save, ustring& fileName, ustring_view title, ustring_view filter,
         int16_t& filterIndex, ustring_view defaultExt, ustring_view initDir,
         platform::Control* owner) {
  try {
    clsGetOpenFile dlg;
    dlg.setCancelError(true);
    dlg.sethWnd(owner);
    dlg.setInitDir(FirstFolder(initDir));
    dlg.setFileName(fileName);
    dlg.setFilter(filter);
    dlg.setFilterIndex(filterIndex);
    dlg.setFlags(save ? kSaveFlags : kOpenFlags);
    dlg.setDialogTitle(title);
    if (save) dlg.setDefaultExt(defaultExt);
    if (!(save ? dlg.ShowSave() : dlg.ShowOpen())) return false;
    filterIndex = dlg.FilterIndex();
    // Neither flag set allows several files, so FileName is a single path here.
    Remembered() = geo::WinPath::GetDirPart(dlg.FileName());
    fileName = dlg.FileName();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ShowOpenDialog(ustring& fileName, ustring_view title, ustring_view filter,
                    int16_t& filterIndex, ustring_view initDir, platform::Control* owner) {
  // The empty extension is a filler: Run passes defaultExt on for a save alone.
  return Run(false, fileName, title, filter, filterIndex, u"", initDir, owner);
}

bool ShowSaveDialog(ustring& fileName, ustring_view title, ustring_view filter,
                    int16_t& filterIndex, ustring_view defaultExt, ustring_view initDir,
                    platform::Control* owner) {
  return Run(true, fileName, title, filter, filterIndex, defaultExt, initDir, owner);
}

// The reference follows the shared folder; a caller that needs the present value later must copy
// it.
const ustring& RememberedFolder() { return Remembered(); }

}  // namespace hostkit::modGetOpenFile
