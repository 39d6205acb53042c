#pragma once
// CShsFHtmS: the position a tag of a native list page carries.
//
// The forms are tried in this order, and the first one present decides even
// when its value cannot be used:
//  1. POS="lat,lon": D.MMSS latitude and longitude, split at the first
//     comma. Each is read as a single-precision D.MMSS number, as pages have
//     always been read - unless it has exactly six decimals (D.MMSSss,
//     hundredths of a second, which the writer uses for positions that
//     whole seconds cannot hold): that form is read exactly, so it gives back
//     the very map unit it was written from. The position is shifted from
//     the Tokyo datum to WGS 84 only when the tag carries the datum mark of
//     ListTag::TokyoMark. An empty value or one without a comma gives none.
//  2. SCPS="y,x": bare hexadecimal digits, each read as the low 32 bits of
//     its value as a signed number ("FFFFFFFB" is -5, "9C40" is 40,000; a
//     prefix such as "&h" reads as 0). Without a comma, none.
//  3. 北緯 standing in the tag as an attribute of its own (not inside a
//     value): a navigation text in fixed columns from there on, on the Tokyo
//     datum (CZahyo::NavintoLHT).
//  4. DLAT=, with DLON= (0 when missing): decimal degrees, single precision,
//     times 10,000 and rounded.
//  5. SKP="ra,dec": right ascension HHMMSS and declination DDMMSS. Without a
//     comma, none.
// Attributes are found as attributes only (ListTag), so a name or a link
// such as "a.cgi?POS=1,2" or "北緯40度" carries no position.
#include <cstdint>

#include "placefiles/ListTag.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFHtmS {
 public:
  // True with px, py (map units) when a form was found and read; False with
  // px, py untouched otherwise.
  bool HtmlPosSub(runtime::ustring_view mhtc, int32_t& px, int32_t& py);
  bool HtmlPosSub(const ListTag& tag, int32_t& px, int32_t& py);

  // One D.MMSS part of a POS value in map units, read as HtmlPosSub reads it
  // (without datum shift). The writer checks its texts with it.
  static int32_t ReadDmsPart(runtime::ustring_view text);

 private:
  ListTag tag_;
};

}  // namespace placefiles
