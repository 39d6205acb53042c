// Choosing and drawing the place names of a whole map at 1280 x 960
// pixels, in milliseconds per drawing: a world view and a Japan view of
// 10,000 generated places (prefectures, municipalities, wards, nations,
// world cities, lakes, mountains and rivers), or of the built-in gazetteer
// of the sample data folder when ZARVO_SAMPLE_DATA names it; with that
// folder also the whole frame (base map, names, map tools). Goals: names
// under 2 ms each, a whole frame under 10 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "composite/CMapShsNames.h"
#include "composite/COnMapLine.h"
#include "composite/tests/FakeControls.h"
#include "composite/tests/NamesScene.h"
#include "runtime/Cp932.h"
#ifdef ZARVO_BENCH_FRAME
#include "mapengine/tests/MapDrawRig.h"
#endif

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1280, kHeight = 960;
constexpr int32_t kDeg = 10000;

// ---- the places ---------------------------------------------------------------------------

fake::Item Place(uint8_t kind, uint8_t level, double lon, double lat, std::u16string name,
                 float size = 0) {
  fake::Item i;
  i.kind = kind;
  i.level = level;
  i.x = int32_t(lon * kDeg);
  i.y = int32_t(lat * kDeg);
  i.name = std::move(name);
  i.size = size;
  return i;
}

// 47 prefectures of about 130 places each, and 80 world regions of about
// 48 places: 10,000 in all.
void Generate(fake::DataSet& set) {
  std::mt19937 rng(18);
  std::uniform_real_distribution<double> u(0, 1);
  const std::u16string names[] = {u"東京都", u"横浜市", u"港区", u"八王子市", u"富士山",
                                  u"琵琶湖", u"川崎", u"大阪", u"名古屋", u"札幌"};
  auto name = [&] { return names[rng() % std::size(names)]; };
  for (int p = 0; p < 47; ++p) {
    const double cx = 130 + 15 * u(rng), cy = 31 + 14 * u(rng);
    std::vector<fake::Item> its;
    its.push_back(Place(21, 3, cx, cy, name()));
    for (int i = 0; i < 128; ++i) {
      const double x = cx + 1.2 * (u(rng) - 0.5), y = cy + 1.0 * (u(rng) - 0.5);
      const int r = int(rng() % 10);
      if (r < 3) its.push_back(Place(24, uint8_t(5 + rng() % 3), x, y, name()));
      else if (r < 7) its.push_back(Place(25, uint8_t(7 + rng() % 3), x, y, name()));
      else if (r < 9) its.push_back(Place(27, 8, x, y, name()));
      else its.push_back(Place(120, uint8_t(6 + rng() % 4), x, y, name(), float(500 + rng() % 3000)));
    }
    std::vector<std::pair<int32_t, int32_t>> river;
    for (int k = 0; k < 40; ++k)
      river.push_back({int32_t((cx - 0.5 + k * 0.025) * kDeg), int32_t((cy + 0.2 * std::sin(k * 0.3)) * kDeg)});
    its.push_back(set.Line(201, 6, river));
    set.AddGroup(u"県", 3, its);
  }
  for (int g = 0; g < 80; ++g) {
    const double cx = -170 + 340 * u(rng), cy = -55 + 125 * u(rng);
    std::vector<fake::Item> its;
    its.push_back(Place(52, uint8_t(rng() % 4), cx, cy, name()));
    for (int i = 0; i < 47; ++i) {
      const double x = cx + 20 * (u(rng) - 0.5), y = cy + 12 * (u(rng) - 0.5);
      const int r = int(rng() % 10);
      const uint8_t city = uint8_t(56 + rng() % 4);
      if (r < 6) its.push_back(Place(city, uint8_t(city - 55 + rng() % 3), x, y, name()));
      else if (r < 8) its.push_back(Place(101, uint8_t(4 + rng() % 6), x, y, name(), float(rng() % 5000)));
      else its.push_back(Place(105, uint8_t(1 + rng() % 4), x, y, name()));
    }
    set.AddGroup(u"世界", 0, its);
  }
}

// The built-in gazetteer files of the sample folder: 80-byte records, 300 a
// block of 24,000 bytes; block 1 the header and the groups.
struct Record {
  char name[32], yomi[32];
  int32_t px, py;
  uint8_t kind, level;
  int16_t size;
  int32_t code;
};
static_assert(sizeof(Record) == 80);

