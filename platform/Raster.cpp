// The pixel engine behind Surface (see Raster_p.h for the pixel rules).
#include "platform/Raster_p.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::raster {

namespace {

// Turns lines, polygons, ellipses, flood fills and block copies into pixels of a Bitmap, clipped
// to its edges. Thin lines and most fills are written straight into the bitmap. Wide pens, ellipse
// outlines and flood fills are gathered in a Coverage mask first and applied in one pass, so a
// pixel that several pieces touch is combined with the pen or brush once. That mask is shared
// working memory: Begin sizes and empties it, Add marks runs, and ApplyPen or ApplyBrush paints
// them and leaves it empty. Shapes with both a fill and an outline paint the fill first.
constexpr double kEps = 1e-7;
constexpr double kTwoPi = 6.283185307179586476925;

// C++ division cuts towards zero, so a negative quotient with a remainder is moved down by one: -7
// / 2 gives -3 and becomes -4.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}
// Negating twice turns the floor into a ceiling: for -7 and 2 it is -FloorDiv(7, 2), that is -3.
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The tolerance absorbs rounding noise in computed bounds: a left end of 3.00000001 still includes
// pixel 3, and FloorEps likewise keeps pixel 3 for a right end of 2.99999999.
int64_t CeilEps(double v) { return static_cast<int64_t>(std::ceil(v - kEps)); }
int64_t FloorEps(double v) { return static_cast<int64_t>(std::floor(v + kEps)); }

// The on/off patterns of the styled thin pens, one entry per pixel.
struct DashPattern {
  const char* bits;
  int len;
};
// Indexed by pen style. Entry 0 has length 0 and DashOn takes a remainder by the length, so DashOn
// must not be called with style 0.
const DashPattern kDash[5] = {
    {"", 0},
    {"111111111111111111000000", 24},                     // dash
    {"111000", 6},                                        // dot
    {"111111111000000111000000", 24},                     // dash-dot
    {"111111111000111000111000", 24},                     // dash-dot-dot
};

inline bool DashOn(int style, int64_t pos) {
  const DashPattern& p = kDash[style];
  int64_t k = pos % p.len;
  // The remainder of a negative position is negative; adding the length wraps it, so -1 in a
  // pattern of 6 reads entry 5.
  if (k < 0) k += p.len;
  return p.bits[k] == '1';
}

// The pattern depends on bitmap coordinates and not on the shape, so hatches of neighbouring fills
// join without a seam. Lines repeat every 8 pixels, and the mask also works for a negative x - y:
// -8 & 7 is 0. Styles outside 2 to 7 fill solid.
inline bool HatchOn(int style, int64_t x, int64_t y) {
  switch (style) {
    case 2: return (y & 7) == 0;
    case 3: return (x & 7) == 0;
    case 4: return ((x + y) & 7) == 0;
    case 5: return ((x - y) & 7) == 0;
    case 6: return (y & 7) == 0 || (x & 7) == 0;
    case 7: return ((x + y) & 7) == 0 || ((x - y) & 7) == 0;
    default: return true;
  }
}

// A thin line's pixel in the pen's colour, as it is (the copy pen).
struct CopyPixel {
  const Bitmap& bm;
  uint32_t color;
  // Writes without a bounds check, so callers must clip first. The third argument, the pixel's
  // index, is there to fit the plot call of ForThinLine.
  void operator()(int64_t x, int64_t y, int64_t) const { bm.row(static_cast<int>(y))[x] = color; }
};

// Does no clipping of its own: Plot tests the point before the call, and ForThinLine passes only
// pixels inside.
inline void PutPixel(const Bitmap& bm, int64_t x, int64_t y, uint32_t color, int rop2) {
  uint32_t& d = bm.row(static_cast<int>(y))[x];
  d = Rop2(rop2, color, d);
}

// Largest index in [lo, hi] for which pred holds, given pred is true at lo
// and monotone (true ... true false ... false); lo - 1 when false at lo.
template <class P>
int64_t LastTrue(int64_t lo, int64_t hi, P pred) {
  if (lo > hi || !pred(lo)) return lo - 1;
  while (lo < hi) {
    // The middle is rounded up because lo may be set to it. With lo 4 and hi 5, rounding down
    // would give 4 again and the loop would not end.
    const int64_t mid = lo + (hi - lo + 1) / 2;
    if (pred(mid)) lo = mid; else hi = mid - 1;
  }
  return lo;
}
template <class P>
int64_t FirstTrue(int64_t lo, int64_t hi, P pred) {  // false ... false true ... true
  if (lo > hi) return hi + 1;
  // When even hi fails, the answer hi + 1 makes the caller's range empty, which ClipThinLine then
  // sees as ilo > ihi.
  if (!pred(hi)) return hi + 1;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) hi = mid; else lo = mid + 1;
  }
  return lo;
}

