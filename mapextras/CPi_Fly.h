#pragma once
// CPi_Fly: the flight window, the object that exists while the map control
// flies. It owns one flight controller (CAirCont), reads and writes the
// flight settings (section "AIRP2": "Gakaku" the view angle, default 135;
// "Mcont" the stick style, default 0) through its events, turns the flight
// option text into a mode or a route, runs the flight step of the map timer
// and passes panel clicks, the view slider, view-angle steps and mouse
// events to the controller. It draws nothing: the flight view is the map,
// drawn by the hub through the flight camera (setzar, FlightCamera.h).
//
// Option texts (what follows "+fly=", compared exactly):
//   "VF1" autopilot, "VF3" random cruise, both from the map centre;
//   "VF6" a route of positions the person picks one by one (GetPos);
//   "&p<place>&h<km>&t<seconds>..." a route through the places the host
//     finds (GetshsCs), with defaults for the altitude and time boxes;
//   anything else: manual flight from the map centre.
// A route asks for its altitude (km, at least 1) and flight time (seconds,
// 60 when 0 or less) in two input boxes; cancelling either (an empty
// answer) starts no route, and the flight stays manual.
//
// After every step the flight values go to the host (FlyProp). On arriving
// at a route's end the message "到着しました。" is shown once and the flight
// goes on by hand. Released at flight end, it writes its settings.
#include <cstdint>
#include <memory>

#include "mapengine/MapExtras.h"
#include "mapextras/CAirCont.h"
#include "runtime/Strings.h"

namespace mapextras {

class CPi_Fly : public mapengine::CPi_Fly {
 public:
  explicit CPi_Fly(Events& events);
  ~CPi_Fly() override;

  CAirCont& contX() override { return *contX_; }

  // Init (the settings), Fly_On1 (the options), then Fly_OnOff2(-1) with the
  // view.
  void Start(const runtime::ustring& options, const geo::CMpm& view) override;
  void Init();
  void Fly_On1(const runtime::ustring& text);
  // -1 at flight start: keeps the view and puts the aircraft at the centre
  // at 50 x scale metres (unless a route has placed it); 0 at flight end:
  // gives the kept view back in the arguments.
  void Fly_OnOff2(int16_t mode, int32_t sbnowx, int32_t sbnowy, runtime::ustring& palfname,
                  int16_t& zuho, float& bai, float& houi, float& fukaku);

  int16_t Fly_Mapremake(int32_t& x, int32_t& y, float& heading) override;
  void Fly_cmdAt_Click(int16_t index) override;
  void Fly_lblHt_Click(int16_t index) override;
  void Fly_vsbVsm_Change(int16_t value, int16_t show) override;
  int16_t Fly_Picfly_mouse(int16_t mode, int16_t Button, int16_t shift, double X, double Y,
                           platform::PictureBox& pic) override;
  void Fly_Gakaku_Kakushuku(int16_t mode) override;
  void setzar(geo::CMpm& view, geo::CLhtPic& lpx, int32_t twipsPerPixelX, int16_t picprn,
              int32_t& chipx, int32_t& chipy) override;

 private:
  struct SavedView {
    float bai = 0, fukaku = 0, houi = 0;
    int16_t zuho = 0;
    runtime::ustring palfname;
  };

  void Fly_Ini(const runtime::ustring& mode);
  void Fly_Report();
  void Route_Pick();
  void Route_Items(const runtime::ustring& text);
  bool Koro_Begin(const runtime::ustring& route, const runtime::ustring& altitude,
                  const runtime::ustring& seconds);

  Events& events_;
  std::unique_ptr<CAirCont> contX_;
  SavedView saved_;
};

}  // namespace mapextras
