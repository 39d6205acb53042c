/*
 * Works on rings and open lines of integer map units, computing in double or int64_t and rounding
 * back to int32_t. Rings close through index arithmetic, so the functions rely on the first point
 * not being repeated at the end, which Dedup ensures. Unwrap and SplitAtJumps treat the 180th
 * meridian, the former for rings and the latter for open lines. Clipping, simplifying and
 * densifying return new sequences and leave their input alone.
 */
#include "tools/mkdata/Geometry.h"

#include <algorithm>
#include <cmath>

#include "runtime/Number.h"

namespace mkdata {

int32_t ToLht(double degrees) { return runtime::CLng(degrees * 10000.0); }

double Area2(const Ring& r) {
  double a = 0;
  const size_t n = r.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& p = r[i];
    const Point& q = r[(i + 1) % n];
    // The casts come before the products: 1800000 * 900000 is far beyond int32_t.
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return a;
}

bool Inside(const Ring& r, Point p) {
  bool in = false;
  const size_t n = r.size();
  // j trails i by one and starts at the last point, which supplies the closing edge. An empty ring
  // never enters the loop and gives false.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point& a = r[i];
    const Point& b = r[j];
    // One end counts as above and the other as not above, so a vertex shared by two edges is not
    // counted twice. Horizontal edges fail the test, which keeps the division below from being by
    // zero.
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                 (static_cast<double>(b.y) - a.y);
      if (p.x < x) in = !in;
    }
  }
  return in;
}

Point LabelPoint(const Ring& r) {
  if (r.empty()) return {};
  double a = 0, cx = 0, cy = 0;
  const size_t n = r.size();
  for (size_t i = 0; i < n; ++i) {
    const double x0 = r[i].x, y0 = r[i].y;
    const double x1 = r[(i + 1) % n].x, y1 = r[(i + 1) % n].y;
    const double f = x0 * y1 - x1 * y0;
    a += f;
    cx += (x0 + x1) * f;
    cy += (y0 + y1) * f;
  }
  // A ring without area, such as a line drawn there and back, has no centroid to divide out.
  if (std::fabs(a) < 1e-9) return r[0];
  // The centroid formula divides by six times the area; a is already twice the area, hence 3 * a.
  const Point c{static_cast<int32_t>(std::lround(cx / (3 * a))),
                static_cast<int32_t>(std::lround(cy / (3 * a)))};
  if (Inside(r, c)) return c;
  // The widest inside span on the horizontal line through the centroid.
  std::vector<double> xs;
  // Half a unit up lies between the integer latitudes, so no vertex sits on the line and the
  // crossings come in pairs.
  const double y = c.y + 0.5;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point& p = r[i];
    const Point& q = r[j];
    if ((p.y > y) != (q.y > y)) xs.push_back(p.x + (y - p.y) * (static_cast<double>(q.x) - p.x) /
                                                   (static_cast<double>(q.y) - p.y));
  }
  std::sort(xs.begin(), xs.end());
  double best = -1, bx = r[0].x;
  // Sorted crossings alternate between entering and leaving. With 0, 10, 30, 70 the inside spans
  // are 0..10 and 30..70; the second is wider, so bx becomes 50.
  for (size_t i = 0; i + 1 < xs.size(); i += 2) {
    if (xs[i + 1] - xs[i] > best) {
      best = xs[i + 1] - xs[i];
      bx = (xs[i] + xs[i + 1]) / 2;
    }
  }
  if (best < 0) return r[0];
  return {static_cast<int32_t>(std::lround(bx)), c.y};
}

