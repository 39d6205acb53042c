#pragma once
// ChapterBuilder: turns rings and lines into the chapters of a map file in
// the shape the layer drawer needs to draw them well.
//
// Areas (land, relief classes, lakes) become rings of pieces: runs along the
// real outline take the outline style, runs along the sides of the clipping
// box (where a ring was cut to a tile) take the area style, every piece is
// an entry of kind 1, and the file's shared break item closes the ring with
// an entry of kind 9. The drawer skips short items at coarse scales and only
// lets pieces of a non-area style set the ring's colour, so:
//  - the chapter starts with the ring that has the longest outline run, and
//    that run is made at least kFirstPiecePoints long (points are added
//    evenly), so the chapter's colour is set even at the coarsest step;
//  - every ring starts with an outline run where it has one;
//  - runs along the clipping box get a point on every kSideStep of the
//    side, so that they follow the side where the map bends it and two
//    runs along the same stretch of a side share their points;
//  - runs longer than kMaxPiecePoints are split, so that boxes cull well.
// Lines (borders) become open items of kind 0 with at least three points
// (a middle point is added to two-point lines), so that they show at every
// step.
#include <cstdint>
#include <vector>

#include "mapengine/MapWriter.h"
#include "tools/mkdata/Geometry.h"

namespace mkdata {

constexpr size_t kFirstPiecePoints = 201;
constexpr size_t kMaxPiecePoints = 2000;
constexpr int32_t kSideStep = 2500;  // a quarter degree

// The box of tile t (0..27): 40 degrees of longitude from 180 W, the bands
// 40..90 N, 10 S..40 N, 60..10 S, and the Antarctic 90..60 S.
Box TileBox(int t);

struct AreaStyle {
  int32_t outline;  // style of runs along the real outline
  int32_t area;     // style of runs along the clipping box
};

// Adds the rings to chapter c, each clipped to clip when one is given (a
// ring entirely outside gives nothing). Answers the number of rings added.
int AddRings(mapwriter::MapWriter& w, int c, const std::vector<Ring>& rings, AreaStyle style,
             const Box* clip = nullptr);

// Adds each line of at least two points to chapter c as an open item of
// the style (kind 0), with at least three points.
int AddLines(mapwriter::MapWriter& w, int c, const std::vector<std::vector<Point>>& lines,
             int32_t style);

}  // namespace mkdata
