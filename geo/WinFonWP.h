#pragma once
// WinFonWP: the font cell every dialog lays itself out from, moving
// controls in cell units, the form's font for all its controls, and a
// font record given to a picture.
//
// A cell is the size of the text "88": its height and width in the form's
// font (in the form's scale units) place the controls of a dialog, so the
// layout grows with the font and the screen's resolution.
#include <cstdint>

#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace geo {

// Six whole numbers (each rounded, halves to even).
struct FontCellMetrics {
  int32_t FormCellHeight = 0;  // the form's TextHeight("88")
  int32_t FormCellWidth = 0;   // the form's TextWidth("88")
  int32_t PicCellHeight = 0;   // the picture's TextHeight("88"), its scale units
  int32_t PicCellWidth = 0;    // the picture's TextWidth("88")
  int32_t TwipsPerPixelX = 0;  // of the screen
  int32_t TwipsPerPixelY = 0;
};

namespace WinFonWP {

// Fills the screen's twips per pixel, then the form's cell when a form is
// given and the picture's cell when a picture is given; the fields of an
// absent one keep their values.
void GetFontCell(FontCellMetrics& cell, const platform::Form* form, const platform::Surface* pic);

// Moves ctl to (left x W, top x H) and sizes it to (width x W, height x H),
// W and H being the form cell's width and height. A combo box keeps the
// height its font gives it. A control that cannot move stays as it is.
void MoveByCell(const FontCellMetrics& cell, platform::Control& ctl, float left, float top,
                float width, float height);

// The font record of a form or picture: name, size in points, character set.
struct PicFont {
  runtime::ustring name;
  float size = 0;
  int charset = 0;
};
// Gives target the font's name, size and character set; each setting the
// target refuses (an error of the platform) is skipped, the others apply.
void ApplyPicFont(platform::Surface& target, const PicFont& font);

// Gives every control on the form that has a font the form's font name,
// size and character set (bold and italic stay the control's). Controls
// without a font, and any that refuse, are passed over.
void FontToControls(platform::Form& form);

}  // namespace WinFonWP

}  // namespace geo
