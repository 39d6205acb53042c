#pragma once
// ProbeControl: a control with one member of every shape the dispatch layer
// carries (by-reference and optional parameters, a get/let pair, a let-only
// property, arrays the callee sizes, an object argument, failures) and three
// events whose DISPIDs are not their positions, declared as rows of an
// interface (platform/Binder.h) and bound to its handlers.
#include "platform/Binder.h"
#include "platform/ControlExport.h"
#include "platform/PictureBox.h"
#include "runtime/Array.h"

namespace probe {

#define ZARVO_PROBE_MEMBERS(METHOD, PROP, GET, LET)                                            \
  /* Records what arrived, changes both by-reference values, tells the host and answers    \
     twice cmd (which overflows an Integer from 16384 on). */                              \
  METHOD(Command, 0x60030000, int16_t,                                                       \
         (int16_t cmd, platform::Opt<int32_t&> pval, platform::Opt<ustring&> pstr))         \
  METHOD(LastCall, 0x60030001, ustring, ())                                                  \
  PROP(Value, 0x68030000, (int32_t v))                                                       \
  LET(setTag, Tag, 0x68030001, (ustring & v))                                                \
  /* Sizes the host's array to n entries 0..n-1 holding the squares. */                      \
  METHOD(Fill, 0x60030002, void, (int32_t n, runtime::Array<int16_t> & arr))                 \
  METHOD(Sum, 0x60030003, int32_t, (runtime::Array<int32_t> & arr))                          \
  /* Fills the host's picture with col. */                                                   \
  METHOD(Paint, 0x60030004, void, (platform::PictureBox * &pic, int32_t col))                \
  /* Asks the host; an unanswered question keeps "?" and ok False. */                        \
  METHOD(Ask, 0x60030005, ustring, (const ustring& q))                                       \
  METHOD(Fail, 0x60030006, void, (int32_t number))                                           \
  METHOD(Boom, 0x60030007, void, ())                                                         \
  METHOD(Echo, 0x60030008, runtime::Variant, (platform::Opt<runtime::Variant> v))            \
  /* Hands the host n names and answers how many it left. */                                 \
  METHOD(Lists, 0x60030009, int32_t, (int16_t n))                                            \
  /* Tells the host, then reads its own state: the host may have let go of the control     \
     meanwhile. */                                                                           \
  METHOD(Ping, 0x6003000A, int32_t, ())

#define ZARVO_PROBE_EVENTS(EVENT)                                          \
  EVENT(Notice, 1, (int16_t cmd, int32_t pval, const ustring& pstr))       \
  EVENT(Lists, 5, (runtime::Array<ustring> & names))                       \
  EVENT(Question, 22, (const ustring& q, ustring& ans, bool& ok))

ZARVO_INTERFACE(Probe, ZARVO_PROBE_MEMBERS, ZARVO_PROBE_EVENTS);

class ProbeControl final : public platform::ControlObject {
 public:
  static constexpr platform::ControlClassInfo kClass{u"ZarvoProbe.ProbeControl", u"_ProbeControl",
                                                     u"__ProbeControl"};
  ProbeControl();
  ~ProbeControl() override;

  // Probe objects alive in this copy of the library.
  static int32_t Live();

 private:
  static const platform::MemberTable& Members();

  int32_t Command(int16_t cmd, int32_t& pval, runtime::ustring& pstr);
  runtime::ustring LastCall() const { return last_; }
  int32_t Value() const { return value_; }
  void setValue(int32_t v) { value_ = v; }
  void setTag(const runtime::ustring& v) { tag_ = v; }
  void Fill(int32_t n, runtime::SafeArray& arr);
  int32_t Sum(const runtime::Array<int32_t>& arr);
  void Paint(platform::PictureBox& pic, int32_t col);
  runtime::ustring Ask(const runtime::ustring& q);
  void Fail(int32_t number);
  void Boom();
  runtime::Variant Echo(const runtime::Variant& v) { return v; }
  int32_t Lists(int16_t n);
  int32_t Ping();

  runtime::ustring last_;
  runtime::ustring tag_;
  int32_t value_ = 0;
};

}  // namespace probe