// The index range ilo..ihi of a thin line's pixels narrowed to those inside
// [mLo, mHi) along the major axis and [nLo, nHi) along the minor one; false
// when none is.
template <class M>
bool ClipThinLine(int64_t m0, int64_t ms, int64_t dm, int64_t mLo, int64_t mHi, int64_t nLo, int64_t nHi,
                  M&& minorAt, int64_t& ilo, int64_t& ihi) {
  // From the major axis.
  if (ms > 0) {
    ilo = std::max(ilo, mLo - m0);
    ihi = std::min(ihi, mHi - 1 - m0);
  } else {
    // Walking backwards, the coordinate is m0 - i, so the bounds swap roles. From m0 = 12 towards
    // a range of 0 to 9, the indices inside are 3 to 12.
    ilo = std::max(ilo, m0 - (mHi - 1));
    ihi = std::min(ihi, m0 - mLo);
  }
  if (ilo > ihi) return false;
  // From the minor axis (monotone in i).
  const int64_t a0 = minorAt(ilo), a1 = minorAt(ihi);
  // The minor coordinate only moves one way, so when both ends of the index range are inside,
  // everything between them is too and the searches can be skipped.
  if (!(a0 >= nLo && a0 < nHi && a1 >= nLo && a1 < nHi)) {
    if (dm >= 0) {
      // With a rising minor coordinate the low bound cuts the start and the high bound the end; in
      // the falling case below they trade places.
      ilo = FirstTrue(ilo, ihi, [&](int64_t i) { return minorAt(i) >= nLo; });
      ihi = LastTrue(ilo, ihi, [&](int64_t i) { return minorAt(i) <= nHi - 1; });
    } else {
      ilo = FirstTrue(ilo, ihi, [&](int64_t i) { return minorAt(i) <= nHi - 1; });
      ihi = LastTrue(ilo, ihi, [&](int64_t i) { return minorAt(i) >= nLo; });
    }
    if (ilo > ihi) return false;
  }
  return true;
}

// Walks the pixels of a thin line inside [0, w) x rows, calling plot(x, y,
// i) with i the pixel's index from the start point. Clipping only narrows
// the walk: a pixel inside is the same whatever the rows are.
template <class F>
void ForThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeLast, int w, Rows rows, F&& plot) {
  x0 = Pin(x0); y0 = Pin(y0); x1 = Pin(x1); y1 = Pin(y1);
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const int64_t n = xMajor ? adx : ady;
  // A line of no length is a single point, drawn only when the last pixel is asked for. Handling
  // it here also keeps D from being zero in the divisions below.
  if (n == 0) {
    if (includeLast && x0 >= 0 && y0 >= rows.top && x0 < w && y0 < rows.bottom) plot(x0, y0, int64_t{0});
    return;
  }
  const int64_t count = includeLast ? n + 1 : n;
  const int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
  const int64_t ms = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t dm = xMajor ? dy : dx;  // minor delta, signed
  const int64_t mLo = xMajor ? 0 : rows.top, mHi = xMajor ? w : rows.bottom;
  const int64_t nLo = xMajor ? rows.top : 0, nHi = xMajor ? rows.bottom : w;
  const int64_t D = 2 * n;
  // Rounds the exact minor position i * dm / n to the nearest pixel, with halves going to the
  // smaller coordinate. For (0,0) to (4,2), n is 4 and D is 8, and indices 0 to 4 give minor 0, 0,
  // 1, 1, 2.
  auto minorAt = [&](int64_t i) { return n0 + CeilDiv(2 * i * dm - n, D); };
  int64_t ilo = 0, ihi = count - 1;
  // The walk from index ilo: minor n0 + q, where r = q * D - (2 i dm - n)
  // stays in [0, D). At the start point q is 0 and r is n.
  int64_t q = 0, r = n;
  // A line with both ends in the bitmap lies in it, and needs no clipping.
  const bool inside = x0 >= 0 && x1 >= 0 && x0 < w && x1 < w && y0 >= rows.top && y1 >= rows.top &&
                      y0 < rows.bottom && y1 < rows.bottom;
  if (!inside) {
    if (!ClipThinLine(m0, ms, dm, mLo, mHi, nLo, nHi, minorAt, ilo, ihi)) return;
    // Starts the remainder at the first visible index from the exact formula, so a clipped walk
    // gives the same pixels as the full one.
    const int64_t a = 2 * ilo * dm - n;
    q = CeilDiv(a, D);
    r = q * D - a;  // 0 <= r < D
  }
  // The loop replaces the division by additions. As |dm| is at most n, a step is at most D, and a
  // single correction brings r back into [0, D). For (0,0) to (4,2), r runs 4, 0, 4, 0, 4 while q
  // runs 0, 0, 1, 1, 2.
  const int64_t step = 2 * dm;
  int64_t major = m0 + ms * ilo;
  for (int64_t i = ilo; i <= ihi; ++i) {
    const int64_t minor = n0 + q;
    if (xMajor) plot(major, minor, i); else plot(minor, major, i);
    major += ms;
    r -= step;
    if (r < 0) { r += D; ++q; } else if (r >= D) { r -= D; --q; }
  }
}

