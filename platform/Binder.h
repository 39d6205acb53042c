#pragma once
// Binder: a dispatch interface declared once, one row per member and one
// per event, and everything both sides need derived from those rows: the
// member table and handlers of the control, the typed calls of the host's
// proxy, the host's event sink with one virtual function per event, and
// typed raising of events inside the control.
//
// A row gives a member's name, its DISPID and its C++ signature with the
// parameter names. The signature says what the interface carries:
//   T, const T&       by value
//   T&                by reference: the callee's new value goes back
//   U*                an Object (U derived from runtime::Object). Objects
//                     always travel by reference on these interfaces; the
//                     pointer reaches the other side as a value (U*& also
//                     brings back the object the other side left in the slot)
//   Opt<T>, Opt<T&>   optional: left out or passed as Variant::Missing(), it
//                     takes the row's default (Opt<int16_t, 5>) or its type's
//                     zero (0, "", False, Nothing, an undimensioned array);
//                     a Variant stays Missing
// and the types: int16_t Integer, int32_t Long, uint8_t Byte, float Single,
// double Double, bool Boolean (16-bit on the wire, True = -1), ustring
// String, runtime::Variant Variant, runtime::Array<E> a one-dimensional
// array of E (always by reference; the callee sizes it), void no result.
//
// An interface is two list macros of rows:
//   #define ZARVO_XX_MEMBERS(METHOD, PROP, GET, LET)
//     METHOD(Name, DISPID, Result, (params))
//     PROP(Name, DISPID, (value))          a get/let pair on one DISPID: the
//                                          slots "let Name", then "get Name";
//                                          proxy Name() and setName(v)
//     GET(Name, DISPID, Result)            a property that is only read
//     LET(Call, Name, DISPID, (value))     a property that is only written;
//                                          the proxy's call is Call(v)
//   #define ZARVO_XX_EVENTS(EVENT)
//     EVENT(Name, DISPID, (params))
// (comments inside the rows as /* */), and ZARVO_INTERFACE(ZarvoXx,
// ZARVO_XX_MEMBERS, ZARVO_XX_EVENTS) in a namespace derives:
//   ZarvoXxMember::Name, ZarvoXxEvent::Name   the rows as types
//   ZarvoXxDispId::Name, ZarvoXxEventId::Name the DISPIDs
//   ZarvoXxMemberList(), ZarvoXxEventList()   the interface as MemberInfo
//                                             lists, slots in row order
// Rows name their types as the declaring namespace sees them; ustring is
// runtime::ustring in every expansion.
//
// Control side: a class derived from ControlObject binds every slot to one
// of its member functions, or to a member function of an object it reaches
// through a getter, and raises events by row:
//   using B = platform::Bindings<MyControl>;
//   platform::BindTable(ZarvoXxMemberList(), {
//       B::Bind<ZarvoXxMember::Init1, &MyControl::Init1>(),
//       B::Bind<ZarvoXxMember::Inmap1, &MyControl::hub, &Hub::Inmap1>(), ...});
//   Raise<ZarvoXxEvent::ItemChange>(sxno, Itemno, ...);
// The handler's parameters need not copy the row's: each argument, already
// checked and converted to the row's type by the member table (errors 450,
// 449, 13, 6), reaches the handler as the handler's own parameter type by
// the runtime's conversions (so an Integer row parameter may reach a bool
// as CBool would make it, a Single an int16_t as CInt would). A handler's
// non-const reference parameter must be a by-reference parameter of the
// row with the same type; its value goes back when the handler returns
// normally. A parameter of type U& (U a window object) is the object itself:
// Nothing there is error 91. runtime::Variant& and runtime::SafeArray& bind
// to the argument's slot itself (no copies). A handler taking Args& gets
// the prepared arguments as they are. These are checked when the table is
// built (a compile error for a mismatched handler).
//
// Host side: ZARVO_PROXY_CALLS(ZarvoXxMember, ZARVO_XX_MEMBERS) inside a
// class derived from ControlProxy makes one call per slot; ZARVO_EVENT_SINK(
// Events, ZARVO_XX_EVENTS) inside a class derived from EventSink makes one
// virtual function per event (the row's parameter list as written, a body
// that leaves every value alone) and the OnEvent that calls them by DISPID.
//
// How a call or a raise passes its arguments (both sides alike): trailing
// optional parameters may be left out; a runtime::Variant goes as it is
// (Variant::Missing() leaves an optional one out); for a by-reference
// parameter a variable of exactly the parameter's type is passed by
// reference and gets the new value when the call succeeds (a raise keeps
// its value when a handler's answer does not convert); any other argument
// is converted to the parameter's type as a C++ call would convert it and
// passed by value. A variable of another type for a by-reference parameter
// is a compile error, as its answer could not come back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Dispatch.h"
#include "platform/MemberTable.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {

