// Painting the information pane: the information text of one item, wrapped
// to a pane of 300 x 400 pixels, as the main window paints it on every paint
// request and scroll step. Texts of 10,000 and 40,000 characters (Japanese
// and Latin, in paragraphs of a few hundred characters), at the top and
// scrolled to the middle. Goal: 40,000 characters under 5 ms a paint. The
// first paint of a text, which finds its lines, is shown apart; it was
// quadratic in the text (5 s for 40,000 characters) and is now linear.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "placestore/CShsData.h"
#include "placeui/CShsJhyoji.h"
#include "platform/Application.h"
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace {

using runtime::ustring;

ustring Text(int chars) {
  const ustring words[] = {u"東京都の西部にある", u"mountain trail ", u"富士山を望む展望台、", u"(1,234 m) ",
                           u"ふじさん", u"Lake Ashi, ", u"温泉と旧街道の宿場町。"};
  ustring t;
  int paragraph = 0;
  for (int w = 0; static_cast<int>(t.size()) < chars; ++w) {
    t += words[w % 7];
    if (++paragraph % 40 == 0) t += u"\r\n";
  }
  t.resize(static_cast<size_t>(chars));
  return t;
}

void BM_InfoPanePaint(benchmark::State& state) {
  platform::EnsureApplication();
  const int chars = static_cast<int>(state.range(0));
  const bool scrolled = state.range(1) != 0;
  placestore::CShsData store;
  store.RedimPreserve_Shs(1);
  store.Set_Johostr(1, u"<A HREF=\"\">x</A>" + Text(chars));
  platform::Surface pic(300, 400);
  pic.setScaleMode(platform::vbPixels);
  int32_t old = 1;
  int16_t height = 0;
  int16_t scroll = 0;
  placeui::CShsJhyoji().ShsJohoHyoji(1, &pic, old, &store, scroll, height);
  const int16_t middle = static_cast<int16_t>(scrolled ? height / 2 : 0);
  for (auto _ : state) {
    scroll = middle;
    placeui::CShsJhyoji().ShsJohoHyoji(1, &pic, old, &store, scroll, height);
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations() * chars);
}
BENCHMARK(BM_InfoPanePaint)
    ->Args({10000, 0})
    ->Args({40000, 0})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond);

// The first paint of a text: two items of different texts in turn, so each
// paint lays its text out anew.
void BM_InfoPaneFirstPaint(benchmark::State& state) {
  platform::EnsureApplication();
  const int chars = static_cast<int>(state.range(0));
  placestore::CShsData store;
  store.RedimPreserve_Shs(2);
  store.Set_Johostr(1, u"<A HREF=\"\">x</A>" + Text(chars));
  store.Set_Johostr(2, u"<A HREF=\"\">x</A>a" + Text(chars - 1));
  platform::Surface pic(300, 400);
  pic.setScaleMode(platform::vbPixels);
  int32_t old = 0, item = 1;
  int16_t height = 0, scroll = 0;
  for (auto _ : state) {
    placeui::CShsJhyoji().ShsJohoHyoji(item, &pic, old, &store, scroll, height);
    item = 3 - item;
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations() * chars);
}
BENCHMARK(BM_InfoPaneFirstPaint)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
