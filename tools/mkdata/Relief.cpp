/*
 * Turns a grid of heights into closed outlines of the ground at or above each class height and
 * writes them to a map chapter. AddRelief calls ClassRings once per class; that samples the grid
 * through HeightGrid::At into a Tracer, which links crossed lattice edges into loops, and then
 * filters and optionally thins the loops. Unknown heights travel as NaN in the grid and become
 * minus infinity in the lattice, so they count as below every class. Inside the Tracer, level_ and
 * link_ belong to the level being traced and are reset by each Rings call.
 */
#include "tools/mkdata/Relief.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "tools/mkdata/ChapterBuilder.h"
#include "tools/mkdata/NetCdf.h"

namespace mkdata {

float HeightGrid::At(double lonDeg, double latDeg) const {
  if (nx == 0 || ny == 0) return NAN;
  // Dividing by the signed step also serves grids stored north to south: with lat0 = 90 and dlat =
  // -1, latitude 35 gives row 55.
  const double j = std::round((latDeg - lat0) / dlat);
  if (j < 0 || j >= static_cast<double>(ny)) return NAN;
  double i = std::round((lonDeg - lon0) / dlon);
  const double turn = std::round(360.0 / std::fabs(dlon));
  // Wraps the column by whole turns, since fmod keeps the sign: on a 1 degree grid from 0,
  // longitude -10 gives -10 and then 350. A grid covering only part of the globe can still miss,
  // hence the test against nx.
  i = std::fmod(i, turn);
  if (i < 0) i += turn;
  if (i >= static_cast<double>(nx)) return NAN;
  return z[static_cast<size_t>(j) * nx + static_cast<size_t>(i)];
}

HeightGrid HeightGrid::FromNetCdf(const NetCdf& nc, const char* var) {
  const NetCdf::Var* v = nc.FindVar(var);
  if (!v || v->dims.size() != 2) throw NetCdfError(std::string("netCDF: no 2-D variable ") + var);
  const std::string& ylat = nc.dims()[v->dims[0]].name;
  const std::string& xlon = nc.dims()[v->dims[1]].name;
  const NetCdf::Var* vy = nc.FindVar(ylat);
  const NetCdf::Var* vx = nc.FindVar(xlon);
  if (!vx || !vy) throw NetCdfError("netCDF: coordinate variables missing");
  const std::vector<double> xs = nc.Read(*vx), ys = nc.Read(*vy);
  if (xs.size() < 2 || ys.size() < 2) throw NetCdfError("netCDF: grid too small");
  HeightGrid g;
  g.nx = xs.size();
  g.ny = ys.size();
  g.lon0 = xs[0];
  // The step is the mean over n - 1 intervals, so the coordinates are taken to be evenly spaced;
  // 360 columns from 0 to 359 give 1.
  g.dlon = (xs.back() - xs[0]) / static_cast<double>(g.nx - 1);
  g.lat0 = ys[0];
  g.dlat = (ys.back() - ys[0]) / static_cast<double>(g.ny - 1);
  const std::vector<double> raw = nc.Read(*v);
  // If this ends up as NAN, the equality below never holds and isfinite alone picks out the
  // unknown heights.
  const double missing = NetCdf::AttrValue(*v, "missing_value", NetCdf::AttrValue(*v, "_FillValue", NAN));
  g.z.resize(raw.size());
  for (size_t k = 0; k < raw.size(); ++k)
    g.z[k] = (raw[k] == missing || !std::isfinite(raw[k])) ? NAN : static_cast<float>(raw[k]);
  return g;
}

namespace {

// Marching squares over a lattice of (kx + 1) x (ky + 1) nodes padded by one
// node of "below everything" on each side; the padding nodes sit on the
// positions of the nodes they border.
class Tracer {
 public:
  Tracer(const HeightGrid& g, const Box& box, double step)
      : west_(box.x1 / 10000.0), south_(box.y1 / 10000.0), step_(step) {
    kx_ = static_cast<int>(std::lround((box.x2 - box.x1) / 10000.0 / step));
    ky_ = static_cast<int>(std::lround((box.y2 - box.y1) / 10000.0 / step));
    if (kx_ < 1 || ky_ < 1) throw std::invalid_argument("relief box smaller than a step");
    // kx_ cells have kx_ + 1 nodes, plus one padding node on each side: 20 degrees at step 0.5
    // gives 40 cells and 43 nodes.
    nx_ = kx_ + 3;
    ny_ = ky_ + 3;
    z_.assign(static_cast<size_t>(nx_) * ny_, -std::numeric_limits<float>::infinity());
    for (int j = 0; j <= ky_; ++j)
      for (int i = 0; i <= kx_; ++i) {
        const float v = g.At(west_ + i * step_, south_ + j * step_);
        if (!std::isnan(v)) z_[Node(i + 1, j + 1)] = v;
      }
  }

