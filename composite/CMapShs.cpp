// The coordinator's life, its start-up calls, the routing of requests, the
// view forwards and conversions, palettes and place-name parameters.
#include "composite/CMapShs.h"

#include "composite/CMapShs_sinks.h"

#include <array>
#include <cmath>
#include <utility>

#include "composite/CListFit.h"
#include "composite/COnMapLine.h"
#include "composite/COnmap.h"
#include "composite/Cprintset.h"
#include "geo/WinDir.h"
#include "geo/WinHtml.h"
#include "geo/frmPaletto.h"
#include "geo/frmPicWork.h"
#include "hostapi/Codes.h"
#include "hostkit/WinIni.h"
#include "hostkit/modChooseFont.h"
#include "platform/Application.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;
using runtime::ustring_view;
using runtime::Variant;

namespace {

constexpr char16_t kMapshs[] = u"MAPSHS";
constexpr int16_t kKindCount = 251;

}  // namespace

// Only the mirror exists from construction on, so the LP_ conversions can reach it at once. The
// work form, the controls in it and the names pass wait for SetUp, which the host asks for with
// kBoxSetUp.
CMapShs::CMapShs(Events* events)
    : events_(events), mirror_(std::make_unique<geo::CLhtPic>()) {}

// Throws instead of handing out a null, so callers use the reference without a test. mapX(),
// shsX() and Names() keep the same rule: before SetUp and after Terminate they raise
// ErrObjectNotSet.
CMapShsMk& CMapShs::mk() {
  if (!mmksX_) throw runtime::Error(runtime::ErrObjectNotSet, "the coordinator is not set up");
  return *mmksX_;
}

CMapShs::~CMapShs() { Terminate(); }

void CMapShs::Terminate() {
  // The end: settings first, then the place-name control, then the map
  // control; errors of the inner controls do not stop the rest.
  events_ = nullptr;
  // events_ is already null here, so whatever the controls report while they close no longer
  // reaches the host through ReportError or the Raise calls. The timer stops before the settings
  // are written and the controls end.
  if (fmWork_) {
    fmWork_->Timer1.setEnabled(false);
    try {
      MapShsIni(u"WRITE");
    } catch (const runtime::Error&) {
    }
    try {
      fmWork_->shsX.Term();
    } catch (const runtime::Error&) {
    }
    try {
      fmWork_->mapX.Term();
    } catch (const runtime::Error&) {
    }
  }
  try {
    if (pinitX_) pinitX_->Term();
  } catch (const runtime::Error&) {
  }
  ReleaseMapTools();
  mslX_.reset();
  // names_ was built on namesLink_ and mk() in SetUp, so it goes before both of them.
  names_.reset();
  namesLink_.reset();
  mmksX_.reset();
  // Terminate can be reached from inside the form's own timer tick. Deleting the form then would
  // pull it away under the running call, so ownership is given up here and the reset below finds
  // nothing to delete.
  if (fmWork_ && fmWork_->Ticking()) {
    fmWork_->Orphan();
    (void)fmWork_.release();  // deletes itself once its tick has returned
  }
  fmWork_.reset();
  // The sinks go after the form, because the controls inside it were connected to them in SetUp.
  mapSink_.reset();
  gnSink_.reset();
}

hostapi::ZarvoMpControl& CMapShs::mapX() {
  if (!fmWork_) throw runtime::Error(runtime::ErrObjectNotSet, "the coordinator is not set up");
  return fmWork_->mapX;
}

hostapi::ZarvoGnControl& CMapShs::shsX() {
  if (!fmWork_) throw runtime::Error(runtime::ErrObjectNotSet, "the coordinator is not set up");
  return fmWork_->shsX;
}

// ---- Set-up and settings -------------------------------------------------------------

void CMapShs::SetUp() {
  // The order matters: mk() and mapX() throw until mmksX_ and fmWork_ exist, the sinks must be
  // there before the controls connect to them, and names_ takes namesLink_, the mirror and mk() as
  // arguments.
  mmksX_ = std::make_unique<CMapShsMk>();
  mk().setEvents(this);
  fmWork_ = std::make_unique<frmMapshs>(static_cast<frmMapshs::Events*>(this));
  mapSink_ = std::make_unique<MapSink>(*this);
  gnSink_ = std::make_unique<GnSink>(*this);
  fmWork_->shsX.Connect(*gnSink_);
  fmWork_->mapX.Connect(*mapSink_);
  namesLink_ = std::make_unique<NamesLink>(*this);
  names_ = std::make_unique<CMapShsNames>(*namesLink_, *namesLink_, *mirror_, mk());
  names_->setEvents(&namesLink_->notices);
  names_->setKoikihani(3);
  MapShsIni(u"READ");
  // This follows the read, which fills mapclick_. The control takes the flag as -1 or 0.
  mapX().setMapclick(int16_t(mapclick_ ? -1 : 0));
}

