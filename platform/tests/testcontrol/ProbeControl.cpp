#include "ProbeControl.h"

#include <stdexcept>

#include "platform/PictureBox.h"
#include "runtime/Number.h"

namespace probe {

using platform::Arg;
using platform::ArgRef;
using platform::Args;
using platform::ByRef;
using runtime::ustring;
using runtime::Variant;

namespace {
int32_t live = 0;
enum Event : platform::DispId { kNotice = 1, kLists = 5, kQuestion = 22 };
}  // namespace

const platform::MemberTable& ProbeControl::Members() {
  using namespace platform::decl;
  using P = ProbeControl;
  static const platform::MemberTable table{{
      Method(u"Command", 0x60030000,
             {In(u"cmd", vbInteger), OptRef(u"pval", vbLong, int32_t(0)),
              OptRef(u"pstr", vbString, u"")},
             vbInteger, platform::Calls<&P::Command>),
      Method(u"LastCall", 0x60030001, {}, vbString, platform::Calls<&P::LastCall>),
      Let(u"Value", 0x68030000, In(u"v", vbLong), platform::Calls<&P::LetValue>),
      Get(u"Value", 0x68030000, vbLong, platform::Calls<&P::GetValue>),
      Let(u"Tag", 0x68030001, Ref(u"v", vbString), platform::Calls<&P::LetTag>),
      Method(u"Fill", 0x60030002, {In(u"n", vbLong), Ref(u"arr", ArrayOf(vbInteger))}, vbEmpty,
             platform::Calls<&P::Fill>),
      Method(u"Sum", 0x60030003, {Ref(u"arr", ArrayOf(vbLong))}, vbLong, platform::Calls<&P::Sum>),
      Method(u"Paint", 0x60030004, {Ref(u"pic", vbObject), In(u"col", vbLong)}, vbEmpty,
             platform::Calls<&P::Paint>),
      Method(u"Ask", 0x60030005, {In(u"q", vbString)}, vbString, platform::Calls<&P::Ask>),
      Method(u"Fail", 0x60030006, {In(u"number", vbLong)}, vbEmpty, platform::Calls<&P::Fail>),
      Method(u"Boom", 0x60030007, {}, vbEmpty, platform::Calls<&P::Boom>),
      Method(u"Echo", 0x60030008, {Opt(u"v", vbVariant)}, vbVariant, platform::Calls<&P::Echo>),
      Method(u"Lists", 0x60030009, {In(u"n", vbInteger)}, vbLong, platform::Calls<&P::Lists>),
      Method(u"Ping", 0x6003000A, {}, vbLong, platform::Calls<&P::Ping>),
  }};
  return table;
}

ProbeControl::ProbeControl() : ControlObject(Members()) { ++live; }
ProbeControl::~ProbeControl() { --live; }
int32_t ProbeControl::Live() { return live; }

// Records what arrived, changes both by-reference values, tells the host,
// and answers twice cmd (which overflows an Integer from 16384 on).
Variant ProbeControl::Command(Args& a) {
  const int16_t cmd = Arg<int16_t>(a, 0);
  ArgRef<int32_t> pval(a, 1);
  ArgRef<ustring> pstr(a, 2);
  last_ = u"cmd=" + runtime::CStr(static_cast<long long>(cmd)) + u" pval=" +
          runtime::CStr(static_cast<long long>(pval.get())) + u" pstr=" + pstr.get();
  pval = pval.get() + cmd;
  pstr = pstr.get() + u"*";
  Raise(kNotice, cmd, pval.get(), pstr.get());
  return Variant(static_cast<int32_t>(cmd) * 2);
}

Variant ProbeControl::LastCall(Args&) { return Variant(last_); }
Variant ProbeControl::GetValue(Args&) { return Variant(value_); }
void ProbeControl::LetValue(Args& a) { value_ = Arg<int32_t>(a, 0); }
void ProbeControl::LetTag(Args& a) { tag_ = Arg<ustring>(a, 0); }

// Sizes the host's array to n entries 0..n-1 holding the squares.
void ProbeControl::Fill(Args& a) {
  const int32_t n = Arg<int32_t>(a, 0);
  runtime::SafeArray& arr = a[1].array();
  arr.ReDim(0, n - 1);
  for (int32_t i = 0; i < n; ++i) arr(i) = Variant(static_cast<int16_t>(i * i));
}

Variant ProbeControl::Sum(Args& a) {
  int32_t sum = 0;
  for (int32_t v : Arg<runtime::Array<int32_t>>(a, 0)) sum += v;
  return Variant(sum);
}

// Fills the host's picture with col.
void ProbeControl::Paint(Args& a) {
  auto* pic = Arg<platform::PictureBox*>(a, 0);
  if (!pic) throw runtime::Error(runtime::ErrObjectNotSet);
  pic->Line(0, 0, pic->ScaleWidth(), pic->ScaleHeight(), Arg<int32_t>(a, 1),
            platform::LineBox::BoxFill);
}

// Asks the host; an unanswered question keeps "?" and ok False.
Variant ProbeControl::Ask(Args& a) {
  ustring ans = u"?";
  bool ok = false;
  Raise(kQuestion, Arg<ustring>(a, 0), ByRef(ans), ByRef(ok));
  return Variant(ans + (ok ? u"+" : u"-"));
}

void ProbeControl::Fail(Args& a) { throw runtime::Error(Arg<int32_t>(a, 0), "probe failure"); }
void ProbeControl::Boom(Args&) { throw std::logic_error("probe without a number"); }
Variant ProbeControl::Echo(Args& a) { return a[0]; }

// Hands the host n names and answers how many it left.
Variant ProbeControl::Lists(Args& a) {
  const int16_t n = Arg<int16_t>(a, 0);
  runtime::Array<ustring> names;
  names.ReDim(0, n - 1);
  for (int16_t i = 0; i < n; ++i) names(i) = u"n" + runtime::CStr(static_cast<long long>(i));
  Raise(kLists, ByRef(names));
  return Variant(static_cast<int32_t>(names.Count()));
}

// Tells the host, then reads its own state: the host may have let go of
// the control meanwhile.
Variant ProbeControl::Ping(Args&) {
  Raise(kNotice, int16_t(0), value_, ustring(u"ping"));
  return Variant(value_);
}

}  // namespace probe
