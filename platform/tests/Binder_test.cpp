// The binder: what a row's signature declares, how handlers take the
// arguments of a call, how the host's typed calls and sink pass values both
// ways, and the table of a control that binds too little or too much.
#include "platform/Binder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"

using platform::Args;
using platform::InvokeKind;
using runtime::ustring;
using runtime::Variant;

namespace {

// An interface of every shape a row can have.
#define SHAPE_MEMBERS(METHOD, PROP, GET, LET)                                                \
  METHOD(Pass, 0x60030000, int16_t,                                                          \
         (int16_t n, const ustring& s, int32_t& r, platform::PictureBox* pic,                 \
          platform::Opt<int32_t&> o, platform::Opt<int16_t, 5> d, platform::Opt<runtime::Variant> v)) \
  METHOD(Flags, 0x60030001, runtime::Variant,                                                \
         (uint8_t b, bool& f, runtime::Array<double> & arr, platform::Form * &frm))           \
  METHOD(Round, 0x60030002, int32_t, (float x, int16_t i))                                   \
  METHOD(Draw, 0x60030003, void, (platform::PictureBox * pic))                               \
  METHOD(Swap, 0x60030004, bool, (ustring & a, ustring & b))                                 \
  PROP(Level, 0x68030001, (int16_t & v))                                                     \
  GET(Count, 0x68030002, int32_t)                                                            \
  LET(Tag, TagText, 0x68030003, (const ustring& v))

#define SHAPE_EVENTS(EVENT)                                                  \
  EVENT(Told, 3, (int16_t n, const ustring& s))                              \
  EVENT(Asked, 1, (const ustring& q, ustring& ans, int32_t& n, bool& ok))

ZARVO_INTERFACE(Shape, SHAPE_MEMBERS, SHAPE_EVENTS);

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

std::string Narrow(const ustring& s) { return std::string(s.begin(), s.end()); }

// A parameter as "name:T" with & for by reference, ? for optional and
// =default.
std::string Describe(const platform::ParamInfo& p) {
  std::string s = Narrow(p.name) + ":" + std::to_string(p.type) + (p.byRef ? "&" : "") +
                  (p.optional ? "?" : "");
  if (!p.def.isEmpty()) s += "=" + Narrow(p.def.toString());
  return s;
}

TEST(Binder, RowsDeclareTypesReferencesAndOptionals) {
  using runtime::vbBoolean, runtime::vbByte, runtime::vbDouble, runtime::vbInteger,
      runtime::vbLong, runtime::vbObject, runtime::vbString, runtime::vbVariant;
  auto t = [](runtime::VarType v) { return std::to_string(v); };
  const struct {
    const char* name;
    platform::DispId id;
    InvokeKind kind;
    std::vector<std::string> params;
    runtime::VarType result;
  } expected[] = {
      {"Pass", 0x60030000, InvokeKind::Method,
       {"n:" + t(vbInteger), "s:" + t(vbString), "r:" + t(vbLong) + "&",
        "pic:" + t(vbObject) + "&", "o:" + t(vbLong) + "&?", "d:" + t(vbInteger) + "?=5",
        "v:" + t(vbVariant) + "?"},
       vbInteger},
      {"Flags", 0x60030001, InvokeKind::Method,
       {"b:" + t(vbByte), "f:" + t(vbBoolean) + "&",
        "arr:" + t(platform::ArrayOf(vbDouble)) + "&", "frm:" + t(vbObject) + "&"},
       vbVariant},
      {"Round", 0x60030002, InvokeKind::Method,
       {"x:" + t(runtime::vbSingle), "i:" + t(vbInteger)}, vbLong},
      {"Draw", 0x60030003, InvokeKind::Method, {"pic:" + t(vbObject) + "&"}, runtime::vbEmpty},
      {"Swap", 0x60030004, InvokeKind::Method, {"a:" + t(vbString) + "&", "b:" + t(vbString) + "&"},
       vbBoolean},
      {"Level", 0x68030001, InvokeKind::PropertyLet, {"v:" + t(vbInteger) + "&"},
       runtime::vbEmpty},
      {"Level", 0x68030001, InvokeKind::PropertyGet, {}, vbInteger},
      {"Count", 0x68030002, InvokeKind::PropertyGet, {}, vbLong},
      {"TagText", 0x68030003, InvokeKind::PropertyLet, {"v:" + t(vbString)}, runtime::vbEmpty},
  };
  const std::vector<platform::MemberInfo> list = ShapeMemberList();
  ASSERT_EQ(list.size(), std::size(expected));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& m = list[i];
    const auto& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Narrow(m.name), e.name);
    EXPECT_EQ(m.id, e.id);
    EXPECT_EQ(m.kind, e.kind);
    std::vector<std::string> params;
    for (const auto& p : m.params) params.push_back(Describe(p));
    EXPECT_EQ(params, e.params);
    EXPECT_EQ(m.result, e.result);
  }
  EXPECT_EQ(ShapeDispId::TagText, 0x68030003);
  const auto events = ShapeEventList();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].id, ShapeEventId::Asked);
  EXPECT_EQ(Describe(events[1].params[2]), "n:" + t(vbLong) + "&");
  // A table of the rows is a table the dispatch layer accepts.
  EXPECT_NO_THROW(platform::MemberTable{list});
}