// The word is matched exactly, and any other does nothing. MapClick is written as -1 or 0, yet any
// nonzero number reads back as on; MoveNG keeps its number. A key missing from the settings gives
// ap00.pas, off and 0.
void CMapShs::MapShsIni(ustring_view what) {
  if (what == u"READ") {
    pasName_ = hostkit::WinIni::IniGetStr(kMapshs, u"PasName", u"ap00.pas");
    mapclick_ = runtime::CheckedInt16(hostkit::WinIni::IniGetInt(kMapshs, u"MapClick", 0)) != 0;
    moveNG_ = runtime::CheckedInt16(hostkit::WinIni::IniGetInt(kMapshs, u"MoveNG", 0));
  } else if (what == u"WRITE") {
    hostkit::WinIni::IniPutStr(kMapshs, u"PasName", pasName_);
    hostkit::WinIni::IniPutStr(kMapshs, u"MapClick", runtime::Str(int16_t(mapclick_ ? -1 : 0)));
    hostkit::WinIni::IniPutStr(kMapshs, u"MoveNG", runtime::Str(moveNG_));
  }
}

// Does nothing when there is no work form, where mapX() would throw, so the timer can be switched
// without asking whether set-up has run.
void CMapShs::SetTimer(bool on) {
  if (fmWork_) fmWork_->Timer1.setEnabled(on);
}

bool CMapShs::TimerEnabled() const { return fmWork_ && fmWork_->Timer1.Enabled(); }
int32_t CMapShs::TimerInterval() const { return fmWork_ ? fmWork_->Timer1.Interval() : 0; }

void CMapShs::ReportError(int error, ustring_view routine) {
  if (events_) events_->Command(hostapi::kEvError, int16_t(error), ustring(routine));
}

void CMapShs::RefreshHost() {
  if (hostForm_) hostForm_->Refresh();
}

// ---- Start-up ------------------------------------------------------------------------

Variant CMapShs::MS_Init0(platform::Form* fm, const ustring& zarvodir, platform::TreeView* tvwItem,
                          platform::ListView* ivwItem, platform::ImageList* imlItem, int32_t& Sfonth,
                          const ustring& Jfname, const ustring& wfname, const ustring& mfname,
                          const ustring& treefname, platform::PictureBox* johopic) {
  hostForm_ = fm;
  // The host form's font is kept for the palette, print and font windows and for MS_Init1B and
  // MS_InitPS, so this call belongs before those. Without a form hostFont_ stays as it was.
  if (fm) {
    hostFont_.name = fm->FontName();
    hostFont_.size = fm->FontSize();
    hostFont_.charset = uint8_t(fm->FontCharset());
  }
  shsX().Init0(fm, zarvodir, johopic, tvwItem, ivwItem, imlItem, Sfonth, Jfname, wfname, mfname,
               treefname);
  // Raised after Init0, since it asks the place-name control for its layer menu and autorun
  // values.
  RaiseShsPara();
  MakeLineObject();
  return Variant(false);
}

