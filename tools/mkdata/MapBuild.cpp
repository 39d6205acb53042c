/*
 * Builds the map files from the downloaded sources: coasts, lakes and borders go into ZARVO1,
 * relief into ZARVO2, municipal borders into ZARVO3, and each elevation tile gets a pair of coast
 * and relief. BuildMaps drives the work, collecting data in MapWriter objects that are written
 * once filled. Japan is handled apart from the rest of the world: its islands are removed from the
 * general land by comparing boxes, and its own coast is added as chapter 50. Tile t takes chapter
 * 51 + t for land and 101 + t for relief.
 */
#include "tools/mkdata/MapBuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "mapengine/CMapinUS.h"
#include "runtime/Cp932.h"
#include "mapengine/MapWriter.h"
#include "tools/mkdata/ChapterBuilder.h"
#include "tools/mkdata/GeoJson.h"
#include "tools/mkdata/NetCdf.h"
#include "tools/mkdata/RMaps.h"
#include "tools/mkdata/Relief.h"
#include "tools/mkdata/Shapefile.h"
#include "tools/mkdata/TopoJson.h"

namespace mkdata {

namespace style = mapengine::MapStyle;
using mapwriter::MapWriter;

namespace {

std::string Slurp(const std::filesystem::path& p) {
  // Binary mode keeps the bytes as they are, without translating line ends.
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TopoJson LoadTopo(const std::filesystem::path& p) { return TopoJson::Parse(Slurp(p)); }

// Boxes that merely touch count as overlapping.
bool Overlaps(const Box& a, const Box& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Compares boxes with some slack, because the same island may differ slightly between the land
// file and the countries file.
bool SameBox(const Box& a, const Box& b) {
  constexpr int32_t kSlack = 200;  // 0.02 degree
  return std::abs(a.x1 - b.x1) <= kSlack && std::abs(a.y1 - b.y1) <= kSlack &&
         std::abs(a.x2 - b.x2) <= kSlack && std::abs(a.y2 - b.y2) <= kSlack;
}

// outer and boxes run in parallel: boxes[i] belongs to outer[i], and AddTileLand relies on it. The
// holes are not tied to their polygons.
struct Land {
  std::vector<Ring> outer;
  std::vector<Box> boxes;
  std::vector<Ring> holes;
};

// The land polygons of a topology, without those that are one of the
// given islands (matched by their boxes).
Land LandOf(const TopoJson& t, const char* object, const std::vector<Box>& leaveOut) {
  Land l;
  for (const TopoGeometry& g : t.Object(object))
    for (const auto& poly : g.polygons) {
      if (poly.empty()) continue;
      // Unwrapped before the box is taken; a ring across the 180th meridian would otherwise get a
      // box round the whole globe.
      Ring r = Unwrap(t.RingOf(poly[0]));
      if (r.size() < 3) continue;
      const Box b = mapwriter::BoxOf(r);
      // Skipping an island here skips its holes as well.
      if (std::any_of(leaveOut.begin(), leaveOut.end(), [&](const Box& j) { return SameBox(b, j); }))
        continue;
      l.outer.push_back(std::move(r));
      l.boxes.push_back(b);
      for (size_t h = 1; h < poly.size(); ++h) {
        // Unwrap adds two points when a ring goes round a pole, so an unchanged size marks an
        // ordinary hole.
        Ring hole = t.RingOf(poly[h]);
        // A hole round a pole is the sphere's way of saying "all but this
        // cap"; in the plane it is no lake.
        if (hole.size() >= 3 && Unwrap(hole).size() == hole.size()) l.holes.push_back(std::move(hole));
      }
    }
  return l;
}

// The lakes of chapter 96: the outlines of the lake source (the first part
// of each polygon), and the holes of the land that none of them overlaps
// (without a lake source, the holes alone).
std::vector<Ring> Lakes(const std::filesystem::path& source, const std::vector<Ring>& holes) {
  std::vector<Ring> lakes;
  std::vector<Box> boxes;
  if (!source.empty()) {
    for (auto& polygon : ReadShapePolygons(source)) {
      if (polygon.empty() || polygon[0].size() < 3) continue;
      boxes.push_back(mapwriter::BoxOf(polygon[0]));
      lakes.push_back(std::move(polygon[0]));
    }
  }
  // Boxes decide, not outlines: a hole is dropped if its box so much as touches that of a source
  // lake, lest the same lake be drawn twice.
  for (const Ring& h : holes) {
    const Box b = mapwriter::BoxOf(h);
    if (std::none_of(boxes.begin(), boxes.end(), [&](const Box& l) { return Overlaps(b, l); }))
      lakes.push_back(h);
  }
  return lakes;
}

// The outer rings of one country (by its numeric id) and their boxes.
std::vector<Ring> CountryRings(const TopoJson& t, const std::string& id) {
  std::vector<Ring> out;
  for (const TopoGeometry& g : t.Object("countries"))
    if (g.id == id)
      for (const auto& poly : g.polygons)
        if (!poly.empty()) out.push_back(t.RingOf(poly[0]));
  return out;
}

std::vector<Box> BoxesOf(const std::vector<Ring>& rings) {
  std::vector<Box> b;
  for (const Ring& r : rings) b.push_back(mapwriter::BoxOf(r));
  return b;
}

// The Antarctic tile is cut into 40-degree sectors, so that no ring spans
// more of the globe than the other tiles do.
std::vector<Box> PartsOf(int t) {
  // Every tile but 27 is a single part. For tile 27, sector 0 runs from -180 to -140 degrees and
  // sector 8 from 140 to 180.
  if (t != 27) return {TileBox(t)};
  std::vector<Box> out;
  for (int s = 0; s < 9; ++s) out.push_back({-1800000 + 400000 * s, -900000, -1400000 + 400000 * s, -600000});
  return out;
}

int AddTileLand(MapWriter& w, int t, const Land& land) {
  const AreaStyle st = t == 27 ? AreaStyle{style::PolarOutline, style::PolarArea}
                               : AreaStyle{style::LandOutline, style::LandArea};
  int n = 0;
  for (const Box& part : PartsOf(t)) {
    // Unwrapped rings may reach past 180 degrees: take them a turn back too.
    std::vector<Ring> here;
    // Looks for land one turn further east and west and moves it back. The part from -1800000 to
    // -1400000, shifted by 3600000, finds land at 1850000 and puts it at -1750000.
    for (int32_t shift : {0, 3600000, -3600000}) {
      const Box b{part.x1 + shift, part.y1, part.x2 + shift, part.y2};
      for (size_t i = 0; i < land.outer.size(); ++i) {
        if (!Overlaps(land.boxes[i], b)) continue;
        Ring r = land.outer[i];
        for (Point& p : r) p.x -= shift;
        here.push_back(std::move(r));
      }
    }
    n += AddRings(w, 51 + t, here, st, &part);
  }
  return n;
}

// Borders: arcs shared by two countries.
std::vector<std::vector<Point>> Borders(const TopoJson& t) {
  // Maps each arc to the countries using it. A negative reference means the arc reversed, and ~ref
  // gives its index: -6 stands for arc 5. The set counts a country once, even if it uses an arc
  // twice.
  std::map<int, std::set<size_t>> users;
  const auto geoms = t.Object("countries");
  for (size_t g = 0; g < geoms.size(); ++g)
    for (const auto& poly : geoms[g].polygons)
      for (const auto& ring : poly)
        for (int ref : ring) users[ref < 0 ? ~ref : ref].insert(g);
  // An arc with a single user is coast, not a border, and is left out.
  std::vector<std::vector<Point>> out;
  for (const auto& [arc, who] : users)
    if (who.size() >= 2)
      for (auto& piece : SplitAtJumps(t.Arc(arc))) out.push_back(std::move(piece));
  return out;
}

bool Japanese(int t) { return t == 21 || t == 22 || t == 24 || t == 25; }

std::string TileName(int t) {
  const Box b = TileBox(t);
  const mapengine::CMapinUS us;
  // The tile is named after its centre, which stays clear of the edges shared with neighbouring
  // tiles.
  return runtime::ToUtf8(us.GetUsgsMapName(b.x1 + (b.x2 - b.x1) / 2, b.y1 + (b.y2 - b.y1) / 2));
}

void AddReliefOfTile(MapWriter& w, int c, const HeightGrid& g, int t, double step, double tol) {
  for (const Box& part : PartsOf(t)) AddRelief(w, c, g, part, step, tol);
}

// From 122 to 150 degrees east and from 24 to 46 degrees north.
const Box kJapanRelief{1220000, 240000, 1500000, 460000};

// Prefectures: land rings per prefecture, borders between prefectures,
// and the municipal borders (lines no polygon uses).
void AddPrefectures(const std::filesystem::path& base, MapWriter& first, MapWriter& third,
                    std::ostream& log) {
  const RMaps m = RMaps::Open(base);
  std::vector<int> prefOfPoly(m.polygons().size());
  // 0 marks a polygon whose name is no prefecture; it gets no outline.
  for (size_t p = 0; p < m.polygons().size(); ++p) prefOfPoly[p] = PrefectureOf(m.polygons()[p].name);
  // Indexed by prefecture number, 1 to 47; slot 0 stays empty.
  std::array<std::vector<Ring>, 48> land;
  std::vector<std::pair<Ring, int>> outlines;  // for finding the prefecture of a point
  for (size_t p = 0; p < m.polygons().size(); ++p) {
    const int k = prefOfPoly[p];
    if (k == 0) continue;
    Ring r = m.Outline(p);
    if (r.size() < 3) continue;
    // Copied here, before the ring is moved into land on the next line.
    outlines.emplace_back(r, k);
    land[k].push_back(std::move(r));
  }
  std::vector<Box> outlineBoxes;
  for (const auto& o : outlines) outlineBoxes.push_back(mapwriter::BoxOf(o.first));
  // Municipal borders name no polygon: a line belongs to the prefecture
  // its middle point lies in.
  auto prefAt = [&](Point p) {
    for (size_t i = 0; i < outlines.size(); ++i) {
      const Box& b = outlineBoxes[i];
      // The cheap box test spares most outlines the walk round their edges in Inside.
      if (p.x < b.x1 || p.x > b.x2 || p.y < b.y1 || p.y > b.y2) continue;
      if (Inside(outlines[i].first, p)) return outlines[i].second;
    }
    return 0;
  };
  // The number of a prefecture is also its chapter.
  for (int k = 1; k <= 47; ++k)
    AddRings(first, k, land[k], {style::PrefectureBorder, style::PrefectureBorder});
  const std::vector<int> uses = m.Uses();
  // The prefectures on the two sides of each line, from the polygons that
  // use it (the side numbers stored with a line are not polygon numbers).
  std::vector<std::array<int, 2>> sides(m.lines().size(), {0, 0});
  for (size_t p = 0; p < m.polygons().size(); ++p)
    for (int ref : m.polygons()[p].lines) {
      // References count from 1 and may be negative, hence abs and - 1. The first polygon with a
      // prefecture fills s[0], and later ones go to s[1].
      auto& s = sides[static_cast<size_t>(std::abs(ref)) - 1];
      (s[0] == 0 ? s[0] : s[1]) = prefOfPoly[p];
    }
  std::vector<std::vector<Point>> borders;
  std::array<std::vector<std::vector<Point>>, 48> municipal;
  size_t unplaced = 0;
  for (size_t i = 0; i < m.lines().size(); ++i) {
    const RMapLine& l = m.lines()[i];
    // A line used once is coast, and one between two polygons of the same prefecture is no
    // prefectural border.
    if (uses[i] >= 2 && sides[i][0] != sides[i][1]) borders.push_back(l.points);
    if (uses[i] == 0 && l.points.size() >= 2) {
      // With two points p0 and p1 are the ends, and the test point lies halfway between them.
      // Otherwise both are the same middle point: index 2 of 5.
      const Point& p0 = l.points[l.points.size() / 2 - (l.points.size() == 2 ? 1 : 0)];
      const Point& p1 = l.points[l.points.size() / 2];
      const int k = prefAt({p0.x + (p1.x - p0.x) / 2, p0.y + (p1.y - p0.y) / 2});
      if (k) municipal[k].push_back(l.points);
      else ++unplaced;
    }
  }
  // Chapter 48 follows the 47 chapters of the single prefectures.
  AddLines(first, 48, borders, style::PrefectureBorder);
  size_t mun = 0;
  for (int k = 1; k <= 47; ++k) {
    AddLines(third, k, municipal[k], style::MunicipalBorder);
    mun += municipal[k].size();
  }
  log << "maps: prefectures " << m.polygons().size() << " polygons, " << borders.size()
      << " border lines, " << mun << " municipal border lines (" << unplaced << " outside every prefecture left out)\n";
}

}  // namespace

int PrefectureOf(std::string_view name) {
  // The position in this table is the prefecture's number, so the order must not change; slot 0 is
  // the "none" that is returned for unknown names.
  static constexpr const char* kNames[48] = {
      "",          "hokkaido", "aomori",   "iwate",     "miyagi",    "akita",    "yamagata",
      "fukushima", "ibaraki",  "tochigi",  "gunma",     "saitama",   "chiba",    "tokyo",
      "kanagawa",  "niigata",  "toyama",   "ishikawa",  "fukui",     "yamanashi", "nagano",
      "gifu",      "shizuoka", "aichi",    "mie",       "shiga",     "kyoto",    "osaka",
      "hyogo",     "nara",     "wakayama", "tottori",   "shimane",   "okayama",  "hiroshima",
      "yamaguchi", "tokushima", "kagawa",  "ehime",     "kochi",     "fukuoka",  "saga",
      "nagasaki",  "kumamoto", "oita",     "miyazaki",  "kagoshima", "okinawa"};
  // Only the part before the first colon counts; without a colon find gives npos and the whole
  // name is taken.
  std::string key(name.substr(0, name.find(':')));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int k = 1; k <= 47; ++k)
    if (key == kNames[k]) return k;
  return 0;
}

void BuildMaps(const MapSources& src, const std::filesystem::path& out, std::ostream& log) {
  const TopoJson countries50 = LoadTopo(src.worldAtlas / "countries-50m.json");
  const TopoJson countries10 = LoadTopo(src.worldAtlas / "countries-10m.json");
  const std::vector<Ring> japan10 = CountryRings(countries10, "392");
  // Land is matched with boxes of its own scale: the 50m islands for the first file and the 10m
  // ones for the elevation tiles. Mixing the scales could exceed the slack of SameBox and leave
  // Japan in twice.
  const std::vector<Box> japanBoxes50 = BoxesOf(CountryRings(countries50, "392"));
  const std::vector<Box> japanBoxes10 = BoxesOf(japan10);
  // Japan's own land: the finer coast where it is at hand. The other
  // chapters leave out Natural Earth's islands of Japan either way.
  std::vector<Ring> japan = japan10;
  if (!src.japanCoast.empty()) {
    japan = CountryOutlines(Slurp(src.japanCoast), "JPN");
    // An empty result would otherwise yield maps without Japan, since its islands are taken out of
    // the general land regardless.
    if (japan.empty()) throw std::runtime_error("no Japan in " + src.japanCoast.string());
    size_t points = 0;
    for (const Ring& r : japan) points += r.size();
    log << "maps: Japan's coast " << japan.size() << " rings, " << points << " points\n";
  }

  // ---- the first file
  MapWriter first, third;
  const Land land50 = LandOf(LoadTopo(src.worldAtlas / "land-50m.json"), "land", japanBoxes50);
  AddRings(first, 50, japan, {style::LandOutline, style::LandArea});
  int rings = 0;
  for (int t = 0; t <= 27; ++t) rings += AddTileLand(first, t, land50);
  // The holes come from the 50m land, so lakes missing from the source still appear.
  const std::vector<Ring> lakes = Lakes(src.lakes, land50.holes);
  AddRings(first, 96, lakes, {style::Coast, style::SeaArea});
  AddLines(first, 99, Borders(countries50), style::NationalBorder);
  if (!src.prefectures.empty()) {
    AddPrefectures(src.prefectures, first, third, log);
  } else {
    log << "maps: no prefecture source; ch. 1..48 and the municipal borders are left empty\n";
  }
  first.Write(out / "mapdata" / "ZARVO1.MAP");
  // The third file gets its contents from AddPrefectures alone, so without that source it is not
  // written.
  if (!src.prefectures.empty()) third.Write(out / "mapdata" / "ZARVO3.MAP");
  log << "maps: ZARVO1 " << rings << " land rings, " << lakes.size() << " lakes\n";

  // ---- relief
  const HeightGrid e20 = HeightGrid::FromNetCdf(NetCdf::Open(src.etopo / "etopo20.cdf"), "ROSE");
  const HeightGrid e5 = HeightGrid::FromNetCdf(NetCdf::Open(src.etopo / "etopo5.cdf"), "ROSE");
  log << "relief: 20' grid " << e20.nx << " x " << e20.ny << " from " << e20.lon0 << ", " << e20.lat0
      << "; 5' grid " << e5.nx << " x " << e5.ny << " from " << e5.lon0 << ", " << e5.lat0 << "\n";
  MapWriter second;
  // The steps are in degrees and match the grids: 1/3 is 20 minutes, 1/12 is 5 minutes.
  for (int t = 0; t <= 27; ++t) AddReliefOfTile(second, 101 + t, e20, t, 1.0 / 3, 0);
  AddRelief(second, 129, e5, kJapanRelief, 1.0 / 12, 0);
  second.Write(out / "mapdata" / "ZARVO2.MAP");

  // ---- elevation tiles
  const Land land10 = LandOf(LoadTopo(src.worldAtlas / "land-10m.json"), "land", japanBoxes10);
  int tiles = 0;
  for (int t = 0; t <= 27; ++t) {
    // Unless all tiles are asked for, only the four Japanese ones are built.
    if (!src.allTiles && !Japanese(t)) continue;
    // Fresh writers for each tile: a takes the coasts, b the relief.
    MapWriter a, b;
    if (Japanese(t)) {
      // Each Japanese tile carries the whole of Japan, not just its own part, since LandOf has
      // left those islands out of land10.
      AddRings(a, 50, japan, {style::LandOutline, style::LandArea});
      AddRelief(b, 129, e5, kJapanRelief, 1.0 / 12, 0);
    }
    AddTileLand(a, t, land10);
    AddReliefOfTile(b, 101 + t, e5, t, 1.0 / 12, 0);
    mapwriter::WriteTilePair(out, TileName(t), a, b);
    ++tiles;
  }
  log << "maps: " << tiles << " elevation tile pairs\n";
}

}  // namespace mkdata
