/*
 * Links the coordinator to its inner controls, its names pass and the map tools through five
 * nested structs. Events of the two controls come in through the sinks, while questions of the
 * names pass go out through NamesLink, which copies between vectors and the controls' arrays.
 * Answers and ToolsLink serve windows and tool objects from the coordinator's current view and its
 * own answer methods. Each struct reaches the coordinator through a reference, so it must not be
 * used after the coordinator is gone. Only NamesLink keeps data of its own, and that is just
 * scratch buffers.
 */
#pragma once
// The coordinator's two event sinks, one per inner control: each event goes
// to the coordinator's answer of it; and the names pass's view of the two
// inner controls (private to the coordinator's sources).
#include <vector>

#include "composite/CListFit.h"
#include "composite/CMapShs.h"
#include "composite/COnMapLbl.h"
#include "composite/COnMapLine.h"
#include "composite/COnmap.h"
#include "composite/CMapShsNames.h"
#include "hostapi/Codes.h"
#include "hostapi/ZarvoGnControl.h"
#include "hostapi/ZarvoMpControl.h"
#include "hostkit/WinIni.h"

namespace composite {

// Every handler returns void, so an answer can travel back to the map control only through the
// parameters passed by non-const reference, such as ret, ok or the chosen colour. Values and const
// references are input only.
struct CMapShs::MapSink final : hostapi::ZarvoMpControl::Events {
  explicit MapSink(CMapShs& c) : c(c) {}
  // A reference, so the sink is tied to one coordinator for its whole life and cannot be pointed
  // at another.
  CMapShs& c;
  using ustring = runtime::ustring;
  template <class T>
  using Array = runtime::Array<T>;

  void MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                    const ustring& tstr) override;
  void MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) override;
  void MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle, int32_t KeiIntval,
                     int16_t Smooth, int16_t seido) override;
  void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku) override;
  void MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy, int32_t msbnowx,
                    int32_t mSbnowy, float mbai, float mHoui, float mFukaku, int32_t msctwx,
                    int32_t msctwy, int16_t mZarja, float mKyori, float mRbank,
                    int32_t mpsyp) override;
  void MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle, int32_t skycol,
                            int32_t seakcol, int32_t map0col, int32_t seacol) override;
  void MaphyojixyRote2(int32_t Chipx, int32_t Chipy) override;
  void StarMouseMove(int32_t& px, int32_t& retpy, double& rethoui) override;
  void PalchangeM2(int16_t mode, const ustring& palfname, const ustring& paltitle,
                   Array<ustring>& palfstr, Array<ustring>& titstr) override;
  // The search text is const, while the name, the point and ok are open to the handler. ToolsLink
  // has an event of the same shape and shows the rule it follows there: the first three change
  // only when ok is true.
  void GetShsCS(const ustring& stxt, ustring& Name, int32_t& px, int32_t& py, bool& ok) override;
  void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,
               double& sp, double& houi, double& kodo, double& mHed, double& mBank,
               double& mKodo, double& mSpeed, double& mMaph, double& mHoui,
               int16_t& automode) override;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override;
  void ChooseColor(int32_t& col, int16_t& ret) override;
  void ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                  int16_t& ret) override;
  void ChooseFile(int16_t opsv, ustring& FName, const ustring& Title, const ustring& Filtx,
                  int16_t filtindex, const ustring& defex, const ustring& idir,
                  int16_t& ret) override;
  void IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                  int32_t& hh) override;
  void IniPutForm(platform::Form* frm, ustring& Tname) override;
  void IniGet(ustring& Tname, ustring& Kom, runtime::Variant& defs, runtime::Variant& dd) override;
  void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) override;
  void ListfitPos(Array<int32_t>& px, Array<int32_t>& py, int32_t& retx, int32_t& rety,
                  int32_t& retkw, int32_t& retih) override;
};

// Built like MapSink, but for the place-name control. Besides notices of a changed item or file it
// carries questions about coordinates and the map, and these too are answered through reference
// parameters because no handler returns a value.
struct CMapShs::GnSink final : hostapi::ZarvoGnControl::Events {
  explicit GnSink(CMapShs& c) : c(c) {}
  CMapShs& c;
  using ustring = runtime::ustring;
  template <class T>
  using Array = runtime::Array<T>;

  void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi,
                  int32_t px, int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize,
                  int32_t code) override;
  void ItemChange2(bool IsLine, bool linkari, const ustring& link1, const ustring& link2,
                   const ustring& link3) override;
  void LineChange(int16_t Lineno, int32_t px, int32_t py) override;
  void FileEvent2(int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread,
                  bool prevlist, bool nextlist, bool ReadOnly, Array<ustring>& mnuStrs) override;
  void FileEvent(Array<int32_t>& param) override;
  void SetMapremake(int16_t& dd) override;
  // There is no separate result parameter, so px and py are the way back for a converted point.
  // The same holds for PicXYtoLht.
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
  void ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx,
                  int16_t filtindex, const ustring& defex, const ustring& idir,
                  int16_t& ret) override;
  void IniGet(ustring& Tname, ustring& Kom, runtime::Variant& defs, runtime::Variant& dd) override;
  void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) override;
  void IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                  int32_t& hh) override;
  void IniPutForm(platform::Form* frm, ustring& Tname) override;
};

