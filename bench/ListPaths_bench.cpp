// The list paths whose time once grew faster than their input: the plain
// text of a page with 160,000 line breaks, opening a page with 100,000
// content comments, the contents tree from 16 files that each name the next
// twice, and a plain name list of 100,000 lines that name no place, looked
// up in a gazetteer of 100,000 items. Each should take under a second and a
// half; before they were made linear they took from 12 s to over a minute.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "placefiles/CShsFEx.h"
#include "placefiles/CShsFHtm.h"
#include "placestore/CShsData.h"
#include "placestore/ShsText.h"
#include "placeui/CShSeName.h"
#include "placeui/CShsNameIndex.h"
#include "placeui/CfmTview.h"
#include "runtime/Array.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

namespace {

namespace fs = std::filesystem;
using placestore::CShsData;
using runtime::ustring;

void BM_TextOfManyBreaks(benchmark::State& state) {
  ustring page;
  for (int i = 0; i < 160000; ++i) page += u"a<BR>";
  for (auto _ : state) benchmark::DoNotOptimize(placestore::ShsText::HtmlToText(page));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}

void BM_OpenPageOfManyContentComments(benchmark::State& state) {
  ustring page = u"<HTML><BODY><TABLE>\r\n";
  for (int i = 0; i < 100000; ++i) page += u"<!-- ZARVOCONT X=\"1\" -->";
  page += u"<TR><TD><A ALT=\"a()\" POS=\"35,139\">a</a></TD></TABLE></BODY></HTML>";
  for (auto _ : state) {
    CShsData sx;
    placefiles::CShsFHtm parser;
    int32_t line = 0;
    parser.JFilereadsubHTML(1, line, page, sx);
    benchmark::DoNotOptimize(sx.Htmlcontstr().size());
  }
}

void BM_TreeOfFilesNamingEachOtherTwice(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("zvbench-tree-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  constexpr int kFiles = 16;
  for (int k = 1; k <= kFiles; ++k) {
    const std::string next = "CHILD=c" + std::to_string(k + 1) + ".csv";
    std::ofstream(dir / ("c" + std::to_string(k) + ".csv"))
        << ",K" << k << ",a,,," << next << "\r\n,K" << k << ",b,,," << next << "\r\n";
  }
  const ustring folder = runtime::FromUtf8(dir.string()) + u"/";
  for (auto _ : state) {
    placeui::CfmTview tree;
    tree.Init_tvw1(folder, u"c1.csv", runtime::Array<ustring>());
  }
  fs::remove_all(dir);
}

// The built-in set of a bench: generated municipalities, none of whose
// names the lines hold.
struct Gazetteer : placeui::ShsSlotEvents {
  Gazetteer() {
    constexpr int32_t kItems = 100000;
    store.RedimPreserve_Shs(kItems + 1);
    for (int32_t n = 1; n <= kItems; ++n) {
      store.setSno(n);
      store.setName(u"町" + runtime::CStr(n) + u"村");
      store.setYomi(u"まち");
      store.setKubun(static_cast<uint8_t>(24 + n % 4));
      store.setPx(1390000 + n % 1000);
      store.setPy(350000 + n % 1000);
    }
    store.Let_KenEndsno(0, kItems);
    store.setSysFile(true);
  }
  void GetShs(int16_t sxno, CShsData*& msx) override { msx = sxno == 0 ? &store : nullptr; }
  void Getshon(int16_t sxno, bool& ret) override { ret = sxno == 0; }
  CShsData store;
};

struct Lookup : placefiles::CShsFEx::Events {
  explicit Lookup(Gazetteer& g) : g(g) {}
  void SeaName(const ustring& sname, int32_t& sno) override {
    sno = placeui::CShSeName(g, &index).Search_Nameshs(sname);
  }
  Gazetteer& g;
  placeui::CShsNameIndex index;
};

void BM_PlainNameListOfUnknownPlaces(benchmark::State& state) {
  Gazetteer g;
  Lookup lookup(g);
  ustring text;
  for (int i = 0; i < 100000; ++i) text += u"架空県架空市" + runtime::CStr(i) + u"番地\r\n";
  for (auto _ : state) {
    CShsData list;
    int32_t line = 0;
    placefiles::CShsFEx(&lookup).JFilereadsubTXT(1, line, text, list, g.store);
    benchmark::DoNotOptimize(list.Shsmax());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

BENCHMARK(BM_TextOfManyBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPageOfManyContentComments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeOfFilesNamingEachOtherTwice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainNameListOfUnknownPlaces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
