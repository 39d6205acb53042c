// The hub's view commands: zoom steps, centring, north up, range start,
// fitting an extent, the toolbar, the position dialog, saving or copying the
// picture, map attributes of a tagged text, palette access, the view
// setters, conversions, line drawing and printing.
#include "geo/CLhtPic.h"
#include "geo/CMapSave.h"
#include "geo/CMpm.h"
#include "geo/CMpmstr.h"
#include "geo/WinHtml.h"
#include "geo/WinPath.h"
#include "mapengine/CMapA.h"
#include "mapengine/CMapA_sinks.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapMouse.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace mapengine {

using runtime::ustring;

// ---- Centring and zoom --------------------------------------------------------------

void CMapA::Centre_MouseDown() {
  int32_t x = mmX_->MouseDownX(), y = mmX_->MouseDownY();
  lpx_->PicXYtoLht(x, y);
  mpmX_->setSbnowx(x);
  mpmX_->setSbnowy(y);
}

void CMapA::MouseDown_Centre() {
  const platform::Surface* pic = mpmX_->Mappic();
  if (!pic) throw runtime::Error(runtime::ErrObjectNotSet);
  mmX_->setMouseDownX(runtime::CLng(pic->ScaleWidth()) / 2);
  mmX_->setMouseDownY(runtime::CLng(pic->ScaleHeight()) / 2);
}

void CMapA::Zoom_Step(int16_t step, bool centre) {
  if (centre) Centre_MouseDown();
  mpmX_->Map_Kakushuku(step);
  mapremake_ = kRemakeView;
  Smooth_Redraw(0);
}

void CMapA::Centre_OnMouseDown() {
  Centre_MouseDown();
  mpmX_->Map_Kakushuku(3);  // keeps the scale, only rounds it
  mapremake_ = kRemakeCentre;
  Smooth_Redraw(0);
}

void CMapA::North_Up() {
  mpmX_->setHoui(0);
  mpmX_->setFukaku(0);
  mapremake_ = kRemakeView;
  Smooth_Redraw(0);
}

void CMapA::Range_Start() {
  mmX_->Mouse_HaniOn();
  if (events_) events_->Command(kEvBusyBegin, 0, u"");
}

void CMapA::Map_ListfitS(int32_t retx, int32_t rety, int32_t retkw, int32_t retih) {
  mpmX_->setBai(mpmX_->IdohKeiwtoBai2(retkw, retih));  // the fit is held to the scale's limits
  mpmX_->setSbnowx(retx);
  mpmX_->setSbnowy(rety);
  mapremake_ = kRemakeView;
  Smooth_Redraw(0);
}

void CMapA::Picture_Reset() {
  mapremake_ = kRemakeFull;
  if (const platform::Surface* pic = mpmX_->Mappic()) {
    mpmX_->setPsmx(runtime::CLng(pic->ScaleWidth()) / 2);
    mpmX_->setPsmy(runtime::CLng(pic->ScaleHeight()) / 2);
  }
  z_maphyoji_main();
}

void CMapA::z_Maptb(int16_t button) {
  // In flight the zoom buttons widen or narrow the view angle instead;
  // the range selection works the same in both.
  if (piflyX_ && (button == 0 || button == 2)) {
    piflyX_->Fly_Gakaku_Kakushuku(button == 0 ? 1 : 2);
    mapremake_ = kRemakeFlyStep;
    return;
  }
  switch (button) {
    case 0:
      MouseDown_Centre();
      Zoom_Step(-1, false);
      break;
    case 1:
      Cursor_Centre();
      Range_Start();
      break;
    case 2:
      MouseDown_Centre();
      Zoom_Step(1, false);
      break;
    default:
      break;
  }
}

void CMapA::Cursor_Centre() {
  auto* pic = dynamic_cast<platform::PictureBox*>(mpmX_->Mappic());
  if (!pic || !form_) throw runtime::Error(runtime::ErrObjectNotSet);
  // Form and picture positions in twips; the form's border and caption are
  // not counted, as the desktop measured them.
  const double x = double(runtime::CLng(form_->Left())) + runtime::CLng(pic->Left()) +
                   runtime::CLng(pic->Width()) / 2;
  const double y = double(runtime::CLng(form_->Top())) + runtime::CLng(pic->Top()) +
                   runtime::CLng(pic->Height()) / 2;
  platform::Screen::SetCursorPos(runtime::CLng(x / platform::Screen::TwipsPerPixelX()),
                                 runtime::CLng(y / platform::Screen::TwipsPerPixelY()));
}

// ---- Position dialog ------------------------------------------------------------------

