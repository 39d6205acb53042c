#pragma once
// Answers the print dialog as a person would: presses its OK button once the
// dialog shows, from a timer of the host's form (the dialog is modal, so the
// test's own code waits inside it).
#include "platform/CommandButton.h"
#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace boxhost {

class PressOk : public platform::ControlEvents {
 public:
  explicit PressOk(platform::Form& host) : timer_(host, u"tmrOk") {
    timer_.setEvents(this);
    timer_.setInterval(50);
    timer_.setEnabled(true);
  }
  bool pressed = false;
  void Timer(platform::Control&) override {
    for (platform::Form* f : platform::Form::Forms()) {
      if (f->Name() != u"frmPrint" || !f->IsModal()) continue;
      for (platform::Control* c : f->Controls())
        if (auto* b = dynamic_cast<platform::CommandButton*>(c); b && b->Name() == u"OKButton") {
          pressed = true;
          timer_.setEnabled(false);
          b->Press();
          return;
        }
    }
  }

 private:
  platform::Timer timer_;
};

}  // namespace boxhost
