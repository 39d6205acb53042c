// The hub: its parts, the answers to their events, start-up, settings,
// shut-down and the coverage questions of the host.
#include "mapengine/CMapA.h"

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/CZahyo.h"
#include "geo/Cpal.h"
#include "geo/frmPaletto.h"
#include "geo/WinDir.h"
#include "mapengine/CMapA_sinks.h"
#include "mapengine/CMapBar.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapHyojiOp.h"
#include "mapengine/CMapIn.h"
#include "mapengine/CMapMake.h"
#include "mapengine/CMapMouse.h"
#include "mapengine/CMapinUS.h"
#include "mapengine/CMpmSmth.h"
#include "platform/Form.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace mapengine {

using runtime::ustring;
using runtime::Variant;

// ---- The answers to the parts' events ----------------------------------------

void CMapA::Sinks::Comm::PalChange(const ustring& palfname, const ustring& paltitle) {
  // Mode 0 marks a plain change: the host hears of it, but no redraw starts from here, unlike
  // PalRemake.
  a.PaletteChanged(0, palfname, paltitle);
}

// Mode 1 tells the host first, then redraws. The remake reason is stored before z_maphyoji_main is
// called, so it is already in place when the drawing starts.
void CMapA::Sinks::Comm::PalRemake(const ustring& palfname, const ustring& paltitle) {
  a.PaletteChanged(1, palfname, paltitle);
  a.mapremake_ = kRemakePalette;
  a.z_maphyoji_main();
}

// Errors take the way through Raise102, which narrows the number to 16 bits. Other commands reach
// the host with their value unchanged, and without a host they are dropped.
void CMapA::Sinks::Comm::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  if (cmd == kEvError)
    a.Raise102(pval, pstr);
  else if (a.events_)
    a.events_->Command(cmd, pval, pstr);
}

// Without a host col and ret keep what the caller put in them, so the caller must set ret to its
// "no choice" value beforehand. The same holds for ChooseFont and ChooseFile.
void CMapA::Sinks::Comm::ChooseColor(int32_t& col, int16_t& ret) {
  if (a.events_) a.events_->ChooseColor(col, ret);
}

void CMapA::Sinks::Comm::ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni,
                                    int32_t& fonc, int16_t& ret) {
  if (a.events_) a.events_->ChooseFont(fonn, fons, fonb, foni, fonc, ret);
}

void CMapA::Sinks::Comm::ChooseFile(int16_t opsv, ustring& FName, const ustring& Title,
                                    const ustring& Filtx, int16_t filtindex, const ustring& defex,
                                    const ustring& idir, int16_t& ret) {
  if (a.events_) a.events_->ChooseFile(opsv, FName, Title, Filtx, filtindex, defex, idir, ret);
}

void CMapA::Sinks::Comm::MsgBox(const ustring& prompt) {
  a.ShowMessage(prompt, platform::vbExclamation);
}

// The coverage part takes its mode as a -1/0 number, so the bool is translated here, as in
// CMapA::InmapUsgs.
void CMapA::Sinks::Make::InmapUsgs(int16_t uno, bool mode, bool& ret) {
  ret = a.pin_->InmapUsgs(uno, mode ? -1 : 0);
}

void CMapA::Sinks::Make::Inmapdatmode(int16_t& ret) { ret = a.pin_->inmapdatmode(); }

void CMapA::Sinks::Make::Inmap4(int32_t px, int32_t py, int32_t px2, int32_t py2,
                                int32_t& newari, int16_t& w123, bool& ret) {
  // newari and w123 are passed on by reference, next to the result in ret.
  ret = a.pin_->Inmap4(px, py, px2, py2, newari, w123);
}

void CMapA::Sinks::Make::command(int16_t cmd, int32_t pval, const ustring& pstr) {
  // The layer drawer's own steps stay inside the hub.
  switch (cmd) {
    case kEvFillBackground:
      a.Fill_Background2();
      break;
    case kEvGraticuleDraw:
      a.Graticule_Draw();
      break;
    case kEvProgressRefresh:
      a.Progress_Refresh();
      break;
    case kEvError:
      a.Raise102(pval, pstr);
      break;
    default:
      // A command not handled above goes on to the host as it came; without a host it is lost.
      if (a.events_) a.events_->Command(cmd, pval, pstr);
      break;
  }
}

void CMapA::Sinks::Make::MsgBox(const ustring& prompt) {
  a.ShowMessage(prompt, platform::vbOKOnly);
}

void CMapA::Sinks::Mpm::HTtoLHT(float hh, float tt, int32_t& retx, int32_t& rety) {
  geo::CZahyo::HTtoLHTA(hh, tt, retx, rety);
}

