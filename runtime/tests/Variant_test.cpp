/*
 * Checks the tagged value Variant, its conversions, and the arrays that can travel inside it. The
 * conversion tables use Want, which holds a Variant with either the expected value or the number
 * of the error, and each loop chooses its check by whether a value is present. Errors are read
 * through ErrorOf. The later tests follow arrays through by-reference calls and typed copies, then
 * pin down bounds, ReDim and ReDimPreserve on the array template itself.
 */
#include "runtime/Variant.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/Clock.h"

using namespace runtime;

namespace {

// Whatever f computes is thrown away; only an Error it throws counts, and 0 means there was none.
// Exceptions of other types pass through to the framework.
template <class F>
int ErrorOf(F f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number;
  }
  return 0;
}

// Picture and Form share only their base, so asking for one where the other is held exercises the
// type check of objectAs.
struct Picture : Object {
  int id = 0;
};
struct Form : Object {};

// The items convert to Variant one by one, so a plain int becomes a Long and a char16_t literal a
// String.
Variant ArrayOf(std::initializer_list<Variant> items, long lb = 0) {
  return Variant(SafeArray::Of(items, lb));
}

// Narrow texts and foreign pointers must not turn into Booleans.
static_assert(!std::is_constructible_v<Variant, const char*>);
// Pointers convert to bool implicitly in C++, so an unrestricted bool constructor would accept
// them. The two positive checks make sure that the ban leaves object pointers and UTF-16 text
// usable.
static_assert(!std::is_constructible_v<Variant, int*>);
static_assert(std::is_constructible_v<Variant, Picture*>);
static_assert(std::is_constructible_v<Variant, const char16_t*>);

}  // namespace

TEST(Variant, TypesCarryTheOriginalNumbers) {
  Picture pic;
  struct Case { Variant v; int type; };
  // The numbers follow the stored type, not the value: Nothing is still an object, 9, and Missing
  // is an error value, 10. An array of Variants is the array bit 0x2000 combined with 12.
  const Case cases[] = {
      {Variant(), 0},
      {Variant::Null(), 1},
      {Variant(int16_t{-1}), 2},
      {Variant(70000), 3},
      {Variant(1.5f), 4},
      {Variant(1.5), 5},
      {Variant::Date(36525), 7},
      {Variant(u"abc"), 8},
      {Variant(&pic), 9},
      {Variant(static_cast<Object*>(nullptr)), 9},  // Nothing
      {Variant::Missing(), 10},
      {Variant(true), 11},
      {Variant(uint8_t{200}), 17},
      {Variant(SafeArray()), 0x200C},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.type(), c.type) << testing::PrintToString(c.v);

  EXPECT_TRUE(Variant().isEmpty());
  EXPECT_TRUE(Variant::Missing().isMissing());
  // Missing is one particular error code, so sharing the error type is not enough.
  EXPECT_FALSE(Variant::ErrorCode(5).isMissing());
  EXPECT_FALSE(Variant().isMissing());
  EXPECT_EQ(Variant::Missing().errorCode(), static_cast<int32_t>(0x80020004u));
}

// Type and content must both match, with no conversion between numbers: a Double 1 and a Date 1
// differ. Null equals Null here, which lets expected arrays be compared as a whole.
TEST(Variant, EqualityIsStructural) {
  EXPECT_EQ(Variant(1), Variant(1));
  EXPECT_NE(Variant(1), Variant(int16_t{1}));  // Long is not Integer
  EXPECT_NE(Variant(1.0), Variant::Date(1));
  EXPECT_NE(Variant(), Variant::Null());
  EXPECT_EQ(Variant::Null(), Variant::Null());
  EXPECT_NE(Variant(u""), Variant());
  EXPECT_EQ(ArrayOf({1, u"x"}), ArrayOf({1, u"x"}));
  EXPECT_NE(ArrayOf({1, u"x"}), ArrayOf({1, u"x"}, 1));  // other bounds
}