// An optional parameter in a row (see above); never made, only named.
template <class T, auto... Default>
struct Opt {
  static_assert(sizeof...(Default) <= 1, "an optional parameter has one default at most");
};

namespace binder {

// ---- What a row's signature says ---------------------------------------------

template <class T>
inline constexpr bool kIsObjectPointer =
    std::is_pointer_v<T> &&
    std::is_base_of_v<runtime::Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class T>
inline constexpr bool kIsArray = dispatch_detail::IsArray<T>::value;

// The interface type of a C++ value type.
template <class T>
constexpr runtime::VarType WireType() {
  if constexpr (std::is_same_v<T, int16_t>) return runtime::vbInteger;
  else if constexpr (std::is_same_v<T, int32_t>) return runtime::vbLong;
  else if constexpr (std::is_same_v<T, uint8_t>) return runtime::vbByte;
  else if constexpr (std::is_same_v<T, float>) return runtime::vbSingle;
  else if constexpr (std::is_same_v<T, double>) return runtime::vbDouble;
  else if constexpr (std::is_same_v<T, bool>) return runtime::vbBoolean;
  else if constexpr (std::is_same_v<T, runtime::ustring>) return runtime::vbString;
  else if constexpr (std::is_same_v<T, runtime::Variant>) return runtime::vbVariant;
  else if constexpr (kIsObjectPointer<T>) return runtime::vbObject;
  else if constexpr (kIsArray<T>)
    return ArrayOf(WireType<typename dispatch_detail::IsArray<T>::Element>());
  else static_assert(sizeof(T) == 0, "this C++ type has no interface type");
}

template <class T>
constexpr runtime::VarType ResultType() {
  if constexpr (std::is_void_v<T>) return runtime::vbEmpty;
  else return WireType<std::remove_cvref_t<T>>();
}

template <class P>
struct OptOf {
  static constexpr bool optional = false;
  using Type = P;
  static runtime::Variant Default() { return {}; }
};
template <class T, auto... D>
struct OptOf<Opt<T, D...>> {
  static constexpr bool optional = true;
  using Type = T;
  static runtime::Variant Default() {
    if constexpr (sizeof...(D) == 0) return {};
    else return ToVariant(std::remove_cvref_t<T>(D...));
  }
};

// One parameter of a row, P as written there.
template <class P>
struct Param {
  using Type = typename OptOf<P>::Type;
  using Value = std::remove_cvref_t<Type>;
  static constexpr bool optional = OptOf<P>::optional;
  static constexpr bool writesBack =
      std::is_lvalue_reference_v<Type> && !std::is_const_v<std::remove_reference_t<Type>>;
  static constexpr bool byRef = writesBack || kIsObjectPointer<Value>;
  static constexpr runtime::VarType type = WireType<Value>();
  static_assert(!kIsArray<Value> || writesBack, "an array parameter is always by reference (T&)");
};

template <class S>
struct Sig;
template <class R, class... P>
struct Sig<R(P...)> {
  using Result = std::remove_cvref_t<R>;
  using Params = std::tuple<P...>;
  static constexpr std::size_t arity = sizeof...(P);
  static constexpr std::size_t required = [] {
    constexpr bool optional[] = {Param<P>::optional..., false};
    std::size_t n = 0;
    while (n < arity && !optional[n]) ++n;
    return n;
  }();
  static constexpr bool optionalLast = [] {
    constexpr bool optional[] = {Param<P>::optional..., true};
    for (std::size_t i = required; i < arity; ++i)
      if (!optional[i]) return false;
    return true;
  }();
};

template <class Row, std::size_t I>
using RowParam = Param<std::tuple_element_t<I, typename Sig<typename Row::Signature>::Params>>;

// The value type of a let's signature (the result of its get).
template <class S>
struct LetOf;
template <class T>
struct LetOf<void(T)> {
  using Value = std::remove_cvref_t<T>;
};
template <class S>
using LetValue = typename LetOf<S>::Value;

// ---- Parameter names from a row's text ----------------------------------------

constexpr bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Piece index of a parameter text "(T a, U<x, y> b)" (commas inside
// brackets do not part pieces); count gets the number of pieces.
constexpr std::string_view Piece(std::string_view text, std::size_t index, std::size_t& count) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = Trim(text.substr(1, text.size() - 2));
  count = 0;
  std::string_view found;
  if (text.empty()) return found;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ',';
    if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
    if (c == '>' || c == ')' || c == ']' || c == '}') --depth;
    if (c != ',' || depth != 0) continue;
    if (count == index) found = Trim(text.substr(start, i - start));
    ++count;
    start = i + 1;
  }
  return found;
}

