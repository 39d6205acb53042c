#include "mapengine/ZarvoMpControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hostapi/ZarvoMpTable.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

namespace mapengine {

using platform::Arg;
using platform::ArgRef;
using platform::Args;
using platform::ByRef;
using runtime::ustring;
using runtime::Variant;
using E = hostapi::ZarvoMpEventId;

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

namespace {

// A member's handler: the member function F, run as hub work.
template <auto F>
Variant Fwd(platform::ControlObject& self, Args& a) {
  ZarvoMpControl::Busy busy(static_cast<ZarvoMpControl&>(self));
  return platform::Calls<F>(self, a);
}

struct Handler {
  platform::DispId id;
  platform::InvokeKind kind;
  platform::MemberHandler handler;
};

// The declared members of the interface with this class's handlers; a
// member without a handler (or a handler without a member) is a build
// mistake that must not reach a host.
platform::MemberTable Attach(std::vector<platform::MemberInfo> members,
                             const std::vector<Handler>& handlers) {
  std::vector<bool> used(handlers.size());
  for (platform::MemberInfo& m : members) {
    for (std::size_t i = 0; i < handlers.size(); ++i) {
      if (handlers[i].id == m.id && handlers[i].kind == m.kind) {
        m.handler = handlers[i].handler;
        used[i] = true;
        break;
      }
    }
    if (!m.handler)
      throw runtime::Error(runtime::ErrInternal, "no handler for " + runtime::ToUtf8(m.name));
  }
  for (bool u : used)
    if (!u) throw runtime::Error(runtime::ErrInternal, "a handler without a member");
  return platform::MemberTable(std::move(members));
}

}  // namespace

const platform::MemberTable& ZarvoMpControl::Members() {
  using D = hostapi::ZarvoMpDispId;
  using K = platform::InvokeKind;
  using C = ZarvoMpControl;
  constexpr K M = K::Method, L = K::PropertyLet, G = K::PropertyGet;
  static const platform::MemberTable table = Attach(
      hostapi::ZarvoMpMemberList(),
      {
          {D::Command, M, Fwd<&C::CommandCall>},
          {D::Term, M, Fwd<&C::Term>},
          {D::Init0, M, Fwd<&C::Init0>},
          {D::Init1, M, Fwd<&C::Init1>},
          {D::Init_Open, M, Fwd<&C::Init_Open>},
          {D::Cont_Key, M, Fwd<&C::Cont_Key>},
          {D::Cont_Mouse, M, Fwd<&C::Cont_Mouse>},
          {D::NowStart, L, Fwd<&C::LetNowStart>},
          {D::Mapclick, L, Fwd<&C::LetMapclick>},
          {D::Mapremake, L, Fwd<&C::LetMapremake>},
          {D::Mapremake, G, Fwd<&C::GetMapremake>},
          {D::MainMap_Mouse, M, Fwd<&C::MainMap_Mouse>},
          {D::Map_Print, M, Fwd<&C::Map_Print>},
          {D::Inmap1, M, Fwd<&C::Inmap1>},
          {D::InmapAny, M, Fwd<&C::InmapAny>},
          {D::Inmaps, M, Fwd<&C::Inmaps>},
          {D::MouseDownX, L, Fwd<&C::LetMouseDownX>},
          {D::MouseDownX, G, Fwd<&C::GetMouseDownX>},
          {D::MouseDownY, L, Fwd<&C::LetMouseDownY>},
          {D::MouseDownY, G, Fwd<&C::GetMouseDownY>},
          {D::Pal_Fname, L, Fwd<&C::LetPal_Fname>},
          {D::Pal_Show, M, Fwd<&C::Pal_Show>},
          {D::Pal_Set, M, Fwd<&C::Pal_Set>},
          {D::Pal_Get, M, Fwd<&C::Pal_Get>},
          {D::InmapUsgsMinMax, M, Fwd<&C::InmapUsgsMinMax>},
          {D::InmapUsgs, M, Fwd<&C::InmapUsgs>},
          {D::Usgs_Getno, M, Fwd<&C::Usgs_Getno>},
          {D::KirotoPicXY, M, Fwd<&C::KirotoPicXY>},
          {D::PicztoLHTz, M, Fwd<&C::PicztoLHTz>},
          {D::SubMap_Mouse, M, Fwd<&C::SubMap_Mouse>},
          {D::StopinTime, M, Fwd<&C::StopinTime>},
          {D::MapRemakeNo, L, Fwd<&C::LetMapRemakeNo>},
          {D::MapRemakeNo, G, Fwd<&C::GetMapRemakeNo>},
          {D::m_zuho, L, Fwd<&C::Letm_zuho>},
          {D::m_Px, L, Fwd<&C::Letm_Px>},
          {D::m_Py, L, Fwd<&C::Letm_Py>},
          {D::m_bai, L, Fwd<&C::Letm_bai>},
          {D::m_houi, L, Fwd<&C::Letm_houi>},
          {D::m_fukaku, L, Fwd<&C::Letm_fukaku>},
          {D::m_Fukakubai, L, Fwd<&C::Letm_Fukakubai>},
          {D::m_MSmooth, L, Fwd<&C::Letm_MSmooth>},
          {D::m_JSmooth, L, Fwd<&C::Letm_JSmooth>},
          {D::m_Seido, L, Fwd<&C::Letm_Seido>},
          {D::m_KeiIntval, L, Fwd<&C::Letm_KeiIntval>},
          {D::Map_Opening, M, Fwd<&C::Map_Opening>},
          {D::LP_KirotoPicXY, M, Fwd<&C::LP_KirotoPicXY>},
          {D::LP_PicztoLHTz, M, Fwd<&C::LP_PicztoLHTz>},
          {D::Sbmap_CS, M, Fwd<&C::Sbmap_CS>},
          {D::Map_ListfitS, M, Fwd<&C::Map_ListfitS>},
          {D::Map_LineMake, M, Fwd<&C::Map_LineMake>},
          {D::Kenonly, L, Fwd<&C::LetKenonly>},
          {D::Getpos, M, Fwd<&C::Getpos>},
          {D::GetMenu_Proj, M, Fwd<&C::GetMenu_Proj>},
      });
  return table;
}

ZarvoMpControl::ZarvoMpControl()
    : ControlObject(Members()),
      mx_(std::make_unique<CMapA>(static_cast<CMapA::Events*>(this))),
      surface_(kSurfacePixels, kSurfacePixels) {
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

// ---- Members ----------------------------------------------------------------------------

Variant ZarvoMpControl::CommandCall(Args& a) {
  const int16_t cmd = Arg<int16_t>(a, 0);
  ArgRef<int32_t> pval(a, 1);
  ArgRef<ustring> cmdstr(a, 2);
  return Variant(hub().Command(cmd, pval, cmdstr));
}

void ZarvoMpControl::Term(Args&) {
  if (!mx_) return;
  mx_->Term();
  // The hub may still be on the stack (Term from an event handler): it goes
  // when the outermost work ends (Busy).
  retired_ = std::move(mx_);
}

void ZarvoMpControl::Init0(Args& a) {
  auto* mainpic = Arg<platform::PictureBox*>(a, 0);
  auto* subpic = Arg<platform::PictureBox*>(a, 1);
  if (!mainpic) throw runtime::Error(runtime::ErrObjectNotSet, "Init0: no main picture");
  hub().Init0(*mainpic, subpic);
}

Variant ZarvoMpControl::Init1(Args& a) {
  auto* fm = Arg<platform::Form*>(a, 4);
  if (!fm) throw runtime::Error(runtime::ErrObjectNotSet, "Init1: no form");
  return Variant(hub().Init1(Arg<ustring>(a, 0), Arg<ustring>(a, 1), Arg<ustring>(a, 2),
                             Arg<ustring>(a, 3), *fm, Arg<bool>(a, 5), Arg<ustring>(a, 6),
                             Arg<ustring>(a, 7), Arg<ustring>(a, 8), Arg<ustring>(a, 9)));
}

Variant ZarvoMpControl::Init_Open(Args& a) {
  const bool qmode = Arg<bool>(a, 0);
  hub().setNowStart(true);
  if (!qmode) {
    // The host's window messages (its timer among them) run between the
    // opening's frames; one of them may end the control meanwhile.
    while (mx_ && !mx_->Map_Opening(false)) platform::DoEvents();
  }
  CMapA& h = hub();
  h.setNowStart(false);
  h.setMapremake(kRemakeFull);
  h.Command(23);
  return Variant();
}

void ZarvoMpControl::Cont_Key(Args& a) {
  ArgRef<int16_t> key(a, 0), shift(a, 1);
  hub().Cont_Key(key, shift);
}

void ZarvoMpControl::Cont_Mouse(Args& a) {
  hub().Cont_Mouse(Arg<int16_t>(a, 0), Arg<int16_t>(a, 1), Arg<int16_t>(a, 2),
                   Arg<int16_t>(a, 3), Arg<float>(a, 4), Arg<float>(a, 5));
}

void ZarvoMpControl::LetNowStart(Args& a) { hub().setNowStart(Arg<bool>(a, 0)); }
void ZarvoMpControl::LetMapclick(Args& a) { hub().setMapclick(Arg<int16_t>(a, 0) != 0); }
void ZarvoMpControl::LetMapremake(Args& a) { hub().setMapremake(Arg<int16_t>(a, 0)); }
Variant ZarvoMpControl::GetMapremake(Args&) { return Variant(hub().Mapremake()); }

void ZarvoMpControl::MainMap_Mouse(Args& a) {
  ArgRef<int16_t> button(a, 1), shift(a, 2);
  ArgRef<float> x(a, 3), y(a, 4);
  hub().Cont_Mouse(0, Arg<int16_t>(a, 0), button, shift, x, y);
}

void ZarvoMpControl::Map_Print(Args& a) {
  hub().Map_Print(Arg<ustring>(a, 0), Arg<int16_t>(a, 1), Arg<int16_t>(a, 2));
}

Variant ZarvoMpControl::Inmap1(Args& a) {
  return Variant(hub().Inmap1(Arg<int32_t>(a, 0), Arg<int32_t>(a, 1), Arg<int16_t>(a, 2)));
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

Variant ZarvoMpControl::InmapAny(Args& a) {
  const int32_t lsu = Arg<int32_t>(a, 0);
  ArgRef<runtime::Array<int32_t>> px(a, 1), py(a, 2);
  CheckPoints(lsu, px, py);
  return Variant(hub().InmapAny(lsu, px, py, Arg<int16_t>(a, 3)));
}

void ZarvoMpControl::Inmaps(Args& a) {
  ArgRef<runtime::Array<int32_t>> px(a, 1), py(a, 2);
  ArgRef<runtime::Array<int16_t>> inm(a, 4);
  hub().Inmaps(Arg<int32_t>(a, 0), px, py, Arg<int16_t>(a, 3), inm);
}

void ZarvoMpControl::LetMouseDownX(Args& a) { hub().setMouseDownX(Arg<int32_t>(a, 0)); }
Variant ZarvoMpControl::GetMouseDownX(Args&) { return Variant(hub().MouseDownX()); }
void ZarvoMpControl::LetMouseDownY(Args& a) { hub().setMouseDownY(Arg<int32_t>(a, 0)); }
Variant ZarvoMpControl::GetMouseDownY(Args&) { return Variant(hub().MouseDownY()); }
void ZarvoMpControl::LetPal_Fname(Args& a) { hub().setPal_Fname(Arg<ustring>(a, 0)); }

void ZarvoMpControl::Pal_Show(Args& a) {
  const ustring caption = Arg<ustring>(a, 0);
  platform::Picture icon;
  if (runtime::Object* o = a.at(1).toObject()) {
    if (auto* pic = dynamic_cast<platform::PictureBox*>(o))
      icon = pic->Picture();
    else if (auto* img = dynamic_cast<platform::Image*>(o))
      icon = img->Picture();
    else
      throw runtime::Error(runtime::ErrTypeMismatch, "Pal_Show: the icon must be a picture");
  }
  hub().Pal_Show(caption, icon);
}

void ZarvoMpControl::Pal_Set(Args& a) {
  hub().Pal_Set(Arg<int16_t>(a, 0), Arg<int16_t>(a, 1), Arg<int32_t>(a, 2));
}

Variant ZarvoMpControl::Pal_Get(Args& a) {
  return Variant(hub().Pal_Get(Arg<int16_t>(a, 0), Arg<int16_t>(a, 1)));
}

void ZarvoMpControl::InmapUsgsMinMax(Args& a) {
  ArgRef<int16_t> lo(a, 0), hi(a, 1);
  hub().InmapUsgsMinMax(lo, hi);
}

Variant ZarvoMpControl::InmapUsgs(Args& a) {
  return Variant(hub().InmapUsgs(Arg<int16_t>(a, 0), Arg<bool>(a, 1)));
}

Variant ZarvoMpControl::Usgs_Getno(Args& a) {
  return Variant(hub().Usgs_Getno(Arg<int32_t>(a, 0), Arg<int32_t>(a, 1)));
}

Variant ZarvoMpControl::KirotoPicXY(Args& a) { return LP_KirotoPicXY(a); }
Variant ZarvoMpControl::PicztoLHTz(Args& a) { return LP_PicztoLHTz(a); }

void ZarvoMpControl::SubMap_Mouse(Args& a) {
  hub().Cont_Mouse(1, Arg<int16_t>(a, 0), Arg<int16_t>(a, 1), Arg<int16_t>(a, 2),
                   Arg<float>(a, 3), Arg<float>(a, 4));
}

Variant ZarvoMpControl::StopinTime(Args&) { return Variant(hub().StopinTime()); }
void ZarvoMpControl::LetMapRemakeNo(Args& a) { hub().setMapRemakeNo(Arg<bool>(a, 0)); }
Variant ZarvoMpControl::GetMapRemakeNo(Args&) { return Variant(hub().MapRemakeNo()); }

void ZarvoMpControl::Letm_zuho(Args& a) { hub().m_zuho(Arg<int16_t>(a, 0)); }
void ZarvoMpControl::Letm_Px(Args& a) { hub().m_Px(Arg<int32_t>(a, 0)); }
void ZarvoMpControl::Letm_Py(Args& a) { hub().m_Py(Arg<int32_t>(a, 0)); }
void ZarvoMpControl::Letm_bai(Args& a) { hub().m_bai(Arg<float>(a, 0)); }
void ZarvoMpControl::Letm_houi(Args& a) { hub().m_houi(Arg<float>(a, 0)); }
void ZarvoMpControl::Letm_fukaku(Args& a) { hub().m_fukaku(Arg<float>(a, 0)); }
void ZarvoMpControl::Letm_Fukakubai(Args& a) { hub().m_Fukakubai(Arg<float>(a, 0)); }
void ZarvoMpControl::Letm_MSmooth(Args& a) { hub().m_MSmooth(Arg<int16_t>(a, 0)); }
void ZarvoMpControl::Letm_JSmooth(Args& a) { hub().m_JSmooth(Arg<int16_t>(a, 0)); }

// CInt raises the overflow before anything reaches the hub.
void ZarvoMpControl::Letm_Seido(Args& a) {
  const int16_t v = runtime::CInt(static_cast<double>(Arg<float>(a, 0)));
  hub().m_Seido(v);
}

void ZarvoMpControl::Letm_KeiIntval(Args& a) { hub().m_KeiIntval(Arg<int32_t>(a, 0)); }

Variant ZarvoMpControl::Map_Opening(Args& a) {
  return Variant(hub().Map_Opening(Arg<bool>(a, 0)));
}

Variant ZarvoMpControl::LP_KirotoPicXY(Args& a) {
  return Variant(hub().LP_KirotoPicXY(Arg<double>(a, 0)));
}

Variant ZarvoMpControl::LP_PicztoLHTz(Args& a) {
  return Variant(hub().LP_PicztoLHTz(Arg<int16_t>(a, 0)));
}

void ZarvoMpControl::Sbmap_CS(Args& a) {
  hub().Sbmap_CS(Arg<ustring>(a, 0), Arg<int16_t>(a, 1), Arg<int16_t>(a, 2), Arg<int16_t>(a, 3),
                 Arg<int16_t>(a, 4));
}

void ZarvoMpControl::Map_ListfitS(Args& a) {
  hub().Map_ListfitS(Arg<int32_t>(a, 0), Arg<int32_t>(a, 1), Arg<int32_t>(a, 2),
                     Arg<int32_t>(a, 3));
}

Variant ZarvoMpControl::Map_LineMake(Args& a) {
  ArgRef<runtime::Array<int32_t>> ppx(a, 0), ppy(a, 1);
  hub().Map_LineMake(ppx, ppy, Arg<int16_t>(a, 2), Arg<int32_t>(a, 3));
  return Variant();
}

void ZarvoMpControl::LetKenonly(Args& a) { hub().setKenonly(Arg<int16_t>(a, 0)); }

Variant ZarvoMpControl::Getpos(Args& a) {
  ArgRef<ustring> sname(a, 0);
  ArgRef<int32_t> px(a, 1), py(a, 2);
  return Variant(hub().Getpos(sname, px, py));
}

void ZarvoMpControl::GetMenu_Proj(Args& a) {
  ArgRef<runtime::Array<ustring>> prj(a, 0);
  hub().GetMenu_Proj(prj);
}

// ---- Events of the hub, raised again -------------------------------------------------
//
// Every event is hub work: a Term from the host's handler must not free the
// hub under the code that raised it. An error in a handler never stops the
// hub (the number the raise answers is dropped).

void ZarvoMpControl::MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                                  const ustring& tstr) {
  Busy busy(*this);
  Raise(E::MapMouseMove, mode, Button, shift, hstr, tstr);
}

void ZarvoMpControl::MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) {
  Busy busy(*this);
  Raise(E::MapNotMove, mode, X, y, mbai, mFukaku);
}

void ZarvoMpControl::MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                                   int32_t KeiIntval, int16_t Smooth, int16_t seido) {
  Busy busy(*this);
  Raise(E::MapHyojiMain2, zuho, ZuhoStr, HyojiStyle, KeiIntval, Smooth, seido);
}

