#pragma once
// ShsText: the place-name texts as list pages and the item store hold them
// - the page's head and foot, markup and character references turned back
// into plain text, colour texts, line ends, blanks and kana without their
// voicing marks - beside the shared text procedures of geo/WinHtml.h.
// CRLF is carriage return + line feed. Every procedure is a pure function
// of its arguments except where a by-reference text is noted as changed.
#include <cstdint>

#include "runtime/Strings.h"

namespace placestore {

// The title and version of this control library, as list pages name their
// generator ("ZarvoGn 1.05": major, ".", minor, then the revision digits).
inline constexpr char16_t kLibraryTitle[] = u"ZarvoGn";
constexpr int kLibraryMajor = 1;
constexpr int kLibraryMinor = 0;
constexpr int kLibraryRevision = 5;

namespace ShsText {

using runtime::ustring;
using runtime::ustring_view;

// The head of a native list page up to and including "<TABLE>" (no line end
// after it): HTML, HEAD, the GENERATOR meta line, TITLE, BODY.
ustring HtmlHead(ustring_view title);
// "</TABLE>", CRLF, "</BODY>", CRLF, "</HTML>" (no line end after it).
ustring HtmlFoot();
// Every CRLF becomes "<BR>" + CRLF.
ustring CrlfToBr(ustring_view text);

// An information text as plain text:
//  1. everything through the first "</A>" (any case) is dropped;
//  2. when "<BR>" or "<P>" occurs in capitals, CRLFs are removed and each
//     "<BR>" and "<P>" (any case) becomes CRLF; otherwise the line breaks
//     stay and those tags go as any tag;
//  3. tags "<...>" are removed, a CRLF right after a ">" with its tag; an
//     unclosed "<" and what follows it stay;
//  4. a result of CRLF alone becomes empty.
// Where a tag or a line end taken out leaves an undecodable lead byte (its
// escape U+DC81..U+DC9F, U+DCE0..U+DCFC) right before another undecodable
// byte it was not next to, a blank goes between them: written out together
// they would read back as one other character.
// Time and memory are linear in the length of text.
ustring HtmlToText(ustring_view text);

// The character references that list pages write for characters their
// syntax would misread: "&lt;" "&gt;" "&amp;" "&quot;" "&#40;" "&#41;",
// "&#N;" and "&#xH;" (at most seven digits, at most U+10FFFF, none of the
// surrogate codes U+D800..U+DFFF). Nothing else is a reference, so a plain
// "&" stays text.
struct CharRef {
  size_t length = 0;  // 0: no reference starts there
  char32_t code = 0;
};
// The reference starting at text[i]; length 0 when none starts there.
CharRef CharRefAt(ustring_view text, size_t i);
// Every reference turned back into its character; the rest kept.
ustring DecodeCharRefs(ustring_view text);

// Strips CRLFs, blanks and ideographic blanks off the end of text (text is
// changed) and answers it trimmed with one CRLF; an empty text gives CRLF.
ustring LineEndSet(ustring& text);

// "#RRGGBB" (the "#" optional, hexadecimal up to the first other
// character, none gives 0) to the colour value blue * 65536 + green * 256 +
// red; and back, "#" and six upper-case hexadecimal digits ("#000000" for
// black, more digits only for a value beyond 24 bits). The reader takes
// shorter texts too ("#FF80" is "#00FF80"). Digits worth more than 32 bits
// are error 6.
int32_t ColorStrToLong(const ustring& text);
ustring ColorLongToStr(const int32_t& colour);
// The value of a colour text's leading hexadecimal digits ("#" optional),
// held to limit + 1 as soon as it passes limit.
uint64_t ColorDigits(ustring_view text, uint64_t limit);

// text without a leading "file://" (exactly, in lower case).
ustring FileUrlCut(const ustring& text);
// Removes every CRLF from text (text is changed) and answers it. An
// undecodable lead byte that would meet another undecodable byte where a
// line end went is kept apart from it by a blank, as HtmlToText keeps them.
ustring CrlfDel(ustring& text);
// The text before the first character that byte 255 becomes in code page
// 932 (the padding of fixed fields); all of it when there is none.
ustring Chr255Cut(const ustring& text);
// The text after the first blank or ideographic blank, trimmed; empty when
// there is none.
ustring AfterFirstBlank(const ustring& text);
// The text before the first blank or ideographic blank (else before the
// first CR), trimmed; the text unchanged when it holds none of them.
ustring BeforeFirstBlank(const ustring& text);
// A kana without its voicing mark (が -> か, パ -> ハ), small っ ｯ ょ ョ as
// つ ツ よ ヨ; every other character, and the empty text, unchanged.
ustring KanaPlainChar(ustring_view ch);
// KanaPlainChar of every character.
ustring KanaPlain(const ustring& text);
// The text without its first and last character; shorter than three
// characters unchanged.
ustring StrInner(const ustring& text);

}  // namespace ShsText
}  // namespace placestore
