#pragma once
// PlainControl: a control without events, found only through the registry
// (no libZarvoRegistered.so lies beside any program).
#include "platform/ControlExport.h"

namespace probe {

class PlainControl final : public platform::ControlObject {
 public:
  static constexpr platform::ControlClassInfo kClass{u"ZarvoRegistered.PlainControl",
                                                     u"_PlainControl", u""};
  PlainControl();

 private:
  static const platform::MemberTable& Members();
  runtime::Variant Live(platform::Args& a);
};

}  // namespace probe
