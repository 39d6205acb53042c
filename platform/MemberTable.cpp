/*
 * Checks a list of declared members when a table is built, then serves calls in two steps: Find
 * picks the entry for an id and kind, and Prepare brings the arguments to the count and types that
 * entry declares. The members stay in the order given; only small id-and-position keys are sorted,
 * so lookups can search by halves. Prepare relies on the constructor's check that optional
 * parameters come last. The decl builders fill in the structs without checking them, so a wrong
 * declaration shows only when its table is built.
 */
#include "platform/MemberTable.h"

#include <algorithm>

#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace platform {

using runtime::Variant;
using runtime::VarType;

namespace {

bool IsScalarType(VarType t) {
  switch (t) {
    case runtime::vbInteger: case runtime::vbLong: case runtime::vbByte:
    case runtime::vbSingle: case runtime::vbDouble: case runtime::vbBoolean:
    case runtime::vbString: case runtime::vbObject: case runtime::vbVariant:
      return true;
    default:
      return false;
  }
}

bool IsKnownType(VarType t) {
  if (IsArrayType(t)) return IsScalarType(static_cast<VarType>(t & ~runtime::vbArray));
  return IsScalarType(t);
}

// Kinds are bits, so Method | PropertyGet is 3, a set to search with. An entry must be exactly one
// kind, or Find would return it for calls of different kinds.
bool IsSingleKind(InvokeKind k) {
  return k == InvokeKind::Method || k == InvokeKind::PropertyGet || k == InvokeKind::PropertyLet;
}

[[noreturn]] void BadTable(const MemberInfo& m, const char* why) {
  throw runtime::Error(runtime::ErrInvalidCall, runtime::ToUtf8(m.name) + ": " + why);
}

}  // namespace

// Stops at the first optional parameter. This is the full number of required ones because the
// constructor refuses a required parameter after an optional one: In, In, Opt gives 2.
std::size_t MemberInfo::Required() const {
  std::size_t n = 0;
  while (n < params.size() && !params[n].optional) ++n;
  return n;
}

MemberTable::MemberTable(std::vector<MemberInfo> members) : members_(std::move(members)) {
  byId_.reserve(members_.size());
  for (uint32_t i = 0; i < members_.size(); ++i) {
    const MemberInfo& m = members_[i];
    if (!IsSingleKind(m.kind)) BadTable(m, "kind must be method, get or let");
    if (m.result != runtime::vbEmpty && !IsKnownType(m.result)) BadTable(m, "unknown result type");
    bool optionalSeen = false;
    for (const ParamInfo& p : m.params) {
      if (!IsKnownType(p.type)) BadTable(m, "unknown parameter type");
      if (optionalSeen && !p.optional) BadTable(m, "required parameter after an optional one");
      optionalSeen |= p.optional;
    }
    if (m.kind == InvokeKind::PropertyLet && m.params.empty()) BadTable(m, "let without a value");
    byId_.push_back({m.id, i});
  }
  // The sort must be stable: Find returns the first match, and entries with equal ids have to stay
  // in declaration order for that.
  std::stable_sort(byId_.begin(), byId_.end(),
                   [](const Key& a, const Key& b) { return a.id < b.id; });
  for (std::size_t i = 1; i < byId_.size(); ++i) {
    const MemberInfo& a = members_[byId_[i - 1].index];
    const MemberInfo& b = members_[byId_[i].index];
    if (a.id == b.id && a.kind == b.kind) BadTable(b, "DISPID and kind declared twice");
  }
}

const MemberInfo* MemberTable::Find(DispId id, InvokeKind kinds) const {
  // Lands on the first key with this id, and the loop walks the run of equal ids. For a get and a
  // let on one id, asking for PropertyLet skips the get (2 & 4 is 0) and returns the let.
  auto it = std::lower_bound(byId_.begin(), byId_.end(), id,
                             [](const Key& k, DispId v) { return k.id < v; });
  for (; it != byId_.end() && it->id == id; ++it) {
    const MemberInfo& m = members_[it->index];
    if (Includes(kinds, m.kind)) return &m;
  }
  return nullptr;
}

