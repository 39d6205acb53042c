#include "mapengine/MapEdgeCut.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geo/CLhtPic.h"

namespace mapengine {

namespace {

constexpr int64_t kHalfTurn = 1800000;

// The maps whose picture ends at the meridian half a turn from the centre's.
bool HasEdgeMeridian(int16_t zuho) {
  return zuho == 4 || zuho == 8 || zuho == 9 || zuho == 10 || zuho == 12;
}

}  // namespace

bool MapEdgeCut::Prepare(const geo::CLhtPic& view) {
  // A view prepared as a globe draws the globe whatever number it holds now.
  ready_ = HasEdgeMeridian(view.zuho()) && !view.VisibleSide().cap;
  if (!ready_) return false;
  const int64_t c = view.sbnowx();
  west_ = c - kHalfTurn;
  east_ = c + kHalfTurn;
  return true;
}

MapEdgeCut::Pt MapEdgeCut::Crossing(const Pt& a, const Pt& b, int64_t m) {
  const double t = static_cast<double>(m - a.x) / static_cast<double>(b.x - a.x);
  const double y = static_cast<double>(a.y) + t * static_cast<double>(b.y - a.y);
  return {m, std::llround(y), static_cast<uint8_t>(kEdge | (a.f & b.f & kClosing))};
}

void MapEdgeCut::Emit(const Pt& p) {
  // Within the strip every longitude fits, as the strip's edges do for any
  // centre a view is prepared with.
  ox_.push_back(static_cast<int32_t>(std::clamp<int64_t>(p.x, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max())));
  oy_.push_back(static_cast<int32_t>(p.y));
  of_.push_back(p.f);
}

bool MapEdgeCut::Cut(const int32_t* x, const int32_t* y, const uint8_t* flags, int32_t n,
                     bool closed) {
  if (!ready_ || n < 0) return false;
  bool within = true;
  for (int32_t i = 0; i <= n && within; ++i) within = x[i] >= west_ && x[i] <= east_;
  if (within) return false;
  ox_.clear();
  oy_.clear();
  of_.clear();
  if (!closed) {
    CutLine(x, y, flags, n);
    return true;
  }
  a_.clear();
  for (int32_t i = 0; i <= n; ++i)
    a_.push_back({x[i], y[i], static_cast<uint8_t>(flags ? flags[i] & kClosing : 0)});
  CutRing(a_, b_, west_, 1);
  CutRing(b_, a_, east_, -1);
  // Along the edge, the fill follows the outline through points every
  // half degree: one chord from the crossing out to the crossing back
  // would cut across the map's curved side.
  const size_t m = a_.size();
  for (size_t i = 0; i < m; ++i) {
    const Pt& p = a_[i];
    const Pt& q = a_[(i + 1) % m];
    Emit(p);
    if (!(p.f & q.f & kEdge) || p.x != q.x || (p.x != west_ && p.x != east_)) continue;
    const int64_t dy = q.y - p.y;
    const int64_t steps = std::llabs(dy) / kEdgeStep;
    for (int64_t s = 1; s < steps; ++s)
      Emit({p.x, p.y + dy * s / steps, kEdge});
  }
  return true;
}

void MapEdgeCut::CutLine(const int32_t* x, const int32_t* y, const uint8_t* flags, int32_t n) {
  auto at = [&](int32_t i) {
    return Pt{x[i], y[i], static_cast<uint8_t>(flags ? flags[i] & kClosing : 0)};
  };
  // -1 west of the strip, 0 within, 1 east of it.
  auto where = [&](const Pt& p) { return p.x < west_ ? -1 : p.x > east_ ? 1 : 0; };
  Pt prev = at(0);
  int wp = where(prev);
  if (wp == 0) Emit(prev);
  for (int32_t i = 1; i <= n; ++i) {
    const Pt cur = at(i);
    const int wc = where(cur);
    if (wp != wc) {
      if (wp != 0 && wc != 0) {
        // Across the whole strip: in at one edge, out at the other, with a
        // point between them so that the piece is stroked.
        const Pt in = Crossing(prev, cur, wp < 0 ? west_ : east_);
        const Pt out = Crossing(prev, cur, wc < 0 ? west_ : east_);
        Emit(in);
        Emit({(in.x + out.x) / 2, (in.y + out.y) / 2, static_cast<uint8_t>(prev.f & cur.f)});
        Emit(out);
      } else {
        Emit(Crossing(prev, cur, (wp < 0 || wc < 0) ? west_ : east_));
      }
    }
    if (wc == 0) Emit(cur);
    prev = cur;
    wp = wc;
  }
}

void MapEdgeCut::CutRing(const std::vector<Pt>& in, std::vector<Pt>& out, int64_t m, int side) {
  out.clear();
  const size_t n = in.size();
  if (n == 0) return;
  auto inside = [&](const Pt& p) { return side > 0 ? p.x >= m : p.x <= m; };
  for (size_t i = 0; i < n; ++i) {
    const Pt& prev = in[(i + n - 1) % n];
    const Pt& cur = in[i];
    const bool ic = inside(cur), ip = inside(prev);
    if (ic != ip) out.push_back(Crossing(prev, cur, m));
    if (ic) out.push_back(cur);
  }
}

}  // namespace mapengine
