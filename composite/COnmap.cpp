/*
 * Keeps the rows of three pages (route points, distance circles, labels) and draws them over the
 * map. The window's events change a row, after which the owner is asked to remake the map or, for
 * a route position, to fit it. The Make members read the same rows and draw them through a line or
 * label object that lives for one call, with Drawing passing its questions on to the owner. Route
 * and circle drawing must run Mappara first, since it fetches the picture, centre and scale.
 */
#include "composite/COnmap.h"

#include <cmath>

#include "hostapi/Codes.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr int16_t kRoute = 0, kCircles = 1, kLabels = 2;
constexpr int16_t kLastRow = COnmap::kRows - 1;
constexpr int32_t kLightRed = 255, kWhite = 0xFFFFFF;
constexpr const char16_t* kSection = u"Niten";
constexpr const char16_t* kCentreText = u"地図中心";
constexpr int16_t kLineWidth = 2;
constexpr int16_t kCircleFontSize = 10;
constexpr int32_t kLabelOffset = 15;
constexpr int16_t kBalloon = 1;

// Half a picture's width and height in its own units (whole, then halved).
int32_t Half(double v) { return runtime::CLng(v) / 2; }

// The window's events are answered inside this count (see Busy()).
struct InEvent {
  // A count rather than a flag, so that an event arriving inside another leaves it above 0 until
  // the outer one ends, by an exception too.
  int& n;
  explicit InEvent(int& c) : n(c) { ++n; }
  ~InEvent() { --n; }
};

}  // namespace

// The events of the line and label objects of one drawing, passed up.
struct COnmap::Drawing : COnMapLine::Events, COnMapLbl::Events {
  COnmap& c;
  explicit Drawing(COnmap& owner) : c(owner) {}
  void GetMappara(float& bai, int32_t& psmx, int32_t& psmy) override {
    bai = c.bai_;
    if (c.pic_) psmx = Half(c.pic_->ScaleWidth()), psmy = Half(c.pic_->ScaleHeight());
  }
  void PICXYtoLHT(int32_t& px, int32_t& py) override { c.owner_.PicXYtoLHT(px, py); }
  void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) override {
    c.owner_.LHTtoPPXY1(px, py, picprn, ret);
  }
  void W123mode(bool& ret) override { c.owner_.GetW123mode(ret); }
};

namespace {
hostapi::HostServices& NoHost() {
  static hostapi::HostServices none;
  return none;
}
}  // namespace

COnmap::COnmap(Events& owner) : COnmap(owner, NoHost()) {}
COnmap::COnmap(Events& owner, hostapi::HostServices& host)
    : owner_(owner), form_(static_cast<frmOnmap::Events&>(*this), host) {
  RowsInit();
}

COnmap::~COnmap() {
  // Unloading the window can raise its unload event; the flag, set first, keeps that from being
  // passed to the owner during destruction.
  ending_ = true;
  runtime::ResumeNext([&] {
    if (form_.Loaded()) form_.Unload();
  });
}

bool COnmap::Valid(int16_t page, int16_t index) {
  return page >= 0 && page < kPages && index >= 0 && index < kRows;
}

void COnmap::Redraw() {
  int16_t code = hostapi::kRemakeOnmap;
  owner_.Mapremake(code);
}

void COnmap::RowsInit() {
  for (Page& p : pages_)
    for (OnmapRow& r : p) r.shown = 1;
}

void COnmap::Mappara() { owner_.Getmappara(pic_, centreX_, centreY_, bai_); }

// ---- Public members ----------------------------------------------------------------------

void COnmap::Set_Line(int16_t index, const ustring& stxt, int32_t px, int32_t py) {
  if (!Valid(kRoute, index)) return;
  OnmapRow& r = Row(kRoute, index);
  // -1 counts as shown, since drawing and fitting only test for 0. No remake is asked for here, so
  // the row appears with the next drawing.
  r.shown = -1;
  r.x = px, r.y = py;
  r.text = stxt;
  r.name = u"aaa";
}

void COnmap::Init() { Settings(u"READ"); }
void COnmap::Term() { Settings(u"WRITE"); }

void COnmap::cmdAt(int16_t index) {
  if (Valid(kRoute, index)) NitenPosSet(index);
}

void COnmap::zzorder() {
  if (form_.Loaded()) form_.ZOrder(0);
}

void COnmap::Show(const ustring& stxt, const ustring& fontn, float fonts, uint8_t fontc) {
  fontName_ = fontn, fontSize_ = fonts, fontCharset_ = fontc;
  NitenParse(stxt);
  form_.Show(platform::vbModeless);
}