// The name of parameter index: the last word of its piece.
constexpr std::string_view NameAt(std::string_view text, std::size_t index) {
  std::size_t count = 0;
  const std::string_view p = Piece(text, index, count);
  std::size_t b = p.size();
  while (b > 0 && IsNameChar(p[b - 1])) --b;
  return p.substr(b);
}

// True when the text names arity parameters, each with a type and a name.
constexpr bool NamesFit(std::string_view text, std::size_t arity) {
  std::size_t count = 0;
  Piece(text, 0, count);
  if (count != arity) return false;
  for (std::size_t i = 0; i < arity; ++i) {
    std::size_t n = 0;
    const std::string_view p = Piece(text, i, n);
    const std::string_view name = NameAt(text, i);
    if (name.empty() || name.size() == p.size() || (name[0] >= '0' && name[0] <= '9')) return false;
  }
  return true;
}

runtime::ustring Widen(std::string_view ascii);

// ---- The interface as data ------------------------------------------------------

template <class Row, std::size_t I>
ParamInfo ParamInfoOf() {
  using P = RowParam<Row, I>;
  return {Widen(NameAt(Row::params, I)), P::type, P::byRef, P::optional,
          OptOf<std::tuple_element_t<I, typename Sig<typename Row::Signature>::Params>>::Default()};
}

template <class Row>
MemberInfo MemberOf() {
  using S = Sig<typename Row::Signature>;
  MemberInfo m;
  m.name = Widen(Row::name);
  m.id = Row::id;
  m.kind = Row::kind;
  m.result = ResultType<typename S::Result>();
  m.params.reserve(S::arity);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (m.params.push_back(ParamInfoOf<Row, I>()), ...);
  }(std::make_index_sequence<S::arity>{});
  return m;
}

// ---- Passing arguments (proxy calls and raised events) -------------------------

template <class P, class A>
inline constexpr bool kByRefVariable =
    Param<P>::writesBack && std::is_lvalue_reference_v<A> &&
    !std::is_const_v<std::remove_reference_t<A>>;

// A by-reference parameter given a variable of its own type (or a Variant).
template <class P, class A>
inline constexpr bool kBindsBack =
    kByRefVariable<P, A> && (std::is_same_v<std::remove_cvref_t<A>, typename Param<P>::Value> ||
                             std::is_same_v<std::remove_cvref_t<A>, runtime::Variant>);