bool CMapA::DirDis_Getpos(ustring& sname, int32_t& px, int32_t& py) {
  std::unique_ptr<CDirDisM> dd = extras_ ? extras_->NewDirDisM(sinks_->dirdis) : nullptr;
  if (!dd) return false;
  if (!dd->Show(px, py, fontName_, fontSize_, charset_)) return false;
  px = runtime::CLng(dd->tpx().toDouble());
  py = runtime::CLng(dd->tpy().toDouble());
  sname = dd->ShsName();
  return true;
}

bool CMapA::Getpos(ustring& sname, int32_t& px, int32_t& py) {
  return DirDis_Getpos(sname, px, py);
}

void CMapA::Centre_ByDialog() {
  int32_t x = mpmX_->sbnowx(), y = mpmX_->sbnowy();
  ustring sname;
  if (!DirDis_Getpos(sname, x, y)) return;
  mpmX_->setSbnowx(x);
  mpmX_->setSbnowy(y);
  mapremake_ = kRemakeCentre;
}

// ---- Picture, tagged text, projection menu -------------------------------------------

void CMapA::Map_SaveCopy(const ustring& cmdstr) {
  const ustring what = runtime::UCase(cmdstr);
  geo::CMapSave save;
  if (what == u"SAVE") {
    ustring fname;
    int16_t ret = 0;
    if (events_)
      events_->ChooseFile(1, fname, u"地図保存", u"BMP File(*.BMP)|*.bmp", 1, u"BMP",
                          mapBmpPass_, ret);
    if (ret == 0) return;
    mapBmpPass_ = geo::WinPath::GetDirPart(fname);
    save.Mapsave(fname, *mpmX_);
  } else if (what == u"COPY") {
    if (!mpmX_->Mappic()) throw runtime::Error(runtime::ErrObjectNotSet);
    save.MapCopy(*mpmX_->Mappic());
  }
}

int16_t CMapA::Map_HtmlCont(const ustring& cmdstr) {
  geo::Cpal& palette = mlcX_->Pal();
  // The document comes from outside: the palette file it names is taken
  // only as a plain file name of the palette folder. A name that reaches
  // elsewhere is refused as a bad file name and never becomes the current
  // palette (which the editor would later save over or delete); a palette
  // the document carries, and its view, still apply.
  const ustring named = geo::WinHtml::GetAttrValue(cmdstr, u"MAPPALFILE=");
  int16_t pal = 0;
  if (!named.empty() && palette.FolderFile(named).empty()) {
    ErrReport(runtime::ErrBadFileName, u"s_Load_pal");
    const ustring carried = geo::WinHtml::MidBetween(cmdstr, u"PALETTE=\"", u"\"", u"IN");
    if (!carried.empty()) pal = palette.HtmlContCode(u"PALETTE=\"" + carried + u"\"");
  } else {
    pal = palette.HtmlContCode(cmdstr);
  }
  const int16_t view = mpmX_->HtmlContCode_Map(cmdstr);
  if (view == 2) return 2;
  if (pal == 3) return 3;
  return view;
}

void CMapA::GetMenu_Proj(runtime::Array<ustring>& prj) {
  const geo::CMpmstr names;
  // The list ends with its first empty name, kept as the last element.
  for (int16_t i = 0; i < 1000; ++i) {
    const ustring name = names.Prjstrmenu(i);
    prj.ReDimPreserve(i);
    prj[i] = name;
    if (name.empty()) break;
  }
}

// ---- Palette -------------------------------------------------------------------------

void CMapA::setPal_Fname(const ustring& name) { mpmX_->setPalfname(name); }

void CMapA::Pal_Show(const ustring& Capstr, const platform::Picture& icon) {
  mlcX_->Pal().Show(fontName_, fontSize_, uint8_t(charset_), Capstr, icon);
}

void CMapA::Pal_Set(int16_t shu, int16_t Index, int32_t dt) {
  geo::Cpal& pal = mlcX_->Pal();
  switch (shu) {
    case 0:
      pal.Set_alfa(Index, runtime::CheckedInt16(dt));
      break;
    case 1:
      pal.Set_col(Index, dt);
      break;
    case 2:
      pal.Set_Img(Index, runtime::CheckedInt16(dt));
      break;
    case 3:
      pal.Set_sel(Index, runtime::CheckedInt16(dt));
      break;
    default:
      break;
  }
}

int32_t CMapA::Pal_Get(int16_t shu, int16_t Index) {
  const geo::Cpal& pal = mlcX_->Pal();
  switch (shu) {
    case 0:
      return pal.Get_Alfa(Index);
    case 1:
      return pal.Get_col(Index);
    case 2:
      return pal.Get_img(Index);
    case 3:
      return pal.Get_Sel(Index);
    default:
      return 0;
  }
}

