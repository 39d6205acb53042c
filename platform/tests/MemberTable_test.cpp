// Member tables: finding a member by DISPID and kind, preparing the
// arguments of a call, and refusing tables that contradict themselves.
#include "platform/MemberTable.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/Cp932.h"
#include "runtime/Error.h"

using platform::Args;
using platform::InvokeKind;
using platform::MemberInfo;
using platform::MemberTable;
using runtime::Variant;
using runtime::VarType;
using namespace platform::decl;

namespace {

// Runs f and hands back the number of a runtime::Error, or 0 when f returns normally. This lets a
// case table hold success and failure in one int field. Exceptions of other types are not caught
// here.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// An interface in the shape of the map control's: a get/let pair on one
// DISPID, optional by-reference parameters, an array parameter.
const MemberTable& Table() {
  // Built on the first call and kept until the program ends, so the tests share one table. The
  // order of the entries matters: the let of Mapremake stands before its get, and the lookup test
  // checks both that order and the count.
  static const MemberTable t{{
      Method(u"Command", 0x60030013,
             {In(u"cmd", vbInteger), OptRef(u"pval", vbLong, int32_t(0)),
              OptRef(u"cmdstr", vbString, u"")},
             vbInteger),
      Let(u"Mapremake", 0x68030010, In(u"v", vbInteger)),
      Get(u"Mapremake", 0x68030010, vbInteger),
      Method(u"Inmaps", 0x6003001e,
             {In(u"lsu", vbLong), Ref(u"px", ArrayOf(vbLong)), Ref(u"py", ArrayOf(vbLong)),
              In(u"w123", vbInteger), Ref(u"inm", ArrayOf(vbInteger))}),
      Method(u"Pick", 0x60030001,
             {Opt(u"v", vbVariant), Opt(u"o", vbObject), Opt(u"a", ArrayOf(vbString)),
              Opt(u"b", vbBoolean, u"True")},
             vbVariant),
  }};
  return t;
}

}  // namespace

TEST(MemberTable, FindsMembersByDispidAndKind) {
  const MemberTable& t = Table();
  // An ASSERT, because the next line dereferences the result.
  ASSERT_NE(t.Find(0x68030010, InvokeKind::PropertyLet), nullptr);
  EXPECT_EQ(t.Find(0x68030010, InvokeKind::PropertyLet)->kind, InvokeKind::PropertyLet);
  // The let and the get share DISPID 0x68030010, so the kind alone decides which one comes back.
  EXPECT_EQ(t.Find(0x68030010, InvokeKind::PropertyGet)->result, runtime::vbInteger);
  // A set of kinds takes the first declared that matches.
  EXPECT_EQ(t.Find(0x68030010, InvokeKind::PropertyGet | InvokeKind::PropertyLet)->kind,
            InvokeKind::PropertyLet);
  // The DISPID exists, but neither of its members is a method. Both parts of the key must match.
  EXPECT_EQ(t.Find(0x68030010, InvokeKind::Method), nullptr);
  // A caller may ask for a method or a get in one lookup. Command is declared as a method and is
  // found by that half of the set.
  EXPECT_EQ(t.Find(0x60030013, InvokeKind::Method | InvokeKind::PropertyGet)->name, u"Command");
  EXPECT_EQ(t.Find(0x60030099, InvokeKind::Method), nullptr);
  // A let and a get on one DISPID count as two members. Index 2 is the get, after Command at 0 and
  // the let at 1.
  EXPECT_EQ(t.Members().size(), 5u);
  EXPECT_EQ(t.Members()[2].name, u"Mapremake");  // declaration order kept
}

TEST(MemberTable, ConvertsArgumentsToTheirParameterTypes) {
  struct Case {
    VarType type;
    Variant in;
    Variant out;  // Empty when error is set
    int error;
  };
  // A typed null pointer makes a Variant that holds an object reference to nothing. That is not
  // the same as an Empty Variant: in the rows below vbObject takes the first and refuses the
  // second with a type mismatch.
  runtime::Object* none = nullptr;
  // The rows sit on the edges of each type. 32768 is one past the largest 16-bit Integer and 256
  // one past the largest Byte, so both overflow, while True becomes -1 and Empty becomes 0. Text
  // is read as a number with its blanks ignored and "&H" taken as hexadecimal, so "&H10" gives 16.
  const Case cases[] = {
      {runtime::vbInteger, Variant(5), Variant(int16_t(5)), 0},
      {runtime::vbInteger, Variant(2.5), Variant(int16_t(2)), 0},  // halves to even
      {runtime::vbInteger, Variant(3.5f), Variant(int16_t(4)), 0},
      {runtime::vbInteger, Variant(u" 12 "), Variant(int16_t(12)), 0},
      {runtime::vbInteger, Variant(true), Variant(int16_t(-1)), 0},
      {runtime::vbInteger, Variant(), Variant(int16_t(0)), 0},
      {runtime::vbInteger, Variant(32768), {}, runtime::ErrOverflow},
      {runtime::vbInteger, Variant(u"abc"), {}, runtime::ErrTypeMismatch},
      {runtime::vbInteger, Variant::Null(), {}, runtime::ErrInvalidUseOfNull},
      {runtime::vbLong, Variant(int16_t(-7)), Variant(int32_t(-7)), 0},
      {runtime::vbLong, Variant(u"&H10"), Variant(int32_t(16)), 0},
      {runtime::vbByte, Variant(256), {}, runtime::ErrOverflow},
      {runtime::vbSingle, Variant(0.1), Variant(0.1f), 0},
      {runtime::vbDouble, Variant(u"1.25"), Variant(1.25), 0},
      {runtime::vbBoolean, Variant(u"true"), Variant(true), 0},
      {runtime::vbBoolean, Variant(0), Variant(false), 0},
      {runtime::vbString, Variant(int16_t(5)), Variant(u"5"), 0},
      {runtime::vbString, Variant(true), Variant(u"True"), 0},
      {runtime::vbObject, Variant(none), Variant(none), 0},
      {runtime::vbObject, Variant(), {}, runtime::ErrTypeMismatch},
      {runtime::vbObject, Variant(u"pic"), {}, runtime::ErrTypeMismatch},
      {runtime::vbVariant, Variant(u"any"), Variant(u"any"), 0},
      {platform::ArrayOf(runtime::vbLong), Variant(runtime::SafeArray::Of({Variant(u"x")})),
       Variant(runtime::SafeArray::Of({Variant(u"x")})), 0},  // elements untouched
      {platform::ArrayOf(runtime::vbLong), Variant(5), {}, runtime::ErrTypeMismatch},
  };
  for (const Case& c : cases) {
    // Coerce changes its argument in place, so it works on a copy and the row stays intact for the
    // failure message.
    Variant v = c.in;
    const int err = ErrorOf([&] { MemberTable::Coerce(v, c.type); });
    EXPECT_EQ(err, c.error) << ::testing::PrintToString(c.in) << " as " << c.type;
    // After an error the content of v is left unchecked, so no row promises what a failed
    // conversion leaves behind.
    if (!c.error) {
      EXPECT_EQ(v, c.out) << ::testing::PrintToString(c.in) << " as " << c.type;
    }
  }
}

