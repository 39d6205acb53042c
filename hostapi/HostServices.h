#pragma once
// HostServices: what any inner part of a control may ask of its host - the
// settings file (IniGet, IniPutStr), a window's stored place (IniGetForm,
// IniPutForm), the common dialogs (ChooseFile, ChooseColor, ChooseFont) -
// and the numbered notices it gives (Command). Declared once here with the
// parameters of the control interfaces' rows of the same names
// (hostapi/ZarvoMpTable.h, hostapi/ZarvoGnTable.h), so that a control's
// facade raises each as its event unchanged.
//
// An owner hands its own services down: a part it makes gets the owner's
// HostServices& and calls it directly; nobody in between relays them. The
// inner classes' event interfaces derive from it.
//
// Every member is a service event: by-reference parameters carry the
// host's answer back; one the host does not answer (the default bodies)
// leaves every value as the raiser put it in.
//
// Window places are twips, 32-bit: a window on a second monitor lies beyond
// 32,767 twips (about 2,184 pixels at 15 twips a pixel), and its place must
// survive being stored and read back.
#include <cstdint>

#include "platform/Form.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace hostapi {

class HostServices {
 public:
  using ustring = runtime::ustring;
  virtual ~HostServices() = default;

  // A notice: cmd its number, pval and pstr what it carries (error reports:
  // 102 with the error number and the routine's name).
  virtual void Command(int16_t cmd, int32_t pval, const ustring& pstr) {}
  // The colour dialog: col the colour shown and chosen; ret non-zero when
  // confirmed.
  virtual void ChooseColor(int32_t& col, int16_t& ret) {}
  // The font dialog: name, size, bold, italic, colour; ret non-zero when
  // confirmed.
  virtual void ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc, int16_t& ret) {}
  // The file dialog: opsv 0 open, 1 save; fname the name shown and chosen;
  // ret non-zero when confirmed.
  virtual void ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx,
                          int16_t filtindex, const ustring& defex, const ustring& idir, int16_t& ret) {}
  // One setting of the host's settings file: dd gets the value of key Kom
  // in section Tname, defs when there is none.
  virtual void IniGet(ustring& Tname, ustring& Kom, runtime::Variant& defs, runtime::Variant& dd) {}
  virtual void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) {}
  // The stored place of window frm under the name Tname (twips). The raiser
  // puts its defaults in ll, tt, ww, hh; the host either moves frm to the
  // stored place itself, or answers that place in the four values (see
  // RestorePlace).
  virtual void IniGetForm(platform::Form* frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                          int32_t& hh) {}
  // Keeps the place of window frm under the name Tname.
  virtual void IniPutForm(platform::Form* frm, ustring& Tname) {}
};

// What a form does on loading to take its stored place: asks the host
// (IniGetForm) with its defaults, then moves itself to every value the
// host answered (a value the host left as it was keeps the form's own), so
// that a host answering through the values places it as well as one that
// moves the form itself. A place the window system cannot take leaves the
// form where it is.
inline void RestorePlace(HostServices& host, platform::Form& form, runtime::ustring Tname, int32_t ll, int32_t tt,
                         int32_t ww, int32_t hh) {
  int32_t l = ll, t = tt, w = ww, h = hh;
  host.IniGetForm(&form, Tname, l, t, w, h);
  if (l == ll && t == tt && w == ww && h == hh) return;
  runtime::ResumeNext([&] {
    form.Move(l != ll ? float(l) : form.Left(), t != tt ? float(t) : form.Top(), w != ww ? float(w) : form.Width(),
              h != hh ? float(h) : form.Height());
  });
}

// What a form does on unloading: its place goes to the host under Tname.
inline void StorePlace(HostServices& host, platform::Form& form, runtime::ustring Tname) {
  host.IniPutForm(&form, Tname);
}

}  // namespace hostapi