void CMapA::Pal_SetCol(int16_t Index, int32_t col) { mlcX_->Pal().Set_col(Index, col); }
int32_t CMapA::Pal_GetCol(int16_t Index) { return mlcX_->Pal().Get_col(Index); }

// ---- View setters: nothing is drawn, the code waits for the timer step ----------------

void CMapA::m_zuho(int16_t v) {
  mpmX_->setZuho(v);
  mapremake_ = kRemakeProjection;
}
void CMapA::m_Px(int32_t v) {
  mpmX_->setSbnowx(v);
  mapremake_ = kRemakeView;
}
void CMapA::m_Py(int32_t v) {
  mpmX_->setSbnowy(v);
  mapremake_ = kRemakeView;
}
void CMapA::m_bai(float v) {
  mpmX_->setBai(v);
  mapremake_ = kRemakeView;
}
void CMapA::m_houi(float v) {
  mpmX_->setHoui(v);
  mapremake_ = kRemakeView;
}
void CMapA::m_fukaku(float v) {
  mpmX_->setFukaku(v);
  mapremake_ = kRemakeView;
}
void CMapA::m_Fukakubai(float v) {
  mpmX_->setFukakubai(v);
  mapremake_ = kRemakeView;
}
void CMapA::m_MSmooth(int16_t v) { mpmX_->setMSmooth(v); }
void CMapA::m_JSmooth(int16_t v) { jump_ = v; }
void CMapA::m_Seido(int16_t v) {
  mpmX_->setMseido(v);
  mapremake_ = kRemakeProjection;
}
void CMapA::m_KeiIntval(int32_t v) {
  mpmX_->setKeiIntval(runtime::CheckedInt16(v));
  mapremake_ = kRemakeProjection;
}

int16_t CMapA::LP_KirotoPicXY(double dd) { return mpmX_->KirotoPicXY(dd); }
float CMapA::LP_PicztoLHTz(int16_t dd) { return float(mpmX_->PicztoLHTz(dd)); }

void CMapA::Map_LineMake(const runtime::Array<int32_t>& ppx, const runtime::Array<int32_t>& ppy,
                         int16_t lpm_in, int32_t ysosu) {
  if (ysosu < 1) return;  // fewer than two positions draw nothing
  // Both lists must hold positions 0..ysosu (error 9 otherwise).
  (void)ppx[0], (void)ppy[0], (void)ppx[ysosu], (void)ppy[ysosu];
  mlcX_->Hyoji_Line(&ppx[0], &ppy[0], lpm_in, ysosu);
}

// ---- Printing -------------------------------------------------------------------------

void CMapA::Map_Print(const ustring& shsstr, int16_t uMagin, int16_t lMagin) {
  mlcX_->setPicprn(1);
  // Whatever happens below, the next drawing goes to the picture again.
  struct BackToPicture {
    CMapComm& comm;
    ~BackToPicture() { comm.setPicprn(0); }
  } back{*mlcX_};
  bool stopped = false;
  auto step = [&](auto&& f) {
    if (stopped) return;
    runtime::ResumeNext(f, [&](const runtime::Error& e) {
      // A printer error or a cancelled print ends the job quietly.
      if (e.number == runtime::ErrPrinter || e.number == runtime::ErrCancel)
        stopped = true;
      else
        ErrReport(e.number, u"z_Map_Print");
    });
  };
  platform::Printer& pr = mlcX_->printer();
  step([&] { mlcX_->Set_Magin(uMagin, lMagin); });
  step([&] { mlcX_->PrnJstr(shsstr); });
  step([&] {
    pr.setFontTransparent(false);
    pr.Print(u" ");
    pr.setFontTransparent(true);
  });
  step([&] { lpx_->setPrinterScale(float(pr.ScaleWidth()), float(pr.ScaleHeight())); });
  bool drawn = false;
  step([&] { drawn = z_Maphyoji_GmainSub(); });
  // The decoration ends the document of a page it finished. A page the
  // pass did not finish is dropped, and one it drew without reaching the
  // decoration is delivered as it stands: no job is left open for a later
  // print (or the end of the program) to send out half made.
  try {
    if (drawn && !stopped)
      pr.EndDoc();
    else
      pr.KillDoc();
  } catch (const runtime::Error& e) {
    if (e.number != runtime::ErrPrinter && e.number != runtime::ErrCancel)
      ErrReport(e.number, u"z_Map_Print");
  }
  if (!stopped && !drawn) ShowMessage(kPrinterSettings, platform::vbExclamation);
}

}  // namespace mapengine