// A control in this process, its handlers in types of their own.
class ShapeControl final : public platform::ControlObject {
 public:
  ShapeControl() : ControlObject(Members()) {}
  std::vector<std::string> seen;
  int16_t level = 0;

 private:
  static const platform::MemberTable& Members() {
    using M = ShapeMember;
    using C = ShapeControl;
    using B = platform::Bindings<C>;
    static const platform::MemberTable table = platform::BindTable(
        ShapeMemberList(), {
                               B::Bind<M::Pass, &C::Pass>(),
                               B::Bind<M::Flags, &C::Flags>(),
                               B::Bind<M::Round, &C::Round>(),
                               B::Bind<M::Draw, &C::Draw>(),
                               B::Bind<M::Swap, &C::Swap>(),
                               B::Bind<M::setLevel, &C::setLevel>(),
                               B::Bind<M::Level, &C::self, &C::Level>(),
                               B::Bind<M::Count, &C::Count>(),
                               B::Bind<M::Tag, &C::Tag>(),
                           });
    return table;
  }
  // Answers 40000 when asked to: beyond the row's Integer result (error 6).
  int32_t Pass(int16_t n, const ustring& s, int32_t& r, platform::PictureBox* pic, int32_t& o,
               int16_t d, const Variant& v) {
    seen.push_back(std::to_string(n) + " " + Narrow(s) + " " + std::to_string(r) + " " +
                   (pic ? "pic" : "none") + " " + std::to_string(o) + " " + std::to_string(d) +
                   (v.isMissing() ? " missing" : " " + Narrow(v.toString())));
    r = r * 10;
    o = o + 1;
    return n == 99 ? 40000 : n + 1;
  }
  // The Boolean as an Integer, the Byte as a Long: the runtime converts.
  Variant Flags(int32_t b, int16_t f, runtime::SafeArray& arr, platform::Form*& frm) {
    arr.ReDim(0, 1);
    arr(1) = Variant(1.5);
    frm = nullptr;
    return Variant(b + f);
  }
  // The Single reaches a 16-bit value as CInt makes it; the Integer a bool.
  int32_t Round(int16_t x, bool i) { return x * (i ? 1 : -1); }
  void Draw(platform::PictureBox& pic) { seen.push_back(Narrow(pic.Name())); }
  // Swaps, then fails when asked to: a failed call answers no values.
  bool Swap(ustring& a, ustring& b) {
    std::swap(a, b);
    if (a == u"fail") throw runtime::Error(runtime::ErrPrinter);
    return true;
  }
  void setLevel(int16_t v) { level = v; }
  ShapeControl& self() { return *this; }
  int16_t Level() const { return level; }
  int32_t Count(Args& a) { return static_cast<int32_t>(a.size()); }
  void Tag(const ustring& v) { seen.push_back("tag " + Narrow(v)); }

