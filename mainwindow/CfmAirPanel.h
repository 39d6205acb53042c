#pragma once
// CfmAirPanel: the flight instrument panel the main window shows in its
// information pane while the map control flies its aircraft.
//
// It draws on controls the window lends it (SetPanel_Object): the host
// picture (the information pane, pixel scale) with its background and
// captions, the attitude picture (pixel scale, persistent drawing, sky
// blue) with horizon, pitch ladder, stick bar, altitude tape (left), speed
// tape (right) and heading rose (bottom), the power bar, the three labels of
// the autopilot targets (speed, heading, altitude) and the six buttons that
// change them ("+", "-", "L", "R", "+", "-").
//
// All geometry is in units of th, the host font's height of "88" in pixels
// (to the nearest whole pixel), measured anew at each layout. Panel (INI
// section "AIRP2", key "Panel", read when made and written back when
// released, the section's other keys belonging to the map control) picks
// one of two layouts: 0 a row centred in the pane, 1 a column at the left;
// another value leaves pictures and labels where they are and still puts
// the buttons beside the labels. automode 0 (manual flight) hides the
// attitude picture, the power bar and the speed target with its buttons.
//
// Each flight step (TimerPanel) redraws the attitude picture when the
// attitude changed, the power bar when the power changed (both flags are
// set back to false), and writes the three targets. Speeds are shown in the
// flight model's unit mMaph; altitudes in kilometres. Values that are not
// finite numbers (and a unit of 0) are drawn as 0 instead of failing.
//
// Errors: each step of the layout that fails (a control the window no
// longer has) is reported with the routine tag "Winset_cont" and the next
// step runs; the drawing members pass their errors to the caller.
#include <array>
#include <cstdint>

#include "platform/CommandButton.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "runtime/Strings.h"

class CfmAirPanel {
 public:
  CfmAirPanel();   // reads Panel
  ~CfmAirPanel();  // writes Panel
  CfmAirPanel(const CfmAirPanel&) = delete;
  CfmAirPanel& operator=(const CfmAirPanel&) = delete;

  // Lays the panel out for automode `mode` and draws its background.
  void WindowPanel(int16_t mode);
  // One flight step's values (the map control's report, in its order).
  void TimerPanel(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc, double& sp,
                  double& houi, double& kodo, double& mhed, double& mbank, double& mkodo, double& mSpeed,
                  double& mMaph, double& mHoui);
  // Keeps the controls (borrowed; they must outlive the panel or be handed
  // over again) and gives the buttons their captions.
  void SetPanel_Object(platform::PictureBox& host, platform::PictureBox& attitude, platform::PictureBox& power,
                       std::array<platform::CommandButton*, 6> buttons, std::array<platform::Label*, 3> labels);

  int16_t Panel() const { return panel_; }
  int16_t th() const { return th_; }

 private:
  void Winset_cont(int16_t mode);
  void PanelUpdate(bool& bankchange, bool& powerchange, double msojx, double msojy, double mpwc, double sp,
                   double houi, double kodo, double mhed, double mbank, double mkodo, double mSpeed, double mMaph,
                   double mHoui);
  void AttitudeDraw(double msojx, double msojy, double mhed, double mbank, double mkodo, double mSpeed,
                    double mMaph, double mHoui);
  void HalfAngle(double value, double angle, double& f, double& s, double& c) const;
  void RotLine(double cx, double cy, double a1, double a2, double b1, double b2, double s, double c,
               int32_t colour);
  void PowerDraw(double power);
  void ValuesDraw(double sp, double houi, double kodo, double mMaph);
  void AltitudeTape(double a, double cx, double cy);
  void SpeedTape(double v, double cy);
  void HeadingRose(double h, double cx, double cy);
  void PanelIO(runtime::ustring_view mode);

  int16_t panel_ = 0;
  int16_t th_ = 16;
  platform::PictureBox* host_ = nullptr;
  platform::PictureBox* attitude_ = nullptr;
  platform::PictureBox* power_ = nullptr;
  std::array<platform::CommandButton*, 6> buttons_{};
  std::array<platform::Label*, 3> labels_{};  // 0 speed, 1 heading, 2 altitude
};
