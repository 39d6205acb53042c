#pragma once
// CMapinUS: numbers and names of the elevation tiles and map sheets.
//
// The world is cut into 40 x 50 degree tiles and one Antarctic tile; each
// tile is a pair of map files "mapdata\SE\<name>a.dat" and "...b.dat" in the
// data folder. The numbers (UsgsTileNo, 16-bit):
//   0..26   column c = n \ 3 (40 degrees each from 180 W), band n Mod 3
//           (0: 40..90 N, 1: 10 S..40 N, 2: 60..10 S)
//   27      the Antarctic, south of 60 S
//   31..38  sheets of tile 22 east of 130 E (31 at or north of 37 N, then
//           32..38 by longitude)
//   40      the sheet of tile 24 at or south of 43 N
//   41, 42  sheets of tile 25 at or north of 38 N and 36 N
// The sheets have no files; they serve coverage and the map-sheet masks.
//
// Names join a longitude part (the tile's west edge, "W180" .. "E140") and a
// latitude part (the band's north edge, "N90", "N40", "S10"), or are "S60"
// for the Antarctic. Numbers and names are worked out independently from
// whole degrees (integer division truncating toward zero), so they disagree
// at some whole-degree edges: longitude -140 degrees is named "W180" but
// numbered in column 1, and a longitude beyond 180 degrees gives an empty
// longitude part while the number wraps it first.
//
// Stateless; positions are LHT (1/10000 degree).
#include <cstdint>

#include "runtime/Strings.h"

namespace mapengine {

class CMapinUS {
 public:
  // True inside the stepped box around Japan (1,225,000..1,500,000 by
  // 225,000..460,000 with corners cut off).
  bool InJapan(int32_t px, int32_t py) const;

  // The tile or sheet number of a point. Normalises the point in the
  // caller's variables first: a latitude at or beyond 90 N becomes 899,999
  // and the longitude is brought into -1,800,000..1,800,000 by whole turns
  // (so exactly 180 E stays and falls into column 9, numbers 27..29). Points
  // south of 60 S answer 27 without being touched.
  int16_t Get_Usgsno(int32_t& px, int32_t& py) const;

  // The tile file name of a point: "S60" from 60 S to 90 S, else
  // GetUSGSName.
  runtime::ustring GetUsgsMapName(int32_t px, int32_t py) const;

  // Longitude part followed by latitude part; either is empty when its
  // degree value is outside every band (beyond 180 degrees, beyond a pole,
  // or at or south of 60 S).
  runtime::ustring GetUSGSName(int32_t px, int32_t py) const;
};

// The file name of a tile's part ("a" or "b") relative to the data folder:
// "mapdata\SE\" + name + part + ".dat".
runtime::ustring TileFileName(runtime::ustring_view name, char16_t part);

}  // namespace mapengine