bool CMapShs::MS_Init1B(int16_t withshs, platform::Form* fm, platform::PictureBox* mappic,
                        platform::PictureBox* subpic, platform::PictureBox*,
                        platform::PictureBox* poppic, platform::Label* lbl, platform::Image* img,
                        const ustring& apptit, const ustring& appver, ustring& mZarvodir,
                        bool& quick, const ustring& map1, const ustring& map2,
                        const ustring& map3, const ustring& paldir,
                        const ustring& syslinkfname, const ustring& mappstrs,
                        const ustring& Mappkub, int16_t mappmax, Array<int16_t>& mpshu) {
  placeLabel_ = lbl;
  placeImage_ = img;
  mapPics_[0] = mappic;
  mapPics_[1] = subpic;
  geo::frmPicWork& work = geo::frmPicWork::Instance();
  mk().setMarkpic(&work.picWork1);
  mk().setMarkbuf(&work.picMpp);
  if (mappic) mappic->setFontCharset(hostFont_.charset);
  // The timer runs at interval 1 while the program opens; the end of this method sets it to 100
  // for normal running.
  fmWork_->Timer1.setInterval(1);
  SetTimer(true);
  mslX_ = std::make_unique<CMapShsL>(static_cast<CMapShsL::Events*>(this));
  mslX_->Set_ShsNowObj(lbl, img);
  // The two texts are joined with nothing between, and PaletteList later appends *.pas directly,
  // so paldir has to end with a separator. pasName_, used in the next call, comes from the
  // settings SetUp has read.
  paletteFolder_ = mZarvodir + paldir;
  mk().PalSet(paletteFolder_, pasName_, hostFont_.name, mappmax, mappstrs, Mappkub);
  mk().Pal().UserMark(u"usermark");
  // The kind table: what the host gave for kinds 0..250, 0 beyond it.
  std::array<int16_t, kKindCount> parts{};
  // The host's array may have any bounds, so each kind is tested by itself: bounds 1 to 10 fill
  // parts[1] to parts[10] and leave kind 0 and those from 11 up at 0.
  for (int32_t k = 0; k < kKindCount; ++k)
    if (mpshu.IsDimensioned() && k >= mpshu.LBound() && k <= mpshu.UBound()) parts[k] = mpshu[k];
  Names().setMpshu(parts);

  mapX().Init0(mappic, subpic);
  (void)mapX().Init1(apptit, appver, ustring(), mZarvodir, fm, quick, map1, map2, map3, paldir);
  mapX().setNowStart(true);
  // There are three ways to open. Without place names only the map is waited for. A quick start
  // sets up the place names with doeve false and does not wait. Otherwise they are set up with
  // doeve true while the timer is on, and the map is waited for afterwards. A failed place-name
  // set-up ends the start with false, and Init1 is not raised.
  if (withshs == 0) {
    WaitOpening();
  } else if (quick) {
    if (!MS_Init1S(false, poppic, mappic, syslinkfname)) return false;
  } else {
    SetTimer(true);
    if (!MS_Init1S(true, poppic, mappic, syslinkfname)) return false;
    SetTimer(false);
    WaitOpening();
  }
  mapX().setNowStart(false);
  mapX().setMapremake(hostapi::kRemakeFull);
  mapX().Command(hostapi::kMapFullRedraw);
  int32_t pval = 0;
  // Command takes its number and text by writable reference, so the constant name is passed as a
  // copy. The same reason stands behind the local v, s and pval in the methods below.
  ustring link = syslinkfname;
  shsX().Command(hostapi::kGnLinkFileRead, pval, link);
  fmWork_->Timer1.setInterval(100);
  SetTimer(true);
  RaiseInit1();
  return true;
}

// fmWork_ is tested on every round because DoEvents can run a handler that ends the coordinator,
// after which mapX() would throw inside the loop condition.
void CMapShs::WaitOpening() {
  bool stop = false;
  while (fmWork_ && !mapX().Map_Opening(stop)) platform::DoEvents();
}

bool CMapShs::MS_Init1S(bool doeve, platform::PictureBox* poppic, platform::PictureBox* mappic,
                        const ustring&) {
  // The popup picture is handed over even when Init1 fails; the answer tells only how Init1 went.
  const bool ok = shsX().Init1(int16_t(doeve ? -1 : 0));
  shsX().PicPopInit(poppic, mappic);
  return ok;
}

Variant CMapShs::MS_InitPS(platform::Image* imga, platform::Image* imgb) {
  markA_ = imga;
  markB_ = imgb;
  GiveLineObjectPictures();
  // mapPics_[0] is filled by MS_Init1B, so an earlier call would leave the picture's font name and
  // size unset. The charset was given there already.
  if (mapPics_[0]) {
    mapPics_[0]->setFontName(hostFont_.name);
    mapPics_[0]->setFontSize(hostFont_.size);
  }
  return Variant();
}

// Switching on also marks the map for a full remake; switching off marks nothing. No redraw is
// sent from here.
void CMapShs::setStartUp(bool value) {
  startUp_ = value;
  Names().setStartUp(value);
  if (value) mapX().setMapremake(hostapi::kRemakeFull);
}

void CMapShs::RaiseInit1() {
  Array<ustring> prj, lay;
  mapX().GetMenu_Proj(prj);
  shsX().GetMenu_Layer(lay);
  if (events_) events_->Init1(prj, lay);
}