bool ReadGazetteer(const fs::path& file, fake::DataSet& set) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  const std::size_t records = bytes.size() / 80;
  if (records < 300) return false;
  auto at = [&](std::size_t r) {
    Record rec;
    std::memcpy(&rec, bytes.data() + r * 80, 80);
    return rec;
  };
  auto text = [](const char* s) {
    std::string b(s, strnlen(s, 32));
    while (!b.empty() && b.back() == ' ') b.pop_back();
    return runtime::FromCp932(b);
  };
  const Record head = at(0);
  const int16_t firstGroup = int16_t(head.px), lastGroup = int16_t(head.py);
  for (int16_t k = std::max<int16_t>(firstGroup, 1); k <= lastGroup && k < 300; ++k) {
    const Record g = at(std::size_t(k));
    std::vector<fake::Item> its;
    for (int32_t e = g.px; e <= g.py; ++e) {
      const std::size_t r = 300 * (std::size_t(e) / 300 + 1) + std::size_t(e) % 300;
      if (e < 0 || r >= records) break;
      const Record it = at(r);
      fake::Item i;
      i.kind = it.kind, i.level = it.level, i.x = it.px, i.y = it.py, i.code = it.code;
      i.size = (it.kind == 101 || it.kind == 102) ? it.size / 100.0f : it.size;
      if (i.kind >= 201 && i.kind <= 214) i.kind = 0;  // no line-point files here
      i.name = text(it.name);
      i.yomi = text(it.yomi);
      its.push_back(i);
    }
    set.AddGroup(text(g.name), g.level, its);
  }
  return true;
}

// The map's in-map test: a box of longitudes and latitudes around the view.
class MapBox : public composite::CMapShsNames::MapControl {
 public:
  int32_t west = 0, east = 0, south = 0, north = 0;
  bool In(int32_t x, int32_t y, int16_t w) const {
    const int64_t s = int64_t(x) + int64_t(w) * 3600000;
    return west < s && s < east && south < y && y < north;
  }
  void Inmaps(int32_t lsu, const std::vector<int32_t>& px, const std::vector<int32_t>& py,
              int16_t w, std::vector<int16_t>& inm) override {
    inm.resize(std::size_t(lsu));
    for (int32_t i = 0; i < lsu; ++i) inm[i] = In(px[i], py[i], w) ? -1 : 0;
  }
  bool InmapAny(int32_t lsu, const std::vector<int32_t>& px, const std::vector<int32_t>& py,
                int16_t w) override {
    for (int32_t i = 0; i < lsu; ++i)
      if (In(px[i], py[i], w)) return true;
    return false;
  }
  void setMapremake(int16_t) override {}
};

// A renderer on a 1280 x 960 picture with the test palette.
class Scene : public rig::Scene {
 public:
  Scene() : rig::Scene(kWidth, kHeight) {}
  void Start() {
    Wire();
    std::array<int16_t, 251> mpshu{};
    const std::pair<int, int16_t> parts[] = {
        {21, rig::PREF}, {24, rig::CITY}, {25, rig::CITY}, {27, rig::WARD}, {52, rig::NATION},
        {56, rig::CITY1}, {57, rig::CITY}, {58, rig::CITY}, {59, rig::CITY}, {101, rig::LAKE},
        {105, rig::PREF}, {120, rig::YAMA}, {121, rig::YAMA3D}, {201, rig::RIVER}};
    for (auto [k, p] : parts) mpshu[std::size_t(k)] = p;
    if (const char* dir = std::getenv("ZARVO_SAMPLE_DATA")) {
      for (const char* f : {"pname/japan1.dat", "pname/world1.dat"})
        if (!ReadGazetteer(fs::path(dir) / f, gn.sets[0])) std::fprintf(stderr, "cannot read %s\n", f);
    } else {
      Generate(gn.sets[0]);
    }
    names = std::make_unique<composite::CMapShsNames>(gn, box, mirror, mk);
    names->setMpshu(mpshu);
    names->setMappic(&pic);
    names->setStartUp(true);
  }
  void View(int16_t zuho, double lon, double lat, float bai, double halfLon, double halfLat) {
    mirror.Make_LpxProperty(0, zuho, kWidth / 2, kHeight / 2, int32_t(lon * kDeg), int32_t(lat * kDeg),
                            bai, 0, 0, 15, 15, 0, 0, 0, 0);
    box.west = int32_t((lon - halfLon) * kDeg), box.east = int32_t((lon + halfLon) * kDeg);
    box.south = int32_t((lat - halfLat) * kDeg), box.north = int32_t((lat + halfLat) * kDeg);
    bai_ = bai;
  }
  void DrawNames() { names->MapHyojiSubBaseMaked(0, 0, bai_, 0, rig::kSky, rig::kCoast, rig::kLand, rig::kSea); }
  size_t Chosen() const { return names->Chosen().size(); }
  // The names go onto another picture (the base map's), or back onto the
  // scene's own.
  void DrawOn(platform::PictureBox& map) {
    map.setFontTransparent(true);
    map.setFontName(u"IPAゴシック");
    map.setFontSize(9);
    names->setMappic(&map);
    mk.setMappic(&map);
  }
  void DrawOnOwn() { DrawOn(pic); }
  geo::CLhtPic& Mirror() { return mirror; }
  float Bai() const { return bai_; }
  size_t Places() { return gn.sets[0].items.size(); }

 private:
  fake::PlaceNames gn;
  geo::CLhtPic mirror;
  MapBox box;
  std::unique_ptr<composite::CMapShsNames> names;
  float bai_ = 0;
};

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    s->Start();
    return s;
  }();
  return *scene;
}

