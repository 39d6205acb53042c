#pragma once
// The pixel engine behind Surface: lines, shapes, fills and block transfers on
// a 32-bit image, with the pixel rules of the original's graphics device
// interface and no antialiasing. Private to the platform library.
//
// Pixel rules, which the tests pin down:
//  - a thin line covers the pixels of its major axis from the start point up
//    to, but not including, the end point; the minor coordinate is the exact
//    line value rounded to the nearest integer, ties toward the smaller one;
//  - a filled polygon covers the pixels whose centres (x + 0.5, y + 0.5) lie
//    inside it (alternate or winding rule), so its right and bottom edges are
//    left out;
//  - an ellipse of semi-axes (rx, ry) around (cx, cy) covers the pixels with
//    ((x - cx) / (rx + 0.5))^2 + ((y - cy) / (ry + 0.5))^2 <= 1; its thin
//    outline is that set's boundary (pixels with a 4-neighbour outside it);
//  - wide pens have round ends and joins: every pixel whose centre lies within
//    width / 2 of the path (shifted by half a pixel for even widths, so a
//    2-pixel dot is a 2 x 2 square);
//  - raster operations combine each pixel once per primitive.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::raster {

// 0x00BBGGRR <-> the image's 0xAARRGGBB (alpha always 0xFF).
inline uint32_t ToArgb(int32_t bgr) {
  const uint32_t c = static_cast<uint32_t>(bgr);
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline int32_t ToBgr(uint32_t argb) {
  return static_cast<int32_t>(((argb & 0xFFu) << 16) | (argb & 0xFF00u) | ((argb >> 16) & 0xFFu));
}

// Binary raster operation of a pen (the draw modes 1..16) on colour bits.
inline uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
  if (mode == 13) return p;
  const int code = mode - 1;
  uint32_t r = 0;
  if (code & 1) r |= ~p & ~d;
  if (code & 2) r |= ~p & d;
  if (code & 4) r |= p & ~d;
  if (code & 8) r |= p & d;
  return r | 0xFF000000u;
}

// Ternary raster operation (the high word's low byte of a block-transfer
// code) on pattern, source and destination bits.
inline uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0x66: return (s ^ d) | 0xFF000000u;
    case 0xEE: return s | d;
    default: break;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((code >> i) & 1)
      r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r | 0xFF000000u;
}

struct Bitmap {
  uint32_t* bits = nullptr;
  int stride = 0;  // in pixels
  int w = 0;
  int h = 0;
  uint32_t* row(int y) const { return bits + static_cast<long>(y) * stride; }
};

// Coordinates beyond this are pinned, so that the integer arithmetic of the
// rasteriser never overflows; it is far outside any image.
constexpr int64_t kCoordLimit = int64_t{1} << 27;
inline int64_t Pin(int64_t v) { return v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v); }

struct Pen {
  uint32_t color = 0xFF000000u;  // ARGB
  int width = 1;                 // pixels, >= 1
  int style = 0;                 // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside solid
  int rop2 = 13;
  bool visible() const { return style != 5 && rop2 != 11; }
  bool styled() const { return width == 1 && style >= 1 && style <= 4; }
};

struct Brush {
  uint32_t color = 0xFF000000u;
  int style = 1;  // 0 solid, 1 none, 2 horizontal, 3 vertical, 4 upward diagonal, 5 downward diagonal, 6 cross, 7 diagonal cross
  int rop2 = 13;
  bool visible() const { return style != 1 && rop2 != 11; }
};

// Rows top .. bottom - 1: the whole bitmap, or the band of it that one
// thread draws when a picture is drawn in bands (see RasterQueue_p.h). A
// figure drawn band by band leaves exactly the pixels it leaves drawn whole.
struct Rows {
  int top = 0, bottom = 0;
};

// Position in the on/off pattern of a styled thin pen; it carries on from one
// segment of a polyline to the next.
struct Dash {
  int pos = 0;
};

// A span sink that merges the pixels of one primitive, so that overlapping
// parts (the joins of a wide polyline, an outline and its radius lines)
// combine with the destination only once.
class Coverage {
 public:
  void Begin(int w, int h);
  void Add(int y, int64_t x0, int64_t x1);  // inclusive, clipped
  bool Empty() const { return y0_ > y1_; }
  // Applies a pen colour or a brush to every covered pixel and clears.
  void ApplyPen(const Bitmap& bm, uint32_t color, int rop2);
  void ApplyBrush(const Bitmap& bm, const Brush& b);
  bool Test(int x, int y) const { return mask_[static_cast<std::size_t>(y) * w_ + x] != 0; }
  void Clear();
  int h() const { return h_; }

 private:
  // Calls pixel(x, y) for each covered pixel and clears it; only each
  // row's covered extent is looked at.
  template <class F>
  void Take(F&& pixel);
  std::vector<uint8_t> mask_;
  std::vector<int> rowLo_, rowHi_;  // covered extent of each row; lo > hi when none
  int w_ = 0, h_ = 0;
  int y0_ = 1, y1_ = 0;
};