 public:
  // Raises an event of an inner part again (see RelaysOfAnInnerPart).
  template <class Row, class... A>
  void Relay(A&&... a) {
    seen.push_back(std::string("relay ") + std::string(Row::name));
    Raise<Row>(std::forward<A>(a)...);
  }
  int32_t Ask(const ustring& q, ustring& ans, int32_t& n, bool& ok) {
    Raise<ShapeEvent::Told>(int16_t(7), u"told");
    return Raise<ShapeEvent::Asked>(q, ans, n, ok);
  }
};

// The host's proxy and sink of the interface.
class Shape : public platform::ControlProxy {
 public:
  explicit Shape(ShapeControl* c)
      : ControlProxy(platform::RefPtr<platform::DispatchObject>::Adopt(c)) {}
  ZARVO_PROXY_CALLS(ShapeMember, SHAPE_MEMBERS)
};

class ShapeSink : public platform::EventSink {
 public:
  using ustring = runtime::ustring;
  ZARVO_EVENT_SINK(ShapeSink, SHAPE_EVENTS)
};

struct Fixture : ::testing::Test {
  void SetUp() override { platform::EnsureApplication(); }
};
using BinderCalls = Fixture;

TEST_F(BinderCalls, HandlersTakeArgumentsAndAnswerByReference) {
  auto* c = new ShapeControl;
  Shape s(c);
  platform::Form form(u"frmHost");
  platform::PictureBox pic(form, u"picA");

  // Variables of a by-reference parameter's type get the new values;
  // optional ones left out take their defaults.
  int32_t r = 3, o = 4;
  EXPECT_EQ(s.Pass(int16_t(1), u"a", r, &pic, o, int16_t(2), Variant(u"v")), 2);
  EXPECT_EQ(r, 30);
  EXPECT_EQ(o, 5);
  EXPECT_EQ(s.Pass(1, u"b", r, nullptr), 2);
  EXPECT_EQ(r, 300);
  // A value for a by-reference parameter goes by value; Missing leaves an
  // optional one out.
  EXPECT_EQ(s.Pass(2, u"c", r + 1, &pic, Variant::Missing(), Variant::Missing()), 3);
  EXPECT_EQ(r, 300);
  EXPECT_EQ(c->seen, (std::vector<std::string>{"1 a 3 pic 4 2 v", "1 b 30 none 0 5 missing",
                                               "2 c 301 pic 0 5 missing"}));

  // Handler types of their own: Byte and Boolean as numbers, the array in
  // place, the object reference written back.
  bool f = true;
  runtime::Array<double> arr;
  platform::Form* frm = &form;
  EXPECT_EQ(s.Flags(uint8_t(200), f, arr, frm), Variant(int32_t(199)));
  EXPECT_EQ(arr, (runtime::Array<double>::Of({0.0, 1.5})));
  EXPECT_EQ(frm, nullptr);
  EXPECT_EQ(s.Round(2.5f, int16_t(3)), 2);  // halves to even; any non-zero is True
  EXPECT_EQ(s.Round(3.5f, int16_t(0)), -4);

  // Properties and a handler that takes the arguments as they are.
  s.setLevel(int16_t(9));
  EXPECT_EQ(s.Level(), 9);
  EXPECT_EQ(s.Count(), 0);
  s.Tag(u"t");
  EXPECT_EQ(c->seen.back(), "tag t");

  // A failed call answers no values.
  ustring a = u"x", b = u"fail";
  EXPECT_EQ(ErrorOf([&] { s.Swap(a, b); }), runtime::ErrPrinter);
  EXPECT_EQ(a, u"x");
  b = u"y";
  EXPECT_TRUE(s.Swap(a, b));
  EXPECT_EQ(a, u"y");
  EXPECT_EQ(b, u"x");
}

