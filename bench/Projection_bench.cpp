// Speed of the projection engine, forward (LHT to picture point, clamp
// included) and inverse (picture point to LHT, search included), for every
// projection, measured side by side with PROJ's spherical form of the same
// projection on the same points. The run ends with one line per projection:
// both rates and their ratio, forward and inverse.
//
// The points are a fixed scatter over 100 x 80 degrees around Japan (all on
// the visible side of the globe), drawn at a continental scale (bai 10000)
// into an 800 x 600 picture.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "geo/CLhtPic.h"

namespace {

constexpr int32_t kCentreX = 1350000, kCentreY = 350000;
constexpr float kBai = 10000;
constexpr double kRadPerLht = 3.14159265358979323846 / 1800000;

struct Projection {
  int16_t zuho;
  const char* name;
  const char* proj;  // PROJ's spherical counterpart
};

const Projection kProjections[] = {
    {0, "orthographic", "+proj=ortho +lat_0=35 +lon_0=135 +R=1"},
    {1, "azimuthal equidistant", "+proj=aeqd +lat_0=35 +lon_0=135 +R=1"},
    {2, "Lambert azimuthal equal-area", "+proj=laea +lat_0=35 +lon_0=135 +R=1"},
    {3, "conic (PROJ: equidistant conic)", "+proj=eqdc +lat_1=30 +lat_2=30 +lon_0=135 +R=1"},
    {4, "Bonne", "+proj=bonne +lat_1=30 +lon_0=135 +R=1"},
    {5, "Mercator", "+proj=merc +lon_0=135 +R=1"},
    {6, "Miller", "+proj=mill +lon_0=135 +R=1"},
    {7, "equidistant cylindrical", "+proj=eqc +lon_0=135 +R=1"},
    {8, "Sanson-Flamsteed (sinusoidal)", "+proj=sinu +lon_0=135 +R=1"},
    {9, "Mollweide", "+proj=moll +lon_0=135 +R=1"},
    {10, "Eckert VI", "+proj=eck6 +lon_0=135 +R=1"},
};

struct Lht {
  int32_t x, y;
};

// 4096 points scattered over 100 x 80 degrees around the centre, no two on
// the same meridian or parallel (as map data comes, not as a grid).
const std::vector<Lht>& points() {
  static const std::vector<Lht> pts = [] {
    std::vector<Lht> v;
    uint64_t s = 0x9E3779B97F4A7C15u;
    auto next = [&s] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      return static_cast<double>(s % 1000000) / 1000000;  // 0 .. 1
    };
    for (int i = 0; i < 4096; ++i) {
      const double a = next(), b = next();
      v.push_back({kCentreX + static_cast<int32_t>((a - 0.5) * 1000000),
                   kCentreY + static_cast<int32_t>((b - 0.5) * 800000)});
    }
    return v;
  }();
  return pts;
}

geo::CLhtPic makeView(int16_t zuho) {
  geo::CLhtPic p;
  p.Make_LpxProperty(0, zuho, 400, 300, kCentreX, kCentreY, kBai, 0, 0, 15, 15, 0, 0, 0, 0);
  return p;
}

PJ* makeProj(const Projection& pr) {
  PJ* p = proj_create(PJ_DEFAULT_CTX, pr.proj);
  if (!p) std::fprintf(stderr, "PROJ cannot make %s\n", pr.proj);
  return p;
}

void ourForward(benchmark::State& st, const Projection& pr) {
  geo::CLhtPic p = makeView(pr.zuho);
  const auto& pts = points();
  for (auto _ : st) {
    int64_t sum = 0;
    for (const Lht& q : pts) {
      int32_t x = q.x, y = q.y;
      p.LHTtoPICXY1(x, y);
      sum += x + y;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(pts.size()));
}

void ourInverse(benchmark::State& st, const Projection& pr) {
  geo::CLhtPic p = makeView(pr.zuho);
  std::vector<Lht> pix;
  for (const Lht& q : points()) {
    int32_t x = q.x, y = q.y;
    p.LHTtoPICXY1(x, y);
    pix.push_back({x, y});
  }
  for (auto _ : st) {
    int64_t sum = 0;
    for (const Lht& q : pix) {
      int32_t x = q.x, y = q.y;
      p.PicXYtoLht(x, y);
      sum += x + y;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(pix.size()));
}

void projForward(benchmark::State& st, const Projection& pr) {
  PJ* p = makeProj(pr);
  if (!p) {
    st.SkipWithError("PROJ projection unavailable");
    return;
  }
  std::vector<PJ_COORD> in;
  for (const Lht& q : points()) in.push_back(proj_coord(q.x * kRadPerLht, q.y * kRadPerLht, 0, 0));
  for (auto _ : st) {
    double sum = 0;
    for (const PJ_COORD& c : in) {
      const PJ_COORD r = proj_trans(p, PJ_FWD, c);
      sum += r.xy.x + r.xy.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(in.size()));
  proj_destroy(p);
}

void projInverse(benchmark::State& st, const Projection& pr) {
  PJ* p = makeProj(pr);
  if (!p) {
    st.SkipWithError("PROJ projection unavailable");
    return;
  }
  std::vector<PJ_COORD> in;
  for (const Lht& q : points()) {
    in.push_back(proj_trans(p, PJ_FWD, proj_coord(q.x * kRadPerLht, q.y * kRadPerLht, 0, 0)));
  }
  for (auto _ : st) {
    double sum = 0;
    for (const PJ_COORD& c : in) {
      const PJ_COORD r = proj_trans(p, PJ_INV, c);
      sum += r.lp.lam + r.lp.phi;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(in.size()));
  proj_destroy(p);
}

// Keeps every rate for the closing table (the best of repeated runs), and
// shows the usual output.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      const auto it = r.counters.find("items_per_second");
      if (it == r.counters.end()) continue;
      double& best = rates[r.run_name.str()];
      best = std::max(best, it->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

std::string key(const char* dir, const char* who, const Projection& pr) {
  return std::string(dir) + "/" + who + "/" + std::to_string(pr.zuho);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Projection& pr : kProjections) {
    benchmark::RegisterBenchmark(key("forward", "ours", pr).c_str(), ourForward, pr);
    benchmark::RegisterBenchmark(key("forward", "PROJ", pr).c_str(), projForward, pr);
    benchmark::RegisterBenchmark(key("inverse", "ours", pr).c_str(), ourInverse, pr);
    benchmark::RegisterBenchmark(key("inverse", "PROJ", pr).c_str(), projInverse, pr);
  }
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  auto rate = [&](const std::string& k) {
    const auto it = collector.rates.find(k);
    return it == collector.rates.end() ? 0.0 : it->second / 1e6;
  };
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("\n%-34s %28s   %28s\n", "million points per second", "forward: ours  PROJ  ratio",
              "inverse: ours  PROJ  ratio");
  for (const Projection& pr : kProjections) {
    const double fo = rate(key("forward", "ours", pr)), fp = rate(key("forward", "PROJ", pr));
    const double io = rate(key("inverse", "ours", pr)), ip = rate(key("inverse", "PROJ", pr));
    std::printf("%2d %-31s %13.2f %6.2f %5.2fx   %13.2f %6.2f %5.2fx\n", pr.zuho, pr.name, fo, fp,
                ratio(fo, fp), io, ip, ratio(io, ip));
  }
  benchmark::Shutdown();
  return 0;
}
