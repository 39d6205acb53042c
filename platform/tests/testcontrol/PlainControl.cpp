/*
 * Binds the single member Live to a member table and answers it with ProbeControl's count, so both
 * classes report the same number.
 */
#include "PlainControl.h"

#include "ProbeControl.h"

namespace probe {

const platform::MemberTable& PlainControl::Members() {
  using namespace platform::decl;
  static const platform::MemberTable table{{
      Method(u"Live", 0x60030000, {}, vbLong, platform::Calls<&PlainControl::Live>),
  }};
  return table;
}

PlainControl::PlainControl() : ControlObject(Members(), false) {}

runtime::Variant PlainControl::Live(platform::Args&) { return runtime::Variant(ProbeControl::Live()); }

}  // namespace probe