void CMapShs::RaiseShsPara() {
  Array<ustring> lay;
  shsX().GetMenu_Layer(lay);
  const int16_t chim = chimlevel();
  const ustring laystr =
      (lay.IsDimensioned() && chim >= lay.LBound() && chim <= lay.UBound()) ? lay[chim] : ustring();
  const bool autorun = shsX().Autorun(), line = shsX().AutorunLine();
  const int16_t time = shsX().AutorunTime();
  if (events_)
    events_->MapShsParaChange2(autorun, line, time, mapclick_, chim,
                               names_ ? names_->koikihani() : int16_t(0), laystr);
}

// ---- Requests ------------------------------------------------------------------------

int16_t CMapShs::Command(int16_t cmd, int32_t& pval, ustring& pstr) {
  // Requests the coordinator handles itself answer 0, so that 0 does not tell whether anything was
  // found or drawn. Everything else goes to both controls through Route. Numbers that end in a
  // 16-bit setting pass through CheckedInt16 first.
  switch (cmd) {
    case hostapi::kBoxInfoScroll: InfoScroll(pval); return 0;
    case hostapi::kBoxPlaceSearch: TypedPlaceJump(ustring()); return 0;
    case hostapi::kBoxPaletteSave: mk().Pal().Save_Pal(); return 0;
    case hostapi::kBoxPrint: PrintDialog(); return 0;
    case hostapi::kBoxListFit: ListFit(); return 0;
    case hostapi::kBoxContentJump: ContentJump(pstr); return 0;
    case hostapi::kBoxFontDialog: FontDialog(); return 0;
    case hostapi::kBoxSetUp:
      // The settings name must be in place first, because SetUp reads the settings at once.
      hostkit::WinIni::SetIniName(pstr);
      SetUp();
      return 0;
    case hostapi::kBoxShutDown: BoxShutDown(); return 0;
    case hostapi::kBoxMapPaletteFile: SetPaletteFile(0, pstr); return 0;
    case hostapi::kBoxShsPaletteFile: SetPaletteFile(1, pstr); return 0;
    case hostapi::kBoxSelectPicture: SelectPicture(pval); return 0;
    case hostapi::kBoxPlugOnmap: z_Plug_OnmapMake(pval, pstr); return 0;
    case hostapi::kBoxStarPat: Names().SetStarPat(runtime::CheckedInt16(pval)); return 0;
    case hostapi::kBoxStarVol: Names().SetStarVol(runtime::CheckedInt16(pval)); return 0;
    case hostapi::kBoxCircleLabels: circleLabels_ = runtime::CheckedInt16(pval); return 0;
    default: return Route(cmd, pval, pstr);
  }
}

// Both controls get each request, the place-name control first, and they share pval and pstr, so
// the map control sees whatever the first one left there. The first nonzero answer wins: 0 and 3
// give 3, while 2 and 3 give 2.
int16_t CMapShs::Route(int16_t cmd, int32_t& pval, ustring& pstr) {
  const int16_t a = shsX().Command(cmd, pval, pstr);
  const int16_t b = mapX().Command(cmd, pval, pstr);
  return a != 0 ? a : b;
}

void CMapShs::BoxShutDown() {
  int32_t pval = 0;
  ustring pstr;
  shsX().Command(hostapi::kGnLinkFileWrite, pval, pstr);
  // The link file is written before the files are closed. Both arguments are cleared in between,
  // as the first command may have written into them.
  pval = 0;
  pstr.clear();
  Route(hostapi::kGnFileClose, pval, pstr);
}

void CMapShs::InfoScroll(int32_t pval) {
  // The flag stops map remakes while the list scrolls and also guards against re-entry. When it is
  // already up the method leaves without touching it, so a block set by someone else is not lifted
  // here.
  if (mapX().MapRemakeNo()) return;
  mapX().setMapRemakeNo(true);
  int32_t v = pval;
  ustring s;
  shsX().Command(hostapi::kGnInfoScroll, v, s);
  mapX().setMapRemakeNo(false);
}

bool CMapShs::FindPlace(const ustring& text, ustring& name, int32_t& px, int32_t& py,
                        int16_t& sxno, int32_t& item) {
  // The search works on copies, and the caller's values change together or not at all: a failed
  // search may have written into the copies.
  ustring n = name;
  int32_t x = px, y = py, it = item;
  int16_t s = sxno;
  if (!shsX().GetShsSI(text, n, x, y, s, it)) return false;
  name = n, px = x, py = y, sxno = s, item = it;
  return true;
}

