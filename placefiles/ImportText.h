#pragma once
// ImportText: the lines and comma fields of the text files the importers
// read (CSV lists, GPS waypoints and tracks, mountain data, national land
// data, plain name lists).
//
// Lines. CR LF, a lone CR and a lone LF each end a line, so files saved by
// any editor read alike, and a last line without a line end is read too (it
// used to be dropped silently). Line texts never hold CR or LF.
//
// Comma fields (SplitCsv). Fields are separated by commas and taken as they
// stand: no trimming, so " a" keeps its blank. A field that begins with a
// double quote is quoted: it runs to the closing quote (a quote not followed
// by a second one), each doubled quote inside stands for one, and what
// follows the closing quote up to the next comma is kept after it. This is
// how spreadsheets write a value holding a comma, and how our CSV writer
// writes one. Files written before any value was quoted hold no such field
// unless a value began with a quote; a quote that never closes within its
// line is taken as plain text, and so is every field after it on that line,
// so such a line reads exactly as it always did.
//
// CsvValue is the writer's side: a value that holds a comma or begins with a
// double quote (or, for the first field of a row, with the comment mark ";")
// is written quoted; any other value is written as it is, so rows without
// such values are the same bytes as ever. Values hold no line breaks: a
// field never spans lines, and the writer takes them out first.
#include <cstddef>
#include <vector>

#include "runtime/Strings.h"

namespace placefiles::ImportText {

using runtime::ustring;
using runtime::ustring_view;

// The lines of a text, one by one. The views point into the text, which
// must outlive the reader.
class Lines {
 public:
  explicit Lines(ustring_view text) : text_(text) {}
  // The next line; false at the end of the text.
  bool Next(ustring_view& line);
  // Whether the line just read ended with a line end (false for a last line
  // without one).
  bool Ended() const { return ended_; }

 private:
  ustring_view text_;
  size_t pos_ = 0;
  bool ended_ = false;
};

struct CsvField {
  ustring text;
  bool quoted = false;  // written between double quotes
};

// The fields of one line (at least one, empty for an empty line). At most
// maxFields are taken; the rest of the line is passed over. Missing fields
// read as empty through Field.
void SplitCsv(ustring_view line, std::vector<CsvField>& fields, size_t maxFields = 64);
// Field i of the split (from 0), empty beyond the last.
const ustring& Field(const std::vector<CsvField>& fields, size_t i);

// A value as a comma field (see above); firstField adds ";" to what quotes.
ustring CsvValue(ustring_view value, bool firstField = false);

}  // namespace placefiles::ImportText
