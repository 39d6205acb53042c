#pragma once
// Shapefile: the polygons of an ESRI shapefile's main file (.shp), in map
// units. The attribute and index files are not needed.
//
// Layout: a 100-byte header (file code 9994 big-endian), then records of a
// big-endian number and content length (in 16-bit words), the content
// little-endian: shape type 5 (polygon; 0 is a null shape, skipped), the
// box as four doubles, the number of parts and of points, the first point
// of each part, the points as (x, y) doubles in degrees.
//
// Each polygon comes back as its parts, each a ring without the closing
// point repeated. Every count and offset is checked against what the record
// holds, and a position far off the globe (beyond 360 degrees, or not a
// number) is refused: std::runtime_error names what is wrong.
#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/mkdata/Geometry.h"

namespace mkdata {

std::vector<std::vector<Ring>> ParseShapePolygons(std::string_view bytes);
std::vector<std::vector<Ring>> ReadShapePolygons(const std::filesystem::path& shp);

}  // namespace mkdata
