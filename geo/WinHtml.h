#pragma once
// Cutting values out of HTML-like text, reading whole text files and HTML
// titles, and writing a hiragana reading in romaji.
//
// Positions and searches follow the classic string functions: markers and
// attribute names are found without regard to letter case, results keep the
// text's own case, and trimming removes ASCII blanks only (the ideographic
// space U+3000 is no blank here). Text files are read in code page 932.
#include <cstdint>

#include "runtime/Strings.h"

namespace geo::WinHtml {

// Answers of ReadAllText.
constexpr int16_t ReadOk = -1;
constexpr int16_t ReadFailed = -2;

// Where mode "OUT" of MidBetween ends: after the whole end marker, or after
// its first character, so that a longer end marker is cut ("<TITLE>x</TITLE>"
// gives "<TITLE>x<"), as the composite control has always read it.
enum class EndMarker { Whole, FirstCharacter };

// The text between the first start marker and the next end marker after it,
// both found without regard to letter case (the end marker from the first
// character after the start marker). Mode "IN" gives what lies strictly
// between them (empty when they touch), mode "OUT" the markers with what
// lies between, the end marker as endMarkerReading says. The mode is
// compared exactly ("in" is no mode); any other mode, or a missing marker,
// gives the empty text.
runtime::ustring MidBetween(runtime::ustring_view text, runtime::ustring_view startMarker,
                            runtime::ustring_view endMarker, runtime::ustring_view mode,
                            EndMarker endMarkerReading = EndMarker::Whole);

// The value of an attribute; name includes its "=" ("POS="). A value that
// opens with a double quote runs to the next double quote (none: empty); any
// other runs to the nearer of the next blank and ">" (neither: empty). The
// value is then trimmed and loses one leading and one trailing double quote.
// A missing name gives the empty text.
runtime::ustring GetAttrValue(runtime::ustring_view text, runtime::ustring_view name);

// Comma lists: CommaHead is the text before the first "," (all of it when
// there is none), CommaTail the text after it (empty when there is none).
// Fields are neither trimmed nor unquoted.
runtime::ustring CommaHead(runtime::ustring_view text);
runtime::ustring CommaTail(runtime::ustring_view text);

// The text before the first NUL character (all of it when there is none).
runtime::ustring CutAtNull(runtime::ustring_view text);

// A name with its hiragana reading in ASCII brackets, "東京(とうきょう)".
// Mode 0 gives the name (the text before the first "(", or the whole text
// when the brackets are missing or empty); mode 1 the reading in romaji
// (the whole text read as the reading when there is none); any other mode
// the empty text.
runtime::ustring SplitNameYomi(int16_t mode, runtime::ustring_view text);

// What ReadAllText saw beyond its answer, for callers that tell the user.
struct ReadNote {
  int error = 0;     // the runtime error of ReadFailed (7: longer than runtime::kMaxWholeFileBytes)
  bool cut = false;  // ReadOk, but the file holds a NUL: the text is only what stands before it
};

// Reads a whole file as code page 932 text, cut at its first NUL. Answers
// ReadOk with the text stored, or ReadFailed for a missing or unreadable
// file (or one beyond the runtime's ceiling), leaving text as it was. An
// empty file gives the empty text. note, when given, says why it failed or
// that the text was cut.
int16_t ReadAllText(runtime::ustring_view path, runtime::ustring& text, ReadNote* note = nullptr);

// The title of an HTML file passed through SplitNameYomi(mode, ...). Lines
// are joined without separators until the first line holding "</TITLE>",
// "</HEAD>", "<BODY>", "<IMG" or "<ZAR" (any case), so a title broken
// across lines is found with its pieces run together. A missing or
// unreadable file gives the empty text.
runtime::ustring GetHtmlTitle(int16_t mode, runtime::ustring_view path);

// The romaji of a hiragana reading, trimmed, with its first letter in upper
// case: "とうきょう" gives "Tokyo", "がっこう" "Gakkou". Characters that
// are no hiragana of the tables (katakana, "ー", small ゃゅょ on their own,
// letters, digits, blanks) pass through unchanged.
runtime::ustring YomiToRomaji(runtime::ustring_view reading);

// Takes one syllable off the front of reading and gives its romaji. The
// three-kana table is tried first, then the two-kana table, then the
// single-kana table. A small "っ" doubles the first letter of the next
// kana's romaji and takes both; a "っ" at the end, or before a character
// without romaji, yields the empty syllable and takes only itself. An empty
// reading gives the empty syllable.
void RomajiSyllable(runtime::ustring& reading, runtime::ustring& syllable);

}  // namespace geo::WinHtml
