/*
 * Puts the coordinator (CMapShs) behind a control the host can call and listen to. Calls come in
 * through the member table and go either straight to the coordinator or through a method here that
 * first adapts the arguments or the result. Events run the other way: the coordinator calls the
 * overrides at the end, and each raises the host event of the same name. The command kBoxSetUp has
 * to come first, since it creates the coordinator; kBoxShutDown or the destructor ends it.
 */
#include "composite/ZarvoBoxControl.h"

#include <utility>

#include "hostapi/Codes.h"
#include "hostapi/ZarvoBoxTable.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;
using E = hostapi::ZarvoBoxEvent;

// Pairs the members of the host's list with the code that answers them. An entry with &C::msx and
// an &S:: method fetches the coordinator through msx() and calls it directly, so it fails with
// msx()'s error when there is none. An entry with a single &C:: method lands in this class, for
// instance where an argument type differs from the coordinator's. A new member needs its line
// here.
const platform::MemberTable& ZarvoBoxControl::Members() {
  using M = hostapi::ZarvoBoxMember;
  using C = ZarvoBoxControl;
  using S = CMapShs;
  using B = platform::Bindings<C, C::Hold>;
  // Built at the first call and shared by all controls of this class, so it must hold nothing that
  // belongs to one object.
  static const platform::MemberTable table = platform::BindTable(
      hostapi::ZarvoBoxMemberList(),
      {
          B::Bind<M::setStartUp, &C::msx, &S::setStartUp>(),
          B::Bind<M::Autorun_Set, &C::msx, &S::Autorun_Set>(),
          B::Bind<M::Command, &C::CommandCall>(),
          B::Bind<M::Cont_Key, &C::msx, &S::Cont_Key>(),
          B::Bind<M::Cont_Mouse, &C::msx, &S::Cont_Mouse>(),
          B::Bind<M::MS_Init0, &C::msx, &S::MS_Init0>(),
          B::Bind<M::MS_Init1S, &C::MS_Init1S>(),
          B::Bind<M::MS_Init1, &C::MS_Init1>(),
          B::Bind<M::MS_Init1B, &C::msx, &S::MS_Init1B>(),
          B::Bind<M::MS_InitPS, &C::msx, &S::MS_InitPS>(),
          B::Bind<M::MP_Zuho, &C::msx, &S::MP_Zuho>(),
          B::Bind<M::MP_Px, &C::msx, &S::MP_Px>(),
          B::Bind<M::MP_Py, &C::msx, &S::MP_Py>(),
          B::Bind<M::MP_Bai, &C::msx, &S::MP_Bai>(),
          B::Bind<M::MP_HOUI, &C::msx, &S::MP_HOUI>(),
          B::Bind<M::MP_Fukaku, &C::msx, &S::MP_Fukaku>(),
          B::Bind<M::MP_Fukakubai, &C::msx, &S::MP_Fukakubai>(),
          B::Bind<M::MP_MSmooth, &C::msx, &S::MP_MSmooth>(),
          B::Bind<M::MP_JSmooth, &C::msx, &S::MP_JSmooth>(),
          B::Bind<M::MP_Seido, &C::msx, &S::MP_Seido>(),
          B::Bind<M::MP_KeiIntval, &C::msx, &S::MP_KeiIntval>(),
          B::Bind<M::MPA_SbmapCS, &C::msx, &S::MPA_SbmapCS>(),
          B::Bind<M::MPA_GetPos, &C::msx, &S::MPA_GetPos>(),
          B::Bind<M::LP_LHTtoPICXY, &C::msx, &S::LP_LHTtoPICXY>(),
          B::Bind<M::LP_PICXYtoLHT, &C::msx, &S::LP_PICXYtoLHT>(),
          B::Bind<M::Litem_MouseMove, &C::msx, &S::Litem_MouseMove>(),
          B::Bind<M::Titem_Expand, &C::msx, &S::Titem_Expand>(),
          B::Bind<M::Titem_NodeClick, &C::msx, &S::Titem_NodeClick>(),
          B::Bind<M::Pal_Show, &C::msx, &S::Pal_Show>(),
          B::Bind<M::Pal_Set, &C::Pal_Set>(),
          B::Bind<M::Pal_Get, &C::Pal_Get>(),
          B::Bind<M::SHS_ParaSet, &C::msx, &S::SHS_ParaSet>(),
          B::Bind<M::SHS_ParaSets, &C::msx, &S::SHS_ParaSets>(),
          B::Bind<M::SHS_ListIndex, &C::msx, &S::SHS_ListIndex>(),
          B::Bind<M::SHS_ListSelect, &C::msx, &S::SHS_ListSelect>(),
          B::Bind<M::SHS_ListSearch, &C::msx, &S::SHS_ListSearch>(),
          B::Bind<M::SHS_ListNear, &C::SHS_ListNear>(),
          B::Bind<M::OnMapLine, &C::msx, &S::OnMapLine>(),
          B::Bind<M::OnMapCont, &C::msx, &S::OnMapCont>(),
          B::Bind<M::Pset_LineMake, &C::msx, &S::Pset_LineMake>(),
          B::Bind<M::Pset_Set, &C::msx, &S::Pset_Set>(),
          B::Bind<M::Pset_Set2, &C::Pset_Set2>(),
          B::Bind<M::Pset_Set3, &C::msx, &S::Pset_Set3>(),
          B::Bind<M::msx_MapShsParaChange2, &C::msx_MapShsParaChange2>(),
          B::Bind<M::msx_MapShsParaChange, &C::msx_MapShsParaChange>(),
      });
  return table;
}

