#pragma once
// A person at a modal dialog: a timer on a form of its own waits until the
// dialog is shown, then does what the test says, once.
#include <functional>

#include "platform/Form.h"
#include "platform/Timer.h"

namespace extrastest {

template <class Dialog>
class Person : public platform::ControlEvents {
 public:
  Person(std::function<Dialog*()> dialog, std::function<void(Dialog&)> act)
      : dialog_(std::move(dialog)), act_(std::move(act)) {
    timer_.setEvents(this);
    timer_.setInterval(5);
  }
  ~Person() override { timer_.setEnabled(false); }
  void Timer(platform::Control&) override {
    Dialog* d = dialog_();
    if (!d || !d->Visible()) return;
    timer_.setEnabled(false);
    act_(*d);
  }
  // Acts again on the next showing.
  void Again(std::function<void(Dialog&)> act) {
    act_ = std::move(act);
    timer_.setEnabled(true);
  }

 private:
  std::function<Dialog*()> dialog_;
  std::function<void(Dialog&)> act_;
  platform::Form host_{u"frmPerson"};
  platform::Timer timer_{host_, u"tmrPerson"};
};

}  // namespace extrastest
