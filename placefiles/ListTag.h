#pragma once
// ListTag: the attributes of one tag of a native list page, found as
// attributes - never inside another attribute's value.
//
// A tag text runs from its "<" to its ">" (the first ">" after the "<").
// After the tag's own name (the characters up to the first blank, tab, CR or
// LF), attributes follow, separated by such white space:
//   NAME="value"   the value runs to the next double quote (a quote that
//                  never closes gives an empty value and ends the tag);
//   NAME=value     the value runs to the next white space or the ">"; one
//                  trailing double quote is dropped;
//   NAME           a bare attribute without value.
// The "=" must follow the name directly. Values are trimmed of blanks and
// kept escaped as written (see ListText); names are compared in any case of
// ASCII letters. Of repeated attributes the first counts.
//
// The views point into the tag text, which must outlive the ListTag.
#include <cstddef>
#include <vector>

#include "runtime/Strings.h"

namespace placefiles {

class ListTag {
 public:
  ListTag() = default;
  explicit ListTag(runtime::ustring_view tag) { Parse(tag); }

  // Reads a new tag; earlier views are dropped.
  void Parse(runtime::ustring_view tag);

  runtime::ustring_view Text() const { return text_; }

  // The first attribute named upperName (given in upper case). Found: true
  // with value set (empty for a bare attribute).
  bool Find(runtime::ustring_view upperName, runtime::ustring_view& value) const;
  bool Has(runtime::ustring_view upperName) const;
  // The value, decoded (ListText::Decode); empty when missing.
  runtime::ustring Value(runtime::ustring_view upperName) const;

  // Offset in the tag text of the first attribute whose name begins with
  // prefix (exactly); npos when none does. A value holding it does not count.
  size_t NameStarting(runtime::ustring_view prefix) const;

  // The page's own mark that a POS position is on the Tokyo datum: a bare
  // attribute TOKYO, or DATUM="TOKYO" (any case). A name, reading or link
  // that merely holds the word is no mark.
  bool TokyoMark() const;

 private:
  struct Attr {
    runtime::ustring_view name;
    runtime::ustring_view value;
  };
  runtime::ustring_view text_;
  std::vector<Attr> attrs_;
};

// Whether text begins with the ASCII upper-case prefix, in any case.
// Inline: a page's tags and attributes are compared this way many times
// over.
inline bool StartsWithUpper(runtime::ustring_view text, runtime::ustring_view upperPrefix) {
  if (text.size() < upperPrefix.size()) return false;
  for (size_t i = 0; i < upperPrefix.size(); ++i) {
    const char16_t c = text[i];
    if ((c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c) != upperPrefix[i]) return false;
  }
  return true;
}
// Position of the ASCII upper-case needle in text, in any case; npos if none.
size_t FindUpper(runtime::ustring_view text, runtime::ustring_view upperNeedle, size_t from = 0);
// Position of the first unit c in text from from on; npos if none. Several
// units at a time: the reader looks for every "<" and ">" of a page.
size_t FindUnit(runtime::ustring_view text, char16_t c, size_t from = 0);

}  // namespace placefiles
