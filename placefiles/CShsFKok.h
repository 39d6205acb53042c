#pragma once
// CShsFKok: national land numerical data in fixed columns - the point text
// read into a conversion set, and a converter of railway data into rows of
// the native list page.
//
// Point text (JFilereadsubKOK). The first line is a header; lines that are
// empty or begin with ";" are passed over; every line is read, the last one
// too, whatever its line end. Columns, counted from 1:
//   10-17  longitude, a whole number of tenths of an arc second
//   18-25  latitude, the same
//   26-    the name
// Each line gives the next item from shsofset (1 when less): kind 130, the
// name, no reading, the position without datum change. The latitude's
// columns end in a digit, so column 25 belongs to the name only when it
// holds something else (a file whose names begin one column early still
// reads whole); it is never taken both as a digit and as the name's first
// character. A text without a line end (the header alone) reads nothing
// and changes nothing; otherwise the read ends as ImportSet ends it.
// lineofset is not used. A column that does not convert leaves that value 0.
//
// Railway conversion (LineSam, called by no part of the system). From the
// text of fname: the line record is the text from the first "S" to the
// next line end - columns 38-47 its line code, 48-53 its point count c; the
// c \ 5 + 1 lines after it, joined, hold point i (from 0) in the 12
// characters from column 14 i + 1. The name is columns 19- (trimmed) of the
// text from the first "DS " + line code to its line end; point i's position
// is columns 16-23 (longitude) and 24-31 (latitude) of the text from the
// first "N  " + its 12 characters. ofname receives one native row for point
// 0 and one point comment for each further point, CR LF after each, no page
// head or foot, the name escaped as the native writer escapes it. Points
// are looked for only as far as the text holds them. Answers false, writing
// nothing, when fname cannot be read or ofname cannot be written.
#include <cstdint>

#include "placestore/CShsData.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFKok {
 public:
  void JFilereadsubKOK(int32_t shsofset, int32_t& lineofset, runtime::ustring_view hrem,
                       placestore::CShsData& sx);
  bool LineSam(runtime::ustring_view fname, runtime::ustring_view ofname);
};

}  // namespace placefiles
