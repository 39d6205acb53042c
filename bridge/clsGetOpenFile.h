#pragma once
// clsGetOpenFile (the bridge's build): the open and save dialogs as one
// object, like the composite control's wrapper it is built on, with one
// difference: ShowOpen and ShowSave answer nothing. What happened is left
// in the object's error state, as a routine's pending error:
//   - LastError() 0: a file was chosen; FileName is then its path and
//     FileTitle its name without folder (with several files allowed and the
//     explorer flag, FileName is the folder and the names separated by NUL
//     characters and DirectoryName the folder; with several files allowed
//     but no explorer flag nothing is taken);
//   - LastError() 32755 (cdlCancel) with CancelError on: the dialog was
//     cancelled, could not be shown (ExtendedError then tells why) or failed
//     while it was prepared (its description was shown in a box titled
//     "ShowFileDialog"); every property keeps its value.
// Without CancelError a dialog that was not confirmed leaves no error.
//
// The file name buffer holds MaxFileSize characters, 260 when that is 260
// or less: a longer FileName is cut one character short of it. FilterIndex
// (1-based) picks the filter shown first.
#include <cstdint>

#include "composite/clsGetOpenFile.h"
#include "platform/Control.h"
#include "runtime/Strings.h"

namespace bridge {

class clsGetOpenFile {
 public:
  const runtime::ustring& DirectoryName() const { return dlg_.DirectoryName(); }
  const runtime::ustring& Filter() const { return dlg_.Filter(); }
  void setFilter(runtime::ustring_view filter) { dlg_.setFilter(filter); }
  void sethWnd(platform::Control* owner) { dlg_.sethWnd(owner); }
  const runtime::ustring& FileName() const { return dlg_.FileName(); }
  void setFileName(runtime::ustring_view name) { dlg_.setFileName(name); }
  int16_t FilterIndex() const { return dlg_.FilterIndex(); }
  void setFilterIndex(int16_t index) { dlg_.setFilterIndex(index); }
  void setCancelError(bool on) {
    cancelError_ = on;
    dlg_.setCancelError(on);
  }
  const runtime::ustring& DefaultExt() const { return dlg_.DefaultExt(); }
  void setDefaultExt(runtime::ustring_view ext) { dlg_.setDefaultExt(ext); }
  const runtime::ustring& DialogTitle() const { return dlg_.DialogTitle(); }
  void setDialogTitle(runtime::ustring_view title) { dlg_.setDialogTitle(title); }
  int32_t flags() const { return dlg_.Flags(); }
  void setflags(int32_t flags) { dlg_.setFlags(flags); }
  void setInitDir(runtime::ustring_view folder) { dlg_.setInitDir(folder); }
  int32_t MaxFileSize() const { return dlg_.MaxFileSize(); }
  void setMaxFileSize(int32_t units) { dlg_.setMaxFileSize(units); }
  const runtime::ustring& FileTitle() const { return dlg_.FileTitle(); }
  void setFileTitle(runtime::ustring_view title) { dlg_.setFileTitle(title); }
  int32_t ExtendedError() const { return dlg_.ExtendedError(); }

  void ShowOpen() { Show(false); }
  void ShowSave() { Show(true); }
  // The error the last show left (see above).
  int LastError() const { return lastError_; }

 private:
  void Show(bool save);

  composite::clsGetOpenFile dlg_;
  bool cancelError_ = false;
  int lastError_ = 0;
};

}  // namespace bridge