// Nothing moves unless the place is found. The list and item are then selected in the place-name
// control, the map gets the new centre, and the view is only marked for remaking, with no redraw
// command sent here.
void CMapShs::TypedPlaceJump(const ustring& text) {
  ustring name;
  int32_t px = 0, py = 0, item = 0;
  int16_t sxno = 0;
  if (!FindPlace(text, name, px, py, sxno, item)) return;
  shsX().setsxno(sxno);
  shsX().setItemno(item);
  mapX().m_Px(px);
  mapX().m_Py(py);
  mapX().setMapremake(hostapi::kRemakeCentre);
}

void CMapShs::ListFit() {
  Array<int32_t> px, py;
  uint8_t top = 0;
  const int16_t n = shsX().GetListPos(px, py, top);
  int32_t x = 0, y = 0, w = 0, h = 0;
  // The spans below start at element 0 and take UBound + 1 as their length, which is right only
  // for arrays based at 0: bounds 0 to 4 give 5 elements.
  if (n <= 0 || !px.IsDimensioned() || !py.IsDimensioned() || px.LBound() != 0 || py.LBound() != 0)
    return;
  const std::span<const int32_t> sx(&px[0], std::size_t(px.UBound() + 1));
  const std::span<const int32_t> sy(&py[0], std::size_t(py.UBound() + 1));
  // With no usable point there is no box: the view stays as it is.
  if (CListFit().ListfitShs(n, sx, sy, -1, x, y, w, h, top)) mapX().Map_ListfitS(x, y, w, h);
}

void CMapShs::ContentJump(const ustring& text) {
  int32_t px = 0, py = 0;
  if (!shsX().GetPosbyContStr(text, px, py)) return;
  mapX().m_Px(px);
  mapX().m_Py(py);
  mapX().setMapremake(hostapi::kRemakeRedraw);
}

void CMapShs::SelectPicture(int32_t pval) {
  pictureNo_ = runtime::CheckedInt16(pval);
  int32_t v = pval;
  ustring s;
  mapX().Command(hostapi::kMapPicSelect, v, s);
}

// Only picture number 1 means the second picture; every other number, 0 and negative ones too,
// gives the first. The result is null until MS_Init1B has stored the pictures.
platform::PictureBox* CMapShs::CurrentPicture() const {
  return mapPics_[(pictureNo_ == 1) ? 1 : 0];
}

void CMapShs::PrintDialog() {
  Cprintset ps;
  ps.Show(hostFont_.name, hostFont_.size, hostFont_.charset);
  RefreshHost();
  // The mark setting is taken over before the test for OK, so it applies after a cancelled dialog
  // too. That early return comes before the guard below exists, so a cancel does not run
  // RestoreScreenView.
  mk().setBmpMark(ps.BmpMark());
  if (!ps.ok()) return;
  // The printer pass leaves the mirror in page units; the screen's view
  // comes back however the pass ends.
  struct Back {
    CMapShs& c;
    ~Back() { c.RestoreScreenView(); }
  } back{*this};
  mapX().Map_Print(ustring(), ps.UpMagin(), ps.LeftMagin());
}

void CMapShs::FontDialog() {
  if (!hostkit::modChooseFont::ShowFontDialog(hostFont_, fmWork_.get())) return;
  // The map picture's own font is not changed here. The host learns of the choice through
  // FontChange, and the palette and print windows take hostFont_ when they are next opened.
  if (events_) events_->FontChange(hostFont_.name, hostFont_.size, int16_t(hostFont_.charset));
}

// ---- Palettes ------------------------------------------------------------------------

void CMapShs::SetPaletteFile(int16_t ls, const ustring& name) {
  // 0 names the map's palette and any other value the place-name one. pasName_, the name written
  // to the settings, is not set here but in PalChange and PalRemake.
  if (ls == 0) {
    ustring n = name;
    mapX().setPal_Fname(n);
  } else {
    mk().Pal().setPalfname(name);
  }
  mapX().setMapremake(hostapi::kRemakePalette);
  mapX().Command(hostapi::kMapFullRedraw);
}

// titles matches files index by index. With no palette file the answer is 0 and titles stays as it
// came, which for the fresh arrays of PalChange and PalRemake means not dimensioned.
int16_t CMapShs::PaletteList(Array<ustring>& files, Array<ustring>& titles) {
  const int16_t n = geo::WinDir::GetFileList(paletteFolder_ + u"*.pas", files, true);
  if (n <= 0) return 0;
  titles.ReDim(0, n - 1);
  for (int16_t i = 0; i < n; ++i) titles[i] = mk().Pal().Mapptitlen(files[i]);
  return n;
}

