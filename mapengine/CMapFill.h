#pragma once
// CMapFill: what lies behind the map layers, and the globe's shading over
// them. Map picture only: a printed map has neither.
//
// Background (InmapdatFill), before the layers:
//  - flight view: a blue sky, 255 - d of pure blue with d = round(bai) \ 200
//    held to 255 (full blue below scale 200, black from 51,000 up), then in
//    the sea colour the globe disk (orthographic) or the whole picture;
//  - space view, when the orthographic globe (radius R, the pixel length of
//    90 degrees) is smaller than the picture's half diagonal and the
//    depression is below 10 degrees: the sky colour with white stars (about
//    one per 2,000 pixels, at least one, at most 1,001), or the tiled sky
//    picture without stars, and the globe disk in the sea colour, moved
//    down by the depression's share of R;
//  - sea view otherwise: the sea colour, or the tiled sea picture.
// A part whose font-name field contains "." (SKY, SEA) names a picture
// file of the palette folder; only plain names inside that folder are
// read (Cpal::FolderFile), a file outside it or missing leaves that step
// undone.
//
// Shading (InmapdatFill2), after the layers: when the orthographic globe
// is seen straight down (depression exactly 0), at a scale above 2,000,
// outside the flight view, with part 26 (SSH) shown and no sea picture,
// 21 grey rings drawn in mask-pen mode darken the rim around a centre
// shifted up and to the left, so the disk looks like a lit sphere. The
// pen width stays at the rings' width and the fill style transparent; the
// layer drawing sets the width back.
//
// Colours go through the drawing context's services (MapColor 1 sky, 2
// sea; ColSet); the sky and sea are filled solid whatever fill style the
// picture had. Rounding of reals to integers is halves to even.
//
// Stars are scattered once per object from the runtime's random source (x
// then y, each round(Rnd x size)); the hub makes a new object for every
// fill, so every space background gets a new sky.
//
// Errors: each step that fails is passed over and the next one runs; no
// message, no report.
#include <array>
#include <cstdint>

#include "runtime/Strings.h"

namespace mapengine {

class CMapComm;

class CMapFill {
 public:
  static constexpr int kMaxStars = 1001;
  static constexpr int32_t kStarColour = 0xFFFFFF;
  static constexpr float kShadeScale = 2000;  // shading above this scale
  static constexpr float kPerspective = 10;   // depression of the bird's-eye view

  // --- members in slot order ---
  void InmapdatFill(CMapComm& mlcX);
  void InmapdatFill2(CMapComm& mlcX);

  // --- reading aids ---
  // The highest star index in use (0 in a new object: one star once
  // scattered) and whether the field has been scattered.
  int32_t StarCount() const { return starCount_; }
  bool Scattered() const { return scattered_; }
  struct Star {
    int16_t x, y;
  };
  const Star& StarAt(int i) const { return stars_.at(i); }

 private:
  void TileBitmap(CMapComm& mlcX, runtime::ustring_view name);
  void Scatter(double width, double height);

  int32_t starCount_ = 0;
  bool scattered_ = false;
  std::array<Star, kMaxStars> stars_{};
};

}  // namespace mapengine