template <class V>
runtime::Variant Wire(V&& v) {
  if constexpr (std::is_same_v<std::remove_cvref_t<V>, runtime::ustring> &&
                !std::is_lvalue_reference_v<V>)
    return runtime::Variant(std::move(v));
  else
    return ToVariant(v);
}

template <class P, class A>
runtime::Variant ToWire(A&& a) {
  using V = typename Param<P>::Value;
  using AV = std::remove_cvref_t<A>;
  static_assert(!kByRefVariable<P, A> || kBindsBack<P, A>,
                "by-reference argument type mismatch: pass a variable of the parameter's own "
                "type, or a value");
  if constexpr (std::is_same_v<AV, runtime::Variant> || std::is_same_v<AV, V>) {
    return Wire(std::forward<A>(a));
  } else {
    V v = std::forward<A>(a);  // as a call would convert it
    return Wire(std::move(v));
  }
}

template <class P, class A>
void FromWire(const runtime::Variant& slot, A&& a, bool lenient) {
  if constexpr (kBindsBack<P, A>) {
    using AV = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<AV, runtime::Variant>) {
      a = slot;
    } else if (!lenient) {
      a = FromVariant<AV>(slot);
    } else {
      try {
        a = FromVariant<AV>(slot);
      } catch (const runtime::Error&) {
      }
    }
  }
}

template <class Row, std::size_t... I, class... A>
Args Pack(std::index_sequence<I...>, A&&... a) {
  Args args;
  args.reserve(sizeof...(A));
  (args.push_back(ToWire<std::tuple_element_t<I, typename Sig<typename Row::Signature>::Params>>(
       std::forward<A>(a))),
   ...);
  return args;
}

template <class Row, std::size_t... I, class... A>
void Unpack([[maybe_unused]] const Args& args, [[maybe_unused]] bool lenient,
            std::index_sequence<I...>, A&&... a) {
  (FromWire<std::tuple_element_t<I, typename Sig<typename Row::Signature>::Params>>(
       args[I], std::forward<A>(a), lenient),
   ...);
}

template <class Row, class... A>
void CheckCount() {
  using S = Sig<typename Row::Signature>;
  static_assert(sizeof...(A) <= S::arity, "too many arguments for this member");
  static_assert(sizeof...(A) >= S::required, "a required argument is missing");
}

// ---- Running a handler on prepared arguments ------------------------------------

template <class F>
struct MemberFn;
template <class R, class C, class... P>
struct MemberFn<R (C::*)(P...)> {
  using Result = R;
  using Params = std::tuple<P...>;
  static constexpr std::size_t arity = sizeof...(P);
};
template <class R, class C, class... P>
struct MemberFn<R (C::*)(P...) const> : MemberFn<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MemberFn<R (C::*)(P...) noexcept> : MemberFn<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MemberFn<R (C::*)(P...) const noexcept> : MemberFn<R (C::*)(P...)> {};

template <class Params>
struct TakesArgs : std::false_type {};
template <>
struct TakesArgs<std::tuple<Args&>> : std::true_type {};
// A handler that takes the prepared arguments as they are.
template <auto F>
inline constexpr bool kTakesArgs = TakesArgs<typename MemberFn<decltype(F)>::Params>::value;

// One argument as a handler's parameter of type H takes it.
template <class H>
class Hold {
  using V = std::remove_cvref_t<H>;
  static constexpr bool kWrites =
      std::is_lvalue_reference_v<H> && !std::is_const_v<std::remove_reference_t<H>>;
  // Bound to the slot itself.
  static constexpr bool kInPlace = std::is_lvalue_reference_v<H> &&
                                   (std::is_same_v<V, runtime::Variant> ||
                                    std::is_same_v<V, runtime::SafeArray>);
  // A window object itself, never Nothing.
  static constexpr bool kObject =
      std::is_lvalue_reference_v<H> && std::is_base_of_v<runtime::Object, V>;
  using Stored = std::conditional_t<kInPlace || kObject, V*, V>;