void ZarvoMpControl::MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                                  float fukaku) {
  Busy busy(*this);
  Raise(E::MapHyojiSub1, sbnowx, sbnowy, bai, houi, fukaku);
}

void ZarvoMpControl::MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                                  int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui,
                                  float mFukaku, int32_t msctwx, int32_t msctwy, int16_t mZarja,
                                  float mKyori, float mRbank, int32_t mpsyp) {
  Busy busy(*this);
  Raise(E::MapHyojiSub2, mPicprn, mZuho, mpsmx, mpsmy, msbnowx, mSbnowy, mbai, mHoui, mFukaku,
        msctwx, msctwy, mZarja, mKyori, mRbank, mpsyp);
}

void ZarvoMpControl::MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                                          int32_t skycol, int32_t seakcol, int32_t map0col,
                                          int32_t seacol) {
  Busy busy(*this);
  Raise(E::MapHyojiSubBaseMaked, mode, pp, bai, hstyle, skycol, seakcol, map0col, seacol);
}

void ZarvoMpControl::MaphyojixyRote2(int32_t Chipx, int32_t Chipy) {
  Busy busy(*this);
  Raise(E::MaphyojixyRote2, Chipx, Chipy);
}

void ZarvoMpControl::StarMouseMove(int32_t& px, int32_t& retpy, double& rethoui) {
  Busy busy(*this);
  Raise(E::StarMouseMove, ByRef(px), ByRef(retpy), ByRef(rethoui));
}