// Keeps the name for the settings, then tells the host. PalRemake does the same with 1 as the
// second event argument and also has the map redrawn.
void CMapShs::PalChange(const ustring& palfname, const ustring& paltitle) {
  pasName_ = palfname;
  Array<ustring> files, titles;
  PaletteList(files, titles);
  if (events_) events_->PalChange2(1, 0, palfname, paltitle, files, titles);
}

void CMapShs::PalRemake(const ustring& palfname, const ustring& paltitle) {
  pasName_ = palfname;
  Array<ustring> files, titles;
  PaletteList(files, titles);
  if (events_) events_->PalChange2(1, 1, palfname, paltitle, files, titles);
  mapX().setMapremake(hostapi::kRemakePalette);
  mapX().Command(hostapi::kMapFullRedraw);
}

void CMapShs::FlightPalette(int32_t pval, const ustring& pstr) {
  if (runtime::LCase(pstr) != u"fly") return;
  if (pval == -1) {
    // The name is saved before the switch because PalChange overwrites pasName_ with the name it
    // is given. An empty flightPasName_ means that flight was never entered, so a 0 coming first
    // leaves the palette alone.
    flightPasName_ = pasName_;
    mk().Pal().setPalfname(u"s_fv.pas");
  } else if (pval == 0 && !flightPasName_.empty()) {
    mk().Pal().setPalfname(flightPasName_);
  }
}

void CMapShs::Pal_Show(int16_t ls, ustring& Capstr, runtime::Object* icon) {
  if (ls == 0) {
    mapX().Pal_Show(Capstr, icon);
    return;
  }
  if (ls != 1) return;
  platform::Picture picture;
  // A null icon is allowed and leaves the picture empty; an object that is neither kind of picture
  // raises a type mismatch.
  if (auto* pic = dynamic_cast<platform::PictureBox*>(icon)) picture = pic->Picture();
  else if (auto* image = dynamic_cast<platform::Image*>(icon)) picture = image->Picture();
  else if (icon) throw runtime::Error(runtime::ErrTypeMismatch, "Pal_Show: the icon must be a picture");
  // The place-name palette's editor is the library's own palette window.
  if (!geo::Cpal::HasEditorFactory()) geo::frmPaletto::Install();
  mk().Pal().Show(hostFont_.name, hostFont_.size, hostFont_.charset, Capstr, picture);
}

void CMapShs::Pal_Set(int16_t ls, int16_t shu, int16_t Index, int32_t dt) {
  if (ls == 0) {
    mapX().Pal_Set(shu, Index, dt);
    return;
  }
  if (ls != 1) return;
  geo::Cpal& p = mk().Pal();
  // shu picks the palette table: 0 alfa, 1 colour, 2 image, 3 selection. Pal_Get uses the same
  // numbers, so the two switches must change together. Colours take all 32 bits of dt and the
  // other three are narrowed to 16. Unknown numbers do nothing here and read as 0 there.
  switch (shu) {
    case 0: p.Set_alfa(Index, runtime::CheckedInt16(dt)); break;
    case 1: p.Set_col(Index, dt); break;
    case 2: p.Set_Img(Index, runtime::CheckedInt16(dt)); break;
    case 3: p.Set_sel(Index, runtime::CheckedInt16(dt)); break;
    default: break;
  }
}

int32_t CMapShs::Pal_Get(int16_t ls, int16_t shu, int16_t Index) {
  if (ls == 0) return mapX().Pal_Get(shu, Index);
  if (ls != 1) return 0;
  const geo::Cpal& p = mk().Pal();
  switch (shu) {
    case 0: return p.Get_Alfa(Index);
    case 1: return p.Get_col(Index);
    case 2: return p.Get_img(Index);
    case 3: return p.Get_Sel(Index);
    default: return 0;
  }
}

// ---- Autorun and place-name parameters -------------------------------------------------

void CMapShs::Autorun_Set(bool achim, bool aline, int16_t atime) {
  shsX().setAutorun(achim);
  shsX().setAutorunLine(aline);
  shsX().setAutorunTime(atime);
  // The event reads the three values back from the control, so it has to follow the setters.
  RaiseShsPara();
}

