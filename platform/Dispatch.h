#pragma once
// The dispatch boundary: how a host calls a control that lives in a library
// it loaded (platform/ControlFactory.h), and how the control calls the host
// back with events.
//
// A call is (DISPID, kind, arguments). The arguments are Variants in the
// order the member declares its parameters, first parameter first, held in
// a vector the callee may change in place: a by-reference parameter is a
// slot whose new value the caller reads back when the call returns; the
// caller ignores what is left in by-value slots. Arrays travel as Variants
// holding a SafeArray, always by reference, and the callee sizes them.
// Window objects (forms, picture boxes, labels ...) travel as borrowed
// runtime::Object pointers: the side that made an object owns it, and no
// side frees what the other allocated.
//
// No exception crosses the boundary. A failing member answers its error
// number (with the detail text of its runtime::Error); the host-side helpers
// turn that back into runtime::Error. The layer's own numbers: 438 no member
// with that DISPID and kind, 450 a wrong number of arguments, 449 a required
// argument passed as Missing, 13 an argument that does not convert, 6 one
// out of range, 91 a call through a proxy that holds no control, 51 a
// failure that carried no number.
//
// Objects on both sides are reference counted. Release deletes an object
// through its virtual destructor, that is with the code of the library that
// made it. A control keeps itself alive for the length of each of its calls
// and events, so a host may drop its last reference from inside an event
// handler.
//
// Events: a host implements EventSink and connects it to a control
// (ControlProxy::Connect). The control raises an event by DISPID with its
// arguments; every connected sink sees it in turn, and what a sink writes
// into a by-reference slot reaches the raiser (and the next sink) when the
// handler returns. A sink that leaves a slot alone leaves the raiser's
// value. An error in a handler never fails the raiser's member: the raiser
// learns its number and goes on.
//
// Everything runs on the user-interface thread; calls may nest (an event
// handler may call the control that raised it).
#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/MemberTable.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Variant.h"

namespace platform {

// The interface every object on the boundary has: a control, a host's
// event sink.
class DispatchObject {
 public:
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;
  // Calls member id as kind. Answers 0 and sets result, or an error number
  // and sets detail (possibly empty). args as described above.
  virtual int32_t Invoke(DispId id, InvokeKind kind, Args& args, runtime::Variant& result,
                         std::string& detail) noexcept = 0;
  // Connects sink to this object's events; the object holds a reference to
  // it until Unadvise with the cookie answered (never 0) or its own end.
  // An object without events answers 438.
  virtual int32_t Advise(DispatchObject& sink, uint32_t& cookie) noexcept = 0;
  virtual int32_t Unadvise(uint32_t cookie) noexcept = 0;

 protected:
  ~DispatchObject() = default;  // objects go through Release only
};

// A counted reference to a DispatchObject or another counted interface.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  // Takes a new reference to p.
  explicit RefPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // Takes over a reference the caller already holds.
  static RefPtr Adopt(T* p) {
    RefPtr r;
    r.p_ = p;
    return r;
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~RefPtr() { reset(); }

  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// ---- Typed access to arguments -------------------------------------------
//
// The C++ types that stand for the parameter types: int16_t (Integer),
// int32_t (Long), uint8_t (Byte), float (Single), double, bool (Boolean),
// runtime::ustring (String), runtime::Variant, a pointer to a class derived
// from runtime::Object (Object: null for Nothing, error 13 for an object of
// another class), runtime::Array<E> of any of the scalar ones (an array).

template <class T>
runtime::Variant ToVariant(const T& value) {
  if constexpr (std::is_same_v<T, runtime::Variant>) {
    return value;
  } else if constexpr (std::is_same_v<T, runtime::SafeArray>) {
    return runtime::Variant(value);
  } else if constexpr (requires { runtime::ToSafeArray(value); }) {
    return runtime::Variant(runtime::ToSafeArray(value));
  } else if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_base_of_v<runtime::Object, std::remove_cv_t<std::remove_pointer_t<T>>>,
                  "only runtime::Object pointers cross the boundary");
    return runtime::Variant(static_cast<runtime::Object*>(const_cast<std::remove_cv_t<
                                std::remove_pointer_t<T>>*>(value)));
  } else {
    return runtime::Variant(value);
  }
}

