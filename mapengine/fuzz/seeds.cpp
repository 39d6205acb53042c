// Writes a few sound map files as seeds for the fuzz target, with their
// trailing zero padding cut off (the target pads inputs again).
#include <filesystem>
#include <string>
#include <vector>

#include "mapengine/MapWriter.h"

namespace MapStyle = mapengine::MapStyle;
using mapwriter::MapWriter;
using mapwriter::Point;

// Drops the zero tail in whole blocks of 8 bytes, so up to 7 trailing zero bytes can remain, and a
// file of 8 bytes or fewer is left as it is.
static void Put(const std::filesystem::path& dir, const std::string& name, const MapWriter& w) {
  std::string b = w.Bytes();
  while (b.size() > 8 && b.compare(b.size() - 8, 8, std::string(8, '\0')) == 0) b.resize(b.size() - 8);
  mapwriter::WriteFile(dir / name, b);
}

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "seeds";
  {
    MapWriter w;
    const int32_t a = w.AddItem(MapStyle::LandOutline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Runs from the outline's last point, (0, 10), back to its first, (0, 0), closing the ring the
    // outline leaves open.
    const int32_t b = w.AddItem(MapStyle::LandArea, {{0, 10}, {0, 0}});
    w.AddEntry(51, a, 1);
    w.AddEntry(51, b, 11);
    w.AddEntry(51, w.BreakItem(), 9);
    w.AddEntry(99, w.AddItem(MapStyle::NationalBorder, {{1, 1}, {2, 2}, {3, 3}}), 0);
    Put(dir, "ring", w);
  }
  {
    MapWriter w;
    std::vector<Point> pts;
    for (int i = 0; i < 300; ++i) pts.push_back({i * 100, i * 50});
    const int32_t h = w.AddItem(MapStyle::Coast2, pts);
    // One item is shared by 17 entries, c = 1, 9, ... 129; the last argument wraps at 20, so c =
    // 25 passes 5.
    for (int c = 1; c <= 129; c += 8) w.AddEntry(c, h, c % 20);
    Put(dir, "shared", w);
  }
  return 0;
}