// Expected answer of a conversion: a value or the error it raises.
template <class T>
struct Want {
  Variant v;
  // Empty when the conversion must fail. A row {v, {}, 6} expects error 6, while {v, 2} expects
  // the value 2 and leaves error at 0.
  std::optional<T> value;
  int error = 0;
};

TEST(Variant, ToInt16AndInt32) {
  Picture pic;
  // Halves round to the even neighbour, and the range is checked after rounding: -32768.5 becomes
  // -32768 and fits. Error 6 is overflow, 13 a type mismatch, 94 a use of Null. Empty converts to
  // 0, but an empty text is a mismatch.
  const Want<int16_t> to16[] = {
      {Variant(2.5), 2},           {Variant(-2.5), -2},        {Variant(3.5), 4},
      {Variant(1.5f), 2},          {Variant(32767), 32767},    {Variant(32768), {}, 6},
      {Variant(-32768.5), -32768}, {Variant(-32769.0), {}, 6}, {Variant(uint8_t{255}), 255},
      {Variant(true), -1},         {Variant(false), 0},        {Variant(), 0},
      {Variant(u" 12 "), 12},      {Variant(u"2.5"), 2},       {Variant(u"&HFF"), 255},
      {Variant(u"True"), -1},      {Variant(u"abc"), {}, 13},  {Variant(u""), {}, 13},
      {Variant(u"40000"), {}, 6},  {Variant::Date(100.5), 100},
      {Variant::Date(36525), {}, 6},  // a date of today is no 16-bit number
      {Variant(NAN), {}, 6},
      {Variant::Null(), {}, 94},   {Variant::Missing(), {}, 13},
      {Variant(&pic), {}, 13},     {ArrayOf({1}), {}, 13},
  };
  for (const Want<int16_t>& w : to16) {
    SCOPED_TRACE(testing::PrintToString(w.v));
    if (w.value) EXPECT_EQ(w.v.toInt16(), *w.value);
    else EXPECT_EQ(ErrorOf([&] { w.v.toInt16(); }), w.error);
  }

  // 2147483647.5 rounds to the even 2147483648, one too many for 32 bits. Group separators are
  // accepted in text, but trailing letters refuse the whole text.
  const Want<int32_t> to32[] = {
      {Variant(2147483647.0), INT32_MAX}, {Variant(2147483647.5), {}, 6},
      {Variant(-2.5), -2},                {Variant(1e10f), {}, 6},
      {Variant(int16_t{-7}), -7},         {Variant::Date(36525.5), 36526},
      {Variant(u"1,234"), 1234},          {Variant(u"-1E3"), -1000},
      {Variant(u"12abc"), {}, 13},        {Variant::Null(), {}, 94},
  };
  for (const Want<int32_t>& w : to32) {
    SCOPED_TRACE(testing::PrintToString(w.v));
    if (w.value) EXPECT_EQ(w.v.toInt32(), *w.value);
    else EXPECT_EQ(ErrorOf([&] { w.v.toInt32(); }), w.error);
  }

  // 254.5 rounds down to the even 254 and still fits a byte.
  EXPECT_EQ(Variant(254.5).toByte(), 254);
  EXPECT_EQ(ErrorOf([] { Variant(255.5).toByte(); }), ErrOverflow);  // halves to even: 256
  EXPECT_EQ(ErrorOf([] { Variant(-1).toByte(); }), ErrOverflow);
}

