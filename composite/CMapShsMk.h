#pragma once
// CMapShsMk: the place-name renderer - what the names pass draws on a map
// picture, the place-name palette it draws with, and the picture's set-up
// for each MarkSlot (font, text colour, pen and fill).
//
// The renderer neither chooses nor projects places. Before every pass its
// owner (the coordinator) copies the view values and the map's colours in,
// fills the item records (PsItem, with a drawing position each, addressed
// through Psp) and flags the MarkSlots that have items (pshskub) with the
// palette part each one draws with (pshskubs). Everything is kept from pass
// to pass: resizing keeps what the arrays held, and flags are never cleared.
//
// Indices: item setters and getters act on record Psp; an index outside the
// arrays (Psp, a MarkSlot, PsCopy's indices) is error 9 and nothing is
// written. Negative sizes for RedimPsn and RedimShskub are error 9 too.
//
// The drawing pass (PsetshsppMain) draws records 0..last MarkSlot by
// MarkSlot from 73 down to 0, so that lower MarkSlots lie on top; within a
// MarkSlot in record order. Styles: 0 a mark of the mark sheet with the
// name to its right, 1 a centred name, 2 the points of a line or area, 3 a
// 3-D mountain, 4 a circle (the name of a lake or island inside), 5 a run of
// single pixels, 6 a circle or square figure, 7 a flood fill, 8 a star dot.
// In a steep view (lp_fukaku above 45) the 3-D mountains (MarkSlot 69) are
// left out of their turn and drawn just before MarkSlot 0, far ones first
// (in the flight view only the 300 nearest), and a flight view gets its sky
// at MarkSlot 52's turn. On the printer (picprn 1)
// everything goes to the printer in twips: marks as pictures or small
// circles (BmpMark), lines as plain polylines in the MarkSlot's pen; the
// star dots, pixel runs (style 5), their names and the sky are printed as
// they are drawn on the screen, each screen pixel a box of the screen's
// twips a pixel; a flood fill (style 7) fills the area around its point on
// the printed page as it does on the picture; circle figures go to the
// owner's DrawZukei with the pass's target.
//
// Per-MarkSlot set-up (Psetspfontset) - the pen turns solid, then:
//   52, 51, 50, 49  the part's font, sized from the font-size ladder
//                   (entries 0, 1, 3, 6; see Psetshsfont);
//   56..59          pen 1 pixel, black;
//   60..66          pen of the part's colour, its width from the part's
//                   width step and the scale (LineWidth);
//   67, 73 / 72     the part's font; fill colour Col_Map0 / Col_Sea;
//   any other       the part's font.
// A part's font reaches the picture only where it differs from what the
// renderer last gave it (the font cache, filled from the picture at the
// start of a pass by CacheFontOf); its font colour is always set as the
// picture's fore colour. Every failing step is reported as Command(102,
// error, "Psetspfontset") - the printer's error 482 quietly - and the
// set-up goes on with its next step.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostServices.h"
#include "geo/Cpal.h"
#include "platform/PictureBox.h"
#include "platform/Surface.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace geo {
class CPolyPrn;
}

namespace composite {

// One item the pass draws.
struct PsItem {
  uint8_t Kaku = 0;   // the MarkSlot, 0..73
  uint8_t Kaku2 = 0;  // a second kind byte (the figure's shape kind)
  runtime::ustring Sname;
  uint8_t Plevel = 0;  // display level
  double Offxd = 0;    // the style's value (mark cell, radius, size, line marker)
  int32_t Col = 0;     // colour of lines, areas, fills and figures; a star's data
  float Pbai = 0;      // perspective factor of the position (bigger is nearer)
  int16_t Optkaku = 0;  // the owner's visibility class, kept for it only
  int16_t ItemHyojiStyle = 0;  // drawing style 0..8
};

// Drawing position of an item: target units from the target's top-left.
struct PsPoint {
  int32_t x = 0, y = 0;
};

class CMapShsMk : private geo::Cpal::Events {
 public:
  // The owner's side. Palette events are relayed unchanged, its answers go
  // back to the palette; the default bodies leave every value as it is.
  // The host services: the palette's notices (Command), and 102 with the
  // error and routine name for every error caught while drawing; the
  // palette editor's dialogs.
  class Events : public hostapi::HostServices {
   public:
    virtual void PalChange(const runtime::ustring& palfname, const runtime::ustring& paltitle) {}
    virtual void PalRemake(const runtime::ustring& palfname, const runtime::ustring& paltitle) {}
    // The palette part of place kind kub (asked for kinds 56 and 52).
    virtual void KubMp(uint8_t kub, int16_t& mp) {}
    // A circle figure: a distance circle of size around the point (x, y)
    // of the pass's target picprn (0 the picture in pixels, 1 the printer
    // in twips), in the picture's current colours and width. shu is 1.
    virtual void DrawZukei(int16_t shu, int32_t x, int32_t y, double size, int16_t picprn) {}
  };