 public:
  static constexpr bool writesBack = kWrites && !kInPlace && !kObject;

  Hold(runtime::Variant& slot, std::string_view names, std::size_t index)
      : v_(Take(slot, names, index)) {}

  H get() {
    if constexpr (kInPlace || kObject) return *v_;
    else if constexpr (std::is_reference_v<H>) return v_;
    else return std::move(v_);  // each argument is taken once
  }
  void back(runtime::Variant& slot) {
    if constexpr (writesBack) slot = Wire(std::move(v_));
  }

 private:
  static Stored Take(runtime::Variant& slot, std::string_view names, std::size_t index) {
    if constexpr (std::is_same_v<V, runtime::Variant> && kInPlace) {
      return &slot;
    } else if constexpr (kInPlace) {
      return &slot.array();
    } else if constexpr (kObject) {
      V* p = slot.objectAs<V>();
      if (!p) throw runtime::Error(runtime::ErrObjectNotSet, std::string(NameAt(names, index)));
      return p;
    } else {
      return FromVariant<V>(slot);
    }
  }
  Stored v_;
};

// Calls F on obj with the arguments as F's parameters take them, then
// copies the by-reference values back. Answers F's result as a Variant.
template <auto F, class Obj>
runtime::Variant Apply(Obj& obj, Args& args, std::string_view names) {
  using M = MemberFn<decltype(F)>;
  using R = typename M::Result;
  if constexpr (kTakesArgs<F>) {
    if constexpr (std::is_void_v<R>) {
      (obj.*F)(args);
      return {};
    } else {
      return ToVariant((obj.*F)(args));
    }
  } else {
    return [&]<std::size_t... I>(std::index_sequence<I...>) -> runtime::Variant {
      std::tuple<Hold<std::tuple_element_t<I, typename M::Params>>...> held{
          Hold<std::tuple_element_t<I, typename M::Params>>(args[I], names, I)...};
      if constexpr (std::is_void_v<R>) {
        (obj.*F)(std::get<I>(held).get()...);
        (std::get<I>(held).back(args[I]), ...);
        return {};
      } else {
        decltype(auto) r = (obj.*F)(std::get<I>(held).get()...);
        (std::get<I>(held).back(args[I]), ...);
        return ToVariant(r);
      }
    }(std::make_index_sequence<M::arity>{});
  }
}

// Whether handler F may serve Row (see the header's rules).
template <class Row, auto F>
constexpr void CheckHandler() {
  if constexpr (!kTakesArgs<F>) {
    using M = MemberFn<decltype(F)>;
    using S = Sig<typename Row::Signature>;
    static_assert(M::arity == S::arity, "the handler does not take the row's parameters");
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      static_assert(
          ((!Hold<std::tuple_element_t<I, typename M::Params>>::writesBack ||
            (RowParam<Row, I>::writesBack &&
             std::is_same_v<std::remove_cvref_t<std::tuple_element_t<I, typename M::Params>>,
                            typename RowParam<Row, I>::Value>)) &&
           ...),
          "a handler's reference parameter must be a by-reference parameter of the row with "
          "the same type");
    }(std::make_index_sequence<M::arity>{});
  }
}

}  // namespace binder

// ---- Control side ---------------------------------------------------------------

// Binds rows to handlers of control class C; with a Scope, every call runs
// inside a Scope made from the control (made before the handler is reached,
// ended after its values went back).
template <class C, class Scope = void>
struct Bindings {
  // The slot of Row served by member function F of C, or by member function
  // F of the object that C's getter G answers (Bind<Row, G, F>).
  template <class Row, auto... F>
  static MemberInfo Bind() {
    static_assert(sizeof...(F) == 1 || sizeof...(F) == 2, "Bind<Row, F> or Bind<Row, getter, F>");
    // The handler is the last; a getter only answers the object it runs on.
    binder::CheckHandler<Row, std::get<sizeof...(F) - 1>(std::tuple{F...})>();
    MemberInfo m = binder::MemberOf<Row>();
    m.handler = &Handler<Row, F...>;
    return m;
  }

