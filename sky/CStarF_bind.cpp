// The sky engine's start-up and its binding to the composite control msX:
// the display options in the sky-layer palette, the palette dialog, the
// picture choice, copy and save, zoom, mouse, star position to picture.
#include <vector>

#include "geo/CZahyo.h"
#include "geo/WinFonWP.h"
#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "sky/CStarF.h"
#include "sky/frmMapOc.h"

namespace sky {

using runtime::ustring;

namespace {

constexpr char16_t kLibraryName[] = u"TelvarMx";
constexpr char16_t kVersion[] = u"1.00";  // major "." minor, then the revision
constexpr char16_t kLevel[] = u"0";
constexpr char16_t kMark[] = u"2";
constexpr char16_t kShown[] = u"3";

// StarName as the level value of its layer, both ways.
struct NameLevel {
  int16_t option, level;
};
constexpr NameLevel kNameLevels[] = {{1, 2}, {2, 3}};

}  // namespace

void CStarF::Init1c(const ustring& Finddir, const ustring& FName, platform::Form*& fm,
                    platform::PictureBox*& PicS1, platform::PictureBox*& PicS2) {
  pic1_ = PicS1;
  pic2_ = PicS2;
  if (fm) {
    fontName_ = fm->FontName();
    fontSize_ = fm->FontSize();
    fontCharset_ = int16_t(fm->FontCharset());
    if (pic1_) geo::WinFonWP::ApplyPicFont(*pic1_, {fontName_, fontSize_, fontCharset_});
  }
  dataDir_ = geo::WinPath::DataDirFind(Finddir, FName);
  zuhoNumber_ = 1;
  runtime::Array<int16_t> kinds(0, 250);
  for (int k = 0; k <= 250; ++k) kinds[k] = KindToLayer(uint8_t(k));

  // The composite control draws its first map inside MS_Init1B, and the
  // overlays of that drawing (notices 105 and 106) reach the engine through
  // msX(): the engine counts as started from here on, so the first picture
  // has its lines and labels, drawn about this observer's zenith. A start
  // that fails leaves it unstarted.
  CalcZenith();
  started_ = true;
  struct Unstart {
    bool& started;
    bool done = false;
    ~Unstart() {
      if (!done) started = false;
    }
  } unstart{started_};
  hostapi::ZarvoBoxControl& box = frmMapOc_->msX;
  int32_t pval = 0;
  ustring host = kLibraryName;
  box.Command(hostapi::kBoxSetUp, pval, host);
  int32_t fonth = 15;
  box.MS_Init0(fm, dataDir_, nullptr, nullptr, nullptr, fonth, u"star*.dat", u"", u"", u"",
               nullptr);
  ustring dir = dataDir_;
  bool quick = true;
  runtime::Array<int16_t> mpshu = kinds;
  box.MS_Init1B(int16_t(-1), fm, pic1_, pic2_, nullptr, nullptr, nullptr, nullptr, kLibraryName,
                kVersion, dir, quick, u"", u"", u"", u"", u"", kSkyLayerCaptions, kSkyLayerCodes,
                kSkyLayerCount, mpshu);
  box.MP_Zuho(zuhoNumber_);
  zuhoSent_ = zuhoNumber_;
  box.MP_KeiIntval(int32_t(4 * 256 + 3));
  box.MP_MSmooth(int16_t(3));
  box.MP_JSmooth(int16_t(1));
  box.setStartUp(true);
  zoneHours_ = ZoneHoursFromClock();
  unstart.done = true;
}

// ---- Display options ---------------------------------------------------------------

int32_t CStarF::PalGet(int16_t layer, const char16_t* kind) {
  return msX().Pal_Get(int16_t(1), ustring(kind), layer);
}

int32_t CStarF::Visible(int16_t layer) { return PalGet(layer, kShown); }

void CStarF::SetVisible(int16_t layer, bool v) {
  msX().Pal_Set(int16_t(1), ustring(kShown), layer, v ? -1 : 0);
  msX().Command(hostapi::kBoxPaletteSave);
}

int16_t CStarF::StarName() {
  const int32_t level = PalGet(kStarNames, kLevel);
  for (const NameLevel& n : kNameLevels)
    if (n.level == level) return n.option;
  return 0;
}

void CStarF::setStarName(int16_t v) {
  int16_t level = 0;
  for (const NameLevel& n : kNameLevels)
    if (n.option == v) level = n.level;
  msX().Pal_Set(int16_t(1), ustring(kLevel), kStarNames, level);
  msX().Command(hostapi::kBoxPaletteSave);
}

int16_t CStarF::StarType() { return int16_t(PalGet(kStarType, kMark)); }

void CStarF::setStarType(int16_t v) {
  msX().Pal_Set(int16_t(1), ustring(kMark), kStarType, v > 4 ? 0 : v);
  msX().Command(hostapi::kBoxPaletteSave);
}

// ---- Palette dialog, picture, copy and save ----------------------------------------

void CStarF::Set_Pal() {
  ustring caption;
  msX().Pal_Show(int16_t(1), caption, nullptr);
}

void CStarF::Set_Pal2(const ustring& Capstr, runtime::Object* ic) {
  ustring caption = Capstr;
  msX().Pal_Show(int16_t(1), caption, ic);
}

void CStarF::setPicNo(int16_t n) {
  hostapi::ZarvoBoxControl& box = msX();
  picNo_ = n;
  int32_t pval = n;
  box.Command(hostapi::kBoxSelectPicture, pval);
}

platform::PictureBox* CStarF::Picture() const { return picNo_ == 1 ? pic2_ : pic1_; }

void CStarF::PicCopy() {
  int32_t pval = 0;
  ustring text = u"copy";
  msX().Command(hostapi::kMapSaveCopy, pval, text);
}

void CStarF::PicSave() {
  int32_t pval = 0;
  ustring text = u"save";
  msX().Command(hostapi::kMapSaveCopy, pval, text);
}

// ---- Zoom, mouse, star position ------------------------------------------------------

void CStarF::Mapbai(int16_t mode, int16_t onmap) { ZoomStep(mode, onmap != 0 ? u"onmap" : u""); }

void CStarF::ZoomStep(int16_t mode, const ustring& text) {
  hostapi::ZarvoBoxControl& box = msX();
  if (mode == -1 && bai_ < 50) return;
  if (mode == 1 && bai_ > 25000) return;
  int32_t pval = mode;
  ustring pstr = text;
  box.Command(hostapi::kMapZoomStep, pval, pstr);
}

void CStarF::MapmouseCont(int16_t mode, int16_t Button, int16_t shift, float X, float y) {
  msX().Cont_Mouse(int16_t(0), mode, Button, shift, X, y);
}

void CStarF::SEKItoPXY(float sekik, float sekii, int32_t& px, int32_t& py) {
  hostapi::ZarvoBoxControl& box = msX();
  int32_t x = 0, y = 0;
  geo::CZahyo::SEKItoLHT(sekik, sekii, x, y);
  box.LP_LHTtoPICXY(x, y);
  px = x;
  py = y;
}

}  // namespace sky
