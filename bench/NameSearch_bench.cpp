// Place-name searches on a built-in gazetteer of 100,000 generated items
// with Japanese names and readings: the word search with a whole name, with
// part of a name and with a romanised reading, and the nearest items around
// a point; beside them SQLite's full-text search (FTS5, prefix index)
// answering the same prefix queries on the same names, readings and romaji
// in the same run. Queries per second.
//
// Goals: every query under 1 ms, and ahead of SQLite. The word searches'
// answers are those of the plain scan (placeui/tests/CShsNameIndex_test
// compares them over random words); SQLite's hit counts are checked against
// ours once before timing, and the nearest items (found through the grid of
// the built-in set) against the plain scan of every item.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geo/WinHtml.h"
#include "placestore/CShsData.h"
#include "placeui/CShSeA.h"
#include "placeui/CShSeNear.h"
#include "runtime/Cp932.h"

using runtime::ustring;

namespace {

constexpr int kItems = 100000;
constexpr int kGroups = 250;
constexpr int kQueries = 1024;

// Pieces of place names and their readings.
struct Piece {
  const char16_t* kanji;
  const char16_t* kana;
};
constexpr Piece kPieces[] = {
    {u"山", u"やま"},   {u"川", u"かわ"},   {u"田", u"た"},     {u"中", u"なか"},   {u"東", u"ひがし"}, {u"西", u"にし"},
    {u"南", u"みなみ"}, {u"北", u"きた"},   {u"大", u"おお"},   {u"小", u"こ"},     {u"高", u"たか"},   {u"松", u"まつ"},
    {u"島", u"しま"},   {u"井", u"い"},     {u"野", u"の"},     {u"原", u"はら"},   {u"石", u"いし"},   {u"橋", u"はし"},
    {u"本", u"もと"},   {u"宮", u"みや"},   {u"岡", u"おか"},   {u"沢", u"さわ"},   {u"浜", u"はま"},   {u"崎", u"さき"},
    {u"森", u"もり"},   {u"谷", u"たに"},   {u"坂", u"さか"},   {u"津", u"つ"},     {u"新", u"しん"},   {u"富士", u"ふじ"},
    {u"長", u"なが"},   {u"福", u"ふく"},   {u"清水", u"しみず"}, {u"桜", u"さくら"}, {u"青", u"あお"},  {u"白", u"しら"},
};
struct Suffix {
  const char16_t* kanji;
  const char16_t* kana;
  uint8_t kind;
};
constexpr Suffix kSuffixes[] = {{u"市", u"し", 24}, {u"町", u"まち", 25}, {u"村", u"むら", 26},
                                {u"区", u"く", 27}, {u"駅", u"えき", 130}, {u"山", u"さん", 120}};

class Slots : public placeui::CShSeA::Events {
 public:
  std::unique_ptr<placestore::CShsData> store = std::make_unique<placestore::CShsData>();
  void GetShs(int16_t sxno, placestore::CShsData*& msx) override { msx = sxno == 0 ? store.get() : nullptr; }
  void Getshon(int16_t sxno, bool& ret) override { ret = sxno == 0; }
};

struct World {
  Slots slots;
  placeui::CShSeA search{slots};
  std::vector<ustring> whole, part, romaji;
  std::vector<std::pair<int32_t, int32_t>> points;
  sqlite3* db = nullptr;
  sqlite3_stmt* query = nullptr;

  World() {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> piece(0, std::size(kPieces) - 1), suffix(0, std::size(kSuffixes) - 1),
        len(1, 3), lon(1290000, 1460000), lat(310000, 450000);
    placestore::CShsData& s = *slots.store;
    s.RedimPreserve_Ken(kGroups);
    s.RedimPreserve_Shs(kItems);
    const int per = kItems / kGroups;
    for (int g = 1; g <= kGroups; ++g) {
      placestore::ShsGroup& grp = *s.Group(static_cast<int16_t>(g));
      grp.GrpName = u"県" + runtime::FromUtf8(std::to_string(g));
      grp.GrpInmap = true;
      grp.KenStasno = (g - 1) * per + 1;
      grp.KenEndsno = g * per;
    }
    for (int n = 1; n <= kItems; ++n) {
      ustring name, yomi;
      for (int k = len(rng); k > 0; --k) {
        const Piece& p = kPieces[piece(rng)];
        name += p.kanji;
        yomi += p.kana;
      }
      const Suffix& x = kSuffixes[suffix(rng)];
      name += x.kanji;
      yomi += x.kana;
      placestore::ShsItem& it = *s.Item(n);
      placestore::SetField(it.Name, name);
      placestore::SetField(it.Yomi, yomi);
      it.kubun = x.kind;
      it.plevel = static_cast<uint8_t>(1 + n % 8);
      it.px = lon(rng);
      it.py = lat(rng);
    }
    s.SetKs(1, kGroups, 0);
    s.setReadOnly(true);
    s.setSysFile(true);

    std::uniform_int_distribution<int> item(1, kItems);
    for (int q = 0; q < kQueries; ++q) {
      const int n = item(rng);
      whole.push_back(s.Get_Shsname(n) + u"\u3000");
      part.push_back(s.Get_Shsname(n).substr(0, 2));
      romaji.push_back(runtime::LCase(geo::WinHtml::YomiToRomaji(s.Get_Shssyomi(n))).substr(0, 5));
      points.emplace_back(lon(rng), lat(rng));
    }
    std::vector<int16_t> llsx;
    std::vector<int32_t> llsh;
    search.GetList_SeaWord(part[0], llsx, llsh);  // builds the index before timing
    OpenSqlite();
  }
  ~World() {
    sqlite3_finalize(query);
    sqlite3_close(db);
  }