 private:
  template <class Row, auto... F>
  static runtime::Variant Handler(ControlObject& self, Args& args) {
    C& c = static_cast<C&>(self);
    if constexpr (std::is_void_v<Scope>) {
      return Run<Row, F...>(c, args);
    } else {
      Scope scope(c);
      return Run<Row, F...>(c, args);
    }
  }
  template <class Row, auto F>
  static runtime::Variant Run(C& c, Args& args) {
    return binder::Apply<F>(c, args, Row::params);
  }
  template <class Row, auto G, auto F>
  static runtime::Variant Run(C& c, Args& args) {
    return binder::Apply<F>((c.*G)(), args, Row::params);
  }
};

// The member table of a control: every slot of the declared interface (in
// its order) with the handler bound to it. A slot without a handler, a
// handler bound twice or for a slot the interface does not have is a
// mistake of the control's build: error 51 naming it.
MemberTable BindTable(std::vector<MemberInfo> declared, std::vector<MemberInfo> bound);

template <class Row, class... A>
int32_t ControlObject::Raise(A&&... a) {
  static_assert(sizeof...(A) == binder::Sig<typename Row::Signature>::arity,
                "an event is raised with every parameter");
  if (sinks_.empty()) return 0;
  Args args = binder::Pack<Row>(std::index_sequence_for<A...>{}, std::forward<A>(a)...);
  const int32_t err = RaiseEvent(Row::id, args);
  binder::Unpack<Row>(args, true, std::index_sequence_for<A...>{}, std::forward<A>(a)...);
  return err;
}

// ---- Host side -------------------------------------------------------------------

// Calls the member of Row on object (error 91 when there is none) and
// answers its result; throws runtime::Error when it fails, and then no
// by-reference value comes back.
template <class Row, class... A>
typename binder::Sig<typename Row::Signature>::Result CallRow(DispatchObject* object, A&&... a) {
  using R = typename binder::Sig<typename Row::Signature>::Result;
  binder::CheckCount<Row, A...>();
  if (!object) throw runtime::Error(runtime::ErrObjectNotSet);
  Args args = binder::Pack<Row>(std::index_sequence_for<A...>{}, std::forward<A>(a)...);
  runtime::Variant r = Invoke(*object, Row::id, Row::kind, args);
  binder::Unpack<Row>(args, false, std::index_sequence_for<A...>{}, std::forward<A>(a)...);
  if constexpr (!std::is_void_v<R>) return FromVariant<R>(r);
}

// Delivers one event to member function F of a sink: the arguments as F's
// parameters take them (too few: error 450), by-reference values back
// when F returns normally.
template <auto F, class Sink>
void Deliver(Sink& sink, Args& args) {
  if (args.size() < binder::MemberFn<decltype(F)>::arity)
    throw runtime::Error(runtime::ErrWrongArgCount);
  binder::Apply<F>(sink, args, {});
}

}  // namespace platform

// ---- The expansions of rows -------------------------------------------------------

// One row as a type: its DISPID, kind, wire name, parameter text and
// signature.
#define ZARVO_ROW_(Struct, Text, Id, Kind, R, P)                                            \
  struct Struct {                                                                            \
    static constexpr ::platform::DispId id = Id;                                             \
    static constexpr ::platform::InvokeKind kind = ::platform::InvokeKind::Kind;             \
    static constexpr std::string_view name = Text;                                           \
    static constexpr std::string_view params = #P;                                           \
    using Signature = R P;                                                                   \
    static_assert(::platform::binder::NamesFit(params,                                       \
                                               ::platform::binder::Sig<Signature>::arity),   \
                  Text ": every parameter needs a type and a name");                         \
    static_assert(::platform::binder::Sig<Signature>::optionalLast,                          \
                  Text ": optional parameters come last");                                   \
  };

