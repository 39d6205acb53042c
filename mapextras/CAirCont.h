#pragma once
// CAirCont: the flight controller. It owns the aircraft (CAirPlane), keeps
// the flight targets (speed, heading, altitude), the power setting and the
// stick values, and advances the aircraft by ten integration steps on every
// map timer step, paced by the millisecond clock (runtime::timeGetTime).
//
// Modes (automode): 0 manual - the aircraft moves only by hand; 1
// autopilot - flies to the targets; 2 random cruise - new targets every 30
// to 60 seconds (runtime::Rnd), over Japan slow and low, elsewhere fast and
// high; 3 route - flies a list of points (KoroStart) and answers 21 on
// arriving at the last one.
//
// It also chooses the palette of the flight view (a cycle of ten palettes,
// "s_fv01.pal" .. "s_fv10.pal", over 300 seconds; a route always flies in
// the first) and keeps the view angle of the camera (Gakaku, 60..180 by the
// steps). The mouse, the panel buttons and the input boxes are its input
// half (CAirCont_input.cpp): see Picfly_mouse, AutoCont_cmdB, AutoCont_Lbl.
//
// Units as CAirPlane: speeds in speed units (Maph = 340 a "Mach"), headings
// and angles in degrees, altitudes in metres, positions in LHT.
//
// The controller reports nothing: out-of-range targets are limited
// (Auto_Limit), a route text that does not give two points starts nothing.
// A step allocates nothing.
#include <cstdint>
#include <vector>

#include "hostapi/Codes.h"
#include "mapengine/MapExtras.h"
#include "mapextras/CAirPlane.h"
#include "runtime/Strings.h"

namespace platform {
class PictureBox;
class Picture;
}  // namespace platform

namespace mapextras {

// What a timer step answers.
enum FlyStepResult : int16_t {
  kFlyNothing = hostapi::kRemakeNone,
  kFlyMoved = hostapi::kRemakeFlyStep,
  kFlyArrived = hostapi::kRemakeFlyArrived,
};

class CAirCont : public mapengine::CAirCont {
 public:
  CAirCont();
  ~CAirCont() override;

  CAirPlane& ap() { return ap_; }
  const CAirPlane& ap() const { return ap_; }
  int16_t automode() const { return automode_; }
  void setAutomode(int16_t v) { automode_ = v; }
  double Autospeed() const { return autospeed_; }
  void setAutospeed(double v) { autospeed_ = v; }
  double Autohoui() const { return autohoui_; }
  void setAutohoui(double v) { autohoui_ = v; }
  double Autokodo() const { return autokodo_; }
  void setAutokodo(double v) { autokodo_ = v; }
  double pwc() const { return pwc_; }
  // The view angle; setting it asks for a redraw at the next step.
  double Gakaku() const { return gakaku_; }
  void setGakaku(double v);
  // 50 x sin(Gakaku / 2 x 0.0174533): the camera's zoom (46.19 at 135).
  double Gakakus() const;
  int16_t Mouse_St() const { return mouseSt_; }
  void setMouse_St(int16_t v) { mouseSt_ = v; }
  double Vvsm() const { return vvsm_; }
  void setVvsm(double v) { vvsm_ = v; }
  // ap.BankR(Vvsm) as a real.
  double ApBankR() const;
  bool bankchange() const { return bankchange_; }
  bool powerchange() const { return powerchange_; }
  double Sojx() const { return sojx_; }
  double Sojy() const { return sojy_; }

  // One map timer step: 0 nothing to draw, 104 the aircraft moved or a
  // target changed, 21 the route ended (after the sub-step that arrived).
  int16_t TimerWork();
  // The panel's labels (0 speed, 1 heading, 2 altitude): an input box for
  // that target.
  void AutoCont_Lbl(int16_t index);
  // The panel's buttons: 0 faster, 1 slower, 2 left, 3 right, 4 climb, 5
  // descend.
  void AutoCont_cmdB(int16_t index);
  // A mouse event on the flight view (mode 0 press, 1 move, 2 release;
  // x, y in the picture's scale units): 1 a manual drag began, 2 it ended,
  // 3 the aircraft was moved by it, else 0. A picture without an inner area
  // does nothing.
  int16_t Picfly_mouse(int16_t mode, int16_t button, int16_t shift, double& x, double& y,
                       platform::PictureBox& picture);
  // Starts a route from "py,px,py,px,..." (LHT, an empty field takes the
  // aircraft's own), at kodo metres, flown in seconds (under 1: at the
  // present target speed). Answers false, and changes nothing, for a text
  // of fewer than two points or with a number that is no LHT value.
  bool KoroStart(const runtime::ustring& text, double& kodo, int32_t& seconds);
  // The palette file for the next flight-view drawing (the title is not
  // used): palfname itself while the choice is unchanged.
  runtime::ustring MapHyoji_Colset(const runtime::ustring& palfname,
                                   const runtime::ustring& paltitle) override;
  // 1 narrows the view angle by 15 down to 60, 2 widens it by 15 up to 180.
  void Gakaku_Kakushuku(int16_t kind);

  // The stick cursor of direction n (1..9 as on a numeric keypad).
  static platform::Picture StickCursor(int n);
  // The direction of the stick cursor last shown (its icon is 110 + n), -1
  // after a reset.
  int16_t CursorNo() const { return cursorNo_; }

 private:
  struct KoroPoint {
    int32_t px = 0, py = 0;
    double kodo = 0;
  };

  void Auto_Steer();
  void Auto_Limit();
  void Random_Target();
  int16_t Random_Houi();
  bool Koro_Check();
  void KoroAim();

  // Input half.
  void MapDrag(double x, double y, double w, double h, bool move);
  void Mouse_Kodo(double y, double h);
  void Mouse_Stick(double x, double y, bool reset, platform::PictureBox* picture, double w,
                   double h);
  void AutoCont_Step(int16_t index);
  void AutoCont_Input(int16_t index);
  void Auto_Apply();

  CAirPlane ap_;
  int16_t automode_ = 0;
  double autospeed_ = 0, autohoui_ = 0, autokodo_ = 0;
  double pwc_ = 0;
  double sojx_ = 0, sojy_ = 0;
  double gakaku_ = 0, vvsm_ = 0;
  int16_t mouseSt_ = 0;
  bool bankchange_ = false, powerchange_ = false;

  std::vector<KoroPoint> koro_;
  int16_t koroIndex_ = 0;
  double koroSpeed_ = 0;
  double nextKyori_ = 0;
  double stepSec_ = 0;
  int16_t pendingCode_ = 0;
  uint32_t lastTick_ = 0;
  bool ticked_ = false;
  uint32_t randomLast_ = 0;
  double randomInterval_ = 0;
  bool randomStarted_ = false;
  double colTime_ = 0, colRnd_ = 0;
  int16_t colNo_ = 0;

  // Drag state.
  int32_t downX_ = 0, downY_ = 0;
  int16_t dragKind_ = 0;
  int32_t savedPwc_ = 0;
  int16_t cursorNo_ = 0;
};

}  // namespace mapextras