  void OpenSqlite() {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE VIRTUAL TABLE shs USING fts5(name, yomi, romaji, prefix='1 2 3 4 5')", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO shs(rowid, name, yomi, romaji) VALUES (?, ?, ?, ?)", -1, &ins, nullptr);
    const placestore::CShsData& s = *slots.store;
    for (int n = 1; n <= kItems; ++n) {
      const std::string name = runtime::ToUtf8(runtime::LCase(s.Get_Shsname(n)));
      const std::string yomi = runtime::ToUtf8(runtime::LCase(s.Get_Shssyomi(n)));
      const std::string roma = runtime::ToUtf8(runtime::LCase(geo::WinHtml::YomiToRomaji(s.Get_Shssyomi(n))));
      sqlite3_bind_int(ins, 1, n);
      sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 3, yomi.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 4, roma.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "SELECT rowid FROM shs WHERE shs MATCH ? ORDER BY rowid", -1, &query, nullptr);
  }

  // The same prefix question in FTS5: a name or reading (or, for a Latin
  // word, the romaji) beginning with the word.
  int Sqlite(const ustring& word, bool latin) {
    const std::string w = runtime::ToUtf8(runtime::LCase(word));
    const std::string match = latin ? "romaji : \"" + w + "\" *" : "{name yomi} : \"" + w + "\" *";
    sqlite3_bind_text(query, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_int(query, 0));
      ++rows;
    }
    sqlite3_reset(query);
    return rows;
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void Words(benchmark::State& state, const std::vector<ustring> World::*words) {
  World& w = TheWorld();
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  std::size_t q = 0;
  long long hits = 0;
  for (auto _ : state) {
    hits += w.search.GetList_SeaWord((w.*words)[q++ % kQueries], llsx, llsh);
    benchmark::DoNotOptimize(llsh.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void SqliteWords(benchmark::State& state, const std::vector<ustring> World::*words, bool latin) {
  World& w = TheWorld();
  std::size_t q = 0;
  long long hits = 0;
  for (auto _ : state) hits += w.Sqlite((w.*words)[q++ % kQueries], latin);
  state.SetItemsProcessed(state.iterations());
  state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_WordWhole(benchmark::State& state) { Words(state, &World::whole); }
void BM_WordPart(benchmark::State& state) { Words(state, &World::part); }
void BM_WordRomaji(benchmark::State& state) { Words(state, &World::romaji); }
void BM_SqliteFtsPart(benchmark::State& state) { SqliteWords(state, &World::part, false); }
void BM_SqliteFtsRomaji(benchmark::State& state) { SqliteWords(state, &World::romaji, true); }

void BM_NearItems(benchmark::State& state) {
  World& w = TheWorld();
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  std::size_t q = 0;
  for (auto _ : state) {
    bool japan = false;
    const auto& p = w.points[q++ % kQueries];
    benchmark::DoNotOptimize(w.search.NearItemList(p.first, p.second, 50, llsx, llsh, japan, 0, 100));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_WordWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordPart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteFtsPart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordRomaji)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteFtsRomaji)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearItems)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  World& w = TheWorld();
  // The two engines must agree on what they find before they are timed.
  int differ = 0;
  for (int q = 0; q < kQueries; ++q) {
    std::vector<int16_t> llsx;
    std::vector<int32_t> llsh;
    const int ours = w.search.GetList_SeaWord(w.part[q], llsx, llsh);
    if (ours != w.Sqlite(w.part[q], false)) ++differ;
    llsx.clear();
    llsh.clear();
    const int latin = w.search.GetList_SeaWord(w.romaji[q], llsx, llsh);
    if (latin != w.Sqlite(w.romaji[q], true)) ++differ;
  }
  std::printf("name search: %d items; %d of %d queries answered differently by SQLite\n", kItems, differ, 2 * kQueries);
  // The nearest items through the grid must be the plain scan's rows, in
  // its order.
  int nearDiffer = 0;
  for (int q = 0; q < kQueries; ++q) {
    const auto& p = w.points[q];
    std::vector<int16_t> llsx, plainSx;
    std::vector<int32_t> llsh, plainSh;
    bool japan = false;
    const int rows = w.search.NearItemList(p.first, p.second, 50, llsx, llsh, japan, 0, 100);
    placeui::CShSeNear plain(w.slots);
    plain.setMaxno(50);
    int32_t best = 0;
    const int plainRows = plain.GetList_Near(p.first, p.second, plainSx, plainSh, best, 100);
    if (rows != plainRows || llsx != plainSx || llsh != plainSh) ++nearDiffer;
  }
  std::printf("nearest items: %d of %d queries answered differently by the plain scan\n", nearDiffer, kQueries);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
