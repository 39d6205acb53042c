#pragma once
// Fonts: the original's font names and the installed fonts that stand in
// for them.
//
// The Japanese system fonts resolve to the IPA fonts, keeping the pitch: the
// fixed-pitch gothic and mincho ("ＭＳ ゴシック", "ＭＳ 明朝") to IPAGothic
// and IPAMincho, the proportional ones ("ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝") to
// IPAPGothic and IPAPMincho. Western names go to DejaVu (Arial and the sans
// serif faces to DejaVu Sans, Times New Roman to DejaVu Serif, Courier New
// to DejaVu Sans Mono); "System" and the terminal faces are fixed-pitch
// gothic. Names are compared without regard to letter case, full-width or
// half-width letters and blanks, in their Japanese and their Latin spelling
// ("ＭＳ Ｐゴシック" = "MS PGothic"). A name that is none of these is used as
// it stands when such a font is installed, and falls back to IPAPGothic
// otherwise, so Japanese text always has glyphs.
#include "runtime/Strings.h"

namespace platform::Fonts {

// The installed family drawn for the font name.
runtime::ustring Family(runtime::ustring_view name);
// Whether the family drawn for the name is fixed-pitch.
bool FixedPitch(runtime::ustring_view name);

}  // namespace platform::Fonts