// ---- Two-point texts, place look-ups and the set buttons ------------------------------------

void COnmap::NitenParse(const ustring& stxt) {
  constexpr ustring_view kMark = u"2ten=&p";
  const long at = runtime::InStr(stxt, kMark);
  if (at == 0) return;
  // "2ten=&pTokyo&pOsaka" leaves "Tokyo&pOsaka", where the separator stands at 6: the left 5
  // characters go to row 0 and the text from 8 on to row 1. Without a second separator only row 0
  // is looked up.
  const ustring rest = runtime::Mid(stxt, at + long(kMark.size()));
  const long p = runtime::InStr(rest, u"&p");
  if (p <= 1) {
    NitenShsSet(0, rest);
    Row(kRoute, 0).text.clear();
  } else {
    NitenShsSet(0, runtime::Left(rest, p - 1));
    NitenShsSet(1, runtime::Mid(rest, p + 2));
    Row(kRoute, 0).text.clear();
    Row(kRoute, 1).text.clear();
  }
  NitenFit();
}

void COnmap::NitenShsSet(int16_t row, const ustring& name) {
  ustring found;
  int32_t px = 0, py = 0;
  bool ok = false;
  owner_.GetShsCS(name, found, px, py, ok);
  if (found.empty()) return;
  OnmapRow& r = Row(kRoute, row);
  r.name = found;
  r.x = px, r.y = py;
}

// Gives the owner a starting position, the row's own or else the map's centre, and gets back a
// name and a position. On false the callers leave their row unchanged.
bool COnmap::PosAsk(int16_t page, int16_t row, ustring& name, int32_t& px, int32_t& py) {
  const OnmapRow& r = Row(page, row);
  if (r.HasPosition()) {
    px = r.x, py = r.y;
  } else {
    Mappara();
    px = centreX_, py = centreY_;
  }
  name.clear();
  bool ok = false;
  owner_.Getpos(name, px, py, ok);
  return ok;
}

void COnmap::NitenPosSet(int16_t row) {
  ustring name;
  int32_t px = 0, py = 0;
  if (!PosAsk(kRoute, row, name, px, py)) return;
  OnmapRow& r = Row(kRoute, row);
  r.name = name;
  r.x = px, r.y = py;
  r.text.clear();
  NitenFit();
}

// On this page a row's name holds the radius as text, so the place name from PosAsk is dropped.
void COnmap::KyohoPosSet(int16_t row) {
  ustring name;
  int32_t px = 0, py = 0;
  if (!PosAsk(kCircles, row, name, px, py)) return;
  OnmapRow& r = Row(kCircles, row);
  r.x = px, r.y = py;  // the radius stays
  r.text.clear();
  Redraw();
}

void COnmap::LabelPosSet(int16_t row) {
  ustring name;
  int32_t px = 0, py = 0;
  if (!PosAsk(kLabels, row, name, px, py)) return;
  OnmapRow& r = Row(kLabels, row);
  r.x = px, r.y = py;
  if (!name.empty() && r.name.empty()) r.name = name;
  r.text.clear();
  Redraw();
}

double COnmap::RadiusOf(const ustring& text) {
  // Only a decimal number counts (no "&H" forms), as a typed radius is.
  ustring plain;
  for (char16_t c : text)
    if (c != u' ' && c != u'\t') plain += c;
  // Blanks go first so that " &H10" is caught as well; Val would read it as 16. It gives 0, as
  // does a text that cannot be converted, and KyohoLine draws the automatic rings for 0.
  if (!plain.empty() && plain[0] == u'&') return 0;
  try {
    const double v = runtime::Val(plain);
    return std::isfinite(v) ? v : 0;
  } catch (const runtime::Error&) {
    return 0;
  }
}

void COnmap::KyohoDisSet(int16_t index, const ustring& text) {
  Row(kCircles, index).name = runtime::CStr(RadiusOf(text));
  Redraw();
}

void COnmap::NitenFit() {
  // Shown rows move up over hidden ones: with rows 0 and 2 shown and 1 hidden, row 2 lands at
  // index 1. Unused elements stay (0, 0). Fitting needs positions in the first two.
  std::vector<int32_t> x(kRows, 0), y(kRows, 0);
  std::size_t n = 0;
  for (const OnmapRow& r : pages_[kRoute]) {
    if (r.shown == 0) continue;
    x[n] = r.x, y[n] = r.y;
    ++n;
  }
  if ((x[0] == 0 && y[0] == 0) || (x[1] == 0 && y[1] == 0)) return;
  owner_.ListfitPos(x, y);
}