// Members() uses no field of the object, so it can run before the fields exist. No coordinator is
// made yet; that waits for kBoxSetUp.
ZarvoBoxControl::ZarvoBoxControl() : ControlObject(Members()) {}

// Covers a host that lets the control go without kBoxShutDown; after a shutdown there is nothing
// left to end.
ZarvoBoxControl::~ZarvoBoxControl() { EndCoordinator(); }

// The one gate to the coordinator for calls from the host: before set-up and after shut-down it
// throws ErrObjectNotSet instead of following a null pointer.
CMapShs& ZarvoBoxControl::msx() {
  if (!msx_) throw runtime::Error(runtime::ErrObjectNotSet, "the composite control has no coordinator");
  return *msx_;
}

// The coordinator ends now; a call still running on it keeps its memory
// until it returns (Hold).
void ZarvoBoxControl::EndCoordinator() {
  // The move empties msx_ before Terminate runs, so a call that comes in meanwhile gets the error
  // of msx(), and a second EndCoordinator does nothing. The local pointer keeps the object alive
  // until Terminate has returned.
  if (std::shared_ptr<CMapShs> old = std::move(msx_)) old->Terminate();
}

// Answers the member Command. Set-up is the one command that works without a coordinator; any
// other goes through msx() and throws if there is none.
int16_t ZarvoBoxControl::CommandCall(int16_t cmd, int32_t& pval, ustring& pstr) {
  if (cmd == hostapi::kBoxSetUp) {
    // A repeated set-up first terminates the coordinator in use, so two never run side by side for
    // one control.
    EndCoordinator();
    msx_ = std::make_shared<CMapShs>(static_cast<CMapShs::Events*>(this));
    // A second owner for the length of the call: should msx_ be emptied or replaced while Command
    // runs, the new coordinator still lives until it returns.
    const std::shared_ptr<CMapShs> keep = msx_;
    return keep->Command(cmd, pval, pstr);
  }
  const int16_t r = msx().Command(cmd, pval, pstr);
  // Only after the command itself, because the coordinator has to be there to carry out its own
  // shut-down; its answer is already kept in r.
  if (cmd == hostapi::kBoxShutDown) EndCoordinator();
  return r;
}

runtime::Variant ZarvoBoxControl::MS_Init1S(platform::PictureBox* poppic,
                                           platform::PictureBox* mappic,
                                           const ustring& syslinkfname) {
  // The coordinator takes a leading flag that the host's member lacks; it is false for calls from
  // here. The result is wrapped because the member answers with a Variant.
  return runtime::Variant(msx().MS_Init1S(false, poppic, mappic, syslinkfname));
}

// The host gives shu as text where the coordinator wants a number, so it is converted on the way;
// Pal_Get does the same.
void ZarvoBoxControl::Pal_Set(int16_t ls, const ustring& shu, int16_t Index, int32_t dt) {
  msx().Pal_Set(ls, runtime::CInt(shu), Index, dt);
}

int32_t ZarvoBoxControl::Pal_Get(int16_t ls, const ustring& shu, int16_t Index) {
  return msx().Pal_Get(ls, runtime::CInt(shu), Index);
}

int16_t ZarvoBoxControl::SHS_ListNear(int32_t px, int32_t py, int16_t maxsu, bool InJapan,
                                      Array<ustring>& names) {
  // The member answers in 16 bits, so the coordinator's result is narrowed with a range check and
  // not by a silent cast.
  return runtime::CheckedInt16(msx().SHS_ListNear(px, py, maxsu, InJapan, names));
}