  CMapShsMk();
  ~CMapShsMk() override;
  CMapShsMk(const CMapShsMk&) = delete;
  CMapShsMk& operator=(const CMapShsMk&) = delete;

  void setEvents(Events* events) { events_ = events; }

  // --- pictures (borrowed; the host or the work form owns them) ---
  void setMappic(platform::PictureBox* pic) { mappic_ = pic; }
  platform::PictureBox* mappic() const { return mappic_; }
  void setMarkpic(platform::PictureBox* pic) { markpic_ = pic; }
  platform::PictureBox* Markpic() const { return markpic_; }
  // Also makes the buffer hidden, persistent, in pixels and 16 x 16 pixels.
  void setMarkbuf(platform::PictureBox* pic);
  platform::PictureBox* Markbuf() const { return markbuf_; }

  // --- the map's colours (0x00BBGGRR), star and print settings ---
  void setCol_Sky(int32_t c) { colSky_ = c; }
  void setCol_Map0(int32_t c) { colMap0_ = c; }
  void setCol_Seak(int32_t c) { colSeak_ = c; }
  void setCol_Sea(int32_t c) { colSea_ = c; }
  int32_t Col_Sky() const { return colSky_; }
  int32_t Col_Map0() const { return colMap0_; }
  int32_t Col_Seak() const { return colSeak_; }
  int32_t Col_Sea() const { return colSea_; }
  void setStarPat(int16_t v) { starPat_ = v; }
  void setStarVol(int16_t v) { starVol_ = v; }
  int16_t StarPat() const { return starPat_; }
  int16_t StarVol() const { return starVol_; }
  // Non-zero: marks are printed as pictures; 0: as small circles.
  void setBmpMark(int16_t v) { bmpMark_ = v; }
  int16_t BmpMark() const { return bmpMark_; }

  // --- the place-name palette ---
  geo::Cpal& Pal() { return pal_; }
  // Sets the palette up for place names and reads it: count parts named by
  // partStrings (display names) and partKinds (keys), files "*.pas" of
  // folder. An empty fileName keeps the current file, an empty defaultFont
  // the palette's default font; switching the file raises PalChange first.
  void PalSet(runtime::ustring_view folder, runtime::ustring_view fileName,
              runtime::ustring_view defaultFont, int16_t count, runtime::ustring_view partStrings,
              runtime::ustring_view partKinds);

  // --- per-MarkSlot flags and parts, 0..n ---
  void RedimShskub(int32_t n);
  void Set_pshskub(uint8_t slot);
  void Set_pshskubs(uint8_t slot, int16_t part);
  bool pshskub(int32_t slot) const;
  int16_t pshskubs(int32_t slot) const;
  int32_t ShskubMax() const { return int32_t(shskub_.size()) - 1; }

  // --- item records and positions, 0..n; new entries are empty ---
  void RedimPsn(int32_t n);
  int32_t PsnMax() const { return int32_t(psn_.size()) - 1; }
  void setPsp(int32_t index) { psp_ = index; }
  int32_t Psp() const { return psp_; }
  void setPsnopX(int32_t x);
  void setPsnopY(int32_t y);
  int32_t PsnopX() const;
  int32_t PsnopY() const;
  void setPs_ItemHyojiStyle(int16_t v);
  void setPs_Kaku(uint8_t v);
  void setPs_Kaku2(uint8_t v);
  void setPs_Sname(runtime::ustring_view v);
  void setPs_Plevel(uint8_t v);
  uint8_t Ps_Plevel() const;
  void setPs_Offxd(double v);
  double Ps_Offxd() const;
  void setPs_Col(int32_t v);
  void setPs_Pbai(float v);
  float Ps_Pbai() const;
  void setPs_Optkaku(int16_t v);
  int16_t Ps_Optkaku() const;
  // Record from onto record to, name included; positions stay.
  void PsCopy(int32_t to, int32_t from);
  // The whole record and position at an index (error 9 outside).
  const PsItem& Item(int32_t index) const;
  PsPoint Position(int32_t index) const;