// What the names pass asks of the place-name control and the map control,
// answered through their proxies; its notices go out as the coordinator's.
// The item queries go in batches that the place-name control's 16-bit
// count can carry; an answer shorter than asked is error 9, so that the pass
// never reads what a control did not give.
struct CMapShs::NamesLink final : CMapShsNames::PlaceNames, CMapShsNames::MapControl {
  // One object serves both interfaces, so the item queries and the map queries share the buffers
  // below. The notices object is tied to the same coordinator.
  explicit NamesLink(CMapShs& c) : c(c), notices(c) {}
  CMapShs& c;
  using ustring = runtime::ustring;

  // the place-name control
  int16_t maxsu() override;
  bool Shon(int16_t slot) override;
  int16_t sxno() override;
  int32_t Itemno() override;
  // Gives the count as the control answered it; the list holds that many items, or none when the
  // count is zero or negative.
  int32_t Getllsh(std::vector<int32_t>& llsh) override;
  // Goes into the place-name control and returns its answer, unlike the command of Notices, which
  // goes out to the coordinator's listener.
  int16_t Command(int16_t cmd, int32_t pval, const ustring& pstr) override;
  void setsd_Xno(int32_t slot) override;
  int16_t sd_GrpSta() override;
  int16_t sd_GrpEnd() override;
  bool sd_GrpInMap(int16_t kno) override;
  bool sd_KenDisable(int16_t kno) override;
  int32_t sd_KenStaSno(int16_t kno) override;
  int32_t sd_KenEndSno(int16_t kno) override;
  uint8_t sd_KenTopLayer(int16_t kno) override;
  uint8_t sd_ShsKubun(int32_t sno) override;
  void setsd_Sno(int32_t sno) override;
  ustring sd_Name() override;
  ustring sd_Yomi() override;
  // The six answers run parallel to the item list: element i of each belongs to llsh[i], whichever
  // batch fetched it. They are resized to lsu, so older contents need not be cleared by the
  // caller.
  void SHS_Getllsh2(int32_t lsu, const std::vector<int32_t>& llsh, std::vector<uint8_t>& kub,
                    std::vector<int32_t>& pxr, std::vector<int32_t>& pyr, std::vector<uint8_t>& plv,
                    std::vector<int32_t>& code, std::vector<float>& vsize) override;
  // Both line ends are included, and the two lists come back with equal length.
  void SHS_GetLineXY(int32_t lsta, int32_t lend, std::vector<int32_t>& lipx,
                     std::vector<int32_t>& lipy) override;

  // the map control
  void Inmaps(int32_t lsu, const std::vector<int32_t>& px, const std::vector<int32_t>& py,
              int16_t w123, std::vector<int16_t>& inm) override;
  // Gives one answer for the whole list, and false for an empty one without asking the map
  // control.
  bool InmapAny(int32_t lsu, const std::vector<int32_t>& px, const std::vector<int32_t>& py,
                int16_t w123) override;
  void setMapremake(int16_t code) override;

  // the pass's notices (105, 106, 102)
  struct Notices final : CMapShsNames::Events {
    // The notices need an object of their own: their command returns nothing, while the one
    // NamesLink overrides has the same parameters and returns a number, and one class cannot hold
    // both.
    explicit Notices(CMapShs& c) : c(c) {}
    CMapShs& c;
    void Command(int16_t cmd, int32_t pval, const ustring& pstr) override;
  } notices;

 private:
  // Buffers of the calls, kept from pass to pass.
  runtime::Array<int32_t> no_, x_, y_, code_;
  // Like x_ and y_, which hold answers in the item and line queries but input in the map queries,
  // these are overwritten by the next call that needs them. Results must be copied out before
  // then, as FromArray does.
  runtime::Array<uint8_t> kub_, plv_;
  runtime::Array<float> vsize_;
  // Holds one result for each point handed over in x_ and y_.
  runtime::Array<int16_t> inm_;
};

// The composite's own host services, handed down to the windows of its
// parts (the map tools' window keeps its place through them): the answers
// the inner controls' service events get.
struct CMapShs::Answers final : hostapi::HostServices {
  CMapShs& c;
  explicit Answers(CMapShs& owner) : c(owner) {}
  void IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                  int32_t& hh) override {
    // All arguments are passed on as the references they came as, so whatever the coordinator
    // fills in reaches the window directly.
    c.AnswerIniGetForm(frm, Tname, ll, tt, ww, hh);
  }
  void IniPutForm(platform::Form* frm, ustring& Tname) override { c.AnswerIniPutForm(frm, Tname); }
};

