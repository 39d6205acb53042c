#include "tools/mkdata/Places.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "runtime/Cp932.h"
#include "tools/mkdata/Json.h"
#include "tools/mkdata/Kana.h"
#include "tools/mkdata/MoFile.h"
#include "tools/mkdata/TopoJson.h"

namespace mkdata {

namespace {

using runtime::FromUtf8;

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return std::move(s).str();
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t a = 0;
  for (;;) {
    const size_t b = s.find(sep, a);
    out.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
    if (b == std::string::npos) return out;
    a = b + 1;
  }
}

std::vector<std::vector<std::string>> Tsv(const std::filesystem::path& p) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(Slurp(p));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    rows.push_back(Split(line, '\t'));
  }
  return rows;
}

std::string EucToUtf8(const std::string& s) {
  iconv_t cd = iconv_open("UTF-8", "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(s.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(s.data());
  size_t inLeft = s.size(), outLeft = out.size();
  char* o = out.data();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) break;
      ++in;  // skip a byte that does not decode
      --inLeft;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Surface form -> katakana reading, from a dictionary of place names. The
// first (most common) reading of a form wins, with a few fixes where the
// dictionary's first reading is not the usual one.
std::map<std::u16string, std::u16string> Readings(const std::filesystem::path& p) {
  std::map<std::u16string, std::u16string> d;
  if (p.empty() || !std::filesystem::exists(p)) return d;
  std::istringstream in(EucToUtf8(Slurp(p)));
  std::string line;
  while (std::getline(in, line)) {
    const auto f = Split(line, ',');
    if (f.size() > 11 && f[11] != "*") d.emplace(FromUtf8(f[0]), FromUtf8(f[11]));
  }
  d[u"富士山"] = u"フジサン";
  d[u"日本"] = u"ニホン";
  return d;
}

double Deg(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

Point At(double lat, double lon) { return {ToLht(lon), ToLht(lat)}; }

double Km(Point a, Point b) {
  const double k = 3.14159265358979 / 1800000.0;
  const double dx = (a.x - b.x) * k * std::cos((a.y + b.y) / 2.0 * k), dy = (a.y - b.y) * k;
  return 6378.14 * std::sqrt(dx * dx + dy * dy);
}

// ---- Japan -------------------------------------------------------------

const char16_t* RegionOf(int pref) {
  if (pref == 1) return u"北海道";
  if (pref <= 7) return u"東北";
  if (pref <= 14) return u"関東";
  if (pref <= 23) return u"中部";
  if (pref <= 30) return u"近畿";
  if (pref <= 35) return u"中国";
  if (pref <= 39) return u"四国";
  return u"九州・沖縄";
}

// The seat of each prefecture's government (JIS order).
constexpr const char16_t* kSeats[48] = {
    u"",       u"札幌市", u"青森市", u"盛岡市",   u"仙台市", u"秋田市", u"山形市", u"福島市",
    u"水戸市", u"宇都宮市", u"前橋市", u"さいたま市", u"千葉市", u"新宿区", u"横浜市", u"新潟市",
    u"富山市", u"金沢市", u"福井市", u"甲府市",   u"長野市", u"岐阜市", u"静岡市", u"名古屋市",
    u"津市",   u"大津市", u"京都市", u"大阪市",   u"神戸市", u"奈良市", u"和歌山市", u"鳥取市",
    u"松江市", u"岡山市", u"広島市", u"山口市",   u"徳島市", u"高松市", u"松山市", u"高知市",
    u"福岡市", u"佐賀市", u"長崎市", u"熊本市",   u"大分市", u"宮崎市", u"鹿児島市", u"那覇市"};

int32_t Code5(const std::string& six) {
  return static_cast<int32_t>(std::strtol(six.substr(0, 5).c_str(), nullptr, 10));
}

uint8_t MunicipalKind(const std::u16string& name) {
  switch (name.empty() ? u' ' : name.back()) {
    case u'市': return 24;
    case u'町': return 25;
    case u'村': return 26;
    case u'区': return 27;
  }
  return 28;
}

struct JapanIndex {
  // (prefecture name, place name) -> positions
  std::map<std::pair<std::u16string, std::u16string>, std::vector<Point>> osm, geo;
  std::map<std::u16string, Point> prefOsm;
  // (prefecture name, place name) -> the largest population GeoNames gives
  std::map<std::pair<std::u16string, std::u16string>, long> population;

  // The population of a municipality, by its name or, as Find tries last,
  // its name without the 市, 町 or 村; 0 when GeoNames has neither.
  long PopulationOf(const std::u16string& pref, const std::u16string& name) const {
    for (const std::u16string& n : {name, Bare(name)}) {
      if (n.empty()) continue;
      if (auto it = population.find({pref, n}); it != population.end()) return it->second;
    }
    return 0;
  }

  static std::u16string Bare(const std::u16string& name) {
    return name.size() > 2 && MunicipalKind(name) >= 24 && MunicipalKind(name) <= 26
               ? name.substr(0, name.size() - 1)
               : std::u16string();
  }

  std::optional<Point> Find(const std::u16string& pref, const std::u16string& name,
                            std::optional<Point> near) const {
    // GeoNames often spells a municipality without the 市, 町 or 村 at its
    // end ("飯塚" for 飯塚市); such a spelling is tried last.
    const std::u16string bare = Bare(name);
    const std::pair<const std::map<std::pair<std::u16string, std::u16string>, std::vector<Point>>*,
                    std::u16string>
        tries[] = {{&osm, name}, {&geo, name}, {&geo, bare}};
    for (const auto& [m, n] : tries) {
      if (n.empty()) continue;
      auto it = m->find({pref, n});
      if (it == m->end() || it->second.empty()) continue;
      if (!near) return it->second.front();
      const Point* best = nullptr;
      for (const Point& p : it->second)
        if (!best || Km(p, *near) < Km(*best, *near)) best = &p;
      if (Km(*best, *near) < 40) return *best;
    }
    return std::nullopt;
  }
};

JapanIndex IndexJapan(const PlaceSources& src, const std::map<std::string, std::string>& ja,
                      std::ostream& log) {
  JapanIndex ix;
  if (!src.osmPoints.empty() && std::filesystem::exists(src.osmPoints / "japan_cities.json")) {
    const Json states = ParseJson(Slurp(src.osmPoints / "japan_states.json"));
    for (const Json& s : Array(states))
      ix.prefOsm[FromUtf8(Text(s, "state"))] =
          At(Number(Field(s, "latitude")), Number(Field(s, "longitude")));
    const Json cities = ParseJson(Slurp(src.osmPoints / "japan_cities.json"));
    for (const Json& c : Array(cities))
      if (const Json* city = Member(c, "city"); city && city->is_string())
        ix.osm[{FromUtf8(Text(c, "state")), FromUtf8(Text(c, "city"))}].push_back(
            At(Number(Field(c, "latitude")), Number(Field(c, "longitude"))));
  } else {
    log << "places: no OpenStreetMap points; Japanese places from GeoNames only\n";
  }
  // GeoNames: Japanese names from the catalogue and the kanji among the
  // alternate names.
  for (const auto& r : Tsv(src.cities)) {
    if (r.size() < 15 || r[8] != "JP") continue;
    auto pref = ja.find("JP." + r[10]);
    if (pref == ja.end()) continue;
    const std::u16string prefName = FromUtf8(pref->second);
    const Point p = At(Deg(r[4]), Deg(r[5]));
    std::set<std::u16string> names;
    if (auto n = ja.find(r[0]); n != ja.end()) names.insert(FromUtf8(n->second));
    for (const std::string& alt : Split(r[3], ','))
      if (!alt.empty() && static_cast<unsigned char>(alt[0]) >= 0xE3) names.insert(FromUtf8(alt));
    const long people = std::strtol(r[14].c_str(), nullptr, 10);
    for (const auto& n : names) {
      ix.geo[{prefName, n}].push_back(p);
      long& most = ix.population[{prefName, n}];
      most = std::max(most, people);
    }
  }
  return ix;
}

// The level of a place no source places, which therefore stands on the
// point of the place it belongs to (a ward on its city's, a municipality
// on its prefecture's): names shown at that point would pile up on one
// spot, so such a place is drawn only while it is the current item (the
// place-name pass shows the current item of this level whatever the
// view), and is still found by search and in the lists.
constexpr uint8_t kUnplacedLevel = 20;

// The core cities (中核市), the rank of city below the designated cities that
// the national government gives to cities of 200,000 people or more, as of
// April 2024, by prefecture (JIS number).
struct CoreCity {
  int pref;
  const char16_t* name;
};
constexpr CoreCity kCoreCities[] = {
    {1, u"函館市"},     {1, u"旭川市"},   {2, u"青森市"},   {2, u"八戸市"},   {3, u"盛岡市"},
    {5, u"秋田市"},     {6, u"山形市"},   {7, u"福島市"},   {7, u"郡山市"},   {7, u"いわき市"},
    {8, u"水戸市"},     {9, u"宇都宮市"}, {10, u"前橋市"},  {10, u"高崎市"},  {11, u"川越市"},
    {11, u"川口市"},    {11, u"越谷市"},  {12, u"船橋市"},  {12, u"柏市"},    {13, u"八王子市"},
    {14, u"横須賀市"},  {16, u"富山市"},  {17, u"金沢市"},  {18, u"福井市"},  {19, u"甲府市"},
    {20, u"長野市"},    {20, u"松本市"},  {21, u"岐阜市"},  {23, u"豊橋市"},  {23, u"岡崎市"},
    {23, u"一宮市"},    {23, u"豊田市"},  {25, u"大津市"},  {27, u"豊中市"},  {27, u"吹田市"},
    {27, u"高槻市"},    {27, u"枚方市"},  {27, u"八尾市"},  {27, u"寝屋川市"}, {27, u"東大阪市"},
    {28, u"姫路市"},    {28, u"尼崎市"},  {28, u"明石市"},  {28, u"西宮市"},  {29, u"奈良市"},
    {30, u"和歌山市"},  {31, u"鳥取市"},  {32, u"松江市"},  {33, u"倉敷市"},  {34, u"呉市"},
    {34, u"福山市"},    {35, u"下関市"},  {37, u"高松市"},  {38, u"松山市"},  {39, u"高知市"},
    {40, u"久留米市"},  {42, u"長崎市"},  {42, u"佐世保市"}, {44, u"大分市"},  {45, u"宮崎市"},
    {46, u"鹿児島市"},  {47, u"那覇市"},
};

bool CoreCityOf(int pref, const std::u16string& name) {
  for (const CoreCity& c : kCoreCities)
    if (c.pref == pref && name == c.name) return true;
  return false;
}

// The display levels of Japan's municipalities, by administrative rank, as
// an atlas thins them by scale. The map shows an item whose level is at most
// the view's, and the view's level is 3 up to 1:25,000,000, 6 up to
// 1:2,500,000, 7 up to 1:1,250,000 and 8 up to 1:500,000:
//  3  the prefectures' seats and the designated cities;
//  6  the core cities and the other cities of 200,000 people or more by
//     GeoNames' figure (which many cities lack), so that 1:2,000,000 shows
//     the seats and the large cities;
//  7  the other cities (1:1,000,000);
//  8  the towns, the villages and the wards (Tokyo's special wards other than
//     its seat, and the designated cities' wards), from 1:500,000.
constexpr uint8_t kDetailLevel = 8;

uint8_t MunicipalLevel(uint8_t kind, bool seatOrDesignated, bool core, long population) {
  if (seatOrDesignated) return 3;
  if (kind != 24) return kDetailLevel;
  if (core || population >= 200000) return 6;
  return 7;
}

void BuildJapan(const PlaceSources& src, const std::map<std::string, std::string>& ja,
                PlaceFiles& out, std::ostream& log) {
  const JapanIndex ix = IndexJapan(src, ja, log);
  const Json codes = ParseJson(Slurp(src.localGov));
  int unplaced = 0, items = 0;
  std::map<int, int> byLevel;  // municipalities by display level
  for (const Json& pj : Array(codes)) {
    const std::u16string pname = FromUtf8(Text(pj, "name"));
    const int pref = Code5(Text(pj, "code")) / 1000;
    if (pref < 1 || pref > 47) continue;
    GazGroup& g = out.japan.AddGroup(pname, RegionOf(pref));
    std::optional<Point> ppos;
    if (auto it = ix.prefOsm.find(pname); it != ix.prefOsm.end()) ppos = it->second;
    if (!ppos) ppos = ix.Find(pname, pname, std::nullopt);  // Tokyo is a city of GeoNames too
    if (!ppos) ppos = ix.Find(pname, kSeats[pref], std::nullopt);
    if (!ppos) {
      log << "places: prefecture " << Text(pj, "name") << " has no position; left out\n";
      continue;
    }
    g.items.push_back({pname, ToHiragana(FromUtf8(Text(pj, "ruby"))), ppos->x, ppos->y, 21, 3, 0,
                       Code5(Text(pj, "code"))});
    const Json* ms = Member(pj, "municipalities");
    if (!ms) continue;
    for (const Json& m : Array(*ms)) {
      const std::u16string name = FromUtf8(Text(m, "name"));
      std::optional<Point> pos = ix.Find(pname, name, std::nullopt);
      const bool placed = pos.has_value();
      if (!placed) {
        pos = ppos;
        ++unplaced;
      }
      const Json* wards = Member(m, "wards");
      const bool designated = wards && wards->is_array() && !wards->empty();
      const uint8_t kind = MunicipalKind(name);
      uint8_t level = MunicipalLevel(kind, designated || name == kSeats[pref], CoreCityOf(pref, name),
                                     ix.PopulationOf(pname, name));
      if (!placed) level = kUnplacedLevel;
      ++byLevel[level];
      g.items.push_back({name, FromUtf8(Text(m, "ruby")), pos->x, pos->y, kind, level, 0,
                         Code5(Text(m, "code"))});
      if (!designated) continue;
      for (const Json& wd : Array(*wards)) {
        const std::u16string wname = FromUtf8(Text(wd, "name"));
        std::optional<Point> wpos = ix.Find(pname, wname, *pos);
        if (!wpos) wpos = ix.Find(pname, name + wname, *pos);
        uint8_t wlevel = kDetailLevel;
        if (!wpos) {
          wpos = pos;
          wlevel = kUnplacedLevel;
          ++unplaced;
        }
        g.items.push_back({wname, FromUtf8(Text(wd, "ruby")), wpos->x, wpos->y, 27, wlevel, 0,
                           Code5(Text(wd, "code"))});
      }
    }
    items += static_cast<int>(g.items.size());
  }
  log << "places: Japan " << items << " items, " << unplaced
      << " placed at the place they belong to (level " << int{kUnplacedLevel} << ")\n";
  log << "places: Japan's municipalities by level:";
  for (const auto& [level, n] : byLevel) log << " " << level << ": " << n;
  log << "\n";
}

// ---- World ---------------------------------------------------------------

const char16_t* ContinentName(const std::string& c) {
  static const std::map<std::string, const char16_t*> names = {
      {"AS", u"アジア"},       {"EU", u"ヨーロッパ"},   {"AF", u"アフリカ"},
      {"NA", u"北アメリカ"},   {"SA", u"南アメリカ"},   {"OC", u"オセアニア"},
      {"AN", u"南極"}};
  auto it = names.find(c);
  return it == names.end() ? u"その他" : it->second;
}

// The usual short name of a country: a kana name loses the word for its
// form of state ("ザンビア共和国" is "ザンビア").
std::u16string ShortName(const std::u16string& full) {
  static const std::u16string suffixes[] = {u"民主共和国", u"人民共和国", u"連邦共和国",
                                            u"社会主義共和国", u"イスラム共和国", u"共和国",
                                            u"連邦", u"王国", u"大公国", u"公国", u"合衆国", u"国"};
  for (const std::u16string& s : suffixes) {
    if (full.size() > s.size() && full.compare(full.size() - s.size(), s.size(), s) == 0) {
      const std::u16string rest = full.substr(0, full.size() - s.size());
      if (IsKana(rest) && rest.size() >= 2) return rest;
    }
  }
  return full;
}

// The name without every leading "X、" whose X is one of the other names
// (a name that is nothing but such a part stays as it is).
std::u16string OwnName(const std::u16string& name, const std::set<std::u16string>& others) {
  std::u16string n = name;
  for (size_t at = n.find(u'、'); at != std::u16string::npos && at > 0 && at + 1 < n.size();
       at = n.find(u'、')) {
    if (!others.count(n.substr(0, at))) break;
    n.erase(0, at + 1);
  }
  return n;
}

struct CityRow {
  std::u16string name;
  Point pos;
  long population = 0;
  bool capital = false;
  std::string country;
};

void BuildWorld(const PlaceSources& src, const std::map<std::string, std::string>& ja,
                const std::map<std::u16string, std::u16string>& dict, PlaceFiles& out,
                std::ostream& log) {
  struct Country {
    std::string iso, numeric, continent;
    double area = 0;
    std::u16string name;
  };
  std::vector<Country> countries;
  for (const auto& r : Tsv(src.countryInfo)) {
    if (r.size() < 9) continue;
    auto n = ja.find(r[0]);
    if (n == ja.end()) continue;
    countries.push_back({r[0], r[2], r[8], Deg(r[6]), FromUtf8(n->second)});
  }
  // A catalogue name may carry another country's name in front of its own
  // (North Korea's reads "韓国、朝鮮民主主義人民共和国", a word-for-word
  // translation of the English list form): each country keeps its own.
  std::set<std::u16string> names;
  for (const Country& c : countries) names.insert(c.name);
  for (Country& c : countries) c.name = OwnName(c.name, names);
  // Short names, unless two countries would then share one.
  std::map<std::u16string, int> uses;
  for (const Country& c : countries) ++uses[ShortName(c.name)];
  for (Country& c : countries)
    if (uses[ShortName(c.name)] == 1) c.name = ShortName(c.name);

  std::vector<CityRow> cities;
  std::map<std::string, Point> capitalOf;
  for (const auto& r : Tsv(src.cities)) {
    if (r.size() < 15) continue;
    const bool capital = r[7] == "PPLC";
    const Point p = At(Deg(r[4]), Deg(r[5]));
    if (capital) capitalOf[r[8]] = p;
    if (r[8] == "JP") continue;
    auto n = ja.find(r[0]);
    if (n == ja.end()) continue;
    cities.push_back({FromUtf8(n->second), p, std::strtol(r[14].c_str(), nullptr, 10), capital, r[8]});
  }

  // Label points: inside the largest polygon of the country's shape.
  std::map<std::string, Point> label;
  if (src.countries) {
    for (const TopoGeometry& g : src.countries->Object("countries")) {
      double best = 0;
      for (const auto& poly : g.polygons) {
        if (poly.empty()) continue;
        const Ring r = src.countries->RingOf(poly[0]);
        const double a = std::fabs(Area2(r));
        if (a > best) {
          best = a;
          label[g.id] = LabelPoint(r);
        }
      }
    }
  }
  GazGroup& nations = out.world.AddGroup(u"国", u"世界");
  int unplaced = 0;
  for (const Country& c : countries) {
    std::optional<Point> p;
    std::string id = c.numeric;
    while (id.size() > 1 && id[0] == '0' && !label.count(id)) id.erase(0, 1);
    if (auto it = label.find(c.numeric); it != label.end()) p = it->second;
    else if (auto it2 = label.find(id); it2 != label.end()) p = it2->second;
    else if (auto cap = capitalOf.find(c.iso); cap != capitalOf.end()) p = cap->second;
    if (!p) {
      ++unplaced;
      continue;
    }
    const uint8_t level = c.area >= 1000000 ? 1 : c.area >= 100000 ? 2 : 3;
    nations.items.push_back({c.name, ReadingOf(c.name, &dict), p->x, p->y, 52, level, 0,
                             static_cast<int32_t>(std::strtol(c.numeric.c_str(), nullptr, 10))});
  }
  std::map<std::string, std::string> continent;
  for (const Country& c : countries) continent[c.iso] = c.continent;
  std::map<std::u16string, std::vector<const CityRow*>> byContinent;
  std::sort(cities.begin(), cities.end(),
            [](const CityRow& a, const CityRow& b) { return a.population > b.population; });
  for (const CityRow& c : cities) byContinent[ContinentName(continent[c.country])].push_back(&c);
  size_t cityItems = 0;
  for (const auto& [cont, list] : byContinent) {
    GazGroup& g = out.world.AddGroup(cont, u"世界");
    for (const CityRow* c : list) {
      const uint8_t kind = c->population >= 5000000 ? 56 : c->population >= 1000000 ? 57
                           : c->population >= 300000 ? 58 : 59;
      uint8_t level = static_cast<uint8_t>(kind - 55);
      if (c->capital) level = 1;
      g.items.push_back({c->name, ReadingOf(c->name, &dict), c->pos.x, c->pos.y, kind, level, 0, 0});
      ++cityItems;
    }
  }
  log << "places: world " << nations.items.size() << " countries (" << unplaced
      << " without a position left out), " << cityItems << " cities\n";

  // The contents tree: the largest capitals and Japan's great cities.
  std::vector<const CityRow*> caps;
  for (const CityRow& c : cities)
    if (c.capital && c.name.find(u',') == std::u16string::npos) caps.push_back(&c);
  int k = 0;
  out.tree.push_back({u"P", u"TOPW", u"世界の首都", u"YELCLOSE", u"YELOPEN", u""});
  for (const CityRow* c : caps) {
    if (++k > 15) break;
    char key[8];
    std::snprintf(key, sizeof key, "W%02d", k);
    out.tree.push_back({u"", std::u16string(key, key + 3), c->name, u"TOPIC", u"TOPIC",
                        u"zar://+sea=" + c->name});
  }
}

void BuildJapanTree(PlaceFiles& out) {
  static const char16_t* const cities[] = {u"札幌市", u"仙台市", u"新宿区", u"横浜市",
                                           u"名古屋市", u"京都市", u"大阪市", u"神戸市",
                                           u"広島市", u"福岡市", u"那覇市"};
  out.tree.push_back({u"P", u"TOPJ", u"日本の主な都市", u"YELCLOSE", u"YELOPEN", u""});
  int k = 0;
  for (const char16_t* c : cities) {
    char key[8];
    std::snprintf(key, sizeof key, "J%02d", ++k);
    out.tree.push_back({u"", std::u16string(key, key + 3), c, u"TOPIC", u"TOPIC",
                        std::u16string(u"zar://+sea=") + c});
  }
  out.tree.push_back({u"P", u"RAI", u"読みの索引", u"YELCLOSE", u"YELOPEN", u""});
}

// Oceans, seas and a few famous features; positions are approximate label
// points, as a small atlas would place the names.
void BuildMapNames(const std::map<std::u16string, std::u16string>& dict, PlaceFiles& out) {
  struct Row {
    const char16_t* name;
    const char16_t* reading;
    double lat, lon;
    uint8_t kind, level;
  };
  static const Row seas[] = {
      {u"太平洋", u"たいへいよう", 20, -160, 105, 0},
      {u"大西洋", u"たいせいよう", 25, -40, 105, 0},
      {u"インド洋", u"いんどよう", -20, 80, 105, 0},
      {u"北極海", u"ほっきょくかい", 85, 0, 105, 0},
      {u"南極海", u"なんきょくかい", -62, 60, 105, 0},
      {u"日本海", u"にほんかい", 40, 135, 105, 2},
      {u"東シナ海", u"ひがししなかい", 29, 125, 105, 2},
      {u"南シナ海", u"みなみしなかい", 14, 114, 105, 2},
      {u"オホーツク海", u"おほーつくかい", 53, 148, 105, 2},
      {u"フィリピン海", u"ふぃりぴんかい", 20, 132, 105, 2},
      {u"ベーリング海", u"べーりんぐかい", 58, -178, 105, 2},
      {u"地中海", u"ちちゅうかい", 35, 18, 105, 2},
      {u"カリブ海", u"かりぶかい", 15, -75, 105, 2},
      {u"アラビア海", u"あらびあかい", 15, 65, 105, 2},
      {u"ベンガル湾", u"べんがるわん", 15, 88, 105, 2},
      {u"富士山", u"ふじさん", 35.3606, 138.7274, 120, 4},
      {u"エベレスト", u"えべれすと", 27.9881, 86.925, 120, 2},
      {u"琵琶湖", u"びわこ", 35.25, 136.08, 101, 4},
  };
  GazGroup& g = out.map.AddGroup(u"海と自然", u"");
  for (const Row& r : seas)
    g.items.push_back({r.name, r.reading, ToLht(r.lon), ToLht(r.lat), r.kind, r.level, 0, 0});
  (void)dict;
}

}  // namespace

PlaceFiles BuildPlaces(const PlaceSources& src, std::ostream& log) {
  PlaceFiles out;
  const auto ja = ReadMoFile(src.namesJa);
  const auto dict = Readings(src.readings);
  BuildJapan(src, ja, out, log);
  BuildWorld(src, ja, dict, out, log);
  BuildJapanTree(out);
  BuildMapNames(dict, out);
  return out;
}

}  // namespace mkdata
