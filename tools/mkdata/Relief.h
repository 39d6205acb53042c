#pragma once
// Relief: the elevation classes of the map (100, 200, 500, 1000, 2000,
// 3000, 4000, 5000 and 6000 m and above) as areas, traced from a grid of
// heights.
//
// The grid is sampled at nodes of a regular lattice over a box whose sides
// lie on lattice nodes; outside the box counts as below every class, so
// each class's outline closes, running along the box sides where the class
// reaches them (those runs lie exactly on the sides). Contours are traced
// by marching squares (a saddle cell is decided by the mean of its four
// corners) and rings smaller than a few cells are dropped. Outlines keep
// about one point per cell: the drawer thins items by taking every n-th
// point, which suits evenly spaced points only, so no thinning is done
// here unless a tolerance is asked for. A class area includes every higher class: classes are drawn
// in ascending order, each over the one below.
#include <array>
#include <cstdint>
#include <vector>

#include "mapengine/MapWriter.h"
#include "tools/mkdata/Geometry.h"

namespace mkdata {

class NetCdf;

constexpr std::array<int, 9> kClassMetres = {100, 200, 500, 1000, 2000, 3000, 4000, 5000, 6000};

// Heights on a regular longitude / latitude grid.
struct HeightGrid {
  double lon0 = 0, dlon = 1;  // degrees east of the first column, step
  double lat0 = 0, dlat = 1;  // degrees north of the first row, step
  size_t nx = 0, ny = 0;
  std::vector<float> z;  // row by row, rows of nx; NaN where unknown

  // The height at the grid node nearest to the point (longitude taken
  // modulo 360); NaN outside the rows.
  float At(double lonDeg, double latDeg) const;

  // A 2-D variable (latitude, longitude) of a netCDF file with its
  // coordinate variables; the missing value becomes NaN.
  static HeightGrid FromNetCdf(const NetCdf& nc, const char* var);
};

// The rings of the area at or above level over the box, sampled every step
// degrees; tolerance (map units) for Douglas-Peucker thinning, 0 for none.
std::vector<Ring> ClassRings(const HeightGrid& g, const Box& box, double stepDeg, double level,
                             double tolerance);

// Adds the nine classes over the box to chapter c (style of class n is
// 0xA5A50020 + n), each ring closed by the break item. Answers the number
// of points written.
size_t AddRelief(mapwriter::MapWriter& w, int c, const HeightGrid& g, const Box& box,
                 double stepDeg, double tolerance);

}  // namespace mkdata