// ---- Settings ----------------------------------------------------------------------------

void COnmap::Settings(ustring_view mode) {
  struct Colour {
    const char16_t* key;
    int32_t& value;
  };
  const Colour colours[] = {{u"Nitencol", nitenCol_}, {u"Eqdiscol", eqdisCol_}, {u"Dircol", dirCol_}};
  int16_t& eq0 = Row(kCircles, 0).shown;
  auto number = [](const ustring& text, auto fallback) {
    try {
      return decltype(fallback)(runtime::CLng(runtime::Val(text)));
    } catch (const runtime::Error&) {
      return fallback;
    }
  };
  if (mode == u"READ") {
    for (const Colour& c : colours) {
      // v starts as the present value, so the colour stays the same if IniGet leaves v alone;
      // number likewise falls back to it for text that cannot be converted.
      ustring v = runtime::CStr(c.value);
      owner_.IniGet(kSection, c.key, runtime::CStr(kLightRed), v);
      c.value = number(v, c.value);
    }
    ustring dir = datadir_;
    owner_.IniGet(kSection, u"Datadir", u"", dir);
    datadir_ = dir;
    ustring e = runtime::CStr(eq0);
    owner_.IniGet(kSection, u"Eq0", u"1", e);
    const int32_t v = number(e, int32_t(eq0));
    // The limits of int16_t are checked before narrowing: 40000 keeps the old state instead of
    // wrapping round.
    eq0 = v >= INT16_MIN && v <= INT16_MAX ? int16_t(v) : eq0;
  } else if (mode == u"WRITE") {
    for (const Colour& c : colours) owner_.IniPutStr(kSection, c.key, runtime::Str(c.value));
    owner_.IniPutStr(kSection, u"Datadir", datadir_);
    owner_.IniPutStr(kSection, u"Eq0", runtime::Str(eq0));
  }
}

// ---- Drawing after each map -------------------------------------------------------------------

void COnmap::NitenMake(const ustring& fonn, float fons, int16_t picprn) {
  // Declared before the line object, which is given a pointer to it, so that it outlives that
  // object.
  Drawing d(*this);
  COnMapLine line(&d);
  Mappara();
  if (!pic_) return;
  line.setMappic(pic_);
  pic_->setFontName(fonn);
  pic_->setFontSize(fons * 1.2f);
  line.setSbnowx(centreX_);
  std::vector<int32_t> x(kRows, 0), y(kRows, 0);
  std::vector<ustring> names(kRows);
  std::size_t n = 0;
  // Hidden rows are closed up as in NitenFit. A shown row at (0, 0) is copied too and ends the
  // route there, whatever follows.
  for (const OnmapRow& r : pages_[kRoute]) {
    if (r.shown == 0) continue;
    x[n] = r.x, y[n] = r.y, names[n] = r.name;
    ++n;
  }
  line.setPicprn(picprn);
  line.NitenLineKyoho(x, y, names, nitenCol_, kLineWidth);
}

void COnmap::KyoholineMake(int16_t picprn) {
  Drawing d(*this);
  COnMapLine line(&d);
  Mappara();
  if (!pic_) return;
  line.setMappic(pic_);
  line.setSbnowx(centreX_);
  line.setMile(mile_);
  line.setPicprn(picprn);
  OnmapRow& centre = Row(kCircles, 0);
  // Row 0 follows the map: each call overwrites its position with the current centre, while its
  // radius and check state stay.
  centre.x = centreX_, centre.y = centreY_;
  // Length of the direction lines in km, growing with picture size and scale: halves of 300 and
  // 400 at a scale of 100 give 700 * 1.2 * 100 / 340, about 247.
  const double length = (Half(pic_->ScaleHeight()) + Half(pic_->ScaleWidth())) * 1.2 * bai_ / 340;
  for (const OnmapRow& r : pages_[kCircles]) {
    // A row on the equator or the prime meridian has a position too.
    if (!r.HasPosition() || r.shown == 0) continue;
    // Set again for each row, because the direction lines of the row before leave the fill style
    // solid, and the circle would be filled.
    pic_->setFillStyle(platform::vbFSTransparent);
    pic_->setFontName(fontName_);
    pic_->setFontSize(kCircleFontSize);
    line.KyohoLine(r.x, r.y, RadiusOf(r.name), eqdisCol_, kLineWidth, 1);
    line.EWNSLine(r.x, r.y, length, dirCol_, kLineWidth);
  }
}

