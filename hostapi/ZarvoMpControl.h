#pragma once
// ZarvoMpControl (host side): the map control as a host holds it. Every
// member of _ZarvoMpControl is a C++ call here that goes through the
// dispatch boundary by its DISPID (hostapi/ZarvoMpTable.h); the control
// itself lives in libZarvoMp.so, which the class factory loads. A host links
// only this header, platform and runtime.
//
//   hostapi::ZarvoMpControl mapX = hostapi::ZarvoMpControl::Create();
//   MyMapEvents events;               // derives ZarvoMpControl::Events
//   mapX.Connect(events);
//   mapX.Init0(&picMain, nullptr);
//   mapX.Init1(...);
//   mapX.Init_Open(true);
//
// By-reference parameters are C++ references: the control's new value is
// there when the call returns. Property lets are setX(v), property gets
// X(), let-only view setters keep their names (m_bai(v)). Windows (picture
// boxes, forms) are borrowed by the control for as long as the host keeps
// them. A failing member throws runtime::Error with the control's error
// number; a call without a control (after Reset, or on a default-made
// proxy) is error 91.
//
// Events: derive ZarvoMpControl::Events, override what the host answers and
// Connect it. Each event arrives with its parameters in the order of the
// event interface; by-reference parameters are references whose new values
// go back to the control when the handler returns. An event the host does
// not override, or a parameter it leaves alone, keeps the control's values.
// The events come synchronously inside the member call that caused them
// (or inside a window event of the control's own windows, such as the
// palette editor), on the user-interface thread.
#include <cstdint>
#include <utility>

#include "hostapi/ZarvoMpTable.h"
#include "platform/ControlFactory.h"
#include "platform/Dispatch.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Array.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace hostapi {

class ZarvoMpControl : public platform::ControlProxy {
 public:
  class Events;
  using ustring = runtime::ustring;
  using D = ZarvoMpDispId;

  // Holds no control (calls fail with error 91).
  ZarvoMpControl() = default;
  explicit ZarvoMpControl(platform::RefPtr<platform::DispatchObject> object)
      : ControlProxy(std::move(object)) {}
  // A new map control from libZarvoMp.so (error 429 when no library
  // provides it).
  static ZarvoMpControl Create() {
    return ZarvoMpControl(platform::ControlFactory::Create(ZarvoMpNames::Class));
  }

  // ---- Commands, start-up and shut-down --------------------------------
  // The numbered commands (MapCommandCode); pval and cmdstr come back as
  // the command left them.
  int16_t Command(int16_t cmd, int32_t& pval, ustring& cmdstr) {
    return Call<int16_t>(D::Command, cmd, platform::ByRef(pval), platform::ByRef(cmdstr));
  }
  // As if pval were 0 and cmdstr empty.
  int16_t Command(int16_t cmd) { return Call<int16_t>(D::Command, cmd); }
  void Term() { Call(D::Term); }
  // subpic may be null (no guide map picture).
  void Init0(platform::PictureBox* mainpic, platform::PictureBox* subpic) {
    Call(D::Init0, mainpic, subpic);
  }
  // True when the first map file cannot be opened.
  bool Init1(const ustring& apptitle, const ustring& appver, const ustring& dummy,
             const ustring& zarvodir, platform::Form* fm, bool qmode, const ustring& map1,
             const ustring& map2, const ustring& map3, const ustring& paldir) {
    return Call<bool>(D::Init1, apptitle, appver, dummy, zarvodir, fm, qmode, map1, map2, map3,
                      paldir);
  }
  // Waits for the opening (unless qmode), then draws the map in full.
  runtime::Variant Init_Open(bool qmode) { return Call<runtime::Variant>(D::Init_Open, qmode); }
  // One step of the opening; stop ends it now. True once it is over.
  bool Map_Opening(bool& stop) { return Call<bool>(D::Map_Opening, platform::ByRef(stop)); }

