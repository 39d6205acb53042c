#include "bridge/clsGetOpenFile.h"

#include "runtime/Error.h"

namespace bridge {

void clsGetOpenFile::Show(bool save) {
  lastError_ = 0;
  const bool chosen = save ? dlg_.ShowSave() : dlg_.ShowOpen();
  // A dialog that failed while it was prepared has shown its box already;
  // it still leaves the cancel error, so that no caller takes the unchanged
  // name for a choice.
  if (!chosen && cancelError_) lastError_ = runtime::ErrCancel;
}

}  // namespace bridge
