#pragma once
// modChooseFont: the font dialog in one call, over the FontChoice record
// the composite control keeps as the host font.
#include <cstdint>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace hostkit {

// A font as the dialogs and the host exchange it.
struct FontChoice {
  runtime::ustring name;
  float size = 0;  // points
  bool bold = false;
  bool italic = false;
  int32_t colour = 0;  // 0x00BBGGRR
  uint8_t charset = 0;
};

namespace modChooseFont {

// Shows the font dialog (screen and printer fonts, with effects) starting
// at font, its size taken to whole points (halves to even: 10.5 asks for
// 10, 11.5 for 12), owned by owner's form. True when the person confirmed:
// every field of font then holds the choice (the size in whole points).
// Otherwise font is left as it was. Never throws.
bool ShowFontDialog(FontChoice& font, platform::Control* owner);

}  // namespace modChooseFont
}  // namespace hostkit