void ZarvoMpControl::PalchangeM2(int16_t mode, const ustring& palfname, const ustring& paltitle,
                                 runtime::Array<ustring>& palfstr,
                                 runtime::Array<ustring>& titstr) {
  Busy busy(*this);
  Raise(E::PalchangeM2, mode, palfname, paltitle, ByRef(palfstr), ByRef(titstr));
}

void ZarvoMpControl::GetShsCS(const ustring& stxt, ustring& Name, int32_t& px, int32_t& py,
                              bool& ok) {
  Busy busy(*this);
  Raise(E::GetShsCS, stxt, ByRef(Name), ByRef(px), ByRef(py), ByRef(ok));
}

void ZarvoMpControl::FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy,
                             double& mpwc, double& sp, double& houi, double& kodo, double& mHed,
                             double& mBank, double& mKodo, double& mSpeed, double& mMaph,
                             double& mHoui, int16_t& automode) {
  Busy busy(*this);
  Raise(E::FlyProp, ByRef(bankchange), ByRef(powerchange), ByRef(msojx), ByRef(msojy),
        ByRef(mpwc), ByRef(sp), ByRef(houi), ByRef(kodo), ByRef(mHed), ByRef(mBank),
        ByRef(mKodo), ByRef(mSpeed), ByRef(mMaph), ByRef(mHoui), ByRef(automode));
}

