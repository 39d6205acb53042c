#pragma once
// CLhtPicClip: clips map items to the side of the globe a view shows, on
// the sphere, before they are projected.
//
// A globe view (CLhtPic::VisibleSide) shows a cap of the sphere. Projecting
// a hidden position has no good answer: moved onto the rim it draws
// slivers and stray chords along it, and in the bird's-eye view it lands
// far from the globe. So an item that leaves the cap is cut where it does,
// on the sphere:
//  - an open line ends where it crosses the horizon and starts again where
//    it comes back: the two points of the horizon follow each other in the
//    output, both marked kHorizon, so that no stroke joins them;
//  - a ring ends where it crosses the horizon and runs along the horizon,
//    in the direction its hidden part turned about the cap's centre, to
//    where it comes back; the points along the horizon are marked kHorizon.
//    Which side of the ring is its inside is the map's reading: the ring in
//    longitude and latitude holds the cap's centre or not, and the runs
//    along the horizon are chosen to agree. A ring wholly hidden is
//    dropped, unless it holds the cap's centre: then it holds the whole
//    visible side, and the output is the horizon all round. On the
//    azimuthal maps, whose hidden side is a small cap round the antipode,
//    a ring wholly visible that holds the antipode and not the centre is
//    an annulus: the horizon all round, a bridge, and the ring, in the
//    other sense (bridge and horizon never stroked).
// The crossing of a segment is where the great circle through its two
// positions meets the horizon. Every point the clip makes lies a few LHT
// units inside the cap, checked against the pipeline's own decision
// (CLhtPic::ShowsOnGlobe), so that the projection draws every output point
// on the visible side; the points along the horizon are spaced so that
// their chords stay within a quarter of a pixel (a picture unit) of it,
// at most 4096 to a turn.
//
// Flags: the caller's flag of each position (0 or kClosing: a piece that
// only closes a ring along a tile's side) is kept for positions kept; a
// crossing is kHorizon, plus kClosing when both positions of its segment
// had it; a point along the horizon is kHorizon.
//
// Positions are LHT as the view takes them; a longitude made by the clip
// lies within half a turn of 0. Every list the clip returns is valid until
// the next Clip. Nothing is thrown; the buffers grow and are kept.
#include <cstdint>
#include <vector>

#include "geo/CLhtPic.h"

namespace geo {

class CLhtPicClip {
 public:
  static constexpr uint8_t kClosing = 1;
  static constexpr uint8_t kHorizon = 2;

  // Reads the view's visible side; false (and Clip does nothing) when the
  // view is not one whose visible side is a cap. Call it again after the
  // view changes.
  bool Prepare(const CLhtPic& view);

  // Clips positions 0..n (flags: one per position, or null for all 0);
  // closed: a ring. Answers false when every position is visible and no
  // hole is needed (the output is then not written: the item is drawn as
  // it is), true when the output holds the clipped item (possibly empty).
  bool Clip(const CLhtPic& view, const int32_t* x, const int32_t* y, const uint8_t* flags,
            int32_t n, bool closed);

  const std::vector<int32_t>& X() const { return ox_; }
  const std::vector<int32_t>& Y() const { return oy_; }
  const std::vector<uint8_t>& Flags() const { return of_; }
  int32_t Count() const { return static_cast<int32_t>(ox_.size()); }

 private:
  double Azimuth(const double u[3]) const;
  // The point of the horizon at picture direction phi, a little inside.
  void HorizonPoint(double phi, double u[3]) const;
  // Appends the LHT position of u, moved inward until the view shows it;
  // false when no such move was found.
  bool Emit(const CLhtPic& view, const double u[3], uint8_t flag);
  // The crossing of the horizon between a visible u and a hidden w.
  void Crossing(const double u[3], const double w[3], double out[3]) const;
  // The horizon from direction phi0 by sweep (radians), inner points only.
  void Arc(const CLhtPic& view, double phi0, double sweep);
  // The whole horizon from direction phi0 in the sense dir (back: ending
  // on its first point again).
  void Turn(const CLhtPic& view, double phi0, double dir, bool back);
  void Vector(int32_t i, double u[3]) const;
  // Whether the ring 0..n, read in longitude and latitude as the map reads
  // it, holds the cap's centre.
  bool HoldsCentre(int32_t n) const;
  bool Holds(int32_t n, double lon, double lat) const;
  // On a cap larger than a hemisphere: whether the ring holds the hidden
  // side's centre and not the cap's (it is then drawn with a hole).
  bool HoldsAntipodeOnly(int32_t n) const;

  CLhtPic::GlobeSide side_;
  double inner_ = 0;  // the circle the made points lie on, n . u = inner_
  double step_ = 0;   // radians between points along the horizon
  const int32_t* x_ = nullptr;
  const int32_t* y_ = nullptr;
  std::vector<uint8_t> shown_;
  // The unit vector of each position, once a closed ring's walk found them.
  std::vector<double> units_;
  bool unitsHeld_ = false;
  std::vector<int32_t> ox_, oy_;
  std::vector<uint8_t> of_;
};

}  // namespace geo
