#include "mapengine/ZarvoMpControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hostapi/ZarvoMpTable.h"
#include "mapextras/CMapExtras.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

namespace mapengine {

using runtime::ustring;
using runtime::Variant;
using E = hostapi::ZarvoMpEvent;

class ZarvoMpControl::Busy {
 public:
  explicit Busy(ZarvoMpControl& c) : c_(c) { ++c_.busy_; }
  ~Busy() {
    if (--c_.busy_ == 0) c_.retired_.reset();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  ZarvoMpControl& c_;
};

const platform::MemberTable& ZarvoMpControl::Members() {
  using M = hostapi::ZarvoMpMember;
  using C = ZarvoMpControl;
  using H = CMapA;
  // Every member is hub work (Busy): a Term from inside it lets the hub go
  // only once the member has returned.
  using B = platform::Bindings<C, Busy>;
  static const platform::MemberTable table = platform::BindTable(
      hostapi::ZarvoMpMemberList(),
      {
          B::Bind<M::Command, &C::CommandCall>(),
          B::Bind<M::Term, &C::Term>(),
          B::Bind<M::Init0, &C::hub, &H::Init0>(),
          B::Bind<M::Init1, &C::hub, &H::Init1>(),
          B::Bind<M::Init_Open, &C::Init_Open>(),
          B::Bind<M::Cont_Key, &C::hub, &H::Cont_Key>(),
          B::Bind<M::Cont_Mouse, &C::hub, &H::Cont_Mouse>(),
          B::Bind<M::setNowStart, &C::hub, &H::setNowStart>(),
          B::Bind<M::setMapclick, &C::hub, &H::setMapclick>(),  // any non-zero value is True
          B::Bind<M::setMapremake, &C::hub, &H::setMapremake>(),
          B::Bind<M::Mapremake, &C::hub, &H::Mapremake>(),
          B::Bind<M::MainMap_Mouse, &C::MainMap_Mouse>(),
          B::Bind<M::Map_Print, &C::hub, &H::Map_Print>(),
          B::Bind<M::Inmap1, &C::hub, &H::Inmap1>(),
          B::Bind<M::InmapAny, &C::InmapAny>(),
          B::Bind<M::Inmaps, &C::hub, &H::Inmaps>(),
          B::Bind<M::setMouseDownX, &C::hub, &H::setMouseDownX>(),
          B::Bind<M::MouseDownX, &C::hub, &H::MouseDownX>(),
          B::Bind<M::setMouseDownY, &C::hub, &H::setMouseDownY>(),
          B::Bind<M::MouseDownY, &C::hub, &H::MouseDownY>(),
          B::Bind<M::setPal_Fname, &C::hub, &H::setPal_Fname>(),
          B::Bind<M::Pal_Show, &C::Pal_Show>(),
          B::Bind<M::Pal_Set, &C::hub, &H::Pal_Set>(),
          B::Bind<M::Pal_Get, &C::hub, &H::Pal_Get>(),
          B::Bind<M::InmapUsgsMinMax, &C::hub, &H::InmapUsgsMinMax>(),
          B::Bind<M::InmapUsgs, &C::hub, &H::InmapUsgs>(),
          B::Bind<M::Usgs_Getno, &C::hub, &H::Usgs_Getno>(),
          B::Bind<M::KirotoPicXY, &C::hub, &H::LP_KirotoPicXY>(),
          B::Bind<M::PicztoLHTz, &C::hub, &H::LP_PicztoLHTz>(),
          B::Bind<M::SubMap_Mouse, &C::SubMap_Mouse>(),
          B::Bind<M::StopinTime, &C::hub, &H::StopinTime>(),
          B::Bind<M::setMapRemakeNo, &C::hub, &H::setMapRemakeNo>(),
          B::Bind<M::MapRemakeNo, &C::hub, &H::MapRemakeNo>(),
          B::Bind<M::m_zuho, &C::hub, &H::m_zuho>(),
          B::Bind<M::m_Px, &C::hub, &H::m_Px>(),
          B::Bind<M::m_Py, &C::hub, &H::m_Py>(),
          B::Bind<M::m_bai, &C::hub, &H::m_bai>(),
          B::Bind<M::m_houi, &C::hub, &H::m_houi>(),
          B::Bind<M::m_fukaku, &C::hub, &H::m_fukaku>(),
          B::Bind<M::m_Fukakubai, &C::hub, &H::m_Fukakubai>(),
          B::Bind<M::m_MSmooth, &C::hub, &H::m_MSmooth>(),
          B::Bind<M::m_JSmooth, &C::hub, &H::m_JSmooth>(),
          // The Single reaches the hub's 16-bit value as CInt makes it (halves
          // to even; error 6 beyond, before anything reaches the hub).
          B::Bind<M::m_Seido, &C::hub, &H::m_Seido>(),
          B::Bind<M::m_KeiIntval, &C::hub, &H::m_KeiIntval>(),
          B::Bind<M::Map_Opening, &C::hub, &H::Map_Opening>(),
          B::Bind<M::LP_KirotoPicXY, &C::hub, &H::LP_KirotoPicXY>(),
          B::Bind<M::LP_PicztoLHTz, &C::hub, &H::LP_PicztoLHTz>(),
          B::Bind<M::Sbmap_CS, &C::hub, &H::Sbmap_CS>(),
          B::Bind<M::Map_ListfitS, &C::hub, &H::Map_ListfitS>(),
          B::Bind<M::Map_LineMake, &C::hub, &H::Map_LineMake>(),
          B::Bind<M::setKenonly, &C::hub, &H::setKenonly>(),
          B::Bind<M::Getpos, &C::hub, &H::Getpos>(),
          B::Bind<M::GetMenu_Proj, &C::hub, &H::GetMenu_Proj>(),
      });
  return table;
}

ZarvoMpControl::ZarvoMpControl()
    : ControlObject(Members()),
      extras_(std::make_unique<mapextras::CMapExtras>()),
      mx_(std::make_unique<CMapA>(static_cast<CMapA::Events*>(this))),
      surface_(kSurfacePixels, kSurfacePixels) {
  mx_->setExtras(extras_.get());
  surface_.setBackColor(kSurfaceColor);
}

// The hub goes first, while every member it may still reach through its
// events is alive.
ZarvoMpControl::~ZarvoMpControl() {
  retired_.reset();
  mx_.reset();
}

CMapA& ZarvoMpControl::hub() {
  if (!mx_) throw runtime::Error(runtime::ErrObjectNotSet, "the map control has ended (Term)");
  return *mx_;
}

// ---- Members that do more than forward ---------------------------------------------

int16_t ZarvoMpControl::CommandCall(int16_t cmd, int32_t& pval, ustring& cmdstr) {
  return hub().Command(cmd, pval, cmdstr);
}

void ZarvoMpControl::Term() {
  if (!mx_) return;
  mx_->Term();
  // The hub may still be on the stack (Term from an event handler): it goes
  // when the outermost work ends (Busy).
  retired_ = std::move(mx_);
}

Variant ZarvoMpControl::Init_Open(bool qmode) {
  hub().setNowStart(true);
  if (!qmode) {
    // The host's window messages (its timer among them) run between the
    // opening's frames; one of them may end the control meanwhile.
    while (mx_ && !mx_->Map_Opening(false)) platform::DoEvents();
  }
  CMapA& h = hub();
  h.setNowStart(false);
  h.setMapremake(kRemakeFull);
  h.Command(kMapFullRedraw);
  return Variant();
}

// The interface declares the button, shift and position by reference; the
// hub takes them as values and leaves the host's alone.
void ZarvoMpControl::MainMap_Mouse(int16_t mode, int16_t Button, int16_t shift, float X,
                                   float y) {
  hub().Cont_Mouse(0, mode, Button, shift, X, y);
}

void ZarvoMpControl::SubMap_Mouse(int16_t mode, int16_t Button, int16_t shift, float X,
                                  float y) {
  hub().Cont_Mouse(1, mode, Button, shift, X, y);
}

namespace {

// Both point lists must hold indexes 0..lsu-1 (at most 32767 points, the
// reach of the 16-bit counter): error 9 otherwise, an array not based at 0
// included. InmapAny checks before its first point, so the answer never
// depends on where in the list the first point in view lies.
void CheckPoints(int32_t lsu, const runtime::Array<int32_t>& px,
                 const runtime::Array<int32_t>& py) {
  const int32_t n = std::min<int32_t>(lsu, 32767);
  if (n <= 0) return;
  (void)px[0], (void)py[0], (void)px[n - 1], (void)py[n - 1];
}

}  // namespace

bool ZarvoMpControl::InmapAny(int32_t lsu, const runtime::Array<int32_t>& px,
                              const runtime::Array<int32_t>& py, int16_t w123) {
  CheckPoints(lsu, px, py);
  return hub().InmapAny(lsu, px, py, w123);
}

void ZarvoMpControl::Pal_Show(const ustring& Capstr, runtime::Object* icon) {
  platform::Picture picture;
  if (icon) {
    if (auto* pic = dynamic_cast<platform::PictureBox*>(icon))
      picture = pic->Picture();
    else if (auto* img = dynamic_cast<platform::Image*>(icon))
      picture = img->Picture();
    else
      throw runtime::Error(runtime::ErrTypeMismatch, "Pal_Show: the icon must be a picture");
  }
  hub().Pal_Show(Capstr, picture);
}

// ---- Events of the hub, raised again -------------------------------------------------
//
// Every event is hub work: a Term from the host's handler must not free the
// hub under the code that raised it. An error in a handler never stops the
// hub (the number the raise answers is dropped).

template <class Row, class... A>
void ZarvoMpControl::Relay(A&&... a) {
  Busy busy(*this);
  Raise<Row>(std::forward<A>(a)...);
}

void ZarvoMpControl::MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                                  const ustring& tstr) {
  Relay<E::MapMouseMove>(mode, Button, shift, hstr, tstr);
}

void ZarvoMpControl::MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) {
  Relay<E::MapNotMove>(mode, X, y, mbai, mFukaku);
}

