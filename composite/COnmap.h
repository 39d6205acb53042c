#pragma once
// COnmap: the controller of the map tools window (frmOnmap). It holds the
// rows of the three pages - route points, distance circles, labels; 20 rows
// each - answers every event of the window, keeps the settings of section
// "Niten", draws the shown rows over each map, and reads and writes a page
// as a map-tool file (.mtd).
//
// Rows (OnmapRow): a position (x, y in LHT; (0, 0) means "not set"), a
// name (the place name of a route point, the radius text of a circle - its
// leading number is the radius in km, none draws the automatic rings - the
// text of a label), the text the window shows for the row, and the shown
// flag (0 off, any other value on). Row 0 of the circle page is the map
// centre: its position becomes the map centre before each drawing; its
// shown flag is the setting "Eq0".
//
// Drawing, after each map (the owner calls, in this order):
//  - KyoholineMake: every shown circle row with a position (x or y not 0):
//    its circle with labels (width 2, circle colour, fill transparent, the
//    host font at 10 pt) and the eight direction lines out to 1.2 times
//    half the picture's width plus half its height;
//  - NitenMake: the shown route rows in order, as one great-circle route
//    with names and leg distances, ending before the first row without a
//    position (a route of one point draws nothing);
//  - LabelMake: the shown label rows with a text and a position, as white
//    balloons 15 pixels right of and above their points, in the host font
//    at 1.5 times its size.
// Each makes its own line or label object for the one drawing.
//
// Settings ("Niten", through IniGet/IniPutStr): "Nitencol", "Eqdiscol",
// "Dircol" (colours, default 255), "Datadir" (folder of the last map-tool
// file, default ""), "Eq0" (default 1); numbers written with a leading
// blank when not negative. Init reads them, Term writes them.
//
// Map-tool files: line 1 empty (ignored when read), then one line a row
// "x,y,name,shown" (decimal, no blanks or quotes), CR LF, code page 932.
// The route and label pages store rows 0..19, the circle page rows 1..19.
// Saving writes every row up to the last one that is not empty (no name
// and no position), so a gap loses nothing; a line break in a name becomes
// a blank. Reading overwrites the rows in order from the page's first
// stored row and leaves later rows alone; the name is everything between
// the second and the last comma (a name holding commas comes back whole);
// a field that does not convert leaves the row's field as it was, and
// lines beyond the page's last row are not read; neither is reported. A
// text that cannot be read at all is reported (error 321, "ReadMtd") after
// what came before it was read. A file error (52..76) ends the read
// or the save and is reported (routine "ReadMtd" / "WriteMtd"); a save
// that fails leaves the old file whole. A name chosen in the dialog that
// is not a full path is taken in the "Datadir" folder and may not climb
// out of it (".." is refused, error 52). Reading ends with Mapremake 105
// (also after a cancelled dialog), saving requests nothing.
//
// Errors: the controller reports nothing else; a cancelled dialog changes
// nothing; a place that is not found leaves its row as it was.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "composite/COnMapLbl.h"
#include "composite/COnMapLine.h"
#include "composite/frmOnmap.h"
#include "platform/PictureBox.h"
#include "runtime/Strings.h"

namespace composite {

struct OnmapRow {
  int32_t x = 0;
  int32_t y = 0;
  runtime::ustring name;
  runtime::ustring text;
  int16_t shown = 1;

  bool HasPosition() const { return x != 0 || y != 0; }
  bool Empty() const { return name.empty() && x == 0 && y == 0; }
};

class COnmap : private frmOnmap::Events {
 public:
  using ustring = runtime::ustring;
  static constexpr int16_t kRows = 20;
  static constexpr int16_t kPages = 3;
  using Page = std::array<OnmapRow, kRows>;

  class Events {
   public:
    virtual ~Events() = default;
    virtual void Mapremake(int16_t& code) {}
    virtual void unload() {}
    virtual void GetShsCS(const ustring& stxt, ustring& name, int32_t& px, int32_t& py, bool& ok) {}
    virtual void Getpos(ustring& name, int32_t& px, int32_t& py, bool& ok) {}
    virtual void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) {}
    virtual void PicXYtoLHT(int32_t& px, int32_t& py) {}
    virtual void ChooseColor(int32_t& col, int16_t& ret) {}
    virtual void ChooseFile(int16_t mode, ustring& fname, const ustring& title,
                            const ustring& filter, int16_t filtindex, const ustring& defex,
                            const ustring& idir, int16_t& ret) {}
    virtual void IniGet(const ustring& section, const ustring& key, const ustring& def,
                        ustring& value) {}
    virtual void IniPutStr(const ustring& section, const ustring& key, const ustring& text) {}
    // Fit the view to these points (those at (0, 0) left out) and redraw.
    virtual void ListfitPos(std::vector<int32_t>& px, std::vector<int32_t>& py) {}
    virtual void Getmappara(platform::PictureBox*& mappic, int32_t& sbnowx, int32_t& sbnowy,
                            float& bai) {}
    virtual void GetW123mode(bool& ret) {}
    // A map-tool file that could not be read or written whole.
    virtual void ReportError(int number, const ustring& routine) {}
  };