// The row extents of a filled ellipse: for row y, pixels lo(y)..hi(y), empty
// when lo > hi.
class EllipseRows {
 public:
  // Semi-axes measured to pixel centres; the set is the pixels within
  // (rx + grow, ry + grow) of the centre.
  EllipseRows(double cx, double cy, double rx, double ry, double grow);
  bool Row(int64_t y, int64_t& lo, int64_t& hi) const;
  int64_t top() const { return top_; }
  int64_t bottom() const { return bottom_; }

 private:
  double cx_, cy_, ax_, ay_;
  int64_t top_, bottom_;
};

// --- primitives (all clip to the bitmap) ---

void Plot(const Bitmap& bm, int64_t x, int64_t y, uint32_t color, int rop2);
// n pixels of colour c from p, in blocks of eight where it can (a plain loop
// stores one pixel at a time). What is left over is one more block that
// ends at the last pixel, overlapping the one before: the same colour
// again, so a span of any length takes a few stores, never one a pixel.
inline void FillPixels(uint32_t* p, std::size_t n, uint32_t c) {
  const uint32_t block[8] = {c, c, c, c, c, c, c, c};
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(p + i, block, sizeof block);
    if (i < n) std::memcpy(p + n - 8, block, sizeof block);
  } else if (n >= 4) {
    std::memcpy(p, block, 4 * sizeof c);
    std::memcpy(p + n - 4, block, 4 * sizeof c);
  } else if (n >= 2) {
    std::memcpy(p, block, 2 * sizeof c);
    std::memcpy(p + n - 2, block, 2 * sizeof c);
  } else if (n == 1) {
    p[0] = c;
  }
}

// A span of a brush, pixels x0..x1 of row y, clipped to the bitmap. A solid
// brush that copies its colour is laid down here; the rest is painted pixel
// by pixel in FillSpanPainted.
void FillSpanPainted(const Bitmap& bm, int y, int64_t x0, int64_t x1, const Brush& b);
inline void FillSpan(const Bitmap& bm, int y, int64_t x0, int64_t x1, const Brush& b) {
  if (b.style != 0 || b.rop2 != 13) return FillSpanPainted(bm, y, x0, x1, b);
  if (y < 0 || y >= bm.h) return;
  if (x0 < 0) x0 = 0;
  if (x1 >= bm.w) x1 = bm.w - 1;
  if (x0 > x1) return;
  FillPixels(bm.row(y) + x0, static_cast<std::size_t>(x1 - x0 + 1), b.color);
}

// A thin line from (x0, y0) to (x1, y1); the end pixel only when includeLast.
void ThinLine(const Bitmap& bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeLast,
              const Pen& pen, Dash* dash);
void ThinLine(const Bitmap& bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeLast,
              const Pen& pen, Dash* dash, Rows rows);

// The pixels of a wide pen along the segment (both ends included) into cov.
void WideSegment(Coverage& cov, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width);
void WideSegment(Coverage& cov, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, Rows rows);

// A polyline through n points (xy holds x0, y0, x1, y1, ...) with the pen:
// thin pens leave out the last point; closed adds the segment back to the
// first point.
void Polyline(const Bitmap& bm, Coverage& cov, const int32_t* xy, int n, bool closed, const Pen& pen);
void Polyline(const Bitmap& bm, Coverage& cov, const int32_t* xy, int n, bool closed, const Pen& pen, Rows rows);

// Calls span(y, x0, x1) (inclusive) for each row run of the polygon's
// interior between rows yMin and yMax - 1. fillMode 1 alternate, 2 winding.
// buffers: the scan's working space, kept by the caller from one polygon
// to the next.
struct PolygonBuffers;
template <class F>
void PolygonSpans(PolygonBuffers& buffers, const int32_t* xy, int n, int fillMode, int64_t yMin,
                  int64_t yMax, F&& span);
// A filled polygon: its inside with the brush (when it shows), then its
// closed outline with the pen, both within the rows.
void Polygon(const Bitmap& bm, Coverage& cov, PolygonBuffers& buffers, const int32_t* xy, int n, int fillMode,
             const Brush& brush, const Pen& pen, Rows rows);

// Outline and fill of an axis-aligned ellipse; arcs and pies restrict both to
// the angles a0..a1 (radians, counter-clockwise from the positive x axis, y
// upwards); pie adds the radius lines and closes the figure.
struct EllipseShape {
  double cx = 0, cy = 0, rx = 0, ry = 0;
  bool arc = false;
  double a0 = 0, a1 = 0;
  bool pieStart = false, pieEnd = false;
};
void Ellipse(const Bitmap& bm, Coverage& cov, const EllipseShape& e, const Pen& pen, const Brush& brush);

