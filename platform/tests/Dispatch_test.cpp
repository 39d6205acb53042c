// Calls and events across the dispatch boundary, with the probe control
// library loaded through the class factory exactly as a host loads a control.
#include "platform/Dispatch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "platform/Application.h"
#include "platform/ControlFactory.h"
#include "platform/ControlRegistry.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"

using platform::Args;
using platform::ArgRef;
using platform::ByRef;
using platform::InvokeKind;
using runtime::ustring;
using runtime::Variant;

namespace {

// The host's typed proxy of the probe control: every member a plain call.
class Probe : public platform::ControlProxy {
 public:
  Probe() : ControlProxy(u"ZarvoProbe.ProbeControl") {}
  int16_t Command(int16_t cmd, int32_t& pval, ustring& pstr) {
    return Call<int16_t>(0x60030000, cmd, ByRef(pval), ByRef(pstr));
  }
  int16_t Command(int16_t cmd) { return Call<int16_t>(0x60030000, cmd); }
  ustring LastCall() { return Call<ustring>(0x60030001); }
  int32_t Value() { return Get<int32_t>(0x68030000); }
  void setValue(int32_t v) { Let(0x68030000, v); }
  void Fill(int32_t n, runtime::Array<int16_t>& arr) { Call(0x60030002, n, ByRef(arr)); }
  int32_t Sum(runtime::Array<int32_t>& arr) { return Call<int32_t>(0x60030003, ByRef(arr)); }
  void Paint(platform::PictureBox*& pic, int32_t col) { Call(0x60030004, ByRef(pic), col); }
  ustring Ask(const ustring& q) { return Call<ustring>(0x60030005, q); }
  int32_t Lists(int16_t n) { return Call<int32_t>(0x60030009, n); }
  int32_t Ping() { return Call<int32_t>(0x6003000A); }
};

// A host sink with a handler per event, as std::function for the tests.
struct Host : platform::EventSink {
  std::function<void(Args&)> notice, question, lists;
  void OnEvent(platform::DispId id, Args& a) override {
    auto& h = id == 1 ? notice : id == 22 ? question : id == 5 ? lists : none;
    if (h) h(a);
  }
  std::function<void(Args&)> none;
};

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// Each test gets a settings folder of its own.
struct Dispatch : ::testing::Test {
  void SetUp() override {
    char tmpl[] = "/tmp/dispatch-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("ZARVO_WINDIR", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(Dispatch, ByReferenceAndOptionalParameters) {
  Probe p;
  int32_t pval = 10;
  ustring pstr = u"a";
  EXPECT_EQ(p.Command(3, pval, pstr), 6);
  EXPECT_EQ(pval, 13);
  EXPECT_EQ(pstr, u"a*");
  EXPECT_EQ(p.LastCall(), u"cmd=3 pval=10 pstr=a");

  // Left out, or passed as Missing, an optional parameter takes its default.
  EXPECT_EQ(p.Command(4), 8);
  EXPECT_EQ(p.LastCall(), u"cmd=4 pval=0 pstr=");
  ustring s = u"b";
  EXPECT_EQ(p.Call<int16_t>(0x60030000, int16_t(5), Variant::Missing(), ByRef(s)), 10);
  EXPECT_EQ(p.LastCall(), u"cmd=5 pval=0 pstr=b");
  EXPECT_EQ(s, u"b*");

  // A by-reference argument of another type comes back converted to it.
  double wide = 2.0;
  p.Call<int16_t>(0x60030000, int16_t(1), ByRef(wide));
  EXPECT_EQ(wide, 3.0);
}

TEST_F(Dispatch, PropertyGetAndLetShareTheirDispid) {
  Probe p;
  p.setValue(42);
  EXPECT_EQ(p.Value(), 42);
  p.Let(0x68030000, ustring(u" 7 "));  // converted as the runtime converts
  EXPECT_EQ(p.Value(), 7);
  // A let-only property has no get, and a method no let.
  EXPECT_EQ(ErrorOf([&] { p.Get<ustring>(0x68030001); }), runtime::ErrNotSupported);
  EXPECT_EQ(ErrorOf([&] { p.Let(0x60030001, 1); }), runtime::ErrNotSupported);
  p.Let(0x68030001, ustring(u"tag"));
}

TEST_F(Dispatch, FailedCallsCarryTheirErrorNumber) {
  Probe p;
  struct Case {
    const char* what;
    platform::DispId id;
    InvokeKind kind;
    Args args;
    int error;
  };
  platform::Form form(u"frmHost");
  const Case cases[] = {
      {"unknown DISPID", 0x600300FF, InvokeKind::Method, {}, runtime::ErrNotSupported},
      {"too many arguments", 0x60030000, InvokeKind::Method,
       {Variant(int16_t(1)), Variant(0), Variant(u""), Variant(0)}, runtime::ErrWrongArgCount},
      {"required one left out", 0x60030000, InvokeKind::Method, {}, runtime::ErrWrongArgCount},
      {"required one Missing", 0x60030000, InvokeKind::Method, {Variant::Missing()},
       runtime::ErrArgNotOptional},
      {"text for an Integer", 0x60030000, InvokeKind::Method, {Variant(u"abc")},
       runtime::ErrTypeMismatch},
      {"Long beyond an Integer", 0x60030000, InvokeKind::Method, {Variant(40000)},
       runtime::ErrOverflow},
      {"answer beyond an Integer", 0x60030000, InvokeKind::Method, {Variant(int16_t(20000))},
       runtime::ErrOverflow},
      {"not an array", 0x60030003, InvokeKind::Method, {Variant(5)}, runtime::ErrTypeMismatch},
      {"number for an object", 0x60030004, InvokeKind::Method, {Variant(5), Variant(0)},
       runtime::ErrTypeMismatch},
      {"a form for a picture box", 0x60030004, InvokeKind::Method,
       {Variant(static_cast<runtime::Object*>(&form)), Variant(0)}, runtime::ErrTypeMismatch},
      {"Nothing for the picture", 0x60030004, InvokeKind::Method,
       {Variant(static_cast<runtime::Object*>(nullptr)), Variant(0)}, runtime::ErrObjectNotSet},
      {"member's own error", 0x60030006, InvokeKind::Method, {Variant(482)}, runtime::ErrPrinter},
      {"failure without a number", 0x60030007, InvokeKind::Method, {}, runtime::ErrInternal},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    EXPECT_EQ(ErrorOf([&] { p.Invoke(c.id, c.kind, args); }), c.error) << c.what;
  }
  // The member's detail comes along with its number.
  try {
    p.Call(0x60030006, 53);
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrFileNotFound);
    EXPECT_STREQ(e.what(), "File not found: probe failure");
  }
  // The control goes on after a failed call.
  p.setValue(1);
  EXPECT_EQ(p.Value(), 1);
}

TEST_F(Dispatch, ArraysAreSizedByTheCallee) {
  Probe p;
  runtime::Array<int16_t> arr;  // never dimensioned
  p.Fill(3, arr);
  EXPECT_EQ(arr, (runtime::Array<int16_t>::Of({0, 1, 4})));
  p.Fill(0, arr);
  ASSERT_TRUE(arr.IsDimensioned());
  EXPECT_EQ(arr.UBound(), -1);
  // A failed call leaves the host's array as it was.
  arr = runtime::Array<int16_t>::Of({7});
  EXPECT_EQ(ErrorOf([&] { p.Fill(-1, arr); }), runtime::ErrSubscript);
  EXPECT_EQ(arr, runtime::Array<int16_t>::Of({7}));

  auto from1 = runtime::Array<int32_t>::Of({1, 2, 3}, 1);
  EXPECT_EQ(p.Sum(from1), 6);
  EXPECT_EQ(from1.LBound(), 1);
}

TEST_F(Dispatch, WindowObjectsCrossAsPlatformObjects) {
  platform::EnsureApplication();
  platform::Form form(u"frmHost");
  platform::PictureBox pic(form, u"picMap");
  pic.Move(0, 0, 600, 600);
  pic.setScaleMode(platform::vbPixels);
  pic.setAutoRedraw(true);
  Probe p;
  platform::PictureBox* handed = &pic;
  p.Paint(handed, 0x0000FF);
  EXPECT_EQ(handed, &pic);
  EXPECT_EQ(pic.Point(5, 5), 0x0000FF);
}

TEST_F(Dispatch, EventsBringByReferenceAnswersBack) {
  Probe p;
  EXPECT_EQ(p.Ask(u"x"), u"?-");  // nobody connected

  Host host;
  p.Connect(host);
  EXPECT_EQ(p.Ask(u"x"), u"?-");  // connected, but the event is not handled

  host.question = [](Args& a) {
    ArgRef<ustring> ans(a, 1);
    ArgRef<bool> ok(a, 2);
    ans = u"yes:" + platform::Arg<ustring>(a, 0);
    ok = true;
  };
  EXPECT_EQ(p.Ask(u"x"), u"yes:x+");

  // A handler that fails answers nothing and does not fail the call.
  host.question = [](Args& a) {
    ArgRef<ustring> ans(a, 1);
    ans = u"half";
    throw runtime::Error(runtime::ErrInvalidCall);
  };
  EXPECT_EQ(p.Ask(u"x"), u"?-");

  // An answer of a type the raiser cannot take leaves its value.
  host.question = [](Args& a) { a[2] = Variant(u"maybe"); };
  EXPECT_EQ(p.Ask(u"x"), u"?-");

  // Events carry the values of the moment; DISPIDs are not positions.
  std::vector<Args> notices;
  host.notice = [&](Args& a) { notices.push_back(a); };
  int32_t pval = 10;
  ustring pstr = u"a";
  p.Command(3, pval, pstr);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], (Args{Variant(int16_t(3)), Variant(13), Variant(u"a*")}));

  // The host re-dimensions the control's array.
  std::vector<ustring> seen;
  host.lists = [&](Args& a) {
    for (const ustring& s : platform::Arg<runtime::Array<ustring>>(a, 0)) seen.push_back(s);
    ArgRef<runtime::Array<ustring>> names(a, 0);
    names.get().ReDim(0, 0);
  };
  EXPECT_EQ(p.Lists(3), 1);
  EXPECT_EQ(seen, (std::vector<ustring>{u"n0", u"n1", u"n2"}));

  p.Disconnect();
  EXPECT_EQ(p.Lists(3), 3);
}