TEST(Variant, ToFloatDoubleAndBool) {
  // The Single 0.1 is widened as it is, so the answer is double(0.1f) and not 0.1.
  const Want<double> toDouble[] = {
      {Variant(), 0},         {Variant(true), -1},          {Variant(0.1f), double(0.1f)},
      {Variant::Date(36525.25), 36525.25},                  {Variant(u" 1.5E2 "), 150},
      {Variant(u"&H10"), 16}, {Variant(u"1.5x"), {}, 13},   {Variant::Null(), {}, 94},
      {Variant::ErrorCode(5), {}, 13},
  };
  for (const Want<double>& w : toDouble) {
    SCOPED_TRACE(testing::PrintToString(w.v));
    if (w.value) EXPECT_EQ(w.v.toDouble(), *w.value);
    else EXPECT_EQ(ErrorOf([&] { w.v.toDouble(); }), w.error);
  }

  EXPECT_EQ(Variant(0.1).toFloat(), 0.1f);
  EXPECT_EQ(Variant(u"0.1").toFloat(), 0.1f);
  // A value beyond the range of float raises an error instead of becoming infinity.
  EXPECT_EQ(ErrorOf([] { Variant(1e300).toFloat(); }), ErrOverflow);

  // Numbers are tested against zero without rounding: 0.5 is True, although as an integer it would
  // be 0. Text may be True or False in any case, or a number.
  const Want<bool> toBool[] = {
      {Variant(), false},       {Variant(0.0), false},        {Variant(0.5), true},
      {Variant(-1), true},      {Variant(uint8_t{0}), false}, {Variant(u"true"), true},
      {Variant(u"FALSE"), false}, {Variant(u"0"), false},     {Variant(u"2"), true},
      {Variant(u"yes"), {}, 13}, {Variant(u""), {}, 13},      {Variant::Null(), {}, 94},
      {Variant::Missing(), {}, 13},
  };
  for (const Want<bool>& w : toBool) {
    SCOPED_TRACE(testing::PrintToString(w.v));
    if (w.value) EXPECT_EQ(w.v.toBool(), *w.value);
    else EXPECT_EQ(ErrorOf([&] { w.v.toBool(); }), w.error);
  }
}

TEST(Variant, ToStringWritesCStrForms) {
  Picture pic;
  // A date without a time part prints only the day, and one with day 0 only the time, so 0.5 gives
  // 12:00:00. Doubles are written with at most 15 digits.
  const Want<ustring> cases[] = {
      {Variant(), u""},
      {Variant(int16_t{-5}), u"-5"},
      {Variant(123456), u"123456"},
      {Variant(uint8_t{255}), u"255"},
      {Variant(0.1f), u"0.1"},              // 7 digits, not the double's 0.100000001490116
      {Variant(1.0 / 3), u"0.333333333333333"},
      {Variant(-0.5), u"-0.5"},
      {Variant(true), u"True"},
      {Variant(false), u"False"},
      {Variant::Date(36525), u"1999/12/31"},
      {Variant::Date(36525 + TimeSerial(9, 5, 0)), u"1999/12/31 9:05:00"},
      {Variant::Date(0.5), u"12:00:00"},
      {Variant(u"かな"), u"かな"},
      {Variant::Null(), {}, 94},
      {Variant::Missing(), {}, 13},
      {Variant(&pic), {}, 13},
      {ArrayOf({u"a"}), {}, 13},
  };
  for (const Want<ustring>& w : cases) {
    SCOPED_TRACE(testing::PrintToString(w.v));
    if (w.value) EXPECT_EQ(w.v.toString(), *w.value);
    else EXPECT_EQ(ErrorOf([&] { w.v.toString(); }), w.error);
  }
}

TEST(Variant, ObjectsAreBorrowedReferences) {
  // The Variants hold just the pointer, so pic has to outlive them.
  Picture pic;
  pic.id = 7;
  Variant v(&pic);
  Variant copy = v;
  EXPECT_EQ(copy.toObject(), &pic);
  EXPECT_EQ(copy.objectAs<Picture>()->id, 7);
  EXPECT_EQ(ErrorOf([&] { copy.objectAs<Form>(); }), ErrTypeMismatch);
  // Nothing fits any object type and gives a null pointer, not a type mismatch.
  EXPECT_EQ(Variant(static_cast<Object*>(nullptr)).objectAs<Picture>(), nullptr);
  for (const Variant& other : {Variant(), Variant::Null(), Variant(1), Variant(u"x")})
    EXPECT_EQ(ErrorOf([&] { other.toObject(); }), ErrTypeMismatch);
}

