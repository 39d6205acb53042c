/*
 * Inspects, converts and prints the value a Variant holds in its std::variant. type() turns the
 * index of the held alternative into a VarType through a table, and the predicates and the printer
 * build on it. The numeric conversions hand a String straight to the text readers; other types
 * pass through number(), which widens to double or raises the error, and the C-functions then
 * round and check the range. Conversions leave the held value as it was; only the mutable array()
 * lets a caller change it in place.
 */
#include "runtime/Variant.h"

#include <iterator>
#include <ostream>

#include "runtime/Clock.h"
#include "runtime/Number.h"

namespace runtime {

namespace {

// Marked noreturn so that a function with a result, such as toObject, may end in this call without
// a return statement.
[[noreturn]] void mismatch() { throw Error(ErrTypeMismatch); }
[[noreturn]] void nullUse() { throw Error(ErrInvalidUseOfNull); }

// Each alternative's VarType, in the order of Variant::Value.
constexpr VarType kTypes[] = {vbEmpty, vbNull,   vbInteger, vbLong,  vbSingle,
                              vbDouble, vbDate, vbString,  vbObject, vbError,
                              vbBoolean, vbByte, vbArrayOfVariant};

}  // namespace

Variant Variant::Null() { return Variant(Value(NullTag{})); }
// A Date and a Double both rest on a double; the tag alone keeps them apart, and the plain
// constructor would make a Double.
Variant Variant::Date(double serial) { return Variant(Value(DateTag{serial})); }
Variant Variant::ErrorCode(int32_t code) { return Variant(Value(ErrorTag{code})); }
Variant Variant::Missing() { return ErrorCode(kParamNotFound); }

VarType Variant::type() const {
  // Catches an alternative added without its table entry, but not two entries in the wrong order.
  // A Boolean is alternative 10, so it reads kTypes[10], which is vbBoolean (11).
  static_assert(std::size(kTypes) == std::variant_size_v<Value>);
  return kTypes[v_.index()];
}

bool Variant::isMissing() const {
  auto* e = std::get_if<ErrorTag>(&v_);
  return e && e->code == kParamNotFound;
}

bool Variant::isNumeric() const {
  switch (type()) {
    case vbInteger: case vbLong: case vbSingle: case vbDouble:
    case vbDate: case vbBoolean: case vbByte:
      return true;
    default:
      return false;
  }
}

// Texts end in mismatch() here, so callers must take a String out first.
double Variant::number() const {
  return std::visit(
      [](const auto& x) -> double {
        using T = std::decay_t<decltype(x)>;
        // The bool branch has to stand before the arithmetic one: bool is an arithmetic type too,
        // and True would come out as 1 instead of -1.
        if constexpr (std::is_same_v<T, std::monostate>) return 0;
        else if constexpr (std::is_same_v<T, NullTag>) nullUse();
        else if constexpr (std::is_same_v<T, bool>) return x ? VbTrue : VbFalse;
        else if constexpr (std::is_same_v<T, DateTag>) return x.serial;
        else if constexpr (std::is_arithmetic_v<T>) return static_cast<double>(x);
        else mismatch();
      },
      v_);
}

// Each held number fits a double exactly, so rounding and the range check happen once, in CInt:
// Double 2.5 gives 2, Long 40000 gives error 6.
int16_t Variant::toInt16() const {
  if (auto* s = std::get_if<ustring>(&v_)) return CInt(ustring_view(*s));
  return CInt(number());
}

int32_t Variant::toInt32() const {
  if (auto* s = std::get_if<ustring>(&v_)) return CLng(ustring_view(*s));
  return CLng(number());
}

uint8_t Variant::toByte() const {
  if (auto* s = std::get_if<ustring>(&v_)) return CByte(ustring_view(*s));
  return CByte(number());
}

float Variant::toFloat() const {
  // A held Single comes back as it is, without the way through double and CSng.
  if (auto* f = std::get_if<float>(&v_)) return *f;
  if (auto* s = std::get_if<ustring>(&v_)) return CSng(CDbl(ustring_view(*s)));
  return CSng(number());
}

double Variant::toDouble() const {
  if (auto* s = std::get_if<ustring>(&v_)) return CDbl(ustring_view(*s));
  return number();
}

bool Variant::toBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (auto* s = std::get_if<ustring>(&v_)) return CBool(ustring_view(*s));
  // Compared without rounding, so 0.4 is True although toInt32 makes it 0.
  return number() != 0;
}

