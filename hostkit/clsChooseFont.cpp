/*
 * Hands the stored font to a new platform dialog and reads each part back into the members after a
 * confirmed choice.
 */
#include "hostkit/clsChooseFont.h"

#include "platform/CommonDialog.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace hostkit {

namespace {
// The face-name field of the platform's font record holds 31 bytes and a NUL.
constexpr long kFaceBytes = 31;
}

bool clsChooseFont::ShowFont() {
  // Both results are cleared first, so that a confirmed show does not keep the codes of an earlier
  // one.
  extendedError_ = 0;
  lastError_ = 0;
  platform::CommonDialog dlg;
  dlg.setOwner(owner_);
  dlg.setFlags(flags_ | platform::cdlCFInitToLogFont);
  dlg.setFontName(runtime::LeftB(name_, kFaceBytes));
  // A size of 0 or less is not passed on; the dialog then keeps the size it has by itself.
  if (size_ > 0) dlg.setFontSize(float(size_));
  dlg.setFontBold(bold_);
  dlg.setFontItalic(italic_);
  dlg.setFontUnderline(underline_);
  dlg.setFontStrikethru(strikethru_);
  dlg.setFontCharset(charset_);
  dlg.setColor(color_);
  dlg.setMin(min_);
  dlg.setMax(max_);
  if (!dlg.ShowFont()) {
    extendedError_ = dlg.ExtendedError();
    if (extendedError_ == 0 && cancelError_) lastError_ = runtime::ErrCancel;
    return false;
  }
  name_ = dlg.FontName();
  size_ = runtime::CLng(dlg.FontSize());
  bold_ = dlg.FontBold();
  italic_ = dlg.FontItalic();
  underline_ = dlg.FontUnderline();
  strikethru_ = dlg.FontStrikethru();
  // charset_ is one byte, so the low 8 bits are kept.
  charset_ = uint8_t(dlg.FontCharset());
  color_ = dlg.Color();
  return true;
}

}  // namespace hostkit
