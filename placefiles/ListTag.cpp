/*
 * Splits a tag into name and value views in one pass and answers lookups from that list. Parse
 * fills attrs_, and Find scans it in tag order, which is why the first of repeated attributes
 * wins. Has, Value and TokyoMark all go through Find. Values stay in their escaped form until
 * Value decodes them. FindUnit and FindUpper are free searches over any text, and Parse uses the
 * first to find closing quotes.
 */
#include "placefiles/ListTag.h"

#include "placefiles/ListText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace placefiles {
namespace {

using runtime::ustring_view;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool EqualUpper(ustring_view name, ustring_view upperName) {
  return name.size() == upperName.size() && StartsWithUpper(name, upperName);
}

}  // namespace

size_t FindUnit(ustring_view text, char16_t c, size_t from) {
  const char16_t* p = text.data();
  const size_t n = text.size();
  size_t i = from;
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
  // Compares eight units at once, and only while eight are left, so the load never reads past the
  // end of the text.
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, needle));
    // The mask has two bits for each unit, hence the halving: a first match at unit 3 sets bits 6
    // and 7, the lowest set bit is 6, and 6 / 2 gives 3.
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)) / 2);
  }
#endif
  // Takes the last units, fewer than eight, or the whole text where SSE2 is not available.
  for (; i < n; ++i) {
    if (p[i] == c) return i;
  }
  return ustring_view::npos;
}

size_t FindUpper(ustring_view text, ustring_view upperNeedle, size_t from) {
  if (upperNeedle.empty()) return from <= text.size() ? from : ustring_view::npos;
  const char16_t first = upperNeedle[0];
  const char16_t firstLower = first >= u'A' && first <= u'Z' ? first + (u'a' - u'A') : first;
  // The sum stands on the left because text.size() - upperNeedle.size() would wrap around for a
  // needle longer than the text.
  for (size_t i = from; i + upperNeedle.size() <= text.size(); ++i) {
    const char16_t c = text[i];
    // The cheap test of the first unit spares the full comparison at most positions.
    if ((c == first || c == firstLower) && StartsWithUpper(text.substr(i), upperNeedle)) return i;
  }
  return ustring_view::npos;
}

void ListTag::Parse(ustring_view tag) {
  text_ = tag;
  attrs_.clear();
  // Without its closing ">" (a tag always has one, but a caller may not).
  const size_t end = !tag.empty() && tag.back() == u'>' ? tag.size() - 1 : tag.size();
  // Steps over the opening "<"; an empty tag starts at 0 and yields no attributes.
  size_t i = tag.empty() ? 0 : 1;
  while (i < end && !IsSpace(tag[i])) ++i;  // the tag's own name
  while (i < end) {
    while (i < end && IsSpace(tag[i])) ++i;
    if (i >= end) break;
    const size_t nameStart = i;
    while (i < end && !IsSpace(tag[i]) && tag[i] != u'=') ++i;
    Attr a{tag.substr(nameStart, i - nameStart), {}};
    if (i < end && tag[i] == u'=') {
      ++i;
      if (i < end && tag[i] == u'"') {
        const size_t close = FindUnit(tag, u'"', i + 1);
        if (close == ustring_view::npos || close >= end) {
          i = end;  // a quote that never closes: empty value, rest swallowed
        } else {
          a.value = ListText::TrimView(tag.substr(i + 1, close - i - 1));
          // Reading goes on right behind the closing quote, so A="1"B="2" gives two attributes
          // even without a blank between them.
          i = close + 1;
        }
      } else {
        const size_t valueStart = i;
        while (i < end && !IsSpace(tag[i])) ++i;
        ustring_view v = tag.substr(valueStart, i - valueStart);
        // VL=3" is read as 3.
        if (!v.empty() && v.back() == u'"') v.remove_suffix(1);
        a.value = ListText::TrimView(v);
      }
    }
    // A nameless part comes from an "=" after a blank: NAME ="x" leaves NAME bare, and the value
    // is read and dropped. The "=" has been consumed by then, so the loop still moves forward.
    if (!a.name.empty()) attrs_.push_back(a);
  }
}

bool ListTag::Find(ustring_view upperName, ustring_view& value) const {
  for (const Attr& a : attrs_) {
    if (EqualUpper(a.name, upperName)) {
      value = a.value;
      return true;
    }
  }
  return false;
}

bool ListTag::Has(ustring_view upperName) const {
  ustring_view v;
  return Find(upperName, v);
}

runtime::ustring ListTag::Value(ustring_view upperName) const {
  ustring_view v;
  // A missing attribute and an empty one give the same result here; Has or Find tells them apart.
  if (!Find(upperName, v)) return {};
  return ListText::Decode(v);
}

size_t ListTag::NameStarting(ustring_view prefix) const {
  for (const Attr& a : attrs_) {
    // The pointer difference is an offset only because the names are views into text_ itself;
    // storing copies would break it. For "<A SCPS=..." and the prefix SCPS the result is 3.
    if (a.name.substr(0, prefix.size()) == prefix) return static_cast<size_t>(a.name.data() - text_.data());
  }
  return ustring_view::npos;
}

bool ListTag::TokyoMark() const {
  ustring_view v;
  if (Find(u"TOKYO", v)) return true;
  // The value is compared as written, without decoding.
  return Find(u"DATUM", v) && EqualUpper(v, u"TOKYO");
}

}  // namespace placefiles
