/*
 * Connects the host's member calls to the sky engine and passes the engine's event back to the
 * host. A call arrives through the binding table, which leads either straight to an engine method
 * or to a small adapter here that converts arguments or results. The engine pointer is fetched
 * anew for each engine call, so such calls fail cleanly once Unload has emptied it. Since an event
 * handler may call Unload while the engine is still working, a count of running calls decides when
 * the engine is really destroyed.
 */
#include "sky/TelvarControl.h"

#include "hostapi/TelvarMxTable.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"

namespace sky {

using runtime::ustring;

// Counts the calls in progress; the last one to end destroys a retired engine. For example, a call
// makes the count 1 and raises an event whose handler calls Unload, making it 2. Unload's guard
// brings it back to 1 and the engine survives; the outer call's guard reaches 0 and destroys it.
class TelvarControl::Busy {
 public:
  explicit Busy(TelvarControl& c) : c_(c) { ++c_.busy_; }
  ~Busy() {
    if (--c_.busy_ == 0) c_.retired_.reset();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  TelvarControl& c_;
};

// Static because the base class takes the table before this object's own fields exist; it is built
// once and shared by all controls. Entries naming engine resolve it first and then call the CStarF
// method. KakuShuku2 goes to Mapbai directly, while KakuShuku reaches it with a second argument of
// 0.
const platform::MemberTable& TelvarControl::Members() {
  using M = hostapi::TelvarMember;
  using C = TelvarControl;
  using S = CStarF;
  using B = platform::Bindings<C, Busy>;
  static const platform::MemberTable table = platform::BindTable(
      hostapi::TelvarMemberList(),
      {
          B::Bind<M::setPicNo, &C::engine, &S::setPicNo>(),
          B::Bind<M::setKotei, &C::engine, &S::setKotei>(),
          B::Bind<M::setOLine, &C::engine, &S::setOLine>(),
          B::Bind<M::OLine, &C::OLine>(),
          B::Bind<M::setSekiLine, &C::engine, &S::setSekiLine>(),
          B::Bind<M::SekiLine, &C::SekiLine>(),
          B::Bind<M::setHoufukaLine, &C::engine, &S::setHoufukaLine>(),
          B::Bind<M::HoufukaLine, &C::HoufukaLine>(),
          B::Bind<M::setSeizaLine, &C::engine, &S::setSeizaLine>(),
          B::Bind<M::SeizaLine, &C::SeizaLine>(),
          B::Bind<M::setSeizaName, &C::engine, &S::setSeizaName>(),
          B::Bind<M::SeizaName, &C::SeizaName>(),
          B::Bind<M::setStarType, &C::engine, &S::setStarType>(),
          B::Bind<M::StarType, &C::engine, &S::StarType>(),
          B::Bind<M::setStarName, &C::engine, &S::setStarName>(),
          B::Bind<M::StarName, &C::engine, &S::StarName>(),
          B::Bind<M::setgyokaku, &C::engine, &S::setgyokaku>(),
          B::Bind<M::sethoui, &C::engine, &S::sethoui>(),
          B::Bind<M::setzuho, &C::engine, &S::setzuho>(),
          B::Bind<M::setTimeZone, &C::engine, &S::setTimeZone>(),
          B::Bind<M::TimeZone, &C::engine, &S::TimeZone>(),
          B::Bind<M::setYMD, &C::engine, &S::setYMD>(),
          B::Bind<M::YMD, &C::engine, &S::YMD>(),
          B::Bind<M::setStime, &C::engine, &S::setStime>(),
          B::Bind<M::Stime, &C::engine, &S::Stime>(),
          B::Bind<M::Set_Pal, &C::engine, &S::Set_Pal>(),
          B::Bind<M::Set_Pal2, &C::engine, &S::Set_Pal2>(),
          B::Bind<M::Init1b, &C::Init1b>(),
          B::Bind<M::Init1c, &C::Init1c>(),
          B::Bind<M::Unload, &C::Unload>(),
          B::Bind<M::StarMake, &C::engine, &S::StarMake>(),
          B::Bind<M::KakuShuku2, &C::engine, &S::Mapbai>(),
          B::Bind<M::SetPosbyShs, &C::engine, &S::SetPosbyShs>(),
          B::Bind<M::SetPosbyIdoKdo, &C::engine, &S::SetPosbyIdoKdo>(),
          B::Bind<M::SetPos, &C::engine, &S::SetPos>(),
          B::Bind<M::Getpos, &C::engine, &S::Getpos>(),
          B::Bind<M::MapmouseCont, &C::engine, &S::MapmouseCont>(),
          B::Bind<M::PicCopy, &C::engine, &S::PicCopy>(),
          B::Bind<M::PicSave, &C::engine, &S::PicSave>(),
          B::Bind<M::DDE_Init_IK, &C::DDE_Init_IK>(),
          B::Bind<M::DDE_Modeset, &C::DDE_Modeset>(),
          B::Bind<M::SEKItoPXY, &C::SEKItoPXY>(),
          B::Bind<M::SunMoonRaiseSet, &C::engine, &S::SunMoonRaiseSet>(),
          B::Bind<M::KakuShuku, &C::KakuShuku>(),
          B::Bind<M::setSokuchi, &C::engine, &S::setSokuchi>(),
          B::Bind<M::Sokuchi, &C::engine, &S::Sokuchi>(),
          B::Bind<M::Command, &C::CommandCall>(),
      });
  return table;
}

TelvarControl::TelvarControl()
    : ControlObject(Members()),
      cfX_(std::make_unique<CStarF>(static_cast<CStarF::Events*>(this))),
      surface_(kSurfacePixels, kSurfacePixels) {}

TelvarControl::~TelvarControl() {
  // The engine holds a pointer to this control as its event sink, so it goes here, while the
  // control's fields and its Command override are still intact.
  retired_.reset();
  cfX_.reset();
}

// Looks only at cfX_, so a retired engine that is still finishing its work already counts as
// unloaded.
CStarF& TelvarControl::engine() {
  if (!cfX_) throw runtime::Error(runtime::ErrObjectNotSet, "the sky view has been unloaded");
  return *cfX_;
}

// The DDE object belongs to the control, not to the engine: it outlives an
// Unload and serves the host's labels until the control ends.
CzZarDDE& TelvarControl::dde() {
  if (!dde_) dde_ = std::make_unique<CzZarDDE>();
  return *dde_;
}

void TelvarControl::Unload() {
  if (!cfX_) return;
  // Moving the pointer shuts out new calls at once, yet keeps the object alive for engine code
  // still on the stack. A repeated Unload returns above and cannot overwrite a retired engine.
  retired_ = std::move(cfX_);
  if (busy_ <= 1) retired_.reset();  // only this call is running
}

namespace {

// A null object passes through as a null pointer; only an object of the wrong type is an error.
template <class T>
T* As(runtime::Object* o, const char* what) {
  if (!o) return nullptr;
  T* t = dynamic_cast<T*>(o);
  if (!t) throw runtime::Error(runtime::ErrTypeMismatch, what);
  return t;
}

}  // namespace

void TelvarControl::Init1c(const ustring& Finddir, const ustring& FName, runtime::Object*& fm,
                           runtime::Object*& PicS1, runtime::Object*& PicS2) {
  // Fetched before the arguments are checked, so an unloaded control reports error 91 even when
  // their types are wrong too. All three casts precede the engine call, and the host's references
  // change only after it returns.
  CStarF& f = engine();
  platform::Form* form = As<platform::Form>(fm, "Init1c: fm must be a form");
  platform::PictureBox* p1 = As<platform::PictureBox>(PicS1, "Init1c: PicS1 must be a picture box");
  platform::PictureBox* p2 = As<platform::PictureBox>(PicS2, "Init1c: PicS2 must be a picture box");
  f.Init1c(Finddir, FName, form, p1, p2);
  fm = form;
  PicS1 = p1;
  PicS2 = p2;
}

// xx and yy carry the input in and the result out, so the engine writes to separate integers
// first; if it throws, both keep their input.
void TelvarControl::SEKItoPXY(float& xx, float& yy) {
  int32_t px = 0, py = 0;
  engine().SEKItoPXY(xx, yy, px, py);
  xx = float(px);
  yy = float(py);
}

int16_t TelvarControl::CommandCall(int16_t cmd, int32_t& pval, ustring& pstr) {
  return engine().Command(cmd, pval, pstr);
}

// The opposite direction to CommandCall: the engine calls this through its Events interface, and
// the host receives it as an event.
void TelvarControl::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  Raise<hostapi::TelvarEvent::Command>(cmd, pval, pstr);
}

}  // namespace sky

ZARVO_CONTROL_LIBRARY(sky::TelvarControl);