#define ZARVO_ROW_METHOD(Name, Id, R, P) ZARVO_ROW_(Name, #Name, Id, Method, R, P)
#define ZARVO_ROW_LET(Call, Name, Id, P)                                                    \
  ZARVO_ROW_(Call, #Name, Id, PropertyLet, void, P)                                          \
  static_assert(::platform::binder::Sig<void P>::arity == 1, #Name ": a let takes one value");
#define ZARVO_ROW_GET(Name, Id, R) ZARVO_ROW_(Name, #Name, Id, PropertyGet, R, ())
#define ZARVO_ROW_PROP(Name, Id, P)                                                         \
  ZARVO_ROW_LET(set##Name, Name, Id, P)                                                      \
  ZARVO_ROW_GET(Name, Id, ::platform::binder::LetValue<void P>)
#define ZARVO_ROW_EVENT(Name, Id, P) ZARVO_ROW_(Name, #Name, Id, Method, void, P)

#define ZARVO_ID_METHOD(Name, Id, R, P) static constexpr ::platform::DispId Name = Id;
#define ZARVO_ID_PROP(Name, Id, P) static constexpr ::platform::DispId Name = Id;
#define ZARVO_ID_GET(Name, Id, R) static constexpr ::platform::DispId Name = Id;
#define ZARVO_ID_LET(Call, Name, Id, P) static constexpr ::platform::DispId Name = Id;
#define ZARVO_ID_EVENT(Name, Id, P) static constexpr ::platform::DispId Name = Id;

#define ZARVO_INFO_METHOD(Name, Id, R, P) ::platform::binder::MemberOf<Rows::Name>(),
#define ZARVO_INFO_PROP(Name, Id, P) \
  ::platform::binder::MemberOf<Rows::set##Name>(), ::platform::binder::MemberOf<Rows::Name>(),
#define ZARVO_INFO_GET(Name, Id, R) ::platform::binder::MemberOf<Rows::Name>(),
#define ZARVO_INFO_LET(Call, Name, Id, P) ::platform::binder::MemberOf<Rows::Call>(),
#define ZARVO_INFO_EVENT(Name, Id, P) ::platform::binder::MemberOf<Rows::Name>(),

// The rows of an interface and what is derived from them as data (see the
// header's comment).
#define ZARVO_INTERFACE(Prefix, MEMBERS, EVENTS)                                             \
  struct Prefix##Member {                                                                    \
    using ustring = ::runtime::ustring;                                                      \
    MEMBERS(ZARVO_ROW_METHOD, ZARVO_ROW_PROP, ZARVO_ROW_GET, ZARVO_ROW_LET)                  \
  };                                                                                         \
  struct Prefix##Event {                                                                     \
    using ustring = ::runtime::ustring;                                                      \
    EVENTS(ZARVO_ROW_EVENT)                                                                  \
  };                                                                                         \
  struct Prefix##DispId {                                                                    \
    MEMBERS(ZARVO_ID_METHOD, ZARVO_ID_PROP, ZARVO_ID_GET, ZARVO_ID_LET)                      \
  };                                                                                         \
  struct Prefix##EventId {                                                                   \
    EVENTS(ZARVO_ID_EVENT)                                                                   \
  };                                                                                         \
  inline std::vector<::platform::MemberInfo> Prefix##MemberList() {                          \
    using Rows = Prefix##Member;                                                             \
    return {MEMBERS(ZARVO_INFO_METHOD, ZARVO_INFO_PROP, ZARVO_INFO_GET, ZARVO_INFO_LET)};    \
  }                                                                                          \
  inline std::vector<::platform::MemberInfo> Prefix##EventList() {                           \
    using Rows = Prefix##Event;                                                              \
    return {EVENTS(ZARVO_INFO_EVENT)};                                                       \
  }                                                                                          \
  static_assert(true, "")

