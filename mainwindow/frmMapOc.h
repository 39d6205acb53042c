#pragma once
// frmMapOc: the hidden form that holds the main program's composite map
// control msX. It is never shown. The control is made on the first use of
// the form (Instance().msX()), from libZarvoBox.so beside the program
// through the class factory (hostkit::MakeControl); when no library
// provides it that first use throws runtime::Error 429 and the next use
// tries again. Release lets the control go (after its Command 9).
#include "hostapi/ZarvoBoxControl.h"
#include "platform/Form.h"

class frmMapOc : public platform::Form {
 public:
  static frmMapOc& Instance();

  hostapi::ZarvoBoxControl& msX();
  bool HasControl() const { return !msX_.IsNothing(); }
  void Release() noexcept { msX_.Reset(); }

 private:
  frmMapOc();
  hostapi::ZarvoBoxControl msX_;
};
