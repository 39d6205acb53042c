#pragma once
// CShsJhyoji: paints the information text of the current item into the
// information pane, wrapped to the pane's width and shifted up by the scroll
// value, and reports the height of the whole text for the host's scroll bar.
// One painter per paint; the manager keeps the item painted last and the
// scroll value and passes them by reference.
//
// The text is the item's information without its tags
// (CShsData::Get_Johoonly): paragraphs separated by CR LF. Lengths are in the
// picture's scale units, from its current font: th and tw the height and
// width of "88", a left margin of the whole part of tw / 2 and a top margin
// of the whole part of th / 2.
//
// ShsJohoHyoji:
//  - no picture, or an item number of 0 or less: nothing is painted and the
//    height is 0;
//  - another item than inoold: inoold becomes the item and the scroll value
//    0, so a new item starts at the top (the caller sees the value used);
//  - the picture is cleared and the text written in black from the top
//    margin minus the scroll value, paragraph by paragraph at the left
//    margin; an empty paragraph takes no line;
//  - a paragraph is broken into pieces at any character: the first piece
//    must leave a right margin as wide as the left one, later pieces may
//    reach the right edge; each piece has at least one character, so a
//    picture narrower than one character still shows one a line;
//  - height = top margin + th per printed line + th, whatever the scroll
//    value (three short lines at th 12: 6 + 36 + 12 = 54), held to 16 bits;
//  - only the lines that can show in the picture are drawn; a line's break
//    is found from the characters' widths and a few measures of the line
//    itself, so a long text is laid out in time about linear in its length,
//    and the lines of the text painted last are kept (with the width, scale
//    and font they were found for), so the paints of every scroll step and
//    paint request of one text draw only what is in view.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}
namespace platform {
class Surface;
}

namespace placeui {

class CShsJhyoji {
 public:
  void ShsJohoHyoji(int32_t item, platform::Surface* picJ, int32_t& inoold, const placestore::CShsData* store,
                    int16_t& vsbval, int16_t& height);

 // One line of the text: where it starts and how many characters it holds.
  struct Piece {
    std::size_t start, size;
  };

 private:
  // The lines of the paragraph info[from, from + size), printed from x.
  void BreakParagraph(platform::Surface& picJ, runtime::ustring_view info, std::size_t from, std::size_t size,
                      double x, std::vector<Piece>& lines) const;
  template <class Fits>
  std::size_t LongestFitting(runtime::ustring_view text, double room, Fits&& fits) const;
  // The width of one character in the picture's font, measured once a layout.
  double CharWidth(char16_t c) const;

  double th_ = 0;
  platform::Surface* surface_ = nullptr;
  mutable std::unordered_map<char16_t, double> charWidth_;
};

}  // namespace placeui