namespace {

enum class Side { West, South, East, North };

// Points exactly on a side count as inside, so an edge lying along the box is kept.
bool In(Point p, Side s, const Box& b) {
  switch (s) {
    case Side::West: return p.x >= b.x1;
    case Side::East: return p.x <= b.x2;
    case Side::South: return p.y >= b.y1;
    case Side::North: return p.y <= b.y2;
  }
  return true;
}

// The ends must lie on different sides of the line, as ClipRing ensures; otherwise the divisor
// could be zero. From (0, 0) to (10, 20) with the east side at 4, t is 0.4 and the cut is (4, 8).
Point Cut(Point p, Point q, Side s, const Box& b) {
  const double px = p.x, py = p.y, qx = q.x, qy = q.y;
  if (s == Side::West || s == Side::East) {
    const double x = s == Side::West ? b.x1 : b.x2;
    const double t = (x - px) / (qx - px);
    // The coordinate of the side is taken over exactly, not interpolated, because OnBoxSide
    // compares with ==.
    return {static_cast<int32_t>(x), static_cast<int32_t>(std::lround(py + t * (qy - py)))};
  }
  const double y = s == Side::South ? b.y1 : b.y2;
  const double t = (y - py) / (qy - py);
  return {static_cast<int32_t>(std::lround(px + t * (qx - px))), static_cast<int32_t>(y)};
}

}  // namespace

Ring ClipRing(const Ring& r, const Box& box) {
  Ring out = r;
  // Each pass clips against one side and hands its result to the next, so a corner emerges from
  // two passes.
  for (Side s : {Side::West, Side::South, Side::East, Side::North}) {
    if (out.empty()) break;
    Ring in;
    in.swap(out);
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
      const Point& cur = in[i];
      const Point& prev = in[(i + n - 1) % n];
      const bool ci = In(cur, s, box), pi = In(prev, s, box);
      if (ci) {
        // On entering, the cut point must precede cur to keep the ring's order.
        if (!pi) out.push_back(Cut(prev, cur, s, box));
        out.push_back(cur);
      } else if (pi) {
        out.push_back(Cut(prev, cur, s, box));
      }
    }
  }
  Dedup(out);
  if (out.size() < 3) out.clear();
  return out;
}

bool OnBoxSide(Point a, Point b, const Box& box) {
  return (a.x == box.x1 && b.x == box.x1) || (a.x == box.x2 && b.x == box.x2) ||
         (a.y == box.y1 && b.y == box.y1) || (a.y == box.y2 && b.y == box.y2);
}

namespace {
// An edge spanning more than half a turn in longitude is taken to go the short way across the
// 180th meridian.
constexpr int32_t kHalfTurn = 1800000, kTurn = 3600000;
}  // namespace

Ring Unwrap(const Ring& r) {
  Ring out;
  if (r.empty()) return out;
  out.reserve(r.size() + 2);
  int64_t shift = 0;
  out.push_back(r[0]);
  for (size_t i = 1; i < r.size(); ++i) {
    // Jumps are measured between the source points, while shift gathers the turns so far. From
    // 1799000 to -1799000 dx is -3598000, shift grows by 3600000, and the point lands at 1801000.
    const int64_t dx = static_cast<int64_t>(r[i].x) - r[i - 1].x;
    if (dx > kHalfTurn) shift -= kTurn;
    else if (dx < -kHalfTurn) shift += kTurn;
    out.push_back({static_cast<int32_t>(r[i].x + shift), r[i].y});
  }
  const int64_t dx = static_cast<int64_t>(r[0].x) - r.back().x;
  // The edge back to the first point may jump too. Over a whole ring the turns cancel out unless
  // it goes round a pole.
  int64_t closing = shift;
  if (dx > kHalfTurn) closing -= kTurn;
  else if (dx < -kHalfTurn) closing += kTurn;
  if (closing != 0) {
    // Round a pole: close along the pole's latitude.
    double sum = 0;
    // The sign of the summed latitudes picks the pole. The two added points run to the pole below
    // the last point and back along it to the first longitude; LandOf recognises such rings by
    // their greater size.
    for (const Point& p : r) sum += p.y;
    const int32_t pole = sum >= 0 ? 900000 : -900000;
    out.push_back({out.back().x, pole});
    out.push_back({r[0].x, pole});
  }
  return out;
}

