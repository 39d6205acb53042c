#pragma once
// ZarvoGnControl: the place-name control of libZarvoGn.so, the only face of
// the place-name manager a host sees. Each member of _ZarvoGnControl
// (hostapi/ZarvoGnTable.h) forwards to the manager (CShsA) member of the
// same meaning, each of the manager's 22 events is raised again as the
// control's event of the same name, and by-reference values pass through
// both ways.
//
// Beyond forwarding:
//   SHS_Getllsh     does nothing (its arrays come back untouched);
//   SHS_Getllsh2    the manager's SHS_Getllsh; Getllsh its SHS_Listllsh;
//   GetShsSI, GetShsSeaWord, GetShsNear, GetShsNearList
//                   Shs_Search, Shs_SearchList, Shs_Near, Shs_NearList (the
//                   last with its arguments in the manager's order; InJapan
//                   goes by value and comes back unchanged).
//
// Life: the manager is made with the control and let go by Term (after its
// own Term has written the settings). After Term every member but Term fails
// with error 91 and changes nothing; a second Term does nothing. A Term from
// inside the manager's work (an event handler of the host) lets the manager
// go once that work has returned.
//
// The control's own surface is a square of 32 x 32 pixels in orange
// (&H000080FF&); the control is never shown and keeps that size.
#include <cstdint>
#include <memory>

#include "placecontrol/CShsA.h"
#include "platform/ControlExport.h"
#include "platform/Surface.h"

namespace placecontrol {

class ZarvoGnControl final : public platform::ControlObject {
 public:
  static constexpr platform::ControlClassInfo kClass{u"ZarvoGn.ZarvoGnControl", u"_ZarvoGnControl",
                                                     u"__ZarvoGnControl"};
  static constexpr int kSurfacePixels = 32;
  static constexpr int32_t kSurfaceColor = 0x000080FF;

  ZarvoGnControl();
  ~ZarvoGnControl() override;

  const platform::Surface& surface() const { return surface_; }

  class Busy;

 private:
  static const platform::MemberTable& Members();
  CShsA& shX();

  void Term();
  int16_t CommandCall(int16_t shu, int32_t& pval, runtime::ustring& cmdstr);
  void SHS_Getllsh(int16_t, runtime::Array<int32_t>&, runtime::Array<uint8_t>&, runtime::Array<int32_t>&,
                   runtime::Array<int32_t>&, runtime::Array<uint8_t>&) {}
  int16_t GetShsNearList(int32_t px, int32_t py, int16_t maxsu, runtime::Array<int16_t>& llsx,
                         runtime::Array<int32_t>& llsh, bool InJapan);

  // The manager's events, each raised again as the control's event of its
  // row (made from the rows, in ZarvoGnControl.cpp).
  struct Raiser;
  static std::unique_ptr<CShsA::Events> NewRaiser(ZarvoGnControl& c);

  std::unique_ptr<CShsA::Events> events_;  // made before the manager, let go after it
  std::unique_ptr<CShsA> shX_;
  std::unique_ptr<CShsA> retired_;
  int busy_ = 0;
  platform::Surface surface_;
};

}  // namespace placecontrol
