#pragma once
// Json: the JSON files the sample data is built from (TopoJSON maps and the
// place lists of npm packages), read with nlohmann::json.
//
// Every fault (text that is no JSON, invalid UTF-8 and lone surrogates
// included; a member of the wrong type where one is
// required) throws JsonError, so a broken download is reported, never
// half-read. Strings stay UTF-8.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace mkdata {

using Json = nlohmann::json;

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document of a whole text.
inline Json ParseJson(std::string_view text) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw JsonError(std::string("JSON: ") + e.what());
  }
}

// The member of an object, or null when absent (or not an object).
inline const Json* Member(const Json& v, const char* name) {
  if (!v.is_object()) return nullptr;
  const auto it = v.find(name);
  return it == v.end() ? nullptr : &*it;
}

// The member of an object; absent throws JsonError.
inline const Json& Field(const Json& v, const char* name) {
  if (const Json* m = Member(v, name)) return *m;
  throw JsonError(std::string("JSON: member \"") + name + "\" missing");
}

// A string member, or fallback when absent or not a string.
inline std::string Text(const Json& v, const char* name, std::string_view fallback = {}) {
  const Json* m = Member(v, name);
  return m && m->is_string() ? m->get<std::string>() : std::string(fallback);
}

// Typed access; the wrong type throws JsonError.
inline double Number(const Json& v) {
  if (!v.is_number()) throw JsonError("JSON: not a number");
  return v.get<double>();
}
inline const Json::array_t& Array(const Json& v) {
  if (!v.is_array()) throw JsonError("JSON: not an array");
  return v.get_ref<const Json::array_t&>();
}

}  // namespace mkdata
