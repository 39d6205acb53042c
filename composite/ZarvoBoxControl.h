#pragma once
// ZarvoBoxControl: the composite map control of libZarvoBox.so. A thin
// facade: every member of _ZarvoBoxControl (hostapi/ZarvoBoxTable.h)
// forwards to the coordinator (CMapShs) held as msx, and every event of the
// coordinator is raised again as the event of the same name of
// __ZarvoBoxControl, with the same values.
//
// Life of the coordinator: Command 8 ends the one held before (its settings
// written, both inner controls ended) and makes a new one, which then sets
// itself up from pstr (the host's program name); Command 9 goes to the
// coordinator and then ends it; the control's own end ends it too. Without
// a coordinator - before Command 8, after Command 9 - every member is error
// 91. A coordinator let go from inside one of its own calls (a host's
// event handler) is freed once that call has returned.
//
// Beyond forwarding:
//   MS_Init1     does nothing and answers False;
//   MS_Init1S    starts the place-name control without message processing;
//   Pal_Set/Get  shu comes as text and is read as a 16-bit number (error 13
//                for a text that is no number);
//   Pset_Set2    draws as Pset_Set3 with its 16-bit sizes made Doubles, and
//                answers False;
//   msx_MapShsParaChange2, msx_MapShsParaChange raise the events of the
//                same names with the values given.
// The control draws nothing of its own; it has no surface.
#include <cstdint>
#include <memory>

#include "composite/CMapShs.h"
#include "platform/ControlExport.h"

namespace composite {

class ZarvoBoxControl final : public platform::ControlObject, private CMapShs::Events {
 public:
  static constexpr platform::ControlClassInfo kClass{u"ZarvoBox.ZarvoBoxControl",
                                                     u"_ZarvoBoxControl", u"__ZarvoBoxControl"};
  ZarvoBoxControl();
  ~ZarvoBoxControl() override;

  // Keeps the coordinator of the moment alive for the length of a call.
  struct Hold {
    explicit Hold(ZarvoBoxControl& c) : keep(c.msx_) {}
    std::shared_ptr<CMapShs> keep;
  };

 private:
  using ustring = runtime::ustring;
  template <class T>
  using Array = runtime::Array<T>;

  static const platform::MemberTable& Members();
  CMapShs& msx();
  void EndCoordinator();

  int16_t CommandCall(int16_t cmd, int32_t& pval, ustring& pstr);
  runtime::Variant MS_Init1S(platform::PictureBox* poppic, platform::PictureBox* mappic,
                             const ustring& syslinkfname);
  bool MS_Init1(int16_t, platform::Form*, platform::PictureBox*, platform::PictureBox*,
                platform::PictureBox*, platform::PictureBox*, platform::Label*, platform::Image*,
                const ustring&, const ustring&, ustring&, bool&, const ustring&, const ustring&,
                const ustring&, const ustring&, const ustring&, const ustring&, const ustring&,
                int16_t) {
    return false;
  }
  void Pal_Set(int16_t ls, const ustring& shu, int16_t Index, int32_t dt);
  int32_t Pal_Get(int16_t ls, const ustring& shu, int16_t Index);
  int16_t SHS_ListNear(int32_t px, int32_t py, int16_t maxsu, bool InJapan, Array<ustring>& names);
  bool Pset_Set2(Array<int32_t>& gPx, Array<int32_t>& gPy, Array<ustring>& pname,
                 Array<ustring>& pyomi, Array<uint8_t>& gKub, Array<int32_t>& gcode,
                 Array<int16_t>& gsize, bool& ZuhoisEarth);
  void msx_MapShsParaChange2(bool Autorun, bool AutorunLine, int16_t AutorunTime, bool mapclick,
                             int16_t chimlevel, int16_t koikihani, const ustring& Laystr);
  void msx_MapShsParaChange(Array<int16_t>& para);

  // The coordinator's events, raised again.
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override;
  void Init1(Array<ustring>& prj, Array<ustring>& lay) override;
  void MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                    const ustring& tstr) override;
  void MapNotMove(float X, float y) override;
  void StarMouseMove(int32_t& px, int32_t& py, double& houi) override;
  void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku) override;
  void MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle, int32_t KeiIntval,
                     int16_t Smooth, int16_t seido) override;
  void PalChange2(int16_t ls, int16_t mode, const ustring& palfname, const ustring& paltitle,
                  Array<ustring>& palstr, Array<ustring>& titstr) override;
  void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi,
                  int32_t px, int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize,
                  int32_t code) override;
  void ItemChange2(bool linkari, const ustring& link1, const ustring& link2,
                   const ustring& link3) override;
  void FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread,
                  bool prevlist, bool nextlist, bool ReadOnly, Array<ustring>& mnuStrs) override;
  void FileEvent(Array<int32_t>& param) override;
  void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,
               double& sp, double& houi, double& kodo, double& mhed, double& mbank, double& mkodo,
               double& mSpeed, double& mMaph, double& mHoui, int16_t& automode) override;
  void FontChange(const ustring& fontn, float fonts, int16_t fontc) override;
  void MapShsParaChange2(bool Autorun, bool AutorunLine, int16_t AutorunTime, bool mapclick,
                         int16_t chimlevel, int16_t koikihani, const ustring& Laystr) override {
    msx_MapShsParaChange2(Autorun, AutorunLine, AutorunTime, mapclick, chimlevel, koikihani,
                          Laystr);
  }
  void ShsJohoHyoji(int16_t vsbval, int16_t vsbmax) override;

  std::shared_ptr<CMapShs> msx_;
};

}  // namespace composite