// The proxy's calls: one per slot, named as the rows say.
#define ZARVO_PROXY_CALL_(Call)                                                               \
  template <class... A>                                                                      \
  decltype(auto) Call(A&&... a) {                                                            \
    return ::platform::CallRow<ZarvoProxyRows::Call>(this->object(), std::forward<A>(a)...); \
  }
#define ZARVO_PROXY_METHOD(Name, Id, R, P) ZARVO_PROXY_CALL_(Name)
#define ZARVO_PROXY_PROP(Name, Id, P) ZARVO_PROXY_CALL_(Name) ZARVO_PROXY_CALL_(set##Name)
#define ZARVO_PROXY_GET(Name, Id, R) ZARVO_PROXY_CALL_(Name)
#define ZARVO_PROXY_LET(Call, Name, Id, P) ZARVO_PROXY_CALL_(Call)
#define ZARVO_PROXY_CALLS(Rows, MEMBERS) \
  using ZarvoProxyRows = Rows;           \
  MEMBERS(ZARVO_PROXY_METHOD, ZARVO_PROXY_PROP, ZARVO_PROXY_GET, ZARVO_PROXY_LET)

// The host's sink: a virtual function per event that leaves every value
// alone, and OnEvent calling them by DISPID (other DISPIDs are left alone).
#define ZARVO_SINK_EVENT_(Name, Id, P) virtual void Name P {}
#define ZARVO_SINK_CASE_(Name, Id, P) \
  case Id:                            \
    ::platform::Deliver<&ZarvoSinkClass::Name>(*this, args);        \
    return;
#define ZARVO_EVENT_SINK(Class, EVENTS)                                 \
  using ZarvoSinkClass = Class;                                         \
  EVENTS(ZARVO_SINK_EVENT_)                                             \
  void OnEvent(::platform::DispId id, ::platform::Args& args) override { \
    switch (id) {                                                       \
      EVENTS(ZARVO_SINK_CASE_)                                          \
      default:                                                          \
        return;                                                         \
    }                                                                   \
  }

// Control side: an inner object's events declared by the rows, one virtual
// function per row as the host's sink has it (EVENTS(ZARVO_EVENT_VIRTUAL)
// inside the events class), and the facade's relays made from the same rows:
// ZARVO_EVENT_RELAYS(Relays, XxEvent, EVENTS) declares struct Relays, whose
// Relays::Over<Base> derives Base (an events class of those virtuals with a
// member template Relay<Row>(args...)) and overrides every row's function
// to call Base::Relay<Row> with its arguments as they came (by-reference
// ones as references, so that answers go back).
#define ZARVO_EVENT_VIRTUAL(Name, Id, P) ZARVO_SINK_EVENT_(Name, Id, P)
#define ZARVO_RELAY_LAYER_(Name, Id, P)                                               \
  template <class Base, class Sig = typename Rows::Name::Signature>                    \
  struct Name##_;                                                                      \
  template <class Base, class... A>                                                    \
  struct Name##_<Base, void(A...)> : Base {                                            \
    using Base::Base;                                                                  \
    void Name(A... a) override {                                                       \
      this->template Relay<typename Rows::Name>(static_cast<A&&>(a)...);              \
    }                                                                                  \
  };
#define ZARVO_RELAY_OPEN_(Name, Id, P) Name##_<
#define ZARVO_RELAY_CLOSE_(Name, Id, P) >
#define ZARVO_EVENT_RELAYS(Struct, RowsType, EVENTS)                        \
  struct Struct {                                                           \
    using Rows = RowsType;                                                  \
    EVENTS(ZARVO_RELAY_LAYER_)                                              \
    template <class Base>                                                   \
    using Over = EVENTS(ZARVO_RELAY_OPEN_) Base EVENTS(ZARVO_RELAY_CLOSE_); \
  }
