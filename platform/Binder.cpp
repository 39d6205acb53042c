/*
 * Joins an interface's declared slots with the handlers bound to them and makes the member table,
 * refusing any mismatch with an error that names the member.
 */
#include "platform/Binder.h"

#include <string>

#include "runtime/Cp932.h"

namespace platform {

namespace binder {

// Widens char by char, which is right for ASCII only.
runtime::ustring Widen(std::string_view ascii) { return runtime::ustring(ascii.begin(), ascii.end()); }

}  // namespace binder

namespace {

[[noreturn]] void BadBinding(const MemberInfo& m, const char* why) {
  throw runtime::Error(runtime::ErrInternal, runtime::ToUtf8(m.name) + ": " + why);
}

}  // namespace

MemberTable BindTable(std::vector<MemberInfo> declared, std::vector<MemberInfo> bound) {
  std::vector<bool> used(bound.size());
  for (MemberInfo& slot : declared) {
    for (std::size_t i = 0; i < bound.size(); ++i) {
      const MemberInfo& b = bound[i];
      // The kind counts too, because a property's let and get share one DISPID.
      if (b.id != slot.id || b.kind != slot.kind) continue;
      if (used[i] || slot.handler) BadBinding(slot, "bound twice");
      if (b.params != slot.params || b.result != slot.result || b.name != slot.name)
        BadBinding(slot, "bound to a row of another shape");
      // The search goes on after a match, so a second binding is met and refused.
      slot.handler = b.handler;
      used[i] = true;
    }
    if (!slot.handler) BadBinding(slot, "no handler");
  }
  for (std::size_t i = 0; i < bound.size(); ++i)
    if (!used[i]) BadBinding(bound[i], "a handler for a slot the interface does not have");
  return MemberTable(std::move(declared));
}

}  // namespace platform