TEST_F(BinderCalls, CallsThatDoNotFitTheRowFail) {
  auto* c = new ShapeControl;
  Shape s(c);
  platform::Form form(u"frmHost");
  platform::PictureBox pic(form, u"picA");
  auto invoke = [&](platform::DispId id, InvokeKind kind, Args args) {
    return ErrorOf([&] { s.Invoke(id, kind, args); });
  };
  using D = ShapeDispId;
  const Variant nothing(static_cast<runtime::Object*>(nullptr));
  const struct {
    const char* what;
    platform::DispId id;
    InvokeKind kind;
    Args args;
    int error;
  } cases[] = {
      {"no such member", 0x600300FF, InvokeKind::Method, {}, runtime::ErrNotSupported},
      {"a get of a let-only property", D::TagText, InvokeKind::PropertyGet, {},
       runtime::ErrNotSupported},
      {"one argument short", D::Round, InvokeKind::Method, {Variant(1.0f)},
       runtime::ErrWrongArgCount},
      {"one too many", D::Draw, InvokeKind::Method, {nothing, nothing}, runtime::ErrWrongArgCount},
      {"a required one Missing", D::Round, InvokeKind::Method,
       {Variant::Missing(), Variant(int16_t(1))}, runtime::ErrArgNotOptional},
      {"text for an Integer", D::Round, InvokeKind::Method, {Variant(1.0f), Variant(u"x")},
       runtime::ErrTypeMismatch},
      {"a number for an object", D::Draw, InvokeKind::Method, {Variant(5)},
       runtime::ErrTypeMismatch},
      {"a form for a picture box", D::Draw, InvokeKind::Method,
       {Variant(static_cast<runtime::Object*>(&form))}, runtime::ErrTypeMismatch},
      {"Nothing for an object the handler needs", D::Draw, InvokeKind::Method, {nothing},
       runtime::ErrObjectNotSet},
      {"a Single beyond the handler's 16 bits", D::Round, InvokeKind::Method,
       {Variant(40000.0f), Variant(int16_t(1))}, runtime::ErrOverflow},
      {"an answer beyond the row's Integer", D::Pass, InvokeKind::Method,
       {Variant(int16_t(99)), Variant(u""), Variant(0), nothing}, runtime::ErrOverflow},
  };
  for (const auto& k : cases) EXPECT_EQ(invoke(k.id, k.kind, k.args), k.error) << k.what;
  s.Draw(&pic);
  EXPECT_EQ(c->seen.back(), "picA");
  // Without a control every call is error 91.
  s.Reset();
  EXPECT_EQ(ErrorOf([&] { s.Count(); }), runtime::ErrObjectNotSet);
}

TEST_F(BinderCalls, EventsReachTheSinkAsTheirRowsDeclare) {
  auto* c = new ShapeControl;
  Shape s(c);
  struct Host : ShapeSink {
    std::vector<std::string> log;
    void Told(int16_t n, const ustring& text) override {
      log.push_back("told " + std::to_string(n) + " " + Narrow(text));
    }
    void Asked(const ustring& q, ustring& ans, int32_t& n, bool& ok) override {
      log.push_back("asked " + Narrow(q) + " " + Narrow(ans) + " " + std::to_string(n));
      ans = u"yes";
      n += 1;
      ok = true;
    }
  } host;
  s.Connect(host);
  ustring ans = u"?";
  int32_t n = 41;
  bool ok = false;
  EXPECT_EQ(c->Ask(u"q", ans, n, ok), 0);
  EXPECT_EQ(host.log, (std::vector<std::string>{"told 7 told", "asked q ? 41"}));
  EXPECT_EQ(ans, u"yes");
  EXPECT_EQ(n, 42);
  EXPECT_TRUE(ok);

  // A sink that leaves the event alone leaves the raiser's values; an
  // answer of another type is dropped and the rest still come back.
  ShapeSink quiet;
  s.Connect(quiet);
  EXPECT_EQ(c->Ask(u"q", ans, n, ok), 0);
  EXPECT_EQ(ans, u"yes");
  EXPECT_EQ(n, 42);
  struct Odd : ShapeSink {
    void OnEvent(platform::DispId id, Args& a) override {
      if (id == ShapeEventId::Asked) {
        a[1] = Variant(u"fine");
        a[2] = Variant(u"not a number");
      }
    }
  } odd;
  s.Connect(odd);
  EXPECT_EQ(c->Ask(u"q", ans, n, ok), 0);
  EXPECT_EQ(ans, u"fine");
  EXPECT_EQ(n, 42);

  // Delivered straight: an unknown DISPID is left alone, too few arguments
  // are error 450.
  Host direct;
  Args few = {Variant(int16_t(1))};
  EXPECT_EQ(ErrorOf([&] { direct.OnEvent(ShapeEventId::Told, few); }), runtime::ErrWrongArgCount);
  Args other = {Variant(int16_t(1)), Variant(u"x")};
  direct.OnEvent(2, other);
  EXPECT_TRUE(direct.log.empty());
}

