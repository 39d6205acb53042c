/*
 * Passes both text calls on to geo::WinHtml; the last argument of MidBetween is fixed to false
 * here, so callers have no say in it.
 */
#include "composite/WinHtml.h"

#include "geo/WinHtml.h"

namespace composite::WinHtml {

using runtime::ustring;
using runtime::ustring_view;

ustring MidBetween(ustring_view text, ustring_view startMarker, ustring_view endMarker,
                   ustring_view mode) {
  return geo::WinHtml::MidBetween(text, startMarker, endMarker, mode, false);
}

ustring YomiToRomajiStr(ustring_view reading) { return geo::WinHtml::YomiToRomaji(reading); }

}  // namespace composite::WinHtml
