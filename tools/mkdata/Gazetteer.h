#pragma once
// Gazetteer: writes the built-in gazetteer files the place-name store reads
// ("pname\japan*.dat", "world*.dat", "map*.dat" and their line-point files).
//
// Item file: blocks of 24,000 bytes, 300 records of 80 bytes each, all
// numbers little-endian, texts in code page 932:
//   0  name[32]     4 x 8 bytes of text, blank padded
//   32 reading[32]
//   64 px  int32    longitude (LHT); first point number for a line item
//   68 py  int32    latitude; last point number for a line item
//   72 kubun u8     kind
//   73 plevel u8    display level
//   74 vsize int16  size
//   76 code int32   code
// Block 1: record 0 is the header - the version text "Zarvov3.4" padded with
// blanks (the reader refuses NUL padding), the file's title as the reading,
// px / py the first and last group record. Records 1..299 are the groups:
// name, tree folder as reading, px / py the first and last item entry of the
// group (entries counted from 0 in the item area), plevel the group's top
// level (the smallest level of its items; exactly 20 becomes 0), code the
// mask of sheets 0..27 and vsize of sheets 30..45 its items lie on (sheet =
// CMapinUS::Get_Usgsno of the item's position, the first point for a line).
// Items follow from block 2 on; the file ends on a whole block.
//
// Texts are cut to 32 bytes on a character boundary (a double-byte
// character is never split), so at most 16 full-width characters remain.
//
// Line-point file: records of 1,024 bytes, 128 (x, y) int32 pairs each;
// record 1 holds the point count, point p is pair p mod 128 of record
// p \ 128 + 2, and the file ends on a whole record.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdata/Geometry.h"

namespace mkdata {

constexpr size_t kGazRecord = 80;
constexpr size_t kGazBlockRecords = 300;
constexpr size_t kGazBlock = kGazRecord * kGazBlockRecords;  // 24,000
constexpr size_t kGazMaxGroups = 299;
constexpr size_t kLineRecord = 1024;
constexpr std::string_view kGazVersion = "Zarvov3.4";

struct GazItem {
  std::u16string name;
  std::u16string reading;
  int32_t px = 0, py = 0;
  uint8_t kubun = 0;
  uint8_t plevel = 0;
  int16_t vsize = 0;
  int32_t code = 0;
  // For line items (kinds 201..214): the position the sheet masks are taken
  // from (the line's first point). Ignored for other kinds.
  Point maskAt{};
};

struct GazGroup {
  std::u16string name;
  std::u16string folder;  // tree folder: "" none, "a", "a\b"
  std::vector<GazItem> items;
};

// A text as a fixed field of code page 932 bytes: cut on a character
// boundary to at most width bytes, then padded with blanks.
std::string CpField(std::u16string_view text, size_t width = 32);

// The sheet masks of positions: bit s of first for sheets 0..27, bit s-30
// of second for sheets 30..45.
struct SheetMasks {
  int32_t first = 0;
  int16_t second = 0;
};
SheetMasks MasksOf(const std::vector<Point>& positions);

class GazetteerFile {
 public:
  explicit GazetteerFile(std::u16string title) : title_(std::move(title)) {}

  // Groups are written in the order added; an empty group is left out.
  // The reference stays valid while the file lives.
  GazGroup& AddGroup(std::u16string name, std::u16string folder = {});
  // A line item: its points go to the line-point file written beside this
  // one; px / py become their first and last number there.
  void AddLine(GazGroup& g, GazItem item, const std::vector<Point>& points);

  size_t ItemCount() const;
  bool HasLines() const { return !linePoints_.empty(); }
  size_t LinePointCount() const { return linePoints_.size(); }
  const std::vector<Point>& LinePoints() const { return linePoints_; }
  // The groups as added (empty ones included; the files leave them out).
  const std::deque<GazGroup>& Groups() const { return groups_; }
  const std::u16string& Title() const { return title_; }

  // The item file; more than 299 groups is std::length_error.
  std::string Bytes() const;
  // The line-point file (empty when there are no line items).
  std::string LineBytes() const;
  // Writes the item file and, when there are line items, the line file
  // named with "L" before the extension (japan1.dat -> japan1L.dat).
  void Write(const std::filesystem::path& path) const;

 private:
  std::u16string title_;
  std::deque<GazGroup> groups_;
  std::vector<Point> linePoints_;
};

}  // namespace mkdata