  // ---- Keys and mouse --------------------------------------------------------
  void Cont_Key(int16_t& KeyCode, int16_t& shift) {
    Call(D::Cont_Key, platform::ByRef(KeyCode), platform::ByRef(shift));
  }
  // shu 0 the main picture, 1 the sub picture; mode 0 press, 1 move, 2
  // release; X, y pixels.
  void Cont_Mouse(int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X, float y) {
    Call(D::Cont_Mouse, shu, mode, Button, shift, X, y);
  }
  void MainMap_Mouse(int16_t mode, int16_t& Button, int16_t& shift, float& X, float& y) {
    Call(D::MainMap_Mouse, mode, platform::ByRef(Button), platform::ByRef(shift),
         platform::ByRef(X), platform::ByRef(y));
  }
  void SubMap_Mouse(int16_t mode, int16_t Button, int16_t shift, float X, float y) {
    Call(D::SubMap_Mouse, mode, Button, shift, X, y);
  }
  bool StopinTime() { return Call<bool>(D::StopinTime); }

  // ---- Flags -------------------------------------------------------------------
  void setNowStart(bool v) { Let(D::NowStart, v); }
  void setMapclick(int16_t v) { Let(D::Mapclick, v); }
  void setMapremake(int16_t v) { Let(D::Mapremake, v); }
  int16_t Mapremake() { return Get<int16_t>(D::Mapremake); }
  void setMapRemakeNo(bool v) { Let(D::MapRemakeNo, v); }
  bool MapRemakeNo() { return Get<bool>(D::MapRemakeNo); }
  void setMouseDownX(int32_t v) { Let(D::MouseDownX, v); }
  int32_t MouseDownX() { return Get<int32_t>(D::MouseDownX); }
  void setMouseDownY(int32_t v) { Let(D::MouseDownY, v); }
  int32_t MouseDownY() { return Get<int32_t>(D::MouseDownY); }
  void setKenonly(int16_t v) { Let(D::Kenonly, v); }

  // ---- Printing ------------------------------------------------------------------
  // Margins in millimetres.
  void Map_Print(const ustring& shsstr, int16_t uMagin, int16_t lMagin) {
    Call(D::Map_Print, shsstr, uMagin, lMagin);
  }

  // ---- Coverage of the drawn view --------------------------------------------
  bool Inmap1(int32_t px, int32_t py, int16_t w123) {
    return Call<bool>(D::Inmap1, px, py, w123);
  }
  // Points 0..lsu-1 of px and py (error 9 when the arrays do not hold them).
  bool InmapAny(int32_t lsu, runtime::Array<int32_t>& px, runtime::Array<int32_t>& py,
                int16_t w123) {
    return Call<bool>(D::InmapAny, lsu, platform::ByRef(px), platform::ByRef(py), w123);
  }
  // inm comes back with indexes 0..lsu-1: True (-1) for a point in view.
  void Inmaps(int32_t lsu, runtime::Array<int32_t>& px, runtime::Array<int32_t>& py,
              int16_t w123, runtime::Array<int16_t>& inm) {
    Call(D::Inmaps, lsu, platform::ByRef(px), platform::ByRef(py), w123, platform::ByRef(inm));
  }
  void InmapUsgsMinMax(int16_t& Min, int16_t& Max) {
    Call(D::InmapUsgsMinMax, platform::ByRef(Min), platform::ByRef(Max));
  }
  bool InmapUsgs(int16_t uno, bool mode) { return Call<bool>(D::InmapUsgs, uno, mode); }
  int16_t Usgs_Getno(int32_t px, int32_t py) { return Call<int16_t>(D::Usgs_Getno, px, py); }

  // ---- Palette -------------------------------------------------------------------
  void setPal_Fname(const ustring& name) { Let(D::Pal_Fname, name); }
  // Opens the palette editor; icon a picture box or image whose picture
  // becomes the window's icon, or null.
  void Pal_Show(const ustring& Capstr, runtime::Object* icon) {
    Call(D::Pal_Show, Capstr, icon);
  }
  // shu: PalSetKind (0 alfa, 1 col, 2 img, 3 sel).
  void Pal_Set(int16_t shu, int16_t Index, int32_t dt) { Call(D::Pal_Set, shu, Index, dt); }
  int32_t Pal_Get(int16_t shu, int16_t Index) { return Call<int32_t>(D::Pal_Get, shu, Index); }

