// Figures drawn in a batch (queued, then drawn in bands on several threads)
// against the same figures drawn one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/RasterQueue_p.h"
#include "platform/Surface.h"

using platform::Surface;

namespace {

struct Pic : Surface {
  Pic(int w, int h) : Surface(w, h) { setScaleMode(platform::vbPixels); }
};

// The first differing pixel, or "" when the pictures are the same.
std::string Difference(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.PixelHeight(); ++y)
    for (int x = 0; x < a.PixelWidth(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y))
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.GetPixel(x, y)) +
               " drawn one by one, " + std::to_string(b.GetPixel(x, y)) + " in a batch";
  return "";
}

using Op = std::function<void(Surface&)>;

// Many figures of every kind the queue takes, each with its own pen and
// brush: thin, styled and wide pens, solid and hatched brushes, both fill
// rules, raster operations that read the picture, points far outside it
// and beyond the rasteriser's pinning, lines across many bands.
std::vector<Op> RandomFigures(uint32_t seed, int w, int h, int count) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Op> ops;
  for (int i = 0; i < count; ++i) {
    const int kind = pick(0, 9);
    const int32_t fore = pick(0, 0xFFFFFF), fill = pick(0, 0xFFFFFF);
    const int width = pick(0, 5) == 0 ? pick(2, 7) : 1;
    const int style = pick(0, 4) == 0 ? pick(1, 4) : 0;
    const int mode = pick(0, 5) == 0 ? pick(1, 16) : 13;
    const int fillStyle = pick(0, 3) == 0 ? pick(1, 7) : 0;
    const int fillMode = pick(1, 2);
    const int n = pick(2, 40);
    std::vector<int32_t> xy;
    const int cx = pick(-40, w + 40), cy = pick(-40, h + 40), r = pick(1, pick(0, 3) == 0 ? 400 : 30);
    for (int k = 0; k < n; ++k) {
      if (pick(0, 200) == 0) {
        xy.push_back(pick(0, 1) ? 2000000000 : -2000000000);
        xy.push_back(pick(-300000000, 300000000));
      } else {
        xy.push_back(cx + pick(-r, r));
        xy.push_back(cy + pick(-r, r));
      }
    }
    if (kind == 0) {
      const int x = pick(-5, w + 5), y = pick(-5, h + 5);
      ops.push_back([=](Surface& s) { s.SetPixel(x, y, fore); });
      continue;
    }
    ops.push_back([=](Surface& s) {
      s.setForeColor(fore);
      s.setFillColor(fill);
      s.setDrawWidth(width);
      s.setDrawStyle(style);
      s.setDrawMode(mode);
      s.setFillStyle(fillStyle);
      s.SetPolyFillMode(fillMode);
      if (kind <= 4) {
        s.Polyline(xy.data(), n);
      } else {
        s.Polygon(xy.data(), n);
      }
    });
  }
  return ops;
}

struct Threads {
  explicit Threads(int n) { platform::raster::SetDrawThreads(n); }
  ~Threads() { platform::raster::SetDrawThreads(0); }
};

}  // namespace

TEST(SurfaceBatch, FiguresDrawnInBandsLeaveThePixelsDrawnOneByOne) {
  struct Case {
    int threads, w, h, figures;
  };
  // Enough figures to be handed to the helpers while more come, a few that
  // the calling thread draws alone, one thread, and a picture too low for
  // bands.
  const Case cases[] = {{4, 320, 240, 3000}, {8, 301, 197, 1500}, {4, 320, 240, 20}, {1, 320, 240, 800},
                        {4, 200, 30, 800}};
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      const std::vector<Op> ops = RandomFigures(seed, c.w, c.h, c.figures);
      Pic plain(c.w, c.h), batched(c.w, c.h);
      for (const Op& op : ops) op(plain);
      {
        const Threads threads(c.threads);
        const Surface::Batch batch(&batched);
        for (const Op& op : ops) op(batched);
      }
      EXPECT_EQ(Difference(plain, batched), "")
          << c.threads << " threads, " << c.w << "x" << c.h << ", " << c.figures << " figures, seed " << seed;
    }
  }
}

TEST(SurfaceBatch, AnythingElseDrawsTheQueueFirst) {
  // Figures, then members that are not queued (a line, text, a pixel read,
  // a copy from the surface itself, a rectangle over all), then figures
  // again: each sees what came before it.
  auto draw = [](Surface& s, std::vector<int32_t>* seen) {
    const int32_t tri[] = {10, 10, 150, 20, 60, 110};
    s.setFillStyle(platform::vbFSSolid);
    s.setFillColor(0x0000FF);
    for (int i = 0; i < 400; ++i) s.Polygon(tri, 3);
    if (seen) seen->push_back(s.GetPixel(60, 40));
    s.Line(0, 50, 159, 50, 0x00FF00);
    s.TextOut(20, 60, u"名前");
    s.BitBlt(80, 0, 60, 60, s, 20, 20, 0x00CC0020);
    if (seen) seen->push_back(s.GetPixel(100, 20));
    s.setDrawMode(7);  // XOR: reads what is under it
    const int32_t band[] = {0, 30, 159, 30, 159, 70, 0, 70};
    for (int i = 0; i < 3; ++i) s.Polygon(band, 4);
    s.setDrawMode(13);
    s.Rectangle(5, 90, 40, 115);
    s.SetPixel(1, 1, 0x123456);
  };
  Pic plain(160, 120), batched(160, 120);
  std::vector<int32_t> plainSeen, batchedSeen;
  draw(plain, &plainSeen);
  {
    const Threads threads(4);
    const Surface::Batch outer(&batched);
    const Surface::Batch inner(&batched);
    draw(batched, &batchedSeen);
  }
  EXPECT_EQ(plainSeen, batchedSeen);
  EXPECT_EQ(batchedSeen.front(), 0x0000FF);
  EXPECT_EQ(Difference(plain, batched), "");
}
