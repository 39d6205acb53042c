#include "tools/mkdata/TopoJson.h"

#include <cmath>
#include <limits>
#include <string>

namespace mkdata {

namespace {

// Numbers of the file become integers only once they are known to fit:
// converting a double outside the integer's range is undefined.
int ArcIndex(double v) {
  if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
      v != std::trunc(v))
    throw JsonError("TopoJSON: bad arc index");
  return static_cast<int>(v);
}

std::string NumericId(double v) {
  if (!(std::fabs(v) < 1e15) || v != std::trunc(v)) throw JsonError("TopoJSON: bad id");
  return std::to_string(static_cast<long long>(v));
}

// A position in degrees; far beyond the globe it is no position at all.
Point Position(double lon, double lat) {
  if (!(std::fabs(lon) <= 360 && std::fabs(lat) <= 360))
    throw JsonError("TopoJSON: position out of range");
  return {ToLht(lon), ToLht(lat)};
}

void Collect(const JsonValue& g, std::vector<TopoGeometry>& out) {
  const std::string type = g.text("type");
  if (type == "GeometryCollection") {
    for (const JsonValue& c : g.at("geometries").array()) Collect(c, out);
    return;
  }
  TopoGeometry t;
  if (const JsonValue* id = g.find("id")) {
    if (id->isString()) t.id = id->string();
    else if (id->isNumber()) t.id = NumericId(id->number());
  }
  if (const JsonValue* p = g.find("properties")) t.name = p->text("name");
  auto ringsOf = [](const JsonValue& poly) {
    std::vector<std::vector<int>> rings;
    for (const JsonValue& ring : poly.array()) {
      std::vector<int> refs;
      for (const JsonValue& a : ring.array()) refs.push_back(ArcIndex(a.number()));
      rings.push_back(std::move(refs));
    }
    return rings;
  };
  if (type == "Polygon") {
    t.polygons.push_back(ringsOf(g.at("arcs")));
  } else if (type == "MultiPolygon") {
    for (const JsonValue& poly : g.at("arcs").array()) t.polygons.push_back(ringsOf(poly));
  }
  out.push_back(std::move(t));
}

}  // namespace

TopoJson TopoJson::Parse(std::string_view text) {
  TopoJson t;
  t.doc_ = JsonValue::Parse(text);
  if (t.doc_.text("type") != "Topology") throw JsonError("TopoJSON: not a Topology");
  double sx = 1, sy = 1, tx = 0, ty = 0;
  const JsonValue* tr = t.doc_.find("transform");
  if (tr) {
    const auto& s = tr->at("scale").array();
    const auto& o = tr->at("translate").array();
    if (s.size() < 2 || o.size() < 2) throw JsonError("TopoJSON: bad transform");
    sx = s[0].number();
    sy = s[1].number();
    tx = o[0].number();
    ty = o[1].number();
  }
  for (const JsonValue& arc : t.doc_.at("arcs").array()) {
    std::vector<Point> pts;
    double x = 0, y = 0;
    for (const JsonValue& pos : arc.array()) {
      const auto& c = pos.array();
      if (c.size() < 2) throw JsonError("TopoJSON: short position");
      if (tr) {
        x += c[0].number();
        y += c[1].number();
        pts.push_back(Position(x * sx + tx, y * sy + ty));
      } else {
        pts.push_back(Position(c[0].number(), c[1].number()));
      }
    }
    t.arcs_.push_back(std::move(pts));
  }
  return t;
}

std::vector<TopoGeometry> TopoJson::Object(std::string_view name) const {
  std::vector<TopoGeometry> out;
  Collect(doc_.at("objects").at(name), out);
  for (const TopoGeometry& g : out)
    for (const auto& poly : g.polygons)
      for (const auto& ring : poly)
        for (int ref : ring) {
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
      if (k == 0 && !r.empty() && r.back().x == p.x && r.back().y == p.y) continue;
      r.push_back(p);
    }
  }
  Dedup(r);
  return r;
}

}  // namespace mkdata
