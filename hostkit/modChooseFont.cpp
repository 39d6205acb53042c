/*
 * Carries a FontChoice into a short-lived clsChooseFont and back again after a confirmed choice,
 * with any exception answered as no choice.
 */
#include "hostkit/modChooseFont.h"

#include "geo/WinHtml.h"
#include "hostkit/clsChooseFont.h"
#include "platform/CommonDialog.h"
#include "runtime/Number.h"

namespace hostkit::modChooseFont {

namespace {
// Screen fonts, printer fonts and effects.
constexpr int32_t kFlags = platform::cdlCFBoth | platform::cdlCFEffects;
}  // namespace

bool ShowFontDialog(FontChoice& font, platform::Control* owner) {
  try {
    // FontChoice has no underline or strike-out: both start off on each call and are not handed
    // back.
    clsChooseFont dlg;
    dlg.sethWnd(owner);
    dlg.setFontName(font.name);
    dlg.setFontSize(runtime::CLng(font.size));
    dlg.setFontBold(font.bold);
    dlg.setFontItalic(font.italic);
    dlg.setColor(font.colour);
    dlg.setFontCharset(font.charset);
    dlg.setFlags(kFlags);
    // CancelError stays off, as a cancel and a failed dialog give the caller the same answer.
    if (!dlg.ShowFont()) return false;
    font.name = geo::WinHtml::CutAtNull(dlg.FontName());
    font.size = float(dlg.FontSize());
    font.bold = dlg.FontBold();
    font.italic = dlg.FontItalic();
    font.colour = dlg.Color();
    font.charset = dlg.FontCharset();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace hostkit::modChooseFont
