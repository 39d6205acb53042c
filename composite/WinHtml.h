#pragma once
// WinHtml (composite control): the text procedures this library adds to
// geo/WinHtml.h.
#include "runtime/Strings.h"

namespace composite::WinHtml {

// The text after the first start marker and before the next end marker,
// both found without regard to letter case (the end marker from the first
// character after the start marker). Mode "IN" gives what lies strictly
// between (empty when they touch); mode "OUT" the text from the start
// marker's first character through the end marker's first character, so a
// longer end marker is cut after its first character ("a(b)c" gives "(b)";
// "<TITLE>x</TITLE>" gives "<TITLE>x<"). A missing marker, or a mode other
// than "IN" or "OUT" exactly (upper case), gives the empty text.
runtime::ustring MidBetween(runtime::ustring_view text, runtime::ustring_view startMarker,
                            runtime::ustring_view endMarker, runtime::ustring_view mode);

// The romaji of a hiragana reading as geo::WinHtml::YomiToRomaji makes it.
runtime::ustring YomiToRomajiStr(runtime::ustring_view reading);

}  // namespace composite::WinHtml
