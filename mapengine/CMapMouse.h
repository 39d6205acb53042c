#pragma once
// CMapMouse: the mouse state of the map picture.
//
// It keeps the last press on the main map (MouseDownX/Y, pixels), runs the
// drag and the range selection through its CMapMove, turns the drag's
// answer into the hub's pending redraw code, and finds a resting mouse.
//
// Redraw codes of a drag (Mouse_Mapmove2):
//   MapMoveResult 1 live move       -> 101
//                 2 picture shifted -> 33
//                 3 released moved  -> 31
//                 4 released still  -> 32
//                 0                 -> the code is left as it was
//
// Resting mouse: Set_MouseMovePos records a position; a new position
// restarts a countdown of 10 and marks a movement. StopinTime, polled once
// per idle timer step, counts down (never below 0) and answers True while
// the countdown is still above 0 and no movement came since the previous
// poll. After the last movement the first poll answers False, the second
// to ninth True, and from the tenth on False until the mouse moves again.
#include <cstdint>
#include <memory>

#include "mapengine/CMapMove.h"

namespace geo {
class CMpm;
}

namespace mapengine {

class CMapMouse : private CMapMove::Events {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // Converts a picture position in place into LHT.
    virtual void PicXYtoLHT(int32_t& px, int32_t& py) {}
  };

  static constexpr int16_t kRestPolls = 10;

  explicit CMapMouse(Events* events = nullptr);
  ~CMapMouse() override;
  CMapMouse(const CMapMouse&) = delete;
  CMapMouse& operator=(const CMapMouse&) = delete;

  void setMpmX(geo::CMpm* mpm);

  int32_t MouseDownX() const { return mouseDownX_; }
  void setMouseDownX(int32_t v) { mouseDownX_ = v; }
  int32_t MouseDownY() const { return mouseDownY_; }
  void setMouseDownY(int32_t v) { mouseDownY_ = v; }

  bool StopinTime();
  void Set_MouseMovePos(int32_t xx, int32_t yy);

  int16_t McMode() const { return mmovX_->McMode(); }

  // Runs the drag logic; a result other than 0 becomes mapremake.
  void Mouse_Mapmove2(int16_t mode, int16_t button, float x, float y, int16_t& mapremake);
  void Mouse_HaniOn() { mmovX_->Mouse_HaniOn(); }
  void Mouse_Hani(int16_t mode, float x, float y) { mmovX_->Mouse_Hani(mode, x, y); }

  CMapMove& mmovX() { return *mmovX_; }

 private:
  void PicXYtoLHT(int32_t& px, int32_t& py) override;

  Events* events_;
  std::unique_ptr<CMapMove> mmovX_;
  int32_t mouseDownX_ = 0, mouseDownY_ = 0;
  int32_t hoverX_ = 0, hoverY_ = 0;
  int16_t countdown_ = 0;
  bool moved_ = false;
};

}  // namespace mapengine
