/*
 * Reads gazetteer bytes through bounds-checked views and copies them into a data set. LoadItemFile
 * works in two passes: the groups first, which fix the item ranges and the last usable group, then
 * the items up to that group's end. Its caller must have asked VersionOk, which it does not do
 * itself. LoadLineFile places the points; it needs the same lineTotal as the item file that refers
 * to them, because the point numbers of line items are shifted by that amount.
 */
#include "placestore/ShsSysFile.h"

#include <algorithm>
#include <cstring>

#include "placestore/CShsItemk.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace placestore {

namespace {

constexpr int kFieldBytes = 32;

// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters. The cast to unsigned char keeps bytes from 0x80 up from spreading their sign into the
// higher bits.
int32_t Le32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<int32_t>(v);
}

int16_t Le16(const char* p) {
  return static_cast<int16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

// Decodes a field already cut: plain ASCII needs no converter.
ustring Decode(std::string_view bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return ustring(bytes.begin(), bytes.end());
  return runtime::FromCp932(bytes);
}

// Takes the result by value and changes only the fault fields, so group numbers and endItem set
// before the fault still reach the caller.
ShsItemLoad Fail(ShsItemLoad r, ShsItemLoad::Fault fault, int number) {
  r.fault = fault;
  r.errorNumber = number;
  return r;
}

}  // namespace

// ---- Records -----------------------------------------------------------------

ShsSysRecord ShsSysRecord::Decode(const char* p) {
  // Needs 80 readable bytes at p. The two texts stay views into them, so a record must not outlive
  // the file's bytes.
  ShsSysRecord r;
  r.name = std::string_view(p, kFieldBytes);
  r.yomi = std::string_view(p + 32, kFieldBytes);
  r.px = Le32(p + 64);
  r.py = Le32(p + 68);
  r.kubun = static_cast<uint8_t>(p[72]);
  r.plevel = static_cast<uint8_t>(p[73]);
  r.vsize = Le16(p + 74);
  r.code = Le32(p + 76);
  return r;
}

ustring ShsSysRecord::Text(std::string_view field) {
  // The NUL cut comes first, so blanks standing before the NUL are trimmed as well.
  const size_t nul = field.find('\0');
  if (nul != std::string_view::npos) field = field.substr(0, nul);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return placestore::Decode(field);
}

// ---- Item files ----------------------------------------------------------------

ShsSysRecord ShsItemFile::Header() const {
  // Static because the returned record keeps views into this buffer after the call.
  static const char kZeros[kShsRecordBytes] = {};
  return ShsSysRecord::Decode(bytes_.size() >= static_cast<size_t>(kShsRecordBytes) ? bytes_.data() : kZeros);
}

ustring ShsItemFile::VersionText() const { return runtime::Trim(runtime::FromCp932(Header().name)); }

bool ShsItemFile::VersionOk() const { return runtime::LCase(VersionText()) == runtime::LCase(kShsVersion); }

ustring ShsItemFile::Title() const { return runtime::Trim(ShsSysRecord::Text(Header().yomi)); }

bool ShsItemFile::GroupRecord(int32_t k, ShsSysRecord& r) const {
  if (k < 1 || k > kShsMaxGroupRecord || !HasBlock1()) return false;
  // The header is record 0, so group k starts at k x 80; record 299 ends exactly at byte 24,000.
  r = ShsSysRecord::Decode(bytes_.data() + static_cast<size_t>(k) * kShsRecordBytes);
  return true;
}

int64_t ShsItemFile::EntryCount() const {
  if (!HasBlock1()) return 0;
  // Counts only complete records behind block 1. A file of 48,160 bytes has an area of 24,160: one
  // whole block and a tail of 160 bytes, so 300 + 2 = 302 entries.
  const int64_t area = static_cast<int64_t>(bytes_.size()) - kShsBlockBytes;
  const int64_t whole = area / kShsBlockBytes;
  const int64_t tail = (area % kShsBlockBytes) / kShsRecordBytes;
  return whole * kShsBlockRecords + tail;
}

