// Start-up of the main program: ZarvoA in quick mode on the sample data
// folder, from the process start to the first drawn map (the program's own
// report, counter first_map_ms) and to the end of its closing (the
// measured time). Goal: the first map in under 100 ms. The program lies
// beside this benchmark; its data folder is the one it finds itself
// (build/zarvo), or ZARVO_SAMPLE_DATA, beside a bin folder of its own.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Here() { return fs::canonical("/proc/self/exe").parent_path(); }

// The folders a run made, removed at the end.
fs::path gMadeFolder, gMadeSettings;

// A bin folder of its own beside a link to the data folder. The program
// and its libraries find their folder through their own real paths, so
// they are real files here (hard links, or copies across file systems);
// everything else in the bin folder is linked.
bool MakeBinFolder(const fs::path& bin, const fs::path& dir, std::string& why) {
  fs::create_directories(dir);
  for (const fs::directory_entry& e : fs::directory_iterator(bin)) {
    const std::string name = e.path().filename().string();
    const fs::path to = dir / name;
    std::error_code ec;
    const bool program = name == "ZarvoA" || name.find(".so") != std::string::npos;
    if (e.is_regular_file(ec) && program) {
      fs::create_hard_link(e.path(), to, ec);
      if (ec) fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec);
    } else {
      fs::create_symlink(e.path(), to, ec);
    }
    if (ec) {
      why = "cannot put " + name + " into " + dir.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// The program to run: beside this benchmark, or in a bin folder of its own
// next to a link to ZARVO_SAMPLE_DATA when that is given.
std::string Program(std::string& why) {
  const fs::path bin = Here();
  if (!fs::exists(bin / "libZarvoBox.so")) {
    why = "libZarvoBox.so is not built";
    return {};
  }
  if (const char* d = std::getenv("ZARVO_SAMPLE_DATA"); d && *d) {
    if (!fs::exists(fs::path(d) / "zarvo.url")) {
      why = std::string("no sample data folder at ZARVO_SAMPLE_DATA ") + d;
      return {};
    }
    const fs::path top = fs::temp_directory_path() / ("zarvo-bench-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(top, ec);
    gMadeFolder = top;
    if (!MakeBinFolder(bin, top / "bin", why)) return {};
    fs::create_directory_symlink(fs::absolute(d), top / "zarvo");
    return (top / "bin" / "ZarvoA").string();
  }
  if (!fs::exists(bin.parent_path() / "zarvo" / "zarvo.url")) {
    why = "no sample data folder (build/zarvo or ZARVO_SAMPLE_DATA)";
    return {};
  }
  return (bin / "ZarvoA").string();
}

// Removes what a run made (links are removed, never what they name).
struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    if (!gMadeFolder.empty()) fs::remove_all(gMadeFolder, ec);
    if (!gMadeSettings.empty()) fs::remove_all(gMadeSettings, ec);
  }
} gCleanup;

void BM_StartToFirstMap(benchmark::State& state) {
  std::string why;
  const std::string program = Program(why);
  if (program.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const fs::path settings = fs::temp_directory_path() / ("zarvo-bench-settings-" + std::to_string(::getpid()));
  fs::create_directories(settings);
  gMadeSettings = settings;
  setenv("ZARVO_WINDIR", settings.c_str(), 1);
  setenv("ZARVO_BENCH_FIRST_MAP", "1", 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  double firstMap = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    FILE* p = popen(("'" + program + "' quick 2>/dev/null").c_str(), "r");
    if (!p) {
      state.SkipWithError("cannot start ZarvoA");
      return;
    }
    char line[256];
    double ms = -1;
    while (std::fgets(line, sizeof line, p))
      if (std::sscanf(line, "first-map %lf", &ms) == 1) firstMap += ms;
    const int rc = pclose(p);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(total);
    if (ms < 0 || rc != 0) {
      state.SkipWithError("ZarvoA drew no map");
      return;
    }
  }
  state.counters["first_map_ms"] = benchmark::Counter(firstMap / state.iterations());
}
BENCHMARK(BM_StartToFirstMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
