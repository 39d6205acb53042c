/*
 * Turns calls from a host into calls on a CShsA manager, and the manager's events back into events
 * of the control. A static table ties member ids either to a method of the control or, through
 * shX(), to a method of the manager. Events take the opposite path: the manager calls the Events
 * object it was built with, and that object raises them on the control. Both directions share
 * shX_, retired_ and busy_, which together decide when a manager ended by Term may be destroyed.
 */
#include "placecontrol/ZarvoGnControl.h"

#include "hostapi/ZarvoGnTable.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TreeView.h"
#include "runtime/Error.h"

namespace placecontrol {

using runtime::ustring;

// Scope guard that counts the calls now running. Scopes nest: a member call counts 1, an event
// raised inside it 2, and a Term in that event's handler only parks the manager in retired_. The
// count then falls back, and the scope that brings it to 0 destroys the manager, when no frame of
// its code is left on the stack.
class ZarvoGnControl::Busy {
 public:
  explicit Busy(ZarvoGnControl& c) : c_(c) { ++c_.busy_; }
  ~Busy() {
    // With nothing parked this does nothing. reset() empties the pointer before it deletes, so an
    // event raised during that destruction finds retired_ already null.
    if (--c_.busy_ == 0) c_.retired_.reset();
  }
  // A copy would lower the count twice for one increment and free the manager too early.
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  ZarvoGnControl& c_;
};

// The manager rows name the accessor &C::shX, not an object, so one table can serve all controls
// and a row holds no pointer that Term could leave dangling.
const platform::MemberTable& ZarvoGnControl::Members() {
  using M = hostapi::ZarvoGnMember;
  using C = ZarvoGnControl;
  using H = CShsA;
  using B = platform::Bindings<C, Busy>;
  // Built on the first call and kept for the life of the process.
  static const platform::MemberTable table = platform::BindTable(
      hostapi::ZarvoGnMemberList(),
      {
          B::Bind<M::Term, &C::Term>(),
          B::Bind<M::Init0, &C::shX, &H::Init0>(),
          B::Bind<M::Init1, &C::shX, &H::Init1>(),
          B::Bind<M::Command, &C::CommandCall>(),
          B::Bind<M::sd_GrpSta, &C::shX, &H::sd_GrpSta>(),
          B::Bind<M::sd_GrpEnd, &C::shX, &H::sd_GrpEnd>(),
          B::Bind<M::sd_KenTopLayer, &C::shX, &H::sd_KenTopLayer>(),
          B::Bind<M::sd_GrpInMap, &C::shX, &H::sd_GrpInMap>(),
          B::Bind<M::sd_KenDisable, &C::shX, &H::sd_KenDisable>(),
          B::Bind<M::sd_KenDatFname, &C::shX, &H::sd_KenDatFname>(),
          B::Bind<M::sd_KenStaSno, &C::shX, &H::sd_KenStaSno>(),
          B::Bind<M::sd_KenEndSno, &C::shX, &H::sd_KenEndSno>(),
          B::Bind<M::sd_KenName, &C::shX, &H::sd_KenName>(),
          B::Bind<M::sd_ShsKubun, &C::shX, &H::sd_ShsKubun>(),
          B::Bind<M::sd_Grpname, &C::shX, &H::sd_Grpname>(),
          B::Bind<M::sd_CodeShsno, &C::shX, &H::sd_CodeShsno>(),
          B::Bind<M::sd_Xno, &C::shX, &H::sd_Xno>(),
          B::Bind<M::sd_Sno, &C::shX, &H::sd_Sno>(),
          B::Bind<M::sd_Lno, &C::shX, &H::sd_Lno>(),
          B::Bind<M::sd_ShsMin, &C::shX, &H::sd_ShsMin>(),
          B::Bind<M::sd_ShsMax, &C::shX, &H::sd_ShsMax>(),
          B::Bind<M::sd_Plevel, &C::shX, &H::sd_Plevel>(),
          B::Bind<M::sd_Kubun, &C::shX, &H::sd_Kubun>(),
          B::Bind<M::sd_Name, &C::shX, &H::sd_Name>(),
          B::Bind<M::sd_Yomi, &C::shX, &H::sd_Yomi>(),
          B::Bind<M::sd_Code, &C::shX, &H::sd_Code>(),
          B::Bind<M::sd_Vsize, &C::shX, &H::sd_Vsize>(),
          B::Bind<M::sd_Px, &C::shX, &H::sd_Px>(),
          B::Bind<M::sd_Py, &C::shX, &H::sd_Py>(),
          B::Bind<M::sd_PxReal, &C::shX, &H::sd_PxReal>(),
          B::Bind<M::sd_PyReal, &C::shX, &H::sd_PyReal>(),
          B::Bind<M::sd_Linex, &C::shX, &H::sd_Linex>(),
          B::Bind<M::sd_Liney, &C::shX, &H::sd_Liney>(),
          B::Bind<M::Shs_ListSelect, &C::shX, &H::Shs_ListSelect>(),
          B::Bind<M::Shs_ListSearch, &C::shX, &H::Shs_ListSearch>(),
          B::Bind<M::Shs_ListNear, &C::shX, &H::Shs_ListNear>(),
          B::Bind<M::SHS_Getllsh, &C::SHS_Getllsh>(),
          B::Bind<M::SHS_Getllsh2, &C::shX, &H::SHS_Getllsh>(),
          B::Bind<M::SHS_GetLineXY, &C::shX, &H::SHS_GetLineXY>(),
          B::Bind<M::setsxno, &C::shX, &H::setSxno>(),
          B::Bind<M::sxno, &C::shX, &H::sxno>(),
          B::Bind<M::setItemno, &C::shX, &H::setItemno>(),
          B::Bind<M::Itemno, &C::shX, &H::Itemno>(),
          B::Bind<M::setLineno, &C::shX, &H::setLineno>(),
          B::Bind<M::Lineno, &C::shX, &H::Lineno>(),
          B::Bind<M::setCboNewFile, &C::shX, &H::setCboNewFile>(),
          B::Bind<M::CboNewFile, &C::shX, &H::CboNewFile>(),
          B::Bind<M::setMouseDownXS, &C::shX, &H::setMouseDownXS>(),
          B::Bind<M::setMouseDownYS, &C::shX, &H::setMouseDownYS>(),
          B::Bind<M::MouseMovePosS, &C::shX, &H::MouseMovePosS>(),
          B::Bind<M::maxsu, &C::shX, &H::maxsu>(),
          B::Bind<M::Shon, &C::shX, &H::Shon>(),
          B::Bind<M::Getllsh, &C::shX, &H::SHS_Listllsh>(),
          B::Bind<M::Onread, &C::shX, &H::Onread>(),
          B::Bind<M::MapMouseNormal, &C::shX, &H::MapMouseNormal>(),
          B::Bind<M::Litem_MouseMove, &C::shX, &H::Litem_MouseMove>(),
          B::Bind<M::Titem_Expand, &C::shX, &H::Titem_Expand>(),
          B::Bind<M::Titem_NodeClick, &C::shX, &H::Titem_NodeClick>(),
          B::Bind<M::Itemadd_mouse, &C::shX, &H::Itemadd_mouse>(),
          B::Bind<M::GetShsSI, &C::shX, &H::Shs_Search>(),
          B::Bind<M::GetShsSeaWord, &C::shX, &H::Shs_SearchList>(),
          B::Bind<M::GetShsNear, &C::shX, &H::Shs_Near>(),
          B::Bind<M::GetShsNearList, &C::GetShsNearList>(),
          B::Bind<M::GetPosbyContStr, &C::shX, &H::GetPosbyContStr>(),
          B::Bind<M::GetListPos, &C::shX, &H::GetListPos>(),
          B::Bind<M::GetMenu_Layer, &C::shX, &H::GetMenu_Layer>(),
          B::Bind<M::setAutorun, &C::shX, &H::setAutorun>(),
          B::Bind<M::Autorun, &C::shX, &H::Autorun>(),
          B::Bind<M::setAutorunLine, &C::shX, &H::setAutorunLine>(),
          B::Bind<M::AutorunLine, &C::shX, &H::AutorunLine>(),
          B::Bind<M::setAutorunTime, &C::shX, &H::setAutorunTime>(),
          B::Bind<M::AutorunTime, &C::shX, &H::AutorunTime>(),
          B::Bind<M::Timer_Mapout, &C::shX, &H::Timer_Mapout>(),
          B::Bind<M::PicPopInit, &C::shX, &H::PicPopInit>(),
          B::Bind<M::PicPopMain, &C::shX, &H::PicPopMain>(),
          B::Bind<M::PicPopTimer, &C::shX, &H::PicPopTimer>(),
          B::Bind<M::Pop_Show_Menu, &C::shX, &H::Pop_Show_Menu>(),
          B::Bind<M::picpopV, &C::shX, &H::picpopV>(),
      });
  return table;
}

// Members are initialised in the order the header declares them, not the order written here.
// events_ must stay declared ahead of shX_, because *events_ is dereferenced to build the manager.
ZarvoGnControl::ZarvoGnControl()
    : ControlObject(Members()),
      events_(NewRaiser(*this)),
      shX_(std::make_unique<CShsA>(*events_)),
      surface_(kSurfacePixels, kSurfacePixels) {
  // Red sits in the low byte: 0x000080FF is red 255, green 128, blue 0.
  surface_.setBackColor(kSurfaceColor);
}

// The manager goes first, while everything its events reach is alive.
ZarvoGnControl::~ZarvoGnControl() {
  // At most one of the two pointers holds the manager. Left to the implicit teardown, surface_
  // would go before it, as members are destroyed in reverse order of declaration.
  retired_.reset();
  shX_.reset();
}

CShsA& ZarvoGnControl::shX() {
  if (!shX_) throw runtime::Error(runtime::ErrObjectNotSet, "the place-name control has ended (Term)");
  return *shX_;
}

void ZarvoGnControl::Term() {
  // Tests the pointer itself, since shX() would throw on a second Term.
  if (!shX_) return;
  shX_->Term();
  // Runs only if the manager's Term returned; if it throws, shX_ stays set and the control remains
  // usable. The move empties shX_, so shX() refuses from here on while the object itself lives on
  // in retired_.
  retired_ = std::move(shX_);
}

// pval and cmdstr travel as references, so an answer the manager writes reaches the caller's
// variables.
int16_t ZarvoGnControl::CommandCall(int16_t shu, int32_t& pval, ustring& cmdstr) {
  return shX().Command(shu, pval, cmdstr);
}

int16_t ZarvoGnControl::GetShsNearList(int32_t px, int32_t py, int16_t maxsu, runtime::Array<int16_t>& llsx,
                                       runtime::Array<int32_t>& llsh, bool InJapan) {
  // maxsu moves behind the two arrays. InJapan is this method's own copy, so a value assigned to
  // it would end with the call.
  return shX().Shs_NearList(px, py, llsx, llsh, maxsu, InJapan);
}

// ---- The manager's events, raised again ---------------------------------------------------
//
// Every event is manager work: a Term from the host's handler must not free
// the manager under the code that raised it. Each row of the event
// interface is one relay, its arguments passed on as they came.

struct ZarvoGnControl::Raiser : CShsA::Events {
  explicit Raiser(ZarvoGnControl& control) : c(control) {}
  ZarvoGnControl& c;
  // Row selects the event. Forwarding keeps reference arguments as references, so a handler's
  // answer, such as converted coordinates, gets back to the manager.
  template <class Row, class... A>
  void Relay(A&&... a) {
    // Must stand before the raise; it also lowers the count when a handler throws.
    Busy busy(c);
    c.Raise<Row>(std::forward<A>(a)...);
  }
};

namespace {
ZARVO_EVENT_RELAYS(GnRelays, hostapi::ZarvoGnEvent, ZARVO_GN_EVENTS);
}  // namespace

// Runs while the control is still being constructed, which works because Raiser's constructor only
// stores the reference.
std::unique_ptr<CShsA::Events> ZarvoGnControl::NewRaiser(ZarvoGnControl& c) {
  return std::make_unique<GnRelays::Over<Raiser>>(c);
}

}  // namespace placecontrol

ZARVO_CONTROL_LIBRARY(placecontrol::ZarvoGnControl);
