#pragma once
// CMapBar: the distance scale of the map.
//
// A framed box stands on the bottom edge of the map picture (or of the
// printed map), in the bottom-left corner (BarScalePos 0) or the
// bottom-right one (1). It holds a graduated bar of a round length in
// kilometres or nautical miles (MileHyoji), labelled at each division, the
// map's scale text and the projection name. The box is in the colour of
// palette part 24 (DIS) with a black frame one screen pixel wide; texts,
// bar and ticks are black. Nothing is drawn while part 24 is not shown
// (its visibility anything but True).
//
// Round lengths: 1.5, 2, 3, 5, 8 times a power of ten (never below 1.5),
// cut into 3, 4, 3, 5 and 4 divisions (10 into 5). The chosen length is
// the first whose bar is at least 120 screen pixels long and longer than
// the bracketed scale text "[" + scale text + "]".
//
// Lengths on the target. A kilometre at view scale bai (LHT per millimetre
// of screen) is 340 / bai pixels on a screen of 15 twips a pixel, and
// 5100 / (bai x t) pixels at t twips a pixel in general; a nautical mile is
// 1.852 times that. t is the twips per pixel the view was prepared with
// (the projection engine's), so the bar always agrees with the map under
// it, whatever the screen's resolution. On the printer the engine's scale
// is bai / t and the bar comes out in twips at the screen's physical size;
// the frame, bar and tick thickness u is one screen pixel (t twips there,
// 1 on the picture).
//
// On paper the box stands on the printed map's frame, which lies
// kPrintFramePixels screen pixels inside the picture's right and bottom
// edges (the print whites out what lies beyond it).
//
// Units: the picture's scale units (pixels) or the printer's twips; the
// drawing goes through WinPicPr on the context's target (CMapComm::Picprn).
// The picture's font keeps the last size set (the labels' size) afterwards.
//
// Errors: none of its own. Drawing errors, and a scale at which no length
// can be found (0, negative or not a number: the length search overflows,
// error 6), reach the caller as runtime::Error.
#include <cstdint>

#include "runtime/Strings.h"

namespace geo {
class CLhtPic;
}

namespace mapengine {

class CMapComm;

// How far inside the picture a printed map's frame lies, in screen pixels.
constexpr int kPrintFramePixels = 5;

class CMapBar {
 public:
  // A chosen length: g in kilometres (or miles), n divisions, f its length
  // in screen pixels at the view scale.
  struct Length {
    double g = 0;
    int16_t n = 0;
    int32_t f = 0;
  };
  // Where the last BarScale drew, in target units.
  struct Box {
    int32_t x0 = 0, y0 = 0, width = 0, height = 0;  // the framed box
    int32_t barX = 0, barLength = 0;                 // bar start and length
    int32_t unit = 0;                                // frame thickness u
    Length length;
  };

  // Screen pixels of one kilometre at scale 1 on a screen of 15 twips a
  // pixel.
  static constexpr double kPixelsPerKm15 = 340;
  static constexpr double kKmPerMile = 1.852;

  // --- members in slot order ---
  // A corner code greater than 1 is stored as 0; others as they are (any
  // value but 1 draws in the bottom-left corner).
  void setBarScalePos(int16_t v) { barScalePos_ = v > 1 ? 0 : v; }
  int16_t BarScalePos() const { return barScalePos_; }
  void setMileHyoji(bool v) { mileHyoji_ = v; }
  bool MileHyoji() const { return mileHyoji_; }
  // Draws the bar on mlcX's target: bais the scale text ("1:" and the
  // grouped scale number), prjs the projection name, bai the view scale.
  void BarScale(CMapComm& mlcX, runtime::ustring_view bais, runtime::ustring_view prjs, double bai);

  // --- the rules, for the owner and tests ---
  // The round length for view scale bai at tpp twips a pixel: the first
  // whose pixel length is above textWidth and at least 120.
  static Length ChooseLength(double bai, bool mile, double textWidth, int32_t tpp);
  // The twips per pixel the view of lpx was prepared with; the screen's
  // when the view gives none.
  static int32_t TwipsPerPixel(const geo::CLhtPic& lpx);

  const Box& LastBox() const { return box_; }

 private:
  int16_t barScalePos_ = 0;
  bool mileHyoji_ = false;
  Box box_;
};

}  // namespace mapengine
