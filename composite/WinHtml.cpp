#include "composite/WinHtml.h"

#include "geo/WinHtml.h"

namespace composite::WinHtml {

using runtime::InStr;
using runtime::Len;
using runtime::Mid;
using runtime::ustring;
using runtime::ustring_view;

ustring MidBetween(ustring_view text, ustring_view startMarker, ustring_view endMarker,
                   ustring_view mode) {
  // Letter case only is ignored (not width or kana type): the upper-cased
  // copy keeps every position of the text.
  const ustring up = runtime::UCase(text);
  const long p = InStr(up, runtime::UCase(startMarker));
  if (p == 0) return {};
  const long from = p + Len(startMarker);
  const long q = InStr(from, up, runtime::UCase(endMarker));
  if (q == 0) return {};
  if (mode == u"IN") return Mid(text, from, q - from);
  if (mode == u"OUT") return Mid(text, p, q - p + 1);
  return {};
}

ustring YomiToRomajiStr(ustring_view reading) { return geo::WinHtml::YomiToRomaji(reading); }

}  // namespace composite::WinHtml
