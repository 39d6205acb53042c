#pragma once
// A small data folder for starting the whole atlas: three map files with
// a coast around Japan, a gazetteer with Tokyo and two places named Osaka, the palettes and
// system files of the sample folder, the marker file. Broken() writes a first map file that is
// not a map file at all.
#include <filesystem>
#include <fstream>
#include <vector>

#include "mapengine/MapWriter.h"
#include "placestore/tests/GazFixture.h"
#include "tools/mkdata/DataTexts.h"

namespace atlasfix {

constexpr int32_t kTokyoX = 1397667, kTokyoY = 356894;
constexpr int32_t kOsakaX = 1355022, kOsakaY = 346937;

inline std::vector<mapwriter::Point> Run(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<mapwriter::Point> p;
  for (int i = 0; i <= 20; ++i) p.push_back({x1 + (x2 - x1) * i / 20, y1 + (y2 - y1) * i / 20});
  return p;
}

inline void Write(const std::filesystem::path& d) {
  namespace St = mapengine::MapStyle;
  mapwriter::MapWriter one, two, three;
  one.AddEntry(51 + 22, one.AddItem(St::LandOutline, Run(1300000, 300000, 1450000, 420000)), 1);
  one.AddEntry(51 + 22, one.AddItem(St::LandOutline, Run(1300000, 420000, 1450000, 300000)), 1);
  two.AddChapter(101 + 22);
  three.AddChapter(13);
  one.Write(d / "mapdata" / "ZARVO1.MAP");
  two.Write(d / "mapdata" / "ZARVO2.MAP");
  three.Write(d / "mapdata" / "ZARVO3.MAP");
  // Palettes, the system link list and the marker file, as the sample folder has them.
  mkdata::WriteFixedFiles(d);

  gazfix::ItemFile f;
  f.title = u"日本";
  auto item = [](std::u16string n, std::u16string y, int32_t x, int32_t yy, uint8_t k) {
    gazfix::Rec r;
    r.name = n, r.yomi = y, r.px = x, r.py = yy, r.kubun = k, r.plevel = 1;
    return r;
  };
  f.entries = {item(u"", u"", 0, 0, 0), item(u"東京", u"とうきょう", kTokyoX, kTokyoY, 28),
               item(u"大阪市", u"おおさかし", kOsakaX, kOsakaY, 24),
               item(u"大阪府", u"おおさかふ", kOsakaX + 300, kOsakaY - 200, 22)};
  gazfix::Rec group;
  group.name = u"日本", group.yomi = u"全国", group.px = 1, group.py = 3, group.code = 1;
  f.groups = {group};
  gazfix::Write(d / "pname" / "japan1.dat", f.Bytes());
}

inline void Broken(const std::filesystem::path& d) {
  Write(d);
  std::ofstream(d / "mapdata" / "ZARVO1.MAP", std::ios::binary | std::ios::trunc) << "not a map file at all";
}

}  // namespace atlasfix