TEST(MemberTable, PreparesCountsAndDefaults) {
  const MemberTable& t = Table();
  const MemberInfo& command = *t.Find(0x60030013, InvokeKind::Method);
  const MemberInfo& pick = *t.Find(0x60030001, InvokeKind::Method);
  // For a call that succeeds, out has one entry per declared parameter, however few arguments went
  // in.
  struct Case {
    const MemberInfo* m;
    Args in;
    Args out;
    int error;
  };
  runtime::Object* none = nullptr;
  // Leaving out a required argument gives two different errors: an empty list is a wrong count,
  // while a Missing placeholder in its position is "not optional". Four arguments for the three
  // parameters of Command is a wrong count too. A Missing in the middle is filled as if it had
  // been left off the end, so pval becomes 0 and the string after it keeps its place.
  const Case cases[] = {
      {&command, {Variant(3)}, {Variant(int16_t(3)), Variant(0), Variant(u"")}, 0},
      {&command,
       {Variant(int16_t(3)), Variant::Missing(), Variant(u"s")},
       {Variant(int16_t(3)), Variant(0), Variant(u"s")},
       0},
      {&command, {}, {}, runtime::ErrWrongArgCount},
      {&command, {Variant(1), Variant(2), Variant(u""), Variant(4)}, {}, runtime::ErrWrongArgCount},
      {&command, {Variant::Missing()}, {}, runtime::ErrArgNotOptional},
      // A Variant stays Missing; other types take their zero or default.
      {&pick,
       {},
       {Variant::Missing(), Variant(none), Variant(runtime::SafeArray()), Variant(true)},
       0},
  };
  for (const Case& c : cases) {
    Args args = c.in;
    // Prepare works on the list in place: it appends the omitted optional arguments and converts
    // the given ones, as with Variant(3) becoming a 16-bit 3.
    const int err = ErrorOf([&] { MemberTable::Prepare(*c.m, args); });
    EXPECT_EQ(err, c.error) << ::testing::PrintToString(c.in);
    if (!c.error) {
      EXPECT_EQ(args, c.out);
    }
  }
}

TEST(MemberTable, EventTablesGoByDispidNotPosition) {
  // The DISPIDs run 1, 22, 5, neither sorted nor dense, so a lookup by index or one that relied on
  // sorted entries would fail here. Events are looked up under the Method kind.
  const MemberTable events{{
      Event(u"ItemChange", 1, {In(u"sxno", vbInteger)}),
      Event(u"FileEvent", 22, {Ref(u"param", ArrayOf(vbLong))}),
      Event(u"SetMapremake", 5, {Ref(u"dd", vbInteger)}),
  }};
  EXPECT_EQ(events.Find(22, InvokeKind::Method)->name, u"FileEvent");
  EXPECT_EQ(events.Find(5, InvokeKind::Method)->name, u"SetMapremake");
  // The table has three entries but no DISPID 2, so a position taken for a DISPID would wrongly
  // find something.
  EXPECT_EQ(events.Find(2, InvokeKind::Method), nullptr);
  EXPECT_TRUE(events.Members()[1].params[0].byRef);
}

TEST(MemberTable, RefusesTablesThatContradictThemselves) {
  // Let supplies the value parameter itself, so the malformed member has to be made by clearing
  // the list afterwards.
  MemberInfo letWithoutValue = Let(u"Bad", 0x68030000, In(u"v", vbLong));
  letWithoutValue.params.clear();
  MemberInfo badType = Method(u"Bad", 1, {In(u"d", runtime::vbDate)});
  // Each row breaks one rule: two gets on one DISPID, a required parameter after an optional one,
  // a let with no value to assign, and a parameter type that the table does not take.
  const std::vector<std::vector<MemberInfo>> bad = {
      {Get(u"A", 1, vbLong), Get(u"B", 1, vbLong)},
      {Method(u"A", 1, {Opt(u"x", vbLong), In(u"y", vbLong)})},
      {letWithoutValue},
      {badType},
  };
  // The check happens in the constructor, so a contradictory table never comes into being and Find
  // need not look for these cases.
  for (const auto& members : bad)
    EXPECT_EQ(ErrorOf([&] { MemberTable t(members); }), runtime::ErrInvalidCall)
        << runtime::ToUtf8(members[0].name);
}