namespace dispatch_detail {
template <class T>
struct IsArray : std::false_type {};
template <class E>
struct IsArray<runtime::Array<E>> : std::true_type {
  using Element = E;
};
}  // namespace dispatch_detail

template <class T>
T FromVariant(const runtime::Variant& v) {
  if constexpr (std::is_same_v<T, runtime::Variant>) {
    return v;
  } else if constexpr (std::is_same_v<T, runtime::SafeArray>) {
    return v.array();
  } else if constexpr (dispatch_detail::IsArray<T>::value) {
    return runtime::FromSafeArray<typename dispatch_detail::IsArray<T>::Element>(v.array());
  } else if constexpr (std::is_pointer_v<T>) {
    return v.objectAs<std::remove_pointer_t<T>>();
  } else {
    return runtime::VariantAs<T>(v);
  }
}

// Argument i of args as a T (for a by-value parameter, or to look at one).
template <class T>
T Arg(const Args& args, std::size_t i) {
  if (i >= args.size()) throw runtime::Error(runtime::ErrWrongArgCount);
  return FromVariant<T>(args[i]);
}

// A by-reference argument bound to a T for the length of a handler: reads
// slot i now and writes the value back when it goes out of scope, unless an
// exception is leaving the handler (a failed call answers no values). For
// arrays of Variants, args[i].array() sizes and fills the array in place
// without the copies.
template <class T>
class ArgRef {
 public:
  ArgRef(Args& args, std::size_t i)
      : slot_(slot(args, i)), value_(FromVariant<T>(slot_)), exceptions_(std::uncaught_exceptions()) {}
  ~ArgRef() noexcept(false) {
    if (std::uncaught_exceptions() == exceptions_) slot_ = ToVariant(value_);
  }
  ArgRef(const ArgRef&) = delete;
  ArgRef& operator=(const ArgRef&) = delete;

  T& get() { return value_; }
  operator T&() { return value_; }
  ArgRef& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }

 private:
  static runtime::Variant& slot(Args& args, std::size_t i) {
    if (i >= args.size()) throw runtime::Error(runtime::ErrWrongArgCount);
    return args[i];
  }
  runtime::Variant& slot_;
  T value_;
  int exceptions_;
};

// ---- Calling a member with typed arguments --------------------------------
//
// Arguments are passed by value; ByRef(x) passes x by reference: its new
// value is copied back after a successful call. Variant::Missing() leaves an
// optional parameter out (so does passing fewer arguments).

template <class T>
struct RefArg {
  T& value;
};
template <class T>
RefArg<T> ByRef(T& value) {
  return {value};
}

namespace dispatch_detail {
template <class A>
runtime::Variant Pack(const A& a) {
  return ToVariant(a);
}
template <class T>
runtime::Variant Pack(const RefArg<T>& a) {
  return ToVariant(a.value);
}
template <class A>
void Unpack(const runtime::Variant&, const A&, bool) {}
// A by-reference value back. Calls insist on the declared type; an event
// answer that does not convert leaves the raiser's value.
template <class T>
void Unpack(const runtime::Variant& v, const RefArg<T>& a, bool lenient) {
  if (!lenient) {
    a.value = FromVariant<T>(v);
    return;
  }
  try {
    a.value = FromVariant<T>(v);
  } catch (const runtime::Error&) {
  }
}
template <class... A>
Args PackAll(const A&... a) {
  Args args;
  args.reserve(sizeof...(A));
  (args.push_back(Pack(a)), ...);
  return args;
}
template <class... A>
void UnpackAll(const Args& args, [[maybe_unused]] bool lenient, const A&... a) {
  [[maybe_unused]] std::size_t i = 0;
  (Unpack(args[i++], a, lenient), ...);
}
// The rest of a failed call's detail, for rethrowing on this side.
[[noreturn]] void Throw(int32_t number, const std::string& detail);
}  // namespace dispatch_detail

