#pragma once
// TelvarControl: the sky-view control of libTelvarMx.so, the only face of
// the sky view a host sees. A thin facade: every member of _TelvarControl
// (hostapi/TelvarMxTable.h) forwards to the sky engine cfX (CStarF), the two
// DDE members to a CzZarDDE made on first use, and the engine's Command
// event is raised again unchanged as the control's only event.
//
// Beyond forwarding:
//   Init1c       fm must be a platform::Form, PicS1 and PicS2
//                platform::PictureBox (error 13 otherwise); what the engine
//                leaves in them goes back to the host;
//   Init1b       does nothing;
//   Boolean gets any non-zero palette value is True (-1);
//   SEKItoPXY    the picture position goes back as singles in xx and yy;
//   DDE_Modeset  answers a Variant holding the Boolean;
//   Command      answers 0 and changes nothing.
//
// Life: the engine is made with the control (it reads its settings and
// makes its composite control, error 429 when no library provides one) and
// let go by Unload or with the control, writing its settings. After Unload
// every member but Unload is error 91; a second Unload does nothing. An
// Unload from inside the control's own work (a host's event handler) lets
// the engine go once that work has returned.
//
// The control's own surface is a square of 32 x 32 pixels that keeps its
// size; it never shows the sky (that goes into the host's pictures).
#include <cstdint>
#include <memory>

#include "platform/ControlExport.h"
#include "platform/Surface.h"
#include "sky/CStarF.h"
#include "sky/CzZarDDE.h"

namespace sky {

class TelvarControl final : public platform::ControlObject, private CStarF::Events {
 public:
  static constexpr platform::ControlClassInfo kClass{u"TelvarMx.TelvarControl", u"_TelvarControl",
                                                     u"__TelvarControl"};
  static constexpr int kSurfacePixels = 32;

  TelvarControl();
  ~TelvarControl() override;

  const platform::Surface& surface() const { return surface_; }
  class Busy;

 private:
  using ustring = runtime::ustring;
  static const platform::MemberTable& Members();
  CStarF& engine();
  CzZarDDE& dde();

  bool OLine() { return engine().OLine() != 0; }
  bool SekiLine() { return engine().SekiLine() != 0; }
  bool HoufukaLine() { return engine().HoufukaLine() != 0; }
  bool SeizaLine() { return engine().SeizaLine() != 0; }
  bool SeizaName() { return engine().SeizaName() != 0; }
  void Init1b(ustring&, runtime::Object*, runtime::Object*, runtime::Object*) {}
  void Init1c(const ustring& Finddir, const ustring& FName, runtime::Object*& fm,
              runtime::Object*& PicS1, runtime::Object*& PicS2);
  void Unload();
  void KakuShuku(int16_t& mode) { engine().Mapbai(mode, 0); }
  void DDE_Init_IK(runtime::Object* dd) { dde().Init_IK(dd); }
  runtime::Variant DDE_Modeset(runtime::Object* dd) { return runtime::Variant(dde().ModeSet(dd)); }
  void SEKItoPXY(float& xx, float& yy);
  int16_t CommandCall(int16_t cmd, int32_t& pval, ustring& pstr);

  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override;

  std::unique_ptr<CStarF> cfX_;
  std::unique_ptr<CStarF> retired_;
  std::unique_ptr<CzZarDDE> dde_;
  int busy_ = 0;
  platform::Surface surface_;
};

}  // namespace sky
