#pragma once
// frmMapOc and frmTelSt: the sky engine's hidden forms, never shown.
//   frmMapOc holds msX, the composite map control the sky is drawn through;
//   frmTelSt holds gnX, a place-name control, made only for the span of a
//            pick of the observer by place name.
// Both controls are made by their class names through hostkit::MakeControl,
// as any host makes them (never linked); a control that cannot be made is
// the factory's error (429) and no form is made. The forms let their
// controls go when they end.
#include "hostapi/ZarvoBoxControl.h"
#include "hostapi/ZarvoGnControl.h"
#include "platform/Dispatch.h"
#include "platform/Form.h"

namespace sky {

class frmMapOc : public platform::Form {
 public:
  frmMapOc();
  ~frmMapOc() override;
  hostapi::ZarvoBoxControl msX;
};

class frmTelSt : public platform::Form {
 public:
  frmTelSt();
  ~frmTelSt() override;
  hostapi::ZarvoGnControl gnX;
};

}  // namespace sky