// An inner part's events declared by the rows, and the facade's relays of
// them made from the same rows.
struct ShapeInner {
  using ustring = runtime::ustring;
  virtual ~ShapeInner() = default;
  SHAPE_EVENTS(ZARVO_EVENT_VIRTUAL)
};
struct ShapeRaiser : ShapeInner {
  explicit ShapeRaiser(ShapeControl& control) : c(control) {}
  ShapeControl& c;
  template <class Row, class... A>
  void Relay(A&&... a) {
    c.Relay<Row>(std::forward<A>(a)...);
  }
};
ZARVO_EVENT_RELAYS(ShapeRelays, ShapeEvent, SHAPE_EVENTS);

TEST_F(BinderCalls, RelaysOfAnInnerPartRaiseEveryRowAndBringAnswersBack) {
  auto* c = new ShapeControl;
  Shape s(c);
  ShapeRelays::Over<ShapeRaiser> relays(*c);
  ShapeInner& inner = relays;
  ustring ans = u"?";
  int32_t n = 41;
  bool ok = false;
  // Without a host every value stays as the inner part put it.
  inner.Asked(u"q", ans, n, ok);
  EXPECT_EQ(ans, u"?");
  EXPECT_EQ(n, 41);

  struct Host : ShapeSink {
    std::vector<std::string> log;
    void Told(int16_t k, const ustring& text) override {
      log.push_back("told " + std::to_string(k) + " " + Narrow(text));
    }
    void Asked(const ustring& q, ustring& a, int32_t& k, bool& yes) override {
      log.push_back("asked " + Narrow(q) + " " + Narrow(a) + " " + std::to_string(k));
      a = u"yes";
      k = 40000;  // beyond 16 bits
      yes = true;
    }
  } host;
  s.Connect(host);
  inner.Told(7, u"told");
  inner.Asked(u"q", ans, n, ok);
  EXPECT_EQ(host.log, (std::vector<std::string>{"told 7 told", "asked q ? 41"}));
  EXPECT_EQ(ans, u"yes");
  EXPECT_EQ(n, 40000);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c->seen, (std::vector<std::string>{"relay Asked", "relay Told", "relay Asked"}));
  s.Disconnect();
}

TEST(Binder, AControlTableMustBindEverySlotOnce) {
  auto bound = [] {
    std::vector<platform::MemberInfo> all = ShapeMemberList();
    for (auto& m : all) m.handler = [](platform::ControlObject&, Args&) { return Variant(); };
    return all;
  };
  EXPECT_NO_THROW(platform::BindTable(ShapeMemberList(), bound()));
  auto missing = bound();
  missing.pop_back();
  auto twice = bound();
  twice.push_back(twice.front());
  auto stray = bound();
  stray.push_back(platform::binder::MemberOf<ShapeEvent::Told>());
  auto reshaped = bound();
  reshaped[2].params.pop_back();
  for (auto* list : {&missing, &twice, &stray, &reshaped}) {
    EXPECT_EQ(ErrorOf([&] { platform::BindTable(ShapeMemberList(), *list); }),
              runtime::ErrInternal);
  }
}

}  // namespace