  // --- the view, copied from the projection before every pass ---
  void setlp_bai(float v) { lpBai_ = v; }
  void setlp_picbai(float v) { lpPicbai_ = v; }
  void setlp_fukaku(float v) { lpFukaku_ = v; }
  void setlp_psype(double v) { lpPsype_ = v; }
  void setlp_zarja(int16_t v) { lpZarja_ = v; }
  void setlp_rbank(float v) { lpRbank_ = v; }
  void setlp_fukrad(double v) { lpFukrad_ = v; }
  void setlp_chipx(int32_t v) { lpChipx_ = v; }
  void setlp_chipy(int32_t v) { lpChipy_ = v; }
  void setmp_yama(int16_t v) { mpYama_ = v; }
  void setmp_yama3d(int16_t v) { mpYama3d_ = v; }
  float lp_bai() const { return lpBai_; }
  int16_t lp_zarja() const { return lpZarja_; }
  int16_t mp_yama3d() const { return mpYama3d_; }

  // --- per-MarkSlot set-up of the picture ---
  // The font the renderer last gave the picture.
  struct FontCache {
    runtime::ustring name;
    float size = 0;
    bool bold = false;
    bool italic = false;
  };
  // Takes the picture's font as the cache (the start of a pass).
  void CacheFontOf(const platform::Surface& pic);
  const FontCache& Font() const { return font_; }
  // Sets pic up for the items of MarkSlot slot drawn with palette part part.
  void Psetspfontset(int16_t slot, int16_t part, platform::Surface& pic);
  // The pen width of a line of width step w (the part's image number + 1)
  // for the constant k: k / lp_bai / 2 (halves to even) where that is more
  // than w and the view is no flight view, else w. Errors as CInt's.
  int16_t LineWidth(int16_t w, int16_t k) const;
  // The font-size ladder from the scale and the font sizes of the parts of
  // kinds 56 (m, the largest cities) and 52 (s, nations). Failures are
  // reported as Command(102, error, "Psetshsfont").
  void Psetshsfont(float scale, float m, float s);
  int16_t Ladder(int index) const { return ladder_.at(std::size_t(index)); }
  // The three relief shades (dark, middle, light) of 3-D mountains from
  // the colour of part mp_yama3d; errors go to the caller.
  void MakeReliefShades();
  int32_t Shade(int index) const { return shades_.at(std::size_t(index)); }

  // --- the drawing pass ---
  // The printer of target 1 (borrowed); null is the program's printer.
  void setPrinter(platform::Surface* printer) { printer_ = printer; }
  // Draws records 0..last (a negative last draws none; records beyond the
  // table are never read) on mappic (picprn 0) or the printer (picprn 1).
  // level is the view's display level (the name tests of circles and 3-D
  // mountains); zuhoIsEarth non-zero for the orthographic globe, which has
  // no sky. The set-up (font ladder, relief shades, the "88" metrics, the
  // font cache) runs whatever last is. Errors are reported as
  // Command(102, error, routine) and the pass goes on; without a mappic
  // nothing is drawn and error 91 is reported.
  void PsetshsppMain(int32_t last, int16_t picprn, int16_t level, int16_t zuhoIsEarth);
  // The size of "88" in mappic's font at the start of the last pass.
  int32_t W88() const { return w88_; }
  int32_t H88() const { return h88_; }

 private:
  // The palette's side.
  void PalChange(const runtime::ustring& palfname, const runtime::ustring& paltitle) override;
  void PalRemake(const runtime::ustring& palfname, const runtime::ustring& paltitle) override;
  void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override;
  void ChooseColor(int32_t& col, int16_t& ret) override;
  void ChooseFont(runtime::ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                  int16_t& ret) override;
  void ChooseFile(int16_t opsv, runtime::ustring& fname, const runtime::ustring& title,
                  const runtime::ustring& filtx, int16_t filtindex, const runtime::ustring& defex,
                  const runtime::ustring& idir, int16_t& ret) override;

