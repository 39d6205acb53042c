#pragma once
// ListText: how texts travel inside a native list page, so that whatever a
// name, a reading, a link or an information text holds reads back as it was
// written.
//
// The page is HTML in code page 932, and the reader finds tags by their
// first "<" and ">", attribute values by their double quotes, and a name's
// reading by its brackets. Characters that would be taken for any of these
// are written as character references, which the reader turns back:
//   "&lt;" <   "&gt;" >   "&amp;" &   "&quot;" "   "&#40;" (   "&#41;" )
//   "&#N;" / "&#xH;"  the character of that code point
// Only these forms are references. A "&" that does not begin one (as in
// "A&B", "&nbsp;" or "&#;") is plain text and is written and read as it is,
// so pages written before texts were escaped - which never hold a reference
// unless someone typed one - read the same as they always did.
//
// What each kind of text escapes:
//  - EscapeText (anchor text, information text, title): < > and a "&" that
//    would read as a reference; characters code page 932 cannot hold
//    (U+0000, characters outside the code page, surrogate pairs) as "&#N;",
//    half a surrogate pair (which no reference can stand for) as U+FFFD.
//    The escapes U+DC00..U+DCFF that stand for undecodable file bytes
//    write back as the bytes they came from where the reader takes them for
//    the same undecodable bytes again. An ASCII byte (U+DC00..U+DC7F) that
//    would read as its character on its own (a quote or a bracket turned
//    into markup) is written as the reference of that character, and a
//    character that would join a raw lead byte before it into another
//    character is written as its reference;
//  - EscapeValue (attribute values): the same, the double quote, and blanks
//    at either end (the reader trims values) as "&#32;";
//  - EscapeAltPart (the name and the reading inside ALT): the same and the
//    two brackets, so the reader's split at "(" and ")" finds the writer's.
// Decode undoes all three. Decode(Escape*(t)) == t for every text t but
// those whose raw bytes cannot stand where they are (above): there the
// reader gets the same characters as markup sees them, never markup of its
// own.
#include "runtime/Strings.h"

namespace placefiles::ListText {

using runtime::ustring;
using runtime::ustring_view;

ustring EscapeText(ustring_view text);
ustring EscapeValue(ustring_view text);
ustring EscapeAltPart(ustring_view text);
// The same escaped texts appended to out (a writer building a page row).
void AppendText(ustring& out, ustring_view text);
void AppendValue(ustring& out, ustring_view text);
void AppendAltPart(ustring& out, ustring_view text);

// Turns every reference listed above back into its character; everything
// else is kept. A numeric reference beyond U+10FFFF, of a surrogate code
// (U+D800..U+DFFF) or of more than seven digits is no reference.
ustring Decode(ustring_view text);

// Name and reading of an ALT value or a visible item text "name(reading)",
// split as the store's Set_NameYomi splits (the first "(" and the first ")"
// after it; an empty pair or a missing ")" leaves the reading empty), on the
// escaped text, then decoded and trimmed of blanks. So a name holding
// escaped brackets keeps them.
void SplitNameYomi(ustring_view text, ustring& name, ustring& yomi);

// Trim of ASCII blanks on both sides, without copying.
ustring_view TrimView(ustring_view text);

}  // namespace placefiles::ListText
