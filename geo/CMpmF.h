#pragma once
// CMpmF: the view stamp of a saved map picture.
//
// The stamp lets a later reader set a projection to exactly the view a
// saved picture shows. It lies in the bottom pixel row (y = picture height
// in pixels - 1), pixels x = 0..89: nine values of ten base-8 digits each,
// value i at x = 10i..10i+9, lowest digit first. A digit is a pure colour:
// bit 4 red, bit 2 green, bit 1 blue, each at full intensity (0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 yellow, 7 white). A value
// holds 0..1073741823.
//
// Values as written (version 130): 130, psmx, psmy, zuho,
// sbnowx + 1800000, sbnowy + 900000, round(bai), the screen's twips per
// pixel, 130. Stamps of versions 128 (markers 128 at values 0 and 7, the
// centre without offsets) and 129 (markers 129 at 0 and 7, offsets as in
// 130) are read too; neither holds twips per pixel. Heading, depression and
// the perspective values are not stamped.
//
// Pixels are set and read in device pixels, whatever the picture's scale,
// pen width or draw mode, so the digits are always exact.
#include <cstdint>

#include "platform/Surface.h"

namespace geo {

class CLhtPic;

class CMpmF {
 public:
  // The capacity of one stamped value.
  static constexpr int32_t kMaxValue = 1073741823;

  // Draws the stamp into the picture's persistent image (a picture box has
  // AutoRedraw switched on for it and off after it). Values that a stamp
  // cannot hold are brought into it first, so that the stamp always reads
  // back as the view nearest to the one given:
  //  - a centre longitude beyond 180 degrees is taken by whole turns into
  //    -1800000..1800000 (the same map), a latitude beyond a pole is held
  //    at the pole;
  //  - any other value below 0 is stamped as 0 and one above the capacity
  //    as the capacity (a scale that is not a number as 0).
  // A picture narrower than 90 pixels keeps only the digits that fit.
  void PutMappara(platform::Surface& Mappic, int32_t psmx, int32_t psmy, int16_t zuho,
                  int32_t sbnowx, int32_t sbnowy, float bai);

  // Reads the stamp. When its markers make one of the three versions, sets
  // on mlpX, in this order, psmx, psmy, zuho (the low 16 bits), sbnowx,
  // sbnowy (less the offsets in versions 129 and 130) and bai, then
  // prepares it with MaphyojiXYSRote at the stamped twips per pixel
  // (version 130) or the screen's (128, 129), and answers true; heading and
  // depression stay as they were. Any other pixels answer false and leave
  // mlpX unchanged. A component counts as high above 128 and low below it;
  // a pixel with a component of exactly 128 reads as 0, and a pixel beyond
  // the picture's edge as 7. Errors of the projection's preparation (a
  // stamped twips per pixel of 0 is error 11) reach the caller.
  bool GetMappara(const platform::Surface& pp, CLhtPic& mlpX);
};

}  // namespace geo
