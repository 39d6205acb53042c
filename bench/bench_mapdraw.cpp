// Layer drawing of a whole map at 1280 x 960 pixels, in milliseconds per
// drawing: a world view and a Japan view of a fixture of realistic size
// (land of every tile, a detailed Japan, relief and borders; about half a
// million points), and with ZARVO_SAMPLE_DATA naming the real sample data
// folder the same views of it and Tokyo Bay ("Sample" rows). Goal: under
// 16 ms each.
//
// Point spacing follows what the sampling steps are made for: the line step
// is 1 from a scale of about 700 down, where a pixel is some 300 map units,
// so the world's coasts have a point every 300 units and the detailed Japan
// one every 120.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "mapengine/tests/MapDrawRig.h"

namespace {

namespace St = mapengine::MapStyle;
using maptest::Pts;

// A ring around (cx, cy) with radii rx, ry (LHT), its coast made ragged,
// a point every `step` units of arc.
Pts RaggedRing(std::mt19937& rng, double cx, double cy, double rx, double ry, double step) {
  const int n = std::max(16, int(2 * M_PI * std::max(rx, ry) / step));
  std::uniform_real_distribution<double> jitter(-1, 1);
  Pts p;
  double r = 1;
  for (int i = 0; i < n; ++i) {
    // A ragged coast: each step turns by at most about half its length.
    r = std::clamp(r + 0.6 * jitter(rng) * step / std::max(rx, ry), 0.8, 1.1);
    const double a = 2 * M_PI * i / n;
    p.push_back({int32_t(cx + rx * r * std::cos(a)), int32_t(cy + ry * r * std::sin(a))});
  }
  p.push_back(p.front());
  return p;
}

void AddRing(mapwriter::MapWriter& w, int c, const Pts& ring, int32_t style) {
  maptest::AddLand(w, c, ring, style, 8);
}

// Counts the points written, for the report.
size_t gPoints = 0;

void WriteWorld(const std::filesystem::path& data) {
  std::mt19937 rng(7);
  mapwriter::MapWriter one, two, three;
  // Land in every tile: a few ragged islands of a few thousand points.
  for (int t = 0; t < 28; ++t) {
    const double w = t == 27 ? -1800000 : 400000.0 * (t / 3) - 1800000;
    const double n = t == 27 ? -600000 : t % 3 == 0 ? 900000 : t % 3 == 1 ? 400000 : -100000;
    const double s = t == 27 ? -900000 : t % 3 == 0 ? 400000 : t % 3 == 1 ? -100000 : -600000;
    const double width = t == 27 ? 3600000 : 400000;
    for (int k = 0; k < 6; ++k) {
      const double cx = w + width * (0.2 + 0.12 * k), cy = (n + s) / 2 + (k % 3 - 1) * 110000;
      Pts ring = RaggedRing(rng, cx, cy, width * 0.07, (n - s) * 0.12, 300);
      gPoints += ring.size();
      AddRing(one, 51 + t, ring, t == 27 ? St::PolarOutline : St::LandOutline);
      // Relief on the larger islands.
      Pts relief = RaggedRing(rng, cx, cy, width * 0.035, (n - s) * 0.06, 300);
      gPoints += relief.size();
      AddRing(two, 101 + t, relief, mapengine::MapStyleCode(0x25));
    }
  }
  // A detailed Japan: an arc of islands of about 30,000 points.
  for (int k = 0; k < 12; ++k) {
    const double cx = 1300000 + 12000.0 * k, cy = 310000 + 11000.0 * k;
    Pts ring = RaggedRing(rng, cx, cy, 60000, 25000, 120);
    gPoints += ring.size();
    AddRing(one, 50, ring, St::LandOutline);
    Pts relief = RaggedRing(rng, cx, cy, 30000, 12000, 120);
    gPoints += relief.size();
    AddRing(two, 129, relief, mapengine::MapStyleCode(0x25));
  }
  // National borders across the continents, prefecture borders in Japan.
  for (int k = 0; k < 40; ++k) {
    const int32_t x = -1700000 + 85000 * k;
    Pts line = maptest::Run(x, -500000, x + 100000, 700000, 400);
    gPoints += line.size();
    one.AddEntry(99, one.AddItem(St::NationalBorder, line));
  }
  for (int k = 0; k < 20; ++k) {
    const int32_t x = 1300000 + 7000 * k;
    Pts line = maptest::Run(x, 300000 + 5000 * k, x + 30000, 340000 + 5000 * k, 120);
    gPoints += line.size();
    one.AddEntry(48, one.AddItem(St::PrefectureBorder, line));
  }
  one.Write(data / "mapdata" / "ZARVO1.MAP");
  two.Write(data / "mapdata" / "ZARVO2.MAP");
  three.Write(data / "mapdata" / "ZARVO3.MAP");
  // Thin pens throughout, as the default palette draws them.
  maptest::WritePalette(data / "Palette", "ap00.pal",
                        {.state = false, .municipal = false, .borderStep = 0});
}

struct World {
  World() : dir(std::filesystem::temp_directory_path() / ("zarvo-bench-" + std::to_string(::getpid()))) {
    WriteWorld(dir);
    rig = std::make_unique<maptest::Rig>(dir, 1280, 960);
  }
  ~World() {
    rig.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<maptest::Rig> rig;
};

World& TheWorld() {
  static World w;
  return w;
}

// The real sample data folder named by ZARVO_SAMPLE_DATA (see README,
// "Sample data"), or null when it is not set.
maptest::Rig* TheSample() {
  static std::unique_ptr<maptest::Rig> rig = []() -> std::unique_ptr<maptest::Rig> {
    const char* dir = std::getenv("ZARVO_SAMPLE_DATA");
    if (!dir || !*dir) return nullptr;
    return std::make_unique<maptest::Rig>(dir, 1280, 960);
  }();
  return rig.get();
}

// With ZARVO_BENCH_PICTURES naming a folder, each view is saved there as a
// PNG to look at.
void Drawing(benchmark::State& state, maptest::Rig& rig, const char* name, int16_t zuho,
             int32_t cx, int32_t cy, float bai) {
  rig.View(zuho, cx, cy, bai);
  for (auto _ : state) {
    rig.Draw();
    benchmark::ClobberMemory();
  }
  if (&rig == TheWorld().rig.get()) state.counters["fixture_points"] = double(gPoints);
  state.counters["line_step"] = rig.make.LineStep();
  if (const char* dir = std::getenv("ZARVO_BENCH_PICTURES"))
    maptest::SavePng(rig.pic.Image(), std::filesystem::path(dir) / (std::string(name) + ".png"));
}

void Drawing(benchmark::State& state, const char* name, int16_t zuho, int32_t cx, int32_t cy,
             float bai) {
  Drawing(state, *TheWorld().rig, name, zuho, cx, cy, bai);
}

// The same kind of views of the sample data; skipped without it.
void SampleDrawing(benchmark::State& state, const char* name, int16_t zuho, int32_t cx, int32_t cy,
                   float bai) {
  maptest::Rig* rig = TheSample();
  if (!rig) {
    state.SkipWithError("ZARVO_SAMPLE_DATA names no sample data folder");
    return;
  }
  Drawing(state, *rig, name, zuho, cx, cy, bai);
}

void BM_WorldView(benchmark::State& state) { Drawing(state, "bench_world", 7, 0, 0, 10600); }
void BM_WorldGlobe(benchmark::State& state) { Drawing(state, "bench_globe", 0, 1383000, 367000, 8000); }
void BM_JapanView(benchmark::State& state) { Drawing(state, "bench_japan", 0, 1383000, 367000, 700); }
void BM_SampleWorldView(benchmark::State& state) {
  SampleDrawing(state, "sample_world", 7, 0, 0, 10600);
}
void BM_SampleWorldGlobe(benchmark::State& state) {
  SampleDrawing(state, "sample_globe", 0, 1383000, 367000, 8000);
}
void BM_SampleJapanView(benchmark::State& state) {
  SampleDrawing(state, "sample_japan", 0, 1383000, 367000, 700);
}
void BM_SampleTokyoBayView(benchmark::State& state) {
  SampleDrawing(state, "sample_tokyo_bay", 0, 1398000, 354000, 40);
}

// The frames of a smooth motion of the Japan view, drawn as the motion draws
// them (the view state's quick MoveStyle drawing): a zoom that blends the
// scale from 1:700 to 1:350 and back in 2 x 60 frames, and a drag that moves
// the centre 10 pixels a frame (3000 map units) east and a third of that
// north for 60 frames and back. Each iteration is one frame; the counters
// give the frame time at the median and the 99th percentile.
void Motion(benchmark::State& state, maptest::Rig* rig, bool zoom) {
  if (!rig) {
    state.SkipWithError("ZARVO_SAMPLE_DATA names no sample data folder");
    return;
  }
  constexpr int kFrames = 60;
  const int16_t style = rig->mpm.MoveStyle();
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    const int f = frame++ % (2 * kFrames);
    const double t = f <= kFrames ? double(f) / kFrames : double(2 * kFrames - f) / kFrames;
    const auto start = std::chrono::steady_clock::now();
    if (zoom) {
      rig->View(0, 1383000, 367000, float(700 + (350 - 700) * t));
    } else {
      const int32_t steps = int32_t(std::lround(t * kFrames));
      rig->View(0, 1383000 + steps * 3000, 367000 + steps * 1000, 700);
    }
    rig->Draw(style);
    benchmark::ClobberMemory();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
}

void BM_JapanSmoothZoom(benchmark::State& state) { Motion(state, TheWorld().rig.get(), true); }
void BM_JapanDrag(benchmark::State& state) { Motion(state, TheWorld().rig.get(), false); }
void BM_SampleJapanSmoothZoom(benchmark::State& state) { Motion(state, TheSample(), true); }
void BM_SampleJapanDrag(benchmark::State& state) { Motion(state, TheSample(), false); }

BENCHMARK(BM_WorldView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JapanView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleWorldView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleWorldGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleJapanView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleTokyoBayView)->Unit(benchmark::kMillisecond);
// At least two rounds of the motion's frames.
BENCHMARK(BM_JapanSmoothZoom)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_JapanDrag)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_SampleJapanSmoothZoom)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_SampleJapanDrag)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
