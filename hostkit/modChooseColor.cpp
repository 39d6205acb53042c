/*
 * Runs one clsChooseColor per call, so custom colours do not last between calls, and treats any
 * exception as no choice.
 */
#include "hostkit/modChooseColor.h"

#include "hostkit/clsChooseColor.h"
#include "platform/CommonDialog.h"

namespace hostkit::modChooseColor {

bool ShowColorDialog(int32_t& colour, platform::Control* owner) {
  try {
    clsChooseColor dlg;
    dlg.setCancelError(true);
    dlg.sethWnd(owner);
    dlg.setColor(colour);
    dlg.setFlags(platform::cdlCCRGBInit);
    if (!dlg.ShowColor()) return false;
    colour = dlg.Color();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace hostkit::modChooseColor
