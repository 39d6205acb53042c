#pragma once
// CListFit: the centre and extent that show a set of positions on the map,
// for the map control's Map_ListfitS (which picks the scale for them).
//
// Positions are LHT values (1/10000 degree; 3,600,000 a full turn). As
// longitudes wrap at 180 degrees, the box is made three times - longitudes
// as they are, east ones a turn west, west ones a turn east - and the
// narrowest kept; only a strictly narrower shifted box wins, and of the two
// shifted ones the westward only when it is narrower than both others.
// Results:
//   retx, rety    the box's centre (halves cut toward zero), retx wrapped
//                 into -1,799,999 .. 1,800,000;
//   retkw, retih  the box's width and height times 1.25 (halves to even),
//                 the width at most 1,800,000; with the minimum flag set
//                 neither is below 10,000 (one degree).
// A single point gives its own position and extents 0 (or 10,000).
//
// With no usable point there is no box: the fits answer false and leave
// the four results as they were, so the view stays as it is.
#include <cstdint>
#include <span>

namespace composite {

class CListFit {
 public:
  // Every point 0..n-1 of both arrays counts, (0, 0) too; n is held to the
  // shorter array. topKind (the first row's kind) is not used.
  bool ListfitShs(int16_t n, std::span<const int32_t> px, std::span<const int32_t> py,
                  int16_t minimum, int32_t& retx, int32_t& rety, int32_t& retkw, int32_t& retih,
                  uint8_t topKind = 0) const;
  // Every point of the arrays but those at (0, 0) - rows that are not set;
  // no minimum extent.
  bool ListfitPos(std::span<const int32_t> px, std::span<const int32_t> py, int32_t& retx,
                  int32_t& rety, int32_t& retkw, int32_t& retih) const;

 private:
  bool Fit(std::span<const int32_t> px, std::span<const int32_t> py, std::size_t n,
           bool skipUnset, bool minimum, int32_t& retx, int32_t& rety, int32_t& retkw,
           int32_t& retih) const;
};

}  // namespace composite