TEST_F(Dispatch, SeveralSinksAnswerInTurn) {
  Probe p;
  Host first, second;
  first.question = [](Args& a) { a[1] = Variant(u"a"); };
  second.question = [](Args& a) {
    a[1] = Variant(platform::Arg<ustring>(a, 1) + u"b");
    a[2] = Variant(true);
  };
  uint32_t c1 = 0, c2 = 0;
  ASSERT_EQ(p.object()->Advise(first, c1), 0);
  ASSERT_EQ(p.object()->Advise(second, c2), 0);
  EXPECT_NE(c1, c2);
  EXPECT_EQ(p.Ask(u"q"), u"ab+");
  // The first disconnects the second while the event runs.
  first.question = [&](Args& a) {
    p.object()->Unadvise(c2);
    a[1] = Variant(u"only");
  };
  EXPECT_EQ(p.Ask(u"q"), u"only-");
  EXPECT_EQ(p.object()->Unadvise(c2), runtime::ErrInvalidCall);
  EXPECT_EQ(p.object()->Unadvise(c1), 0);
}

TEST_F(Dispatch, HandlersMayCallBackAndLetGo) {
  // The plain control counts the probes alive in the same library.
  const auto folder = platform::ControlFactory::ProgramFolder();
  ASSERT_TRUE(folder);
  const ustring plainName = u"ZarvoRegistered.PlainControl";
  platform::ControlRegistry::Register({plainName, platform::ClassId::FromName(plainName),
                                       *folder / "libZarvoProbe.so", u"_PlainControl",
                                       platform::ClassId::FromName(u"_PlainControl"), u"", {}});
  platform::ControlProxy plain(plainName);
  const int32_t before = plain.Call<int32_t>(0x60030000);

  Probe p;
  p.setValue(5);
  Host host;
  p.Connect(host);
  int32_t inside = 0, aliveAfterReset = 0;
  host.notice = [&](Args&) {
    inside = p.Value();  // a call back into the raising control
    p.Reset();           // and the host lets go of it,
    aliveAfterReset = plain.Call<int32_t>(0x60030000);  // but the event is still running
  };
  EXPECT_EQ(p.Ping(), 5);  // the control finished its member after the event
  EXPECT_EQ(inside, 5);
  EXPECT_EQ(aliveAfterReset, before + 1);
  EXPECT_TRUE(p.IsNothing());
  EXPECT_EQ(plain.Call<int32_t>(0x60030000), before);
}

