#pragma once
// CShsFGps: the two files of GPS software that arrive through the CSV
// reader (CShsFCsv hands over the whole text by its first line).
//
// Both skip the first line (the header), lines that are empty or begin with
// ";", and read every line, the last one too, whatever its line end
// (ImportText).
//
// Waypoints (z_GPS), first line beginning "地点番号" in double quotes:
// comma fields (quoted as ImportText reads them); field 4 is the name in
// double quotes, fields 11 and 12 latitude and longitude in radians on the
// Tokyo datum. Each row with a position other than (0, 0) becomes the next
// item from shsofset (1 when less): kind 168 (dot), level 0, code 0, the
// name, no reading, no texts; shifted to WGS 84. A name field that is not
// quoted loses its first and last character as it always did
// (ShsText::StrInner); a quoted one is taken whole, so a name holding a
// comma or a quote keeps it and leaves the radians in their columns.
// lineofset comes back one less than given (no point is used).
//
// Track (z_Pot), first line beginning "DAT=": in each row the latitude is
// the text between "ido=" and the next "/", the longitude between "kei="
// and the next "/" (markers in any case, anywhere in the row), each read by
// position: characters 1-3 degrees (with sign), 5-6 minutes, 8-9 seconds,
// joined to the D.MMSS number "DDD.MMSS" ("035.30.45" is 35 30' 45";
// "35.30.45" reads as 35 00' 00", the number stopping at the second point).
// No datum shift. Rows at (0, 0) (a row without the markers, say) are
// passed over. The whole track is one line item, item shsofset: kind 206,
// colour #FF0000, size 2, level 0, named and read as its item number; its
// points are the rows in order from lineofset on, however many there are.
//
// Both end as ImportSet ends a read. A failing step (a number beyond every
// range) passes that row over without report.
#include <cstdint>

#include "placestore/CShsData.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFGps {
 public:
  void z_GPS(int32_t shsofset, int32_t& lineofset, runtime::ustring_view hrem,
             placestore::CShsData& sx);
  void z_Pot(int32_t shsofset, int32_t& lineofset, runtime::ustring_view hrem,
             placestore::CShsData& sx);
};

}  // namespace placefiles