// Row interval of the set of points within distance rad of segment AB.
bool CapsuleRow(double ax, double ay, double bx, double by, double rad, double y, double& lo, double& hi) {
  // Joins up to three intervals of the row: the disc at each end and the straight band between
  // them. The whole shape is convex, so the smallest and largest x describe it without gaps.
  bool any = false;
  auto take = [&](double l, double h) {
    if (l > h) return;
    if (!any) { lo = l; hi = h; any = true; } else { lo = std::min(lo, l); hi = std::max(hi, h); }
  };
  auto disc = [&](double cx, double cy) {
    const double d = y - cy;
    const double t = rad * rad - d * d;
    // A row that just touches the disc can come out slightly negative; within the tolerance it
    // counts, with half width 0.
    if (t < -kEps) return;
    const double hw = std::sqrt(std::max(t, 0.0));
    take(cx - hw, cx + hw);
  };
  disc(ax, ay);
  disc(bx, by);
  const double dx = bx - ax, dy = by - ay;
  const double L2 = dx * dx + dy * dy;
  // Two equal end points have no direction, and the discs alone already give the round dot.
  if (L2 > 0) {
    // 0 <= (Q - A).d <= L2 and |(Q - A) x d| <= rad * L, Q = (x, y).
    double l = -1e300, h = 1e300;
    auto clamp = [&](double coef, double c0, double mn, double mx) {  // mn <= coef*x + c0 <= mx
      // With a coefficient near zero the condition no longer depends on x: it holds for the whole
      // row or for none of it. None is recorded as l = 1, h = 0, which the other condition can
      // only narrow further, so take drops it.
      if (std::fabs(coef) < 1e-12) {
        if (c0 < mn - kEps || c0 > mx + kEps) { l = 1; h = 0; }
        return;
      }
      double x1 = (mn - c0) / coef, x2 = (mx - c0) / coef;
      if (x1 > x2) std::swap(x1, x2);
      l = std::max(l, x1);
      h = std::min(h, x2);
    };
    const double ry = y - ay;
    clamp(dx, -ax * dx + ry * dy, 0.0, L2);
    const double L = std::sqrt(L2);
    // The cross product is the distance from the line times L, so comparing it with rad * L saves
    // normalising the direction.
    clamp(dy, -ax * dy - ry * dx, -rad * L, rad * L);
    take(l, h);
  }
  return any;
}

}  // namespace

// ---------------------------------------------------------------------------

void Coverage::Begin(int w, int h) {
  // Memory is set up again only for a new size. Otherwise Clear wipes just the rows and columns
  // marked since the last use, so a small shape on a large bitmap stays cheap.
  if (w != w_ || h != h_) {
    w_ = w;
    h_ = h;
    mask_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // An empty row has its low bound at w and its high bound at -1, so the first min and max in
    // Add take over the new run's ends. y0_ and y1_ use the same scheme for rows.
    rowLo_.assign(static_cast<size_t>(h), w);
    rowHi_.assign(static_cast<size_t>(h), -1);
    y0_ = h_;
    y1_ = -1;
  }
  Clear();  // whatever a primitive cut short left behind
}

// Both ends are included and may lie outside the bitmap. Marking a pixel again changes nothing,
// which lets overlapping pieces share the mask.
void Coverage::Add(int y, int64_t x0, int64_t x1) {
  if (y < 0 || y >= h_) return;
  if (x0 < 0) x0 = 0;
  if (x1 >= w_) x1 = w_ - 1;
  if (x0 > x1) return;
  std::memset(&mask_[static_cast<size_t>(y) * w_ + x0], 1, static_cast<size_t>(x1 - x0 + 1));
  y0_ = std::min(y0_, y);
  y1_ = std::max(y1_, y);
  rowLo_[y] = std::min<int>(rowLo_[y], static_cast<int>(x0));
  rowHi_[y] = std::max<int>(rowHi_[y], static_cast<int>(x1));
}

template <class F>
void Coverage::Take(F&& pixel) {
  for (int y = y0_; y <= y1_; ++y) {
    uint8_t* m = &mask_[static_cast<size_t>(y) * w_];
    for (int x = rowLo_[y]; x <= rowHi_[y]; ++x) {
      // The bounds of a row cover all its runs together, so gaps between them, such as the inside
      // of an outline, must be skipped by looking at the mask.
      if (m[x]) {
        pixel(x, y);
        m[x] = 0;
      }
    }
    // Resetting the bounds along with the mask leaves the object empty and ready for the next
    // shape without a full wipe.
    rowLo_[y] = w_;
    rowHi_[y] = -1;
  }
  y0_ = h_;
  y1_ = -1;
}

void Coverage::Clear() {
  Take([](int, int) {});
}

// Each marked pixel goes through the raster operation once. Combining piece by piece would make an
// inverting pen cancel itself where two segments meet.
void Coverage::ApplyPen(const Bitmap& bm, uint32_t color, int rop2) {
  Take([&](int x, int y) {
    uint32_t& d = bm.row(y)[x];
    d = Rop2(rop2, color, d);
  });
}

void Coverage::ApplyBrush(const Bitmap& bm, const Brush& b) {
  // An invisible brush still walks the mask, because Take is also what empties it.
  const bool shown = b.visible();
  Take([&](int x, int y) {
    if (shown && HatchOn(b.style, x, y)) {
      uint32_t& d = bm.row(y)[x];
      d = Rop2(b.rop2, b.color, d);
    }
  });
}

// ---------------------------------------------------------------------------

