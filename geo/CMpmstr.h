#pragma once
// The names of the map projections and the scale text shown with the map.
// Projection numbers are the ProjectionNumber 0..10 (orthographic ..
// Eckert VI); every member answers the empty text for any other number.
// The class holds no state.
#include <cstdint>

#include "runtime/Strings.h"

namespace geo {

class CMpmstr {
 public:
  // The menu caption: the Japanese name with its accelerator,
  // "ミラー図法(&I)".
  runtime::ustring Prjstrmenu(int16_t zno) const;

  // The name in one of three forms, always without "&":
  //  eandj 0 or 1 (or anything but 2): the Japanese name, "ミラー図法";
  //  eandj 2: Japanese name, accelerator letter in brackets and English
  //           name run together, "ミラー図法(I)Miller's".
  runtime::ustring prjstr(int16_t zno, int16_t eandj) const;

  // 1 + the number of the first projection (in number order) whose form-2
  // name contains the text, both in lower case; 0 when none does. So
  // "equidistant" finds 1 + 1 (azimuthal equidistant comes first), "(o)"
  // finds 1 + 0, and the empty text 1.
  int16_t GetProj(runtime::ustring_view text) const;

  // "1:" and bai x 10000 (taken as a single) rounded to a whole number
  // with thousands grouped: 8650 gives "1:86,500,000", 1 "1:10,000".
  runtime::ustring Scastr(float bai) const;

  static constexpr int16_t Count = 11;  // projections 0..10 have names
};

}  // namespace geo
