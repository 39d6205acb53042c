/*
 * Collects groups of place items in memory and lays them out as fixed-size little-endian records,
 * with line points gathered in one array that becomes a second file. Groups are added first, then
 * filled through the returned reference or AddLine. Bytes writes each group's items before its
 * record, because that record needs their entry range, smallest level and sheet masks. CpField
 * fits the texts to their fields, and Write saves the finished bytes.
 */
#include "tools/mkdata/Gazetteer.h"

#include <algorithm>
#include <stdexcept>

#include "mapengine/CMapinUS.h"
#include "runtime/Cp932.h"
#include "mapengine/MapWriter.h"

namespace mkdata {

namespace {

// Bytes 0xA1 to 0xDF lie between the two ranges because they are single-byte katakana in code page
// 932, so CpField steps over them one at a time.
bool LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void Put32(std::string& out, size_t at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, size_t at, int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  out[at] = static_cast<char>(u & 0xFF);
  out[at + 1] = static_cast<char>(u >> 8);
}

// CpField answers exactly 32 bytes for each text, so the two copies fill offsets 0 to 63 and stop
// short of px. The buffer must already reach at + 80.
void PutRecord(std::string& out, size_t at, const std::u16string& name,
               const std::u16string& reading, int32_t px, int32_t py, uint8_t kubun,
               uint8_t plevel, int16_t vsize, int32_t code) {
  const std::string n = CpField(name), r = CpField(reading);
  std::copy(n.begin(), n.end(), out.begin() + static_cast<long>(at));
  std::copy(r.begin(), r.end(), out.begin() + static_cast<long>(at + 32));
  Put32(out, at + 64, px);
  Put32(out, at + 68, py);
  out[at + 72] = static_cast<char>(kubun);
  out[at + 73] = static_cast<char>(plevel);
  Put16(out, at + 74, vsize);
  Put32(out, at + 76, code);
}

bool IsLineKind(uint8_t k) { return k >= 201 && k <= 214; }

}  // namespace

std::string CpField(std::u16string_view text, size_t width) {
  const std::string b = runtime::ToCp932(text);
  size_t keep = 0;
  for (size_t i = 0; i < b.size();) {
    const size_t len = (LeadByte(static_cast<unsigned char>(b[i])) && i + 1 < b.size()) ? 2 : 1;
    // With width 32 and 31 bytes taken, a double-byte character would end at 33, so the loop stops
    // and the last byte becomes a blank.
    if (i + len > width) break;
    i += len;
    keep = i;
  }
  std::string out = b.substr(0, keep);
  out.resize(width, ' ');
  return out;
}

SheetMasks MasksOf(const std::vector<Point>& positions) {
  SheetMasks m;
  const mapengine::CMapinUS us;
  uint32_t first = 0;
  uint16_t second = 0;
  for (const Point& p : positions) {
    int32_t x = p.x, y = p.y;
    const int s = us.Get_Usgsno(x, y);
    // Sheet 30 sets bit 0 of second and sheet 45 bit 15; a number outside both ranges, such as 28,
    // sets no bit.
    if (s >= 0 && s <= 27) first |= 1u << s;
    else if (s >= 30 && s <= 45) second = static_cast<uint16_t>(second | (1u << (s - 30)));
  }
  m.first = static_cast<int32_t>(first);
  m.second = static_cast<int16_t>(second);
  return m;
}

GazGroup& GazetteerFile::AddGroup(std::u16string name, std::u16string folder) {
  groups_.push_back({std::move(name), std::move(folder), {}});
  return groups_.back();
}

void GazetteerFile::AddLine(GazGroup& g, GazItem item, const std::vector<Point>& points) {
  if (points.empty()) return;
  // Numbers run on across the groups of the file: with 10 points stored, a line of 5 gets px 10
  // and py 14. Both must be taken before the insert, which changes the size.
  item.px = static_cast<int32_t>(linePoints_.size());
  item.py = static_cast<int32_t>(linePoints_.size() + points.size() - 1);
  item.maskAt = points.front();
  linePoints_.insert(linePoints_.end(), points.begin(), points.end());
  g.items.push_back(std::move(item));
}

size_t GazetteerFile::ItemCount() const {
  size_t n = 0;
  for (const GazGroup& g : groups_) n += g.items.size();
  return n;
}

std::string GazetteerFile::Bytes() const {
  std::vector<const GazGroup*> groups;
  for (const GazGroup& g : groups_)
    if (!g.items.empty()) groups.push_back(&g);
  if (groups.size() > kGazMaxGroups) throw std::length_error("more than 299 groups in one file");
  const size_t items = ItemCount();
  const size_t blocks = 1 + (items + kGazBlockRecords - 1) / kGazBlockRecords;
  std::string out(blocks * kGazBlock, '\0');
  PutRecord(out, 0, std::u16string(kGazVersion.begin(), kGazVersion.end()), title_, 1,
            static_cast<int32_t>(groups.size()), 0, 0, 0, 0);
  size_t e = 0;
  for (size_t k = 0; k < groups.size(); ++k) {
    const GazGroup& g = *groups[k];
    std::vector<Point> at;
    int level = 100;
    const size_t first = e;
    for (const GazItem& it : g.items) {
      // Entry 299 fills the last record of the first item block; entry 300 starts the next one at
      // byte 48,000.
      PutRecord(out, kGazBlock * (e / kGazBlockRecords + 1) + kGazRecord * (e % kGazBlockRecords),
                it.name, it.reading, it.px, it.py, it.kubun, it.plevel, it.vsize, it.code);
      // A line item's px and py are point numbers, so its mask uses the position saved by AddLine.
      at.push_back(IsLineKind(it.kubun) ? it.maskAt : Point{it.px, it.py});
      level = std::min<int>(level, it.plevel);
      ++e;
    }
    if (level == 20) level = 0;
    const SheetMasks m = MasksOf(at);
    PutRecord(out, kGazRecord * (k + 1), g.name, g.folder, static_cast<int32_t>(first),
              static_cast<int32_t>(e - 1), 0, static_cast<uint8_t>(level), m.second, m.first);
  }
  return out;
}

std::string GazetteerFile::LineBytes() const {
  if (linePoints_.empty()) return {};
  const size_t n = linePoints_.size();
  // One count record, then whole records of points: 128 points give 2 records in all, 129 give 3.
  const size_t records = 1 + (n + 127) / 128;
  std::string out(records * kLineRecord, '\0');
  Put32(out, 0, static_cast<int32_t>(n));
  for (size_t p = 0; p < n; ++p) {
    const size_t at = kLineRecord * (p / 128 + 1) + 8 * (p % 128);
    Put32(out, at, linePoints_[p].x);
    Put32(out, at + 4, linePoints_[p].y);
  }
  return out;
}

void GazetteerFile::Write(const std::filesystem::path& path) const {
  mapwriter::WriteFile(path, Bytes());
  if (!HasLines()) return;
  std::filesystem::path lines = path;
  lines.replace_filename(path.stem().string() + "L" + path.extension().string());
  mapwriter::WriteFile(lines, LineBytes());
}

}  // namespace mkdata