EllipseRows::EllipseRows(double cx, double cy, double rx, double ry, double grow)
    : cx_(cx), cy_(cy), ax_(rx + grow), ay_(ry + grow) {
  // A negative half axis arises when a wide pen swallows the whole inside. Top 1 and bottom 0 then
  // make Row answer false for every y.
  if (ax_ < 0 || ay_ < 0) {
    top_ = 1;
    bottom_ = 0;
    return;
  }
  // Only rows whose centre lies inside count: with cy_ 10 and ay_ 3.5 they are 7 to 13.
  top_ = CeilEps(cy_ - ay_);
  bottom_ = FloorEps(cy_ + ay_);
}

bool EllipseRows::Row(int64_t y, int64_t& lo, int64_t& hi) const {
  if (y < top_ || y > bottom_) return false;
  const double d = static_cast<double>(y) - cy_;
  // A height of zero would divide by zero; its single row gets the full width instead.
  double t = ay_ > 0 ? 1.0 - (d / ay_) * (d / ay_) : 1.0;
  // The first and last rows are chosen with a tolerance, so t may fall just below zero there, and
  // the square root needs it at zero or more.
  if (t < 0) t = 0;
  const double hw = ax_ * std::sqrt(t);
  lo = CeilEps(cx_ - hw);
  hi = FloorEps(cx_ + hw);
  // Near a tip the run can be too narrow to hold any pixel centre, so a row between top and bottom
  // may still answer false.
  return lo <= hi;
}

// ---------------------------------------------------------------------------

void Plot(const Bitmap& bm, int64_t x, int64_t y, uint32_t color, int rop2) {
  if (x < 0 || y < 0 || x >= bm.w || y >= bm.h) return;
  PutPixel(bm, x, y, color, rop2);
}

void FillSpanPainted(const Bitmap& bm, int y, int64_t x0, int64_t x1, const Brush& b) {
  // Both ends of the span are included; they are cut to the bitmap here, so callers may pass runs
  // that reach outside.
  if (!b.visible() || y < 0 || y >= bm.h) return;
  if (x0 < 0) x0 = 0;
  if (x1 >= bm.w) x1 = bm.w - 1;
  if (x0 > x1) return;
  uint32_t* row = bm.row(y);
  if (b.style == 0) {
    for (int64_t x = x0; x <= x1; ++x) row[x] = Rop2(b.rop2, b.color, row[x]);
    return;
  }
  for (int64_t x = x0; x <= x1; ++x)
    if (HatchOn(b.style, x, y)) row[x] = Rop2(b.rop2, b.color, row[x]);
}

void ThinLine(const Bitmap& bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeLast,
              const Pen& pen, Dash* dash, Rows rows) {
  if (!pen.visible()) return;
  // The number of steps leaves out the last pixel and ignores clipping, so the dash position moves
  // on by the true length of the line.
  const int64_t steps = std::max(std::llabs(Pin(x1) - Pin(x0)), std::llabs(Pin(y1) - Pin(y0)));
  if (pen.styled()) {
    const int64_t base = dash ? dash->pos : 0;
    ForThinLine(x0, y0, x1, y1, includeLast, bm.w, rows, [&](int64_t x, int64_t y, int64_t i) {
      if (DashOn(pen.style, base + i)) PutPixel(bm, x, y, pen.color, pen.rop2);
    });
    // The next segment begins on the pixel where this one ends, hence steps and not steps + 1.
    // With the dot pattern of length 6, position 4 and 5 steps, it goes on at 9 % 6 = 3.
    if (dash) dash->pos = static_cast<int>((base + steps) % kDash[pen.style].len);
    return;
  }
  if (pen.rop2 == 13) {
    ForThinLine(x0, y0, x1, y1, includeLast, bm.w, rows, CopyPixel{bm, pen.color});
  } else {
    ForThinLine(x0, y0, x1, y1, includeLast, bm.w, rows,
                [&](int64_t x, int64_t y, int64_t) { PutPixel(bm, x, y, pen.color, pen.rop2); });
  }
}

void ThinLine(const Bitmap& bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeLast,
              const Pen& pen, Dash* dash) {
  ThinLine(bm, x0, y0, x1, y1, includeLast, pen, dash, Rows{0, bm.h});
}

void WideSegment(Coverage& cov, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, Rows rows) {
  // An even width has no middle pixel, so the centre moves half a pixel up and left. At y = 10,
  // width 2 has its centre at 9.5 and covers rows 9 and 10, while width 3 stays at 10 and covers 9
  // to 11.
  const double off = (width % 2 == 0) ? 0.5 : 0.0;
  const double ax = static_cast<double>(Pin(x0)) - off, ay = static_cast<double>(Pin(y0)) - off;
  const double bx = static_cast<double>(Pin(x1)) - off, by = static_cast<double>(Pin(y1)) - off;
  const double rad = width / 2.0;
  // These bounds are deliberately generous by up to a row; CapsuleRow rejects rows the stroke does
  // not reach.
  int64_t top = static_cast<int64_t>(std::floor(std::min(ay, by) - rad));
  int64_t bottom = static_cast<int64_t>(std::ceil(std::max(ay, by) + rad));
  top = std::max<int64_t>(top, std::max(0, rows.top));
  bottom = std::min<int64_t>(bottom, std::min(cov.h(), rows.bottom) - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    double lo, hi;
    if (CapsuleRow(ax, ay, bx, by, rad, static_cast<double>(y), lo, hi))
      cov.Add(static_cast<int>(y), CeilEps(lo), FloorEps(hi));
  }
}