  // ---- View setters (each stores a redraw code for the next timer step) ------
  void m_zuho(int16_t v) { Let(D::m_zuho, v); }
  void m_Px(int32_t v) { Let(D::m_Px, v); }
  void m_Py(int32_t v) { Let(D::m_Py, v); }
  void m_bai(float v) { Let(D::m_bai, v); }
  void m_houi(float v) { Let(D::m_houi, v); }
  void m_fukaku(float v) { Let(D::m_fukaku, v); }
  void m_Fukakubai(float v) { Let(D::m_Fukakubai, v); }
  void m_MSmooth(int16_t v) { Let(D::m_MSmooth, v); }
  void m_JSmooth(int16_t v) { Let(D::m_JSmooth, v); }
  // Rounded to the nearest 16-bit integer, halves to even (error 6 beyond).
  void m_Seido(float v) { Let(D::m_Seido, v); }
  void m_KeiIntval(int32_t v) { Let(D::m_KeiIntval, v); }

  // ---- View helpers ----------------------------------------------------------------
  // Kilometres to pixels; picture length to map units.
  int16_t KirotoPicXY(double& dd) { return Call<int16_t>(D::KirotoPicXY, platform::ByRef(dd)); }
  float PicztoLHTz(int16_t& dd) { return Call<float>(D::PicztoLHTz, platform::ByRef(dd)); }
  int16_t LP_KirotoPicXY(double& dd) {
    return Call<int16_t>(D::LP_KirotoPicXY, platform::ByRef(dd));
  }
  float LP_PicztoLHTz(int16_t& dd) { return Call<float>(D::LP_PicztoLHTz, platform::ByRef(dd)); }
  // The guide sliders: cmd "change" or "scroll".
  void Sbmap_CS(const ustring& cmd, int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv) {
    Call(D::Sbmap_CS, cmd, hmv, vmv, sldMMax, sldMv);
  }
  void Map_ListfitS(int32_t retx, int32_t rety, int32_t retkw, int32_t retih) {
    Call(D::Map_ListfitS, retx, rety, retkw, retih);
  }
  // Draws the line through positions 0..ysosu of ppx and ppy.
  runtime::Variant Map_LineMake(runtime::Array<int32_t>& ppx, runtime::Array<int32_t>& ppy,
                                int16_t lpm_in, int32_t ysosu) {
    return Call<runtime::Variant>(D::Map_LineMake, platform::ByRef(ppx), platform::ByRef(ppy),
                                  lpm_in, ysosu);
  }
  // The position dialog; False when cancelled.
  bool Getpos(ustring& sname, int32_t& px, int32_t& py) {
    return Call<bool>(D::Getpos, platform::ByRef(sname), platform::ByRef(px),
                      platform::ByRef(py));
  }
  // The projection names for a menu, ending with one empty name.
  void GetMenu_Proj(runtime::Array<ustring>& prj) { Call(D::GetMenu_Proj, platform::ByRef(prj)); }
};

// The host's side of __ZarvoMpControl. The host owns it; it must outlive
// its connection (ControlProxy::Connect / Disconnect).
class ZarvoMpControl::Events : public platform::EventSink {
 public:
  using ustring = runtime::ustring;
  virtual ~Events() = default;

