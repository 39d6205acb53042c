/*
 * Turns dispatch rows and hand-kept interface lists into the same line format, so that a test can
 * compare two vectors of strings. Line renders a MemberInfo through Narrow, Word and Hex, while
 * ExpectedSlots and ExpectedEvents build the matching text from a list's rows and copy their type
 * words as written. Spacing, marks and order must agree exactly on both sides.
 */
#include "InterfaceLine.h"

#include <cstdio>

namespace hostapi_test {

using platform::InvokeKind;

// Each character is cut to one char, so only ASCII names come out unchanged.
std::string Narrow(const runtime::ustring& s) { return std::string(s.begin(), s.end()); }

std::string Word(runtime::VarType t) {
  // Drops the array flag and recurses for the element, so an array of Long gives "[Long]".
  if (platform::IsArrayType(t)) return "[" + Word(runtime::VarType(t & ~runtime::vbArray)) + "]";
  switch (t) {
    case runtime::vbInteger: return "Integer";
    case runtime::vbLong: return "Long";
    case runtime::vbByte: return "Byte";
    case runtime::vbSingle: return "Single";
    case runtime::vbDouble: return "Double";
    case runtime::vbBoolean: return "Boolean";
    case runtime::vbString: return "String";
    case runtime::vbObject: return "Object";
    case runtime::vbVariant: return "Variant";
    case runtime::vbEmpty: return "-";
    default: return "?";
  }
}

std::string Hex(platform::DispId id) {
  char b[16];
  // Upper case with no prefix or leading zeros: 0x14 gives "14", 10 gives "A".
  std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(id));
  return b;
}

std::string Line(const platform::MemberInfo& m) {
  const char* kind = m.kind == InvokeKind::Method        ? "method"
                     : m.kind == InvokeKind::PropertyGet ? "get"
                                                         : "let";
  std::string s = Narrow(m.name) + " " + kind + " " + Hex(m.id) + " (";
  for (std::size_t i = 0; i < m.params.size(); ++i) {
    const auto& p = m.params[i];
    // A let's value is written as v whatever its row calls it. By reference comes before optional,
    // as in "pval:Long&?".
    s += (i ? " " : "") + (m.kind == InvokeKind::PropertyLet ? "v" : Narrow(p.name)) + ":" +
         Word(p.type) + (p.byRef ? "&" : "") + (p.optional ? "?" : "");
  }
  return s + ") -> " + Word(m.result);
}

std::vector<std::string> Lines(const std::vector<platform::MemberInfo>& list) {
  std::vector<std::string> v;
  for (const auto& m : list) v.push_back(Line(m));
  return v;
}

std::vector<std::string> ExpectedSlots(std::span<const MemberRow> rows) {
  std::vector<std::string> v;
  for (const MemberRow& r : rows) {
    const std::string id = Hex(r.id), kind = r.kind, name = r.name;
    // A pair becomes two slots with one id, let first, and both take their type from result.
    if (kind == "get, let") {
      v.push_back(name + " let " + id + " (v:" + r.result + ") -> -");
      v.push_back(name + " get " + id + " () -> " + r.result);
    } else if (kind == "let") {
      v.push_back(name + " let " + id + " (v:" + r.args + ") -> -");
    } else {
      v.push_back(name + " " + kind + " " + id + " (" + r.args + ") -> " + r.result);
    }
  }
  return v;
}

std::vector<std::string> ExpectedEvents(std::span<const EventRow> rows) {
  std::vector<std::string> v;
  for (const EventRow& e : rows)
    v.push_back(std::string(e.name) + " method " + Hex(e.id) + " (" + e.args + ") -> -");
  return v;
}

}  // namespace hostapi_test
