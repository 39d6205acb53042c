#pragma once
// Geometry: plane geometry on positions in map units (LHT, 1/10000 degree),
// as the sample data builder needs it.
//
// Rings are closed implicitly: the last point joins the first, and no point
// repeats the first at the end. Longitudes are not wrapped: a ring is taken
// in the plane of (longitude, latitude) as the sources draw it.
#include <cstdint>
#include <vector>

#include "mapengine/MapWriter.h"

namespace mkdata {

using mapwriter::Box;
using mapwriter::Point;
using Ring = std::vector<Point>;

// Degrees to map units, halves to even.
int32_t ToLht(double degrees);

// Twice the signed area (positive counter-clockwise), in map units squared.
double Area2(const Ring& r);

// Whether p lies inside r (even-odd rule; points on the edge may go either
// way).
bool Inside(const Ring& r, Point p);

// A point inside the ring, for labels: the centroid when it lies inside,
// else the middle of the widest inside span of the horizontal line through
// the centroid, else the first point. Empty ring: (0, 0).
Point LabelPoint(const Ring& r);

// The part of a ring inside a box (Sutherland-Hodgman). Edges of the result
// that run along the box sides mark where the ring was cut; see OnBoxSide.
// A concave ring whose inside leaves and comes back may give a result with
// zero-width seams along a side; filled, they cover nothing.
Ring ClipRing(const Ring& r, const Box& box);

// Whether the edge a-b runs along one side of the box.
bool OnBoxSide(Point a, Point b, const Box& box);

// Rings drawn on the sphere may cross the 180th meridian: an edge from
// 179.9 E to 179.9 W is short there but spans the plane. Unwrap makes the
// longitudes run on without such jumps (a ring may then reach beyond
// 180 degrees either way), and closes a ring that goes round a pole along
// that pole's latitude, so that it encloses the polar cap in the plane.
Ring Unwrap(const Ring& r);
// An open line cut where it jumps across the 180th meridian.
std::vector<std::vector<Point>> SplitAtJumps(const std::vector<Point>& line);

// Drops consecutive repeats (and a last point equal to the first).
void Dedup(Ring& r);

// Douglas-Peucker on an open line, keeping both ends; tolerance in map
// units. Lines of up to two points stay as they are.
std::vector<Point> Simplify(const std::vector<Point>& line, double tolerance);

// An open line with at least n points: points are added evenly on its
// longest segments. A line of fewer than two points stays as it is.
std::vector<Point> Densify(const std::vector<Point>& line, size_t n);

}  // namespace mkdata