// The form of Pset_Set3 for sizes in whole numbers: they are copied into an array of doubles and
// the other arguments go through as they came. The copy goes one way, so gsize keeps its values
// whatever happens to sizes. The result is false in every case, as the answer of Pset_Set3 is
// dropped.
bool ZarvoBoxControl::Pset_Set2(Array<int32_t>& gPx, Array<int32_t>& gPy, Array<ustring>& pname,
                                Array<ustring>& pyomi, Array<uint8_t>& gKub,
                                Array<int32_t>& gcode, Array<int16_t>& gsize,
                                bool& ZuhoisEarth) {
  Array<double> sizes;
  // An array without dimensions has no bounds to copy; sizes then stays without dimensions too.
  if (gsize.IsDimensioned()) {
    // Takes over the caller's bounds and not just the length: a gsize of 1 to 3 gives sizes 1 to
    // 3, so an index means the same entry in both.
    sizes.ReDim(gsize.LBound(), gsize.UBound());
    for (long i = gsize.LBound(); i <= gsize.UBound(); ++i) sizes[i] = gsize[i];
  }
  (void)msx().Pset_Set3(gPx, gPy, pname, pyomi, gKub, gcode, sizes, ZuhoisEarth);
  return false;
}

// Bound in the member table like the method after it: a call raises the event with the same values
// and does not touch msx(), so it works without a coordinator.
void ZarvoBoxControl::msx_MapShsParaChange2(bool Autorun, bool AutorunLine, int16_t AutorunTime,
                                            bool mapclick, int16_t chimlevel, int16_t koikihani,
                                            const ustring& Laystr) {
  Raise<E::MapShsParaChange2>(Autorun, AutorunLine, AutorunTime, mapclick, chimlevel, koikihani,
                              Laystr);
}

void ZarvoBoxControl::msx_MapShsParaChange(Array<int16_t>& para) {
  Raise<E::MapShsParaChange>(para);
}

// ---- The coordinator's events, raised again ------------------------------------------

void ZarvoBoxControl::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  // The coordinator's event, not the host's member of that name, which is bound to CommandCall.
  Raise<E::Command>(cmd, pval, pstr);
}
void ZarvoBoxControl::Init1(Array<ustring>& prj, Array<ustring>& lay) { Raise<E::Init1>(prj, lay); }
void ZarvoBoxControl::MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                                   const ustring& tstr) {
  Raise<E::MapMouseMove>(mode, Button, shift, hstr, tstr);
}
void ZarvoBoxControl::MapNotMove(float X, float y) { Raise<E::MapNotMove>(X, y); }
void ZarvoBoxControl::StarMouseMove(int32_t& px, int32_t& py, double& houi) {
  Raise<E::StarMouseMove>(px, py, houi);
}
void ZarvoBoxControl::MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                                   float fukaku) {
  Raise<E::MapHyojiSub1>(sbnowx, sbnowy, bai, houi, fukaku);
}
void ZarvoBoxControl::MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                                    int32_t KeiIntval, int16_t Smooth, int16_t seido) {
  Raise<E::MapHyojiMain2>(zuho, ZuhoStr, HyojiStyle, KeiIntval, Smooth, seido);
}
void ZarvoBoxControl::PalChange2(int16_t ls, int16_t mode, const ustring& palfname,
                                 const ustring& paltitle, Array<ustring>& palstr,
                                 Array<ustring>& titstr) {
  Raise<E::PalChange2>(ls, mode, palfname, paltitle, palstr, titstr);
}
void ZarvoBoxControl::ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname,
                                 const ustring& syomi, int32_t px, int32_t py, uint8_t kubun,
                                 uint8_t plv, int16_t vsize, int32_t code) {
  Raise<E::ItemChange>(sxno, Itemno, sname, syomi, px, py, kubun, plv, vsize, code);
}
void ZarvoBoxControl::ItemChange2(bool linkari, const ustring& link1, const ustring& link2,
                                  const ustring& link3) {
  Raise<E::ItemChange2>(linkari, link1, link2, link3);
}
void ZarvoBoxControl::FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls,
                                 bool Onread, bool prevlist, bool nextlist, bool ReadOnly,
                                 Array<ustring>& mnuStrs) {
  Raise<E::FileEvent2>(mode, nfname, htmls, Onread, prevlist, nextlist, ReadOnly, mnuStrs);
}
void ZarvoBoxControl::FileEvent(Array<int32_t>& param) { Raise<E::FileEvent>(param); }
void ZarvoBoxControl::FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy,
                              double& mpwc, double& sp, double& houi, double& kodo, double& mhed,
                              double& mbank, double& mkodo, double& mSpeed, double& mMaph,
                              double& mHoui, int16_t& automode) {
  Raise<E::FlyProp>(bankchange, powerchange, msojx, msojy, mpwc, sp, houi, kodo, mhed, mbank,
                    mkodo, mSpeed, mMaph, mHoui, automode);
}
void ZarvoBoxControl::FontChange(const ustring& fontn, float fonts, int16_t fontc) {
  Raise<E::FontChange>(fontn, fonts, fontc);
}
void ZarvoBoxControl::ShsJohoHyoji(int16_t vsbval, int16_t vsbmax) {
  Raise<E::ShsJohoHyoji>(vsbval, vsbmax);
}

}  // namespace composite

// Stands outside the namespace, hence the full name of the class.
ZARVO_CONTROL_LIBRARY(composite::ZarvoBoxControl);