void CMapShs::SHS_ParaSet(bool mapclick, int16_t chimlevel, int16_t koikihani) {
  mapclick_ = mapclick;
  mapX().setMapclick(int16_t(mapclick ? -1 : 0));
  Names().setChimlevel(chimlevel);
  Names().setKoikihani(koikihani);
  // The map is marked for remaking but no redraw command is sent here. The event comes last so
  // that the host gets the values just set.
  mapX().setMapremake(hostapi::kRemakeProjection);
  RaiseShsPara();
}

// An array without element 0 keeps MoveNG as it is.
void CMapShs::SHS_ParaSets(Array<int16_t>& shspara) {
  if (shspara.IsDimensioned() && shspara.LBound() <= 0 && shspara.UBound() >= 0)
    moveNG_ = shspara[0];
  mapX().setMapremake(hostapi::kRemakeProjection);
  RaiseShsPara();
}

// Every slot of the place-name control, the built-in gazetteer (0) and the
// user's lists (1..100).
int16_t CMapShs::SHS_ListIndex(Array<ustring>& names) {
  // Fills names with one line per group, such as K0001 followed by the group's name, a comma and
  // its file name. The answer is the last index and not the count, so -1 means that no slot was
  // on. An array that comes in longer than needed keeps its old tail, and therefore the answer,
  // not UBound, marks the end.
  constexpr int16_t kLastSlot = 100;
  int32_t n = 0;
  for (int16_t k = 0; k <= kLastSlot; ++k) {
    int16_t slot = k;
    if (!shsX().Shon(slot)) continue;
    // The sd_ calls below take no slot number, so the slot has to be chosen first.
    shsX().sd_Xno(int32_t(k));
    const int16_t first = shsX().sd_GrpSta(), last = shsX().sd_GrpEnd();
    // The counter is wider than the bounds, so a last group of 32,767 cannot make it overflow and
    // loop for ever.
    for (int32_t g = first; g <= last; ++g) {
      if (!names.IsDimensioned()) names.ReDim(0, n);
      else if (names.UBound() < n) names.ReDimPreserve(n);
      names[n] = u"K" + runtime::Format(n + 1, u"0000") + shsX().sd_KenName(int16_t(g)) + u"," +
                 shsX().sd_KenDatFname(int16_t(g));
      ++n;
    }
  }
  return int16_t(n - 1);
}

int32_t CMapShs::SHS_ListSelect(int16_t kno, Array<ustring>& names) {
  return shsX().Shs_ListSelect(kno, names);
}

int32_t CMapShs::SHS_ListSearch(const ustring& Seaword, Array<ustring>& names) {
  return shsX().Shs_ListSearch(Seaword, names);
}

int32_t CMapShs::SHS_ListNear(int32_t px, int32_t py, int16_t maxsu, bool InJapan,
                              Array<ustring>& names) {
  return shsX().Shs_ListNear(px, py, maxsu, InJapan, names);
}

// ---- View forwards and conversions ------------------------------------------------------

void CMapShs::MP_Zuho(int16_t v) { mapX().m_zuho(v); }
void CMapShs::MP_Px(int32_t v) { mapX().m_Px(v); }
void CMapShs::MP_Py(int32_t v) { mapX().m_Py(v); }
void CMapShs::MP_Bai(float v) { mapX().m_bai(v); }
void CMapShs::MP_HOUI(float v) { mapX().m_houi(v); }
void CMapShs::MP_Fukaku(float v) { mapX().m_fukaku(v); }
void CMapShs::MP_Fukakubai(float v) { mapX().m_Fukakubai(v); }
void CMapShs::MP_MSmooth(int16_t v) { mapX().m_MSmooth(v); }
void CMapShs::MP_JSmooth(int16_t v) { mapX().m_JSmooth(v); }
void CMapShs::MP_Seido(float v) { mapX().m_Seido(v); }
void CMapShs::MP_KeiIntval(int32_t v) { mapX().m_KeiIntval(v); }

void CMapShs::MPA_SbmapCS(const ustring& cmd, int16_t hmv, int16_t vmv, int16_t sldMMax,
                          int16_t sldMv) {
  mapX().Sbmap_CS(cmd, hmv, vmv, sldMMax, sldMv);
}

Variant CMapShs::MPA_GetPos(ustring& sname, int32_t& px, int32_t& py) {
  return Variant(mapX().Getpos(sname, px, py));
}