TEST(Variant, ByReferenceArraysAreFilledByTheCallee) {
  // The host hands over an empty array by reference; the callee dimensions
  // it and fills it, and the host reads the answer back.
  std::vector<Variant> args{Variant(SafeArray()), Variant(int16_t{3})};
  auto callee = [](std::vector<Variant>& a) {
    // The reference points into the vector's element, so the callee fills the caller's array
    // directly. It stays valid because the vector is not resized.
    SafeArray& out = a[0].array();
    int16_t n = a[1].toInt16();
    // With n = 3 this gives the bounds 0 to 2. ReDimPreserve below takes a new upper bound, not a
    // count, so it adds index 3 as a fourth element.
    out.ReDim(0, n - 1);
    for (int16_t i = 0; i < n; ++i) out(i) = Variant(int32_t{i * 10});
    out.ReDimPreserve(n);  // one empty element at the end
    a[1] = Variant(int16_t{0});
  };
  callee(args);
  EXPECT_EQ(args[0], ArrayOf({0, 10, 20, Variant()}));
  EXPECT_EQ(args[1], Variant(int16_t{0}));

  // A copy of a Variant holding an array is a copy of the array.
  Variant copy = args[0];
  copy.array()(0) = Variant(u"changed");
  EXPECT_EQ(args[0].array()(0), Variant(0));

  EXPECT_EQ(ErrorOf([] { Variant(1).array(); }), ErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant().array(); }), ErrTypeMismatch);
}

TEST(Variant, TypedArraysCrossAsArraysOfVariants) {
  // The lower bound 1 has to survive the crossing in both directions, which is why index 3 finds
  // the last element.
  Array<int32_t> xs = Array<int32_t>::Of({1, -2, 70000}, 1);
  SafeArray sa = ToSafeArray(xs);
  EXPECT_EQ(sa, SafeArray::Of({Variant(1), Variant(-2), Variant(70000)}, 1));
  EXPECT_EQ(FromSafeArray<int32_t>(sa), xs);
  EXPECT_EQ(FromSafeArray<double>(sa)(3), 70000.0);
  // Elements convert one by one: 70000 is no 16-bit number, "x" no number.
  EXPECT_EQ(ErrorOf([&] { FromSafeArray<int16_t>(sa); }), ErrOverflow);
  EXPECT_EQ(ErrorOf([] { FromSafeArray<int32_t>(SafeArray::Of({Variant(u"x")})); }),
            ErrTypeMismatch);
  // Elements go through the same conversions as single Variants, so True becomes the text True.
  EXPECT_EQ(FromSafeArray<ustring>(SafeArray::Of({Variant(true), Variant(2.5)})),
            Array<ustring>::Of({u"True", u"2.5"}));
  // Never dimensioned stays never dimensioned.
  EXPECT_FALSE(ToSafeArray(Array<int16_t>()).IsDimensioned());
  EXPECT_FALSE(FromSafeArray<float>(SafeArray()).IsDimensioned());
}

// Count and iteration work without dimensions, but LBound and UBound raise an error, so code that
// asks for bounds has to check IsDimensioned first.
TEST(Array, NeverDimensioned) {
  Array<int32_t> a;
  EXPECT_FALSE(a.IsDimensioned());
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.begin(), a.end());
  EXPECT_EQ(ErrorOf([&] { a.LBound(); }), ErrSubscript);
  EXPECT_EQ(ErrorOf([&] { a.UBound(); }), ErrSubscript);
  EXPECT_EQ(ErrorOf([&] { a(0); }), ErrSubscript);

  a.ReDim(1, 2);
  // Erase returns to the state before the first ReDim, not to an array with zero elements.
  a.Erase();
  EXPECT_FALSE(a.IsDimensioned());
  EXPECT_EQ(ErrorOf([&] { a.UBound(); }), ErrSubscript);
}