  PsItem& Cur();
  const PsItem& Cur() const;
  PsPoint& CurPos();
  const PsPoint& CurPos() const;
  void ApplyPartFont(int16_t part, platform::Surface& pic);
  // Runs one step of a drawing routine; an error is reported as
  // Command(102, error, routine) (Caught) and the routine goes on.
  template <class F>
  void Step(const char16_t* routine, F&& step) {
    runtime::ResumeNext(step, [&](const runtime::Error& e) { Caught(e.number, routine); });
  }
  void Caught(int error, const char16_t* routine);
  void Report(int error, const char16_t* routine);

  // The pass (CMapShsMk_draw.cpp).
  platform::Surface& ThePrinter();
  void z_Mpset();
  void DrawSlot(int16_t slot, int16_t part, int32_t last, int16_t picprn);
  void z_Psetshspp_pic(int32_t& j, int16_t picprn, int16_t part, int32_t last);
  void z_psetshspp_zline(int32_t& j, int32_t last);
  void PrintLine(int32_t& j, int32_t last);
  void MarkOnScreen(const PsPoint& at, int32_t cell);
  void MarkOnPrinter(const PsPoint& at, int32_t cell);
  void CentredName(int16_t picprn, const PsPoint& at, const runtime::ustring& name);
  void Figure(const PsItem& item, const PsPoint& at, int16_t picprn);
  void FloodFill(const PsItem& item, const PsPoint& at, int16_t picprn);
  // A screen pixel (or, on the printer, a box of a screen pixel's size)
  // and a name at a pixel offset from a point, on either target.
  void Dot(int16_t picprn, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t color);
  // How far a filled box on the printer reaches to cover twips of the page.
  static double PrintedSpan(const platform::Surface& pr, double twips);
  void NameBeside(int16_t picprn, const PsPoint& at, int32_t dxPixels,
                  const runtime::ustring& name);
  // Steep views and the flight sky (CMapShsMk_relief.cpp).
  void Yama3d(int32_t j, int16_t picprn);
  void Yama3dSorted(int32_t last, int16_t picprn);
  void InmapdatFillsky(int16_t picprn);
  void FillskyOn(platform::Surface& s, double width, double height, double unit, bool printer);
  // Star dots (CMapShsMk_star.cpp).
  void StarDot(int32_t j, int16_t picprn);

  Events* events_ = nullptr;
  geo::Cpal pal_;
  bool extensionSet_ = false;
  platform::PictureBox* mappic_ = nullptr;
  platform::PictureBox* markpic_ = nullptr;
  platform::PictureBox* markbuf_ = nullptr;
  int32_t colSky_ = 0, colMap0_ = 0, colSeak_ = 0, colSea_ = 0;
  int16_t starPat_ = 0, starVol_ = 0;
  int16_t bmpMark_ = 0;

  std::vector<PsItem> psn_ = std::vector<PsItem>(1);
  std::vector<PsPoint> psnop_ = std::vector<PsPoint>(1);
  int32_t psp_ = 0;
  std::vector<bool> shskub_ = std::vector<bool>(1);
  std::vector<int16_t> shskubs_ = std::vector<int16_t>(1);

  float lpBai_ = 0, lpPicbai_ = 0, lpFukaku_ = 0, lpRbank_ = 0;
  double lpPsype_ = 0, lpFukrad_ = 0;
  int16_t lpZarja_ = 0;
  int32_t lpChipx_ = 0, lpChipy_ = 0;
  int16_t mpYama_ = 0, mpYama3d_ = 0;

  platform::Surface* printer_ = nullptr;
  std::unique_ptr<geo::CPolyPrn> polyPrn_;  // one for each MarkSlot printed
  int16_t level_ = 0;
  int32_t w88_ = 0, h88_ = 0;
  double bankSine_ = 0;

  FontCache font_;
  std::array<int16_t, 7> ladder_{};
  std::array<int32_t, 3> shades_{};
};

}  // namespace composite
