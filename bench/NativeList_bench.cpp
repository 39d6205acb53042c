// Opening and saving a native list page of 100,000 and of 1,000,000
// generated items: open is reading the file (code page 932) and parsing it
// into a set (freeing the set afterwards is not timed), save is writing the
// set back as a page. Items per second are
// reported; the goal is under 0.15 s for each at 100,000 items, and the
// 1,000,000-item rows no more than 11 times the 100,000-item ones (linear).
//
// The items are point items with Japanese names and readings, information
// texts of one or two lines and a link on every tenth, with a line item of
// four points every hundredth.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "placefiles/CShsFHtm.h"
#include "placefiles/CShsFsub.h"
#include "placefiles/CshsFMake.h"
#include "placestore/CShsData.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace {

using placestore::CShsData;
using runtime::ustring;

void Fill(CShsData& sx, int32_t count) {
  const ustring names[] = {u"北公園", u"東京駅", u"富士見台", u"桜ヶ丘", u"中央通り"};
  const ustring readings[] = {u"きたこうえん", u"とうきょうえき", u"ふじみだい", u"さくらがおか",
                              u"ちゅうおうどおり"};
  sx.RedimPreserve_Shs(count + 1);
  sx.RedimPreserve_Line(count / 100 * 4 + 1);
  int32_t point = 0;
  for (int32_t n = 1; n <= count; ++n) {
    sx.setSno(n);
    sx.setName(names[n % 5] + runtime::CStr(n));
    sx.setYomi(readings[n % 5]);
    sx.setPlevel(static_cast<uint8_t>(n % 10));
    const int32_t x = 1300000 + n * 7 % 150000, y = 330000 + n * 13 % 120000;
    if (n % 100 == 0) {
      sx.setKubun(206);
      sx.setCode(255);
      const int32_t first = point;
      for (int i = 0; i < 4; ++i) {
        sx.setLineno(point++);
        sx.setLineX(x + i * 100);
        sx.setLineY(y + i * 37);
      }
      sx.setSno(n);
      sx.setPx(first);
      sx.setPy(point - 1);
    } else {
      sx.setKubun(static_cast<uint8_t>(130 + n % 30));
      sx.setPx(x);
      sx.setPy(y);
    }
    sx.Set_Johostr(n, n % 2 ? ustring(u"桜の名所") : ustring(u"一行目<BR>\r\n二行目 & 三"));
    if (n % 10 == 0) sx.Set_flink(n, 1, u"http://example.jp/a.cgi?id=" + runtime::CStr(n));
  }
  sx.Let_KenEndsno(0, count);
  sx.SetKs(0, 0, point - 1);
}

std::vector<int32_t> AllItems(int32_t count) {
  std::vector<int32_t> v(count);
  for (int32_t i = 0; i < count; ++i) v[i] = i + 1;
  return v;
}

ustring TempFile(const char* name) {
  return runtime::FromUtf8((std::filesystem::temp_directory_path() /
                            (std::string("zvbench-") + std::to_string(::getpid()) + name))
                               .string());
}

void BM_SaveNativeList(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  CShsData sx;
  Fill(sx, count);
  const std::vector<int32_t> all = AllItems(count);
  const ustring f = TempFile("-save.zml");
  for (auto _ : state) {
    placefiles::CshsFMake w;
    w.MakeHtml2(f, u"bench", count, all, sx, 0, u"");
  }
  state.SetItemsProcessed(state.iterations() * count);
  std::filesystem::remove(runtime::ResolvePath(f));
}

void BM_OpenNativeList(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const ustring f = TempFile("-open.zml");
  {
    CShsData sx;
    Fill(sx, count);
    placefiles::CshsFMake w;
    w.MakeHtml2(f, u"bench", count, AllItems(count), sx, 0, u"");
  }
  for (auto _ : state) {
    auto sx = std::make_unique<CShsData>();
    {
      const ustring text = runtime::ReadAllText(f);
      placefiles::CShsFHtm parser;
      int32_t lineofset = 0;
      parser.JFilereadsubHTML(1, lineofset, text, *sx);
    }
    if (sx->Shsmax() != count) state.SkipWithError("items lost");
    benchmark::DoNotOptimize(sx->Shsmax());
    // Opening ends with the set read (its text already given back); closing
    // the set is not part of it.
    state.PauseTiming();
    sx.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  std::filesystem::remove(runtime::ResolvePath(f));
}

BENCHMARK(BM_OpenNativeList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNativeList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