void ZarvoMpControl::MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                                   int32_t KeiIntval, int16_t Smooth, int16_t seido) {
  Relay<E::MapHyojiMain2>(zuho, ZuhoStr, HyojiStyle, KeiIntval, Smooth, seido);
}

void ZarvoMpControl::MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                                  float fukaku) {
  Relay<E::MapHyojiSub1>(sbnowx, sbnowy, bai, houi, fukaku);
}

void ZarvoMpControl::MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                                  int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui,
                                  float mFukaku, int32_t msctwx, int32_t msctwy, int16_t mZarja,
                                  float mKyori, float mRbank, int32_t mpsyp) {
  Relay<E::MapHyojiSub2>(mPicprn, mZuho, mpsmx, mpsmy, msbnowx, mSbnowy, mbai, mHoui, mFukaku,
        msctwx, msctwy, mZarja, mKyori, mRbank, mpsyp);
}

void ZarvoMpControl::MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                                          int32_t skycol, int32_t seakcol, int32_t map0col,
                                          int32_t seacol) {
  Relay<E::MapHyojiSubBaseMaked>(mode, pp, bai, hstyle, skycol, seakcol, map0col, seacol);
}

void ZarvoMpControl::MaphyojixyRote2(int32_t Chipx, int32_t Chipy) {
  Relay<E::MaphyojixyRote2>(Chipx, Chipy);
}

