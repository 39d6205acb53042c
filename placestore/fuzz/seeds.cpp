// Writes a few sound gazetteer inputs as seeds for the fuzz target, in its
// input form (two bytes of line-file length, a padding byte, the item
// file with its trailing zero blocks cut, the line file).
#include <filesystem>
#include <fstream>
#include <string>

#include "placestore/tests/GazFixture.h"

namespace fs = std::filesystem;

static void Put(const fs::path& dir, const std::string& name, std::string item, const std::string& line) {
  while (item.size() > 80 && item.compare(item.size() - 80, 80, std::string(80, '\0')) == 0) item.resize(item.size() - 80);
  std::string in;
  in += static_cast<char>(line.size() & 0xFF);
  in += static_cast<char>((line.size() >> 8) & 0xFF);
  in += '\0';  // even: padded to whole blocks
  in += item + line;
  std::ofstream(dir / name, std::ios::binary) << in;
}

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? argv[1] : "seeds";
  fs::create_directories(dir);
  {
    gazfix::ItemFile f;
    f.AddGroup(u"東京都", 3, 24, 13101);
    f.AddGroup(u"神奈川県", 2);
    Put(dir, "two-groups", f.Bytes(), "");
  }
  {
    gazfix::ItemFile f;
    f.AddGroup(u"川", 2, 201);
    f.entries[0].px = 0;
    f.entries[0].py = 3;
    f.entries[1].px = 4;
    f.entries[1].py = 5;
    Put(dir, "lines", f.Bytes(), gazfix::LineBytes({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}));
  }
  {
    gazfix::ItemFile f;
    f.AddGroup(u"多い", 301);
    Put(dir, "two-blocks", f.Bytes(), "");
  }
  return 0;
}
