#pragma once
// CMapMove: dragging the map with the left button, and the rubber band of
// a range selection.
//
// Picture positions are pixels of the map picture (the view's Mappic, kept
// in pixels by the hub); positions are LHT (1/10000 degree). A picture
// position is turned into a position by raising PicXYtoLHT; the owner
// answers it with the projection engine of the view on screen.
//
// Drag (McMode 1), by Mouse_Mapmove, for the left button only (any other
// button answers 0 and changes nothing):
//   press    starts the drag (hand cursor); answers 0
//   move     MSmooth 0: the picture's own image is painted shifted by the
//            way from the press point (nothing is redrawn); answers 2.
//            Otherwise, once the mouse is more than 3 pixels from the last
//            point in x or y, the view takes the centre that brings the
//            last point under the mouse; answers 1 (else 0)
//   release  ends the drag; more than 3 pixels from the press point in x
//            or y: the final centre is stored, answers 3; else 4
// A move or release while no drag is under way answers 0: a button pressed
// elsewhere and released over the map is no drag.
// Centres are brought back into -1,800,000..1,800,000 of longitude.
//
// Range selection (McMode 2): Mouse_HaniOn starts it (frame cursor), a
// press sets the band's first corner, moves draw the band (temporary
// drawing, which a Cls removes without touching the drawn map), and the
// release centres the view on the band and sets the scale at which the
// band fills the picture (rounded by the view's scale rounding, then held
// to 1..100,000 by the view, so a band without width zooms to scale 1).
// The band always keeps the picture's proportions and is at least 10
// pixels along each side that is not zero.
#include <cstdint>

namespace geo {
class CMpm;
}
namespace platform {
class Surface;
}

namespace mapengine {

// The answer of the drag logic.
enum MapMoveResult : int16_t {
  kMoveNothing = 0,
  kMoveLive = 1,       // the centre moved during the drag
  kMoveShifted = 2,    // the picture was shifted, the centre not yet moved
  kMoveReleased = 3,   // released after a move: the centre is final
  kMoveNotMoved = 4,   // released without a move
};

// McMode values.
enum MapMouseMode : int16_t { kMouseIdle = 0, kMouseDrag = 1, kMouseRange = 2 };

class CMapMove {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // Converts a picture position in place into LHT.
    virtual void PicXYtoLHT(int32_t& px, int32_t& py) {}
  };

  // A drag moves the picture by no more than this before the view follows.
  static constexpr int32_t kDragSlack = 3;
  static constexpr int32_t kBandMin = 10;

  explicit CMapMove(Events* events = nullptr) : events_(events) {}

  void setMpmX(geo::CMpm* mpm) { mpm_ = mpm; }
  int16_t McMode() const { return mcMode_; }

  int16_t Mouse_Mapmove(int16_t mode, int16_t button, float x, float y);

  void Mouse_HaniOn();
  void Mouse_Hani(int16_t mode, float x, float y);

  // The band (dx, dy) for the point (x, y) from the first corner, in
  // pixels, for a picture of Wp x Hp pixels.
  static void BandSize(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t Wp, int32_t Hp,
                       int32_t& dx, int32_t& dy);

 private:
  platform::Surface* picture() const;
  // Half the rounded picture size (at least 1 pixel on each side).
  void pictureSize(int32_t& w, int32_t& h) const;
  void SetCursor(int kind) const;
  // The centre that brings the last point under (x, y).
  void NewCentre(float x, float y);

  Events* events_;
  geo::CMpm* mpm_ = nullptr;
  int16_t mcMode_ = kMouseIdle;
  int32_t lastX_ = 0, lastY_ = 0;
  int32_t pressX_ = 0, pressY_ = 0;
  bool bandStarted_ = false;
};

}  // namespace mapengine
