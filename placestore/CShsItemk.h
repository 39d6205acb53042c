#pragma once
// CShsItemk: the kind vocabulary of place items (ShsKind, kinds 0..250) in
// both directions - the word a list file carries and the kind number an item
// stores in its 8-bit kubun.
//
//  - Get_Itemkubun(word): the kind of a word. "点n" (n a number > 0, digits
//    may be full-width) is the user point kind 130 + (n - 1), n - 1 rounded
//    halves to even and limited to 0..29 (点1 130, 点30 and beyond 159,
//    点2.5 132). Any other word is upper-cased and compared exactly, without
//    trimming, with the accepted words of the table ("KEN", "県", "C3",
//    "MASK(C)", ...). No match, an empty word, "点" alone and 点0 give 0.
//  - Get_Itemtype(kind): the written word; "点" + (kind - 129) for 130..159;
//    empty for kinds without one (0, 1, 29, 208, ...). Every non-empty
//    written word reads back as its kind.
//
// Ranges other classes test: 201..214 line kinds, 130..159 user point kinds,
// 21..27 municipality codes, 160..169, 206, 207, 210, 211 colour codes.
// Stateless; create, ask, release.
#include <cstdint>

#include "runtime/Strings.h"

namespace placestore {

// Kind numbers the store and its readers test by name.
namespace ShsKind {
constexpr uint8_t None = 0;
constexpr uint8_t Deleted = 1;
constexpr uint8_t Prefecture = 21;
constexpr uint8_t City = 24;
constexpr uint8_t Ward = 27;
constexpr uint8_t Lake = 101;
constexpr uint8_t Island = 102;
constexpr uint8_t UserPointFirst = 130;
constexpr uint8_t UserPointLast = 159;
constexpr uint8_t LineFirst = 201;
constexpr uint8_t LineLast = 214;
constexpr uint8_t Map = 250;

constexpr bool IsLineKind(uint8_t k) { return k >= LineFirst && k <= LineLast; }
constexpr bool IsMunicipality(uint8_t k) { return k >= 21 && k <= 27; }
// Kinds whose code is a colour.
constexpr bool IsColourKind(uint8_t k) {
  return (k >= 160 && k <= 169) || k == 206 || k == 207 || k == 210 || k == 211;
}
// Kinds whose size is stored times 100.
constexpr bool IsSizeTimes100(uint8_t k) { return k == Lake || k == Island; }
}  // namespace ShsKind

class CShsItemk {
 public:
  uint8_t Get_Itemkubun(runtime::ustring_view word) const;
  runtime::ustring Get_Itemtype(uint8_t kind) const;
};

}  // namespace placestore