bool ShsItemFile::Entry(int64_t e, ShsSysRecord& r) const {
  if (e < 0 || e >= EntryCount()) return false;
  // The + 1 skips block 1. Entry 301 is record 1 of the block at 48,000 and so starts at byte
  // 48,080.
  const int64_t at = int64_t{kShsBlockBytes} * (e / kShsBlockRecords + 1) + int64_t{kShsRecordBytes} * (e % kShsBlockRecords);
  r = ShsSysRecord::Decode(bytes_.data() + at);
  return true;
}

// ---- Line files ----------------------------------------------------------------

int32_t ShsLineFile::StoredCount() const { return bytes_.size() >= 4 ? Le32(bytes_.data()) : 0; }

int64_t ShsLineFile::PairCount() const {
  // The sizes are unsigned: without this test a file shorter than record 1 would wrap to a huge
  // pair count.
  if (bytes_.size() <= static_cast<size_t>(kShsLineRecordBytes)) return 0;
  return static_cast<int64_t>(bytes_.size() - kShsLineRecordBytes) / 8;
}

int32_t ShsLineFile::Count() const {
  return static_cast<int32_t>(std::clamp<int64_t>(StoredCount(), 0, PairCount()));
}

ShsLinePoint ShsLineFile::Point(int64_t p) const {
  if (p < 0 || p >= PairCount()) return {};
  const char* at = bytes_.data() + kShsLineRecordBytes + 8 * p;
  return {Le32(at), Le32(at + 4)};
}

// ---- Loading -----------------------------------------------------------------------

int32_t NextItemOffset(int32_t endItem) {
  // The + 1 keeps at least one number free: 298 gives 300, but 299 gives 400. Computed in 64 bits
  // so that the largest item number is capped instead of overflowing.
  const int64_t next = (int64_t{endItem} + 1) / 100 * 100 + 100;
  return static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
}

