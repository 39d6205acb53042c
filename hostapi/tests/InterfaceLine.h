#pragma once
// Interfaces as lines of text, for checking a table of rows against the
// interface's own list: a slot is "Name kind DISPID (name:Type ...) ->
// Result" with the interface's type words (Integer, Long, Byte, Single,
// Double, Boolean, String, Object, Variant), & by reference, ? optional,
// [T] an array of T, a let's value named v.
#include <span>
#include <string>
#include <vector>

#include "platform/MemberTable.h"

namespace hostapi_test {

std::string Narrow(const runtime::ustring& s);
std::string Word(runtime::VarType t);
std::string Hex(platform::DispId id);
std::string Line(const platform::MemberInfo& m);
std::vector<std::string> Lines(const std::vector<platform::MemberInfo>& list);

// One line of an interface's list of members: kind "method", "get", "let"
// (args holds the value's type) or "get, let" (a pair: its let, then its
// get, result the value's type).
struct MemberRow {
  platform::DispId id;
  const char* name;
  const char* kind;
  const char* args;
  const char* result;
};
// One event in interface order.
struct EventRow {
  platform::DispId id;
  const char* name;
  const char* args;
};

// The slots and events the rows of a list stand for, as lines.
std::vector<std::string> ExpectedSlots(std::span<const MemberRow> rows);
std::vector<std::string> ExpectedEvents(std::span<const EventRow> rows);

}  // namespace hostapi_test
