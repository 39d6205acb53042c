/*
 * Implements a control whose members exercise calls between a host and a control in both
 * directions. The member table is built on first construction, pairs the interface's members with
 * their handlers and is handed to the base class. Command, Ask, Lists and Ping raise events in the
 * middle of a call; Ask and Lists build their answer from what the handlers left in by-reference
 * arguments. A count shared by the objects rises in the constructor and falls in the destructor,
 * and Live reads it.
 */
#include "ProbeControl.h"

#include <stdexcept>

#include "runtime/Number.h"

namespace probe {

using runtime::ustring;
using runtime::Variant;

namespace {
int32_t live = 0;
}  // namespace

const platform::MemberTable& ProbeControl::Members() {
  using M = ProbeMember;
  using P = ProbeControl;
  using B = platform::Bindings<P>;
  static const platform::MemberTable table = platform::BindTable(
      ProbeMemberList(), {
                             B::Bind<M::Command, &P::Command>(),
                             B::Bind<M::LastCall, &P::LastCall>(),
                             B::Bind<M::setValue, &P::setValue>(),
                             B::Bind<M::Value, &P::Value>(),
                             B::Bind<M::setTag, &P::setTag>(),
                             B::Bind<M::Fill, &P::Fill>(),
                             B::Bind<M::Sum, &P::Sum>(),
                             B::Bind<M::Paint, &P::Paint>(),
                             B::Bind<M::Ask, &P::Ask>(),
                             B::Bind<M::Fail, &P::Fail>(),
                             B::Bind<M::Boom, &P::Boom>(),
                             B::Bind<M::Echo, &P::Echo>(),
                             B::Bind<M::Lists, &P::Lists>(),
                             B::Bind<M::Ping, &P::Ping>(),
                         });
  return table;
}

ProbeControl::ProbeControl() : ControlObject(Members()) { ++live; }
ProbeControl::~ProbeControl() { --live; }
int32_t ProbeControl::Live() { return live; }

// Records the arguments before changing them. With cmd 3, pval 10 and pstr "a", the caller gets
// back 13 and "a*", Notice carries those new values, and the result is 6.
int32_t ProbeControl::Command(int16_t cmd, int32_t& pval, ustring& pstr) {
  last_ = u"cmd=" + runtime::CStr(static_cast<long long>(cmd)) + u" pval=" +
          runtime::CStr(static_cast<long long>(pval)) + u" pstr=" + pstr;
  pval += cmd;
  pstr += u"*";
  Raise<ProbeEvent::Notice>(cmd, pval, pstr);
  return static_cast<int32_t>(cmd) * 2;
}

// The array is the host's own slot: sized and filled in place.
void ProbeControl::Fill(int32_t n, runtime::SafeArray& arr) {
  arr.ReDim(0, n - 1);
  for (int32_t i = 0; i < n; ++i) arr(i) = Variant(static_cast<int16_t>(i * i));
}

int32_t ProbeControl::Sum(const runtime::Array<int32_t>& arr) {
  int32_t sum = 0;
  for (int32_t v : arr) sum += v;
  return sum;
}

void ProbeControl::Paint(platform::PictureBox& pic, int32_t col) {
  pic.Line(0, 0, pic.ScaleWidth(), pic.ScaleHeight(), col, platform::LineBox::BoxFill);
}

ustring ProbeControl::Ask(const ustring& q) {
  ustring ans = u"?";
  bool ok = false;
  // ans and ok go by reference, so their starting values make the answer when no handler changes
  // them: "?-".
  Raise<ProbeEvent::Question>(q, ans, ok);
  return ans + (ok ? u"+" : u"-");
}

void ProbeControl::Fail(int32_t number) { throw runtime::Error(number, "probe failure"); }
void ProbeControl::Boom() { throw std::logic_error("probe without a number"); }

int32_t ProbeControl::Lists(int16_t n) {
  runtime::Array<ustring> names;
  // n = 0 gives bounds 0 to -1, a valid array without elements; n = -1 asks for an upper bound of
  // -2 and raises error 9.
  names.ReDim(0, n - 1);
  for (int16_t i = 0; i < n; ++i) names(i) = u"n" + runtime::CStr(static_cast<long long>(i));
  Raise<ProbeEvent::Lists>(names);
  // Counted after the event because a handler may have resized the array.
  return static_cast<int32_t>(names.Count());
}

int32_t ProbeControl::Ping() {
  Raise<ProbeEvent::Notice>(int16_t(0), value_, ustring(u"ping"));
  return value_;
}

}  // namespace probe