ShsItemLoad LoadItemFile(const ShsItemFile& f, int16_t G, int32_t S, int32_t lineTotal,
                         ustring_view fileName, CShsData& set, ShsGroupTexts* texts,
                         const std::function<void()>& every10th) {
  using Fault = ShsItemLoad::Fault;
  ShsItemLoad r;
  if (!f.HasBlock1()) return Fail(r, Fault::Truncated, runtime::ErrInputPastEnd);
  const int32_t a = f.FirstGroupRecord(), b = f.LastGroupRecord();
  if (a < 1 || b > kShsMaxGroupRecord || b < a - 1) return Fail(r, Fault::BadHeader, kErrBadGazetteer);
  // Added in 32 bits and tested before the casts to 16 bits below, which could otherwise turn a
  // large group number negative.
  if (int32_t{G} + b > INT16_MAX || G < 0 || S < 0) return Fail(r, Fault::Overflow, runtime::ErrOverflow);
  r.firstGroup = static_cast<int16_t>(G + a);
  r.lastGroup = static_cast<int16_t>(G + b);
  r.lastRecord = static_cast<int16_t>(b);

  // Grown to the last group in one step, because the loop below dereferences Group(n) without a
  // test.
  set.RedimPreserve_Ken(r.lastGroup);
  if (texts) {
    texts->name.resize(static_cast<size_t>(r.lastGroup) + 1);
    texts->category.resize(static_cast<size_t>(r.lastGroup) + 1);
  }
  // Groups in record order; the first that the file cannot back ends the
  // file, the ones before it are kept with their items.
  const int64_t entries = f.EntryCount();
  Fault fault = Fault::None;
  int16_t lastGood = G;
  for (int32_t k = a; k <= b; ++k) {
    ShsSysRecord g;
    f.GroupRecord(k, g);
    // An end one below the start is an empty group, such as px 5 and py 4, and passes; py 3 would
    // be damage.
    if (g.px < 0 || int64_t{g.py} < int64_t{g.px} - 1) {
      fault = Fault::BadGroup;
      break;
    }
    // Entries count from 0, so py equal to the entry count already lies behind the last record.
    if (g.py >= entries) {
      fault = Fault::Truncated;
      break;
    }
    if (int64_t{S} + g.py > INT32_MAX) {
      fault = Fault::Overflow;
      break;
    }
    const int16_t n = static_cast<int16_t>(G + k);
    ShsGroup& grp = *set.Group(n);
    // File entries become set item numbers: with S = 300, entries 0..11 are items 300..311.
    grp.KenStasno = S + g.px;
    grp.KenEndsno = S + g.py;
    grp.GrpName = runtime::Trim(ShsSysRecord::Text(g.name));
    grp.KenTopLayer = g.plevel;
    grp.KenUsgsMap1 = g.code;
    grp.KenUsgsMap2 = g.vsize;
    grp.KenDatFname = ustring(fileName);
    if (texts) {
      texts->name[static_cast<size_t>(n)] = grp.GrpName;
      texts->category[static_cast<size_t>(n)] = runtime::Trim(ShsSysRecord::Text(g.yomi));
    }
    lastGood = n;
  }
  // The items run to the end of the last group the file backs (of group G
  // itself when the file has none).
  const int32_t end = fault == Fault::None ? set.Get_KenEndsno(r.lastGroup) : set.Get_KenEndsno(lastGood);
  r.endItem = end;
  // When no group brings items, the end lies below S and the item array keeps its size.
  if (end >= S) {
    set.RedimPreserve_Shs(end);
    for (int32_t u = S; u <= end; ++u) {
      const int64_t e = int64_t{u} - S;
      // Runs at entries 0, 10, 20 and so on, while the items from u on are still unfilled.
      if (e % 10 == 0 && every10th) every10th();
      ShsSysRecord rec;
      if (!f.Entry(e, rec)) break;  // cannot happen: every group was checked
      ShsItem& it = *set.Item(u);
      SetField(it.Name, ShsSysRecord::Text(rec.name));
      SetField(it.Yomi, ShsSysRecord::Text(rec.yomi));
      it.px = rec.px;
      it.py = rec.py;
      it.code = rec.code;
      it.plevel = rec.plevel;
      it.kubun = rec.kubun;
      it.vsize = rec.vsize;
      // For line kinds px and py are point numbers, not a position: with lineTotal 500, point 3 of
      // the file is point 503 of the set.
      if (ShsKind::IsLineKind(rec.kubun)) {
        // Wrapping sums: a damaged number stays a number the store checks.
        it.px = static_cast<int32_t>(static_cast<uint32_t>(it.px) + static_cast<uint32_t>(lineTotal));
        it.py = static_cast<int32_t>(static_cast<uint32_t>(it.py) + static_cast<uint32_t>(lineTotal));
      }
    }
  }
  // The fault is answered only now, after the items of the groups before it are in the set.
  switch (fault) {
    case Fault::None: return r;
    case Fault::BadGroup: return Fail(r, fault, kErrBadGazetteer);
    case Fault::Truncated: return Fail(r, fault, runtime::ErrInputPastEnd);
    default: return Fail(r, fault, runtime::ErrOverflow);
  }
}

int32_t LoadLineFile(const ShsLineFile& f, int32_t lineTotal, CShsData& set) {
  const int32_t n = f.Count();
  if (n == 0 || lineTotal < 0) return 0;
  // Leaves 128 points of room beyond n, enough for the whole records copied below, which reach at
  // most n + 128.
  const int64_t top = int64_t{lineTotal} + n + kShsLinePairs;
  if (top > INT32_MAX) return 0;
  set.RedimPreserve_Line(static_cast<int32_t>(top));
  // Whole records as stored: the pairs after point n - 1 belong to no line
  // and are overwritten by the next file.
  const int64_t copy = std::min<int64_t>((int64_t{n} / kShsLinePairs + 1) * kShsLinePairs, f.PairCount());
  // With n = 200, copy is 256, or fewer when the file ends earlier.
  for (int64_t p = 0; p < copy; ++p)
    if (ShsLinePoint* out = set.Point(static_cast<int32_t>(lineTotal + p))) *out = f.Point(p);
  return n;
}

}  // namespace placestore
