/*
 * Turns a topology text into arcs of map points, then rebuilds rings from them on request. Parse
 * keeps the JSON document and decodes its arcs once; Object later walks that kept document for one
 * named object and returns geometries holding arc references, not points. RingOf joins the
 * referenced arcs into a point ring, so neighbouring shapes can share one decoded border.
 * Malformed numbers and references throw JsonError.
 */
#include "tools/mkdata/TopoJson.h"

#include <cmath>
#include <limits>
#include <string>

namespace mkdata {

namespace {

// Numbers of the file become integers only once they are known to fit:
// converting a double outside the integer's range is undefined.
int ArcIndex(double v) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too; 1.5
  // passes the range but fails the trunc test.
  if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
      v != std::trunc(v))
    throw JsonError("TopoJSON: bad arc index");
  return static_cast<int>(v);
}

std::string NumericId(double v) {
  // Below 1e15 a double holds whole numbers exactly, so 392.0 gives "392" without rounding.
  if (!(std::fabs(v) < 1e15) || v != std::trunc(v)) throw JsonError("TopoJSON: bad id");
  return std::to_string(static_cast<long long>(v));
}

// A position in degrees; far beyond the globe it is no position at all.
Point Position(double lon, double lat) {
  if (!(std::fabs(lon) <= 360 && std::fabs(lat) <= 360))
    throw JsonError("TopoJSON: position out of range");
  return {ToLht(lon), ToLht(lat)};
}

void Collect(const Json& g, std::vector<TopoGeometry>& out) {
  const std::string type = Text(g, "type");
  if (type == "GeometryCollection") {
    // Nested collections are flattened into the same list, in document order; the collection's own
    // id and properties are not kept.
    for (const Json& c : Array(Field(g, "geometries"))) Collect(c, out);
    return;
  }
  TopoGeometry t;
  if (const Json* id = Member(g, "id")) {
    if (id->is_string()) t.id = id->get<std::string>();
    else if (id->is_number()) t.id = NumericId(Number(*id));
  }
  if (const Json* p = Member(g, "properties")) t.name = Text(*p, "name");
  auto ringsOf = [](const Json& poly) {
    std::vector<std::vector<int>> rings;
    for (const Json& ring : Array(poly)) {
      std::vector<int> refs;
      for (const Json& a : Array(ring)) refs.push_back(ArcIndex(Number(a)));
      rings.push_back(std::move(refs));
    }
    return rings;
  };
  if (type == "Polygon") {
    t.polygons.push_back(ringsOf(Field(g, "arcs")));
  } else if (type == "MultiPolygon") {
    for (const Json& poly : Array(Field(g, "arcs"))) t.polygons.push_back(ringsOf(poly));
  }
  // Geometries of other types are kept as well, with polygons left empty.
  out.push_back(std::move(t));
}

}  // namespace

TopoJson TopoJson::Parse(std::string_view text) {
  TopoJson t;
  t.doc_ = ParseJson(text);
  if (Text(t.doc_, "type") != "Topology") throw JsonError("TopoJSON: not a Topology");
  double sx = 1, sy = 1, tx = 0, ty = 0;
  const Json* tr = Member(t.doc_, "transform");
  if (tr) {
    const auto& s = Array(Field(*tr, "scale"));
    const auto& o = Array(Field(*tr, "translate"));
    if (s.size() < 2 || o.size() < 2) throw JsonError("TopoJSON: bad transform");
    sx = Number(s[0]);
    sy = Number(s[1]);
    tx = Number(o[0]);
    ty = Number(o[1]);
  }
  for (const Json& arc : Array(Field(t.doc_, "arcs"))) {
    std::vector<Point> pts;
    double x = 0, y = 0;
    for (const Json& pos : Array(arc)) {
      const auto& c = Array(pos);
      if (c.size() < 2) throw JsonError("TopoJSON: short position");
      if (tr) {
        // The sums stay in raw units and restart for each arc, so rounding to map units does not
        // build up: with scale 0.5 and translate 10, deltas 4 and 2 give 12 and 13 degrees.
        x += Number(c[0]);
        y += Number(c[1]);
        pts.push_back(Position(x * sx + tx, y * sy + ty));
      } else {
        pts.push_back(Position(Number(c[0]), Number(c[1])));
      }
    }
    t.arcs_.push_back(std::move(pts));
  }
  return t;
}

std::vector<TopoGeometry> TopoJson::Object(std::string_view name) const {
  std::vector<TopoGeometry> out;
  Collect(Field(Field(doc_, "objects"), std::string(name).c_str()), out);
  for (const TopoGeometry& g : out)
    for (const auto& poly : g.polygons)
      for (const auto& ring : poly)
        for (int ref : ring) {
          // ~ maps -1 to arc 0 and -3 to arc 2, and unlike negation cannot overflow.
          const int i = ref < 0 ? ~ref : ref;
          if (i < 0 || static_cast<size_t>(i) >= arcs_.size())
            throw JsonError("TopoJSON: arc index out of range");
        }
  return out;
}

const std::vector<Point>& TopoJson::Arc(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= arcs_.size())
    throw JsonError("TopoJSON: arc index out of range");
  return arcs_[static_cast<size_t>(i)];
}

Ring TopoJson::RingOf(const std::vector<int>& refs) const {
  Ring r;
  for (int ref : refs) {
    const std::vector<Point>& a = Arc(ref < 0 ? ~ref : ref);
    const size_t n = a.size();
    for (size_t k = 0; k < n; ++k) {
      const Point& p = ref < 0 ? a[n - 1 - k] : a[k];
      // Only an arc's first walked point can be the joint: A,B,C then C,D,A gives A,B,C,D,A, whose
      // closing A is left to Dedup.
      if (k == 0 && !r.empty() && r.back().x == p.x && r.back().y == p.y) continue;
      r.push_back(p);
    }
  }
  Dedup(r);
  return r;
}

}  // namespace mkdata
