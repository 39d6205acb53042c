/*
 * Cuts text into lines and lines into comma fields, and quotes values for writing. Lines hands out
 * views one at a time; SplitCsv copies a line's parts into fields, so these outlive the line.
 * Field then reads them by index without a size check by the caller.
 */
#include "placefiles/ImportText.h"

namespace placefiles::ImportText {
namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';

// A quoted field starting at line[from] (the opening quote): its text and
// the position after its closing quote; false when the quote never closes.
bool ReadQuoted(ustring_view line, size_t from, ustring& text, size_t& after) {
  text.clear();
  for (size_t i = from + 1; i < line.size();) {
    const size_t q = line.find(kQuote, i);
    if (q == ustring_view::npos) return false;
    text.append(line.substr(i, q - i));
    // A doubled quote adds one quote and the scan goes on behind the pair.
    if (q + 1 < line.size() && line[q + 1] == kQuote) {
      text.push_back(kQuote);
      i = q + 2;
      continue;
    }
    after = q + 1;
    return true;
  }
  return false;
}

}  // namespace

bool Lines::Next(ustring_view& line) {
  // Text that ends with a line end gives no extra empty line: "a" CR LF is one line.
  if (pos_ >= text_.size()) return false;
  const size_t end = text_.find_first_of(u"\r\n", pos_);
  if (end == ustring_view::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
    ended_ = false;
    return true;
  }
  line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  // Without this step the LF of a CR LF pair would be read as an empty line of its own.
  if (text_[end] == u'\r' && pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
  ended_ = true;
  return true;
}

void SplitCsv(ustring_view line, std::vector<CsvField>& fields, size_t maxFields) {
  fields.clear();
  bool quotes = true;  // off once a quote failed to close on this line
  size_t pos = 0;
  while (fields.size() < maxFields) {
    CsvField f;
    size_t after = 0;
    if (quotes && pos < line.size() && line[pos] == kQuote) {
      if (ReadQuoted(line, pos, f.text, after)) {
        f.quoted = true;
        pos = after;
      } else {
        quotes = false;
      }
    }
    const size_t comma = line.find(kComma, pos);
    const size_t stop = comma == ustring_view::npos ? line.size() : comma;
    // Appends to what a quoted field already holds: "a,b"c,d gives the fields a,bc and d.
    f.text.append(line.substr(pos, stop - pos));
    fields.push_back(std::move(f));
    // The end is tested after the field is stored, so "a,b," gives three fields, the last one
    // empty.
    if (comma == ustring_view::npos) break;
    pos = comma + 1;
  }
}

const ustring& Field(const std::vector<CsvField>& fields, size_t i) {
  // Static, because a reference to it is returned and must stay valid after the call.
  static const ustring kEmpty;
  return i < fields.size() ? fields[i].text : kEmpty;
}

ustring CsvValue(ustring_view value, bool firstField) {
  // A quote further inside needs no quoting by itself: a"b stays as it is, while a"b,c becomes
  // "a""b,c".
  const bool quote = value.find(kComma) != ustring_view::npos ||
                     (!value.empty() && value[0] == kQuote) ||
                     (firstField && !value.empty() && value[0] == u';');
  if (!quote) return ustring(value);
  ustring out(1, kQuote);
  for (char16_t c : value) {
    if (c == kQuote) out.push_back(kQuote);
    out.push_back(c);
  }
  out.push_back(kQuote);
  return out;
}

}  // namespace placefiles::ImportText
