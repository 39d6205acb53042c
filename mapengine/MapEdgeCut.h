#pragma once
// MapEdgeCut: cuts map items at the edge meridian of the maps that show the
// earth once between two edges: Bonne's (4), Sanson-Flamsteed (8, and 12
// with its inset), Mollweide (9) and Eckert's 6th (10).
//
// These maps draw the meridian half a turn from the centre's as their edge,
// and a position further round beyond it: outside the ellipse of Mollweide,
// round the circle once more on Bonne's. The layer drawer hands items over
// in the data's longitudes and, on a world view, once more a turn away
// (CMapMake), so an item over the edge meridian reaches beyond the edge on
// one of the two passes. It is cut there, in longitude and latitude, before
// it is projected, as the globe is clipped on the sphere:
//  - an open line ends where it meets the edge and starts again where it
//    comes back: the two points on the edge follow each other in the output,
//    both marked kEdge, so that no stroke joins them;
//  - a ring is cut to the strip the map shows and closed along the edge; the
//    points it makes there are marked kEdge, one every half degree of
//    latitude, so that the fill follows the map's curved outline.
// The crossing of a segment with the edge is taken in longitude and
// latitude, where the edge is a straight line.
//
// Flags: the caller's flag of each position (0 or kClosing: a piece that
// only closes a ring along a tile's side) is kept for positions kept; a
// crossing is kEdge, plus kClosing when both positions of its segment had
// it; a point along the edge is kEdge. The values are CLhtPicClip's, so the
// drawing treats an edge as it treats the globe's horizon.
//
// Every list is valid until the next Cut. Nothing is thrown; the buffers
// grow and are kept.
#include <cstdint>
#include <vector>

namespace geo {
class CLhtPic;
}

namespace mapengine {

class MapEdgeCut {
 public:
  static constexpr uint8_t kClosing = 1;
  static constexpr uint8_t kEdge = 2;
  // Latitude between the points made along the edge (LHT).
  static constexpr int32_t kEdgeStep = 5000;

  // Reads the view's strip of longitudes; false (and Cut does nothing)
  // when the view has no edge meridian. Call it again after the view
  // changes.
  bool Prepare(const geo::CLhtPic& view);

  // Cuts positions 0..n (flags: one per position, or null for all 0);
  // closed: a ring. Answers false when every position lies within the
  // strip (the output is then not written: the item is drawn as it is),
  // true when the output holds the cut item (possibly empty).
  bool Cut(const int32_t* x, const int32_t* y, const uint8_t* flags, int32_t n, bool closed);

  const std::vector<int32_t>& X() const { return ox_; }
  const std::vector<int32_t>& Y() const { return oy_; }
  const std::vector<uint8_t>& Flags() const { return of_; }
  int32_t Count() const { return static_cast<int32_t>(ox_.size()); }

  // The strip's edges (LHT longitudes), as the last Prepare read them.
  int64_t West() const { return west_; }
  int64_t East() const { return east_; }

 private:
  struct Pt {
    int64_t x, y;
    uint8_t f;
  };
  // The point where the segment a-b meets the meridian at longitude m.
  static Pt Crossing(const Pt& a, const Pt& b, int64_t m);
  void CutLine(const int32_t* x, const int32_t* y, const uint8_t* flags, int32_t n);
  // Keeps the part of ring in_ on one side of the meridian m (side +1: east
  // of it, -1: west of it) in out.
  static void CutRing(const std::vector<Pt>& in, std::vector<Pt>& out, int64_t m, int side);
  void Emit(const Pt& p);

  bool ready_ = false;
  int64_t west_ = 0, east_ = 0;
  std::vector<Pt> a_, b_;
  std::vector<int32_t> ox_, oy_;
  std::vector<uint8_t> of_;
};

}  // namespace mapengine
