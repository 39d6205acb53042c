/*
 * Parses a gettext catalogue held in memory into a map from message id to text. ReadMoFile loads
 * the whole file and hands it to ReadMo, whose small lambdas build on each other: raw reads four
 * bytes, u32 corrects their order and text fetches one string.
 */
#include "tools/mkdata/MoFile.h"

#include <fstream>
#include <sstream>

namespace mkdata {

std::map<std::string, std::string> ReadMo(const std::string& b) {
  if (b.size() < 20) throw MoError("message catalogue too short");
  auto raw = [&](size_t at) {
    if (at + 4 > b.size()) throw MoError("message catalogue runs past its end");
    uint32_t v = 0;
    // The cast to unsigned char keeps bytes from 0x80 up from sign-extending into the higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
  };
  const uint32_t magic = raw(0);
  bool swap;
  if (magic == 0x950412deu) swap = false;
  else if (magic == 0xde120495u) swap = true;
  else throw MoError("not a message catalogue");
  auto u32 = [&](size_t at) {
    const uint32_t v = raw(at);
    return swap ? __builtin_bswap32(v) : v;
  };
  const uint32_t n = u32(8), ids = u32(12), strs = u32(16);
  std::map<std::string, std::string> out;
  auto text = [&](uint32_t table, uint32_t i) {
    // Each table entry is 8 bytes, length then offset: with a table at 28, entry 2 starts at 44.
    const uint64_t at = static_cast<uint64_t>(table) + 8ull * i;
    const uint32_t len = u32(at), off = u32(at + 4);
    if (static_cast<uint64_t>(off) + len > b.size()) throw MoError("message runs past the end");
    std::string s = b.substr(off, len);
    const size_t nul = s.find('\0');  // plural forms: keep the first
    if (nul != std::string::npos) s.resize(nul);
    return s;
  };
  // emplace keeps the first text when two ids are equal after the cut at NUL.
  for (uint32_t i = 0; i < n; ++i) out.emplace(text(ids, i), text(strs, i));
  return out;
}

std::map<std::string, std::string> ReadMoFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw MoError("cannot open " + path.string());
  std::ostringstream s;
  s << f.rdbuf();
  return ReadMo(s.str());
}

}  // namespace mkdata
