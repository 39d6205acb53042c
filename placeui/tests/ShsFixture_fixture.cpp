/*
 * Builds the same kind of test data in two forms: a record store in memory and a binary item file.
 * MakeStore counts items and points, sizes the store, then fills it. WriteGazetteer builds 80-byte
 * records with Record and its Put helpers, then writes a block of 300 followed by the entries. In
 * both, items are numbered from 1 across all groups, and a group keeps just its first and last
 * number.
 */
#include "ShsFixture.h"

#include <algorithm>

#include "placestore/CShsItemk.h"

namespace fixture {

using placestore::CShsData;

std::unique_ptr<CShsData> MakeStore(int16_t slot, const std::vector<Grp>& groups) {
  auto store = std::make_unique<CShsData>();
  store->setTagno(slot);
  const bool builtIn = slot == 0;
  const std::size_t used = builtIn ? groups.size() : std::min<std::size_t>(groups.size(), 1);
  int32_t items = 0, points = 0;
  for (std::size_t g = 0; g < used; ++g)
    for (const It& it : groups[g].items) {
      ++items;
      // Points are counted whatever the item's kind, so this is an upper bound on what the line
      // branch below stores.
      points += static_cast<int32_t>(it.points.size());
    }
  const auto firstGroup = static_cast<int16_t>(builtIn ? 1 : 0);
  // With no groups the last number stays at the first: 1..1 for slot 0, 0..0 for a list set.
  const auto lastGroup = static_cast<int16_t>(firstGroup + std::max<int>(static_cast<int>(used) - 1, 0));
  store->RedimPreserve_Ken(lastGroup);
  store->RedimPreserve_Shs(items);
  store->RedimPreserve_Line(points);

  int32_t n = 0, point = 0;
  for (std::size_t g = 0; g < used; ++g) {
    const auto k = static_cast<int16_t>(firstGroup + static_cast<int>(g));
    placestore::ShsGroup& group = *store->Group(k);
    group.GrpName = groups[g].name;
    group.GrpInmap = groups[g].inmap;
    group.KenDisable = groups[g].disabled;
    // An empty group ends one below its start: after three items it gets 4..3.
    group.KenStasno = n + 1;
    for (const It& it : groups[g].items) {
      ++n;
      placestore::ShsItem& item = *store->Item(n);
      placestore::SetField(item.Name, it.name);
      placestore::SetField(item.Yomi, it.yomi);
      item.kubun = it.kind;
      item.plevel = it.level;
      item.code = it.code;
      item.vsize = it.size;
      item.px = it.x;
      item.py = it.y;
      // A line reuses px and py for its first and last point number, counted from 1. With three
      // points already stored, a line of two gets 4 and 5.
      if (placestore::ShsKind::IsLineKind(it.kind)) {
        item.px = point + 1;
        for (const Pt& p : it.points) {
          store->setLineno(++point);
          store->setLineX(p.x);
          store->setLineY(p.y);
        }
        item.py = point;
      }
      for (int16_t j = 0; j < 4; ++j)
        if (!it.texts[static_cast<std::size_t>(j)].empty()) store->Set_flink(n, j, it.texts[static_cast<std::size_t>(j)]);
    }
    group.KenEndsno = n;
  }
  store->SetKs(firstGroup, lastGroup, point);
  store->setReadOnly(builtIn);
  store->setSysFile(builtIn);
  return store;
}

}  // namespace fixture

#include <cstring>
#include <fstream>

#include "runtime/Cp932.h"

namespace fixture {

namespace {

// Pads with spaces or cuts to exactly 32 bytes, so the record keeps its length. The limit counts
// CP932 bytes, not characters.
void PutText(std::string& rec, std::size_t at, const ustring& text) {
  std::string b = runtime::ToCp932(text);
  b.resize(32, ' ');
  rec.replace(at, 32, b);
}
// Low byte first: 300 becomes 2C 01 00 00. The unsigned cast keeps negative values bit for bit.
void PutI32(std::string& rec, std::size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) rec[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
// Bytes 74 and 75 stay zero.
std::string Record(const ustring& name, const ustring& yomi, int32_t px, int32_t py, uint8_t kind = 0,
                   uint8_t level = 0, int32_t code = 0) {
  std::string rec(80, '\0');
  PutText(rec, 0, name);
  PutText(rec, 32, yomi);
  PutI32(rec, 64, px);
  PutI32(rec, 68, py);
  rec[72] = static_cast<char>(kind);
  rec[73] = static_cast<char>(level);
  PutI32(rec, 76, code);
  return rec;
}

}  // namespace

// Group g goes to record g + 1 of the first block, which leaves room for 299 groups.
void WriteGazetteer(const std::string& path, const ustring& title, const std::vector<GazGroup>& groups) {
  std::vector<std::string> block1(300, std::string(80, '\0'));
  std::vector<std::string> entries{Record(u"", u"", 0, 0)};  // entry 0
  block1[0] = Record(u"Zarvov3.4", title, 1, static_cast<int32_t>(groups.size()));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // Entry 0 is taken, so groups of two and three items get 1..2 and 3..5.
    const auto first = static_cast<int32_t>(entries.size());
    for (const It& it : groups[g].items) entries.push_back(Record(it.name, it.yomi, it.x, it.y, it.kind, it.level, it.code));
    block1[g + 1] = Record(groups[g].name, groups[g].folder, first, static_cast<int32_t>(entries.size()) - 1);
  }
  // Rounds up to whole blocks of 300 records: 6 entries become 300, 301 become 600.
  entries.resize((entries.size() + 299) / 300 * 300, std::string(80, '\0'));
  std::ofstream out(path, std::ios::binary);
  for (const auto& r : block1) out << r;
  for (const auto& r : entries) out << r;
}

}  // namespace fixture
