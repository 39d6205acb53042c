/*
 * Lays dialogs out by the measured size of a sample text and hands fonts to controls and pictures.
 * GetFontCell has to run first, with the form already in its final font, because MoveByCell
 * multiplies its arguments by the form cell found there. Settings and moves that a control may
 * refuse go through ResumeNext, so one refusal does not stop the rest of a dialog.
 */
#include "geo/WinFonWP.h"

#include "platform/Application.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/CommandButton.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/OptionButton.h"
#include "platform/TextBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace geo::WinFonWP {

using runtime::ResumeNext;

namespace {

const runtime::ustring kCellText = u"88";

struct FontSpec {
  runtime::ustring name;
  float size;
  int charset;
};

// Gives the control the font when it is a T; answers whether it was one.
// Each setting is its own step: one that fails leaves the others.
template <class T>
bool ApplyFont(platform::Control& ctl, const FontSpec& font) {
  // The pointer form of dynamic_cast gives null for another kind instead of throwing, which lets
  // FontToControls try the kinds in turn.
  T* c = dynamic_cast<T*>(&ctl);
  if (!c) return false;
  // The requires test is settled at compile time: for a kind without this setter the step
  // vanishes, so one template serves every kind in the table.
  if constexpr (requires(T& t) { t.setFontName(font.name); }) ResumeNext([&] { c->setFontName(font.name); });
  if constexpr (requires(T& t) { t.setFontSize(font.size); }) ResumeNext([&] { c->setFontSize(font.size); });
  if constexpr (requires(T& t) { t.setFontCharset(font.charset); })
    ResumeNext([&] { c->setFontCharset(font.charset); });
  return true;
}

using FontApplier = bool (*)(platform::Control&, const FontSpec&);

// The kinds of control that carry a font of their own.
constexpr FontApplier kFontHolders[] = {
    ApplyFont<platform::Surface>,  // picture boxes
    ApplyFont<platform::Label>,
    ApplyFont<platform::ComboBox>,
    ApplyFont<platform::TextBox>,
    ApplyFont<platform::ListBox>,
    ApplyFont<platform::CommandButton>,
    ApplyFont<platform::CheckBox>,
    ApplyFont<platform::OptionButton>,
    ApplyFont<platform::Frame>,
};

// A combo box's height follows its font and list style.
bool KeepsItsHeight(const platform::Control& ctl) {
  return dynamic_cast<const platform::ComboBox*>(&ctl) != nullptr;
}

}  // namespace

void GetFontCell(FontCellMetrics& cell, const platform::Form* form, const platform::Surface* pic) {
  cell.TwipsPerPixelX = platform::Screen::TwipsPerPixelX();
  cell.TwipsPerPixelY = platform::Screen::TwipsPerPixelY();
  if (form) {
    cell.FormCellHeight = runtime::CLng(form->TextHeight(kCellText));
    cell.FormCellWidth = runtime::CLng(form->TextWidth(kCellText));
  }
  if (pic) {
    cell.PicCellHeight = runtime::CLng(pic->TextHeight(kCellText));
    cell.PicCellWidth = runtime::CLng(pic->TextWidth(kCellText));
  }
}

void MoveByCell(const FontCellMetrics& cell, platform::Control& ctl, float left, float top,
                float width, float height) {
  // With a cell 16 wide, a left of 2.5 gives 40. A cell never filled from a form is 0 and would
  // send controls to the origin.
  const double W = cell.FormCellWidth, H = cell.FormCellHeight;
  const auto l = static_cast<float>(left * W), t = static_cast<float>(top * H);
  const auto w = static_cast<float>(width * W);
  ResumeNext([&] {
    if (KeepsItsHeight(ctl))
      ctl.Move(l, t, w);
    else
      ctl.Move(l, t, w, static_cast<float>(height * H));
  });
}

void FontToControls(platform::Form& form) {
  const FontSpec font{form.FontName(), form.FontSize(), form.FontCharset()};
  for (platform::Control* ctl : form.Controls()) {
    // The form is the source of the font, so it is skipped if the list holds it, as are null
    // entries.
    if (!ctl || ctl == &form) continue;
    // The first kind that fits ends the search. ApplyFont answers true even when a setting was
    // refused, so a refusal does not pass the control on to a later kind.
    for (FontApplier apply : kFontHolders)
      if (apply(*ctl, font)) break;
  }
}

void ApplyPicFont(platform::Surface& target, const PicFont& font) {
  // Three separate steps: in a shared one, a refused name would also lose the size and the
  // character set.
  ResumeNext([&] { target.setFontName(font.name); });
  ResumeNext([&] { target.setFontSize(font.size); });
  ResumeNext([&] { target.setFontCharset(font.charset); });
}

}  // namespace geo::WinFonWP