  std::vector<std::vector<Point>> Rings(double level) {
    // Must be set before any Cell or EdgePoint call, as both compare heights with it.
    level_ = level;
    // Each edge has room for two partners, one from each cell beside it. The outermost nodes are
    // all below the level, so no crossed edge lies on the rim and every chain closes.
    link_.assign(static_cast<size_t>(nx_) * ny_ * 2, {-1, -1});
    for (int j = 0; j + 1 < ny_; ++j)
      for (int i = 0; i + 1 < nx_; ++i) Cell(i, j);
    std::vector<std::vector<Point>> rings;
    std::vector<char> seen(link_.size(), 0);
    for (size_t e = 0; e < link_.size(); ++e) {
      if (link_[e][0] < 0 || seen[e]) continue;
      std::vector<Point> ring;
      int64_t prev = -1, cur = static_cast<int64_t>(e);
      while (cur >= 0 && !seen[static_cast<size_t>(cur)]) {
        seen[static_cast<size_t>(cur)] = 1;
        ring.push_back(EdgePoint(cur));
        const auto& l = link_[static_cast<size_t>(cur)];
        // Leaves by the partner it did not come from; the walk ends on reaching the starting edge,
        // which is not repeated in the ring.
        const int64_t next = (l[0] != prev) ? l[0] : l[1];
        prev = cur;
        cur = next;
      }
      rings.push_back(std::move(ring));
    }
    return rings;
  }

 private:
  size_t Node(int i, int j) const { return static_cast<size_t>(j) * nx_ + i; }
  // Edges are numbered by their lower or left node: even for the one going east, odd for the one
  // going north. EdgePoint decodes this numbering.
  int64_t H(int i, int j) const { return static_cast<int64_t>(Node(i, j)) * 2; }
  int64_t V(int i, int j) const { return static_cast<int64_t>(Node(i, j)) * 2 + 1; }
  bool In(int i, int j) const { return z_[Node(i, j)] >= level_; }
  // The clamp puts padding node 0 on the position of node 1, so crossings into the padding fall
  // exactly on the box side.
  double Lon(int i) const { return west_ + std::clamp(i - 1, 0, kx_) * step_; }
  double Lat(int j) const { return south_ + std::clamp(j - 1, 0, ky_) * step_; }

  Point EdgePoint(int64_t e) const {
    const size_t n = static_cast<size_t>(e / 2);
    const int i = static_cast<int>(n % nx_), j = static_cast<int>(n / nx_);
    const int i2 = (e % 2 == 0) ? i + 1 : i, j2 = (e % 2 == 0) ? j : j + 1;
    const double z0 = z_[Node(i, j)], z1 = z_[Node(i2, j2)];
    // Interpolating with an infinite height is meaningless, so the point goes to the finite end.
    // Otherwise heights 80 and 130 at level 100 give t = 0.4. The divisor is not zero, because
    // only one end of a crossed edge reaches the level.
    double t = (std::isinf(z0) || std::isinf(z1)) ? (std::isinf(z0) ? 1.0 : 0.0)
                                                   : (level_ - z0) / (z1 - z0);
    t = std::clamp(t, 0.0, 1.0);
    const double lon = Lon(i) + t * (Lon(i2) - Lon(i));
    const double lat = Lat(j) + t * (Lat(j2) - Lat(j));
    return {ToLht(lon), ToLht(lat)};
  }