  virtual void MapMouseMove(int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,
                            const ustring& tstr) {}
  virtual void MapNotMove(int16_t mode, float X, float y, float mbai, float mFukaku) {}
  virtual void MapHyojiMain2(int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle,
                             int32_t KeiIntval, int16_t Smooth, int16_t seido) {}
  virtual void MapHyojiSub1(int32_t sbnowx, int32_t sbnowy, float bai, float houi,
                            float fukaku) {}
  virtual void MapHyojiSub2(int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy,
                            int32_t msbnowx, int32_t mSbnowy, float mbai, float mHoui,
                            float mFukaku, int32_t msctwx, int32_t msctwy, int16_t mZarja,
                            float mKyori, float mRbank, int32_t mpsyp) {}
  virtual void MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                                    int32_t skycol, int32_t seakcol, int32_t map0col,
                                    int32_t seacol) {}
  virtual void MaphyojixyRote2(int32_t Chipx, int32_t Chipy) {}
  virtual void StarMouseMove(int32_t& px, int32_t& retpy, double& rethoui) {}
  virtual void PalchangeM2(int16_t mode, const ustring& palfname, const ustring& paltitle,
                           runtime::Array<ustring>& palfstr, runtime::Array<ustring>& titstr) {}
  virtual void GetShsCS(const ustring& stxt, ustring& Name, int32_t& px, int32_t& py, bool& ok) {}
  virtual void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy,
                       double& mpwc, double& sp, double& houi, double& kodo, double& mHed,
                       double& mBank, double& mKodo, double& mSpeed, double& mMaph,
                       double& mHoui, int16_t& automode) {}
  virtual void Command(int16_t cmd, int32_t pval, const ustring& pstr) {}
  virtual void ChooseColor(int32_t& col, int16_t& ret) {}
  virtual void ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                          int16_t& ret) {}
  virtual void ChooseFile(int16_t opsv, ustring& FName, const ustring& Title,
                          const ustring& Filtx, int16_t filtindex, const ustring& defex,
                          const ustring& idir, int16_t& ret) {}
  // Window positions in twips.
  virtual void IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt,
                          int32_t& ww, int32_t& hh) {}
  virtual void IniPutForm(platform::Form* frm, ustring& Tname) {}
  virtual void IniGet(ustring& Tname, ustring& Kom, runtime::Variant& defs,
                      runtime::Variant& dd) {}
  virtual void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) {}
  virtual void ListfitPos(runtime::Array<int32_t>& px, runtime::Array<int32_t>& py,
                          int32_t& retx, int32_t& rety, int32_t& retkw, int32_t& retih) {}

  void OnEvent(platform::DispId id, platform::Args& a) override {
    using E = ZarvoMpEventId;
    using platform::Arg;
    using platform::ArgRef;
    switch (id) {
      case E::MapMouseMove:
        MapMouseMove(Arg<int16_t>(a, 0), Arg<int16_t>(a, 1), Arg<int16_t>(a, 2),
                     Arg<ustring>(a, 3), Arg<ustring>(a, 4));
        break;
      case E::MapNotMove:
        MapNotMove(Arg<int16_t>(a, 0), Arg<float>(a, 1), Arg<float>(a, 2), Arg<float>(a, 3),
                   Arg<float>(a, 4));
        break;
      case E::MapHyojiMain2:
        MapHyojiMain2(Arg<int16_t>(a, 0), Arg<ustring>(a, 1), Arg<int16_t>(a, 2),
                      Arg<int32_t>(a, 3), Arg<int16_t>(a, 4), Arg<int16_t>(a, 5));
        break;
      case E::MapHyojiSub1:
        MapHyojiSub1(Arg<int32_t>(a, 0), Arg<int32_t>(a, 1), Arg<float>(a, 2), Arg<float>(a, 3),
                     Arg<float>(a, 4));
        break;
      case E::MapHyojiSub2:
        MapHyojiSub2(Arg<int16_t>(a, 0), Arg<int16_t>(a, 1), Arg<int32_t>(a, 2),
                     Arg<int32_t>(a, 3), Arg<int32_t>(a, 4), Arg<int32_t>(a, 5), Arg<float>(a, 6),
                     Arg<float>(a, 7), Arg<float>(a, 8), Arg<int32_t>(a, 9), Arg<int32_t>(a, 10),
                     Arg<int16_t>(a, 11), Arg<float>(a, 12), Arg<float>(a, 13),
                     Arg<int32_t>(a, 14));
        break;
      case E::MapHyojiSubBaseMaked:
        MapHyojiSubBaseMaked(Arg<int16_t>(a, 0), Arg<int16_t>(a, 1), Arg<float>(a, 2),
                             Arg<int16_t>(a, 3), Arg<int32_t>(a, 4), Arg<int32_t>(a, 5),
                             Arg<int32_t>(a, 6), Arg<int32_t>(a, 7));
        break;
      case E::MaphyojixyRote2:
        MaphyojixyRote2(Arg<int32_t>(a, 0), Arg<int32_t>(a, 1));
        break;
      case E::StarMouseMove: {
        ArgRef<int32_t> px(a, 0), py(a, 1);
        ArgRef<double> houi(a, 2);
        StarMouseMove(px, py, houi);
        break;
      }
      case E::PalchangeM2: {
        ArgRef<runtime::Array<ustring>> files(a, 3), titles(a, 4);
        PalchangeM2(Arg<int16_t>(a, 0), Arg<ustring>(a, 1), Arg<ustring>(a, 2), files, titles);
        break;
      }
      case E::GetShsCS: {
        ArgRef<ustring> name(a, 1);
        ArgRef<int32_t> px(a, 2), py(a, 3);
        ArgRef<bool> ok(a, 4);
        GetShsCS(Arg<ustring>(a, 0), name, px, py, ok);
        break;
      }
      case E::FlyProp: {
        ArgRef<bool> bank(a, 0), power(a, 1);
        ArgRef<double> v2(a, 2), v3(a, 3), v4(a, 4), v5(a, 5), v6(a, 6), v7(a, 7), v8(a, 8),
            v9(a, 9), v10(a, 10), v11(a, 11), v12(a, 12), v13(a, 13);
        ArgRef<int16_t> automode(a, 14);
        FlyProp(bank, power, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, automode);
        break;
      }
      case E::Command:
        Command(Arg<int16_t>(a, 0), Arg<int32_t>(a, 1), Arg<ustring>(a, 2));
        break;
      case E::ChooseColor: {
        ArgRef<int32_t> col(a, 0);
        ArgRef<int16_t> ret(a, 1);
        ChooseColor(col, ret);
        break;
      }
      case E::ChooseFont: {
        ArgRef<ustring> name(a, 0);
        ArgRef<float> size(a, 1);
        ArgRef<bool> bold(a, 2), italic(a, 3);
        ArgRef<int32_t> col(a, 4);
        ArgRef<int16_t> ret(a, 5);
        ChooseFont(name, size, bold, italic, col, ret);
        break;
      }
      case E::ChooseFile: {
        ArgRef<ustring> name(a, 1);
        ArgRef<int16_t> ret(a, 7);
        ChooseFile(Arg<int16_t>(a, 0), name, Arg<ustring>(a, 2), Arg<ustring>(a, 3),
                   Arg<int16_t>(a, 4), Arg<ustring>(a, 5), Arg<ustring>(a, 6), ret);
        break;
      }
      case E::IniGetForm: {
        ArgRef<ustring> name(a, 1);
        ArgRef<int32_t> ll(a, 2), tt(a, 3), ww(a, 4), hh(a, 5);
        IniGetForm(Arg<platform::Form*>(a, 0), name, ll, tt, ww, hh);
        break;
      }
      case E::IniPutForm: {
        ArgRef<ustring> name(a, 1);
        IniPutForm(Arg<platform::Form*>(a, 0), name);
        break;
      }
      case E::IniGet: {
        ArgRef<ustring> section(a, 0), key(a, 1);
        ArgRef<runtime::Variant> defs(a, 2), dd(a, 3);
        IniGet(section, key, defs, dd);
        break;
      }
      case E::IniPutStr: {
        ArgRef<ustring> section(a, 0), key(a, 1), dd(a, 2);
        IniPutStr(section, key, dd);
        break;
      }
      case E::ListfitPos: {
        ArgRef<runtime::Array<int32_t>> px(a, 0), py(a, 1);
        ArgRef<int32_t> x(a, 2), y(a, 3), kw(a, 4), ih(a, 5);
        ListfitPos(px, py, x, y, kw, ih);
        break;
      }
      default:
        break;
    }
  }
};

}  // namespace hostapi
