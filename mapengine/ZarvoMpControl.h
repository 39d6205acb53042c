#pragma once
// ZarvoMpControl: the map control of libZarvoMp.so, the only face of the map
// engine a host sees. A thin facade over one map hub (CMapA): each member of
// _ZarvoMpControl (hostapi/ZarvoMpTable.h) forwards to the hub member of the
// same meaning, and each event of the hub is raised again as the event of
// the same name of __ZarvoMpControl, by name (the hub declares Command last,
// the event interface has it twelfth). By-reference event parameters stay by
// reference: what the host writes reaches the hub.
//
// Beyond forwarding:
//   Init_Open      NowStart on; unless qmode, Map_Opening(False) until it
//                  answers True, letting window messages run between tries;
//                  NowStart off; redraw code 102 and Command 23 (full
//                  redraw); answers Empty.
//   MainMap_Mouse  Cont_Mouse with shu 0; SubMap_Mouse with shu 1.
//   m_Seido        the Single rounded to a 16-bit integer, halves to even;
//                  a value beyond 16 bits is error 6 and changes nothing.
//   Mapclick       any non-zero value is True.
//   Pal_Show       icon: a picture box or image (its Picture), or Nothing.
//
// Life: the hub is made with the control and let go by Term (after its own
// Term has written the settings) or with the control. After Term every
// member but Term fails with error 91; a second Term does nothing. When
// Term comes from inside the hub's own work (an event handler of the host,
// the window messages of Init_Open), the hub is let go only once that work
// has returned.
//
// The control's own surface is a square of 32 x 32 pixels in cyan
// (&H00FFFF00&); it never shows map content (the control draws into the
// picture boxes its host hands it) and keeps that size.
//
// The map extras (flight, guide map, automatic map, dialogs) come from the
// factory of mapextras/, made with the control and installed into the hub;
// it outlives the hub.
#include <cstdint>
#include <memory>

#include "mapengine/CMapA.h"
#include "platform/ControlExport.h"
#include "platform/Surface.h"

namespace mapengine {

class ZarvoMpControl final : public platform::ControlObject, private CMapA::Events {
 public:
  static constexpr platform::ControlClassInfo kClass{u"ZarvoMp.ZarvoMpControl", u"_ZarvoMpControl",
                                                     u"__ZarvoMpControl"};
  static constexpr int kSurfacePixels = 32;
  static constexpr int32_t kSurfaceColor = 0x00FFFF00;

  ZarvoMpControl();
  ~ZarvoMpControl() override;

  // The control's own surface (kSurfacePixels square, kSurfaceColor).
  const platform::Surface& surface() const { return surface_; }

  // Marks hub work in progress (a member call, an event raised from the
  // hub); the hub retired by Term goes when the outermost work ends.
  class Busy;

 private:
  static const platform::MemberTable& Members();

  CMapA& hub();

  // The members that do more than forward to the hub member of the same
  // meaning (the others are bound to the hub's members directly).
  int16_t CommandCall(int16_t cmd, int32_t& pval, runtime::ustring& cmdstr);
  void Term();
  runtime::Variant Init_Open(bool qmode);
  void MainMap_Mouse(int16_t mode, int16_t Button, int16_t shift, float X, float y);
  void SubMap_Mouse(int16_t mode, int16_t Button, int16_t shift, float X, float y);
  bool InmapAny(int32_t lsu, const runtime::Array<int32_t>& px, const runtime::Array<int32_t>& py,
                int16_t w123);
  void Pal_Show(const runtime::ustring& Capstr, runtime::Object* icon);

  // An event of the control, raised as hub work.
  template <class Row, class... A>
  void Relay(A&&... a);

  // The hub's events, raised again as the control's.
  void MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const runtime::ustring& hstr,
                    const runtime::ustring& tstr) override;
  void MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) override;
  void MapHyojiMain2(int16_t zuho, const runtime::ustring& ZuhoStr, int16_t HyojiStyle,
                     int32_t KeiIntval, int16_t Smooth, int16_t seido) override;
  void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                    float fukaku) override;
  void MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                    int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui, float mFukaku,
                    int32_t msctwx, int32_t msctwy, int16_t mZarja, float mKyori, float mRbank,
                    int32_t mpsyp) override;
  void MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle, int32_t skycol,
                            int32_t seakcol, int32_t map0col, int32_t seacol) override;
  void MaphyojixyRote2(int32_t Chipx, int32_t Chipy) override;
  void StarMouseMove(int32_t& px, int32_t& retpy, double& rethoui) override;
  void PalchangeM2(int16_t mode, const runtime::ustring& palfname,
                   const runtime::ustring& paltitle, runtime::Array<runtime::ustring>& palfstr,
                   runtime::Array<runtime::ustring>& titstr) override;
  void GetShsCS(const runtime::ustring& stxt, runtime::ustring& Name, int32_t& px, int32_t& py,
                bool& ok) override;
  void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,
               double& sp, double& houi, double& kodo, double& mHed, double& mBank,
               double& mKodo, double& mSpeed, double& mMaph, double& mHoui,
               int16_t& automode) override;
  void ChooseColor(int32_t& col, int16_t& ret) override;
  void ChooseFont(runtime::ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                  int16_t& ret) override;
  void ChooseFile(int16_t opsv, runtime::ustring& FName, const runtime::ustring& Title,
                  const runtime::ustring& Filtx, int16_t filtindex, const runtime::ustring& defex,
                  const runtime::ustring& idir, int16_t& ret) override;
  void IniGet(runtime::ustring& Tname, runtime::ustring& Kom, runtime::Variant& defs,
              runtime::Variant& dd) override;
  void IniPutStr(runtime::ustring& Tname, runtime::ustring& Kom, runtime::ustring& dd) override;
  void IniGetForm(platform::Form* frm, runtime::ustring& Tname, int32_t& ll, int32_t& tt,
                  int32_t& ww, int32_t& hh) override;
  void IniPutForm(platform::Form* frm, runtime::ustring& Tname) override;
  void ListfitPos(runtime::Array<int32_t>& px, runtime::Array<int32_t>& py, int32_t& retx,
                  int32_t& rety, int32_t& retkw, int32_t& retih) override;
  void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override;

  // Made before the hub and let go after it.
  std::unique_ptr<MapExtras> extras_;
  std::unique_ptr<CMapA> mx_;
  // The hub after Term, until the work in progress has returned.
  std::unique_ptr<CMapA> retired_;
  int busy_ = 0;
  platform::Surface surface_;
};

}  // namespace mapengine
