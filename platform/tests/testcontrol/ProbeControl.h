#pragma once
// ProbeControl: a control with one member of every shape the dispatch layer
// carries (by-reference and optional parameters, a get/let pair, a let-only
// property, arrays the callee sizes, an object argument, failures) and three
// events whose DISPIDs are not their positions.
#include "platform/ControlExport.h"

namespace probe {

class ProbeControl final : public platform::ControlObject {
 public:
  static constexpr platform::ControlClassInfo kClass{u"ZarvoProbe.ProbeControl", u"_ProbeControl",
                                                     u"__ProbeControl"};
  ProbeControl();
  ~ProbeControl() override;

  // Probe objects alive in this copy of the library.
  static int32_t Live();

 private:
  static const platform::MemberTable& Members();

  runtime::Variant Command(platform::Args& a);
  runtime::Variant LastCall(platform::Args& a);
  runtime::Variant GetValue(platform::Args& a);
  void LetValue(platform::Args& a);
  void LetTag(platform::Args& a);
  void Fill(platform::Args& a);
  runtime::Variant Sum(platform::Args& a);
  void Paint(platform::Args& a);
  runtime::Variant Ask(platform::Args& a);
  void Fail(platform::Args& a);
  void Boom(platform::Args& a);
  runtime::Variant Echo(platform::Args& a);
  runtime::Variant Lists(platform::Args& a);
  runtime::Variant Ping(platform::Args& a);

  runtime::ustring last_;
  runtime::ustring tag_;
  int32_t value_ = 0;
};

}  // namespace probe
