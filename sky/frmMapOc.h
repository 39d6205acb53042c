#pragma once
// frmMapOc and frmTelSt: the sky engine's hidden forms, never shown.
//   frmMapOc holds msX, the composite map control the sky is drawn through;
//   frmTelSt holds gnX, a place-name control, made only for the span of a
//            pick of the observer by place name.
// Both controls are made through the class factory by their class names,
// as any host makes them (never linked); a control that cannot be made is
// the factory's error (429) and no form is made. The forms let their
// controls go when they end.
#include <functional>

#include "hostapi/ZarvoBoxControl.h"
#include "hostapi/ZarvoGnControl.h"
#include "platform/Dispatch.h"
#include "platform/Form.h"

namespace sky {

// Makes a control by class name: the class factory unless replaced (tests).
using ControlMaker =
    std::function<platform::RefPtr<platform::DispatchObject>(runtime::ustring_view className)>;
// Replaces the way the hidden forms make their controls, for forms made
// after it; an empty maker restores the class factory.
void SetControlMaker(ControlMaker maker);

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