  void Join(int64_t a, int64_t b) {
    auto put = [&](int64_t e, int64_t o) {
      auto& l = link_[static_cast<size_t>(e)];
      (l[0] < 0 ? l[0] : l[1]) = o;
    };
    put(a, b);
    put(b, a);
  }

  void Cell(int i, int j) {
    const int c = (In(i, j) ? 1 : 0) | (In(i + 1, j) ? 2 : 0) | (In(i + 1, j + 1) ? 4 : 0) |
                  (In(i, j + 1) ? 8 : 0);
    if (c == 0 || c == 15) return;
    const int64_t bottom = H(i, j), right = V(i + 1, j), top = H(i, j + 1), left = V(i, j);
    auto centreIn = [&] {
      const double m = (static_cast<double>(z_[Node(i, j)]) + z_[Node(i + 1, j)] +
                        z_[Node(i + 1, j + 1)] + z_[Node(i, j + 1)]) / 4;
      return m >= level_;
    };
    switch (c) {
      case 1: case 14: Join(left, bottom); break;
      case 2: case 13: Join(bottom, right); break;
      case 3: case 12: Join(left, right); break;
      case 4: case 11: Join(right, top); break;
      case 6: case 9: Join(bottom, top); break;
      case 7: case 8: Join(left, top); break;
      case 5:
        // Corners 1 and 4 are inside. A high centre connects them, so the lines cut off the two
        // outside corners; a low centre separates them. A corner at minus infinity makes the mean
        // minus infinity, which separates.
        if (centreIn()) { Join(bottom, right); Join(top, left); }
        else { Join(left, bottom); Join(right, top); }
        break;
      case 10:
        if (centreIn()) { Join(left, bottom); Join(right, top); }
        else { Join(bottom, right); Join(top, left); }
        break;
    }
  }

  double west_, south_, step_;
  int kx_ = 0, ky_ = 0, nx_ = 0, ny_ = 0;
  double level_ = 0;
  std::vector<float> z_;
  std::vector<std::array<int64_t, 2>> link_;
};

}  // namespace

std::vector<Ring> ClassRings(const HeightGrid& g, const Box& box, double stepDeg, double level,
                             double tolerance) {
  Tracer t(g, box, stepDeg);
  // Cell side in map units, 5000 for a step of 0.5. The limit below uses 6 for three cells because
  // it compares doubled areas, and fabs because the direction of a ring depends on how its edges
  // were linked.
  const double cell = stepDeg * 10000.0;
  std::vector<Ring> out;
  for (auto& raw : t.Rings(level)) {
    Ring r = raw;
    Dedup(r);
    if (r.size() < 3) continue;
    // Rings of less than about three cells are noise at this resolution.
    if (std::fabs(Area2(r)) < 6 * cell * cell) continue;
    if (tolerance > 0) {
      std::vector<Point> line = r;
      // Closes the ring so that the side from last to first point is thinned too; the repeated
      // point is removed again afterwards.
      line.push_back(r.front());
      line = Simplify(line, tolerance);
      line.pop_back();
      Dedup(line);
      r.swap(line);
    }
    if (r.size() >= 3) out.push_back(std::move(r));
  }
  return out;
}

size_t AddRelief(mapwriter::MapWriter& w, int c, const HeightGrid& g, const Box& box,
                 double stepDeg, double tolerance) {
  size_t points = 0;
  for (size_t n = 0; n < kClassMetres.size(); ++n) {
    const int32_t style = mapengine::MapStyle::Class1 + static_cast<int32_t>(n);
    const std::vector<Ring> rings = ClassRings(g, box, stepDeg, kClassMetres[n], tolerance);
    for (const Ring& r : rings) points += r.size();
    AddRings(w, c, rings, {style, style}, &box);
  }
  return points;
}

}  // namespace mkdata