void Run(benchmark::State& state, const char* picture, int16_t zuho, double lon, double lat, float bai,
         double hx, double hy) {
  Scene& s = TheScene();
  s.View(zuho, lon, lat, bai, hx, hy);
  for (auto _ : state) s.DrawNames();
  // The names of the last drawing, for people to look at.
  s.pic.Cls();
  s.DrawNames();
  s.Save(s.pic, picture);
  state.counters["places"] = double(s.Places());
  state.counters["names"] = double(s.Chosen());
}

// The world: the equidistant cylindrical map of the whole Earth.
void BM_NamesWorld(benchmark::State& state) {
  Run(state, "bench-names-world.bmp", 7, 0, 0, 10000, 180, 90);
}
// Japan: the azimuthal map around Honshu, some 12 degrees either side.
void BM_NamesJapan(benchmark::State& state) {
  Run(state, "bench-names-japan.bmp", 1, 137, 37, 700, 12, 9);
}

BENCHMARK(BM_NamesWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NamesJapan)->Unit(benchmark::kMillisecond);

#ifdef ZARVO_BENCH_FRAME
// The map tools' conversions, from the names' view of the picture.
struct Tools : composite::COnMapLine::Events {
  Scene& s;
  explicit Tools(Scene& scene) : s(scene) {}
  void GetMappara(float& bai, int32_t& psmx, int32_t& psmy) override {
    bai = s.Bai();
    psmx = kWidth / 2;
    psmy = kHeight / 2;
  }
  void PICXYtoLHT(int32_t& px, int32_t& py) override { s.Mirror().PicXYtoLht(px, py); }
  void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) override {
    ret = s.Mirror().LHTtoPPXY1(px, py, picprn);
  }
};

maptest::Rig* TheMap() {
  static std::unique_ptr<maptest::Rig> rig = []() -> std::unique_ptr<maptest::Rig> {
    const char* dir = std::getenv("ZARVO_SAMPLE_DATA");
    if (!dir || !*dir) return nullptr;
    return std::make_unique<maptest::Rig>(dir, kWidth, kHeight);
  }();
  return rig.get();
}

// One frame: base map, names, map tools, all on the base map's picture.
void Frame(benchmark::State& state, const char* picture, int32_t cx, int32_t cy, float bai, double hx, double hy) {
  maptest::Rig* map = TheMap();
  if (!map) {
    state.SkipWithError("ZARVO_SAMPLE_DATA names no sample data folder");
    return;
  }
  Scene& s = TheScene();
  map->View(0, cx, cy, bai);
  s.View(0, cx / double(kDeg), cy / double(kDeg), bai, hx, hy);
  s.DrawOn(map->pic);
  Tools conv(s);
  composite::COnMapLine tools(&conv);
  tools.setMappic(&map->pic);
  tools.setSbnowx(cx);
  const int32_t px[] = {1397670, 1355023, 1413544, 1397670}, py[] = {356814, 346937, 430621, 356814};
  const runtime::ustring stops[] = {u"東京", u"大阪", u"札幌", u"東京"};
  // The drawing in the program's order: the layers with AutoRedraw on,
  // the names and then the map tools' overlays at the base map's notice
  // (before the drawing is finished and AutoRedraw goes off again), each
  // circle with the transparent fill style the tools set for it: the map
  // drawing leaves the fill style solid, and a circle drawn under it is a
  // filled disc.
  auto draw = [&] {
    const geo::CMpm& m = map->mpm;
    map->pic.setBackColor(map->comm.Pal().Get_col(mapengine::CMapComm::SEA));
    if (!map->comm.Maphyoji_PicA(0)) return;
    map->in.SetInmapUsgs(map->lpx.psmx(), map->lpx.psmy(), map->lpx.Get_w123mode() ? -1 : 0);
    map->in.InmapDataset2(map->lpx.psmx(), map->lpx.psmy(), map->lpx.bai(), map->lpx.sbnowx(),
                          map->lpx.sbnowy(), map->lpx.Zarja(), m.bai());
    map->make.Maphyoji_PicA1(1, 0, map->comm.Pal().palfname());
    map->make.Maphyoji_PicA2(m.bai(), 0, 0);
    s.DrawNames();
    map->pic.setFillStyle(platform::vbFSTransparent);
    map->pic.setFontSize(10);
    tools.KyohoLine(px[0], py[0], 50, 0x00A000, 2, 1);
    tools.EWNSLine(px[0], py[0], 30, 0xFF0000, 2);
    tools.NitenLineKyoho(px, py, stops, 0x0000FF, 2);
    map->comm.Maphyoji_PicB();
  };
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  s.Save(map->pic, picture);
  s.DrawOnOwn();
  state.counters["names"] = double(s.Chosen());
}

void BM_FrameJapan(benchmark::State& state) {
  Frame(state, "bench-frame-japan.bmp", 1383000, 367000, 700, 12, 9);
}
void BM_FrameTokyoBay(benchmark::State& state) {
  Frame(state, "bench-frame-tokyo-bay.bmp", 1398000, 354000, 40, 0.7, 0.5);
}
BENCHMARK(BM_FrameJapan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTokyoBay)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