int16_t COnmap::LabelFill(COnMapLbl& lbl) const {
  int16_t n = 0;
  for (const OnmapRow& r : pages_[kLabels]) {
    // A label needs a text and a place: one without a position would stand
    // at longitude 0, latitude 0.
    if (r.name.empty() || r.shown == 0 || !r.HasPosition()) continue;
    // n counts only rows that qualify, so label numbers run without gaps: if just rows 0 and 3
    // qualify, they become labels 0 and 1.
    lbl.setLno(n);
    lbl.setCaption(r.name);
    lbl.setPx(r.x);
    lbl.setPy(r.y);
    lbl.setLbpx(kLabelOffset);
    lbl.setLbpy(-kLabelOffset);
    lbl.setLblcolor(kWhite);
    lbl.setLtype(kBalloon);
    lbl.setFontSize(runtime::CInt(double(fontSize_) * 1.5));
    lbl.setMarktype(1);
    ++n;
  }
  return n;
}

void COnmap::LabelMake(int16_t picprn, platform::PictureBox* mappic) {
  Drawing d(*this);
  COnMapLbl lbl(&d);
  if (LabelFill(lbl) == 0 || !mappic) return;
  lbl.setPic(mappic);
  lbl.PicLabelAll(picprn);
}

// ---- The window's events -----------------------------------------------------------------

void COnmap::GetFont(platform::Form& frm) {
  InEvent e(busy_);
  frm.setFontName(fontName_);
  if (fontSize_ > 0) frm.setFontSize(fontSize_);
  frm.setFontCharset(fontCharset_);
}

void COnmap::GetLrows(int16_t& rr) { rr = kLastRow; }

void COnmap::Getlabel(int16_t page, int16_t Index, ustring& stxt, ustring& stxt2) {
  if (!Valid(page, Index)) return;
  const OnmapRow& r = Row(page, Index);
  // Row 0 of the circles is bound to the map's centre and so shows a fixed text instead of its
  // own.
  stxt = (page == kCircles && Index == 0) ? ustring(kCentreText) : r.text;
  stxt2 = r.name;
}

void COnmap::GetEq0(int16_t mPage, int16_t& dd) {
  if (Valid(mPage, 0)) dd = Row(mPage, 0).shown;
}

void COnmap::chkatclick(int16_t page, int16_t Index, bool mVal) {
  InEvent e(busy_);
  if (!Valid(page, Index)) return;
  Row(page, Index).shown = mVal ? 1 : 0;
  Redraw();
}

void COnmap::cmdatclick(int16_t page, int16_t Index) {
  InEvent e(busy_);
  if (!Valid(page, Index)) return;
  if (page == kRoute) NitenPosSet(Index);
  else if (page == kCircles) KyohoPosSet(Index);
  else LabelPosSet(Index);
}

void COnmap::txtatchange(int16_t page, int16_t Index, const ustring& stxt) {
  InEvent e(busy_);
  if (!Valid(page, Index)) return;
  if (page == kCircles) {
    KyohoDisSet(Index, stxt);
    return;
  }
  Row(page, Index).name = stxt;
  Redraw();
}

void COnmap::unload() {
  InEvent e(busy_);
  if (!ending_) owner_.unload();
}

// Index picks a colour here, not a row: on the circles page 0 is for circles and 1 for direction
// lines. Other combinations leave col unchanged.
void COnmap::GetLinecol(int16_t mPage, int16_t Index, int32_t& col) {
  if (mPage == kRoute) col = nitenCol_;
  else if (mPage == kCircles && Index == 0) col = eqdisCol_;
  else if (mPage == kCircles && Index == 1) col = dirCol_;
}

void COnmap::SetLinecol(int16_t mPage, int16_t Index, int32_t& col, int16_t& ret) {
  InEvent e(busy_);
  if (mPage < 0 || mPage >= kPages) return;
  owner_.ChooseColor(col, ret);
  // With ret 0 the colours stay and no remake is asked for.
  if (ret == 0) return;
  if (mPage == kRoute) nitenCol_ = col;
  else if (mPage == kCircles && Index == 0) eqdisCol_ = col;
  else if (mPage == kCircles && Index == 1) dirCol_ = col;
  Redraw();
}

void COnmap::DataSave(int16_t page) {
  InEvent e(busy_);
  if (page >= 0 && page < kPages) WriteMtd(page);
}

void COnmap::DataRead(int16_t page) {
  InEvent e(busy_);
  if (page >= 0 && page < kPages) ReadMtd(page);
}

}  // namespace composite