// Flood fill from (x, y): surface mode fills the 4-connected area of the
// colour `color`, border mode the area bounded by `color`. False when the
// start pixel is outside the bitmap or not fillable.
bool FloodFill(const Bitmap& bm, Coverage& cov, int x, int y, uint32_t color, bool surface, const Brush& b);

// Block transfer of w x h pixels from src (sx, sy) to dst (dx, dy) with a
// ternary raster operation; pattern is the brush colour. Source pixels with
// alpha below 128 (icons) leave the destination as it is. src may alias dst.
void Blit(const Bitmap& dst, int64_t dx, int64_t dy, int64_t w, int64_t h, const Bitmap& src,
          int64_t sx, int64_t sy, uint32_t rop, uint32_t pattern);
// The same with stretching (nearest pixel) from a source rectangle of
// sw x sh; negative sizes mirror.
void StretchBlit(const Bitmap& dst, int64_t dx, int64_t dy, int64_t dw, int64_t dh, const Bitmap& src,
                 int64_t sx, int64_t sy, int64_t sw, int64_t sh, uint32_t rop, uint32_t pattern);

// ---- template implementation ----

namespace detail {
struct Edge {
  double x0, y0, slope;  // x at row centre Y: x0 + (Y - y0) * slope
  int64_t yTop, yEnd;    // rows yTop .. yEnd - 1
  int dir;
};
// An edge crossing the row being scanned: where, which way, and which edge.
struct Cross {
  double x;
  int dir;
  uint32_t edge;
};
}  // namespace detail

struct PolygonBuffers {
  std::vector<detail::Edge> found, edges;
  std::vector<uint32_t> first;  // counting sort: first slot of each row
  std::vector<detail::Cross> active;
};

namespace detail {
// The polygon's edges that cover rows of [yMin, yMax), into s.edges in the
// order of their first row within that range (ties keep the ring's order);
// lo .. hi - 1 the rows they cover there. Edges wholly above or below the
// range cannot change a row inside it and are left out.
void BuildEdges(const int32_t* xy, int n, int64_t yMin, int64_t yMax, PolygonBuffers& s, int64_t& lo,
                int64_t& hi);
inline int64_t CeilHalf(double v) {  // ceil(v - 0.5), without a branch on the fraction
  const double r = v - 0.5;
  const int64_t t = static_cast<int64_t>(r);  // toward zero
  return t + (static_cast<double>(t) < r ? 1 : 0);
}
}  // namespace detail

template <class F>
void PolygonSpans(PolygonBuffers& s, const int32_t* xy, int n, int fillMode, int64_t yMin,
                  int64_t yMax, F&& span) {
  if (n < 3) return;
  int64_t lo, hi;
  detail::BuildEdges(xy, n, yMin, yMax, s, lo, hi);
  const detail::Edge* edges = s.edges.data();
  const std::size_t count = s.edges.size();
  if (count == 0) return;
  std::vector<detail::Cross>& active = s.active;
  active.clear();
  std::size_t next = 0;
  for (int64_t y = lo; y < hi; ++y) {
    while (next < count && edges[next].yTop <= y) {
      active.push_back({0.0, edges[next].dir, static_cast<uint32_t>(next)});
      ++next;
    }
    // The crossings of this row, kept in the order of the last row's, so
    // that sorting them by x has little to move.
    detail::Cross* c = active.data();
    std::size_t k = 0;
    const double Y = static_cast<double>(y) + 0.5;
    for (std::size_t i = 0; i < active.size(); ++i) {
      const detail::Edge& e = edges[c[i].edge];
      if (e.yEnd <= y) continue;
      c[k++] = {e.x0 + (Y - e.y0) * e.slope, e.dir, c[i].edge};
    }
    active.resize(k);
    if (k == 0) {
      if (next >= count) break;
      continue;
    }
    for (std::size_t i = 1; i < k; ++i) {
      const detail::Cross v = c[i];
      std::size_t j = i;
      while (j > 0 && c[j - 1].x > v.x) {
        c[j] = c[j - 1];
        --j;
      }
      c[j] = v;
    }
    if (fillMode == 2) {
      int wind = 0;
      double start = 0;
      for (std::size_t i = 0; i < k; ++i) {
        const int before = wind;
        wind += c[i].dir;
        if (before == 0 && wind != 0) {
          start = c[i].x;
        } else if (before != 0 && wind == 0) {
          const int64_t a = detail::CeilHalf(start), b = detail::CeilHalf(c[i].x) - 1;
          if (a <= b) span(y, a, b);
        }
      }
    } else {
      for (std::size_t i = 0; i + 1 < k; i += 2) {
        const int64_t a = detail::CeilHalf(c[i].x), b = detail::CeilHalf(c[i + 1].x) - 1;
        if (a <= b) span(y, a, b);
      }
    }
  }
}

}  // namespace platform::raster