void CMapA::Sinks::Mpm::IniGet(const ustring& Tname, const ustring& Kom, const Variant& defs,
                               Variant& dd) {
  // Without a host dd is left as the caller filled it, so a caller can put its fallback there
  // before asking.
  if (!a.events_) return;
  // The host is handed local copies of the section, key and default. Only dd is the caller's own
  // variable, and it alone brings the answer back.
  ustring t = Tname, k = Kom;
  Variant d = defs;
  a.events_->IniGet(t, k, d, dd);
}

void CMapA::Sinks::Mpm::IniPutStr(const ustring& Tname, const ustring& Kom, const ustring& dd) {
  if (!a.events_) return;
  ustring t = Tname, k = Kom, v = dd;
  a.events_->IniPutStr(t, k, v);
}

void CMapA::Sinks::Smth::MapMake() { a.z_Maphyoji_GmainSub(); }

void CMapA::Sinks::Smth::ShsNow() {
  if (a.events_) a.events_->Command(kEvViewChange, 0, u"");
}

void CMapA::Sinks::Smth::MapMakeOp() { a.OpeningFrame(); }

// The conversion is done in place: px and py go in as picture coordinates and come back converted.
void CMapA::Sinks::Mouse::PicXYtoLHT(int32_t& px, int32_t& py) { a.lpx_->PicXYtoLht(px, py); }

// ---- Making and letting go -----------------------------------------------------

CMapA::CMapA(Events* events) : events_(events), sinks_(std::make_unique<Sinks>(*this)) {
  // The map control owns the palettes and edits them in the palette editor
  // window, unless its host put another editor in place.
  if (!geo::Cpal::HasEditorFactory()) geo::frmPaletto::Install();
  // The projection and mlcX_ come before the parts that are given plain pointers to them (mkX_,
  // pin_). The sinks exist even earlier, from the initialiser list, because the parts take their
  // addresses as they are made.
  lpx_ = std::make_unique<geo::CLhtPic>();
  mlcX_ = std::make_unique<CMapComm>(&sinks_->comm);
  mkX_ = std::make_unique<CMapMake>(&sinks_->make);
  mkX_->mcomX(mlcX_.get());
  mkX_->SetProjection(lpx_.get());
  bar_ = std::make_unique<CMapBar>();
  op_ = std::make_unique<CMapHyojiOp>();
  mpmX_ = std::make_unique<geo::CMpm>();
  mpmX_->setEvents(&sinks_->mpm);
  mpsmX_ = std::make_unique<CMpmSmth>(&sinks_->smth);
  mmX_ = std::make_unique<CMapMouse>(&sinks_->mouse);
  pin_ = std::make_unique<CMapIn>();
  pin_->ClpX(lpx_.get());
}

// The order matters because parts hold plain pointers to each other: mkX_ goes before mlcX_, which
// it was given in the constructor. lpx_ and the sinks are not reset here, so they outlive the
// parts that point to them.
CMapA::~CMapA() {
  // The extras first: they may still hold the parts.
  piflyX_.reset();
  retiredFly_.reset();
  pisubm_.reset();
  retiredSubMap_.reset();
  autoMap_.reset();
  pin_.reset();
  mmX_.reset();
  mpsmX_.reset();
  mpmX_.reset();
  op_.reset();
  bar_.reset();
  mkX_.reset();
  mlcX_.reset();
}

// ---- Errors and messages ----------------------------------------------------------

void CMapA::Raise102(int number, const ustring& routine) {
  // The notice carries the low 16 bits, sign-extended.
  const int32_t low = static_cast<int16_t>(static_cast<uint32_t>(number) & 0xFFFFu);
  // For example, 429 stays 429, 0x800A01AD also goes out as 429, and 40000 goes out as 40000 -
  // 65536 = -25536.
  if (events_) events_->Command(kEvError, low, routine);
}

void CMapA::ErrReport(int number, const char16_t* routine) { Raise102(number, routine); }

void CMapA::ShowMessage(const ustring& prompt, int buttons) {
  platform::MsgBox(prompt, buttons);
}

// ---- Start-up --------------------------------------------------------------------

void CMapA::Init0(platform::PictureBox& mainpic, platform::PictureBox* subpic) {
  // Must run before Init1, which uses the picture and mpmX_ set up here. Both pictures are kept as
  // plain pointers, so they have to live as long as the hub draws on them; subpic may be null.
  Settings_IO(u"READ");
  mpmX_->Init();
  mainpic.setScaleMode(platform::vbPixels);
  mpmX_->setMappic(&mainpic);
  if (subpic) subpic->setScaleMode(platform::vbPixels);
  mpmX_->setHyojiStyle(0);
  pics_[0] = &mainpic;
  pics_[1] = subpic;
  subpic_ = subpic;
  mmX_->setMpmX(mpmX_.get());
}

