// Drawing speed of the surfaces: long polylines and polygons as the map
// layers draw them (one contiguous x, y array, a thin or 2-pixel pen), and
// the mark transfers of the place-name layer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

namespace {

// A coastline-like wiggle of n points over a w x h picture, partly outside.
std::vector<int32_t> Wiggle(int n, int w, int h) {
  std::vector<int32_t> xy(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    xy[2 * i] = static_cast<int32_t>(w * (0.5 + 0.6 * std::cos(6.283 * t) + 0.02 * std::sin(997.0 * t)));
    xy[2 * i + 1] = static_cast<int32_t>(h * (0.5 + 0.6 * std::sin(6.283 * t) + 0.02 * std::cos(1009.0 * t)));
  }
  return xy;
}

void BM_Polyline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
  platform::Surface s(1200, 900);
  s.setScaleMode(platform::vbPixels);
  s.setDrawWidth(width);
  const auto xy = Wiggle(n, 1200, 900);
  for (auto _ : state) {
    s.Polyline(xy.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Polyline)->Args({100000, 1})->Args({100000, 2})->Unit(benchmark::kMillisecond);

void BM_PolygonFill(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  platform::Surface s(1200, 900);
  s.setScaleMode(platform::vbPixels);
  s.setFillStyle(platform::vbFSSolid);
  s.setFillColor(0x80C080);
  const auto xy = Wiggle(n, 1200, 900);
  for (auto _ : state) {
    s.Polygon(xy.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PolygonFill)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MarkBlit(benchmark::State& state) {
  platform::Surface sheet(320, 32), map(1200, 900);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const int x = (i * 37) % 1180, y = (i * 53) % 880;
      map.BitBlt(x, y, 16, 16, sheet, 16 * (i % 20), 16, platform::SRCAND);
      map.BitBlt(x, y, 16, 16, sheet, 16 * (i % 20), 0, platform::SRCINVERT);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MarkBlit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