void ZarvoMpControl::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  Busy busy(*this);
  Raise(E::Command, cmd, pval, pstr);
}

void ZarvoMpControl::ChooseColor(int32_t& col, int16_t& ret) {
  Busy busy(*this);
  Raise(E::ChooseColor, ByRef(col), ByRef(ret));
}

void ZarvoMpControl::ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                                int16_t& ret) {
  Busy busy(*this);
  Raise(E::ChooseFont, ByRef(fonn), ByRef(fons), ByRef(fonb), ByRef(foni), ByRef(fonc),
        ByRef(ret));
}

void ZarvoMpControl::ChooseFile(int16_t opsv, ustring& FName, const ustring& Title,
                                const ustring& Filtx, int16_t filtindex, const ustring& defex,
                                const ustring& idir, int16_t& ret) {
  Busy busy(*this);
  Raise(E::ChooseFile, opsv, ByRef(FName), Title, Filtx, filtindex, defex, idir, ByRef(ret));
}

void ZarvoMpControl::IniGetForm(platform::Form& frm, ustring& Tname, int32_t& ll, int32_t& tt,
                                int32_t& ww, int32_t& hh) {
  Busy busy(*this);
  // The window is the hub's: whatever the host leaves in that slot is not
  // taken back.
  Raise(E::IniGetForm, &frm, ByRef(Tname), ByRef(ll), ByRef(tt), ByRef(ww), ByRef(hh));
}

void ZarvoMpControl::IniPutForm(platform::Form& frm, ustring& Tname) {
  Busy busy(*this);
  Raise(E::IniPutForm, &frm, ByRef(Tname));
}

void ZarvoMpControl::IniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) {
  Busy busy(*this);
  Raise(E::IniGet, ByRef(Tname), ByRef(Kom), ByRef(defs), ByRef(dd));
}

void ZarvoMpControl::IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) {
  Busy busy(*this);
  Raise(E::IniPutStr, ByRef(Tname), ByRef(Kom), ByRef(dd));
}

void ZarvoMpControl::ListfitPos(runtime::Array<int32_t>& px, runtime::Array<int32_t>& py,
                                int32_t& retx, int32_t& rety, int32_t& retkw, int32_t& retih) {
  Busy busy(*this);
  Raise(E::ListfitPos, ByRef(px), ByRef(py), ByRef(retx), ByRef(rety), ByRef(retkw),
        ByRef(retih));
}

}  // namespace mapengine

ZARVO_CONTROL_LIBRARY(mapengine::ZarvoMpControl);