// Returns the inverse of Read_Mapfile's result, so a true from the read comes back as false.
// ready_ is set whichever way the read went.
bool CMapA::Init1(const ustring& apptitle, const ustring& appver, const ustring& /*ignored*/,
                  const ustring& zarvodir, platform::Form& fm, bool qmode, const ustring& map1,
                  const ustring& map2, const ustring& map3, const ustring& paldir) {
  // The font cell is measured first because its twips per pixel go into mpmX_, and Set_LpxProperty
  // below builds the projection's properties from mpmX_.
  geo::WinFonWP::GetFontCell(fontCell_, &fm, mpmX_->Mappic());
  mpmX_->setSctwX(fontCell_.TwipsPerPixelX);
  mpmX_->setSctwY(fontCell_.TwipsPerPixelY);
  charset_ = static_cast<int16_t>(fm.FontCharset());
  fontName_ = fm.FontName();
  fontSize_ = fm.FontSize();
  form_ = &fm;
  zarvodir_ = zarvodir;
  Set_LpxProperty();
  if (qmode) {
    mpmX_->setHyojiStyle(0);
  } else {
    // Style 1 means the opening title is on the picture. Map_Opening looks for this value to know
    // that the title must be taken down; a quick start keeps 0 and shows none.
    mpmX_->setHyojiStyle(1);
    if (pics_[0]) op_->Openingsub1(*pics_[0], apptitle, appver);
  }
  mpsmX_->setOtype(0);
  mlcX_->setLpx(lpx_.get());
  // The two folder strings are joined with nothing between them, so the separator must already be
  // in one of them.
  mlcX_->PalSet(zarvodir_ + paldir, mpmX_->palfname());
  bar_->setMileHyoji(mile_ != 0);
  // The names are kept, not just used, because Map_Reread loads the same files again from them.
  map1_ = map1;
  map2_ = map2;
  map3_ = map3;
  const bool read = mkX_->Read_Mapfile(zarvodir_, map1_, map2_, map3_);
  ready_ = true;
  return !read;
}

void CMapA::Set_LpxProperty() { mpmX_->Make_LpxProperty(*lpx_, mlcX_->Picprn()); }

// While Openingsub answers false, nothing else changes and the title stays. After it answers true,
// style 1 is put back to 0 and the picture restored, so a later call does not restore it twice.
bool CMapA::Map_Opening(bool stop) {
  if (!mpsmX_->Openingsub(stop ? -1 : 0, *mpmX_)) return false;
  if (mpmX_->HyojiStyle() == 1) {
    mpmX_->setHyojiStyle(0);
    if (pics_[0]) op_->PicRes(*pics_[0]);
  }
  return true;
}

// WRITE asks mpsmX_ for its speed and hands the values to the host, so this must be called while
// the parts and the host are still there.
void CMapA::Term() {
  mpmX_->Term();
  Settings_IO(u"WRITE");
}

void CMapA::Map_Reread() { mkX_->ReRead_Mapfile(zarvodir_, map1_, map2_, map3_); }

// ---- Settings ------------------------------------------------------------------------

namespace {

template <class T>
void Take(const Variant& dd, T& field) {
  // The field is assigned only after the conversion has succeeded, so it is never half changed.
  // Exceptions other than runtime::Error pass through to the caller.
  try {
    field = runtime::VariantAs<T>(dd);
  } catch (const runtime::Error&) {
    // A value that does not read as the field's type leaves the field.
  }
}

}  // namespace

// The mode is compared in capitals, so "read" works like "READ"; any other word does nothing.
void CMapA::Settings_IO(const char16_t* mode) {
  // Without a host every question goes unanswered: the values stay as the
  // hub put them in.
  const ustring m = runtime::UCase(mode);
  auto get = [&](const char16_t* section, const char16_t* key, Variant defs, Variant& dd) {
    ustring t = section, k = key;
    if (events_) events_->IniGet(t, k, defs, dd);
  };
  auto put = [&](const char16_t* section, const char16_t* key, ustring value) {
    ustring t = section, k = key;
    if (events_) events_->IniPutStr(t, k, value);
  };
  if (m == u"READ") {
    // dd starts as the current value and the default travels separately, so an unanswered question
    // gives mile_ back to itself.
    Variant dd(mile_);
    get(kSectionMapa, u"MILE", Variant(int16_t(0)), dd);
    Take(dd, mile_);
    dd = Variant(mapBmpPass_);
    get(kSectionHold, u"MapBmpPass", Variant(ustring()), dd);
    Take(dd, mapBmpPass_);
    // Speed is the exception: dd and speed start at 0, not at the current speed. With no host, or
    // an answer that is not a number, setSpeed gets 0; the 5 is only the default offered to the
    // host.
    dd = Variant(0.0f);
    get(kSectionMapa, u"Speed", Variant(int16_t(5)), dd);
    float speed = 0;
    Take(dd, speed);
    mpsmX_->setSpeed(speed);
    dd = Variant(ddst_);
    get(kSectionDdm, u"ddst", Variant(ustring(u"0")), dd);
    Take(dd, ddst_);
  } else if (m == u"WRITE") {
    // The sections and keys must match those in the READ branch, or a saved value would not be
    // found at the next start.
    put(kSectionMapa, u"MILE", runtime::CStr(mile_));
    put(kSectionHold, u"MapBmpPass", mapBmpPass_);
    put(kSectionMapa, u"Speed", runtime::CStr(mpsmX_->Speed()));
    put(kSectionDdm, u"ddst", runtime::CStr(ddst_));
  }
}

