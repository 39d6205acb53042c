#pragma once
// MapRecord: the unit of the vector map files and of the elevation tiles.
//
// A map file is nothing but a flat array of records of two signed 32-bit
// little-endian integers (a, b); record r occupies bytes 8r .. 8r+7. There is
// no header, magic or version. Every reference inside a file is the index of
// a record of the same file, counted from 0:
//
//   record 0                  unused
//   record c, c = 1..129      chapter c: a = F, b = E
//   records F, F+1            reserved (never read)
//   records F+2 .. E-1        entries: a = H (an item header), the low 16 bits
//                             of b the entry kind (signed; high bits unused)
//   record H                  item header: a = S, b = P; S = 0 marks an
//                             empty item
//   record S-1                style: a = a MapStyleCode
//   records S, S+1            bounding box: (west, south), (east, north)
//   records S+2 .. P-1        the points (longitude, latitude) in LHT units
//
// Files are read in whole blocks of 16,384 bytes (2,048 records); a final
// part block is never read, so writers pad files to whole blocks.
#include <cstdint>

namespace mapengine {

struct MapRecord {
  int32_t a = 0;
  int32_t b = 0;
  friend bool operator==(const MapRecord&, const MapRecord&) = default;
};
static_assert(sizeof(MapRecord) == 8, "a record is two 32-bit integers");

constexpr int kMapBlockBytes = 16384;
constexpr int kMapBlockRecords = kMapBlockBytes / 8;  // 2,048
constexpr int kMapChapters = 129;                     // chapters 1..129

// Style codes: 0xA5A50000 plus the style number nn (a negative 32-bit value).
constexpr int32_t MapStyleCode(int nn) {
  return static_cast<int32_t>(0xA5A50000u | static_cast<uint32_t>(nn & 0xFFFF));
}

namespace MapStyle {
constexpr int32_t Coast = MapStyleCode(0x09);
constexpr int32_t SeaArea = MapStyleCode(0x0A);
constexpr int32_t Break = MapStyleCode(0x10);
constexpr int32_t LandOutline = MapStyleCode(0x20);
constexpr int32_t Class1 = MapStyleCode(0x21);  // .. Class1 + 8: classes 1..9
constexpr int32_t PolarOutline = MapStyleCode(0x2A);
constexpr int32_t LandArea = MapStyleCode(0x30);
constexpr int32_t Series2Class1 = MapStyleCode(0x31);  // .. + 8: second series
constexpr int32_t PolarArea = MapStyleCode(0x3A);
constexpr int32_t Land2 = MapStyleCode(0x40);
constexpr int32_t PrefectureBorder = MapStyleCode(0x41);
constexpr int32_t NationalBorder = MapStyleCode(0x42);
constexpr int32_t Graticule = MapStyleCode(0x43);  // drawn by the graticule, never stored
constexpr int32_t Coast2 = MapStyleCode(0x44);
constexpr int32_t MunicipalBorder = MapStyleCode(0x45);
constexpr int32_t StateBorder = MapStyleCode(0x46);
constexpr int32_t NationalBorderDashDot = MapStyleCode(0x47);
}  // namespace MapStyle

// Entry kinds. Only 1, 9, 11 and 19 mean something; every other value of the
// low 16 bits counts as 0 (open polyline).
namespace MapEntryKind {
constexpr int16_t Open = 0;
constexpr int16_t Ring = 1;            // ring piece that continues
constexpr int16_t RingClose = 9;       // ring piece that closes: area
constexpr int16_t RingReversed = 11;   // as 1, points last to first
constexpr int16_t RingCloseReversed = 19;  // as 9, points last to first

// The kind an entry's b stands for (1, 9, 11, 19, else 0).
constexpr int16_t Of(int32_t b) {
  const int16_t k = static_cast<int16_t>(static_cast<uint32_t>(b) & 0xFFFFu);
  return (k == Ring || k == RingClose || k == RingReversed || k == RingCloseReversed) ? k : Open;
}
// Points are taken last to first (kind Mod 100 > 9: 11 and 19).
constexpr bool Reversed(int16_t kind) { return kind % 100 > 9; }
// The entry is a piece of a ring (kind Mod 10 <> 0: 1, 9, 11, 19).
constexpr bool RingMember(int16_t kind) { return kind % 10 != 0; }
}  // namespace MapEntryKind

}  // namespace mapengine