TEST(Array, BoundsAreChecked) {
  Array<int16_t> a(-2, 3);
  EXPECT_EQ(a.LBound(), -2);
  EXPECT_EQ(a.UBound(), 3);
  EXPECT_EQ(a.Count(), 6);
  // The extreme values guard the range check itself: LONG_MAX minus the lower bound -2 would
  // overflow a long.
  for (long i : {-3L, 4L, LONG_MIN, LONG_MAX}) {
    EXPECT_EQ(ErrorOf([&] { a(i); }), ErrSubscript) << i;
    EXPECT_EQ(ErrorOf([&] { a[i]; }), ErrSubscript) << i;
  }
  a(-2) = 5;
  a[3] = 9;
  EXPECT_EQ(a(-2), 5);
  EXPECT_EQ(a(3), 9);

  struct Dims { long lb, ub; int error; long count; };
  // An upper bound one below the lower is allowed and gives no elements, as in 5 To 4; two below
  // is refused.
  const Dims dims[] = {
      {0, 0, 0, 1},
      {5, 4, 0, 0},            // dimensioned, no elements
      {5, 3, ErrSubscript, 0},
      {0, -2, ErrSubscript, 0},
      {INT32_MIN, INT32_MIN, 0, 1},
      {0, 1L << 40, ErrSubscript, 0},  // beyond the 32-bit bounds
      {-(1L << 40), 0, ErrSubscript, 0},
  };
  for (const Dims& d : dims) {
    // A fresh array per row shows that a refused ReDim leaves it undimensioned.
    Array<uint8_t> b;
    EXPECT_EQ(ErrorOf([&] { b.ReDim(d.lb, d.ub); }), d.error) << d.lb << " To " << d.ub;
    EXPECT_EQ(b.Count(), d.count);
    EXPECT_EQ(b.IsDimensioned(), d.error == 0);
  }
  Array<uint8_t> empty(5, 4);
  // UBound is below LBound here, so a loop from one to the other runs zero times.
  EXPECT_EQ(empty.UBound(), 4);
  EXPECT_EQ(ErrorOf([&] { empty(5); }), ErrSubscript);
}

TEST(Array, ReDimAndReDimPreserve) {
  Array<ustring> a = Array<ustring>::Of({u"a", u"b", u"c"}, 1);
  Array<ustring> before = a;

  a.ReDimPreserve(5);  // grows: old elements kept, new ones empty
  EXPECT_EQ(a, Array<ustring>::Of({u"a", u"b", u"c", u"", u""}, 1));
  a.ReDimPreserve(2);  // shrinks from the top
  EXPECT_EQ(a, Array<ustring>::Of({u"a", u"b"}, 1));
  EXPECT_EQ(before, Array<ustring>::Of({u"a", u"b", u"c"}, 1));  // the copy was deep

  a.ReDim(0, 1);  // without Preserve everything starts over
  EXPECT_EQ(a, Array<ustring>::Of({u"", u""}));

  // The lower bound is 0 at this point, so an upper bound of -2 is two below it.
  EXPECT_EQ(ErrorOf([&] { a.ReDimPreserve(-2); }), ErrSubscript);
  EXPECT_EQ(a.Count(), 2);  // a refused ReDim changes nothing

  Array<double> fresh;
  fresh.ReDimPreserve(2);  // a never-dimensioned array starts at 0
  EXPECT_EQ(fresh, Array<double>::Of({0, 0, 0}));

  Array<bool> flags(1, 3);  // real bools, assignable through references
  // Binding a plain reference would not compile with the proxy objects that std::vector<bool>
  // hands out.
  bool& f = flags(2);
  f = true;
  long count = 0;
  // Each true adds 1, so a total of 1 also shows that the other two elements began as false.
  for (bool b : flags) count += b;
  EXPECT_EQ(count, 1);
}