void WideSegment(Coverage& cov, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width) {
  WideSegment(cov, x0, y0, x1, y1, width, Rows{0, cov.h()});
}

void Polyline(const Bitmap& bm, Coverage& cov, const int32_t* xy, int n, bool closed, const Pen& pen, Rows rows) {
  if (n < 2 || !pen.visible()) return;
  // A closed outline has one segment more, from the last point back to the first; j wraps to 0 for
  // it.
  const int segs = closed ? n : n - 1;
  if (pen.width <= 1) {
    if (pen.rop2 == 13 && !pen.styled()) {
      // The common pen, each segment walked straight into the bitmap.
      const CopyPixel plot{bm, pen.color};
      for (int i = 0; i < segs; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const int64_t x0 = xy[2 * i], y0 = xy[2 * i + 1], x1 = xy[2 * j], y1 = xy[2 * j + 1];
        // A segment wholly above or below the rows leaves nothing in them.
        if ((y0 < rows.top && y1 < rows.top) || (y0 >= rows.bottom && y1 >= rows.bottom)) continue;
        // A step to a neighbouring pixel (the most common one in a detailed
        // outline) covers its start pixel only.
        if (std::llabs(x1 - x0) <= 1 && std::llabs(y1 - y0) <= 1) {
          // Two equal points draw nothing, as in ForThinLine without its last pixel.
          if ((x0 != x1 || y0 != y1) && x0 >= 0 && y0 >= rows.top && x0 < bm.w && y0 < rows.bottom)
            plot(x0, y0, 0);
          continue;
        }
        // Each segment leaves its end pixel to the next one. The final point of an open line
        // therefore stays undrawn.
        ForThinLine(x0, y0, x1, y1, false, bm.w, rows, plot);
      }
      return;
    }
    // One Dash is carried through all segments, so the pattern runs on round the corners instead
    // of starting afresh at each point.
    Dash dash;
    for (int i = 0; i < segs; ++i) {
      const int j = i + 1 == n ? 0 : i + 1;
      ThinLine(bm, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], false, pen, &dash, rows);
    }
    return;
  }
  // All segments go into the mask before the pen is applied, so their overlapping round ends are
  // combined with the bitmap once.
  cov.Begin(bm.w, bm.h);
  for (int i = 0; i < segs; ++i) {
    const int j = i + 1 == n ? 0 : i + 1;
    WideSegment(cov, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], pen.width, rows);
  }
  cov.ApplyPen(bm, pen.color, pen.rop2);
}

void Polyline(const Bitmap& bm, Coverage& cov, const int32_t* xy, int n, bool closed, const Pen& pen) {
  Polyline(bm, cov, xy, n, closed, pen, Rows{0, bm.h});
}

void Polygon(const Bitmap& bm, Coverage& cov, PolygonBuffers& buffers, const int32_t* xy, int n, int fillMode,
             const Brush& brush, const Pen& pen, Rows rows) {
  // The fill comes first so that the outline is drawn over its edge. Both are limited to the same
  // rows.
  if (brush.visible()) {
    PolygonSpans(buffers, xy, n, fillMode, rows.top, rows.bottom,
                 [&](int64_t y, int64_t a, int64_t b) { FillSpan(bm, static_cast<int>(y), a, b, brush); });
  }
  Polyline(bm, cov, xy, n, true, pen, rows);
}

// ---------------------------------------------------------------------------

namespace detail {

// Collects the usable edges in s.found, then orders them by first visible row into s.edges. With
// an empty row range lo and hi are left untouched, and with no usable edge they hold inverted
// extremes, so look at s.edges before using them.
void BuildEdges(const int32_t* xy, int n, int64_t yMin, int64_t yMax, PolygonBuffers& s, int64_t& lo,
                int64_t& hi) {
  std::vector<Edge>& found = s.found;
  found.clear();
  s.edges.clear();
  if (yMin >= yMax) return;
  lo = INT64_MAX;
  hi = INT64_MIN;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 == n ? 0 : i + 1;
    const int32_t y0 = xy[2 * i + 1], y1 = xy[2 * j + 1];
    // Whole rows: an edge that ends at or above row yMin, or starts at or
    // below row yMax, covers no row centre in range.
    if (y0 == y1 || std::max(y0, y1) <= yMin || std::min(y0, y1) >= yMax) continue;
    double xa = static_cast<double>(Pin(xy[2 * i])), ya = static_cast<double>(Pin(y0));
    double xb = static_cast<double>(Pin(xy[2 * j])), yb = static_cast<double>(Pin(y1));
    int dir = 1;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
      // Every edge is stored running downwards; dir keeps the direction it had in the outline,
      // which would otherwise be lost by the swap.
      dir = -1;
    }
    // Rows whose centre y + 0.5 lies in [ya, yb).
    const int64_t top = CeilHalf(ya), end = CeilHalf(yb);
    // The half-open range gives a shared corner to one edge only: an edge from y 2 to 5 covers
    // rows 2, 3 and 4, and the next begins at 5. The skip also keeps equal ends away from the
    // division below.
    if (top >= end || end <= yMin || top >= yMax) continue;
    found.push_back({xa, ya, (xb - xa) / (yb - ya), top, end, dir});
    lo = std::min(lo, top);
    hi = std::max(hi, end);
  }
  std::vector<Edge>& edges = s.edges;
  edges.resize(found.size());
  if (found.empty()) return;
  lo = std::max(lo, yMin);
  hi = std::min(hi, yMax);
  // A counting sort by the first row in range: linear in edges and rows.
  std::vector<uint32_t>& first = s.first;
  const std::size_t rows = static_cast<std::size_t>(hi - lo);
  first.assign(rows + 1, 0);
  // An edge that begins above the visible range is filed under the first visible row.
  auto row = [&](const Edge& e) { return static_cast<std::size_t>(std::max(e.yTop, lo) - lo); };
  for (const Edge& e : found) ++first[row(e) + 1];
  // The counts sit one place to the right, so the running sum turns them into start positions.
  // Rows with 2, 0 and 1 edges give 0, 2, 2, 3: row 0 starts at 0, rows 1 and 2 at 2.
  for (std::size_t r = 1; r <= rows; ++r) first[r] += first[r - 1];
  // Advancing the start after each edge fills a row's slots in order and keeps edges of the same
  // row in outline order.
  for (const Edge& e : found) edges[first[row(e)]++] = e;
}

}  // namespace detail

