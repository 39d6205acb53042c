// The whole converter on small real fixtures (Natural Earth 1:110m land and
// countries, a GeoNames extract, part of the local-government code list)
// and a synthetic relief grid: every file of the data folder is written,
// the map engine reads and draws it, and the gazetteer is what the
// place-name store expects. The drawn map is saved beside the build for
// people to look at (sample-world.bmp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <climits>
#include <fstream>
#include <sstream>

#include "CdfFixture.h"
#include "ShapeFixture.h"
#include "mapengine/CMapinUS.h"
#include "mapengine/MapFile.h"
#include "runtime/Cp932.h"
#include "tools/mkdata/DataTexts.h"
#include "tools/mkdata/MapBuild.h"
#include "tools/mkdata/MapPicture.h"
#include "tools/mkdata/Places.h"
#include "tools/mkdata/TopoJson.h"

namespace mkdata {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
void Put(const fs::path& p, const std::string& b) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << b;
}

// A gettext catalogue of the Japanese names the fixtures need.
std::string NamesJa() {
  const std::vector<std::pair<std::string, std::string>> m = {
      {"1816670", "北京市"}, {"1835848", "ソウル特別市"}, {"1848354", "横浜市"},
      {"1850147", "東京都"}, {"1860827", "鹿児島市"},   {"2643743", "ロンドン"},
      {"2988507", "パリ"},   {"3448439", "サンパウロ"}, {"5128581", "ニューヨーク"},
      {"BR", "ブラジル連邦共和国"}, {"CN", "中国"}, {"FR", "フランス共和国"},
      {"GB", "英国"},        {"JP", "日本"},           {"JP.19", "神奈川県"},
      {"JP.40", "東京都"},   {"KR", "韓国"},
      // As the catalogue has it: the list form "Korea, Democratic People's
      // Republic of" put into Japanese word for word.
      {"KP", "韓国、朝鮮民主主義人民共和国"},           {"US", "アメリカ"}};
  std::string b, texts;
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  const uint32_t n = static_cast<uint32_t>(m.size());
  for (uint32_t v : {0x950412deu, 0u, n, 28u, 28 + 8 * n, 0u, 0u}) put(v);
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& kv : m) {
      const std::string& s = pass ? kv.second : kv.first;
      put(static_cast<uint32_t>(s.size()));
      put(28 + 16 * n + static_cast<uint32_t>(texts.size()));
      texts += s + '\0';
    }
  return b + texts;
}

class SampleData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder per test process: ctest runs the cases side by side.
    root_ = fs::path(ZARVO_BINARY_DIR) / ("mkdata-sample-test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path src = root_ / "src", data = fs::path(ZARVO_TEST_DATA);
    for (const char* res : {"50m", "10m"}) {
      fs::create_directories(src / "world-atlas");
      fs::copy_file(data / "land-110m.json", src / "world-atlas" / (std::string("land-") + res + ".json"));
      fs::copy_file(data / "countries-110m.json", src / "world-atlas" / (std::string("countries-") + res + ".json"));
    }
    // Relief: Japan's main islands at 700 m, a 2,500 m block in the middle.
    const std::string cdf = testing::HeightCdf(0, 1, 360, -90, 1, 181, [](double lon, double lat) {
      if (lon >= 136 && lon <= 139 && lat >= 35 && lat <= 37) return 2500.0f;
      if (lon >= 131 && lon <= 141 && lat >= 33 && lat <= 40) return 700.0f;
      return -1000.0f;
    });
    Put(src / "etopo" / "etopo5.cdf", cdf);
    Put(src / "etopo" / "etopo20.cdf", cdf);
    Put(src / "geonames" / "geonames-ja.mo", NamesJa());
    // Two lakes: one like Biwa, one like Baikal.
    Put(src / "lakes" / "lakes.shp",
        ::testing::ShapeFile({{{{135.9, 35.0}, {136.2, 35.1}, {136.25, 35.4}, {136.0, 35.45}}},
                            {{{104.0, 51.5}, {110.0, 55.0}, {109.0, 55.8}, {103.8, 52.0}}}}));
    // Japan's coast: one island of it and one of Korea.
    Put(src / "geo-maps" / "coast.geo.json",
        R"({"type":"FeatureCollection","features":[)"
        R"({"type":"Feature","properties":{"A3":"JPN"},"geometry":{"type":"Polygon","coordinates":)"
        R"([[[139.5,35.0],[140.5,35.0],[140.5,36.0],[139.5,36.0],[139.5,35.0]]]}},)"
        R"({"type":"Feature","properties":{"A3":"KOR"},"geometry":{"type":"Polygon","coordinates":)"
        R"([[[126.0,37.0],[127.0,37.0],[127.0,38.0],[126.0,37.0]]]}}]})");
    MapSources maps;
    maps.worldAtlas = src / "world-atlas";
    maps.etopo = src / "etopo";
    maps.lakes = src / "lakes" / "lakes.shp";
    maps.japanCoast = src / "geo-maps" / "coast.geo.json";
    maps.allTiles = false;
    std::ostringstream log;
    BuildMaps(maps, root_ / "data", log);
    const TopoJson countries = TopoJson::Parse(Bytes(data / "countries-110m.json"));
    PlaceSources ps;
    ps.localGov = data / "codes-sample.json";
    ps.cities = data / "cities-sample.txt";
    ps.countryInfo = data / "countryInfo-sample.txt";
    ps.namesJa = src / "geonames" / "geonames-ja.mo";
    ps.countries = &countries;
    PlaceFiles places = BuildPlaces(ps, log);
    places.japan.Write(root_ / "data" / "pname" / "japan1.dat");
    places.world.Write(root_ / "data" / "pname" / "world1.dat");
    WriteText(root_ / "data" / "sysdata" / "tree.csv", TreeText(u"", places.tree));
    WriteFixedFiles(root_ / "data");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static fs::path root_;
};
fs::path SampleData::root_;

