// The host's side of the map control's events: every event of the event
// interface reaches its handler with its arguments in declared order, and
// what a handler writes into a by-reference parameter goes back into the
// event's slot, while by-value slots stay as raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/ZarvoMpControl.h"

namespace {

using hostapi::ZarvoMpControl;
using runtime::ustring;
using runtime::Variant;

// What a handler does to a by-reference parameter.
void Touch(int16_t& v) { v = int16_t(v + 1); }
// An overload must really alter its value, because the test tells a written-back slot from an
// ignored one by the difference alone.
void Touch(int32_t& v) { v += 1; }
void Touch(float& v) { v += 1; }
void Touch(double& v) { v += 1; }
// Inverting is the one change sure to show for a Boolean; setting True would go unseen where True
// was raised.
void Touch(bool& v) { v = !v; }
void Touch(ustring& v) { v += u"!"; }
void Touch(Variant& v) { v = Variant(u"answer"); }
template <class T>
void Touch(runtime::Array<T>& v) {
  // Raised arrays have the single index 0, so bounds of 0 to 1 differ from what came in.
  v.ReDim(0, 1);
}
// Does nothing, as forms are raised as null; the expected value for an object in Touched is
// likewise the unchanged input.
void Touch(platform::Form*&) {}

// The same on a raised value of the declared type.
Variant Touched(const Variant& in, runtime::VarType t) {
  using platform::FromVariant;
  using platform::ToVariant;
  // Takes its argument by value, so the raised Variant stays as it was and can still be compared.
  auto apply = [](auto v) {
    Touch(v);
    return ToVariant(v);
  };
  switch (t) {
    case runtime::vbInteger: return apply(FromVariant<int16_t>(in));
    case runtime::vbLong: return apply(FromVariant<int32_t>(in));
    case runtime::vbSingle: return apply(FromVariant<float>(in));
    case runtime::vbDouble: return apply(FromVariant<double>(in));
    case runtime::vbBoolean: return apply(FromVariant<bool>(in));
    case runtime::vbString: return apply(FromVariant<ustring>(in));
    case runtime::vbVariant: return Variant(u"answer");
    case runtime::vbObject: return in;
    // What is left is taken to be an array, either of strings or, for any other element type, of
    // Long.
    default:
      return t == platform::ArrayOf(runtime::vbString)
                 ? apply(FromVariant<runtime::Array<ustring>>(in))
                 : apply(FromVariant<runtime::Array<int32_t>>(in));
  }
}

// A value of type t for parameter i, distinct for every parameter.
Variant Raised(runtime::VarType t, int i) {
  // Types count from different bases. Parameter 2 gives 12 as an Integer, 1002 as a Long, 2.5 as a
  // Single, 2.25 as a Double, True as a Boolean, "sc" as a String and 7002 as a Variant, so
  // exchanging it with parameter 3 of the same type would show in the recorded list.
  switch (t) {
    case runtime::vbInteger: return Variant(int16_t(10 + i));
    case runtime::vbLong: return Variant(int32_t(1000 + i));
    case runtime::vbSingle: return Variant(float(i) + 0.5f);
    case runtime::vbDouble: return Variant(double(i) + 0.25);
    case runtime::vbBoolean: return Variant(i % 2 == 0);
    case runtime::vbString: return Variant(u"s" + ustring(1, char16_t(u'a' + i)));
    case runtime::vbObject: return Variant(static_cast<runtime::Object*>(nullptr));
    case runtime::vbVariant: return Variant(int32_t(7000 + i));
    default: {
      runtime::SafeArray a(0, 0);
      a(0) = t == platform::ArrayOf(runtime::vbString) ? Variant(u"x") : Variant(int32_t(5));
      return Variant(a);
    }
  }
}

// Sink whose handlers pass their parameters, in declared order, to See. Values are recorded before
// they are touched, so seen must equal the raised arguments, while the changes surface in the
// event's slots. Parameter types matter in the overrides, since constness decides which Take runs.
class Recorder : public ZarvoMpControl::Events {
 public:
  std::vector<Variant> seen;