// Calls object's member and throws runtime::Error when it fails.
runtime::Variant Invoke(DispatchObject& object, DispId id, InvokeKind kind, Args& args);

template <class R = void, class... A>
R CallAs(DispatchObject& object, InvokeKind kind, DispId id, const A&... a) {
  Args args = dispatch_detail::PackAll(a...);
  runtime::Variant r = Invoke(object, id, kind, args);
  dispatch_detail::UnpackAll(args, false, a...);
  if constexpr (!std::is_void_v<R>) return FromVariant<R>(r);
}

// ---- The host side ----------------------------------------------------------

// What a host implements to receive a control's events. The host owns its
// sink (no reference counting): it must outlive the connection, which
// ControlProxy ends in Disconnect or its own end.
class EventSink : public DispatchObject {
 public:
  // One event, its arguments in declaration order; answers go into the
  // by-reference slots (ArgRef). Events the host does not handle are left
  // alone. An error thrown here goes back to the raiser as its number.
  virtual void OnEvent(DispId id, Args& args) = 0;

  uint32_t AddRef() noexcept final { return 1; }
  uint32_t Release() noexcept final { return 1; }
  int32_t Invoke(DispId id, InvokeKind kind, Args& args, runtime::Variant& result,
                 std::string& detail) noexcept final;
  int32_t Advise(DispatchObject&, uint32_t&) noexcept final { return runtime::ErrNotSupported; }
  int32_t Unadvise(uint32_t) noexcept final { return runtime::ErrNotSupported; }

 protected:
  ~EventSink() = default;
};

// A sink whose events go to functions of a host object, looked up by DISPID
// in a table; events without an entry are left alone.
//   platform::EventRouter<frmMapshs> sink(*this, {
//       {8, [](frmMapshs& f, platform::Args& a) {
//              platform::ArgRef<int32_t> px(a, 0), py(a, 1); ... }},
//   });
template <class H>
class EventRouter final : public EventSink {
 public:
  using Handler = void (*)(H& host, Args& args);
  struct Entry {
    DispId id;
    Handler handler;
  };
  EventRouter(H& host, std::initializer_list<Entry> entries) : host_(host), entries_(entries) {}
  void OnEvent(DispId id, Args& args) override {
    for (const Entry& e : entries_)
      if (e.id == id) return e.handler(host_, args);
  }

 private:
  H& host_;
  std::vector<Entry> entries_;
};

// A host's hold on one control: the counted reference, the connection of
// its sink, and typed calls. A typed proxy derives from it:
//   int16_t Command(int16_t cmd, int32_t& pval, ustring& cmdstr) {
//     return Call<int16_t>(0x60030013, cmd, platform::ByRef(pval),
//                          platform::ByRef(cmdstr));
//   }
// Calls through a proxy that holds no control fail with error 91.
class ControlProxy {
 public:
  ControlProxy() = default;
  // Creates the control through the class factory (error 429 and the
  // others of ControlFactory::Create).
  explicit ControlProxy(runtime::ustring_view className);
  explicit ControlProxy(RefPtr<DispatchObject> object);
  ControlProxy(ControlProxy&& o) noexcept;
  ControlProxy& operator=(ControlProxy&& o) noexcept;
  ~ControlProxy();

  DispatchObject* object() const { return object_.get(); }
  bool IsNothing() const { return !object_; }

  // Connects sink to the control's events, replacing a sink connected
  // before. Error 91 without a control, 438 when it has no events.
  void Connect(DispatchObject& sink);
  void Disconnect() noexcept;
  // Lets the control go (disconnecting the sink first).
  void Reset() noexcept;