// ---------------------------------------------------------------------------

namespace {

double NormAngle(double a) {
  a = std::fmod(a, kTwoPi);
  // fmod keeps the sign of its argument, so a quarter turn backwards has to be lifted to three
  // quarters forwards.
  if (a < 0) a += kTwoPi;
  return a;
}

}  // namespace

// Goes down the rows of the outer shape, splitting each into an interior run and the outline on
// both sides. The fill is painted at once, while outline pixels are gathered and the pen is
// applied at the end, so that radii and curve are combined together.
void Ellipse(const Bitmap& bm, Coverage& cov, const EllipseShape& e, const Pen& pen, const Brush& brush) {
  const bool wide = pen.width > 1;
  const double grow = wide ? pen.width / 2.0 : 0.5;
  // The pen's outer and inner bounds; a thin pen's outline is the boundary
  // of the filled set.
  const EllipseRows outer(e.cx, e.cy, e.rx, e.ry, grow);
  const EllipseRows inner(e.cx, e.cy, e.rx, e.ry, -pen.width / 2.0);  // wide pens only
  const bool pie = e.arc && (e.pieStart || e.pieEnd);
  // An arc without radii encloses nothing and is not filled.
  const bool fill = brush.visible() && (!e.arc || pie);
  const double a0 = NormAngle(e.a0);
  double span = NormAngle(e.a1 - e.a0);
  // Equal start and end angles mean the full curve, not an empty one.
  if (span == 0) span = kTwoPi;
  const double sx = e.rx + 0.5, sy = e.ry + 0.5;
  auto angleOf = [&](int64_t x, int64_t y) {
    // The minus sign makes angles grow anticlockwise although y grows downwards. Dividing by the
    // half axes first measures the angle as on a circle, which matches the cosine and sine used
    // for the radii.
    return NormAngle(std::atan2(-(static_cast<double>(y) - e.cy) / sy, (static_cast<double>(x) - e.cx) / sx));
  };
  // Measuring from the start angle lets an arc cross angle zero: from 270 to 90 degrees the span
  // is 180, and a pixel at 0 degrees is 90 into it.
  auto inArc = [&](int64_t x, int64_t y) { return NormAngle(angleOf(x, y) - a0) <= span + 1e-9; };
  // A styled pen numbers the outline pixels in order round the curve, from
  // the start angle, so that its pattern runs along the outline.
  struct Styled {
    double angle;
    int64_t x, y;
  };
  std::vector<Styled> styled;

  const int64_t yTop = std::max<int64_t>(outer.top(), 0);
  const int64_t yBot = std::min<int64_t>(outer.bottom(), bm.h - 1);
  const bool drawPen = pen.visible();
  cov.Begin(bm.w, bm.h);
  for (int64_t y = yTop; y <= yBot; ++y) {
    int64_t lo, hi;
    if (!outer.Row(y, lo, hi)) continue;
    int64_t ia = 1, ib = 0;  // interior (fill) run
    if (wide) {
      if (!inner.Row(y, ia, ib)) { ia = 1; ib = 0; }
    } else {
      int64_t l1, h1, l2, h2;
      // A pixel is interior when its left, right, upper and lower neighbours all belong to the
      // shape. A row of 2 to 12 between rows of 4 to 10 and 1 to 13 has interior 4 to 10, leaving
      // 2, 3, 11 and 12 as outline. The top and bottom rows lack a neighbour row and are all
      // outline.
      if (outer.Row(y - 1, l1, h1) && outer.Row(y + 1, l2, h2)) {
        ia = std::max({lo + 1, l1, l2});
        ib = std::min({hi - 1, h1, h2});
      }
    }
    // Fill.
    if (fill && ia <= ib) {
      const int64_t fa = std::max<int64_t>(ia, 0), fb = std::min<int64_t>(ib, bm.w - 1);
      if (!e.arc) {
        FillSpan(bm, static_cast<int>(y), fa, fb, brush);
      } else {
        // The slice can cut a row into separate pieces, so each pixel is tested by its angle.
        for (int64_t x = fa; x <= fb; ++x)
          if (inArc(x, y)) FillSpan(bm, static_cast<int>(y), x, x, brush);
      }
    }
    if (!drawPen) continue;
    auto outline = [&](int64_t a, int64_t b) {
      a = std::max<int64_t>(a, 0);
      b = std::min<int64_t>(b, bm.w - 1);
      if (!e.arc && !pen.styled()) {
        cov.Add(static_cast<int>(y), a, b);
        return;
      }
      for (int64_t x = a; x <= b; ++x) {
        if (e.arc && !inArc(x, y)) continue;
        if (pen.styled())
          styled.push_back({NormAngle(angleOf(x, y) - a0), x, y});
        else
          cov.Add(static_cast<int>(y), x, x);
      }
    };
    if (ia > ib) {
      outline(lo, hi);
    } else {
      outline(lo, ia - 1);
      outline(ib + 1, hi);
    }
  }
  if (!styled.empty()) {
    // Rows deliver the pixels of the left and right sides in turn. Sorting by angle puts them in
    // drawing order, so the index can serve as the dash position.
    std::sort(styled.begin(), styled.end(), [](const Styled& a, const Styled& b) { return a.angle < b.angle; });
    for (size_t i = 0; i < styled.size(); ++i)
      if (DashOn(pen.style, static_cast<int64_t>(i))) cov.Add(static_cast<int>(styled[i].y), styled[i].x, styled[i].x);
  }
  if (drawPen && pie) {
    const int64_t cx = static_cast<int64_t>(std::llround(e.cx)), cy = static_cast<int64_t>(std::llround(e.cy));
    auto radius = [&](double a) {
      // Subtracting the sine points the radius upwards for a quarter turn: it ends at cy - ry.
      const int64_t px = std::llround(e.cx + e.rx * std::cos(a)), py = std::llround(e.cy - e.ry * std::sin(a));
      if (wide) {
        WideSegment(cov, cx, cy, px, py, pen.width);
      } else {
        ForThinLine(cx, cy, px, py, true, bm.w, Rows{0, bm.h},
                    [&](int64_t x, int64_t y, int64_t) { cov.Add(static_cast<int>(y), x, x); });
      }
    };
    if (e.pieStart) radius(e.a0);
    if (e.pieEnd) radius(e.a1);
  }
  if (drawPen) cov.ApplyPen(bm, pen.color, pen.rop2); else cov.Clear();
}

