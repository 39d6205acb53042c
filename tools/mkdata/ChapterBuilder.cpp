#include "tools/mkdata/ChapterBuilder.h"

#include <algorithm>

namespace mkdata {

namespace kind = mapengine::MapEntryKind;

Box TileBox(int t) {
  if (t == 27) return {-1800000, -900000, 1800000, -600000};
  static constexpr int32_t kSouth[3] = {400000, -100000, -600000};
  static constexpr int32_t kNorth[3] = {900000, 400000, -100000};
  const int c = t / 3, band = t % 3;
  const int32_t west = -1800000 + 400000 * c;
  return {west, kSouth[band], west + 400000, kNorth[band]};
}

namespace {

struct Run {
  bool cut = false;
  std::vector<Point> points;  // both ends included
};

// The ring as runs of outline and cut edges, starting with an outline run
// when there is one. A ring without cut edges is one outline run that comes
// back to its first point.
std::vector<Run> RunsOf(const Ring& r, const Box* clip) {
  const size_t n = r.size();
  std::vector<char> cut(n);
  bool anyCut = false, anyCoast = false;
  for (size_t i = 0; i < n; ++i) {
    cut[i] = clip && OnBoxSide(r[i], r[(i + 1) % n], *clip);
    (cut[i] ? anyCut : anyCoast) = true;
  }
  size_t start = 0;
  if (anyCut && anyCoast) {
    // Begin where an outline run begins.
    for (size_t i = 0; i < n; ++i)
      if (!cut[i] && cut[(i + n - 1) % n]) {
        start = i;
        break;
      }
  }
  std::vector<Run> runs;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (start + k) % n;
    if (runs.empty() || runs.back().cut != static_cast<bool>(cut[i])) {
      runs.push_back({static_cast<bool>(cut[i]), {r[i]}});
    }
    runs.back().points.push_back(r[(i + 1) % n]);
  }
  return runs;
}

int64_t FloorDiv(int64_t a, int64_t k) { return a >= 0 ? a / k : -((-a + k - 1) / k); }

// A cut run with points added on every multiple of kSideStep between its
// points (each of its edges lies along one side of the box). A long cut
// edge would otherwise be one straight chord where the map bends the side
// (a meridian or parallel on the globe), and where a ring's clip runs along
// a side and back - the zero-width seam of a concave ring - the two runs
// would bend apart into a sliver of land over the sea. On the lattice both
// runs share every point but their ends.
std::vector<Point> OnSideLattice(const std::vector<Point>& pts) {
  std::vector<Point> out;
  out.reserve(pts.size());
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Point a = pts[i], b = pts[i + 1];
    out.push_back(a);
    const bool vertical = a.x == b.x;
    const int32_t from = vertical ? a.y : a.x, to = vertical ? b.y : b.x;
    // The lattice values strictly between from and to, in their order.
    const bool up = from < to;
    const int64_t below = FloorDiv(from, kSideStep) * kSideStep;
    int64_t v = up ? below + kSideStep : (below == from ? below - kSideStep : below);
    for (; up ? v < to : v > to; v += up ? kSideStep : -kSideStep) {
      const int32_t w = static_cast<int32_t>(v);
      out.push_back(vertical ? Point{a.x, w} : Point{w, a.y});
    }
  }
  out.push_back(pts.back());
  return out;
}

// Splits a run into pieces of at most kMaxPiecePoints points sharing their
// joints, all of about the same length.
std::vector<std::vector<Point>> Pieces(const std::vector<Point>& pts) {
  const size_t segs = pts.size() - 1;
  const size_t per = kMaxPiecePoints - 1;
  const size_t k = (segs + per - 1) / per;
  std::vector<std::vector<Point>> out;
  size_t from = 0;
  for (size_t p = 0; p < k; ++p) {
    const size_t to = (p + 1 == k) ? segs : from + (segs - from) / (k - p);
    out.emplace_back(pts.begin() + static_cast<long>(from), pts.begin() + static_cast<long>(to) + 1);
    from = to;
  }
  return out;
}

}  // namespace

int AddRings(mapwriter::MapWriter& w, int c, const std::vector<Ring>& rings,
             AreaStyle style, const Box* clip) {
  std::vector<std::vector<Run>> all;
  for (const Ring& ring : rings) {
    Ring r = clip ? ClipRing(ring, *clip) : ring;
    Dedup(r);
    if (r.size() < 3) continue;
    all.push_back(RunsOf(r, clip));
  }
  if (all.empty()) return 0;
  // The ring with the longest outline run goes first, that run first.
  size_t bestRing = all.size(), bestRun = 0, bestLen = 0;
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = 0; j < all[i].size(); ++j)
      if (!all[i][j].cut && all[i][j].points.size() > bestLen) {
        bestLen = all[i][j].points.size();
        bestRing = i;
        bestRun = j;
      }
  if (bestRing < all.size()) {
    std::rotate(all[bestRing].begin(), all[bestRing].begin() + static_cast<long>(bestRun),
                all[bestRing].end());
    std::swap(all[0], all[bestRing]);
    all[0][0].points = Densify(all[0][0].points, kFirstPiecePoints);
  }
  const int32_t brk = w.BreakItem();
  w.AddChapter(c);
  for (const auto& runs : all) {
    for (const Run& run : runs)
      for (const auto& piece : Pieces(run.cut ? OnSideLattice(run.points) : run.points))
        w.AddEntry(c, w.AddItem(run.cut ? style.area : style.outline, piece), kind::Ring);
    w.AddEntry(c, brk, kind::RingClose);
  }
  return static_cast<int>(all.size());
}

int AddLines(mapwriter::MapWriter& w, int c, const std::vector<std::vector<Point>>& lines,
             int32_t style) {
  int n = 0;
  w.AddChapter(c);
  for (const auto& line : lines) {
    if (line.size() < 2) continue;
    for (const auto& piece : Pieces(Densify(line, 3))) {
      w.AddEntry(c, w.AddItem(style, piece), kind::Open);
    }
    ++n;
  }
  return n;
}

}  // namespace mkdata
