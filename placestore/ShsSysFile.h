#pragma once
// ShsSysFile: checked views of the built-in gazetteer files in memory, and
// the steps that fill a data set from them. Files and messages are the
// business of CShsFSys; everything here works on bytes already read, so it
// can be tested and fuzzed without a folder.
//
// Item file: blocks of 24,000 bytes, each 300 records of 80 bytes, numbers
// little-endian, texts code page 932:
//   0 name[32]  32 reading[32]  64 px i32  68 py i32  72 kubun u8
//   73 plevel u8  74 vsize i16  76 code i32
// Record 0 of block 1 is the header (name "Zarvov3.4" blank-padded, reading
// the file's title, the low 16 bits of px/py the first and last group
// record); records 1..299 of block 1 are groups (name, category as
// reading, px..py the item entries, plevel the top level, code the mask of
// sheets 0..27, vsize of sheets 30..45). Item entry e (from 0) is record
// e mod 300 of block e \ 300 + 2.
//
// Line-point file: records of 1,024 bytes = 128 pairs (x, y) of i32;
// record 1 begins with the point count n; point p is pair p mod 128 of
// record p \ 128 + 2.
//
// Checks. Nothing is read outside the bytes given, and no array of the set
// is sized from a number the file cannot back: an item file must hold all
// of block 1, its header must name group records inside 1..299 (an empty
// range b = a - 1 is allowed), and every group's entries must be records
// the file holds. A file that fails is loaded as far as it is sound - the
// groups before the first bad one with their items - and answers the fault
// with the error number to report (62 for a file cut short, 321 for a
// damaged header or group, 6 for numbers beyond the set's 16-bit group or
// 32-bit item numbering). A line file's count is held to the pairs it
// holds and a negative count reads as none.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "placestore/CShsData.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace placestore {

constexpr int32_t kShsRecordBytes = 80;
constexpr int32_t kShsBlockRecords = 300;
constexpr int32_t kShsBlockBytes = kShsRecordBytes * kShsBlockRecords;  // 24,000
constexpr int32_t kShsMaxGroupRecord = kShsBlockRecords - 1;            // 299
constexpr int32_t kShsLineRecordBytes = 1024;
constexpr int32_t kShsLinePairs = kShsLineRecordBytes / 8;  // 128
inline constexpr char16_t kShsVersion[] = u"Zarvov3.4";

// The error number reported for a gazetteer file whose structure is
// damaged (invalid file format).
constexpr int kErrBadGazetteer = runtime::ErrBadFileFormat;  // 321

// One 80-byte record, numbers decoded, texts as raw bytes.
struct ShsSysRecord {
  std::string_view name;  // 32 bytes
  std::string_view yomi;  // 32 bytes
  int32_t px = 0;
  int32_t py = 0;
  uint8_t kubun = 0;
  uint8_t plevel = 0;
  int16_t vsize = 0;
  int32_t code = 0;

  static ShsSysRecord Decode(const char* p);
  // A text field up to its first NUL, trailing blanks dropped, decoded.
  static ustring Text(std::string_view field);
};

class ShsItemFile {
 public:
  explicit ShsItemFile(std::string_view bytes) : bytes_(bytes) {}

  bool HasBlock1() const { return bytes_.size() >= static_cast<size_t>(kShsBlockBytes); }
  // The header; a record of zeros when the file is shorter than one.
  ShsSysRecord Header() const;
  // The header's name field trimmed of blanks, NULs kept (they fail the
  // version check: the field must be padded with blanks).
  ustring VersionText() const;
  bool VersionOk() const;
  // The header's reading cut at its first NUL and trimmed.
  ustring Title() const;
  // First and last group record named by the header (low 16 bits).
  int16_t FirstGroupRecord() const { return static_cast<int16_t>(Header().px); }
  int16_t LastGroupRecord() const { return static_cast<int16_t>(Header().py); }
  // Group record k (1..299) of block 1; false outside or without block 1.
  bool GroupRecord(int32_t k, ShsSysRecord& r) const;
  // The number of item entries whose 80 bytes the file holds.
  int64_t EntryCount() const;
  // Entry e (from 0); false when the file does not hold it.
  bool Entry(int64_t e, ShsSysRecord& r) const;

 private:
  std::string_view bytes_;
};

class ShsLineFile {
 public:
  explicit ShsLineFile(std::string_view bytes) : bytes_(bytes) {}
  // The count as stored (0 when record 1 is shorter than 4 bytes).
  int32_t StoredCount() const;
  // The pairs the file holds behind record 1.
  int64_t PairCount() const;
  // The count a load takes: the stored one, held to 0..PairCount().
  int32_t Count() const;
  ShsLinePoint Point(int64_t p) const;  // (0, 0) when not held

 private:
  std::string_view bytes_;
};

// What loading one item file did.
struct ShsItemLoad {
  enum class Fault { None, Truncated, BadHeader, BadGroup, Overflow };
  Fault fault = Fault::None;
  int errorNumber = 0;        // for a fault: the error to report
  int16_t firstGroup = 0;     // G + a
  int16_t lastGroup = 0;      // G + b
  int16_t lastRecord = 0;     // b, by which the group offset rises
  int32_t endItem = 0;        // the KenEndsno of group G + b
  bool ok() const { return fault == Fault::None; }
};

// The reader's own tables of group names and categories, indexed by the
// set's group numbers.
struct ShsGroupTexts {
  std::vector<ustring> name;
  std::vector<ustring> category;
};

// Fills set from an item file whose version was checked, with group offset
// G, item offset S and the current line total (added to the point numbers
// of line items). fileName (no folder) goes into every group's KenDatFname.
// every10th runs before each tenth item entry (message processing).
ShsItemLoad LoadItemFile(const ShsItemFile& f, int16_t G, int32_t S, int32_t lineTotal,
                         ustring_view fileName, CShsData& set, ShsGroupTexts* texts,
                         const std::function<void()>& every10th = {});

// The item offset of the file after one whose last item is endItem: the
// next multiple of 100 above it, leaving 1..100 empty numbers between.
int32_t NextItemOffset(int32_t endItem);

// Copies a line file's points into set from point lineTotal on (the point
// array grows to lineTotal + count + 128) and answers the count by which
// the line total rises; 0 for an empty file or one whose points would run
// past the 32-bit numbering.
int32_t LoadLineFile(const ShsLineFile& f, int32_t lineTotal, CShsData& set);

}  // namespace placestore