// The answers to the map tools' line, label and controller objects.
struct CMapShs::ToolsLink : COnMapLine::Events, COnMapLbl::Events, COnmap::Events {
  // One object answers three event interfaces. Where two of them declare a method with the same
  // signature, the single override here serves both. Some names differ only in letter case, such
  // as GetMappara and Getmappara, and these are separate methods with different parameters.
  CMapShs& c;
  explicit ToolsLink(CMapShs& owner) : c(owner) {}

  // lines and labels
  void GetMappara(float& bai, int32_t& psmx, int32_t& psmy) override {
    // Scale and position come from the mirror here, whereas Getmappara further down reads the
    // coordinator's own view fields.
    bai = c.mirror_->bai(), psmx = c.mirror_->psmx(), psmy = c.mirror_->psmy();
  }
  // Converted in place: the point that comes in is replaced by the result.
  void PICXYtoLHT(int32_t& px, int32_t& py) override { c.mirror_->PicXYtoLht(px, py); }
  void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) override {
    // Two results come back: the converted point in px and py, and the value of the call in ret.
    ret = c.mirror_->LHTtoPPXY1(px, py, picprn);
  }
  // The mode is a number in the mirror; anything but 0 counts as true.
  void W123mode(bool& ret) override { ret = c.mirror_->Get_w123mode() != 0; }

  // the tools
  void Mapremake(int16_t& code) override { c.mapX().setMapremake(code); }
  void unload() override { c.z_Plug_OnmapMake(0, ustring()); }
  void GetShsCS(const ustring& stxt, ustring& name, int32_t& px, int32_t& py, bool& ok) override {
    // The search works on copies that start with the caller's values, so a failed search leaves
    // the caller's name and point as they were.
    ustring n = name;
    int32_t x = px, y = py;
    int16_t sxno = 0;
    int32_t item = 0;
    // The slot and item number found are dropped, because this event has no parameters to carry
    // them.
    ok = c.FindPlace(stxt, n, x, y, sxno, item);
    if (ok) name = n, px = x, py = y;
  }
  void Getpos(ustring& name, int32_t& px, int32_t& py, bool& ok) override {
    // No copies here, unlike in GetShsCS: the map control works on the caller's variables
    // directly.
    ok = c.mapX().Getpos(name, px, py);
  }
  // Same conversion as for lines and labels, under the spelling the tools' interface uses.
  void PicXYtoLHT(int32_t& px, int32_t& py) override { PICXYtoLHT(px, py); }
  void ChooseColor(int32_t& col, int16_t& ret) override { c.AnswerChooseColor(col, ret); }
  void ChooseFile(int16_t mode, ustring& fname, const ustring& title, const ustring& filter,
                  int16_t filtindex, const ustring& defex, const ustring& idir,
                  int16_t& ret) override {
    c.AnswerChooseFile(mode, fname, title, filter, filtindex, defex, idir, ret);
  }
  void IniGet(const ustring& section, const ustring& key, const ustring& def,
              ustring& value) override {
    // Read straight from the ini helper with def handed along as the default, so no state of the
    // coordinator is involved.
    value = hostkit::WinIni::IniGetStr(section, key, def);
  }
  void IniPutStr(const ustring& section, const ustring& key, const ustring& text) override {
    hostkit::WinIni::IniPutStr(section, key, text);
  }
  void ListfitPos(std::vector<int32_t>& px, std::vector<int32_t>& py) override {
    // Filled by the fit and used only when it reports success.
    int32_t x = 0, y = 0, w = 0, h = 0;
    // No usable point leaves the view (as every fit does).
    if (!CListFit().ListfitPos(px, py, x, y, w, h)) return;
    // The whole fit goes to the map control first, then its point, and the remake code last, so
    // that whatever the code starts meets the complete new view.
    c.mapX().Map_ListfitS(x, y, w, h);
    c.mapX().m_Px(x);
    c.mapX().m_Py(y);
    c.mapX().setMapremake(hostapi::kRemakeOnmap);
  }
  void Getmappara(platform::PictureBox*& mappic, int32_t& sbnowx, int32_t& sbnowy,
                  float& bai) override {
    // Hands over the picture current at this moment. The tools should ask again and not keep the
    // pointer, since the coordinator looks it up afresh on each call too.
    mappic = c.CurrentPicture();
    sbnowx = c.viewX_, sbnowy = c.viewY_, bai = c.viewBai_;
  }
  // Forwards to W123mode, so both interfaces get the same answer from one place.
  void GetW123mode(bool& ret) override { W123mode(ret); }
  void ReportError(int number, const ustring& routine) override { c.ReportError(number, routine); }
};

}  // namespace composite