  void MapMouseMove(int16_t a, int16_t b, int16_t c, const ustring& d, const ustring& e) override {
    See(a, b, c, d, e);
  }
  void MapNotMove(int16_t a, float b, float c, float d, float e) override { See(a, b, c, d, e); }
  void MapHyojiMain2(int16_t a, const ustring& b, int16_t c, int32_t d, int16_t e,
                     int16_t f) override {
    See(a, b, c, d, e, f);
  }
  void MapHyojiSub1(int32_t a, int32_t b, float c, float d, float e) override {
    See(a, b, c, d, e);
  }
  void MapHyojiSub2(int16_t a, int16_t b, int32_t c, int32_t d, int32_t e, int32_t f, float g,
                    float h, float i, int32_t j, int32_t k, int16_t l, float m, float n,
                    int32_t o) override {
    See(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o);
  }
  void MapHyojiSubBaseMaked(int16_t a, int16_t b, float c, int16_t d, int32_t e, int32_t f,
                            int32_t g, int32_t h) override {
    See(a, b, c, d, e, f, g, h);
  }
  void MaphyojixyRote2(int32_t a, int32_t b) override { See(a, b); }
  void StarMouseMove(int32_t& a, int32_t& b, double& c) override { See(a, b, c); }
  void PalchangeM2(int16_t a, const ustring& b, const ustring& c, runtime::Array<ustring>& d,
                   runtime::Array<ustring>& e) override {
    See(a, b, c, d, e);
  }
  void GetShsCS(const ustring& a, ustring& b, int32_t& c, int32_t& d, bool& e) override {
    See(a, b, c, d, e);
  }
  void FlyProp(bool& a, bool& b, double& c, double& d, double& e, double& f, double& g,
               double& h, double& i, double& j, double& k, double& l, double& m, double& n,
               int16_t& o) override {
    See(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o);
  }
  void Command(int16_t a, int32_t b, const ustring& c) override { See(a, b, c); }
  void ChooseColor(int32_t& a, int16_t& b) override { See(a, b); }
  void ChooseFont(ustring& a, float& b, bool& c, bool& d, int32_t& e, int16_t& f) override {
    See(a, b, c, d, e, f);
  }
  void ChooseFile(int16_t a, ustring& b, const ustring& c, const ustring& d, int16_t e,
                  const ustring& f, const ustring& g, int16_t& h) override {
    See(a, b, c, d, e, f, g, h);
  }
  void IniGetForm(platform::Form* a, ustring& b, int32_t& c, int32_t& d, int32_t& e,
                  int32_t& f) override {
    See(a, b, c, d, e, f);
  }
  void IniPutForm(platform::Form* a, ustring& b) override { See(a, b); }
  void IniGet(ustring& a, ustring& b, Variant& c, Variant& d) override { See(a, b, c, d); }
  void IniPutStr(ustring& a, ustring& b, ustring& c) override { See(a, b, c); }
  void ListfitPos(runtime::Array<int32_t>& a, runtime::Array<int32_t>& b, int32_t& c, int32_t& d,
                  int32_t& e, int32_t& f) override {
    See(a, b, c, d, e, f);
  }

 private:
  // Records every parameter; touches each one it may change (by-value
  // parameters are the handler's own copies).
  template <class... A>
  void See(A&... a) {
    (Take(a), ...);
  }
  // Chosen for non-const references and also for plain by-value parameters. The record has to be
  // made first, or seen would hold the touched value. Touching a by-value parameter lets the test
  // check that the change does not leak into the event's slot.
  template <class T>
  void Take(T& v) {
    seen.push_back(platform::ToVariant(v));
    Touch(v);
  }
  // Overload resolution prefers this one for const parameters such as a const ustring&, which
  // cannot be touched.
  template <class T>
  void Take(const T& v) {
    seen.push_back(platform::ToVariant(v));
  }
};

TEST(ZarvoMpEvents, EveryEventReachesItsHandlerAndByReferenceAnswersComeBack) {
  for (const platform::MemberInfo& e : hostapi::ZarvoMpEventList()) {
    SCOPED_TRACE(std::string(e.name.begin(), e.name.end()));
    platform::Args args;
    for (std::size_t i = 0; i < e.params.size(); ++i)
      args.push_back(Raised(e.params[i].type, int(i)));
    const platform::Args raised = args;
    // A new recorder for each event keeps seen limited to that event's arguments.
    Recorder sink;
    sink.OnEvent(e.id, args);
    EXPECT_EQ(sink.seen, raised);
    // Sizes must agree before the loop, which indexes raised with the positions of args.
    ASSERT_EQ(args.size(), raised.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      const platform::ParamInfo& p = e.params[i];
      // For an Integer raised as 10 at position 0, a by-reference slot must now hold 11 and a
      // by-value slot still 10.
      EXPECT_EQ(args[i], p.byRef ? Touched(raised[i], p.type) : raised[i])
          << std::string(p.name.begin(), p.name.end());
    }
  }
  // An event the interface does not have reaches no handler.
  Recorder sink;
  platform::Args args = {Variant(int16_t(1))};
  sink.OnEvent(21, args);
  EXPECT_TRUE(sink.seen.empty());
}

}  // namespace