void ZarvoMpControl::StarMouseMove(int32_t& px, int32_t& retpy, double& rethoui) {
  Relay<E::StarMouseMove>(px, retpy, rethoui);
}

void ZarvoMpControl::PalchangeM2(int16_t mode, const ustring& palfname, const ustring& paltitle,
                                 runtime::Array<ustring>& palfstr,
                                 runtime::Array<ustring>& titstr) {
  Relay<E::PalchangeM2>(mode, palfname, paltitle, palfstr, titstr);
}

void ZarvoMpControl::GetShsCS(const ustring& stxt, ustring& Name, int32_t& px, int32_t& py,
                              bool& ok) {
  Relay<E::GetShsCS>(stxt, Name, px, py, ok);
}

void ZarvoMpControl::FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy,
                             double& mpwc, double& sp, double& houi, double& kodo, double& mHed,
                             double& mBank, double& mKodo, double& mSpeed, double& mMaph,
                             double& mHoui, int16_t& automode) {
  Relay<E::FlyProp>(bankchange, powerchange, msojx, msojy,
        mpwc, sp, houi, kodo, mHed, mBank,
        mKodo, mSpeed, mMaph, mHoui, automode);
}

void ZarvoMpControl::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  Relay<E::Command>(cmd, pval, pstr);
}

void ZarvoMpControl::ChooseColor(int32_t& col, int16_t& ret) {
  Relay<E::ChooseColor>(col, ret);
}

void ZarvoMpControl::ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                                int16_t& ret) {
  Relay<E::ChooseFont>(fonn, fons, fonb, foni, fonc,
        ret);
}

void ZarvoMpControl::ChooseFile(int16_t opsv, ustring& FName, const ustring& Title,
                                const ustring& Filtx, int16_t filtindex, const ustring& defex,
                                const ustring& idir, int16_t& ret) {
  Relay<E::ChooseFile>(opsv, FName, Title, Filtx, filtindex, defex, idir, ret);
}

void ZarvoMpControl::IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt,
                                int32_t& ww, int32_t& hh) {
  // The window is the hub's: whatever the host leaves in that slot is not
  // taken back.
  Relay<E::IniGetForm>(frm, Tname, ll, tt, ww, hh);
}

void ZarvoMpControl::IniPutForm(platform::Form* frm, ustring& Tname) {
  Relay<E::IniPutForm>(frm, Tname);
}

void ZarvoMpControl::IniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) {
  Relay<E::IniGet>(Tname, Kom, defs, dd);
}

void ZarvoMpControl::IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) {
  Relay<E::IniPutStr>(Tname, Kom, dd);
}

void ZarvoMpControl::ListfitPos(runtime::Array<int32_t>& px, runtime::Array<int32_t>& py,
                                int32_t& retx, int32_t& rety, int32_t& retkw, int32_t& retih) {
  Relay<E::ListfitPos>(px, py, retx, rety, retkw,
        retih);
}

}  // namespace mapengine

ZARVO_CONTROL_LIBRARY(mapengine::ZarvoMpControl);