void MemberTable::Coerce(Variant& v, VarType type) {
  if (v.type() == type) return;
  switch (type) {
    case runtime::vbVariant: return;
    case runtime::vbInteger: v = Variant(v.toInt16()); return;
    case runtime::vbLong: v = Variant(v.toInt32()); return;
    case runtime::vbByte: v = Variant(v.toByte()); return;
    case runtime::vbSingle: v = Variant(v.toFloat()); return;
    case runtime::vbDouble: v = Variant(v.toDouble()); return;
    case runtime::vbBoolean: v = Variant(v.toBool()); return;
    case runtime::vbString: v = Variant(v.toString()); return;
    case runtime::vbObject: v.toObject(); return;  // only an object passes (13 otherwise)
    default:
      // Any array parameter takes an array of Variants; its elements are
      // converted where they are read.
      if (IsArrayType(type) && v.isArray()) return;
      throw runtime::Error(runtime::ErrTypeMismatch);
  }
}

// Object and array parameters need their own cases before Coerce, since an Empty default is
// neither an object nor an array and would raise error 13. The other types convert a copy, so the
// declaration keeps its default for the next call.
Variant MemberTable::DefaultOf(const ParamInfo& p) {
  if (p.type == runtime::vbVariant) return p.def.isEmpty() ? Variant::Missing() : p.def;
  if (IsArrayType(p.type)) return Variant(runtime::SafeArray());
  if (p.type == runtime::vbObject) return Variant(static_cast<runtime::Object*>(nullptr));
  Variant v = p.def;
  Coerce(v, p.type);
  return v;
}

void MemberTable::Prepare(const MemberInfo& m, Args& args) {
  const std::size_t n = m.params.size();
  // The count is checked before anything is converted, so a wrong count leaves args untouched. An
  // error in the loop below can leave earlier arguments already converted.
  if (args.size() > n || args.size() < m.Required())
    throw runtime::Error(runtime::ErrWrongArgCount, runtime::ToUtf8(m.name));
  for (std::size_t i = 0; i < args.size(); ++i) {
    const ParamInfo& p = m.params[i];
    // Must come before Coerce, which lets anything through for a Variant parameter, even Missing
    // for a required one.
    if (args[i].isMissing()) {
      if (!p.optional) throw runtime::Error(runtime::ErrArgNotOptional, runtime::ToUtf8(p.name));
      args[i] = DefaultOf(p);
    } else {
      Coerce(args[i], p.type);
    }
  }
  // Afterwards args has one slot per parameter, so a handler can index them all. With three
  // parameters and two arguments, one default is appended. Growing the vector can invalidate
  // references into it.
  if (args.size() < n) {
    args.reserve(n);
    for (std::size_t i = args.size(); i < n; ++i) args.push_back(DefaultOf(m.params[i]));
  }
}

namespace decl {

// The builders fill ParamInfo by position (name, type, byRef, optional, default), so its field
// order must not change without them.
ParamInfo In(runtime::ustring_view name, VarType type) {
  return {runtime::ustring(name), type, false, false, {}};
}
ParamInfo Ref(runtime::ustring_view name, VarType type) {
  return {runtime::ustring(name), type, true, false, {}};
}
ParamInfo Opt(runtime::ustring_view name, VarType type, Variant def) {
  return {runtime::ustring(name), type, false, true, std::move(def)};
}
ParamInfo OptRef(runtime::ustring_view name, VarType type, Variant def) {
  return {runtime::ustring(name), type, true, true, std::move(def)};
}

MemberInfo Method(runtime::ustring_view name, DispId id, std::initializer_list<ParamInfo> params,
                  VarType result, MemberHandler handler) {
  return {runtime::ustring(name), id, InvokeKind::Method, params, result, handler};
}
MemberInfo Get(runtime::ustring_view name, DispId id, VarType result, MemberHandler handler) {
  return {runtime::ustring(name), id, InvokeKind::PropertyGet, {}, result, handler};
}
MemberInfo Let(runtime::ustring_view name, DispId id, ParamInfo value, MemberHandler handler) {
  return {runtime::ustring(name), id, InvokeKind::PropertyLet, {std::move(value)}, runtime::vbEmpty,
          handler};
}
// Events are stored as methods without a handler, so Find needs InvokeKind::Method to reach them.
MemberInfo Event(runtime::ustring_view name, DispId id, std::initializer_list<ParamInfo> params) {
  return {runtime::ustring(name), id, InvokeKind::Method, params, runtime::vbEmpty, nullptr};
}

}  // namespace decl

}  // namespace platform