  runtime::Variant Invoke(DispId id, InvokeKind kind, Args& args);
  template <class R = void, class... A>
  R Call(DispId id, const A&... a) {
    return CallAs<R>(held(), InvokeKind::Method, id, a...);
  }
  template <class R, class... A>
  R Get(DispId id, const A&... a) {
    return CallAs<R>(held(), InvokeKind::PropertyGet, id, a...);
  }
  template <class... A>
  void Let(DispId id, const A&... a) {
    CallAs<void>(held(), InvokeKind::PropertyLet, id, a...);
  }

 private:
  DispatchObject& held() const;
  RefPtr<DispatchObject> object_;
  uint32_t cookie_ = 0;
};

// ---- The control side -------------------------------------------------------

// Live objects and locks of one control library, for DllCanUnloadNow.
struct ModuleState {
  std::atomic<int32_t> objects{0};
  std::atomic<int32_t> locks{0};
};

// Base of a control inside a library. The derived class hands its member
// table to the constructor; each entry's handler runs the member:
//   Method(u"Fill", 0x60030002, {In(u"n", vbLong), Ref(u"arr", ArrayOf(vbInteger))},
//          vbEmpty, Calls<&ProbeControl::Fill>)
// with `runtime::Variant ProbeControl::Fill(platform::Args& a)` (or void).
// A new object holds one reference, for whoever created it.
class ControlObject : public DispatchObject {
 public:
  uint32_t AddRef() noexcept final;
  uint32_t Release() noexcept final;
  int32_t Invoke(DispId id, InvokeKind kind, Args& args, runtime::Variant& result,
                 std::string& detail) noexcept final;
  int32_t Advise(DispatchObject& sink, uint32_t& cookie) noexcept final;
  int32_t Unadvise(uint32_t cookie) noexcept final;

  // Counts this object among the live objects of module (the library's
  // class factory does this when it makes one).
  void AttachModule(ModuleState& module) noexcept;

 protected:
  // members must outlive the object (a function-local static of the class).
  // hasEvents false: Advise answers 438.
  explicit ControlObject(const MemberTable& members, bool hasEvents = true);
  virtual ~ControlObject();

  bool HasSinks() const { return !sinks_.empty(); }
  // Raises event id to every connected sink in the order they connected.
  // Answers 0, or the number of the first handler that failed (the others
  // still run).
  int32_t RaiseEvent(DispId id, Args& args);
  // The same with typed arguments; ByRef(x) receives the answer.
  template <class... A>
  int32_t Raise(DispId id, const A&... a) {
    if (sinks_.empty()) return 0;
    Args args = dispatch_detail::PackAll(a...);
    int32_t err = RaiseEvent(id, args);
    dispatch_detail::UnpackAll(args, true, a...);
    return err;
  }
  // The same for an event declared as a row of an interface table
  // (platform/Binder.h, which defines it): every parameter in the row's
  // order; a variable of a by-reference parameter's own type receives the
  // answer.
  template <class Row, class... A>
  int32_t Raise(A&&... a);

 private:
  struct Sink {
    uint32_t cookie;
    DispatchObject* sink;
  };
  const MemberTable& members_;
  std::vector<Sink> sinks_;
  uint32_t refs_ = 1;
  uint32_t nextCookie_ = 1;
  bool hasEvents_;
  ModuleState* module_ = nullptr;
};

// The handler of a member function runtime::Variant T::f(Args&) (or one
// answering void or a value a Variant takes).
template <auto F>
runtime::Variant Calls(ControlObject& self, Args& args) {
  return []<class T, class R>(R (T::*)(Args&), ControlObject& s, Args& a) -> runtime::Variant {
    T& obj = static_cast<T&>(s);
    if constexpr (std::is_void_v<R>) {
      (obj.*F)(a);
      return {};
    } else {
      return ToVariant((obj.*F)(a));
    }
  }(F, self, args);
}

}  // namespace platform
