#pragma once
// TopoJson: the arcs and geometries of a TopoJSON topology, decoded into
// map units.
//
// Quantised topologies (with a "transform") store each arc as deltas; the
// position is translate + scale x running sum. Without a transform the
// arcs hold absolute degrees. Arc references follow TopoJSON: arc i taken
// forwards, ~i (that is -i-1) backwards. Every arc index is checked against
// the arcs read; a bad index throws JsonError.
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdata/Geometry.h"
#include "tools/mkdata/Json.h"

namespace mkdata {

struct TopoGeometry {
  std::string id;    // the "id" as text ("392"), empty when absent
  std::string name;  // properties.name, empty when absent
  // Polygon and MultiPolygon: polygons, each a list of rings (outer ring
  // first), each ring a list of arc references.
  std::vector<std::vector<std::vector<int>>> polygons;
};

class TopoJson {
 public:
  static TopoJson Parse(std::string_view text);

  const std::vector<std::vector<Point>>& arcs() const { return arcs_; }
  // The geometries of a named object (a GeometryCollection or a single
  // geometry); an unknown name throws JsonError.
  std::vector<TopoGeometry> Object(std::string_view name) const;

  // The ring made of the referenced arcs, joints not repeated, closed
  // implicitly (the last point is dropped when it equals the first).
  Ring RingOf(const std::vector<int>& refs) const;
  // Arc i (forwards) as points.
  const std::vector<Point>& Arc(int i) const;

 private:
  Json doc_;
  std::vector<std::vector<Point>> arcs_;
};

}  // namespace mkdata