ustring Variant::toString() const {
  return std::visit(
      [](const auto& x) -> ustring {
        using T = std::decay_t<decltype(x)>;
        // Here too bool must precede the integral branch. The cast to long long sends all integer
        // widths to one CStr overload, so Byte 65 becomes "65"; float and double keep their own
        // overloads because their digit counts differ.
        if constexpr (std::is_same_v<T, std::monostate>) return {};
        else if constexpr (std::is_same_v<T, NullTag>) nullUse();
        else if constexpr (std::is_same_v<T, ustring>) return x;
        else if constexpr (std::is_same_v<T, bool>) return CStr(x);
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return CStr(x);
        else if constexpr (std::is_same_v<T, DateTag>) return DateStr(x.serial);
        else if constexpr (std::is_integral_v<T>) return CStr(static_cast<long long>(x));
        else mismatch();
      },
      v_);
}

Object* Variant::toObject() const {
  // o points at the held pointer, so it is non-null even when the object is Nothing; that case
  // returns null instead of raising the error.
  if (auto* o = std::get_if<Object*>(&v_)) return *o;
  mismatch();
}

int32_t Variant::errorCode() const {
  if (auto* e = std::get_if<ErrorTag>(&v_)) return e->code;
  mismatch();
}

const SafeArray& Variant::array() const {
  if (auto* a = std::get_if<SafeArray>(&v_)) return *a;
  mismatch();
}

// The reference points into this Variant and ends when a value of another type is assigned to it.
SafeArray& Variant::array() {
  if (auto* a = std::get_if<SafeArray>(&v_)) return *a;
  mismatch();
}

namespace {

void printText(const ustring& s, std::ostream& os) {
  os << '"';
  for (char16_t c : s) {
    // Quotes and backslashes are escaped as well, so the end of a text and a real escape can't be
    // mistaken in the output.
    if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
      os << static_cast<char>(c);
    } else {
      static const char digits[] = "0123456789ABCDEF";
      // Four hex digits from the top down: U+30AC gives 3, 0, A, C. A character beyond U+FFFF
      // prints as its two surrogates.
      os << "\\u" << digits[c >> 12] << digits[(c >> 8) & 15] << digits[(c >> 4) & 15]
         << digits[c & 15];
    }
  }
  os << '"';
}

}  // namespace

void PrintTo(const Variant& v, std::ostream* os) {
  // The types that return from this switch are those toString would refuse or print without their
  // kind showing.
  switch (v.type()) {
    case vbEmpty: *os << "Empty"; return;
    case vbNull: *os << "Null"; return;
    case vbObject: *os << "Object(" << static_cast<const void*>(v.toObject()) << ")"; return;
    case vbError: *os << "Error(" << v.errorCode() << ")"; return;
    case vbArrayOfVariant: {
      const SafeArray& a = v.array();
      // Tested first, so an array that was never dimensioned doesn't reach the bounds below.
      if (!a.IsDimensioned()) {
        *os << "Array()";
        return;
      }
      *os << "Array(" << a.LBound() << " To " << a.UBound() << ":";
      for (const Variant& e : a) {
        *os << ' ';
        // Nested arrays print by recursion, giving for example Array(0 To 1: Integer(1) Array()).
        PrintTo(e, os);
      }
      *os << ")";
      return;
    }
    case vbString: *os << "String("; printText(v.toString(), *os); *os << ")"; return;
    default: break;
  }
  // Indexed by VarType number, up to Boolean at 11. Byte is 17 and lies past the end, so it is
  // picked separately. A blank slot belongs to a type handled above or to Currency, which is not
  // held.
  static const char* const names[] = {"", "", "Integer", "Long", "Single", "Double", "",
                                      "Date", "", "", "", "Boolean"};
  const char* name = v.type() == vbByte ? "Byte" : names[v.type()];
  // A Date shows its serial, as in Date(0.25), not the date text. The unit-by-unit copy to a
  // narrow string below relies on these texts being ASCII.
  ustring text = v.type() == vbDate ? CStr(v.toDouble()) : v.toString();
  *os << name << "(" << std::string(text.begin(), text.end()) << ")";
}

}  // namespace runtime
