/*
 * Shows the open or save dialog from the stored settings and takes the answer in the shape the
 * flags call for. Show is the outer layer, which turns a standard exception into a message box,
 * while Run fills the dialog, shows it and sorts the result.
 */
#include "hostkit/clsGetOpenFile.h"

#include <algorithm>

#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace hostkit {

using runtime::ustring;

namespace {

constexpr int32_t kMinBuffer = 260;
constexpr int32_t kMaxBuffer = 32767;  // the largest buffer the platform takes

// Without a NUL, find answers npos and the whole text is kept.
ustring UpToNul(const ustring& s) { return s.substr(0, s.find(u'\0')); }

// The folder and names of an explorer-style multiple choice end at the
// first pair of NULs.
ustring UpToNulPair(const ustring& s) {
  // The pair is built by count, since a literal made of NULs would be read as empty.
  const auto p = s.find(ustring(2, u'\0'));
  return p == ustring::npos ? s : s.substr(0, p);
}

}  // namespace

bool clsGetOpenFile::Show(bool save) {
  try {
    return Run(save);
  } catch (const std::exception& e) {
    platform::MsgBox(runtime::FromUtf8(e.what()), platform::vbExclamation, ustring(u"ShowFileDialog"));
    return false;
  }
}

bool clsGetOpenFile::Run(bool save) {
  extendedError_ = 0;
  lastError_ = 0;
  // The initial 0 becomes 260, and 40000 becomes 32767.
  const int32_t buffer = std::clamp(maxFileSize_, kMinBuffer, kMaxBuffer);
  platform::CommonDialog dlg;
  dlg.setOwner(owner_);
  dlg.setFilter(filter_);
  dlg.setFilterIndex(filterIndex_);
  dlg.setMaxFileSize(buffer);
  dlg.setFileName(UpToNul(fileName_).substr(0, std::size_t(buffer - 1)));
  dlg.setInitDir(initDir_);
  dlg.setDialogTitle(title_);
  dlg.setFlags(flags_);
  dlg.setDefaultExt(defaultExt_);
  const bool chosen = save ? dlg.ShowSave() : dlg.ShowOpen();
  if (!chosen) {
    extendedError_ = dlg.ExtendedError();
    if (extendedError_ == 0 && cancelError_) lastError_ = runtime::ErrCancel;
    return false;
  }
  const bool several = (flags_ & platform::cdlOFNAllowMultiselect) != 0;
  const bool explorer = (flags_ & platform::cdlOFNExplorer) != 0;
  if (!several) {
    fileName_ = UpToNul(dlg.FileName());
    fileTitle_ = UpToNul(dlg.FileTitle());
  } else if (explorer) {
    // For "folder NUL a NUL b NUL NUL" fileName_ becomes "folder NUL a NUL b" and directory_
    // "folder".
    fileName_ = UpToNulPair(dlg.FileName());
    directory_ = UpToNul(dlg.FileName());
  }
  return true;
}

}  // namespace hostkit
