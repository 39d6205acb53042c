// Cost of one dispatch call into a control loaded through the class
// factory: a table lookup, argument preparation and a few Variant moves.
// The probe's members run on handlers bound to its interface's rows.
#include <benchmark/benchmark.h>

#include "platform/Binder.h"
#include "platform/Dispatch.h"
#include "platform/tests/testcontrol/ProbeControl.h"

namespace {

platform::ControlProxy& Probe() {
  static platform::ControlProxy p(u"ZarvoProbe.ProbeControl");
  return p;
}

// A property get without arguments.
void BM_PropertyGet(benchmark::State& state) {
  auto& p = Probe();
  for (auto _ : state) benchmark::DoNotOptimize(p.Get<int32_t>(0x68030000));
}
BENCHMARK(BM_PropertyGet);

// A method with an optional by-reference Long and String, and an event
// raised to a connected host sink.
void BM_CommandWithEvent(benchmark::State& state) {
  auto& p = Probe();
  struct Sink : platform::EventSink {
    void OnEvent(platform::DispId, platform::Args&) override {}
  } sink;
  p.Connect(sink);
  int32_t pval = 0;
  runtime::ustring pstr = u"x";
  for (auto _ : state) {
    pstr.resize(1);
    benchmark::DoNotOptimize(
        p.Call<int16_t>(0x60030000, int16_t(1), platform::ByRef(pval), platform::ByRef(pstr)));
  }
  p.Disconnect();
}
BENCHMARK(BM_CommandWithEvent);

// The same through the typed call made from the member's row, with the
// event delivered to a sink made from the event rows.
void BM_RowCommandWithEvent(benchmark::State& state) {
  auto& p = Probe();
  struct Sink : platform::EventSink {
    using ustring = runtime::ustring;
    ZARVO_EVENT_SINK(Sink, ZARVO_PROBE_EVENTS)
  } sink;
  p.Connect(sink);
  int32_t pval = 0;
  runtime::ustring pstr = u"x";
  for (auto _ : state) {
    pstr.resize(1);
    benchmark::DoNotOptimize(
        platform::CallRow<probe::ProbeMember::Command>(p.object(), int16_t(1), pval, pstr));
  }
  p.Disconnect();
}
BENCHMARK(BM_RowCommandWithEvent);

// An array of 1000 entries sized and filled by the callee.
void BM_FillArray(benchmark::State& state) {
  auto& p = Probe();
  runtime::Array<int16_t> arr;
  for (auto _ : state) {
    p.Call(0x60030002, int32_t(1000), platform::ByRef(arr));
    benchmark::DoNotOptimize(arr.Count());
  }
}
BENCHMARK(BM_FillArray);

}  // namespace

BENCHMARK_MAIN();
