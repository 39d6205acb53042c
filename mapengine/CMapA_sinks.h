/*
 * Connects the hub's parts and extras back to the hub through nested receivers, each implementing
 * one source's event interface. A source is handed its own receiver, as the position dialog is
 * given sinks_->dirdis, and calls it when it needs something; the receiver reaches the hub through
 * its reference a. Answers travel back through non-const reference arguments, since the handlers
 * return void. The references do not keep the hub alive, so no source may raise an event after the
 * hub is gone.
 */
#pragma once
// The hub's answers to the events of its parts and extras, one small
// receiver per source so that the parts' event names (Command, IniGet ...)
// never clash with the hub's own members. Private to the hub's sources.
#include "geo/CMpm.h"
#include "mapengine/CMapA.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapMake.h"
#include "mapengine/CMapMouse.h"
#include "mapengine/CMpmSmth.h"
#include "mapengine/MapExtras.h"

namespace mapengine {

// Being nested, the receivers may use the hub's private members.
class CMapA::Sinks {
 public:
  // The receivers' constructors only bind the reference and call nothing on the hub. The list
  // follows the declaration order, which is the order of construction in any case.
  explicit Sinks(CMapA& a)
      : comm{a}, make{a}, mpm{a}, smth{a}, mouse{a}, fly{a}, subm{a}, dirdis{a}, item{a} {}

  struct Comm : CMapComm::Events {
    explicit Comm(CMapA& h) : a(h) {}
    // A reference cannot be rebound, so a receiver serves one hub for its whole life.
    CMapA& a;
    void PalChange(const runtime::ustring& palfname, const runtime::ustring& paltitle) override;
    void PalRemake(const runtime::ustring& palfname, const runtime::ustring& paltitle) override;
    void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override;
    void ChooseColor(int32_t& col, int16_t& ret) override;
    void ChooseFont(runtime::ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                    int16_t& ret) override;
    void ChooseFile(int16_t opsv, runtime::ustring& FName, const runtime::ustring& Title,
                    const runtime::ustring& Filtx, int16_t filtindex,
                    const runtime::ustring& defex, const runtime::ustring& idir,
                    int16_t& ret) override;
    void MsgBox(const runtime::ustring& prompt) override;
  } comm;

  struct Make : CMapMake::Events {
    explicit Make(CMapA& h) : a(h) {}
    CMapA& a;
    void InmapUsgs(int16_t uno, bool mode, bool& ret) override;
    void Inmapdatmode(int16_t& ret) override;
    void Inmap4(int32_t px, int32_t py, int32_t px2, int32_t py2, int32_t& newari,
                int16_t& w123, bool& ret) override;
    // Spelled in lower case, unlike Comm's Command; override makes the compiler reject a name that
    // does not match the interface.
    void command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override;
    void MsgBox(const runtime::ustring& prompt) override;
  } make;

  struct Mpm : geo::CMpm::Events {
    explicit Mpm(CMapA& h) : a(h) {}
    CMapA& a;
    void HTtoLHT(float hh, float tt, int32_t& retx, int32_t& rety) override;
    void IniGet(const runtime::ustring& Tname, const runtime::ustring& Kom,
                const runtime::Variant& defs, runtime::Variant& dd) override;
    void IniPutStr(const runtime::ustring& Tname, const runtime::ustring& Kom,
                   const runtime::ustring& dd) override;
  } mpm;

  struct Smth : CMpmSmth::Events {
    explicit Smth(CMapA& h) : a(h) {}
    CMapA& a;
    // These three carry no arguments, so what a handler needs to know it must take from the hub.
    void MapMake() override;
    void ShsNow() override;
    void MapMakeOp() override;
  } smth;

  struct Mouse : CMapMouse::Events {
    explicit Mouse(CMapA& h) : a(h) {}
    CMapA& a;
    // The converted position can only come back by overwriting px and py.
    void PicXYtoLHT(int32_t& px, int32_t& py) override;
  } mouse;

  struct Fly : CPi_Fly::Events {
    explicit Fly(CMapA& h) : a(h) {}
    CMapA& a;
    void Change() override;
    // All arguments are non-const references, so one call can carry the whole flight state both
    // ways. Twelve neighbouring ones are doubles: swapping two still compiles, so keep the order
    // exactly.
    void FlyProp(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,
                 double& sp, double& houi, double& kodo, double& mHed, double& mBank,
                 double& mKodo, double& mSpeed, double& mMaph, double& mHoui,
                 int16_t& automode) override;
    void IniGet(const runtime::ustring& Tname, const runtime::ustring& Kom,
                const runtime::Variant& defs, runtime::Variant& dd) override;
    void IniPutStr(const runtime::ustring& Tname, const runtime::ustring& Kom,
                   const runtime::ustring& dd) override;
    void GetPos(runtime::ustring& sname, int32_t& px, int32_t& py, bool& ok) override;
    // Only stxt is pure input; name, position and success flag are handed back.
    void GetshsCs(const runtime::ustring& stxt, runtime::ustring& sname, int32_t& px,
                  int32_t& py, bool& ok) override;
    void Unload() override;
  } fly;

  struct SubM : CPi_SubM::Events {
    explicit SubM(CMapA& h) : a(h) {}
    CMapA& a;
    // code is a reference, so the handler can change it for the caller.
    void Mapremake(int16_t& code) override;
    void MapMake() override;
    void MakeMpmPro() override;
  } subm;

  struct DirDis : CDirDisM::Events {
    explicit DirDis(CMapA& h) : a(h) {}
    CMapA& a;
    void GetShs(runtime::ustring& sname, int32_t& px, int32_t& py, bool& ok) override;
    void GetStatus(int16_t& milest, int16_t& dirdisst) override;
    void IniGetForm(platform::Form* frm, runtime::ustring& Tname, int32_t& ll, int32_t& tt,
                    int32_t& ww, int32_t& hh) override;
    void IniPutForm(platform::Form* frm, runtime::ustring& Tname) override;
  } dirdis;

  struct Item : CMapItem::Events {
    explicit Item(CMapA& h) : a(h) {}
    CMapA& a;
    // Differs from Fly's GetPos only in the case of one letter; each must follow its own
    // interface.
    void Getpos(runtime::ustring& sname, int32_t& px, int32_t& py, bool& ok) override;
    void MapSetRet(const runtime::ustring& contstr) override;
  } item;
};

}  // namespace mapengine
