#pragma once
// Json: a small reader for the JSON files the sample data is built from
// (TopoJSON maps and the place lists of npm packages).
//
// Strict JSON (RFC 8259): objects, arrays, strings with every escape
// (surrogate pairs joined, a lone surrogate becomes U+FFFD), numbers as
// double, true, false, null. Strings are kept in UTF-8. Object members keep
// their order; a repeated name answers the first. Nesting deeper than 512
// levels, trailing text and every other fault throw JsonError naming the
// byte offset, so a broken download is reported, never half-read.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mkdata {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isNumber() const { return type_ == Type::Number; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isObject() const { return type_ == Type::Object; }

  // Typed access; the wrong type throws JsonError.
  bool boolean() const;
  double number() const;
  const std::string& string() const;
  const std::vector<JsonValue>& array() const;
  const std::vector<std::pair<std::string, JsonValue>>& members() const;

  // The member of an object, or null when absent (or not an object).
  const JsonValue* find(std::string_view name) const;
  // The member of an object; absent throws JsonError.
  const JsonValue& at(std::string_view name) const;
  // A string member, or fallback when absent or not a string.
  std::string text(std::string_view name, std::string_view fallback = {}) const;

  static JsonValue Parse(std::string_view text);

 private:
  friend class JsonParser;
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<JsonValue> array_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace mkdata
