// libFuzzer target for the gazetteer reader: any bytes, split into an item
// file and a line-point file, loaded into a data set the way the built-in
// gazetteer is loaded, then walked the way the searches and drawers walk
// it. Sanitizers catch every read or write outside the bytes or the set.
//
// The first two bytes give the length of the line file at the end; the
// item file is padded to whole 24,000-byte blocks when the third byte is
// even, so short inputs reach the group and item records.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>

#include "placestore/CShsData.h"
#include "placestore/ShsSysFile.h"

using namespace placestore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t lineLen = std::min<size_t>(size - 3, data[0] | (data[1] << 8));
  const bool pad = (data[2] & 1) == 0;
  std::string item(reinterpret_cast<const char*>(data) + 3, size - 3 - lineLen);
  const std::string line(reinterpret_cast<const char*>(data) + size - lineLen, lineLen);
  if (pad) item.resize((item.size() / kShsBlockBytes + 1) * kShsBlockBytes, '\0');

  CShsData set;
  ShsGroupTexts texts;
  int32_t lineTotal = 0;
  int16_t G = 0;
  int32_t S = 0;
  // Twice, as two files of one load: the offsets carry over.
  for (int pass = 0; pass < 2; ++pass) {
    const ShsItemFile f(item);
    if (!f.VersionOk()) (void)f.VersionText();
    const ShsItemLoad r = LoadItemFile(f, G, S, lineTotal, u"japan1.dat", set, &texts);
    lineTotal += LoadLineFile(ShsLineFile(line), lineTotal, set);
    if (!r.ok()) break;
    G = static_cast<int16_t>(G + r.lastRecord);
    S = NextItemOffset(r.endItem);
  }
  set.SetKs(1, G, lineTotal);

  volatile int64_t sum = 0;
  for (int32_t k = set.GrpSta(); k <= set.Grpend(); ++k) {
    const int16_t g = static_cast<int16_t>(k);
    const int64_t from = set.Get_KenStasno(g), to = set.Get_KenEndsno(g);
    // The walk of a group is bounded by the items the set holds.
    for (int64_t n = std::max<int64_t>(from, 0); n <= to && n <= set.ShsUbound(); ++n) {
      const int32_t i = static_cast<int32_t>(n);
      sum = sum + set.Get_Shspx(i) + set.Get_Shspy(i) + set.Get_Shsname(i).size() + set.Get_Shsname_s(i).size();
      if (set.IsLine(i)) {
        const int32_t pmax = std::min<int32_t>(set.LinePointmax(i), 4096);
        for (int32_t j = 0; j <= pmax; ++j) sum = sum + set.Get_LineX(i, j) - set.Get_LineY(i, j);
      }
    }
    sum = sum + set.Get_GrpName(g).size() + set.Get_GrpNo_Sno(static_cast<int32_t>(to));
  }
  sum = sum + set.Codeshsno(13101);
  return 0;
}