// ---------------------------------------------------------------------------

bool FloodFill(const Bitmap& bm, Coverage& cov, int x, int y, uint32_t color, bool surface, const Brush& b) {
  if (x < 0 || y < 0 || x >= bm.w || y >= bm.h) return false;
  // The top byte is left out of the comparison, so pixels differing only there count as the same
  // colour.
  const uint32_t key = color & 0xFFFFFFu;
  auto fillable = [&](int px, int py) {
    const uint32_t c = bm.row(py)[px] & 0xFFFFFFu;
    // With surface set, the fill spreads over the given colour; otherwise it spreads over
    // everything up to that colour as a border.
    return surface ? c == key : c != key;
  };
  if (!fillable(x, y)) return false;
  cov.Begin(bm.w, bm.h);
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // Another run may have covered this seed since it was pushed, so it is tested again.
    if (cov.Test(sx, sy) || !fillable(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && !cov.Test(l - 1, sy) && fillable(l - 1, sy)) --l;
    while (r + 1 < bm.w && !cov.Test(r + 1, sy) && fillable(r + 1, sy)) ++r;
    // The mask doubles as the record of visited pixels. The bitmap is not changed until the search
    // ends, so the brush colour cannot influence where the fill spreads.
    cov.Add(sy, l, r);
    // Only pixels directly above and below the run are looked at, so the fill does not slip
    // through a diagonal gap.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= bm.h) continue;
      bool inRun = false;
      for (int px = l; px <= r; ++px) {
        const bool ok = !cov.Test(px, ny) && fillable(px, ny);
        // One seed per unbroken stretch is enough, since it widens when popped. Over a run of 0 to
        // 9 with a border pixel at 4, the seeds are 0 and 5.
        if (ok && !inRun) stack.emplace_back(px, ny);
        inRun = ok;
      }
    }
  }
  cov.ApplyBrush(bm, b);
  return true;
}

// ---------------------------------------------------------------------------

