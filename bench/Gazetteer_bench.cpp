// Loading the built-in gazetteer into its data set, as the place-name
// control does at start-up: every item file and line file that the main
// program's three patterns name. Items per second, and milliseconds per
// whole load.
//
// The data folder is the one named by the first argument that does not
// begin with "--", else by ZARVO_SAMPLE_DATA; without either (or when the
// folder has no gazetteer) a generated gazetteer of 100,000 items in 250
// groups, with a line file, is written to a temporary folder.
// Goals: the sample folder's gazetteer under 50 ms, 100,000 items under
// 100 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "placestore/CShsData.h"
#include "placestore/CShsFSys.h"
#include "runtime/Cp932.h"
#include "tools/mkdata/Gazetteer.h"

namespace fs = std::filesystem;

namespace {

fs::path gFolder;
fs::path gMade;

runtime::Array<std::u16string> Patterns(const fs::path& folder) {
  const std::u16string root = runtime::FromUtf8(folder.string()) + u"/";
  return runtime::Array<std::u16string>::Of(
      {root + u"pname/map*.dat", root + u"pname/japan*.dat", root + u"pname/world*.dat"});
}

// 100,000 items with realistic Japanese names and readings, 250 groups of
// 400, and one river of 1,000 points per group.
fs::path Generate() {
  const fs::path dir = fs::temp_directory_path() / ("zvgazbench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "pname");
  mkdata::GazetteerFile japan(u"日本");
  for (int k = 0; k < 250; ++k) {
    mkdata::GazGroup& g = japan.AddGroup(u"県" + runtime::FromUtf8(std::to_string(k)), u"地方");
    for (int i = 0; i < 399; ++i) {
      const std::u16string n = runtime::FromUtf8(std::to_string(i));
      g.items.push_back({u"千代田区神田駿河台" + n, u"ちよだくかんだするがだい" + n, 1390000 + i * 10,
                         350000 + k * 10, 28, static_cast<uint8_t>(i % 8), 0, 13101});
    }
    std::vector<mkdata::Point> river;
    for (int p = 0; p < 1000; ++p) river.push_back({1390000 + p, 350000 + k});
    japan.AddLine(g, {u"川", u"かわ", 0, 0, 201, 3, 0, 0}, river);
  }
  japan.Write(dir / "pname" / "japan1.dat");
  return dir;
}

void BM_LoadGazetteer(benchmark::State& state) {
  const auto patterns = Patterns(gFolder);
  long long items = 0;
  for (auto _ : state) {
    placestore::CShsData set;
    placestore::CShsFSys fsys;
    const int16_t answer = fsys.Init_Data(patterns, false, set);
    if (answer != -1) {
      state.SkipWithError("the gazetteer did not load");
      break;
    }
    items = set.Shsmax();
    benchmark::DoNotOptimize(set.Get_Shspx(items));
  }
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_LoadGazetteer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--", 2) != 0) gFolder = argv[i];
  if (gFolder.empty() && std::getenv("ZARVO_SAMPLE_DATA")) gFolder = std::getenv("ZARVO_SAMPLE_DATA");
  if (gFolder.empty() || !fs::exists(gFolder / "pname")) {
    gFolder = gMade = Generate();
    std::cout << "gazetteer: 100,000 generated items in " << gFolder.string() << "\n";
  } else {
    std::cout << "gazetteer: the data folder " << gFolder.string() << "\n";
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!gMade.empty()) fs::remove_all(gMade);
  return 0;
}
