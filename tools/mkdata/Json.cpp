/*
 * A recursive descent parser reads the text once from front to back and builds a tree of
 * JsonValue, and the accessors read that tree with type checks. The reading methods share the
 * position i_, and each leaves it just behind what it consumed. Syntax errors go through Fail,
 * which throws JsonError with the byte position, so no partial tree reaches the caller.
 */
#include "tools/mkdata/Json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "runtime/Cp932.h"

namespace mkdata {

namespace {
// Value calls itself for each level, so this bounds the use of the call stack. The outermost value
// has depth 0; one at depth 513 fails.
constexpr int kMaxDepth = 512;
}  // namespace

// Holds only a view, so the text must outlive the parser.
class JsonParser {
 public:
  explicit JsonParser(std::string_view s) : s_(s) {}

  JsonValue Document() {
    JsonValue v = Value(0);
    Blank();
    // Blanks may follow the value, but anything else means the text is not a single document.
    if (i_ != s_.size()) Fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw JsonError("JSON: " + std::string(what) + " at byte " + std::to_string(i_));
  }
  void Blank() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  // Consumes the word only on a full match, so a failed try leaves i_ in place for the next one.
  // It does not look at what follows: in "truex" the x is refused by the caller.
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  JsonValue Value(int depth) {
    if (depth > kMaxDepth) Fail("nesting too deep");
    Blank();
    if (i_ >= s_.size()) Fail("unexpected end");
    JsonValue v;
    const char c = s_[i_];
    if (c == '{') {
      v.type_ = JsonValue::Type::Object;
      ++i_;
      Blank();
      // The empty object is handled before the loop, because the loop demands a name. This is also
      // why a comma before the closing brace fails.
      if (i_ < s_.size() && s_[i_] == '}') {
        ++i_;
        return v;
      }
      for (;;) {
        Blank();
        if (i_ >= s_.size() || s_[i_] != '"') Fail("member name expected");
        std::string name = String();
        Blank();
        if (i_ >= s_.size() || s_[i_] != ':') Fail("':' expected");
        ++i_;
        // Members keep the order of the text, and repeated names are all stored; find then returns
        // the first.
        v.members_.emplace_back(std::move(name), Value(depth + 1));
        Blank();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        if (i_ < s_.size() && s_[i_] == '}') {
          ++i_;
          return v;
        }
        Fail("',' or '}' expected");
      }
    }
    if (c == '[') {
      v.type_ = JsonValue::Type::Array;
      ++i_;
      Blank();
      // As with objects, only an empty array may close here; after a comma a value must follow.
      if (i_ < s_.size() && s_[i_] == ']') {
        ++i_;
        return v;
      }
      for (;;) {
        v.array_.push_back(Value(depth + 1));
        Blank();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        if (i_ < s_.size() && s_[i_] == ']') {
          ++i_;
          return v;
        }
        Fail("',' or ']' expected");
      }
    }
    if (c == '"') {
      v.type_ = JsonValue::Type::String;
      v.string_ = String();
      return v;
    }
    if (Word("true")) {
      v.type_ = JsonValue::Type::Bool;
      v.bool_ = true;
      return v;
    }
    if (Word("false")) {
      v.type_ = JsonValue::Type::Bool;
      return v;
    }
    // Null has no branch of its own to set a type: v goes back as constructed.
    if (Word("null")) return v;
    if (c == '-' || (c >= '0' && c <= '9')) {
      v.type_ = JsonValue::Type::Number;
      v.number_ = Number();
      return v;
    }
    Fail("value expected");
  }

