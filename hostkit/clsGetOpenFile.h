#pragma once
// clsGetOpenFile: the open and save dialogs as one object - the file name
// it starts with and answers, the filter list ("description|patterns|...",
// for example "(*.MTD)|*.mtd|All Files(*.*)|*.*"), the filter shown first,
// the default extension, the first folder, the title, the flags (the
// platform's cdlOFN... numbers) and the outcome of the last show.
//
// The file name buffer holds MaxFileSize characters (at least 260, at most
// 32767): a longer FileName is cut to fit, one character short of it, before
// the dialog opens. On a confirmed dialog FileName is the chosen path and
// FileTitle its name without folder; with several files allowed
// (cdlOFNAllowMultiselect) and the explorer flag, FileName is the folder and
// the names separated by NUL characters and DirectoryName the folder alone;
// with several files allowed but no explorer flag nothing is taken.
// FilterIndex is never changed by the dialog.
//
// A cancel answers false and changes nothing (LastError cdlCancel with
// CancelError on); a dialog that cannot be shown answers false with
// ExtendedError set. Any other failure shows its description in a message
// box titled "ShowFileDialog" and answers false.
#include <cstdint>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace hostkit {

class clsGetOpenFile {
 public:
  const runtime::ustring& DirectoryName() const { return directory_; }
  const runtime::ustring& Filter() const { return filter_; }
  void setFilter(runtime::ustring_view filter) { filter_ = runtime::ustring(filter); }
  void sethWnd(platform::Control* owner) { owner_ = owner; }
  bool ShowOpen() { return Show(false); }
  bool ShowSave() { return Show(true); }
  const runtime::ustring& FileName() const { return fileName_; }
  void setFileName(runtime::ustring_view name) { fileName_ = runtime::ustring(name); }
  int16_t FilterIndex() const { return filterIndex_; }
  void setFilterIndex(int16_t index) { filterIndex_ = index; }
  void setCancelError(bool on) { cancelError_ = on; }
  const runtime::ustring& DefaultExt() const { return defaultExt_; }
  void setDefaultExt(runtime::ustring_view ext) { defaultExt_ = runtime::ustring(ext); }
  const runtime::ustring& DialogTitle() const { return title_; }
  void setDialogTitle(runtime::ustring_view title) { title_ = runtime::ustring(title); }
  int32_t Flags() const { return flags_; }
  void setFlags(int32_t flags) { flags_ = flags; }
  void setInitDir(runtime::ustring_view folder) { initDir_ = runtime::ustring(folder); }
  int32_t MaxFileSize() const { return maxFileSize_; }
  void setMaxFileSize(int32_t units) { maxFileSize_ = units; }
  void setFileTitle(runtime::ustring_view title) { fileTitle_ = runtime::ustring(title); }
  const runtime::ustring& FileTitle() const { return fileTitle_; }
  int32_t ExtendedError() const { return extendedError_; }
  int LastError() const { return lastError_; }

 private:
  bool Show(bool save);
  bool Run(bool save);

  runtime::ustring directory_;
  runtime::ustring filter_;
  platform::Control* owner_ = nullptr;
  runtime::ustring fileName_;
  int16_t filterIndex_ = 0;
  bool cancelError_ = false;
  runtime::ustring defaultExt_;
  runtime::ustring title_;
  int32_t flags_ = 0;
  runtime::ustring initDir_;
  int32_t maxFileSize_ = 0;
  runtime::ustring fileTitle_;
  int32_t extendedError_ = 0;
  int lastError_ = 0;
};

}  // namespace hostkit