void Blit(const Bitmap& dst, int64_t dx, int64_t dy, int64_t w, int64_t h, const Bitmap& src,
          int64_t sx, int64_t sy, uint32_t rop, uint32_t pattern) {
  // Clip against the destination and the source.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  // Cutting the destination moves the source start by the same amount: dy -3 with h 10 and sy 0
  // becomes dy 0, h 7 and sy 3. The source cuts below shift the destination likewise.
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min({w, dst.w - dx, src.w - sx});
  h = std::min({h, dst.h - dy, src.h - sy});
  if (w <= 0 || h <= 0) return;
  const uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  // A source that overlaps the destination is read from a copy.
  std::vector<uint32_t> copy;
  Bitmap s = src;
  if (src.bits == dst.bits) {
    copy.resize(static_cast<size_t>(w) * h);
    for (int64_t y = 0; y < h; ++y)
      std::memcpy(&copy[static_cast<size_t>(y * w)], src.row(static_cast<int>(sy + y)) + sx, static_cast<size_t>(w) * 4);
    s = Bitmap{copy.data(), static_cast<int>(w), static_cast<int>(w), static_cast<int>(h)};
    // The copy holds the clipped block alone, so reading starts at its own corner.
    sx = 0;
    sy = 0;
  }
  // A small block (a mark) asks for all its rows at once: they lie far
  // apart in the picture, and waiting for each in turn was most of its time.
  if (h <= 64) {
    for (int64_t y = 0; y < h; ++y) {
      const uint32_t* dr = dst.row(static_cast<int>(dy + y)) + dx;
      __builtin_prefetch(dr, 1);
      __builtin_prefetch(dr + w - 1, 1);
    }
  }
  // The operation is chosen once for the block, not once a pixel: the
  // common codes get loops of their own.
  auto rows = [&](auto op) {
    for (int64_t y = 0; y < h; ++y) {
      const uint32_t* sr = s.row(static_cast<int>(sy + y)) + sx;
      uint32_t* dr = dst.row(static_cast<int>(dy + y)) + dx;
      for (int64_t x = 0; x < w; ++x) {
        const uint32_t sp = sr[x];
        // A source pixel whose top byte is below 0x80 counts as transparent and leaves the
        // destination as it is; the others are treated as fully opaque.
        if ((sp >> 24) < 0x80) continue;
        dr[x] = op(sp | 0xFF000000u, dr[x]);
      }
    }
  };
  switch (code) {
    case 0xCC: rows([](uint32_t sp, uint32_t) { return sp; }); break;
    case 0x88: rows([](uint32_t sp, uint32_t d) { return sp & d; }); break;
    // XOR of two opaque pixels clears the top byte, so it is set again.
    case 0x66: rows([](uint32_t sp, uint32_t d) { return (sp ^ d) | 0xFF000000u; }); break;
    case 0xEE: rows([](uint32_t sp, uint32_t d) { return sp | d; }); break;
    default: rows([&](uint32_t sp, uint32_t d) { return Rop3(code, pattern, sp, d); }); break;
  }
}

void StretchBlit(const Bitmap& dst, int64_t dx, int64_t dy, int64_t dw, int64_t dh, const Bitmap& src,
                 int64_t sx, int64_t sy, int64_t sw, int64_t sh, uint32_t rop, uint32_t pattern) {
  // Equal positive sizes need no scaling or mirroring. Two equal negative sizes do not pass this
  // test and take the general path.
  if (dw == sw && dh == sh && dw > 0 && dh > 0) {
    Blit(dst, dx, dy, dw, dh, src, sx, sy, rop, pattern);
    return;
  }
  bool flipX = false, flipY = false;
  // A negative size extends to the left and mirrors: dx 10 with dw -4 covers 6 to 9. A negative
  // source width flips again, so two of them cancel out.
  if (dw < 0) { dx += dw; dw = -dw; flipX = !flipX; }
  if (dh < 0) { dy += dh; dh = -dh; flipY = !flipY; }
  if (sw < 0) { sx += sw; sw = -sw; flipX = !flipX; }
  if (sh < 0) { sy += sh; sh = -sh; flipY = !flipY; }
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  const int64_t x0 = std::max<int64_t>(dx, 0), x1 = std::min<int64_t>(dx + dw, dst.w);
  const int64_t y0 = std::max<int64_t>(dy, 0), y1 = std::min<int64_t>(dy + dh, dst.h);
  if (x0 >= x1 || y0 >= y1) return;
  // The source of a stretched copy is read from a copy when it aliases.
  std::vector<uint32_t> copy;
  Bitmap s = src;
  if (src.bits == dst.bits) {
    copy.assign(src.bits, src.bits + static_cast<size_t>(src.stride) * src.h);
    s.bits = copy.data();
  }
  std::vector<int64_t> col(static_cast<size_t>(x1 - x0));
  for (int64_t x = x0; x < x1; ++x) {
    // Samples at the centre of each destination pixel. Stretching 2 columns to 4 reads 0, 0, 1, 1,
    // and shrinking 6 to 2 reads 1 and 4. The columns are worked out once and reused for every
    // row.
    int64_t u = ((x - dx) * 2 + 1) * sw / (2 * dw);
    if (flipX) u = sw - 1 - u;
    col[static_cast<size_t>(x - x0)] = sx + u;
  }
  const uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  for (int64_t y = y0; y < y1; ++y) {
    int64_t v = ((y - dy) * 2 + 1) * sh / (2 * dh);
    if (flipY) v = sh - 1 - v;
    const int64_t srcY = sy + v;
    // The source rectangle is not clipped beforehand, as that would alter the scale; rows and
    // columns outside the source are skipped and leave the destination unchanged.
    if (srcY < 0 || srcY >= s.h) continue;
    const uint32_t* sr = s.row(static_cast<int>(srcY));
    uint32_t* dr = dst.row(static_cast<int>(y));
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t srcX = col[static_cast<size_t>(x - x0)];
      if (srcX < 0 || srcX >= s.w) continue;
      const uint32_t sp = sr[srcX];
      if ((sp >> 24) < 0x80) continue;
      dr[x] = Rop3(code, pattern, sp | 0xFF000000u, dr[x]);
    }
  }
}

}  // namespace platform::raster
