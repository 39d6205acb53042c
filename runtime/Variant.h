#pragma once
// Variant: the value that crosses the dispatch boundary between a host and
// its control libraries. A host calls a control's member by DISPID with a
// vector of Variants; by-reference parameters are Variants the callee
// assigns, and events carry Variants the same way.
//
// A Variant holds one of the types below (numbers as the original's VarType):
//   Empty 0, Null 1, Integer 2 (int16_t), Long 3 (int32_t), Single 4 (float),
//   Double 5, Date 7 (day serial, see Clock.h), String 8 (ustring),
//   Object 9 (a borrowed Object*, possibly null for Nothing: the host owns
//   the object and the Variant never frees it), Error 10 (an error code, e.g.
//   Missing for a left-out optional parameter), Boolean 11, Byte 17, and
//   arrays of Variants, vbArray | vbVariant (0x200C). Currency is not held.
//
// Conversions follow the original's coercion rules:
//   - Empty is 0, False or "" for every conversion except toObject;
//   - Null raises error 94 (invalid use of Null), except toObject (13);
//   - numbers convert with runtime/Number.h: to integers by rounding halves
//     to even, error 6 outside the target's range; a Boolean is -1 or 0;
//   - a String converts to a number as CDbl/CInt/CLng read it (blanks around,
//     "&H", "True"/"False"; anything else is error 13), to a Boolean through
//     CBool ("True"/"False" in any case, or a number), and a number converts
//     to text as CStr writes it (Single 7 digits, Double 15, Boolean
//     "True"/"False", Date as DateStr in Clock.h);
//   - Object, Error and arrays convert to nothing but themselves: error 13.
// Equality (==) is structural, for tests and lookups: same type and same
// value (Long 1 differs from Integer 1; Null equals Null).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <variant>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace runtime {

// Base of every object that may cross the boundary inside a Variant (forms,
// pictures, list views ...). Receivers find the concrete class with
// Variant::objectAs<T>().
class Object {
 public:
  virtual ~Object() = default;
};

enum VarType : int {
  vbEmpty = 0,
  vbNull = 1,
  vbInteger = 2,
  vbLong = 3,
  vbSingle = 4,
  vbDouble = 5,
  vbCurrency = 6,
  vbDate = 7,
  vbString = 8,
  vbObject = 9,
  vbError = 10,
  vbBoolean = 11,
  vbVariant = 12,
  vbByte = 17,
  vbArray = 0x2000,
  vbArrayOfVariant = vbArray | vbVariant,
};

// The error code of a parameter the caller left out.
constexpr int32_t kParamNotFound = static_cast<int32_t>(0x80020004u);

class Variant;
using SafeArray = Array<Variant>;

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(int16_t v) : v_(v) {}
  Variant(int32_t v) : v_(v) {}
  Variant(float v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(bool v) : v_(v) {}
  Variant(uint8_t v) : v_(v) {}
  Variant(ustring v) : v_(std::move(v)) {}
  Variant(ustring_view v) : v_(ustring(v)) {}
  Variant(const char16_t* v) : v_(ustring(v)) {}
  Variant(Object* v) : v_(v) {}
  Variant(SafeArray v) : v_(std::move(v)) {}
  // Narrow texts and pointers to other things would silently become
  // Booleans; they have no meaning here.
  Variant(const char*) = delete;
  template <class T>
    requires(!std::is_base_of_v<Object, T> && !std::is_same_v<T, const char16_t>)
  Variant(T*) = delete;

  static Variant Null();
  static Variant Date(double serial);
  static Variant ErrorCode(int32_t code);
  static Variant Missing();  // ErrorCode(kParamNotFound)

  VarType type() const;
  bool isEmpty() const { return type() == vbEmpty; }
  bool isNull() const { return type() == vbNull; }
  bool isMissing() const;
  bool isArray() const { return type() == vbArrayOfVariant; }
  bool isNumeric() const;  // Integer, Long, Single, Double, Date, Boolean, Byte

  int16_t toInt16() const;   // CInt
  int32_t toInt32() const;   // CLng
  uint8_t toByte() const;    // CByte
  float toFloat() const;     // CSng
  double toDouble() const;   // CDbl; a Date gives its serial
  bool toBool() const;       // CBool
  ustring toString() const;  // CStr
  Object* toObject() const;  // Object only (null for Nothing); else error 13
  // The object as a T: null for Nothing, error 13 for another class.
  template <class T>
  T* objectAs() const {
    Object* o = toObject();
    if (!o) return nullptr;
    T* t = dynamic_cast<T*>(o);
    if (!t) throw runtime::Error(ErrTypeMismatch);
    return t;
  }
  int32_t errorCode() const;  // Error only; else error 13

  // The array held (error 13 for any other type). The mutable form lets a
  // callee re-dimension and fill a by-reference array in place.
  const SafeArray& array() const;
  SafeArray& array();

  friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  struct DateTag {
    double serial;
    bool operator==(const DateTag&) const = default;
  };
  struct ErrorTag {
    int32_t code;
    bool operator==(const ErrorTag&) const = default;
  };
  // The index order is the order of this list, not the VarType numbers.
  using Value = std::variant<std::monostate, NullTag, int16_t, int32_t, float, double, DateTag,
                             ustring, Object*, ErrorTag, bool, uint8_t, SafeArray>;
  explicit Variant(Value v) : v_(std::move(v)) {}

  double number() const;  // any numeric type (and Empty) as a double

  Value v_;
};

// The element conversions used to move typed arrays across the boundary.
template <class T>
T VariantAs(const Variant& v) {
  if constexpr (std::is_same_v<T, Variant>) return v;
  else if constexpr (std::is_same_v<T, int16_t>) return v.toInt16();
  else if constexpr (std::is_same_v<T, int32_t>) return v.toInt32();
  else if constexpr (std::is_same_v<T, uint8_t>) return v.toByte();
  else if constexpr (std::is_same_v<T, float>) return v.toFloat();
  else if constexpr (std::is_same_v<T, double>) return v.toDouble();
  else if constexpr (std::is_same_v<T, bool>) return v.toBool();
  else if constexpr (std::is_same_v<T, ustring>) return v.toString();
  else static_assert(sizeof(T) == 0, "no Variant conversion to this type");
}

// Typed arrays as arrays of Variants and back, keeping bounds and the
// never-dimensioned state. FromSafeArray converts every element (so an
// element that does not convert raises its error).
template <class T>
SafeArray ToSafeArray(const Array<T>& a) {
  SafeArray out;
  if (!a.IsDimensioned()) return out;
  out.ReDim(a.LBound(), a.UBound());
  for (long i = a.LBound(); i <= a.UBound(); ++i) out(i) = Variant(a(i));
  return out;
}

template <class T>
Array<T> FromSafeArray(const SafeArray& a) {
  Array<T> out;
  if (!a.IsDimensioned()) return out;
  out.ReDim(a.LBound(), a.UBound());
  for (long i = a.LBound(); i <= a.UBound(); ++i) out(i) = VariantAs<T>(a(i));
  return out;
}

// Readable form for test failure messages: type name and value.
void PrintTo(const Variant& v, std::ostream* os);

}  // namespace runtime
