#pragma once
// Builds small gazetteer files in memory for the reader's tests: item files
// with a header, group records and item entries placed where the format
// puts them, and line-point files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Cp932.h"

namespace gazfix {

struct Rec {
  std::u16string name, yomi;
  int32_t px = 0, py = 0;
  uint8_t kubun = 0, plevel = 0;
  int16_t vsize = 0;
  int32_t code = 0;
};

inline void Put32(std::string& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// A field of 32 bytes: the text in code page 932, then pad bytes.
inline std::string Field(const std::u16string& text, char pad = ' ') {
  std::string f = runtime::ToCp932(text).substr(0, 32);
  f.resize(32, pad);
  return f;
}

inline void PutRec(std::string& b, size_t at, const Rec& r, char pad = ' ') {
  b.replace(at, 32, Field(r.name, pad));
  b.replace(at + 32, 32, Field(r.yomi, pad));
  Put32(b, at + 64, r.px);
  Put32(b, at + 68, r.py);
  b[at + 72] = static_cast<char>(r.kubun);
  b[at + 73] = static_cast<char>(r.plevel);
  b[at + 74] = static_cast<char>(r.vsize & 0xFF);
  b[at + 75] = static_cast<char>((r.vsize >> 8) & 0xFF);
  Put32(b, at + 76, r.code);
}

struct Group {
  Rec rec;  // name, category (yomi), px..py entries, plevel, masks
};

// An item file: header (version, title, group records first..last), group
// records 1.., and entries from 0.
struct ItemFile {
  std::u16string version = u"Zarvov3.4";
  char versionPad = ' ';
  std::u16string title = u"テスト";
  std::vector<Rec> groups;    // group records 1, 2, ...
  std::vector<Rec> entries;   // entry 0, 1, ...
  int32_t firstGroup = 1;
  int32_t lastGroup = -1;     // -1: the number of groups

  // A group of n items named prefix + number, entries appended.
  void AddGroup(const std::u16string& name, int n, uint8_t kubun = 28, int32_t code = 0) {
    const int32_t first = static_cast<int32_t>(entries.size());
    for (int i = 0; i < n; ++i) {
      Rec r;
      r.name = name + runtime::FromCp932(std::to_string(i));
      r.yomi = u"よみ";
      r.px = 1390000 + i;
      r.py = 350000 + i;
      r.kubun = kubun;
      r.plevel = 3;
      r.code = code;
      entries.push_back(r);
    }
    Rec g;
    g.name = name;
    g.yomi = u"分類";
    g.px = first;
    g.py = first + n - 1;
    groups.push_back(g);
  }

  std::string Bytes() const {
    const size_t blocks = 1 + (entries.size() + 299) / 300;
    std::string b(blocks * 24000, '\0');
    Rec h;
    h.name = version;
    h.yomi = title;
    h.px = firstGroup;
    h.py = lastGroup >= 0 ? lastGroup : static_cast<int32_t>(groups.size());
    PutRec(b, 0, h, versionPad);
    for (size_t k = 0; k < groups.size(); ++k) PutRec(b, 80 * (k + 1), groups[k]);
    for (size_t e = 0; e < entries.size(); ++e) PutRec(b, 24000 * (e / 300 + 1) + 80 * (e % 300), entries[e]);
    return b;
  }
};

inline std::string LineBytes(const std::vector<std::pair<int32_t, int32_t>>& pts, int32_t storedCount = INT32_MIN) {
  const size_t records = 1 + (pts.size() + 127) / 128;
  std::string b(records * 1024, '\0');
  Put32(b, 0, storedCount != INT32_MIN ? storedCount : static_cast<int32_t>(pts.size()));
  for (size_t p = 0; p < pts.size(); ++p) {
    Put32(b, 1024 * (p / 128 + 1) + 8 * (p % 128), pts[p].first);
    Put32(b, 1024 * (p / 128 + 1) + 8 * (p % 128) + 4, pts[p].second);
  }
  return b;
}

inline void Write(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace gazfix