// Converts the longitude as it is and also a turn to the west and to the east, and keeps the copy
// whose picture x lies nearest the mirror's psmx(). The caller's px and py are replaced by picture
// coordinates, and the answer is the one the conversion gave for that copy.
float CMapShs::LP_LHTtoPICXY(int32_t& px, int32_t& py) {
  constexpr int32_t kTurn = 3600000;
  struct Copy {
    int32_t x, y;
    float vis;
    double d;
  } c[3];
  for (int k = 0; k < 3; ++k) {
    c[k].x = int32_t(int64_t(px) + (k - 1) * int64_t(kTurn));
    c[k].y = py;
    c[k].vis = mirror_->LHTtoPICXY1(c[k].x, c[k].y);
    // The conversion has replaced x in place by now, so this distance is in picture units; taken
    // before the call it would mix degrees with picture units.
    c[k].d = std::fabs(double(c[k].x) - mirror_->psmx());
  }
  // Ties go to the later copy: distances 50, 50, 90 pick copy 1 and 90, 40, 40 pick copy 2.
  int pick = 2;
  if (c[0].d < c[1].d && c[0].d < c[2].d) pick = 0;
  else if (c[1].d <= c[0].d && c[1].d < c[2].d) pick = 1;
  // The picture y of the copy chosen, not always of the last one.
  px = c[pick].x;
  py = c[pick].y;
  return c[pick].vis;
}

bool CMapShs::LP_PICXYtoLHT(int32_t& px, int32_t& py) {
  return mirror_->PicXYtoLht(px, py) != 0;
}

// ---- Drawing requests of the host ------------------------------------------------------

bool CMapShs::Pset_LineMake(Array<int32_t>& ppx, Array<int32_t>& ppy, int16_t lpm_in,
                            int32_t ysosu) {
  mapX().Map_LineMake(ppx, ppy, lpm_in, ysosu);
  return false;
}

// ---- The names pass's density ---------------------------------------------------------------

CMapShsNames& CMapShs::Names() {
  if (!names_) throw runtime::Error(runtime::ErrObjectNotSet, "the coordinator is not set up");
  return *names_;
}

// Answers 0 before set-up, where Names() would throw, so LevelOffset can be asked at any time.
int16_t CMapShs::chimlevel() const { return names_ ? names_->chimlevel() : 0; }

float CMapShs::LevelOffset(float bai, float fukaku) const {
  return CMapShsNames::LevelFromBai(bai, fukaku, chimlevel());
}

// ---- A list was opened -------------------------------------------------------------------

void CMapShs::OpenedListSetup(const ustring& htmls) {
  // Turns the list's HTML attributes into a remake mark on the map control and then acts on that
  // mark. The control gets a copy of the text, as it may write into it, while the attributes are
  // read from the untouched original.
  int32_t pval = 0;
  ustring text = htmls;
  const int16_t r = mapX().Command(hostapi::kMapHtmlCont, pval, text);
  if (r == 0 || r == 1) {
    // For answers 0 and 1 the mark is set only when LISTFIT has a value; without one the control's
    // mark stays as the command left it.
    if (!geo::WinHtml::GetAttrValue(htmls, u"LISTFIT=").empty()) mapX().setMapremake(hostapi::kRemakeListFit);
  } else if (r == 2 || r == 3) {
    mapX().setMapremake(hostapi::kRemakeListView);
  }
  const ustring shs = geo::WinHtml::GetAttrValue(htmls, u"SHS=");
  if (!shs.empty()) {
    Names().setChimlevel(CMapShsNames::ChimlevelFromWord(shs));
    mapX().setMapremake(hostapi::kRemakeListView);
  }
  // While the place-name control reports Onread, every mark but the list fit becomes
  // kRemakeListOpened, which the switch below answers with a full redraw. The fit is spared
  // because ListFit moves the view itself.
  if (shsX().Onread() && mapX().Mapremake() != hostapi::kRemakeListFit)
    mapX().setMapremake(hostapi::kRemakeListOpened);
  // The mark is read back from the control because several steps above may have set it. No mark
  // means no drawing, and marks not named here get the smooth redraw.
  switch (mapX().Mapremake()) {
    case hostapi::kRemakeNone: break;
    case hostapi::kRemakeListFit: ListFit(); break;
    case hostapi::kRemakeFull:
    case hostapi::kRemakeListOpened: mapX().Command(hostapi::kMapFullRedraw); break;
    default: mapX().Command(hostapi::kMapSmoothRedraw); break;
  }
}

}  // namespace composite