  // The window keeps its place through the host services handed down
  // (none answered by the one-argument form).
  explicit COnmap(Events& owner);
  COnmap(Events& owner, hostapi::HostServices& host);
  // Unloads the window (its position is stored; its unload is not passed
  // on, as the controller itself is ending).
  ~COnmap() override;
  COnmap(const COnmap&) = delete;
  COnmap& operator=(const COnmap&) = delete;

  void setMileHyoji(bool on) { mile_ = on; }
  // Route row index (0..19) becomes shown (-1) with the position, the text
  // and the name "aaa"; another index changes nothing.
  void Set_Line(int16_t index, const ustring& stxt, int32_t px, int32_t py);
  void Init();
  void Term();
  // The set button of route row index.
  void cmdAt(int16_t index);
  void zzorder();
  // Keeps the host font, fills route rows 0 and 1 from a two-point text
  // ("2ten=&p<name>&p<name>") and shows the window.
  void Show(const ustring& stxt, const ustring& fontn, float fonts, uint8_t fontc);
  void NitenMake(const ustring& fonn, float fons, int16_t picprn);
  void KyoholineMake(int16_t picprn);
  void LabelMake(int16_t picprn, platform::PictureBox* mappic);

  // ---- for the owner and those who look ----
  // True while a window event is being answered (the owner must then not
  // let the controller go at once).
  bool Busy() const { return busy_ > 0; }
  frmOnmap& Window() { return form_; }
  // The controller's answers to its window, as the window reaches them.
  frmOnmap::Events& WindowEvents() { return *this; }
  const Page& Rows(int16_t page) const { return pages_[std::size_t(page)]; }
  OnmapRow& Row(int16_t page, int16_t i) { return pages_[std::size_t(page)][std::size_t(i)]; }
  int32_t RouteColor() const { return nitenCol_; }
  int32_t CircleColor() const { return eqdisCol_; }
  int32_t DirectionColor() const { return dirCol_; }
  const ustring& Datadir() const { return datadir_; }

  // The map-tool file text of the page (first stored row: 0, or 1 on the
  // circle page).
  static ustring MtdText(const Page& rows, int16_t first);
  // Fills row from one row line; answers false when a field present did
  // not convert (the row's field then stays).
  static bool MtdLine(const ustring& line, OnmapRow& row);
  // The file a chosen name stands for: a full path as it is; another name
  // in folder, refused (false) when it climbs out with "..".
  static bool MtdPath(const ustring& chosen, const ustring& folder, ustring& path);
  // The radius of a circle row's name: its leading decimal number (blanks
  // anywhere ignored), 0 when there is none.
  static double RadiusOf(const ustring& text);

 private:
  struct Drawing;
  // the window's events
  void GetFont(platform::Form& frm) override;
  void chkatclick(int16_t page, int16_t Index, bool mVal) override;
  void cmdatclick(int16_t page, int16_t Index) override;
  void Getlabel(int16_t page, int16_t Index, ustring& stxt, ustring& stxt2) override;
  void GetEq0(int16_t mPage, int16_t& dd) override;
  void txtatchange(int16_t page, int16_t Index, const ustring& stxt) override;
  void unload() override;
  void GetLinecol(int16_t mPage, int16_t Index, int32_t& col) override;
  void SetLinecol(int16_t mPage, int16_t Index, int32_t& col, int16_t& ret) override;
  void GetLrows(int16_t& rr) override;
  void DataSave(int16_t page) override;
  void DataRead(int16_t page) override;

  static bool Valid(int16_t page, int16_t index);
  void Redraw();
  void RowsInit();
  void NitenParse(const ustring& stxt);
  void NitenShsSet(int16_t row, const ustring& name);
  bool PosAsk(int16_t page, int16_t row, ustring& name, int32_t& px, int32_t& py);
  void NitenPosSet(int16_t row);
  void KyohoPosSet(int16_t row);
  void LabelPosSet(int16_t row);
  void KyohoDisSet(int16_t index, const ustring& text);
  void NitenFit();
  void Settings(runtime::ustring_view mode);
  int16_t LabelFill(COnMapLbl& lbl) const;
  void Mappara();
  void WriteMtd(int16_t page);
  void ReadMtd(int16_t page);
  bool ChooseMtd(int16_t mode, ustring& path);

  Events& owner_;
  frmOnmap form_;
  std::array<Page, kPages> pages_;
  bool mile_ = false;
  int32_t nitenCol_ = 255, eqdisCol_ = 255, dirCol_ = 255;
  ustring datadir_;
  ustring fontName_;
  float fontSize_ = 0;
  uint8_t fontCharset_ = 0;
  // the owner's last map parameters
  platform::PictureBox* pic_ = nullptr;
  int32_t centreX_ = 0, centreY_ = 0;
  float bai_ = 0;
  int busy_ = 0;
  bool ending_ = false;
};

}  // namespace composite
