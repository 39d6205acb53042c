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

namespace placestore {

class ZarvoGnControl final : public platform::ControlObject, private CShsA::Events {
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

  template <class Row, class... A>
  void Relay(A&&... a);

  using ustring = runtime::ustring;
  void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi, int32_t px, int32_t py,
                  uint8_t kubun, uint8_t plv, int16_t vsize, int32_t code) override;
  void ItemChange2(bool IsLine, bool linkari, const ustring& link1, const ustring& link2,
                   const ustring& link3) override;
  void LineChange(int16_t Lineno, int32_t px, int32_t py) override;
  void FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread, bool prevlist,
                  bool nextlist, bool ReadOnly, runtime::Array<ustring>& mnuStrs) override;
  void FileEvent(runtime::Array<int32_t>& param) override;
  void SetMapremake(int16_t& dd) override;
  void LHTtoPICXY(int32_t& px, int32_t& py, float& bai) override;
  void PicXYtoLht(int32_t& px, int32_t& py) override;
  void PicztoLHTz(int16_t pz, float& ret) override;
  void KirotoPicXY(double km, int16_t& ret) override;
  void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) override;
  void GetUsgsMinMax(int16_t& Min, int16_t& max) override;
  void GetUsgsNo(int32_t px, int32_t py, int16_t& ret) override;
  void InmapUsgs(int16_t uno, bool mode, bool& ret) override;
  void ShsJohoHyoji(int16_t vsbval, int16_t vsbmax) override;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override;
  void ChooseColor(int32_t& col, int16_t& ret) override;
  void ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx, int16_t filtindex,
                  const ustring& defex, const ustring& idir, int16_t& ret) override;
  void IniGet(ustring& Tname, ustring& Kom, runtime::Variant& defs, runtime::Variant& dd) override;
  void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) override;
  void IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww, int32_t& hh) override;
  void IniPutForm(platform::Form* frm, ustring& Tname) override;

  std::unique_ptr<CShsA> shX_;
  std::unique_ptr<CShsA> retired_;
  int busy_ = 0;
  platform::Surface surface_;
};

}  // namespace placestore