TEST_F(Dispatch, VariantParametersAndEmptyProxies) {
  Probe p;
  EXPECT_TRUE(p.Call<Variant>(0x60030008).isMissing());
  EXPECT_EQ(p.Call<Variant>(0x60030008, int16_t(3)), Variant(int16_t(3)));

  platform::ControlProxy none;
  EXPECT_EQ(ErrorOf([&] { none.Call(0x60030000); }), runtime::ErrObjectNotSet);
  Host host;
  EXPECT_EQ(ErrorOf([&] { none.Connect(host); }), runtime::ErrObjectNotSet);
  p.Reset();
  EXPECT_TRUE(p.IsNothing());
  EXPECT_EQ(ErrorOf([&] { p.Value(); }), runtime::ErrObjectNotSet);
}

TEST_F(Dispatch, RouterSendsEventsToTheHostsHandlers) {
  struct Form {
    ustring answer = u"from the form";
    int questions = 0;
  } form;
  platform::EventRouter<Form> sink(form, {
      {22, [](Form& f, Args& a) {
         ++f.questions;
         ArgRef<ustring> ans(a, 1);
         ArgRef<bool> ok(a, 2);
         ans = f.answer;
         ok = true;
       }},
  });
  Probe p;
  p.Connect(sink);
  EXPECT_EQ(p.Ask(u"q"), u"from the form+");
  EXPECT_EQ(p.Command(1), 2);  // its notice has no entry and is left alone
  EXPECT_EQ(form.questions, 1);
}
