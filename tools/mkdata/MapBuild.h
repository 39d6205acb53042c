#pragma once
// MapBuild: the map files and elevation tiles of the sample data folder.
//
//  ZARVO1.MAP  ch. 1..47  each prefecture's land as rings (when the
//                         prefecture source is there)
//              ch. 48     prefecture borders
//              ch. 50     Japan's land in detail (from the coast source
//                         when there is one)
//              ch. 51..78 the land of tiles 0..27, cut to the tiles
//                         (Antarctica in 40-degree sectors); Japan's own
//                         islands are left to ch. 50
//              ch. 96     lakes (from the lake source when there is one)
//                         and inland seas (the holes of the land)
//              ch. 99     national borders
//  ZARVO2.MAP  ch. 101..128 the relief classes of tiles 0..27, ch. 129
//              Japan's relief in detail
//  ZARVO3.MAP  ch. 1..47  municipal borders of each prefecture (when the
//              prefecture source is there)
//  SE\<tile>a.dat  ch. 51+T: the tile's land in detail (+ ch. 50 in the
//                  four tiles around Japan)
//  SE\<tile>b.dat  ch. 101+T: the tile's relief in detail (+ ch. 129 in the
//                  four tiles around Japan)
#include <filesystem>
#include <iosfwd>

namespace mkdata {

struct MapSources {
  std::filesystem::path worldAtlas;  // land-50m.json, land-10m.json, countries-50m.json, countries-10m.json
  std::filesystem::path etopo;       // etopo5.cdf, etopo20.cdf
  std::filesystem::path prefectures;  // base of japan.L/.G/.N; empty: none
  std::filesystem::path lakes;        // a shapefile of lake polygons; empty: none
  // A GeoJSON of the countries' coasts for Japan's land (ch. 50); empty:
  // Natural Earth's (countries-10m.json).
  std::filesystem::path japanCoast;
  bool allTiles = true;               // false: only the four tiles around Japan
};

void BuildMaps(const MapSources& src, const std::filesystem::path& out, std::ostream& log);

// The prefecture number (1..47, JIS order) of an English prefecture name
// ("Hokkaido", "NARA", "Tokyo:Oshima"); 0 when unknown.
int PrefectureOf(std::string_view name);

}  // namespace mkdata
