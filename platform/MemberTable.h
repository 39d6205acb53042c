#pragma once
// MemberTable: the declared members of a control's dispatch interface (or
// the events of its event interface), as data.
//
// Each member has a name, a dispatch identifier (DISPID), a kind (method,
// property get, property let), its parameters in order and its result type.
// A property's get and let share one DISPID and are two entries. The table
// answers the entry for a (DISPID, kind) pair and prepares the arguments of
// a call to it:
//   - too many arguments, or fewer than the required ones: error 450;
//   - an argument passed as Missing (Variant::Missing()) for a required
//     parameter: error 449;
//   - a left-out or Missing optional parameter takes its default: the given
//     value converted to the parameter's type, or when none was given the
//     type's zero (0, "", False, Nothing, an undimensioned array), except a
//     Variant parameter, which stays Missing so the member can tell;
//   - every other argument is converted in place to its parameter's type
//     with the runtime's rules (runtime/Variant.h): halves to even for
//     integers, error 6 when out of range, error 13 when it does not
//     convert (an Object parameter takes only an object or Nothing, an
//     array parameter only an array; array elements are left as they are
//     and converted where the member reads them).
// Conversion happens in the argument vector itself, so a by-reference slot
// holds a value of its declared type when the member sees it.
//
// Types are runtime::VarType numbers: vbInteger (16-bit), vbLong (32-bit),
// vbByte, vbSingle, vbDouble, vbBoolean, vbString, vbObject, vbVariant, and
// ArrayOf(any of these) for one-dimensional arrays. A result of vbEmpty
// means the member answers nothing.
//
// A table is built once per class (a function-local static); building it
// checks it: two entries with the same DISPID and kind, a required
// parameter after an optional one, a let without its value parameter or an
// unknown type are error 5 naming the member.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {

class ControlObject;

using DispId = int32_t;
// The arguments of one call or event, first parameter first.
using Args = std::vector<runtime::Variant>;

// How a member is reached. A call asks for one kind; a set of kinds (as
// Method | PropertyGet) finds the first declared entry of any of them.
enum class InvokeKind : uint8_t { Method = 1, PropertyGet = 2, PropertyLet = 4 };
constexpr InvokeKind operator|(InvokeKind a, InvokeKind b) {
  return static_cast<InvokeKind>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Includes(InvokeKind set, InvokeKind k) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(k)) != 0;
}

constexpr runtime::VarType ArrayOf(runtime::VarType element) {
  return static_cast<runtime::VarType>(runtime::vbArray | element);
}
constexpr bool IsArrayType(runtime::VarType t) { return (t & runtime::vbArray) != 0; }

// What a control runs for a member: the arguments come prepared (see
// above); the answer is converted to the member's result type.
using MemberHandler = runtime::Variant (*)(ControlObject& self, Args& args);

struct ParamInfo {
  runtime::ustring name;
  runtime::VarType type = runtime::vbVariant;
  bool byRef = false;
  bool optional = false;
  runtime::Variant def;  // an optional parameter's default (Empty: the type's zero)

  bool operator==(const ParamInfo&) const = default;
};

struct MemberInfo {
  runtime::ustring name;
  DispId id = 0;
  InvokeKind kind = InvokeKind::Method;
  std::vector<ParamInfo> params;
  runtime::VarType result = runtime::vbEmpty;
  MemberHandler handler = nullptr;  // null in tables that only describe

  // Number of parameters a call must give.
  std::size_t Required() const;
};

class MemberTable {
 public:
  explicit MemberTable(std::vector<MemberInfo> members);

  // Every entry in declaration order.
  std::span<const MemberInfo> Members() const { return members_; }
  // The entry for id with a kind in kinds (the first declared when several
  // match); null when there is none.
  const MemberInfo* Find(DispId id, InvokeKind kinds) const;

  // Checks, completes and converts args for a call of member (see above).
  static void Prepare(const MemberInfo& member, Args& args);
  // value converted to type, as Prepare converts an argument.
  static void Coerce(runtime::Variant& value, runtime::VarType type);
  // The default a left-out optional parameter takes.
  static runtime::Variant DefaultOf(const ParamInfo& param);

 private:
  struct Key {
    DispId id;
    uint32_t index;
  };
  std::vector<MemberInfo> members_;
  std::vector<Key> byId_;  // sorted by id, then declaration order
};

// Builders that make a table read like the interface it describes:
//   using namespace platform::decl;
//   Method(u"Command", 0x60030013,
//          {In(u"cmd", vbInteger), OptRef(u"pval", vbLong, int32_t(0)),
//           OptRef(u"cmdstr", vbString, u"")},
//          vbInteger, Calls<&MyControl::Command>)
// (Calls comes from platform/Dispatch.h.) Events use Event(name, id, params).
namespace decl {
using runtime::vbBoolean;
using runtime::vbByte;
using runtime::vbDouble;
using runtime::vbEmpty;
using runtime::vbInteger;
using runtime::vbLong;
using runtime::vbObject;
using runtime::vbSingle;
using runtime::vbString;
using runtime::vbVariant;
using platform::ArrayOf;

ParamInfo In(runtime::ustring_view name, runtime::VarType type);
ParamInfo Ref(runtime::ustring_view name, runtime::VarType type);
ParamInfo Opt(runtime::ustring_view name, runtime::VarType type, runtime::Variant def = {});
ParamInfo OptRef(runtime::ustring_view name, runtime::VarType type, runtime::Variant def = {});

MemberInfo Method(runtime::ustring_view name, DispId id, std::initializer_list<ParamInfo> params,
                  runtime::VarType result = runtime::vbEmpty, MemberHandler handler = nullptr);
MemberInfo Get(runtime::ustring_view name, DispId id, runtime::VarType result,
               MemberHandler handler = nullptr);
MemberInfo Let(runtime::ustring_view name, DispId id, ParamInfo value,
               MemberHandler handler = nullptr);
MemberInfo Event(runtime::ustring_view name, DispId id, std::initializer_list<ParamInfo> params);
}  // namespace decl

}  // namespace platform