  // Checks the JSON grammar by hand first, since strtod alone would also take forms such as "inf"
  // or hexadecimal.
  double Number() {
    const size_t start = i_;
    auto digits = [&] {
      const size_t d = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > d;
    };
    if (s_[i_] == '-') ++i_;
    // A leading zero stands alone. In "012" the number ends after the 0, and the caller fails on
    // the 1.
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      Fail("digit expected");
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (!digits()) Fail("digit expected after '.'");
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) Fail("digit expected in exponent");
    }
    // strtod needs a terminated string, which a view into the text does not give.
    const std::string text(s_.substr(start, i_ - start));
    errno = 0;
    const double d = std::strtod(text.c_str(), nullptr);
    // Too large an exponent, as in 1e999, gives infinity and is refused; a number too small for a
    // double passes as what strtod returns.
    if (!std::isfinite(d)) Fail("number out of range");
    return d;
  }

  unsigned Hex4() {
    // The length is checked once for all four digits, so the loop can read without further tests.
    if (i_ + 4 > s_.size()) Fail("short \\u escape");
    unsigned u = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      u <<= 4;
      if (h >= '0' && h <= '9') u |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') u |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') u |= static_cast<unsigned>(h - 'A' + 10);
      else Fail("bad \\u escape");
    }
    return u;
  }

  // Expects i_ on the opening quote, which both callers have tested. Bytes other than escapes are
  // copied as they are, so UTF-8 passes through without being checked.
  std::string String() {
    ++i_;  // the opening quote
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) Fail("unterminated string");
      // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative control characters
      // below.
      const unsigned char c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return out;
      if (c < 0x20) Fail("control character in string");
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (i_ >= s_.size()) Fail("unterminated escape");
      const char e = s_[i_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          char32_t u = Hex4();
          // A high surrogate needs a low one right behind it. D83D and DE00 give 0x10000 + (0x3D
          // << 10) + 0x200 = 0x1F600.
          if (u >= 0xD800 && u <= 0xDBFF) {
            if (s_.substr(i_, 2) == "\\u") {
              const size_t back = i_;
              i_ += 2;
              const char32_t lo = Hex4();
              if (lo >= 0xDC00 && lo <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
              } else {
                // The second escape was no low surrogate: step back so that it is read again as a
                // character of its own, and let U+FFFD stand for the first.
                i_ = back;
                u = 0xFFFD;
              }
            } else {
              u = 0xFFFD;
            }
          } else if (u >= 0xDC00 && u <= 0xDFFF) {
            u = 0xFFFD;
          }
          runtime::AppendUtf8(out, u);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

JsonValue JsonValue::Parse(std::string_view text) { return JsonParser(text).Document(); }

bool JsonValue::boolean() const {
  if (type_ != Type::Bool) throw JsonError("JSON: not a Boolean");
  return bool_;
}
double JsonValue::number() const {
  if (type_ != Type::Number) throw JsonError("JSON: not a number");
  return number_;
}
const std::string& JsonValue::string() const {
  if (type_ != Type::String) throw JsonError("JSON: not a string");
  return string_;
}
const std::vector<JsonValue>& JsonValue::array() const {
  if (type_ != Type::Array) throw JsonError("JSON: not an array");
  return array_;
}
const std::vector<std::pair<std::string, JsonValue>>& JsonValue::members() const {
  if (type_ != Type::Object) throw JsonError("JSON: not an object");
  return members_;
}
// A linear search. Null means either that the name is absent or that this is no object, so at
// reports both as a missing member.
const JsonValue* JsonValue::find(std::string_view name) const {
  if (type_ != Type::Object) return nullptr;
  for (const auto& [k, v] : members_)
    if (k == name) return &v;
  return nullptr;
}
const JsonValue& JsonValue::at(std::string_view name) const {
  const JsonValue* v = find(name);
  if (!v) throw JsonError("JSON: member \"" + std::string(name) + "\" missing");
  return *v;
}
std::string JsonValue::text(std::string_view name, std::string_view fallback) const {
  const JsonValue* v = find(name);
  // A member of another type counts as absent and gives the fallback instead of throwing.
  if (!v || !v->isString()) return std::string(fallback);
  return v->string_;
}

}  // namespace mkdata