// ---- Palette lists ---------------------------------------------------------------

int16_t CMapA::Pal_FileList(runtime::Array<ustring>& files, runtime::Array<ustring>& titles) {
  geo::Cpal& pal = mlcX_->Pal();
  runtime::Array<ustring> names;
  const int16_t n = geo::WinDir::GetFileList(pal.Palpath() + u"*.pal", names, true);
  // With no palette found the caller's arrays are left untouched, so the returned count must be
  // checked before they are read.
  if (n <= 0) return 0;
  files.ReDim(0, n - 1);
  titles.ReDim(0, n - 1);
  for (int16_t i = 0; i < n; ++i) {
    files[i] = names[i];
    // titles runs parallel to files: the same index, from 0 to n - 1, names one palette in both.
    titles[i] = pal.Mapptitlen(names[i]);
  }
  return n;
}

// The new name is stored even without a host, and before the host is told, so a host that asks
// during the event already meets the new palette.
void CMapA::PaletteChanged(int16_t mode, const ustring& palfname, const ustring& paltitle) {
  mpmX_->setPalfname(palfname);
  runtime::Array<ustring> files, titles;
  Pal_FileList(files, titles);
  if (events_) events_->PalchangeM2(mode, palfname, paltitle, files, titles);
}

// ---- Flags forwarded to the mouse state ----------------------------------------------

void CMapA::setMouseDownX(int32_t v) { mmX_->setMouseDownX(v); }
void CMapA::setMouseDownY(int32_t v) { mmX_->setMouseDownY(v); }
int32_t CMapA::MouseDownX() const { return mmX_->MouseDownX(); }
int32_t CMapA::MouseDownY() const { return mmX_->MouseDownY(); }
bool CMapA::StopinTime() { return mmX_->StopinTime(); }

// ---- Coverage -----------------------------------------------------------------------

bool CMapA::Inmap1(int32_t px, int32_t py, int16_t w123) { return pin_->Inmap1(px, py, w123); }

namespace {
// The host counts points with a 16-bit counter.
int32_t PointCount(int32_t lsu) { return std::min<int32_t>(lsu, 32767); }
}  // namespace

bool CMapA::InmapAny(int32_t lsu, const runtime::Array<int32_t>& px,
                     const runtime::Array<int32_t>& py, int16_t w123) {
  // Points past the counter's limit are ignored: with lsu = 40000 only indexes 0 to 32766 are
  // tested. A zero or negative lsu skips the loop and gives false.
  const int32_t n = PointCount(lsu);
  for (int32_t i = 0; i < n; ++i)
    if (Inmap1(px[i], py[i], w123)) return true;
  return false;
}

void CMapA::Inmaps(int32_t lsu, const runtime::Array<int32_t>& px,
                   const runtime::Array<int32_t>& py, int16_t w123, runtime::Array<int16_t>& inm) {
  // A negative count becomes 0 here, because n also sets the size of the result: lsu = -3 asks for
  // bounds 0 to -1, an array without elements.
  const int32_t n = std::max<int32_t>(PointCount(lsu), 0);
  // Check the arrays before anything changes.
  if (n > 0) {
    (void)px[0], (void)py[0], (void)px[n - 1], (void)py[n - 1];
  }
  inm.ReDim(0, n - 1);
  // Each flag is -1 for covered and 0 for not, at the same index as its point.
  for (int32_t i = 0; i < n; ++i) inm[i] = Inmap1(px[i], py[i], w123) ? -1 : 0;
}

void CMapA::InmapUsgsMinMax(int16_t& Min, int16_t& Max) {
  Min = pin_->InmapUsgsMin();
  Max = pin_->InmapUsgsMax();
}

bool CMapA::InmapUsgs(int16_t uno, bool mode) { return pin_->InmapUsgs(uno, mode ? -1 : 0); }

int16_t CMapA::Usgs_Getno(int32_t px, int32_t py) {
  // A fresh object serves each question, so the lookup leaves the state of pin_ alone.
  CMapinUS us;
  return us.Get_Usgsno(px, py);
}

}  // namespace mapengine