std::vector<std::vector<Point>> SplitAtJumps(const std::vector<Point>& line) {
  // Starts with one piece, so an empty line gives one empty piece rather than none.
  std::vector<std::vector<Point>> out(1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0 && std::abs(static_cast<int64_t>(line[i].x) - line[i - 1].x) > kHalfTurn)
      out.emplace_back();
    out.back().push_back(line[i]);
  }
  return out;
}

void Dedup(Ring& r) {
  if (r.empty()) return;
  Ring out;
  out.reserve(r.size());
  for (const Point& p : r)
    if (out.empty() || p.x != out.back().x || p.y != out.back().y) out.push_back(p);
  // A ring whose points are all equal shrinks to a single point.
  while (out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y)
    out.pop_back();
  r.swap(out);
}

std::vector<Point> Simplify(const std::vector<Point>& line, double tolerance) {
  const size_t n = line.size();
  if (n <= 2) return line;
  std::vector<char> keep(n, 0);
  keep[0] = keep[n - 1] = 1;
  // An explicit stack replaces recursion, so long lines cannot exhaust the call stack. Both ends
  // of a stacked span are already marked as kept.
  std::vector<std::pair<size_t, size_t>> stack{{0, n - 1}};
  const double tol2 = tolerance * tolerance;
  while (!stack.empty()) {
    auto [a, b] = stack.back();
    stack.pop_back();
    if (b <= a + 1) continue;
    const double ax = line[a].x, ay = line[a].y;
    const double dx = line[b].x - ax, dy = line[b].y - ay;
    const double len2 = dx * dx + dy * dy;
    double worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const double px = line[i].x - ax, py = line[i].y - ay;
      double d2;
      // When the ends coincide there is no line to measure from, so the distance to that point
      // counts.
      if (len2 == 0) {
        d2 = px * px + py * py;
      } else {
        const double c = px * dy - py * dx;
        d2 = c * c / len2;
      }
      if (d2 > worst) {
        worst = d2;
        at = i;
      }
    }
    // The comparison is strict: a tolerance of 0 still drops points exactly on the line.
    if (worst > tol2) {
      keep[at] = 1;
      stack.push_back({a, at});
      stack.push_back({at, b});
    }
  }
  std::vector<Point> out;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(line[i]);
  return out;
}

std::vector<Point> Densify(const std::vector<Point>& line, size_t n) {
  if (line.size() < 2 || line.size() >= n) return line;
  // Share the missing points among the segments by their lengths.
  const size_t segs = line.size() - 1;
  std::vector<double> len(segs);
  double total = 0;
  for (size_t i = 0; i < segs; ++i) {
    len[i] = std::hypot(static_cast<double>(line[i + 1].x) - line[i].x,
                        static_cast<double>(line[i + 1].y) - line[i].y);
    total += len[i];
  }
  const size_t extra = n - line.size();
  std::vector<size_t> add(segs, 0);
  size_t given = 0;
  for (size_t i = 0; i < segs; ++i) {
    // Rounding down never gives out too many. For lengths 30 and 10 and 7 extra points the shares
    // are 5 and 1; the loop below gives the one left over to the first segment.
    add[i] = total > 0 ? static_cast<size_t>(extra * len[i] / total) : extra / segs;
    given += add[i];
  }
  for (size_t i = 0; given < extra; i = (i + 1) % segs, ++given) ++add[i];
  std::vector<Point> out;
  out.reserve(n);
  for (size_t i = 0; i < segs; ++i) {
    out.push_back(line[i]);
    for (size_t k = 1; k <= add[i]; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(add[i] + 1);
      out.push_back({static_cast<int32_t>(std::lround(line[i].x + t * (line[i + 1].x - line[i].x))),
                     static_cast<int32_t>(std::lround(line[i].y + t * (line[i + 1].y - line[i].y)))});
    }
  }
  out.push_back(line.back());
  return out;
}

}  // namespace mkdata