mapengine::MapFile Map(const fs::path& p) {
  const std::string b = Bytes(p);
  EXPECT_EQ(b.size() % 16384, 0u) << p;
  return mapengine::MapFile::FromBytes({reinterpret_cast<const uint8_t*>(b.data()), b.size()});
}

TEST_F(SampleData, MapFilesAndTilesAreSoundAndHoldTheirChapters) {
  const fs::path md = root_ / "data" / "mapdata";
  const auto one = Map(md / "ZARVO1.MAP"), two = Map(md / "ZARVO2.MAP");
  EXPECT_EQ(one.Check(), mapengine::MapFile::Fault::None);
  EXPECT_EQ(two.Check(), mapengine::MapFile::Fault::None);
  auto entries = [](const mapengine::MapFile& f, int c) { return f.Chapter(c).end - f.Chapter(c).begin; };
  // Japan in detail, the land of Eurasia's tiles, Antarctica, borders.
  for (int c : {50, 51 + 21, 51 + 22, 51 + 4, 78, 99}) EXPECT_GT(entries(one, c), 0) << c;
  // Japan's land is the coast source's, in the first file and in the tile.
  for (const mapengine::MapFile& f : {one, Map(md / "SE" / "E140N40a.dat")}) {
    const mapengine::MapFile::Range r = f.Chapter(50);
    int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
    for (int32_t i = r.begin; i < r.end; ++i) {
      mapengine::MapEntry e;
      if (f.Entry(i, e) != mapengine::MapFile::EntryState::Ok) continue;
      const mapengine::MapItem it = f.Item(e);
      if (it.style == mapengine::MapStyle::Break) continue;
      x1 = std::min(x1, it.x1), y1 = std::min(y1, it.y1), x2 = std::max(x2, it.x2), y2 = std::max(y2, it.y2);
    }
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{1395000, 350000, 1405000, 360000}));
  }
  // The relief of the synthetic grid lies in tiles 22 and 25 only, and in
  // Japan's detailed chapter.
  for (int c : {101 + 22, 101 + 25, 129}) EXPECT_GT(entries(two, c), 0) << c;
  EXPECT_EQ(entries(two, 101 + 4), 0);
  // Without the prefecture source the third file is left out.
  EXPECT_FALSE(fs::exists(md / "ZARVO3.MAP"));
  // The four tiles around Japan, named as the engine names them.
  const mapengine::CMapinUS us;
  for (auto [x, y] : {std::pair{1200000, 500000}, {1200000, 300000}, {1600000, 500000}, {1600000, 300000}}) {
    const std::string name = runtime::ToUtf8(us.GetUsgsMapName(x, y));
    for (char part : {'a', 'b'}) {
      const auto f = Map(md / "SE" / (name + part + ".dat"));
      EXPECT_EQ(f.Check(), mapengine::MapFile::Fault::None) << name << part;
    }
  }
  EXPECT_GT(entries(Map(md / "SE" / "E100N40a.dat"), 50), 0);
  EXPECT_GT(entries(Map(md / "SE" / "E140N40b.dat"), 129), 0);
}

// The lakes of the lake source are rings of chapter 96 in the coast style.
TEST_F(SampleData, LakesAreRingsOfTheirOwnChapter) {
  const auto one = Map(root_ / "data" / "mapdata" / "ZARVO1.MAP");
  const mapengine::MapFile::Range r = one.Chapter(96);
  std::vector<mapengine::MapItem> coasts;
  for (int32_t i = r.begin; i < r.end; ++i) {
    mapengine::MapEntry e;
    if (one.Entry(i, e) != mapengine::MapFile::EntryState::Ok) continue;
    const mapengine::MapItem it = one.Item(e);
    if (it.style == mapengine::MapStyle::Coast) coasts.push_back(it);
  }
  auto within = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return std::any_of(coasts.begin(), coasts.end(), [&](const mapengine::MapItem& it) {
      return it.x1 >= x1 && it.y1 >= y1 && it.x2 <= x2 && it.y2 <= y2;
    });
  };
  EXPECT_TRUE(within(1359000, 350000, 1362500, 354500));  // Biwa
  EXPECT_TRUE(within(1038000, 515000, 1100000, 558000));  // Baikal
}

TEST_F(SampleData, TheGazetteerHoldsJapanAndTheWorld) {
  const std::string jp = Bytes(root_ / "data" / "pname" / "japan1.dat");
  ASSERT_EQ(jp.size() % 24000, 0u);
  EXPECT_EQ(jp.substr(0, 32), "Zarvov3.4" + std::string(23, ' '));
  auto i32 = [](const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<int32_t>(v);
  };
  auto text = [](const std::string& b, size_t at) {
    std::string f = b.substr(at, 32);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\0')) f.pop_back();
    return runtime::FromCp932(f);
  };
  EXPECT_EQ(i32(jp, 68), 2);  // 東京都 and 神奈川県
  EXPECT_EQ(text(jp, 80), u"東京都");
  EXPECT_EQ(text(jp, 80 + 32), u"関東");
  // The prefecture comes first, placed by GeoNames, with its code.
  EXPECT_EQ(text(jp, 24000), u"東京都");
  EXPECT_EQ(text(jp, 24000 + 32), u"とうきょうと");
  EXPECT_EQ(static_cast<unsigned char>(jp[24000 + 72]), 21);
  EXPECT_EQ(i32(jp, 24000 + 76), 13000);
  EXPECT_NEAR(i32(jp, 24000 + 64), 1396917, 1);
  // 千代田区 follows with its five-digit code.
  EXPECT_EQ(text(jp, 24080), u"千代田区");
  EXPECT_EQ(i32(jp, 24080 + 76), 13101);
  EXPECT_EQ(static_cast<unsigned char>(jp[24080 + 72]), 27);

  // 逗子市 at its own point, though GeoNames spells it 逗子.
  bool zushi = false;
  for (size_t at = 24000; at + 80 <= jp.size(); at += 80) {
    if (text(jp, at) != u"逗子市") continue;
    zushi = true;
    EXPECT_EQ(i32(jp, at + 64), 1395774);
    EXPECT_EQ(i32(jp, at + 68), 352926);
  }
  EXPECT_TRUE(zushi);

  // No source places 横浜市's wards or 鎌倉市: they stand on the point of
  // the place they belong to, at the level drawn only for the current
  // item, so their names never pile up there; placed places keep theirs.
  struct Want {
    const char16_t* name;
    int level;
    std::pair<int32_t, int32_t> at;  // (0, 0): any
  };
  const std::pair<int32_t, int32_t> yokohama{1396425, 354478};
  // The levels of the placed ones thin them by scale: the seats and the
  // designated cities first, then the core cities (横須賀市) and the cities
  // of 200,000 people or more (藤沢市), the other cities, and last the
  // towns, the villages and the wards.
  const Want wants[] = {{u"鶴見区", 20, yokohama}, {u"神奈川区", 20, yokohama}, {u"西区", 20, yokohama},
                        {u"鎌倉市", 20, {0, 0}},   {u"横浜市", 3, yokohama},   {u"横須賀市", 6, {0, 0}},
                        {u"藤沢市", 6, {0, 0}},    {u"逗子市", 7, {0, 0}},     {u"葉山町", 8, {0, 0}}};
  for (const Want& want : wants) {
    bool found = false;
    for (size_t at = 24000; at + 80 <= jp.size(); at += 80) {
      if (text(jp, at) != want.name) continue;
      found = true;
      EXPECT_EQ(static_cast<unsigned char>(jp[at + 73]), want.level) << runtime::ToUtf8(want.name);
      if (want.at.first != 0)
        EXPECT_EQ((std::pair{i32(jp, at + 64), i32(jp, at + 68)}), want.at) << runtime::ToUtf8(want.name);
    }
    EXPECT_TRUE(found) << runtime::ToUtf8(want.name);
  }

  const std::string w = Bytes(root_ / "data" / "pname" / "world1.dat");
  std::vector<std::u16string> names;
  for (size_t at = 24000; at + 80 <= w.size(); at += 80)
    if (w[at]) names.push_back(text(w, at));
  for (const char16_t* n : {u"英国", u"フランス", u"ブラジル", u"ロンドン", u"北京市", u"ニューヨーク"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << runtime::ToUtf8(n);
  // North and South Korea are two items, each with its own name and a
  // point in its own country.
  auto pointOf = [&](std::u16string_view name) {
    for (size_t at = 24000; at + 80 <= w.size(); at += 80)
      if (w[at] && text(w, at) == name) return std::pair{i32(w, at + 64), i32(w, at + 68)};
    return std::pair{0, 0};
  };
  for (const std::u16string& n : names) EXPECT_EQ(n.find(u'、'), std::u16string::npos) << runtime::ToUtf8(n);
  const auto north = pointOf(u"朝鮮民主主義人民共和国"), south = pointOf(u"韓国");
  EXPECT_GT(north.second, 385000);
  EXPECT_LT(south.second, 380000);
  for (auto p : {north, south}) {
    EXPECT_GT(p.first, 1240000);
    EXPECT_LT(p.first, 1300000);
  }
  // Japanese cities belong to the Japan file only.
  EXPECT_EQ(std::find(names.begin(), names.end(), u"横浜市"), names.end());
  const std::string tree = Bytes(root_ / "data" / "sysdata" / "tree.csv");
  // The largest capitals first; every tag longer than five characters.
  EXPECT_NE(tree.find(runtime::ToCp932(u"\r\n,W01,北京市,TOPIC,TOPIC,zar://+sea=北京市\r\n")), std::string::npos);
  EXPECT_NE(tree.find(runtime::ToCp932(u",ロンドン,TOPIC,TOPIC,zar://+sea=ロンドン\r\n")), std::string::npos);
  EXPECT_NE(tree.find("\r\nP,RAI,"), std::string::npos);
}

TEST_F(SampleData, TheMapEngineDrawsTheFolder) {
  MapView world;
  world.width = 400;
  world.height = 300;
  world.bai = 12000;
  const fs::path pic = fs::path(ZARVO_BINARY_DIR) / "sample-world.bmp";
  EXPECT_EQ(DrawMapPicture(root_ / "data", world, pic), 0);
  // The centre (Honshu, 2,000 m class) shows the class colour, the corner
  // the sea (24-bit BMP, rows bottom-up).
  const std::string b = Bytes(pic);
  ASSERT_EQ(b.size(), 54u + 400 * 3 * 300);
  auto rgb = [&](int x, int y) {
    const size_t at = 54 + static_cast<size_t>(400 * 3) * (299 - y) + 3 * x;
    return Rgb{static_cast<uint8_t>(b[at + 2]), static_cast<uint8_t>(b[at + 1]), static_cast<uint8_t>(b[at])}.Code();
  };
  const auto& pal = MapPalette();
  EXPECT_EQ(rgb(200, 150), pal[13].colour.Code());  // 2000m-
  EXPECT_EQ(rgb(2, 2), pal[1].colour.Code());       // SEA
  MapView japan = world;
  japan.bai = 450;  // elevation tiles in use
  EXPECT_EQ(DrawMapPicture(root_ / "data", japan, fs::path(ZARVO_BINARY_DIR) / "sample-japan.bmp"), 0);

  // The distance scale stands in the bottom-left corner: a black frame, the
  // palette's light box inside, and black lettering and bar on it.
  const int32_t box = pal[23].colour.Code();  // DIS
  EXPECT_EQ(rgb(0, 298), 0);
  EXPECT_EQ(rgb(1, 297), box);
  for (int shift : {0, 8, 16}) EXPECT_GE((box >> shift) & 0xFF, 200) << "a light box";
  int light = 0, black = 0, width = 1, top = 298;
  while (width < 399 && rgb(width, 297) != 0) ++width;
  while (top > 0 && rgb(1, top) != 0) --top;
  ASSERT_GT(width, 100);
  ASSERT_LT(top, 280);
  for (int y = top + 1; y < 298; ++y)
    for (int x = 1; x < width; ++x) {
      light += rgb(x, y) == box;
      black += rgb(x, y) == 0;
    }
  const int inside = (width - 1) * (297 - top);
  EXPECT_GT(light, inside / 2);
  EXPECT_GT(black, 100) << "the scale and its labels";
}

}  // namespace
}  // namespace mkdata
